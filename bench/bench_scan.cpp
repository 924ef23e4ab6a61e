#include "checkout/barcodescan.h"
#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "core/ayarmodul.h"
#include "core/connection.h"
#include "core/database.h"
#include "core/schema.h"
#include "platform/programfolder.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

// Scan to line on a product master of 100,000 products: the code parsed,
// the product looked up, the line added to the sale and the sale
// re-totalled. Sales are cut after 50 lines, as a long receipt is.
namespace {

constexpr int kProducts = 100000;
constexpr int kLinesPerSale = 50;
constexpr int kRepetitions = 9;

QString productCode(int number)
{
    return QStringLiteral("869%1").arg(number, 10, 10, QLatin1Char('0'));
}

bool fillProducts(QSqlDatabase database)
{
    db::Transaction transaction(database);
    QSqlQuery insert(database);
    if (!insert.prepare(QStringLiteral("INSERT INTO urunler (barkod, urun, grub, gelis, satis, satis2, satis3, stok, "
                                       "STOK2, a, kdv, kalankar, hazirlanisi) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        return false;
    for (int number = 1; number <= kProducts; ++number) {
        const double price = 1 + number % 500;
        const QVariantList values{productCode(number), QStringLiteral("ÜRÜN %1").arg(number), QStringLiteral("GIDA"),
                                  price / 2, price, price * 1.05, price * 0.95, 10.0, 10.0, QStringLiteral("ADET"),
                                  8.0, 0.0, QStringLiteral("HAZIR ÜRÜN")};
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values[i]);
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

// A program folder whose shared connection reaches a main database with
// the products; built once per engine and kept for every run.
struct Shop {
    std::unique_ptr<testsupport::TempProgramFolder> folder;
    std::unique_ptr<testsupport::PgDatabase> pg;
    QString error;

    static Shop &sqlite()
    {
        static Shop shop = [] {
            Shop made;
            made.folder = std::make_unique<testsupport::TempProgramFolder>();
            if (!made.folder->isValid())
                made.error = made.folder->error();
            return made;
        }();
        return shop;
    }

    static Shop &postgres()
    {
        static Shop shop = [] {
            Shop made;
            made.folder = std::make_unique<testsupport::TempProgramFolder>();
            made.pg = std::make_unique<testsupport::PgDatabase>();
            if (!made.pg->isAvailable()) {
                made.error = QStringLiteral("PostgreSQL not available (DALVEX_TEST_PGHOST)");
                return made;
            }
            QSqlDatabase schema = made.pg->open(QStringLiteral("bench_scan_schema"));
            QString error;
            if (!db::schema::create(schema, db::schema::Target::Main, &error))
                made.error = error;
            return made;
        }();
        return shop;
    }

    // The server database is dropped while the application still runs.
    void release()
    {
        connection::CloseDatabase();
        pg.reset();
        folder.reset();
    }

    // Points the settings file at this shop's database and opens it.
    bool use()
    {
        platform::setProgramFolder(folder->path());
        if (pg) {
            const QString file = folder->settingsFile();
            ayarmodul::WriteSetting("ayar", "veritabani", "2", file);
            ayarmodul::WriteSetting("ayar", "sqladi", pg->host(), file);
            ayarmodul::WriteSetting("ayar", "port", QString::number(pg->port()), file);
            ayarmodul::WriteSetting("ayar", "sqldata", pg->name(), file);
            ayarmodul::WriteSetting("ayar", "sql_baglanti_sekli", "1", file);
            ayarmodul::WriteSetting("ayar", "sqlkullanici", pg->user(), file);
        }
        connection::CloseDatabase();
        connection::OpenDatabase();
        if (!connection::IsOpen())
            return false;
        if (m_filled)
            return true;
        m_filled = fillProducts(connection::Db());
        return m_filled;
    }

private:
    bool m_filled = false;
};

bool prepare(benchmark::State &state, Shop &shop)
{
    if (!shop.error.isEmpty()) {
        state.SkipWithError(qPrintable(shop.error));
        return false;
    }
    if (!shop.use()) {
        state.SkipWithError("database not ready");
        return false;
    }
    return true;
}

void scanToLine(benchmark::State &state, Shop &shop)
{
    if (!prepare(state, shop))
        return;
    checkout::SaleSession sale;
    checkout::EntryOptions options;
    options.mergeRepeated = false;
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(1, kProducts);
    for (auto _ : state) {
        if (sale.lineCount() >= kLinesPerSale) {
            state.PauseTiming();
            sale.ResetSaleScreen();
            state.ResumeTiming();
        }
        const checkout::Scan scan = checkout::parseScan(productCode(pick(random)), {});
        const checkout::Entry entry =
            checkout::enterCode(sale, connection::Db(), scan.code, scan.quantity.value_or(Quantity::units(1)), options);
        if (entry.outcome != checkout::EntryOutcome::Added)
            state.SkipWithError("product not found");
        benchmark::DoNotOptimize(entry);
    }
}

void bareLookup(benchmark::State &state, Shop &shop)
{
    if (!prepare(state, shop))
        return;
    QSqlQuery query(connection::Db());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT no, barkod, urun, satis FROM urunler WHERE barkod = ?"));
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(1, kProducts);
    for (auto _ : state) {
        query.bindValue(0, productCode(pick(random)));
        if (!query.exec() || !query.next())
            state.SkipWithError("product not found");
        benchmark::DoNotOptimize(query.value(2));
    }
}

}  // namespace

static void BM_ScanToLineSqlite(benchmark::State &state) { scanToLine(state, Shop::sqlite()); }
static void BM_BareLookupSqlite(benchmark::State &state) { bareLookup(state, Shop::sqlite()); }
static void BM_ScanToLinePostgres(benchmark::State &state) { scanToLine(state, Shop::postgres()); }
static void BM_BareLookupPostgres(benchmark::State &state) { bareLookup(state, Shop::postgres()); }

BENCHMARK(BM_ScanToLineSqlite)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareLookupSqlite)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScanToLinePostgres)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareLookupPostgres)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Shop::postgres().release();
    Shop::sqlite().release();
    benchmark::Shutdown();
    return 0;
}
