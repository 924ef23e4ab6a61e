#include "benchfolder.h"
#include "benchproducts.h"
#include "benchscreens.h"
#include "checkout/picktargets.h"
#include "checkout/ui/manuelsat.h"
#include "core/connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>

// The product picker as the sales screen opens it, on a product table of
// 100,000 and 500,000 rows: from the call until its list is painted, and one
// keystroke in its name box until the list is painted again.
namespace {

using benchscreens::PaintWatch;
using benchscreens::residentMegabytes;
using benchscreens::untilPainted;
using benchscreens::untilSettled;

// Closes the picker and lets it go, as closing it in the program does, and
// lets a read of the index that the open started in the background end (the
// cashier does not open the picker twice within that time).
void closePicker(manuelsat &picker)
{
    picker.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    checkout::ProductCatalogue::shared().finishReload();
}

// Forgets the picker's index and reads it anew in the background, as at
// sign-in; `waited`: until it is in.
void readIndexAnew(bool waited)
{
    auto &catalogue = checkout::ProductCatalogue::shared();
    catalogue.forget();
    catalogue.reloadInBackground(connection::Db());
    if (waited)
        catalogue.finishReload();
}

// The shop holding as many products as the benchmark's argument.
bool ready(benchmark::State &state)
{
    return sizedShopIsReady(state, int(state.range(0)), [](QSqlDatabase database, int products) {
        return benchrows::writeProducts(database, products);
    });
}

}  // namespace

// Opens the picker as the sales screen does, until its list is painted.
manuelsat &openPainted()
{
    manuelsat &picker = manuelsat::open(checkout::pickmode::Sale);
    PaintWatch watch(picker.DGCustomer->viewport());
    untilPainted(watch);
    return picker;
}

// Warm opens: the index kept from the open before.
static void BM_PickerOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    double resident = 0;
    for (auto _ : state) {
        manuelsat &picker = openPainted();
        state.PauseTiming();
        resident = std::max(resident, residentMegabytes());
        closePicker(picker);
        state.ResumeTiming();
    }
    // With the picker open, the product table's pages cached included.
    state.counters["resident_MB"] = resident;
}
BENCHMARK(BM_PickerOpen)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The very first open of the process (run it alone in a process): Qt's
// widgets warmed up as the sales screen does, the index read in the
// background after sign-in as the program does.
static void BM_PickerColdOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    benchscreens::warmUpWidgets();
    readIndexAnew(true);
    for (auto _ : state) {
        manuelsat &picker = openPainted();
        state.PauseTiming();
        closePicker(picker);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerColdOpen)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The first open after start-up, on its own: the index was read in the
// background after sign-in (as the program does) and is ready by the time
// the cashier opens the picker.
static void BM_PickerFirstOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        readIndexAnew(true);
        state.ResumeTiming();
        manuelsat &picker = openPainted();
        state.PauseTiming();
        closePicker(picker);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerFirstOpen)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(5);

// The worst first open: at once after sign-in, while the index is still
// being read; the open lists the first products without waiting for it.
static void BM_PickerFirstOpenDuringRead(benchmark::State &state)
{
    if (!ready(state))
        return;
    auto &catalogue = checkout::ProductCatalogue::shared();
    for (auto _ : state) {
        state.PauseTiming();
        catalogue.forget();
        state.ResumeTiming();
        catalogue.reloadInBackground(connection::Db());
        manuelsat &picker = openPainted();
        state.PauseTiming();
        closePicker(picker);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerFirstOpenDuringRead)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(5);

// The open after a product was removed (and another added, so that the
// shop keeps its size): the index in hand serves, a new one is read in the
// background.
static void BM_PickerOpenAfterRemoval(benchmark::State &state)
{
    if (!ready(state))
        return;
    QSqlQuery query(connection::Db());
    for (auto _ : state) {
        state.PauseTiming();
        const bool changed =
            query.exec(QStringLiteral("INSERT INTO urunler (barkod, urun, grub) SELECT barkod, urun, grub FROM urunler"
                                      " WHERE no = (SELECT MIN(no) FROM urunler)"))
            && query.exec(QStringLiteral("DELETE FROM urunler WHERE no = (SELECT MIN(no) FROM urunler)"));
        if (!changed) {
            state.SkipWithError("no product could be removed");
            return;
        }
        state.ResumeTiming();
        manuelsat &picker = openPainted();
        state.PauseTiming();
        closePicker(picker);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PickerOpenAfterRemoval)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(5);

// The read of the whole index on its thread, as after sign-in (the till
// stays free meanwhile).
static void BM_PickerIndexRead(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state)
        readIndexAnew(true);
    state.counters["products"] = checkout::ProductCatalogue::shared().index().size();
}
BENCHMARK(BM_PickerIndexRead)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Repetitions(3)->ReportAggregatesOnly(true);

namespace {

// A key as the keyboard gives it to the focused name box.
void pressKey(QWidget *box, int key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
}

}  // namespace

// The keys of typing "şek" into the name box and taking it back again, then
// a text that matches nothing: from the key until the list is painted anew,
// its relayout and scroll bars included.
static void BM_PickerKeystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    manuelsat &picker = openPainted();
    // Typing at leisure: the index is in (a key typed before is timed below).
    checkout::ProductCatalogue::shared().finishReload();
    PaintWatch watch(picker.DGCustomer->viewport());
    picker.activateWindow();
    picker.txtSearch->setFocus();
    struct Key {
        int key;
        QString text;
    };
    const QList<Key> keys{{Qt::Key_unknown, QStringLiteral("ş")}, {Qt::Key_E, QStringLiteral("e")},
                          {Qt::Key_K, QStringLiteral("k")},       {Qt::Key_Backspace, QString()},
                          {Qt::Key_Backspace, QString()},         {Qt::Key_Backspace, QString()},
                          {Qt::Key_Y, QStringLiteral("y")},       {Qt::Key_Q, QStringLiteral("q")},
                          {Qt::Key_Backspace, QString()},         {Qt::Key_Backspace, QString()}};
    // Apart, the median of each kind: a first letter (the whole index
    // searched), a further letter, a backspace.
    std::vector<double> firstLetter;
    std::vector<double> furtherLetter;
    std::vector<double> backspace;
    int next = 0;
    QElapsedTimer timer;
    for (auto _ : state) {
        watch.painted = false;
        const bool wasEmpty = picker.txtSearch->text().isEmpty();
        timer.start();
        pressKey(picker.txtSearch, keys[next].key, keys[next].text);
        untilSettled(watch);
        const double ms = timer.nsecsElapsed() / 1e6;
        (keys[next].key == Qt::Key_Backspace ? backspace : wasEmpty ? firstLetter : furtherLetter).push_back(ms);
        next = (next + 1) % keys.size();
    }
    const auto median = [](std::vector<double> &times) {
        if (times.empty())
            return 0.0;
        std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
        return times[times.size() / 2];
    };
    state.counters["first_letter_ms"] = median(firstLetter);
    state.counters["further_letter_ms"] = median(furtherLetter);
    state.counters["backspace_ms"] = median(backspace);
    closePicker(picker);
}
BENCHMARK(BM_PickerKeystroke)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first key typed at once after the first open, while the index is
// still being read after sign-in: the hits among the first products listed
// at once; every_hit_ms, until the index is in and every hit listed.
static void BM_PickerFirstKeyDuringRead(benchmark::State &state)
{
    if (!ready(state))
        return;
    auto &catalogue = checkout::ProductCatalogue::shared();
    std::vector<double> everyHit;
    for (auto _ : state) {
        state.PauseTiming();
        readIndexAnew(false);
        manuelsat &picker = openPainted();
        PaintWatch watch(picker.DGCustomer->viewport());
        picker.activateWindow();
        picker.txtSearch->setFocus();
        bool indexed = false;
        const QMetaObject::Connection in =
            QObject::connect(&catalogue, &checkout::ProductCatalogue::reindexed, [&indexed] { indexed = true; });
        QElapsedTimer timer;
        state.ResumeTiming();
        timer.start();
        pressKey(picker.txtSearch, Qt::Key_E, QStringLiteral("e"));
        untilSettled(watch);
        state.PauseTiming();
        if (catalogue.isReloading()) {
            while (!indexed)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            picker.DGCustomer->viewport()->update();
            untilSettled(watch);
        }
        everyHit.push_back(timer.nsecsElapsed() / 1e6);
        QObject::disconnect(in);
        closePicker(picker);
        state.ResumeTiming();
    }
    state.counters["every_hit_ms"] = std::accumulate(everyHit.begin(), everyHit.end(), 0.0) / everyHit.size();
}
BENCHMARK(BM_PickerFirstKeyDuringRead)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(5);
