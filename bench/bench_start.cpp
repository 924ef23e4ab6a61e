#include "benchdisplay.h"
#include "benchfloors.h"
#include "benchproducts.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include <poll.h>
#include <xcb/xcb.h>

// From the start of the program to its sign-in window on the display, as
// the cashier waits for it each morning: the process started until the
// display server maps its first ordinary window (a message box, a dialog,
// would not count). Against the floor of the same minutes: a bare Qt
// program that shows one window as the sign-in window is shown, this
// benchmark started again. Shops of 100,000 products on SQLite and on the
// test PostgreSQL server. The program is the one built beside the
// benchmark, or the one DALVEX_START_BIN names (an older build to compare).

namespace {

const char *const kBareWindow = "--bare-window";
constexpr int kWaitMs = 20000;

// The maps of top-level windows on the display server, watched on a
// connection of its own.
class MapWatch {
public:
    MapWatch()
    {
        int screenNumber = 0;
        m_server = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(m_server))
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_server));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        m_root = screens.data->root;
        m_typeProperty = atom("_NET_WM_WINDOW_TYPE");
        m_normalType = atom("_NET_WM_WINDOW_TYPE_NORMAL");
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_request_check(m_server, xcb_change_window_attributes_checked(m_server, m_root, XCB_CW_EVENT_MASK, &events));
        m_ok = true;
    }
    ~MapWatch() { xcb_disconnect(m_server); }
    MapWatch(const MapWatch &) = delete;
    MapWatch &operator=(const MapWatch &) = delete;

    bool isOk() const { return m_ok; }

    // Forgets what the display server told of windows before: the maps of
    // programs started earlier.
    void forgetEarlierMaps()
    {
        std::free(xcb_get_input_focus_reply(m_server, xcb_get_input_focus(m_server), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_server))
            std::free(event);
    }

    // Milliseconds on `clock` until an ordinary window is mapped; nothing
    // when none is within kWaitMs.
    std::optional<double> untilWindowMapped(const QElapsedTimer &clock)
    {
        pollfd wait{xcb_get_file_descriptor(m_server), POLLIN, 0};
        while (clock.elapsed() < kWaitMs) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_server)) {
                const double at = double(clock.nsecsElapsed()) / 1e6;
                const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                std::free(event);
                if (mapped && isOrdinary(window))
                    return at;
            }
            ::poll(&wait, 1, 50);
        }
        return std::nullopt;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(m_server, xcb_intern_atom(m_server, 0, uint16_t(qstrlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return found;
    }

    bool isOrdinary(xcb_window_t window)
    {
        xcb_get_property_reply_t *type = xcb_get_property_reply(
            m_server, xcb_get_property(m_server, 0, window, m_typeProperty, XCB_ATOM_ATOM, 0, 1), nullptr);
        const bool normal = type && xcb_get_property_value_length(type) >= int(sizeof(xcb_atom_t))
                            && *static_cast<xcb_atom_t *>(xcb_get_property_value(type)) == m_normalType;
        std::free(type);
        return normal;
    }

    xcb_connection_t *m_server = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_typeProperty = XCB_ATOM_NONE;
    xcb_atom_t m_normalType = XCB_ATOM_NONE;
    bool m_ok = false;
};

// Starts the program and gives the milliseconds until its window is mapped;
// the program is ended again. Nothing, and what it wrote, when no window
// came.
std::optional<double> msToWindow(MapWatch &watch, const QString &program, const QStringList &arguments,
                                 const QProcessEnvironment &environment, QString *said)
{
    QProcess started;
    started.setProcessEnvironment(environment);
    started.setProcessChannelMode(QProcess::MergedChannels);
    watch.forgetEarlierMaps();
    QElapsedTimer clock;
    clock.start();
    started.start(program, arguments);
    const std::optional<double> ms = watch.untilWindowMapped(clock);
    started.terminate();
    if (!started.waitForFinished(10000)) {
        started.kill();
        started.waitForFinished();
    }
    if (!ms)
        *said = QString::fromUtf8(started.readAll()).trimmed();
    return ms;
}

QString programUnderTest()
{
    const QString named = qEnvironmentVariable("DALVEX_START_BIN");
    return named.isEmpty() ? QStringLiteral(DALVEX_PROGRAM) : named;
}

// One shop per engine, kept for the run and closed while the application is
// still there (a server database is dropped through a connection of its own).
testsupport::ShopFolder &shop(bool server)
{
    static std::map<bool, std::unique_ptr<testsupport::ShopFolder>> shops;
    static const bool closedWithTheApplication = [] {
        qAddPostRoutine([] { shops.clear(); });
        return true;
    }();
    Q_UNUSED(closedWithTheApplication);
    auto &made = shops[server];
    if (!made)
        made = std::make_unique<testsupport::ShopFolder>(
            [](QSqlDatabase database) { return benchrows::writeProducts(database); }, server);
    return *made;
}

void startToSignIn(benchmark::State &state, bool server)
{
    testsupport::ShopFolder &folder = shop(server);
    if (!folder.isReady()) {
        state.SkipWithError(qPrintable(folder.error()));
        return;
    }
    // One connection to the display server for the run.
    static MapWatch watch;
    if (!watch.isOk()) {
        state.SkipWithError("no display server to watch");
        return;
    }
    // The installation's key beside the folder, as the folder was made with.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(folder.path()).dir().filePath(QStringLiteral("config")));
    std::vector<double> starts;
    std::vector<double> bare;
    int failed = 0;
    for (auto _ : state) {
        QString said;
        const std::optional<double> ms =
            msToWindow(watch, programUnderTest(), {QStringLiteral("--dir"), folder.path()}, environment, &said);
        const std::optional<double> floor = msToWindow(
            watch, QCoreApplication::applicationFilePath(), {QString::fromLatin1(kBareWindow)}, environment, &said);
        // A start without its window is counted and told, not timed: every
        // run of the benchmark keeps its number of starts.
        if (!ms || !floor) {
            ++failed;
            std::fprintf(stderr, "%s did not show its window: %s\n", ms ? "the bare program" : "the program",
                         qPrintable(said));
            continue;
        }
        state.SetIterationTime(*ms / 1000);
        starts.push_back(*ms);
        bare.push_back(*floor);
    }
    state.counters["failed_starts"] = failed;
    benchfloors::report(state, "sign_in_window", starts, "bare_window", bare);
}

int showBareWindow(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("PENCERE"));
    window.showMaximized();
    return QApplication::exec();
}

}  // namespace

static void BM_StartToSignInSqlite(benchmark::State &state) { startToSignIn(state, false); }
static void BM_StartToSignInPostgres(benchmark::State &state) { startToSignIn(state, true); }

BENCHMARK(BM_StartToSignInSqlite)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_StartToSignInPostgres)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char **argv)
{
    const benchdisplay::Display display;
    if (!display.error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(display.error()));
        return 1;
    }
    if (argc > 1 && qstrcmp(argv[1], kBareWindow) == 0)
        return showBareWindow(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
