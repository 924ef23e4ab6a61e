#pragma once

#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QObject>
#include <QTableView>
#include <QWidget>

#include <functional>

// What the screen benchmarks wait for: a widget painted, a list grid's rows
// in, and the memory of the process.
namespace benchscreens {

// Notes when the watched widget is painted.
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

inline void untilPainted(PaintWatch &watch)
{
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// The same, and then until what the first paint set off is painted too (a
// list's delayed relayout, its scroll bars): the picture the user is left with.
inline void untilSettled(PaintWatch &watch)
{
    untilPainted(watch);
    for (int quiet = 0; quiet < 2;) {
        watch.painted = false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        quiet = watch.painted ? 0 : quiet + 1;
    }
}

enum class Until { FirstRowsPainted, AllRowsPainted };

// Runs the action, which starts the grid's rows loading and gives the grid,
// then waits until its first rows (or every row) are in and painted. The
// rows of an earlier load, still shown while the new ones are read, do not
// count.
inline void loadAndPaint(Until until, const std::function<grid::ui::ListGrid *()> &action)
{
    grid::ui::ListGrid *list = action();
    grid::GridModel *rows = list->model();
    PaintWatch watch(list->view()->viewport());
    bool first = false;
    bool all = !rows->isLoading();
    const QMetaObject::Connection shown = QObject::connect(rows, &grid::GridModel::firstRowsShown, [&] { first = true; });
    const QMetaObject::Connection loaded = QObject::connect(rows, &grid::GridModel::loaded, [&] { all = true; });
    while (!(until == Until::AllRowsPainted ? all : first || all))
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QObject::disconnect(shown);
    QObject::disconnect(loaded);
    watch.painted = false;
    list->view()->viewport()->update();
    untilPainted(watch);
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

// The resident memory of the process, in megabytes.
inline double residentMegabytes()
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

}  // namespace benchscreens
