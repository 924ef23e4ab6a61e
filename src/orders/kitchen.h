#pragma once

#include "core/db/database.h"
#include "core/result.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Kitchen printing: the lines of an order that wait for a kitchen go to that
// kitchen's printer as one ticket per kitchen.
namespace orders::kitchen {

inline constexpr int kKitchens = 5;

// Kitchen states of an order line (`masalar.durum`; a ready-made line has
// "HAZIR ÜRÜN") and the preparation place of a ready-made line
// (`masalar.hazirlanis`).
inline const QString kWaiting = QStringLiteral("HAZIRLANIYOR");
inline const QString kSent = QStringLiteral("HAZIRLANDI");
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

// The read of the order's lines that wait for kitchens 1 to 5 (`masa` the
// order's number), every column and then the row's own place, kitchen by
// kitchen: for the send's batch, so that the tickets print what the send
// stored.
db::Bound waitingRead(const db::Dialect &dialect, const QString &order);

// The mark of those same lines as sent, in the send's own transaction right
// after waitingRead(): a line's sent state is part of the order the send
// commits, so no till that reads the order afterwards sends it again. It
// gives each line's kitchen and its row's place once marked (the server
// stores an updated row at a new place).
db::Bound markSent(const db::Dialect &dialect, const QString &order);

// What a send read of its kitchen lines in its transaction: the lines as
// their tickets print them (waitingRead()) and where each marked one is
// stored now (markSent()).
struct SentLines {
    QList<QVariantList> lines;
    QList<QVariantList> marked;
    // A counter kitchen order keeps no rows once sent: a ticket that fails
    // has no lines to put back, and the kitchen is told by hand.
    bool kept = true;
};

// Prints, for kitchens 1 to 5 in turn, the lines the send read and marked
// on the kitchen's printer. A ticket that does not print puts its lines
// back to waiting, those rows and no others, so that sending the order
// again prints them; where that write fails, or the order kept no rows,
// the waiter is told to tell the kitchen by hand.
PrintAnswer printWaiting(QSqlDatabase &database, const SentLines &sent);

}  // namespace orders::kitchen
