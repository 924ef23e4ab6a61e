#include "benchfolder.h"
#include "benchproducts.h"
#include "checkout/picktargets.h"
#include "checkout/ui/manuelsat.h"
#include "core/connection.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

// The product picker as the sales screen opens it, on a product table of
// 100,000 and 500,000 rows: from the call until its list is painted, and one
// keystroke in its name box until the list is painted again.
namespace {

class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *watched) { watched->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void untilPainted(PaintWatch &watch)
{
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Closes the picker and lets it go, as closing it in the program does, and
// lets the index be read again in the background as it is after each open
// (the cashier does not open the picker twice within that time).
void closePicker(manuelsat &picker)
{
    picker.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    checkout::ProductCatalogue::shared().finishReload();
}

// The shop holding as many products as the benchmark's argument, made
// afresh when the argument changes.
bool ready(benchmark::State &state)
{
    static std::unique_ptr<testsupport::ShopFolder> shop;
    static int products = 0;
    const int count = static_cast<int>(state.range(0));
    if (!shop || products != count) {
        shop.reset();
        products = count;
        shop = std::make_unique<testsupport::ShopFolder>(
            [count](QSqlDatabase database) { return benchrows::writeProducts(database, count); });
    }
    return shopIsReady(state, *shop);
}

// The resident memory of the process, in megabytes.
double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

}  // namespace

static void BM_PickerOpen(benchmark::State &state)
{
    if (!ready(state))
        return;
    double resident = 0;
    for (auto _ : state) {
        manuelsat &picker = manuelsat::open(checkout::pickmode::Sale);
        PaintWatch watch(picker.DGCustomer->viewport());
        untilPainted(watch);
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

// The keystrokes of typing "şek" into the name box, then a text that matches
// nothing (the whole list is walked).
static void BM_PickerKeystroke(benchmark::State &state)
{
    if (!ready(state))
        return;
    manuelsat &picker = manuelsat::open(checkout::pickmode::Sale);
    PaintWatch watch(picker.DGCustomer->viewport());
    untilPainted(watch);
    const QStringList typed{QStringLiteral("ş"), QStringLiteral("şe"), QStringLiteral("şek"),
                            QStringLiteral("yokböyle")};
    int next = 0;
    for (auto _ : state) {
        watch.painted = false;
        picker.txtSearch->setText(typed[next]);
        untilPainted(watch);
        next = (next + 1) % typed.size();
    }
    closePicker(picker);
}
BENCHMARK(BM_PickerKeystroke)->Arg(100000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
