/*
 * Builds a window with a table over a chart in a splitter and a row of keys below, for other code
 * to fill. The constructor ends by calling newTable, so the list pointer, null until then, is set
 * for the key handlers and the event filter. Later calls to newTable swap the list for one with
 * other columns, while the chart, the keys and the layout stay. Each new list is tied again to the
 * print keys and to the resize watch that spreads its columns.
 */
#include "reports/ui/raporgrafikgenel.h"

#include "core/charts/fusionchart.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenfit.h"
#include "reports/chartreports.h"
#include "reports/ui/reportwindow.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The column left out of the printed table (the price or the buying price).
constexpr int kUnprintedColumn = 3;

}  // namespace

raporgrafikgenel::raporgrafikgenel(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , FusionChart1(new FusionChart(this))
    , m_tableLayout(new QVBoxLayout)
{
    setObjectName(QStringLiteral("raporgrafikgenel"));
    setWindowTitle(QStringLiteral("RAPOR"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("report"));
    FusionChart1->setObjectName(QStringLiteral("FusionChart1"));
    FusionChart1->setMinimumHeight(220);

    auto *frame = new QGroupBox(QStringLiteral("Grafik Raporları"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *table = new QWidget(frame);
    table->setLayout(m_tableLayout);
    m_tableLayout->setContentsMargins(0, 0, 0, 0);
    auto *split = new QSplitter(Qt::Vertical, frame);
    split->addWidget(table);
    split->addWidget(FusionChart1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *commands = new QHBoxLayout;
    const auto add = [&](const QString &name, const QString &caption, const std::function<void()> &action) {
        return reports::ui::addKey(commands, frame, name, caption, action);
    };
    // Both print keys are kept in m_prints because newTable ties them to each new list. They must
    // exist before the newTable call at the end of the constructor, or the first list would leave
    // them unconnected. The closing key stays out, so it does not depend on rows.
    m_prints = {add(QStringLiteral("tabloyazdir"), QStringLiteral("  TABLO  YAZDIR"), [this] { printTable(); }),
                add(QStringLiteral("raporyazdir"), QStringLiteral("GRAFİK YAZDIR"), [this] { FusionChart1->PrintChart(); })};
    add(QStringLiteral("kapat"), QStringLiteral("KAPAT"), [this] { close(); });

    auto *inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(split, 1);
    inFrame->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(frame);

    const grid::Columns design{grid::Column(QStringLiteral("urun"), QStringLiteral("URUN"), grid::ValueKind::Text, 280),
                               grid::Column(QStringLiteral("a"), QStringLiteral("SONUÇ"), grid::ValueKind::Text, 140),
                               grid::Column(QStringLiteral("c"), QString(), grid::ValueKind::Text, 100),
                               grid::Column(QStringLiteral("d"), QString(), grid::ValueKind::Text, 110),
                               grid::Column(QStringLiteral("e"), QString(), grid::ValueKind::Text, 110)};
    newTable(design, QStringLiteral("RAPOR"));
    resize(1000, 700);
}

// The old list is deleted, not hidden, so a pointer kept from an earlier call is dangling after
// this one. Callers should use the pointer returned here or read grafikdata again. The first call
// deletes null, which does nothing.
grid::ui::ListGrid *raporgrafikgenel::newTable(const grid::Columns &columns, const QString &title)
{
    delete grafikdata;
    grafikdata = new grid::ui::ListGrid(QStringLiteral("raporgrafikgenel.grafikdata"), columns, this);
    grafikdata->setObjectName(QStringLiteral("grafikdata"));
    grafikdata->setTitle(title);
    m_tableLayout->addWidget(grafikdata);
    grafikdata->show();
    // The filter sits on the viewport, not on the window, because the width to share out is the
    // viewport's. A drag of the window's edge reaches it as a resize too. It belongs to this
    // list's viewport, so every new list needs its own.
    grafikdata->view()->viewport()->installEventFilter(this);
    for (QWidget *print : std::as_const(m_prints))
        grafikdata->enableWithEveryRow(print);
    spreadColumns();
    return grafikdata;
}

void raporgrafikgenel::showInFront()
{
    // boundedTo only shrinks: the 1000 by 700 set at construction stays on a large screen and is
    // cut to the available size on a small one.
    resize(size().boundedTo(screenfit::availableSize()));
    show();
    raise();
    activateWindow();
}

void raporgrafikgenel::printTable()
{
    if (grafikdata->rows()->rowCount() == 0) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), QStringLiteral("Ekranda kayıt yok"));
        return;
    }
    // The column is hidden on the live list, since the preview is made from that list, and is
    // shown again once the preview call returns. An early return between the two lines would leave
    // it hidden on screen.
    grafikdata->setColumnHidden(kUnprintedColumn, true);
    grafikdata->showPrintPreview();
    grafikdata->setColumnHidden(kUnprintedColumn, false);
}

bool raporgrafikgenel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == grafikdata->view()->viewport())
        spreadColumns();
    // The event is passed on after the columns are spread, so the table still handles its own
    // resize.
    return QWidget::eventFilter(watched, event);
}

// The first column keeps its width; the others share the rest of the
// table's width equally over their own.
void raporgrafikgenel::spreadColumns()
{
    // The widths start from the column definitions, not from the header's current sections, so
    // repeated resizes do not build on earlier results.
    QList<int> design;
    for (const grid::Column &column : grafikdata->model()->columns())
        design << column.width;
    const QList<int> widths = reports::charts::spreadWidths(design, grafikdata->view()->viewport()->width());
    QHeaderView *header = grafikdata->view()->horizontalHeader();
    for (int column = 0; column < widths.size(); ++column)
        header->resizeSection(column, widths[column]);
}
