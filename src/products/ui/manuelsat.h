#pragma once

#include "core/ui/fittedcolumns.h"
#include "products/productsearch.h"

#include <QHash>
#include <QWidget>

class CandyButton;
class QLabel;
class QLineEdit;
class QTableView;

// The product picker: finds a product by name, barcode, group or
// description, typed or on its letter keypad, and hands the picked row to
// the screen behind its mode (`nereye`, see products/picktargets.h). It is
// not modal. It is built once and kept: closing it hides it, and every
// opening starts afresh (empty boxes, every product listed) at once.
namespace readstate {
class ReadState;
}

class manuelsat : public QWidget {
    Q_OBJECT
public:
    explicit manuelsat(QWidget *parent = nullptr);

    // Shows the picker in front, afresh unless it is open, with the mode a
    // pick goes by.
    static manuelsat &open(const QString &mode);
    // Builds the picker ahead of its first opening, while the till waits
    // for the cashier: laid out over the area it opens on and drawn once
    // off the screen, so that the first opening shows what is ready.
    // Nothing once it is built.
    static void prepare();

    // A caller's own width for a list column (0 hides it); it holds over the
    // widths every activation sets.
    void setListColumnWidth(int column, int width);

    // Picks the list's current row (the first when none is chosen).
    void pick();

    QLineEdit *const nereye;
    QLineEdit *const txtSearch;
    QLineEdit *const txtSearch2;
    QLineEdit *const Text1;
    QLineEdit *const Text2;
    QTableView *const DGCustomer;
    CandyButton *const kapa;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void listProducts();
    QWidget *buildSearchBoxes();
    QWidget *buildKeypad();
    void startAfresh();
    void pressKey(const QString &caption);
    void search(products::ProductSearchField field, const QString &text);
    void onActivated();
    grid::ui::ColumnFitter::Given columnGiven(int column) const;
    void applyColumnWidths();

    products::ProductListModel *const m_model;
    readstate::ReadState *m_reads = nullptr;
    QLineEdit *yer;  // the box the letter keypad types into
    QLabel *m_nameLabel = nullptr;
    QLabel *m_groupLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    QHash<int, int> m_callerWidths;
    grid::ui::ColumnFitter *m_columns = nullptr;
    qint64 m_currentProduct = 0;  // across a list made anew
    bool m_searching = false;
};
