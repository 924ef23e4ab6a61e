/*
 * Lists the waiting orders of one kind, delivery or pick-up, and lets the cashier load, cancel or
 * print the chosen one. Refresh reads the orders into m_orders and the grid together, and a row
 * number in the grid serves as the index into that list. Loading and cancelling first read the
 * order's lines again, since another till may have taken or changed it, and pass on the version
 * that came with them. Whatever shows the page has to call Refresh, as the constructor reads
 * nothing.
 */
#include "orders/ui/waitingorders.h"

#include "checkout/salesession.h"
#include "checkout/ui/touchparts.h"
#include "core/currentuser.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/result.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "orders/calllog.h"
#include "orders/orderprints.h"
#include "printing/printjob.h"

#include <QHBoxLayout>
#include <QTime>
#include <QVBoxLayout>

namespace orders::ui {

namespace {


enum Column { Key, Date, Customer, Phone, State, CustomerNo, Address, Directions, Courier, Total, Balance };

// Eleven columns in the order in which rowOf delivers its values. Moving one here means moving it
// there too, or a value lands under the wrong heading.
grid::Columns listColumns()
{
    return {grid::Column(QStringLiteral("masa"), QStringLiteral("no"), grid::ValueKind::Text, 40),
            grid::Column(QStringLiteral("tarih"), QStringLiteral("TARİH"), grid::ValueKind::Date, 95),
            grid::Column(QStringLiteral("musteri"), QStringLiteral("MÜŞTERİ ADI"), grid::ValueKind::Text, 150),
            grid::Column(QStringLiteral("telefon"), QStringLiteral("TELEFON"), grid::ValueKind::Text, 115),
            grid::Column(QStringLiteral("durumu"), QStringLiteral("DURUMU"), grid::ValueKind::Text, 95),
            grid::Column(QStringLiteral("mus_no"), QStringLiteral("MÜŞTERİ NO"), grid::ValueKind::Text, 105),
            grid::Column(QStringLiteral("adres"), QStringLiteral("ADRES"), grid::ValueKind::Text, 150),
            grid::Column(QStringLiteral("adres2"), QStringLiteral("ADREST TARİFİ"), grid::ValueKind::Text, 125),
            grid::Column(QStringLiteral("motorcu"), QStringLiteral("PAKETCİ"), grid::ValueKind::Text, 85),
            grid::Column(QStringLiteral("gercektutar"), QStringLiteral("SİPARİŞ TUTARI"), grid::ValueKind::Money, 125)
                .formatted(QStringLiteral("#,##0.00")),
            grid::Column(QStringLiteral("bakiye"), QStringLiteral("BAKİYE"), grid::ValueKind::Money, 75)
                .formatted(QStringLiteral("#,##0.00"))};
}

// Builds one grid row, by position: the ninth value, the courier, falls under "motorcu". Just the
// date of the order's time is shown, and the two amounts are wrapped so that they keep their own
// type.
QVariantList rowOf(const delivery::WaitingOrder &order)
{
    return {order.key,     order.at.date(),  order.customer,   order.phone,
            order.state,   order.customerNo, order.address,    order.directions,
            order.courier, QVariant::fromValue(order.total), QVariant::fromValue(order.balance)};
}

}  // namespace

// One class serves both pages; the kind picks the object names and the title here and the orders
// read later. The sale and the printer are held by reference and must outlive the page.
WaitingOrdersPage::WaitingOrdersPage(OrderKind kind, checkout::SaleSession &sale, orders::prints::SlipPrinter &tickets,
                                     QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_sale(sale)
    , m_tickets(tickets)
{
    const bool delivery = kind == OrderKind::Delivery;
    setObjectName(delivery ? QStringLiteral("paketsayfasi") : QStringLiteral("gelalsayfasi"));
    const QString gridName = delivery ? QStringLiteral("TDBGrid3") : QStringLiteral("TDBGrid2");
    // The grid name also forms part of the key handed to the list, so the two pages do not share
    // one.
    list = new grid::ui::ListGrid(QStringLiteral("paketservis.") + gridName, listColumns(), this);
    list->setObjectName(gridName);
    list->setTitle(delivery ? QStringLiteral("PAKET SERVİS") : QStringLiteral("GEL AL SERVİS"));

    const namedwidgets::KeyLook look = [] {
        namedwidgets::KeyLook frameKey = checkout::ui::kFrameKey.withPoints(11);
        // The buttons stretch in height to fill the column, while their width stays at the value
        // fixed further down.
        frameKey.growth = QSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        return frameKey;
    }();
    toSale = namedwidgets::touchButton(delivery ? QStringLiteral("pakerhazir") : QStringLiteral("gelgorhazir"),
                                       QStringLiteral("SATŞ EKRANINA AL"), this, look);
    // The object names are easy to mix up: "pakethesapal" belongs to the pick-up page, and the
    // delivery page uses "akethesaal".
    takePayment = namedwidgets::touchButton(delivery ? QStringLiteral("akethesaal") : QStringLiteral("pakethesapal"),
                                            QStringLiteral("HESAP AL"), this, look);
    cancel = namedwidgets::touchButton(delivery ? QStringLiteral("paketiptal") : QStringLiteral("gelaliptal"),
                                       QStringLiteral("İPTAL"), this, look);
    printTicket = namedwidgets::touchButton(delivery ? QStringLiteral("paketyaz") : QStringLiteral("gelalyaz"),
                                            QStringLiteral("ADİSYON YAZ"), this, look);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(list, 1);
    auto *commands = new QVBoxLayout;
    for (CandyButton *button : {toSale, takePayment, cancel, printTicket}) {
        button->setFixedWidth(170);
        commands->addWidget(button);
    }
    row->addLayout(commands);

    // Both buttons load the order the same way; the flag just says whether it is brought up for
    // payment.
    connect(toSale, &QAbstractButton::clicked, this, [this] { load(false); });
    connect(takePayment, &QAbstractButton::clicked, this, [this] { load(true); });
    connect(cancel, &QAbstractButton::clicked, this, &WaitingOrdersPage::cancelChosen);
    connect(printTicket, &QAbstractButton::clicked, this, &WaitingOrdersPage::printChosen);
}

// Reads the waiting orders and replaces both m_orders and the grid rows. They must change together
// and in the same order, because chosenOrder uses the row number as an index.
void WaitingOrdersPage::Refresh()
{
    connection::EnsureOpen();
    QString error;
    const auto orders = delivery::waitingOrders(connection::Db(), m_kind, &error);
    // A failed read gives an empty list, so no outdated orders remain to be chosen.
    m_orders = orders.value_or(QList<delivery::WaitingOrder>());
    QList<QVariantList> rows;
    for (const delivery::WaitingOrder &order : m_orders)
        rows.append(rowOf(order));
    list->model()->setRows(rows);
    // Reported after the grid is filled, so the page is already consistent while the message is
    // open.
    if (!orders)
        modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Bekleyen siparişler okunamadı.")), this);
}

void WaitingOrdersPage::tell(const QString &text)
{
    msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), text);
}

// Gives the order of the current row, or null after telling the user why there is none. The
// pointer leads into m_orders and becomes invalid with the next Refresh, so callers must not use
// it past one.
const delivery::WaitingOrder *WaitingOrdersPage::chosenOrder()
{
    if (m_orders.isEmpty()) {
        tell(delivery::kNoOrders);
        return nullptr;
    }
    const int row = list->currentRow();
    // Guards the index: with 3 orders, rows 0 to 2 are accepted, while -1 for no current row and 3
    // are refused. A row without a key cannot be looked up and is refused as well.
    if (row < 0 || row >= m_orders.size() || m_orders.at(row).key.isEmpty()) {
        tell(delivery::kChooseOrder);
        return nullptr;
    }
    return &m_orders.at(row);
}

// Reads the order's lines as they are now and fills version alongside them. An empty optional
// means the user has already been told, so the callers simply return.
std::optional<QList<tablemap::TableLine>> WaitingOrdersPage::linesStillWaiting(const delivery::WaitingOrder &order,
                                                                             QString *version)
{
    connection::EnsureOpen();
    QString error;
    auto lines = delivery::linesOf(connection::Db(), m_kind, order.key, &error, version);
    // No value is a failed read; an empty list, handled below, is an order that is gone. The two
    // need different messages.
    if (!lines) {
        modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Sipariş okunamadı.")), this);
        return std::nullopt;
    }
    if (lines->isEmpty()) {
        // Taken by another till meanwhile.
        Refresh();
        // From here on the order parameter must not be touched: Refresh has just replaced the list
        // it refers to.
        tell(delivery::kChooseOrder);
        return std::nullopt;
    }
    return lines;
}

// Puts the chosen order on the sale. The checks come first, so a missing choice, a sale in the way
// or an order already gone leaves the current sale as it was.
void WaitingOrdersPage::load(bool forPayment)
{
    const delivery::WaitingOrder *order = chosenOrder();
    if (!order)
        return;
    // Loading replaces the sale on the screen, which must not be lost.
    if (const QString inTheWay = checkout::saleInTheWay(m_sale); !inTheWay.isEmpty()) {
        modulegeneral::ShowWarning(inTheWay, this);
        return;
    }
    QSqlDatabase database = connection::Db();
    QString version;
    const auto lines = linesStillWaiting(*order, &version);
    if (!lines)
        return;
    QString error;
    QString courier;
    bool numeric = false;
    // A key that is a whole number is used to look up a logged call, whose courier is taken over.
    // Key "57" looks up call 57, whereas a key with letters in it skips the lookup and leaves the
    // courier empty.
    if (const int id = order->key.toInt(&numeric); numeric) {
        if (const auto call = calls::call(database, id, &error))
            courier = call->courier;
    }
    // The version travels with the lines, because it belongs to exactly this reading of them.
    delivery::loadOnSale(m_sale, m_kind, *order, *lines, version, courier, forPayment);
    emit orderLoaded();
}

// Deletes the chosen order after a confirmation, working from the lines and the version read
// before the question was asked.
void WaitingOrdersPage::cancelChosen()
{
    const delivery::WaitingOrder *order = chosenOrder();
    if (!order)
        return;
    const QString question = m_kind == OrderKind::Delivery ? QStringLiteral(" PAKET SERVİS SİLİNSİNMİ ? ")
                                                           : QStringLiteral(" GEL AL SİPARİŞİ SİLİNSİNMİ ? ");
    // The lines the cashier cancels are the ones read now: a change another
    // till makes before the answer is refused with the cancel.
    QString version;
    const auto lines = linesStillWaiting(*order, &version);
    if (!lines)
        return;
    QSqlDatabase database = connection::Db();
    // Asked before the confirmation, so the cashier is not made to confirm a cancel that would be
    // turned down anyway.
    if (!modulegeneral::WarnUnlessDone(delivery::mayCancel(*lines), this))
        return;
    if (!msgbox::ask(this, QMessageBox::Question, QStringLiteral(" SİLME ONAYI "), question))
        return;
    const orders::SaveAnswer cancelled = delivery::cancelOrder(database, m_kind, order->key, *lines, version,
                                                               signin::currentUser().CurrentUserName());
    // The list is read again whether or not the cancel went through, since a refusal can mean that
    // the order has changed.
    modulegeneral::WarnUnlessDone(cancelled.result, this);
    Refresh();
}

// Fills the ticket data for the chosen order and then hands the ticket to the printer queue. The
// lines are not read through linesStillWaiting; filling the ticket finds out itself whether any
// are left.
void WaitingOrdersPage::printChosen()
{
    const delivery::WaitingOrder *order = chosenOrder();
    if (!order)
        return;
    printing::PrintDatabase print;
    // Starts with the print database's own error, so a failure to open it is reported by the same
    // branch as a failure to fill the ticket.
    QString error = print.error();
    connection::EnsureOpen();
    // The order of the test matters: the ticket is filled only if the print database is open.
    if (!print.isOpen()
        || !prints::fillOrderTicket(connection::Db(), print.database(), m_kind, order->key,
                                    printing::receiptFooter(), QTime::currentTime(), &error)) {
        // An order without lines was taken by another till: nothing to print.
        if (!error.isEmpty())
            modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Sipariş fişi hazırlanamadı.")), this);
        Refresh();
        return;
    }
    // Scheduled last, once the ticket's data is in place.
    m_tickets.schedule(prints::kOrderTicket);
}

}  // namespace orders::ui
