/*
 * Each benchmark hands a shop, built once on first use, to one timing loop. The shops are
 * function-level statics: building one creates the schema and writes all its rows, and a flag
 * remembers whether that worked. The loop refuses a shop whose flag is false, then repairs and
 * computes for the shop's report day and compares the receipt count with the number its benchmark
 * expects. The repair writes to the same database on each pass, so later passes start from what
 * earlier ones left.
 */
#include "cash/dayend/dayend.h"
#include "cash/dayend/rebalance.h"
#include "core/db/database.h"
#include "core/db/schema.h"
#include "support/testsupport.h"

#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// The day-end report as the screen opens it (the repair of yesterday's and
// today's receipts, then every figure, list and payment) over two
// databases: one busy day of 2,000 receipts, and a year of 150 receipts a
// day with the report asked for one day of it.
namespace {

namespace dayend = cash::dayend;

// Must agree with the divisor 3 in fill(), so that a receipt's lines add up to its total.
constexpr int kLinesPerReceipt = 3;
const QStringList kPayments{"PEŞİN", "POS", "PEŞİN", "VERESİYE", "PEŞİN + POS"};

bool fill(QSqlDatabase &database, const QDate &first, int days, int receiptsPerDay)
{
    QString error;
    // The tables must exist before the inserts below are prepared against them.
    if (!db::schema::create(database, db::schema::Target::Main, &error))
        return false;
    // One transaction spans every insert; the year alone writes 54,750 receipts and 164,250 lines,
    // which SQLite would otherwise commit one by one.
    db::Transaction transaction(database);
    QSqlQuery header(database);
    header.prepare(QStringLiteral("INSERT INTO fisno (fisno, tarih, Tarih2, satisiyapan, odemesi, toplam, nettoplam,"
                                  " iskontotutari, nakit, pos, cari, yemekkarti1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery line(database);
    line.prepare(QStringLiteral("INSERT INTO satislar (fisno, odemesi, tarih, Tarih2, urun2, adet, toplam, kar,"
                                " satisiyapan, durum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery other(database);
    // Runs on across the days, so no two receipts share a number.
    int number = 0;
    for (int day = 0; day < days; ++day) {
        const QDate date = first.addDays(day);
        // Whole seconds between receipts: 2,000 a day gives 25, the last at 21:52:55; 150 a day
        // gives 336. More than 50,400 a day would give 0 and put them all at 08:00.
        const qint64 step = 50400 / receiptsPerDay;  // 08:00 to 22:00
        for (int i = 0; i < receiptsPerDay; ++i) {
            ++number;
            const QDateTime at(date, QTime(8, 0).addSecs(int(i * step)));
            const QString payment = kPayments[number % kPayments.size()];
            const double total = 20 + number % 300;
            const QString cashier = number % 2 ? QStringLiteral("AYŞE") : QStringLiteral("MEHMET");
            // Bound by position, so the order must follow the column list. Exactly one of the last
            // four amounts carries the total: receipt 1 is POS with 21 in pos and 0 in the others.
            for (const QVariant &value :
                 QVariantList{number, db::toDb(date), db::toDb(at), cashier, payment, total, total, 0.0,
                              payment == QLatin1String("PEŞİN") ? total : 0.0,
                              payment == QLatin1String("POS") ? total : 0.0,
                              payment == QLatin1String("VERESİYE") ? total : 0.0,
                              payment == QLatin1String("PEŞİN + POS") ? total : 0.0})
                header.addBindValue(value);
            if (!header.exec())
                return false;
            for (int l = 0; l < kLinesPerReceipt; ++l) {
                // Receipt 1 sells products 7, 8 and 9 at 7.0 each. Only its first line carries the
                // whole total, 21, in durum; the others hold 0.
                for (const QVariant &value :
                     QVariantList{QString::number(number), payment, db::toDb(date), db::toDb(at),
                                  QStringLiteral("ÜRÜN %1").arg((number * 7 + l) % 400), 1.0, total / 3, 2.0, cashier,
                                  l == 0 ? total : 0.0})
                    line.addBindValue(value);
                if (!line.exec())
                    return false;
            }
        }
        for (int i = 0; i < 5; ++i) {
            const QDateTime at(date, QTime(9 + i, 0));
            if (!db::exec(other, QStringLiteral("INSERT INTO gider (tarih, aciklama, gelen) VALUES (?, ?, ?)"),
                          {db::toDb(at), QStringLiteral("GİDER"), 10.0}) ||
                !db::exec(other,
                          QStringLiteral("INSERT INTO musteriislemler (tarih, musteriadi, fisno, odemesi) VALUES (?, ?, ?, ?)"),
                          {db::toDb(at), QStringLiteral("MÜŞTERİ"), i % 2 ? QStringLiteral("-1") : QStringLiteral("12"), 5.0}) ||
                !db::exec(other,
                          QStringLiteral("INSERT INTO toptanciislemleri (tarih, firmadi, islem, odemelerin) VALUES (?, ?, ?, ?)"),
                          {db::toDb(at), QStringLiteral("TOPTAN"), QStringLiteral("KASA ÖDEME"), 5.0}))
                return false;
        }
    }
    return transaction.commit();
}

// The folder is declared before the database, so it is destroyed after the handle to the file
// inside it.
struct Data {
    QTemporaryDir dir;
    QSqlDatabase database;
    QDate day;
    bool ready = false;
    Data(const QString &name, const QDate &first, int days, int receiptsPerDay, const QDate &reportDay) : day(reportDay)
    {
        database = testsupport::openSqlite(dir, name);
        ready = fill(database, first, days, receiptsPerDay);
    }
};

Data &busyDay()
{
    // Two days, so the day before the report is as full as the report's own; a count of 4,000
    // would mean both were read.
    static Data instance(QStringLiteral("bench-busyday"), QDate(2025, 6, 13), 2, 2000, QDate(2025, 6, 14));
    return instance;
}

Data &year()
{
    // The report's day has rows before and after it: its receipts are numbers 27,151 to 27,300.
    static Data instance(QStringLiteral("bench-dayend-year"), QDate(2025, 1, 1), 365, 150, QDate(2025, 7, 1));
    return instance;
}

void opening(benchmark::State &state, Data &data, int expectedReceipts)
{
    if (!data.ready)
        return state.SkipWithError("the rows could not be written");
    for (auto _ : state) {
        // The time passed is 23:00 of the report's day, not the clock, so every pass gets the same
        // arguments.
        const auto repaired = dayend::rebalanceReceipts(data.database, data.day, QString(), QStringLiteral("MÜDÜR"),
                                                        QDateTime(data.day, QTime(23, 0)));
        const auto report = dayend::compute(data.database, dayend::Period::day(data.day), QString());
        if (!repaired || !report || report->receipts.adisyon != expectedReceipts)
            return state.SkipWithError("the report read the wrong day");
        benchmark::DoNotOptimize(report->netkar());
    }
}

void BM_DayEndBusyDay(benchmark::State &state)
{
    opening(state, busyDay(), 2000);
}
BENCHMARK(BM_DayEndBusyDay)->Unit(benchmark::kMillisecond);

void BM_DayEndOneDayOfYear(benchmark::State &state)
{
    opening(state, year(), 150);
}
BENCHMARK(BM_DayEndOneDayOfYear)->Unit(benchmark::kMillisecond);

}  // namespace
