/*
 * Keeps the cash, card and account parts of one sale in step with its total while amounts are
 * typed. pressPad() builds m_typed, add() reads it as money and books it to a part, and
 * remaining() is worked out afresh from the total and the parts, so no separate balance can drift.
 * The cash handed over lives in m_given and does not touch the parts.
 */
#include "checkout/splitpayment.h"

#include <QStringList>

namespace checkout::split {

namespace {

constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;

}  // namespace

QString paymentKind(const Parts &parts)
{
    QStringList kinds;
    if (!parts.cash.isZero())
        kinds << kCashKind;
    if (!parts.card.isZero())
        kinds << kCardKind;
    if (!parts.account.isZero())
        kinds << kAccountKind;
    return kinds.isEmpty() ? kCashKind : kinds.join(QStringLiteral(" + "));
}

SplitPayment::SplitPayment(Money total) : m_total(total) {}

QString SplitPayment::typedRefusal() const
{
    return Money::refusal(m_typed, kAmountFirst, kNotBelowZero);
}

void SplitPayment::pressPad(const QString &caption)
{
    static const QStringList shares{QStringLiteral("TÜMÜ"), {}, QStringLiteral("1/2"), QStringLiteral("1/3"),
                                    QStringLiteral("1/4")};
    if (caption == QStringLiteral("SİL")) {
        m_typed.clear();
        return;
    }
    // The index doubles as the divisor, hence the blank filler in slot 1: "1/3" sits at 3 and
    // gives scaled(1, 3). Digits are not in the list, give -1 and are appended.
    const qsizetype share = shares.indexOf(caption);
    if (share == 0)
        m_typed = remaining().text();
    else if (share > 1)
        m_typed = remaining().scaled(1, share).text();
    else
        m_typed += caption;
}

Money &SplitPayment::part(Part which)
{
    switch (which) {
    case Part::Card:
        return m_parts.card;
    case Part::Account:
        return m_parts.account;
    case Part::Cash:
        break;
    }
    return m_parts.cash;
}

AddOutcome SplitPayment::add(Part which)
{
    if (m_typed.trimmed().isEmpty())
        return AddOutcome::NeedsAmount;
    const std::optional<Money> amount = Money::parse(m_typed, kNotBelowZero);
    if (!amount)
        return AddOutcome::NotAnAmount;
    part(which) = part(which) + *amount;
    m_typed.clear();
    // The amount is booked before the check, so a refusal empties the whole part: with total 100
    // and card 60, adding 50 leaves -10 and card ends at 0, not 60.
    if (remaining().isNegative()) {
        clear(which);
        return AddOutcome::AboveTotal;
    }
    return which == Part::Account ? AddOutcome::ChooseCustomer : AddOutcome::Added;
}

void SplitPayment::clear(Part which)
{
    part(which) = Money();
    if (which == Part::Account)
        m_customer = {};
}

void SplitPayment::pressNote(Money note, bool addNotes)
{
    m_given = addNotes ? m_given + note : note;
}

AddOutcome SplitPayment::takeTypedAsGiven()
{
    if (m_typed.trimmed().isEmpty())
        return AddOutcome::NeedsAmount;
    const std::optional<Money> amount = Money::parse(m_typed, kNotBelowZero);
    if (!amount)
        return AddOutcome::NotAnAmount;
    m_given = *amount;
    m_typed.clear();
    return AddOutcome::Added;
}

}  // namespace checkout::split
