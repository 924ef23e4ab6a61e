// The sales screen's purchase mode: goods scanned on the familiar screen
// are handed to the purchase invoice instead of being sold.

#include "accounts/purchaseinvoice.h"
#include "checkout/ports.h"
#include "checkout/salesession.h"
#include "checkout/ui/changeframe.h"
#include "checkout/ui/paymentkeys.h"
#include "checkout/ui/satis.h"
#include "checkout/ui/satis_constants.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/screens.h"

#include <QLineEdit>
#include <QTimer>

namespace {

using checkout::ui::kPurchaseModeCaption;
using checkout::ui::kPurchaseScreen;

const QString kPurchaseModeQuestion = QStringLiteral("  ALIŞ FATURASI MODU SEÇİLSİNMİ  ?  ");
const QString kCancelPurchaseCaption = QStringLiteral("ALIŞ İPTAL");
constexpr int kHoldTickMs = 1000;
constexpr int kHoldTicks = 4;

}  // namespace

void satis::connectPurchaseMode()
{
    sayamaybasla = new QLineEdit(QStringLiteral("0"), this);
    sayamaybasla->setObjectName(QStringLiteral("sayamaybasla"));
    sayamaybasla->hide();
    sayamaybaslazamnal = new QTimer(this);
    sayamaybaslazamnal->setObjectName(QStringLiteral("sayamaybaslazamnal"));
    sayamaybaslazamnal->setInterval(kHoldTickMs);
    connect(sayamaybaslazamnal, &QTimer::timeout, this,
            [this] { sayamaybasla->setText(QString::number(sayamaybasla->text().toInt() + 1)); });
    connect(sayamaybasla, &QLineEdit::textChanged, this, [this](const QString &count) {
        if (count.toInt() != kHoldTicks)
            return;
        sayamaybaslazamnal->stop();
        sayamaybasla->setText(QStringLiteral("0"));
        AskPurchaseMode();
    });
    connect(lkontor, &CandyButton::pressed, sayamaybaslazamnal, qOverload<>(&QTimer::start));
    connect(lkontor, &CandyButton::released, this, [this] {
        sayamaybasla->setText(QStringLiteral("0"));
        sayamaybaslazamnal->stop();
    });
}

void satis::AskPurchaseMode()
{
    // The button still held must not print a label when it is let go.
    lkontor->setDown(false);
    // The lines become a purchase invoice: who may not open that screen is
    // told so before scanning a single line.
    if (!screens::permitted(kPurchaseScreen, this)) {
        focusBarcode();
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, QString(), kPurchaseModeQuestion)) {
        focusBarcode();
        return;
    }
    lkontor->setText(kPurchaseModeCaption);
    for (CandyButton *button : {menu, beklet, fiyatgor, kasaac, paraustu, kaydet, nakit, kaydetveyazarkasa})
        button->setEnabled(false);
    paraustuframesi->setPostingAllowed(false);
    m_paymentKeys->restForPurchase();
    satisiptal->setText(kCancelPurchaseCaption);
}

void satis::handOverToPurchase()
{
    QList<accounts::purchases::IncomingLine> lines;
    for (const checkout::SaleLine &line : m_session.lines())
        lines.append({line.barcode, line.name, line.quantity.text(), line.unitPrice.plainText()});
    // Lines the invoice did not take stay where they are.
    if (!checkout::accountScreens().openPurchaseInvoice(lines))
        return;
    // The reset also ends the purchase mode.
    m_session.ResetSaleScreen();
}

// The purchase mode's lines are the purchase invoice of the user who
// scanned them: they go with that user.
void satis::dropPurchaseDraft()
{
    if (lkontor->text() == kPurchaseModeCaption)
        m_session.ResetSaleScreen();
}
