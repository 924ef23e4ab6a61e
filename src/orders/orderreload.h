#pragma once

#include "checkout/lineedits.h"
#include "checkout/saleline.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace checkout {
class SaleSession;
}

// An open order that another till changed after this till loaded it (a
// table of the map, a waiting delivery or takeaway order): its write was
// refused, and the order goes back on the sale as it is stored now, with
// what this till changed on top.
namespace orders {

// What this till changed on the order it loaded and has not stored: lines
// typed here, and stored lines it edited or removed.
struct OwnChanges {
    struct Edit {
        checkout::SaleLine loaded;              // as the till loaded it
        std::optional<checkout::SaleLine> now;  // as the till left it; empty: removed
    };
    QList<checkout::SaleLine> typed;
    QList<Edit> edits;
};
OwnChanges ownChangesOf(const QList<checkout::SaleLine> &lines, const checkout::OrderContext &order);

// How the order went back on the sale.
struct Reloaded {
    int typed = 0;       // lines typed here, on top and not yet sent
    // Edits of stored lines made again on the fresh lines, each with what
    // the rule of a line the kitchen has had made of it.
    QStringList kept;
    // Edits not made again, each with why: the other till changed or
    // removed the line as well, or the rule refused it on the fresh line.
    QStringList lost;
    QString movedTo;     // a table whose lines another till moved or merged: the table it loaded instead
    // A table whose lines are on no table any more; where the till had
    // nothing of its own on it the sale is cleared (`cleared`), else the
    // free table is on the sale with what it typed.
    bool tableEmptied = false;
    bool cleared = false;
    // A table whose lines are on no table any more and that holds another
    // guest's order now: the sale is left as it was.
    bool tableTaken = false;
    bool orderGone = false;     // a delivery or takeaway order paid or cancelled: the sale is left as it was
};

// Loads the sale's order afresh from its stored rows, this till's own
// changes on top: its typed lines first and unsent, its edits of stored
// lines made again, by `editor`, through the one rule of a line's change
// (checkout::editLine) against the fresh line, where the other till left
// that line as it was loaded but for its kitchen state. A table whose lines
// went to another table is followed there; one that holds another guest's
// order now is not loaded. Empty, with the reason, when the order could not
// be read.
std::optional<Reloaded> reloadOrder(checkout::SaleSession &sale, const checkout::Editor &editor, QString *error);

// What the cashier is told about the refused write and the reload: the
// table or order, the lines kept and lost, where the table went.
QString reloadedMessage(const checkout::OrderContext &refused, const Reloaded &reloaded);
// The same when the order could not be read again.
QString notReloadedMessage(const checkout::OrderContext &refused, const QString &error);

}  // namespace orders
