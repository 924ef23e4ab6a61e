#pragma once

#include "checkout/saleline.h"
#include "devices/salesfeed.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

// What the sales screen calls of the order subsystem and the device links.
// Both come with a do-nothing default until their own subsystems install
// the real ones.
namespace checkout {

struct PostedSale;

class OrderScreenPort {
public:
    virtual ~OrderScreenPort() = default;
    // Loads the order screen hidden, which starts the caller-ID device, the
    // phone-number listener and the call-status timer.
    virtual void preloadOrderScreen() {}
    // Captions of the 12 quick-sale pages, and of the 32 keys of the current page.
    virtual QStringList quickKeyPageCaptions() { return {}; }
    virtual QStringList quickKeyCaptions() { return {}; }
    // Shows the order screen and brings it to the front.
    virtual void showOrderScreen() {}
    // Recalls the held sale printed on the ticket with this number.
    virtual void recallHeldSaleByTicket(const QString &ticketNumber) {}
    // Recalls a held sale of the staff member with this display name (the
    // staff quick-switch code of the scale panel).
    virtual void recallHeldSalesOfStaff(const QString &staffName) {}
    // The table-order save after a posting with kitchen lines: keeps the
    // lines as an open order under the next production code and sends the
    // kitchen lines to the kitchen printers.
    virtual void sendToKitchen(const PostedSale &sale) {}
};

// The scale port as the settings describe it.
struct ScalePortSettings {
    QString port;        // port number text, "1" .. "20"
    int baudRate = 0;
    int pollIntervalMs = 300;
};

class DevicesPort {
public:
    virtual ~DevicesPort() = default;
    // Opens the scale port and starts its poll; true only when the port
    // really opened.
    virtual bool openScale(const ScalePortSettings &settings) { return false; }
    // Sends the zero command of the chosen scale model.
    virtual void zeroScale() {}
    // Sends the tare command of the chosen scale model when the port is open.
    virtual void tareScale() {}
    // Two lines and an amount on the pole display, sent after the delay.
    virtual void showOnPoleDisplay(const QString &firstLine, const QString &secondLine, const QString &amount,
                                   int delayMs) {}
    // Hands a line to the sales screen's feed, which sends it while it is
    // connected.
    virtual void sendFeedLine(::devices::SalesFeed &feed, const QString &line) { feed.send(line); }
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

ReceiptPrintPort &receiptPrinter();
void installReceiptPrinter(std::unique_ptr<ReceiptPrintPort> port);

}  // namespace checkout
