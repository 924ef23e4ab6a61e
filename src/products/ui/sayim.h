#pragma once

#include "products/stockcount.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

namespace products {
struct ProductRow;
}

// What the two count screens share: the count grid with its typed counted
// quantities, the summary, the export, and the overwrite of the stock.
class CountScreen : public QWidget {
    Q_OBJECT
public:
    // "HESAPLA": the summary under the grid.
    void calculate();
    // "EXCELE AKTAR": the count sheet on the Desktop.
    void exportToExcel();
    // "STOKLARI SAYIMA GÖRE GÜNCELLE" / "KAYDET", after the question.
    bool overwrite();

    grid::ui::ListGrid *grid() const { return satisekrani1; }
    // The whole count; the rows read so far while a listing is read.
    QList<products::stockcount::CountRow> countRows() const;

protected:
    CountScreen(const QString &name, products::stockcount::Layout layout, QWidget *parent);

    // One more of the product with the code; false when it is no product.
    bool countScan(const QString &code);
    void removeRow(int row);
    void clearRows();
    // False while a listing is still read: what works on the whole count
    // waits for every row (its buttons are disabled meanwhile); false too
    // while the count being typed into a cell does not read (it is told).
    bool wholeCount() const;
    // A command button under the grid that works on the whole count.
    void enableWithEveryRow(const QString &button);
    void showSummary(const products::stockcount::Summary &summary);
    // After a successful overwrite.
    virtual void afterOverwrite() = 0;
    int countedColumn() const;
    // How its count finds the products it writes.
    products::stockcount::FindBy findBy() const;

    QLabel *sonuc2;
    QLabel *sonuc;
    grid::ui::ListGrid *satisekrani1;

private:
    products::stockcount::Layout m_layout;
};

// The list count ("STOK SAYIMI "): products listed by group, supplier or
// code, counted quantities typed into the list.
class sayim : public CountScreen {
    Q_OBJECT
public:
    explicit sayim(QWidget *parent = nullptr);

    // "SAYIM YAP" of the products menu.
    static sayim &open();

    void listByGroup();
    void listBySupplier();
    void listByGroupAndSupplier();
    void listByBarcode();
    // "FİŞ YAZICIDAN YAZDIR" (two lines a product) and "A4 KAĞITTAN YAZDIR".
    void print(bool receipt);

protected:
    void afterOverwrite() override;

private:
    void list(const products::stockcount::ListRequest &request);

    QLineEdit *barkod;
    QComboBox *grub;
    QComboBox *firma;
};

// The scanning count ("SAYIM MODÜLÜ"): every scan counts one more of its
// product. "GİZLE" keeps the list for later; "KAPAT" drops it.
class sayim2 : public CountScreen {
    Q_OBJECT
public:
    explicit sayim2(QWidget *parent = nullptr);
    ~sayim2() override;

    // "SAYIM HIZLI" of the products menu.
    static sayim2 &open();

    // Enter in the code box.
    void scan();
    // "EKRANI TEMİZLE".
    void clearList();
    // Asks, then takes the row out of the list.
    void askRemove(int row);

protected:
    void afterOverwrite() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takePick(const products::ProductRow &picked);

    QLineEdit *barkod;
};
