/*
 * Turns the rows of a GridModel into the filtered, sorted list a view shows, using vectors of row
 * numbers instead of copied rows. A sort fills m_order with the model's rows, filtering picks
 * m_shown from it in the same order, and m_position is the inverse used to map back. These three
 * must agree before a reset or layout change is announced as finished, because views ask for
 * indexes at once. Footers are computed from m_shown, so they come last in each change. Model
 * signals enter through the onSource slots and take the same steps.
 */
#include "core/grid/gridproxy.h"

#include "platform/turkishtext.h"

#include <algorithm>
#include <functional>
#include <numeric>

namespace grid {

namespace {

// Compares exactly as given: the needle was folded in makeFilter, so the key must come folded too.
// An empty needle is contained in every key.
bool keyMatches(QStringView key, QStringView needle, Match match)
{
    switch (match) {
    case Match::Contains:
        return key.contains(needle);
    case Match::Equals:
        return key == needle;
    case Match::BeginsWith:
        return key.startsWith(needle);
    case Match::EndsWith:
        return key.endsWith(needle);
    }
    return false;
}

// Whether every row the new needle matches is matched by the old one, so
// only the rows shown need testing.
bool narrows(const QString &before, const QString &after, Match match)
{
    // The test depends on the mode. Going from "an" to "kan" narrows a Contains filter, since any
    // key holding "kan" holds "an", but not a BeginsWith filter, where the two match different
    // rows.
    switch (match) {
    case Match::Contains:
        return after.contains(before);
    case Match::BeginsWith:
        return after.startsWith(before);
    case Match::EndsWith:
        return after.endsWith(before);
    case Match::Equals:
        return after == before;
    }
    return false;
}

}  // namespace

// The lists of filters and footer texts are sized once, here, so the model must have its columns
// before the proxy is built.
GridProxy::GridProxy(GridModel *rows, QObject *parent)
    : QAbstractProxyModel(parent)
    , m_grid(rows)
    , m_filters(rows->columnCount())
    , m_footerTexts(rows->columnCount())
{
    QAbstractProxyModel::setSourceModel(rows);
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(rows, &QAbstractItemModel::modelReset, this, &GridProxy::onSourceReset);
    connect(rows, &QAbstractItemModel::dataChanged, this, &GridProxy::onSourceDataChanged);
    // Rows come only at the end, while a list is read in parts.
    connect(rows, &QAbstractItemModel::rowsInserted, this, &GridProxy::onSourceRowsAppended);
    connect(rows, &QAbstractItemModel::headerDataChanged, this, &QAbstractItemModel::headerDataChanged);
    // onSourceReset ends a reset, so one is begun by hand for this first fill.
    beginResetModel();
    onSourceReset();
}

GridProxy::Filter GridProxy::makeFilter(int column, const QString &text, std::optional<Match> match) const
{
    Filter filter;
    filter.typed = text;
    // The text is kept as typed even when it is blank, so filterText returns what the user entered
    // while the filter does nothing.
    filter.active = !text.trimmed().isEmpty();
    const Column &definition = m_grid->column(column);
    filter.match = match.value_or(definition.match);
    filter.needle = trtext::fold(definition.filterText ? definition.filterText(text) : text);
    // Dots are dropped from the needle of a numeric column: "1.250" is searched as "1250".
    if (isNumeric(definition.kind))
        filter.needle.remove(QLatin1Char('.'));
    return filter;
}

// Does not look at the filter's active flag; callers ask only about active filters.
bool GridProxy::matches(int sourceRow, int column) const
{
    const Filter &filter = m_filters.at(column);
    return keyMatches(m_grid->filterKey(sourceRow, column), filter.needle, filter.match);
}

bool GridProxy::passesAll(int sourceRow) const
{
    for (int column = 0; column < m_filters.size(); ++column) {
        if (m_filters.at(column).active && !matches(sourceRow, column))
            return false;
    }
    return true;
}

void GridProxy::setFilterText(int column, const QString &text, std::optional<Match> match)
{
    if (column < 0 || column >= m_filters.size())
        return;
    const Filter before = m_filters.at(column);
    const Filter after = makeFilter(column, text, match);
    // Compares the typed text, not the needle, so setting the same text in the same mode again
    // costs no reset and keeps the view's selection.
    if (before.typed == after.typed && before.match == after.match)
        return;
    m_filters[column] = after;
    // From one blank text to another no row appears or goes; storing the new text was enough.
    if (!before.active && !after.active)
        return;
    beginResetModel();
    // With no earlier filter on this column the rows shown already pass all the others, so testing
    // this column is enough. Deleting a letter, "ank" to "an", can bring back hidden rows and
    // needs the full pass over m_order, as does a change of mode.
    if (after.active
        && (!before.active || (before.match == after.match && narrows(before.needle, after.needle, after.match)))) {
        // Typing on narrows what is shown: only the rows shown are tested.
        std::erase_if(m_shown, [&](int row) { return !matches(row, column); });
    } else {
        refilter();
    }
    rebuildPositions();
    endResetModel();
    refreshFooters();
}

QString GridProxy::filterText(int column) const
{
    return column >= 0 && column < m_filters.size() ? m_filters.at(column).typed : QString();
}

void GridProxy::clearFilters()
{
    // Must be read before the loop below empties the filters, or it would be false every time.
    const bool anyActive = std::any_of(m_filters.cbegin(), m_filters.cend(), [](const Filter &f) { return f.active; });
    for (Filter &filter : m_filters)
        filter = Filter();
    if (!anyActive)
        return;
    beginResetModel();
    refilter();
    rebuildPositions();
    endResetModel();
    refreshFooters();
}

// Takes rows in the order of m_order, so the result is sorted without sorting again. It announces
// nothing itself: callers run it inside a model reset and rebuild the positions after it.
void GridProxy::refilter()
{
    const bool anyActive = std::any_of(m_filters.cbegin(), m_filters.cend(), [](const Filter &f) { return f.active; });
    m_shown.clear();
    if (!anyActive) {
        m_shown = m_order;
        return;
    }
    m_shown.reserve(m_order.size());
    for (int row : m_order) {
        if (passesAll(row))
            m_shown.push_back(row);
    }
}

void GridProxy::rebuildPositions()
{
    // Sized by the model's rows, not the rows shown. With five rows and m_shown of 4, 0, 2 the
    // result is 1, -1, 2, -1, 0.
    m_position.assign(size_t(m_grid->rowCount()), -1);
    for (size_t i = 0; i < m_shown.size(); ++i)
        m_position[size_t(m_shown[i])] = int(i);
}

void GridProxy::sortOrderVector()
{
    // From the order the model lists its rows in; a sort keeps it among
    // rows of equal values.
    const std::shared_ptr<const std::vector<int>> &listed = m_grid->rowOrder();
    // The model's own order is taken only when it covers every row; otherwise the rows go in by
    // number, 0 upwards.
    if (listed && listed->size() == size_t(m_grid->rowCount())) {
        m_order = *listed;
    } else {
        m_order.resize(size_t(m_grid->rowCount()));
        std::iota(m_order.begin(), m_order.end(), 0);
    }
    if (m_sorted)
        m_grid->sortRows(m_order, m_sortColumn, m_sortOrder);
}

void GridProxy::sortBy(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_grid->columnCount())
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    m_sorted = true;
    // Rows are kept by whether they are shown now, without matching the filters again, so sorting
    // neither hides nor reveals a row.
    resort([this](int row) { return m_position[size_t(row)] >= 0; });
    // The arrow leaves one heading and appears in another, so all headings are announced as
    // changed.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// A layout change instead of a reset, so that persistent indexes survive. Each is translated to
// its model row through the old m_shown, then to its new place through the rebuilt m_position.
void GridProxy::resort(const std::function<bool(int)> &shows)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Collected after the signal above, since views may create persistent indexes in answer to it.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> sourceRows;
    sourceRows.reserve(size_t(before.size()));
    for (const QModelIndex &index : before)
        sourceRows.push_back(index.isValid() ? m_shown.at(size_t(index.row())) : -1);

    // m_position still describes the old list until rebuildPositions, and the `shows` callbacks
    // read it in the loop below.
    sortOrderVector();
    std::vector<int> shown;
    shown.reserve(m_shown.size());
    for (int row : m_order) {
        if (shows(row))
            shown.push_back(row);
    }
    m_shown = std::move(shown);
    rebuildPositions();

    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = sourceRows[size_t(i)];
        // A row no longer shown has position -1, for which index() gives an invalid index. The
        // list stays in step with `before`, entry by entry.
        after.append(row >= 0 ? index(m_position[size_t(row)], before.at(i).column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

Qt::SortOrder GridProxy::toggleSort(int column)
{
    // m_sorted is tested because m_sortOrder starts as ascending; without it the first click would
    // sort descending.
    const Qt::SortOrder order = m_sorted && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                              : Qt::AscendingOrder;
    sortBy(column, order);
    return order;
}

// A column of -1 is ignored by sortBy, so it does not bring back the unsorted order.
void GridProxy::sort(int column, Qt::SortOrder order)
{
    sortBy(column, order);
}

int GridProxy::rowOf(int sourceRow) const
{
    return sourceRow >= 0 && size_t(sourceRow) < m_position.size() ? m_position[size_t(sourceRow)] : -1;
}

// Ends the reset begun by the constructor or by the model's modelAboutToBeReset. Filters and the
// chosen sort outlive the reset and are applied to the new rows.
void GridProxy::onSourceReset()
{
    sortOrderVector();
    refilter();
    rebuildPositions();
    endResetModel();
    refreshFooters();
}

void GridProxy::onSourceRowsAppended(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid())
        return;
    const bool anyActive = std::any_of(m_filters.cbegin(), m_filters.cend(), [](const Filter &f) { return f.active; });
    // One flag per new row, counted from `first`: for rows 100 to 149, flag 0 belongs to row 100.
    std::vector<bool> passing(size_t(last - first + 1));
    for (int row = first; row <= last; ++row)
        passing[size_t(row - first)] = !anyActive || passesAll(row);
    // New rows start as hidden; those that fail the filters keep this -1.
    m_position.resize(size_t(m_grid->rowCount()), -1);
    if (m_sorted) {
        // The new rows take their places in the sorted list.
        resort([&](int row) { return row < first ? m_position[size_t(row)] >= 0 : bool(passing[size_t(row - first)]); });
    } else {
        // Below the rows shown, in the order read.
        for (int row = first; row <= last; ++row)
            m_order.push_back(row);
        // The count is needed before any row is added, because beginInsertRows takes the final
        // range: with 40 rows shown and 3 passing, rows 40 to 42. When none pass, nothing is
        // announced, though m_order has the rows for a later, looser filter.
        const int shown = int(std::count(passing.cbegin(), passing.cend(), true));
        if (shown > 0) {
            beginInsertRows({}, int(m_shown.size()), int(m_shown.size()) + shown - 1);
            for (int row = first; row <= last; ++row) {
                if (passing[size_t(row - first)]) {
                    // Read before the push, when the size is still the new row's own index.
                    m_position[size_t(row)] = int(m_shown.size());
                    m_shown.push_back(row);
                }
            }
            endInsertRows();
        }
    }
    refreshFooters();
}

void GridProxy::onSourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    // A changed row stays where it is until the next filter or sort, as a
    // row edited in place should. Many rows changed at once (rows read
    // afresh): every row shown, in one go.
    if (bottomRight.row() > topLeft.row()) {
        // Changed model rows may be scattered over a sorted list, so the range runs from the first
        // row shown to the last.
        if (!m_shown.empty())
            emit dataChanged(index(0, topLeft.column()), index(int(m_shown.size()) - 1, bottomRight.column()));
        refreshFooters();
        return;
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        const int shownRow = rowOf(row);
        if (shownRow >= 0)
            emit dataChanged(index(shownRow, topLeft.column()), index(shownRow, bottomRight.column()));
    }
    refreshFooters();
}

// Adds up afresh over the rows shown and appends one entry per column, so m_footers can be indexed
// by column. A column without a footer, or with a sum on a kind not handled here, gets an invalid
// value.
void GridProxy::refreshFooters()
{
    m_footers.clear();
    for (int column = 0; column < m_grid->columnCount(); ++column) {
        const Column &definition = m_grid->column(column);
        QVariant value;
        if (definition.footer == Footer::Count) {
            value = int(m_shown.size());
        } else if (definition.footer == Footer::Sum && definition.kind == ValueKind::Money) {
            Money sum;
            for (int row : m_shown)
                sum += m_grid->money(row, column);
            value = QVariant::fromValue(sum);
        } else if (definition.footer == Footer::Sum && definition.kind == ValueKind::Quantity) {
            Quantity sum;
            for (int row : m_shown)
                sum += m_grid->quantity(row, column);
            value = QVariant::fromValue(sum);
        } else if (definition.footer == Footer::Sum && definition.kind == ValueKind::Number) {
            double sum = 0;
            // A missing number adds nothing to the sum.
            for (int row : m_shown)
                sum += m_grid->isMissing(row, column) ? 0 : m_grid->number(row, column);
            value = sum;
        }
        m_footers.append(value);
    }
    emit footersChanged();
}

QVariant GridProxy::footerValue(int column) const
{
    if (column < 0 || column >= m_footers.size())
        return {};
    // A text that was set wins even when it is empty; clearFooterText brings the computed value
    // back.
    if (m_footerTexts.at(column))
        return *m_footerTexts.at(column);
    return m_footers.at(column);
}

QString GridProxy::footerText(int column) const
{
    if (column < 0 || column >= m_footers.size())
        return {};
    if (m_footerTexts.at(column))
        return *m_footerTexts.at(column);
    const QVariant &value = m_footers.at(column);
    if (!value.isValid())
        return {};
    // Only counts are stored as int. They are written as plain numbers, since shownText would
    // treat them as values of the column's kind.
    if (value.metaType().id() == QMetaType::Int)
        return QString::number(value.toInt());
    return m_grid->shownText(column, value);
}

void GridProxy::setFooterText(int column, const QString &text)
{
    if (column < 0 || column >= m_footerTexts.size())
        return;
    m_footerTexts[column] = text;
    emit footersChanged();
}

void GridProxy::clearFooterText(int column)
{
    if (column < 0 || column >= m_footerTexts.size())
        return;
    m_footerTexts[column].reset();
    emit footersChanged();
}

QModelIndex GridProxy::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    // Row and column alone identify a cell of this flat table; no internal pointer is stored.
    return createIndex(row, column);
}

QModelIndex GridProxy::parent(const QModelIndex &) const
{
    return {};
}

QModelIndex GridProxy::sibling(int row, int column, const QModelIndex &) const
{
    return index(row, column);
}

bool GridProxy::hasChildren(const QModelIndex &parent) const
{
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

int GridProxy::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

int GridProxy::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid->columnCount();
}

QModelIndex GridProxy::mapToSource(const QModelIndex &proxyIndex) const
{
    // An index of another model is refused, as its row number would pick an unrelated entry of
    // m_shown.
    if (!proxyIndex.isValid() || proxyIndex.model() != this)
        return {};
    return m_grid->index(m_shown.at(size_t(proxyIndex.row())), proxyIndex.column());
}

QModelIndex GridProxy::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != m_grid)
        return {};
    const int row = rowOf(sourceIndex.row());
    return row >= 0 ? index(row, sourceIndex.column()) : QModelIndex();
}

QVariant GridProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Calls the QAbstractItemModel version, not the proxy base's, which would map to the model's
    // row: rows are numbered 1, 2, 3 as shown.
    if (orientation != Qt::Horizontal)
        return QAbstractItemModel::headerData(section, orientation, role);
    const QVariant caption = m_grid->headerData(section, orientation, role);
    // The sorted column shows its direction first in its heading, where a
    // narrow column does not cut it off.
    if (role == Qt::DisplayRole && m_sorted && section == m_sortColumn)
        return (m_sortOrder == Qt::AscendingOrder ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) + caption.toString();
    return caption;
}

}  // namespace grid
