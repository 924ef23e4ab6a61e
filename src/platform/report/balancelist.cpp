/*
 * Turns each account into one record of escaped values and hands the records, with the sum of the
 * balances, to the rich-text block filler.
 */
#include "platform/report/balancelist.h"

#include "platform/report/richtext.h"
#include "platform/turkishtext.h"

namespace report::balancelist {

namespace {

constexpr int kBalanceTabs = 10;

}  // namespace

QString fill(const QString &templateText, const QStringList &linePlaceholders, const QList<Account> &accounts)
{
    using richtext::valueText;
    const QString balanceIndent = QStringLiteral("\t").repeated(kBalanceTabs);
    richtext::BlockFill blocks;
    blocks.placeholders = linePlaceholders;
    // Comes last because each record ends with its balance; names and values have to stay in the
    // same order.
    blocks.placeholders << QStringLiteral("::borcu::");
    blocks.totalPlaceholder = QStringLiteral("::toplam::");
    Money total;
    for (const Account &account : accounts) {
        QStringList record;
        for (const QString &line : account.lines)
            record << valueText(line);
        record << valueText(balanceIndent + account.balance.text(QStringLiteral("#,##0.00")));
        blocks.records << record;
        // Summed from the Money values, not from the formatted texts.
        total += account.balance;
    }
    blocks.total = valueText(total.text(QStringLiteral("#,##0.00")));
    return richtext::fillBlocks(templateText, blocks);
}

}  // namespace report::balancelist
