#include "benchfloors.h"
#include "benchshop.h"

#include "accounts/ui/musterilistesi.h"
#include "accounts/ui/salesscreens.h"
#include "checkout/ports.h"
#include "checkout/saleposting.h"
#include "core/ui/screens.h"
#include "orders/tablemap.h"
#include "orders/ui/orderframes.h"
#include "orders/ui/paketservis.h"
#include "orders/ui/tableframe.h"
#include "products/goodsin.h"
#include "products/producteditor.h"
#include "products/productrecord.h"
#include "support/paperprinter.h"

#include <QElapsedTimer>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTableView>

#include <benchmark/benchmark.h>

// What the cashier waits for when "KAY DET" is pressed on a 10-line sale: the
// press handler until it returns (the sale committed and the screen reset),
// and until the screen has repainted; against the bare statements that write
// the same rows (header, lines, cash-book row, stock) in one transaction with
// statements prepared beforehand. Beside the cash sale, the same sale on a
// customer's account and paid in three parts (cash, card, account), each
// with its round trips on the server; and the cash sale against the disk's
// floor (benchfloors.h). In the shop of benchshop.h.

namespace {

using benchshop::Engine;

constexpr int kLines = 10;

// Where the products of the next sale start, so that sales do not repeat.
int nextProduct = 1;

enum class Until { HandlerReturned, Repainted };

// Sales of 10 lines each, or of 1 to 12 lines in turn (a statement that
// changed with the number of lines would be prepared anew for each).
enum class Lines { Ten, OneToTwelve };

enum class Paid { Cash, OnAccount, Split, TableInCash };

void pressSave(benchmark::State &state, Engine engine, Until until, Lines lines = Lines::Ten, Paid paid = Paid::Cash)
{
    benchshop::Till *till = benchshop::open(state, engine);
    if (!till)
        return;
    static int sale = 0;
    const int count = lines == Lines::Ten ? kLines : ++sale % 12 + 1;
    till->putLines(count, nextProduct);
    nextProduct += count;
    if (paid == Paid::OnAccount)
        till->putOnAccount();
    if (paid == Paid::TableInCash && !till->putOnTable()) {
        state.SkipWithError("the table was not put on the sale");
        return;
    }
    benchshop::Till::settle();
    const int messages = till->messages();
    bool posted = true;
    for (auto _ : state) {
        const benchshop::RoundTrips roundTrips(state, engine);
        if (paid == Paid::Split)
            posted = till->postSplit();
        else
            till->pressSave();
        if (until == Until::Repainted)
            benchshop::Till::settle();
    }
    if (!posted || !till->sale().isEmpty() || till->messages() != messages)
        state.SkipWithError("the sale was not posted");
    benchshop::Till::settle();
}

bool exec(QSqlQuery &query, const QVariantList &values)
{
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// The same rows with nothing around them: statements prepared once, no
// number lookup, no checks.
void writeBareRows(benchmark::State &state, Engine engine)
{
    if (!benchshop::open(state, engine))
        return;
    QSqlDatabase database = connection::Db();
    const QDateTime at = QDateTime::currentDateTime();
    QSqlQuery header(database);
    QSqlQuery line(database);
    QSqlQuery book(database);
    QSqlQuery stock(database);
    const bool prepared =
        header.prepare(QStringLiteral(
            "INSERT INTO fisno (fisno, tarih, Tarih2, saat, odemesi, musteriadi, musterikodu, toplam,"
            " iskontotutari, nettoplam, satisiyapan, cari, nakit, pos, yemekkarti1, yemekkarti2,"
            " yemekkarti3, yemekkarti4, yemekkarti5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
            " ?, ?, ?)"))
        && line.prepare(QStringLiteral(
            "INSERT INTO satislar (musterikod, adet, odemesi, tarih, fiyat, toplam, kar, urunstok,"
            " musteriadi, urun2, grub2, satisiyapan, saat, barkod2, urunlernosu, teslim, fisno, aciklama,"
            " durum, Tarih2, satisturu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
            " ?)"))
        && book.prepare(QStringLiteral("INSERT INTO kasa (tarih, islem, gelen, cıkan, farkbakiye,"
                                       " satisiyapan, fisno, aciklama) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))
        && stock.prepare(QStringLiteral("UPDATE urunler SET stok = stok - ?, STOK2 = STOK2 - ? WHERE barkod = ?"));
    if (!prepared) {
        state.SkipWithError("bare statements");
        return;
    }
    int number = 1000000 + nextProduct;
    for (auto _ : state) {
        const benchshop::RoundTrips roundTrips(state, engine);
        ++number;
        database.transaction();
        bool ok = exec(header, {number, db::toDb(at.date()), db::toDb(at), "12:00:00", "PEŞİN", "PEŞİN MÜŞTERİ",
                                "0", 125.0, 0.0, 125.0, "KASİYER", 0.0, 125.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0})
               && exec(book, {db::toDb(at), "Satış", 125.0, 0.0, 125.0, "KASİYER", QString::number(number),
                              "Nakit Satış"});
        // The products of a press's sale (Till::putLines), each line as the
        // press writes it: the rows and index entries of the same places.
        for (int i = 0; i < kLines; ++i) {
            const int product = (nextProduct + i * 7919) % benchrows::kProducts;
            const QVariantList values = benchrows::productValues(product);
            const QString code = benchshop::productCode(product);
            ok = ok
              && exec(line, {"0", 1.0, "PEŞİN", db::toDb(at.date()), 12.5, 12.5, 3.5, "0", "PEŞİN MÜŞTERİ",
                             values[1].toString().left(50), values[2], "KASİYER", "12:00:00", code,
                             QString::number(product + 1), "8", QString::number(number), "", i == 0 ? 125.0 : 0.0,
                             db::toDb(at), "PERAKENDE"})
              && exec(stock, {1.0, 1.0, code});
        }
        nextProduct += kLines;
        if (!ok || !database.commit()) {
            state.SkipWithError("bare write failed");
            break;
        }
    }
}

}  // namespace

static void BM_PressToReturnedSqlite(benchmark::State &state)
{
    pressSave(state, Engine::Sqlite, Until::HandlerReturned);
}
static void BM_PressToRepaintedSqlite(benchmark::State &state)
{
    pressSave(state, Engine::Sqlite, Until::Repainted);
}
static void BM_BareStatementsSqlite(benchmark::State &state) { writeBareRows(state, Engine::Sqlite); }

// "KAY DET" on a 10-line cash sale until the press handler returns, the sale
// committed, against its floor of the same minutes: a page appended to a
// file beside the database and waited for by the disk, after each press.
static void BM_PressAgainstDiskSqlite(benchmark::State &state)
{
    benchshop::Till *till = benchshop::open(state, Engine::Sqlite);
    if (!till)
        return;
    benchfloors::AppendedSync disk(platform::programFolder().filePath(QStringLiteral("disk.floor")));
    if (!disk.isOpen()) {
        state.SkipWithError("no file for the disk's floor");
        return;
    }
    const int messages = till->messages();
    std::vector<double> presses;
    std::vector<double> floors;
    for (auto _ : state) {
        till->putLines(kLines, nextProduct);
        nextProduct += kLines;
        benchshop::Till::settle();
        QElapsedTimer clock;
        clock.start();
        till->pressSave();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000);
        presses.push_back(ms);
        floors.push_back(disk.ms());
    }
    if (!till->sale().isEmpty() || till->messages() != messages)
        state.SkipWithError("the sale was not posted");
    benchfloors::report(state, "press", presses, "appended_fdatasync", floors);
    benchshop::Till::settle();
}
static void BM_PressToReturnedPostgres(benchmark::State &state)
{
    pressSave(state, Engine::Postgres, Until::HandlerReturned);
}
static void BM_BareStatementsPostgres(benchmark::State &state) { writeBareRows(state, Engine::Postgres); }
static void BM_PressToReturnedPostgres1ms(benchmark::State &state)
{
    pressSave(state, Engine::PostgresOverNetwork, Until::HandlerReturned);
}
static void BM_PressToReturnedPostgres1msAnyLines(benchmark::State &state)
{
    pressSave(state, Engine::PostgresOverNetwork, Until::HandlerReturned, Lines::OneToTwelve);
}
static void BM_AccountSaleSqlite(benchmark::State &state)
{
    pressSave(state, Engine::Sqlite, Until::HandlerReturned, Lines::Ten, Paid::OnAccount);
}
static void BM_SplitSaleSqlite(benchmark::State &state)
{
    pressSave(state, Engine::Sqlite, Until::HandlerReturned, Lines::Ten, Paid::Split);
}
static void BM_AccountSalePostgres1ms(benchmark::State &state)
{
    pressSave(state, Engine::PostgresOverNetwork, Until::HandlerReturned, Lines::Ten, Paid::OnAccount);
}
static void BM_SplitSalePostgres1ms(benchmark::State &state)
{
    pressSave(state, Engine::PostgresOverNetwork, Until::HandlerReturned, Lines::Ten, Paid::Split);
}
static void BM_TableSalePostgres1ms(benchmark::State &state)
{
    pressSave(state, Engine::PostgresOverNetwork, Until::HandlerReturned, Lines::Ten, Paid::TableInCash);
}

// The customer picker the account tab opens, until its list of customers
// is painted; closed again between runs.
static void BM_CustomerPickerPostgres1ms(benchmark::State &state)
{
    if (!benchshop::open(state, Engine::PostgresOverNetwork))
        return;
    checkout::installAccountScreens(std::make_unique<accounts::ui::SalesAccountScreens>());
    musterilistesi &picker = screens::get<musterilistesi>();
    for (auto _ : state) {
        {
            const benchshop::RoundTrips roundTrips(state, Engine::PostgresOverNetwork);
            checkout::accountScreens().openCustomerPicker(false, [] {});
            benchshop::Till::settle();
        }
        state.PauseTiming();
        const bool listed = picker.DGCustomer->model()->rowCount() == 1;
        picker.hide();
        benchshop::Till::settle();
        state.ResumeTiming();
        if (!listed) {
            state.SkipWithError("the picker did not list the customer");
            break;
        }
    }
    checkout::installAccountScreens(nullptr);
}

static void BM_BareStatementsPostgres1ms(benchmark::State &state)
{
    writeBareRows(state, Engine::PostgresOverNetwork);
}

namespace tablebench {

// A table of the map with two lines the kitchen has, table 9.
constexpr int kTable = 9;

// The till of the other benchmarks has no order frames: this one does, from
// its first run on, and its kitchen tickets go to a printer that keeps them.
benchshop::Till *openWithOrderFrames(benchmark::State &state)
{
    static bool framed = false;
    if (!framed) {
        benchshop::tillHeld().reset();
        checkout::ui::installOrderFrames(std::make_unique<orders::ui::OrderFramesMaker>());
        report::installPrinter(std::make_unique<testsupport::PaperPrinter>());
        framed = true;
    }
    return benchshop::open(state, Engine::PostgresOverNetwork);
}

bool storeTwoLines()
{
    QSqlDatabase database = connection::Db();
    const QVariantList sent{QString::number(kTable), db::toDb(QDateTime::currentDateTime())};
    return testsupport::run(QStringLiteral("DELETE FROM masalar WHERE masa = ?"), {sent.first()}, database)
        && testsupport::run(QStringLiteral("INSERT INTO masalar (masa, tarih, barkod, urun, miktar, fiyat, toplam,"
                                           " durum, hazirlanis, saat, garson) VALUES"
                                           " (?, ?, '1', 'ÇAY', 2, 12.5, 25, 'HAZIR ÜRÜN', 'HAZIR', '12:00:00', 'GARSON'),"
                                           " (?, ?, '2', 'TOST', 1, 60, 60, 'HAZIRLANDI', 'MUTFAK 1', '12:00:00', 'GARSON')"),
                            sent + sent, database);
}

}  // namespace tablebench

// "GÖNDER" on a table loaded from the map with two sent lines, after two
// lines typed on the till, one of them for kitchen 1: until the press
// handler returns (the order stored, its kitchen ticket printed).
static void BM_TableSendPostgres1ms(benchmark::State &state)
{
    using namespace tablebench;
    benchshop::Till *till = openWithOrderFrames(state);
    if (!till)
        return;
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::KitchenPrinter(1), QStringLiteral("mutfak1"),
                            ayarmodul::SettingsFile());
    QString error;
    const auto read = storeTwoLines() ? orders::tablemap::readTable(connection::Db(), kTable, &error) : std::nullopt;
    if (!read) {
        state.SkipWithError("the table was not stored");
        return;
    }
    orders::tablemap::loadTable(till->sale(), kTable, *read);
    till->putLines(2, nextProduct);
    nextProduct += 2;
    checkout::SaleLine kitchenLine = till->sale().lines().first();
    kitchenLine.preparation = QStringLiteral("MUTFAK 1");
    till->sale().updateLine(0, kitchenLine);
    benchshop::Till::settle();
    const int messages = till->messages();
    auto *send = till->screen().findChild<CandyButton *>(QStringLiteral("masakaydet"));
    for (auto _ : state) {
        const benchshop::RoundTrips roundTrips(state, Engine::PostgresOverNetwork);
        send->click();
    }
    if (!till->sale().isEmpty() || till->messages() != messages)
        state.SkipWithError("the table was not sent");
    benchshop::Till::settle();
}

// A touch of an occupied table on the map until its order is on the sale.
static void BM_TableTouchPostgres1ms(benchmark::State &state)
{
    using namespace tablebench;
    benchshop::Till *till = openWithOrderFrames(state);
    if (!till)
        return;
    // The map goes with each run: a widget must not outlive the application.
    paketservis map(till->sale());
    till->sale().ResetSaleScreen();
    if (!storeTwoLines()) {
        state.SkipWithError("the table was not stored");
        return;
    }
    benchshop::Till::settle();
    orders::ui::TableBox *box = map.tableBox(kTable);
    const int messages = till->messages();
    for (auto _ : state) {
        const benchshop::RoundTrips roundTrips(state, Engine::PostgresOverNetwork);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    }
    if (till->sale().lines().size() != 2 || till->messages() != messages)
        state.SkipWithError("the table was not loaded");
    till->sale().ResetSaleScreen();
    benchshop::Till::settle();
}

namespace productbench {

// A product of the shop not sold by the other benchmarks' sales.
int nextProduct = benchrows::kProducts / 2;

// A stored product loaded into the product editor, a new name and a new
// sale price typed.
std::optional<products::editor::Form> edited()
{
    const std::optional<products::Product> product =
        products::findByBarcode(connection::Db(), benchshop::productCode(nextProduct++));
    if (!product)
        return std::nullopt;
    products::editor::Form form = products::editor::fromProduct(*product);
    form.urun = product->urun + QStringLiteral(" X");
    form.satisf = (product->satis + Money::fromKurus(100)).plainText();
    return form;
}

// A new product with its opening stock typed into the editor.
std::optional<products::editor::Form> added()
{
    static int count = 0;
    products::editor::Form form;
    form.barkod = QStringLiteral("2990%1").arg(++count, 9, 10, QLatin1Char('0'));
    form.urun = QStringLiteral("YENİ ÜRÜN %1").arg(count);
    form.grubum = QStringLiteral("GIDA");
    form.gelis = QStringLiteral("7,50");
    form.satisf = QStringLiteral("10,00");
    form.stok = QStringLiteral("12");
    return form;
}

}  // namespace productbench

// The product editor's "KAYDET" behind the relay, with its round trips:
// an edit of a stored product (new name and price), and a new product.
static void productSave(benchmark::State &state, std::optional<products::editor::Form> (*typed)())
{
    if (!benchshop::open(state, Engine::PostgresOverNetwork))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<products::editor::Form> form = typed();
        state.ResumeTiming();
        const benchshop::RoundTrips roundTrips(state, Engine::PostgresOverNetwork);
        if (!form || !products::editor::save(connection::Db(), *form).saved()) {
            state.SkipWithError("the product was not saved");
            break;
        }
    }
}
static void BM_ProductEditPostgres1ms(benchmark::State &state) { productSave(state, productbench::edited); }
static void BM_ProductAddPostgres1ms(benchmark::State &state) { productSave(state, productbench::added); }

// A line of goods-in ("STOK EKLE") behind the relay, with its round trips:
// the code scanned (the product looked up), then "KAYDET" with the
// quantity, at the prices held or with a new cost and sale price.
static void goodsInLine(benchmark::State &state, bool newPrices)
{
    namespace goodsin = products::goodsin;
    if (!benchshop::open(state, Engine::PostgresOverNetwork))
        return;
    for (auto _ : state) {
        const benchshop::RoundTrips roundTrips(state, Engine::PostgresOverNetwork);
        const std::optional<goodsin::Found> found =
            goodsin::lookUp(connection::Db(), benchshop::productCode(productbench::nextProduct++));
        const Money raise = Money::fromKurus(newPrices ? 50 : 0);
        if (!found
            || !goodsin::save(connection::Db(),
                              {*found, (found->gelis + raise).plainText(), (found->satis + raise + raise).plainText(),
                               QStringLiteral("24")},
                              QDateTime::currentDateTime())
                    .result.ok()) {
            state.SkipWithError("the goods were not booked");
            break;
        }
    }
}
static void BM_GoodsInLinePostgres1ms(benchmark::State &state) { goodsInLine(state, false); }
static void BM_GoodsInLineNewPricePostgres1ms(benchmark::State &state) { goodsInLine(state, true); }

constexpr int kPresses = 200;
#define TILL_BENCHMARK(name) \
    BENCHMARK(name)->Apply([](benchmark::internal::Benchmark *b) { benchshop::tillRuns(b, kPresses); })

TILL_BENCHMARK(BM_PressToReturnedSqlite);
TILL_BENCHMARK(BM_PressToRepaintedSqlite);
TILL_BENCHMARK(BM_BareStatementsSqlite);
BENCHMARK(BM_PressAgainstDiskSqlite)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100)->Repetitions(3)->ReportAggregatesOnly(true);
TILL_BENCHMARK(BM_PressToReturnedPostgres);
TILL_BENCHMARK(BM_BareStatementsPostgres);
TILL_BENCHMARK(BM_PressToReturnedPostgres1ms);
TILL_BENCHMARK(BM_PressToReturnedPostgres1msAnyLines);
TILL_BENCHMARK(BM_AccountSaleSqlite);
TILL_BENCHMARK(BM_SplitSaleSqlite);
TILL_BENCHMARK(BM_AccountSalePostgres1ms);
TILL_BENCHMARK(BM_SplitSalePostgres1ms);
TILL_BENCHMARK(BM_TableSalePostgres1ms);
TILL_BENCHMARK(BM_CustomerPickerPostgres1ms);
TILL_BENCHMARK(BM_BareStatementsPostgres1ms);
TILL_BENCHMARK(BM_TableSendPostgres1ms);
TILL_BENCHMARK(BM_TableTouchPostgres1ms);
TILL_BENCHMARK(BM_ProductEditPostgres1ms);
TILL_BENCHMARK(BM_ProductAddPostgres1ms);
TILL_BENCHMARK(BM_GoodsInLinePostgres1ms);
TILL_BENCHMARK(BM_GoodsInLineNewPricePostgres1ms);

int main(int argc, char **argv)
{
    return benchshop::runBenchmarks(argc, argv);
}
