#include "latencyrelay.h"

#include "core/longwrite.h"
#include "core/schema.h"
#include "core/unfinishedwrites.h"
#include "core/writejournal.h"
#include "core/writeowner.h"
#include "products/excelimport.h"
#include "products/productgroups.h"
#include "products/stockreports.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// What a till on the sales screen costs the server while it idles: one
// round of the check for writes left unfinished that every till runs every
// few seconds (db::UnfinishedWrites), as the program runs it with the
// program's long changes. On PostgreSQL behind a relay that adds 1 ms to
// each round trip and counts them (round_trips: per round), and on SQLite;
// with nothing left, and while another till runs a long write of its own.
namespace {

constexpr auto kRoundTrip = std::chrono::microseconds(1000);

QList<db::bulk::Finisher> programFinishers()
{
    return products::excelimport::finishers() + products::groups::finishers() + products::stockreports::finishers();
}

// A main database and the connection of a till's check for it; on the
// server through the relay.
class IdleShop {
public:
    explicit IdleShop(bool server)
    {
        if (server) {
            m_pg = std::make_unique<testsupport::PgDatabase>();
            if (!m_pg->isAvailable()) {
                m_error = QStringLiteral("PostgreSQL not available (DALVEX_TEST_PGHOST)");
                return;
            }
            m_relay = std::make_unique<LatencyRelay>(m_pg->port(), kRoundTrip);
            m_owner = m_pg->open(QStringLiteral("idle_owner"));
            m_check = m_pg->open(QStringLiteral("idle_check"));
            m_check.close();
            m_check.setHostName(QStringLiteral("127.0.0.1"));
            m_check.setPort(m_relay->port());
            m_check.open();
        } else {
            m_owner = testsupport::openSqlite(m_dir, QStringLiteral("idle_owner"));
            m_check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("idle_check"));
            m_check.setDatabaseName(m_owner.databaseName());
            m_check.open();
        }
        if (!m_owner.isOpen() || !m_check.isOpen()) {
            m_error = QStringLiteral("the databases did not open: ") + m_check.lastError().text();
            return;
        }
        if (!db::schema::create(m_owner, db::schema::Target::Main, &m_error))
            return;
        QString error;
        if (!db::ensureLongWriteTables(m_owner, &error))
            m_error = error;
    }

    ~IdleShop()
    {
        m_running.reset();
        m_owner.close();
        m_check.close();
        m_owner = QSqlDatabase();
        m_check = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("idle_owner"));
        QSqlDatabase::removeDatabase(QStringLiteral("idle_check"));
    }

    QString error() const { return m_error; }
    QSqlDatabase &check() { return m_check; }
    long roundTrips() const { return m_relay ? m_relay->messages() : 0; }

    // Another till's long write under way: its journal row, and its owner
    // on a connection of its own.
    bool startLongWrite()
    {
        QSqlQuery insert(m_owner);
        if (!insert.exec(QStringLiteral("INSERT INTO uzunyazim (tur) VALUES ('toplu fiyat') RETURNING id"))
            || !insert.next())
            return false;
        m_running = std::make_unique<db::WriteOwner>(m_owner, db::WriteOwner::Of::LongWrite, insert.value(0).toLongLong());
        return m_running->take();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::PgDatabase> m_pg;
    std::unique_ptr<LatencyRelay> m_relay;
    QSqlDatabase m_owner;
    QSqlDatabase m_check;
    std::unique_ptr<db::WriteOwner> m_running;
    QString m_error;
};

void idleRounds(benchmark::State &state, bool server, bool besideAWrite)
{
    IdleShop shop(server);
    if (!shop.error().isEmpty()) {
        state.SkipWithError(qPrintable(shop.error()));
        return;
    }
    if (besideAWrite && !shop.startLongWrite()) {
        state.SkipWithError("the other till's write did not start");
        return;
    }
    const QList<db::bulk::Finisher> finishers = programFinishers();
    QString error;
    // The program's first round makes sure of the tables and prepares.
    if (!db::UnfinishedWrites::makeWhole(shop.check(), finishers, &error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const long before = shop.roundTrips();
    for (auto _ : state) {
        if (!db::UnfinishedWrites::makeWhole(shop.check(), finishers, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    state.counters["round_trips"] =
        benchmark::Counter(double(shop.roundTrips() - before), benchmark::Counter::kAvgIterations);
}

void BM_IdleRoundSqlite(benchmark::State &state) { idleRounds(state, false, false); }
void BM_IdleRoundSqliteBesideAWrite(benchmark::State &state) { idleRounds(state, false, true); }
void BM_IdleRoundPostgres1ms(benchmark::State &state) { idleRounds(state, true, false); }
void BM_IdleRoundPostgres1msBesideAWrite(benchmark::State &state) { idleRounds(state, true, true); }

}  // namespace

BENCHMARK(BM_IdleRoundSqlite)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_IdleRoundSqliteBesideAWrite)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_IdleRoundPostgres1ms)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_IdleRoundPostgres1msBesideAWrite)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
