#pragma once

#include "checkout/ports.h"

namespace checkout {
class SaleSession;
}

namespace orders::ui {

// What the sales screen asks of the order desk: the order screen, the
// held-sale recalls of the barcode box and the scale panel, and the kitchen
// after a posting.
class OrderDesk : public checkout::OrderScreenPort {
public:
    explicit OrderDesk(checkout::SaleSession &sale);

    void preloadOrderScreen() override;
    void settleKitchenSends() override;
    void showOrderScreen() override;
    void recallHeldSaleByTicket(const QString &ticketNumber) override;
    void recallHeldSalesOfStaff(const QString &staffName) override;
    std::shared_ptr<checkout::PostingKitchenSend> kitchenSend() override;

private:
    checkout::SaleSession &m_sale;
};

}  // namespace orders::ui
