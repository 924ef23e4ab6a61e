#pragma once

#include "pricing/labels.h"
#include "pricing/ui/screenparts.h"

#include <QList>
#include <QWidget>

class CandyButton;
class QComboBox;
class QLineEdit;
class QTimer;

namespace grid::ui {
class ListGrid;
}

// "HIZLI ETİKET BASIMI": products scanned, typed, picked or handed over
// from another screen, each with a copy count, printed as labels of the
// kind chosen through the print dialog. Hidden ("GİZLE") it keeps its list;
// closed ("KAPAT") it drops it.
class hizlietiket : public pricing::ui::PricingWindow {
    Q_OBJECT
public:
    explicit hizlietiket(QWidget *parent = nullptr);
    ~hizlietiket() override;

    // The products menu's "HIZLI ETİKET": shown in front, not modal.
    static hizlietiket &open();
    // The sales screen's label key: in front of it, which waits until the
    // labels are done.
    static hizlietiket &openOverSalesScreen();
    // A hand-off: the code is written into the barcode box and added when
    // `Timer4` fires (9 ms from the product picker and the product screen,
    // 1000 ms from the sales screen). The caller shows the screen.
    static void handOver(const QString &code, int delayMs);
    static constexpr int kFromProductScreenMs = 9;
    static constexpr int kFromSalesScreenMs = 1000;

    // The product of the barcode box at the end of the list, count 1; the
    // box emptied. An unknown code says so; an empty box does nothing.
    void addFromBox();
    // "YAZDIR": each row as many times as its count.
    int print();
    // "EKRANI TEMİZLE".
    void clearList();
    // A click on a filled row: asks, then removes it.
    void askToRemove(int row);

    // The grid's columns.
    enum Column { Barcode, Name, Count, Price };
    const QList<pricing::labels::QuickLabelRow> &rows() const { return m_rows; }

    QLineEdit *const barkod;
    grid::ui::ListGrid *const satisekrani1;
    QComboBox *const yazdirmaturu;
    CandyButton *const yazdir;
    CandyButton *const temizle;
    CandyButton *const gizle;
    CandyButton *const kapat;
    CandyButton *const urunbul;
    QTimer *const Timer4;

protected:
    bool event(QEvent *event) override;
    bool holdsWork() const override { return !m_rows.isEmpty(); }

private:
    void showRows();

    QList<pricing::labels::QuickLabelRow> m_rows;
};
