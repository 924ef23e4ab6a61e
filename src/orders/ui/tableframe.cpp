/*
 * Keeps the table part of the sales screen in step with the sale and carries out its four order
 * actions. The sale's header is the shared state: its signals lead to follow, which shows or hides
 * the frame, its captions and the payment buttons. Choosing a waiter or taking the bill just
 * writes a changed header back, while sending and cancelling go to the database. A finished action
 * resets, reloads or re-marks the sale and then emits done; a refused one returns early and leaves
 * the order on the screen.
 */
#include "orders/ui/tableframe.h"

#include "checkout/auditlog.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "orders/deliveryorders.h"
#include "orders/tablemap.h"
#include "orders/tableorders.h"
#include "orders/ui/leftsends.h"
#include "orders/ui/orderframes.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>

namespace orders::ui {

using namespace checkout;
using namespace checkout::ui;

namespace {


// True for a table order whose bill is not yet being taken. With ActiveTable "12" and TableLoaded
// false it holds; once takeBill sets TableLoaded it fails, and a table of blanks fails too because
// the name is trimmed first.
bool tableOnSale(const OrderContext &order)
{
    return order.SaleKind == kTableSaleKind && !order.ActiveTable.trimmed().isEmpty() && !order.TableLoaded;
}

}  // namespace

// Wider than the frame's own condition: during a delivery order the payment buttons stay hidden
// although this frame is hidden as well.
bool orderFrameShows(const OrderContext &order)
{
    return tableOnSale(order) || orders::delivery::isBeingTaken(order);
}

// The sale is held by reference and must outlive the frame, whereas the parts are copied. The
// captions are made as a child of the parent, not of the frame, so hiding the frame does not hide
// them and follow has to switch both.
TableFrame::TableFrame(SaleSession &sale, const Parts &parts, QWidget *parent)
    : QFrame(parent)
    , m_sale(sale)
    , m_parts(parts)
{
    setObjectName(QStringLiteral("masaframe"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    masakaydet = namedwidgets::touchButton(QStringLiteral("masakaydet"), QStringLiteral("  GÖNDER"), this, kFrameKey);
    masaiptal = namedwidgets::touchButton(QStringLiteral("masaiptal"), QStringLiteral("VAZGEÇ"), this, kFrameKey);
    masakapat = namedwidgets::touchButton(QStringLiteral("masakapat"), QStringLiteral("MASA\nİPTAL"), this, kFrameKey);
    masahesapal = namedwidgets::touchButton(QStringLiteral("masahesapal"), QStringLiteral("HESAP\nAL"), this,
                                            kFrameKey);
    for (CandyButton *button : {masakaydet, masaiptal, masakapat, masahesapal}) {
        QFont font = button->font();
        font.setPointSize(10);
        button->setFont(font);
        // A minimum width of 1 with equal stretch lets the four buttons share the row evenly,
        // whatever the length of their captions.
        button->setMinimumWidth(1);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        row->addWidget(button, 1);
    }

    // The order's captions stand beside the waiter buttons.
    masabilgisi = new QWidget(parent);
    masabilgisi->setObjectName(QStringLiteral("masabilgisi"));
    auto *captions = new QVBoxLayout(masabilgisi);
    captions->setContentsMargins(0, 0, 4, 0);
    captions->setSpacing(0);
    siparisturu2 = new QLabel(kTableSaleKind, masabilgisi);
    siparisturu2->setObjectName(QStringLiteral("siparisturu2"));
    masanumarasiyazi = dataLabel(QString(), QStringLiteral("masanumarasiyazi"), masabilgisi);
    auto *waiterCaption = new QLabel(QStringLiteral("GARSON  SEÇ"), masabilgisi);
    for (QLabel *label : {siparisturu2, masanumarasiyazi, waiterCaption}) {
        setBoldPointSize(label, kOrderCaptionPoints);
        captions->addWidget(label);
    }
    masabilgisi->hide();
    hide();

    connect(masakaydet, &QAbstractButton::clicked, this, &TableFrame::send);
    connect(masaiptal, &QAbstractButton::clicked, this, &TableFrame::dropEdits);
    connect(masakapat, &QAbstractButton::clicked, this, &TableFrame::cancelTable);
    connect(masahesapal, &QAbstractButton::clicked, this, &TableFrame::takeBill);
    for (int i = 0; i < m_parts.waiters.size(); ++i)
        connect(m_parts.waiters[i], &QAbstractButton::clicked, this, [this, i] { chooseWaiter(i); });
    connect(&sale, &SaleSession::headerChanged, this, &TableFrame::follow);
    connect(&sale, &SaleSession::saleReset, this, &TableFrame::follow);
    // The sale may already hold a table when the frame is built, so the first state is taken here
    // without waiting for a signal.
    follow();
}

// The frame shows while a table is on the sale; the table's name, the
// chosen waiter and whether the order may be sent follow the sale.
void TableFrame::follow()
{
    const OrderContext &order = m_sale.header().order;
    const bool shown = tableOnSale(order);
    setVisible(shown);
    masabilgisi->setVisible(shown);
    for (CandyButton *button : m_parts.paymentButtons)
        button->setVisible(!orderFrameShows(order));
    // Runs before the early return, so the waiter marks are right even while no table is on the
    // sale.
    showWaiters();
    if (!shown)
        return;
    // The header changes for many reasons; the caption is worked out again just when the table
    // itself differs from the one last shown.
    if (order.ActiveTable != m_shownTable) {
        m_shownTable = order.ActiveTable;
        masanumarasiyazi->setText(orders::tablemap::tableLabel(order.ActiveTable.toInt()));
    }
    // With several waiters the order goes out only under one of them.
    const int waiters = m_parts.waiterCount ? m_parts.waiterCount() : 0;
    // With 3 waiters and none chosen the button is off; with 1 waiter, or with no counter given
    // (taken as 0), it is on at once.
    masakaydet->setEnabled(!(waiters > 1 && order.AssignedStaff.isEmpty()));
}

// Marks the button whose caption equals the assigned name. The test for an empty name keeps a
// button without a caption from being marked when nobody is chosen.
void TableFrame::showWaiters()
{
    const QString chosen = m_sale.header().order.AssignedStaff;
    for (CandyButton *button : m_parts.waiters)
        paintStaffButton(button, !chosen.isEmpty() && button->text() == chosen);
}

// The caption of the button is what gets stored as the waiter, and showWaiters compares against
// the same text, so captions must be staff names and differ from one another.
void TableFrame::chooseWaiter(int index)
{
    SaleHeader header = m_sale.header();
    header.order.AssignedStaff = m_parts.waiters[index]->text();
    m_sale.setHeader(header);
    masakaydet->setEnabled(true);
    emit done();
}

// Sends the order on the screen and sorts the answer into changed elsewhere, refused, or saved.
// The order is captured once with its time, so a repeated attempt sends the same content even if
// the screen has moved on.
void TableFrame::send()
{
    const orders::OrderSave save = orders::orderSaveOf(m_sale, QDateTime::currentDateTime());
    const auto sendOnce = [&save] {
        return connection::RepeatIfDead(
            [&save] {
                // Fetched inside the attempt, so a repeated run asks for the connection again
                // instead of keeping the one from the run before.
                QSqlDatabase database = connection::Db();
                return orders::sendOrder(database, save);
            },
            [](const orders::SendAnswer &result) { return result.save.mayRepeat(); });
    };
    orders::SendAnswer sent = sendOnce();
    // A send another program left on this table is asked about first; the
    // others once this one is done.
    if (sent.save.result.message() == checkout::tablerows::kSendLeft) {
        settleLeftSends(this);
        sent = sendOnce();
    }
    // Runs on each way out below, after done has been emitted where it is. It holds the answer by
    // reference and therefore sees the second one if the send was repeated.
    const auto settleOthers = qScopeGuard([this, &sent] {
        if (sent.leftSends)
            settleLeftSends(this);
    });
    // A failed save keeps the order on the screen; one refused as changed
    // elsewhere shows the table as it now is, with what this till changed
    // still to send; a table the posting closed has nothing to send.
    if (sent.save.changedElsewhere) {
        reloadChangedOrder(m_sale, this);
        emit done();
        return;
    }
    if (sent.save.result.wasRefused()) {
        if (!sent.save.result.message().isEmpty())
            modulegeneral::ShowWarning(sent.save.result.message(), this);
        // Leaves without done, so the order stays as it was and can be sent again.
        return;
    }
    if (!sent.result().message().isEmpty())
        modulegeneral::ShowWarning(sent.result().message(), this);
    // The save alone decides this: an order that was stored leaves the screen even if a warning
    // about the rest of the send was shown just before.
    if (sent.save.result.ok())
        m_sale.ResetSaleScreen();
    emit done();
}

// Abandons what is on the screen without writing anything to the database.
void TableFrame::dropEdits()
{
    m_sale.ResetSaleScreen();
    emit done();
}

void TableFrame::cancelTable()
{
    // A send cut off over its lines is asked about before they go.
    settleLeftSends(this);
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const orders::SaveAnswer cancelled =
        orders::cancelTable(database, m_sale.header().order, m_sale.lines(),
                            audit::contextOf(m_sale, signin::currentUser().CurrentUserName()));
    // Three outcomes: a table changed elsewhere is reloaded, a cancelled one clears the screen,
    // and a failure is reported and returns without done, with the sale untouched.
    if (cancelled.changedElsewhere)
        reloadChangedOrder(m_sale, this);
    else if (modulegeneral::WarnUnlessDone(cancelled.result, this))
        m_sale.ResetSaleScreen();
    else
        return;
    emit done();
}

// Writes nothing to the database. Setting TableLoaded makes tableOnSale false, so follow hides the
// frame and gives the payment buttons back. Both fields go in with one setHeader, so no listener
// sees the header half changed.
void TableFrame::takeBill()
{
    SaleHeader header = m_sale.header();
    header.customerName = kWalkInCustomerName;
    header.order.TableLoaded = true;
    m_sale.setHeader(header);
    emit done();
}

}  // namespace orders::ui
