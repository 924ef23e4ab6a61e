/*
 * Checks the money side of customer accounts by calling its functions directly and reading the
 * tables back: payments, statements, corrections, price comparisons, list upkeep and the saving of
 * card details. Most tests run once for each database engine, with data rows from engines() or
 * addOnBothEngines(), on tables that cleanup() resets. Each such test inserts its own customer and
 * ledger rows and then compares whole rows. Two places hold the figures: the ledger
 * musteriislemler, and the cached totals in musteriler, where the balance is bought less paid.
 * Several tests set the two apart on purpose, to show which one a function reads or writes.
 */
#include "accounts/customeraccount.h"
#include "accounts/customerpayments.h"
#include "books/audit.h"
#include "books/ledger.h"
#include "books/statement.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/result.h"
#include "support/rowdatabase.h"
#include "support/refusalsaid.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

namespace {

namespace payments = accounts::payments;
namespace statement = books::statement;

// A fixed moment, so nothing depends on the clock. The uneven seconds show whether a stored time
// comes back exact, and the preset dates below are worked out from this day.
const QDateTime kAt(QDate(2024, 3, 9), QTime(14, 35, 7));

// Turns a literal into Money, so amounts are compared as Money and not as doubles.
Money lira(double amount)
{
    return Money::fromStored(amount);
}

// The three totals are stored as given, with no check that they agree, so a test can start from a
// false cache. Returns the new customer's number, or 0 after a warning when the insert fails.
int insertCustomer(QSqlDatabase database, double balance, double bought = 0, double paid = 0)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("INSERT INTO musteriler (ad, soyad, telefon, toplamborcu, tumaldiklari, tumodemeleri,"
                                 " \"limit\") VALUES ('AYŞE', 'YILMAZ', '0532', ?, ?, ?, 500) RETURNING no"),
                  {balance, bought, paid})
        || !query.next()) {
        qWarning("customer: %s", qPrintable(query.lastError().text()));
        return 0;
    }
    return query.value(0).toInt();
}

// Writes the ledger row only and leaves the cached totals in musteriler alone. The debit goes to
// urunaldi and the credit to odemesi. The customer number is stored as text and is not looked up,
// so rows of a customer who does not exist can be made.
bool insertRow(QSqlDatabase database, int customer, const QDateTime &at, const QString &kind, double debit,
               double credit, const QString &reference = QStringLiteral("7"), double opening = 0)
{
    return testsupport::run("INSERT INTO musteriislemler (tarih, musterikod, musteriadi, islem, urunaldi, odemesi,"
                            " fisno, ilkborcu) VALUES (?, ?, 'AYŞE YILMAZ', ?, ?, ?, ?, ?)",
                            {db::toDb(at), QString::number(customer), kind, debit, credit, reference, opening},
                            database);
}

// Takes the database first, because the tests here work on the engine's own connection and not on
// the program's.
QList<QVariantList> rows(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {})
{
    return testsupport::rows(sql, values, database);
}

// What one card movement is expected to write.
struct MovementCase {
    bool cashGiven = false;
    payments::Method method = payments::Method::Cash;
    QString note;
    QVariantList ledger;   // islem, urunaldi, odemesi, fisno, musteriadi, ilkborcu
    QVariantList journal;  // islem, gelen, cıkan, farkbakiye, satisiyapan
    QString book;          // "" none, else the table
    QVariantList bookRow;  // islem, GELEN, cıkan, farkbakiye, fisno, aciklama, satisiyapan
    QVariantList cache;    // toplamborcu, tumaldiklari, tumodemeleri
};

// The customer's lines of one product whose first sale price is 10 and
// third 8, and what they came to then and at today's prices.
struct InflationCase {
    QString priceGroup;          // fiyatgrubu
    QList<QVariantList> lines;   // adet, toplam
    double sold = 0;
    double atTodaysPrices = 0;
};

}  // namespace

// These must stand at global scope, outside the unnamed namespace, and before the class, where the
// types are used as test data columns.
Q_DECLARE_METATYPE(MovementCase)
Q_DECLARE_METATYPE(InflationCase)

class tst_customeraccount : public QObject {
    Q_OBJECT

private:
    // Serves the tests that run on both engines; its error() gives the reason when a database
    // could not be opened.
    testsupport::RowDatabase m_rows{QStringLiteral("tst_customeraccount")};

    QSqlDatabase database() { return m_rows.open(); }
    // For the _data slots of tests with no columns of their own: it adds the rows that make the
    // test run once on each engine.
    static void engines() { testsupport::RowDatabase::addEngineRows(); }

private slots:
    void cleanup() { m_rows.reset(); }

    void cardMovements_data()
    {
        QTest::addColumn<MovementCase>("movement");
        // The ledger text is "Ödeme yaptı " plus the note, 12 + 60 characters, and is cut at 50,
        // so 38 of the N remain. The book row holds the note alone, cut at 50 by itself.
        const QString longNote(60, QLatin1Char('N'));
        // cardMovements() starts from a balance of 250 with 300 bought and 50 paid. A payment of
        // 100 makes that 150, 300 and 150. The fisno in the ledger tells the kinds apart: -1 for a
        // cash payment, -3 for a card payment, -2 for cash given.
        testsupport::RowDatabase::addOnBothEngines("cash payment",
                      MovementCase{false, payments::Method::Cash, "ELDEN",
                                   {"Ödeme yaptı ELDEN", 0.0, 100.0, "-1", "AYŞE YILMAZ", 0.0},
                                   {"KASA AYŞE YILMAZ  Müşteriniz ödeme yaptı", 100.0, 0.0, 100.0, "MÜDÜR"},
                                   "kasa",
                                   {"Müşteri Nakit", 100.0, 0.0, 100.0, "1", "ELDEN", "MÜDÜR"},
                                   {150.0, 300.0, 150.0}});
        testsupport::RowDatabase::addOnBothEngines("card payment with a long note",
                      MovementCase{false, payments::Method::Card, longNote,
                                   {("Ödeme yaptı " + longNote).left(50), 0.0, 100.0, "-3", "AYŞE YILMAZ", 0.0},
                                   {"POS KASA AYŞE YILMAZ  Müşteriniz ödeme yaptı", 100.0, 0.0, 100.0, "MÜDÜR"},
                                   "pos",
                                   {"Müşteri Pos", 100.0, 0.0, 100.0, "1", longNote.left(50), "MÜDÜR"},
                                   {150.0, 300.0, 150.0}});
        // Cash given raises the balance to 350 and the bought total to 400. It is written to the
        // ledger and the journal, but to neither kasa nor pos, hence the empty book.
        testsupport::RowDatabase::addOnBothEngines("cash given without a note",
                      MovementCase{true, payments::Method::Cash, "",
                                   {"Nakit Verildi  ", 100.0, 0.0, "-2", "AYŞE YILMAZ", 0.0},
                                   {"KASA AYŞE YILMAZ Nakit Verildi", 0.0, 100.0, -100.0, "MÜDÜR"},
                                   "",
                                   {},
                                   {350.0, 400.0, 50.0}});
    }

    // The ledger, journal and book rows of a movement and the cache moved in
    // place from the stored figures.
    void cardMovements()
    {
        QFETCH(MovementCase, movement);
        QSqlDatabase db = database();
        // Checked before the first insert, with the reason from m_rows, because the engine of this
        // data row may not be available.
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        const int no = insertCustomer(db, 250, 300, 50);
        payments::Movement entry{movement.method, lira(100), movement.note, "MÜDÜR", kAt};
        const payments::Payer payer{no, "AYŞE", "YILMAZ"};
        const payments::Booked booked = movement.cashGiven ? payments::giveCash(db, payer, entry)
                                                           : payments::takePayment(db, payer, entry);
        QVERIFY2(booked.result.ok(), qPrintable(booked.result.message()));
        QCOMPARE(booked.result.message(), movement.cashGiven ? payments::kCashGiven : payments::kPaymentDone);
        // The balance reported is the one from before the movement, as the receipt needs both
        // sides of it.
        QCOMPARE(booked.balanceBefore, lira(250));

        QCOMPARE(rows(db, "SELECT islem, urunaldi, odemesi, fisno, musteriadi, ilkborcu FROM musteriislemler"
                          " WHERE musterikod = ?",
                      {QString::number(no)}),
                 QList<QVariantList>{movement.ledger});
        QList<QVariantList> journal =
            rows(db, "SELECT islem, gelen, cıkan, farkbakiye, satisiyapan, tarih FROM kasadefteri");
        QCOMPARE(journal.size(), 1);
        // The date is taken off the end of the row and compared as a time, since the raw value may
        // differ between the engines. The shortened row then matches the five values of
        // movement.journal.
        QCOMPARE(db::dateTimeFromDb(journal[0].takeLast()), kAt);
        journal[0][0] = journal[0][0].toString().trimmed();
        QCOMPARE(journal[0], movement.journal);
        // Both books are read every time, so a row in the wrong one is noticed as well as a
        // missing one.
        for (const QString &table : {QStringLiteral("kasa"), QStringLiteral("pos")}) {
            const QList<QVariantList> book =
                rows(db, "SELECT islem, GELEN, cıkan, farkbakiye, fisno, aciklama, satisiyapan FROM " + table);
            QCOMPARE(book, table == movement.book ? QList<QVariantList>{movement.bookRow} : QList<QVariantList>{});
        }
        QCOMPARE(rows(db, "SELECT toplamborcu, tumaldiklari, tumodemeleri FROM musteriler"),
                 QList<QVariantList>{movement.cache});
    }

    void aMovementOfAMissingCustomerWritesNothing_data() { engines(); }
    void aMovementOfAMissingCustomerWritesNothing()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        // No customer was inserted, so 404 matches nobody. The movement must fail as a whole: rows
        // in the ledger, the journal or the cash book without a customer would never reach a
        // cached total.
        const payments::Booked booked =
            payments::takePayment(db, {404, "YOK", "YOK"}, {payments::Method::Cash, lira(5), "", "MÜDÜR", kAt});
        QVERIFY(booked.result.hasFailed());
        for (const QString &table : {"musteriislemler", "kasadefteri", "kasa"})
            QCOMPARE(rows(db, "SELECT COUNT(*) FROM " + table).value(0).value(0).toInt(), 0);
    }

    void theReceiptShowsTheBalancesAroundThePayment()
    {
        const payments::Movement payment{payments::Method::Card, lira(100), "NOT", "MÜDÜR", kAt};
        // Filled in by hand, as the receipt is built only from what it is given; no database is
        // open in this test.
        payments::Booked booked;
        booked.balanceBefore = lira(1250.5);
        booked.balanceAfter = lira(1150.5);
        const report::DataTable table = payments::receiptData({3, "AYŞE", "YILMAZ"}, payment, booked);
        QCOMPARE(table.rows.size(), 1);
        const QVariantList &row = table.rows.first();
        // Looks a value up by its column name, so the order of the columns in the receipt does not
        // matter here.
        const auto cell = [&](const char *name) { return row.at(table.columnIndex(name)); };
        QCOMPARE(cell("geneltoplam").toDouble(), 100.0);
        // The balances arrive as finished text with a point for thousands and a comma for
        // decimals, while the paid amount above is a number.
        QCOMPARE(cell("eskiborcu").toString(), QString("1.250,50"));
        QCOMPARE(cell("sonborcu").toString(), QString("1.150,50"));
        QCOMPARE(cell("cariadi").toString(), QString("AYŞE YILMAZ"));
    }

    void statementAtDayBoundaries_data() { engines(); }
    // Carried over: everything before the first day, its last second
    // included; listed: the first day's first second up to the last day's
    // last second; the day after is left out.
    void statementAtDayBoundaries()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        const int no = insertCustomer(db, 0);
        const QDate first(2024, 3, 1);
        const QDate last(2024, 3, 5);
        // One second before midnight, so 29 February 23:59:59: the last moment that still belongs
        // to the carried-over sum.
        QVERIFY(insertRow(db, no, first.startOfDay().addSecs(-1), "Devir", 100, 0));
        QVERIFY(insertRow(db, no, QDateTime(first, QTime(0, 0)), "SATIR 1", 10, 0));
        QVERIFY(insertRow(db, no, QDateTime(first, QTime(23, 59, 59)), "Ödeme yaptı ", 0, 30));
        QVERIFY(insertRow(db, no, QDateTime(last, QTime(0, 0)), "SATIR 2", 5, 0));
        QVERIFY(insertRow(db, no, QDateTime(last, QTime(23, 59, 59)), "SATIR 3", 7, 0));
        QVERIFY(insertRow(db, no, QDateTime(last.addDays(1), QTime(0, 0)), "SONRA", 1000, 0));
        // The 1000 here and on the day after stand out in each balance if the customer or the last
        // day is not respected.
        QVERIFY(insertRow(db, no + 1, QDateTime(first, QTime(12, 0)), "BAŞKASI", 1000, 0));

        QString error;
        const books::ledger::Shape &shape = books::ledger::customers();
        const std::optional<statement::Statement> read =
            statement::read(db, shape, QString::number(no), {first, last}, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->carriedOver, lira(100));
        QStringList kinds;
        QList<Money> balances;
        for (const statement::Line &line : read->lines) {
            kinds << line.kind;
            balances << line.balance;
        }
        QCOMPARE(kinds, (QStringList{"SATIR 1", "Ödeme yaptı ", "SATIR 2", "SATIR 3"}));
        // From the 100 carried over: +10 is 110, -30 is 80, +5 is 85 and +7 is 92. Each line shows
        // the balance after itself, so the last one equals the closing figure.
        QCOMPARE(balances, (QList<Money>{lira(110), lira(80), lira(85), lira(92)}));
        QCOMPARE(read->closing, lira(92));
        QCOMPARE(read->lines.first().time, QTime(0, 0));

        // "Bugün": only the day's rows, everything up to yesterday carried.
        const std::optional<statement::Statement> today = statement::read(
            db, shape, QString::number(no), accounts::presetPeriod(accounts::Preset::Today, last), &error);
        QVERIFY2(today, qPrintable(error));
        // With the last day as "today", 100 + 10 - 30 is carried over, and only the two rows of
        // that day are listed.
        QCOMPARE(today->carriedOver, lira(80));
        QCOMPARE(today->lines.size(), 2);
    }

    void presets_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QDate>("start");
        using accounts::Preset;
        QTest::newRow("all time") << int(Preset::AllTime) << QDate(2015, 1, 1);
        QTest::newRow("today") << int(Preset::Today) << QDate(2024, 3, 9);
        QTest::newRow("last week") << int(Preset::LastWeek) << QDate(2024, 3, 2);
        // The periods are counts of days, not calendar steps: 30 days before 9 March 2024 is 8
        // February. The year is 365 days, and because of the leap day it starts on 10 March 2023.
        QTest::newRow("last month") << int(Preset::LastMonth) << QDate(2024, 2, 8);
        QTest::newRow("last year") << int(Preset::LastYear) << QDate(2023, 3, 10);
        QTest::newRow("new year") << int(Preset::FromNewYear) << QDate(2024, 1, 1);
        QTest::newRow("month start") << int(Preset::FromMonthStart) << QDate(2024, 3, 1);
        // Starts on the same early date as "all time".
        QTest::newRow("between dates") << int(Preset::BetweenDates) << QDate(2015, 1, 1);
    }

    void presets()
    {
        QFETCH(int, preset);
        QFETCH(QDate, start);
        const statement::Period period = accounts::presetPeriod(accounts::Preset(preset), kAt.date());
        QCOMPARE(period.first, start);
        QCOMPARE(period.last, kAt.date());
        // One text for each of the eight presets tested here; a new preset needs its text and a
        // data row.
        QCOMPARE(accounts::presetTexts().size(), 8);
    }

    void corrections_data() { engines(); }
    // A manager's correction changes the row's own amount, logs the old and
    // new amounts and recomputes the cache from the whole ledger; anyone
    // else, and rows of sales, are refused with nothing written.
    void corrections()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        // The cached totals are false on purpose. They must still read 999 after the refusals, and
        // only a sum over the whole ledger can put them right.
        const int no = insertCustomer(db, 999, 999, 999);
        QVERIFY(insertRow(db, no, kAt.addDays(-400), "Devir", 100, 0));
        QVERIFY(insertRow(db, no, kAt, "Ödeme yaptı NOT", 0, 40, "-1"));
        QVERIFY(insertRow(db, no, kAt, "ŞEKER 1 KG", 25, 0));
        const QList<QVariantList> ids = rows(db, "SELECT no FROM musteriislemler ORDER BY no");
        const int opening = ids[0][0].toInt();
        const int payment = ids[1][0].toInt();
        const int sale = ids[2][0].toInt();
        // Reads the row again at each call, so every correction is given the row as it stands at
        // that moment, as a list just loaded would show it.
        const auto shown = [&db](int row) { return testsupport::listedRow(db, books::ledger::customers(), row); };

        testsupport::signInUser({}, signin::Role::Staff, "KASİYER");
        QCOMPARE(accounts::changeAmount(db, no, shown(payment), "55", kAt).message(), statement::kManagerOnly);
        QCOMPARE(accounts::deleteRow(db, no, shown(payment), kAt).message(), statement::kManagerOnly);
        testsupport::signInUser({}, signin::Role::Manager, "MÜDÜR");
        QCOMPARE(accounts::changeAmount(db, no, shown(sale), "1", kAt).message(), statement::kNotEditable);
        QCOMPARE_SAID(accounts::changeAmount(db, no, shown(payment), "5,5,5", kAt).message(), accounts::kNotANumber);
        // The row exists but belongs to another customer, and it is treated as missing.
        QCOMPARE(accounts::changeAmount(db, no + 1, shown(payment), "55", kAt).message(),
                 statement::kRowMissing);
        // None of the refused attempts may leave an entry in the log or touch the cache.
        QCOMPARE(rows(db, "SELECT COUNT(*) FROM suphelisatislar").value(0).value(0).toInt(), 0);
        QCOMPARE(rows(db, "SELECT toplamborcu FROM musteriler").value(0).value(0).toDouble(), 999.0);

        // The amount typed goes to the side the row already uses: the payment changes in odemesi,
        // the opening row in urunaldi.
        QVERIFY(accounts::changeAmount(db, no, shown(payment), "55,25", kAt).ok());
        QVERIFY(accounts::changeAmount(db, no, shown(opening), "120", kAt).ok());
        QCOMPARE(rows(db, "SELECT urunaldi, odemesi FROM musteriislemler ORDER BY no"),
                 (QList<QVariantList>{{120.0, 0.0}, {0.0, 55.25}, {25.0, 0.0}}));
        // Bought is 120 + 25 = 145, paid is 55,25, and the balance is the difference, 89,75.
        QCOMPARE(rows(db, "SELECT toplamborcu, tumaldiklari, tumodemeleri FROM musteriler"),
                 (QList<QVariantList>{{89.75, 145.0, 55.25}}));

        QVERIFY(accounts::deleteRow(db, no, shown(payment), kAt).ok());
        QCOMPARE(rows(db, "SELECT toplamborcu, tumaldiklari, tumodemeleri FROM musteriler"),
                 (QList<QVariantList>{{145.0, 145.0, 0.0}}));
        // fiyat holds the old amount and toplam the new one. A deletion is logged with the old
        // amount negated and 0 as the new one, so the third row reads -55,25 and 0.
        QCOMPARE(rows(db, "SELECT urun2, fisno, fiyat, toplam, satisiyapan, musterikod FROM suphelisatislar"
                          " ORDER BY no"),
                 (QList<QVariantList>{
                     {"Ödeme yaptı NOT", QString::number(payment), 40.0, 55.25, "MÜDÜR", QString::number(no)},
                     {"Devir", QString::number(opening), 100.0, 120.0, "MÜDÜR", QString::number(no)},
                     {"Ödeme yaptı NOT", QString::number(payment), -55.25, 0.0, "MÜDÜR", QString::number(no)}}));
        // The signed-in user is shared by the whole process and cleanup() resets only the rows, so
        // the manager is signed out here.
        signin::currentUser().signOut();
    }

    void correctableKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("side");
        const int debit = int(statement::Side::Debit);
        // Stands for "no side" in the int column; the test maps an empty result to the same value.
        const int none = -1;
        QTest::newRow("older opening") << "Kayıt oldu" << debit;
        QTest::newRow("opening") << "Devir" << debit;
        QTest::newRow("cash given") << "Nakit Verildi  " << debit;
        QTest::newRow("numbered sale") << "12 Nolu Satış" << debit;
        // The kind is judged by its text alone. A payment is still recognised with a note behind
        // it, and the blanks after "Nakit Verildi" do not matter.
        QTest::newRow("payment") << "Ödeme yaptı X" << int(statement::Side::Credit);
        QTest::newRow("sale line") << "Fatura kesildi" << none;
        QTest::newRow("expense") << "YAKIT Gideri karşıladı" << none;
    }

    void correctableKinds()
    {
        QFETCH(QString, kind);
        QFETCH(int, side);
        const std::optional<statement::Side> found = accounts::correctableSide(kind);
        QCOMPARE(found ? int(*found) : -1, side);
    }

    void inflationDifference_data() { engines(); }
    void inflationDifference()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        // Two products share the barcode, and the expected sum uses the price 30 of the first.
        // Joining both would count the sale twice.
        QVERIFY(testsupport::run("INSERT INTO urunler (barkod, urun, satis) VALUES ('1', 'ÇAY', 30), ('1', 'ÇAY', 99)",
                                 {}, db));
        const auto sold = [&](const QDate &day, const QString &code, double quantity, double total) {
            return testsupport::run("INSERT INTO satislar (musterikod, tarih, barkod2, adet, toplam)"
                                    " VALUES ('7', ?, ?, ?, ?)",
                                    {db::toDb(day), code, quantity, total}, db);
        };
        QVERIFY(sold(QDate(2024, 3, 1), "1", 1.5, 30));
        // This code has no product any more, so the line is expected to count with its own total,
        // 12,50, on both sides.
        QVERIFY(sold(QDate(2024, 3, 5), "GONE", 1, 12.5));
        // One day after the period, so it must be left out.
        QVERIFY(sold(QDate(2024, 3, 6), "1", 9, 9));
        QString error;
        const db::DayRange period(QDate(2024, 3, 1), QDate(2024, 3, 5));
        const auto difference = accounts::inflationDifference(db, "7", period, &error);
        QVERIFY2(difference, qPrintable(error));
        QCOMPARE(difference->sold, lira(42.5));
        // 1,5 x 30 = 45, plus 12,50 for the product that is gone. Sold was 30 + 12,50 = 42,50, and
        // the message reports the difference of 15,00.
        QCOMPARE(difference->atTodaysPrices, lira(57.5));
        QCOMPARE(accounts::inflationMessage(period, *difference),
                 QString("01.03.2024 ile 05.03.2024 Tarih Arasında Satış Toplamı 42,50 Şuanki Fiyattan 57,50"
                         " Enflasyon Farkından oluşan zararınız 15,00"));
    }

    void inflationByLine_data()
    {
        QTest::addColumn<InflationCase>("lines");
        // Two pieces were sold for 16 and cost 2 x 10 = 20 today.
        testsupport::RowDatabase::addOnBothEngines("price risen since the sale", InflationCase{"1", {{2, 16}}, 16, 20});
        // The return has a positive quantity and a negative total. The sign comes from the total,
        // so 2 x 10 is taken off again and both sums end at 0.
        testsupport::RowDatabase::addOnBothEngines("a sale and its return cancel out",
                                                   InflationCase{"1", {{2, 20}, {2, -20}}, 0, 0});
        // Here the quantity is negative too. The two signs must not cancel: 3 x 10 less 1 x 10 is
        // 20.
        testsupport::RowDatabase::addOnBothEngines("a return with a negative quantity",
                                                   InflationCase{"1", {{3, 30}, {-1, -10}}, 20, 20});
        testsupport::RowDatabase::addOnBothEngines("second price list: the third price",
                                                   InflationCase{"2", {{2, 16}}, 16, 16});
        // The blank after the 2 must not put the customer back on the first list: one piece at the
        // third price 8, taken as negative, gives -8 against the -7 of the day.
        testsupport::RowDatabase::addOnBothEngines("second price list: a return at the third price",
                                                   InflationCase{"2 ", {{1, -7}}, -7, -8});
    }

    // Each line at today's price of the customer's list, with its total's sign.
    void inflationByLine()
    {
        QFETCH(InflationCase, lines);
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        const int no = insertCustomer(db, 0);
        QVERIFY(testsupport::run("UPDATE musteriler SET fiyatgrubu = ? WHERE no = ?", {lines.priceGroup, no}, db));
        // The three prices differ, so a sum built on the wrong column shows. The 9 of satis2 is
        // expected in none of the cases.
        QVERIFY(testsupport::run(
            "INSERT INTO urunler (barkod, urun, satis, satis2, satis3) VALUES ('1', 'ÇAY', 10, 9, 8)", {}, db));
        for (const QVariantList &line : lines.lines)
            QVERIFY(testsupport::run("INSERT INTO satislar (musterikod, tarih, barkod2, adet, toplam)"
                                     " VALUES (?, ?, '1', ?, ?)",
                                     {QString::number(no), db::toDb(QDate(2024, 3, 1)), line[0], line[1]}, db));
        QString error;
        const auto difference = accounts::inflationDifference(db, QString::number(no),
                                                              db::DayRange(QDate(2024, 3, 1), QDate(2024, 3, 1)), &error);
        QVERIFY2(difference, qPrintable(error));
        QCOMPARE(difference->sold, lira(lines.sold));
        QCOMPARE(difference->atTodaysPrices, lira(lines.atTodaysPrices));
    }

    void paymentDays_data() { engines(); }
    // Only payments without a note count; the latest in the period wins.
    void paymentDays()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        const int noted = insertCustomer(db, 10);
        const int twice = insertCustomer(db, 20);
        const int early = insertCustomer(db, 30);
        const QDate first(2024, 3, 1);
        QVERIFY(insertRow(db, noted, QDateTime(first, QTime(9, 0)), "Ödeme yaptı KİRA", 0, 5));
        QVERIFY(insertRow(db, twice, QDateTime(first, QTime(9, 0)), "Ödeme yaptı ", 0, 5));
        // Written without the blank at the end: both spellings count as a payment without a note.
        QVERIFY(insertRow(db, twice, QDateTime(first.addDays(2), QTime(9, 0)), "Ödeme yaptı", 0, 7));
        // One second before the period begins, so the first call must not see it and the second,
        // starting a day earlier, must.
        QVERIFY(insertRow(db, early, first.startOfDay().addSecs(-1), "Ödeme yaptı ", 0, 9));
        QString error;
        const auto days = accounts::paymentDays(db, {first, first.addDays(5)}, &error);
        QVERIFY2(days, qPrintable(error));
        // Every customer is listed, also those without a payment that counts; for them lastPaidAt
        // stays empty.
        QCOMPARE(days->size(), 3);
        QVERIFY(!days->at(0).lastPaidAt);
        QCOMPARE(days->at(1).lastPaidAt, QDateTime(first.addDays(2), QTime(9, 0)));
        QCOMPARE(days->at(1).lastPaid, lira(7));
        QCOMPARE(days->at(1).balance, lira(20));
        QVERIFY(!days->at(2).lastPaidAt);
        const auto earlier = accounts::paymentDays(db, {first.addDays(-1), first.addDays(5)}, &error);
        QCOMPARE(earlier->at(2).lastPaid, lira(9));
    }

    void listUpkeep_data() { engines(); }
    // Older opening rows converted once; deleting needs a zero balance and
    // leaves the ledger; the payment report's running balances.
    void listUpkeep()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        const int owing = insertCustomer(db, 0.5);
        const int clear = insertCustomer(db, 0);
        // The older form of an opening row: the amount stands in ilkborcu and the debit is 0. The
        // conversion turns it into a "Devir" row with the 120 as its debit.
        QVERIFY(insertRow(db, clear, kAt.addDays(-2), "Kayıt oldu", 0, 0, "", 120));
        QVERIFY(insertRow(db, clear, kAt, "Ödeme yaptı ", 0, 20));
        QVERIFY(insertRow(db, clear, kAt.addDays(3), "SONRA", 5, 0));
        QCOMPARE(accounts::convertOlderOpeningRows(db), std::optional<int>(1));
        // A second run finds nothing left to convert, so repeating it does no harm to the amounts.
        QCOMPARE(accounts::convertOlderOpeningRows(db), std::optional<int>(0));
        QCOMPARE(rows(db, "SELECT islem, urunaldi, ilkborcu FROM musteriislemler ORDER BY no").first(),
                 (QVariantList{"Devir", 120.0, 0.0}));
        // The sum comes from the cached balances: the second customer's ledger adds up to 105, but
        // his cache says 0, so only the 0,50 counts.
        QCOMPARE(accounts::totalReceivables(db), std::optional<Money>(lira(0.5)));

        QVERIFY(accounts::writeRunningBalances(db, QString::number(clear), {kAt.date().addDays(-2), kAt.date()}).ok());
        const QList<QVariantList> running = rows(db, "SELECT sonborcu, ilkborcu FROM musteriislemler ORDER BY no");
        // sonborcu receives the balance before the row and ilkborcu the one after it: 0 to 120 for
        // the opening, 120 to 100 for the payment.
        QCOMPARE(running.mid(0, 2), (QList<QVariantList>{{0.0, 120.0}, {120.0, 100.0}}));
        // The row three days later lies outside the period and must not be touched.
        QVERIFY(running[2][0].isNull());

        // Half a lira is enough to refuse the deletion. The check goes by the cached balance, as
        // the other customer can be deleted although his ledger does not come to 0.
        QCOMPARE(accounts::deleteCustomer(db, owing).message(), accounts::kHasBalance);
        QVERIFY(accounts::deleteCustomer(db, clear).ok());
        QCOMPARE(rows(db, "SELECT no FROM musteriler"), (QList<QVariantList>{{owing}}));
        QCOMPARE(rows(db, "SELECT COUNT(*) FROM musteriislemler").value(0).value(0).toInt(), 3);
    }

    // Opening the card on a full disk: the running balances are not written
    // and the reason said is the disk's, not that of the rollback after it.
    void aFullDiskIsSaidAsSuch()
    {
        // Uses the program's own database in a temporary folder instead of m_rows, so it runs once
        // and has no data rows.
        testsupport::TempProgramFolder folder;
        connection::OpenDatabase();
        QSqlDatabase db = connection::Db();
        const int customer = insertCustomer(db, 0);
        QVERIFY(insertRow(db, customer, kAt, "Ödeme yaptı ", 0, 20));
        QString error;
        {
            // The disk counts as full only inside this block. The read and the closing of the
            // database below need it back to normal, so the message is copied out first.
            const testsupport::FullDisk full(db);
            const core::Result written = accounts::writeRunningBalances(db, QString::number(customer), {kAt.date(), kAt.date()});
            QVERIFY(written.hasFailed());
            error = written.message();
        }
        // The text must end with the disk's reason, and nothing about the rollback may have taken
        // its place.
        QVERIFY2(error.endsWith(core::kDiskFull) && !error.contains("rollback"), qPrintable(error));
        QVERIFY(rows(db, "SELECT sonborcu FROM musteriislemler").value(0).value(0).isNull());
        connection::CloseDatabase();
    }

    void savingDetails_data() { engines(); }
    void savingDetails()
    {
        QSqlDatabase db = database();
        DALVEX_REQUIRE_SERVICE(db.isOpen(), m_rows.error());
        const int no = insertCustomer(db, 10);
        accounts::CardDetails details;
        // The blanks around the names are there to be trimmed before saving.
        details.firstName = " ALİ ";
        details.surname = " VELİ ";
        details.limit = "750";
        details.balance = "12,50";
        details.points = "";
        details.secondPriceList = true;
        // No shown balance is set yet, so the typed 12,50 is simply written over the stored 10.
        QCOMPARE(accounts::saveDetails(db, no, details).message(), accounts::kDetailsSaved);
        QCOMPARE(rows(db, "SELECT ad, soyad, \"limit\", toplamborcu, stopaj, kar, fiyatgrubu FROM musteriler"),
                 (QList<QVariantList>{{"ALİ", "VELİ", 750.0, 12.5, "0", 0.0, "2"}}));
        details.balance = "12,,5";
        QCOMPARE_SAID(accounts::saveDetails(db, no, details).message(), accounts::kBalanceNotNumber);
        // The refused text left the stored balance as it was.
        QCOMPARE(rows(db, "SELECT toplamborcu FROM musteriler").value(0).value(0).toDouble(), 12.5);

        // The card showed 12,50; another till then sold 7,50 on account.
        QVERIFY(testsupport::run("UPDATE musteriler SET toplamborcu = 20", {}, db));
        details.shownBalance = lira(12.5);
        details.balance = "12,50";
        details.firstName = "AHMET";
        // The typed balance equals the shown one, so the user did not change it: the new name is
        // saved and the 20 stored meanwhile stays.
        QCOMPARE(accounts::saveDetails(db, no, details).message(), accounts::kDetailsSaved);
        QCOMPARE(rows(db, "SELECT ad, toplamborcu FROM musteriler"), (QList<QVariantList>{{"AHMET", 20.0}}));
        // A balance typed over the stale one is refused; over the one stored, it is kept.
        details.balance = "5";
        // Now 5 differs from the shown 12,50, while 20 is stored. Writing it would wipe out the
        // sale of the other till, so the save is refused.
        QCOMPARE(accounts::saveDetails(db, no, details).message(), accounts::kBalanceMoved);
        // Shown and stored balance agree again, which makes the same typed 5 a wanted change.
        details.shownBalance = lira(20);
        QCOMPARE(accounts::saveDetails(db, no, details).message(), accounts::kDetailsSaved);
        QCOMPARE(rows(db, "SELECT toplamborcu FROM musteriler").value(0).value(0).toDouble(), 5.0);
        QVERIFY(testsupport::run("DELETE FROM musteriler", {}, db));
        // With the row gone there is nothing to update, and that must be reported instead of a
        // success.
        QCOMPARE(accounts::saveDetails(db, no, details).message(), accounts::kCustomerGone);
    }
};

// No widgets are used here, so a core application without a display is enough.
QTEST_GUILESS_MAIN(tst_customeraccount)
#include "tst_customeraccount.moc"
