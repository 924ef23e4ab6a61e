#pragma once

#include "platform/report/fields.h"
#include "platform/report/output.h"
#include "platform/report/prepared.h"
#include "platform/report/printer.h"
#include "platform/report/reporttemplate.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

namespace report {

// One print job of the report engine: load a template, hand it its data,
// prepare, then print, preview or export. Each step that fails keeps a
// Turkish reason in errorString() and makes the later steps do nothing.
class Report {
public:
    // By file name from the templates folder or the shipped copy.
    bool loadFromFile(const QString &fileName);
    bool loadFromText(const QString &text, const QString &name);

    // The connection the template's data sets are read from as tables of
    // the same name, unless setDataSet handed them over.
    void setDatabase(const QSqlDatabase &database);
    // A data set the caller filled, such as the rows of a bound query.
    void setDataSet(const QString &name, const DataTable &table);
    // The time [date] and [time] show; the moment of prepare() by default.
    void setNow(const QDateTime &now);

    bool prepare();

    // On the queue's printer, through the installed printer
    // (report::printer().printOn).
    PrintOutcome print(const QString &queue);
    // Written through the gate's layer (platform/shopfiles.h).
    bool exportPdf(const platform::shopfiles::CheckedPath &path);
    bool exportHtml(const platform::shopfiles::CheckedPath &path);
    QString html() const;
    QString text() const;

    QString name() const { return m_name; }
    const Template &layoutTemplate() const { return m_template; }
    const PreparedReport &prepared() const { return m_prepared; }
    QString errorString() const { return m_error; }

private:
    bool fail(const QString &error);
    bool loadTables();

    QString m_name;
    Template m_template;
    bool m_loaded = false;
    bool m_ready = false;
    QSqlDatabase m_database;
    DataSets m_handed;
    DataSets m_data;
    QDateTime m_now;
    PreparedReport m_prepared;
    QString m_error;
};

// The rows of a query that ran (or runs now when it has not).
std::optional<DataTable> readQuery(QSqlQuery &query, QString *error);

// All rows of a table; the name must be a plain identifier.
std::optional<DataTable> readTable(const QSqlDatabase &database, const QString &table, QString *error);

}  // namespace report
