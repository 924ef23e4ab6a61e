#include "cash/tillentries.h"

#include "core/db/database.h"


namespace cash::till {

namespace {

const QString kNotANumber = QStringLiteral("Nakit miktarını RAKAM GİRİNİZ");

}  // namespace

core::Result addCash(QSqlDatabase &database, const CashEntry &entry, AfterRefusal *after)
{
    if (entry.amountText.isEmpty()) {
        if (after)
            *after = AfterRefusal::KeepOpen;
        return core::Result::refused(QStringLiteral("Nakit miktarınıi giriniz"));
    }
    const std::optional<Money> amount = Money::parse(entry.amountText);
    if (!amount) {
        // A figure with more decimals than kuruş stays to be mended.
        if (after)
            *after = Money::parseRounded(entry.amountText) ? AfterRefusal::KeepOpen : AfterRefusal::Close;
        return core::Result::refused(Money::refusal(entry.amountText, kNotANumber));
    }
    const bool adding = entry.move == CashMove::Add;
    QString error;
    db::Transaction transaction(database);
    const bool written = books::appendJournalRow(database,
                                          {entry.at, QStringLiteral("KASA ") + entry.note, adding ? *amount : Money(),
                                           adding ? Money() : *amount, entry.user},
                                          &error);
    return core::finish(database, transaction, written, error,
                  adding ? QStringLiteral("Kasaya  eklendi") : QStringLiteral("Kasadan çıkartıldı"));
}

core::Result handOver(QSqlDatabase &database, const HandOverEntry &entry)
{
    const std::optional<Money> left =
        entry.leftText.isEmpty() ? std::optional<Money>(Money()) : Money::parse(entry.leftText);
    if (!left)
        return core::Result::refused(Money::refusal(entry.leftText, kNotANumber));
    // An empty right box declares nothing; a figure that cannot be read
    // exactly is refused, not left out without a word.
    const std::optional<Money> declared = Money::parse(entry.rightText);
    if (!declared && !entry.rightText.trimmed().isEmpty())
        return core::Result::refused(Money::refusal(entry.rightText, kNotANumber));
    const bool takingOver = entry.mode == HandOverMode::TakeOver;

    QString error;
    db::Transaction transaction(database);
    bool written = !declared
                   || books::appendJournalRow(database,
                                       {entry.at, QStringLiteral("** KASİYER KASA BEYANI **"), Money(), *declared,
                                        entry.user},
                                       &error);
    written = written
              && books::appendJournalRow(database,
                                  {entry.at,
                                   takingOver ? QStringLiteral("KASA TESLİM ALDI") : QStringLiteral("KASA TESLİM ETTİ"),
                                   takingOver ? *left : Money(), takingOver ? Money() : *left, entry.user},
                                  &error);
    return core::finish(database, transaction, written, error,
                  takingOver ? QStringLiteral("KASA TESLİMİ ALINDI") : QStringLiteral("KASA TESLİMİ EDİLDİ"));
}

QString amountCharacters(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if (c.isDigit() || c == QLatin1Char(','))
            kept.append(c);
    }
    return kept;
}

}  // namespace cash::till
