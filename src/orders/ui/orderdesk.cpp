/*
 * Gives the sales screen its ways to orders: the order screen, the recall of held sales and the
 * kitchen part of a posting. Both recalls share recall(), which takes a sale out of the database
 * and hands it to the function that puts it on the session. They differ in that one adds to the
 * current sale and the other replaces it, so only the latter first asks whether a sale is in the
 * way. kitchenSend() returns an object that the posting calls twice, to store and then to print.
 */
#include "orders/ui/orderdesk.h"

#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "core/db/connection.h"
#include "core/result.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "orders/heldsales.h"
#include "orders/tableorders.h"
#include "orders/ui/leftsends.h"
#include "orders/ui/paketservis.h"

#include <QApplication>

#include <functional>

namespace orders::ui {

namespace {

const QString kRecallFailed = QStringLiteral("Bekleyen satış ekrana alınamadı; yeniden deneyin.");

// This code has no widget of its own, so messages belong to whichever window is active; with none
// active, Qt gives null.
void warn(const QString &text)
{
    modulegeneral::ShowWarning(text, QApplication::activeWindow());
}

// Takes a held sale out and puts it on the sale; a failure is told, and
// so is finding none where `whenNone` says it.
void recall(const std::function<std::optional<held::HeldSale>(QSqlDatabase &, QString *)> &take,
            const std::function<void(const held::HeldSale &)> &putOnSale, const QString &whenNone = {})
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // Stays empty when the search worked and found nothing, which is how that case is told apart
    // from a failure.
    QString error;
    if (const std::optional<held::HeldSale> sale = take(database, &error))
        putOnSale(*sale);
    else if (!error.isEmpty())
        modulegeneral::WarnUnlessDone(core::Result::failed(error, kRecallFailed), QApplication::activeWindow());
    else if (!whenNone.isEmpty())
        warn(whenNone);
}

}  // namespace

OrderDesk::OrderDesk(checkout::SaleSession &sale) : m_sale(sale) {}

// Loaded hidden, the order screen takes calls from its phone feeds.
void OrderDesk::preloadOrderScreen()
{
    screens::get<paketservis>().startPhoneFeeds();
}

void OrderDesk::settleKitchenSends()
{
    settleLeftSends(QApplication::activeWindow());
}

void OrderDesk::showOrderScreen()
{
    paketservis &screen = screens::get<paketservis>();
    // Started here as well, so that showing the screen does not depend on preloadOrderScreen()
    // having run.
    screen.startPhoneFeeds();
    screen.showOnTop();
}

// Spaces around the number are ignored: " 152 " looks for key 152. Text that is no whole number,
// such as "15a", gets the same answer as a number with no held sale, without asking the database.
void OrderDesk::recallHeldSaleByTicket(const QString &ticketNumber)
{
    const QString noneHeld = QStringLiteral("Bu fiş numarasıyla bekleyen satış yok: %1").arg(ticketNumber.trimmed());
    bool ok = false;
    const int key = ticketNumber.trimmed().toInt(&ok);
    if (!ok) {
        warn(noneHeld);
        return;
    }
    recall([key](QSqlDatabase &database, QString *error) { return held::take(database, key, error); },
           [this](const held::HeldSale &sale) { held::addToSale(m_sale, sale); }, noneHeld);
}

void OrderDesk::recallHeldSalesOfStaff(const QString &staffName)
{
    if (const QString inTheWay = checkout::saleInTheWay(m_sale); !inTheWay.isEmpty()) {
        warn(inTheWay);
        return;
    }
    // No text for finding none is passed, so a staff member without a held sale gets no message.
    // Capturing staffName by reference is enough, since recall() calls the function before it
    // returns.
    recall([&staffName](QSqlDatabase &database, QString *error) { return held::takeOfStaff(database, staffName, error); },
           [this](const held::HeldSale &sale) { held::replaceSale(m_sale, sale); });
}

namespace {

// A posting's kitchen lines as a counter kitchen order of the posting's own
// transaction.
class PostedSend : public checkout::PostingKitchenSend {
public:
    explicit PostedSend(QSqlDatabase database) : m_send(database) {}

    bool store(db::WriteBatch &batch, const checkout::PostedSale &sale, QString *) override
    {
        // Writes into the posting's own batch, and the answer says whether that worked.
        return m_send.store(batch, orderSaveOf(sale));
    }

    // Takes no sale: it prints what store() put into m_send, so both calls must go to the same
    // object, store() first.
    void print() override
    {
        const QString told = m_send.print().result.message();
        if (!told.isEmpty())
            warn(told);
    }

private:
    CounterSend m_send;
};

}  // namespace

std::shared_ptr<checkout::PostingKitchenSend> OrderDesk::kitchenSend()
{
    // A new object for each posting, because its CounterSend carries one order from store() to
    // print().
    return std::make_shared<PostedSend>(connection::Db());
}

}  // namespace orders::ui
