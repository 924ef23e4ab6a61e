#include "core/ui/fittedcolumns.h"

#include "core/grid/columnfit.h"
#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <numeric>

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

// A column's cells drawn, measured and edited by the view's own delegate,
// in a smaller type where the fitter sets one.
class SmallerType : public QStyledItemDelegate {
public:
    SmallerType(QAbstractItemDelegate *own, QObject *parent) : QStyledItemDelegate(parent), m_own(own) {}

    QAbstractItemDelegate *own() const { return m_own; }
    qreal points() const { return m_points; }
    void setPoints(qreal points) { m_points = points; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_own ? m_own->paint(painter, smaller(option), index) : QStyledItemDelegate::paint(painter, smaller(option), index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_own ? m_own->sizeHint(smaller(option), index) : QStyledItemDelegate::sizeHint(smaller(option), index);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_own ? m_own->createEditor(parent, option, index) : nullptr;
    }
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        m_own ? m_own->destroyEditor(editor, index) : QStyledItemDelegate::destroyEditor(editor, index);
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (m_own)
            m_own->setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (m_own)
            m_own->setModelData(editor, model, index);
    }
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_own ? m_own->updateEditorGeometry(editor, option, index)
              : QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    }
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        return m_own ? m_own->editorEvent(event, model, option, index) : false;
    }
    // A cell's text as it is drawn: by the own delegate where there is one;
    // a mark a name leaves open would put its "…" before it.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (const auto *own = qobject_cast<const QStyledItemDelegate *>(m_own.data()))
            return own->displayText(value, locale);
        return trtext::withoutOpenDirections(QStyledItemDelegate::displayText(value, locale));
    }

protected:
    // The editor's keys and focus are the own delegate's to judge.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return m_own ? static_cast<QObject *>(m_own.data())->eventFilter(watched, event)
                     : QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    QStyleOptionViewItem smaller(const QStyleOptionViewItem &option) const
    {
        if (m_points <= 0)
            return option;
        QStyleOptionViewItem small = option;
        small.font.setPointSizeF(m_points);
        small.fontMetrics = QFontMetrics(small.font);
        return small;
    }

    QPointer<QAbstractItemDelegate> m_own;
    qreal m_points = 0;
};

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
    // The style measures a caption in this type too, the larger counting.
    if (m_captionPoints > 0)
        bold.setPointSizeF(std::min(m_captionPoints, bold.pointSizeF()));
    const QString known = bold.key() + QLatin1Char('\n') + QString::number(int(isSortIndicatorShown()))
                          + QLatin1Char('\n') + text;
    if (const auto found = m_captionSizes.constFind(known); found != m_captionSizes.cend())
        return *found;
    option.fontMetrics = QFontMetrics(bold);
    option.text = text;
    if (isSortIndicatorShown())
        option.sortIndicator = QStyleOptionHeader::SortDown;
    const QSize size = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    // Captions that change with what the list holds are not kept for ever.
    constexpr qsizetype kMostKept = 512;
    if (m_captionSizes.size() >= kMostKept)
        m_captionSizes.clear();
    m_captionSizes.insert(known, size);
    return size;
}

void FittedHeader::changeEvent(QEvent *event)
{
    // Another style or type measures every caption anew.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        m_captionSizes.clear();
    QHeaderView::changeEvent(event);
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
        return m_captionPoints > 0 ? captionSize(logicalIndex, caption(logicalIndex))
                                   : QHeaderView::sectionSizeFromContents(logicalIndex);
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

qreal FittedHeader::ownCaptionPoints() const
{
    if (m_ownCaptionPoints > 0 && m_captionPoints > 0)
        return m_ownCaptionPoints;
    // The style's rule for a section sets its type: measured by a probe's
    // width against the header's bold type at a known size.
    constexpr qreal kKnownPoints = 10;
    const QString probe(20, QLatin1Char('0'));
    const int advance = captionSize(0, probe).width() - captionSize(0, QString()).width();
    QFont bold = font();
    bold.setBold(true);
    bold.setPointSizeF(kKnownPoints);
    const qreal known = QFontMetricsF(bold).horizontalAdvance(probe);
    m_ownCaptionPoints = known > 0 && advance > 0 ? kKnownPoints * advance / known : 0;
    return m_ownCaptionPoints;
}

void FittedHeader::setCaptionPoints(qreal points)
{
    if (points == m_captionPoints)
        return;
    if (m_captionPoints <= 0)
        ownCaptionPoints();
    m_captionPoints = points;
    m_captionSizes.clear();
    // The header's own sheet comes before the list's: only the captions'
    // size changes. The property tells it is the fitted type.
    setProperty("fitBaseFont", points > 0 ? QVariant(font()) : QVariant());
    setStyleSheet(points > 0 ? QStringLiteral("QHeaderView::section { font-size: %1pt; }").arg(points) : QString());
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
    , m_viewport(view->viewport())
    , m_header(new FittedHeader(view))
    , m_giving(std::move(giving))
{
    const QHeaderView *before = view->horizontalHeader();
    m_header->setObjectName(before->objectName());
    m_header->setVisible(!before->isHidden());
    // The columns hidden before stay hidden.
    QList<int> hidden;
    for (int column = 0; column < before->count(); ++column) {
        if (before->isSectionHidden(column))
            hidden << column;
    }
    view->setHorizontalHeader(m_header);
    for (const int column : std::as_const(hidden))
        m_header->hideSection(column);
}

struct ColumnFitter::Measured {
    QList<ColumnRoom> rooms;
    int given = 0;  // what the columns were given, each whole
};

// What the cells of the rows in sight need of a column: the widest of them,
// and the widest of those that must show whole.
struct ColumnFitter::CellsRoom {
    int wanted = 0;
    int least = 0;
};

// What one fit measured: what each column gives and its cells need, by the
// column and the points of its figures (0: the view's own type).
struct ColumnFitter::Known {
    QHash<QPair<int, qreal>, Given> given;
    QHash<QPair<int, qreal>, CellsRoom> cells;
};

// The first and last row in sight; none before the view is shown.
std::pair<int, int> ColumnFitter::rowsInSight() const
{
    const QAbstractItemModel *rows = m_view->model();
    constexpr int kMostRowsInSight = 100;
    int first = 0;
    int last = -1;
    if (m_view->isVisible() && rows->rowCount() > 0) {
        first = std::max(m_view->rowAt(0), 0);
        last = m_view->rowAt(m_view->viewport()->height() - 1);
        if (last < 0)
            last = rows->rowCount() - 1;
        last = std::min(last, first + kMostRowsInSight);
    }
    return {first, last};
}

// A column of figures: one whose text never ends with "…", or one of names
// whose rows in sight show only figures (a phone, a date written as text).
bool ColumnFitter::showsFigures(int column, const Given &giving) const
{
    if (giving.fills)
        return false;
    if (!giving.name)
        return true;
    const auto [first, last] = rowsInSight();
    bool any = false;
    for (int row = first; row <= last; ++row) {
        const QString text = m_view->model()->index(row, column).data(Qt::DisplayRole).toString().trimmed();
        if (text.isEmpty())
            continue;
        if (!screenfit::isFigure(text))
            return false;
        any = true;
    }
    return any;
}

// What each column needs and wants, from its caption and the cells of the
// rows in sight, in the type its cells are drawn in now. A fit measures
// again as the type shrinks: what a column gives and what its cells need
// are measured once a type (`known`), only its caption afresh.
ColumnFitter::Measured ColumnFitter::measure(const QList<int> &columns, Known &known) const
{
    const QAbstractItemModel *rows = m_view->model();
    const auto [first, last] = rowsInSight();
    const int gridLine = m_view->showGrid() ? 1 : 0;
    Measured measured;
    for (const int column : columns) {
        const auto givenNow = known.given.constFind({column, m_points});
        const Given giving = givenNow != known.given.cend() ? *givenNow : known.given[{column, m_points}] = m_giving(column);
        ColumnRoom room;
        room.chosen = giving.chosen;
        room.name = giving.name;
        room.fills = giving.fills;
        // The header draws no section narrower than its least.
        const int least = std::max(giving.least, m_header->minimumSectionSize());
        room.least = std::max(m_header->neededWidth(column), least);
        room.leastWrapped = std::max(m_header->wrappedWidth(column), least);
        const SmallerType *smaller = m_smaller.value(column);
        const QPair<int, qreal> drawn{column, smaller ? smaller->points() : 0};
        auto cells = known.cells.constFind(drawn);
        if (cells == known.cells.cend()) {
            CellsRoom measuring;
            for (int row = first; row <= last; ++row) {
                const QModelIndex index = rows->index(row, column);
                const int needed = m_view->sizeHintForIndex(index).width() + gridLine;
                measuring.wanted = std::max(measuring.wanted, needed);
                if (!room.name || screenfit::isFigure(index.data(Qt::DisplayRole).toString()))
                    measuring.least = std::max(measuring.least, needed);
            }
            cells = known.cells.insert(drawn, measuring);
        }
        room.wanted = cells->wanted;
        room.least = std::max(room.least, cells->least);
        room.leastWrapped = std::max(room.leastWrapped, cells->least);
        if (room.name || room.fills)
            room.readable = std::min(room.wanted, readableNameWidth(m_view));
        measured.rooms << room;
        measured.given += std::max(room.chosen, room.least);
    }
    return measured;
}

qreal ColumnFitter::figurePoints() const
{
    return m_points > 0 ? m_points : m_view->font().pointSizeF();
}

qreal ColumnFitter::figureScale() const
{
    const qreal own = m_view->font().pointSizeF();
    return m_points > 0 && own > 0 ? m_points / own : 1.0;
}

void ColumnFitter::setFigurePoints(const QList<int> &figures, qreal points)
{
    m_points = points;
    // A column that no longer shows figures is drawn in the view's type.
    for (auto it = m_smaller.cbegin(); it != m_smaller.cend(); ++it) {
        if (it.value() && !figures.contains(it.key()))
            it.value()->setPoints(0);
    }
    for (const int column : figures) {
        QPointer<SmallerType> &smaller = m_smaller[column];
        if (!smaller && points <= 0)
            continue;
        if (!smaller || smaller->own() != m_view->itemDelegate()) {
            delete smaller.data();
            smaller = new SmallerType(m_view->itemDelegate(), this);
            m_view->setItemDelegateForColumn(column, smaller);
        }
        smaller->setPoints(points);
    }
}

void ColumnFitter::fit()
{
    const QAbstractItemModel *rows = m_view->model();
    // A view that is being deleted may have its rows emptied after its
    // viewport is gone: nothing is left to fit.
    if (m_fitting || !rows || !m_viewport)
        return;
    m_fitting = true;
    // What the screen-fit test holds each name to.
    m_view->setProperty("readableNameWidth", readableNameWidth(m_view));
    const qreal before = m_points;
    // The figures: the columns whose text never ends with "…", but those a
    // screen draws with a delegate of its own.
    QList<int> columns;
    QList<int> figures;
    for (int column = 0; column < rows->columnCount(); ++column) {
        if (m_header->isSectionHidden(column))
            continue;
        columns << column;
        const Given giving = m_giving(column);
        QAbstractItemDelegate *drawing = m_view->itemDelegateForColumn(column);
        const bool ownDelegate = drawing && drawing != m_smaller.value(column);
        if (!ownDelegate && showsFigures(column, giving))
            figures << column;
    }
    setFigurePoints(figures, 0);
    m_header->setCaptionPoints(0);
    Known known;
    Measured measured = measure(columns, known);
    // Until it is shown the view has no width of its own.
    const bool shown = m_view->isVisible();
    const int room = shown ? m_view->viewport()->width() : measured.given;
    QList<int> widths = fittedWidths(measured.rooms, room);
    const auto wider = [room](const QList<int> &each) { return std::accumulate(each.begin(), each.end(), 0) > room; };
    // Even with every caption on two lines the figures leave the view:
    // their type shrinks until they fit, down to the least read at a glance.
    const qreal own = m_view->font().pointSizeF();
    for (int points = int(std::ceil(own)) - 1; shown && own > 0 && wider(widths) && points >= kSmallestFigurePoints;
         --points) {
        setFigurePoints(figures, points);
        measured = measure(columns, known);
        widths = fittedWidths(measured.rooms, room);
    }
    // Then the captions' type, where they are what leaves the view.
    const qreal captions = m_header->ownCaptionPoints();
    for (int captionPoints = int(std::ceil(captions)) - 1; shown && captions > 0 && wider(widths) && captionPoints >= kSmallestFigurePoints; --captionPoints) {
        m_header->setCaptionPoints(captionPoints);
        measured = measure(columns, known);
        widths = fittedWidths(measured.rooms, room);
    }
    for (int at = 0; at < columns.size(); ++at) {
        if (m_header->sectionSize(columns.at(at)) != widths.at(at))
            m_header->resizeSection(columns.at(at), widths.at(at));
    }
    m_header->wrapNarrowSections();
    m_fitting = false;
    if (m_points != before) {
        m_view->viewport()->update();
        emit figureScaleChanged();
    }
}

void ColumnFitter::keepFitted()
{
    m_view->installEventFilter(this);
    m_view->viewport()->installEventFilter(this);
    // Called again after the view was given other rows: those are followed.
    for (const QMetaObject::Connection &followed : std::as_const(m_followed))
        disconnect(followed);
    m_followed.clear();
    const QAbstractItemModel *rows = m_view->model();
    if (rows) {
        m_followed << connect(rows, &QAbstractItemModel::modelReset, this, &ColumnFitter::fit)
                   << connect(rows, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fit)
                   << connect(rows, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::fit)
                   << connect(rows, &QAbstractItemModel::rowsRemoved, this, &ColumnFitter::fit)
                   << connect(rows, &QAbstractItemModel::dataChanged, this, &ColumnFitter::fit);
    }
    fit();
}

void ColumnFitter::fill(const std::function<void()> &filling)
{
    const bool before = m_fitting;
    m_fitting = true;
    filling();
    m_fitting = before;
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

int readableNameWidth(const QTableView *view)
{
    // About a dozen capitals: enough to tell two records apart.
    constexpr int kReadableLetters = 12;
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int gridLine = view->showGrid() ? 1 : 0;
    return QFontMetrics(view->font()).horizontalAdvance(QString(kReadableLetters, QLatin1Char('E'))) + 2 * margin
           + gridLine;
}

namespace {

// What the column's widest figure needs, as its cell is drawn now, on
// whichever row it stands: the longest text of the column.
int widestFigureWidth(const QTableView *view, int column)
{
    const QAbstractItemModel *rows = view->model();
    int longest = -1;
    qsizetype letters = 0;
    for (int row = 0; rows && row < rows->rowCount(); ++row) {
        const qsizetype size = rows->index(row, column).data(Qt::DisplayRole).toString().size();
        if (size > letters) {
            letters = size;
            longest = row;
        }
    }
    const int gridLine = view->showGrid() ? 1 : 0;
    return longest < 0 ? 0 : view->sizeHintForIndex(rows->index(longest, column)).width() + gridLine;
}

}  // namespace

ColumnFitter *keepColumnsFitted(QTableView *view, const QList<int> &names, int fills)
{
    auto *fitter = new ColumnFitter(view, [view, names, fills](int column) {
        const bool name = names.contains(column) || column == fills;
        return ColumnFitter::Given{
            .least = name ? 0 : widestFigureWidth(view, column), .name = name, .fills = column == fills};
    });
    fitter->keepFitted();
    return fitter;
}

}  // namespace grid::ui
