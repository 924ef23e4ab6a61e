#include "benchfolder.h"
#include "benchproducts.h"
#include "benchscreens.h"
#include "benchshop.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/anamenu.h"
#include "core/ui/screens.h"
#include "products/productsearch.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/manuelsat.h"
#include "products/ui/productsahead.h"
#include "products/ui/urunislemleri.h"
#include "products/ui/urunlistesiyeni.h"

#include <QAbstractTableModel>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <string>

#include <time.h>

// The product picker as the cashier meets it, on a display server: from
// the click on the sales screen's "ÜRÜN BUL" until the picker's list is
// painted (the first open after start, the first open while the index is
// still being read, every later open, the open after a product was
// removed), and a key typed into its name box until the list is painted
// again, beside a bare Qt table's repaint after the same key; and the
// product screens of one run of the program after sign-in, with its peak
// memory. A shop of 100,000 and 500,000 products, on SQLite and on
// PostgreSQL (the last argument: 0 or 1, the server needing the test
// services' environment).
namespace {

using benchscreens::median;
using benchscreens::PaintWatch;

// The shop of the benchmark's size and engine, and the sales screen on it.
benchshop::Till *ready(benchmark::State &state)
{
    const bool server = state.range(1) != 0;
    if (!sizedShopIsReady(
            state, int(state.range(0)),
            [server](QSqlDatabase database, int products) {
                return benchrows::writeProducts(database, products)
                    && (!server || QSqlQuery(database).exec(QStringLiteral("ANALYZE")));
            },
            server))
        return nullptr;
    // One sales screen for every shop: it works on whichever the shared
    // connection is open on.
    if (!benchshop::tillHeld())
        benchshop::tillHeld() = std::make_unique<benchshop::Till>();
    return benchshop::tillHeld().get();
}

bool inPickerList(QWidget *widget)
{
    auto *picker = qobject_cast<manuelsat *>(widget->window());
    return picker && widget == picker->DGCustomer->viewport();
}

// From the click on "ÜRÜN BUL" until the picker's list is on the display.
double msToOpen(benchshop::Till &till)
{
    auto *button = till.screen().findChild<CandyButton *>(QStringLiteral("urunbul"));
    return benchscreens::msUntilPainted([button] { benchscreens::click(button); }, inPickerList);
}

// Closes the picker with its "KAPAT", and lets what that set off end.
void closePicker()
{
    if (manuelsat *picker = screens::built<manuelsat>())
        benchscreens::click(picker->kapa);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    benchshop::Till::settle();
}

// Lets a read of the index that an open started in the background end:
// the cashier does not open the picker twice within that time.
void letTheReadEnd()
{
    products::ProductCatalogue::shared().finishReload();
    benchshop::Till::settle();
}

// As the program starts: no picker built yet, the index read anew in the
// background after sign-in; `readyAhead`: the index in and the picker
// built, as the program has them a moment after sign-in.
void startAnew(bool readyAhead)
{
    delete screens::built<manuelsat>();
    auto &catalogue = products::ProductCatalogue::shared();
    catalogue.forget();
    catalogue.reloadInBackground(connection::Db());
    if (!readyAhead)
        return;
    letTheReadEnd();
    manuelsat::prepare();
    benchshop::Till::settle();
}

}  // namespace

// The first open after start-up: the index read in the background after
// sign-in and the picker built a moment later, as the program does.
static void BM_PickerFirstOpen(benchmark::State &state)
{
    benchshop::Till *till = ready(state);
    if (!till)
        return;
    for (auto _ : state) {
        startAnew(true);
        state.SetIterationTime(msToOpen(*till) / 1000);
        closePicker();
        letTheReadEnd();
    }
}

// The worst first open: at once after sign-in, the index still being read
// and the picker not yet built: the open builds it, and lists the first
// products without waiting for the index.
static void BM_PickerFirstOpenDuringRead(benchmark::State &state)
{
    benchshop::Till *till = ready(state);
    if (!till)
        return;
    for (auto _ : state) {
        startAnew(false);
        state.SetIterationTime(msToOpen(*till) / 1000);
        closePicker();
        letTheReadEnd();
    }
}

// Every later open: the window and the index kept from the open before.
static void BM_PickerOpen(benchmark::State &state)
{
    benchshop::Till *till = ready(state);
    if (!till)
        return;
    msToOpen(*till);
    closePicker();
    letTheReadEnd();
    double resident = 0;
    for (auto _ : state) {
        state.SetIterationTime(msToOpen(*till) / 1000);
        // With the picker open, the product table's pages cached included.
        resident = std::max(resident, benchscreens::residentMegabytes());
        closePicker();
        letTheReadEnd();
    }
    state.counters["resident_MB"] = resident;
}

// The open after a product was removed (and another added, so that the
// shop keeps its size): the open puts both into the index in hand.
static void BM_PickerOpenAfterRemoval(benchmark::State &state)
{
    benchshop::Till *till = ready(state);
    if (!till)
        return;
    msToOpen(*till);
    closePicker();
    letTheReadEnd();
    QSqlQuery query(connection::Db());
    for (auto _ : state) {
        const bool changed =
            query.exec(QStringLiteral("INSERT INTO urunler (barkod, urun, grub) SELECT barkod, urun, grub FROM urunler"
                                      " WHERE no = (SELECT MIN(no) FROM urunler)"))
            && query.exec(QStringLiteral("DELETE FROM urunler WHERE no = (SELECT MIN(no) FROM urunler)"));
        if (!changed) {
            state.SkipWithError("no product could be removed");
            return;
        }
        state.SetIterationTime(msToOpen(*till) / 1000);
        closePicker();
        letTheReadEnd();
    }
}

// The read of the whole index on its threads, as after sign-in (the till
// stays free meanwhile).
static void BM_PickerIndexRead(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        startAnew(true);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["products"] = products::ProductCatalogue::shared().table().size();
}

namespace {

// The floor of a keystroke's repaint: a bare Qt table of text laid out as
// the picker's list (its size, columns, scroll bars, type and row height),
// listing at each key typed into its box as many rows as the picker lists
// for it.
class BareTable : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : products::ProductListModel::ColumnCount;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("ÜRÜN %1 ŞEKER %2").arg(index.row() + m_shift).arg(index.column());
    }
    void relist(int rows)
    {
        beginResetModel();
        m_rows = rows;
        ++m_shift;
        endResetModel();
    }

private:
    int m_rows = 0;
    int m_shift = 0;
};

struct BareTableWindow {
    explicit BareTableWindow(const manuelsat &picker)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(list, 0, Qt::AlignLeft | Qt::AlignTop);
        layout->addStretch(1);
        list->setFixedSize(picker.DGCustomer->size());
        list->setVerticalScrollBarPolicy(picker.DGCustomer->verticalScrollBarPolicy());
        list->setModel(&rows);
        list->setFont(picker.DGCustomer->font());
        list->verticalHeader()->hide();
        list->verticalHeader()->setDefaultSectionSize(picker.DGCustomer->verticalHeader()->defaultSectionSize());
        const QHeaderView *columns = picker.DGCustomer->horizontalHeader();
        for (int column = 0; column < columns->count(); ++column) {
            list->setColumnHidden(column, columns->isSectionHidden(column));
            list->horizontalHeader()->resizeSection(column, columns->sectionSize(column));
        }
        const QAbstractItemModel *listed = picker.DGCustomer->model();
        QObject::connect(box, &QLineEdit::textChanged, [this, listed] { rows.relist(listed->rowCount()); });
        rows.relist(listed->rowCount());
        window.setGeometry(picker.geometry());
        window.show();
        PaintWatch watch(list->viewport());
        benchscreens::untilPainted(watch);
    }

    BareTable rows;
    QWidget window;
    QLineEdit *box = new QLineEdit;
    QTableView *list = new QTableView;
};

struct Key {
    int key;
    QString text;
};

// From the key until the list is painted anew, its relayout and scroll
// bars included.
double msToRepaint(QWidget *box, QWidget *list, const Key &key)
{
    PaintWatch watch(list);
    const double start = benchscreens::nowMs();
    benchscreens::pressKey(box, key.key, key.text);
    return benchscreens::untilSettled(watch) - start;
}

}  // namespace

// The keys of typing "şek" into the name box and taking it back again, then
// a text that matches nothing: the median of each kind apart (a first
// letter, which searches the whole index; a further letter; a backspace),
// and of the same keys typed into a bare Qt table's box at the same time,
// one after the other (worst_ratio: the slowest kind against it).
static void BM_PickerKeystroke(benchmark::State &state)
{
    benchshop::Till *till = ready(state);
    if (!till)
        return;
    msToOpen(*till);
    letTheReadEnd();
    manuelsat &picker = *screens::built<manuelsat>();
    BareTableWindow bare(picker);
    const QList<Key> keys{{Qt::Key_unknown, QStringLiteral("ş")}, {Qt::Key_E, QStringLiteral("e")},
                          {Qt::Key_K, QStringLiteral("k")},       {Qt::Key_Backspace, QString()},
                          {Qt::Key_Backspace, QString()},         {Qt::Key_Backspace, QString()},
                          {Qt::Key_Y, QStringLiteral("y")},       {Qt::Key_Q, QStringLiteral("q")},
                          {Qt::Key_Backspace, QString()},         {Qt::Key_Backspace, QString()}};
    std::vector<double> firstLetter;
    std::vector<double> furtherLetter;
    std::vector<double> backspace;
    std::vector<double> bareTable;
    int next = 0;
    for (auto _ : state) {
        const Key &key = keys[next];
        benchscreens::bringToFront(&picker);
        picker.txtSearch->setFocus();
        const bool wasEmpty = picker.txtSearch->text().isEmpty();
        const double ms = msToRepaint(picker.txtSearch, picker.DGCustomer->viewport(), key);
        state.SetIterationTime(ms / 1000);
        (key.key == Qt::Key_Backspace ? backspace : wasEmpty ? firstLetter : furtherLetter).push_back(ms);
        benchscreens::bringToFront(&bare.window);
        bare.box->setFocus();
        bareTable.push_back(msToRepaint(bare.box, bare.list->viewport(), key));
        next = (next + 1) % keys.size();
    }
    const double floor = median(bareTable);
    state.counters["first_letter_ms"] = median(firstLetter);
    state.counters["further_letter_ms"] = median(furtherLetter);
    state.counters["backspace_ms"] = median(backspace);
    state.counters["bare_table_ms"] = floor;
    state.counters["worst_ratio"] =
        floor > 0 ? std::max({median(firstLetter), median(furtherLetter), median(backspace)}) / floor : 0;
    closePicker();
}

// The first key typed at once after the first open, while the index is
// still being read after sign-in: the hits among the first products listed
// at once; every_hit_ms, until the index is in and every hit listed.
static void BM_PickerFirstKeyDuringRead(benchmark::State &state)
{
    benchshop::Till *till = ready(state);
    if (!till)
        return;
    auto &catalogue = products::ProductCatalogue::shared();
    std::vector<double> everyHit;
    for (auto _ : state) {
        startAnew(false);
        msToOpen(*till);
        manuelsat &picker = *screens::built<manuelsat>();
        picker.txtSearch->setFocus();
        bool indexed = false;
        const QMetaObject::Connection in =
            QObject::connect(&catalogue, &products::ProductCatalogue::reindexed, [&indexed] { indexed = true; });
        const double start = benchscreens::nowMs();
        const double firstHits = msToRepaint(picker.txtSearch, picker.DGCustomer->viewport(), {Qt::Key_E, "e"});
        state.SetIterationTime(firstHits / 1000);
        double everyHitMs = firstHits;
        if (catalogue.isReloading()) {
            PaintWatch relisted(picker.DGCustomer->viewport());
            while (!indexed)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            relisted.reset();
            everyHitMs = benchscreens::untilSettled(relisted) - start;
        }
        everyHit.push_back(everyHitMs);
        QObject::disconnect(in);
        closePicker();
        letTheReadEnd();
    }
    state.counters["every_hit_ms"] = std::accumulate(everyHit.begin(), everyHit.end(), 0.0) / everyHit.size();
}

namespace {

// The median of the times taken, and how many times the floor it is.
struct Figure {
    double ms = 0;
    double ratio = 0;
};

// The CPU the whole process has spent, on every thread, in milliseconds.
double processCpuMs()
{
    timespec spent{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) * 1000 + double(spent.tv_nsec) / 1e6;
}

// One run of the program from its sign-in, and what the cashier opens in it.
class Session {
public:
    explicit Session(benchshop::Till &till) : m_till(till)
    {
        // As the program starts: no product screen built, nothing read.
        delete screens::built<manuelsat>();
        delete screens::built<urunlistesiyeni>();
        delete screens::built<urunislemleri>();
        delete screens::built<anamenu>();
        products::ProductCatalogue::shared().forget();
        benchshop::Till::settle();
        mainmenu::setOpener(QStringLiteral("vkCommand1"), [] { urunlistesiyeni::openFromMainMenu(); });
        benchscreens::resetPeakResident();
        products::ui::prepareAfterSignIn();
    }
    ~Session() { mainmenu::setOpener(QStringLiteral("vkCommand1"), {}); }

    // Until the program has built the screen ahead; false when it did not
    // within far more than it takes (the till's box closer wakes the wait
    // five times a second).
    template <typename Screen>
    static bool untilBuilt()
    {
        constexpr int kMostMs = 30000;
        QDeadlineTimer deadline(kMostMs);
        while (!screens::built<Screen>() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        benchshop::Till::settle();
        return screens::built<Screen>() != nullptr;
    }

    double openPicker()
    {
        benchscreens::bringToFront(&m_till.screen());
        const double ms = msToOpen(m_till);
        closePicker();
        return ms;
    }

    // "ÜRÜN LİSTESİ" of the product menu, until the list's rows are painted.
    double openProductList()
    {
        QPointer<urunislemleri> menu = urunislemleri::open();
        benchscreens::PaintWatch menuShown(menu);
        benchscreens::untilSettled(menuShown);
        const double ms = msUntilRows([&] { benchscreens::click(menu->findChild<CandyButton *>(QStringLiteral("cmdenter"))); });
        // The menu goes once the list is open.
        if (menu)
            menu->close();
        return ms;
    }

    // "ÜRÜN TANITIM" of the main menu, until the editor over the list is
    // painted and the list's rows are in.
    double openProductEditor()
    {
        anamenu &menu = screens::get<anamenu>();
        menu.show();
        benchscreens::bringToFront(&menu);
        benchscreens::PaintWatch editorShown([](QWidget *widget) {
            return qobject_cast<kisiekle2 *>(widget) != nullptr;
        });
        double painted = 0;
        const double ms = msUntilRows([&] {
            benchscreens::click(menu.vkCommand(1));
            painted = benchscreens::untilPainted(editorShown);
        });
        menu.hide();
        return std::max(ms, painted - m_clicked);
    }

private:
    // From the click until the product screen's rows are painted; the
    // screen closed after. The screen is built ahead: its list shows the
    // products it is given within the click.
    double msUntilRows(const std::function<void()> &click)
    {
        urunlistesiyeni &screen = urunlistesiyeni::screen();
        auto rows = std::make_unique<benchscreens::RowsWatch>(screen.list(), benchscreens::RowsWatch::Made::BeforeAction);
        m_clicked = benchscreens::nowMs();
        click();
        // A list not loading after the click has every row in already.
        if (!rows->in(benchscreens::Until::AllRowsPainted) && !screen.list()->model()->isLoading())
            rows = std::make_unique<benchscreens::RowsWatch>(screen.list());
        const double painted = rows->untilPainted(benchscreens::Until::FirstRowsPainted);
        rows->untilPainted(benchscreens::Until::AllRowsPainted);
        screen.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchshop::Till::settle();
        return painted - m_clicked;
    }

    double m_clicked = 0;
    benchshop::Till &m_till;
};

}  // namespace

// The product screens in one run of the program, as the cashier opens them
// after signing in (the products read in the background, the picker built
// a moment later and the product list after it, as the program does): the
// picker from the sales screen's "ÜRÜN BUL" as soon as it is built (its
// first open) and once the products are in (its second open, the whole
// list shown for the first time), three more times after; the product list
// five times from "ÜRÜN LİSTESİ" of the product menu, and the product
// screen five times from "ÜRÜN TANITIM" of the main menu, each from the
// click until its rows are painted. Beside them the floor of the same
// minutes, a bare Qt table of as many rows built anew (floor_ms), and each
// kind's median against it (_ratio); the peak resident memory of the run
// (VmHWM_MB), what was resident as it began (start_MB) and the peak above
// that (VmHWM_over_start_MB), and what the product screen held more after
// its fifth open than after its first (editor_growth_MB); the CPU of each
// kind's open, on every thread of the process (_cpu_ms). The iteration's
// time: the slowest open.
static void BM_ProductScreensAfterSignIn(benchmark::State &state)
{
    benchshop::Till *till = ready(state);
    if (!till)
        return;
    const int products = int(state.range(0));
    const QSize screenSize = till->screen().size();
    std::vector<double> floors;
    std::map<std::string, std::vector<double>> opens;
    std::map<std::string, std::vector<double>> cpu;
    double growth = 0;
    double peak = 0;
    double start = 0;
    for (auto _ : state) {
        Session session(*till);
        start = benchscreens::residentMegabytes();
        // Each open's time, and the CPU the process spent from its click
        // until its rows were painted and the screen closed.
        std::map<std::string, std::vector<double>> spent;
        const auto timed = [&spent](const std::string &kind, const std::function<double()> &open) {
            const double before = processCpuMs();
            const double ms = open();
            spent[kind].push_back(processCpuMs() - before);
            return ms;
        };
        if (!Session::untilBuilt<manuelsat>()) {
            state.SkipWithError("the picker was not built after sign-in");
            return;
        }
        opens["picker_first"].push_back(timed("picker_first", [&] { return session.openPicker(); }));
        if (!Session::untilBuilt<urunlistesiyeni>()) {
            state.SkipWithError("the product list was not built after sign-in");
            return;
        }
        letTheReadEnd();
        opens["picker_second"].push_back(timed("picker_second", [&] { return session.openPicker(); }));
        std::vector<double> later;
        for (int open = 0; open < 3; ++open)
            later.push_back(timed("picker_later", [&] { return session.openPicker(); }));
        opens["picker_later"].push_back(median(later));
        std::vector<double> lists;
        for (int open = 0; open < 5; ++open)
            lists.push_back(timed(open == 0 ? "list_first" : "list", [&] { return session.openProductList(); }));
        opens["list_first"].push_back(lists.front());
        opens["list"].push_back(median(lists));
        std::vector<double> editors;
        double afterFirst = 0;
        for (int open = 0; open < 5; ++open) {
            editors.push_back(timed("editor", [&] { return session.openProductEditor(); }));
            if (open == 0)
                afterFirst = benchscreens::residentMegabytes();
        }
        growth = benchscreens::residentMegabytes() - afterFirst;
        opens["editor"].push_back(median(editors));
        for (const auto &[kind, each] : spent)
            cpu[kind].push_back(median(each));
        peak = benchscreens::peakResidentMegabytes();
        floors.push_back(benchscreens::msToBuildBareTable(products, 22, screenSize));
        double slowest = 0;
        for (const auto &kind : opens)
            slowest = std::max(slowest, kind.second.back());
        state.SetIterationTime(slowest / 1000);
    }
    const double floor = median(floors);
    state.counters["floor_ms"] = floor;
    for (const auto &[kind, times] : opens) {
        state.counters[kind + "_ms"] = median(times);
        state.counters[kind + "_ratio"] = floor > 0 ? median(times) / floor : 0;
    }
    for (const auto &[kind, spent] : cpu)
        state.counters[kind + "_cpu_ms"] = median(spent);
    state.counters["VmHWM_MB"] = peak;
    state.counters["start_MB"] = start;
    // A repetition after the first begins with what the one before left
    // resident: the run's own peak is above its start.
    state.counters["VmHWM_over_start_MB"] = peak - start;
    state.counters["editor_growth_MB"] = growth;
}

int main(int argc, char **argv)
{
    using Shape = void (*)(benchmark::internal::Benchmark *);
    const Shape once = [](benchmark::internal::Benchmark *runs) {
        runs->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
    };
    const struct {
        const char *name;
        void (*run)(benchmark::State &);
        Shape shape;
    } pickers[]{
        {"BM_PickerFirstOpen", BM_PickerFirstOpen, once},
        {"BM_PickerFirstOpenDuringRead", BM_PickerFirstOpenDuringRead, once},
        {"BM_PickerOpen", BM_PickerOpen,
         [](benchmark::internal::Benchmark *runs) { runs->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true); }},
        {"BM_PickerOpenAfterRemoval", BM_PickerOpenAfterRemoval, once},
        {"BM_PickerIndexRead", BM_PickerIndexRead,
         [](benchmark::internal::Benchmark *runs) { runs->Repetitions(3)->ReportAggregatesOnly(true); }},
        {"BM_PickerKeystroke", BM_PickerKeystroke, [](benchmark::internal::Benchmark *runs) { runs->Iterations(60); }},
        {"BM_PickerFirstKeyDuringRead", BM_PickerFirstKeyDuringRead, once},
        {"BM_ProductScreensAfterSignIn", BM_ProductScreensAfterSignIn,
         [](benchmark::internal::Benchmark *runs) { runs->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true); }},
    };
    // One shop's size a run (--products=100000, the default, or 500000): a
    // second shop's sign-in in the same process does not get its product
    // list built ahead. Every benchmark of the shop on SQLite, then on
    // PostgreSQL; arguments: the products, then 0 SQLite or 1 PostgreSQL.
    int products = 100000;
    const std::string kProducts = "--products=";
    for (int arg = 1; arg < argc; ++arg) {
        const std::string given = argv[arg];
        if (given.rfind(kProducts, 0) != 0)
            continue;
        products = std::stoi(given.substr(kProducts.size()));
        std::copy(argv + arg + 1, argv + argc + 1, argv + arg);
        --argc;
        break;
    }
    for (const int server : {0, 1})
        for (const auto &picker : pickers)
            picker.shape(benchmark::RegisterBenchmark(picker.name, picker.run)
                             ->Args({products, server})
                             ->Unit(benchmark::kMillisecond)
                             ->UseManualTime());
    return benchshop::runBenchmarks(argc, argv);
}
