#pragma once

#include "products/stockreports.h"

#include <QWidget>

class CandyButton;
class QCheckBox;
class QComboBox;
class QLabel;

namespace grid::ui {
class ListGrid;
}

// "STOK LİSTESİ": every product of all groups or of one, valued at purchase
// and at sale price with the expected profit, printed as text or written
// to a spreadsheet. Closing unloads it.
class stoklistesi : public QWidget {
    Q_OBJECT
public:
    explicit stoklistesi(QWidget *parent = nullptr);

    static stoklistesi &open();

    // "GRUB BAZINDA LİSTELE", and the first fill.
    void fill();
    // The two print buttons.
    void print(products::stockreports::PrintForm form);
    // "EXCELE AKTAR".
    void exportSheet();

    grid::ui::ListGrid *satisekrani1;
    QComboBox *grub;
    QCheckBox *eksi;
    CandyButton *tumunuode;
    QLabel *sonuc;
    QLabel *say;

private:
    products::stockreports::StockList m_list;
};
