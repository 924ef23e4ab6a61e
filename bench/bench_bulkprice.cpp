#include "benchfloors.h"
#include "benchproducts.h"
#include "core/db/database.h"
#include "core/db/longwrite.h"
#include "core/db/statements.h"
#include "pricing/bulkprice.h"
#include "pricing/history.h"
#include "products/excelimport.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

// A bulk price change of 10 % over 100,000 products with its history, and
// its undo (the history pushed back and written again), on SQLite and on
// PostgreSQL; the same change cut off by the end of its program before its
// last step, as a running till takes it back; and on PostgreSQL an import
// of the 100,000 products cut off at half, as a running till completes it.
// Beside each a till sells all the time on a connection of its own:
// sale_wait_ms is the longest any of its sales took, sale_alone_ms the
// longest with nothing beside it.
namespace {

struct Shop {
    std::unique_ptr<testsupport::EngineDatabase> database;
    QList<pricing::bulk::Row> tenPercent;
    bool ready = false;

    explicit Shop(const QString &engine)
    {
        testsupport::signInUser({}, signin::Role::Manager);
        database = std::make_unique<testsupport::EngineDatabase>(engine, QStringLiteral("bulk_") + engine);
        if (!database->isOpen())
            return;
        // As the program opens its file.
        if (engine == QLatin1String("sqlite"))
            for (const QString pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
                QSqlQuery(database->database()).exec(pragma);
        // Statistics as a shop's server keeps them: its lookups go through the indexes.
        if (!benchrows::writeProducts(database->database()) || !db::analyze(database->database(), {QStringLiteral("urunler")}))
            return;
        QSqlQuery read(database->database());
        if (!read.exec(QStringLiteral("SELECT barkod, urun, grub, satis FROM urunler ORDER BY no")))
            return;
        while (read.next()) {
            const Money price = Money::fromStored(read.value(3).toDouble());
            tenPercent.append({read.value(0).toString(), read.value(1).toString(), read.value(2).toString(), price,
                               pricing::Repricing::by(Quantity::units(10), true)});
        }
        ready = tenPercent.size() == benchrows::kProducts;
    }
};

// Made on first use; let go before the application ends, while Qt SQL's
// list of connections is still there (a server database is dropped through
// a connection of its own).
std::map<QString, std::unique_ptr<Shop>> &shops()
{
    static std::map<QString, std::unique_ptr<Shop>> made;
    return made;
}

Shop &shop(const QString &engine)
{
    auto &made = shops()[engine];
    if (!made)
        made = std::make_unique<Shop>(engine);
    return *made;
}

pricing::bulk::Request request(QList<pricing::bulk::Row> rows)
{
    return {pricing::bulk::Operation::FixedChange, pricing::PriceMode::Sale, std::move(rows), QString(),
            QStringLiteral("BENCH"), QDateTime::currentDateTime()};
}

// The history of the operation pushed back with "BİTİR".
QList<pricing::bulk::Row> undoRows(const QSqlDatabase &database, const QString &number)
{
    QList<pricing::history::Detail> details;
    QString error;
    pricing::history::details(database, number, &details, &error);
    QList<pricing::bulk::Row> rows;
    for (const auto &row : pricing::history::pushBack(pricing::bulk::kFixedSale, pricing::history::Button::Finish, details).rows)
        rows.append({row.barcode, row.name, row.group, std::nullopt, pricing::Repricing::to(row.newPrice)});
    return rows;
}

// A till selling beside the change, on a connection of its own: one sale
// after another, each a transaction that takes the stock of a few products
// spread over the whole list (on the server a sale waits only for the rows
// the change holds), in the order of their numbers as the posting does.
class Till {
public:
    explicit Till(const testsupport::EngineDatabase &database)
    {
        m_thread.reset(QThread::create([this, &database] {
            const platform::ScopedConnection till = database.openAnother();
            QSqlDatabase own = till.database();
            QSqlQuery sell(own);
            sell.prepare(QStringLiteral("UPDATE urunler SET stok = stok - 1 WHERE no IN (%1)")
                             .arg(QStringList(kLines, QStringLiteral("?")).join(QLatin1Char(','))));
            for (int sale = 0; !m_stop; ++sale) {
                QElapsedTimer waited;
                waited.start();
                own.transaction();
                for (int line = 0; line < kLines; ++line)
                    sell.addBindValue(line * kStride + (sale * 7919) % kStride + 1);
                const bool sold = sell.exec() && own.commit();
                if (!sold) {
                    own.rollback();
                    m_refused = true;
                }
                m_longest = std::max<qint64>(m_longest, waited.elapsed());
                QThread::msleep(20);
            }
        }));
        m_thread->start();
    }
    ~Till()
    {
        m_stop = true;
        m_thread->wait();
    }
    qint64 longest() const { return m_longest; }
    bool refused() const { return m_refused; }

private:
    static constexpr int kLines = 10;
    static constexpr int kStride = benchrows::kProducts / kLines;
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<qint64> m_longest = 0;
    std::atomic<bool> m_refused = false;
};

void changeAndUndo(benchmark::State &state, const QString &engine, bool timeTheUndo)
{
    Shop &data = shop(engine);
    if (!data.ready) {
        state.SkipWithError(qPrintable(QStringLiteral("no database: ") + data.database->error()));
        return;
    }
    QSqlDatabase database = data.database->database();
    // The longest sale with no change beside it, for comparison.
    qint64 alone = 0;
    {
        Till till(*data.database);
        QThread::sleep(1);
        alone = till.longest();
    }
    qint64 longestWait = 0;
    bool refused = false;
    std::vector<double> timed;
    for (auto _ : state) {
        if (timeTheUndo)
            state.PauseTiming();
        pricing::WriteAnswer change;
        QElapsedTimer clock;
        {
            std::unique_ptr<Till> till(timeTheUndo ? nullptr : new Till(*data.database));
            clock.start();
            change = pricing::bulk::run(database, request(data.tenPercent), [](int, int) {});
            if (!timeTheUndo)
                timed.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (till) {
                longestWait = std::max(longestWait, till->longest());
                refused = refused || till->refused();
            }
        }
        if (timeTheUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        pricing::WriteAnswer undo;
        {
            std::unique_ptr<Till> till(timeTheUndo ? new Till(*data.database) : nullptr);
            const QList<pricing::bulk::Row> rows = undoRows(database, change.number);
            clock.start();
            undo = pricing::bulk::run(database, request(rows), [](int, int) {});
            if (timeTheUndo)
                timed.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (till) {
                longestWait = std::max(longestWait, till->longest());
                refused = refused || till->refused();
            }
        }
        if (!timeTheUndo)
            state.ResumeTiming();
        if (!change.result.ok() || !undo.result.ok()) {
            state.SkipWithError(qPrintable(change.result.message() + undo.result.message()));
            return;
        }
    }
    state.counters["sale_wait_ms"] = double(longestWait);
    state.counters["sale_alone_ms"] = double(alone);
    state.counters["sale_refused"] = refused ? 1 : 0;
    state.counters["median_ms"] = benchfloors::median(timed);
    state.counters["load_average"] = benchfloors::loadAverage();
}

// What the program started again as another till's runs and is killed in
// (testsupport::startAnotherProgram): the change, killed once all but its
// last step are in; or a product import of every product at 99,00, killed
// once half of its rows are applied.
const QString kCutOffKind = QStringLiteral("DALVEX_BENCH_KESILEN");
const QString kCutOffImport = QStringLiteral("aktarim");

int runCutOffChange()
{
    const platform::ScopedConnection connection = testsupport::openAnotherProgramsDatabase();
    if (!connection.isOpen())
        return 2;
    QSqlDatabase database = connection.database();
    testsupport::signInUser({}, signin::Role::Manager);
    QList<pricing::bulk::Row> rows;
    spreadsheet::Sheet sheet;
    QSqlQuery read(database);
    if (!read.exec(QStringLiteral("SELECT barkod, urun, grub, satis FROM urunler ORDER BY no")))
        return 2;
    while (read.next()) {
        const Money price = Money::fromStored(read.value(3).toDouble());
        rows.append({read.value(0).toString(), read.value(1).toString(), read.value(2).toString(), price,
                     pricing::Repricing::by(Quantity::units(10), true)});
        sheet.rows.append({read.value(0).toString(), read.value(1).toString(), 1.0, 99.0, 0.0});
    }
    if (qEnvironmentVariable(qPrintable(kCutOffKind)) == kCutOffImport) {
        // Staging counts for the first half of the progress.
        products::excelimport::importProducts(database, sheet, [](int done, int total) {
            if (done < total && done * 4 >= total * 3)
                testsupport::sayAndWait("KESIN");
        });
        return 3;
    }
    pricing::bulk::run(database, request(rows), [](int done, int total) {
        if (done + db::LongWrite::kRowsPerStep >= total)
            testsupport::sayAndWait("KESIN");
    });
    return 3;
}

// The rows a cut-off write left for a running till: the change's journal
// row, or the import's staged change.
int leftOver(const QSqlDatabase &database)
{
    QSqlQuery count(database);
    return count.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM uzunyazim) + (SELECT COUNT(*) FROM toplu_is)"))
                   && count.next()
               ? count.value(0).toInt()
               : -1;
}

// The floor of a recovery on the server: one bare UPDATE, in a transaction
// rolled back, of the product rows it writes (all but the change's last
// step; the half of the import left), setting its columns to themselves.
// Whatever a transaction does, each of those rows stays locked from its
// write to the commit: a sale may wait that long for the first one.
double bareUpdateMs(QSqlDatabase &database, const QString &kind)
{
    const QString sql =
        kind == kCutOffImport
            ? QStringLiteral("UPDATE urunler SET gelis = gelis, satis = satis, satis2 = satis2, satis3 = satis3,"
                             " stok = stok, STOK2 = STOK2 WHERE no > %1")
                  .arg(benchrows::kProducts / 2)
            : QStringLiteral("UPDATE urunler SET satis = satis WHERE no <= %1")
                  .arg(benchrows::kProducts - db::LongWrite::kRowsPerStep);
    db::Transaction transaction(database);
    QSqlQuery update(database);
    QElapsedTimer clock;
    clock.start();
    return update.exec(sql) ? double(clock.nsecsElapsed()) / 1e6 : 0;
}

// The change cut off before its last step and taken back whole by a running
// till, or the import cut off at half and completed, while a till sells
// beside it: what the others meanwhile see of it is told by the tests; here
// how long it lasts and the longest sale (sale_wait_ms), against the longest
// sale with nothing beside it (sale_alone_ms) and, on the server, against
// the floor of the recovery (floor_ms: bareUpdateMs, median; ratio).
void cutOffAndMadeWhole(benchmark::State &state, const QString &engine, const QString &kind)
{
    Shop &data = shop(engine);
    if (!data.ready) {
        state.SkipWithError(qPrintable(QStringLiteral("no database: ") + data.database->error()));
        return;
    }
    QSqlDatabase database = data.database->database();
    qint64 alone = 0;
    {
        Till till(*data.database);
        QThread::sleep(1);
        alone = till.longest();
    }
    qint64 longestWait = 0;
    bool refused = false;
    std::vector<double> floor;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<QProcess> writer =
            testsupport::startAnotherProgram(database, {{kCutOffKind, kind}}, "KESIN");
        if (!writer) {
            state.SkipWithError("the write to cut off did not run");
            return;
        }
        writer->kill();
        writer->waitForFinished();
        state.ResumeTiming();
        QString error;
        {
            const Till till(*data.database);
            // The killed program's connection may take a moment to end on
            // the server: the round that finds it gone makes the write whole.
            const QDeadlineTimer deadline(30000);
            while (error.isEmpty() && leftOver(database) > 0 && !deadline.hasExpired()) {
                const bool done = kind == kCutOffImport ? products::excelimport::finishPending(database, &error)
                                                        : db::LongWrite::recover(database, &error);
                if (!done && error.isEmpty())
                    error = QStringLiteral("not made whole");
                if (leftOver(database) > 0)
                    QThread::msleep(20);
            }
            longestWait = std::max(longestWait, till.longest());
            refused = refused || till.refused();
        }
        if (!error.isEmpty() || leftOver(database) != 0) {
            state.SkipWithError(qPrintable(QStringLiteral("not made whole: ") + error));
            return;
        }
        if (engine == QLatin1String("postgres")) {
            state.PauseTiming();
            floor.push_back(bareUpdateMs(database, kind));
            state.ResumeTiming();
        }
    }
    state.counters["sale_wait_ms"] = double(longestWait);
    state.counters["sale_alone_ms"] = double(alone);
    state.counters["sale_refused"] = refused ? 1 : 0;
    if (!floor.empty()) {
        state.counters["floor_ms"] = benchfloors::median(floor);
        state.counters["ratio"] = double(longestWait) / benchfloors::median(floor);
    }
    state.counters["load_average"] = benchfloors::loadAverage();
}

void BM_TenPercent_Sqlite(benchmark::State &state) { changeAndUndo(state, QStringLiteral("sqlite"), false); }
void BM_Undo_Sqlite(benchmark::State &state) { changeAndUndo(state, QStringLiteral("sqlite"), true); }
void BM_TenPercent_Postgres(benchmark::State &state) { changeAndUndo(state, QStringLiteral("postgres"), false); }
void BM_Undo_Postgres(benchmark::State &state) { changeAndUndo(state, QStringLiteral("postgres"), true); }
void BM_CutOffTakenBack_Sqlite(benchmark::State &state)
{
    cutOffAndMadeWhole(state, QStringLiteral("sqlite"), QString());
}
void BM_CutOffTakenBack_Postgres(benchmark::State &state)
{
    cutOffAndMadeWhole(state, QStringLiteral("postgres"), QString());
}
void BM_CutOffImportCompleted_Postgres(benchmark::State &state)
{
    cutOffAndMadeWhole(state, QStringLiteral("postgres"), kCutOffImport);
}

}  // namespace

BENCHMARK(BM_TenPercent_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Undo_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TenPercent_Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Undo_Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CutOffTakenBack_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CutOffTakenBack_Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CutOffImportCompleted_Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (testsupport::isAnotherProgram())
        return runCutOffChange();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    shops().clear();
    benchmark::Shutdown();
    return 0;
}
