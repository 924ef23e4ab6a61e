#pragma once

#include "accounts/purchaseinvoice.h"

#include <QAbstractTableModel>

// The purchase invoice's line grid as a view shows it: the cells of the
// entry's LineGrid, the row-header column numbering the rows.
class InvoiceGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit InvoiceGridModel(accounts::purchases::LineGrid &grid, QObject *parent = nullptr);

    // After the grid changed: rows added or taken away reset the view, new
    // cell texts only repaint it.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    accounts::purchases::LineGrid &m_grid;
    int m_shownRows = 0;
};
