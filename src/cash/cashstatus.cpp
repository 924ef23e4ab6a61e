/*
 * Works out the shop's money position for a day by summing stored rows, and moves money between
 * the books by appending rows. Each call to compute() sums the tables anew. One SumReader runs
 * through it and bookSums(), and its failure state is looked at once, after the last query and
 * before the totals are derived. A transfer hands compute() nothing directly: its rows reach the
 * figures when the books are next summed.
 */
#include "cash/cashstatus.h"

#include "cash/ledgers.h"
#include "cash/sumreader.h"
#include "core/db/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cash::status {

namespace {

// The half-open range of today's figures: today 00:00:00 to 23:50:00, inclusive.
QVariantList todayValues(const QDate &today)
{
    // The added second turns the inclusive end into an exclusive bound: a row at 23:50:00 passes
    // "< 23:50:01", one at 23:50:01 does not.
    return {db::toDb(today.startOfDay()), db::toDb(QDateTime(today, kDayEnd).addSecs(1))};
}

// One mark per value to bind in an IN list: 3 gives "?,?,?". A count of 0 gives empty text, so no
// group of kinds may be empty.
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

struct BookSums {
    Money carried;    // before today
    QList<Money> in;  // today's gelen of each group of kinds
    Money out;        // today's cıkan
    Money expense;    // today's cıkan of "Masraf" rows
    Money balance;    // the whole book
};

// A book's figures: one pass over the book for the balances, and today's
// rows alone, found through the date index, for the day's sums by kind.
BookSums bookSums(SumReader &reader, books::Book book, const QDate &today, const QList<QStringList> &groups)
{
    const QVariantList range = todayValues(today);
    BookSums sums;
    // No WHERE clause, as both sums need rows older than today. The balance therefore also holds
    // rows written after 23:50:00 today, which the other sums leave out.
    if (!reader.run(QStringLiteral("SELECT SUM(CASE WHEN tarih < ? THEN farkbakiye ELSE 0 END), SUM(farkbakiye)"
                                   " FROM %1")
                        .arg(books::tableOf(book)),
                    {range.at(0)}))
        return {};
    sums.carried = reader.money(0);
    sums.balance = reader.money(1);
    QString sql = QStringLiteral("SELECT SUM(cıkan), SUM(CASE WHEN islem = ? THEN cıkan ELSE 0 END)");
    // Bound in the order the marks stand in the text: the expense kind, the kinds group by group,
    // then the two ends of the day.
    QVariantList values{books::kind::Expense};
    for (const QStringList &kinds : groups) {
        sql += QStringLiteral(", SUM(CASE WHEN islem IN (%1) THEN gelen ELSE 0 END)").arg(placeholders(kinds.size()));
        for (const QString &kind : kinds)
            values << kind;
    }
    sql += QStringLiteral(" FROM %1 WHERE tarih >= ? AND tarih < ?").arg(books::tableOf(book));
    values << range;
    if (!reader.run(sql, values))
        return {};
    sums.out = reader.money(0);
    sums.expense = reader.money(1);
    // The fixed sums take columns 0 and 1, so the cash book's three groups are read from columns
    // 2, 3 and 4. compute() picks them by the same order.
    for (int group = 0; group < groups.size(); ++group)
        sums.in.append(reader.money(2 + group));
    return sums;
}

}  // namespace

std::optional<Figures> compute(const QSqlDatabase &database, const QDateTime &now, QString *error)
{
    const QDate today = now.date();
    const QVariantList range = todayValues(today);
    SumReader reader(database, error);
    Figures f;

    // The books' sale rows hold the returns refunded from them.
    const BookSums till = bookSums(reader, books::Book::Cash, today,
                                   {{books::kind::Sale}, {books::kind::Transfer, books::kind::Income}, {books::kind::CustomerCash}});
    const BookSums card = bookSums(reader, books::Book::Card, today, {{books::kind::Sale}, {books::kind::CustomerCard}});
    const BookSums credit = bookSums(reader, books::Book::CreditCard, today, {});

    f.a5d = till.carried;
    f.a6d = card.carried;
    f.a9d = f.a5d + f.a6d;

    if (reader.run(QStringLiteral("SELECT SUM(toplamborcu) FROM musteriler")))
        f.a1 = reader.money(0);
    if (reader.run(QStringLiteral("SELECT SUM(borcun) FROM toptanci")))
        f.a2 = reader.money(0);
    if (reader.run(QStringLiteral("SELECT SUM(stok * gelis) FROM urunler")))
        f.a3 = reader.money(0);
    f.a4 = f.a1 + f.a3;

    // Needed by the profit query below, so the receipts are read first: line profits of 500 with
    // receipt discounts of 40 give a kar of 460.
    Money discounts;
    if (reader.run(QStringLiteral("SELECT COUNT(*), SUM(iskontotutari) FROM fisno WHERE Tarih2 >= ? AND Tarih2 < ?"),
                   range)) {
        f.adisyon = reader.whole(0);
        discounts = reader.money(1);
    }
    if (reader.run(QStringLiteral("SELECT SUM(kar) FROM satislar WHERE Tarih2 >= ? AND Tarih2 < ?"), range))
        f.kar = reader.money(0) - discounts;
    // None of the steps above stops at a failure, so this one test has to cover them all before
    // the sums are combined.
    if (reader.failed())
        return std::nullopt;

    f.a5 = till.in.value(0);
    f.a20 = till.in.value(1);
    f.a7 = till.in.value(2);
    f.a6 = card.in.value(0);
    f.a8 = card.in.value(1);
    f.a9 = f.a20 + f.a5 + f.a6 + f.a7 + f.a8;

    f.a10 = till.out;
    f.a11 = card.out;
    f.a12 = credit.out;
    f.a22 = till.expense;
    f.a21 = card.expense;
    f.a13 = credit.expense;
    // The expenses are already part of the day's outflows, so a14 is not added to a140: 300 paid
    // out in cash, 100 of it "Masraf", gives a10 = 300 and a22 = 100.
    f.a14 = f.a13 + f.a22 + f.a21;
    f.a140 = f.a10 + f.a11 + f.a12;

    f.a15 = f.a5d + f.a5 + f.a20 + f.a7 - f.a10;
    f.a16 = f.a6d + f.a6 + f.a8 - f.a11;
    f.a17 = credit.balance;
    f.a18 = f.a2 - f.a17;
    f.a19 = f.a15 + f.a16;
    f.ason = f.a4 + f.a19 - f.a18;
    return f;
}

core::Result transfer(QSqlDatabase &database, const Transfer &request)
{
    if (request.source == request.target)
        return core::Result::refused(QStringLiteral("Virman Çıkışı ve Virman yeri aynı olamaz"));
    if (request.note.isEmpty())
        return core::Result::refused(QStringLiteral("Açıklama Giriniz"));
    const std::optional<Money> amount = Money::parse(request.amountText, typedfigure::Sign::NotBelowZero);
    if (!amount)
        return core::Result::refused(
            Money::refusal(request.amountText, QStringLiteral("Toplam Sayı Giriniz"), typedfigure::Sign::NotBelowZero));
    const std::optional<books::Book> source = books::bookAt(request.source);
    if (!source || request.target < 0 || request.target > static_cast<int>(Target::HandedOver))
        return core::Result::refused(QStringLiteral("Virman Çıkışı ve Virman yeri seçin"));

    const auto target = static_cast<Target>(request.target);
    const bool expense = target == Target::Expense;
    QString error;
    // Begun only after the last refusal, so a refused request writes no row.
    db::Transaction transaction(database);
    // The expense kind is what brings the amount into the source book's expense sum in bookSums();
    // for the other targets the row is a plain transfer out.
    bool written = books::appendBookRow(database, *source,
                                 {request.at, expense ? books::kind::Expense : books::kind::Transfer, Money(), *amount, request.user,
                                  books::reference::Manual, request.note},
                                 &error);
    if (written && expense)
        written = ledgers::appendTransferExpense(database, *source, *amount, request.note, request.at, &error);
    // Only positions 0 to 2 get here, those that name a book. The amount now stands in the
    // incoming place and the outgoing one is empty.
    if (written && !expense && target != Target::HandedOver)
        written = books::appendBookRow(database, *books::bookAt(request.target),
                                {request.at, books::kind::Transfer, *amount, Money(), request.user, books::reference::TransferIn,
                                 request.note},
                                &error);
    return core::finish(database, transaction, written, error,
                         expense ? QStringLiteral("Masraf Eklendi") : QStringLiteral("Virman Yapıldı"));
}

}  // namespace cash::status
