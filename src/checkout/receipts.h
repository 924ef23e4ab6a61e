#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// Queries on the stored receipt headers (table fisno).
namespace checkout::receipts {

// Receipts dated on the day; empty, with the driver's text in *error, when
// the query fails.
std::optional<int> countOn(const QSqlDatabase &database, const QDate &day, QString *error = nullptr);

// The highest receipt number + 1; 1 for an empty table; empty when the
// query fails.
std::optional<int> nextNumber(const QSqlDatabase &database);

}  // namespace checkout::receipts
