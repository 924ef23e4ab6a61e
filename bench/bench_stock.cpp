#include "benchfolder.h"
#include "benchproducts.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "products/excelimport.h"
#include "products/ui/sayim.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// The stock screens over 100,000 products: the list count listing every
// product, and workbook imports of 20,000 rows, each read from its .xlsx
// file and written in one transaction. Run with the offscreen platform.
namespace {

constexpr int kSheetRows = 20000;

// The workbooks the imports read.
struct Sheets {
    QTemporaryDir folder;

    QString products() const { return folder.filePath(QStringLiteral("urunler.xlsx")); }
    QString counts() const { return folder.filePath(QStringLiteral("sayim.xlsx")); }

    // New codes for the product sheet; known codes, some twice, for the count.
    bool write() const
    {
        spreadsheet::Table productRows;
        spreadsheet::Table countRows;
        for (int i = 0; i < kSheetRows; ++i) {
            productRows.rows << spreadsheet::Row{QStringLiteral("0777%1").arg(i, 9, 10, QLatin1Char('0')),
                                                 QStringLiteral("YENİ ÜRÜN %1").arg(i), 1.5 + i % 10, 2.75 + i % 10,
                                                 double(i % 20), QStringLiteral("ADET"), QStringLiteral("GIDA")};
            countRows.rows << spreadsheet::Row{QStringLiteral("869%1").arg((i * 7) % benchrows::kProducts, 10, 10,
                                                                           QLatin1Char('0')),
                                               double(i % 30)};
        }
        return spreadsheet::writeTable(products(), productRows).ok && spreadsheet::writeTable(counts(), countRows).ok;
    }
};

const Sheets &sheets()
{
    static const Sheets instance;
    return instance;
}

bool ready(benchmark::State &state)
{
    static const testsupport::ShopFolder shop(
        [](QSqlDatabase database) { return benchrows::writeProducts(database) && sheets().write(); });
    return shopIsReady(state, shop);
}

spreadsheet::Sheet read(const QString &path)
{
    testsupport::useTheBuildsReader();
    QString error;
    return spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error).value_or(spreadsheet::Sheet{});
}

}  // namespace

// The list count opened and every product listed ("GRUB BAZINDA SAYIM" on
// "TÜMÜ"), until the rows are painted.
static void BM_StockCountOpenAllProducts(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        auto screen = std::make_unique<sayim>();
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->resize(1366, 768);
        screen->show();
        screen->listByGroup();
        // The list is read in the background: every row in, and painted.
        QDeadlineTimer deadline(60000);
        while (screen->grid()->model()->isLoading() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen->grid()->model()->rowCount());
        state.PauseTiming();
        if (screen->countRows().size() != benchrows::kProducts) {
            state.SkipWithError("not every product was listed");
            break;
        }
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StockCountOpenAllProducts)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// 20,000 new products from the seven-column sheet.
static void BM_ProductImport20000Rows(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        const products::excelimport::ProductImport result =
            products::excelimport::importProducts(connection::Db(), read(sheets().products()));
        state.PauseTiming();
        if (result.added != kSheetRows) {
            state.SkipWithError(qPrintable(result.result.message()));
            break;
        }
        QSqlQuery query(connection::Db());
        db::exec(query, QStringLiteral("DELETE FROM urunler WHERE no > ?"), {benchrows::kProducts});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ProductImport20000Rows)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// A count sheet of 20,000 rows written over the stock.
static void BM_CountImport20000Rows(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        const products::excelimport::CountImport result =
            products::excelimport::importCounts(connection::Db(), read(sheets().counts()));
        if (!result.result.ok())
            state.SkipWithError(qPrintable(result.result.message()));
    }
}
BENCHMARK(BM_CountImport20000Rows)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
