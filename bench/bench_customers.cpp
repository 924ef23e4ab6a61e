#include "accounts/customeraccount.h"
#include "accounts/ui/musterihareketler2.h"
#include "accounts/ui/musterihesbi.h"
#include "benchfolder.h"
#include "books/statement.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"

#include <QApplication>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <memory>

// The customer screens over a shop of 20,000 customers, one of whom has
// 20,000 ledger rows over two years: opening the customer list, the
// statement of that customer (the ledger read alone and the screen), and
// the payment-day report's figures. Run with the offscreen platform.
namespace {

constexpr int kCustomers = 20000;
constexpr int kLedgerRows = 20000;
const QDate kFirstDay(2023, 1, 1);

bool writeShop(QSqlDatabase database)
{
    db::Transaction transaction(database);
    QSqlQuery customer(database);
    if (!customer.prepare(QStringLiteral("INSERT INTO musteriler (ad, soyad, telefon, \"limit\", toplamborcu, kar)"
                                         " VALUES (?, ?, ?, 500, ?, 0)")))
        return false;
    for (int i = 0; i < kCustomers; ++i) {
        customer.addBindValue(QStringLiteral("MÜŞTERİ %1").arg(kCustomers - i));
        customer.addBindValue(QStringLiteral("SOYAD %1").arg(i % 97));
        customer.addBindValue(QStringLiteral("0532%1").arg(i, 7, 10, QLatin1Char('0')));
        customer.addBindValue(double(i % 500));
        if (!customer.exec())
            return false;
    }
    QSqlQuery ledger(database);
    if (!ledger.prepare(QStringLiteral("INSERT INTO musteriislemler (tarih, musterikod, musteriadi, islem, urunaldi,"
                                       " odemesi, fisno, ilkborcu) VALUES (?, ?, 'MÜŞTERİ 1', ?, ?, ?, ?, 0)")))
        return false;
    for (int i = 0; i < kLedgerRows; ++i) {
        const bool payment = i % 5 == 0;
        // Spread over two years, a few rows of other customers between.
        ledger.addBindValue(db::toDb(kFirstDay.startOfDay().addSecs(qint64(i) * 3150)));
        ledger.addBindValue(QString::number(1 + (i % 50 == 0 ? 2 : 0)));
        ledger.addBindValue(payment ? QStringLiteral("Ödeme yaptı ") : QStringLiteral("EKMEK 1 ADET"));
        ledger.addBindValue(payment ? 0.0 : 12.5);
        ledger.addBindValue(payment ? 40.0 : 0.0);
        ledger.addBindValue(payment ? QStringLiteral("-1") : QString::number(i));
        if (!ledger.exec())
            return false;
    }
    return transaction.commit();
}

bool ready(benchmark::State &state)
{
    static const testsupport::ShopFolder shop(writeShop);
    return shopIsReady(state, shop);
}

const db::DayRange kWholePeriod(kFirstDay, kFirstDay.addYears(2));

}  // namespace

// The customer list as the menu opens it: the older rows' conversion, the
// total, every customer in the grid, shown and painted.
static void BM_CustomerListOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        auto screen = std::make_unique<musterihesbi>();
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->resize(1366, 768);
        screen->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen->DataGrid1->model()->rowCount());
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CustomerListOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The statement of the customer with 20,000 rows, read with its running
// balance.
static void BM_CustomerStatementRead(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        const auto read = books::statement::read(connection::Db(), books::ledger::customers(),
                                                    QStringLiteral("1"), {kFirstDay, kFirstDay.addYears(2)});
        benchmark::DoNotOptimize(read->lines.size());
    }
}
BENCHMARK(BM_CustomerStatementRead)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The statement screen as the account card opens it, its grid filled and
// painted.
static void BM_CustomerStatementOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        auto screen = std::make_unique<musterihareketler2>(1, QStringLiteral("MÜŞTERİ 1"));
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        screen->resize(1366, 768);
        screen->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(screen->statement().lines.size());
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CustomerStatementOpen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The payment-day report's figures: every customer with its last payment.
static void BM_PaymentDayReport(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        const auto days = accounts::paymentDays(connection::Db(), kWholePeriod);
        benchmark::DoNotOptimize(days->size());
    }
}
BENCHMARK(BM_PaymentDayReport)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
