/*
 * Exercises a sale session from its list of lines to its totals, its reset and its receipt
 * counters. Most tests build lines with a small helper, feed them to a session and watch its
 * signals with spies. Totals are read after an explicit RecalculateTotals, which also writes each
 * line's total back into the session. The receipt tests need a temporary program folder before the
 * shared connection is opened, and that connection is closed again after every test. The same
 * receipt queries are also run directly against PostgreSQL.
 */
#include "checkout/receipts.h"
#include "checkout/salesession.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "support/testsupport.h"

#include <QSignalSpy>
#include <QtTest>

// Needed at global scope and before the first use, so that QList<SaleLine> can be a column type in
// the data table of totals().
Q_DECLARE_METATYPE(checkout::SaleLine)

using checkout::SaleLine;
using checkout::SaleSession;

namespace {

// Prices are in kuruş. Leaving out the list price makes it equal to the unit price, so the line
// carries no discount; line("A", 2, 800, 1000) gives 200 off per unit, 400 in all. Any negative
// list price is taken as left out. lineTotal is not set here, because the session computes it.
SaleLine line(const QString &name, double quantity, qint64 priceKurus, qint64 listPriceKurus = -1)
{
    SaleLine result;
    result.barcode = name.toLower();
    result.name = name;
    result.quantity = Quantity::fromStored(quantity);
    result.unitPrice = Money::fromKurus(priceKurus);
    result.listPrice = Money::fromKurus(listPriceKurus < 0 ? priceKurus : listPriceKurus);
    return result;
}

QStringList names(const SaleSession &session)
{
    QStringList result;
    for (const SaleLine &each : session.lines())
        result << each.name;
    return result;
}

// Fills in just the number and the date, the two columns the receipt queries are tested on.
// Callers wrap the result in QVERIFY so a failed insert stops the test there instead of showing up
// later as a wrong count.
bool addReceipt(QSqlDatabase database, int number, const QDate &day)
{
    return db::appendRow(database, QStringLiteral("fisno"),
                         {{QStringLiteral("fisno"), number}, {QStringLiteral("tarih"), db::toDb(day)}});
}

}  // namespace

class tst_salesession : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and data row, even when a check returned early.
    // It therefore also runs where no database was opened or where the test has already closed it.
    void cleanup() { connection::CloseDatabase(); }

    void scannedLinesGoOnTopLoadedLinesAtTheBottom()
    {
        SaleSession session;
        QSignalSpy added(&session, &SaleSession::lineAdded);
        session.insertLineAtTop(line("ELMA", 1, 100));
        session.insertLineAtTop(line("ARMUT", 1, 100));
        session.appendLine(line("SİPARİŞ", 1, 100));
        QCOMPARE(names(session), QStringList({"ARMUT", "ELMA", "SİPARİŞ"}));
        QCOMPARE(added.size(), 3);
        // The signal's first argument is the row: 0 for an insert at the top, 2 for the line
        // appended below two others.
        QCOMPARE(added.at(1).at(0).toInt(), 0);
        QCOMPARE(added.at(2).at(0).toInt(), 2);

        QSignalSpy removed(&session, &SaleSession::lineRemoved);
        QSignalSpy changed(&session, &SaleSession::lineChanged);
        // Row 1 is ELMA at this point. Removing row 0 afterwards moves the updated line up, so
        // swapping the two calls would change the expected names.
        session.updateLine(1, line("ELMA 2", 2, 100));
        session.removeLine(0);
        // Two lines are left, so rows 5 and -1 do not exist. Both calls must leave the list alone
        // and emit nothing, which is why each spy below still holds one signal.
        session.removeLine(5);
        session.updateLine(-1, line("YOK", 1, 1));
        QCOMPARE(names(session), QStringList({"ELMA 2", "SİPARİŞ"}));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(changed.size(), 1);
    }

    // In each row net equals listTotal minus lineDiscount minus generalDiscount. For the
    // discounted sale that is 2500 - 400 - 100 = 2000.
    void totals_data()
    {
        QTest::addColumn<QList<SaleLine>>("lines");
        QTest::addColumn<qint64>("generalDiscount");
        QTest::addColumn<qint64>("listTotal");
        QTest::addColumn<qint64>("lineDiscount");
        QTest::addColumn<qint64>("net");

        QTest::newRow("empty sale") << QList<SaleLine>{} << qint64(0) << qint64(0) << qint64(0) << qint64(0);
        const QList<SaleLine> twoLines{line("A", 2, 350), line("B", 1, 1000)};
        QTest::newRow("2 x 3,50 + 1 x 10,00") << twoLines << qint64(0) << qint64(1700) << qint64(0) << qint64(1700);
        QTest::newRow("general discount 2") << twoLines << qint64(200) << qint64(1700) << qint64(0) << qint64(1500);
        QTest::newRow("line discount under the list price")
            << QList<SaleLine>{line("A", 2, 800, 1000), line("B", 1, 500)} << qint64(100) << qint64(2500)
            << qint64(400) << qint64(2000);
        // 1.255 × 999 is 1253.745, which rounds to 1254.
        QTest::newRow("weighed quantity rounds to the kuruş")
            << QList<SaleLine>{line("PEYNİR", 1.255, 999)} << qint64(0) << qint64(1254) << qint64(0) << qint64(1254);
        // Exact products rounded once, where double arithmetic fell a kuruş short.
        QTest::newRow("0,022 kg × 2,50 is 0,06")
            << QList<SaleLine>{line("PEYNİR", 0.022, 250)} << qint64(0) << qint64(6) << qint64(0) << qint64(6);
        // Rounding happens per line before adding: 11.5 becomes 12 and 22.5 becomes 23, giving 35.
        // Rounding the sum instead would give 34.
        QTest::newRow("0,100 × 1,15 is 0,12 and 0,090 × 2,50 is 0,23")
            << QList<SaleLine>{line("A", 0.1, 115), line("B", 0.09, 250)} << qint64(0) << qint64(35) << qint64(0)
            << qint64(35);
        QTest::newRow("half a kuruş rounds away from zero")
            << QList<SaleLine>{line("ZEYTİN", 0.5, 1)} << qint64(0) << qint64(1) << qint64(0) << qint64(1);
        // -1000 + 750 leaves -250; a negative net is kept, not raised to zero.
        QTest::newRow("return lines count negative")
            << QList<SaleLine>{line("A", -1, 1000), line("B", 3, 250)} << qint64(0) << qint64(-250) << qint64(0)
            << qint64(-250);
    }

    void totals()
    {
        QFETCH(QList<SaleLine>, lines);
        QFETCH(qint64, generalDiscount);
        QFETCH(qint64, listTotal);
        QFETCH(qint64, lineDiscount);
        QFETCH(qint64, net);
        SaleSession session;
        for (const SaleLine &each : lines)
            session.appendLine(each);
        checkout::SaleHeader header;
        header.generalDiscount = Money::fromKurus(generalDiscount);
        session.setHeader(header);
        // Created after the lines and header are set, so the count of one belongs to the
        // recalculation alone.
        QSignalSpy changed(&session, &SaleSession::totalsChanged);
        session.RecalculateTotals();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(session.totals().listPriceTotal.kurus(), listTotal);
        QCOMPARE(session.totals().lineDiscount.kurus(), lineDiscount);
        QCOMPARE(session.totals().generalDiscount.kurus(), generalDiscount);
        QCOMPARE(session.totals().net.kurus(), net);
        qint64 lineSum = 0;
        // Reads the session's own lines, since the fetched ones never receive a lineTotal.
        for (const SaleLine &each : session.lines())
            lineSum += each.lineTotal.kurus();
        QCOMPARE(session.totals().lineSum.kurus(), lineSum);
    }

    void lineTotalsAndPointsAreWrittenBack()
    {
        SaleSession session;
        SaleLine weighed = line("PEYNİR", 1.255, 999);
        weighed.points = 1.25;
        session.appendLine(weighed);
        session.appendLine(line("SU", 3, 250));
        session.RecalculateTotals();
        QCOMPARE(session.line(0).lineTotal.kurus(), qint64(1254));  // 12,53745
        QCOMPARE(session.line(1).lineTotal.kurus(), qint64(750));
        // Points are added as they stand on the line, not multiplied by the quantity; 1.25 × 1.255
        // would give about 1.57.
        QCOMPARE(session.totals().points, 1.25);
    }

    // Moves the header away from its walk-in values first, so that every check after the reset
    // proves a real change.
    void resetReturnsToAWalkInSale()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        connection::OpenDatabase();
        SaleSession session;
        session.insertLineAtTop(line("A", 1, 500));
        session.setEntryCode("2900001");
        checkout::SaleHeader header;
        header.paymentTab = checkout::PaymentTab::Return;
        header.returnMethod = checkout::ReturnMethod::StockOnly;
        header.customerName = "AHMET YILMAZ";
        header.customerCode = "12";
        header.generalDiscount = Money::fromKurus(100);
        header.cashPart = Money::fromKurus(300);
        header.discountToggle = true;
        header.order.SaleKind = "PAKET";
        header.order.TableLoaded = true;
        header.order.OrderLoaded = true;
        header.order.ActiveTable = "7";
        header.order.ActiveTableName = "MASA 7";
        header.BuyBackMode = checkout::BuyBack::OnAccount;
        header.CustomerPaysNow = true;
        header.PriceGroup = "2";
        header.MealCardName = "SODEXO";
        session.setHeader(header);
        session.RecalculateTotals();
        // Stored before the reset, which has to recount by itself: the final check expects 1
        // although the test never calls CountTodaysReceipts.
        QVERIFY(addReceipt(connection::Db(), 1, QDate::currentDate()));

        QSignalSpy reset(&session, &SaleSession::saleReset);
        session.ResetSaleScreen();
        QCOMPARE(reset.size(), 1);
        QVERIFY(session.isEmpty());
        QVERIFY(session.entryCode().isEmpty());
        // Before the reset the net was 500 - 100 = 400.
        QCOMPARE(session.totals().net.kurus(), qint64(0));
        QCOMPARE(session.header().paymentTab, checkout::PaymentTab::Cash);
        QCOMPARE(session.header().returnMethod, checkout::ReturnMethod::CashRefund);
        QCOMPARE(session.header().customerName, QString("PEŞİN MÜŞTERİ"));
        QCOMPARE(session.header().customerCode, QString("0"));
        QCOMPARE(session.header().generalDiscount.kurus(), qint64(0));
        QCOMPARE(session.header().cashPart.kurus(), qint64(0));
        QVERIFY(!session.header().discountToggle);
        const checkout::SaleHeader &after = session.header();
        QCOMPARE(after.order.SaleKind, QString("PERAKENDE"));
        QVERIFY(!after.order.TableLoaded);
        QVERIFY(!after.order.OrderLoaded);
        QVERIFY(after.order.ActiveTable.isEmpty());
        QVERIFY(after.order.ActiveTableName.isEmpty());
        QCOMPARE(after.BuyBackMode, checkout::BuyBack::None);
        QVERIFY(!after.CustomerPaysNow);
        QVERIFY(after.PriceGroup.isEmpty());
        QVERIFY(after.MealCardName.isEmpty());
        QCOMPARE(session.todaysReceiptCount(), 1);
    }

    void todaysCountAndNextReceiptNumber()
    {
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        connection::OpenDatabase();
        SaleSession session;
        session.RefreshReceiptNumber();
        session.CountTodaysReceipts();
        // With no receipts stored, numbering starts at 1.
        QCOMPARE(session.receiptNumber(), 1);
        QCOMPARE(session.todaysReceiptCount(), 0);

        const QDate today = QDate::currentDate();
        for (int number : {5, 6, 7})
            QVERIFY(addReceipt(connection::Db(), number, today));
        // Yesterday's 9 is the highest number, so the next one is 10 whatever the day, while the
        // count takes in today's three only. Tomorrow's 4 shows that later dates are left out too.
        QVERIFY(addReceipt(connection::Db(), 9, today.addDays(-1)));
        QVERIFY(addReceipt(connection::Db(), 4, today.addDays(1)));
        QSignalSpy numberChanged(&session, &SaleSession::receiptNumberChanged);
        session.RefreshReceiptNumber();
        session.CountTodaysReceipts();
        QCOMPARE(session.receiptNumber(), 10);
        QCOMPARE(numberChanged.size(), 1);
        QCOMPARE(session.todaysReceiptCount(), 3);

        // A failing query keeps what was shown.
        connection::CloseDatabase();
        // Falling back to the empty-table answers, 1 and 0, would offer a number that is already
        // used.
        session.RefreshReceiptNumber();
        session.CountTodaysReceipts();
        QCOMPARE(session.receiptNumber(), 10);
        QCOMPARE(session.todaysReceiptCount(), 3);
    }

    void receiptQueriesOnTheServerEngine()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        QSqlDatabase database = pg.open("tst_salesession_pg");
        QString error;
        QVERIFY2(db::schema::create(database, db::schema::Target::Main, &error), qPrintable(error));
        const QDate today = QDate::currentDate();
        // Comparing with a filled optional also demands that the query gave an answer, as an empty
        // optional does not equal 0.
        QCOMPARE(checkout::receipts::countOn(database, today), std::optional<int>(0));
        QCOMPARE(checkout::receipts::nextNumber(database), std::optional<int>(1));
        for (int number : {11, 12})
            QVERIFY(addReceipt(database, number, today));
        QVERIFY(addReceipt(database, 30, today.addDays(-1)));
        QCOMPARE(checkout::receipts::countOn(database, today), std::optional<int>(2));
        QCOMPARE(checkout::receipts::nextNumber(database), std::optional<int>(31));
        database.close();
    }

    // canPost is static and follows the shared current user. Only the no-sale role is refused
    // here; having nobody signed in still allows posting.
    void canPostFollowsTheNoSaleRole()
    {
        testsupport::signInUser({}, signin::Role::StaffNoSale);
        QVERIFY(!SaleSession::canPost());
        testsupport::signInUser({}, signin::Role::Staff);
        QVERIFY(SaleSession::canPost());
        signin::currentUser().signOut();
        QVERIFY(SaleSession::canPost());
    }
};

// Runs without an application object, so a new test that needs an event loop would need a
// different main macro. The moc include must follow because the Q_OBJECT class is defined in this
// source file.
QTEST_APPLESS_MAIN(tst_salesession)
#include "tst_salesession.moc"
