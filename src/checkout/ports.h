#pragma once

#include "accounts/purchaseinvoice.h"
#include "checkout/saleline.h"
#include "core/result.h"
#include "devices/poledisplay.h"
#include "devices/salesfeed.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace db {
class WriteBatch;
}

namespace devices {
struct ScaleLinkConfig;
class ScalePanel;
}  // namespace devices

// What the sales screen calls of the order subsystem, the account screens
// and the device links. Each comes with a do-nothing default until its own
// subsystem installs the real one.
namespace checkout {

struct PostedSale;
class SaleSession;

// The kitchen send of a posting with kitchen lines not yet sent: they go
// out as a counter kitchen order under the next production code, stored,
// marked as being printed, in the posting's own transaction, so that a
// program ending at any later moment leaves them to be asked about.
class PostingKitchenSend {
public:
    virtual ~PostingKitchenSend() = default;
    // Queues the posted sale's kitchen lines in the posting's batch, on each
    // attempt of it; false with *error when it cannot.
    virtual bool store(db::WriteBatch &batch, const PostedSale &sale, QString *error) = 0;
    // Once the posting committed: their tickets, and what did not print told.
    virtual void print() = 0;
};

class OrderScreenPort {
public:
    virtual ~OrderScreenPort() = default;
    // Loads the order screen hidden, which starts the caller-ID device, the
    // phone-number listener and the call-status timer.
    virtual void preloadOrderScreen() {}
    // Asks the waiter about kitchen sends that were cut off while their
    // tickets printed, as the sales screen starts.
    virtual void settleKitchenSends() {}
    // Shows the order screen and brings it to the front.
    virtual void showOrderScreen() {}
    // Recalls the held sale printed on the ticket with this number.
    virtual void recallHeldSaleByTicket(const QString &ticketNumber) {}
    // Recalls a held sale of the staff member with this display name (the
    // staff quick-switch code of the scale panel).
    virtual void recallHeldSalesOfStaff(const QString &staffName) {}
    // The kitchen send of a posting with kitchen lines (asked before its
    // transaction begins); none where no order subsystem prints.
    virtual std::shared_ptr<PostingKitchenSend> kitchenSend() { return nullptr; }
};

class DevicesPort {
public:
    virtual ~DevicesPort() = default;
    // Opens the scale port and starts its poll; true only when the port
    // really opened.
    virtual bool openScale(const ::devices::ScaleLinkConfig &config) { return false; }
    // The sales screen's sale and scale panel: the scale's readings go to the
    // panel and its commands to the scale; the pole display's amount and the
    // customer screen follow the sale.
    virtual void attachSalesScreen(SaleSession &sale, ::devices::ScalePanel &panel) {}
    // Sends the zero command of the chosen scale model.
    virtual void zeroScale() {}
    // Sends the after-sale tare of the chosen scale model when the port is open.
    virtual void tareScale() {}
    // The same, sent once the port opens when it is not open yet.
    virtual void tareScaleOnceOpen() {}
    // Two lines on the pole display, sent after the delay; a numeric display
    // shows the sale's grand total.
    virtual void showOnPoleDisplay(const ::devices::pole::Lines &lines, int delayMs) {}
    // Only the second line changes.
    virtual void showSecondLineOnPoleDisplay(const QString &second, int delayMs) {}
    // At sign-in: the customer screen goes to the second monitor when there
    // are exactly two.
    virtual void placeCustomerScreen() {}
    // A product put on the scale panel by a quick key: its picture (a path,
    // or empty) and description on the customer screen, over its slides.
    virtual void showWeighedProduct(const QString &picturePath, const QString &description) {}
    // The register key: hands the sale to the register model of the
    // settings (a file, or an outbox) before it is posted. Done: post, then
    // finishRegisterHandOff; refused (no register, or a model without a
    // hand-off, perhaps with why) or failed: nothing handed over, do not post.
    virtual core::Result handOffToRegister(const SaleSession &sale) { return core::Result::refused({}); }
    // After the posting of a handed-off sale: starts the model's companion
    // program, or takes back what was handed over when the sale was not
    // posted. Done (with what did not start, when a program did not), or
    // failed when what was handed over could not be taken back.
    virtual core::Result finishRegisterHandOff(bool posted) { return core::Result::done(); }
    // Hands a line to the sales screen's feed, which sends it while it is
    // connected.
    virtual void sendFeedLine(::devices::SalesFeed &feed, const QString &line) { feed.send(line); }
};

// The customer and purchase screens the sales screen opens.
class AccountScreensPort {
public:
    virtual ~AccountScreensPort() = default;
    // The customer picker for the sale in progress, in front (modal when
    // the account tab asked for it); `closed` runs when it closes.
    virtual void openCustomerPicker(bool modal, const std::function<void()> &closed) {}
    // The customer picker for the account part of a split payment, modal.
    virtual void openSplitPaymentCustomerPicker() {}
    // The customer list.
    virtual void openCustomerList() {}
    // The purchase invoice screen with the lines of the sales screen's
    // purchase mode; false when it did not open (the user may not).
    virtual bool openPurchaseInvoice(const QList<accounts::purchases::IncomingLine> &lines) { return false; }
};

// A receipt as it was committed, for the print and the devices that follow
// a posting.
struct PostedSale {
    int receiptNumber = 0;
    QDateTime postedAt;
    QList<SaleLine> lines;
    SaleHeader header;
    SaleTotals totals;
    QString userName;
    QString paymentKind;      // odemesi as the receipt header stored it
    // What only the receipt print shows.
    Money given;              // verilen of the change frame; 0 when nothing was given
    Money change;             // paraüstü
    Money paidNow;            // PrintedPayment: paid at once by the account customer of this sale
    QString tableName;        // ActiveTableName of a table order
};

// The receipt print of the print keys, run after the posting committed.
class ReceiptPrintPort {
public:
    virtual ~ReceiptPrintPort() = default;
    virtual void printReceipt(const PostedSale &sale) {}
};

OrderScreenPort &orderScreen();
void installOrderScreen(std::unique_ptr<OrderScreenPort> port);

DevicesPort &devices();
void installDevices(std::unique_ptr<DevicesPort> port);

AccountScreensPort &accountScreens();
void installAccountScreens(std::unique_ptr<AccountScreensPort> port);

ReceiptPrintPort &receiptPrinter();
void installReceiptPrinter(std::unique_ptr<ReceiptPrintPort> port);

}  // namespace checkout
