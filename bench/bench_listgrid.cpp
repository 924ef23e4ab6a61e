#include "benchproducts.h"
#include "core/db/database.h"
#include "core/grid/ui/listgrid.h"
#include "core/db/schema.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QEventLoop>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// The list grid over 100,000 products with the product list's 22 columns:
// opening it (the database read included), one keystroke in a filter box,
// and a header click that sorts. Run with the offscreen platform; every
// step includes the repaint of the visible rows.
namespace {

grid::Columns productColumns()
{
    using grid::Footer;
    using grid::ValueKind;
    const QString amount = QStringLiteral("#,##0.00");
    return {
        grid::Column("no", "no", ValueKind::Number, 50),
        grid::Column("barkod", "Barkod", ValueKind::Text, 120).totalled(Footer::Count),
        grid::Column("urun", "Ürün adı", ValueKind::Text, 240),
        grid::Column("grub", "Grub", ValueKind::Text, 100),
        grid::Column("gelis", "Alış fiyatı", ValueKind::Money, 80).formatted(amount).totalled(Footer::Sum),
        grid::Column("satis", "Satış fiyatı", ValueKind::Money, 80).formatted(amount).totalled(Footer::Sum),
        grid::Column("stok", "Stok", ValueKind::Quantity, 70).totalled(Footer::Sum),
        grid::Column("a", "Birim", ValueKind::Text, 80),
        grid::Column("satis2", "POS FİYAT", ValueKind::Money, 80).formatted(amount),
        grid::Column("satis3", "2..FİYAT", ValueKind::Money, 80).formatted(amount),
        grid::Column("STOK2", "stok2", ValueKind::Quantity, 70),
        grid::Column("kdv", "KDV", ValueKind::Number, 50),
        grid::Column("kayittarih", "kayittarih", ValueKind::Date, 90),
        grid::Column("sontarih", "sontarih", ValueKind::Date, 90),
        grid::Column("resimyolu", "resimyolu", ValueKind::Text, 90),
        grid::Column("kritikstok", "kritikstok", ValueKind::Quantity, 70),
        grid::Column("kalankar", "PUAN", ValueKind::Number, 60),
        grid::Column("aciklama", "aciklama", ValueKind::Text, 120),
        grid::Column("tedarikcino", "tedarikcino", ValueKind::Text, 80),
        grid::Column("tedarikci", "tedarikci", ValueKind::Text, 120),
        grid::Column("hazirlanisi", "YAZICI", ValueKind::Text, 90),
        grid::Column("numara", "numara", ValueKind::Text, 70),
    };
}

const QString kSelect = QStringLiteral(
    "SELECT no, barkod, urun, grub, gelis, satis, stok, a, satis2, satis3, STOK2, kdv, kayittarih, sontarih, "
    "resimyolu, kritikstok, kalankar, aciklama, tedarikcino, tedarikci, hazirlanisi, numara "
    "FROM urunler ORDER BY barkod");

bool fill(QSqlDatabase database)
{
    QString error;
    return db::schema::create(database, db::schema::Target::Main, &error) && benchrows::writeProducts(database);
}

struct Products {
    QTemporaryDir dir;
    testsupport::TempProgramFolder folder;  // the settings file the widths live in
    QSqlDatabase database;
    bool ready = false;
    Products()
    {
        database = testsupport::openSqlite(dir, QStringLiteral("bench-grid"));
        ready = folder.isValid() && fill(database);
    }
    ~Products() { database.close(); }
};

Products &products()
{
    static Products instance;
    return instance;
}

// The screen with its grid, the rows read on the screen's thread.
std::unique_ptr<grid::ui::ListGrid> openList()
{
    auto list = std::make_unique<grid::ui::ListGrid>(QStringLiteral("bench.urunler"), productColumns());
    list->resize(1366, 700);
    if (!list->model()->load(products().database, kSelect))
        return nullptr;
    list->show();
    QApplication::processEvents();
    return list;
}

// The screen with its grid, the rows read in the background: the screen is
// shown at once; with `waitForRows` until the rows are in and painted.
std::unique_ptr<grid::ui::ListGrid> openListReadingInBackground(bool waitForRows)
{
    auto list = std::make_unique<grid::ui::ListGrid>(QStringLiteral("bench.urunler"), productColumns());
    list->resize(1366, 700);
    QEventLoop loop;
    QObject::connect(list->model(), &grid::GridModel::loaded, &loop, &QEventLoop::quit);
    list->model()->loadInBackground(products().database, kSelect);
    list->show();
    QApplication::processEvents();
    if (waitForRows && list->model()->isLoading())
        loop.exec();
    QApplication::processEvents();
    return list;
}

}  // namespace

// The bare read of the same rows: every value fetched once, nothing kept.
static void BM_QueryRead(benchmark::State &state)
{
    if (!products().ready) {
        state.SkipWithError("fill failed");
        return;
    }
    for (auto _ : state) {
        QSqlQuery query(products().database);
        query.setForwardOnly(true);
        query.exec(kSelect);
        int rows = 0;
        while (query.next()) {
            for (int column = 0; column < 22; ++column)
                benchmark::DoNotOptimize(query.value(column));
            ++rows;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_QueryRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Reading the rows into the grid's model, without a view.
static void BM_ModelLoad(benchmark::State &state)
{
    if (!products().ready) {
        state.SkipWithError("fill failed");
        return;
    }
    for (auto _ : state) {
        auto model = std::make_unique<grid::GridModel>(productColumns());
        if (!model->load(products().database, kSelect))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(model->rowCount());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

template <typename Open>
void opening(benchmark::State &state, Open open)
{
    if (!products().ready) {
        state.SkipWithError("fill failed");
        return;
    }
    for (auto _ : state) {
        auto list = open();
        if (!list)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(list->rows()->rowCount());
        // Closing the screen is not part of opening it.
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}

// Opening with the rows read on the screen's thread: shown with all rows.
static void BM_ListOpen(benchmark::State &state)
{
    opening(state, openList);
}
BENCHMARK(BM_ListOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Opening with the rows read in the background: until the screen is shown
// and usable, and until all rows are shown.
static void BM_ListOpenShown(benchmark::State &state)
{
    opening(state, [] { return openListReadingInBackground(false); });
}
BENCHMARK(BM_ListOpenShown)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_ListOpenRowsIn(benchmark::State &state)
{
    opening(state, [] { return openListReadingInBackground(true); });
}
BENCHMARK(BM_ListOpenRowsIn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Keystrokes of typing "şek" into the name box and then a text that matches
// nothing, round and round: narrowing steps and a widening one that goes
// through every row again.
static void BM_FilterKeystroke(benchmark::State &state)
{
    if (!products().ready) {
        state.SkipWithError("fill failed");
        return;
    }
    const auto list = openList();
    const QStringList typed{QStringLiteral("ş"), QStringLiteral("şe"), QStringLiteral("şek"),
                            QStringLiteral("şekyok")};
    int next = 0;
    for (auto _ : state) {
        list->setFilterText(2, typed[next]);
        QApplication::processEvents();
        benchmark::DoNotOptimize(list->rows()->rowCount());
        next = (next + 1) % typed.size();
    }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void sortBy(benchmark::State &state, int column)
{
    if (!products().ready) {
        state.SkipWithError("fill failed");
        return;
    }
    const auto list = openList();
    for (auto _ : state) {
        list->rows()->toggleSort(column);
        QApplication::processEvents();
        benchmark::DoNotOptimize(list->rows()->sourceRow(0));
    }
}

static void BM_SortByName(benchmark::State &state)
{
    sortBy(state, 2);
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SortByPrice(benchmark::State &state)
{
    sortBy(state, 5);
}
BENCHMARK(BM_SortByPrice)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
