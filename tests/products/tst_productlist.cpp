/*
 * Checks the product list: its columns and filters, cell colours, footer totals and the editing of
 * single cells. Rows are read into a grid model, filtered through a proxy, and summed from the
 * rows the proxy shows. Edits go through productlist::writeCell, which takes the row's key, the
 * typed text and the value the cell showed. The model keeps what its last load read, so tests
 * change the table behind it to imitate another till, and load again when they want to see the
 * change. One test repeats the central steps on PostgreSQL.
 */
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/grid/gridmodel.h"
#include "core/grid/gridproxy.h"
#include "core/db/schema.h"
#include "products/productlist.h"
#include "productsfixture.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QSqlQuery>
#include <QtTest>

namespace productlist = products::productlist;
using productlist::Column;

namespace {

using productsfixture::firstRow;

// The three sale prices start equal, as do stok and STOK2, so an edit that spills over into a
// neighbouring column shows as a difference. The database is a parameter because the PostgreSQL
// test fills its own.
bool addProduct(QSqlDatabase database, const QString &code, const QString &name, double cost, double price,
                double stock)
{
    return db::appendRow(database, "urunler",
                         {{"barkod", code}, {"urun", name}, {"grub", "GIDA"}, {"gelis", cost}, {"satis", price},
                          {"satis2", price}, {"satis3", price}, {"stok", stock}, {"STOK2", stock}, {"a", "ADET"},
                          {"kdv", 8.0}, {"kayittarih", db::toDb(QDate(2024, 3, 1))}});
}

// The proxy holds a pointer to the model, so the model has to be declared first: members are built
// in this order and destroyed in reverse.
struct List {
    grid::GridModel model{productlist::columns()};
    grid::GridProxy rows{&model};

    // May be called again on the same list to pick up changes made by SQL; filters set on the
    // proxy stay in force. The database's error text goes to the test log, as the caller only sees
    // false.
    bool load(QSqlDatabase database = connection::Db())
    {
        QString error;
        const bool loaded = model.load(database, productlist::selectStatement(), {}, &error);
        if (!loaded)
            qWarning("%s", qPrintable(error));
        return loaded;
    }
    // The key as last loaded. It stays usable for a write after the row has changed or gone from
    // the table, which several tests depend on.
    qint64 no(int row) const { return qint64(model.number(row, Column::No)); }
};

}  // namespace

class tst_productlist : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    // Listed by code, the rows come out as 0 TUZ, 1 ÇAY, 2 ŞEKER, the reverse of the order they
    // are added in; the row numbers in the tests rely on that. Permission 7 is what lets a user
    // who is no manager edit cells.
    void init()
    {
        QVERIFY(setUpProducts());
        testsupport::signInUser({7});
        QSqlDatabase database = connection::Db();
        QVERIFY(addProduct(database, "8690000012345", "ŞEKER", 10, 12.5, 4));
        QVERIFY(addProduct(database, "12345", "ÇAY", 20.1, 30, -1.5));
        QVERIFY(addProduct(database, "0777", "TUZ", 1, 2, 0));
    }
    void cleanup() { tearDownProducts(); }

    // Reading skips blanks, stops at the first other character that is no digit, and drops leading
    // zeros; with no digits left the text is "0". The last code has 17 digits, more than a double
    // holds exactly, so passing through one would change it.
    void codeFilterText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searched");
        QTest::newRow("leading zeros") << "0012345" << "12345";
        QTest::newRow("a letter ends it") << "12ab3" << "12";
        QTest::newRow("blanks are skipped") << " 86 90" << "8690";
        QTest::newRow("no digit first") << "abc" << "0";
        QTest::newRow("only zeros") << "000" << "0";
        QTest::newRow("long code stays whole") << "86900000123456789" << "86900000123456789";
    }

    void codeFilterText()
    {
        QFETCH(QString, typed);
        QTEST(productlist::codeFilterText(typed), "searched");
    }

    void listsInCodeOrderAndFiltersAsTheBoxesSay()
    {
        List list;
        QVERIFY(list.load());
        QCOMPARE(list.model.columnCount(), 22);
        QCOMPARE(list.model.text(0, Column::Barcode), QString("0777"));
        // Row numbers of the model do not depend on the filter; only list.rows hides rows. That is
        // why cells are read from the model throughout.
        QCOMPARE(list.model.text(1, Column::Barcode), QString("12345"));
        // A scanned 0012345 finds every code holding 12345.
        list.rows.setFilterText(Column::Barcode, "0012345");
        QCOMPARE(list.rows.rowCount(), 2);
        // Filters on several columns apply together. Left in place, this one would hold the next
        // count at 2 instead of 3.
        list.rows.setFilterText(Column::Barcode, {});
        // "ADET" in the unit box, "8" in the VAT box: the cell's text holds it.
        list.rows.setFilterText(Column::Vat, "8");
        QCOMPARE(list.rows.rowCount(), 3);
        // Prices get two decimals and a trailing blank, stock only the decimals it needs.
        QCOMPARE(list.model.text(0, Column::SecondPrice), QString("2,00 "));
        QCOMPARE(list.model.text(1, Column::Stock), QString("-1,5"));
        QCOMPARE(list.model.text(0, Column::Added), QString("01.03.2024"));

        // Barcode, group and unit are searched in their own column; the price and key columns send
        // the search to the name instead.
        QCOMPARE(productlist::searchedColumn(Column::Barcode), int(Column::Barcode));
        QCOMPARE(productlist::searchedColumn(Column::Group), int(Column::Group));
        QCOMPARE(productlist::searchedColumn(Column::Unit), int(Column::Unit));
        QCOMPARE(productlist::searchedColumn(Column::Price), int(Column::Name));
        QCOMPARE(productlist::searchedColumn(Column::No), int(Column::Name));
    }

    void cellsStandOutByTheirFigures()
    {
        List list;
        QVERIFY(list.load());
        // Asks the model for the background; an invalid QVariant means the cell has no colour of
        // its own.
        const auto colour = [&list](int row, int column) {
            return list.model.data(list.model.index(row, column), Qt::BackgroundRole);
        };
        // Stock is marked at zero and below, so 0 and -1,5 are coloured and 4 is not.
        QCOMPARE(colour(0, Column::Stock), QVariant(QColor(255, 192, 128)));  // 0
        QCOMPARE(colour(1, Column::Stock), QVariant(QColor(255, 192, 128)));  // -1,5
        QCOMPARE(colour(2, Column::Stock), QVariant());
        QSqlQuery query(connection::Db());
        // A price or cost of zero has its own colour. The table is changed behind the model, hence
        // the second load.
        QVERIFY(db::exec(query, "UPDATE urunler SET satis = 0, gelis = 0 WHERE barkod = '0777'"));
        QVERIFY(list.load());
        QCOMPARE(colour(0, Column::Price), QVariant(QColor(192, 64, 0)));
        QCOMPARE(colour(0, Column::Cost), QVariant(QColor(255, 255, 128)));
        QCOMPARE(colour(1, Column::Price), QVariant());
    }

    void totalsOfTheRowsShown()
    {
        List list;
        QVERIFY(list.load());
        list.rows.setFilterText(Column::Group, "gıda");
        list.rows.setFilterText(Column::Barcode, "5");  // ŞEKER and ÇAY, not TUZ
        // Takes the model together with the proxy's visible rows, so rows filtered away do not
        // count. prices adds the bare sale prices, 12,50 + 30,00, while costValue and saleValue
        // multiply by stock, and negative stock takes away.
        const productlist::Totals totals = productlist::totals(list.model, list.rows.shownRows());
        QCOMPARE(totals.count, 2);
        QCOMPARE(totals.prices, *Money::parse("42,50"));
        QCOMPARE(totals.costValue, *Money::parse("9,85"));   // 4 × 10 − 1,5 × 20,1 = 40 − 30,15
        QCOMPARE(totals.saleValue, *Money::parse("5,00"));   // 4 × 12,5 − 1,5 × 30
        QCOMPARE(totals.stock, *Quantity::parse("2,5"));
        // Pairs can be compared with ==, so the whole footer is checked at once. The order matters
        // further down, where at(1), at(2) and at(3) mean the count, cost and sale texts.
        QList<std::pair<int, QString>> footers;
        for (const productlist::Footer &footer : productlist::totalsFooters(totals))
            footers.append({footer.column, footer.text});
        // The stock footer is rounded to a whole number, 2,5 to "3", although totals.stock keeps
        // the fraction.
        QCOMPARE(footers, (QList<std::pair<int, QString>>{{Column::No, "TOPLAM"},
                                                          {Column::Barcode, "2 Çeşit ürün  -42,50 TL. -"},
                                                          {Column::Cost, "9,85"},
                                                          {Column::Price, "5,00"},
                                                          {Column::Stock, "3"}}));
        // Costs count with every place they have; a total of hundreds of
        // millions is written whole.
        QSqlQuery query(connection::Db());
        QVERIFY(db::exec(query, "UPDATE urunler SET gelis = 0.333, stok = 100, satis = 5051456.022 WHERE barkod = '12345'"));
        QVERIFY(list.load());
        const productlist::Totals exact = productlist::totals(list.model, list.rows.shownRows());
        // Rounding the cost to 0,33 first would give 73,00.
        QCOMPARE(exact.costValue, *Money::parse("73,30"));  // 4 × 10 + 100 × 0,333
        // The expected text fits a price taken at two decimals: 100 × 5.051.456,02 + 4 × 12,50 =
        // 505.145.652,00. With the third decimal it would end in ,20.
        QCOMPARE(productlist::totalsFooters(exact).at(3).text, QString("505.145.652,00"));
        // With no row left the footer still has all its entries, filled with zeros, so reading
        // at(1) stays valid.
        list.rows.setFilterText(Column::Name, "yok");
        const productlist::Totals none = productlist::totals(list.model, list.rows.shownRows());
        QCOMPARE(productlist::totalsFooters(none).at(1).text, QString("0 Çeşit ürün  -0,00 TL. -"));
        QCOMPARE(productlist::filteredFooters().at(2).text, QString("0.00"));

        // A stock value past the money limit, exact or by the row: the word.
        QVERIFY(db::exec(query, "UPDATE urunler SET gelis = 6999999.99, stok = -10000000.999, satis = 9999999.99"
                                " WHERE barkod = '12345'"));
        QVERIFY(list.load());
        list.rows.setFilterText(Column::Name, QString());
        const QList<productlist::Footer> past = productlist::totalsFooters(productlist::totals(list.model, list.rows.shownRows()));
        QCOMPARE(past.at(2).text, Money::beyondText());
        QCOMPARE(past.at(3).text, Money::beyondText());
    }

    void quickEditWritesOneCell()
    {
        List list;
        QVERIFY(list.load());
        QSqlDatabase database = connection::Db();
        const int row = 2;  // ŞEKER
        // Typed text is read the Turkish way, so "13,75" is stored as 13.75. The row is addressed
        // by its key, not by its place in the list.
        productlist::CellWrite written =
            productlist::writeCell(database, list.no(row), Column::Price, "13,75", list.model.value(row, Column::Price));
        QCOMPARE(written.stored->toDouble(), 13.75);
        // Texts are stored as typed, quotes and all.
        written = productlist::writeCell(database, list.no(row), Column::Name, "ŞEKER 'KÜP'; DROP TABLE urunler",
                                         list.model.value(row, Column::Name));
        QCOMPARE(written.stored->toString(), QString("ŞEKER 'KÜP'; DROP TABLE urunler"));
        // The date is read day first, 1 February, not 2 January.
        written = productlist::writeCell(database, list.no(row), Column::BestBefore, "1.2.2026", {});
        QCOMPARE(db::dateFromDb(*written.stored), QDate(2026, 2, 1));
        // Only satis moved; satis2 started at the same 12.5 and must still hold it.
        QCOMPARE(firstRow("SELECT satis, satis2, urun FROM urunler WHERE barkod = '8690000012345'"),
                 (QVariantList{13.75, 12.5, "ŞEKER 'KÜP'; DROP TABLE urunler"}));
    }

    void quickEditChangesStockByTheDifference()
    {
        List list;
        QVERIFY(list.load());
        QSqlDatabase database = connection::Db();
        const int row = 2;  // ŞEKER, 4 shown
        // A sale of one meanwhile; the cell typed from 4 to 10 adds 6.
        QSqlQuery query(database);
        QVERIFY(db::exec(query, "UPDATE urunler SET stok = stok - 1, STOK2 = STOK2 - 1 WHERE no = ?", {list.no(row)}));
        // The model still shows 4 while the table holds 3. The write adds 10 - 4 = 6 to the
        // table's figure and returns the sum, 9. Storing the typed 10 would lose the sale made
        // meanwhile.
        productlist::CellWrite written =
            productlist::writeCell(database, list.no(row), Column::Stock, "10", list.model.value(row, Column::Stock));
        QCOMPARE(written.stored->toDouble(), 9.0);
        // STOK2 stays at the 3 the sale left, as each stock column is edited on its own.
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler WHERE no = ?", {list.no(row)}), (QVariantList{9.0, 3.0}));
        // Here too the difference counts: 2,5 typed over the 4 shown is -1,5, and 3 - 1,5 leaves
        // 1,5.
        written = productlist::writeCell(database, list.no(row), Column::Stock2, "2,5", list.model.value(row, Column::Stock2));
        QCOMPARE(firstRow("SELECT stok, STOK2 FROM urunler WHERE no = ?", {list.no(row)}), (QVariantList{9.0, 1.5}));
        // A product without any stock counts from nothing.
        QVERIFY(db::exec(query, "UPDATE urunler SET stok = NULL WHERE no = ?", {list.no(0)}));
        // A NULL stock and an empty shown value both count as zero, so typing 2 stores 2. Plain
        // SQL addition to NULL would leave NULL.
        written = productlist::writeCell(database, list.no(0), Column::Stock, "2", QVariant());
        QCOMPARE(written.stored->toDouble(), 2.0);
    }

    // Messages name the column concerned. An emptied stock cell is refused rather than read as
    // zero, 32.1.2024 fails as no real day, and the key column refuses any text without a message.
    void quickEditRefusals_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters for a price") << int(Column::Cost) << "1a"
                                             << "Alış fiyatı sütununa bir sayı girin. Sayı yerine harf girmeyin.";
        // A typed cost is an amount like every other typed price.
        QTest::newRow("a cost past the kuruş")
            << int(Column::Cost) << "0,333"
            << "Alış fiyatı sütununa bir sayı girin. Sayı yerine harf girmeyin.\n\"0,333\": virgülden sonra en çok iki "
               "basamak (kuruş) yazılır; tutar yuvarlanmaz.";
        QTest::newRow("empty stock") << int(Column::Stock) << ""
                                     << "Stok sütununa bir sayı girin. Sayı yerine harf girmeyin.";
        QTest::newRow("no date") << int(Column::Added) << "32.1.2024"
                                 << "kayittarih sütununa gün.ay.yıl biçiminde bir tarih girin.";
        QTest::newRow("the key") << int(Column::No) << "5" << "";
    }

    void quickEditRefusals()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        List list;
        QVERIFY(list.load());
        const productlist::CellWrite written =
            productlist::writeCell(connection::Db(), list.no(0), column, typed, list.model.value(0, column));
        // A refused write leaves stored empty, so callers have to test it before reading the
        // value.
        QVERIFY(!written.stored);
        QVERIFY(written.result.wasRefused());
        QTEST_SAID(written.result.message(), "message");
        QCOMPARE(firstRow("SELECT gelis, stok FROM urunler WHERE barkod = '0777'"), (QVariantList{1.0, 0.0}));
    }

    void quickEditNeedsManagerOrPricePermission()
    {
        List list;
        QVERIFY(list.load());
        // Leaves the shown value empty, since a price is replaced by the typed one and needs no
        // difference. The key is the loaded one, so the same call also serves after the row is
        // deleted.
        const auto write = [&list] {
            return productlist::writeCell(connection::Db(), list.no(0), Column::Price, "9", {});
        };
        testsupport::signInUser({8});  // products, not prices
        QVERIFY(!productlist::mayQuickEdit());
        QCOMPARE(write().result.message(), QString("FİYAT DEĞİŞTİRME  YETKİNİZ BULUNMAMAKTADIR"));
        QCOMPARE(firstRow("SELECT satis FROM urunler WHERE barkod = '0777'").value(0).toDouble(), 2.0);
        // A manager needs no single permission, hence the empty list. Signing out afterwards takes
        // the right away again.
        testsupport::signInUser({}, signin::Role::Manager);
        QVERIFY(productlist::mayQuickEdit());
        QVERIFY(write().stored);
        signin::currentUser().signOut();
        QVERIFY(!write().stored);
        // A row deleted meanwhile is said so.
        testsupport::signInUser({7});
        QSqlQuery query(connection::Db());
        QVERIFY(db::exec(query, "DELETE FROM urunler WHERE no = ?", {list.no(0)}));
        QCOMPARE(write().result.message(), QString("Bu ürün artık kayıtlı değil."));
    }

    // The same list and write functions run on PostgreSQL, where numbers and dates may come back
    // in other types than from the usual connection. The schema is created here because init
    // prepares only connection::Db(), and the connection is passed to each call.
    void quickEditOnTheServerEngine()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        QSqlDatabase database = pg.open("tst_productlist_pg");
        QString error;
        QVERIFY2(db::schema::create(database, db::schema::Target::Main, &error), qPrintable(error));
        QVERIFY(addProduct(database, "1", "ELMA", 1, 2, 5));
        List list;
        QVERIFY(list.load(database));
        QCOMPARE(list.model.text(0, Column::Added), QString("01.03.2024"));
        QSqlQuery query(database);
        QVERIFY(db::exec(query, "UPDATE urunler SET stok = stok - 2"));
        productlist::CellWrite written =
            productlist::writeCell(database, list.no(0), Column::Stock, "7", list.model.value(0, Column::Stock));
        // The list shows 5 and the table holds 3 after the update, so typing 7 adds 2 and gives 5.
        QCOMPARE(written.stored->toDouble(), 5.0);
        written = productlist::writeCell(database, list.no(0), Column::Added, "02.03.2024", {});
        QCOMPARE(db::dateFromDb(*written.stored), QDate(2024, 3, 2));
        written = productlist::writeCell(database, list.no(0), Column::Vat, "18", {});
        QCOMPARE(written.stored->toDouble(), 18.0);
    }
};

// Supplies main(); the moc output is included below it because the test class is declared in this
// source file.
QTEST_MAIN(tst_productlist)
#include "tst_productlist.moc"
