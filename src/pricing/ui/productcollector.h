#pragma once

#include "platform/money.h"
#include "pricing/priceentry.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class CandyButton;
class ProductTickList;
class QHBoxLayout;
class QTimer;
class QToolButton;

namespace grid::ui {
class ListGrid;
}

namespace pricing::ui {

// How the bulk screens collect products: the searchable, tickable product
// list, a button that moves the ticked products into a grid, and the grid
// with its row keys ("X" and F2 remove the current row, F5 clears the grid
// after asking). The bulk price screens keep an old and a new price per
// row, the bulk label screen one price.
class ProductCollector : public QWidget {
    Q_OBJECT
public:
    enum class Shape { Prices, Labels };
    // `screen` names the screen, for the grids' kept column widths.
    ProductCollector(const QString &screen, Shape shape, QWidget *parent = nullptr);

    ProductTickList *list() const { return m_list; }
    grid::ui::ListGrid *grid() const { return satisekrani1; }
    // Where the screen puts its own controls, left of "AKTAR".
    QHBoxLayout *transferRow() const { return m_transferRow; }

    // The price the list and the grid's old price show; the list is read anew.
    void setMode(PriceMode mode);
    PriceMode mode() const { return m_mode; }
    // The list read anew, unticked, its filters emptied.
    void reloadList();
    // The list read anew under the filters it has: after each change of a
    // filter, once the typing pauses, so that products written meanwhile
    // show with the prices they have now.
    void refreshList();
    // The group filter's choices read anew.
    void refreshGroups();

    struct Addition {
        QString barcode;
        std::optional<Repricing> change;  // the price screens' new price
    };
    // Appends the products after the grid's last row, each read from the
    // product master now: name, group and the mode's price (the old price),
    // the new price made from it. A product the price grid holds already
    // keeps its place, its row read and made anew: it is there once. A code
    // no product has is passed over. Returns how many were added or
    // renewed; -1 with the reason, and nothing changed, when the products
    // could not be read or a new price would be below zero.
    int add(const QList<Addition> &additions, QString *error);

    struct Row {
        qint64 no = 0;  // the product read
        QString barcode;
        QString name;
        QString group;
        Money oldPrice;  // the price when the row was added
        Money newPrice;  // the new price as then made; the label screen's price
        std::optional<Repricing> change;  // how the new price is made
        qint64 oldStamp = 0;  // the old price's write stamp then
    };
    const QList<Row> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Each row's price now and as it is to be written.
    QString priceChanges() const;
    void clearGrid();
    // F5: asks first.
    void askToClearGrid();
    // "X", F2: the current row.
    void removeCurrentRow();
    // Once the label job prints, the grid is emptied and the list read anew
    // (a job that does not print keeps the rows for another try).
    void emptyWhenPrinted(int job);

    CandyButton *const Button_XP4;  // "AKTAR"

signals:
    void transferRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows(int current);
    void placeRemoveButton();

    Shape m_shape;
    PriceMode m_mode = PriceMode::Sale;
    ProductTickList *m_list;
    grid::ui::ListGrid *satisekrani1;
    QHBoxLayout *m_transferRow;
    QToolButton *listedensil;
    QList<Row> m_rows;
    int m_emptyAfter = 0;  // the label job
    QTimer *m_refresh;     // the list read anew once the typing pauses
};

}  // namespace pricing::ui
