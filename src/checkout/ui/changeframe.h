#pragma once

#include "checkout/payment.h"
#include "core/ui/figurebox.h"

#include <QFrame>
#include <QList>

class CandyButton;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace checkout {
class SaleSession;
}

namespace checkout::ui {

// The change frame `paraustuframesi`: the amount the customer gave, typed
// or put together from money pictures, the change on the sale's total, and
// the meal card the sale is paid with. Its keys post or print the sale
// through the screen.
class ChangeFrame : public QFrame {
    Q_OBJECT
public:
    ChangeFrame(SaleSession &session, QWidget *parent);

    // "PARA ÜSTÜ" and F7: shows the frame at the top left of the screen,
    // or hides it; either way it starts empty.
    void toggle();
    // The amount given and the change on the total; what posting prints.
    ChangeFigures figures() const;
    // The button of the meal card chosen last (MealCardIndex).
    int MealCardIndex() const { return m_mealCardIndex; }

    void setPostingAllowed(bool allowed);
    // Without a cash register its register key goes.
    void hideRegisterKey();

signals:
    // "KAYDET" with enough money given; the frame has closed.
    void postRequested();
    // "YAZDIR" with enough money given: print and post.
    void printRequested();
    // "YAZARKASA" with enough money given: the register hand-off, then post;
    // the frame has closed.
    void registerRequested();
    // "PARÇALI ÖDEME": the split-payment screen; the frame has closed.
    void splitRequested();
    void closed();

private:
    void buildFigures(QGridLayout *grid);
    void buildMoneyKeys(QGridLayout *grid);
    void buildMealCards(QGridLayout *grid);
    void buildCommands(QGridLayout *grid);
    void watchGiven();
    void ShowChangeOnDisplay();
    // False, with the message shown, when the figures refuse a posting (not
    // a number, or too little money).
    bool accepts();
    void closeFrame();
    void clear();
    void chooseMealCard(int index);
    // The sale's meal card on its key and label.
    void showMealCard();

    SaleSession &m_session;
    int m_mealCardIndex = 0;

    CandyButton *toplam1 = nullptr;
    FigureBox *verilen = nullptr;
    CandyButton *paraustuetiketi = nullptr;  // "paraüstü"
    QList<CandyButton *> paramgir;
    QList<CandyButton *> para;
    QList<CandyButton *> yemekkarti;
    QLabel *secilenkart = nullptr;
    CandyButton *kaydet2 = nullptr;
    CandyButton *kaydetveyazarkasa2 = nullptr;
    CandyButton *paraustuyazdir = nullptr;
    CandyButton *paraustukapat = nullptr;
    CandyButton *parcaliodeme = nullptr;
};

}  // namespace checkout::ui
