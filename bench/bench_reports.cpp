/*
 * Times report queries, the computations on their results and whole report screens against a
 * generated shop, once per database engine. Each benchmark goes through useShop before its timed
 * loop; it selects the engine's shop, adds the extra rows once, and leaves the data to be read
 * through connection::Db(). Benchmarks without a window load a GridModel or call the report
 * function directly, while the screen ones share timeScreen, which drives a real window and waits
 * for painting. The functions near the end (spans, typesAndSpans, screenShapes and the like)
 * decide which arguments a benchmark gets, and their order must match the state.range() calls in
 * its body. BOTH_ENGINES then registers each benchmark for SQLite and for PostgreSQL.
 */
#include "benchscreens.h"
#include "benchshop.h"

#include "core/grid/gridmodel.h"
#include "reports/auditreport.h"
#include "reports/chartreports.h"
#include "reports/productsummary.h"
#include "reports/receiptreport.h"
#include "reports/salelinereport.h"
#include "reports/salesanalysis.h"
#include "reports/staffperformance.h"
#include "reports/stockflow.h"
#include "core/controls/periodselector.h"
#include "core/grid/ui/listgrid.h"
#include "reports/ui/genelrapor.h"
#include "reports/ui/raporlaryeni.h"
#include "reports/ui/raporozel.h"

#include <QEventLoop>
#include <QSignalBlocker>

#include <memory>
#include <optional>
#include <set>

// The reports over the shop's year (40,000 receipts, 325,000 sale lines),
// with a year of purchases (30,000 lines) and audit rows (10,000) added:
// each report as its screen reads it, for the last month (year:0) and for
// the year (year:1), on SQLite and on PostgreSQL.
namespace {

using benchshop::Engine;

constexpr int kPurchaseLines = 30000;
constexpr int kAuditRows = 10000;

// Returns the statements in the order they must run: the two inserts, then the one that gathers
// statistics, which has to see the new rows. PostgreSQL refuses VACUUM inside a transaction block,
// so they are to be executed one by one and outside a transaction.
QStringList extraStatements(db::Engine engine)
{
    const bool server = engine == db::Engine::Postgres;
    // Prefix for an INSERT ... SELECT: a recursive query n whose column i counts from 1 to count,
    // giving one inserted row per number.
    const auto series = [](int count) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ")
            .arg(count);
    };
    // Spreads the rows evenly over the past year by integer division, oldest first. With 30,000
    // rows, i = 1 lies 365 days back and i = 30,000 gives 365 - 364, one day back; 2,465 of them
    // fall within the last 30 days.
    const auto day = [server](int rows) {
        const QString back = QStringLiteral("(365 - (i - 1) * 365 / %1)").arg(rows);
        return server ? QStringLiteral("(CURRENT_DATE - %1)").arg(back)
                      : QStringLiteral("date('now', '-' || %1 || ' days')").arg(back);
    };
    // A 13-digit barcode: i = 1 gives 8690000000007 and i = 20,000 gives 8690000040000. As 7
    // shares no factor with 100,000, no barcode repeats within either insert. The text holds
    // percent signs of its own, so it must go in through the two-argument arg() below, which fills
    // both markers in one pass and does not search the inserted text again.
    const QString code = server ? QStringLiteral("'869' || lpad(CAST(i * 7 % 100000 AS TEXT), 10, '0')")
                                : QStringLiteral("'869' || printf('%010d', i * 7 % 100000)");
    // Dividing i by 20 puts twenty consecutive lines on one invoice number: 20 to 39 all get 1.
    return {series(kPurchaseLines)
                + QStringLiteral("INSERT INTO alislar (tarih, barkod, urun, adet, fiyat, toplam, faturano)"
                                 " SELECT %1, %2, 'ÜRÜN', 10, 4.5, 45, CAST(i / 20 AS TEXT) FROM n")
                      .arg(day(kPurchaseLines), code),
            series(kAuditRows)
                + QStringLiteral("INSERT INTO suphelisatislar (tarih, saat, odemesi, satisiyapan, urunlernosu, barkod2,"
                                 " urun2, adet, fiyat, toplam, kar, fisno) SELECT %1, '12:00:00', 'Listeden çıkarma',"
                                 " 'KASİYER', CAST(i * 7 % 100000 + 1 AS TEXT), %2, 'ÜRÜN', 1, 12.5, 12.5, 3.5,"
                                 " CAST(i AS TEXT) FROM n")
                      .arg(day(kAuditRows), code),
            // A year's lines of a shop are long vacuumed: the server reads
            // them from its indexes alone.
            server ? QStringLiteral("VACUUM ANALYZE") : QStringLiteral("ANALYZE")};
}

// The shop of the engine with the rows the reports need besides the till's.
bool useShop(benchmark::State &state, Engine engine)
{
    // Engines that already have their extra rows. The benchmarks of the two engines alternate, so
    // one flag would not do.
    static std::set<Engine> extended;
    // Selecting the shop comes first, because everything after it, here and in the benchmarks,
    // goes through connection::Db().
    benchshop::Shop &shop = benchshop::Shop::of(engine);
    if (!shop.use()) {
        state.SkipWithError(qPrintable(shop.error()));
        return false;
    }
    // insert() reports true only the first time an engine is seen; adding the rows again for each
    // benchmark would make the tables grow from one measurement to the next.
    if (extended.insert(engine).second) {
        QSqlQuery query(connection::Db());
        for (const QString &sql : extraStatements(db::engineOf(connection::Db()))) {
            if (!query.exec(sql)) {
                state.SkipWithError(qPrintable(query.lastError().text()));
                return false;
            }
        }
    }
    return true;
}

// Span 0 goes 30 days back and any other value 365. Both ends count, so the ranges hold 31 and 366
// days.
QDate firstDay(int span)
{
    return QDate::currentDate().addDays(span == 0 ? -30 : -365);
}

// For reports that filter by date and time: from midnight of the first day to the last second of
// today. The reports that filter by whole days use days() instead.
db::MomentRange moments(int span)
{
    return db::MomentRange(firstDay(span).startOfDay(), QDateTime(QDate::currentDate(), QTime(23, 59, 59)));
}

db::DayRange days(int span)
{
    return db::DayRange(firstDay(span), QDate::currentDate());
}

// A failure marks the run as skipped with the model's error text. Nothing is returned, so the
// caller still goes on to its row counter.
void load(benchmark::State &state, grid::GridModel &model, const QString &sql, const QVariantList &values)
{
    QString error;
    if (!model.load(connection::Db(), sql, values, &error))
        state.SkipWithError(qPrintable(error));
}

// Reads the whole list in one blocking call; BM_SaleLinesFirstRows times the same query up to its
// first rows. The rows counter is overwritten in each iteration and appears beside the time.
void BM_SaleLines(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    namespace salelines = reports::salelines;
    for (auto _ : state) {
        grid::GridModel model(salelines::columns());
        load(state, model, salelines::listSql(), salelines::listValues(moments(int(state.range(0)))));
        state.counters["rows"] = model.rowCount();
    }
}

// The screen reads the lines in the background: what the user waits for
// before the first rows show, the rest following while the screen is usable.
// The rest is not waited for: the model stops its reader when it goes.
void BM_SaleLinesFirstRows(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    namespace salelines = reports::salelines;
    for (auto _ : state) {
        auto model = std::make_unique<grid::GridModel>(salelines::columns());
        QEventLoop waiting;
        // Both signals are connected before the load starts, so neither can be missed. The wait
        // also ends on loaded, so that a load finishing without firstRowsShown does not leave the
        // loop waiting.
        QObject::connect(model.get(), &grid::GridModel::firstRowsShown, &waiting, &QEventLoop::quit);
        QObject::connect(model.get(), &grid::GridModel::loaded, &waiting, &QEventLoop::quit);
        model->loadInBackground(connection::Db(), salelines::listSql(),
                                salelines::listValues(moments(int(state.range(0)))));
        waiting.exec();
        // Destroying the model, with whatever it has read so far, is kept out of the time; that is
        // why it lives on the heap and not in the loop's scope.
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}

// "ALT TOPLAM (hızlı)": the sums of the period in the database.
void BM_SaleLineQuickTotals(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    for (auto _ : state) {
        QString error;
        if (!reports::salelines::quickTotals(connection::Db(), moments(int(state.range(0))), &error))
            return state.SkipWithError(qPrintable(error));
    }
}

void BM_Receipts(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    namespace receipts = reports::receipts;
    for (auto _ : state) {
        grid::GridModel model(receipts::columns(reports::mealCardNames()));
        load(state, model, receipts::listSql(), receipts::listValues(moments(int(state.range(0)))));
        state.counters["rows"] = model.rowCount();
    }
}

void BM_ProductSummary(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    namespace summary = reports::productsummary;
    for (auto _ : state) {
        grid::GridModel model(summary::columns());
        // The SQL text and the bound values are both made from this one range, so they cannot
        // disagree.
        const db::DayRange period = days(int(state.range(0)));
        load(state, model, summary::sql(connection::Db(), period), summary::values(period));
        state.counters["rows"] = model.rowCount();
    }
}

void BM_Audit(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    for (auto _ : state) {
        QString error;
        // Unlike the plain lists, the rows are fetched by a function of the report and then handed
        // to the model; both steps are timed.
        const auto rows = reports::audit::rows(connection::Db(), moments(int(state.range(0))), &error);
        if (!rows)
            return state.SkipWithError(qPrintable(error));
        grid::GridModel model(reports::audit::columns());
        model.setRows(*rows);
        state.counters["rows"] = model.rowCount();
    }
}

void BM_StockInAndOut(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    namespace stockflow = reports::stockflow;
    for (auto _ : state) {
        grid::GridModel sold(stockflow::salesColumns());
        grid::GridModel bought(stockflow::purchaseColumns());
        // One value list is bound to both queries, so sales and purchases cover the same days. The
        // counter shows the lines of the combined status, not those of either list.
        const QVariantList values = stockflow::values(days(int(state.range(0))));
        load(state, sold, stockflow::salesSql(), values);
        load(state, bought, stockflow::purchasesSql(), values);
        const auto status = stockflow::status(stockflow::linesOf(bought), stockflow::linesOf(sold));
        state.counters["rows"] = double(status.size());
    }
}

// The sold products and their analysis; the stock list of every product is
// read once when the screen opens (BM_AnalysisStockList).
void BM_Analysis(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    namespace analysis = reports::analysis;
    for (auto _ : state) {
        grid::GridModel sold(analysis::soldColumns());
        load(state, sold, analysis::soldSql(connection::Db(), days(int(state.range(0)))),
             analysis::soldValues(days(int(state.range(0)))));
        // Works from the rows just loaded into sold as well as from the database, so the load has
        // to come first.
        const auto rows = analysis::analyse(connection::Db(), sold);
        if (!rows)
            return state.SkipWithError("the analysis failed");
        state.counters["rows"] = double(rows->size());
    }
}

// "HESAPLA" alone, on a sold list already shown: each sold product's stock
// found and the analysis rows handed to their list.
void BM_AnalysisCompute(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    namespace analysis = reports::analysis;
    grid::GridModel sold(analysis::soldColumns());
    // Loaded once before the loop and so not timed; every iteration analyses this same list.
    load(state, sold, analysis::soldSql(connection::Db(), days(int(state.range(0)))),
             analysis::soldValues(days(int(state.range(0)))));
    for (auto _ : state) {
        const auto rows = analysis::analyse(connection::Db(), sold);
        if (!rows)
            return state.SkipWithError("the analysis failed");
        grid::GridModel analysed(analysis::analysisColumns());
        analysed.setRows(analysis::analysisRows(*rows));
        state.counters["rows"] = analysed.rowCount();
    }
}

void BM_AnalysisStockList(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    for (auto _ : state) {
        grid::GridModel stock(reports::analysis::stockColumns());
        load(state, stock, reports::analysis::stockSql(), {});
        state.counters["rows"] = stock.rowCount();
    }
}

// Until the list's rows are all in and painted.
void whenRead(grid::ui::ListGrid *list)
{
    // The action only hands back a list whose reading was started elsewhere, so nothing is
    // triggered here and the call just waits.
    benchscreens::loadAndPaint(benchscreens::Until::AllRowsPainted, [list] { return list; });
}

// The report screens as the user sees them: from the action (the days
// chosen, "HESAPLA" pressed) until the first rows, or every row (totals and
// buttons ready), are painted; the screen is opened, shown and prepared
// beforehand. Arguments: what is waited for (benchscreens::Until), then the
// span.
template <typename Screen>
void timeScreen(benchmark::State &state, Engine engine, const std::function<void(Screen &, int span)> &prepare,
                const std::function<grid::ui::ListGrid *(Screen &, int span)> &action)
{
    // Screen cannot be deduced from the lambdas the callers pass, so they name it explicitly. The
    // prepare function runs once, untimed; the action runs in every iteration and returns the list
    // that it fills.
    if (!useShop(state, engine))
        return;
    const auto until = benchscreens::Until(state.range(0));
    const int span = int(state.range(1));
    auto screen = std::make_unique<Screen>();
    // The unique_ptr owns the screen. With this attribute on, close() below would delete it a
    // second time.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    // A fixed size keeps the number of rows that must be painted the same from run to run.
    screen->resize(1366, 768);
    screen->show();
    prepare(*screen, span);
    for (auto _ : state) {
        grid::ui::ListGrid *list = nullptr;
        // The lambda starts the action and also keeps the list it returns, which whenRead needs
        // once the timer is paused.
        benchscreens::loadAndPaint(until, [&] { return list = action(*screen, span); });
        // The next choice is made on a quiet screen, not while this one's
        // rows are still being read.
        state.PauseTiming();
        whenRead(list);
        state.ResumeTiming();
    }
    screen->close();
    screen.reset();
    // processEvents() does not by itself deliver deferred deletions outside a running event loop,
    // so they are sent explicitly. Clearing both here keeps this screen's leftovers out of the
    // next benchmark's time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

template <typename Screen>
void showDays(Screen &screen, int span)
{
    // Setting the dates would otherwise notify whatever listens to the selector. With its signals
    // blocked, the only load is the one the caller starts right after this.
    const QSignalBlocker blocker(screen.period);
    screen.period->setDates(firstDay(span), QDate::currentDate());
}

// "Raporlar": the sale lines of the days, read in the background.
void BM_SaleLinesScreen(benchmark::State &state, Engine engine)
{
    timeScreen<raporlaryeni>(state, engine, [](raporlaryeni &, int) {}, [](raporlaryeni &screen, int span) {
        showDays(screen, span);
        screen.refresh();
        return screen.TDBGrid1;
    });
}

// "Satış raporları": the products sold over the days.
void BM_ProductSummaryScreen(benchmark::State &state, Engine engine)
{
    timeScreen<genelrapor>(state, engine, [](genelrapor &, int) {}, [](genelrapor &screen, int span) {
        showDays(screen, span);
        screen.load();
        return screen.TDBGrid4;
    });
}

// "Analiz Raporları": the products sold over the days (the stock list it
// reads on opening read beforehand).
void BM_AnalysisScreen(benchmark::State &state, Engine engine)
{
    timeScreen<raporozel>(state, engine, [](raporozel &screen, int) { whenRead(screen.TDBGrid2); },
                          [](raporozel &screen, int span) {
                              showDays(screen, span);
                              screen.refresh();
                              return screen.TDBGrid1;
                          });
}

// "HESAPLA" on the sold list of the days.
void BM_AnalysisComputeScreen(benchmark::State &state, Engine engine)
{
    timeScreen<raporozel>(
        state, engine,
        [](raporozel &screen, int span) {
            // Each step waits for the one before: the stock list is in, then the sold list of the
            // chosen days is read to its end. What remains to be timed is analyse() alone, and the
            // action can ignore the span because the days are already set.
            whenRead(screen.TDBGrid2);
            showDays(screen, span);
            screen.refresh();
            whenRead(screen.TDBGrid1);
        },
        [](raporozel &screen, int) {
            screen.analyse();
            return screen.satisekrani1;
        });
}

// Two waiting points times two spans make four variants. Each runs three iterations in each of
// three repetitions, and a repetition calls the benchmark again, so it opens a new screen. Real
// time is used because CPU time would leave out the time spent waiting in the event loop.
void screenShapes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgNames({"until", "year"});
    for (const auto until : {benchscreens::Until::FirstRowsPainted, benchscreens::Until::AllRowsPainted}) {
        for (const int span : {0, 1})
            benchmark->Args({int(until), span});
    }
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3);
}

namespace charts = reports::charts;

// The chart and staff queries are given an optional range; BM_ChartProductList passes nullopt
// instead, for no limit on the days.
std::optional<db::DayRange> chartDays(int span)
{
    return days(span);
}

// Takes the SQL and its values as one object and sets the row counter too, so the chart and staff
// benchmarks need no counter line of their own.
void loadQuery(benchmark::State &state, grid::GridModel &model, const charts::Query &query)
{
    load(state, model, query.sql, query.values);
    state.counters["rows"] = model.rowCount();
}

// The chart screens' ranked lists; the first argument is the report type.
void BM_ChartRanked(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    // The report type travels as an int, because benchmark arguments are integers; typesAndSpans
    // registers it first and the span second.
    const auto type = charts::ReportType(state.range(0));
    for (auto _ : state) {
        grid::GridModel model(charts::rankedColumns(type));
        loadQuery(state, model, charts::rankedQuery(type, chartDays(int(state.range(1)))));
    }
}

// The viewer's detail tables of sales and purchases.
void BM_ChartDetail(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    const auto type = charts::ReportType(state.range(0));
    for (auto _ : state) {
        grid::GridModel model(charts::detailColumns(type));
        loadQuery(state, model, charts::detailQuery(type, chartDays(int(state.range(1)))));
    }
}

// "AYRINTILI ÜRÜN LİSTESİ": every product, whatever the days.
void BM_ChartProductList(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    const auto type = charts::ReportType::ProductList;
    for (auto _ : state) {
        grid::GridModel model(charts::detailColumns(type));
        loadQuery(state, model, charts::detailQuery(type, std::nullopt));
    }
}

// The month boxes of this year and the day boxes of this month.
void BM_ChartMonths(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    // The only argument is the type. The figures are those of the calendar year of the run, not of
    // the last 365 days that the spans cover.
    const auto type = charts::ReportType(state.range(0));
    for (auto _ : state) {
        QString error;
        if (!charts::monthlyFigures(connection::Db(), type, QDate::currentDate().year(), &error))
            return state.SkipWithError(qPrintable(error));
    }
}

void BM_ChartDays(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    // Taken once, so all iterations ask for the same month even if midnight passes meanwhile.
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        QString error;
        if (!charts::dailyFigures(connection::Db(), today.year(), today.month(), &error))
            return state.SkipWithError(qPrintable(error));
    }
}

void BM_StaffRanked(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    namespace staff = reports::staffperformance;
    for (auto _ : state) {
        grid::GridModel model(staff::columns());
        loadQuery(state, model, staff::rankedQuery(chartDays(int(state.range(0)))));
    }
}

// Reads one staff member's figures for the current calendar year, so it takes no span and is
// registered with timed.
void BM_StaffMonths(benchmark::State &state, Engine engine)
{
    if (!useShop(state, engine))
        return;
    for (auto _ : state) {
        QString error;
        if (!reports::staffperformance::months(connection::Db(), QStringLiteral("KASİYER"),
                                               QDate::currentDate().year(), &error))
            return state.SkipWithError(qPrintable(error));
    }
}

// Repeats a benchmark until at least one second of real time has been measured. Real time matters
// here because the PostgreSQL server works in another process, whose CPU time is not counted.
void timed(benchmark::internal::Benchmark *benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
}

// For benchmarks that read only a span, from state.range(0).
void spans(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("year")->Arg(0)->Arg(1);
    timed(benchmark);
}

// Registers every type with both spans: the five ranked types give ten variants per engine.
// Apply() accepts only a function that takes the benchmark alone, hence the small wrappers below
// that supply the types.
void typesAndSpans(benchmark::internal::Benchmark *benchmark, std::initializer_list<charts::ReportType> types)
{
    benchmark->ArgNames({"type", "year"});
    for (const charts::ReportType type : types) {
        for (const int span : {0, 1})
            benchmark->Args({int(type), span});
    }
    timed(benchmark);
}

void rankedTypes(benchmark::internal::Benchmark *benchmark)
{
    typesAndSpans(benchmark, {charts::ReportType::BestSelling, charts::ReportType::ProductProfit,
                              charts::ReportType::CustomerProfit, charts::ReportType::GroupSales,
                              charts::ReportType::PaymentKinds});
}

void detailTypes(benchmark::internal::Benchmark *benchmark)
{
    typesAndSpans(benchmark, {charts::ReportType::SaleDetail, charts::ReportType::PurchaseDetail});
}

// Two variants per engine, one for each type, and no span.
void monthTypes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("type")->Arg(int(charts::ReportType::MonthlySales))->Arg(int(charts::ReportType::MonthlyProfit));
    timed(benchmark);
}

// The captured engine becomes the second parameter of the function, and the label, sqlite or
// postgres, becomes part of the benchmark's name. The last line has no semicolon, as each use
// supplies it.
#define BOTH_ENGINES(function, shape)                                              \
    BENCHMARK_CAPTURE(function, sqlite, Engine::Sqlite)->Apply(shape);             \
    BENCHMARK_CAPTURE(function, postgres, Engine::Postgres)->Apply(shape)

// A function that reads state.range() needs a shape that registers that many arguments, in the
// same order.
BOTH_ENGINES(BM_SaleLines, spans);
BOTH_ENGINES(BM_SaleLinesFirstRows, spans);
BOTH_ENGINES(BM_SaleLineQuickTotals, spans);
BOTH_ENGINES(BM_Receipts, spans);
BOTH_ENGINES(BM_ProductSummary, spans);
BOTH_ENGINES(BM_Audit, spans);
BOTH_ENGINES(BM_StockInAndOut, spans);
BOTH_ENGINES(BM_Analysis, spans);
BOTH_ENGINES(BM_AnalysisCompute, spans);
// Reads no argument, so it takes timed directly; with spans it would be measured twice for the
// same work.
BOTH_ENGINES(BM_AnalysisStockList, timed);
BOTH_ENGINES(BM_ChartRanked, rankedTypes);
BOTH_ENGINES(BM_ChartDetail, detailTypes);
BOTH_ENGINES(BM_ChartProductList, timed);
BOTH_ENGINES(BM_ChartMonths, monthTypes);
BOTH_ENGINES(BM_ChartDays, timed);
BOTH_ENGINES(BM_StaffRanked, spans);
BOTH_ENGINES(BM_StaffMonths, timed);
BOTH_ENGINES(BM_SaleLinesScreen, screenShapes);
BOTH_ENGINES(BM_ProductSummaryScreen, screenShapes);
BOTH_ENGINES(BM_AnalysisScreen, screenShapes);
BOTH_ENGINES(BM_AnalysisComputeScreen, screenShapes);

}  // namespace

// The registrations above are static objects, so the benchmarks are already known when main
// starts.
int main(int argc, char **argv)
{
    return benchshop::runBenchmarks(argc, argv);
}
