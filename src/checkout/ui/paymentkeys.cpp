/*
 * Builds the payment keys with the part amounts under them and keeps them in step with the sale.
 * The sale's header decides what is shown: a key press goes through choose() to the payment rules,
 * and showHeader() then paints the type the header holds afterwards. build() has to run first,
 * because the other methods use the widgets it makes, and connectToSale() can wire only keys that
 * already exist. The part amounts follow the sale's own signals, while the chosen key and the meal
 * card change on the screen only when showHeader() is called.
 */
#include "checkout/ui/paymentkeys.h"

#include "checkout/payment.h"
#include "checkout/ports.h"
#include "checkout/salesession.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/touchparts.h"
#include "core/glossy/candybutton.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QVBoxLayout>

namespace checkout::ui {

namespace {

// Payment keys 0 to 3 rest in purchase mode; 4 (return) stays.
constexpr int kKeysOffForPurchase = 4;

// A box that only shows a figure takes it only when it changed: a box lays
// its text out again at every setText, and every sale shows the parts.
void showFigure(QLineEdit *box, const QString &figure)
{
    if (box->text() != figure)
        box->setText(figure);
}

}  // namespace

PaymentKeys::PaymentKeys(SaleSession &sale, QLineEdit *quantityBox, QWidget *screen)
    : QObject(screen)
    , m_sale(sale)
    , m_quantityBox(quantityBox)
    , m_screen(screen)
{
}

QWidget *PaymentKeys::build()
{
    auto *panel = new QWidget(m_screen);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The order matters: a key's position here is cast to PaymentTab when it is pressed and is
    // also its tab in the strip, so the captions must stand in the order of that enum.
    const QStringList captions{QStringLiteral("NAKİT"), QStringLiteral("POS"), QStringLiteral("CARİ"),
                               QStringLiteral("İADE"), QStringLiteral("İNDİRİMLİ")};

    // The tab strip holds the payment type; the cashier sets it with the keys.
    satisturu = new QTabBar(panel);
    satisturu->setObjectName(QStringLiteral("satisturu"));
    for (const QString &caption : captions)
        satisturu->addTab(caption);
    satisturu->hide();

    auto *row = new QGridLayout;
    row->setSpacing(4);
    for (int i = 0; i < captions.size(); ++i) {
        CandyButton *key = namedwidgets::touchButton(QStringLiteral("satisturu1"), captions[i], panel, kScreenKey, i);
        key->setCheckable(true);
        // As wide as the row gives: the caption's type fits the key once it
        // is laid out, so its first, larger type must not widen the screen.
        key->setMinimumSize(1, screenfit::scaled(56));
        row->addWidget(key, 0, i);
        satisturu1 << key;
    }
    screenfit::shareEqually(row);
    m_keyRow = row;

    column->addWidget(satisturu);
    column->addLayout(row);
    column->addLayout(buildParts(panel));
    return panel;
}

QBoxLayout *PaymentKeys::buildParts(QWidget *panel)
{
    auto *row = new QHBoxLayout;
    const auto addPart = [&](const QString &caption, const QString &name) {
        auto *label = new QLabel(caption, panel);
        label->setProperty("class", QStringLiteral("caption"));
        QLineEdit *box = shownFrameBox(name, panel, Qt::AlignRight | Qt::AlignVCenter);
        box->setText(kZeroAmount);
        row->addWidget(label);
        row->addWidget(box, 1);
        return box;
    };
    nakitmiktari = addPart(QStringLiteral("NAKİT"), QStringLiteral("nakitmiktari"));
    posmiktari = addPart(QStringLiteral("POS"), QStringLiteral("posmiktari"));
    secilenyemekkarti = namedwidgets::touchButton(QStringLiteral("secilenyemekkarti"), {}, panel, kFrameKey);
    setBoldPointSize(secilenyemekkarti, 10);
    secilenyemekkarti->setMinimumSize(1, screenfit::scaled(34));
    // A long card name takes a smaller type, never a wider screen.
    secilenyemekkarti->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    secilenyemekkarti->hide();
    // A press on the shown card takes it back, by choosing an empty one.
    connect(secilenyemekkarti, &CandyButton::clicked, this, [this] {
        chooseMealCard(m_sale, {});
        emit barcodeFocusRequested();
    });
    // The chosen card under the amounts, which keep the row's width.
    auto *parts = new QVBoxLayout;
    parts->setSpacing(4);
    parts->addLayout(row);
    parts->addWidget(secilenyemekkarti);
    return parts;
}

void PaymentKeys::connectToSale()
{
    keepPartsSettled(m_sale);
    connect(&m_sale, &SaleSession::headerChanged, this, &PaymentKeys::showParts);
    connect(&m_sale, &SaleSession::saleReset, this, &PaymentKeys::showParts);
    // std::as_const keeps the range loop from detaching the implicitly shared list.
    for (CandyButton *key : std::as_const(satisturu1))
        connect(key, &CandyButton::clicked, this, [this, key] { choose(key->property("index").toInt()); });
}

// The enum's value is used as the list position without a range check, so this may be called only
// after build().
CandyButton *PaymentKeys::key(PaymentTab tab) const
{
    return satisturu1[static_cast<int>(tab)];
}

// mid() takes a length, hence the + 1: the return key itself belongs to the result.
QList<CandyButton *> PaymentKeys::orderKeys() const
{
    return satisturu1.mid(0, static_cast<int>(PaymentTab::Return) + 1);
}

// A checkable key flips its own state when it is clicked. Setting all of them from the header also
// puts that key right when the payment rules left the type as it was.
void PaymentKeys::showHeader()
{
    const int tab = static_cast<int>(m_sale.header().paymentTab);
    satisturu->setCurrentIndex(tab);
    for (int i = 0; i < satisturu1.size(); ++i)
        satisturu1[i]->setChecked(i == tab);
    for (CandyButton *key : std::as_const(satisturu1))
        showChosen(key, key->isChecked());
    showMealCard();
}

// The caption itself is the record of this mode: accountKeyDiscounts() compares the key's text
// with the same constant, so giving the key another text also ends the mode.
void PaymentKeys::useDiscountCaption()
{
    key(PaymentTab::Account)->setText(kDiscountCaption);
}

bool PaymentKeys::accountKeyDiscounts() const
{
    return key(PaymentTab::Account)->text() == kDiscountCaption;
}

// The sale's header is not touched here, so a later showHeader() checks the key of its payment
// type again. The account key stays disabled until restore().
void PaymentKeys::showDiscountTaken()
{
    for (CandyButton *key : std::as_const(satisturu1)) {
        key->setChecked(false);
        showChosen(key, false);
    }
    key(PaymentTab::Account)->setEnabled(false);
}

// Which key is checked does not change here; that is left to showHeader().
void PaymentKeys::restore()
{
    for (CandyButton *key : orderKeys()) {
        key->show();
        key->setEnabled(true);
    }
}

void PaymentKeys::restForPurchase()
{
    for (int i = 0; i < kKeysOffForPurchase; ++i)
        satisturu1[i]->setEnabled(false);
}

void PaymentKeys::showMealCard()
{
    const QString card = m_sale.header().MealCardName;
    // A name counts from two characters on: "AB" shows "YEMEK KARTI: AB   X", while an empty or
    // one-character name empties and hides the button.
    const bool chosen = card.size() > 1;
    secilenyemekkarti->setText(chosen ? QStringLiteral("YEMEK KARTI: %1   X").arg(card) : QString());
    secilenyemekkarti->setVisible(chosen);
}

void PaymentKeys::showParts()
{
    showFigure(nakitmiktari, m_sale.header().cashPart.text());
    showFigure(posmiktari, m_sale.header().cardPart.text());
}

void PaymentKeys::choose(int index)
{
    const auto tab = static_cast<PaymentTab>(index);
    switch (choosePaymentType(m_sale, tab, m_quantityBox->text())) {
    case PaymentChoice::Done:
        // The typed amount has been used as the cash or card part, so it must not stay behind as a
        // quantity for the next product. The other types leave the box alone.
        if (tab == PaymentTab::Cash || tab == PaymentTab::Card)
            m_quantityBox->clear();
        break;
    case PaymentChoice::AmountKept:
        // The box keeps its text, so the cashier can correct the amount; the repaint below brings
        // the keys back to the sale's type.
        modulegeneral::ShowWarning(keptAmountRefusal(m_quantityBox->text(), m_sale.totals().net), m_screen);
        break;
    case PaymentChoice::CustomerList:
        accountScreens().openCustomerList();
        break;
    case PaymentChoice::CustomerPicker:
        // A directly connected slot runs inside the emit, so the keys are painted before the
        // picker is asked for. This case returns without chosen(), so the delayed return of the
        // focus is not asked for.
        showHeader();
        emit customerPickerRequested();
        return;
    case PaymentChoice::ReturnFrame:
        emit returnOptionsRequested();
        break;
    }
    showHeader();
    emit chosen();
}

}  // namespace checkout::ui
