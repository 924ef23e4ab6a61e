#pragma once

#include "orders/deliveryorders.h"

#include <QList>
#include <optional>
#include <QWidget>

class CandyButton;

namespace checkout {
class SaleSession;
}
namespace grid::ui {
class ListGrid;
}
namespace orders::prints {
class SlipPrinter;
}

namespace orders::ui {

// A page of the order screen listing the waiting delivery ("PAKET SERVİS")
// or takeaway ("GEL AL SERVİS") orders: one loads back onto the sales screen
// to be changed ("SATŞ EKRANINA AL") or paid ("HESAP AL"), is cancelled
// ("İPTAL"), or has its ticket printed ("ADİSYON YAZ").
class WaitingOrdersPage : public QWidget {
    Q_OBJECT
public:
    // `tickets` is the order screen's slip printer, shared with table bills.
    WaitingOrdersPage(OrderKind kind, checkout::SaleSession &sale, orders::prints::SlipPrinter &tickets,
                      QWidget *parent);

    // RefreshDeliveryList / RefreshTakeawayList.
    void Refresh();
    const QList<delivery::WaitingOrder> &orders() const { return m_orders; }

    grid::ui::ListGrid *list = nullptr;  // TDBGrid3 or TDBGrid2
    CandyButton *toSale = nullptr;       // pakerhazir / gelgorhazir
    CandyButton *takePayment = nullptr;  // akethesaal / pakethesapal
    CandyButton *cancel = nullptr;       // paketiptal / gelaliptal
    CandyButton *printTicket = nullptr;  // paketyaz / gelalyaz

signals:
    // An order went onto the sales screen.
    void orderLoaded();

private:
    // The chosen order; nothing, after telling the user, when there is none.
    const delivery::WaitingOrder *chosenOrder();
    // The chosen order's lines as they stand now, with their version;
    // nothing, after telling the user, when they cannot be read or the
    // order is gone.
    std::optional<QList<tablemap::TableLine>> linesStillWaiting(const delivery::WaitingOrder &order, QString *version);
    void load(bool forPayment);
    void cancelChosen();
    void printChosen();
    void tell(const QString &text);

    OrderKind m_kind;
    checkout::SaleSession &m_sale;
    orders::prints::SlipPrinter &m_tickets;
    QList<delivery::WaitingOrder> m_orders;
};

}  // namespace orders::ui
