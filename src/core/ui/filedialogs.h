#pragma once

#include "platform/shopfiles.h"

#include <QString>

#include <optional>

class QAbstractFileIconProvider;
class QFileDialog;
class QObject;
class QWidget;

// Every file and folder dialog of the program: Qt's own dialog (the same on
// every machine, its texts from Qt's Turkish catalogue), its dates written
// the Turkish way ("14.12.2026 16:05") and its columns as wide as what
// they show, sized within the display.
namespace filedialogs {

// Empty when the user cancelled. What is chosen is a name only: a file is
// opened through the gate (platform/shopfiles.h), as the two below do.
QString openFile(QWidget *parent, const QString &title, const QString &folder = {}, const QString &filter = {});
QString folder(QWidget *parent, const QString &title, const QString &start = {}, bool readOnly = false);

// A file chosen to be read or copied (a picture, a photo, a video, a
// sheet), or one to be written (a PDF): a file the gate refuses is told with
// its reason over `parent`, and nothing is returned, as for a cancel.
std::optional<platform::shopfiles::CheckedPath> openFileToRead(QWidget *parent, const QString &title,
                                                               const QString &folder = {}, const QString &filter = {});
std::optional<platform::shopfiles::CheckedPath> saveFileToWrite(QWidget *parent, const QString &title,
                                                                const QString &path = {}, const QString &filter = {});

// For a dialog built by its caller.
void prepare(QFileDialog &dialog);

// The kind and icon of a file told by its name alone, for every list of
// files: a file dialog's (prepare gives it) and a folder chooser's own
// model, set before it lists a folder. Kept until `owner` goes.
QAbstractFileIconProvider *kindsByName(QObject *owner);

}  // namespace filedialogs
