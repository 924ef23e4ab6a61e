/*
 * Builds a till report in steps that feed each other: the cash journal is read into rows, those
 * rows and the summed sales become one set of figures, and the figures become texts for the screen
 * or the printer. The caller passes the journal rows on, so a filter used in reading them also
 * narrows the cash movements counted afterwards, while the sums queried from the books and
 * receipts do not see it.
 */
#include "cash/dayend/cashierreport.h"

#include "cash/dayend/reporttexts.h"
#include "books/moneybooks.h"
#include "books/salelines.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cash::dayend {

namespace {

const QString kLira = QStringLiteral("  T.L.");

// Runs a one-row sum over the period's rows, those of the cashier alone
// when one is chosen.
bool sumOfPeriod(QSqlQuery &query, QString sql, QVariantList values, const QString &cashier, QString *error)
{
    // The condition goes on the end of the text, so `sql` has to stop inside its WHERE clause, and
    // the name is bound last. A sum without GROUP BY yields one row even for an empty period, so
    // next() succeeds there too.
    if (!cashier.isEmpty()) {
        sql += QStringLiteral(" AND satisiyapan = ?");
        values << cashier;
    }
    return db::exec(query, sql, values, error) && query.next();
}

}  // namespace

std::optional<QList<JournalRow>> journalRows(const QSqlDatabase &database, const Period &period, const QString &filter,
                                             const QString &cashier, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query,
                  QStringLiteral("SELECT tarih, saat, satisiyapan, islem, gelen, cıkan, farkbakiye FROM kasadefteri"
                                 " WHERE tarih >= ? AND tarih < ? AND farkbakiye <> 0 ORDER BY tarih"),
                  period.momentValues(), error))
        return std::nullopt;
    QList<JournalRow> rows;
    while (query.next()) {
        JournalRow row{db::dateTimeFromDb(query.value(0)), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toString(),          books::storedSum(query.value(4)), books::storedSum(query.value(5)),
                       books::storedSum(query.value(6))};
        // Matched by containment: a cashier text of "KASA 1" also keeps the rows of "KASA 10",
        // while the sums in cashierFigures() compare the whole name.
        if (!trtext::containsFolded(row.islem, filter) ||
            (!cashier.isEmpty() && !trtext::containsFolded(row.satisiyapan, cashier)))
            continue;
        rows.append(row);
    }
    return rows;
}

std::optional<CashierFigures> cashierFigures(const QSqlDatabase &database, const Period &period,
                                             const QString &cashier, const QList<JournalRow> &journal, QString *error)
{
    CashierFigures f;
    QSqlQuery query(database);
    // In the order of the marks: the first kind fills `credit`, the second `returns`, the last
    // three together `split`. ABS makes a return stored as -30 count as 30.
    const QVariantList lineKinds{QStringLiteral("VERESİYE"), books::salelines::kReturnKind,
                                 QStringLiteral("PEŞİN + VERESİYE"), QStringLiteral("POS + VERESİYE"),
                                 QStringLiteral("PEŞİN + POS + VERESİYE")};
    if (!sumOfPeriod(query,
                     QStringLiteral("SELECT SUM(CASE WHEN odemesi = ? THEN durum ELSE 0 END),"
                                    " SUM(CASE WHEN odemesi = ? THEN ABS(durum) ELSE 0 END),"
                                    " SUM(CASE WHEN odemesi IN (?, ?, ?) THEN durum ELSE 0 END)"
                                    " FROM satislar WHERE Tarih2 >= ? AND Tarih2 < ?"),
                     lineKinds + period.momentValues(), cashier, error))
        return std::nullopt;
    f.credit = books::storedSum(query.value(0));
    f.returns = books::storedSum(query.value(1));
    f.split = books::storedSum(query.value(2));

    if (!sumOfPeriod(query, QStringLiteral("SELECT SUM(cari) FROM fisno WHERE Tarih2 >= ? AND Tarih2 < ?"),
                     period.momentValues(), cashier, error))
        return std::nullopt;
    f.accountParts = books::storedSum(query.value(0));

    // A table name cannot be bound as a value, so it is put into the text itself; only these two
    // fixed names get there.
    for (const QString &book : {QStringLiteral("kasa"), QStringLiteral("pos")}) {
        if (!sumOfPeriod(query,
                         QStringLiteral("SELECT SUM(gelen) FROM %1 WHERE islem = ? AND tarih >= ? AND tarih < ?").arg(book),
                         QVariantList{books::kind::Sale} + period.momentValues(), cashier.trimmed(), error))
            return std::nullopt;
        (book == QLatin1String("kasa") ? f.cashSales : f.cardSales) = books::storedSum(query.value(0));
    }

    for (const JournalRow &row : journal) {
        // A case-sensitive look at the first letter. Such a row adds its gelen to the card
        // collections and nothing to the cash sums, so 50 taken in on a "P" row leaves inTill() as
        // it was.
        if (row.islem.startsWith(QLatin1Char('P'))) {
            f.cardCollections += row.gelen;
        } else {
            f.cashIn += row.gelen;
            f.cashOut += row.cikan;
        }
    }
    return f;
}

// The order counts as well as the names: cashierPrintedText() takes entries 0 and 2 by position,
// so a new line belongs at the end.
QList<QPair<QString, QString>> cashierResultLines(const CashierFigures &f)
{
    const auto amount = [](Money value) { return groupedAmount(value); };
    // The credit and split amounts in the "toplam" line are not parts of its total, which adds
    // cash, card and account parts: 125 + 0 + 45 gives 170, even with a credit of 30 and a split
    // of 40 shown beside it.
    return {{QStringLiteral("toplammaliyet"), QStringLiteral("Kasaya giren Nakit: ") + amount(f.cashIn) + kLira},
            {QStringLiteral("toplampos"), QStringLiteral("Pos Cari Tahsilatı : ") + amount(f.cardCollections) + kLira},
            {QStringLiteral("toplamsatis"), QStringLiteral("Kasadan çıkan : ") + amount(f.cashOut) + kLira},
            {QStringLiteral("toplamstok"), QStringLiteral("Kasada olan  :  ") + amount(f.inTill()) + kLira +
                                               QStringLiteral(" Parçalı Ödeme ") + amount(f.split)},
            {QStringLiteral("toplam"), QStringLiteral(" Nakit :") + amount(f.cashSales) + QStringLiteral("  T .L. ") +
                                           QStringLiteral(" İade ") + amount(f.returns) + QStringLiteral("  T.L. ") +
                                           QStringLiteral(" Pos ") + amount(f.cardSales) + QStringLiteral("  T.L. ") +
                                           QStringLiteral(" Veresiye ") + amount(f.credit) + kLira +
                                           QStringLiteral(" Parçalı Ödeme ") + amount(f.split) + kLira +
                                           QStringLiteral("TOPLAM ") + amount(f.salesTotal()) + kLira},
            {QStringLiteral("postaolan"), QStringLiteral("Posta olan  :  ") + amount(f.cardSales + f.cardCollections)}};
}

QString cashierPrintedText(const CashierFigures &f, const QList<JournalRow> &journal, const Period &period,
                           const QString &cashierShown)
{
    const auto amount = [](Money value) { return groupedAmount(value) + kLira; };
    QStringList lines{trtext::formatDate(period.first) + QStringLiteral(" ile  ") + trtext::formatDate(period.last) +
                          QStringLiteral(" TARİH ARASINDA "),
                      cashierShown + QStringLiteral(" İSİMLİ PERSONELİN RAPORU"), QString(), QString(), QString(),
                      QStringLiteral("KASA HAREKETLERİ  :")};
    for (const JournalRow &row : journal) {
        // Rows whose two amounts cancel out are not printed, and neither are rows with no amount
        // at all, as these are equal too.
        if (row.gelen == row.cikan)
            continue;
        // One sign and one amount per row: 0 in and 20 out prints " - " with 20, while 50 in and
        // 20 out prints " + " with 50, not the difference.
        lines << (row.gelen.isZero() ? QStringLiteral(" - ") + row.islem + QLatin1Char(' ') + groupedAmount(row.cikan)
                                     : QStringLiteral(" + ") + row.islem + QLatin1Char(' ') + groupedAmount(row.gelen));
    }
    const QList<QPair<QString, QString>> results = cashierResultLines(f);
    // The till amount is cash sales plus journal cash in less cash out: 100 + 50 - 30 prints 120,
    // whatever the returns line above it says.
    lines << QString() << QString() << QStringLiteral("KASA BİLGİLERİ  :") << results.at(0).second
          << results.at(2).second << QStringLiteral("Nakit satış: ") + amount(f.cashSales)
          << QStringLiteral("İade       : ") + amount(f.returns)
          << QStringLiteral("Toplam Kasada olan Tutar: ") + amount(f.inTill()) << QString() << QString()
          << QStringLiteral("PERSONEL SATIŞ BİLGİLERİ  :") << QStringLiteral("Nakit satış   : ") + amount(f.cashSales)
          << QStringLiteral("İade          : ") + amount(f.returns)
          << QStringLiteral("Pos satış     : ") + amount(f.cardSales)
          << QStringLiteral("Cari satış:   ") + amount(f.credit)
          << QStringLiteral("Toplam satışı : ") + amount(f.salesTotal());
    return linesText(lines);
}

}  // namespace cash::dayend
