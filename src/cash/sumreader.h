#pragma once

#include "books/moneybooks.h"
#include "core/db/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cash {

// Runs one-row statements of sums one after another and keeps the first
// failure: after it, every further statement is skipped.
class SumReader {
public:
    SumReader(const QSqlDatabase &database, QString *error) : m_query(database), m_error(error) {}

    // Runs the statement and keeps its one row; false once any statement failed.
    bool run(const QString &sql, const QVariantList &values = {})
    {
        if (m_failed)
            return false;
        if (!db::exec(m_query, sql, values) || !m_query.next()) {
            m_failed = true;
            if (m_error)
                *m_error = m_query.lastError().text();
            return false;
        }
        return true;
    }
    Money money(int column) const { return books::storedSum(m_query.value(column)); }
    int whole(int column) const { return m_query.value(column).toInt(); }
    QVariant value(int column) const { return m_query.value(column); }
    bool failed() const { return m_failed; }

private:
    QSqlQuery m_query;
    QString *m_error;
    bool m_failed = false;
};

}  // namespace cash
