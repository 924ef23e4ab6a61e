#pragma once

#include "platform/money.h"

#include <QList>
#include <QString>
#include <QStringList>

// A list of accounts and what each owes, as the supplier report and the
// customer debt list print theirs: a rich-text template whose record block
// is filled once per account with its lines and its balance, and whose
// "::toplam::" takes the sum of the balances.
namespace report::balancelist {

struct Account {
    QStringList lines;  // plain text, tabs kept; one per line placeholder
    Money balance;
};

// The template filled: each account's lines replace the line placeholders
// in their order and its balance, ten tabs in, replaces "::borcu::". Every
// value is escaped, so a name prints as it was typed.
QString fill(const QString &templateText, const QStringList &linePlaceholders, const QList<Account> &accounts);

}  // namespace report::balancelist
