#pragma once

#include "platform/money.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QWidget>

class FigureBox;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

// A searchable list of products with a tick box on every row, for screens
// that take many products at once: filters by a part of the code, the name,
// the group and (where asked for) the price, and "Tümünü seç". The filters
// work on the rows read, so what is typed never reaches SQL. A change of
// filter shows its rows unticked. A list read anew keeps the ticks set
// since on the products it lists again.
class ProductTickList : public QWidget {
    Q_OBJECT
public:
    // `gridName` tells the list's grid apart (its column widths are kept).
    ProductTickList(const QString &gridName, bool priceFilter, QWidget *parent = nullptr);

    // Reads the products in the background: the statement gives the fields
    // barkod, urun, grub and fiyat (the price shown), in the list's order.
    void load(const QSqlDatabase &database, const QString &statement);
    // The heading of the price column.
    void setPriceHeading(const QString &heading);
    // The group filter's choices; its text is emptied.
    void setGroups(const QStringList &groups);
    // Empties every filter: every row shows, unticked.
    void clearFilters();

    struct Item {
        QString barcode;
        QString name;
        QString group;
        Money price;
    };
    // The ticked rows the filters show, top to bottom.
    QList<Item> tickedItems() const;
    // Whether the filters show any row.
    bool showsRows() const;

    QLineEdit *const kodu_txt;   // code
    QLineEdit *const marka_txt;  // name
    QComboBox *const model_txt;  // group
    FigureBox *const fiyati;     // price; hidden where not asked for
    QCheckBox *const chkSelectAllItems;
    grid::ui::ListGrid *const ListView1;

signals:
    // A filter was changed or emptied.
    void filtersChanged();

private:
    void applyFilters();
    void tickShown(bool ticked);
    // While rows are read anew: the codes ticked, ticked again as they come.
    void keepTicks();
    void tickKept(int first, int last);

    QSet<QString> m_keptTicks;
};
