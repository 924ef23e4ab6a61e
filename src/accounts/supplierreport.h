#pragma once

#include "accounts/suppliers.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The supplier report: the rich-text template "toptanci.rtf" filled with
// one block per supplier and the total of their balances.
namespace accounts::suppliers {

inline const QString kReportTemplate = QStringLiteral("toptanci.rtf");

// Every supplier, or only those that are owed something, in the order they
// were added.
std::optional<QList<Supplier>> reportSuppliers(const QSqlDatabase &database, bool onlyOwed,
                                               QString *error = nullptr);

// The template with its placeholder block filled once per supplier, the
// block left over hidden and "::toplam::" the sum of the balances. Every
// value is escaped, so a name prints as it was typed.
QString fillReport(const QString &templateText, const QList<Supplier> &suppliers);

}  // namespace accounts::suppliers
