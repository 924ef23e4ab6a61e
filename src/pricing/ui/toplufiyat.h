#pragma once

#include "pricing/bulkprice.h"
#include "pricing/history.h"
#include "pricing/ui/bulkpricescreen.h"

class CandyButton;
class QLineEdit;

// "TOPLU FİYAT DEĞİŞİKLİĞİ": the bulk price screen. Products collected with
// a new price become one operation under a number: a fixed change of the
// sale price or the cost, a campaign start or end, or a list saved for
// later. The history ("GEÇMİŞ FİŞLER") pushes an operation back here to be
// undone, ended or applied again.
class Toplufiyat : public pricing::ui::BulkPriceScreen {
    Q_OBJECT
public:
    explicit Toplufiyat(QWidget *parent = nullptr);

    // The products menu's "KAMPANYA": shown in front.
    static Toplufiyat &open();

    // Asks, then writes the operation with the grid's rows.
    void runOperation(pricing::bulk::Operation operation);
    // An operation pushed back by the history: its rows at the end of the
    // grid with the prices the button chose, the screen in the operation's
    // price mode.
    void receiveOperation(const QString &kind, const pricing::history::PushBack &pushed);
    // "YAZDIR": the grid's labels with the new prices.
    void printLabels();
    // "GEÇMİŞ FİŞLER".
    void openHistory();
    // "NOT EKLE": the note box shown or hidden.
    void toggleNote();

    QLineEdit *const fisno;      // the next operation's number
    QLineEdit *const aciklama;   // the note
    QLineEdit *const kullanimi;  // the kind of the operation pushed back (hidden)
    CandyButton *const Button_XP1;
    CandyButton *const Button_XP2;
    CandyButton *const Button_XP3;
    CandyButton *const kaydet;
    CandyButton *const vkCommand1;  // "YAZDIR"

protected:
    void modeChanged(pricing::PriceMode mode) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showNextNumber();
};
