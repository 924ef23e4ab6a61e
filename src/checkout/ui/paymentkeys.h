#pragma once

#include <QList>
#include <QObject>

class CandyButton;
class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QTabBar;
class QWidget;

namespace checkout {
class SaleSession;
enum class PaymentTab;
}  // namespace checkout

namespace checkout::ui {

// The payment keys of the sales screen: the hidden tab strip `satisturu`
// that holds the sale's payment type, its keys `satisturu1`, the cash and
// card parts under them and the chosen meal card.
class PaymentKeys : public QObject {
    Q_OBJECT
public:
    // `quantityBox`: the amount typed before a cash or card key is its part.
    PaymentKeys(SaleSession &sale, QLineEdit *quantityBox, QWidget *screen);

    // The panel of the strip, the keys and the parts.
    QWidget *build();
    // The keys follow the sale and choose its payment type.
    void connectToSale();

    // The row of the keys, each in a cell of its own where the order frames
    // stand while they show.
    QGridLayout *keyRow() const { return m_keyRow; }
    const QList<CandyButton *> &keys() const { return satisturu1; }
    CandyButton *key(PaymentTab tab) const;
    // The keys from cash to return: those a table or delivery frame stands in for.
    QList<CandyButton *> orderKeys() const;

    // The sale's payment type on the keys, the chosen one white with a blue
    // caption, and its meal card.
    void showHeader();
    // Where F4 takes 10 % off, the account key reads "İND.".
    void useDiscountCaption();
    bool accountKeyDiscounts() const;
    // F4's discount is taken: no key is chosen, the account key rests.
    void showDiscountTaken();
    // A new sale: every key up to the return key shown and usable.
    void restore();
    // The purchase mode: the keys up to the account key rest.
    void restForPurchase();

signals:
    // The account key without a customer: the account button's picker.
    void customerPickerRequested();
    // The return key: the return options.
    void returnOptionsRequested();
    // A key was pressed, or the meal card taken back.
    void barcodeFocusRequested();
    // A key chose the type: the focus goes back after a while.
    void chosen();

private:
    QBoxLayout *buildParts(QWidget *panel);
    void choose(int index);
    void showParts();
    void showMealCard();

    SaleSession &m_sale;
    QLineEdit *const m_quantityBox;
    QWidget *const m_screen;
    QTabBar *satisturu = nullptr;
    QList<CandyButton *> satisturu1;
    QGridLayout *m_keyRow = nullptr;
    QLineEdit *nakitmiktari = nullptr;
    QLineEdit *posmiktari = nullptr;
    CandyButton *secilenyemekkarti = nullptr;
};

}  // namespace checkout::ui
