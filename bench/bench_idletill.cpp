#include "latencyrelay.h"

#include "core/db/longwrite.h"
#include "core/db/schema.h"
#include "core/db/unfinishedwrites.h"
#include "core/db/writejournal.h"
#include "core/db/writeowner.h"
#include "products/excelimport.h"
#include "products/productgroups.h"
#include "products/stockreports.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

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
            m_owner = m_pg->connect();
            // The checking till reaches the server through the relay.
            m_check = platform::ScopedConnection::cloneOf(m_owner->name());
            m_check->database().setHostName(QStringLiteral("127.0.0.1"));
            m_check->database().setPort(m_relay->port());
            m_check->open();
        } else {
            const QString file = m_dir.filePath(QStringLiteral("idle.db"));
            m_owner = platform::ScopedConnection::sqliteFile(file);
            m_check = platform::ScopedConnection::sqliteFile(file);
        }
        if (!m_owner->isOpen() || !m_check->isOpen()) {
            m_error = QStringLiteral("the databases did not open: ") + m_owner->error() + m_check->error();
            return;
        }
        if (!db::schema::create(m_owner->database(), db::schema::Target::Main, &m_error))
            return;
        QString error;
        if (!db::ensureLongWriteTables(m_owner->database(), &error))
            m_error = error;
    }

    QString error() const { return m_error; }
    QSqlDatabase &check() { return m_check->database(); }
    long roundTrips() const { return m_relay ? m_relay->messages() : 0; }

    // Another till's long write under way: its journal row, and its owner
    // on a connection of its own.
    bool startLongWrite()
    {
        QSqlQuery insert(m_owner->database());
        if (!insert.exec(QStringLiteral("INSERT INTO uzunyazim (tur) VALUES ('toplu fiyat') RETURNING id"))
            || !insert.next())
            return false;
        m_running = std::make_unique<db::WriteOwner>(m_owner->database(), db::WriteOwner::Of::LongWrite, insert.value(0).toLongLong());
        return m_running->take();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<testsupport::PgDatabase> m_pg;
    std::unique_ptr<LatencyRelay> m_relay;
    // Go before the server's database and the folder of the file.
    std::optional<platform::ScopedConnection> m_owner;
    std::optional<platform::ScopedConnection> m_check;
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
