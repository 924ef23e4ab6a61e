/*
 * Runs a floating frame where a cashier enters a general discount as an amount or a percentage, or
 * has the amount to pay rounded. The open method asks the sale session first and shows the frame
 * only when nothing speaks against it. From then on m_discountEntryMode decides which box the
 * keypad types into, and selectBox is the one place that changes it. Confirming and rounding both
 * hand the work to the checkout's discount functions, and both end in closeFrame, which passes the
 * focus back to the barcode.
 */
#include "checkout/ui/discountframe.h"

#include "checkout/discounts.h"
#include "checkout/salesession.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/touchparts.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace checkout::ui {

namespace {

// These two values go into m_discountEntryMode, whose starting value in the header is a plain 1,
// so kAmountMode has to stay 1 for the two to agree.
constexpr int kAmountMode = 1;
constexpr int kPercentMode = 2;

// A notice without a title of its own goes under the program's title.
void showNotice(QWidget *parent, const Notice &notice)
{
    msgbox::show(parent, QMessageBox::Warning, notice.title.isEmpty() ? modulegeneral::ProgramTitle() : notice.title,
                 notice.text);
}

}  // namespace

DiscountFrame::DiscountFrame(SaleSession &session, QWidget *parent)
    : QFrame(parent)
    , m_session(session)
{
    QGridLayout *grid = setUpFloatingFrame(this, QStringLiteral("iskontoframesi"), QStringLiteral("İSKONTO"), 3);
    baa = frameTitle(kZeroAmount, this);
    baa->setObjectName(QStringLiteral("baa"));
    iskontotutar = numberBox(FigureBox::Kind::Money, QStringLiteral("iskontotutar"), this, kAmountBoxLength);
    iskmikari = numberBox(FigureBox::Kind::Percent, QStringLiteral("iskmikari"), this, kAmountBoxLength);
    grid->addWidget(new QLabel(QStringLiteral("TOPLAM"), this), 1, 0);
    grid->addWidget(baa, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("TUTAR OLARAK"), this), 2, 0);
    grid->addWidget(iskontotutar, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("YÜZDE OLARAK"), this), 3, 0);
    grid->addWidget(iskmikari, 3, 1, 1, 2);
    // The boxes use the same selectBox as the TUTAR SEÇ and YÜZDE SEÇ keys, so the keypad's target
    // changes whichever way a box is chosen.
    hookEvents(iskontotutar, [this] { selectBox(kAmountMode); }, {});
    hookEvents(iskmikari, [this] { selectBox(kPercentMode); }, {});

    // "SİL" is key 17.
    const KeypadKeys keys{{7, QStringLiteral("7")}, {8, QStringLiteral("8")}, {9, QStringLiteral("9")},
                          {4, QStringLiteral("4")}, {5, QStringLiteral("5")}, {6, QStringLiteral("6")},
                          {1, QStringLiteral("1")}, {2, QStringLiteral("2")}, {3, QStringLiteral("3")},
                          {0, QStringLiteral("0")}, {10, QStringLiteral(",")}, {17, kDeleteKey}};
    grid->addLayout(buildKeypad(keys, QStringLiteral("iskontotustakimi"), this, iskontotustakimi,
                                [this](CandyButton *key) {
                                    // The mode is read at each key press, and the target comes
                                    // from it rather than from the keyboard focus, which a press
                                    // on a key may move.
                                    typeKeyInto(m_discountEntryMode == kPercentMode ? iskmikari : iskontotutar,
                                                key->text());
                                }),
                    4, 0, 1, 3);

    vkCommand5 = namedwidgets::touchButton(QStringLiteral("vkCommand5"), QStringLiteral("TUTAR SEÇ"), this, kFrameKey);
    vkCommand4 = namedwidgets::touchButton(QStringLiteral("vkCommand4"), QStringLiteral("YÜZDE SEÇ"), this, kFrameKey);
    vkCommand6 = namedwidgets::touchButton(QStringLiteral("vkCommand6"), QStringLiteral("ONAYLA"), this, kFrameKey);
    vkCommand3 = namedwidgets::touchButton(QStringLiteral("vkCommand3"), QStringLiteral("KURUŞ YUVARLA"), this,
                                           kFrameKey);
    vkCommand1 = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("LİRA YUVARLA"), this,
                                           kFrameKey);
    iskkapat = namedwidgets::touchButton(QStringLiteral("iskkapat"), QStringLiteral("KAPAT"), this, kFrameKey);
    grid->addWidget(vkCommand5, 5, 0);
    grid->addWidget(vkCommand4, 5, 1);
    grid->addWidget(vkCommand6, 5, 2);
    grid->addWidget(vkCommand3, 6, 0);
    grid->addWidget(vkCommand1, 6, 1);
    grid->addWidget(iskkapat, 6, 2);
    connect(vkCommand5, &CandyButton::clicked, this, [this] { selectBox(kAmountMode); });
    connect(vkCommand4, &CandyButton::clicked, this, [this] { selectBox(kPercentMode); });
    connect(vkCommand6, &CandyButton::clicked, this, &DiscountFrame::confirm);
    connect(vkCommand3, &CandyButton::clicked, this, [this] { roundAmountToPay(false); });
    connect(vkCommand1, &CandyButton::clicked, this, [this] { roundAmountToPay(true); });
    connect(iskkapat, &CandyButton::clicked, this, &DiscountFrame::closeFrame);
}

void DiscountFrame::open(const QPoint &at)
{
    // The refusal is asked for before anything is shown, so a refused click leaves the frame as it
    // was and returns the focus to the barcode at once.
    const Notice refusal = discountFrameRefusal(m_session);
    if (!refusal.isEmpty()) {
        showNotice(this, refusal);
        emit barcodeFocusRequested();
        return;
    }
    // The total is copied as text at this moment and nothing refreshes it while the frame is up;
    // each opening reads it again.
    baa->setText(m_session.totals().net.text());
    showFrameAt(this, at);
    selectBox(kAmountMode);
}

// Emptying both boxes on every choice drops a figure typed under the other mode, so a leftover 10
// in the percent box does not reach confirm beside a new amount.
void DiscountFrame::selectBox(int mode)
{
    m_discountEntryMode = mode;
    iskontotutar->clear();
    iskmikari->clear();
    (mode == kPercentMode ? iskmikari : iskontotutar)->setFocus();
}

void DiscountFrame::confirm()
{
    // Both texts are handed over without a look at the mode; confirmDiscount works from what the
    // boxes hold.
    const DiscountAnswer result = confirmDiscount(m_session, iskontotutar->text(), iskmikari->text());
    // A message is shown whether or not the discount was accepted. Only a failed result returns
    // early, which keeps the frame open with the typed figures in place.
    if (!result.result.message().isEmpty())
        showNotice(this, {result.result.message(), result.result.title()});
    if (!result.result.ok())
        return;
    iskontotutar->setText(result.discount.text());
    closeFrame();
}

void DiscountFrame::roundAmountToPay(bool toTenLira)
{
    // Unlike confirm, a refused rounding still closes the frame, once its warning has been shown.
    const Notice refusal = toTenLira ? roundToTenLira(m_session) : roundToLira(m_session);
    if (!refusal.isEmpty())
        modulegeneral::ShowWarning(refusal.text, this);
    closeFrame();
}

void DiscountFrame::closeFrame()
{
    // Only the percent box is emptied here. The amount that confirm wrote back stays in its box
    // until selectBox clears it at the next opening.
    hide();
    iskmikari->clear();
    emit barcodeFocusRequested();
}

}  // namespace checkout::ui
