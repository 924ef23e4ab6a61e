#pragma once

#include <QString>
#include <QStringList>

// Outside programs (remote support, updater …) are started only from an
// absolute path kept in the settings file, with a list of arguments and
// never through a shell.
namespace outsideprogram {

// Starts the program that settings key `key` (section "ayar") names,
// detached. False with the reason in Turkish when the key is empty, the
// path is not absolute, no executable file is there, or it did not start.
bool start(const QString &key, const QStringList &arguments, QString *error);

// Starts the program that settings key `key` names as a program of this
// run: a copy that this run started before and that still runs is ended
// first (a program this run did not start is never ended). It keeps running
// when the program ends. False with the reason in Turkish, as start().
bool restart(const QString &key, const QStringList &arguments, QString *error);

// Ends the copy of the program of `key` that this run started; false when
// none of them runs.
bool endStarted(const QString &key);

// Starts the pocket-till transfer program, and tells it to close
// ("kapan"), when it is in use (key `kasamodulu` "1"); a missing program is
// skipped.
void startTransferProgram();
void closeTransferProgram();

// Opens the page that settings key `key` names in the default browser; only
// an https address with a host is opened. False when nothing was opened,
// with the reason in Turkish naming the key when `error` is given.
bool openPage(const QString &key, QString *error = nullptr);

}  // namespace outsideprogram
