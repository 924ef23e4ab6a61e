// The sales screen's label printing. The receipt printer is installed where
// the program is put together.

#include "checkout/labelprint.h"
#include "checkout/ui/satis.h"
#include "checkout/ui/satis_constants.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"

#include <QLineEdit>

namespace {
using checkout::ui::kLabelCaption;
using checkout::ui::kPurchaseModeCaption;

const QString kLabelMessageTitle = QStringLiteral("Dikkat");
}  // namespace

void satis::connectPrinting()
{
    m_labelPrinter = new checkout::LabelPrinter(this);
    connect(m_labelPrinter, &checkout::LabelPrinter::finished, this, &satis::focusBarcode);
    connect(lkontor, &CandyButton::clicked, this, &satis::printLabel);
}

// Prints a label for the line in the line panel; in purchase mode the same
// button hands the lines over instead, so only its label caption prints.
void satis::printLabel()
{
    if (lkontor->text() == kPurchaseModeCaption) {
        handOverToPurchase();
        return;
    }
    if (lkontor->text() != kLabelCaption)
        return;
    const checkout::LabelLine line{urunbarkodu->text(), urunadi->text(), urunagiirligi->text(), urunfiyati->text(),
                                   aciklama->text()};
    const checkout::LabelPrinter::Started started = m_labelPrinter->printLabel(line);
    if (!started.message.isEmpty()) {
        msgbox::show(this, QMessageBox::Information, kLabelMessageTitle, started.message);
        return;
    }
    urunbarkodu->setText(started.code);
    focusBarcode();
}
