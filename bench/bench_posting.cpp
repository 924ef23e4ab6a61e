#include "checkout/saleposting.h"
#include "core/connection.h"
#include "core/database.h"
#include "core/schema.h"
#include "support/testsupport.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <functional>

// Posting a 10-line cash sale, against the bare cost of writing the same rows
// (header, lines, cash-book row, stock) in one transaction with prepared
// statements.

namespace {

constexpr int kLines = 10;

QString code(int line)
{
    return QStringLiteral("86900000000%1").arg(line, 2, 10, QLatin1Char('0'));
}

bool seedProducts(QSqlDatabase &database)
{
    for (int line = 0; line < kLines; ++line) {
        if (!db::appendRow(database, QStringLiteral("urunler"),
                           {{QStringLiteral("barkod"), code(line)}, {QStringLiteral("urun"), QStringLiteral("ÜRÜN")},
                            {QStringLiteral("stok"), 1e9}, {QStringLiteral("STOK2"), 1e9}}))
            return false;
    }
    return true;
}

checkout::PostingRequest tenLineSale()
{
    checkout::PostingRequest request;
    for (int line = 0; line < kLines; ++line) {
        checkout::SaleLine sold;
        sold.barcode = code(line);
        sold.name = QStringLiteral("ÜRÜN %1").arg(line);
        sold.quantity = Quantity::units(1);
        sold.unitPrice = Money::fromKurus(1250);
        sold.cost = Money::fromKurus(900);
        sold.group = QStringLiteral("GIDA");
        request.lines << sold;
    }
    request.totals.lineSum = request.totals.net = Money::fromKurus(kLines * 1250);
    request.userName = QStringLiteral("KASİYER");
    request.header.order.SaleKind = QStringLiteral("PERAKENDE");
    request.at = QDateTime::currentDateTime();
    return request;
}

void postSales(benchmark::State &state, QSqlDatabase database)
{
    checkout::SalePosting posting(database);
    const checkout::PostingRequest request = tenLineSale();
    for (auto _ : state) {
        if (!posting.write(request).succeeded()) {
            state.SkipWithError("posting failed");
            return;
        }
    }
}

bool exec(QSqlQuery &query, const QVariantList &values)
{
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec();
}

// The same rows with nothing around them: no number lookup, no checks.
void writeBareRows(benchmark::State &state, QSqlDatabase database)
{
    const checkout::PostingRequest request = tenLineSale();
    const QDateTime at = request.at;
    int number = 1000000;
    for (auto _ : state) {
        ++number;
        database.transaction();
        QSqlQuery header(database);
        QSqlQuery line(database);
        QSqlQuery book(database);
        QSqlQuery stock(database);
        bool ok = header.prepare(QStringLiteral(
                      "INSERT INTO fisno (fisno, tarih, Tarih2, saat, odemesi, musteriadi, musterikodu, toplam,"
                      " iskontotutari, nettoplam, satisiyapan, cari, nakit, pos, yemekkarti1, yemekkarti2,"
                      " yemekkarti3, yemekkarti4, yemekkarti5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                      " ?, ?, ?)"))
               && line.prepare(QStringLiteral(
                      "INSERT INTO satislar (musterikod, adet, odemesi, tarih, fiyat, toplam, kar, urunstok,"
                      " musteriadi, urun2, grub2, satisiyapan, saat, barkod2, urunlernosu, teslim, fisno, aciklama,"
                      " durum, Tarih2, satisturu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                      " ?)"))
               && book.prepare(QStringLiteral("INSERT INTO kasa (tarih, islem, gelen, cıkan, farkbakiye,"
                                              " satisiyapan, fisno, aciklama) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"))
               && stock.prepare(QStringLiteral("UPDATE urunler SET stok = stok - ?, STOK2 = STOK2 - ?"
                                               " WHERE barkod = ?"));
        ok = ok
          && exec(header, {number, db::toDb(at.date()), db::toDb(at), "12:00:00", "PEŞİN", "PEŞİN MÜŞTERİ", "0",
                           125.0, 0.0, 125.0, "KASİYER", 0.0, 125.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0})
          && exec(book, {db::toDb(at), "Satış", 125.0, 0.0, 125.0, "KASİYER", QString::number(number), "Nakit Satış"});
        for (const checkout::SaleLine &sold : request.lines) {
            ok = ok
              && exec(line, {"0", 1.0, "PEŞİN", db::toDb(at.date()), 12.5, 12.5, 3.5, "0", "PEŞİN MÜŞTERİ",
                             sold.name, sold.group, "KASİYER", "12:00:00", sold.barcode, "", "", QString::number(number),
                             "", 0.0, db::toDb(at), "PERAKENDE"})
              && exec(stock, {1.0, 1.0, sold.barcode});
        }
        if (!ok || !database.commit()) {
            state.SkipWithError("bare write failed");
            return;
        }
    }
}

// The program's own SQLite connection: WAL journal, synchronous=FULL.
void onSqlite(benchmark::State &state, const std::function<void(benchmark::State &, QSqlDatabase)> &body)
{
    testsupport::TempProgramFolder folder;
    connection::OpenDatabase();
    {
        QSqlDatabase database = connection::Db();
        if (!folder.isValid() || !connection::IsOpen() || !seedProducts(database))
            state.SkipWithError("SQLite database");
        else
            body(state, database);
    }
    connection::CloseDatabase();
}

void onPostgres(benchmark::State &state, const std::function<void(benchmark::State &, QSqlDatabase)> &body)
{
    testsupport::PgDatabase pg;
    if (!pg.isAvailable()) {
        state.SkipWithError("PostgreSQL not available (DALVEX_TEST_PGHOST)");
        return;
    }
    {
        QSqlDatabase database = pg.open(QStringLiteral("bench_posting_pg"));
        if (!db::schema::create(database, db::schema::Target::Main) || !seedProducts(database)) {
            state.SkipWithError("PostgreSQL database");
            return;
        }
        body(state, database);
        database.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_posting_pg"));
}

}  // namespace

static void BM_PostSaleSqlite(benchmark::State &state) { onSqlite(state, postSales); }
static void BM_BareRowsSqlite(benchmark::State &state) { onSqlite(state, writeBareRows); }
static void BM_PostSalePostgres(benchmark::State &state) { onPostgres(state, postSales); }
static void BM_BareRowsPostgres(benchmark::State &state) { onPostgres(state, writeBareRows); }

BENCHMARK(BM_PostSaleSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_BareRowsSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_PostSalePostgres)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();
BENCHMARK(BM_BareRowsPostgres)->Unit(benchmark::kMillisecond)->Repetitions(5)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
