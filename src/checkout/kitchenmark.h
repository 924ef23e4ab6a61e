#pragma once

#include "core/db/database.h"

#include <QString>

#include <optional>

namespace checkout {

// The kitchen state of an order's lines while a send prints their ticket:
// "YAZDIRILIYOR" and the send's number, which names the owner lock its
// program holds meanwhile (db::WriteOwner, KitchenSend); once the print
// server did not confirm the ticket, "YAZDIRILIYOR ONAYSIZ" and the number.
// Lines left in a mark whose program is gone may or may not have reached
// their kitchen: the waiter is asked about them.
class KitchenMark {
public:
    explicit KitchenMark(qint64 send, bool unconfirmed = false) : m_send(send), m_unconfirmed(unconfirmed) {}

    // The mark a stored state holds; none for any other state.
    static std::optional<KitchenMark> of(const QString &state);
    // Whether a state is one, as heldIn() tells it in SQL.
    static bool isMark(const QString &state);

    qint64 send() const { return m_send; }
    // The print server took the ticket and did not confirm it.
    bool unconfirmed() const { return m_unconfirmed; }
    KitchenMark asUnconfirmed() const { return KitchenMark(m_send, true); }
    QString text() const;

    // SQL over the state column `column`: the condition that it holds a
    // mark, and the mark's send number as text (for db::WriteOwner::gone).
    static db::Bound heldIn(const QString &column);
    static QString sendIn(const QString &column);

    bool operator==(const KitchenMark &other) const = default;

private:
    qint64 m_send = 0;
    bool m_unconfirmed = false;
};

}  // namespace checkout
