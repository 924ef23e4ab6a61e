/*
 * Looks up, by place, the function a press runs, in one table shared by the whole program: set()
 * fills it, and run() answers false for an unknown place, so that the caller can turn to
 * showNotReady().
 */
#include "core/ui/screenopeners.h"

#include "core/ui/msgbox.h"
#include "core/ui/warning.h"

#include <QHash>

namespace screenopeners {

namespace {

// Local to the function, so the table exists whenever set() is first called.
QHash<QString, Opener> &openers()
{
    static QHash<QString, Opener> registered;
    return registered;
}

}  // namespace

void set(const QString &place, Opener opener)
{
    if (opener)
        openers().insert(place, std::move(opener));
    else
        openers().remove(place);
}

bool run(const QString &place)
{
    const auto found = openers().constFind(place);
    if (found == openers().constEnd())
        return false;
    // A copy: the opener may register or remove openers itself.
    const Opener opener = found.value();
    opener();
    return true;
}

bool has(const QString &place)
{
    return openers().contains(place);
}

void showNotReady(QWidget *parent)
{
    msgbox::show(parent, QMessageBox::Information, modulegeneral::ProgramTitle(),
                 QStringLiteral("Bu ekran henüz hazır değil."));
}

}  // namespace screenopeners
