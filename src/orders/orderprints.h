#pragma once

#include "orders/heldsales.h"
#include "orders/tablemap.h"
#include "platform/report/printer.h"

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTime>

class QTimer;

// The order slips printed on the receipt printer from the print scratch
// tables: the held-sale slip, a table's bill and the ticket of a delivery or
// takeaway order.
namespace orders::prints {

inline const QString kHeldSaleSlip = QStringLiteral("bekletme.fr3");
inline const QString kTableBill = QStringLiteral("adisyon.fr3");
inline const QString kOrderTicket = QStringLiteral("siparis.fr3");

// Delivery and takeaway orders: the table their lines are kept in.
enum class OrderKind { Delivery, Takeaway };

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

// Prints a slip from the scratch tables on the receipt printer when its
// timer fires; a new job before that replaces the waiting one.
class SlipPrinter : public QObject {
    Q_OBJECT
public:
    SlipPrinter(const QString &timerName, int delayMs, QObject *parent = nullptr);

    void schedule(const QString &templateName);

    QTimer *const timer;

signals:
    void printed(report::PrintOutcome outcome);

private:
    QString m_template;
};

}  // namespace orders::prints
