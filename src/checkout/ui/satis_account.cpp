// The sales screen's side of the customer account: the customer picker it
// opens and the account posting the picker starts (`Timer2`).
#include "checkout/ui/satis.h"

#include "checkout/accountsale.h"
#include "checkout/saleposting.h"
#include "checkout/ports.h"
#include "checkout/salesession.h"
#include "checkout/ui/postingentry.h"
#include "core/ui/warning.h"

#include <QPointer>
#include <QTimer>

namespace {

constexpr int kAccountPostingDelayMs = 9;

}  // namespace

void satis::connectAccount()
{
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(kAccountPostingDelayMs);
    connect(Timer2, &QTimer::timeout, this, &satis::postOnAccount);
    accounts::picker::installSaleTarget(std::make_unique<checkout::PickedSale>(m_session, [this] {
        // After the picker has closed.
        Timer2->start();
        focusBarcode();
    }));
    connect(this, &QObject::destroyed, [] { accounts::picker::installSaleTarget(nullptr); });
}

void satis::openCustomerPicker(bool modal)
{
    QPointer<satis> screen(this);
    checkout::accountScreens().openCustomerPicker(modal, [screen, modal] {
        if (!screen)
            return;
        screen->focusBarcode();
        if (!modal)
            return;
        // Closing the account button's picker without a customer brings
        // it back while the sale is still on the account tab.
        QTimer::singleShot(0, screen, &satis::checkAccountTab);
    });
}

void satis::checkAccountTab()
{
    const checkout::SaleHeader &header = m_session.header();
    if (header.paymentTab != checkout::PaymentTab::Account)
        return;
    if (m_session.isEmpty()) {
        checkout::SaleHeader cash = header;
        cash.paymentTab = checkout::PaymentTab::Cash;
        m_session.setHeader(cash);
        modulegeneral::ShowWarning(checkout::kEmptySaleRefusal, this);
        focusBarcode();
        return;
    }
    if (!checkout::hasCustomer(header))
        openCustomerPicker(false);
}

void satis::postOnAccount()
{
    if (m_session.isEmpty()) {
        modulegeneral::ShowWarning(checkout::kEmptySaleRefusal, this);
        focusBarcode();
        return;
    }
    checkout::prepareAccountPosting(m_session);
    m_posting->postSale(false, true);
}
