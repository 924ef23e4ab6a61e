/*
 * Appends incoming calls to the table telefon, reads them back as Call values and changes single
 * columns of a stored row. Logging joins three inputs: the number, the customer found for it and
 * the staff lists, which the caller fetches beforehand with staffOf. Reads share one column list
 * and one row reader. Changes of one column are built as a statement with bound values, which is
 * either run at once or, for the state, handed out so that a larger save can commit it with its
 * own rows.
 */
#include "orders/calllog.h"

#include "accounts/callers.h"
#include "checkout/salesscreenrules.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace orders::calls {

namespace {

// callOf reads these columns by position, so a column added, removed or moved here needs the same
// change in its indexes.
const QString kColumns =
    QStringLiteral("id, tarih, saat, mus_tel, mus_no, mus_adi, adres, adres2, bakiye, motorcu, durumu, siparisturu");

Call callOf(const QSqlQuery &query)
{
    Call call;
    call.id = query.value(0).toInt();
    call.date = db::dateFromDb(query.value(1));
    call.time = query.value(2).toString();
    call.phone = query.value(3).toString();
    call.customerNo = query.value(4).toString();
    call.callerName = query.value(5).toString();
    call.address = query.value(6).toString();
    call.directions = query.value(7).toString();
    call.balance = query.value(8).toDouble();
    call.courier = query.value(9).toString();
    call.state = query.value(10).toString();
    call.orderKind = query.value(11).toString();
    return call;
}

// The column name is pasted into the SQL text because a name cannot be bound; pass only fixed
// names from the code. The value and the id are bound.
db::Bound changeOne(const QString &column, int id, const QString &value)
{
    return {QStringLiteral("UPDATE telefon SET %1 = ? WHERE id = ?").arg(column), {value, id}};
}

bool updateOne(QSqlDatabase &database, const QString &column, int id, const QString &value, QString *error)
{
    return db::run(database, changeOne(column, id, value), error);
}

}  // namespace

Staff staffOf(const QSqlDatabase &database)
{
    return {checkout::staffNames(database, checkout::kCourierRole),
            checkout::staffNames(database, checkout::kWaiterRole)};
}

// The waiter test comes second and wins: one courier and one waiter give the waiter, and so do
// three couriers and one waiter. Two of each give an empty name.
QString courierForNewCall(const Staff &staff)
{
    QString courier;
    if (staff.couriers.size() == 1)
        courier = staff.couriers.first().trimmed();
    if (staff.waiters.size() == 1)
        courier = staff.waiters.first().trimmed();
    return courier;
}

bool isLoggable(const QString &number)
{
    return number.size() >= kShortestNumber;
}

Logged logCall(QSqlDatabase &database, const QString &number, const Staff &staff, const QDateTime &now)
{
    Logged logged;
    if (!isLoggable(number))
        return logged;
    QString lookupError;
    const std::optional<accounts::callers::Caller> caller =
        accounts::callers::findByPhone(database, number, &lookupError);
    // The log row gets the full name; only the notice for the message is cut.
    const QString name = caller ? caller->name() : kUnregisteredCaller;
    logged.notice = caller ? trtext::cutToLength(name, kNoticeNameLength) : kUnregisteredNotice;

    QSqlQuery insert(database);
    QString error;
    // Without a customer the row still gets a value in each column: number "0", an empty address
    // and a balance of 0. The directions start empty for registered callers too, until
    // renameCaller fills them.
    const bool stored = db::exec(
        insert,
        QStringLiteral("INSERT INTO telefon (tarih, saat, mus_no, mus_adi, mus_tel, adres, adres2, durumu, bakiye,"
                       " motorcu) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {db::toDb(now.date()), trtext::formatTime(now.time()).trimmed(),
         caller ? QString::number(caller->no) : QStringLiteral("0"), name, number,
         caller ? caller->address : QString(), QString(), kNotLooked, caller ? caller->balance.toDouble() : 0.0,
         courierForNewCall(staff)},
        &error);
    logged.result = stored ? core::Result::done() : core::Result::failed(error, QStringLiteral("Arama kaydedilemedi."));
    return logged;
}

std::optional<QList<Call>> callsBetween(const QSqlDatabase &database, const QDate &first, const QDate &last,
                                        QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    // Both end days are included, so the same date passed twice gives that one day. The id breaks
    // ties within a day, putting the later row first.
    if (!db::exec(query,
                  QStringLiteral("SELECT %1 FROM telefon WHERE tarih >= ? AND tarih <= ? ORDER BY tarih DESC, id DESC")
                      .arg(kColumns),
                  {db::toDb(first), db::toDb(last)}, error))
        return std::nullopt;
    // An empty list means that the days hold no calls; a failed statement has already returned
    // nullopt.
    QList<Call> calls;
    while (query.next())
        calls.append(callOf(query));
    return calls;
}

std::optional<Call> call(const QSqlDatabase &database, int id, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT %1 FROM telefon WHERE id = ?").arg(kColumns), {id}, error))
        return std::nullopt;
    // No row with this id also gives nullopt, so the empty answer alone does not tell a missing
    // call from a failed statement.
    if (!query.next())
        return std::nullopt;
    return callOf(query);
}

db::Bound stateChange(int id, const QString &state)
{
    // Cut here, so the direct change and the batched one store the same text: of 60 characters the
    // first 50 remain.
    return changeOne(QStringLiteral("durumu"), id, state.left(kLongestState));
}

bool setState(QSqlDatabase &database, int id, const QString &state, QString *error)
{
    return db::run(database, stateChange(id, state), error);
}

core::Result setAddress(QSqlDatabase &database, int id, const QString &address)
{
    QString error;
    if (!updateOne(database, QStringLiteral("adres"), id, address, &error))
        return core::Result::failed(error, QStringLiteral("Adres kaydedilemedi."));
    return core::Result::done();
}

core::Result setCourier(QSqlDatabase &database, int id, const QString &courier)
{
    QString error;
    if (!updateOne(database, QStringLiteral("motorcu"), id, courier, &error))
        return core::Result::failed(error, QStringLiteral("Kurye çağrıya yazılamadı."));
    return core::Result::done();
}

bool setOrderKind(QSqlDatabase &database, int id, const QString &kind, QString *error)
{
    return updateOne(database, QStringLiteral("siparisturu"), id, kind, error);
}

core::Result renameCaller(QSqlDatabase &database, const QList<int> &listed, const QString &phone,
                          const QString &name, const QString &directions)
{
    db::Transaction transaction(database);
    QSqlQuery update(database);
    QString error;
    bool written = true;
    // Id and number must both match, so a listed call from another number keeps its name. The
    // first failing statement ends the loop, and its result decides how the transaction is
    // finished. An empty list changes nothing and counts as written.
    for (const int id : listed) {
        written = db::exec(update, QStringLiteral("UPDATE telefon SET mus_adi = ?, adres2 = ? WHERE id = ? AND mus_tel = ?"),
                           {name, directions, id, phone}, &error);
        if (!written)
            break;
    }
    return core::finish(database, transaction, written, error, QString(),
                        QStringLiteral("Arama listesine yazılamadı."));
}

}  // namespace orders::calls
