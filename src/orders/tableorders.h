#pragma once

#include "checkout/auditlog.h"
#include "checkout/saleline.h"
#include "core/db/database.h"
#include "core/result.h"
#include "orders/kitchen.h"
#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace checkout {
class SaleSession;
struct PostedSale;
}  // namespace checkout
namespace checkout::tablerows {
class LoadedRows;
}
namespace db {
class WriteBatch;
}

// Open orders in `masalar`, one row per line with its kitchen state: the
// tables of the table map. A sale with kitchen lines that is no table sends
// them as a counter kitchen order under a number of its own, whose rows
// are read for its tickets and go in the same transaction.
namespace orders {

// Tables 0 to 244 of the table map.
inline constexpr int kTableCount = 245;
// Where counter kitchen orders start when the counter URETİM KOD holds no
// usable number.
inline constexpr qint64 kFirstCounterOrder = 3000000;

// What one save of an order writes.
struct OrderSave {
    QList<checkout::SaleLine> lines;
    checkout::OrderContext order;
    Money total;            // gercektutar: the order's grand total
    int receiptNumber = 0;  // fisno
    QString customerCode;
    QString customerName;
    QString customerPhone;
    QDateTime at;
};

// How an order's lines are stored: in `masalar`, and in the waiting
// delivery and takeaway tables alike.
struct StoredLines {
    QString table;
    QString order;          // masa
    QString time;           // saat
    QString staff;          // garson
    QString customerName;   // musteri
    QVariant receipt;       // fisno
    QVariant balance;       // bakiye
    std::optional<QString> address;  // adres, in the tables that have it
    // durum and hazirlanis of every line; empty: each line's kitchen state.
    QString state;
    QString place;
};
// Every column of an order line in masalar, in the table's order; the
// waiting delivery and takeaway tables keep the same and adres.
const QStringList &orderLineColumns();

// The statements that append a row per line of the save.
QList<db::Bound> orderLineInserts(const db::Dialect &dialect, const OrderSave &save, const StoredLines &how);

// "GÖNDER" on the sales screen: the receipt number is the last one posted.
OrderSave orderSaveOf(const checkout::SaleSession &sale, const QDateTime &at);
// After a posting with kitchen lines: the posted receipt's number.
OrderSave orderSaveOf(const checkout::PostedSale &sale);

// A sale that is not a table of the map (a counter, delivery or takeaway
// sale) is saved as a counter kitchen order under a fresh number, and never
// over the rows of another order.
bool isCounterOrder(const checkout::OrderContext &order);

// The next counter kitchen order number from URETİM KOD, skipping numbers
// that rows still carry; the counter moves past it at once.
QString takeCounterNumber(const QSqlDatabase &database);

inline const QString kSaveFailed =
    QStringLiteral("SİPARİŞ KAYDEDİLEMEDİ. Hiçbir satır yazılmadı; sipariş ekranda duruyor, yeniden deneyin.");
inline const QString kSaveMayBeStored = QStringLiteral(
    "SİPARİŞ KAYDEDİLMİŞ OLABİLİR: veritabanı bağlantısı sipariş onaylanırken koptu. Yeniden göndermeden önce "
    "siparişi yeniden açıp bakın; satırlar oradaysa ekrandaki siparişten vazgeçin.");

// The failure of an order's write: kSaveMayBeStored alone (the driver's
// text to the log) where its commit was sent and no answer came,
// kSaveFailed otherwise.
core::Result orderSaveFailure(const db::WriteBatch &batch, const QString &error = {});
inline const QString kCancelFailed = QStringLiteral("MASA İPTAL EDİLEMEDİ. Masa olduğu gibi duruyor, yeniden deneyin.");

// Refused with nothing to say when the posting closed the table (ActiveTable
// "-1"); refused with kChangedElsewhere, and changedElsewhere set, when
// another till changed the table since it was loaded; failed (rolled back)
// with nothing written.
struct SaveAnswer {
    core::Result result = core::Result::done();
    QString order;  // the masa the rows went under
    bool changedElsewhere = false;
    bool mayHaveCommitted = false;  // failed once its commit was sent: it may be stored
    bool mayRepeat() const { return result.hasFailed() && !mayHaveCommitted; }
};

// Queues the lock and the read of the rows the order was loaded from in the
// batch and sends them; false when the database did not answer. Rows that
// changed since make *refusal the refusal as changed elsewhere (with
// *changedElsewhere set), or, with none left, `goneRefusal` where one is
// given; a table whose lines a kitchen send has makes it that send's
// refusal; else *refusal is left as it was.
bool checkLoadedRows(db::WriteBatch &batch, checkout::tablerows::LoadedRows &loaded, core::Result *refusal,
                     bool *changedElsewhere, const QString &goneRefusal = {});
// The same refusal from the reads the batch sent already.
void refusalOf(const checkout::tablerows::LoadedRows &loaded, core::Result *refusal, bool *changedElsewhere,
               const QString &goneRefusal = {});

// Queues the audit rows of what the till changed on the lines of the order
// it loaded (OrderContext::LineAudits), which go with the order's write.
bool queueLineAudits(db::WriteBatch &batch, const checkout::OrderContext &order);

// Writes the order in one transaction: a reloaded table's stored rows are
// replaced (keeping the time it was first opened) while they are as this
// till loaded them and no kitchen send has lines of them marked, else
// nothing is written; every line gets its kitchen state: ready-made "HAZIR
// ÜRÜN", a line the kitchen already has "HAZIRLANDI", any other
// "HAZIRLANIYOR". The audit rows of what the till changed on the lines it
// loaded (OrderContext::LineAudits) go with it. A counter kitchen order
// keeps no rows.
SaveAnswer saveOrder(QSqlDatabase &database, const OrderSave &save);

struct SendAnswer {
    SaveAnswer save;
    kitchen::PrintAnswer kitchen;  // the tickets, once saved
    // A send that another program left cut off is waiting for the waiter's
    // answer (kitchen::leftSends()): found by the send on its way.
    bool leftSends = false;
    // What the waiter is told: the save's refusal or failure, else the
    // tickets'; its message is empty when all went well.
    const core::Result &result() const { return save.result.ok() ? kitchen.result : save.result; }
};

// Saves the order, marking its waiting kitchen lines as being printed in
// the same transaction, prints them once it is committed and settles them
// in one statement: on the server a send costs two round trips, whatever
// its kitchens.
SendAnswer sendOrder(QSqlDatabase &database, const OrderSave &save);

// A counter kitchen order that another write stores with its own rows: a
// posting with its receipt, a waiting delivery or takeaway order with its
// lines. Its kitchen lines are stored marked as being printed in that
// write's own transaction, so that a program ending at any later moment
// leaves them to be asked about; they print once it committed.
class CounterSend {
public:
    explicit CounterSend(QSqlDatabase database);

    // Queues the order's lines under the next counter number in the batch,
    // its kitchen lines marked under the send's owner lock
    // (kitchen::SendOwner), taken in the batch too; false with the batch's
    // error. Again on each attempt of the write.
    bool store(db::WriteBatch &batch, OrderSave save);
    // Once the write committed: the tickets of what store() marked.
    kitchen::PrintAnswer print();

private:
    QSqlDatabase m_database;
    kitchen::SendOwner m_owner;
    kitchen::SentLines m_sent;
};

// "MASA İPTAL": every line goes to the audit log as a cancelled bill, each
// the kitchen has had with its removal row too (refused without flag 6:
// checkout::mayDrop), with the rows of what the till changed on the lines
// it loaded, and the table's rows are removed, in one transaction, while
// they are as this till loaded them; else nothing changes.
SaveAnswer cancelTable(QSqlDatabase &database, const checkout::OrderContext &order,
                       const QList<checkout::SaleLine> &lines, const checkout::audit::Context &context);

}  // namespace orders
