#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class ProductTickList;

namespace accounts::purchases {
class InvoiceEntry;
}
namespace grid::ui {
class ListGrid;
}

// "TOPLU ÜRÜN SEÇME": many products ticked at once and appended to the
// purchase invoice as new lines, their quantities left to be typed there.
// Every opening starts afresh.
class stokbulara : public QDialog {
    Q_OBJECT
public:
    stokbulara(accounts::purchases::InvoiceEntry &invoice, QWidget *parent = nullptr);

    // "AKTAR": every ticked product as a line of the invoice, in list order;
    // a product deleted meanwhile is passed over. Closes the screen.
    void transfer();

    // The list as read, for the filters to work on.
    void loadProducts();

private:
    ProductTickList *const m_list;

public:
    QLineEdit *const kodu_txt;   // barcode filter
    QLineEdit *const marka_txt;  // name filter
    QComboBox *const model_txt;  // group filter
    QCheckBox *const chkSelectAllItems;
    grid::ui::ListGrid *const ListView1;

private:
    accounts::purchases::InvoiceEntry &m_invoice;
};
