/*
 * Times the money screens' queries against one SQLite database that is filled once per process.
 * The first benchmark to call year() builds it: fill() creates the tables and writes the book rows
 * and receipts, then one list is loaded to warm it. Each benchmark first checks the ready flag and
 * skips with an error if the filling failed, so no empty database is measured. The later
 * benchmarks share those rows, and the building falls outside the timed loops.
 */
#include "benchproducts.h"
#include "cash/bookviewer.h"
#include "cash/cashstatus.h"
#include "core/db/database.h"
#include "core/grid/gridmodel.h"
#include "core/db/schema.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A year of money: 100,000 rows in each of the three money books and 40,000
// receipts with their lines. Each book viewer over the whole year (its four
// figures and every row read into the list grid's model), and the cash
// status computed on the year's last day.
namespace {

constexpr int kBookRows = 100000;
constexpr int kReceipts = 40000;
const QDate kFirstDay(2024, 1, 1);
const QDate kLastDay(2024, 12, 31);

// Returns false at the first statement that fails, before the commit, and true only once
// everything is committed; Year keeps the answer as its ready flag.
bool fill(QSqlDatabase &database)
{
    QString error;
    if (!db::schema::create(database, db::schema::Target::Main, &error))
        return false;
    // One transaction spans all the inserts, since SQLite would otherwise commit each row by
    // itself and the filling would take far longer.
    db::Transaction transaction(database);
    for (const char *table : {"kasa", "pos", "kredikarti"}) {
        if (!benchrows::writeBookRows(database, QLatin1String(table), kBookRows, kFirstDay))
            return false;
    }
    QSqlQuery insert(database);
    QSqlQuery header(database);
    header.prepare(QStringLiteral("INSERT INTO fisno (fisno, tarih, Tarih2, odemesi, toplam, iskontotutari)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"));
    insert.prepare(QStringLiteral("INSERT INTO satislar (fisno, odemesi, tarih, Tarih2, durum, kar)"
                                  " VALUES (?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kReceipts; ++i) {
        // A step of 788 seconds spreads the receipts over the year: the last one, i = 39999, lies
        // 31,519,212 seconds after the start, on 30 December, so none spills into 2025.
        const QDateTime at = kFirstDay.startOfDay().addSecs(qint64(i) * 788);
        // Every third receipt, starting with the first, is paid by POS and the other two by PEŞİN.
        const QString payment = i % 3 ? QStringLiteral("PEŞİN") : QStringLiteral("POS");
        for (const QVariant &value : QVariantList{i + 1, db::toDb(at.date()), db::toDb(at), payment, 50.0, 1.0})
            header.addBindValue(value);
        if (!header.exec())
            return false;
        // Only the first of the three lines carries the receipt's 50.0 in odemesi, so the lines
        // add up to the header's total rather than three times it.
        for (int line = 0; line < 3; ++line) {
            for (const QVariant &value :
                 QVariantList{i + 1, payment, db::toDb(at.date()), db::toDb(at), line == 0 ? 50.0 : 0.0, 4.5})
                insert.addBindValue(value);
            if (!insert.exec())
                return false;
        }
    }
    return transaction.commit();
}

struct Year {
    // Declared before the database so that it is destroyed after it: members go in reverse order,
    // and the file's folder must outlast the connection.
    QTemporaryDir dir;
    QSqlDatabase database;
    bool ready = false;
    Year()
    {
        database = testsupport::openSqlite(dir, QStringLiteral("bench-cash"));
        ready = fill(database);
        // Read once, so that the first measured viewer starts as warm as the others.
        grid::GridModel warm(cash::viewer::listColumns());
        warm.load(database, cash::viewer::listSql(books::Book::Cash), {db::toDb(kFirstDay.startOfDay()),
                                                                       db::toDb(kLastDay.addDays(1).startOfDay())});
    }
};

Year &year()
{
    // A function's static is built on the first call, so a run filtered down to none of these
    // benchmarks writes no rows.
    static Year instance;
    return instance;
}

void BM_BookViewer(benchmark::State &state)
{
    if (!year().ready) {
        state.SkipWithError("the year's rows could not be written");
        return;
    }
    const auto book = books::Book(state.range(0));
    const cash::viewer::Period period{kFirstDay.startOfDay(), QDateTime(kLastDay, QTime(23, 59, 59))};
    for (auto _ : state) {
        const auto figures = cash::viewer::figures(year().database, book, period);
        grid::GridModel model(cash::viewer::listColumns());
        const bool loaded = model.load(year().database, cash::viewer::listSql(book), cash::viewer::listValues(period));
        // The row count guards the measurement: a period or query that missed some of the 100,000
        // rows written would give a time that looks good but means nothing. The check on figures
        // also has to come before the dereference below.
        if (!figures || !loaded || model.rowCount() != kBookRows) {
            state.SkipWithError("the viewer read no year");
            return;
        }
        benchmark::DoNotOptimize(figures->balance);
    }
}
BENCHMARK(BM_BookViewer)->Arg(int(books::Book::Cash))->Arg(int(books::Book::Card))->Arg(int(books::Book::CreditCard))
    ->Unit(benchmark::kMillisecond);

// The two halves of a viewer's refresh apart: the figures, and the list.
void BM_BookFigures(benchmark::State &state)
{
    if (!year().ready)
        return state.SkipWithError("the year's rows could not be written");
    const cash::viewer::Period period{kFirstDay.startOfDay(), QDateTime(kLastDay, QTime(23, 59, 59))};
    // The result goes to DoNotOptimize so that the compiler cannot drop the work as unused.
    for (auto _ : state)
        benchmark::DoNotOptimize(cash::viewer::figures(year().database, books::Book::Cash, period));
}
BENCHMARK(BM_BookFigures)->Unit(benchmark::kMillisecond);

void BM_BookList(benchmark::State &state)
{
    if (!year().ready)
        return state.SkipWithError("the year's rows could not be written");
    const cash::viewer::Period period{kFirstDay.startOfDay(), QDateTime(kLastDay, QTime(23, 59, 59))};
    for (auto _ : state) {
        grid::GridModel model(cash::viewer::listColumns());
        model.load(year().database, cash::viewer::listSql(books::Book::Cash), cash::viewer::listValues(period));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_BookList)->Unit(benchmark::kMillisecond);

void BM_CashStatus(benchmark::State &state)
{
    if (!year().ready) {
        state.SkipWithError("the year's rows could not be written");
        return;
    }
    // A fixed noon on the last day, not the clock's time, keeps the computed day the same whenever
    // the benchmark runs.
    const QDateTime now(kLastDay, QTime(12, 0));
    for (auto _ : state) {
        const auto figures = cash::status::compute(year().database, now);
        if (!figures) {
            state.SkipWithError("the status could not be computed");
            return;
        }
        benchmark::DoNotOptimize(figures->ason);
    }
}
BENCHMARK(BM_CashStatus)->Unit(benchmark::kMillisecond);

}  // namespace
