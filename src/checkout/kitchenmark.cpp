/*
 * Turns a kitchen mark into its stored text and back, and builds the SQL that finds marks and
 * extracts their send number. All of it rests on the same two prefixes, trailing spaces included.
 */
#include "checkout/kitchenmark.h"

namespace checkout {

namespace {

const QString kPrinting = QStringLiteral("YAZDIRILIYOR ");
const QString kUnconfirmed = QStringLiteral("ONAYSIZ ");

}  // namespace

std::optional<KitchenMark> KitchenMark::of(const QString &state)
{
    if (!state.startsWith(kPrinting))
        return std::nullopt;
    QString number = state.mid(kPrinting.size());
    const bool unconfirmed = number.startsWith(kUnconfirmed);
    if (unconfirmed)
        number = number.mid(kUnconfirmed.size());
    bool ok = false;
    const qint64 send = number.toLongLong(&ok);
    // A prefix without a positive number gives no mark here, though isMark() still answers true
    // for it.
    if (!ok || send <= 0)
        return std::nullopt;
    return KitchenMark(send, unconfirmed);
}

bool KitchenMark::isMark(const QString &state)
{
    return state.startsWith(kPrinting);
}

QString KitchenMark::text() const
{
    return kPrinting + (m_unconfirmed ? kUnconfirmed : QString()) + QString::number(m_send);
}

db::Bound KitchenMark::heldIn(const QString &column)
{
    return {column + QStringLiteral(" LIKE ?"), {kPrinting + QLatin1Char('%')}};
}

// SUBSTR counts from 1, so the 13-character prefix makes it start at 14; REPLACE then drops the
// second word where there is one.
QString KitchenMark::sendIn(const QString &column)
{
    // The words are the program's own, never input.
    return QStringLiteral("REPLACE(SUBSTR(%1, %2), '%3', '')").arg(column).arg(kPrinting.size() + 1).arg(kUnconfirmed);
}

}  // namespace checkout
