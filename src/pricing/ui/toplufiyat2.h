#pragma once

#include "pricing/ui/bulkpricescreen.h"

class CandyButton;

// The simple price editor: collected products get their new price as the
// three sale prices (or the cost) at once, with no history. Its buttons are
// numbered in the order of work: "1 - YAZDIR" prints the labels with the new
// prices, "2 - SABİT OLARAK DEĞİŞTİR" writes them.
class toplufiyat2 : public pricing::ui::BulkPriceScreen {
    Q_OBJECT
public:
    explicit toplufiyat2(QWidget *parent = nullptr);

    // The products menu's "TOPLU FİYAT DEĞİŞTİRME": shown in front.
    static toplufiyat2 &open();

    // Asks, then writes every row's new price.
    void writePrices();
    // "1 - YAZDIR": the grid's labels with the new prices.
    void printLabels();

    CandyButton *const yazdir;      // "1 - YAZDIR"
    CandyButton *const Button_XP1;  // "2 - SABİT OLARAK DEĞİŞTİR"

protected:
    bool event(QEvent *event) override;
};
