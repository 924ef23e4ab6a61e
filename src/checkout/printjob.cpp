/*
 * Runs report templates against a SQLite file kept in the program folder. Each run opens its own
 * short-lived connection to that file, binds it to a report, and gives up both when the function
 * returns. Printing and preparing write no rows themselves; emptying the scratch tables is a
 * separate step left to the caller.
 */
#include "checkout/printjob.h"

#include "core/database.h"
#include "core/settingsstore.h"
#include "platform/programfolder.h"
#include "platform/report/report.h"
#include "platform/turkishtext.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QUuid>

namespace checkout::printing {

// The amount goes in as whole kuruş with two implied decimals, so 123456 stands for 1234.56 and no
// floating point rounding occurs.
QString lineAmount(Money amount)
{
    return trtext::formatScaled(amount.kurus(), 2, QStringLiteral("###,###,###.00"));
}

QString receiptFooter()
{
    return settings::value(settings::key::BusinessName);
}

// Qt keeps connections in one global list by name, and adding a name twice replaces the earlier
// one; the UUID lets several instances exist at once.
PrintDatabase::PrintDatabase()
    : m_connectionName(QStringLiteral("yazdirma-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    const QString path = platform::programFolder().filePath(platform::PrintDatabaseFileName);
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // SQLite creates a missing file on open, so without this check a missing database would appear
    // as an empty one. Returning here leaves the connection closed.
    if (!QFileInfo(path).isFile())
        return;
    m_database.setDatabaseName(path);
    m_database.open();
}

PrintDatabase::~PrintDatabase()
{
    m_database.close();
    // Qt expects no handle to remain when a connection is removed, so the member is reset first.
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool clearScratchTables(QSqlDatabase &database, QString *error)
{
    for (const QString &table : {kLineTable, kFooterTable}) {
        QSqlQuery query(database);
        if (!db::exec(query, QStringLiteral("DELETE FROM ") + table)) {
            *error = table;
            return false;
        }
    }
    return true;
}

report::PrintOutcome printTemplate(const QString &templateName, const QString &printerName, QString *error)
{
    const auto failed = [error](const QString &reason) {
        if (error)
            *error = reason;
        return report::PrintOutcome::Failed;
    };
    PrintDatabase print;
    if (!print.isOpen())
        return failed(QStringLiteral("Yazdırma veritabanı açılamadı."));
    report::Report job;
    if (!job.loadFromFile(templateName))
        return failed(job.errorString());
    job.setDatabase(print.database());
    if (!job.prepare())
        return failed(job.errorString());
    const report::PrintOutcome outcome = job.print(printerName);
    if (outcome != report::PrintOutcome::Printed && error)
        *error = job.errorString();
    return outcome;
}

std::optional<report::PreparedReport> prepareTemplate(const QString &templateName, QString *error)
{
    PrintDatabase print;
    report::Report job;
    if (!print.isOpen()) {
        *error = QStringLiteral("Yazdırma veritabanı açılamadı.");
        return std::nullopt;
    }
    job.setDatabase(print.database());
    if (!job.loadFromFile(templateName) || !job.prepare()) {
        *error = job.errorString();
        return std::nullopt;
    }
    return job.prepared();
}

}  // namespace checkout::printing
