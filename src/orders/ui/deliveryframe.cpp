/*
 * Runs the part of the sales screen that takes a delivery or takeaway order. The order itself
 * lives in the sale's header; follow() reads it again on each headerChanged or saleReset signal
 * and sets from it what shows, which courier is marked and whether sending is allowed. Choosing a
 * courier edits that header, and sending stores the order together with its kitchen lines. The
 * sale is reset only after the ticket tables are filled and the kitchen lines printed, because the
 * ticket is read from the sale. done() follows every button's work, and once more when the
 * ticket's print has ended.
 */
#include "orders/ui/deliveryframe.h"

#include "checkout/payment.h"
#include "checkout/salesession.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/result.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "orders/calllog.h"
#include "orders/deliveryorders.h"
#include "orders/orderprints.h"
#include "orders/ui/leftsends.h"
#include "orders/ui/orderframes.h"
#include "orders/ui/tableframe.h"
#include "printing/printjob.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace orders::ui {

using namespace checkout;
using namespace checkout::ui;

namespace {

constexpr int kTicketDelayMs = 400;

// One line whose preparation starts with a capital M is enough: "M2" counts, while "m2" and an
// empty preparation do not. An empty list gives false.
bool sendsToKitchen(const QList<SaleLine> &lines)
{
    return std::any_of(lines.cbegin(), lines.cend(),
                       [](const SaleLine &line) { return line.preparation.startsWith(QLatin1Char('M')); });
}

}  // namespace

DeliveryFrame::DeliveryFrame(SaleSession &sale, const Parts &parts, QWidget *parent)
    : QFrame(parent)
    , tickets(new orders::prints::SlipPrinter(QStringLiteral("siparisfastyaz"), kTicketDelayMs, this))
    , m_sale(sale)
    , m_parts(parts)
{
    setObjectName(QStringLiteral("paketframe"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    paketkaydet = namedwidgets::touchButton(QStringLiteral("paketkaydet"), QStringLiteral("  GÖNDER"), this, kFrameKey);
    paketiptal = namedwidgets::touchButton(QStringLiteral("paketiptal"), QStringLiteral("İPTAL"), this, kFrameKey);
    for (CandyButton *button : {paketkaydet, paketiptal}) {
        setBoldPointSize(button, 12);
        // A minimum width of 0 counts as unset in Qt layouts, so 1 is the smallest value that lets
        // a button shrink below its caption and keeps the two equally wide.
        button->setMinimumWidth(1);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(button, 1);
    }

    // A child of the parent, not of this frame, so that the screen can place it elsewhere. Hiding
    // the frame therefore does not hide it, and follow() has to switch both.
    paketbilgisi = new QWidget(parent);
    paketbilgisi->setObjectName(QStringLiteral("paketbilgisi"));
    auto *captions = new QVBoxLayout(paketbilgisi);
    captions->setContentsMargins(0, 0, 4, 0);
    captions->setSpacing(0);
    siparisturu = namedLabel(QString(), QStringLiteral("siparisturu"), paketbilgisi);
    paketmusterisi = dataLabel(QString(), QStringLiteral("paketmusterisi"), paketbilgisi);
    kuryesec = namedLabel(QStringLiteral("KURYE SEÇ"), QStringLiteral("kuryesec"), paketbilgisi);
    for (QLabel *label : {siparisturu, paketmusterisi, kuryesec}) {
        setBoldPointSize(label, kOrderCaptionPoints);
        captions->addWidget(label);
    }
    paketbilgisi->hide();
    hide();

    connect(paketkaydet, &QAbstractButton::clicked, this, &DeliveryFrame::save);
    connect(paketiptal, &QAbstractButton::clicked, this, &DeliveryFrame::dropEdits);
    // The index is captured by value and is the position in m_parts.couriers, so that list must
    // keep its order for as long as the frame lives.
    for (int i = 0; i < m_parts.couriers.size(); ++i)
        connect(m_parts.couriers[i], &QAbstractButton::clicked, this, [this, i] { chooseCourier(i); });
    connect(tickets, &orders::prints::SlipPrinter::printed, this, [this](report::PrintOutcome outcome) {
        if (outcome != report::PrintOutcome::Printed)
            modulegeneral::ShowWarning(
                QStringLiteral("Sipariş fişi yazdırılamadı; sipariş kaydedildi.\n") + tickets->errorString(), this);
        emit done();
    });
    connect(&sale, &SaleSession::headerChanged, this, &DeliveryFrame::follow);
    connect(&sale, &SaleSession::saleReset, this, &DeliveryFrame::follow);
    // The signals report later changes only, so the state the sale already has is taken over here.
    follow();
}

// The frame shows while an order is being taken; its captions, the couriers
// and whether the order may be sent follow the sale.
void DeliveryFrame::follow()
{
    const OrderContext &order = m_sale.header().order;
    const std::optional<orders::OrderKind> kind = orders::delivery::kindOf(order);
    const bool shown = orders::delivery::isBeingTaken(order);
    setVisible(shown);
    paketbilgisi->setVisible(shown);
    for (CandyButton *button : m_parts.paymentButtons)
        button->setVisible(!orderFrameShows(order));
    // A takeaway order has no courier.
    const bool takeaway = kind == orders::OrderKind::Takeaway && !order.ActiveOrder.isEmpty();
    // Unlike `takeaway`, this also asks that the order is being taken, so no courier stays marked
    // once the frame is hidden.
    const bool delivery = shown && kind == orders::OrderKind::Delivery;
    for (CandyButton *button : m_parts.couriers) {
        // A button without text stands for no courier and stays hidden. The chosen courier is
        // found by comparing the button's text with AssignedStaff, so the text must be exactly the
        // stored name.
        button->setVisible(!button->text().isEmpty() && !takeaway);
        paintStaffButton(button, delivery && button->text() == order.AssignedStaff);
    }
    // The lines below read *kind, which must hold a value: isBeingTaken() may be true only for an
    // order whose kind kindOf() can tell.
    if (!shown)
        return;
    siparisturu->setText(orders::delivery::captionOf(*kind));
    kuryesec->setVisible(delivery);
    // A long name ends with "…" in its place; the whole name shows as the
    // label's tip.
    paketmusterisi->setText(order.OrderCustomerName);
    paketmusterisi->setToolTip(order.OrderCustomerName);
    // A screen that passes no courierCount function counts as having 0 couriers.
    const int couriers = m_parts.courierCount ? m_parts.courierCount() : 0;
    paketkaydet->setEnabled(orders::delivery::canSave(order, couriers));
}

// Puts the button's text on the order as its courier. With a numbered order, such as ActiveOrder
// "1042", the courier is also written to call 1042 at once; text that is no whole number leaves
// `ok` false and only the header changes until the order is saved.
void DeliveryFrame::chooseCourier(int index)
{
    const QString courier = m_parts.couriers[index]->text();
    SaleHeader header = m_sale.header();
    bool ok = false;
    const int call = header.order.ActiveOrder.trimmed().toInt(&ok);
    if (ok) {
        connection::EnsureOpen();
        QSqlDatabase database = connection::Db();
        const core::Result written = orders::calls::setCourier(database, call, courier);
        modulegeneral::WarnUnlessDone(written, this);
    }
    header.order.AssignedStaff = courier;
    m_sale.setHeader(header);
    emit done();
}

// Saved, the order's ticket is filled at once and printed after the save has
// returned; its kitchen lines go out as a counter kitchen order.
void DeliveryFrame::save()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // The order and its kitchen lines are given the same moment, so their times cannot differ.
    const QDateTime now = QDateTime::currentDateTime();
    // Its kitchen lines are stored marked with the order, after the question
    // about sends cut off: a program ending at any later moment leaves them
    // to be asked about.
    std::optional<orders::CounterSend> kitchen;
    if (sendsToKitchen(m_sale.lines())) {
        settleLeftSends(this);
        // An empty optional means there are no kitchen lines: the store step in the save then
        // answers true without writing, and nothing is printed for the kitchen.
        kitchen.emplace(database);
    }
    const orders::OrderSave kitchenSave = orders::orderSaveOf(m_sale, now);
    const orders::delivery::SaveAnswer saved = orders::delivery::saveOrder(
        database, orders::delivery::saveOf(m_sale, m_parts.userName ? m_parts.userName() : QString(), now),
        [&kitchen, &kitchenSave](db::WriteBatch &batch) { return !kitchen || kitchen->store(batch, kitchenSave); });
    // Tested before the result, since this case ends with the order loaded again and not with the
    // result's message.
    if (saved.changedElsewhere) {
        reloadChangedOrder(m_sale, this);
        emit done();
        return;
    }
    // On a failure the sale is not reset, so the order stays on the screen and can be sent again.
    if (!modulegeneral::WarnUnlessDone(saved.result, this)) {
        emit done();
        return;
    }
    // The ticket's tables are filled before the reset, while the sale still holds the order. The
    // kitchen's message is only kept here and shown after the reset.
    const bool ticketReady = fillTicket();
    const QString kitchenTold = kitchen ? kitchen->print().result.message() : QString();
    m_sale.ResetSaleScreen();
    // The ticket prints once the kitchen's trouble, if any, has been read.
    if (!kitchenTold.isEmpty())
        modulegeneral::ShowWarning(kitchenTold, this);
    // Without filled tables nothing is scheduled; fillTicket() has already told why.
    if (ticketReady)
        tickets->schedule(orders::prints::kOrderTicket);
    emit done();
}

bool DeliveryFrame::fillTicket()
{
    const SaleHeader &header = m_sale.header();
    orders::prints::SavedOrderTicket ticket;
    ticket.lines = m_sale.lines();
    ticket.total = m_sale.totals().net;
    ticket.receiptsToday = m_sale.todaysReceiptCount();
    ticket.footer = printing::receiptFooter();
    ticket.now = QTime::currentTime();
    // A balance that cannot be read as money goes on the ticket as Money(), and does not stop it.
    ticket.customerBalance = Money::parse(header.order.OrderCustomerBalance).value_or(Money());
    ticket.customerName = header.order.OrderCustomerName;
    ticket.userName = m_parts.userName ? m_parts.userName() : QString();
    ticket.courier = header.order.AssignedStaff;
    ticket.receiptNumber = QString::number(m_sale.receiptNumber());
    // When the payment tab names no kind, the ticket keeps the payment it was created with.
    const QString payment = paymentKindOf(header.paymentTab);
    if (!payment.isEmpty())
        ticket.payment = payment;
    ticket.address = header.customerAddress;
    ticket.phone = header.customerPhone;
    printing::PrintDatabase print;
    QString error = print.error();
    // The fill is tried only on an open database. `error` already holds the opening's reason, so
    // the warning has a text whichever of the two steps fails.
    if (!print.isOpen() || !orders::prints::fillSavedOrderTicket(print.database(), ticket, &error)) {
        modulegeneral::WarnUnlessDone(
            core::Result::failed(error, QStringLiteral("Sipariş fişi hazırlanamadı; sipariş kaydedildi.")), this);
        return false;
    }
    return true;
}

// Only the screen is reset. Nothing is written, so a courier that chooseCourier() has stored on
// the call stays there.
void DeliveryFrame::dropEdits()
{
    m_sale.ResetSaleScreen();
    emit done();
}

}  // namespace orders::ui
