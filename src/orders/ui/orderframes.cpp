#include "orders/ui/orderframes.h"

#include "orders/ui/deliveryframe.h"
#include "orders/ui/heldsalesframe.h"
#include "orders/ui/tableframe.h"

#include <QAbstractButton>
#include <QBoxLayout>

namespace orders::ui {

namespace {

class SalesScreenFrames : public checkout::ui::OrderFrames {
public:
    SalesScreenFrames(checkout::SaleSession &sale, const checkout::ui::OrderFrameParts &parts)
    {
        // The table and delivery frames take the place of the payment
        // buttons while they show, their captions that of the staff's.
        QWidget *paymentRow = parts.paymentKeys->parentWidget();
        m_table = new TableFrame(sale, {parts.waiters, parts.paymentButtons, parts.waiterCount}, paymentRow);
        parts.paymentKeys->insertWidget(0, m_table, 4);
        auto *delivery = new DeliveryFrame(
            sale, {parts.couriers, parts.paymentButtons, parts.courierCount, parts.userName}, paymentRow);
        parts.paymentKeys->insertWidget(0, delivery, 4);
        parts.staffRow->insertWidget(0, m_table->masabilgisi);
        parts.staffRow->insertWidget(0, delivery->paketbilgisi);

        auto *held = new HeldSalesFrame(sale, parts.screen);
        QObject::connect(parts.holdKey, &QAbstractButton::clicked, held, &HeldSalesFrame::open);
        QObject::connect(held, &HeldSalesFrame::closed, parts.screen, parts.finished);
        QObject::connect(m_table, &TableFrame::done, parts.screen, parts.finished);
        QObject::connect(delivery, &DeliveryFrame::done, parts.screen, parts.finished);
    }

    void reloadChangedTable(QWidget *teller) override { m_table->reloadChangedTable(teller); }

private:
    TableFrame *m_table = nullptr;
};

}  // namespace

std::unique_ptr<checkout::ui::OrderFrames> OrderFramesMaker::make(checkout::SaleSession &sale,
                                                                  const checkout::ui::OrderFrameParts &parts)
{
    return std::make_unique<SalesScreenFrames>(sale, parts);
}

}  // namespace orders::ui
