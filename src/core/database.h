#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// Database helpers shared by every subsystem: the few engine differences,
// the one storage form of dates, and appending a row by column names.
namespace db {

enum class Engine { Sqlite, Postgres };

Engine engineOf(const QSqlDatabase &database);

// Dates are stored as text "yyyy-MM-dd HH:mm:ss" / "yyyy-MM-dd" on SQLite and
// as TIMESTAMP / DATE on PostgreSQL; these are the only conversions.
QVariant toDb(const QDateTime &value);
QVariant toDb(const QDate &value);
QDateTime dateTimeFromDb(const QVariant &value);
QDate dateFromDb(const QVariant &value);

using Fields = QList<QPair<QString, QVariant>>;

// Appends one row, binding every value. Column names are written as given.
// Returns false and fills *error on failure.
bool appendRow(QSqlDatabase &database, const QString &table, const Fields &fields,
               QString *error = nullptr);

// Prepares and runs a statement with positional bound values.
bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values = {});

// Rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(QSqlDatabase database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    bool isActive() const { return m_active; }
    bool commit();

private:
    QSqlDatabase m_database;
    bool m_active = false;
};

}  // namespace db
