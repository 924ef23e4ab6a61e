#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace grid::ui {
class ListGrid;
}

// "Toptancı listesi": every supplier with its cached balances, the search
// by name, the totals, deleting, and the way to a supplier's account card.
// Opening it carries the opening rows of new suppliers over into their
// balances. Closing deletes it, so every opening starts afresh.
class toptancihesabi : public QWidget {
    Q_OBJECT
public:
    explicit toptancihesabi(QWidget *parent = nullptr);

    static toptancihesabi &open();
    static toptancihesabi &openModal();

    // Reads the suppliers again, keeping the current one.
    void reload();
    // The number of the current supplier; 0 when the list is empty.
    int currentSupplier() const;

    // "&HESABA BAK": the current supplier's account card.
    void openAccount();
    // "&SİL".
    void deleteSupplier();
    // "TOPTANCI ARA": the first supplier whose name begins with the text.
    void searchByName();
    // The three total buttons: the sum of a column over every supplier.
    void showTotals();
    // "RAPOR AL": the supplier report of every supplier or of those owed.
    void openReport();

    grid::ui::ListGrid *const DataGrid1;
    QLabel *const lblNo;          // supplier count
    QLineEdit *const Text12;      // total of borcun
    QLineEdit *const Text1;       // total of aldiklarin
    QLineEdit *const Text2;       // total of ödemelerin
    QLineEdit *const txtName;     // search text
    QComboBox *const cmbSelect;   // search kind
    QRadioButton *const Option1;  // "Tüm müşteri hesapları"
    QRadioButton *const Option2;  // "Borcu olanların hesapları"

protected:
    bool event(QEvent *event) override;

private:
    QWidget *buildSearchRow();
    QWidget *buildTotals();
    QWidget *buildButtons();
};
