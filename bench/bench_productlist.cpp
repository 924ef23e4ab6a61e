#include "benchfolder.h"
#include "benchproducts.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/grid/gridmodel.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "products/productlist.h"
#include "products/ui/urunlistesiyeni.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

// The product screen over 100,000 products, as the main menu opens it:
// until the screen is shown with its first rows, and until every row is in;
// one keystroke in the name search box; a header click that sorts. Run with
// the offscreen platform; every step includes the repaint of the visible
// rows.
namespace {

bool ready(benchmark::State &state)
{
    static const testsupport::ShopFolder shop([](QSqlDatabase database) { return benchrows::writeProducts(database); });
    return shopIsReady(state, shop);
}

// The screen as the program opens it; with `waitForRows` until every row is
// in and painted, otherwise until it shows its first rows.
std::unique_ptr<urunlistesiyeni> openScreen(bool waitForRows)
{
    auto screen = std::make_unique<urunlistesiyeni>();
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    screen->resize(1366, 768);
    grid::GridModel *rows = screen->list()->model();
    QEventLoop loop;
    if (!waitForRows)
        QObject::connect(rows, &grid::GridModel::firstRowsShown, &loop, &QEventLoop::quit);
    QObject::connect(rows, &grid::GridModel::loaded, &loop, &QEventLoop::quit);
    screen->show();
    if (rows->isLoading() && (waitForRows || rows->rowCount() == 0))
        loop.exec();
    QApplication::processEvents();
    return screen;
}

void opening(benchmark::State &state, bool waitForRows)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        auto screen = openScreen(waitForRows);
        benchmark::DoNotOptimize(screen->list()->rows()->rowCount());
        // Closing the screen is not part of opening it.
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}

}  // namespace

// Until the screen is shown and usable with its first rows.
static void BM_ProductListOpenShown(benchmark::State &state)
{
    opening(state, false);
}
BENCHMARK(BM_ProductListOpenShown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Until every product is in the list.
static void BM_ProductListOpenRowsIn(benchmark::State &state)
{
    opening(state, true);
}
BENCHMARK(BM_ProductListOpenRowsIn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Keystrokes of typing "şek" into the name search box and then a text that
// matches nothing, round and round: narrowing steps and a widening one that
// goes through every row again.
static void BM_ProductListKeystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    const auto screen = openScreen(true);
    auto *box = screen->findChild<QLineEdit *>(QStringLiteral("ara"));
    const QStringList typed{QStringLiteral("ş"), QStringLiteral("şe"), QStringLiteral("şek"),
                            QStringLiteral("şekyok")};
    int next = 0;
    for (auto _ : state) {
        box->setText(typed[next]);
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen->list()->rows()->rowCount());
        next = (next + 1) % typed.size();
    }
}
BENCHMARK(BM_ProductListKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void sortBy(benchmark::State &state, int column)
{
    if (!ready(state))
        return;
    const auto screen = openScreen(true);
    for (auto _ : state) {
        screen->list()->rows()->toggleSort(column);
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen->list()->rows()->sourceRow(0));
    }
}

static void BM_ProductListSortByName(benchmark::State &state)
{
    sortBy(state, products::productlist::Name);
}
BENCHMARK(BM_ProductListSortByName)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_ProductListSortByPrice(benchmark::State &state)
{
    sortBy(state, products::productlist::Price);
}
BENCHMARK(BM_ProductListSortByPrice)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
