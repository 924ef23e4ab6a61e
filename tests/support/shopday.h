#pragma once

#include <QSqlDatabase>
#include <QString>

// A day of an ordinary shop, so that the lists open with what a shop's
// lists hold and their widest usual figures show: 13-digit codes, prices in
// the thousands, weighed goods in kilograms, a posted sale to the walk-in
// customer, a staff card with its ledger, a bulk price change and a
// supplier order.
namespace shopday {

// Writes the day into the database; on false, `error` says what failed.
bool fill(QSqlDatabase database, QString *error);

}  // namespace shopday
