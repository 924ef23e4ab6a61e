#pragma once

#include "benchfloors.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QObject>
#include <QTableView>
#include <QThread>
#include <QWidget>

#ifdef DALVEX_BENCH_XCB
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

// What the screen benchmarks do and wait for, on a display server
// (benchdisplay.h): a click or a key as the window system delivers it, a
// widget painted and its picture taken in by the server, a list grid's
// rows in, and the memory of the process. Times are read on one clock.
namespace benchscreens {

// Milliseconds on the benchmarks' clock.
inline double nowMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return double(clock.nsecsElapsed()) / 1e6;
}

// A round trip to the display server: what was sent to it before (a
// window's picture) has been taken in. Nothing on a platform without one.
inline void roundTripToServer()
{
#ifdef DALVEX_BENCH_XCB
    if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t *server = x11->connection();
        std::free(xcb_get_input_focus_reply(server, xcb_get_input_focus(server), nullptr));
    }
#endif
}

// Notes the paints of a watched widget: the one given, or any that
// `watched` picks (of a window that does not exist yet, which the timed
// click builds); and when each paint pass that painted one of them was on
// the display server: the pass ended (Qt paints a window's widgets and
// sends the picture in one go) and a round trip to the server made. Other
// work the event loop had waiting (rows read meanwhile) is not counted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    explicit PaintWatch(std::function<bool(QWidget *)> watched) : m_watched(std::move(watched))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    // A watched widget was painted since the last reset.
    bool painted = false;
    // The pass of the first such paint is on the display server; when it
    // was, and when the last pass was (nowMs()).
    bool onScreen = false;
    double firstOnScreenMs = 0;
    double onScreenMs = 0;

    void reset()
    {
        painted = false;
        onScreen = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (!m_watched || m_watched(static_cast<QWidget *>(watched)))) {
            painted = true;
            // Delivered once the pass has returned to the event loop, before
            // anything else waiting there.
            if (!m_passEndPosted) {
                m_passEndPosted = true;
                QCoreApplication::postEvent(this, new QEvent(kPassEnded), Qt::HighEventPriority);
            }
        }
        return QObject::eventFilter(watched, event);
    }

    bool event(QEvent *event) override
    {
        if (event->type() != kPassEnded)
            return QObject::event(event);
        m_passEndPosted = false;
        roundTripToServer();
        onScreenMs = nowMs();
        if (!onScreen)
            firstOnScreenMs = onScreenMs;
        onScreen = true;
        return true;
    }

private:
    static constexpr QEvent::Type kPassEnded = QEvent::User;
    std::function<bool(QWidget *)> m_watched;
    bool m_passEndPosted = false;
};

// Until a watched widget is painted and on the display server; when that
// was (nowMs()).
inline double untilPainted(PaintWatch &watch)
{
    while (!watch.onScreen)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return watch.firstOnScreenMs;
}

// Until the event loop, the display server's answers included, has
// nothing more for a watched widget to paint.
inline void untilQuiet(PaintWatch &watch)
{
    for (int quiet = 0; quiet < 2;) {
        watch.painted = false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        roundTripToServer();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        quiet = watch.painted ? 0 : quiet + 1;
    }
}

// Until a watched widget is painted, and then until what that paint set
// off is painted too (a list's delayed relayout, its scroll bars): the
// picture the user is left with; when that was on the display server.
inline double untilSettled(PaintWatch &watch)
{
    untilPainted(watch);
    untilQuiet(watch);
    return watch.onScreenMs;
}

// Brings the window in front and lets its activation be painted, so that
// what a timed key does next is not mixed with it.
inline void bringToFront(QWidget *window)
{
    PaintWatch watch([window](QWidget *widget) { return widget->window() == window; });
    window->raise();
    window->activateWindow();
    const QDeadlineTimer deadline(1000);
    while (QApplication::activeWindow() != window && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    untilQuiet(watch);
}

// A press and release of the left button in the middle of the widget, as
// the window system hands them to it.
inline void click(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// A key as the keyboard gives it to the focused widget.
inline void pressKey(QWidget *widget, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// Milliseconds from the action (a click, a key) until a widget that
// `shown` picks is painted and on the display server: the window's
// building, first show and first paint counted.
inline double msUntilPainted(const std::function<void()> &action, const std::function<bool(QWidget *)> &shown)
{
    PaintWatch watch(shown);
    const double start = nowMs();
    action();
    return untilPainted(watch) - start;
}

enum class Until { FirstRowsPainted, AllRowsPainted };

// Notes when the rows of a grid's load under way are in, the first ones
// or every one, and when they were first painted on the display server.
// The rows of an earlier load, still shown while the new ones are read, do
// not count.
class RowsWatch {
public:
    // Made after the action that loads the rows, or before it: a list that
    // shows rows it holds at once, while fresher ones are read, shows them
    // within the action; nothing is in then until the action's own rows.
    enum class Made { AfterAction, BeforeAction };
    explicit RowsWatch(grid::ui::ListGrid *list, Made made = Made::AfterAction)
        : m_list(list)
        , m_all(made == Made::AfterAction && !list->model()->isLoading())
        , m_shown(QObject::connect(list->model(), &grid::GridModel::firstRowsShown, [this] {
            m_first = true;
            m_firstPainted.reset();
        }))
        , m_loaded(QObject::connect(list->model(), &grid::GridModel::loaded, [this] {
            m_all = true;
            m_allPainted.reset();
        }))
    {
    }
    ~RowsWatch()
    {
        QObject::disconnect(m_shown);
        QObject::disconnect(m_loaded);
    }
    RowsWatch(const RowsWatch &) = delete;
    RowsWatch &operator=(const RowsWatch &) = delete;

    bool in(Until until) const { return until == Until::AllRowsPainted ? m_all : m_first || m_all; }

    // Until they are in and painted on the display server; when that was
    // (nowMs()).
    double untilPainted(Until until)
    {
        while (!in(until))
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        PaintWatch &watch = until == Until::AllRowsPainted || !m_first ? m_allPainted : m_firstPainted;
        // Rows in with nothing for the list to show anew: painted now.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!watch.painted)
            m_list->view()->viewport()->update();
        return benchscreens::untilPainted(watch);
    }

private:
    grid::ui::ListGrid *m_list;
    PaintWatch m_firstPainted{m_list->view()->viewport()};
    PaintWatch m_allPainted{m_list->view()->viewport()};
    bool m_first = false;
    bool m_all;
    QMetaObject::Connection m_shown;
    QMetaObject::Connection m_loaded;
};

// Runs the action, which starts the grid's rows loading and gives the grid,
// then waits until its first rows (or every row) are in and painted.
inline void loadAndPaint(Until until, const std::function<grid::ui::ListGrid *()> &action)
{
    RowsWatch(action()).untilPainted(until);
}

// Shows and paints a few common widgets once, so that what Qt does only at
// the first window of a process (fonts, styles) is not counted in a
// screen's first open: in the program the sales screen did it long before.
inline void warmUpWidgets()
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("ÜRÜN ŞEKER İĞNE")));
    layout->addWidget(new QLineEdit(QStringLiteral("çay")));
    auto *list = new QTableWidget(20, 4);
    for (int row = 0; row < 20; ++row)
        list->setItem(row, 0, new QTableWidgetItem(QStringLiteral("ÜRÜN %1").arg(row)));
    layout->addWidget(list);
    window.resize(800, 600);
    window.show();
    PaintWatch watch(list->viewport());
    untilPainted(watch);
}

using benchfloors::median;

// A figure of the process's memory from /proc/self/status, in megabytes.
inline double statusMegabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The resident memory of the process, in megabytes.
inline double residentMegabytes()
{
    return statusMegabytes("VmRSS");
}

// The most the process held resident since its start or the last
// resetPeakResident() (VmHWM), in megabytes.
inline double peakResidentMegabytes()
{
    return statusMegabytes("VmHWM");
}

// Starts the peak anew from what is resident now, so that a run is not
// charged with what writing its shop took.
inline void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The floor of a list screen's opening: a bare Qt table built anew in a
// window of `size`, over `rows` rows of `columns` texts, from its building
// until its rows are on the display server.
inline double msToBuildBareTable(int rows, int columns, const QSize &size)
{
    class Texts : public QAbstractTableModel {
    public:
        Texts(int rows, int columns) : m_rows(rows), m_columns(columns) {}
        int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
        int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
        QVariant data(const QModelIndex &index, int role) const override
        {
            if (role != Qt::DisplayRole)
                return {};
            return QStringLiteral("ÜRÜN %1 ŞEKER %2").arg(index.row()).arg(index.column());
        }

    private:
        int m_rows;
        int m_columns;
    };
    const double start = nowMs();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new QTableView;
    layout->addWidget(table);
    Texts texts(rows, columns);
    table->setModel(&texts);
    window.resize(size);
    PaintWatch watch(table->viewport());
    window.show();
    return untilPainted(watch) - start;
}

}  // namespace benchscreens
