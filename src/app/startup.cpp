#include "app/startup.h"

#include "core/connection.h"
#include "core/programsetup.h"
#include "core/ui/databaseproblem.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "products/excelimport.h"
#include "products/productgroups.h"
#include "products/stockreports.h"

#include <QMessageBox>
#include <QSqlError>
#include <QThread>
#include <QTextStream>

namespace startup {

namespace {
void showError(const QString &text)
{
    msgbox::show(nullptr, QMessageBox::Critical, modulegeneral::ProgramTitle(), text);
}

// Shown once, and printed for a start without anyone at the screen.
void tellFirstManagerPassword(const QString &what, const QString &password)
{
    const QString text = what
                         + QStringLiteral("\n\nİlk yönetici şifresi: %1\n"
                                          "Bu şifreyi not edin ve kullanıcı ekranından değiştirin.")
                               .arg(password);
    QTextStream(stdout) << text << Qt::endl;
    msgbox::show(nullptr, QMessageBox::Information, modulegeneral::ProgramTitle(), text);
}
}  // namespace

bool prepareProgramFolder(const QString &folder)
{
    const programsetup::Result result = programsetup::ensureProgramFolder(folder);
    if (!result.ok) {
        showError(result.error);
        return false;
    }
    if (result.created)
        tellFirstManagerPassword(QStringLiteral("Program klasörü oluşturuldu:\n%1").arg(folder),
                                 result.firstManagerPassword);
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
    const programsetup::Result prepared = programsetup::prepareEmptyDatabase(database);
    if (!prepared.ok) {
        showError(prepared.error);
        return false;
    }
    if (prepared.created)
        tellFirstManagerPassword(QStringLiteral("Veritabanında tablolar oluşturuldu:\n%1").arg(database.databaseName()),
                                 prepared.firstManagerPassword);
    return true;
}

UnfinishedImports::UnfinishedImports()
    : m_thread(QThread::create([this, source = connection::Db().connectionName()] {
          const QString name = QStringLiteral("aktarim-tamamla");
          {
              QSqlDatabase database = QSqlDatabase::cloneDatabase(source, name);
              QString error;
              const bool finished = database.open() && products::excelimport::finishPending(database, &error, &m_stop)
                                    && products::groups::finishPending(database, &error, &m_stop)
                                    && products::stockreports::finishPending(database, &error, &m_stop);
              if (!finished && !m_stop)
                  qWarning("Yarım kalan aktarım tamamlanamadı: %s",
                           qPrintable(error.isEmpty() ? database.lastError().text() : error));
          }
          QSqlDatabase::removeDatabase(name);
      }))
{
    m_thread->start();
}

UnfinishedImports::~UnfinishedImports()
{
    m_stop = true;
    m_thread->wait();
    delete m_thread;
}

}  // namespace startup
