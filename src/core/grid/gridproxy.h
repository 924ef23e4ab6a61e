#pragma once

#include "core/grid/gridmodel.h"

#include <QAbstractProxyModel>
#include <QList>

#include <functional>
#include <optional>
#include <vector>

namespace grid {

// What the view of a list grid shows of its GridModel: the rows every
// column filter lets through, in the order of the last sort, and the
// footers over those rows. Filtering and sorting happen here, in memory:
// the typed text never reaches SQL.
class GridProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit GridProxy(GridModel *rows, QObject *parent = nullptr);

    GridModel *grid() const { return m_grid; }

    // The filter text of a column, matched in the column's mode or in the
    // one given (a text chosen from a list matches whole); a text of blanks
    // only is no filter. A row is shown when every filter matches.
    void setFilterText(int column, const QString &text, std::optional<Match> match = std::nullopt);
    QString filterText(int column) const;
    void clearFilters();

    void sortBy(int column, Qt::SortOrder order);
    // A header click: ascending, unless the last sort (of any column) was
    // ascending, so clicking one header again reverses it. Returns the order.
    Qt::SortOrder toggleSort(int column);
    int sortColumn() const { return m_sortColumn; }  // -1: rows as the model lists them (GridModel::rowOrder)
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The rows shown, as rows of the model, top to bottom.
    const std::vector<int> &shownRows() const { return m_shown; }
    int sourceRow(int row) const { return m_shown.at(size_t(row)); }
    // Where a row of the model is shown; -1 when a filter hides it.
    int rowOf(int sourceRow) const;

    // The footer of a column over the rows shown: a sum (Money, Quantity or
    // double), a count (int), or a text the screen set; empty for none.
    QVariant footerValue(int column) const;
    QString footerText(int column) const;
    // A text shown under the column in place of its own footer.
    void setFooterText(int column, const QString &text);
    void clearFooterText(int column);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex &index) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void footersChanged();

private:
    struct Filter {
        QString typed;
        QString needle;  // folded as the column's filter keys are
        Match match = Match::Contains;
        bool active = false;
    };

    Filter makeFilter(int column, const QString &text, std::optional<Match> match) const;
    bool matches(int sourceRow, int column) const;
    bool passesAll(int sourceRow) const;
    void sortOrderVector();
    // Sorts every row again and shows those `shows` keeps, keeping the
    // view's current and selected rows on their rows.
    void resort(const std::function<bool(int)> &shows);
    void refilter();
    void rebuildPositions();
    void refreshFooters();
    void onSourceReset();
    void onSourceRowsAppended(const QModelIndex &parent, int first, int last);
    void onSourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);

    GridModel *m_grid;
    QList<Filter> m_filters;
    std::vector<int> m_order;     // every row of the model, sorted
    std::vector<int> m_shown;     // those of m_order that pass the filters
    std::vector<int> m_position;  // model row -> shown row, -1 when hidden
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_sorted = false;
    QVariantList m_footers;
    QList<std::optional<QString>> m_footerTexts;
};

}  // namespace grid
