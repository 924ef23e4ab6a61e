/*
 * Turns typed till amounts into cash-journal rows. Both functions parse and refuse before they
 * open a transaction, so a refusal leaves nothing to undo. They then append their rows, carry the
 * success flag and error text along, and let core::finish commit and word the result.
 */
#include "cash/tillentries.h"

#include "core/db/database.h"


namespace cash::till {

namespace {

const QString kNotANumber = QStringLiteral("Nakit miktarını RAKAM GİRİNİZ");
constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;

}  // namespace

core::Result addCash(QSqlDatabase &database, const CashEntry &entry)
{
    // Only a truly empty box gets this message; a box of spaces goes on to the parser.
    if (entry.amountText.isEmpty())
        return core::Result::refused(QStringLiteral("Nakit miktarınıi giriniz"));
    const std::optional<Money> amount = Money::parse(entry.amountText, kNotBelowZero);
    if (!amount)
        return core::Result::refused(Money::refusal(entry.amountText, kNotANumber, kNotBelowZero));
    const bool adding = entry.move == CashMove::Add;
    QString error;
    db::Transaction transaction(database);
    // The amount fills one column and the other stays zero: 50 taken out is stored as 0 in, 50
    // out.
    const bool written = books::appendJournalRow(database,
                                          {entry.at, QStringLiteral("KASA ") + entry.note, adding ? *amount : Money(),
                                           adding ? Money() : *amount, entry.user},
                                          &error);
    return core::finish(database, transaction, written, error,
                  adding ? QStringLiteral("Kasaya  eklendi") : QStringLiteral("Kasadan çıkartıldı"));
}

core::Result handOver(QSqlDatabase &database, const HandOverEntry &entry)
{
    // An empty box counts as zero, and the hand-over row is still written with that zero.
    const std::optional<Money> left =
        entry.leftText.isEmpty() ? std::optional<Money>(Money()) : Money::parse(entry.leftText, kNotBelowZero);
    if (!left)
        return core::Result::refused(Money::refusal(entry.leftText, kNotANumber, kNotBelowZero));
    // An empty right box declares nothing; a figure that cannot be read
    // exactly is refused, not left out without a word.
    const std::optional<Money> declared = Money::parse(entry.rightText, kNotBelowZero);
    if (!declared && !entry.rightText.trimmed().isEmpty())
        return core::Result::refused(Money::refusal(entry.rightText, kNotANumber, kNotBelowZero));
    const bool takingOver = entry.mode == HandOverMode::TakeOver;

    QString error;
    db::Transaction transaction(database);
    // No declaration counts as written, so the hand-over row below still follows. A typed 0 is a
    // declaration and gets its row.
    bool written = !declared
                   || books::appendJournalRow(database,
                                       {entry.at, QStringLiteral("** KASİYER KASA BEYANI **"), Money(), *declared,
                                        entry.user},
                                       &error);
    // A failed declaration skips this row, which also keeps the first error text. With 200 left,
    // taking over books 200 in and handing over books 200 out.
    written = written
              && books::appendJournalRow(database,
                                  {entry.at,
                                   takingOver ? QStringLiteral("KASA TESLİM ALDI") : QStringLiteral("KASA TESLİM ETTİ"),
                                   takingOver ? *left : Money(), takingOver ? Money() : *left, entry.user},
                                  &error);
    return core::finish(database, transaction, written, error,
                  takingOver ? QStringLiteral("KASA TESLİMİ ALINDI") : QStringLiteral("KASA TESLİMİ EDİLDİ"));
}

}  // namespace cash::till
