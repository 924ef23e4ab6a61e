/*
 * Reads recorded bulk price operations from the database and turns one of them into rows for the
 * bulk price screen. The header table serves the list and the single lookup, the detail table the
 * product rows. An operation's kind, read from its header, goes with its details to pushBack,
 * which works on those values alone and runs no query. The three reading functions share one
 * check: they ask for the numbers of writes still under way and leave out or refuse such an
 * operation.
 */
#include "pricing/history.h"

#include "core/db/database.h"
#include "core/db/longwrite.h"
#include "platform/turkishtext.h"
#include "pricing/bulkprice.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace pricing::history {

namespace {

const QString kHeaders = QStringLiteral("toplufiyatgenel");
// readOperation reads these columns by position, so the two must change together. "Not" is quoted
// because NOT is an SQL keyword.
const QString kOperationColumns = QStringLiteral("SELECT sirano, tarih, saat, islem, urunmiktari, \"Not\" FROM toplufiyatgenel");

// The numbers of the operations whose write is still under way.
QStringList beingWritten(const QSqlDatabase &database)
{
    return db::LongWrite::unfinishedMarks(database, kHeaders);
}

Operation readOperation(const QSqlQuery &query)
{
    return {query.value(0).toString(), db::dateFromDb(query.value(1)), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toInt(), query.value(5).toString()};
}

}  // namespace

const QStringList &kindChoices()
{
    static const QStringList choices{QString(), QStringLiteral("FİYAT DEĞİŞTİRME LİSTESİ KAYDEDİLDİ"),
                                     bulk::kCampaignStart, bulk::kCampaignEnd, bulk::kFixedSale};
    return choices;
}

bool operations(const QSqlDatabase &database, const QString &kindFilter, const QDate &first, const QDate &last,
                QList<Operation> *found, QString *error)
{
    // Emptied first, so a failed query leaves no rows of an earlier call in the list; `error` is
    // written only on failure.
    found->clear();
    const db::DayRange days(first, last);
    QSqlQuery query(database);
    if (!db::exec(query,
                  kOperationColumns + QStringLiteral(" WHERE ") + days.sql(QStringLiteral("tarih"))
                      + QStringLiteral(" ORDER BY tarih, saat"),
                  days.values(db::DayRange::Column::Date))) {
        *error = query.lastError().text();
        return false;
    }
    const QString filter = kindFilter.trimmed();
    // An operation still being written is not listed.
    const QStringList unfinished = beingWritten(database);
    while (query.next()) {
        const Operation read = readOperation(query);
        // A blank filter passes every kind. Otherwise a part of the kind is enough, so KAMPANYA
        // finds campaign starts, campaign ends and saved lists.
        if ((filter.isEmpty() || trtext::containsFolded(read.kind, filter)) && !unfinished.contains(read.number))
            found->append(read);
    }
    return true;
}

std::optional<Operation> operation(const QSqlDatabase &database, const QString &number)
{
    if (beingWritten(database).contains(number.trimmed()))
        return std::nullopt;
    // A failed query gives the same empty answer as an unknown number; the caller is not told
    // which it was.
    QSqlQuery query(database);
    if (!db::exec(query, kOperationColumns + QStringLiteral(" WHERE sirano = ?"), {number.trimmed()}) || !query.next())
        return std::nullopt;
    return readOperation(query);
}

bool details(const QSqlDatabase &database, const QString &number, QList<Detail> *found, QString *error)
{
    found->clear();
    // Asked first: a write that ends after this reads whole below.
    if (beingWritten(database).contains(number.trimmed())) {
        *error = kStillBeingWritten.arg(number.trimmed());
        return false;
    }
    QSqlQuery query(database);
    // The order matters to pushBack, which takes the first row of a repeated code as the one
    // holding the price before the operation.
    if (!db::exec(query,
                  QStringLiteral("SELECT barkod, urun, eskifiyati, yenifiyati, grup FROM toplufiyatdegisenler"
                                 " WHERE sirano = ? ORDER BY no"),
                  {number.trimmed()})) {
        *error = QStringLiteral("Fiyat işleminin ürünleri okunamadı: ") + query.lastError().text();
        return false;
    }
    while (query.next())
        found->append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                       query.value(3).toString(), query.value(4).toString()});
    return true;
}

PushBack pushBack(const QString &kind, Button button, const QList<Detail> &details)
{
    const bool takesOldPrice = kind == bulk::kFixedSale || kind == bulk::kFixedPurchase || kind == bulk::kCampaignEnd
                               || (kind == bulk::kCampaignStart && button == Button::Finish);
    PushBack pushed;
    pushed.mode = kind == bulk::kFixedPurchase ? PriceMode::Purchase : PriceMode::Sale;
    QSet<QString> taken;
    // With rows 10 to 12 and then 12 to 15 for one code, an undo takes 10 and skips the second
    // row. Applying the operation's new prices instead keeps both rows, 12 and then 15, in the
    // order of `details`.
    for (const Detail &detail : details) {
        const QString code = detail.barcode.trimmed();
        // A code changed twice in one operation had its price before the
        // operation on its first row.
        if (takesOldPrice && taken.contains(code))
            continue;
        const std::optional<Money> price = Money::parse(takesOldPrice ? detail.oldPrice : detail.newPrice);
        if (!price)
            continue;
        taken.insert(code);
        pushed.rows.append({code, detail.name.trimmed(), detail.group.trimmed(), *price});
    }
    return pushed;
}

}  // namespace pricing::history
