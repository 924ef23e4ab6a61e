#include "benchfolder.h"
#include "benchproducts.h"
#include "benchscreens.h"
#include "accounts/ui/alisraporu.h"
#include "cash/ui/bookviewers.h"
#include "core/db/connection.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/signin.h"
#include "core/ui/screens.h"
#include "products/stockcount.h"
#include "products/ui/sayim.h"
#include "products/ui/urunislemleri.h"
#include "products/ui/urunlistesiyeni.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

// The list screens as the user sees them on a display server: from the
// action (the click that opens the screen or lists, the year chosen) until
// the first rows are painted, and until every row is in (totals and
// whole-list buttons ready) and painted. A shop with 100,000 rows in each list; the product list and
// the stock count also with 500,000 products, the product list with the
// memory of the process while it is open.
// Each on SQLite and on PostgreSQL (the last argument: 0 SQLite, 1 the
// server, which needs the test services' environment).
namespace {

using benchscreens::Until;

const QDate kFirstDay(2024, 1, 1);
const QDate kLastDay(2024, 12, 31);
constexpr int kRows = 100000;

// The products, the purchases and the cash book; on the server with its
// statistics gathered, as a shop's server has them soon after a bulk load.
bool ready(benchmark::State &state, bool server, int products = kRows)
{
    const bool written = sizedShopIsReady(
        state, products,
        [server](QSqlDatabase database, int count) {
            if (!benchrows::writeProducts(database, count))
                return false;
            db::Transaction transaction(database);
            if (!benchrows::writePurchases(database, kRows, kFirstDay)
                || !benchrows::writeBookRows(database, QStringLiteral("kasa"), kRows, kFirstDay) || !transaction.commit())
                return false;
            return !server || QSqlQuery(database).exec(QStringLiteral("ANALYZE"));
        },
        server);
    // A manager with every right: each list screen opens for them.
    testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, signin::Role::Manager);
    return written;
}

bool onServer(benchmark::State &state, int argument)
{
    return state.range(argument) != 0;
}

// Arguments: the products, then each of `middle` if any, then the engine;
// in the order that writes each shop once.
void eachShop(benchmark::internal::Benchmark *runs, const std::vector<int> &middle)
{
    for (const int server : {0, 1}) {
        for (const int products : {kRows, 500000}) {
            if (middle.empty())
                runs->Args({products, server});
            for (const int each : middle)
                runs->Args({products, each, server});
        }
    }
}

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

}  // namespace

// The product list from the click on "ÜRÜN LİSTESİ" of the product menu:
// the time until its window is painted; first_rows_ms, from then until its
// first rows are painted; every_row_ms, from the click until every row is
// in and painted; at 500,000 products also the memory of the process with
// the list open. `changeFirst`: a product is written before each click, as
// by another till's save.
static void openProductList(benchmark::State &state, bool changeFirst = false)
{
    if (!ready(state, onServer(state, 1), int(state.range(0))))
        return;
    std::vector<double> firstRows;
    std::vector<double> everyRow;
    double resident = 0;
    QSqlQuery change(connection::Db());
    for (auto _ : state) {
        if (changeFirst
            && !change.exec(QStringLiteral("UPDATE urunler SET urun = urun || 'X' WHERE no = (SELECT MIN(no) FROM urunler)"))) {
            state.SkipWithError("no product could be written");
            return;
        }
        urunislemleri *menu = urunislemleri::open();
        if (!menu) {
            state.SkipWithError("the product menu is not the signed-in user's to open");
            return;
        }
        benchscreens::PaintWatch menuShown(menu);
        benchscreens::untilSettled(menuShown);
        auto *button = menu->findChild<CandyButton *>(QStringLiteral("cmdenter"));
        benchscreens::PaintWatch windowShown(
            [](QWidget *widget) { return qobject_cast<urunlistesiyeni *>(widget->window()) != nullptr; });
        // The screen kept from an opening before shows the products it
        // holds within the click.
        std::unique_ptr<benchscreens::RowsWatch> rows;
        if (urunlistesiyeni *kept = screens::built<urunlistesiyeni>())
            rows = std::make_unique<benchscreens::RowsWatch>(kept->list(), benchscreens::RowsWatch::Made::BeforeAction);
        const double clicked = benchscreens::nowMs();
        benchscreens::click(button);
        urunlistesiyeni &screen = urunlistesiyeni::screen();
        // A list not loading after the click has every row in already.
        if (!rows || !screen.list()->model()->isLoading())
            rows = std::make_unique<benchscreens::RowsWatch>(screen.list());
        const double window = benchscreens::untilPainted(windowShown);
        firstRows.push_back(std::max(0.0, rows->untilPainted(Until::FirstRowsPainted) - window));
        everyRow.push_back(rows->untilPainted(Until::AllRowsPainted) - clicked);
        state.SetIterationTime((window - clicked) / 1000);
        resident = std::max(resident, benchscreens::residentMegabytes());
        screen.close();
        settle();
    }
    state.counters["first_rows_ms"] = benchscreens::median(firstRows);
    state.counters["every_row_ms"] = benchscreens::median(everyRow);
    state.counters["resident_MB"] = resident;
}

// The first opening after start, the list built and drawn ahead as the
// program does after sign-in: runs first.
static void BM_ProductListFirstOpening(benchmark::State &state)
{
    if (!ready(state, false))
        return;
    urunlistesiyeni::prepare();
    settle();
    openProductList(state);
}
BENCHMARK(BM_ProductListFirstOpening)
    ->Args({kRows, 0})
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

static void BM_ProductListScreen(benchmark::State &state)
{
    openProductList(state);
}
BENCHMARK(BM_ProductListScreen)
    ->Apply([](benchmark::internal::Benchmark *runs) { eachShop(runs, {}); })
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

static void BM_ProductListScreenAfterChange(benchmark::State &state)
{
    openProductList(state, true);
}
BENCHMARK(BM_ProductListScreenAfterChange)
    ->Apply([](benchmark::internal::Benchmark *runs) { eachShop(runs, {}); })
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// The purchase report over the year: "ALIŞ RAPORU" opened, the year chosen.
static void BM_PurchaseReportScreen(benchmark::State &state)
{
    if (!ready(state, onServer(state, 1)))
        return;
    const auto until = Until(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        alisraporu &report = alisraporu::openList();
        report.resize(1366, 768);
        settle();
        state.ResumeTiming();
        benchscreens::loadAndPaint(until, [&] {
            report.Tarih1->setDate(kFirstDay);
            report.Tarih2->setDate(kLastDay);
            report.query();
            return report.ListView1;
        });
        state.PauseTiming();
        report.close();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PurchaseReportScreen)->ArgsProduct({{int(Until::FirstRowsPainted), int(Until::AllRowsPainted)}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// The cash book viewer over the year: the screen opened, the year chosen
// (its four figures and the list; every row in counts the figures shown).
static void BM_CashBookScreen(benchmark::State &state)
{
    if (!ready(state, onServer(state, 1)))
        return;
    const auto until = Until(state.range(0));
    const auto untilFiguresShown = [](kasanakit *viewer) {
        while (viewer->isReadingFigures())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        settle();
    };
    for (auto _ : state) {
        state.PauseTiming();
        auto *viewer = new kasanakit;
        viewer->resize(1366, 768);
        viewer->show();
        // Opened on today, as the user finds it before choosing the year.
        untilFiguresShown(viewer);
        while (viewer->satisekrani1->model()->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        settle();
        state.ResumeTiming();
        benchscreens::loadAndPaint(until, [&] {
            const QSignalBlocker blocker(viewer->period);
            viewer->period->setDates(kFirstDay, kLastDay);
            viewer->refresh();
            return viewer->satisekrani1;
        });
        if (until == Until::AllRowsPainted)
            untilFiguresShown(viewer);
        state.PauseTiming();
        viewer->close();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CashBookScreen)->ArgsProduct({{int(Until::FirstRowsPainted), int(Until::AllRowsPainted)}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

// The stock count of every product: "TÜMÜ" chosen, from the click on its
// list button; also with 500,000 products.
static void BM_StockCountScreen(benchmark::State &state)
{
    if (!ready(state, onServer(state, 2), int(state.range(0))))
        return;
    const auto until = Until(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        sayim &count = sayim::open();
        count.resize(1366, 768);
        benchscreens::loadAndPaint(Until::AllRowsPainted, [&] { return count.grid(); });
        settle();
        state.ResumeTiming();
        auto *groups = count.findChild<QComboBox *>(QStringLiteral("grub"));
        groups->setCurrentIndex(groups->findText(products::stockcount::kAllGroups));
        benchscreens::loadAndPaint(until, [&] {
            benchscreens::click(count.findChild<QAbstractButton *>(QStringLiteral("tumunuode")));
            return count.grid();
        });
        state.PauseTiming();
        count.close();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StockCountScreen)
    ->Apply([](benchmark::internal::Benchmark *runs) {
        eachShop(runs, {int(Until::FirstRowsPainted), int(Until::AllRowsPainted)});
    })
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
