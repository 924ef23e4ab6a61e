#pragma once

#include "checkout/saleline.h"
#include "core/result.h"
#include "orders/calllog.h"
#include "orders/tablemap.h"
#include "orders/tableorders.h"
#include "platform/money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

namespace checkout {
class SaleSession;
}

namespace orders {

// Delivery and takeaway orders: the table their lines are kept in.
enum class OrderKind { Delivery, Takeaway };

}  // namespace orders

// Delivery ("PAKET SERVİS") and takeaway ("GEL AL") orders: prepared on the
// sales screen from a logged call, saved as waiting lines in `paket` or
// `gelal` under the call's id, listed on the order screen, loaded back to be
// changed or paid, or cancelled.
namespace orders::delivery {

// The state of every waiting line.
inline const QString kWaiting = QStringLiteral("BEKLEME");

// Messages of the waiting lists.
inline const QString kChooseOrder = QStringLiteral("Listeden bir sipariş seçin");
inline const QString kNoOrders = QStringLiteral("Listede  sipariş bulunmamaktadır");
inline const QString kOtherOrderOnSale =
    QStringLiteral("Satış ekranında başka bir sipariş var. Önce onu gönderin, ödeyin ya da ondan vazgeçin.");

QString tableOf(OrderKind kind);      // "paket" or "gelal"
QString saleKindOf(OrderKind kind);   // the sale kind: "PAKET" or "GEL AL"
QString callKindOf(OrderKind kind);   // what the call notes: "PAKET" or "GEL AL"
QString captionOf(OrderKind kind);    // the frame's caption: "PAKET SERVİS" or "GEL AL"

// The kind of the order on the sale; empty for any other sale.
std::optional<OrderKind> kindOf(const checkout::OrderContext &order);
// A delivery or takeaway order is being taken on the sale: the delivery
// frame shows, the payment keys do not.
bool isBeingTaken(const checkout::OrderContext &order);
// A delivery goes out only with a courier when there are several couriers;
// a takeaway order needs none.
bool canSave(const checkout::OrderContext &order, int couriers);

// ---------------------------------------------------------------- from a call

// A call holds at most one waiting order: the one it holds.
struct CallOrder {
    OrderKind kind = OrderKind::Delivery;
    QString key;       // masa: the call's id
    QString customer;  // musteri
};
// The waiting order of the call, in either table; false with the reason
// when it could not be read.
bool waitingOrderOf(const QSqlDatabase &database, int callId, std::optional<CallOrder> *found, QString *error);
// What the cashier is told when a call already has its waiting order:
// the order named, and what was not done.
QString alreadyWaitingMessage(const CallOrder &order, const QString &notDone);
inline const QString kNoSecondOrder = QStringLiteral("Yeni sipariş açılmadı");
inline const QString kLinesNotSaved = QStringLiteral("Ekrandaki satırlar kaydedilmedi");

// "PAKET SERVİS HAZIRLA" / "GEL AL HAZIRLA": the call's caller, number,
// address and courier become the order on the sale; the lines already on
// the sale stay and become part of it. The call notes the kind. Refused
// while another order is on the sale (kOtherOrderOnSale), and for a call
// that already has its waiting order (naming it).
core::Result prepareFromCall(checkout::SaleSession &sale, QSqlDatabase &database, OrderKind kind,
                             const calls::Call &call);

// ---------------------------------------------------------------- saving

struct Save {
    OrderKind kind = OrderKind::Delivery;
    OrderSave sale;           // lines, order, total, the receipt number box
    QString userName;         // garson: who took the order
    QString customerAddress;  // adres
};

// "  GÖNDER" on the sales screen.
Save saveOf(const checkout::SaleSession &sale, const QString &userName, const QDateTime &at);

inline const QString kOrderGone = QStringLiteral("Bu sipariş başka bir kasada ödendi ya da iptal edildi; kaydedilmedi. "
                                                 "Ekrandaki siparişten vazgeçin.");

// Refused with kOrderGone when a reloaded order was paid or cancelled
// meanwhile; refused as changed elsewhere (changedElsewhere set) when
// another till changed it since it was loaded; refused naming the order the
// call has (waiting) when a new order's call already has its waiting order;
// failed (rolled back) with kSaveFailed, or with kSaveMayBeStored where its
// commit was sent and no answer came. Nothing is written unless done.
struct SaveAnswer {
    core::Result result = core::Result::done();
    std::optional<CallOrder> waiting;
    bool changedElsewhere = false;
};

// In one transaction: a reloaded order's stored lines are replaced while
// they are as this till loaded them, every line is stored as waiting, and
// the call goes to "İŞLEMDE". A new order is stored only while its call has
// no waiting order: two tills (or two sends on one) saving orders of one
// call queue on its row, and the late one is refused. `alsoStore` queues
// what the same transaction stores with it (its kitchen send); false fails
// the save.
SaveAnswer saveOrder(QSqlDatabase &database, const Save &save,
                     const std::function<bool(db::WriteBatch &)> &alsoStore = {});

// ---------------------------------------------------------------- waiting lists

struct WaitingOrder {
    QString key;         // masa: the call's id
    QString customer;    // musteri
    QString phone;       // telefon
    Money balance;       // bakiye
    QDateTime at;        // tarih
    Money total;         // gercektutar
    // From the call.
    QString state;       // durumu
    QString customerNo;  // mus_no
    QString address;     // adres
    QString directions;  // adres2
    QString courier;     // motorcu
};

// One entry per waiting order; lines that differ in customer, telephone,
// balance, time or total make entries of their own.
std::optional<QList<WaitingOrder>> waitingOrders(const QSqlDatabase &database, OrderKind kind, QString *error);

// The order's lines as stored; *version gets what the till loaded of them.
std::optional<QList<tablemap::TableLine>> linesOf(const QSqlDatabase &database, OrderKind kind, const QString &key,
                                                 QString *error, QString *version = nullptr);

// "SATŞ EKRANINA AL" (for payment: "HESAP AL"): the order replaces the sale,
// its lines as stored, with the version loaded; its call's courier becomes
// the chosen staff.
void loadOnSale(checkout::SaleSession &sale, OrderKind kind, const WaitingOrder &order,
                const QList<tablemap::TableLine> &lines, const QString &version, const QString &callCourier,
                bool forPayment);

// A waiting order's stored lines on the sale: every one is a line the
// kitchen has had.
QList<checkout::SaleLine> servedLinesOf(const QList<tablemap::TableLine> &stored);

inline const QString kCancelFailed = QStringLiteral("SİPARİŞ İPTAL EDİLEMEDİ. Sipariş olduğu gibi duruyor, yeniden deneyin.");
inline const QString kCancelledGone = QStringLiteral("Bu sipariş başka bir kasada ödendi ya da iptal edildi.");

// Whether the signed-in user may cancel the order of these stored lines:
// each is a removal of what was served (checkout::mayDrop).
core::Result mayCancel(const QList<tablemap::TableLine> &stored);

// "İPTAL": the order's lines, as this till read them (linesOf, with their
// version), go in one transaction with the removal row of each, while they
// are as read: refused as changed elsewhere (changedElsewhere set) when
// another till changed them since, with kCancelledGone when they are gone,
// and without flag 6 (mayCancel). The call keeps its state.
orders::SaveAnswer cancelOrder(QSqlDatabase &database, OrderKind kind, const QString &key,
                               const QList<tablemap::TableLine> &stored, const QString &version,
                               const QString &userName);

}  // namespace orders::delivery
