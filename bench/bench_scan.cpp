/*
 * Times one product scan at three depths, each run against three engines, which makes the nine
 * benchmarks registered at the end. Each measuring function first opens the shop for its engine
 * and returns without measuring when that fails. It then draws a random product code ahead of its
 * timed loop, so the draw is not part of the result. The random generator and the sales outlive a
 * single run: later runs draw further codes and find the lines that earlier runs left.
 */
#include "benchshop.h"

#include "checkout/barcodescan.h"

#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <random>

// A scan as the cashier sees it: the code in the barcode box and Enter, until
// the sales screen has repainted (offscreen platform); the scan into the sale
// alone, without the screen; and the bare product lookup. Sales are cut
// after 50 lines, as a long receipt is. In the shop of benchshop.h.
namespace {

using benchshop::Engine;

constexpr int kLinesPerSale = 50;
constexpr int kScans = 300;

std::mt19937 &random()
{
    // The fixed seed gives the same sequence of codes in every process; being static, it continues
    // across runs instead of starting again at the first code.
    static std::mt19937 generator(42);
    return generator;
}

QString anyProduct()
{
    // Both bounds are inclusive, so the last valid index is kProducts - 1.
    std::uniform_int_distribution<int> pick(0, benchrows::kProducts - 1);
    return benchshop::productCode(pick(random()));
}

void scanToRepainted(benchmark::State &state, Engine engine)
{
    benchshop::Till *till = benchshop::open(state, engine);
    if (!till)
        return;
    // Cut before the timed loop, so the cost of the reset stays out of the scan: a sale of 49
    // lines still takes one more, a sale of 50 starts again.
    if (till->sale().lineCount() >= kLinesPerSale) {
        till->sale().ResetSaleScreen();
        benchshop::Till::settle();
    }
    const int lines = till->sale().lineCount();
    const QString code = anyProduct();
    for (auto _ : state) {
        const benchshop::RoundTrips roundTrips(state, engine);
        till->scan(code);
        benchshop::Till::settle();
    }
    // The count was taken once before the loop, so the whole loop must add exactly one line: 12
    // before means 13 after.
    if (till->sale().lineCount() != lines + 1)
        state.SkipWithError("the product did not reach the sale");
}

void scanToLine(benchmark::State &state, Engine engine)
{
    if (!benchshop::open(state, engine))
        return;
    // Kept for the whole process, as the screen's sale is.
    static auto *held = new checkout::SaleSession;
    // One sale serves all engines, so lines added under one count towards the limit under the
    // next.
    checkout::SaleSession &sale = *held;
    if (sale.lineCount() >= kLinesPerSale)
        sale.ResetSaleScreen();
    checkout::EntryOptions options;
    options.mergeRepeated = false;
    // Parsed once outside the loop: the timing covers entering the code, not parsing it.
    const checkout::Scan scan = checkout::parseScan(anyProduct(), {});
    for (auto _ : state) {
        const benchshop::RoundTrips roundTrips(state, engine);
        // As the sales screen does: no probe before, repeated once on a dead connection.
        const checkout::Entry entry = connection::RepeatIfDead(
            [&] {
                // Db() is called inside the lambda, so a repeated attempt asks for the connection
                // again. A scan that carries no quantity counts as one unit.
                return checkout::enterCode(sale, connection::Db(), scan.code, scan.quantity.value_or(Quantity::units(1)),
                                           options);
            },
            [](const checkout::Entry &tried) { return tried.outcome == checkout::EntryOutcome::NotFound; });
        if (entry.outcome != checkout::EntryOutcome::Added)
            state.SkipWithError("product not found");
    }
}

void bareLookup(benchmark::State &state, Engine engine)
{
    if (!benchshop::open(state, engine))
        return;
    QSqlQuery query(connection::Db());
    query.setForwardOnly(true);
    // Prepared and bound once; the loop times only execution, the first fetch and reading a value.
    query.prepare(QStringLiteral("SELECT no, barkod, urun, satis FROM urunler WHERE barkod = ?"));
    query.bindValue(0, anyProduct());
    for (auto _ : state) {
        if (!query.exec() || !query.next())
            state.SkipWithError("product not found");
        // Columns count from 0, so 2 is urun.
        benchmark::DoNotOptimize(query.value(2));
    }
}

}  // namespace

static void BM_ScanToRepaintedSqlite(benchmark::State &state) { scanToRepainted(state, Engine::Sqlite); }
static void BM_ScanToLineSqlite(benchmark::State &state) { scanToLine(state, Engine::Sqlite); }
static void BM_BareLookupSqlite(benchmark::State &state) { bareLookup(state, Engine::Sqlite); }
static void BM_ScanToRepaintedPostgres(benchmark::State &state) { scanToRepainted(state, Engine::Postgres); }
static void BM_ScanToLinePostgres(benchmark::State &state) { scanToLine(state, Engine::Postgres); }
static void BM_BareLookupPostgres(benchmark::State &state) { bareLookup(state, Engine::Postgres); }
static void BM_ScanToRepaintedPostgres1ms(benchmark::State &state)
{
    scanToRepainted(state, Engine::PostgresOverNetwork);
}
static void BM_ScanToLinePostgres1ms(benchmark::State &state) { scanToLine(state, Engine::PostgresOverNetwork); }
static void BM_BareLookupPostgres1ms(benchmark::State &state) { bareLookup(state, Engine::PostgresOverNetwork); }

#define SCAN_BENCHMARK(name) \
    BENCHMARK(name)->Apply([](benchmark::internal::Benchmark *b) { benchshop::tillRuns(b, kScans); })

// Registration order is the default run order, and so decides which codes each benchmark draws
// from the shared generator.
SCAN_BENCHMARK(BM_ScanToRepaintedSqlite);
SCAN_BENCHMARK(BM_ScanToLineSqlite);
SCAN_BENCHMARK(BM_BareLookupSqlite);
SCAN_BENCHMARK(BM_ScanToRepaintedPostgres);
SCAN_BENCHMARK(BM_ScanToLinePostgres);
SCAN_BENCHMARK(BM_BareLookupPostgres);
SCAN_BENCHMARK(BM_ScanToRepaintedPostgres1ms);
SCAN_BENCHMARK(BM_ScanToLinePostgres1ms);
SCAN_BENCHMARK(BM_BareLookupPostgres1ms);

int main(int argc, char **argv)
{
    return benchshop::runBenchmarks(argc, argv);
}
