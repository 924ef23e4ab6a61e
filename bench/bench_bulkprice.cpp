#include "benchfloors.h"
#include "benchproducts.h"
#include "core/db/database.h"
#include "core/db/longwrite.h"
#include "core/db/statements.h"
#include "pricing/bulkprice.h"
#include "pricing/history.h"
#include "core/db/unfinishedwrites.h"
#include "products/excelimport.h"
#include "products/productgroups.h"
#include "products/stockcount.h"
#include "products/stockreports.h"
#include "products/writerules.h"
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
#include <ctime>
#include <map>
#include <memory>
#include <vector>

// A bulk price change of 10 % over 100,000 products with its history, and
// its undo (the history pushed back and written again), on SQLite and on
// PostgreSQL. And every kind of long write over 50,000 products cut off
// midway by the end of its program (kill -9), as a running till makes it
// whole: a price change and its undo before their last step, taken back; a
// product import, the stored stock values, a group change and a stock count
// with half of their rows applied, completed. Beside each a till sells all
// the time on a connection of its own: sale_wait_ms is the longest any of
// its sales took, sale_alone_ms the longest with nothing beside it;
// change_cpu_ms the CPU the change (or undo) timed took on its own thread.
namespace {

// The CPU this thread has spent, in milliseconds: unlike the time, barely
// moved by what else the machine runs.
double threadCpuMs()
{
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return double(spent.tv_sec) * 1e3 + double(spent.tv_nsec) / 1e6;
}

// The products of the cut-off writes, all of one group.
constexpr int kCutOffProducts = 50000;
const QString kCutOffGroup = QStringLiteral("GIDA");

struct Shop {
    std::unique_ptr<testsupport::EngineDatabase> database;
    int products;
    QList<pricing::bulk::Row> tenPercent;
    bool ready = false;

    Shop(const QString &engine, int count) : products(count)
    {
        testsupport::signInUser({}, signin::Role::Manager);
        database = std::make_unique<testsupport::EngineDatabase>(
            engine, QStringLiteral("bulk_%1_%2").arg(engine).arg(count));
        if (!database->isOpen())
            return;
        // As the program opens its file.
        if (engine == QLatin1String("sqlite"))
            for (const QString pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"})
                QSqlQuery(database->database()).exec(pragma);
        // Statistics as a shop's server keeps them: its lookups go through the indexes.
        if (!benchrows::writeProducts(database->database(), count)
            || (count == kCutOffProducts
                && !QSqlQuery(database->database())
                        .exec(QStringLiteral("UPDATE urunler SET grub = '%1'").arg(kCutOffGroup)))
            || !db::analyze(database->database(), {QStringLiteral("urunler")}))
            return;
        QSqlQuery read(database->database());
        if (!read.exec(QStringLiteral("SELECT barkod, urun, grub, satis FROM urunler ORDER BY no")))
            return;
        while (read.next()) {
            const Money price = Money::fromStored(read.value(3).toDouble());
            tenPercent.append({read.value(0).toString(), read.value(1).toString(), read.value(2).toString(), price,
                               pricing::Repricing::by(Quantity::units(10), true)});
        }
        ready = tenPercent.size() == count;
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

Shop &shop(const QString &engine, int products = benchrows::kProducts)
{
    auto &made = shops()[engine + QString::number(products)];
    if (!made)
        made = std::make_unique<Shop>(engine, products);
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
    explicit Till(const Shop &shop)
    {
        const int stride = shop.products / kLines;
        const testsupport::EngineDatabase &database = *shop.database;
        m_thread.reset(QThread::create([this, &database, stride] {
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
                    sell.addBindValue(line * stride + (sale * 7919) % stride + 1);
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
        Till till(data);
        QThread::sleep(1);
        alone = till.longest();
    }
    qint64 longestWait = 0;
    bool refused = false;
    std::vector<double> timed;
    std::vector<double> cpu;
    for (auto _ : state) {
        if (timeTheUndo)
            state.PauseTiming();
        pricing::WriteAnswer change;
        QElapsedTimer clock;
        {
            std::unique_ptr<Till> till(timeTheUndo ? nullptr : new Till(data));
            clock.start();
            const double cpuBefore = threadCpuMs();
            change = pricing::bulk::run(database, request(data.tenPercent), [](int, int) {});
            if (!timeTheUndo) {
                timed.push_back(double(clock.nsecsElapsed()) / 1e6);
                cpu.push_back(threadCpuMs() - cpuBefore);
            }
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
            std::unique_ptr<Till> till(timeTheUndo ? new Till(data) : nullptr);
            const QList<pricing::bulk::Row> rows = undoRows(database, change.number);
            clock.start();
            const double cpuBefore = threadCpuMs();
            undo = pricing::bulk::run(database, request(rows), [](int, int) {});
            if (timeTheUndo) {
                timed.push_back(double(clock.nsecsElapsed()) / 1e6);
                cpu.push_back(threadCpuMs() - cpuBefore);
            }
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
    state.counters["change_cpu_ms"] = benchfloors::median(cpu);
    state.counters["load_average"] = benchfloors::loadAverage();
}

// The kinds of long write cut off, as the program started again as another
// till's runs them and is killed in (testsupport::startAnotherProgram): a
// price change, killed once all but its last step are in; its undo (the
// change written whole first), killed alike; an import of every product at
// 99,00, the stored stock values, the move of every product to another
// group, a count of every product one more than its stock, each killed
// once half of its rows are applied (its staging is the first half of its
// progress).
const QString kCutOffKind = QStringLiteral("DALVEX_BENCH_KESILEN");
const QString kCutOffChange = QStringLiteral("degisiklik");
const QString kCutOffUndo = QStringLiteral("geri");
const QString kCutOffImport = QStringLiteral("aktarim");
const QString kCutOffValues = QStringLiteral("stok-degeri");
const QString kCutOffRegroup = QStringLiteral("grup");
const QString kCutOffCount = QStringLiteral("sayim");

bool takenBack(const QString &kind)
{
    return kind == kCutOffChange || kind == kCutOffUndo;
}

int runCutOffChange()
{
    const platform::ScopedConnection connection = testsupport::openAnotherProgramsDatabase();
    if (!connection.isOpen())
        return 2;
    QSqlDatabase database = connection.database();
    testsupport::signInUser({}, signin::Role::Manager);
    const QString kind = qEnvironmentVariable(qPrintable(kCutOffKind));
    const auto halfApplied = [](qint64 done, qint64 total) {
        if (done < total && done * 4 >= total * 3)
            testsupport::sayAndWait("KESIN");
    };
    const auto beforeLastStep = [](int done, int total) {
        if (done + db::LongWrite::kRowsPerStep >= total)
            testsupport::sayAndWait("KESIN");
    };
    QList<pricing::bulk::Row> rows;
    spreadsheet::Sheet sheet;
    QList<products::stockcount::CountRow> counted;
    QString group;
    QSqlQuery read(database);
    if (!read.exec(QStringLiteral("SELECT barkod, urun, grub, satis, no, stok FROM urunler ORDER BY no")))
        return 2;
    while (read.next()) {
        const Money price = Money::fromStored(read.value(3).toDouble());
        rows.append({read.value(0).toString(), read.value(1).toString(), read.value(2).toString(), price,
                     pricing::Repricing::by(Quantity::units(10), true)});
        sheet.rows.append({read.value(0).toString(), read.value(1).toString(), 1.0, 99.0, 0.0});
        counted.append({read.value(4).toLongLong(), read.value(0).toString(), read.value(1).toString(), Quantity(),
                        Money(), Quantity::fromDouble(read.value(5).toDouble()).value_or(Quantity()) + Quantity::units(1)});
        group = read.value(2).toString();
    }
    if (kind == kCutOffImport) {
        products::excelimport::importProducts(database, sheet, halfApplied);
    } else if (kind == kCutOffValues) {
        products::stockreports::storeStockValues(database, std::nullopt, halfApplied);
    } else if (kind == kCutOffRegroup) {
        // Every product goes to the other group and, the next time, back.
        products::groups::regroup(database, group, group == kCutOffGroup ? QStringLiteral("MARKET") : kCutOffGroup,
                                  QStringLiteral("8"), halfApplied);
    } else if (kind == kCutOffCount) {
        products::stockcount::writeCounts(database, counted, products::stockcount::FindBy::Key, halfApplied);
    } else if (kind == kCutOffUndo) {
        const pricing::WriteAnswer change = pricing::bulk::run(database, request(rows));
        pricing::bulk::run(database, request(undoRows(database, change.number)), beforeLastStep);
    } else {
        pricing::bulk::run(database, request(rows), beforeLastStep);
    }
    return 3;
}

// The rows a cut-off write left for a running till: the change's journal
// row, or the staged change.
int leftOver(const QSqlDatabase &database)
{
    QSqlQuery count(database);
    return count.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM uzunyazim) + (SELECT COUNT(*) FROM toplu_is)"))
                   && count.next()
               ? count.value(0).toInt()
               : -1;
}

// The products whose rows the completion of a cut-off write writes: those
// its staged rows not yet applied name, the last ones by key; for a price
// write taken back, all but its last step's.
int rowsLeft(const QSqlDatabase &database, const QString &kind, int products)
{
    if (takenBack(kind))
        return products - db::LongWrite::kRowsPerStep;
    QSqlQuery count(database);
    return count.exec(QStringLiteral("SELECT COUNT(*) FROM toplu_is_satir s JOIN toplu_is t ON s.isno = t.id"
                                     " WHERE s.id > t.uygulanan"))
                   && count.next()
               ? count.value(0).toInt()
               : 0;
}

// The floor of a completion: the statement that writes the product rows it
// writes, bare, setting the columns it writes to themselves. On the server
// a completion writes the rows left at once, and each of them stays locked
// from its write to the commit, whatever the transaction does: the
// statement alone, rolled back. On SQLite it writes a step's rows at a
// time, holding the one write lock through the step's commit, which waits
// for the disk: the statement and its commit. A take-back of prices and an
// import stamp their rows in the statement itself (no trigger runs for a
// row), and so does their floor.
double bareUpdateMs(QSqlDatabase &database, const QString &kind, int products, int left)
{
    static const std::map<QString, QString> columns{
        {kCutOffChange, QStringLiteral("satis = satis")},
        {kCutOffUndo, QStringLiteral("satis = satis")},
        {kCutOffImport, QStringLiteral("gelis = gelis, satis = satis, satis2 = satis2, satis3 = satis3, stok = stok,"
                                       " STOK2 = STOK2")},
        {kCutOffValues, QStringLiteral("satistoplami = satistoplami, gelistoplami = gelistoplami")},
        {kCutOffRegroup, QStringLiteral("grub = grub, kdv = kdv")},
        {kCutOffCount, QStringLiteral("stok = stok, STOK2 = STOK2")}};
    static const std::map<QString, QString> stamps{
        {kCutOffChange, QStringLiteral("satisdamga = satisdamga")},
        {kCutOffUndo, QStringLiteral("satisdamga = satisdamga")},
        {kCutOffImport, QStringLiteral("gelisdamga = gelisdamga, satisdamga = satisdamga, satis2damga = satis2damga,"
                                       " satis3damga = satis3damga")}};
    const bool server = db::engineOf(database) == db::Engine::Postgres;
    const int written = server ? left : db::LongWrite::kRowsPerStep;
    // A price write takes back its first steps; a change completes its last rows.
    const QString rows = takenBack(kind) ? QStringLiteral("no <= %1").arg(written)
                                         : QStringLiteral("no > %1").arg(products - written);
    QString set = columns.at(kind);
    if (stamps.contains(kind))
        set += QStringLiteral(", %1, damga = %2")
                   .arg(stamps.at(kind), server ? QStringLiteral("(SELECT txid_current())")
                                                : QStringLiteral("(SELECT n + 1 FROM damgasayaci)"));
    db::Transaction transaction(database);
    QSqlQuery update(database);
    QElapsedTimer clock;
    clock.start();
    if (!update.exec(QStringLiteral("UPDATE urunler SET %1 WHERE %2").arg(set, rows))
        || (!server && !transaction.commit()))
        return 0;
    return double(clock.nsecsElapsed()) / 1e6;
}

// The write cut off midway and made whole by a running till while a till
// sells beside it: what the others meanwhile see of it is told by the
// tests; here how long it lasts and the longest sale of each run
// (sale_wait_ms, their median; sale_wait_max_ms, the longest of all),
// against the longest sale with nothing beside it (sale_alone_ms) and
// against the floor of the completion, measured right after it (floor_ms:
// bareUpdateMs, median; ratio of the medians).
void cutOffAndMadeWhole(benchmark::State &state, const QString &engine, const QString &kind)
{
    Shop &data = shop(engine, kCutOffProducts);
    if (!data.ready) {
        state.SkipWithError(qPrintable(QStringLiteral("no database: ") + data.database->error()));
        return;
    }
    QSqlDatabase database = data.database->database();
    qint64 alone = 0;
    {
        Till till(data);
        QThread::sleep(1);
        alone = till.longest();
    }
    const QList<db::bulk::Finisher> finishers = products::longChangeFinishers();
    std::vector<double> waits;
    bool refused = false;
    std::vector<double> floor;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<QProcess> writer =
            testsupport::startAnotherProgram(database, {{kCutOffKind, kind}}, "KESIN");
        if (!writer || !testsupport::kill(*writer, database)) {
            state.SkipWithError("the write to cut off did not run");
            return;
        }
        const int left = rowsLeft(database, kind, data.products);
        state.ResumeTiming();
        QString error;
        {
            const Till till(data);
            const QDeadlineTimer deadline(30000);
            while (error.isEmpty() && leftOver(database) > 0 && !deadline.hasExpired()) {
                if (!db::UnfinishedWrites::makeWhole(database, finishers, &error) && error.isEmpty())
                    error = QStringLiteral("not made whole");
                if (leftOver(database) > 0)
                    QThread::msleep(20);
            }
            waits.push_back(double(till.longest()));
            refused = refused || till.refused();
        }
        if (!error.isEmpty() || leftOver(database) != 0) {
            state.SkipWithError(qPrintable(QStringLiteral("not made whole: ") + error));
            return;
        }
        state.PauseTiming();
        floor.push_back(bareUpdateMs(database, kind, data.products, left));
        state.ResumeTiming();
    }
    const double wait = benchfloors::median(waits);
    state.counters["sale_wait_ms"] = wait;
    state.counters["sale_wait_max_ms"] = waits.empty() ? 0 : *std::max_element(waits.cbegin(), waits.cend());
    state.counters["sale_alone_ms"] = double(alone);
    state.counters["sale_refused"] = refused ? 1 : 0;
    state.counters["floor_ms"] = benchfloors::median(floor);
    state.counters["ratio"] = wait / benchfloors::median(floor);
    state.counters["load_average"] = benchfloors::loadAverage();
}

void BM_TenPercent_Sqlite(benchmark::State &state) { changeAndUndo(state, QStringLiteral("sqlite"), false); }
void BM_Undo_Sqlite(benchmark::State &state) { changeAndUndo(state, QStringLiteral("sqlite"), true); }
void BM_TenPercent_Postgres(benchmark::State &state) { changeAndUndo(state, QStringLiteral("postgres"), false); }
void BM_Undo_Postgres(benchmark::State &state) { changeAndUndo(state, QStringLiteral("postgres"), true); }
}  // namespace

BENCHMARK(BM_TenPercent_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Undo_Sqlite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TenPercent_Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Undo_Postgres)->Unit(benchmark::kMillisecond)->Iterations(3);
#define DALVEX_CUT_OFF(name, kind)                                                                             \
    BENCHMARK_CAPTURE(cutOffAndMadeWhole, name##_Sqlite, QStringLiteral("sqlite"), kind)                           \
        ->Unit(benchmark::kMillisecond)                                                                             \
        ->Iterations(3);                                                                                           \
    BENCHMARK_CAPTURE(cutOffAndMadeWhole, name##_Postgres, QStringLiteral("postgres"), kind)                       \
        ->Unit(benchmark::kMillisecond)                                                                             \
        ->Iterations(3)
DALVEX_CUT_OFF(CutOffChangeTakenBack, kCutOffChange);
DALVEX_CUT_OFF(CutOffUndoTakenBack, kCutOffUndo);
DALVEX_CUT_OFF(CutOffImportCompleted, kCutOffImport);
DALVEX_CUT_OFF(CutOffStockValuesCompleted, kCutOffValues);
DALVEX_CUT_OFF(CutOffRegroupCompleted, kCutOffRegroup);
DALVEX_CUT_OFF(CutOffCountCompleted, kCutOffCount);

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
