#include "accounts/ui/accountlist.h"

#include "core/grid/gridmodel.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "platform/turkishtext.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace accountlist {

namespace {

void step(grid::ui::ListGrid *list, int rows)
{
    const int count = int(list->rows()->shownRows().size());
    if (count == 0)
        return;
    const int current = qMax(0, list->view()->currentIndex().row());
    list->setCurrentRow(list->rows()->sourceRow(qBound(0, current + rows, count - 1)));
}

}  // namespace

QWidget *moveButtons(grid::ui::ListGrid *list, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<std::tuple<QString, QStyle::StandardPixmap, int>> moves{
        {QStringLiteral("Command1"), QStyle::SP_MediaSkipBackward, -1000000},
        {QStringLiteral("Command2"), QStyle::SP_MediaSeekBackward, -1},
        {QStringLiteral("Command3"), QStyle::SP_MediaSeekForward, 1},
        {QStringLiteral("Command4"), QStyle::SP_MediaSkipForward, 1000000}};
    for (const auto &[name, icon, rows] : moves) {
        auto *move = new QToolButton(row);
        move->setObjectName(name);
        move->setIcon(row->style()->standardIcon(icon));
        move->setIconSize(QSize(28, 28));
        layout->addWidget(move);
        QObject::connect(move, &QToolButton::clicked, list, [list, rows = rows] { step(list, rows); });
    }
    return row;
}

bool goToPrefix(grid::ui::ListGrid *list, int column, const QString &text)
{
    const QString folded = trtext::fold(text);
    const grid::GridModel *model = list->model();
    for (const int row : list->rows()->shownRows()) {
        if (trtext::fold(model->text(row, column)).startsWith(folded)) {
            list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

void keepCurrent(grid::ui::ListGrid *list, int keyColumn, int key)
{
    const grid::GridModel *model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (int(model->number(row, keyColumn)) == key) {
            list->setCurrentRow(row);
            return;
        }
    }
    if (!list->rows()->shownRows().empty())
        list->setCurrentRow(list->rows()->sourceRow(0));
}

int shownPosition(grid::ui::ListGrid *list)
{
    const int row = list->currentRow();
    return row < 0 ? -1 : list->rows()->rowOf(row);
}

void goToPosition(grid::ui::ListGrid *list, int position)
{
    const int next = qMin(position, int(list->rows()->shownRows().size()) - 1);
    if (next >= 0)
        list->setCurrentRow(list->rows()->sourceRow(next));
}

}  // namespace accountlist
