/*
 * Saves purchase invoices to real test databases, takes them back and compares the tables before
 * and after. Shop carries an invoice from the entry grid through checkInvoice() to saveInvoice();
 * reverseInvoice() then returns its lines, which can be loaded into the grid and saved again. The
 * signed-in user is shared state that saving and reversing both consult, so init() signs one in
 * before each test. The last test covers the report's filters, its totals and its printed text.
 */
#include "accounts/purchasereport.h"
#include "accounts/purchasesave.h"
#include "accounts/suppliers.h"
#include "accountsfixture.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QtTest>

using namespace accounts::purchases;
namespace col = accounts::purchases::column;
using testsupport::rows;

namespace {

// Passed to both the check and the save, so that no result depends on the real clock.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 37, 5));
const QDate kInvoiceDate(2024, 3, 10);

// What the reversal must put back, table by table.
struct Snapshot {
    // The compared fields are read by position in the tests: cache is the debt, the purchases and
    // the payments kept on the supplier row itself.
    QList<QVariantList> cache;
    QList<QVariantList> ledger;
    QList<QVariantList> stock;
    QList<QVariantList> lines;
    // Lets QCOMPARE compare whole snapshots; a table added as a member is compared too.
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(QSqlDatabase database)
{
    // The fixed order makes two snapshots comparable row by row and puts the first supplier added
    // at cache[0]. The running number `no` only sorts and is not compared, since a row written
    // again may get a new one.
    return {rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci ORDER BY no", {}, database),
            rows("SELECT tarih, firmano, islem, aldiklarin, odemelerin, faturano FROM toptanciislemleri ORDER BY no",
                 {}, database),
            rows("SELECT barkod, stok, STOK2 FROM urunler ORDER BY barkod", {}, database),
            rows("SELECT barkod, adet, gelenstok, toplam, faturano, toptancikodu FROM alislar ORDER BY no", {},
                 database)};
}

// A supplier owed 50 (its ledger agrees), ELMA with 10 in stock and ARMUT
// with 4, and a second supplier whose invoice shares the number.
class Shop {
public:
    // The lookup captures its own copy of the handle, not `this`. Copies of a QSqlDatabase refer
    // to the same connection, so products are read from the database that the invoice is saved to.
    explicit Shop(QSqlDatabase database)
        : database(database),
          entry([database](const QString &code) { return products::findByBarcode(database, code); })
    {
    }

    // Has to succeed before any save, as it sets the supplier numbers. The carried-over ledger row
    // of 50 matches the 50 on the supplier row; without it the later comparison of cache and
    // ledger could not hold.
    bool open()
    {
        supplier = accountsfixture::addSupplierRow(QStringLiteral("ACME GIDA"), 50, 50, 0, database);
        other = accountsfixture::addSupplierRow(QStringLiteral("BETA"), 0, 0, 0, database);
        return supplier > 0 && other > 0
               && accountsfixture::addLedgerRow(supplier, accounts::suppliers::kind::CarriedOver, 50, 0, 0, database)
               && accountsfixture::addProduct({"111", "ELMA", 11.8, 18, 15, 10}, database)
               && accountsfixture::addProduct({"222", "ARMUT", 10.8, 8, 12, 4, "MEYVE"}, database);
    }

    // The grid is cleared first, so one Shop can save several invoices in turn. Quantities go in
    // by row, relying on 111 landing in row 0 and 222 in row 1.
    core::Result save(int who, Mode mode, const QString &paid, const QString &quantity1, const QString &quantity2)
    {
        entry.grid().clear();
        entry.appendProduct("111");
        entry.appendProduct("222");
        entry.grid().setCell(0, col::Quantity, quantity1);
        entry.grid().setCell(1, col::Quantity, quantity2);
        entry.recalculate();
        return saveEntry(who, mode, paid);
    }

    // Saves whatever the grid holds, which is how reloaded lines are saved again without being
    // refilled from the products.
    core::Result saveEntry(int who, Mode mode, const QString &paid)
    {
        // The number is F-1 for either supplier, so an invoice can only be told apart by supplier
        // and number together.
        const InvoiceHeader header{mode,    Payment::Cash, QString::number(who), who == supplier ? "ACME GIDA" : "BETA",
                                   "F-1",   kInvoiceDate,  paid};
        // saveInvoice() takes the invoice that the check built, not the grid. A failed check
        // returns its message, which then shows up in the test output.
        const Check check = checkInvoice(entry, header, kNow);
        if (!check.ready())
            return core::Result::failed(check.message);
        return saveInvoice(database, check.invoice, QStringLiteral("AYŞE"), kNow);
    }

    QSqlDatabase database;
    InvoiceEntry entry;
    int supplier = 0;
    int other = 0;
};

}  // namespace

class tst_purchasereport : public QObject {
    Q_OBJECT

private slots:
    // Saving and reversing change products: the products right is needed.
    void init() { testsupport::signInUser({8}, signin::Role::Staff, QStringLiteral("AYŞE")); }
    // The signed-in user outlives a test function, so it is signed out to keep its rights from
    // reaching the next one.
    void cleanup() { signin::currentUser().signOut(); }

    void reversalPutsEveryTableBack_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("paid");
        // Six rows: three modes on each of two engines. Only the purchase pays something, because
        // a payment is the one thing that a reversal leaves behind.
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s purchase paying 100", engine) << engine << int(Mode::Purchase) << "100";
            QTest::addRow("%s return", engine) << engine << int(Mode::Return) << "0";
            QTest::addRow("%s stock set", engine) << engine << int(Mode::StockSet) << "0";
        }
    }

    // Save, reverse: every table as before the save, but for what was paid,
    // which stays as a payment row. Then the reloaded lines saved again give
    // the stock and lines of the first save.
    void reversalPutsEveryTableBack()
    {
        QFETCH(QString, engine);
        QFETCH(int, mode);
        QFETCH(QString, paid);
        testsupport::EngineDatabase engineDb(engine, QStringLiteral("tst_purchasereport_") + engine);
        DALVEX_REQUIRE_SERVICE(engineDb.isOpen(), engineDb.error());
        Shop shop(engineDb.database());
        QVERIFY(shop.open());
        // The other supplier's invoice of the same number stays untouched.
        QVERIFY(shop.save(shop.other, Mode::Purchase, "0", "1", "1").ok());
        // The baseline already includes the other supplier's F-1, so a reversal that went by
        // number alone would remove its lines and fail the comparison.
        const Snapshot withOther = snapshot(shop.database);
        const core::Result saved = shop.save(shop.supplier, Mode(mode), paid, "3", "7");
        QVERIFY2(saved.ok(), qPrintable(saved.message()));
        const Snapshot afterSave = snapshot(shop.database);

        Reversal reversal;
        // The blanks around the supplier number are deliberate: it must be found all the same.
        const core::Result outcome =
            reverseInvoice(shop.database, QStringLiteral(" %1 ").arg(shop.supplier), QStringLiteral("F-1"), &reversal);
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        QCOMPARE(int(reversal.mode), mode);
        QCOMPARE(reversal.lines.size(), 2);
        QCOMPARE(reversal.lines[1].quantity, QStringLiteral("7"));

        // A return or a stock setting must end exactly at the baseline. After a purchase the 100
        // paid remains, so the debt is 50 - 100 = -50, with purchases back at 50 and payments at
        // 100.
        Snapshot expected = withOther;
        if (Mode(mode) == Mode::Purchase) {
            const Money total = reversal.total;
            QVERIFY(!total.isZero());
            QCOMPARE(reversal.keptPayment, Money::fromKurus(10000));
            expected.cache[0] = {50.0 - 100.0, 50.0, 100.0};
            // The one extra ledger row. Its date is copied from the last row after the save, so
            // the test requires it to be unchanged without fixing its format.
            expected.ledger.append({afterSave.ledger.last().value(0), QString::number(shop.supplier),
                                    "KASA ACME GIDA ÖDEME  F-1", 0.0, 100.0, "F-1"});
        }
        const Snapshot reversed = snapshot(shop.database);
        // Compared table by table, so a failure shows which one was not put back.
        QCOMPARE(reversed.stock, expected.stock);
        QCOMPARE(reversed.lines, expected.lines);
        QCOMPARE(reversed.cache, expected.cache);
        QCOMPARE(reversed.ledger, expected.ledger);

        // Reloaded and saved again (nothing paid now): stock and lines as the
        // first save left them, the cache equal to the ledger.
        shop.entry.grid().clear();
        shop.entry.takeIncoming(reversal.lines);
        // The earlier payment is still in the ledger, so nothing is paid this time. Cache and
        // ledger therefore cannot equal the first save, and only stock and lines are compared with
        // it.
        const core::Result again = shop.saveEntry(shop.supplier, Mode(mode), "0");
        QVERIFY2(again.ok(), qPrintable(again.message()));
        const Snapshot resaved = snapshot(shop.database);
        QCOMPARE(resaved.stock, afterSave.stock);
        QCOMPARE(resaved.lines.size(), afterSave.lines.size());
        // The first three fields are barcode, quantity and incoming stock; the line total, invoice
        // number and supplier are left out.
        for (int i = 0; i < resaved.lines.size(); ++i)
            QCOMPARE(resaved.lines[i].mid(0, 3), afterSave.lines[i].mid(0, 3));
        const QVariantList sums = rows("SELECT SUM(aldiklarin), SUM(odemelerin) FROM toptanciislemleri WHERE firmano = ?",
                                       {QString::number(shop.supplier)}, shop.database)
                                      .value(0);
        const QVariantList cache = resaved.cache[0];
        // Stored amounts are doubles. Turning both sides into Money compares them to the kuruş, so
        // noise from summing does not matter.
        QCOMPARE(Money::fromStored(cache[1].toDouble()), Money::fromStored(sums[0].toDouble()));
        QCOMPARE(Money::fromStored(cache[2].toDouble()), Money::fromStored(sums[1].toDouble()));
    }

    void reversingWhatIsNotThere()
    {
        testsupport::EngineDatabase engineDb(QStringLiteral("sqlite"), QStringLiteral("tst_purchasereport_none"));
        QVERIFY(engineDb.isOpen());
        QSqlDatabase database = engineDb.database();
        Shop shop(database);
        QVERIFY(shop.open());
        // Puts an F-1 in the table, so that the refusal below comes from the supplier not matching
        // and not from an empty table.
        QVERIFY(shop.save(shop.other, Mode::Purchase, "0", "1", "1").ok());
        const Snapshot before = snapshot(database);
        // The number is another supplier's.
        const core::Result outcome = reverseInvoice(database, QString::number(shop.supplier), "F-1", nullptr);
        QVERIFY(outcome.wasRefused());
        QCOMPARE(snapshot(database), before);
    }

    // Without the products right (or the manager role) an invoice is neither
    // written nor taken back, whatever screen calls.
    void theProductsRightIsCheckedWhereTheInvoiceIsWritten()
    {
        testsupport::EngineDatabase engineDb(QStringLiteral("sqlite"), QStringLiteral("tst_purchasereport_right"));
        QVERIFY(engineDb.isOpen());
        QSqlDatabase database = engineDb.database();
        Shop shop(database);
        QVERIFY(shop.open());
        const Snapshot before = snapshot(database);
        // Each right from 1 to 10 except 8, the one that init() grants, so the refusal can only
        // come from the missing 8.
        testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 9, 10}, signin::Role::Staff, QStringLiteral("AYŞE"));
        const core::Result refused = shop.save(shop.supplier, Mode::Purchase, "0", "2", "2");
        QVERIFY(refused.wasRefused());
        QCOMPARE(refused.message(), products::kNoProductPermission);
        QCOMPARE(snapshot(database), before);

        // The manager has an empty list of rights and is let through by role alone. The staff user
        // below has the same empty list and is refused.
        testsupport::signInUser({}, signin::Role::Manager, QStringLiteral("MÜDÜR"));
        QVERIFY(shop.save(shop.supplier, Mode::Purchase, "0", "2", "2").ok());
        const Snapshot saved = snapshot(database);
        testsupport::signInUser({}, signin::Role::Staff, QStringLiteral("AYŞE"));
        const core::Result notReversed = reverseInvoice(database, QString::number(shop.supplier), "F-1", nullptr);
        QVERIFY(notReversed.wasRefused());
        QCOMPARE(notReversed.message(), products::kNoProductPermission);
        QCOMPARE(snapshot(database), saved);
    }

    // A product deleted since the save: the rest is still taken back.
    void aDeletedProductIsPassedOver()
    {
        testsupport::EngineDatabase engineDb(QStringLiteral("sqlite"), QStringLiteral("tst_purchasereport_gone"));
        QVERIFY(engineDb.isOpen());
        QSqlDatabase database = engineDb.database();
        Shop shop(database);
        QVERIFY(shop.open());
        QVERIFY(shop.save(shop.supplier, Mode::Purchase, "0", "2", "2").ok());
        // ARMUT disappears between save and reversal, so its stock can no longer be corrected.
        QVERIFY(testsupport::run("DELETE FROM urunler WHERE barkod = '222'", {}, database));
        QVERIFY(reverseInvoice(database, QString::number(shop.supplier), "F-1", nullptr).ok());
        // Only ELMA is left, and its stock is back at the 10 it had before the save.
        QCOMPARE(rows("SELECT stok, STOK2 FROM urunler", {}, database), (QList<QVariantList>{{10.0, 10.0}}));
        // Both invoice lines are gone, including the one of the deleted product.
        QCOMPARE(rows("SELECT COUNT(*) FROM alislar", {}, database).value(0).value(0).toInt(), 0);
    }

    void reportFiltersAndTotals()
    {
        testsupport::EngineDatabase engineDb(QStringLiteral("sqlite"), QStringLiteral("tst_purchasereport_list"));
        QVERIFY(engineDb.isOpen());
        QSqlDatabase database = engineDb.database();
        Shop shop(database);
        QVERIFY(shop.open());
        QVERIFY(shop.save(shop.supplier, Mode::Purchase, "0", "3", "7").ok());
        // The SQL text and its values are built from the same filter, so the placeholders and the
        // bound values have to match in number and order.
        const auto listed = [&](const ReportFilter &filter) {
            QSqlQuery query(database);
            int count = 0;
            if (db::exec(query, reportSql(filter), reportValues(filter)))
                while (query.next())
                    ++count;
            return count;
        };
        // Five empty texts that restrict nothing, then the first and last day. Both days are
        // included, since a range of one day finds that day's two lines.
        ReportFilter filter{{}, {}, {}, {}, {}, kInvoiceDate, kInvoiceDate};
        QCOMPARE(listed(filter), 2);
        // The text is compared like any supplier name, so it finds nothing; a caller has to leave
        // the supplier empty to list them all.
        filter.supplier = QStringLiteral("TEDARİKCİ SEÇİN");
        QCOMPARE(listed(filter), 0);
        filter.supplier = QStringLiteral("O'NEIL");  // bound: no failure, no row
        QCOMPARE(listed(filter), 0);
        filter.supplier.clear();
        // Part of a group name is enough: "MEY" finds MEYVE, which only ARMUT has.
        filter.group = QStringLiteral("MEY");
        QCOMPARE(listed(filter), 1);
        // Typed % and _ are the characters themselves, never wildcards.
        for (const QString typed : {"%", "_", "M_YVE", "!"}) {
            // As a wildcard, "%" would match both lines and "M_YVE" would match MEYVE.
            filter.group = typed;
            QCOMPARE(listed(filter), 0);
        }
        filter.group.clear();
        filter.first = kInvoiceDate.addDays(1);  // first after last
        QCOMPARE(listed(filter), 0);

        // With no lines the texts use their own wording instead of filling zeros into the usual
        // sentence.
        QCOMPARE(stockTotalText({}), QStringLiteral("0 Adet ürün alındı"));
        QCOMPARE(costTotalText({}), QStringLiteral(" Toplam  0   T.L. alış yaptınız"));
        // The fields are the number of lines, the quantity and the cost. The cost is printed
        // plainly as 1234,5, while the amounts of the single lines have grouped thousands.
        const ReportTotals totals{2, Figure::whole(10), *Figure::parse("1234,5")};
        QCOMPARE(stockTotalText(totals), QStringLiteral(" Toplam 2 işlemde 10 Adet ürün alındı "));
        QCOMPARE(costTotalText(totals), QStringLiteral(" Toplam alışınız : 1234,5  T.L."));
        // 123456 kuruş is 1.234,56, and three of them make 3.703,68. Both amounts are given here;
        // the printout only formats them.
        const QList<ReportLine> lines{{kInvoiceDate, "111", "ELMA", "GIDA", Quantity::units(3),
                                       Money::fromKurus(123456), Money::fromKurus(370368), "ACME", "1", "F-1"}};
        // The receipt puts the name on its own line with the amounts below. The A4 layout keeps
        // barcode, name and amounts together on one line.
        QCOMPARE(reportPrintout(PrintLayout::Receipt, "ACME", lines, totals),
                 QStringLiteral("\r\n\tACME\r\n\r\nELMA\r\n3 X 1.234,56 T.L. = 3.703,68 T.L.\r\n\r\n\t"
                                " Toplam 2 işlemde 10 Adet ürün alındı \r\n\t Toplam alışınız : 1234,5  T.L."));
        QVERIFY(reportPrintout(PrintLayout::A4, "ACME", lines, totals)
                    .contains(QStringLiteral("\t111\tELMA\t3 X 1.234,56 T.L.     =     3.703,68 T.L.\r\n")));
    }
};

QTEST_GUILESS_MAIN(tst_purchasereport)
#include "tst_purchasereport.moc"
