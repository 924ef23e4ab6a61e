#pragma once

#include "core/ui/figurebox.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The database file picker; empty when the user chose nothing.
namespace databasefile {
using Chooser = std::function<QString(QWidget *parent, const QString &current)>;
QString choose(QWidget *parent, const QString &current);
// Asks `chooser` until the file chosen can be the main database, each
// other file refused with its reason: that file, or empty when the user
// gave up.
QString chooseMainDatabase(QWidget *parent, const QString &current, const Chooser &chooser);
// False, with the reason told, when the file cannot be the main database.
bool acceptAsMainDatabase(QWidget *parent, const QString &path);
}  // namespace databasefile

// Shown when the main database cannot be opened at start: where the
// settings point and why it failed, with the way to mend it: the database
// file picker for the file engine, the server's settings for the server
// engine. Accepted when a setting changed or the user asks for another try;
// rejected ends the program.
class DatabaseProblemDialog : public QDialog {
    Q_OBJECT
public:
    explicit DatabaseProblemDialog(const QString &error, QWidget *parent = nullptr);

    // What "VERİTABANI SEÇ" asks with; the file picker unless replaced.
    databasefile::Chooser chooseFile = databasefile::choose;

    QLabel *const message;
    QPushButton *const tryAgain;
    QPushButton *const chooseDatabase;  // file engine only
    QPushButton *const serverSettings;  // server engine only
    QPushButton *const endProgram;
    QGroupBox *const serverForm;
    QLineEdit *const host;
    FigureBox *const port;
    QLineEdit *const database;
    QCheckBox *const ownLogin;
    QLineEdit *const user;
    QLineEdit *const password;
    QPushButton *const saveServer;

private:
    QScrollArea *messageArea();
    void pickFile();
    void saveServerSettings();
};
