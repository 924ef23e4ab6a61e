/*
 * Runs one pass from start to exit: open the database, ask for a manager's name and password, hand
 * both to the grant and show its answer. Each step needs the one before it, and the first that
 * fails ends the program. The exit code is 0 only after a successful grant; a database that did
 * not open, a cancelled dialog and a refused grant all give 1.
 */
#include "core/db/connection.h"
#include "core/signin.h"
#include "core/ui/msgbox.h"
#include "grantall/grant.h"
#include "platform/programfolder.h"
#include "platform/turkishlocale.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace {

const QString kTitle = QStringLiteral("VERİTABANI İŞLEMLERİ");

// Asks for the manager who allows the grant; false when cancelled.
bool askManager(QString *name, QString *password)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("guncelleme"));
    dialog.setWindowTitle(kTitle);
    // The fields and buttons belong to the dialog, which deletes them when it leaves the stack, so
    // their texts are copied out before the return.
    auto *user = new QLineEdit(&dialog);
    auto *secret = new QLineEdit(&dialog);
    user->setMaxLength(50);
    secret->setMaxLength(50);
    secret->setEchoMode(QLineEdit::Password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *form = new QFormLayout(&dialog);
    form->addRow(QStringLiteral("Yönetici adı"), user);
    form->addRow(QStringLiteral("Şifresi"), secret);
    form->addRow(buttons);
    // Both out parameters are written only after OK; a cancel leaves them as the caller set them.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *name = user->text();
    *password = secret->text();
    return true;
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    platform::useTurkish();
    platform::setProgramFolder(platform::resolveProgramFolder(application.arguments()));
    connection::OpenDatabase();
    if (!connection::IsOpen()) {
        msgbox::show(nullptr, QMessageBox::Critical, kTitle,
                     QStringLiteral("Veritabanı açılamadı (%1):\n%2")
                         .arg(connection::TargetDescription(), connection::LastOpenError()));
        return 1;
    }
    QString name;
    QString password;
    if (!askManager(&name, &password))
        return 1;
    // One gate for one attempt: a wrong password ends the program instead of asking again.
    signin::Gate gate;
    const core::Result outcome = grantall::grantToEveryone(connection::Db(), name, password, gate);
    if (!outcome.ok()) {
        msgbox::show(nullptr, QMessageBox::Critical, kTitle, outcome.message());
        return 1;
    }
    msgbox::show(nullptr, QMessageBox::Information, kTitle, outcome.message());
    return 0;
}
