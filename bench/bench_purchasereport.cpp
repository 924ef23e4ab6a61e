/*
 * Times three reads of one SQLite database that is filled on first use. Each benchmark begins by
 * asking year(), which builds the shared Year once: it opens the database in a temporary
 * directory, and fill() writes the purchase and ledger rows. No benchmark depends on another
 * having run before it. Each iteration also compares the number of rows read with the number
 * written, so a read that finds too few ends as an error and not as a fast time.
 */
#include "benchproducts.h"
#include "accounts/purchasereport.h"
#include "accounts/supplierstatement.h"
#include "core/db/database.h"
#include "core/grid/gridmodel.h"
#include "core/db/schema.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A year of purchases: 100,000 purchase lines of 40 suppliers, and one
// supplier whose ledger holds 20,000 rows over the year beside the others'.
// The purchase report over the whole year read into its list, and that
// supplier's statement over the year with its carried-over balance.
namespace {

constexpr int kPurchaseLines = 100000;
constexpr int kLedgerRows = 20000;
const QDate kFirstDay(2024, 1, 1);
const QDate kLastDay(2024, 12, 31);

// The commit is reached only after every insert has succeeded; any failure returns false, which
// Year keeps as ready. One transaction around all the inserts spares SQLite a commit per row.
bool fill(QSqlDatabase &database)
{
    QString error;
    if (!db::schema::create(database, db::schema::Target::Main, &error))
        return false;
    db::Transaction transaction(database);
    if (!benchrows::writePurchases(database, kPurchaseLines, kFirstDay))
        return false;
    QSqlQuery insert(database);
    insert.prepare(QStringLiteral("INSERT INTO toptanciislemleri (tarih, firmano, firmadi, islem, aldiklarin, odemelerin,"
                                  " faturano) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Writes 40,000 rows 850 seconds apart, from 2 December 2023 to 29 December 2024. Even i
    // belong to supplier 1, which so gets exactly kLedgerRows. Every third row is a payment: i = 0
    // pays 100, i = 2 buys for 120.5.
    for (int i = 0; i < kLedgerRows * 2; ++i) {
        // Every other row is the measured supplier's, the rest another's.
        const QString supplier = i % 2 ? QStringLiteral("2") : QStringLiteral("1");
        const QDateTime at = kFirstDay.addDays(-30).startOfDay().addSecs(qint64(i) * 850);
        const bool payment = i % 3 == 0;
        // The placeholders are positional, so these seven values must stay in the order of the
        // columns named in the INSERT.
        for (const QVariant &value : QVariantList{db::toDb(at), supplier, QStringLiteral("ACME"),
                                                  payment ? QStringLiteral("KASA ACME ÖDEME  0")
                                                          : QStringLiteral("Ürün alındı A.F.F-%1").arg(i),
                                                  payment ? 0.0 : 120.5, payment ? 100.0 : 0.0,
                                                  QStringLiteral("F-%1").arg(i)})
            insert.addBindValue(value);
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

struct Year {
    // Declared before the database handle, so it is destroyed after it.
    QTemporaryDir dir;
    QSqlDatabase database;
    bool ready = false;
    Year()
    {
        database = testsupport::openSqlite(dir, QStringLiteral("bench-purchases"));
        ready = fill(database);
    }
};

Year &year()
{
    // Built on the first call, which each benchmark makes before its timed loop, so the filling is
    // never measured.
    static Year instance;
    return instance;
}

void BM_PurchaseReportYear(benchmark::State &state)
{
    if (!year().ready)
        return state.SkipWithError("the year's rows could not be written");
    // Only the two dates are set; the row check below fails if the filter leaves out a single
    // purchase.
    const accounts::purchases::ReportFilter filter{{}, {}, {}, {}, {}, kFirstDay, kLastDay};
    for (auto _ : state) {
        grid::GridModel model(accounts::purchases::reportColumns());
        if (!model.load(year().database, accounts::purchases::reportSql(filter), accounts::purchases::reportValues(filter))
            || model.rowCount() != kPurchaseLines)
            return state.SkipWithError("the report read no year");
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_PurchaseReportYear)->Unit(benchmark::kMillisecond);

// The query alone, its rows stepped through without being kept.
void BM_PurchaseReportQuery(benchmark::State &state)
{
    if (!year().ready)
        return state.SkipWithError("the year's rows could not be written");
    const accounts::purchases::ReportFilter filter{{}, {}, {}, {}, {}, kFirstDay, kLastDay};
    for (auto _ : state) {
        QSqlQuery query(year().database);
        // Has to be set before the query is executed; it lets the driver drop rows already passed
        // instead of caching them.
        query.setForwardOnly(true);
        int rows = 0;
        if (db::exec(query, accounts::purchases::reportSql(filter), accounts::purchases::reportValues(filter)))
            while (query.next())
                ++rows;
        // A failed query leaves rows at 0 and ends here too.
        if (rows != kPurchaseLines)
            return state.SkipWithError("the query read no year");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_PurchaseReportQuery)->Unit(benchmark::kMillisecond);

void BM_SupplierStatement(benchmark::State &state)
{
    if (!year().ready)
        return state.SkipWithError("the year's rows could not be written");
    // Reaches from the day of the first ledger row to 1 March 2025, past the last one, so all
    // 20,000 rows of supplier 1 must come back. The benchmark argument, 0 or 1, sets the last
    // field.
    const books::statement::Period period{kFirstDay.addDays(-30), kLastDay.addDays(60), state.range(0) != 0};
    for (auto _ : state) {
        const auto statement =
            books::statement::read(year().database, books::ledger::suppliers(), QStringLiteral("1"), period);
        if (!statement || statement->lines.size() != kLedgerRows)
            return state.SkipWithError("the statement read no year");
        benchmark::DoNotOptimize(statement->closing);
    }
}
BENCHMARK(BM_SupplierStatement)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
