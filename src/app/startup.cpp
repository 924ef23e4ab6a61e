#include "app/startup.h"

#include "core/db/connection.h"
#include "core/programsetup.h"
#include "core/ui/databaseproblem.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "products/excelimport.h"
#include "products/productgroups.h"
#include "products/stockreports.h"

#include <QMessageBox>
#include <QTextStream>

namespace startup {

namespace {
void showError(const QString &text)
{
    msgbox::show(nullptr, QMessageBox::Critical, modulegeneral::ProgramTitle(), text);
}

// Shown once, and printed for a start without anyone at the screen.
void tellOnce(const QString &text)
{
    QTextStream(stdout) << text << Qt::endl;
    msgbox::show(nullptr, QMessageBox::Information, modulegeneral::ProgramTitle(), text);
}

void tellFirstManagerPassword(const QString &what, const QString &password)
{
    tellOnce(what
             + QStringLiteral("\n\nİlk yönetici şifresi: %1\n"
                              "Bu şifreyi not edin ve kullanıcı ekranından değiştirin.")
                   .arg(password));
}
}  // namespace

bool prepareProgramFolder(const QString &folder)
{
    const programsetup::Setup setup = programsetup::ensureProgramFolder(folder);
    if (!setup.result.ok()) {
        showError(setup.result.message());
        return false;
    }
    if (setup.created)
        tellFirstManagerPassword(QStringLiteral("Program klasörü oluşturuldu:\n%1").arg(folder),
                                 setup.firstManagerPassword);
    if (!setup.made.isEmpty())
        tellOnce(QStringLiteral("Program klasöründe eksik olanlar oluşturuldu:\n%1\n\n%2")
                     .arg(folder, setup.made.join(QStringLiteral(", "))));
    return true;
}

// A database that does not open is told with where the settings point,
// and the user may mend the settings and try again until it opens.
bool openMainDatabase()
{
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
        tellFirstManagerPassword(QStringLiteral("Veritabanında tablolar oluşturuldu:\n%1").arg(database.databaseName()),
                                 prepared.firstManagerPassword);
    return true;
}

std::unique_ptr<db::UnfinishedWrites> watchUnfinishedWrites()
{
    return std::make_unique<db::UnfinishedWrites>(connection::Db().connectionName(),
                                                  products::excelimport::finishers() + products::groups::finishers()
                                                      + products::stockreports::finishers());
}

}  // namespace startup
