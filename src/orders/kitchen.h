#pragma once

#include "checkout/tablerows.h"
#include "core/db/database.h"
#include "core/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace db {
class WriteOwner;
}

// Kitchen printing: the lines of an order that wait for a kitchen go to that
// kitchen's printer as one ticket per kitchen.
namespace orders::kitchen {

inline constexpr int kKitchens = 5;

// Kitchen states of an order line (`masalar.durum`; a ready-made line has
// "HAZIR ÜRÜN") and the preparation place of a ready-made line
// (`masalar.hazirlanis`).
inline const QString kWaiting = QStringLiteral("HAZIRLANIYOR");
using checkout::tablerows::kSent;
inline const QString kReadyPlace = QStringLiteral("HAZIR");

// "MUTFAK 1" … "MUTFAK 5": the preparation value that routes a line to kitchen n.
QString kitchenName(int kitchen);
// "mutfak1.fr3" … "mutfak5.fr3"; the ticket's data set is `masalar`.
QString ticketTemplate(int kitchen);
// The printer of kitchen n: settings key MUTFAKn.
QString printerOf(int kitchen);

struct Failure {
    int kitchen = 0;
    QString printer;
    QString reason;
};

struct PrintAnswer {
    // Done when every waiting ticket printed; else failed, telling the
    // waiter which kitchen failed and that its lines wait to be sent again.
    core::Result result = core::Result::done();
    QList<int> printed;        // kitchens that got their ticket, in order
    QList<Failure> failures;   // kitchens whose ticket did not print
};

// A send's lines while their tickets print: kBeingPrinted and the send's
// number, whose owner lock the printing program holds (db::WriteOwner). A
// line left in it by a program that ended may or may not have reached its
// kitchen.
using checkout::tablerows::isBeingPrinted;
using checkout::tablerows::kBeingPrinted;

// The read of the order's lines that wait for kitchens 1 to 5 (`masa` the
// order's number), every column, kitchen by kitchen: for the send's batch,
// so that the tickets print what the send stored.
db::Bound waitingRead(const db::Dialect &dialect, const QString &order);

// The mark of those same lines as being printed by the send (`mark` its
// state), in the send's own transaction right after waitingRead(): no till
// that reads the order afterwards sends them again, and a send cut off
// leaves them marked for the waiter to settle.
db::Bound markPrinting(const QString &order, const QString &mark);

// What a send read of its kitchen lines in its transaction and how it
// marked them.
struct SentLines {
    QList<QVariantList> lines;  // as their tickets print them (waitingRead())
    QString order;              // masa
    QString mark;               // durum while they print
    // A counter kitchen order keeps no rows once its tickets are out: a
    // ticket that fails has no lines to put back, and the kitchen is told
    // by hand.
    bool kept = true;
};

// The owner of one send while its tickets print: a lock of this program
// (db::WriteOwner) under a number of its own, which names its lines' mark.
// It goes, as the program's end lets it go, when the send ends.
class SendOwner {
public:
    explicit SendOwner(QSqlDatabase database);
    ~SendOwner();
    SendOwner(const SendOwner &) = delete;
    SendOwner &operator=(const SendOwner &) = delete;

    // False when no lock could be taken.
    bool take();
    QString mark() const;

private:
    QSqlDatabase m_database;
    qint64 m_number = 0;
    std::unique_ptr<db::WriteOwner> m_owner;
};

// Prints, for kitchens 1 to 5 in turn, the lines the send read and marked
// on the kitchen's printer, and settles that kitchen's lines as soon as its
// ticket is handed over: sent when it printed, back to waiting when it did
// not (so that sending the order again prints them; a counter order's go).
// Where they cannot be settled they stay marked for a later send to ask
// about; where another till closed them meanwhile the waiter is told to
// tell the kitchen by hand. A print server that cannot be reached fails
// the kitchens after it without asking it again.
PrintAnswer printWaiting(QSqlDatabase &database, const SentLines &sent);

// The lines of a send that was cut off while they printed: the program
// that printed them ended (or let them go without settling them).
struct LeftSend {
    QString order;      // masa
    QString mark;       // their durum
    QString orderName;  // the table's caption or the counter order's number
    bool kept = true;   // a table's rows, which stay; a counter order's go
    struct Line {
        QString kitchen;
        QString name;
        QString quantity;
    };
    QList<Line> lines;
};

// Every send cut off, order by order; empty with *error when the database
// did not answer.
std::optional<QList<LeftSend>> leftSends(QSqlDatabase &database, QString *error);

// What the waiter is asked about a send cut off: which lines of which order
// may not have reached which kitchen, and whether to send them again.
QString leftSendQuestion(const LeftSend &left);

// "EVET": the lines are sent again under a send of this program, when they
// are still as they were left (another till that settled them first wins:
// nothing printed, nothing said).
PrintAnswer sendAgain(QSqlDatabase &database, const LeftSend &left);
// "HAYIR": the kitchen has them; a counter order's rows go.
core::Result markReached(QSqlDatabase &database, const LeftSend &left);

}  // namespace orders::kitchen
