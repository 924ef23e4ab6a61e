// The sales screen's payment side: the payment-type buttons and parts, the
// keypad's steps on a line, the quantity box and the cancellation of the
// sale. The frames of payment and line edits are classes of their own.
#include "checkout/ui/satis.h"

#include "checkout/lineedits.h"
#include "checkout/payment.h"
#include "checkout/ports.h"
#include "checkout/returns.h"
#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "checkout/ui/lineeditframe.h"
#include "checkout/ui/returnframe.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/touchparts.h"
#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "devices/poledisplay.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using checkout::PaymentTab;
using checkout::ui::kPurchaseModeCaption;
using checkout::ui::kZeroAmount;

// Milliseconds given to gec at the end of choosePayment.
constexpr int kFocusBackMs = 700;
constexpr int kLongestQuantity = 8;
constexpr int kPoleAfterCancelMs = 100;

}  // namespace

// ---------------------------------------------------------------- set-up

void satis::connectPayment()
{
    checkout::keepPartsSettled(m_session);
    connect(&m_session, &checkout::SaleSession::headerChanged, this, &satis::showPaymentParts);
    // A reset is listened to as well as a header change, so the two amount boxes are also
    // refreshed when a new sale begins.
    connect(&m_session, &checkout::SaleSession::saleReset, this, &satis::showPaymentParts);

    // Each button carries its payment type in the dynamic property "index", which must match the
    // PaymentTab values. A button without the property would read as 0.
    for (CandyButton *button : std::as_const(satisturu1))
        connect(button, &CandyButton::clicked, this, [this, button] { choosePayment(button->property("index").toInt()); });
    connect(satisiptal, &CandyButton::clicked, this, &satis::cancelSale);
    checkout::ui::hookEvents(adet, {}, [this](QKeyEvent *event) { return onQuantityKey(event); });
}

// Creates the amount boxes and the meal card button as children of the panel, and returns a layout
// that has no parent yet: the caller has to place it. showPaymentParts writes to these boxes, so
// this must have run before the session's signals reach it.
QBoxLayout *satis::buildPaymentParts(QWidget *panel)
{
    auto *row = new QHBoxLayout;
    const auto addPart = [&](const QString &caption, const QString &name) {
        auto *label = new QLabel(caption, panel);
        label->setProperty("class", QStringLiteral("caption"));
        QLineEdit *box = checkout::ui::frameBox(name, panel, Qt::AlignRight | Qt::AlignVCenter);
        // The boxes only display what the session holds. Being read-only and outside the focus
        // chain, they cannot take typed or scanned characters meant for the barcode box.
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setText(kZeroAmount);
        screenfit::keepTextFitted(box);
        row->addWidget(label);
        // The stretch of 1 gives spare width to the box, while its caption, added without stretch,
        // does not compete for it.
        row->addWidget(box, 1);
        return box;
    };
    nakitmiktari = addPart(QStringLiteral("NAKİT"), QStringLiteral("nakitmiktari"));
    posmiktari = addPart(QStringLiteral("POS"), QStringLiteral("posmiktari"));
    secilenyemekkarti = namedwidgets::touchButton(QStringLiteral("secilenyemekkarti"), {}, panel,
                                                  checkout::ui::kFrameKey);
    checkout::ui::setBoldPointSize(secilenyemekkarti, 10);
    secilenyemekkarti->setMinimumSize(1, screenfit::scaled(34));
    // A long card name takes a smaller type, never a wider screen.
    secilenyemekkarti->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Hidden from the start, as no card has been chosen when the panel is built.
    secilenyemekkarti->hide();
    connect(secilenyemekkarti, &CandyButton::clicked, this, [this] {
        // The press hands over an empty choice instead of a card name.
        checkout::chooseMealCard(m_session, {});
        focusBarcode();
    });
    // The chosen card under the amounts, which keep the row's width.
    auto *parts = new QVBoxLayout;
    parts->setSpacing(4);
    parts->addLayout(row);
    parts->addWidget(secilenyemekkarti);
    return parts;
}

// ---------------------------------------------------------------- payment type

void satis::showPaymentParts()
{
    // The amounts come straight from the sale header and nothing is worked out here, so a change
    // to a part has to go through the session to be seen.
    nakitmiktari->setText(m_session.header().cashPart.text());
    posmiktari->setText(m_session.header().cardPart.text());
}

// The session applies the choice first; its answer then decides what happens on the screen. Every
// outcome except the customer picker ends with the header redrawn, the focus in the barcode box
// and gec started.
void satis::choosePayment(int index)
{
    const auto tab = static_cast<PaymentTab>(index);
    // The quantity box doubles as the amount box: whatever is typed there goes along with the
    // chosen type.
    switch (checkout::choosePaymentType(m_session, tab, adet->text())) {
    case checkout::PaymentChoice::Done:
        // For cash and card the typed text has served as the amount, so it is cleared lest it
        // count as the quantity of the next product. Other types leave it standing.
        if (tab == PaymentTab::Cash || tab == PaymentTab::Card)
            adet->clear();
        break;
    // The typed text stays in the box, unlike after a completed cash or card choice.
    case checkout::PaymentChoice::AmountKept:
        break;
    case checkout::PaymentChoice::CustomerList:
        checkout::accountScreens().openCustomerList();
        break;
    case checkout::PaymentChoice::CustomerPicker:
        // The header is redrawn here because this case returns early. Falling through to the
        // common end would pull the focus back to the barcode box while the customer is being
        // picked.
        showHeader();
        openCustomerPicker(true);
        return;
    case checkout::PaymentChoice::ReturnFrame:
        iadesecenekleri->open(gridTopLeft());
        break;
    }
    showHeader();
    focusBarcode();
    gec->start(kFocusBackMs);
}

// ---------------------------------------------------------------- lines

void satis::stepLineQuantity(int line, int step)
{
    QString feedLine;
    const checkout::EditResult result = checkout::stepQuantity(m_session, editor(), line, step, &feedLine);
    // An edit that was not applied may come without a message, and then no warning is shown.
    if (!result.applied && !result.message.isEmpty())
        modulegeneral::ShowWarning(result.message, this);
    // Only a removed line has a feed line.
    if (!feedLine.isEmpty()) {
        sendFeed(feedLine);
        // Uses the net total after the removal, not the price of the line that went.
        checkout::pole::showLineRemoved(m_session.totals().net, ::devices::pole::kLineChangeDelayMs);
    }
}

// Enter is handled first, then the length limit, and only what is left reaches the amount filter,
// whose answer is passed on to the event hook.
bool satis::onQuantityKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        barkod->clear();
        focusBarcode();
        return true;
    }
    const bool typesCharacter = !event->text().isEmpty() && event->text().at(0).unicode() >= 0x20;
    // The test is >= because the box does not hold the new character yet. pressKeypadKey tests
    // with > since its text already includes the pressed key.
    if (typesCharacter && adet->text().size() >= checkout::ui::kQuantityBoxLength) {
        refuseLongQuantity();
        return true;
    }
    return checkout::ui::filterAmountKey(adet, event);
}

void satis::refuseLongQuantity()
{
    // The warning comes before the clearing, so the refused text is still in the box when the
    // warning is raised.
    modulegeneral::ShowWarning(checkout::kQuantityTooLong, this);
    adet->clear();
    focusBarcode();
}

// ---------------------------------------------------------------- cancellation

void satis::cancelSale()
{
    // The caption of lkontor tells whether the screen is in purchase mode, so changing that text
    // elsewhere also changes which question is asked here.
    const QString question = lkontor->text() == kPurchaseModeCaption ? checkout::kCancelPurchaseQuestion
                                                                     : checkout::kCancelSaleQuestion;
    if (!msgbox::ask(this, QMessageBox::Warning, modulegeneral::ProgramTitle(), question)) {
        focusBarcode();
        return;
    }
    QString error;
    // An empty optional means the cancellation failed, with the reason in error; otherwise it
    // holds the line for the feed. Failure returns before the feed and the pole are touched.
    const std::optional<QString> feedLine = checkout::cancelSale(m_session, editor(), &error);
    if (!feedLine) {
        modulegeneral::ShowWarning(checkout::kCancelNotWritten + QLatin1Char('\n') + error, this);
        focusBarcode();
        return;
    }
    sendFeed(*feedLine);
    checkout::pole::showThanks(::devices::pole::kDelayMs);
    // Each way out of the cancellation ends here or in the same call above, so the next scan lands
    // in the barcode box.
    focusBarcode();
}

// ---------------------------------------------------------------- shared

void satis::sendFeed(const QString &line)
{
    checkout::devices().sendFeedLine(*alici, line);
}

checkout::Editor satis::editor() const
{
    // Must come before Db(), whose connection is handed to the edit together with the name shown
    // in kullanici.
    connection::EnsureOpen();
    return {connection::Db(), kullanici->text()};
}
