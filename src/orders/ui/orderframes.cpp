/*
 * Fits the order frames into widgets handed over by the sales screen and wires their closing
 * signals to one shared `finished` callback. All building happens in the constructor of
 * SalesScreenFrames; afterwards that object keeps just the sale, while the frames stay with their
 * parent widgets. Its reload call forwards to the free function, which reads the order again and
 * ends in a message whether or not that worked.
 */
#include "orders/ui/orderframes.h"

#include "checkout/salesession.h"
#include "core/currentuser.h"
#include "core/db/connection.h"
#include "core/ui/warning.h"
#include "orders/orderreload.h"
#include "orders/ui/deliveryframe.h"
#include "orders/ui/heldsalesframe.h"
#include "orders/ui/tableframe.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLayout>

namespace orders::ui {

namespace {

class SalesScreenFrames : public checkout::ui::OrderFrames {
public:
    SalesScreenFrames(checkout::SaleSession &sale, const checkout::ui::OrderFrameParts &parts) : m_sale(sale)
    {
        // The table and delivery frames take the place of the payment
        // buttons while they show, their captions the place kept for them
        // beside the staff's.
        QWidget *paymentRow = parts.paymentKeys->parentWidget();
        auto *table = new TableFrame(sale, {parts.waiters, parts.paymentButtons, parts.waiterCount}, paymentRow);
        auto *delivery = new DeliveryFrame(
            sale, {parts.couriers, parts.paymentButtons, parts.courierCount, parts.userName}, paymentRow);
        // The span is the number of payment buttons: with 4 of them a frame covers columns 0 to 3
        // of row 0. Both frames get the same cells, so they would overlap if shown together.
        const int replaced = int(parts.paymentButtons.size());
        for (QWidget *frame : std::initializer_list<QWidget *>{table, delivery}) {
            // As tall as the keys it stands in for, whatever its captions.
            frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
            parts.paymentKeys->addWidget(frame, 0, 0, 1, replaced);
        }
        for (QWidget *captions : {table->masabilgisi, delivery->paketbilgisi})
            parts.captionPlace->layout()->addWidget(captions);

        auto *held = new HeldSalesFrame(sale, parts.screen);
        QObject::connect(parts.holdKey, &QAbstractButton::clicked, held, &HeldSalesFrame::open);
        QObject::connect(held, &HeldSalesFrame::closed, parts.screen, parts.finished);
        QObject::connect(table, &TableFrame::done, parts.screen, parts.finished);
        QObject::connect(delivery, &DeliveryFrame::done, parts.screen, parts.finished);
    }

    void reloadChangedOrder(QWidget *teller) override { orders::ui::reloadChangedOrder(m_sale, teller); }

private:
    checkout::SaleSession &m_sale;
};

}  // namespace

void reloadChangedOrder(checkout::SaleSession &sale, QWidget *teller)
{
    // Copied before the reload can replace the order on the sale, because both messages speak of
    // the order as it was.
    const checkout::OrderContext refused = sale.header().order;
    QString error;
    // An empty result is what counts as a failed read here. Connection and user name are fetched
    // inside the lambda, so a repeated attempt takes them afresh.
    const std::optional<orders::Reloaded> reloaded = connection::RepeatIfDead(
        [&] {
            return orders::reloadOrder(sale, {connection::Db(), signin::currentUser().CurrentUserName()}, &error);
        },
        [](const std::optional<orders::Reloaded> &read) { return !read; });
    const QString told = reloaded ? orders::reloadedMessage(refused, *reloaded)
                                  : orders::notReloadedMessage(refused, error);
    modulegeneral::ShowWarning(told, teller);
}

std::unique_ptr<checkout::ui::OrderFrames> OrderFramesMaker::make(checkout::SaleSession &sale,
                                                                  const checkout::ui::OrderFrameParts &parts)
{
    return std::make_unique<SalesScreenFrames>(sale, parts);
}

}  // namespace orders::ui
