#include "core/ui/fittedcolumns.h"

#include "core/grid/columnfit.h"
#include "core/ui/screenfit.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>

#include <algorithm>

namespace grid::ui {

namespace {

// The caption on two lines, broken at the blank that leaves the longer line
// shortest; as it is where it has no blank.
QString onTwoLines(const QString &caption, const std::function<int(const QString &)> &widthOf)
{
    QString best = caption;
    int bestWidth = widthOf(caption);
    for (qsizetype blank = caption.indexOf(QLatin1Char(' ')); blank > 0; blank = caption.indexOf(QLatin1Char(' '), blank + 1)) {
        const QString first = caption.left(blank).trimmed();
        const QString second = caption.mid(blank + 1).trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const int width = std::max(widthOf(first), widthOf(second));
        if (width < bestWidth) {
            bestWidth = width;
            best = first + QLatin1Char('\n') + second;
        }
    }
    return best;
}

}  // namespace

FittedHeader::FittedHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

QString FittedHeader::caption(int column) const
{
    return model() ? model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

// As QHeaderView measures a section, for any text: in bold, with the style
// sheet's padding and border and room for the sort arrow.
QSize FittedHeader::captionSize(int column, const QString &text) const
{
    ensurePolished();
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    option.section = column;
    const QVariant font = model() ? model()->headerData(column, Qt::Horizontal, Qt::FontRole) : QVariant();
    QFont bold = font.canConvert<QFont>() ? font.value<QFont>() : this->font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    option.text = text;
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
}

int FittedHeader::neededWidth(int column) const
{
    return captionSize(column, caption(column)).width();
}

int FittedHeader::wrappedWidth(int column) const
{
    const QString wrapped = onTwoLines(caption(column), [this, column](const QString &line) {
        return captionSize(column, line).width();
    });
    return captionSize(column, wrapped).width();
}

QSize FittedHeader::sectionSizeFromContents(int logicalIndex) const
{
    if (!m_wrapped.contains(logicalIndex))
        return QHeaderView::sectionSizeFromContents(logicalIndex);
    const QString wrapped = onTwoLines(caption(logicalIndex), [this, logicalIndex](const QString &line) {
        return captionSize(logicalIndex, line).width();
    });
    return captionSize(logicalIndex, wrapped);
}

void FittedHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (!m_wrapped.contains(logicalIndex))
        return;
    option->text = onTwoLines(option->text, [this, logicalIndex](const QString &line) {
        return captionSize(logicalIndex, line).width();
    });
    // Two lines are drawn as they are: eliding takes them for one.
    if (auto *withMode = qstyleoption_cast<QStyleOptionHeaderV2 *>(option))
        withMode->textElideMode = Qt::ElideNone;
}

void FittedHeader::wrapNarrowSections()
{
    QSet<int> wrapped;
    for (int column = 0; column < count(); ++column) {
        if (!isSectionHidden(column) && sectionSize(column) < neededWidth(column)
            && wrappedWidth(column) < neededWidth(column))
            wrapped.insert(column);
    }
    if (wrapped == m_wrapped)
        return;
    m_wrapped = wrapped;
    // The header's height follows its captions; the view lays itself out
    // anew for it.
    headerDataChanged(Qt::Horizontal, 0, std::max(count() - 1, 0));
    updateGeometry();
    emit geometriesChanged();
}

ColumnFitter::ColumnFitter(QTableView *view, Giving giving)
    : QObject(view)
    , m_view(view)
    , m_header(new FittedHeader(view))
    , m_giving(std::move(giving))
{
    const QHeaderView *before = view->horizontalHeader();
    m_header->setObjectName(before->objectName());
    m_header->setVisible(!before->isHidden());
    view->setHorizontalHeader(m_header);
}

void ColumnFitter::fit()
{
    const QAbstractItemModel *rows = m_view->model();
    if (m_fitting || !rows)
        return;
    constexpr int kMostRowsInSight = 100;
    const bool shown = m_view->isVisible();
    int first = 0;
    int last = -1;
    if (shown && rows->rowCount() > 0) {
        first = std::max(m_view->rowAt(0), 0);
        last = m_view->rowAt(m_view->viewport()->height() - 1);
        if (last < 0)
            last = rows->rowCount() - 1;
        last = std::min(last, first + kMostRowsInSight);
    }
    const int gridLine = m_view->showGrid() ? 1 : 0;
    QList<int> columns;
    QList<ColumnRoom> rooms;
    int given = 0;
    for (int column = 0; column < rows->columnCount(); ++column) {
        if (m_header->isSectionHidden(column))
            continue;
        const Given giving = m_giving(column);
        ColumnRoom room;
        room.chosen = giving.chosen;
        room.name = giving.name;
        room.fills = giving.fills;
        room.least = std::max(m_header->neededWidth(column), giving.least);
        room.leastWrapped = std::max(m_header->wrappedWidth(column), giving.least);
        for (int row = first; row <= last; ++row) {
            const QModelIndex index = rows->index(row, column);
            const int needed = m_view->sizeHintForIndex(index).width() + gridLine;
            room.wanted = std::max(room.wanted, needed);
            if (!room.name || screenfit::isFigure(index.data(Qt::DisplayRole).toString())) {
                room.least = std::max(room.least, needed);
                room.leastWrapped = std::max(room.leastWrapped, needed);
            }
        }
        columns << column;
        rooms << room;
        given += std::max(room.chosen, room.least);
    }
    // Until it is shown the view has no width of its own.
    const QList<int> widths = fittedWidths(rooms, shown ? m_view->viewport()->width() : given);
    m_fitting = true;
    for (int at = 0; at < columns.size(); ++at) {
        if (m_header->sectionSize(columns.at(at)) != widths.at(at))
            m_header->resizeSection(columns.at(at), widths.at(at));
    }
    m_header->wrapNarrowSections();
    m_fitting = false;
}

void ColumnFitter::keepFitted()
{
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    const QAbstractItemModel *rows = m_view->model();
    connect(rows, &QAbstractItemModel::modelReset, this, &ColumnFitter::fit);
    connect(rows, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fit);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::fit);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &ColumnFitter::fit);
    connect(rows, &QAbstractItemModel::dataChanged, this, &ColumnFitter::fit);
    fit();
}

bool ColumnFitter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((watched == m_view && (type == QEvent::FontChange || type == QEvent::StyleChange || type == QEvent::Polish))
        || (watched == m_view->viewport() && (type == QEvent::Resize || type == QEvent::Show)))
        fit();
    return QObject::eventFilter(watched, event);
}

ColumnFitter *keepColumnsFitted(QTableView *view, const QList<int> &names, int fills)
{
    auto *fitter = new ColumnFitter(view, [names, fills](int column) {
        return ColumnFitter::Given{.name = names.contains(column) || column == fills, .fills = column == fills};
    });
    fitter->keepFitted();
    return fitter;
}

}  // namespace grid::ui
