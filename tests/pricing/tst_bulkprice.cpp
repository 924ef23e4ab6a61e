#include "core/currentuser.h"
#include "core/db/lockpacer.h"
#include "core/db/longwrite.h"
#include "core/db/longwritetakeback.h"
#include "core/db/schema.h"
#include "core/db/unfinishedwrites.h"
#include "core/db/writenotices.h"
#include "core/db/writeowner.h"
#include "pricing/bulkprice.h"
#include "pricing/history.h"
#include "pricing/priceentry.h"
#include "pricing/productrows.h"
#include "pricing/quickprice.h"
#include "platform/turkishtext.h"
#include "pricingfixture.h"
#include "products/excelimport.h"
#include "products/goodsin.h"
#include "products/pricechange.h"
#include "products/producteditor.h"
#include "products/productlist.h"
#include "products/productrecord.h"
#include "products/quickentry.h"
#include "products/recipes.h"
#include "products/writerules.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <array>

using pricing::PriceMode;
using pricing::bulk::Operation;
using pricing::history::Button;
using namespace pricingfixture;

namespace {

const QDateTime kAt(QDate(2026, 3, 9), QTime(14, 5, 7));

// The writer that the cut-off tests kill: this test program started again
// as another till's (testsupport::startAnotherProgram), with the write in
// its environment.
const QString kWriterKind = QStringLiteral("DALVEX_TEST_KESILEN_TUR");
const QString kWriterRows = QStringLiteral("DALVEX_TEST_KESILEN_SATIR");
// The writes it runs: a price change to 99,00, or a product import that
// sets the price to 99,00, over products 1 … rows.
const QString kPriceWriter = QStringLiteral("fiyat");
const QString kImportWriter = QStringLiteral("aktarim");
// More products than one step writes.
constexpr int kCutOffProducts = 2500;

// The database of one case, on the engine, holding products 1 … count
// (addProducts): `database` and its connection `db`.
class Shop {
public:
    Shop(const QString &engine, int count)
        : m_database(engine, QStringLiteral("dukkan")),
          m_stocked(m_database.isOpen() && (count == 0 || addProducts(m_database.database(), count)))
    {
    }
    testsupport::EngineDatabase &database() { return m_database; }
    bool stocked() const { return m_stocked; }

private:
    testsupport::EngineDatabase m_database;
    bool m_stocked;
};

#define DALVEX_SHOP(engine, count)                                                   \
    Shop shop(engine, count);                                                        \
    DALVEX_REQUIRE_SERVICE(shop.database().isOpen(), shop.database().error());       \
    QVERIFY(shop.stocked());                                                         \
    [[maybe_unused]] testsupport::EngineDatabase &database = shop.database();        \
    [[maybe_unused]] QSqlDatabase db = database.database()

pricing::bulk::Request request(Operation operation, PriceMode mode, const QList<pricing::bulk::Row> &rows)
{
    return {operation, mode, rows, QStringLiteral("not"), QStringLiteral("AYŞE"), kAt};
}

pricing::bulk::Row row(int n, const QString &newPrice)
{
    return {code(n), QStringLiteral("ÜRÜN %1").arg(n), QStringLiteral("GRUP%1").arg(n % 3), Money::fromKurus(999),
            pricing::Repricing::to(*Money::parse(newPrice))};
}

// Product n raised by 10 %, showing the price addProducts gave it.
pricing::bulk::Row raised(int n)
{
    return {code(n), QStringLiteral("ÜRÜN %1").arg(n), QString(), Money::fromKurus(n * 100 + 50),
            pricing::Repricing::by(Quantity::units(10), true)};
}

// Products first … last, each raised.
QList<pricing::bulk::Row> raised(int first, int last)
{
    QList<pricing::bulk::Row> rows;
    for (int n = first; n <= last; ++n)
        rows.append(raised(n));
    return rows;
}

// The rows as the bulk screen holds them once it read their products: each
// with the first product of its code now and its sale price's stamp.
QList<pricing::bulk::Row> asRead(const QSqlDatabase &database, QList<pricing::bulk::Row> rows)
{
    QStringList codes;
    for (const pricing::bulk::Row &row : std::as_const(rows))
        codes << row.barcode;
    QHash<QString, pricing::ProductPrices> found;
    QString error;
    if (!pricing::findFirstProducts(database, codes, &found, &error))
        qWarning() << error;
    for (pricing::bulk::Row &row : rows)
        if (const auto product = found.constFind(row.barcode.trimmed()); product != found.cend())
            row.read = pricing::ReadStamp{product->no, product->satisStamp};
    return rows;
}

// The rows the history screen pushes back for the operation, as the grid
// of the bulk price screen then holds them.
QList<pricing::bulk::Row> pushedBack(const QSqlDatabase &database, const QString &number, Button button,
                                     PriceMode *mode = nullptr)
{
    QList<pricing::history::Detail> details;
    QString error;
    if (!pricing::history::details(database, number, &details, &error))
        qWarning() << error;
    const pricing::history::PushBack pushed =
        pricing::history::pushBack(pricing::history::operation(database, number)->kind, button, details);
    if (mode)
        *mode = pushed.mode;
    QList<pricing::bulk::Row> rows;
    for (const pricing::history::PushedRow &pushedRow : pushed.rows)
        rows.append({pushedRow.barcode, pushedRow.name, pushedRow.group, std::nullopt,
                     pricing::Repricing::to(pushedRow.newPrice)});
    return rows;
}

QStringList prices(const QSqlDatabase &database, const QString &column, int from, int to)
{
    QStringList shown;
    for (int n = from; n <= to; ++n)
        shown << price(database, code(n), column).text();
    return shown;
}

// Makes a write of `column` fail at product 2,300: a change over the
// 2,500 products fails at its last step.
bool failsAtLastStep(const QSqlDatabase &database, const QString &column = QStringLiteral("satis"))
{
    return failWhen(database, "sonadim", "urunler", "UPDATE",
                    QStringLiteral("NEW.barkod = '%1' AND NEW.%2 <> OLD.%2").arg(code(2300), column));
}

// The rows of a change of every one of the 2,500 products to `price`.
QList<pricing::bulk::Row> everyProductTo(const QString &price)
{
    QList<pricing::bulk::Row> rows;
    for (int n = 1; n <= kCutOffProducts; ++n)
        rows.append(row(n, price));
    return rows;
}

// Sets a product's sale price as another till would by `road`: a bulk
// change, the simple editor or the price-change frame of a screen that
// showed `shown`, or an import.
core::Result setPriceBy(const QString &road, QSqlDatabase database, int product, Money shown, const QString &to)
{
    if (road == QLatin1String("bulk"))
        return pricing::bulk::run(database, request(Operation::FixedChange, PriceMode::Sale, {row(product, to)})).result;
    if (road == QLatin1String("simple editor"))
        return pricing::writePrices(database,
                                    {{product, pricing::Repricing::to(*Money::parse(to)), std::nullopt, code(product),
                                      QStringLiteral("ÜRÜN %1").arg(product), shown}},
                                    QStringLiteral("ALİ"))
            .result;
    if (road == QLatin1String("import")) {
        spreadsheet::Sheet sheet;
        sheet.rows.append({code(product), QStringLiteral("ÜRÜN %1").arg(product), 1.0, Money::parse(to)->toDouble(), 0.0});
        return products::excelimport::importProducts(database, sheet).result;
    }
    // A screen whose read of the price is not known by its stamp.
    products::pricechange::Shown screen;
    screen.show(products::pricechange::Price::Sale, shown, std::nullopt);
    return products::pricechange::write(database, code(product), {}, to, {}, {}, screen).result;
}

// A screen of another till opened now on product n, as it reads it; its
// save sets the sale price box to `to` (empty: leaves it as shown) and
// every other box as shown.
std::function<core::Result()> openScreen(const QString &screen, QSqlDatabase database, int n, const QString &to)
{
    const auto typed = [&to](const QString &shown) { return to.isEmpty() ? shown : to; };
    if (screen == QLatin1String("product editor")) {
        products::editor::Form form = products::editor::fromProduct(*products::findByBarcode(database, code(n)));
        form.satisf = typed(form.satisf);
        return [database, form]() mutable { return products::editor::save(database, form).result; };
    }
    if (screen == QLatin1String("quick entry")) {
        products::quickentry::Boxes boxes;
        boxes.code = code(n);
        products::quickentry::lookUp(database, boxes);
        boxes.price = typed(boxes.price);
        return [database, boxes]() mutable { return products::quickentry::save(database, boxes).result; };
    }
    if (screen == QLatin1String("quick entry after a pick")) {
        products::quickentry::Boxes boxes;
        const bool picked =
            products::quickentry::pick(database, boxes, products::findByBarcode(database, code(n))->no);
        // The card and discounted boxes follow the sale price box.
        boxes.price = boxes.cardPrice = boxes.discountedPrice = typed(boxes.price);
        return [database, boxes, picked]() mutable {
            return picked ? products::quickentry::save(database, boxes).result
                          : core::Result::refused(QStringLiteral("picked nothing"));
        };
    }
    if (screen == QLatin1String("product list cell")) {
        const products::Product product = *products::findByBarcode(database, code(n));
        const QString shown = product.satis.plainText();
        return [database, product, price = typed(shown)] {
            return products::productlist::writeCell(database, product.no, products::productlist::Price, price,
                                                    QVariant::fromValue(product.satis))
                .result;
        };
    }
    if (screen == QLatin1String("goods-in")) {
        const products::goodsin::Found found = *products::goodsin::lookUp(database, code(n));
        const products::goodsin::Entry entry{found, found.gelis.plainText(), typed(found.satis.plainText()),
                                             QStringLiteral("1")};
        return [database, entry] { return products::goodsin::save(database, entry, kAt).result; };
    }
    const products::Product product = *products::findByBarcode(database, code(n));
    using products::pricechange::Price;
    const products::pricechange::Shown shown =
        products::pricechange::Shown::of(product, {Price::Cost, Price::Sale, Price::Card});
    return [database, product, shown, price = typed(product.satis.plainText())] {
        return products::pricechange::write(database, product.barkod, product.gelis.plainText(), price,
                                            product.satis2.plainText(), {}, shown)
            .result;
    };
}

// Runs the write of its environment, says "ADIM" once half of it is in
// (for an import: half of its rows applied) and waits to be killed.
int runCutOffWriter()
{
    const platform::ScopedConnection connection = testsupport::openAnotherProgramsDatabase();
    if (!connection.isOpen())
        return 2;
    QSqlDatabase db = connection.database();
    testsupport::signInUser({8});
    const int total = qEnvironmentVariableIntValue(qPrintable(kWriterRows));
    const auto halfThenWait = [](int done, int all) {
        if (done < all && done * 2 >= all)
            testsupport::sayAndWait("ADIM");
    };
    if (qEnvironmentVariable(qPrintable(kWriterKind)) == kImportWriter) {
        spreadsheet::Sheet sheet;
        for (int n = 1; n <= total; ++n)
            sheet.rows.append({code(n), QStringLiteral("ÜRÜN %1").arg(n), 1.0, 99.0, 0.0});
        // Staging counts for the first half of the progress.
        products::excelimport::importProducts(db, sheet, [&halfThenWait](int done, int all) {
            halfThenWait(done < all ? (done - all / 2) * 2 : done, all);
        });
        return 3;
    }
    QList<pricing::bulk::Row> rows;
    for (int n = 1; n <= total; ++n)
        rows.append(row(n, "99"));
    pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows), halfThenWait);
    return 3;
}

// Starts the writer of `kind` over `rows` products on the database, and
// gives it once it said "ADIM"; nothing when it did not.
std::unique_ptr<QProcess> startCutOffWriter(const QSqlDatabase &db, const QString &kind, int rows)
{
    return testsupport::startAnotherProgram(db, {{kWriterKind, kind}, {kWriterRows, QString::number(rows)}}, "ADIM");
}

// The products whose price the writer sets.
int pricedAt99(const QSqlDatabase &db)
{
    return testsupport::rows("SELECT COUNT(*) FROM urunler WHERE satis = 99", {}, db).value(0).value(0).toInt();
}

// Runs the writer of `kind` over `rows` products and kills it halfway: the
// products it left priced, -1 when it did not run.
int leftCutOff(const QSqlDatabase &db, const QString &kind, int rows)
{
    const std::unique_ptr<QProcess> writer = startCutOffWriter(db, kind, rows);
    if (!writer || !testsupport::kill(*writer, db))
        return -1;
    return pricedAt99(db);
}

// The number of products whose price a cut-off write set, read on a
// connection of its own again and again until stop() while another till
// makes the write whole: each count that differs from the one before.
class ChangedRowsWatch {
public:
    explicit ChangedRowsWatch(const testsupport::EngineDatabase &database)
    {
        m_thread.reset(QThread::create([this, &database] {
            const platform::ScopedConnection own = database.openAnother();
            {
                QSqlQuery count(own.database());
                count.prepare(QStringLiteral("SELECT COUNT(*) FROM urunler WHERE satis = 99"));
                while (!m_stop) {
                    if (!count.exec() || !count.next())
                        continue;
                    const int changed = count.value(0).toInt();
                    const QMutexLocker lock(&m_mutex);
                    if (m_seen.isEmpty() || m_seen.last() != changed)
                        m_seen.append(changed);
                    ++m_reads;
                }
            }
        }));
        m_thread->start();
        QTRY_VERIFY(reads() > 0);
    }
    ~ChangedRowsWatch()
    {
        m_stop = true;
        m_thread->wait();
    }

    // The last read seen may have begun before the caller's last change was
    // committed: two more reads make sure one began after it.
    QList<int> stop()
    {
        const int readsBefore = reads();
        (void)QTest::qWaitFor([&] { return reads() >= readsBefore + 2; }, 10000);
        m_stop = true;
        m_thread->wait();
        const QMutexLocker lock(&m_mutex);
        return m_seen;
    }
    int reads()
    {
        const QMutexLocker lock(&m_mutex);
        return m_reads;
    }

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic_bool m_stop = false;
    QMutex m_mutex;
    QList<int> m_seen;
    int m_reads = 0;
};

}  // namespace

class tst_bulkprice : public QObject {
    Q_OBJECT

private slots:
    void init() { testsupport::signInUser({8}); }
    void cleanup() { signin::currentUser().signOut(); }

    void newPrices_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("newPrice");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("raise");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("10 % up") << "12,50" << "" << "10" << true << "13,75" << "";
        QTest::newRow("10 % down") << "12,50" << "" << "10" << false << "11,25" << "";
        QTest::newRow("12,5 % rounds once") << "9,99" << "" << "12,5" << true << "11,24" << "";
        QTest::newRow("100 % down is free") << "12,50" << "" << "100" << false << "0,00" << "";
        QTest::newRow("100,5 % down refused") << "12,50" << "" << "100,5" << false << "" << pricing::kPercentTooMuch;
        QTest::newRow("100 % up") << "12,50" << "" << "100" << true << "25,00" << "";
        QTest::newRow("100,5 % up refused") << "12,50" << "" << "100,5" << true << "" << pricing::kPercentTooMuch;
        QTest::newRow("a point for the comma refused") << "10,00" << "" << "7.50" << true << "" << pricing::kNotANumber;
        QTest::newRow("a price typed wins") << "12,50" << "7,5" << "10" << true << "7,50" << "";
        QTest::newRow("nothing typed") << "12,50" << "" << "" << true << "" << pricing::kNoEntry;
        QTest::newRow("no number") << "12,50" << "" << "1,2,3" << true << "" << pricing::kNotANumber;
        QTest::newRow("a negative base stays refused") << "-2,00" << "" << "10" << true << "" << pricing::kNegativePrice;
    }
    void newPrices()
    {
        QFETCH(QString, base);
        QFETCH(QString, newPrice);
        QFETCH(QString, percent);
        QFETCH(bool, raise);
        QFETCH(QString, result);
        QFETCH(QString, message);
        const pricing::NewPrice made = pricing::newPriceFor(*Money::parse(base), {newPrice, percent, raise});
        QCOMPARE(made.price ? made.price->text() : QString(), result);
        // A figure that does not read is told why under the screen's words.
        QCOMPARE(made.message.section(QLatin1Char('\n'), 0, 0), message);
    }

    void engines_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    // A fixed change writes one price column only, records what it replaced
    // (a code twice in the grid replaces its own first new price; a code no
    // product has is recorded, not priced), and its push-back undoes it.
    void fixedChangesAndTheirUndo_data() { engines_data(); }
    void fixedChangesAndTheirUndo()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 3);
        // A code stored twice: the oldest product of it changes.
        QVERIFY(addProducts(db, 1, 2));
        const auto twice = [&db] {
            return testsupport::rows("SELECT satis FROM urunler WHERE barkod = ? ORDER BY no", {code(2)}, db);
        };
        QList<pricing::bulk::Row> rows{row(1, "5,25"), row(2, "7"), row(1, "6"),
                                        {QStringLiteral("404"), QStringLiteral("YOK"), {}, Money::fromKurus(300),
                                         pricing::Repricing::to(Money::fromKurus(400))}};

        const pricing::WriteAnswer sale = pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows));
        QVERIFY2(sale.result.ok(), qPrintable(sale.result.message()));
        QCOMPARE(sale.number, QStringLiteral("1"));
        QCOMPARE(prices(db, "satis", 1, 3), QStringList({"6,00", "7,00", "3,50"}));
        QCOMPARE(twice(), (QList<QVariantList>{{7.0}, {2.5}}));
        QCOMPARE(prices(db, "satis2", 1, 2), QStringList({"2,00", "4,00"}));
        QCOMPARE(prices(db, "gelis", 1, 2), QStringList({"1,00", "2,00"}));
        QCOMPARE(testsupport::rows("SELECT sirano, barkod, eskifiyati, yenifiyati, grup, degistiren, saat FROM "
                                   "toplufiyatdegisenler ORDER BY no",
                                   {}, db),
                 (QList<QVariantList>{{"1", code(1), "1,50", "5,25", "GRUP1", "AYŞE", "14:05:07"},
                                      {"1", code(2), "2,50", "7,00", "GRUP2", "AYŞE", "14:05:07"},
                                      {"1", code(1), "5,25", "6,00", "GRUP1", "AYŞE", "14:05:07"},
                                      {"1", "404", "3,00", "4,00", "", "AYŞE", "14:05:07"}}));
        QCOMPARE(testsupport::rows("SELECT sirano, islem, urunmiktari, \"Not\" FROM toplufiyatgenel", {}, db),
                 (QList<QVariantList>{{"1", pricing::bulk::kFixedSale, 4, "not"}}));

        // Both buttons take a fixed change back, to the kuruş.
        PriceMode mode = PriceMode::Purchase;
        const pricing::WriteAnswer undone =
            pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, pushedBack(db, "1", Button::Renew, &mode)));
        QVERIFY2(undone.result.ok(), qPrintable(undone.result.message()));
        QCOMPARE(mode, PriceMode::Sale);
        QCOMPARE(undone.number, QStringLiteral("2"));
        QCOMPARE(prices(db, "satis", 1, 3), QStringList({"1,50", "2,50", "3,50"}));
        QCOMPARE(twice(), (QList<QVariantList>{{2.5}, {2.5}}));

        // A cost change: only gelis, recorded as such, undone in the cost mode.
        const pricing::WriteAnswer cost =
            pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Purchase, {row(3, "0,99")}));
        QVERIFY2(cost.result.ok(), qPrintable(cost.result.message()));
        QCOMPARE(price(db, code(3), "gelis").text(), QStringLiteral("0,99"));
        QCOMPARE(price(db, code(3)).text(), QStringLiteral("3,50"));
        QCOMPARE(pricing::history::operation(db, cost.number)->kind, pricing::bulk::kFixedPurchase);
        const QList<pricing::bulk::Row> back = pushedBack(db, cost.number, Button::Finish, &mode);
        QCOMPARE(mode, PriceMode::Purchase);
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, mode, back)).result.ok());
        QCOMPARE(price(db, code(3), "gelis").text(), QStringLiteral("3,00"));
    }

    // A campaign runs, ends with "BİTİR" and "KAMPANYA BİTİŞİ", runs again
    // with "YENİLE"; the end's push-back brings the campaign prices back; a
    // saved list changes nothing and is applied later.
    void campaignsAndSavedLists_data() { engines_data(); }
    void campaignsAndSavedLists()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 2);
        const QStringList before{"1,50", "2,50"};
        const QStringList campaign{"1,00", "2,00"};

        const pricing::WriteAnswer start =
            pricing::bulk::run(db, request(Operation::CampaignStart, PriceMode::Sale, {row(1, "1"), row(2, "2")}));
        QVERIFY2(start.result.ok(), qPrintable(start.result.message()));
        QCOMPARE(prices(db, "satis", 1, 2), campaign);

        const pricing::WriteAnswer end = pricing::bulk::run(
            db, request(Operation::CampaignEnd, PriceMode::Sale, pushedBack(db, start.number, Button::Finish)));
        QVERIFY(end.result.ok());
        QCOMPARE(prices(db, "satis", 1, 2), before);
        QCOMPARE(testsupport::rows("SELECT eskifiyati FROM toplufiyatdegisenler WHERE sirano = ? ORDER BY no",
                                   {end.number}, db),
                 (QList<QVariantList>{{"1,00"}, {"2,00"}}));

        QVERIFY(pricing::bulk::run(
                    db, request(Operation::CampaignStart, PriceMode::Sale, pushedBack(db, start.number, Button::Renew)))
                    .result.ok());
        QCOMPARE(prices(db, "satis", 1, 2), campaign);
        QVERIFY(pricing::bulk::run(db, request(Operation::CampaignEnd, PriceMode::Sale,
                                               pushedBack(db, start.number, Button::Finish)))
                    .result.ok());
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale,
                                               pushedBack(db, end.number, Button::Finish)))
                    .result.ok());
        QCOMPARE(prices(db, "satis", 1, 2), campaign);

        const pricing::WriteAnswer saved =
            pricing::bulk::run(db, request(Operation::SaveList, PriceMode::Sale, {row(1, "9"), row(2, "8")}));
        QVERIFY(saved.result.ok());
        QCOMPARE(prices(db, "satis", 1, 2), campaign);
        QCOMPARE(pricing::history::operation(db, saved.number)->kind, pricing::bulk::kSavedList);
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale,
                                               pushedBack(db, saved.number, Button::Finish)))
                    .result.ok());
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"9,00", "8,00"}));
    }

    // A percentage changes the price stored when the write runs, not the
    // one the screen showed: a code twice is changed again from its first
    // new price; a price written elsewhere since the screen read it is told,
    // even written as it stood; the plain writes
    // set the three sale prices from `satis`; a price that would fall below
    // zero refuses the whole write.
    void pricesAreMadeFromThePriceStored_data() { engines_data(); }
    void pricesAreMadeFromThePriceStored()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 3);
        const pricing::Repricing up10 = pricing::Repricing::by(Quantity::units(10), true);
        const auto percentRow = [&](int n, const char *shown) {
            return pricing::bulk::Row{code(n), QStringLiteral("ÜRÜN %1").arg(n), QString(), *Money::parse(shown), up10};
        };

        const QList<pricing::bulk::Row> rows =
            asRead(db, {percentRow(1, "1,50"), percentRow(2, "1,00"), percentRow(1, "1,50")});
        // Another till writes product 2's price as it stands: a write all the same.
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE urunler SET satis = 2.5 WHERE barkod = '%1'").arg(code(2))));
        const pricing::WriteAnswer bulk = pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows));
        QVERIFY2(bulk.result.ok(), qPrintable(bulk.result.message()));
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"1,82", "2,75"}));
        QCOMPARE(testsupport::rows("SELECT barkod, eskifiyati, yenifiyati FROM toplufiyatdegisenler ORDER BY no", {}, db),
                 (QList<QVariantList>{{code(1), "1,50", "1,65"}, {code(2), "2,50", "2,75"}, {code(1), "1,65", "1,82"}}));
        QCOMPARE(bulk.moved.size(), 1);
        QCOMPARE(bulk.moved[0].barcode, code(2));
        QCOMPARE(bulk.moved[0].shown.text(), QStringLiteral("1,00"));
        QCOMPARE(bulk.moved[0].stored.text(), QStringLiteral("2,50"));
        QVERIFY(pricing::movedNotice(bulk.moved).contains(code(2) + " ÜRÜN 2: ekranda 1,00, kayıtlı 2,50"));

        pricing::PriceChange lower;
        lower.no = 3;
        lower.sale = pricing::Repricing::by(Quantity::units(50), false);
        lower.shownSale = Money::fromKurus(350);
        lower.saleStamp = asRead(db, {raised(3)}).constFirst().read->stamp;
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE urunler SET satis = 3.5 WHERE barkod = '%1'").arg(code(3))));
        const pricing::WriteAnswer plain = pricing::writePrices(db, {lower}, QStringLiteral("AYŞE"));
        QVERIFY2(plain.result.ok(), qPrintable(plain.result.message()));
        QCOMPARE(plain.moved.size(), 1);
        QCOMPARE(plain.moved[0].stored.text(), QStringLiteral("3,50"));
        for (const char *column : {"satis", "satis2", "satis3"})
            QCOMPARE(price(db, code(3), column).text(), QStringLiteral("1,75"));

        QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE urunler SET satis = -2 WHERE barkod = '%1'").arg(code(1))));
        const pricing::WriteAnswer negative = pricing::bulk::run(
            db, request(Operation::FixedChange, PriceMode::Sale, {percentRow(2, "2,75"), percentRow(1, "1,82")}));
        QCOMPARE(negative.result.message(), pricing::kNotWritten + QLatin1Char('\n') + pricing::kNegativeFor.arg(code(1)));
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"-2,00", "2,75"}));
        lower.no = 1;
        lower.barcode = code(1);
        QVERIFY(pricing::writePrices(db, {lower}, QStringLiteral("AYŞE")).result.hasFailed());
        QCOMPARE(prices(db, "satis2", 1, 1), QStringList({"2,00"}));
    }

    // Over several steps each price is made from the one its row holds when
    // its step writes it, whatever another till did between two steps, and
    // a write that fails later takes back exactly what the steps wrote.
    void laterStepsWriteFromThePriceTheirRowHolds_data() { engines_data(); }
    void laterStepsWriteFromThePriceTheirRowHolds()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 0);
        constexpr int kProducts = 3500;
        QVERIFY(addProducts(db, kProducts));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("INSERT INTO urunler (barkod, urun, satis) VALUES ('ÇİĞ KÖFTE 1', 'KÖFTE', 20)")));
        const pricing::Repricing up10 = pricing::Repricing::by(Quantity::units(10), true);
        QList<pricing::bulk::Row> rows = raised(1, kProducts);
        // Into the third step, whose products the first read.
        const QList<pricing::bulk::Row> more{
            {code(500), QStringLiteral("ÜRÜN 500"), QString(), std::nullopt, up10},
            {QStringLiteral("  ÇİĞ KÖFTE 1 "), QStringLiteral("KÖFTE"), QString(), Money::fromKurus(2000), up10},
            {QStringLiteral("YENİ ÜRÜN"), QStringLiteral("YENİ"), QString(), Money::fromKurus(400), up10}};
        // As read before the first step: no product had the new code yet.
        rows = asRead(db, rows.mid(0, 2100) + more + rows.mid(2100));
        // What another till does once the first step is in.
        const QStringList meanwhile{
            QStringLiteral("UPDATE urunler SET satis = 10 WHERE barkod = '%1'").arg(code(2500)),
            QStringLiteral("UPDATE urunler SET barkod = 'BAŞKA' WHERE barkod = '%1'").arg(code(2600)),
            QStringLiteral("INSERT INTO urunler (barkod, urun, satis) VALUES ('YENİ ÜRÜN', 'YENİ', 5)")};
        const platform::ScopedConnection another = database.openAnother();
        bool done = false;
        const pricing::WriteAnswer answer =
            pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows), [&](int written, int) {
                if (written == 1000 && !std::exchange(done, true))
                    for (const QString &sql : meanwhile)
                        QVERIFY2(QSqlQuery(another.database()).exec(sql), qPrintable(sql));
            });
        QVERIFY2(answer.result.ok(), qPrintable(answer.result.message()));

        // code: the history rows of the code (old, new), then its price or
        // "-" for one that no product has.
        const struct {
            QString code;
            QStringList history;
            QString price;
        } expected[] = {
            {code(1), {"1,50", "1,65"}, "1,65"},
            {code(500), {"500,50", "550,55", "550,55", "605,61"}, "605,61"},
            {code(2500), {"10,00", "11,00"}, "11,00"},
            {code(2600), {"2.600,50", "2.860,55"}, "-"},
            {QStringLiteral("BAŞKA"), {}, "2.600,50"},
            {QStringLiteral("ÇİĞ KÖFTE 1"), {"20,00", "22,00"}, "22,00"},
            {QStringLiteral("YENİ ÜRÜN"), {"5,00", "5,50"}, "5,50"},
            {code(3500), {"3.500,50", "3.850,55"}, "3.850,55"},
        };
        const auto history = [&db](const QString &barcode) {
            QStringList prices;
            for (const QVariantList &row : testsupport::rows(
                     "SELECT eskifiyati, yenifiyati FROM toplufiyatdegisenler WHERE barkod = ? ORDER BY no", {barcode}, db))
                prices << row[0].toString() << row[1].toString();
            return prices;
        };
        const auto stored = [&db](const QString &barcode) {
            const Money found = price(db, barcode);
            return found == Money::fromKurus(-1) ? QStringLiteral("-") : found.text();
        };
        for (const auto &product : expected) {
            QCOMPARE(history(product.code), product.history);
            QCOMPARE(stored(product.code), product.price);
        }
        QCOMPARE(count(db, "toplufiyatdegisenler"), int(rows.size()));
        QCOMPARE(testsupport::rows("SELECT barkod FROM toplufiyatdegisenler ORDER BY no", {}, db).value(2101).value(0),
                 QVariant(QStringLiteral("ÇİĞ KÖFTE 1")));
        // The new code's row showed no product's price: nothing to tell.
        QCOMPARE(answer.moved.size(), 1);
        QCOMPARE(answer.moved[0].barcode, code(2500));
        QCOMPARE(answer.moved[0].stored.text(), QStringLiteral("10,00"));

        // The same rows again, refused at a step whose answer the next step
        // reads, or at the last: every price stays as it was.
        for (const int refused : {1500, 3400}) {
            QVERIFY(failWhen(db, "adimhatasi", "toplufiyatdegisenler", "INSERT",
                             QStringLiteral("NEW.barkod = '%1'").arg(code(refused))));
            QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows)).result.hasFailed());
            for (const auto &product : expected)
                QCOMPARE(stored(product.code), product.price);
            QCOMPARE(count(db, "toplufiyatdegisenler"), int(rows.size()));
            QCOMPARE(count(db, "uzunyazimgeri"), 0);
            QVERIFY(stopFailing(db, "adimhatasi", "toplufiyatdegisenler"));
        }
    }

    // A product twice in the grid, both rows showing the price the screen
    // read: the second row is changed again from the first row's new
    // price, and the product is not told as moved, whether the two rows
    // fall in one step or in two, on the bulk screen or the simple editor.
    void aProductTwiceIsNotToldAsMoved_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<int>("rowsBetween");
        for (const char *engine : {"sqlite", "postgres"})
            for (const bool bulk : {true, false}) {
                const char *screen = bulk ? "bulk" : "simple";
                QTest::addRow("%s, %s, one step", engine, screen) << engine << bulk << 10;
                QTest::addRow("%s, %s, the next step", engine, screen) << engine << bulk << 1100;
            }
    }
    void aProductTwiceIsNotToldAsMoved()
    {
        QFETCH(QString, engine);
        QFETCH(bool, bulk);
        QFETCH(int, rowsBetween);
        DALVEX_SHOP(engine, rowsBetween + 1);
        const pricing::Repricing up10 = pricing::Repricing::by(Quantity::units(10), true);
        QList<int> products;
        for (int n = 1; n <= rowsBetween + 1; ++n)
            products.append(n);
        products.append(1);

        // Read as the screens read them: each row's stamp is the one its
        // product has until this write.
        QList<pricing::bulk::Row> rows;
        for (const int n : std::as_const(products))
            rows.append(raised(n));
        rows = asRead(db, rows);
        pricing::WriteAnswer answer;
        if (bulk) {
            answer = pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows));
        } else {
            QList<pricing::PriceChange> changes;
            for (const pricing::bulk::Row &row : std::as_const(rows))
                changes.append({row.read->no, up10, std::nullopt, row.barcode, row.name, row.shownPrice, std::nullopt,
                                row.read->stamp});
            answer = pricing::writePrices(db, changes, QStringLiteral("AYŞE"));
        }
        QVERIFY2(answer.result.ok(), qPrintable(answer.result.message()));
        QCOMPARE(price(db, code(1)).text(), QStringLiteral("1,82"));
        if (bulk)
            QCOMPARE(testsupport::rows("SELECT eskifiyati, yenifiyati FROM toplufiyatdegisenler WHERE barkod = ? ORDER BY no",
                                       {code(1)}, db),
                     (QList<QVariantList>{{"1,50", "1,65"}, {"1,65", "1,82"}}));
        QStringList moved;
        for (const pricing::MovedPrice &product : answer.moved)
            moved << product.barcode + QLatin1Char(' ') + product.stored.text();
        QCOMPARE(moved.join(QLatin1String("; ")), QString());
    }

    // Another till gives an older product (a smaller key) the code of a
    // product that a later step changes: that step changes the first
    // product of the code as it then stands, on either engine, as it does
    // a code that a product is given when none had it.
    void aCodeGivenToAnOlderProductMeanwhile_data() { engines_data(); }
    void aCodeGivenToAnOlderProductMeanwhile()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 0);
        constexpr int kProducts = 3500;
        QVERIFY(addProducts(db, kProducts));
        // Every product but the first, the oldest.
        const QList<pricing::bulk::Row> rows = asRead(db, raised(2, kProducts));
        const platform::ScopedConnection another = database.openAnother();
        bool done = false;
        const pricing::WriteAnswer answer =
            pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows), [&](int written, int) {
                if (written == 1000 && !std::exchange(done, true))
                    QVERIFY(QSqlQuery(another.database())
                                .exec(QStringLiteral("UPDATE urunler SET barkod = '%1' WHERE barkod = '%2'")
                                          .arg(code(2700), code(1))));
            });
        QVERIFY2(answer.result.ok(), qPrintable(answer.result.message()));
        QVERIFY(done);

        // Product 1 now first of the code: it is changed, product 2700 not.
        QStringList stored;
        for (const QVariantList &product :
             testsupport::rows("SELECT no, satis FROM urunler WHERE barkod = ? ORDER BY no", {code(2700)}, db))
            stored << product[0].toString() + QLatin1Char(' ') + Money::fromStored(product[1].toDouble()).text();
        QCOMPARE(stored.join(QLatin1String("; ")), QStringLiteral("1 1,65; 2700 2.700,50"));
        QCOMPARE(testsupport::rows("SELECT eskifiyati, yenifiyati FROM toplufiyatdegisenler WHERE barkod = ? ORDER BY no",
                                   {code(2700)}, db),
                 (QList<QVariantList>{{"1,50", "1,65"}}));
        QCOMPARE(answer.moved.size(), 1);
        QCOMPARE(answer.moved[0].barcode, code(2700));
        QCOMPARE(answer.moved[0].stored.text(), QStringLiteral("1,50"));
    }

    // Another till changes the code of the first product of a code, or
    // deletes it, and holds the row while the step waits for it: once it
    // commits, the step changes the first product the code then has (the
    // second product of the code, or none), as it does when the other till
    // was done before it began.
    void aCodeMovedWhileTheStepWaitsForItsProduct_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("expected");  // the code's products, then its history
        QTest::newRow("code changed") << QStringLiteral("UPDATE urunler SET barkod = 'BAŞKA' WHERE no = 2")
                                      << QStringLiteral("4 7,00; BAŞKA 2,50; 2,50 → 7,00");
        QTest::newRow("product deleted") << QStringLiteral("DELETE FROM urunler WHERE no = 2")
                                         << QStringLiteral("4 7,00; 2,50 → 7,00");
    }
    void aCodeMovedWhileTheStepWaitsForItsProduct()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, expected);
        DALVEX_SHOP(QStringLiteral("postgres"), 0);
        // Products 1 … 3, and product 4 of code 2 too.
        QVERIFY(addProducts(db, 3));
        QVERIFY(addProducts(db, 1, 2));
        std::atomic_bool holding = false;
        std::unique_ptr<QThread> another(QThread::create([&] {
            const platform::ScopedConnection own = database.openAnother();
            QSqlDatabase other = own.database();
            if (!other.transaction() || !QSqlQuery(other).exec(meanwhile))
                return;
            holding = true;
            QThread::msleep(1500);
            other.commit();
        }));
        another->start();
        QTRY_VERIFY(holding);

        const pricing::WriteAnswer answer =
            pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, {row(1, "5"), row(2, "7"), row(3, "9")}));
        another->wait();
        QVERIFY2(answer.result.ok(), qPrintable(answer.result.message()));
        QCOMPARE(prices(db, "satis", 1, 1) + prices(db, "satis", 3, 3), QStringList({"5,00", "9,00"}));
        QStringList outcome;
        for (const QVariantList &product :
             testsupport::rows("SELECT no, barkod, satis FROM urunler WHERE no IN (2, 4) ORDER BY no", {}, db))
            outcome << (product[1].toString() == code(2) ? product[0].toString() : product[1].toString())
                           + QLatin1Char(' ') + Money::fromStored(product[2].toDouble()).text();
        for (const QVariantList &history : testsupport::rows(
                 "SELECT eskifiyati, yenifiyati FROM toplufiyatdegisenler WHERE barkod = ? ORDER BY no", {code(2)}, db))
            outcome << history[0].toString() + QStringLiteral(" → ") + history[1].toString();
        std::sort(outcome.begin(), outcome.end() - 1);
        QCOMPARE(outcome.join(QLatin1String("; ")), expected);
    }

    // Another till's change writes over prices that a first change wrote,
    // from them; the first is then taken back (the other's prices stay): it
    // failed, or its program was killed and this till took it back. The
    // other is taken back too. Neither change happened: every price is as
    // it was before both, on either engine, whether the other is a bulk
    // change or the simple editor's.
    void twoChangesTakenBackOneUnderTheOther_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("firstKilled");
        QTest::addColumn<bool>("secondIsBulk");
        // The first change writes product 1 again in its second step, over the other's price.
        QTest::addColumn<bool>("firstWritesTwice");
        // The other change, on products 1 … 2000 only, finishes; a bulk one is then undone from the history.
        QTest::addColumn<bool>("secondFinishes");
        // The other change fails at its second step (product 1500), taken
        // back after the first's second step and before the first fails.
        QTest::addColumn<bool>("secondTakenBackFirst");
        // The other change sets 99,00 too (over the first's 99,00).
        QTest::addColumn<bool>("secondSamePrice");
        for (const char *engine : {"sqlite", "postgres"})
            for (const bool killed : {false, true})
                for (const bool bulk : {true, false})
                    for (const bool twice : {false, true})
                        for (const bool finishes : {false, true})
                            for (const bool secondFirst : {false, true})
                                for (const bool same : {false, true})
                                    if (!(killed && twice) && !(twice && finishes)
                                        && !(secondFirst && (killed || finishes)) && !(same && !finishes))
                                        QTest::addRow("%s, %s%s, then %s%s%s%s", engine, killed ? "killed" : "failed",
                                                      twice ? " writing a product twice" : "",
                                                      bulk ? "a bulk change" : "the simple editor",
                                                      same ? " to the same price" : "",
                                                      finishes ? " that finishes" : "",
                                                      secondFirst ? " taken back first" : "")
                                            << engine << killed << bulk << twice << finishes << secondFirst << same;
    }
    void twoChangesTakenBackOneUnderTheOther()
    {
        QFETCH(QString, engine);
        QFETCH(bool, firstKilled);
        QFETCH(bool, secondIsBulk);
        QFETCH(bool, firstWritesTwice);
        QFETCH(bool, secondFinishes);
        QFETCH(bool, secondTakenBackFirst);
        QFETCH(bool, secondSamePrice);
        DALVEX_SHOP(engine, 0);
        // The first change sets 99,00, as the killed writer does.
        constexpr int kProducts = kCutOffProducts;
        QVERIFY(addProducts(db, kProducts));
        // Both changes fail at the step that writes product 2300.
        QVERIFY(failWhen(db, "ikisideduser", "urunler", "UPDATE",
                         QStringLiteral("NEW.barkod = '%1' AND NEW.satis <> OLD.satis").arg(code(2300))));
        if (secondTakenBackFirst)
            QVERIFY(failWhen(db, "ikincidurur", "urunler", "UPDATE",
                             QStringLiteral("NEW.barkod = '%1' AND NEW.satis > 100 AND NEW.satis < 110").arg(code(1500))));
        const pricing::Repricing up10 = secondSamePrice ? pricing::Repricing::to(Money::fromKurus(9900))
                                                        : pricing::Repricing::by(Quantity::units(10), true);
        QList<pricing::bulk::Row> first;
        QList<pricing::bulk::Row> second;
        QList<pricing::PriceChange> plain;
        for (int n = 1; n <= kProducts; ++n) {
            first.append(row(n, "99"));
            if (secondFinishes && n > 2000)
                continue;
            second.append({code(n), QStringLiteral("ÜRÜN %1").arg(n), QString(), Money::fromKurus(9900), up10});
            plain.append({n, up10, std::nullopt, code(n), QStringLiteral("ÜRÜN %1").arg(n), Money::fromKurus(9900)});
        }
        if (firstWritesTwice)
            first.insert(1500, row(1, "77"));
        // The other change, on a connection of its own; `afterStep` is
        // called once its first step is in.
        const auto runSecond = [&](QSqlDatabase own, const std::function<void()> &afterStep) {
            const auto progress = [&](int written, int) {
                if (written == 1000)
                    afterStep();
            };
            return secondIsBulk
                       ? pricing::bulk::run(own, request(Operation::FixedChange, PriceMode::Sale, second), progress)
                       : pricing::writePrices(own, plain, QStringLiteral("ALİ"), progress);
        };

        pricing::WriteAnswer secondAnswer;
        if (firstKilled) {
            const std::unique_ptr<QProcess> writer = startCutOffWriter(db, kPriceWriter, kProducts);
            QVERIFY(writer);
            const platform::ScopedConnection till = database.openAnother();
            const platform::ScopedConnection own = database.openAnother();
            secondAnswer = runSecond(own.database(), [&] {
                writer->kill();
                writer->waitForFinished();
                // This till takes the killed change back; the other's journal row stays.
                QString error;
                QVERIFY(QTest::qWaitFor(
                    [&] {
                        return db::LongWrite::recover(till.database(), &error) && count(till.database(), "uzunyazim") == 1;
                    },
                    15000));
            });
        } else {
            std::atomic_bool secondWrote = false;
            std::atomic_bool firstEnded = false;
            std::unique_ptr<QThread> other(QThread::create([&] {
                const platform::ScopedConnection own = database.openAnother();
                // Its first step in, it waits for the first change to end.
                secondAnswer = runSecond(own.database(), [&] {
                    secondWrote = true;
                    for (int waited = 0; !firstEnded && waited < 20000; waited += 10)
                        QThread::msleep(10);
                });
            }));
            const pricing::WriteAnswer firstAnswer =
                pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, first), [&](int written, int) {
                    if (written == 2000 && secondTakenBackFirst) {
                        // The other goes on, fails and is taken back first.
                        firstEnded = true;
                        other->wait();
                    }
                    if (written != 1000)
                        return;
                    other->start();
                    QVERIFY(QTest::qWaitFor([&] { return bool(secondWrote); }, 20000));
                });
            firstEnded = true;
            other->wait();
            QVERIFY(firstAnswer.result.hasFailed());
        }
        if (secondFinishes) {
            QVERIFY2(secondAnswer.result.ok(), qPrintable(secondAnswer.result.message()));
            // The other's price stands; nothing of the first's beyond it.
            const QString secondPrice = secondSamePrice ? QStringLiteral("99,00") : QStringLiteral("108,90");
            QCOMPARE(prices(db, "satis", 1, 2), QStringList({secondPrice, secondPrice}));
            QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM urunler WHERE no > 2000 AND satis <> no + 0.5", {}, db)
                         .value(0).value(0).toInt(),
                     0);
            if (!secondIsBulk)
                return;
            // Its undo from the history brings back the prices before both.
            const pricing::WriteAnswer undone = pricing::bulk::run(
                db, request(Operation::FixedChange, PriceMode::Sale, pushedBack(db, secondAnswer.number, Button::Finish)));
            QVERIFY2(undone.result.ok(), qPrintable(undone.result.message()));
            QCOMPARE(prices(db, "satis", 1, 2), QStringList({"1,50", "2,50"}));
            QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM urunler WHERE satis <> no + 0.5", {}, db).value(0).value(0).toInt(), 0);
            return;
        }
        QVERIFY(secondAnswer.result.hasFailed());

        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"1,50", "2,50"}));
        QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM urunler WHERE satis <> no + 0.5", {}, db).value(0).value(0).toInt(), 0);
        for (const char *table : {"toplufiyatdegisenler", "uzunyazim", "uzunyazimgeri"})
            QVERIFY2(count(db, table) == 0, table);
    }

    // A change still running set product 2000 from 99,00 to 55,00 before a
    // second change set it to 99,00 again; the second fails and is taken
    // back (55,00), then the first fails: product 2000 gets its 99,00 back,
    // the price from before both. The first change's price before is no
    // price the second wrote.
    void anEarlierChangeKeepsItsPriceBefore_data() { engines_data(); }
    void anEarlierChangeKeepsItsPriceBefore()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 0);
        constexpr int kProduct = 2000;
        constexpr int kLast = 3500;
        QVERIFY(addProducts(db, kLast));
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, {row(kProduct, "99")})).result.ok());
        // The second change fails at product 2300, the first at its last.
        for (const int failing : {2300, kLast})
            QVERIFY(failWhen(db, QStringLiteral("durur%1").arg(failing), "urunler", "UPDATE",
                             QStringLiteral("NEW.barkod = '%1' AND NEW.satis <> OLD.satis").arg(code(failing))));
        // The first: product 2000 in its first step, its last product in its second.
        QList<pricing::bulk::Row> first{row(kProduct, "55")};
        for (int n = kCutOffProducts + 1; n <= kLast; ++n)
            first.append(row(n, "77"));
        const QList<pricing::bulk::Row> second = everyProductTo(QStringLiteral("99"));
        std::atomic_bool firstWrote = false;
        std::atomic_bool secondEnded = false;
        pricing::WriteAnswer firstAnswer;
        std::unique_ptr<QThread> other(QThread::create([&] {
            const platform::ScopedConnection own = database.openAnother();
            firstAnswer = pricing::bulk::run(own.database(), request(Operation::FixedChange, PriceMode::Sale, first),
                                             [&](int written, int) {
                                                 if (written != 1000)
                                                     return;
                                                 firstWrote = true;
                                                 for (int waited = 0; !secondEnded && waited < 20000; waited += 10)
                                                     QThread::msleep(10);
                                             });
        }));
        other->start();
        QVERIFY(QTest::qWaitFor([&] { return bool(firstWrote); }, 20000));
        QTRY_COMPARE(price(db, code(kProduct)).text(), QStringLiteral("55,00"));
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, second)).result.hasFailed());
        QCOMPARE(price(db, code(kProduct)).text(), QStringLiteral("55,00"));
        secondEnded = true;
        other->wait();
        QVERIFY(firstAnswer.result.hasFailed());
        QCOMPARE(price(db, code(kProduct)).text(), QStringLiteral("99,00"));
        QCOMPARE(count(db, "uzunyazim"), 0);
    }

    // Product 2000 was 99,00. While a change (99,00 on 2,500 products; bulk,
    // or from the simple editor) is between its first steps, another bulk
    // change sets product 2000 to 55,00 and finishes; the first then writes
    // 99,00 over that 55,00, fails at its last step and is taken back. The
    // other change came before the first on product 2000: its history keeps
    // 99,00 as its price before, and undoing it from the history brings
    // 99,00 back.
    void anEarlierChangesHistoryKeepsItsPriceBefore_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("firstIsBulk");
        // The other change, products 3001 … 4500 after product 2000, is
        // still running when the first is taken back, and finishes after.
        QTest::addColumn<bool>("otherRunning");
        for (const char *engine : {"sqlite", "postgres"})
            for (const bool bulk : {true, false})
                for (const bool running : {false, true})
                    QTest::addRow("%s, %s%s", engine, bulk ? "a bulk change" : "the simple editor",
                                  running ? ", the other still running" : "")
                        << engine << bulk << running;
    }
    void anEarlierChangesHistoryKeepsItsPriceBefore()
    {
        QFETCH(QString, engine);
        QFETCH(bool, firstIsBulk);
        QFETCH(bool, otherRunning);
        DALVEX_SHOP(engine, 0);
        constexpr int kProduct = 2000;
        QVERIFY(addProducts(db, 4500));
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, {row(kProduct, "99")})).result.ok());
        QVERIFY(failsAtLastStep(db));
        QList<pricing::bulk::Row> first;
        QList<pricing::PriceChange> firstPlain;
        for (int n = 1; n <= kCutOffProducts; ++n) {
            first.append(row(n, "99"));
            firstPlain.append({n, pricing::Repricing::to(Money::fromKurus(9900)), std::nullopt, code(n),
                               QStringLiteral("ÜRÜN %1").arg(n)});
        }
        QList<pricing::bulk::Row> others{row(kProduct, "55")};
        for (int n = 3001; otherRunning && n <= 4500; ++n)
            others.append(row(n, "77"));
        pricing::WriteAnswer otherAnswer;
        std::atomic_bool otherWrote = false;
        std::atomic_bool firstEnded = false;
        // Its first step in, the other change waits for the first to end.
        std::unique_ptr<QThread> other(QThread::create([&] {
            const platform::ScopedConnection own = database.openAnother();
            otherAnswer = pricing::bulk::run(own.database(), request(Operation::FixedChange, PriceMode::Sale, others),
                                             [&](int written, int all) {
                                                 if (written == all)
                                                     return;
                                                 otherWrote = true;
                                                 for (int waited = 0; !firstEnded && waited < 20000; waited += 10)
                                                     QThread::msleep(10);
                                             });
        }));
        const auto between = [&](int written, int) {
            if (written != 1000)
                return;
            other->start();
            if (otherRunning)
                QVERIFY(QTest::qWaitFor([&] { return bool(otherWrote); }, 20000));
            else
                other->wait();
        };
        const pricing::WriteAnswer firstAnswer =
            firstIsBulk ? pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, first), between)
                        : pricing::writePrices(db, firstPlain, QStringLiteral("AYŞE"), between);
        firstEnded = true;
        other->wait();
        QVERIFY(firstAnswer.result.hasFailed());
        QVERIFY2(otherAnswer.result.ok(), qPrintable(otherAnswer.result.message()));
        QCOMPARE(price(db, code(kProduct)).text(), QStringLiteral("55,00"));
        QCOMPARE(testsupport::rows("SELECT eskifiyati FROM toplufiyatdegisenler WHERE sirano = ? AND barkod = ?",
                                   {otherAnswer.number, code(kProduct)}, db),
                 (QList<QVariantList>{{"99,00"}}));
        const pricing::WriteAnswer undone = pricing::bulk::run(
            db, request(Operation::FixedChange, PriceMode::Sale, pushedBack(db, otherAnswer.number, Button::Finish)));
        QVERIFY2(undone.result.ok(), qPrintable(undone.result.message()));
        QCOMPARE(price(db, code(kProduct)).text(), QStringLiteral("99,00"));
    }

    // A change (99,00 on 2,500 products; bulk, or from the simple editor)
    // fails at its last step, taken back after another change on products
    // 1 … 10 finished over its first step: the other's price stands where
    // it differs from the first's and where it is the same, and the other's
    // undo from the history brings back the prices before both, never the
    // first's 99,00; the history of an operation before the first change
    // keeps its 99,00.
    void aFinishedChangeOverOneTakenBack_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("other");
        for (const QString engine : {"sqlite", "postgres"})
            for (const QString other :
                 {"raised, then undone from the history", "the same price, bulk", "the same price, simple editor",
                  "cost raised, then undone from the history", "a campaign start, then finished from the history",
                  "the simple editor first, then raised and undone from the history",
                  "the simple editor first, then cost raised and undone from the history"})
                QTest::newRow(qPrintable(engine + QStringLiteral(", ") + other)) << engine << other;
    }
    void aFinishedChangeOverOneTakenBack()
    {
        QFETCH(QString, engine);
        QFETCH(QString, other);
        DALVEX_SHOP(engine, 0);
        constexpr int kProducts = kCutOffProducts;
        constexpr int kOther = 10;
        QVERIFY(addProducts(db, kProducts));
        // The sale price, or the cost with changes of purchase prices.
        const bool cost = other.contains(QLatin1String("cost"));
        const bool simpleFirst = other.startsWith(QLatin1String("the simple editor first"));
        const QString column = cost ? QStringLiteral("gelis") : QStringLiteral("satis");
        const PriceMode changed = cost ? PriceMode::Purchase : PriceMode::Sale;
        const QString unchanged = QStringLiteral("SELECT COUNT(*) FROM urunler WHERE no > ? AND %1 <> no + %2")
                                      .arg(column, cost ? QStringLiteral("0") : QStringLiteral("0.5"));
        QVERIFY(failWhen(db, "sonadim", "urunler", "UPDATE",
                         QStringLiteral("NEW.barkod = '%1' AND NEW.%2 <> OLD.%2").arg(code(2300), column)));
        QList<pricing::bulk::Row> first;
        QList<pricing::PriceChange> firstPlain;
        const pricing::Repricing to99 = pricing::Repricing::to(Money::fromKurus(9900));
        for (int n = 1; n <= kProducts; ++n) {
            first.append(row(n, "99"));
            firstPlain.append({n, cost ? std::nullopt : std::optional(to99), cost ? std::optional(to99) : std::nullopt,
                               code(n), QStringLiteral("ÜRÜN %1").arg(n)});
        }
        const bool campaign = other.contains(QLatin1String("campaign"));
        const bool raises = campaign || other.contains(QLatin1String("raised"));
        const bool simple = other.endsWith(QLatin1String("simple editor"));
        // Earlier, product 20 went to 99,00 and back: the history of its way
        // back keeps 99,00, the first change's price, as its price before.
        constexpr int kEarlier = 20;
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, changed, {row(kEarlier, "99")})).result.ok());
        const pricing::WriteAnswer wayBack = pricing::bulk::run(
            db, request(Operation::FixedChange, changed, {row(kEarlier, cost ? "20" : "20,50")}));
        QVERIFY(wayBack.result.ok());
        const QString keptBefore = QStringLiteral("SELECT eskifiyati FROM toplufiyatdegisenler WHERE sirano = ?");
        QCOMPARE(testsupport::rows(keptBefore, {wayBack.number}, db), (QList<QVariantList>{{"99,00"}}));

        pricing::WriteAnswer otherAnswer;
        const platform::ScopedConnection own = database.openAnother();
        const auto between = [&](int written, int) {
            if (written != 1000)
                return;
            // Between the first change's steps, the other one is written whole.
            QList<pricing::bulk::Row> rows;
            QList<pricing::PriceChange> plain;
            for (int n = 1; n <= kOther; ++n) {
                rows.append(raises ? pricing::bulk::Row{code(n), QStringLiteral("ÜRÜN %1").arg(n), QString(),
                                                        Money::fromKurus(9900),
                                                        pricing::Repricing::by(Quantity::units(10), true)}
                                   : row(n, "99"));
                plain.append({n, pricing::Repricing::to(Money::fromKurus(9900)), std::nullopt, code(n),
                              QStringLiteral("ÜRÜN %1").arg(n), Money::fromKurus(9900)});
            }
            otherAnswer = simple ? pricing::writePrices(own.database(), plain, QStringLiteral("ALİ"))
                                 : pricing::bulk::run(own.database(),
                                                      request(campaign ? Operation::CampaignStart : Operation::FixedChange,
                                                              changed, rows));
        };
        const pricing::WriteAnswer firstAnswer =
            simpleFirst ? pricing::writePrices(db, firstPlain, QStringLiteral("AYŞE"), between)
                        : pricing::bulk::run(db, request(Operation::FixedChange, changed, first), between);
        QVERIFY(firstAnswer.result.hasFailed());
        QVERIFY2(otherAnswer.result.ok(), qPrintable(otherAnswer.result.message()));

        // Nothing of the first change outside the other's products, and
        // nothing of its take-back in the history of what came before it.
        QCOMPARE(testsupport::rows(unchanged, {kOther}, db).value(0).value(0).toInt(), 0);
        QCOMPARE(testsupport::rows(keptBefore, {wayBack.number}, db), (QList<QVariantList>{{"99,00"}}));
        if (!raises) {
            // The other change finished with 99,00: it stands.
            QCOMPARE(prices(db, "satis", 1, 3), QStringList({"99,00", "99,00", "99,00"}));
            // Its undo rows, which told so, stayed while the first change
            // was unfinished; a running till's round removes them now.
            QVERIFY(count(db, "uzunyazimgeri") > 0);
            QString error;
            QVERIFY2(db::LongWrite::recover(db, &error), qPrintable(error));
            QCOMPARE(count(db, "uzunyazimgeri"), 0);
            return;
        }
        QCOMPARE(prices(db, column, 1, 2), QStringList({"108,90", "108,90"}));
        PriceMode mode = PriceMode::Purchase;
        const QList<pricing::bulk::Row> back = pushedBack(db, otherAnswer.number, Button::Finish, &mode);
        const pricing::WriteAnswer undone = pricing::bulk::run(db, request(Operation::FixedChange, mode, back));
        QVERIFY2(undone.result.ok(), qPrintable(undone.result.message()));
        // Undoing the other change leaves none of the taken-back 99,00.
        QCOMPARE(prices(db, column, 1, 2), cost ? QStringList({"1,00", "2,00"}) : QStringList({"1,50", "2,50"}));
        QCOMPARE(testsupport::rows(unchanged, {0}, db).value(0).value(0).toInt(), 0);
    }

    // A change (99,00 on 2,500 products) fails at its last step and is
    // taken back; after its first step, other tills set product `product`
    // to each of `prices` in turn by `road` (a bulk change, the simple
    // editor, the price-change frame of a screen that read the price
    // before, an import), each finished. A price set after the change wrote
    // the product stands, also the very same 99,00; one set before it wrote
    // the product (it writes product 2000 in its second step) does not.
    void anotherPriceOverATakenBackChange_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("product");
        QTest::addColumn<QStringList>("prices");
        // The change writes the product again (77,00) in its second step.
        QTest::addColumn<bool>("writesTwice");
        QTest::addColumn<QString>("left");
        for (const QString engine : {"sqlite", "postgres"}) {
            const auto add = [&](const QString &road, int product, const QStringList &prices, bool twice,
                                 const QString &left) {
                QTest::addRow("%s, %s, %s%s", qPrintable(engine), qPrintable(road), qPrintable(prices.join(" then ")),
                              twice ? ", between two writes" : "")
                    << engine << road << product << prices << twice << left;
            };
            for (const QString road : {"bulk", "simple editor", "price-change frame", "import"})
                add(road, 1, {"99"}, false, "99,00");
            // Product 2000 was 99,00 before: its 99,00 again came first.
            add("bulk", 2000, {"99", "55"}, false, "55,00");
            for (const QString road : {"bulk", "price-change frame"})
                add(road, 1, {"99"}, true, "99,00");
            for (const QString road : {"bulk", "simple editor", "price-change frame"})
                add(road, 1, {"55", "99"}, false, "99,00");
        }
    }
    void anotherPriceOverATakenBackChange()
    {
        QFETCH(QString, engine);
        QFETCH(QString, road);
        QFETCH(int, product);
        QFETCH(QStringList, prices);
        QFETCH(bool, writesTwice);
        QFETCH(QString, left);
        DALVEX_SHOP(engine, kCutOffProducts);
        const QString was = product == 1 ? QStringLiteral("1,50") : QStringLiteral("99,00");
        if (product != 1)
            QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, {row(product, "99")})).result.ok());
        QVERIFY(failsAtLastStep(db));
        QList<pricing::bulk::Row> first = everyProductTo(QStringLiteral("99"));
        if (writesTwice)
            first.insert(1500, row(product, "77"));
        const platform::ScopedConnection own = database.openAnother();
        const auto between = [&](int written, int) {
            if (written != 1000)
                return;
            // Each screen read the price as it stood before the change.
            for (const QString &to : prices) {
                const core::Result result = setPriceBy(road, own.database(), product, *Money::parse(was), to);
                QVERIFY2(result.ok(), qPrintable(result.message()));
            }
        };
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, first), between).result.hasFailed());
        QCOMPARE(count(db, "uzunyazim"), 0);
        QCOMPARE(price(db, code(product)).text(), left);
        // Nothing else of the change is left.
        QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM urunler WHERE no <> ? AND satis <> no + 0.5", {product}, db)
                     .value(0).value(0).toInt(),
                 0);
    }

    // A change of the three sale prices to 99,00 (by the bulk screen, whose
    // sale change sets satis2 and satis3 as well through the simple editor)
    // fails in its second step and is taken back. Another till's screen
    // read product 1 before the change or after its first step, and saves
    // during it with its sale price box as shown or at 55,00. A save writes
    // what the screen showed: every price it showed and still found as it
    // read it stands after the take-back; a price the change wrote under
    // the screen is the change's, and goes back with it.
    void aScreenSaveOverATakenBackChange_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("readDuring");
        QTest::addColumn<QString>("to");  // the sale price box at the save; empty: as shown
        QTest::addColumn<QStringList>("left");  // satis, satis2, satis3 after the take-back
        const QStringList before{"1,50", "2,00", "2,00"};
        const struct {
            const char *screen;
            // The sale price box sets the three sale prices.
            bool oneSaleBox;
            // Shows satis2 and satis3 (the price-change frame shows cost,
            // sale and card; a list cell its own price).
            bool showsCard;
            bool showsThird;
            // Its card and discounted boxes hold its sale price box.
            bool pricesFollowSale = false;
        } screens[] = {{"product editor", false, true, true},
                       {"quick entry", false, true, true},
                       {"quick entry after a pick", false, true, true, true},
                       {"goods-in", true, true, true},
                       {"price-change frame", false, true, false},
                       {"product list cell", false, false, false}};
        for (const QString engine : {"sqlite", "postgres"})
            for (const auto &screen : screens)
                for (const bool during : {false, true})
                    for (const QString to : {"", "55"}) {
                        QStringList left = during ? QStringList{"99,00", "99,00", "99,00"} : before;
                        if (during && !screen.showsCard)
                            left[1] = before[1];
                        if (during && !screen.showsThird)
                            left[2] = before[2];
                        if (!to.isEmpty()) {
                            left[0] = QStringLiteral("55,00");
                            if (screen.oneSaleBox)
                                left = {"55,00", "55,00", "55,00"};
                        }
                        if (screen.pricesFollowSale)
                            left = {left[0], left[0], left[0]};
                        QTest::addRow("%s, %s, read %s, %s", qPrintable(engine), screen.screen,
                                      during ? "during" : "before", to.isEmpty() ? "as shown" : "55,00")
                            << engine << QString::fromLatin1(screen.screen) << during << to << left;
                    }
    }
    void aScreenSaveOverATakenBackChange()
    {
        QFETCH(QString, engine);
        QFETCH(QString, screen);
        QFETCH(bool, readDuring);
        QFETCH(QString, to);
        QFETCH(QStringList, left);
        // Two steps: product 1 in the first, the failure in the second.
        constexpr int kProducts = 1200;
        DALVEX_SHOP(engine, kProducts);
        QVERIFY(failWhen(db, "sonadim", "urunler", "UPDATE",
                         QStringLiteral("NEW.barkod = '%1' AND NEW.satis <> OLD.satis").arg(code(1100))));
        QList<pricing::PriceChange> all;
        for (int n = 1; n <= kProducts; ++n)
            all.append({n, pricing::Repricing::to(Money::fromKurus(9900)), std::nullopt, code(n),
                        QStringLiteral("ÜRÜN %1").arg(n)});
        // The list's quick edit asks the price permission too.
        testsupport::signInUser({7, 8});
        const platform::ScopedConnection own = database.openAnother();
        std::function<core::Result()> save;
        if (!readDuring)
            save = openScreen(screen, own.database(), 1, to);
        const auto between = [&](int written, int) {
            if (written != 1000)
                return;
            if (readDuring)
                save = openScreen(screen, own.database(), 1, to);
            const core::Result saved = save();
            QVERIFY2(saved.ok(), qPrintable(saved.message()));
        };
        QVERIFY(pricing::writePrices(db, all, QStringLiteral("AYŞE"), between).result.hasFailed());
        QCOMPARE(count(db, "uzunyazim"), 0);
        QCOMPARE(prices(db, "satis", 1, 1) + prices(db, "satis2", 1, 1) + prices(db, "satis3", 1, 1), left);
    }

    // A change (99,00 on 2,500 products) fails at its last step and is taken
    // back; after its first step other tills wrote product 1 but not its sale
    // price: a sale took its stock, its name changed, its cost was set on a
    // screen. The change's 99,00 goes all the same.
    void aWriteOfAnotherColumnKeepsNoTakenBackPrice_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("write");
        for (const QString engine : {"sqlite", "postgres"})
            for (const QString write : {"sale", "name", "cost"})
                QTest::addRow("%s, %s", qPrintable(engine), qPrintable(write)) << engine << write;
    }
    void aWriteOfAnotherColumnKeepsNoTakenBackPrice()
    {
        QFETCH(QString, engine);
        QFETCH(QString, write);
        DALVEX_SHOP(engine, kCutOffProducts);
        QVERIFY(failsAtLastStep(db));
        const platform::ScopedConnection own = database.openAnother();
        const auto between = [&](int written, int) {
            if (written != 1000)
                return;
            if (write == QLatin1String("cost")) {
                const products::pricechange::Answer cost =
                    products::pricechange::write(own.database(), code(1), QStringLiteral("5"), {}, {});
                QVERIFY2(cost.result.ok(), qPrintable(cost.result.message()));
                return;
            }
            QVERIFY(testsupport::run(write == QLatin1String("sale") ? "UPDATE urunler SET stok = stok - 1 WHERE no = 1"
                                                                     : "UPDATE urunler SET urun = 'YENİ AD' WHERE no = 1",
                                     {}, own.database()));
        };
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, everyProductTo("99")), between)
                    .result.hasFailed());
        QCOMPARE(count(db, "uzunyazim"), 0);
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"1,50", "2,50"}));
        if (write == QLatin1String("cost"))
            QCOMPARE(price(db, code(1), "gelis").text(), QStringLiteral("5,00"));
    }

    // A change (99,00 on 2,500 products) fails at its last step and is taken
    // back; after its first step another till sets product 1 to the very
    // same 99,00 by `road`, and then a bulk change sets it to 55,00 and
    // finishes. That bulk change's price before is the other till's 99,00,
    // written after the taken-back change: its history keeps 99,00, and
    // undoing it from the history brings 99,00 back.
    void aSamePriceBetweenKeepsTheNextHistory_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("road");
        for (const QString engine : {"sqlite", "postgres"})
            for (const QString road : {"price-change frame", "import"})
                QTest::addRow("%s, %s", qPrintable(engine), qPrintable(road)) << engine << road;
    }
    void aSamePriceBetweenKeepsTheNextHistory()
    {
        QFETCH(QString, engine);
        QFETCH(QString, road);
        DALVEX_SHOP(engine, kCutOffProducts);
        QVERIFY(failsAtLastStep(db));
        const QList<pricing::bulk::Row> all = everyProductTo(QStringLiteral("99"));
        const platform::ScopedConnection own = database.openAnother();
        QString otherNumber;
        const auto between = [&](int written, int) {
            if (written != 1000)
                return;
            const core::Result same = setPriceBy(road, own.database(), 1, Money::fromKurus(150), "99");
            QVERIFY2(same.ok(), qPrintable(same.message()));
            const pricing::WriteAnswer other =
                pricing::bulk::run(own.database(), request(Operation::FixedChange, PriceMode::Sale, {row(1, "55")}));
            QVERIFY2(other.result.ok(), qPrintable(other.result.message()));
            otherNumber = other.number;
        };
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, all), between).result.hasFailed());
        QCOMPARE(count(db, "uzunyazim"), 0);
        QCOMPARE(price(db, code(1)).text(), QStringLiteral("55,00"));
        QCOMPARE(testsupport::rows("SELECT eskifiyati FROM toplufiyatdegisenler WHERE sirano = ? AND barkod = ?",
                                   {otherNumber, code(1)}, db),
                 (QList<QVariantList>{{"99,00"}}));
        const pricing::WriteAnswer undone = pricing::bulk::run(
            db, request(Operation::FixedChange, PriceMode::Sale, pushedBack(db, otherNumber, Button::Finish)));
        QVERIFY2(undone.result.ok(), qPrintable(undone.result.message()));
        QCOMPARE(price(db, code(1)).text(), QStringLiteral("99,00"));
    }

    // The same with the later bulk change still running when the first is
    // taken back, and then failing: it is taken back too, and product 1
    // gets back the other till's 99,00 that it wrote over.
    void aSamePriceBetweenUnderARunningChange_data() { engines_data(); }
    void aSamePriceBetweenUnderARunningChange()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 4500);
        // The first change fails at product 2300, the later one at 4200.
        QVERIFY(failWhen(db, "sonadim", "urunler", "UPDATE",
                         QStringLiteral("NEW.barkod IN ('%1', '%2') AND NEW.satis <> OLD.satis").arg(code(2300), code(4200))));
        const QList<pricing::bulk::Row> all = everyProductTo(QStringLiteral("99"));
        QList<pricing::bulk::Row> later{row(1, "55")};
        for (int n = 3001; n <= 4500; ++n)
            later.append(row(n, "77"));
        pricing::WriteAnswer laterAnswer;
        std::atomic_bool laterWrote = false;
        std::atomic_bool firstEnded = false;
        std::unique_ptr<QThread> other(QThread::create([&] {
            const platform::ScopedConnection own = database.openAnother();
            const core::Result same = setPriceBy("price-change frame", own.database(), 1, Money::fromKurus(150), "99");
            if (!same.ok())
                return;
            laterAnswer = pricing::bulk::run(own.database(), request(Operation::FixedChange, PriceMode::Sale, later),
                                             [&](int written, int all) {
                                                 if (written == all)
                                                     return;
                                                 laterWrote = true;
                                                 for (int waited = 0; !firstEnded && waited < 20000; waited += 10)
                                                     QThread::msleep(10);
                                             });
        }));
        const auto between = [&](int written, int) {
            if (written != 1000)
                return;
            other->start();
            QVERIFY(QTest::qWaitFor([&] { return bool(laterWrote); }, 20000));
        };
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, all), between).result.hasFailed());
        QCOMPARE(price(db, code(1)).text(), QStringLiteral("55,00"));
        firstEnded = true;
        other->wait();
        QVERIFY(laterAnswer.result.hasFailed());
        QCOMPARE(count(db, "uzunyazim"), 0);
        QCOMPARE(price(db, code(1)).text(), QStringLiteral("99,00"));
    }

    // On the server, a change (99,00 on 2,500 products) holds product 500
    // in its first step while another till sets it to the very same 99,00
    // by `road`: that write waits for the step and comes after it. The
    // change then fails at its last step and is taken back: the other
    // till's 99,00 stands.
    void aWriteWaitingForTheFirstStepKeepsItsPrice_data()
    {
        QTest::addColumn<QString>("road");
        for (const QString road : {"bulk", "simple editor", "price-change frame", "import"})
            QTest::newRow(qPrintable(road)) << road;
    }
    void aWriteWaitingForTheFirstStepKeepsItsPrice()
    {
        QFETCH(QString, road);
        DALVEX_SHOP(QStringLiteral("postgres"), kCutOffProducts);
        QVERIFY(failsAtLastStep(db));
        // The first step stops at product 600 a while, product 500 held.
        QVERIFY(define(db, QStringLiteral("CREATE FUNCTION adimbekle() RETURNS trigger AS $$ BEGIN IF NEW.barkod = '%1'"
                                          " AND NEW.satis = 99 AND OLD.satis <> 99 THEN PERFORM pg_sleep(2); END IF;"
                                          " RETURN NEW; END $$ LANGUAGE plpgsql")
                               .arg(code(600))));
        QVERIFY(define(db, QStringLiteral("CREATE TRIGGER adimbekle BEFORE UPDATE ON urunler FOR EACH ROW"
                                          " EXECUTE FUNCTION adimbekle()")));
        const QList<pricing::bulk::Row> all = everyProductTo(QStringLiteral("99"));
        core::Result imported = core::Result::done();
        std::unique_ptr<QThread> other(QThread::create([&] {
            const platform::ScopedConnection own = database.openAnother();
            // Once the change's first step waits at product 600.
            QVERIFY(QTest::qWaitFor(
                [&own] {
                    return testsupport::rows("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                             " AND wait_event = 'PgSleep'", {},
                                             own.database())
                               .value(0).value(0).toInt() > 0;
                },
                20000));
            imported = setPriceBy(road, own.database(), 500, Money::fromKurus(50050), "99");
        }));
        other->start();
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, all)).result.hasFailed());
        other->wait();
        QVERIFY2(imported.ok(), qPrintable(imported.message()));
        QCOMPARE(count(db, "uzunyazim"), 0);
        QCOMPARE(price(db, code(500)).text(), QStringLiteral("99,00"));
    }

    // A cost change (99,00 on 2,500 products) fails at its last step and is
    // taken back; after its first step another till saves the recipe of
    // product 1, whose lines cost 99,00: the recipe's cost was written after
    // the change and stands, as a price from any other screen does.
    void aRecipesCostOverATakenBackChange_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("cost");
        for (const QString engine : {"sqlite", "postgres"})
            for (const QString cost : {"99", "55"})
                QTest::addRow("%s, %s", qPrintable(engine), qPrintable(cost)) << engine << cost;
    }
    void aRecipesCostOverATakenBackChange()
    {
        QFETCH(QString, engine);
        QFETCH(QString, cost);
        DALVEX_SHOP(engine, kCutOffProducts);
        QVERIFY(testsupport::run("UPDATE urunler SET a = ? WHERE no = 1", {products::recipes::kUnitRecipe}, db));
        QVERIFY(failsAtLastStep(db, QStringLiteral("gelis")));
        const QList<pricing::bulk::Row> all = everyProductTo(QStringLiteral("99"));
        const platform::ScopedConnection own = database.openAnother();
        const auto between = [&](int written, int) {
            if (written != 1000)
                return;
            products::recipes::Recipe recipe;
            recipe.no = 1;
            recipe.code = code(1);
            recipe.name = QStringLiteral("ÜRÜN 1");
            recipe.group = QStringLiteral("GRUP1");
            recipe.vat = QStringLiteral("8");
            recipe.price = QStringLiteral("1,50");
            recipe.shownPrices.show(products::pricechange::Price::Sale, Money::fromKurus(150), std::nullopt);
            recipe.lines = {{code(2), QStringLiteral("ÜRÜN 2"), Quantity::units(1), Money::parse(cost)->toDouble()}};
            const core::Result saved = products::recipes::saveRecipe(own.database(), recipe);
            QVERIFY2(saved.ok(), qPrintable(saved.message()));
        };
        QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Purchase, all), between)
                    .result.hasFailed());
        QCOMPARE(count(db, "uzunyazim"), 0);
        QCOMPARE(price(db, code(1), "gelis").text(), Money::parse(cost)->text());
    }

    // On the server, a change killed midway (99,00 on 2,500 products) is
    // taken back by a till; while its one statement has put back product 1
    // and not yet reached product 1200, the simple editor of another till
    // sets product 1200 to a price (the change's very 99,00, or 50,00) and
    // commits: that price stands.
    void aPriceCommittedWhileTheServerTakesBack_data()
    {
        QTest::addColumn<qint64>("kurus");
        QTest::newRow("the same price") << qint64(9900);
        QTest::newRow("another price") << qint64(5000);
    }
    void aPriceCommittedWhileTheServerTakesBack()
    {
        QFETCH(qint64, kurus);
        DALVEX_SHOP(QStringLiteral("postgres"), 0);
        constexpr int kOver = 1200;
        QVERIFY(addProducts(db, kCutOffProducts));
        QVERIFY(leftCutOff(db, kPriceWriter, kCutOffProducts) >= kOver);
        // The take-back's statement pauses at product 1, before it reaches kOver.
        QVERIFY(define(db, QStringLiteral("CREATE FUNCTION geriyebekle() RETURNS trigger AS $$ BEGIN IF OLD.no = 1"
                                          " AND OLD.satis = 99 AND NEW.satis <> 99 THEN PERFORM pg_sleep(1.5); END IF;"
                                          " RETURN NEW; END $$ LANGUAGE plpgsql")));
        QVERIFY(define(db, QStringLiteral("CREATE TRIGGER geriyebekle BEFORE UPDATE ON urunler FOR EACH ROW"
                                          " EXECUTE FUNCTION geriyebekle()")));
        pricing::WriteAnswer otherAnswer;
        std::unique_ptr<QThread> other(QThread::create([&] {
            const platform::ScopedConnection own = database.openAnother();
            const auto paused = [&own] {
                return testsupport::rows("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event = 'PgSleep'"
                                         " AND datname = current_database()",
                                         {}, own.database())
                           .value(0).value(0).toInt()
                       > 0;
            };
            if (QTest::qWaitFor(paused, 15000))
                otherAnswer = pricing::writePrices(own.database(),
                                                   {{kOver, pricing::Repricing::to(Money::fromKurus(kurus)), std::nullopt,
                                                     code(kOver), QStringLiteral("ÜRÜN %1").arg(kOver),
                                                     Money::fromKurus(kOver * 100 + 50)}},
                                                   QStringLiteral("ALİ"));
        }));
        other->start();
        const platform::ScopedConnection till = database.openAnother();
        QString error;
        QVERIFY2(db::LongWrite::recover(till.database(), &error), qPrintable(error));
        other->wait();
        // The other change was written while the take-back ran, not after it.
        QVERIFY2(otherAnswer.result.ok(), qPrintable(otherAnswer.result.message()));
        QCOMPARE(count(db, "uzunyazim"), 0);
        QCOMPARE(price(db, code(1)).text(), QStringLiteral("1,50"));
        QCOMPARE(price(db, code(kOver)), Money::fromKurus(kurus));
    }

    // Of two take-backs at once: the second change, over the killed first
    // (77,00 on products 1 … 1,500), and the third, over the second (+10 %
    // on products 1 … `thirdProducts`).
    static std::pair<QList<pricing::bulk::Row>, QList<pricing::bulk::Row>> secondAndThird(int thirdProducts)
    {
        QList<pricing::bulk::Row> second;
        for (int n = 1; n <= 1500; ++n)
            second.append(row(n, "77"));
        QList<pricing::bulk::Row> third;
        for (int n = 1; n <= thirdProducts; ++n)
            third.append({code(n), QStringLiteral("ÜRÜN %1").arg(n), QString(), Money::fromKurus(7700),
                          pricing::Repricing::by(Quantity::units(10), true)});
        return {second, third};
    }

    // Two changes taken back at the same time on SQLite: a first change
    // (99,00, killed), a second one over it (77,00 on products 1 … 1,500),
    // and a third over the second on products 1 … 10 that finishes. A till
    // takes the first back; the second fails in the middle of it, and its
    // own take-back waits for the first's to end. Undoing the third from
    // the history must bring back the prices before all three, never the
    // first's 99,00.
    void twoTakeBacksAtOnceLeaveNoTakenBackPriceInTheHistory()
    {
        DALVEX_SHOP(QStringLiteral("sqlite"), 0);
        constexpr int kProducts = kCutOffProducts;
        constexpr int kThird = 10;
        QVERIFY(addProducts(db, kProducts));
        QVERIFY(failWhen(db, "ikincidurur", "urunler", "UPDATE",
                         QStringLiteral("NEW.barkod = '%1' AND NEW.satis = 77").arg(code(1500))));

        const std::unique_ptr<QProcess> writer = startCutOffWriter(db, kPriceWriter, kProducts);
        QVERIFY(writer);
        const QList<QVariantList> journal = testsupport::rows("SELECT id FROM uzunyazim", {}, db);
        QCOMPARE(journal.size(), 1);
        const qint64 first = journal[0][0].toLongLong();

        const auto [second, third] = secondAndThird(kThird);
        pricing::WriteAnswer secondAnswer;
        pricing::WriteAnswer thirdAnswer;
        std::atomic_bool thirdDone = false;
        std::atomic_bool goOn = false;
        std::atomic_bool secondEnded = false;
        std::unique_ptr<QThread> other(QThread::create([&] {
            const platform::ScopedConnection own = database.openAnother();
            const platform::ScopedConnection thirdTill = database.openAnother();
            secondAnswer = pricing::bulk::run(own.database(), request(Operation::FixedChange, PriceMode::Sale, second),
                                              [&](int written, int) {
                                                  if (written != 1000)
                                                      return;
                                                  thirdAnswer = pricing::bulk::run(
                                                      thirdTill.database(),
                                                      request(Operation::FixedChange, PriceMode::Sale, third));
                                                  thirdDone = true;
                                                  for (int waited = 0; !goOn && waited < 30000; waited += 5)
                                                      QThread::msleep(5);
                                              });
            secondEnded = true;
        }));
        other->start();
        QVERIFY(QTest::qWaitFor([&] { return bool(thirdDone); }, 30000));
        QVERIFY2(thirdAnswer.result.ok(), qPrintable(thirdAnswer.result.message()));
        writer->kill();
        QVERIFY(writer->waitForFinished());

        // This till takes the killed change back, as a running till does;
        // once products 1,001 … 2,000 are back, the second change goes on.
        const platform::ScopedConnection tillConnection = database.openAnother();
        QSqlDatabase till = tillConnection.database();
        db::WriteOwner owner(till, db::WriteOwner::Of::LongWrite, first);
        QVERIFY(owner.take());
        db::LockPacer pacer(till);
        QString error;
        const auto putBack = [&](const db::undo::PutBack &done) {
            if (goOn || !done.value(QStringLiteral("urunler")).contains(1001))
                return;
            // The second fails now; it would be taken back between this
            // take-back's steps, were it not to wait for its end.
            goOn = true;
            for (int waited = 0; !secondEnded && waited < 1500; waited += 5)
                QThread::msleep(5);
        };
        const bool taken = db::undo::takeBackWrite(till, first, db::notices::Cause::Unknown, pacer, &error, putBack);
        QVERIFY2(taken, qPrintable(error));
        goOn = true;
        other->wait();
        QVERIFY(secondAnswer.result.hasFailed());

        // The third change's price stands; every other product is back.
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"84,70", "84,70"}));
        QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM urunler WHERE no > ? AND satis <> no + 0.5", {kThird}, db)
                     .value(0).value(0).toInt(),
                 0);
        QCOMPARE(testsupport::rows("SELECT eskifiyati FROM toplufiyatdegisenler WHERE sirano = ? ORDER BY no LIMIT 2",
                                   {thirdAnswer.number}, db),
                 (QList<QVariantList>{{"1,50"}, {"2,50"}}));
        const pricing::WriteAnswer undone = pricing::bulk::run(
            db, request(Operation::FixedChange, PriceMode::Sale, pushedBack(db, thirdAnswer.number, Button::Finish)));
        QVERIFY2(undone.result.ok(), qPrintable(undone.result.message()));
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"1,50", "2,50"}));
    }

    // On the server, a killed change (99,00) taken back by a running till
    // while a second change over it (77,00 on products 1 … 1,500, failed
    // at its second step) is taking itself back: the second's take-back has
    // read what it puts back, and waits (here: for a lock the test holds)
    // as it hands down the history of a third change, over the second's
    // 77,00 on products 1 … 10, that finished before; the till's take-back
    // waits for it. Once both are taken back, no product and no history
    // row keeps the killed change's 99,00.
    void twoTakeBacksAtOnceOnTheServer()
    {
        DALVEX_SHOP(QStringLiteral("postgres"), 0);
        constexpr int kProducts = kCutOffProducts;
        constexpr int kThird = 10;
        constexpr int kHeld = 4242;
        QVERIFY(addProducts(db, kProducts));
        QVERIFY(failWhen(db, "ikincidurur", "urunler", "UPDATE",
                         QStringLiteral("NEW.barkod = '%1' AND NEW.satis = 77").arg(code(1500))));
        QVERIFY(define(db, QStringLiteral("CREATE FUNCTION gecmisbekler() RETURNS trigger AS $$ BEGIN IF "
                                          "OLD.eskifiyati = '77,00' THEN PERFORM pg_advisory_xact_lock_shared(%1);"
                                          " END IF; RETURN NEW; END $$ LANGUAGE plpgsql")
                               .arg(kHeld)));
        QVERIFY(define(db, QStringLiteral("CREATE TRIGGER gecmisbekler BEFORE UPDATE ON toplufiyatdegisenler"
                                          " FOR EACH ROW EXECUTE FUNCTION gecmisbekler()")));
        QCOMPARE(leftCutOff(db, kPriceWriter, kProducts), 2000);
        const platform::ScopedConnection control = database.openAnother();
        QVERIFY(define(control.database(), QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kHeld)));

        const auto [second, third] = secondAndThird(kThird);
        pricing::WriteAnswer secondAnswer;
        pricing::WriteAnswer thirdAnswer;
        std::unique_ptr<QThread> other(QThread::create([&] {
            const platform::ScopedConnection own = database.openAnother();
            const platform::ScopedConnection thirdTill = database.openAnother();
            secondAnswer = pricing::bulk::run(own.database(), request(Operation::FixedChange, PriceMode::Sale, second),
                                              [&](int written, int) {
                                                  if (written == 1000)
                                                      thirdAnswer = pricing::bulk::run(
                                                          thirdTill.database(),
                                                          request(Operation::FixedChange, PriceMode::Sale, third));
                                              });
        }));
        other->start();
        // Whatever the test finds, nothing is left waiting at its end.
        std::unique_ptr<QThread> tillThread;
        const auto letGo = qScopeGuard([&] {
            define(control.database(), QStringLiteral("SELECT pg_advisory_unlock_all()"));
            other->wait();
            if (tillThread)
                tillThread->wait();
        });
        // The second's take-back waits as it hands the history down.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return testsupport::rows("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                         " AND wait_event_type = 'Lock' AND wait_event = 'advisory'",
                                         {}, db)
                           .value(0).value(0).toInt()
                       == 1;
            },
            30000));
        QVERIFY2(thirdAnswer.result.ok(), qPrintable(thirdAnswer.result.message()));
        // A running till takes the killed change back meanwhile.
        bool recovered = false;
        QString recoverError;
        tillThread.reset(QThread::create([&] {
            const platform::ScopedConnection till = database.openAnother();
            recovered = db::LongWrite::recover(till.database(), &recoverError);
        }));
        tillThread->start();
        QTest::qWait(300);
        QCOMPARE(count(db, "uzunyazim"), 2);
        QVERIFY(define(control.database(), QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kHeld)));
        other->wait();
        tillThread->wait();
        QVERIFY2(recovered, qPrintable(recoverError));
        QVERIFY(secondAnswer.result.hasFailed());
        QCOMPARE(count(db, "uzunyazim"), 0);

        // The third change's price stands; every other product is back.
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"84,70", "84,70"}));
        QCOMPARE(prices(db, "satis", 11, 12), QStringList({"11,50", "12,50"}));
        QCOMPARE(testsupport::rows("SELECT eskifiyati FROM toplufiyatdegisenler WHERE sirano = ? ORDER BY no LIMIT 2",
                                   {thirdAnswer.number}, db),
                 (QList<QVariantList>{{"1,50"}, {"2,50"}}));
    }

    // The program ends while a take-back waits for its turn (another till
    // holds it): by the round of a running till that found a killed change,
    // or by a change of this program stopped at the end. The end must not
    // wait for the turn; the write is left to the running tills.
    void theEndIsNotHeldByATakeBackWaitingForItsTurn_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("ownChange");
        QTest::newRow("round of a running till, sqlite") << "sqlite" << false;
        QTest::newRow("round of a running till, postgres") << "postgres" << false;
        QTest::newRow("own change stopped at the end, sqlite") << "sqlite" << true;
        QTest::newRow("own change stopped at the end, postgres") << "postgres" << true;
    }
    void theEndIsNotHeldByATakeBackWaitingForItsTurn()
    {
        QFETCH(QString, engine);
        QFETCH(bool, ownChange);
        DALVEX_SHOP(engine, kCutOffProducts);
        // Counted after the killed program's session is gone.
        if (!ownChange)
            QCOMPARE(leftCutOff(db, kPriceWriter, kCutOffProducts), 2000);
        const platform::ScopedConnection otherTill = database.openAnother();
        db::WriteOwner turn(otherTill.database(), db::WriteOwner::Of::TakeBack, 0);
        QVERIFY(turn.take());

        QElapsedTimer ending;
        qint64 endedAfter = 0;
        QString told;
        if (ownChange) {
            const QList<pricing::bulk::Row> rows = everyProductTo(QStringLiteral("99"));
            pricing::WriteAnswer answer;
            std::unique_ptr<QThread> program(QThread::create([&] {
                const platform::ScopedConnection own = database.openAnother();
                answer = pricing::bulk::run(own.database(), request(Operation::FixedChange, PriceMode::Sale, rows),
                                            [&](int written, int) {
                                                if (written != 1000)
                                                    return;
                                                // The program ends now.
                                                ending.start();
                                                QThread::currentThread()->requestInterruption();
                                            });
            }));
            program->start();
            QVERIFY(program->wait(QDeadlineTimer(60000)));
            endedAfter = ending.elapsed();
            QVERIFY(answer.result.hasFailed());
            told = answer.result.message();
        } else {
            auto running = std::make_unique<db::UnfinishedWrites>(db.connectionName(), QList<db::bulk::Finisher>{});
            // Its first round has found the write and waits for the turn.
            QTest::qWait(1500);
            QCOMPARE(count(db, "uzunyazim"), 1);
            ending.start();
            running.reset();
            endedAfter = ending.elapsed();
        }
        QVERIFY2(endedAfter < 5000, qPrintable(QString::number(endedAfter)));
        // Told as left standing, never also as taken back.
        if (ownChange) {
            QVERIFY2(told.startsWith(pricing::kPartlyWritten.arg("1.000")), qPrintable(told));
            QVERIFY2(!told.contains(QStringLiteral("yazılanlar geri alındı")), qPrintable(told));
        }

        // Once the turn is free, a running till takes the write back.
        turn.release();
        const db::UnfinishedWrites running(db.connectionName(), {});
        QTRY_VERIFY_WITH_TIMEOUT(count(db, "uzunyazim") == 0, 20000);
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"1,50", "2,50"}));
    }

    // The server ends the write's connection midway (it restarted, or the
    // network went): the steps in stay until a running till takes them back,
    // and the user is told so, with how many products keep the new price;
    // never that nothing changed. A running till then takes it all back.
    void aConnectionLostMidwayIsToldAsLeftStanding_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::addColumn<int>("lostAfter");  // rows written
        for (const bool bulk : {true, false}) {
            const char *screen = bulk ? "bulk" : "simple";
            QTest::addRow("%s, after the first step", screen) << bulk << 1000;
            QTest::addRow("%s, after a later step", screen) << bulk << 3000;
        }
    }
    void aConnectionLostMidwayIsToldAsLeftStanding()
    {
        QFETCH(bool, bulk);
        QFETCH(int, lostAfter);
        DALVEX_SHOP(QStringLiteral("postgres"), 0);
        constexpr int kProducts = 3500;
        QVERIFY(addProducts(db, kProducts));
        const pricing::Repricing up10 = pricing::Repricing::by(Quantity::units(10), true);
        QList<pricing::bulk::Row> rows;
        QList<pricing::PriceChange> changes;
        for (int n = 1; n <= kProducts; ++n) {
            rows.append(raised(n));
            changes.append({n, up10, std::nullopt, code(n), QStringLiteral("ÜRÜN %1").arg(n), Money::fromKurus(n * 100 + 50)});
        }
        const platform::ScopedConnection till = database.openAnother();
        QSqlDatabase other = till.database();
        const int session = testsupport::rows("SELECT pg_backend_pid()", {}, db).value(0).value(0).toInt();
        const auto loseConnection = [&](int written, int) {
            if (written == lostAfter)
                QVERIFY(QSqlQuery(other).exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(session)));
        };
        const pricing::WriteAnswer answer =
            bulk ? pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows), loseConnection)
                 : pricing::writePrices(db, changes, QStringLiteral("AYŞE"), loseConnection);
        QVERIFY(answer.result.hasFailed());
        const int standing =
            testsupport::rows("SELECT COUNT(*) FROM urunler WHERE satis <> no + 0.5", {}, other).value(0).value(0).toInt();
        QVERIFY(standing > 0);
        QCOMPARE(answer.result.message(),
                 pricing::kPartlyWritten.arg(trtext::formatNumber(standing, QStringLiteral("#,##0"))));

        QString error;
        QVERIFY(QTest::qWaitFor([&] { return db::LongWrite::recover(other, &error) && count(other, "uzunyazim") == 0; },
                                15000));
        QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM urunler WHERE satis <> no + 0.5", {}, other).value(0).value(0).toInt(), 0);
        for (const char *table : {"toplufiyatdegisenler", "uzunyazimgeri"})
            QVERIFY2(count(other, table) == 0, table);
    }

    // A sale of a dish whose ingredient is an older product: the receipt
    // writer takes the dish's stock, then in a statement of its own the
    // ingredient's, while a step of the change waits for the dish with the
    // ingredient already locked. The server ends one of the two: the sale is
    // written again by its till, and the change too goes on, whichever step
    // it was in; both are written whole.
    void aSaleTakingAnOlderProductAfterwardsDoesNotStopTheChange_data()
    {
        QTest::addColumn<int>("startAfter");  // products written when the sale begins
        QTest::addColumn<int>("dish");
        QTest::addColumn<int>("ingredient");
        QTest::newRow("first step, read under its locks") << 0 << 900 << 100;
        QTest::newRow("second step, read ahead by the first") << 1000 << 1900 << 1100;
        QTest::newRow("fourth step, read ahead on its own connection") << 3000 << 3400 << 3100;
    }
    void aSaleTakingAnOlderProductAfterwardsDoesNotStopTheChange()
    {
        QFETCH(int, startAfter);
        QFETCH(int, dish);
        QFETCH(int, ingredient);
        DALVEX_SHOP(QStringLiteral("postgres"), 0);
        constexpr int kProducts = 3500;
        QVERIFY(addProducts(db, kProducts));
        const QList<pricing::bulk::Row> rows = raised(1, kProducts);
        const auto takeStock = [](QSqlDatabase till, int product) {
            return QSqlQuery(till).exec(QStringLiteral("UPDATE urunler SET stok = stok - 1 WHERE no = %1").arg(product));
        };
        std::atomic_bool holding = false;
        std::atomic_bool sold = false;
        std::unique_ptr<QThread> sale(QThread::create([&] {
            const platform::ScopedConnection own = database.openAnother();
            QSqlDatabase till = own.database();
            // As a till does, a sale the server ended is written again.
            for (int attempt = 0; attempt < 3 && !sold; ++attempt) {
                if (!till.transaction() || !takeStock(till, dish))
                    return;
                holding = true;
                for (int waited = 0; attempt == 0 && waited < 10000; waited += 10) {
                    const QList<QVariantList> waiting = testsupport::rows(
                        "SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                        " AND wait_event_type = 'Lock'", {}, till);
                    if (waiting.value(0).value(0).toInt() > 0)
                        break;
                    QThread::msleep(10);
                }
                sold = takeStock(till, ingredient) && till.commit();
                if (!sold)
                    till.rollback();
            }
        }));
        const auto begin = [&] {
            sale->start();
            QVERIFY(QTest::qWaitFor([&] { return bool(holding); }, 10000));
        };
        if (startAfter == 0)
            begin();
        const pricing::WriteAnswer answer =
            pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows), [&](int written, int) {
                if (written == startAfter)
                    begin();
            });
        sale->wait();
        QVERIFY(sold);
        QVERIFY2(answer.result.ok(), qPrintable(answer.result.message()));
        for (const int product : {ingredient, dish})
            QCOMPARE(testsupport::rows("SELECT stok FROM urunler WHERE no = ?", {product}, db).value(0).value(0).toDouble(), 9.0);
        QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM urunler WHERE abs(satis - (no + 0.5) * 1.1) > 0.006", {}, db)
                     .value(0)
                     .value(0)
                     .toInt(),
                 0);
        QCOMPARE(count(db, "toplufiyatdegisenler"), kProducts);
    }

    // A step waits for a product row that a sale holds; meanwhile another
    // till gives an older product the code of a product of that step, or
    // adds a product with a code of the step that no product had. Once the
    // sale ends, the step changes the first product the code then has,
    // whether it reads its rows under its locks (the first step) or writes
    // from prices read ahead (in the first step, or on a connection of its
    // own).
    void aCodeTakenWhileAStepWaits_data()
    {
        QTest::addColumn<int>("startAfter");  // products written when the sale begins
        QTest::addColumn<int>("held");        // the product the sale holds
        QTest::addColumn<int>("moved");       // the product whose code is taken
        QTest::addColumn<bool>("codeKept");   // false: it lost its code before the change
        QTest::addColumn<bool>("newProduct"); // taken by a product added, not by product 1
        const struct {
            bool kept;
            bool added;
            const char *name;
        } takers[] = {{true, false, "an older product takes a product's code"},
                      {false, false, "an older product takes a code no product has"},
                      {false, true, "a product added with a code no product has"}};
        for (const auto &taker : takers) {
            QTest::addRow("%s, first step, read under its locks", taker.name)
                << 0 << 500 << 700 << taker.kept << taker.added;
            QTest::addRow("%s, second step, read ahead by the first", taker.name)
                << 1000 << 1500 << 1700 << taker.kept << taker.added;
            QTest::addRow("%s, fourth step, read ahead on its own connection", taker.name)
                << 3000 << 3200 << 3300 << taker.kept << taker.added;
        }
    }
    void aCodeTakenWhileAStepWaits()
    {
        QFETCH(int, startAfter);
        QFETCH(int, held);
        QFETCH(int, moved);
        QFETCH(bool, codeKept);
        QFETCH(bool, newProduct);
        DALVEX_SHOP(QStringLiteral("postgres"), 0);
        constexpr int kProducts = 3500;
        QVERIFY(addProducts(db, kProducts));
        // Every product but the first, the oldest: product n + 2 is the
        // row n of the change, read before the product lost its code.
        const QList<pricing::bulk::Row> rows = asRead(db, raised(2, kProducts));
        if (!codeKept)
            QVERIFY(QSqlQuery(db).exec(QStringLiteral("UPDATE urunler SET barkod = 'ESKİ' WHERE no = %1").arg(moved)));
        std::atomic_bool holding = false;
        std::atomic_bool codeMoved = false;
        std::atomic_bool stepWaited = false;
        // A sale holding its product until the code has moved.
        const auto sale = [&] {
            const platform::ScopedConnection own = database.openAnother();
            QSqlDatabase other = own.database();
            if (!other.transaction()
                || !QSqlQuery(other).exec(QStringLiteral("UPDATE urunler SET stok = stok - 1 WHERE no = %1").arg(held)))
                return;
            holding = true;
            for (int waited = 0; !codeMoved && waited < 10000; waited += 10)
                QThread::msleep(10);
            other.commit();
        };
        // Another till, once the step waits for the sale.
        const auto editor = [&] {
            const platform::ScopedConnection own = database.openAnother();
            QSqlDatabase other = own.database();
            for (int waited = 0; !stepWaited && waited < 10000; waited += 10) {
                QSqlQuery waiting(other);
                stepWaited = waiting.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                                         "current_database() AND wait_event_type = 'Lock'"))
                             && waiting.next() && waiting.value(0).toInt() > 0;
                if (!stepWaited)
                    QThread::msleep(10);
            }
            QSqlQuery(other).exec(newProduct ? QStringLiteral("INSERT INTO urunler (no, barkod, urun, satis) VALUES "
                                                              "(%1, '%2', 'YENİ', 1.5)")
                                                   .arg(kProducts + 1)
                                                   .arg(code(moved))
                                             : QStringLiteral("UPDATE urunler SET barkod = '%1' WHERE no = 1").arg(code(moved)));
            codeMoved = true;
        };
        std::unique_ptr<QThread> saleThread(QThread::create(sale));
        std::unique_ptr<QThread> editorThread(QThread::create(editor));
        const auto begin = [&] {
            saleThread->start();
            QVERIFY(QTest::qWaitFor([&] { return bool(holding); }, 10000));
            editorThread->start();
        };
        if (startAfter == 0)
            begin();
        const pricing::WriteAnswer answer =
            pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows), [&](int written, int) {
                if (written == startAfter)
                    begin();
            });
        saleThread->wait();
        editorThread->wait();
        QVERIFY2(answer.result.ok(), qPrintable(answer.result.message()));
        QVERIFY(stepWaited);
        QVERIFY(codeMoved);

        // Product 1, or the product added, is the first of the code when
        // the step writes: it is changed, the product that had the code not.
        QStringList stored;
        for (const QVariantList &product :
             testsupport::rows("SELECT no, satis FROM urunler WHERE barkod = ? ORDER BY no", {code(moved)}, db))
            stored << product[0].toString() + QLatin1Char(' ') + Money::fromStored(product[1].toDouble()).text();
        const QString untouched = QStringLiteral("; %1 %2").arg(moved).arg(Money::fromKurus(moved * 100 + 50).text());
        QCOMPARE(stored.join(QLatin1String("; ")),
                 QStringLiteral("%1 1,65").arg(newProduct ? kProducts + 1 : 1) + (codeKept ? untouched : QString()));
        QCOMPARE(testsupport::rows("SELECT eskifiyati, yenifiyati FROM toplufiyatdegisenler WHERE barkod = ? ORDER BY no",
                                   {code(moved)}, db),
                 (QList<QVariantList>{{"1,50", "1,65"}}));
        QCOMPARE(answer.moved.size(), 1);
        QCOMPARE(answer.moved[0].barcode, code(moved));
        QCOMPARE(answer.moved[0].stored.text(), QStringLiteral("1,50"));
        QCOMPARE(price(db, code(held)).text(), pricing::Repricing::by(Quantity::units(10), true)
                                                   .of(Money::fromKurus(held * 100 + 50))->text());
    }

    // A database that refuses a write far into the operation (after more
    // steps than one) leaves every price, history row and number as it was.
    void aFailureMidwayLeavesNothing_data() { engines_data(); }
    void aFailureMidwayLeavesNothing()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 0);
        constexpr int kProducts = 2500;
        QVERIFY(addProducts(db, kProducts));
        QList<pricing::bulk::Row> rows;
        for (int n = 1; n <= kProducts; ++n)
            rows.append(row(n, "99"));
        QVERIFY(failWhen(db, "bozuk", "toplufiyatdegisenler", "INSERT", QStringLiteral("NEW.barkod = '%1'").arg(code(2300))));

        const pricing::WriteAnswer failed = pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows));
        QVERIFY(failed.result.hasFailed());
        // The server's words about the failure go to the log.
        QCOMPARE(failed.result.message(), pricing::kNotWritten);
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"1,50", "2,50"}));
        QCOMPARE(price(db, code(2299)).text(), QStringLiteral("2.299,50"));
        for (const char *table : {"toplufiyatdegisenler", "toplufiyatgenel", "uzunyazim", "uzunyazimgeri"})
            QVERIFY2(count(db, table) == 0, table);

        // The plain writes too.
        QVERIFY(failWhen(db, "bozuk2", "urunler", "UPDATE", QStringLiteral("NEW.barkod = '%1' AND NEW.satis3 = 1")
                                                              .arg(code(2300))));
        QList<pricing::PriceChange> changes;
        for (int n = 1; n <= kProducts; ++n)
            changes.append({n, pricing::Repricing::to(Money::fromKurus(100)), std::nullopt});
        QVERIFY(pricing::writePrices(db, changes, QStringLiteral("AYŞE")).result.hasFailed());
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"1,50", "2,50"}));
        QCOMPARE(prices(db, "satis2", 1, 2), QStringList({"2,00", "4,00"}));
        QCOMPARE(count(db, "uzunyazimgeri"), 0);
    }

    // The steps before the last commit without waiting for the disk, and
    // time the log's checkpoints themselves; done or taken back, the write
    // leaves its connection as durable as before, checkpointing as before,
    // and has kept the log short meanwhile.
    void aWriteLeavesItsConnectionDurable()
    {
        DALVEX_SHOP(QStringLiteral("sqlite"), 0);
        const auto pragma = [&db](const char *sql, int column = 0) {
            QSqlQuery query(db);
            return query.exec(sql) && query.next() ? query.value(column).toInt() : -1;
        };
        constexpr int kFull = 2;
        constexpr int kCheckpointFrames = 50;
        QVERIFY(QSqlQuery(db).exec("PRAGMA journal_mode = WAL"));
        QVERIFY(QSqlQuery(db).exec("PRAGMA synchronous = FULL"));
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("PRAGMA wal_autocheckpoint = %1").arg(kCheckpointFrames)));
        QVERIFY(addProducts(db, 2500));
        QList<pricing::bulk::Row> rows;
        for (int n = 1; n <= 2500; ++n)
            rows.append(row(n, "99"));
        QVERIFY(failWhen(db, "bozuk", "toplufiyatdegisenler", "INSERT",
                         QStringLiteral("NEW.barkod = '%1' AND NEW.degistiren = 'BOZAN'").arg(code(2300))));
        for (const QString user : {"AYŞE", "BOZAN"}) {
            QVERIFY(QSqlQuery(db).exec("PRAGMA wal_checkpoint(TRUNCATE)"));
            pricing::bulk::Request change = request(Operation::FixedChange, PriceMode::Sale, rows);
            change.user = user;
            QCOMPARE(pricing::bulk::run(db, change).result.ok(), user == "AYŞE");
            QCOMPARE(pragma("PRAGMA synchronous"), kFull);
            QCOMPARE(pragma("PRAGMA wal_autocheckpoint"), kCheckpointFrames);
            // Three times as many frames went into the log: checkpointed as
            // they came, it started again, and holds the last step's only.
            QVERIFY2(pragma("PRAGMA wal_checkpoint(PASSIVE)", 1) < 2 * kCheckpointFrames, qPrintable(user));
        }
    }

    // When even the taking back fails (the database went away), the message
    // says what stays changed, and another till takes the write back: the
    // history keeps the number as taken back, and the user is told.
    void aFailedTakeBackIsFinishedByAnotherTill_data() { engines_data(); }
    void aFailedTakeBackIsFinishedByAnotherTill()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 1500);
        QList<pricing::bulk::Row> rows;
        for (int n = 1; n <= 1500; ++n)
            rows.append(row(n, "99"));
        QVERIFY(failWhen(db, "bozuk", "toplufiyatdegisenler", "INSERT", QStringLiteral("NEW.barkod = '%1'").arg(code(1400))));
        QVERIFY(failWhen(db, "silinmez", "uzunyazimgeri", "DELETE", QStringLiteral("1 = 1")));

        const pricing::WriteAnswer failed = pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows));
        QVERIFY(failed.result.hasFailed());
        QVERIFY2(failed.result.message().startsWith(pricing::kPartlyWritten.arg("1.000")), qPrintable(failed.result.message()));
        QCOMPARE(price(db, code(1)).text(), QStringLiteral("99,00"));
        QCOMPARE(count(db, "uzunyazim"), 1);

        QVERIFY(stopFailing(db, "silinmez", "uzunyazimgeri"));
        // The writer let the write go: another till's connection takes it back.
        const platform::ScopedConnection otherTill = database.openAnother();
        QSqlDatabase other = otherTill.database();
        QString error;
        QVERIFY2(db::LongWrite::recover(other, &error), qPrintable(error));
        QCOMPARE(prices(other, "satis", 1, 2), QStringList({"1,50", "2,50"}));
        for (const char *table : {"toplufiyatdegisenler", "uzunyazim", "uzunyazimgeri"})
            QVERIFY2(count(other, table) == 0, table);
        QCOMPARE(testsupport::rows("SELECT sirano, islem, urunmiktari FROM toplufiyatgenel", {}, other),
                 (QList<QVariantList>{{"1", pricing::bulk::kTakenBack, 0}}));
        QCOMPARE(db::notices::take(other, QStringLiteral("AYŞE"), db::notices::kPriceWrites).size(), 1);
        other.close();
    }

    // Two writes left over the same products, the second over the first:
    // taken back newest first, the products get their prices of before both.
    void twoLeftWritesAreTakenBackNewestFirst_data() { engines_data(); }
    void twoLeftWritesAreTakenBackNewestFirst()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, 1500);
        QVERIFY(failWhen(db, "bozuk", "toplufiyatdegisenler", "INSERT", QStringLiteral("NEW.barkod = '%1'").arg(code(1400))));
        QVERIFY(failWhen(db, "silinmez", "uzunyazimgeri", "DELETE", QStringLiteral("1 = 1")));
        for (const char *price : {"50", "99"}) {
            QList<pricing::bulk::Row> rows;
            for (int n = 1; n <= 1500; ++n)
                rows.append(row(n, price));
            QVERIFY(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, rows)).result.hasFailed());
        }
        QCOMPARE(prices(db, "satis", 1, 1), QStringList{"99,00"});
        QCOMPARE(count(db, "uzunyazim"), 2);

        QVERIFY(stopFailing(db, "silinmez", "uzunyazimgeri"));
        const platform::ScopedConnection otherTill = database.openAnother();
        QString error;
        QVERIFY2(db::LongWrite::recover(otherTill.database(), &error), qPrintable(error));
        QCOMPARE(prices(otherTill.database(), "satis", 1, 2), QStringList({"1,50", "2,50"}));
        QCOMPARE(count(otherTill.database(), "uzunyazim"), 0);
    }

    // A till killed in the middle of a bulk change leaves the other tills
    // its first steps' prices only until a running till finds its owner
    // gone, within seconds: the prices are as before, the history keeps the
    // operation's number as taken back (never given again), and its user
    // is told once at the next open of the price screens.
    void aCutOffWriteIsMadeWholeByARunningTill_data() { engines_data(); }
    void aCutOffWriteIsMadeWholeByARunningTill()
    {
        QFETCH(QString, engine);
        DALVEX_SHOP(engine, kCutOffProducts);

        const std::unique_ptr<QProcess> writer = startCutOffWriter(db, kPriceWriter, kCutOffProducts);
        QVERIFY(writer);
        // Half-written, as the other tills see it.
        QCOMPARE(prices(db, "satis", 1, 1), QStringList{"99,00"});
        QCOMPARE(prices(db, "satis", kCutOffProducts, kCutOffProducts), QStringList{"2.500,50"});
        writer->kill();
        QVERIFY(writer->waitForFinished());

        const db::UnfinishedWrites running(db.connectionName(), {});
        QTRY_VERIFY_WITH_TIMEOUT(count(db, "uzunyazim") == 0, 15000);
        // The killed program's lock file goes with its write.
        if (engine == QLatin1String("sqlite"))
            QTRY_COMPARE(QDir(QFileInfo(db.databaseName()).absolutePath()).entryList({"*.lock"}, QDir::Files),
                         QStringList());
        QCOMPARE(prices(db, "satis", 1, 2), QStringList({"1,50", "2,50"}));
        for (const char *table : {"toplufiyatdegisenler", "uzunyazimgeri"})
            QVERIFY2(count(db, table) == 0, table);
        QCOMPARE(testsupport::rows("SELECT sirano, islem, urunmiktari FROM toplufiyatgenel", {}, db),
                 (QList<QVariantList>{{"1", pricing::bulk::kTakenBack, 0}}));
        QCOMPARE(pricing::bulk::nextNumber(db), QStringLiteral("2"));
        const QStringList notices = db::notices::take(db, QStringLiteral("AYŞE"), db::notices::kPriceWrites);
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].startsWith(QStringLiteral("1 numaralı toplu fiyat işleminiz")), qPrintable(notices[0]));
        // It names the till that took the write back: this one.
        QVERIFY2(notices[0].contains(QStringLiteral("Yazılanlar «%1» bilgisayarındaki kasada geri alındı")
                                         .arg(QSysInfo::machineHostName())),
                 qPrintable(notices[0]));
        QVERIFY(db::notices::take(db, QStringLiteral("AYŞE"), db::notices::kPriceWrites).isEmpty());
    }

    // On the server the till that makes a cut-off write whole does it in one
    // transaction: another till reading the products meanwhile sees them as
    // the killed program left them, then whole, never anything between.
    // Made whole, the write pauses at a product three quarters in, so that
    // the reads meet it midway whatever its size.
    void aCutOffWriteIsSeenWholeOnTheServer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("whole");
        QTest::newRow("price change taken back") << kPriceWriter << kCutOffProducts << 0;
        QTest::newRow("import completed") << kImportWriter << 10000 << 10000;
    }
    void aCutOffWriteIsSeenWholeOnTheServer()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        QFETCH(int, whole);
        DALVEX_SHOP(QStringLiteral("postgres"), rows);
        const int left = leftCutOff(db, kind, rows);
        QVERIFY2(left > 0 && left < rows, qPrintable(QString::number(left)));
        QVERIFY(define(db, QStringLiteral("CREATE FUNCTION yavasla() RETURNS trigger AS $$ BEGIN IF OLD.no = %1"
                                          " AND OLD.satis IS DISTINCT FROM NEW.satis THEN PERFORM pg_sleep(0.5); END IF;"
                                          " RETURN NEW; END $$ LANGUAGE plpgsql")
                               .arg(rows * 3 / 4)));
        QVERIFY(define(db, QStringLiteral("CREATE TRIGGER yavasla BEFORE UPDATE ON urunler FOR EACH ROW"
                                          " EXECUTE FUNCTION yavasla()")));

        ChangedRowsWatch watch(database);
        {
            const db::UnfinishedWrites running(db.connectionName(), products::excelimport::finishers());
            QTRY_VERIFY_WITH_TIMEOUT(count(db, "uzunyazim") + count(db, "toplu_is") == 0, 60000);
        }
        const int reads = watch.reads();
        QCOMPARE(watch.stop(), QList<int>({left, whole}));
        QVERIFY(reads > 1);
    }

    // The lock file of a write's owner goes once nobody holds it, also where
    // the program ended before its write's first step was in.
    void lockFilesOfEndedProgramsAreRemoved()
    {
        DALVEX_SHOP(QStringLiteral("sqlite"), 0);
        const QDir folder = QFileInfo(db.databaseName()).absoluteDir();
        QProcess ended;
        ended.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(ended.waitForStarted());
        const qint64 gonePid = ended.processId();
        ended.kill();
        QVERIFY(ended.waitForFinished());
        const QString left = db.databaseName() + QStringLiteral(".yazim-77.lock");
        QFile file(left);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(gonePid) + "\nsleep\n\n");
        file.close();
        db::WriteOwner running(db, db::WriteOwner::Of::BulkChange, 78);
        QVERIFY(running.take());

        QString error;
        QVERIFY2(db::UnfinishedWrites::makeWhole(db, {}, &error), qPrintable(error));
        QCOMPARE(folder.entryList({"*.lock"}, QDir::Files), QStringList{QFileInfo(db.databaseName()).fileName() + ".toplu-78.lock"});
        running.release();
        QCOMPARE(folder.entryList({"*.lock"}, QDir::Files), QStringList());
    }

    // Two programs on one SQLite file, one of them reaching it through a
    // link: SQLite sees one database, and the owners must see one lock.
    void aDatabaseReachedThroughALinkHasOneOwner_data()
    {
        QTest::addColumn<int>("of");
        QTest::addColumn<qint64>("id");
        QTest::newRow("the turn of the take-backs") << int(db::WriteOwner::Of::TakeBack) << qint64(0);
        QTest::newRow("a running write") << int(db::WriteOwner::Of::LongWrite) << qint64(7);
    }
    void aDatabaseReachedThroughALinkHasOneOwner()
    {
        QFETCH(int, of);
        QFETCH(qint64, id);
        const auto owned = static_cast<db::WriteOwner::Of>(of);
        DALVEX_SHOP(QStringLiteral("sqlite"), 0);
        QTemporaryDir elsewhere;
        const QString link = elsewhere.filePath(QStringLiteral("kasa.db"));
        QVERIFY(QFile::link(db.databaseName(), link));
        const QString otherName = QStringLiteral("linked_other");
        {
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), otherName);
            other.setDatabaseName(link);
            QVERIFY(other.open());
            // One database to SQLite: a row written on one is read on the other.
            QVERIFY(testsupport::run("CREATE TABLE bir (a INTEGER)", {}, db));
            QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM bir", {}, other).size(), 1);

            db::WriteOwner running(db, owned, id);
            QVERIFY(running.take());
            QVERIFY(!db::WriteOwner::goneLocally(other, owned, id));
            db::WriteOwner second(other, owned, id);
            QVERIFY(!second.take());
            second.release();
            other.close();
        }
        QSqlDatabase::removeDatabase(otherName);
    }

    // Two tills running operations at once get two numbers, each with its
    // own rows.
    void twoTillsNeverShareANumber_data() { engines_data(); }
    void twoTillsNeverShareANumber()
    {
        QFETCH(QString, engine);
        QTemporaryDir dir;
        QSqlDatabase local;
        if (engine == QLatin1String("sqlite")) {
            local = testsupport::openSqlite(dir, "twotills_local");
            QVERIFY(db::schema::create(local, db::schema::Target::Main));
        }
        {
            testsupport::TwoTills tills(engine == QLatin1String("postgres"), local, "bulk_" + engine);
            DALVEX_REQUIRE_SERVICE(tills.isAvailable(), tills.error());
            QVERIFY(addProducts(tills.database(), 1200));
            std::array<pricing::WriteAnswer, 2> outcomes;
            QVERIFY(tills.run([&](int till, QSqlDatabase &database) {
                QList<pricing::bulk::Row> rows;
                for (int n = 1; n <= 1200; ++n)
                    rows.append(row(n, till == 0 ? "10" : "20"));
                outcomes[size_t(till)] = pricing::bulk::run(database, request(Operation::SaveList, PriceMode::Sale, rows));
            }));
            QVERIFY2(outcomes[0].result.ok() && outcomes[1].result.ok(), qPrintable(outcomes[0].result.message() + outcomes[1].result.message()));
            QCOMPARE(QSet<QString>({outcomes[0].number, outcomes[1].number}), QSet<QString>({"1", "2"}));
            for (int till = 0; till < 2; ++till)
                QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM toplufiyatdegisenler WHERE sirano = ? AND yenifiyati = ?",
                                           {outcomes[size_t(till)].number, till == 0 ? "10,00" : "20,00"},
                                           tills.database())
                             .value(0)
                             .value(0)
                             .toInt(),
                         1200);
        }
        local.close();
    }

    // The kind filter compares the typed text as it stands.
    void historyLists_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("every kind, both days included") << "" << QDate(2026, 3, 1) << QDate(2026, 3, 9)
                                                        << QStringList{"1", "2", "3"};
        QTest::newRow("sale change is not the cost change") << pricing::bulk::kFixedSale << QDate(2026, 3, 1)
                                                            << QDate(2026, 3, 9) << QStringList{"2"};
        QTest::newRow("letter case ignored") << "beklemedeki" << QDate(2026, 3, 1) << QDate(2026, 3, 9)
                                             << QStringList{"3"};
        QTest::newRow("an apostrophe is a letter") << "SABİT'" << QDate(2026, 3, 1) << QDate(2026, 3, 9)
                                                   << QStringList{};
        QTest::newRow("a day outside") << "" << QDate(2026, 3, 2) << QDate(2026, 3, 8) << QStringList{"2"};
    }
    void historyLists()
    {
        QFETCH(QString, filter);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QStringList, numbers);
        DALVEX_SHOP(QStringLiteral("sqlite"), 1);
        const QList<QPair<Operation, QDate>> made{{Operation::FixedChange, QDate(2026, 3, 1)},
                                                  {Operation::FixedChange, QDate(2026, 3, 5)},
                                                  {Operation::SaveList, QDate(2026, 3, 9)}};
        for (int i = 0; i < made.size(); ++i) {
            pricing::bulk::Request asked = request(made[i].first, i == 0 ? PriceMode::Purchase : PriceMode::Sale, {row(1, "3")});
            asked.at = QDateTime(made[i].second, QTime(9, 0));
            QVERIFY(pricing::bulk::run(db, asked).result.ok());
        }
        QList<pricing::history::Operation> found;
        QString error;
        QVERIFY(pricing::history::operations(db, filter, first, last, &found, &error));
        QStringList shown;
        for (const auto &operation : found)
            shown << operation.number;
        QCOMPARE(shown, numbers);
    }

    void typedNewPrices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("comma first") << ",5" << "0,50";
        QTest::newRow("two commas") << "12,5,3" << "refused";
        QTest::newRow("a third decimal") << "12,505" << "refused";
        QTest::newRow("emptied") << "" << "";
        QTest::newRow("grouped") << "1234" << "1.234,00";
    }
    void typedNewPrices()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(pricing::quick::cellPrice(typed).value_or("refused"), kept);
    }

    // The quick price change: a new sale price sets the three sale prices,
    // a new cost only the cost; rows with neither are left alone.
    void quickPriceChange()
    {
        DALVEX_SHOP(QStringLiteral("sqlite"), 3);
        QList<pricing::PriceChange> changes;
        for (const auto &[no, cost, sale] : {std::tuple{1, "", "9,75"}, std::tuple{2, "1,25", ""}, std::tuple{3, "", ""}})
            if (const auto change = pricing::quick::changeOf(no, cost, sale))
                changes.append(*change);
        QCOMPARE(changes.size(), 2);
        QVERIFY(pricing::writePrices(db, changes, QStringLiteral("AYŞE")).result.ok());
        QCOMPARE(prices(db, "satis", 1, 3), QStringList({"9,75", "2,50", "3,50"}));
        QCOMPARE(prices(db, "satis2", 1, 3), QStringList({"9,75", "4,00", "6,00"}));
        QCOMPARE(prices(db, "satis3", 1, 1), QStringList({"9,75"}));
        QCOMPARE(prices(db, "satis4", 1, 1), QStringList({"7,00"}));
        QCOMPARE(prices(db, "gelis", 1, 3), QStringList({"1,00", "1,25", "3,00"}));
        QCOMPARE(count(db, "toplufiyatgenel"), 0);
    }

    void refusedWithoutPermissionOrRows()
    {
        DALVEX_SHOP(QStringLiteral("sqlite"), 1);
        QCOMPARE(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, {})).result.message(), pricing::kNoRows);
        testsupport::signInUser({});
        QCOMPARE(pricing::bulk::run(db, request(Operation::FixedChange, PriceMode::Sale, {row(1, "3")})).result.message(),
                 products::kNoProductPermission);
        QCOMPARE(pricing::writePrices(db, {{1, pricing::Repricing::to(Money::fromKurus(1)), {}}}, QStringLiteral("AYŞE")).result.message(), products::kNoProductPermission);
        QCOMPARE(price(db, code(1)).text(), QStringLiteral("1,50"));
    }
};

int main(int argc, char *argv[])
{
    if (testsupport::isAnotherProgram()) {
        QCoreApplication app(argc, argv);
        return runCutOffWriter();
    }
    QTEST_MAIN_SETUP()
    tst_bulkprice test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_bulkprice.moc"
