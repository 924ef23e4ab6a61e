#include "checkout/productsearch.h"
#include "core/database.h"
#include "core/schema.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The product picker with 100,000 products: reading them when it opens, and
// one keystroke's search with the list model's refresh (no painting).
namespace {

constexpr int kProducts = 100000;

const QStringList kWords{"EKMEK", "ŞEKER", "ÇAY", "SÜT", "PEYNİR", "ZEYTİN", "MAKARNA", "PİRİNÇ",
                         "DETERJAN", "SABUN", "ŞAMPUAN", "KALEM", "DEFTER", "IŞIK", "ÜZÜM", "GÖZLÜK"};

bool fill(QSqlDatabase database)
{
    QString error;
    if (!db::schema::create(database, db::schema::Target::Main, &error))
        return false;
    db::Transaction transaction(database);
    QSqlQuery insert(database);
    insert.prepare(QStringLiteral("INSERT INTO urunler (barkod, urun, grub, aciklama, gelis, satis, stok, kdv) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kProducts; ++i) {
        const QString name = QStringLiteral("%1 %2 %3 GR")
                                 .arg(kWords[i % kWords.size()], kWords[(i / 16) % kWords.size()])
                                 .arg(i % 997);
        insert.addBindValue(QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')));
        insert.addBindValue(name);
        insert.addBindValue(kWords[(i / 7) % kWords.size()]);
        insert.addBindValue(QStringLiteral("açıklama %1").arg(i));
        insert.addBindValue(i % 100 + 0.5);
        insert.addBindValue(i % 100 + 1.25);
        insert.addBindValue(i % 50);
        insert.addBindValue(8.0);
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

// The keystrokes of typing "şek" into the name box, then a text that matches
// nothing (the whole list is walked).
void keystrokes(benchmark::State &state, QSqlDatabase database)
{
    checkout::ProductListModel model;
    if (!model.load(database)) {
        state.SkipWithError("load failed");
        return;
    }
    const QStringList typed{QStringLiteral("ş"), QStringLiteral("şe"), QStringLiteral("şek"),
                            QStringLiteral("yokböyle")};
    int next = 0;
    for (auto _ : state) {
        model.search(checkout::ProductSearchField::Name, typed[next]);
        benchmark::DoNotOptimize(model.rowCount());
        next = (next + 1) % typed.size();
    }
}

void opening(benchmark::State &state, QSqlDatabase database)
{
    for (auto _ : state) {
        checkout::ProductListModel model;
        if (!model.load(database))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(model.rowCount());
    }
}

struct Sqlite {
    QTemporaryDir dir;
    QSqlDatabase database;
    bool ready = false;
    Sqlite()
    {
        database = testsupport::openSqlite(dir, QStringLiteral("bench-sqlite"));
        ready = fill(database);
    }
    ~Sqlite() { database.close(); }
};

struct Postgres {
    testsupport::PgDatabase pg;
    QSqlDatabase database;
    bool ready = false;
    Postgres()
    {
        if (!pg.isAvailable())
            return;
        database = pg.open(QStringLiteral("bench-pg"));
        ready = fill(database);
    }
    ~Postgres() { database.close(); }
};

Sqlite &sqlite()
{
    static Sqlite instance;
    return instance;
}

Postgres &postgres()
{
    static Postgres instance;
    return instance;
}

}  // namespace

static void BM_PickerKeystrokeSqlite(benchmark::State &state)
{
    if (!sqlite().ready) {
        state.SkipWithError("SQLite fill failed");
        return;
    }
    keystrokes(state, sqlite().database);
}
BENCHMARK(BM_PickerKeystrokeSqlite)->Unit(benchmark::kMillisecond);

static void BM_PickerOpenSqlite(benchmark::State &state)
{
    if (!sqlite().ready) {
        state.SkipWithError("SQLite fill failed");
        return;
    }
    opening(state, sqlite().database);
}
BENCHMARK(BM_PickerOpenSqlite)->Unit(benchmark::kMillisecond);

static void BM_PickerKeystrokePostgres(benchmark::State &state)
{
    if (!postgres().ready) {
        state.SkipWithError("PostgreSQL not available (DALVEX_TEST_PGHOST) or fill failed");
        return;
    }
    keystrokes(state, postgres().database);
}
BENCHMARK(BM_PickerKeystrokePostgres)->Unit(benchmark::kMillisecond);

static void BM_PickerOpenPostgres(benchmark::State &state)
{
    if (!postgres().ready) {
        state.SkipWithError("PostgreSQL not available (DALVEX_TEST_PGHOST) or fill failed");
        return;
    }
    opening(state, postgres().database);
}
BENCHMARK(BM_PickerOpenPostgres)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
