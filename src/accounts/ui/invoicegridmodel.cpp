/*
 * Presents the invoice's LineGrid to a table view without copying its cells. The number of rows is
 * remembered apart from the grid, so the view keeps its old count until refresh() announces a
 * change. The grid is held by reference and must outlive the model.
 */
#include "accounts/ui/invoicegridmodel.h"

namespace col = accounts::purchases::column;

InvoiceGridModel::InvoiceGridModel(accounts::purchases::LineGrid &grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid), m_shownRows(grid.rowCount())
{
}

void InvoiceGridModel::refresh()
{
    // Going from 5 rows to 6 resets the model, which also drops the view's current cell and
    // selection; 5 rows before and after keep both. The new count is taken between begin and end,
    // as Qt requires.
    if (m_shownRows != m_grid.rowCount()) {
        beginResetModel();
        m_shownRows = m_grid.rowCount();
        endResetModel();
        return;
    }
    emit dataChanged(index(0, 0), index(m_shownRows - 1, col::Count - 1), {Qt::DisplayRole});
}

int InvoiceGridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_shownRows;
}

int InvoiceGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : col::Count;
}

QVariant InvoiceGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // The fixed column holds the current row's "X", nothing of its own.
        if (column == col::RowHeader)
            return {};
        return m_grid.cell(index.row(), column);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter
                   | (column == col::Barcode || column == col::Name || column == col::Group ? Qt::AlignLeft
                                                                                              : Qt::AlignRight));
    default:
        return {};
    }
}

QVariant InvoiceGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return accounts::purchases::columnHeadings().value(section);
    // Row headers fall through to Qt's default, which numbers them from 1.
    return QAbstractTableModel::headerData(section, orientation, role);
}
