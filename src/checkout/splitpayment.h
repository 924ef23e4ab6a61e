#pragma once

#include "platform/money.h"

#include <QString>

// A sale paid in up to three parts (cash, card, a customer's account),
// typed on a number pad, with a change calculator for the cash handed over.
// The rules of the split-payment screen without its widgets; the sale is
// posted by the sales screen's one posting.
namespace checkout::split {

inline const QString kAmountFirst = QStringLiteral(" ÖNCE MİKTAR GİRİNİZ ");
inline const QString kAboveTotal = QStringLiteral(" TOPLAMDAN DAHA FAZLA TAHSİLAT ALAMAZSINIZ ");

inline const QString kCashKind = QStringLiteral("PEŞİN");
inline const QString kCardKind = QStringLiteral("POS");
inline const QString kAccountKind = QStringLiteral("VERESİYE");
inline const QString kCashAndCard = QStringLiteral("PEŞİN + POS");
inline const QString kCashAndAccount = QStringLiteral("PEŞİN + VERESİYE");
inline const QString kCardAndAccount = QStringLiteral("POS + VERESİYE");
inline const QString kAllThree = QStringLiteral("PEŞİN + POS + VERESİYE");

struct Parts {
    Money cash;
    Money card;
    Money account;
    Money sum() const { return cash + card + account; }
    bool operator==(const Parts &) const = default;
};

// The payment kind of the receipt and its lines: the parts that are not 0
// joined; a single part is booked as what it is.
QString paymentKind(const Parts &parts);

// The customer of the account part (`musteriler.no`; 0 for none).
struct Customer {
    int no = 0;
    QString name;
    QString address;
    QString phone;
};

enum class Part { Cash, Card, Account };

enum class AddOutcome {
    NeedsAmount,     // nothing typed: " ÖNCE MİKTAR GİRİNİZ "
    NotAnAmount,     // what was typed does not read: typedRefusal() says why
    Added,
    AboveTotal,      // the part went back to 0: " TOPLAMDAN DAHA FAZLA TAHSİLAT ALAMAZSINIZ "
    ChooseCustomer,  // the account part took the amount: the customer picker follows
};

class SplitPayment {
public:
    explicit SplitPayment(Money total = {});

    Money total() const { return m_total; }
    const Parts &parts() const { return m_parts; }
    Money remaining() const { return m_total - m_parts.sum(); }
    // Only a sale paid to the last kuruş is posted as split.
    bool complete() const { return remaining().isZero(); }

    // The amount being typed (`miktar`), as typed.
    QString typed() const { return m_typed; }
    void setTyped(const QString &text) { m_typed = text; }
    // Why the typed text is no amount to add; empty when it reads.
    QString typedRefusal() const;
    // Digits and ",", "SİL", "1/2", "1/3", "1/4" and "TÜMÜ" (the remaining
    // amount, whole or shared).
    void pressPad(const QString &caption);

    AddOutcome add(Part part);
    // An account part cleared also forgets its customer.
    void clear(Part part);

    const Customer &customer() const { return m_customer; }
    void setCustomer(const Customer &customer) { m_customer = customer; }

    // The change calculator: a banknote replaces the amount handed over, or
    // is added to it with `addNotes` ("+"); "V" takes the typed amount.
    Money given() const { return m_given; }
    Money change() const { return m_given - m_total; }
    void pressNote(Money note, bool addNotes);
    // NeedsAmount, NotAnAmount, or Added when the typed amount was taken.
    AddOutcome takeTypedAsGiven();
    void clearGiven() { m_given = {}; }

private:
    Money &part(Part which);

    Money m_total;
    Parts m_parts;
    QString m_typed;
    Customer m_customer;
    Money m_given;
};

}  // namespace checkout::split
