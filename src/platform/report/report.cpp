/*
 * Carries one report from template text to laid-out pages and on to the printer, PDF, HTML or
 * plain text. Loading sets m_loaded, prepare() collects the data sets and lays them out, and
 * m_ready opens the output methods. A step whose precondition is not met returns without touching
 * m_error, so the reason given by the step that failed stays readable. The two free functions at
 * the end turn a query or a whole table into a DataTable.
 */
#include "platform/report/report.h"

#include "platform/report/layout.h"
#include "platform/report/templatestore.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace report {

bool Report::fail(const QString &error)
{
    m_error = error;
    return false;
}

bool Report::loadFromFile(const QString &fileName)
{
    QString error;
    const auto text = templates::read(fileName, &error);
    if (!text) {
        m_loaded = false;
        return fail(error);
    }
    return loadFromText(*text, fileName);
}

bool Report::loadFromText(const QString &text, const QString &name)
{
    m_name = name;
    // Cleared before parsing, so pages of the previous template cannot go out under the new name.
    m_ready = false;
    QString error;
    const auto parsed = parseTemplate(text, &error);
    m_loaded = parsed.has_value();
    if (!parsed)
        return fail(name.isEmpty() ? error : name + QStringLiteral(", ") + error);
    m_template = *parsed;
    m_error.clear();
    return true;
}

void Report::setDatabase(const QSqlDatabase &database)
{
    m_database = database;
}

void Report::setDataSet(const QString &name, const DataTable &table)
{
    // Lower case because the parser lowers a band's source as well; handing over the same name
    // again replaces the table.
    m_handed.insert(name.toLower(), table);
}

void Report::setNow(const QDateTime &now)
{
    m_now = now;
}

bool Report::loadTables()
{
    // Starts again from the handed tables, so those read from the database by an earlier prepare()
    // are read afresh.
    m_data = m_handed;
    const auto references = m_template.references();
    for (auto it = references.cbegin(); it != references.cend(); ++it) {
        // A handed table wins over a database table of the same name, and a report with all its
        // tables handed over needs no connection.
        if (m_data.contains(it.key()))
            continue;
        QString error;
        const auto table = readTable(m_database, it.key(), &error);
        if (!table)
            return fail(error);
        m_data.insert(it.key(), *table);
    }
    return true;
}

bool Report::prepare()
{
    m_ready = false;
    if (!m_loaded)
        return false;
    if (!loadTables())
        return false;
    QString error;
    const auto prepared = layOut(m_template, m_data, m_now.isValid() ? m_now : QDateTime::currentDateTime(), &error);
    if (!prepared)
        return fail(m_name.isEmpty() ? error : m_name + QStringLiteral(", ") + error);
    m_prepared = *prepared;
    m_ready = true;
    return true;
}

PrintOutcome Report::print(const QString &queue)
{
    if (!m_ready)
        return PrintOutcome::Failed;
    return printer().printOn(m_prepared, queue, m_name, &m_error);
}

bool Report::exportPdf(const platform::shopfiles::CheckedPath &path)
{
    return m_ready && writePdf(m_prepared, path, m_name, &m_error);
}

bool Report::exportHtml(const platform::shopfiles::CheckedPath &path)
{
    if (!m_ready)
        return false;
    QString error;
    return writeHtml(html(), path, &error) || fail(error);
}

QString Report::html() const
{
    return m_ready ? toHtml(m_prepared, m_name) : QString();
}

QString Report::text() const
{
    return m_ready ? toText(m_prepared) : QString();
}

std::optional<DataTable> readQuery(QSqlQuery &query, QString *error)
{
    // A query that already ran is not run again; its rows are taken from where it stands.
    if (!query.isActive() && !query.exec()) {
        *error = QStringLiteral("Sorgu çalışmadı: %1").arg(query.lastError().text());
        return std::nullopt;
    }
    DataTable table;
    // The columns come from the record and not from the first row, so a result without rows still
    // has its column names.
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        table.columns.append(record.fieldName(i));
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i));
        table.rows.append(row);
    }
    return table;
}

std::optional<DataTable> readTable(const QSqlDatabase &database, const QString &table, QString *error)
{
    // A table name cannot be bound as a value and has to stand in the SQL text, hence this pattern
    // and the driver's quoting below: "satis_2" passes, "2satis" does not.
    static const QRegularExpression identifier(QStringLiteral(R"(^[A-Za-z_]\w*$)"));
    // The open check also covers a Report that was never given a connection, and it comes before
    // the driver is used.
    if (!identifier.match(table).hasMatch() || !database.isOpen()) {
        *error = QStringLiteral("veri kümesi yok: %1").arg(table);
        return std::nullopt;
    }
    QSqlQuery query(database);
    // Must be set before the query runs; the rows are walked once, so the driver need not keep
    // them for going back.
    query.setForwardOnly(true);
    const QString name = database.driver()->escapeIdentifier(table, QSqlDriver::TableName);
    if (!query.prepare(QStringLiteral("SELECT * FROM ") + name) || !query.exec()) {
        *error = QStringLiteral("veri kümesi yok: %1").arg(table);
        return std::nullopt;
    }
    return readQuery(query, error);
}

}  // namespace report
