#include "cash/moneybooks.h"

#include "core/database.h"
#include "platform/turkishtext.h"

namespace cash {

namespace {
constexpr int kTextLimit = 50;
}

QString tableOf(Book book)
{
    switch (book) {
    case Book::Cash:
        return QStringLiteral("kasa");
    case Book::Card:
        return QStringLiteral("pos");
    case Book::CreditCard:
        return QStringLiteral("kredikarti");
    }
    return {};
}

bool appendBookRow(QSqlDatabase &database, Book book, const BookRow &row, QString *error)
{
    return db::appendRow(database, tableOf(book),
                         {{QStringLiteral("tarih"), db::toDb(row.at)},
                          {QStringLiteral("islem"), row.kind},
                          {QStringLiteral("gelen"), row.in.toDouble()},
                          {QStringLiteral("cıkan"), row.out.toDouble()},
                          {QStringLiteral("farkbakiye"), (row.in - row.out).toDouble()},
                          {QStringLiteral("satisiyapan"), row.user},
                          {QStringLiteral("fisno"), row.reference},
                          {QStringLiteral("aciklama"), row.note.left(kTextLimit)}},
                         error);
}

bool appendJournalRow(QSqlDatabase &database, const JournalRow &row, QString *error)
{
    return db::appendRow(database, QStringLiteral("kasadefteri"),
                         {{QStringLiteral("tarih"), db::toDb(row.at)},
                          {QStringLiteral("islem"), row.text.left(kTextLimit)},
                          {QStringLiteral("gelen"), row.in.toDouble()},
                          {QStringLiteral("cıkan"), row.out.toDouble()},
                          {QStringLiteral("farkbakiye"), (row.in - row.out).toDouble()},
                          {QStringLiteral("saat"), trtext::formatTime(row.at.time())},
                          {QStringLiteral("satisiyapan"), row.user}},
                         error);
}

}  // namespace cash
