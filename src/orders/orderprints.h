#pragma once

#include "checkout/saleline.h"
#include "orders/deliveryorders.h"
#include "orders/heldsales.h"
#include "orders/tablemap.h"
#include "platform/report/printer.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

#include <optional>

class QTimer;

// The order slips printed on the receipt printer from the print scratch
// tables: the held-sale slip, a table's bill and the ticket of a delivery or
// takeaway order.
namespace orders::prints {

inline const QString kHeldSaleSlip = QStringLiteral("bekletme.fr3");
inline const QString kTableBill = QStringLiteral("adisyon.fr3");
inline const QString kOrderTicket = QStringLiteral("siparis.fr3");
// What the slip of a template is called where it did not print: "Bekletme
// fişi", "Adisyon", "Sipariş fişi".
QString slipName(const QString &templateName);

using orders::OrderKind;

// The held sale's lines and its ticket barcode (fisalti8) with the total.
bool fillHeldSaleSlip(QSqlDatabase &printDatabase, const held::HeldSale &sale, const QString &footer,
                      QString *error);

// Marks the table's lines billed and fills the scratch tables with its bill
// (the table number printed one higher than stored). False, with no error,
// for a table without lines.
bool fillTableBill(QSqlDatabase &database, QSqlDatabase &printDatabase, int table, const QString &tableName,
                   const QString &footer, const QTime &now, QString *error);

// The ticket of a waiting delivery or takeaway order (rows of `paket` or
// `gelal` whose masa is the order's key). False, with no error, for an
// order without lines.
bool fillOrderTicket(const QSqlDatabase &database, QSqlDatabase &printDatabase, OrderKind kind, const QString &order,
                     const QString &footer, const QTime &now, QString *error);

// The ticket printed when a delivery or takeaway order is saved on the
// sales screen.
struct SavedOrderTicket {
    QList<checkout::SaleLine> lines;
    Money total;               // the order's grand total
    int receiptsToday = 0;     // fisalti5
    QString footer;
    QTime now;
    Money customerBalance;     // eskiborcu
    QString customerName;      // cariadi
    QString userName;          // mesaj: who took the order
    QString courier;           // fisalti1
    QString receiptNumber;     // fisno
    std::optional<QString> payment;  // fisalti10: the payment kind; none for the discounted list
    QString address;           // teslim
    QString phone;             // hizmetbarkodu
};
bool fillSavedOrderTicket(QSqlDatabase &printDatabase, const SavedOrderTicket &ticket, QString *error);

// Prints a slip from the scratch tables on the receipt printer when its
// timer fires; a new job before that replaces the waiting one.
class SlipPrinter : public QObject {
    Q_OBJECT
public:
    SlipPrinter(const QString &timerName, int delayMs, QObject *parent = nullptr);

    void schedule(const QString &templateName);

    QTimer *const timer;
    // Why the last print did not come out; empty after one that did.
    QString errorString() const { return m_error; }
    // "<slip> yazdırılamadı: <why>", naming the slip of the last print.
    QString failure() const;

signals:
    void printed(report::PrintOutcome outcome);

private:
    QString m_template;
    QString m_error;
};

}  // namespace orders::prints
