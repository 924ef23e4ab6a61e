#pragma once

#include "pricing/ui/screenparts.h"

class CandyButton;
class QComboBox;

namespace pricing::ui {
class ProductCollector;
}

// "TOPLU ETİKET": products ticked in the list and moved into a grid get
// their labels in one run; after the print the grid is empty again.
class toplum : public pricing::ui::PricingWindow {
    Q_OBJECT
public:
    explicit toplum(QWidget *parent = nullptr);

    // The products menu's "SERİ  ETİKET YAZDIR": shown in front.
    static toplum &open();

    // AKTAR: the ticked products into the grid with their sale price now.
    void transfer();
    // "YAZDIR".
    void print();

    pricing::ui::ProductCollector *const collector;
    QComboBox *const yazdirmaturu;
    CandyButton *const yazdir;

protected:
    bool event(QEvent *event) override;
    bool holdsWork() const override;
};
