#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// One HTTP POST with an empty body that goes on the wire at most once:
// libcurl sends a request again only on a connection it reused, and this one
// has a fresh connection of its own, closed after the answer. What became of
// it is told by how far it got, so that a request the server may have taken
// is never taken for one that never left.
namespace transfer {
Q_NAMESPACE

enum class Outcome {
    Answered,    // an answer of any status came whole: to its end, or to the cap
    NotReached,  // the request never left: a host that does not resolve, a refused connection, a connection not
                 // made or not secured in time, a certificate not trusted or of another host
    NoAnswer,    // it may have left and no whole answer came back (the deadline, a dropped or reset connection, a
                 // head past the cap, an answer cut off halfway): the server may have taken it
};
Q_ENUM_NS(Outcome)

struct Exchange {
    int deadlineMs = 20000;           // for the whole exchange, the connection included
    qsizetype answerCap = 64 * 1024;  // what an answer may bring, head and body; past it the exchange ends
    QString trustedCertificates;      // a PEM file trusted in place of the system's certificates; empty: the system's
};

struct Answer {
    Outcome outcome = Outcome::NotReached;
    QByteArray body;  // when Answered: the whole body, or as far as the cap
};

// Blocks until the exchange ends: for a thread of its own. `stopped`, asked
// now and then, ends it early.
Answer postOnce(const QByteArray &url, const Exchange &exchange, const std::function<bool()> &stopped = {});

}  // namespace transfer
