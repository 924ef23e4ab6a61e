/*
 * Checks the cash status figures and the transfers between books against databases filled by hand,
 * with the moment passed in so that the clock plays no part. The helpers write fixture rows,
 * status::compute turns them into figures, and shown flattens these into texts by name, to be held
 * against an expected map. The transfer tests run the other way: they call status::transfer and
 * read the written tables back as texts. The tests share one fixture object, which is reset
 * between them.
 */
#include "cash/cashstatus.h"
#include "cashfixture.h"

namespace status = cash::status;
using Book = books::Book;

namespace {

const QDate kToday(2024, 3, 15);
const QDate kYesterday = kToday.addDays(-1);

using Expected = QMap<QString, QString>;

// Keys the figures by field name as formatted texts, so the comparison covers the format too: 1057
// has to read "1.057,00". A new field of status::Figures is tested only once it has an entry here,
// because the expected maps of figures() also start from this function.
Expected shown(const status::Figures &f)
{
    Expected all{{"a5d", f.a5d.text()},   {"a6d", f.a6d.text()},   {"a9d", f.a9d.text()},   {"a5", f.a5.text()},
                 {"a20", f.a20.text()},   {"a6", f.a6.text()},     {"a7", f.a7.text()},     {"a8", f.a8.text()},
                 {"a9", f.a9.text()},     {"kar", f.kar.text()},   {"a10", f.a10.text()},   {"a11", f.a11.text()},
                 {"a12", f.a12.text()},   {"a140", f.a140.text()}, {"a22", f.a22.text()},   {"a21", f.a21.text()},
                 {"a13", f.a13.text()},   {"a14", f.a14.text()},   {"a2", f.a2.text()},     {"a17", f.a17.text()},
                 {"a18", f.a18.text()},   {"a1", f.a1.text()},     {"a3", f.a3.text()},     {"a4", f.a4.text()},
                 {"a15", f.a15.text()},   {"a16", f.a16.text()},   {"a19", f.a19.text()},   {"ason", f.ason.text()}};
    // adisyon is a count, not an amount, so it reads "2" and not "2,00".
    all.insert(QStringLiteral("adisyon"), QString::number(f.adisyon));
    return all;
}

// Every figure zero but those given.
Expected zerosBut(const Expected &given)
{
    // Default figures supply the full set of names, so a data row also fails when a figure it does
    // not mention stops being zero.
    Expected all = shown(status::Figures{});
    // A misspelt name is added as a new key here. shown() has no such key, so the test then
    // compares an empty text with the expected one and fails.
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        all.insert(it.key(), it.value());
    return all;
}

// Writes one receipt to two tables at the same moment: total and profit to satislar, the discount
// to fisno. A failed QVERIFY returns from this helper alone; the calling test is marked as failed
// but runs on.
void receipt(QSqlDatabase &database, const QDateTime &at, const char *payment, const char *total, const char *profit,
             const char *discount)
{
    // tarih holds the date alone and Tarih2 the full moment; the total goes into durum.
    QVERIFY(db::appendRow(database, QStringLiteral("satislar"),
                          {{"odemesi", QString::fromUtf8(payment)}, {"tarih", db::toDb(at.date())},
                           {"Tarih2", db::toDb(at)}, {"durum", CashFixture::money(total).toDouble()},
                           {"kar", CashFixture::money(profit).toDouble()}}));
    QVERIFY(db::appendRow(database, QStringLiteral("fisno"),
                          {{"tarih", db::toDb(at.date())}, {"Tarih2", db::toDb(at)},
                           {"iskontotutari", CashFixture::money(discount).toDouble()}}));
}

// The cash book: 500 from last week; a cash receipt of 200 today.
void workedExample(QSqlDatabase &database)
{
    CashFixture::bookRow(database, Book::Cash, QDateTime(kToday.addDays(-7), QTime(9, 0)), books::kind::Transfer,
                         CashFixture::money("500"), {});
    CashFixture::bookRow(database, Book::Cash, QDateTime(kToday, QTime(10, 0)), books::kind::Sale,
                         CashFixture::money("200"), {});
    // Repeats the 200 of the book row above. The expected a15 is 700, not 900, so the sale counts
    // as money once, while adisyon becomes 1.
    receipt(database, QDateTime(kToday, QTime(10, 0)), "PEŞİN", "200", "0", "0");
}

// One movement of each kind yesterday and today, and one today after 23:50.
void everyKind(QSqlDatabase &database)
{
    const auto row = [&](Book book, const QDateTime &at, const QString &kind, const char *in, const char *out) {
        CashFixture::bookRow(database, book, at, kind, CashFixture::money(in), CashFixture::money(out));
    };
    const QDateTime yesterday(kYesterday, QTime(15, 0));
    const QDateTime today(kToday, QTime(10, 0));
    // The rows before today make up the opening balances: cash 500 + 80 - 15 + 7 = 572 in a5d,
    // card 70 in a6d. Their kinds come back among today's rows, so a missing day limit would show,
    // for instance as 280 instead of 200 in a5.
    row(Book::Cash, QDateTime(kToday.addDays(-6), QTime(9, 0)), books::kind::Transfer, "500", "0");
    row(Book::Cash, yesterday, books::kind::Sale, "80", "0");
    row(Book::Cash, yesterday, books::kind::Expense, "0", "15");
    row(Book::Cash, yesterday, books::kind::Income, "7", "0");
    // Today's cash in is split by kind: 200 of sales in a5, 50 + 30 in a20, 40 from customers in
    // a7. With 25 + 10 going out, a15 is 572 + 320 - 35 = 857.
    row(Book::Cash, today, books::kind::Sale, "200", "0");
    row(Book::Cash, today, books::kind::Transfer, "50", "0");
    row(Book::Cash, today, books::kind::Income, "30", "0");
    row(Book::Cash, today, books::kind::CustomerCash, "40", "0");
    row(Book::Cash, today, books::kind::Expense, "0", "25");
    row(Book::Cash, today, books::kind::Purchase, "0", "10");
    // Stays out of today's figures and raises the next day's opening cash from 857 to 1857.
    row(Book::Cash, QDateTime(kToday, QTime(23, 55)), books::kind::Transfer, "1000", "0");
    // The card book ends at 70 + 120 + 35 - 20 - 5 = 200 in a16. The 25 going out is a11, and its
    // expense part of 5 is a21.
    row(Book::Card, yesterday, books::kind::Sale, "70", "0");
    row(Book::Card, today, books::kind::Sale, "120", "0");
    row(Book::Card, today, books::kind::CustomerCard, "35", "0");
    row(Book::Card, today, books::kind::Transfer, "0", "20");
    row(Book::Card, today, books::kind::Expense, "0", "5");
    // Yesterday's 300 is not part of a12, which is 12 + 100 = 112, but it does count in the
    // balance a17, -412.
    row(Book::CreditCard, yesterday, books::kind::Purchase, "0", "300");
    row(Book::CreditCard, today, books::kind::Expense, "0", "12");
    row(Book::CreditCard, today, books::kind::Purchase, "0", "100");
    // Yesterday's profit of 99 and discount of 1 must not reach today's kar, which is 40 + 20 - 5
    // = 55.
    receipt(database, QDateTime(kYesterday, QTime(11, 0)), "PEŞİN", "80", "99", "1");
    receipt(database, today, "PEŞİN", "200", "40", "5");
    receipt(database, today.addSecs(60), "POS", "120", "20", "0");
    QVERIFY(db::appendRow(database, "musteriler", {{"ad", "A"}, {"toplamborcu", 150.0}}));
    QVERIFY(db::appendRow(database, "musteriler", {{"ad", "B"}, {"toplamborcu", 50.0}}));
    QVERIFY(db::appendRow(database, "toptanci", {{"firma", "T"}, {"borcun", 400.0}}));
    QVERIFY(db::appendRow(database, "urunler", {{"barkod", "1"}, {"stok", 10.0}, {"gelis", 2.5}}));
    // Negative stock counts with its sign: 10 x 2,5 - 4 x 1 = 21 in a3.
    QVERIFY(db::appendRow(database, "urunler", {{"barkod", "2"}, {"stok", -4.0}, {"gelis", 1.0}}));
}

}  // namespace

class tst_cashstatus : public QObject {
    Q_OBJECT

private:
    CashFixture m_fixture;

private slots:
    // Qt Test calls this after each data row, also after a failed one, so a check that returns
    // before bookDb.close() still ends in the reset.
    void cleanup() { m_fixture.reset(); }

    void figures_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<Expected>("expected");
        // These come out the same on both days. a4 is 200 + 21, and a18 is the supplier debt of
        // 400 plus the 412 owed on the credit card.
        const Expected debts{{"a1", "200,00"}, {"a2", "400,00"}, {"a3", "21,00"}, {"a4", "221,00"}, {"a17", "-412,00"},
                             {"a18", "812,00"}};
        Expected today = debts;
        // The sums among these: a9 = 200 + 80 + 120 + 40 + 35 = 475, a140 = 35 + 25 + 112 = 172,
        // a14 = 25 + 5 + 12 = 42, and ason = 1057 + 221 - 812 = 466.
        today.insert({{"a5d", "572,00"}, {"a6d", "70,00"}, {"a9d", "642,00"}, {"a5", "200,00"}, {"a20", "80,00"},
                      {"a6", "120,00"}, {"a7", "40,00"}, {"a8", "35,00"}, {"a9", "475,00"}, {"kar", "55,00"},
                      {"adisyon", "2"}, {"a10", "35,00"}, {"a11", "25,00"}, {"a12", "112,00"}, {"a140", "172,00"},
                      {"a22", "25,00"}, {"a21", "5,00"}, {"a13", "12,00"}, {"a14", "42,00"}, {"a15", "857,00"},
                      {"a16", "200,00"}, {"a19", "1.057,00"}, {"ason", "466,00"}});
        // The next day the row written after 23:50 is carried over.
        Expected nextDay = debts;
        // Nothing has moved yet on the new day, so the movement figures fall back to zero and the
        // closing a15 and a16 equal the opening a5d and a6d.
        nextDay.insert({{"a5d", "1.857,00"}, {"a6d", "200,00"}, {"a9d", "2.057,00"}, {"a15", "1.857,00"},
                        {"a16", "200,00"}, {"a19", "2.057,00"}, {"ason", "1.466,00"}});
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s/empty", engine) << "" << QDateTime(kToday, QTime(12, 0)) << zerosBut({});
            QTest::addRow("%s/worked example", engine)
                << "example" << QDateTime(kToday, QTime(12, 0))
                << zerosBut({{"a5d", "500,00"}, {"a9d", "500,00"}, {"a5", "200,00"}, {"a9", "200,00"},
                             {"adisyon", "1"}, {"a15", "700,00"}, {"a19", "700,00"}, {"ason", "700,00"}});
            QTest::addRow("%s/every kind", engine) << "every" << QDateTime(kToday, QTime(12, 0)) << zerosBut(today);
            QTest::addRow("%s/next day", engine) << "every" << QDateTime(kToday.addDays(1), QTime(9, 0))
                                                 << zerosBut(nextDay);
        }
    }
    void figures()
    {
        QFETCH(QString, fixture);
        QFETCH(QDateTime, now);
        QFETCH(Expected, expected);
        CASH_OPEN(bookDb);
        if (fixture == QLatin1String("example"))
            workedExample(bookDb);
        else if (fixture == QLatin1String("every"))
            everyKind(bookDb);
        QString error;
        const std::optional<status::Figures> figures = status::compute(bookDb, now, &error);
        QVERIFY2(figures, qPrintable(error));
        const Expected actual = shown(*figures);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(actual.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2, expected %3").arg(it.key(), actual.value(it.key()), it.value())));
        // Computing again gives the same figures.
        QCOMPARE(shown(*status::compute(bookDb, now)), actual);
        bookDb.close();
    }

    void transfers_data()
    {
        // The codes as the rows below use them: 0 cash, 1 pos, 2 credit card, 3 an expense, 4
        // money handed over. Only the first three have a book table.
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        // Rows as "table islem gelen cıkan fisno".
        QTest::addColumn<QStringList>("rows");
        // fisno is 1 on the row that gives and 2 on the row that receives, whichever books they
        // are in.
        QTest::newRow("pos to cash") << 1 << 0 << "banka" << "100" << "Virman Yapıldı"
                                     << QStringList{"kasa Vriman 100 0 2", "pos Vriman 0 100 1"};
        QTest::newRow("cash to credit card") << 0 << 2 << "ödeme" << "12,5" << "Virman Yapıldı"
                                             << QStringList{"kasa Vriman 0 12.5 1", "kredikarti Vriman 12.5 0 2"};
        // An expense has no receiving book: the source row gets the kind Masraf instead of Vriman,
        // and the other half goes to gider. For gider the parts after the table name are grub,
        // gelen, eskibakiye and musno.
        QTest::newRow("credit card to expense")
            << 2 << 3 << "kira" << "100" << "Masraf Eklendi"
            << QStringList{"gider KASA ÇIKIŞ 100 0 0", "kredikarti Masraf 0 100 1"};
        QTest::newRow("cash handed over") << 0 << 4 << "patron" << "250" << "Virman Yapıldı"
                                          << QStringList{"kasa Vriman 0 250 1"};
        // From here on the input is refused. The empty list demands that no row is written, and
        // transfers() also reads it as the sign that the result must not be ok.
        QTest::newRow("same book") << 0 << 0 << "x" << "1" << "Virman Çıkışı ve Virman yeri aynı olamaz"
                                   << QStringList{};
        QTest::newRow("empty note") << 0 << 3 << "" << "1" << "Açıklama Giriniz" << QStringList{};
        QTest::newRow("amount no number") << 1 << 0 << "x" << "" << "Toplam Sayı Giriniz" << QStringList{};
    }
    void transfers()
    {
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(QString, note);
        QFETCH(QString, amount);
        QFETCH(QStringList, rows);
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("transfers"));
        const QDateTime at(kToday, QTime(14, 30, 5));
        const core::Result outcome = status::transfer(bookDb, {source, target, note, amount, "ALİ", at});
        QTEST(outcome.message(), "message");
        QCOMPARE(outcome.ok(), !rows.isEmpty());

        QStringList written;
        for (const char *table : {"kasa", "kredikarti", "pos"}) {
            for (const QVariantList &row : CashFixture::rows(
                     bookDb, QStringLiteral("SELECT islem, gelen, cıkan, fisno, aciklama, satisiyapan, tarih FROM %1")
                                .arg(QLatin1String(table)))) {
                written << QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(table), row[0].toString(),
                                                                 QString::number(row[1].toDouble()),
                                                                 QString::number(row[2].toDouble()), row[3].toString());
                QCOMPARE(row[4].toString(), note);
                QCOMPARE(row[5].toString(), QStringLiteral("ALİ"));
                QCOMPARE(db::dateTimeFromDb(row[6]), at);
            }
        }
        for (const QVariantList &row : CashFixture::rows(
                 bookDb, "SELECT grub, gelen, eskibakiye, musno, sonbakiye, aciklama, tarih, kasa, defter FROM gider")) {
            written << QStringLiteral("gider %1 %2 %3 %4").arg(row[0].toString(), QString::number(row[1].toDouble()),
                                                               QString::number(row[2].toDouble()), row[3].toString());
            QCOMPARE(row[4].toDouble(), row[1].toDouble());
            QCOMPARE(row[5].toString(), note);
            QCOMPARE(db::dateTimeFromDb(row[6]), at);
            // kasa keeps the code of the book that paid, 2 for the credit card row.
            QCOMPARE(row[7].toInt(), source);
            QCOMPARE(row[8].toInt(), 0);
        }
        // The queries ask for no order, so the texts are sorted; the lists in transfers_data must
        // be in sorted order too, gider before kredikarti.
        written.sort();
        QCOMPARE(written, rows);
        QCOMPARE(CashFixture::count(bookDb, "kasadefteri"), 0);
    }

    // A transfer whose expense row cannot be written leaves no book row.
    void transferWritesAllOrNothing()
    {
        QSqlDatabase bookDb = m_fixture.open(QStringLiteral("allOrNothing"));
        // Makes the write to gider fail while kasa stays writable. If the rename did not take
        // effect, the transfer would succeed and the check for Failed would show it.
        QSqlQuery(bookDb).exec(QStringLiteral("ALTER TABLE gider RENAME TO gider_eski"));
        const core::Result outcome =
            status::transfer(bookDb, {0, 3, "kira", "100", "ALİ", QDateTime(kToday, QTime(9, 0))});
        QCOMPARE(outcome.status(), core::Result::Status::Failed);
        QCOMPARE(CashFixture::count(bookDb, "kasa"), 0);
    }
};

// This main creates no application object. The moc output is included below it because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_APPLESS_MAIN(tst_cashstatus)
#include "tst_cashstatus.moc"
