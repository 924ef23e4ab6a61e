/*
 * Prepares the program folder and the database before the first window, and collects what the user
 * has to be told. The folder comes first, then the database, then the watcher, which needs the
 * open connection. Failures in preparing are shown at once, while notes about things made are
 * added to `told` and shown together by tell.
 */
#include "app/startup.h"

#include "core/db/connection.h"
#include "core/programsetup.h"
#include "core/ui/databaseproblem.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "products/writerules.h"

#include <QMessageBox>
#include <QTextStream>

namespace startup {

namespace {
void showError(const QString &text)
{
    msgbox::show(nullptr, QMessageBox::Critical, modulegeneral::ProgramTitle(), text);
}

QString firstManagerPassword(const QString &what, const QString &password)
{
    // Only the literal goes through arg, as the call binds tighter than the plus. A "%1" inside
    // `what`, for example in a folder name, therefore stays as it is.
    return what
           + QStringLiteral("\n\nİlk yönetici şifresi: %1\n"
                            "Bu şifreyi not edin ve kullanıcı ekranından değiştirin.")
                 .arg(password);
}
}  // namespace

bool prepareProgramFolder(const QString &folder, QStringList *told)
{
    const programsetup::Setup setup = programsetup::ensureProgramFolder(folder);
    if (!setup.result.ok()) {
        // Shown here and not added to `told`, because the program ends on false from this function
        // without showing the list.
        showError(setup.result.message());
        return false;
    }
    if (setup.created)
        told->append(firstManagerPassword(QStringLiteral("Program klasörü oluşturuldu:\n%1").arg(folder),
                                          setup.firstManagerPassword));
    // Both values go into one arg call, which replaces them in a single pass, so a "%2" in the
    // folder's path is not taken for the second place.
    if (!setup.made.isEmpty())
        told->append(QStringLiteral("Program klasöründe eksik olanlar oluşturuldu:\n%1\n\n%2")
                         .arg(folder, setup.made.join(QStringLiteral(", "))));
    if (!setup.settingsNote.isEmpty())
        told->append(setup.settingsNote);
    return true;
}

// A database that does not open is told with where the settings point,
// and the user may mend the settings and try again until it opens.
bool openMainDatabase(QStringList *told)
{
    // The only ways out are an open database or a dialog that is not accepted; each accepted
    // dialog leads to a new attempt.
    for (;;) {
        connection::OpenDatabase();
        if (connection::IsOpen())
            break;
        DatabaseProblemDialog problem(connection::LastOpenError());
        if (problem.exec() != QDialog::Accepted)
            return false;
    }
    QSqlDatabase database = connection::Db();
    const programsetup::Setup prepared = programsetup::prepareEmptyDatabase(database);
    if (!prepared.result.ok()) {
        showError(prepared.result.message());
        return false;
    }
    if (prepared.created)
        told->append(
            firstManagerPassword(QStringLiteral("Veritabanında tablolar oluşturuldu:\n%1").arg(database.databaseName()),
                                 prepared.firstManagerPassword));
    return true;
}

std::unique_ptr<db::UnfinishedWrites> watchUnfinishedWrites()
{
    // The caller owns the watcher and must keep it for as long as the watching should go on,
    // because dropping the pointer destroys it.
    return std::make_unique<db::UnfinishedWrites>(connection::Db().connectionName(), products::longChangeFinishers());
}

void tell(const QStringList &told)
{
    for (const QString &text : told) {
        // Printed too, for a start without anyone at the screen.
        QTextStream(stdout) << text << Qt::endl;
        msgbox::show(nullptr, QMessageBox::Information, modulegeneral::ProgramTitle(), text);
    }
}

}  // namespace startup
