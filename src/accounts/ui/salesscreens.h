#pragma once

#include "checkout/ports.h"

#include <QPointer>

class QObject;

// The customer picker, the customer list and the purchase invoice as the
// sales screen opens them; the program installs it in the checkout's port.
namespace accounts::ui {

class SalesAccountScreens : public checkout::AccountScreensPort {
public:
    ~SalesAccountScreens() override;

    void openCustomerPicker(bool modal, const std::function<void()> &closed) override;
    void openSplitPaymentCustomerPicker() override;
    void openCustomerList() override;
    bool openPurchaseInvoice(const QList<purchases::IncomingLine> &lines) override;

private:
    // Holds the connection to the picker's closing of the latest opening.
    QPointer<QObject> m_pickerListener;
};

}  // namespace accounts::ui
