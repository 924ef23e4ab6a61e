#pragma once

#include "core/settingschoices.h"
#include "platform/money.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

// The product search of the picker. Searches ignore Turkish letter case
// ("şeker" finds "ŞEKER", "i" goes with "İ" and "ı" with "I") on every
// engine alike: the product rows are read once when the picker opens and
// every keystroke filters them in memory against trtext::fold forms, so the
// typed text never reaches SQL.
namespace checkout {

enum class ProductSearchField { Name, Barcode, Group, Description };

// One product row as the picker lists it and hands it over.
struct ProductRow {
    QString barkod;
    QString urun;
    QString grub;
    QString aciklama;
    Money gelis;
    Money satis;
    Quantity stok;
    double kdv = 0;
};

class ProductCatalogue {
public:
    // Reads every product, in the order they were added. False with the
    // reason when the query fails; the catalogue is then empty.
    bool load(QSqlDatabase database, QString *error = nullptr);

    int size() const { return static_cast<int>(m_rows.size()); }
    const ProductRow &row(int index) const { return m_rows[index]; }

    // Indexes of the rows whose field contains the text, ignoring case;
    // every row for an empty text.
    std::vector<int> search(ProductSearchField field, const QString &text) const;

private:
    std::vector<ProductRow> m_rows;
    // Per field, the folded values of all rows one after the other, each
    // followed by a separator, and where each row starts in it.
    std::array<QString, 4> m_folded;
    std::array<std::vector<qsizetype>, 4> m_starts;
};

// The picker's list: columns by position 0 name, 1 cost, 2 sale price,
// 3 stock, 4 group, 5 description, 6 barcode, 7 VAT rate.
class ProductListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Cost, Price, Stock, Group, Description, Barcode, Vat, ColumnCount };

    explicit ProductListModel(QObject *parent = nullptr);

    // Reads the products afresh and lists them all.
    bool load(QSqlDatabase database, QString *error = nullptr);
    // Lists the products that match; only the latest search filters.
    void search(ProductSearchField field, const QString &text);
    void setCaptions(const QStringList &captions);

    const ProductRow *product(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    ProductCatalogue m_catalogue;
    std::vector<int> m_rows;
    QStringList m_captions;
};

// Captions that follow the shop type (settings key `WEB`): a bookshop, a
// clothes shop, or for any other code a plain shop.
struct PickerCaptions {
    QString name;         // label of the name search
    QString group;        // label of the group search
    QString description;  // label of the description search
    QStringList columns;  // of the list, by position
};
PickerCaptions pickerCaptions(settings::TradeCode tradeCode);

}  // namespace checkout
