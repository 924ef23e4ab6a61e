#include "accounts/customerpayments.h"

#include "accounts/customerledger.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::payments {

namespace {

constexpr int kTextLength = 50;
constexpr int kPaymentNameLength = 100;

const QString kJournalPayment = QStringLiteral("  Müşteriniz ödeme yaptı");
const QString kJournalCashGiven = QStringLiteral(" Nakit Verildi ");
const QString kCashPrefix = QStringLiteral("KASA ");
const QString kCardPrefix = QStringLiteral("POS KASA ");
const QString kBalancePattern = QStringLiteral("###,###,##0.00");

std::optional<Money> cachedBalance(QSqlDatabase &database, int customerNo, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT COALESCE(toplamborcu, 0) FROM musteriler WHERE no = ?"), {customerNo})
        || !query.next()) {
        if (error)
            *error = query.lastError().text().isEmpty() ? QStringLiteral("Müşteri bulunamadı.")
                                                        : query.lastError().text();
        return std::nullopt;
    }
    return Money::fromStored(query.value(0).toDouble());
}

// One movement: the customer's row held, its cached balance read, the
// rows written and the cache moved, then committed.
Booked book(QSqlDatabase &database, const Payer &payer, const ledger::Row &row, const cash::JournalRow &journal,
            const std::optional<std::pair<cash::Book, cash::BookRow>> &bookRow, const ledger::CacheChange &change,
            const QString &message)
{
    Booked booked;
    db::Transaction transaction(database);
    if (!transaction.isActive()) {
        booked.outcome = cash::Outcome::failed(database.lastError().text());
        return booked;
    }
    QString error;
    bool found = false;
    std::optional<Money> before;
    const bool written = ledger::lockCustomer(database, payer.no, &found, &error)
                         && (before = cachedBalance(database, payer.no, &error))
                         && ledger::appendRows(database, {row}, &error)
                         && cash::appendJournalRow(database, journal, &error)
                         && (!bookRow || cash::appendBookRow(database, bookRow->first, bookRow->second, &error))
                         && ledger::adjustCache(database, payer.no, change, &error);
    booked.outcome = cash::finishBooking(database, transaction, written, error, message);
    if (before) {
        booked.balanceBefore = *before;
        booked.balanceAfter = *before + change.balance;
    }
    return booked;
}

}  // namespace

const QStringList &methodTexts()
{
    static const QStringList texts{QStringLiteral("PEŞİN"), QStringLiteral("KREDİ KARTI")};
    return texts;
}

std::optional<Money> paymentAmount(const QString &typed)
{
    return Money::parse(typed);
}

Booked takePayment(QSqlDatabase &database, const Payer &payer, const Movement &payment)
{
    const bool card = payment.method == Method::Card;
    ledger::Row row;
    row.at = payment.at;
    row.customerCode = QString::number(payer.no);
    row.customerName = payer.firstName.left(kPaymentNameLength) + QLatin1Char(' ')
                       + payer.surname.left(kPaymentNameLength);
    row.kind = (ledger::kind::Payment + payment.note).left(kTextLength);
    row.credit = payment.amount;
    row.reference = card ? ledger::reference::CardPayment : ledger::reference::CashPayment;

    cash::JournalRow journal;
    journal.at = payment.at;
    journal.text = (card ? kCardPrefix : kCashPrefix) + payer.firstName + QLatin1Char(' ') + payer.surname
                   + kJournalPayment;
    journal.in = payment.amount;
    journal.user = payment.user;

    cash::BookRow bookRow;
    bookRow.at = payment.at;
    bookRow.kind = card ? cash::kind::CustomerCard : cash::kind::CustomerCash;
    bookRow.in = payment.amount;
    bookRow.user = payment.user;
    bookRow.reference = cash::reference::Manual;
    bookRow.note = payment.note;

    return book(database, payer, row, journal, std::make_pair(card ? cash::Book::Card : cash::Book::Cash, bookRow),
                {-payment.amount, Money(), payment.amount}, kPaymentDone);
}

Booked giveCash(QSqlDatabase &database, const Payer &payer, const Movement &given)
{
    const QString name = payer.firstName + QLatin1Char(' ') + payer.surname;
    ledger::Row row;
    row.at = given.at;
    row.customerCode = QString::number(payer.no);
    row.customerName = name.left(kTextLength);
    row.kind = ledger::kind::CashGiven + (given.note.isEmpty() ? QStringLiteral(" ") : given.note);
    row.debit = given.amount;
    row.reference = ledger::reference::CashGiven;

    cash::JournalRow journal;
    journal.at = given.at;
    journal.text = kCashPrefix + name + kJournalCashGiven;
    journal.out = given.amount;
    journal.user = given.user;

    return book(database, payer, row, journal, std::nullopt, {given.amount, given.amount, Money()}, kCashGiven);
}

report::DataTable receiptData(const Payer &payer, const Movement &payment, const Booked &booked)
{
    report::DataTable table;
    table.columns = {QStringLiteral("tutar"),    QStringLiteral("geneltoplam"), QStringLiteral("saat"),
                     QStringLiteral("eskiborcu"), QStringLiteral("sonborcu"),   QStringLiteral("cariadi"),
                     QStringLiteral("mesaj"),     QStringLiteral("fisalti1")};
    table.rows.append({booked.balanceBefore.toDouble(), payment.amount.toDouble(),
                       trtext::formatTime(payment.at.time()),
                       trtext::formatScaled(booked.balanceBefore.kurus(), 2, kBalancePattern),
                       trtext::formatScaled(booked.balanceAfter.kurus(), 2, kBalancePattern),
                       payer.firstName + QLatin1Char(' ') + payer.surname, payment.user, payment.note});
    return table;
}

}  // namespace accounts::payments
