/*
 * Checks the stock reports and the receipt list by their figures and texts, without opening a
 * screen. Most tests write products through addProduct into a products database that init prepares
 * and cleanup removes, call one report function on connection::Db(), then compare its typed
 * totals, its printed wording or the rows left in urunler. Selections that come back as SQL are
 * run through codes, so the text, its bound values and the row order are tested together. The cost
 * footer tests need no products and work on amounts built in memory.
 */
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/result.h"
#include "products/productgroups.h"
#include "products/receiptlist.h"
#include "products/stockreports.h"
#include "productsfixture.h"
#include "support/testsupport.h"

#include <QTemporaryDir>
#include <QtTest>

namespace stockreports = products::stockreports;
namespace receiptlist = products::receiptlist;

namespace {

using productsfixture::firstRow;

// A product; an empty QVariant leaves the field NULL.
bool addProduct(const QString &code, const QString &group, const QVariant &stock, const QVariant &cost,
                const QVariant &price, const QVariantMap &more = {})
{
    // The name is built from the code, so a product added as 8690 appears in the printouts as
    // "ÜRÜN 8690". Tests that compare whole lines rely on this.
    QSqlDatabase database = connection::Db();
    db::Fields fields{{"barkod", code}, {"urun", "ÜRÜN " + code}, {"grub", group}, {"stok", stock},
                      {"gelis", cost}, {"satis", price}, {"a", "ADET"}};
    // Further columns such as kritikstok or sontarih come last, and a test that does not pass them
    // leaves them out of the insert altogether.
    for (auto it = more.begin(); it != more.end(); ++it)
        fields.append({it.key(), it.value()});
    return db::appendRow(database, "urunler", fields);
}

// Gives the first column of each row as text, in the order the query returned it, so comparing
// with a list checks the sorting as well as the choice of rows. The values are taken by reference:
// a call that builds the SQL and fills the same list in its first argument is still read
// correctly, because the list is only looked at inside the body.
QStringList codes(const QString &sql, const QVariantList &values)
{
    QStringList found;
    for (const QVariantList &row : testsupport::rows(sql, values))
        found.append(row.value(0).toString());
    return found;
}

}  // namespace

// QTest runs each private slot as a test, apart from init, cleanup and the _data slots, so a
// helper must not be declared among them.
class tst_stockreports : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    // Runs before each test, and before each data row of a test. A failed check here keeps that
    // test's body from running, so no test works on a half-prepared folder.
    void init() { QVERIFY(setUpProducts()); }
    // QTest calls this even when a check has ended the test early, so one failure does not leave
    // its products to the next test.
    void cleanup() { tearDownProducts(); }

    // Covers the value of one product, the totals, the positive-only choice and the group filter
    // on the same four products, whose stocks are positive, negative, zero and NULL.
    void stockListValuesEachProductAndTotals()
    {
        QVERIFY(addProduct("A", "MEYVE", 4.0, 2.5, 3.1));
        QVERIFY(addProduct("B", "MEYVE", -3.0, 1.0, 2.0));
        QVERIFY(addProduct("C", "SEBZE", 0.0, 5.0, 6.0));
        // The spaces around the group matter: the group list shows SEBZE trimmed and the NULL
        // stock must not be read as zero.
        QVERIFY(addProduct("D", " SEBZE ", QVariant(), 5.0, 6.0));

        const QStringList groups = stockreports::listGroups(connection::Db());
        QCOMPARE(groups.first(), stockreports::kAllGroups);
        // Only the first entry's place is fixed. Comparing as sets leaves the order of the others
        // free, and would also let a repeated name pass.
        QCOMPARE(QSet<QString>(groups.begin(), groups.end()), (QSet<QString>{"TÜMÜ", "MEYVE", "SEBZE"}));

        stockreports::StockList all = *stockreports::stockList(connection::Db(), stockreports::kAllGroups, false);
        QCOMPARE(all.rows.size(), 4);
        const stockreports::ListRow &a = all.rows.at(0);
        // 4 × 2,50 = 10,00 and 4 × 3,10 = 12,40, which leaves a profit of 2,40.
        QCOMPARE(a.purchaseValue.text(), QString("10,00"));
        QCOMPARE(a.saleValue.text(), QString("12,40"));
        QCOMPARE(a.profit.text(), QString("2,40"));
        // Negative stock lowers the totals: B adds -3,00 to the cost and -6,00 to the sale value,
        // so 10,00 becomes 7,00 and 12,40 becomes 6,40. C and D add nothing.
        QCOMPARE(all.totals.purchase.text(), QString("7,00"));
        QCOMPARE(all.totals.sale.text(), QString("6,40"));
        // A NULL stock stays without a value in the row, while the amounts worked out from it are
        // zero money.
        QVERIFY(!all.rows.at(3).stok);
        QCOMPARE(all.rows.at(3).saleValue, Money());

        // The flag drops negative stock only. Zero and NULL stock stay, so A, C and D remain and
        // the totals are those of A alone.
        const stockreports::StockList positive = *stockreports::stockList(connection::Db(), stockreports::kAllGroups, true);
        QCOMPARE(positive.rows.size(), 3);
        QCOMPARE(positive.rows.at(1).barkod, QString("C"));
        // The wording is compared letter for letter, including the leading space and the spelling
        // "Ürünlerinizn".
        QCOMPARE(stockreports::totalsLine(positive.totals),
                 QString(" Ürünlerinizn maliyeti 10,00 Satış Fiyatından Toplam 12,40 Hedeflenen Kazanç 2,40"));

        // The filter compares the group as stored: C matches, while D, stored with spaces around
        // its group, does not, although both appear under one name in the group list.
        QCOMPARE(stockreports::stockList(connection::Db(), "SEBZE", false)->rows.size(), 1);
        // An unknown group is an empty list with zero totals and not a failed read, so the result
        // can still be dereferenced.
        const stockreports::StockList none = *stockreports::stockList(connection::Db(), "YOK", false);
        QVERIFY(none.rows.isEmpty());
        QCOMPARE(stockreports::totalsLine(none.totals),
                 QString(" Ürünlerinizn maliyeti 0,00 Satış Fiyatından Toplam 0,00 Hedeflenen Kazanç 0,00"));
    }

    // The two print forms share one layout and differ in their labels. The stock is written
    // without a thousands separator and without padded decimals, 1234,5, while the prices keep two
    // decimals.
    void stockListPrintouts()
    {
        QVERIFY(addProduct("8690", "MEYVE", 1234.5, 2.5, 3.1));
        const stockreports::StockList list = *stockreports::stockList(connection::Db(), stockreports::kAllGroups, false);
        QCOMPARE(stockreports::printText(list.rows, "SONUÇ", stockreports::PrintForm::A4),
                 QString("\n\n 8690 ÜRÜN 8690 Stok 1234,5 Alış 2,50 Satış 3,10\n\n\t\n\tSONUÇ"));
        QCOMPARE(stockreports::printText(list.rows, "SONUÇ", stockreports::PrintForm::Receipt),
                 QString("\n\n 8690 ÜRÜN 8690 STK 1234,5 AL. 2,50 SATIŞ 3,10\n\n\t\n\tSONUÇ"));
    }

    // "EXCELE AKTAR" lays the list out from column C, the totals line in
    // column A two rows below the last product.
    void stockListSheetStartsInColumnC()
    {
        spreadsheet::Table shown;
        shown.header = {"BARKOD", "ÜRÜN ADI", "MEVCUT STOK", "ALIŞ FİYATI", "SATIŞ FİYATI", "ALIŞTAN TOPLAM",
                        "SATIŞTAN TOPLAM", "BEKLENEN KAR"};
        shown.rows = {{"8690", "MEYVE", 2.0, 2.5, 3.1, 5.0, 6.2, 1.2}};
        QTemporaryDir desktop;
        const QString path = desktop.filePath("STOK LİSTESİ.xls");
        const spreadsheet::WriteResult written =
            spreadsheet::writeTable(path, stockreports::listSheet(shown, "SONUÇ"));
        QVERIFY2(written.ok, qPrintable(written.error));
        QString error;
        // Reads from the path the writer reports, which need not be assumed equal to the one it
        // was given.
        const std::optional<spreadsheet::Sheet> sheet =
            spreadsheet::readSheet(platform::shopfiles::toRead(written.path), 0, &error);
        QVERIFY2(sheet, qPrintable(error));
        // Row 0 is the header, row 1 the product, row 2 blank and row 3 the totals line. Columns
        // count from 0, so the eight captions fill columns 2 to 9.
        QCOMPARE(sheet->rowCount(), 4);
        QCOMPARE(sheet->text(0, 0), QString());
        QCOMPARE(sheet->text(0, 1), QString());
        QCOMPARE(sheet->text(0, 2), QString("BARKOD"));
        QCOMPARE(sheet->text(0, 9), QString("BEKLENEN KAR"));
        QCOMPARE(sheet->text(1, 2), QString("8690"));
        QCOMPARE(sheet->text(1, 3), QString("MEYVE"));
        QCOMPARE(sheet->rows.at(1).value(9).toDouble(), 1.2);
        QCOMPARE(sheet->text(3, 0).trimmed(), QString("SONUÇ"));
    }

    // storeStockValues both writes satistoplami and gelistoplami into the products and returns the
    // totals, so the test checks the returned figures and the stored columns. Passing a group
    // limits the work to it; std::nullopt takes all products.
    void storedStockValues()
    {
        QVERIFY(addProduct("A", "MEYVE", 4.0, 2.5, 3.1));
        QVERIFY(addProduct("B", "meyve", 2.0, 1.0, 2.0));
        // No sale price: keeps the stored sale value, which the total takes.
        QVERIFY(addProduct("C", "MEYVE", 3.0, 1.0, QVariant(), {{"satistoplami", 7.0}, {"gelistoplami", 1.0}}));
        QVERIFY(addProduct("D", QString(), 1.0, 1.0, 1.0));

        // The group is matched with its letter case, so B in "meyve" is left out and two products
        // are counted.
        const auto groupStored = stockreports::storeStockValues(connection::Db(), QString("MEYVE"));
        QVERIFY(groupStored.result.ok());
        const stockreports::Totals &group = groupStored.totals;
        QCOMPARE(group.products, 2);
        // A gives 4 × 3,10 = 12,40 and C its stored 7,00, together 19,40. The cost is 10,00 + 3 ×
        // 1,00 = 13,00, and the profit is the difference, 6,40.
        QCOMPARE(group.sale.text(), QString("19,40"));
        QCOMPARE(group.cost.text(), QString("13,00"));
        QCOMPARE(group.profit.text(), QString("6,40"));
        QCOMPARE(firstRow("SELECT satistoplami, gelistoplami FROM urunler WHERE barkod = 'A'"),
                 (QVariantList{12.4, 10.0}));
        // The two columns are handled separately: without a sale price the 7,00 stays, while the
        // cost is worked out afresh and 3,00 replaces the stored 1,00.
        QCOMPARE(firstRow("SELECT satistoplami, gelistoplami FROM urunler WHERE barkod = 'C'"),
                 (QVariantList{7.0, 3.0}));
        // B belongs to another group, so its value must still be NULL, not zero.
        QVERIFY(firstRow("SELECT satistoplami FROM urunler WHERE barkod = 'B'").value(0).isNull());

        const auto allStored = stockreports::storeStockValues(connection::Db(), std::nullopt);
        QVERIFY(allStored.result.ok());
        const stockreports::Totals &all = allStored.totals;
        QCOMPARE(all.products, 4);
        // 12,40 for A, 2 × 2,00 for B, the kept 7,00 for C and 1,00 for D make 24,40. D has an
        // empty group and is reached only when no group is given.
        QCOMPARE(all.sale.text(), QString("24,40"));

        // The prompt text of the group box passed as a group matches no product. That is a
        // successful run over nothing, not an error.
        const auto unchosenStored = stockreports::storeStockValues(connection::Db(), QString("Ürün grubu seçiniz"));
        QVERIFY(unchosenStored.result.ok());
        const stockreports::Totals &unchosen = unchosenStored.totals;
        QCOMPARE(unchosen.products, 0);
        // totalText writes zero without a digit before the comma, unlike the "0,00" of totalsLine.
        QCOMPARE(stockreports::totalText(unchosen.sale), QString(",00"));
        QCOMPARE(stockreports::totalText(Money::fromKurus(123450)), QString("1.234,50"));
    }

    // Values that cannot be staged (a full disk) say so, not that the
    // products could not be read; no product changes.
    void stockValuesNotStagedSaySo()
    {
        QVERIFY(addProduct("A", "MEYVE", 4.0, 2.5, 3.1));
        // Declared outside the block so that the result outlives the full disk. The database must
        // have room again before the product is read below.
        stockreports::StoredValues stored;
        {
            const testsupport::FullDisk full(connection::Db());
            stored = stockreports::storeStockValues(connection::Db(), std::nullopt);
        }
        QVERIFY(!stored.result.ok());
        QCOMPARE(stored.result.message(), stockreports::kValuesNotStaged);
        QVERIFY(firstRow("SELECT satistoplami FROM urunler WHERE barkod = 'A'").value(0).isNull());
    }

    // A group change or the stock values cut short once staged (the
    // database refused one product's write) are not lost: the next start
    // completes them, every product written once.
    void aLongChangeCutShortIsCompletedLater_data()
    {
        // Both kinds of long change go through the same steps, and the flag picks the function,
        // the column the trigger watches and the final count.
        QTest::addColumn<bool>("regroup");
        QTest::newRow("group change") << true;
        QTest::newRow("stock values") << false;
    }
    void aLongChangeCutShortIsCompletedLater()
    {
        QFETCH(bool, regroup);
        // The recursive query makes 1200 products in one statement, all with stock 2, cost 1 and
        // sale price 3, so that a completed run can be checked by a single count.
        QVERIFY(testsupport::run("INSERT INTO urunler (barkod, urun, grub, stok, gelis, satis)"
                                 " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200)"
                                 " SELECT CAST(i AS TEXT), 'ÜRÜN', 'MEYVE', 2, 1, 3 FROM n"));
        // The trigger watches only the column that the tested change writes and refuses one
        // product, so the work fails partway through and not at its staging.
        QVERIFY(testsupport::run(QStringLiteral("CREATE TRIGGER dur BEFORE UPDATE OF %1 ON urunler WHEN OLD.no = 700"
                                                " BEGIN SELECT RAISE(ABORT, 'dur'); END")
                                     .arg(regroup ? "grub" : "satistoplami")));
        if (regroup) {
            // The last argument is the new VAT rate as text, checked below as kdv = 1 together
            // with the new group.
            const products::groups::Regrouped cut = products::groups::regroup(connection::Db(), "MEYVE", "SEBZE", "1");
            QVERIFY(!cut.result.ok());
            QVERIFY2(cut.result.message().startsWith(products::groups::kRegroupUnfinished),
                     qPrintable(cut.result.message()));
        } else {
            const stockreports::StoredValues cut = stockreports::storeStockValues(connection::Db(), std::nullopt);
            QVERIFY(!cut.result.ok());
            QVERIFY2(cut.result.message().startsWith(stockreports::kValuesUnfinished), qPrintable(cut.result.message()));
        }
        // The refusal has to go before the work is resumed, or finishPending would meet it again
        // at the same product.
        QVERIFY(testsupport::run("DROP TRIGGER dur"));
        QString error;
        QVERIFY2(regroup ? products::groups::finishPending(connection::Db(), &error)
                         : stockreports::finishPending(connection::Db(), &error),
                 qPrintable(error));
        // Each product must hold 2 × 3 = 6 as its sale value and 2 × 1 = 2 as its cost, or carry
        // both the new group and the rate. A product missed by the resumed run lowers the count
        // below 1200.
        const QString written = regroup ? "SELECT COUNT(*) FROM urunler WHERE grub = 'SEBZE' AND kdv = 1"
                                         : "SELECT COUNT(*) FROM urunler WHERE satistoplami = 6 AND gelistoplami = 2";
        QCOMPARE(firstRow(written).value(0).toInt(), 1200);
        // The waiting work is kept in toplu_is. It must be empty afterwards, or a later start
        // would find the change still pending.
        QCOMPARE(firstRow("SELECT COUNT(*) FROM toplu_is").value(0).toInt(), 0);
    }

    // The six products sit on the edges of the selections, so a comparison that is off by one step
    // changes a result.
    void criticalStockSelections()
    {
        const QDate today = QDate::currentDate();
        QVERIFY(addProduct("below", "G", 2.0, 1.0, 1.0, {{"kritikstok", 5.0}}));
        QVERIFY(addProduct("equal", "G", 5.0, 1.0, 1.0, {{"kritikstok", 5.0}}));
        QVERIFY(addProduct("negative", "G", -1.0, 1.0, 1.0, {{"sontarih", db::toDb(today)}}));
        QVERIFY(addProduct("zero", "G", 0.0, 1.0, 1.0, {{"sontarih", db::toDb(today.addDays(-1))}}));
        QVERIFY(addProduct("first", "G", 1.0, 1.0, 1.0, {{"sontarih", db::toDb(QDate(2010, 1, 1))}}));
        QVERIFY(addProduct("older", "G", 1.0, 1.0, 1.0, {{"sontarih", db::toDb(QDate(2009, 12, 31))}}));

        QVariantList values;
        QCOMPARE(codes(stockreports::selectionSql(stockreports::Selection::All, today, &values), values).size(), 6);
        // Critical means strictly below the limit: 2 against 5 is chosen, 5 against 5 is not.
        // Products without a limit are left out, even the one with negative stock.
        QCOMPARE(codes(stockreports::selectionSql(stockreports::Selection::Critical, today, &values), values),
                 QStringList{"below"});
        QCOMPARE(codes(stockreports::selectionSql(stockreports::Selection::Negative, today, &values), values),
                 QStringList{"negative"});
        // The expiry range runs from 1 January 2010 up to yesterday. A product dated today has not
        // expired, and a date of 31 December 2009 is left out.
        QCOMPARE(codes(stockreports::selectionSql(stockreports::Selection::Expired, today, &values), values),
                 (QStringList{"zero", "first"}));
    }

    void costTotalsAndFooters()
    {
        const auto money = [](double value) { return Money::fromDouble(value); };
        const auto quantity = [](double value) { return Quantity::fromDouble(value); };
        // A line holds an amount only when both its quantity and that price are known. The third
        // line therefore has a sale value but no cost, and the fourth has neither.
        const stockreports::CostTotals totals = stockreports::costTotals(
            {{quantity(4), money(2.5), money(3.1)},
             {quantity(-2), money(1), money(2)},
             {quantity(1.5), std::nullopt, money(10)},
             {std::nullopt, money(1), money(1)}});
        QCOMPARE(totals.lines.at(0).cost->text(), QString("10,00"));
        QVERIFY(!totals.lines.at(2).cost);
        QCOMPARE(totals.lines.at(2).sale->text(), QString("15,00"));
        QVERIFY(!totals.lines.at(3).sale);
        const stockreports::CostFooters footers = stockreports::costFooters(totals);
        QCOMPARE(footers.barcode, QString("KAZANÇ "));
        // Cost is 10,00 - 2,00 = 8,00 and sale is 12,40 - 4,00 + 15,00 = 23,40. The line without a
        // cost still counts in the sale, and so in the profit of 15,40.
        QCOMPARE(footers.cost, QString("8,00 TL"));
        QCOMPARE(footers.sale, QString("23,40 TL"));
        // The footers are named after the columns they stand under: the caption goes below the
        // barcode and the profit below the name.
        QCOMPARE(footers.name, QString("15,40 TL"));
        QCOMPARE(footers.stock, QString("3,5"));

        // With no lines the footers still show zeros, not empty texts.
        const stockreports::CostFooters empty = stockreports::costFooters(stockreports::costTotals({}));
        QCOMPARE(empty.barcode, QString("KAZANÇ "));
        QCOMPARE(empty.name, QString("0,00 TL"));
        QCOMPARE(empty.stock, QString("0"));
    }

    // A product's value past the money limit makes every sum it enters
    // say so, never a figure cut at the limit.
    void costTotalsPastTheLimitSaySo()
    {
        // The first line's cost is about -70 trillion, past the limit on the negative side, while
        // the second line's is an ordinary 2,00. One such line is enough to spoil the whole sum.
        const stockreports::CostTotals totals = stockreports::costTotals(
            {{Quantity::parse("-10000000,999"), Money::parse("6999999,99"), Money::parse("9999999,99")},
             {Quantity::parse("2"), Money::parse("1"), Money::parse("10000000000000")}});
        QCOMPARE(totals.lines.at(0).cost->text(), Money::beyondText());
        QCOMPARE(totals.lines.at(1).cost->text(), QString("2,00"));
        const stockreports::CostFooters footers = stockreports::costFooters(totals);
        QCOMPARE(footers.cost, Money::beyondText());
        QCOMPARE(footers.sale, Money::beyondText());
        // The profit comes from the two sums, so it cannot be a figure once they are past the
        // limit. Quantities have their own total, which stays exact: -10000000,999 + 2 =
        // -9999998,999.
        QCOMPARE(footers.name, Money::beyondText());
        QCOMPARE(footers.stock, QString("-9999998,999"));
    }

    void receiptsOfATimeRange()
    {
        const QDate day(2026, 3, 5);
        int number = 1;
        // The times lie one second outside, exactly on and inside the range asked for below.
        // Receipts are numbered 1 to 5 in this order.
        for (const char *time : {"09:59:59", "10:00:00", "10:15:00", "10:30:00", "10:30:01"}) {
            QSqlDatabase database = connection::Db();
            QVERIFY(db::appendRow(database, "fisno",
                                  {{"fisno", number++}, {"tarih", db::toDb(day)},
                                   {"Tarih2", db::toDb(QDateTime(day, QTime::fromString(time, "HH:mm:ss")))},
                                   {"saat", time}, {"odemesi", "PEŞİN"}, {"toplam", 10.0}}));
        }
        QVariantList values;
        const QString sql = receiptlist::sql(receiptlist::moment(day, "10:00:00"), receiptlist::moment(day, "10:30:00"),
                                             &values);
        // Both ends belong to the range, so receipts 2, 3 and 4 are found, the latest first.
        QCOMPARE(codes(sql, values), (QStringList{"4", "3", "2"}));
        // A time that cannot be read falls back to the start of the day.
        QCOMPARE(receiptlist::moment(day, "bozuk"), day.startOfDay());

        QCOMPARE(receiptlist::twoDigits("5"), QString("05"));
        QCOMPARE(receiptlist::twoDigits("00"), QString("00"));
        QCOMPARE(receiptlist::twoDigits("23"), QString("23"));
        QCOMPARE(receiptlist::timeText("10", "05", "00"), QString("10:05:00"));
        QCOMPARE(receiptlist::totalsLine({}, Money()), QString("0 T.L. satış satıldı"));
        // The list gives one payment text per receipt and only its length counts here: a mixed
        // payment is one sale. The sum is passed in separately and not worked out from the list.
        QCOMPARE(receiptlist::totalsLine({"PEŞİN", "POS", "PEŞİN + POS"}, Money::fromKurus(123450)),
                 QString(" Toplam 3 satışta 1.234,50 T.L satış yapıldı "));
        // A return is counted as what it is, its negative total in the sum.
        QCOMPARE(receiptlist::totalsLine({"PEŞİN", "İADE", "PEŞİN", "POS"}, Money::fromKurus(60550)),
                 QString(" Toplam 3 satış ve 1 iadede 605,50 T.L satış yapıldı "));
    }
};

// No widget is made here, so the test runs on a plain core application and needs no display.
QTEST_GUILESS_MAIN(tst_stockreports)
#include "tst_stockreports.moc"
