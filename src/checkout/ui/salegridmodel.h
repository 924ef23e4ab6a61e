#pragma once

#include <QAbstractTableModel>

namespace checkout {
class SaleSession;
}

namespace checkout::ui {

// The sale grid `satisekrani1` as a view of the sale session: 23 columns,
// one row per line and the entry row last. It holds no data of its own.
class SaleGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Barcode = 1, Name = 2, Quantity = 3, UnitPrice = 4, LineTotal = 5, Cost = 6, ProductNo = 7,
        VatRate = 8, Group = 9, Stock = 10, Note = 11, Points = 12, Unit = 13, Number = 14,
        Description = 15, ListPrice = 16, Price1 = 17, Price2 = 18, Price3 = 19, Preparation = 20,
        KitchenState = 21, Variants = 22, ColumnCount = 23
    };

    explicit SaleGridModel(SaleSession &session, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row of the entry row, always the last.
    int entryRow() const;

private:
    QString cellText(int row, int column) const;

    SaleSession &m_session;
};

}  // namespace checkout::ui
