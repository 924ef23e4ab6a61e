/*
 * Checks the product search end to end, from rows written to the urunler table, through the index
 * kept in memory, to the list model that shows the hits. Tests write rows with plain SQL or
 * db::appendRow, have a ProductCatalogue or ProductTable read them, search it, and read the names
 * of the hits back from the database. Bodies shared by SQLite and PostgreSQL expect the same
 * answers from both. The list model works on the one shared catalogue, so tests that use the model
 * must forget() that catalogue or finish its read before they count on its state; most others make
 * a catalogue of their own. Expected lists are in the order of product numbers, so the order in
 * which rows are written matters.
 */
#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/writestamp.h"
#include "core/settingschoices.h"
#include "products/productlist.h"
#include "products/productsearch.h"
#include "products/producttable.h"
#include "support/testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using products::ProductSearchField;

// Makes the enums storable in a QVariant, which QTest::addColumn and QFETCH need. It has to stand
// at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ProductSearchField)
Q_DECLARE_METATYPE(settings::TradeCode)

namespace {

// The text columns a search can look in. The price is not here: addProducts() gives one and the
// same to each row.
struct Product {
    QString barkod;
    QString urun;
    QString grub;
    QString aciklama;
};

// Names as the writers leave them: capitals from the product editor, and
// some as typed by an edit.
const QList<Product> &sampleProducts()
{
    // The order is part of the data: rows are written in this order and the expected lists name
    // hits in it. A product put in the middle or a changed text can alter the hits of several
    // cases in searchCases().
    static const QList<Product> all{
        {"8690001", "EKMEK 350 GR", "FIRIN", "Taze günlük"},
        {"8690002", "ŞEKER 1 KG", "GIDA", "Toz şeker"},
        {"8690003", "IŞIK AMPUL", "ELEKTRİK", "led"},
        {"8690004", "İNCİR", "MEYVE", "kuru"},
        {"8690005", "Kepekli ekmek", "FIRIN", ""},
        {"8690006", "%50 İNDİRİMLİ ÇAY", "GIDA", "kampanya"},
        {"ab_12", "A_B KALEM", "KIRTASİYE", "mavi"},
    };
    return all;
}

// Stops at the first row that fails, leaving the earlier ones written. The price 12.5 is what
// listReadsRowsFresh() later expects to see as "12,50".
bool addProducts(QSqlDatabase database)
{
    for (const Product &product : sampleProducts()) {
        if (!db::appendRow(database, QStringLiteral("urunler"),
                           {{QStringLiteral("barkod"), product.barkod},
                            {QStringLiteral("urun"), product.urun},
                            {QStringLiteral("grub"), product.grub},
                            {QStringLiteral("aciklama"), product.aciklama},
                            {QStringLiteral("satis"), 12.5}}))
            return false;
    }
    return true;
}

// Hits are positions in the table, not product numbers: each is turned into its number, the rows
// are read from the database, and the names are put out in the order of the hits. A number the
// database no longer holds gives "(yok)", so a stale hit shows up in the comparison instead of
// vanishing.
QStringList names(QSqlDatabase database, const products::ProductTable &table, const std::vector<int> &hits)
{
    std::vector<qint64> numbers;
    for (int hit : hits)
        numbers.push_back(table.number(hit));
    const auto rows = products::readProducts(database, numbers);
    QStringList result;
    for (qint64 number : numbers)
        result << (rows.count(number) ? rows.at(number).urun : QStringLiteral("(yok)"));
    return result;
}

QStringList names(QSqlDatabase database, const products::ProductCatalogue &catalogue, ProductSearchField field,
                  const QString &text)
{
    return names(database, catalogue.table(), catalogue.table().search(field, text));
}

// A database of its own in the folder with the products above.
QSqlDatabase openWithProducts(const QTemporaryDir &dir, const QString &name)
{
    // A failure ends the whole run with qFatal, because QVERIFY returns without a value and cannot
    // be used in a function that returns one.
    QSqlDatabase database = testsupport::openSqlite(dir, name);
    if (!db::schema::create(database, db::schema::Target::Main) || !addProducts(database))
        qFatal("the products could not be written");
    return database;
}

// Products past what an open lists before the index is in.
constexpr int kManyProducts = 300;

// Writes the codes 770 to 77299 with the names ÜRÜN 0 to ÜRÜN 299, committed together. A false
// answer means that a row or the commit failed.
bool addManyProducts(QSqlDatabase database)
{
    db::Transaction transaction(database);
    for (int each = 0; each < kManyProducts; ++each) {
        if (!db::appendRow(database, QStringLiteral("urunler"),
                           {{QStringLiteral("barkod"), QStringLiteral("77%1").arg(each)},
                            {QStringLiteral("urun"), QStringLiteral("ÜRÜN %1").arg(each)}}))
            return false;
    }
    return transaction.commit();
}

// Reads the names through data(), as a view would, so it gives what the model shows at this moment
// and not what the index holds.
QStringList listed(const products::ProductListModel &model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, products::ProductListModel::Name).data().toString();
    return names;
}

bool run(QSqlDatabase database, const QString &sql)
{
    QSqlQuery query(database);
    return db::exec(query, sql);
}

// Products numbered i = first … last on either engine: `rows` names their
// columns and the SELECT of row i ("(barkod, urun) SELECT '77' || i, …").
bool insertNumbered(QSqlDatabase database, bool server, const QString &rows, int first, int last)
{
    // Both forms include `last`: for 0 and 2 they write rows 0, 1 and 2. They part when `first` is
    // above `last`, where generate_series gives no row but the recursive query still gives its
    // starting one. The arg() calls work on the literals alone, so a modulo sign in `rows` is left
    // as it is.
    const QString insert = QStringLiteral("INSERT INTO urunler ") + rows;
    return run(database, server ? insert + QStringLiteral(" FROM generate_series(%1, %2) AS n(i)").arg(first).arg(last)
                                : QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n"
                                                 " WHERE i < %2) ").arg(first).arg(last)
                                      + insert + QStringLiteral(" FROM n"));
}

}  // namespace

// QtTest runs the private slots as tests, and a slot named like a test with _data added fills its
// rows. The functions in the plain private part are not run by themselves; they hold the bodies
// that the SQLite and PostgreSQL slots share.
class tst_productsearch : public QObject {
    Q_OBJECT

private:
    // Fills the rows for both engines, so that a case added here is asked of each. The expected
    // names must stand in the order of sampleProducts().
    void searchCases()
    {
        QTest::addColumn<ProductSearchField>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        const auto row = [](const char *name, ProductSearchField field, const QString &text, const QStringList &expected) {
            QTest::newRow(name) << field << text << expected;
        };
        row("name anywhere, any case", ProductSearchField::Name, "ekm", {"EKMEK 350 GR", "Kepekli ekmek"});
        row("ş finds Ş", ProductSearchField::Name, "şeker", {"ŞEKER 1 KG"});
        row("ı finds I", ProductSearchField::Name, "ışık", {"IŞIK AMPUL"});
        row("i finds İ", ProductSearchField::Name, "incir", {"İNCİR"});
        // In Turkish, i pairs with İ and ı with I, so a plain case-blind comparison would be wrong
        // here. "isik" differs from IŞIK both in its i and in its s.
        row("i does not find I", ProductSearchField::Name, "isik", {});
        // One letter, the first keystroke, is looked up by the letters each
        // product holds; a digit or a sign by its text.
        row("one letter, any case", ProductSearchField::Name, "Ş", {"ŞEKER 1 KG", "IŞIK AMPUL"});
        row("one letter i, not I", ProductSearchField::Name, "i", {"İNCİR", "Kepekli ekmek", "%50 İNDİRİMLİ ÇAY"});
        row("one letter ı, not i", ProductSearchField::Name, "ı", {"IŞIK AMPUL"});
        // FIRIN, GIDA and KIRTASİYE hold an I, which gives five products. ELEKTRİK has only the
        // dotted İ and MEYVE has neither, so the lamp and the fig stay out.
        row("one letter of a group", ProductSearchField::Group, "ı",
            {"EKMEK 350 GR", "ŞEKER 1 KG", "Kepekli ekmek", "%50 İNDİRİMLİ ÇAY", "A_B KALEM"});
        row("one letter of none", ProductSearchField::Name, "q", {});
        // Found in the 350 of the first name and the 50 of the sixth; the digit need not begin a
        // word.
        row("one digit", ProductSearchField::Name, "5", {"EKMEK 350 GR", "%50 İNDİRİMLİ ÇAY"});
        // Taken as an SQL LIKE pattern, this sign would match all seven products; only the one
        // that has it in its name may be listed.
        row("percent is a letter", ProductSearchField::Name, "%", {"%50 İNDİRİMLİ ÇAY"});
        row("underscore is a letter", ProductSearchField::Name, "a_b", {"A_B KALEM"});
        row("quote is a letter", ProductSearchField::Name, "' OR 1=1 --", {});
        // Built from the samples themselves, so a product added there is expected here without a
        // change.
        row("empty lists all", ProductSearchField::Name, "", [] {
            QStringList all;
            for (const Product &product : sampleProducts())
                all << product.urun;
            return all;
        }());
        row("barcode", ProductSearchField::Barcode, "8690002", {"ŞEKER 1 KG"});
        // Letters in a code are matched without regard to case too: the stored code is ab_12.
        row("barcode letters", ProductSearchField::Barcode, "AB_", {"A_B KALEM"});
        row("group", ProductSearchField::Group, "elektrik", {"IŞIK AMPUL"});
        row("group in many rows", ProductSearchField::Group, "fırın", {"EKMEK 350 GR", "Kepekli ekmek"});
        // The hit comes from "Toz şeker" in the description, so here it is the stored text that is
        // in small letters and the typed one in capitals.
        row("description", ProductSearchField::Description, "ŞEKER", {"ŞEKER 1 KG"});
        row("description of none", ProductSearchField::Description, "yok", {});
    }

    // Uses a catalogue of its own, so no index left by another test can answer. The search follows
    // refresh() directly, with no event loop in between: the table must be complete when refresh()
    // returns.
    void checkSearch(QSqlDatabase database)
    {
        QFETCH(ProductSearchField, field);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        products::ProductCatalogue catalogue;
        QString error;
        QVERIFY2(catalogue.refresh(database, &error), qPrintable(error));
        QCOMPARE(names(database, catalogue, field, text), expected);
    }

    // Opened at once after sign-in, while the index is still being read:
    // the list shows the first products without waiting, the same as the
    // whole index lists first; a search typed meanwhile lists at once the
    // top of what the whole index finds, and all of it when the index is in;
    // the index in, every product is listed.
    void checkListBeforeTheIndexIsIn(QSqlDatabase database)
    {
        QVERIFY(addManyProducts(database));
        const int total = static_cast<int>(sampleProducts().size()) + kManyProducts;
        // The model is given no catalogue, so the spy and the calls to forget() must go to the
        // shared one it reads from.
        auto &catalogue = products::ProductCatalogue::shared();
        QSignalSpy reindexed(&catalogue, &products::ProductCatalogue::reindexed);

        // Without this an index kept from an earlier load could serve at once, and the state
        // before the read would not be tested.
        catalogue.forget();
        products::ProductListModel model;
        QString error;
        QVERIFY2(model.load(database, &error), qPrintable(error));
        // The total is 307, the 7 samples and the 300 added. An empty list would mean that the
        // open had to wait for the index, a full one that it did not begin with the first products
        // only.
        QVERIFY(model.rowCount() > 0 && model.rowCount() < total);
        const QStringList first = listed(model);
        model.search(ProductSearchField::Name, QStringLiteral("ürün 29"));
        // Eleven names match "ürün 29": number 29 itself and 290 to 299. ÜRÜN 129 does not, since
        // the space must come right before the 29.
        QStringList expected{"ÜRÜN 29"};
        for (int each = 290; each < 300; ++each)
            expected << QStringLiteral("ÜRÜN %1").arg(each);
        // Only the first hit while the read goes on; all of them when it
        // ended first.
        const QStringList atOnce = listed(model);
        QVERIFY2(atOnce == expected.mid(0, 1) || atOnce == expected, qPrintable(atOnce.join(u'|')));
        // Runs the event loop until the list has all the hits, or fails at the time limit. The
        // search is not typed again: the model has to fill in the rest by itself.
        QTRY_COMPARE(listed(model), expected);

        // The same open once more, this time with no search typed. The list must come back as it
        // first was, which also shows that load() does not keep the search made before it.
        catalogue.forget();
        QVERIFY(model.load(database));
        QCOMPARE(listed(model), first);
        // Waits for a signal sent from now on, so the one from the first half of the test cannot
        // satisfy it.
        QVERIFY(reindexed.wait());
        QCOMPARE(model.rowCount(), total);
        // The rows already on view must stay at the top when the rest comes in, or the list would
        // jump under the user.
        QCOMPARE(listed(model).mid(0, first.size()), first);
    }

private slots:
    // No read of the shared table outlives its test (nor the application).
    void cleanup() { products::ProductCatalogue::shared().forget(); }

    void listBeforeTheIndexIsInOnSqlite()
    {
        QTemporaryDir dir;
        QSqlDatabase database = openWithProducts(dir, QStringLiteral("first"));
        checkListBeforeTheIndexIsIn(database);
        // cleanup() runs only after this function has returned, when the folder of the database is
        // already gone. The shared read is therefore dropped here, before the connection is
        // closed.
        products::ProductCatalogue::shared().forget();
        database.close();
    }

    void listBeforeTheIndexIsInOnPostgres()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL");
        QSqlDatabase database = pg.open(QStringLiteral("first"));
        QVERIFY(db::schema::create(database, db::schema::Target::Main));
        QVERIFY(addProducts(database));
        checkListBeforeTheIndexIsIn(database);
        products::ProductCatalogue::shared().forget();
        database.close();
    }

    // A large index is read in ranges of product numbers at once, each on a
    // connection of its own: every product once, in order, found as the
    // table holds it, numbers with gaps too.
    void largeIndexReadInParts_data()
    {
        // One body serves both engines, and this flag chooses where the database comes from. A
        // failure is reported under the name of the row.
        QTest::addColumn<bool>("server");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void largeIndexReadInParts()
    {
        QFETCH(bool, server);
        QTemporaryDir dir;
        testsupport::PgDatabase pg;
        if (server)
            DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL");
        // openWithProducts() has already made the schema and the samples for SQLite; a PostgreSQL
        // database still needs both, which the next step adds. The folder and the server object
        // are declared first so that they outlive the connection.
        QSqlDatabase database = server ? pg.open(QStringLiteral("large")) : openWithProducts(dir, QStringLiteral("large"));
        if (server)
            QVERIFY(db::schema::create(database, db::schema::Target::Main) && addProducts(database));
        constexpr int kLarge = 60000;
        QVERIFY(insertNumbered(database, server, QStringLiteral("(barkod, urun) SELECT '77' || i, 'ÜRÜN ' || i"), 0,
                               kLarge - 1));
        // Takes one number out of every thousand, so ranges of numbers do not hold equal counts of
        // products, and a position cannot be worked out from a number.
        QVERIFY(run(database, QStringLiteral("DELETE FROM urunler WHERE no % 1000 = 3")));
        products::ProductCatalogue catalogue;
        // Starts the read and then waits for its end. No event loop runs in between, so the table
        // has to be in place by the time finishReload() returns.
        catalogue.reloadInBackground(database);
        catalogue.finishReload();
        // Compared place by place with the numbers in order: a product read twice, left out or out
        // of order where two ranges meet would shift the places after it. The equal sizes also
        // keep number() within the table.
        const QList<QVariantList> numbers = testsupport::rows(QStringLiteral("SELECT no FROM urunler ORDER BY no"), {}, database);
        QCOMPARE(catalogue.table().size(), numbers.size());
        for (int each = 0; each < numbers.size(); ++each)
            QCOMPARE(catalogue.table().number(each), numbers[each].first().toLongLong());
        // The highest of the added names, so the end of the last range is reached; no other name
        // holds 59999.
        QCOMPARE(names(database, catalogue, ProductSearchField::Name, QStringLiteral("ürün 59999")), QStringList{"ÜRÜN 59999"});
        QCOMPARE(names(database, catalogue, ProductSearchField::Name, QStringLiteral("şeker")), QStringList{"ŞEKER 1 KG"});
        database.close();
    }

    // A table read in ranges side by side finds what one read whole finds,
    // across its segments (searched side by side when large); read again
    // after a text changed in place, it finds the change and keeps every
    // column of every range that did not change: one copy in memory.
    void tableReadAgainKeepsWhatDidNotChange_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void tableReadAgainKeepsWhatDidNotChange()
    {
        QFETCH(bool, server);
        QTemporaryDir dir;
        testsupport::PgDatabase pg;
        if (server)
            DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL");
        QSqlDatabase database = server ? pg.open(QStringLiteral("again")) : openWithProducts(dir, QStringLiteral("again"));
        if (server)
            QVERIFY(db::schema::create(database, db::schema::Target::Main) && addProducts(database));
        constexpr int kLarge = 100000;
        // Gives groups GRUP 0 to GRUP 39, and a description to one row in three, so that searches
        // by group and description have many hits spread over the whole table and empty texts in
        // between.
        const QString rows = QStringLiteral(" (barkod, urun, grub, aciklama) SELECT '77' || i, 'ÜRÜN ' || i,"
                                            " 'GRUP ' || (i % 40), CASE WHEN i % 3 = 0 THEN 'şeker' ELSE '' END");
        QVERIFY(insertNumbered(database, server, rows, 0, kLarge - 1));
        QString error;
        // The table read in one piece is the measure; the one read in parts must give the same
        // hits at the same positions.
        const auto whole = products::ProductTable::read(database, &error);
        QVERIFY2(whole, qPrintable(error));
        // Takes the name of the connection, not the connection: Qt lets a connection be used only
        // in the thread that made it. The null pointer says that there is no earlier table to keep
        // columns from.
        const auto parts = products::ProductTable::readInParts(database.connectionName(), nullptr, std::nullopt, {}, &error);
        QVERIFY2(parts, qPrintable(error));
        QCOMPARE(parts->size(), whole->size());
        // An empty text finds each product, so this is the full list of positions. searchAmong()
        // given all of them has to find exactly what search() finds. The positions come from
        // `whole` but are used on `parts`, which works only because both hold the same products in
        // the same order.
        const std::vector<int> all = whole->search(ProductSearchField::Name, QString());
        for (const auto &[field, text] : std::vector<std::pair<ProductSearchField, QString>>{
                 {ProductSearchField::Name, "e"}, {ProductSearchField::Name, "ekmek"}, {ProductSearchField::Name, "ü"},
                 {ProductSearchField::Name, "ürün 9999"}, {ProductSearchField::Group, "ı"},
                 {ProductSearchField::Group, "grup 7"}, {ProductSearchField::Description, "ŞEKER"},
                 {ProductSearchField::Barcode, "869"}, {ProductSearchField::Name, "yok"}}) {
            const std::vector<int> hits = whole->search(field, text);
            QCOMPARE(parts->search(field, text), hits);
            QCOMPARE(parts->searchAmong(field, text, all), hits);
        }
        // A sample of 101 positions out of 100007. The step does not divide evenly into round
        // sizes, so the samples fall at different places within the ranges.
        for (int each = 0; each < whole->size(); each += 997)
            QCOMPARE(parts->number(each), whole->number(each));

        // Code 7750000 belongs to row 50000, so one name in the middle of the table changes and no
        // code or number does.
        QVERIFY(run(database, QStringLiteral("UPDATE urunler SET urun = 'KURU İNCİR' WHERE barkod = '7750000'")));
        // `parts` is passed as the earlier table, whose columns are to be kept where the new read
        // finds the same texts.
        const auto again = products::ProductTable::readInParts(database.connectionName(), parts, std::nullopt, {}, &error);
        QVERIFY2(again, qPrintable(error));
        QCOMPARE(names(database, *again, again->search(ProductSearchField::Name, QStringLiteral("kuru incir"))),
                 QStringList{"KURU İNCİR"});
        QVERIFY(again->sameProductsAs(*parts));
        const grid::SharedRows before = parts->rows();
        const grid::SharedRows after = again->rows();
        const size_t segments = after.columns[products::productlist::Name].size();
        // With a single segment, the loop below could not tell a kept column from one that was
        // read anew.
        QVERIFY(segments > 1);
        QCOMPARE(before.columns[products::productlist::Name].size(), segments);
        // Compared without following the pointer: the new table has to share the very same order,
        // which it can because no code changed.
        QCOMPARE(after.order, before.order);
        int namesRead = 0;
        for (size_t segment = 0; segment < segments; ++segment) {
            QCOMPARE(after.columns[products::productlist::Barcode][segment], before.columns[products::productlist::Barcode][segment]);
            QCOMPARE(after.columns[products::productlist::Group][segment], before.columns[products::productlist::Group][segment]);
            namesRead += after.columns[products::productlist::Name][segment] != before.columns[products::productlist::Name][segment];
        }
        // Exactly one segment may differ in its names. None would mean that the change was missed,
        // more that columns without a change were not kept.
        QCOMPARE(namesRead, 1);
        database.close();
    }

    void searchesOnSqlite_data() { searchCases(); }
    void searchesOnSqlite()
    {
        QTemporaryDir dir;
        QSqlDatabase database = openWithProducts(dir, QStringLiteral("search"));
        checkSearch(database);
        database.close();
    }

    void searchesOnPostgres_data() { searchCases(); }
    void searchesOnPostgres()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL");
        QSqlDatabase database = pg.open(QStringLiteral("search"));
        QVERIFY(db::schema::create(database, db::schema::Target::Main));
        QVERIFY(addProducts(database));
        checkSearch(database);
        database.close();
    }

    // The index is kept between opens and follows the table by the write
    // stamps: each open puts in what was added, written in place, removed,
    // or removed and added again since, without a read of the whole table;
    // an open after nothing changed keeps the very same table.
    void indexFollowsTheTable_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void indexFollowsTheTable()
    {
        QFETCH(bool, server);
        QTemporaryDir dir;
        testsupport::PgDatabase pg;
        if (server)
            DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL");
        QSqlDatabase database = server ? pg.open(QStringLiteral("follow")) : openWithProducts(dir, QStringLiteral("follow"));
        if (server)
            QVERIFY(db::schema::create(database, db::schema::Target::Main) && addProducts(database));
        products::ProductCatalogue catalogue;
        QVERIFY(catalogue.refresh(database));
        QCOMPARE(catalogue.table().size(), static_cast<int>(sampleProducts().size()));
        // Kept only to compare addresses. With nothing written in between, prepare() must leave
        // the table where it is, not replace it with an equal one.
        const products::ProductTable *unchanged = &catalogue.table();
        QCOMPARE(catalogue.prepare(database), products::ProductCatalogue::Standing::Ready);
        QCOMPARE(&catalogue.table(), unchanged);

        // Leaves the number to the database, so a product added this way comes after the ones
        // already held.
        const auto add = [&](const QString &code, const QString &name) {
            return db::appendRow(database, QStringLiteral("urunler"),
                                 {{QStringLiteral("barkod"), code}, {QStringLiteral("urun"), name}});
        };
        // One write and the search that shows its effect. The steps run in order on the same
        // table, and each expected list counts on the writes of the steps before it.
        struct Step {
            const char *what;
            std::function<bool()> write;
            QString search;
            QStringList found;
        };
        const std::vector<Step> steps{
            {"added", [&] { return add("8690009", "ÇİKOLATA"); }, "çikolata", {"ÇİKOLATA"}},
            {"written in place",
             [&] { return run(database, "UPDATE urunler SET urun = 'KURU İNCİR' WHERE barkod = '8690004'"); },
             "incir", {"KURU İNCİR"}},
            {"removed", [&] { return run(database, "DELETE FROM urunler WHERE barkod = '8690002'"); }, "şeker", {}},
            {"removed and added", [&] {
                 // One product goes and one comes between two opens, so the count stays at 7. The
                 // change can be seen only by looking at the products, not by comparing sizes.
                 return run(database, "DELETE FROM urunler WHERE barkod = '8690001'") && add("8690010", "LOKUM");
             }, "ekmek", {"Kepekli ekmek"}},
            {"added again", [&] { return add("8690001", "EKMEK 350 GR"); }, "ekmek", {"Kepekli ekmek", "EKMEK 350 GR"}},
            // On the server a write begun before the removal holds the
            // smaller stamp, though it came last.
            {"added again under its number by a write begun before the removal", [&] {
                 // Read before the removal, since the row is put back under this very number.
                 const QVariant no = testsupport::rows("SELECT no FROM urunler WHERE barkod = '8690003'", {}, database)
                                         .value(0).value(0);
                 const platform::ScopedConnection older = testsupport::openAnother(database, server ? &pg : nullptr);
                 QSqlDatabase other = older.database();
                 // On PostgreSQL, beginning a transaction does not yet give it an id;
                 // txid_current() makes it take one, which is thus smaller than that of the
                 // removal to come. SQLite needs no such step, and its plain begin takes no lock,
                 // so the removal on the first connection can go through.
                 return other.transaction() && (!server || run(other, "SELECT txid_current()"))
                        && run(database, "DELETE FROM urunler WHERE barkod = '8690003'")
                        && db::appendRow(other, QStringLiteral("urunler"),
                                         {{QStringLiteral("no"), no}, {QStringLiteral("barkod"), QStringLiteral("8690003")},
                                          {QStringLiteral("urun"), QStringLiteral("IŞIK AMPUL")}})
                        && other.commit();
             }, "ampul", {"IŞIK AMPUL"}},
        };
        // Each step must be taken in by prepare() itself: Ready with no read of the whole table
        // started. The search then shows that the write reached the index.
        for (const Step &step : steps) {
            QVERIFY2(step.write(), step.what);
            QCOMPARE(catalogue.prepare(database), products::ProductCatalogue::Standing::Ready);
            QVERIFY2(!catalogue.isReloading(), step.what);
            QCOMPARE(names(database, catalogue, ProductSearchField::Name, step.search), step.found);
        }
        // After all the steps, the table has to match the database number by number, which also
        // shows a leftover or doubled product that no search above would list.
        const QList<QVariantList> numbers = testsupport::rows(QStringLiteral("SELECT no FROM urunler ORDER BY no"), {}, database);
        QCOMPARE(catalogue.table().size(), numbers.size());
        for (int each = 0; each < numbers.size(); ++each)
            QCOMPARE(catalogue.table().number(each), numbers[each].first().toLongLong());

        // Many written at once (an import at another till): the open keeps
        // the table in hand serving and reads the whole table meanwhile.
        constexpr int kImported = 2500;
        QVERIFY(insertNumbered(database, server, QStringLiteral("(barkod, urun) SELECT '77' || i, 'ÜRÜN ' || i"), 1,
                               kImported));
        // Taken from the index before it is told of the import, so it does not count the 2500 new
        // rows.
        const int before = catalogue.table().size();
        // Set up before prepare() starts the read, so that the signal cannot be missed.
        QSignalSpy reindexed(&catalogue, &products::ProductCatalogue::reindexed);
        QCOMPARE(catalogue.prepare(database), products::ProductCatalogue::Standing::Ready);
        QCOMPARE(catalogue.table().size(), before);
        // The new table is taken in only while the event loop runs here, which is why the size
        // checked just before could still be the old one.
        QVERIFY(reindexed.wait());
        QCOMPARE(catalogue.table().size(), before + kImported);
        database.close();
    }

    // A whole read in the background is brought up, when it is in, to what
    // was written while it ran: a product written at once after it began
    // is in the table it gives.
    void backgroundReadTakesWhatWasWrittenMeanwhile_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void backgroundReadTakesWhatWasWrittenMeanwhile()
    {
        QFETCH(bool, server);
        QTemporaryDir dir;
        testsupport::PgDatabase pg;
        if (server)
            DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL");
        QSqlDatabase database = server ? pg.open(QStringLiteral("meanwhile")) : openWithProducts(dir, QStringLiteral("meanwhile"));
        if (server)
            QVERIFY(db::schema::create(database, db::schema::Target::Main) && addProducts(database));
        QVERIFY(addManyProducts(database));
        products::ProductCatalogue catalogue;
        // Whether the read is over or still going when the two writes below are made depends on
        // timing; the result must be the same in both cases.
        catalogue.reloadInBackground(database);
        QVERIFY(run(database, QStringLiteral("UPDATE urunler SET urun = 'KURU İNCİR' WHERE barkod = '8690004'")));
        QVERIFY(run(database, QStringLiteral("DELETE FROM urunler WHERE barkod = '8690002'")));
        catalogue.finishReload();
        QCOMPARE(names(database, catalogue, ProductSearchField::Name, QStringLiteral("incir")), QStringList{"KURU İNCİR"});
        // 7 samples and 300 more, less the one removed, make 306. The renamed product must not be
        // counted twice.
        QCOMPARE(catalogue.table().size(), static_cast<int>(sampleProducts().size()) + kManyProducts - 1);
        database.close();
    }

    // Changes put into a large table (several segments) give what a whole
    // read gives: the same products in the same order, by number and by
    // code, found alike; a segment none of whose products changed keeps
    // its columns.
    void changesPutInMatchAWholeRead_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void changesPutInMatchAWholeRead()
    {
        QFETCH(bool, server);
        QTemporaryDir dir;
        testsupport::PgDatabase pg;
        if (server)
            DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL");
        QSqlDatabase database = server ? pg.open(QStringLiteral("changes")) : openWithProducts(dir, QStringLiteral("changes"));
        if (server)
            QVERIFY(db::schema::create(database, db::schema::Target::Main) && addProducts(database));
        constexpr int kLarge = 100000;
        // 7919 shares no factor with 100000, so each code from 0 to 99999 is given once but far
        // from the order of the numbers: row 1 gets 777919 and row 2 gets 7715838. Order by code
        // and order by number thus differ. The largest product, 791892081, still fits in 32 bits.
        const QString rows = QStringLiteral(" (barkod, urun, grub) SELECT '77' || (i * 7919 % %1), 'ÜRÜN ' || i,"
                                            " 'GRUP ' || (i % 40)").arg(kLarge);
        QVERIFY(insertNumbered(database, server, rows, 0, kLarge - 1));
        // Leaves gaps in the lower half only, at 5, 1005 and so on up to 49005. One of them, 1005,
        // is filled again below.
        QVERIFY(run(database, QStringLiteral("DELETE FROM urunler WHERE no % 1000 = 5 AND no < 50000")));
        QString error;
        const auto held = products::ProductTable::read(database, &error);
        QVERIFY2(held, qPrintable(error));
        // At least three segments are needed, so that the last but one, compared at the end, is
        // not also the first, where the rows written in place lie.
        QVERIFY(held->rows().columns[products::productlist::Name].size() > 2);

        for (const QString &sql : {
                 // Written in place, a name and a code, in the first segment.
                 QStringLiteral("UPDATE urunler SET urun = 'KURU İNCİR' WHERE no = 100"),
                 QStringLiteral("UPDATE urunler SET barkod = '0001' WHERE no = 200"),
                 // Removed, and added between numbers held (a number taken back).
                 QStringLiteral("DELETE FROM urunler WHERE no = 40001"),
                 QStringLiteral("INSERT INTO urunler (no, barkod, urun) VALUES (1005, '8800', 'ARA ÜRÜN')"),
                 // Added above every number.
                 QStringLiteral("INSERT INTO urunler (barkod, urun) VALUES ('8690050', 'SON ÜRÜN')"),
                 QStringLiteral("INSERT INTO urunler (barkod, urun) VALUES ('0000', 'EN BAŞTA')")}) {
            QVERIFY2(run(database, sql), qPrintable(sql));
        }
        // A statement that stamps its own row, as a long write does.
        const std::optional<db::Bound> own = db::stamp::own(database, &error);
        QVERIFY2(own, qPrintable(error));
        QSqlQuery stamped(database);
        QVERIFY(db::exec(stamped, QStringLiteral("UPDATE urunler SET urun = 'KENDİ DAMGALI', damga = %1 WHERE no = 300").arg(own->sql),
                         own->values, &error));
        // Gives a new table and leaves `held` as it was, so the two can be compared below.
        const auto changed = products::ProductTable::withChanges(held, database, std::nullopt, &error);
        QVERIFY2(changed, qPrintable(error));
        const auto whole = products::ProductTable::read(database, &error);
        QVERIFY2(whole, qPrintable(error));
        QCOMPARE(changed->size(), whole->size());
        for (int each = 0; each < whole->size(); ++each)
            QCOMPARE(changed->number(each), whole->number(each));
        // Here the contents are compared, as the two tables were built apart. Code 0000 was added
        // last and has the highest number, yet it stands first by code, so new and rewritten codes
        // must be sorted in and not put at the end.
        QCOMPARE(*changed->rows().order, *whole->rows().order);
        for (const auto &[field, text] : std::vector<std::pair<ProductSearchField, QString>>{
                 {ProductSearchField::Name, "incir"}, {ProductSearchField::Name, "ürün"}, {ProductSearchField::Name, "kendi"},
                 {ProductSearchField::Barcode, "000"}, {ProductSearchField::Group, "grup 7"}})
            QCOMPARE(changed->search(field, text), whole->search(field, text));
        const grid::SharedRows before = held->rows();
        const grid::SharedRows after = changed->rows();
        const size_t last = before.columns[products::productlist::Name].size() - 1;
        // Holds only while the changes fall into other segments: the rows written in place lie at
        // the start and the added ones at the end. Should another segment size put number 40001
        // into this one, the comparison would fail though the table is right.
        QCOMPARE(after.columns[products::productlist::Name][last - 1], before.columns[products::productlist::Name][last - 1]);
        database.close();
    }

    // The list shows what the table holds when the rows come into sight,
    // though the index was kept: a price or stock changed after the index
    // was read is not shown stale, and a product gone is no pick.
    void listReadsRowsFresh()
    {
        QTemporaryDir dir;
        QSqlDatabase database = openWithProducts(dir, QStringLiteral("fresh"));
        products::ProductListModel model;
        QVERIFY(model.load(database));
        model.search(ProductSearchField::Barcode, QStringLiteral("8690002"));
        // The stored 12.5 is shown with a decimal comma and two places.
        QCOMPARE(model.product(0)->satis.text(), QStringLiteral("12,50"));
        // The first open's read in: the next open serves from what it read.
        products::ProductCatalogue::shared().finishReload();

        QVERIFY(run(database, QStringLiteral("UPDATE urunler SET satis = 14.75, stok = 3 WHERE barkod = '8690002'")));
        QVERIFY(model.load(database));
        model.search(ProductSearchField::Barcode, QStringLiteral("8690002"));
        QCOMPARE(model.index(0, products::ProductListModel::Price).data().toString(), QStringLiteral("14,75"));
        QCOMPARE(model.product(0)->stok.text(), QStringLiteral("3"));

        QVERIFY(run(database, QStringLiteral("DELETE FROM urunler WHERE barkod = '8690002'")));
        // No load() comes between the removal and this search, so the index still finds the
        // product while the database no longer has its row.
        model.search(ProductSearchField::Barcode, QStringLiteral("8690002"));
        QCOMPARE(model.rowCount(), 1);  // the index is not read again before the next open
        QCOMPARE(model.product(0), nullptr);
        // Found gone, it is left out of the list once the view is done.
        QTRY_COMPARE(model.rowCount(), 0);
        database.close();
    }

    void listShowsCaptionsOfTheShopType_data()
    {
        QTest::addColumn<settings::TradeCode>("web");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("bookshop") << settings::TradeCode::Bookshop << QStringList{"KİTAP VE YAZARI", "RAF", "YAYIN EVİ"};
        QTest::newRow("clothes") << settings::TradeCode::Clothing << QStringList{"MODEL", "RENK", "BEDEN"};
        QTest::newRow("plain") << settings::TradeCode::Plain << QStringList{"ÜRÜN ADI", "GRUP", "AÇIKLAMA"};
        QTest::newRow("cafe") << settings::TradeCode::Cafe << QStringList{"ÜRÜN ADI", "GRUP", "AÇIKLAMA"};
    }
    // Needs no database: the captions are set on an empty model and read back as headers.
    void listShowsCaptionsOfTheShopType()
    {
        QFETCH(settings::TradeCode, web);
        QFETCH(QStringList, labels);
        products::ProductListModel model;
        model.setCaptions(products::pickerCaptions(web).columns);
        const auto caption = [&](int column) { return model.headerData(column, Qt::Horizontal).toString(); };
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the macro.
        QCOMPARE((QStringList{caption(products::ProductListModel::Name), caption(products::ProductListModel::Group),
                              caption(products::ProductListModel::Description)}),
                 labels);
    }

    void listModelKeepsItsContract()
    {
        QTemporaryDir dir;
        QSqlDatabase database = openWithProducts(dir, QStringLiteral("model"));
        products::ProductListModel model;
        // Attached before the first load, so that it sees the model go from empty to filled and
        // through each later change. A broken rule of the model interface is reported as a failure
        // of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model.load(database));
        // All seven are there at once, without waiting for the index: so few fit into what an open
        // lists first.
        QCOMPARE(model.rowCount(), static_cast<int>(sampleProducts().size()));
        model.search(ProductSearchField::Name, QStringLiteral("ekm"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1, products::ProductListModel::Name).data().toString(), QString("Kepekli ekmek"));
        model.search(ProductSearchField::Barcode, QStringLiteral("yok"));
        QCOMPARE(model.rowCount(), 0);
        // Changes the headers while the list is empty and the tester is still watching.
        model.setCaptions(products::pickerCaptions(settings::TradeCode::Bookshop).columns);
        database.close();
    }
};

// Runs without a GUI but with an application object, whose event loop the waits above need. The
// moc output is included below because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(tst_productsearch)
#include "tst_productsearch.moc"
