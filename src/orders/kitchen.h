#pragma once

#include "checkout/kitchenmark.h"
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
class WriteBatch;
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

using checkout::KitchenMark;

// The read of the order's lines that wait for kitchens 1 to 5 (`masa` the
// order's number), every column, kitchen by kitchen: for the send's batch,
// so that the tickets print what the send stored.
db::Bound waitingRead(const db::Dialect &dialect, const QString &order);

// The mark of those same lines as being printed by the send, in the send's
// own transaction right after waitingRead(): no till that reads the order
// afterwards sends them again, and a send cut off leaves them marked for
// the waiter to settle.
db::Bound markPrinting(const QString &order, const KitchenMark &mark);

// The owner of one send while its tickets print: a lock of this program
// (db::WriteOwner) under a number of its own, which names its lines' mark.
// It goes with the statement that settles them, or as the program's end
// lets it go.
class SendOwner {
public:
    explicit SendOwner(QSqlDatabase database);
    ~SendOwner();
    SendOwner(const SendOwner &) = delete;
    SendOwner &operator=(const SendOwner &) = delete;

    // Taken in the send's own batch, before its mark: on the server with
    // the batch's next message (which fails while another program holds the
    // number), on SQLite at once (false when no lock could be taken).
    bool take(db::WriteBatch &batch);
    // Let go with the batch that settles the send's lines; released() once
    // that batch went through (else it goes as the owner ends).
    bool release(db::WriteBatch &batch);
    void released();
    KitchenMark mark() const;

private:
    QSqlDatabase m_database;
    qint64 m_number = 0;
    std::unique_ptr<db::WriteOwner> m_owner;
};

// What a send read of its kitchen lines in its transaction and how it
// marked them.
struct SentLines {
    QList<QVariantList> lines;  // as their tickets print them (waitingRead())
    QString order;              // masa
    KitchenMark mark{0};        // durum while they print
    // A counter kitchen order keeps no rows once its tickets are out: a
    // ticket that fails has no lines to put back, and the kitchen is told
    // by hand.
    bool kept = true;
};

// Prints, for kitchens 1 to 5 in turn, the lines the send read and marked
// on the kitchen's printer, then settles them all in one statement, which
// lets the send's owner go: sent where the ticket printed, back to waiting
// where it did not (so that sending the order again prints them; a counter
// order's go), marked unconfirmed where the print server took it and did
// not confirm it. Where they cannot be settled they stay marked for a later
// send to ask about, kitchen by kitchen; where another till closed them
// meanwhile the waiter is told to tell the kitchen by hand. A print server
// that cannot be reached fails the kitchens after it without asking it
// again.
PrintAnswer printWaiting(QSqlDatabase &database, const SentLines &sent, SendOwner &owner);

// The lines of one kitchen of a send that was cut off while they printed
// (the program that printed them ended, or let them go without settling
// them), or whose ticket the print server did not confirm.
struct LeftSend {
    QString order;      // masa
    KitchenMark mark{0};  // their durum
    int kitchen = 0;
    QString orderName;  // the table's caption or the counter order's number
    bool kept = true;   // a table's rows, which stay; a counter order's go
    struct Line {
        QString name;
        QString quantity;
    };
    QList<Line> lines;
};

// Every send cut off, order by order, kitchen by kitchen; empty with
// *error when the database did not answer.
std::optional<QList<LeftSend>> leftSends(QSqlDatabase &database, QString *error);

// What the waiter is asked about one kitchen of a send cut off: which lines
// of which order may not have reached it and why, and whether to send them
// again.
QString leftSendQuestion(const LeftSend &left);

// "EVET": the lines are sent again under a send of this program, when they
// are still as they were left (another till that settled them first wins:
// nothing printed, nothing said).
PrintAnswer sendAgain(QSqlDatabase &database, const LeftSend &left);
// "HAYIR": the kitchen has them; a counter order's rows go.
core::Result markReached(QSqlDatabase &database, const LeftSend &left);

}  // namespace orders::kitchen
