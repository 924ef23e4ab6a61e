#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// Every file and folder dialog of the program: Qt's own dialog (the same on
// every machine, its texts from Qt's Turkish catalogue), its dates written
// the Turkish way ("14.12.2026 16:05") and its columns as wide as what
// they show, sized within the display.
namespace filedialogs {

// Empty when the user cancelled.
QString openFile(QWidget *parent, const QString &title, const QString &folder = {}, const QString &filter = {});
QString saveFile(QWidget *parent, const QString &title, const QString &path = {}, const QString &filter = {});
QString folder(QWidget *parent, const QString &title, const QString &start = {}, bool readOnly = false);

// For a dialog built by its caller.
void prepare(QFileDialog &dialog);

}  // namespace filedialogs
