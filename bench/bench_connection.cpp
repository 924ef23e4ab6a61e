/*
 * Times a full cycle of closing and reopening the program's shared connection, once on SQLite in a
 * temporary program folder and once on a PostgreSQL test database. OpenDatabase takes no
 * arguments, so the PostgreSQL case first writes the server's details to the folder's settings
 * file.
 */
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/schema.h"
#include "support/testsupport.h"


#include <benchmark/benchmark.h>

// Opening the shared connection, as screens do when they load.
static void BM_OpenSqlite(benchmark::State &state)
{
    testsupport::TempProgramFolder folder;
    if (!folder.isValid()) {
        state.SkipWithError("program folder");
        return;
    }
    for (auto _ : state) {
        connection::CloseDatabase();
        connection::OpenDatabase();
        if (!connection::IsOpen())
            state.SkipWithError("open failed");
    }
    // Closed before the function returns, because the temporary folder is destroyed on return.
    connection::CloseDatabase();
}
BENCHMARK(BM_OpenSqlite);

static void BM_OpenPostgres(benchmark::State &state)
{
    testsupport::TempProgramFolder folder;
    testsupport::PgDatabase pg;
    if (!pg.isAvailable()) {
        state.SkipWithError("PostgreSQL not available (DALVEX_TEST_PGHOST)");
        return;
    }
    const QString file = folder.settingsFile();
    // These settings must be in place before the loop's first OpenDatabase.
    ayarmodul::WriteSetting("ayar", "veritabani", "2", file);
    ayarmodul::WriteSetting("ayar", "sqladi", pg.host(), file);
    ayarmodul::WriteSetting("ayar", "port", QString::number(pg.port()), file);
    ayarmodul::WriteSetting("ayar", "sqldata", pg.name(), file);
    ayarmodul::WriteSetting("ayar", "sql_baglanti_sekli", "1", file);
    ayarmodul::WriteSetting("ayar", "sqlkullanici", pg.user(), file);
    for (auto _ : state) {
        connection::CloseDatabase();
        connection::OpenDatabase();
        if (!connection::IsOpen())
            state.SkipWithError("open failed");
    }
    connection::CloseDatabase();
}
BENCHMARK(BM_OpenPostgres);
