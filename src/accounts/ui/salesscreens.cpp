/*
 * Opens the account windows for the checkout, handing the calls on to the windows' own open(). The
 * state kept between calls is m_pickerListener, which carries the closing callback and is replaced
 * at each opening of the picker.
 */
#include "accounts/ui/salesscreens.h"

#include "accounts/customerpicker.h"
#include "accounts/ui/alisyeni.h"
#include "accounts/ui/musterihesbi.h"
#include "accounts/ui/musterilistesi.h"

namespace accounts::ui {

SalesAccountScreens::~SalesAccountScreens()
{
    delete m_pickerListener.data();
}

void SalesAccountScreens::openCustomerPicker(bool modal, const std::function<void()> &closed)
{
    musterilistesi &picker = musterilistesi::open(picker::mode::Sale, modal);
    // Only the latest opening is told of the closing.
    delete m_pickerListener.data();
    // Being a child of the picker, it dies with that window; the QPointer then turns null, and a
    // later delete does nothing.
    m_pickerListener = new QObject(&picker);
    QObject::connect(&picker, &musterilistesi::closed, m_pickerListener.data(), closed);
}

void SalesAccountScreens::openSplitPaymentCustomerPicker()
{
    musterilistesi::open(picker::mode::SplitPayment, true);
}

void SalesAccountScreens::openCustomerList()
{
    musterihesbi::open();
}

bool SalesAccountScreens::openPurchaseInvoice(const QList<purchases::IncomingLine> &lines)
{
    alisyeni *invoice = alisyeni::open();
    if (invoice)
        invoice->takeIncomingLines(lines);
    return invoice;
}

}  // namespace accounts::ui
