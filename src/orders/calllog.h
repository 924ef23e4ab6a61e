#pragma once

#include "core/db/database.h"
#include "core/result.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The call log `telefon`: one row per incoming call, appended by the call
// writer and then updated in place. A call's id is also the key of the
// delivery or takeaway order prepared from it.
namespace orders::calls {

// Call states (`durumu`).
inline const QString kNotLooked = QStringLiteral("BAKILMADI");
inline const QString kInProgress = QStringLiteral("İŞLEMDE");
inline const QString kCompleted = QStringLiteral("TAMAMLANDI");
inline const QString kCancelled = QStringLiteral("İPTAL");

// The caller of a number no customer has.
inline const QString kUnregisteredCaller = QStringLiteral("KAYITSIZ TELEFON");
inline const QString kUnregisteredNotice = QStringLiteral("KAYITLI DEĞİL");
// A shorter text is no telephone number: nothing is logged.
inline constexpr int kShortestNumber = 7;
// How much of a registered caller's name the incoming-call message shows.
inline constexpr int kNoticeNameLength = 50;
// Longest state text the state editor stores.
inline constexpr int kLongestState = 50;

struct Call {
    int id = 0;
    QDate date;           // tarih
    QString time;         // saat, "HH:mm:ss"
    QString phone;        // mus_tel, as received
    QString customerNo;   // mus_no, "0" for an unregistered caller
    QString callerName;   // mus_adi
    QString address;      // adres
    QString directions;   // adres2
    double balance = 0;   // bakiye: the customer's balance at call time
    QString courier;      // motorcu
    QString state;        // durumu
    QString orderKind;    // siparisturu: empty, "PAKET" or "GEL AL"
};

// The couriers and waiters on the sales screen's staff buttons.
struct Staff {
    QStringList couriers;
    QStringList waiters;
};
Staff staffOf(const QSqlDatabase &database);

// The courier a new call gets: the only courier, replaced by the only
// waiter when there is exactly one; otherwise nobody.
QString courierForNewCall(const Staff &staff);

bool isLoggable(const QString &number);

// What the call writer logged, for the incoming-call message: done when
// the row was appended, refused with nothing to say for a number too short.
struct Logged {
    core::Result result = core::Result::refused(QString());
    QString notice;  // the caller's name (cut) or "KAYITLI DEĞİL"
};

// Looks the number up among the customers (the whole number, exactly) and
// appends the call as "BAKILMADI". A number of fewer than 7 characters logs
// nothing. A failing lookup logs the call as unregistered.
Logged logCall(QSqlDatabase &database, const QString &number, const Staff &staff, const QDateTime &now);

// Calls of the days from `first` to `last`, newest first.
std::optional<QList<Call>> callsBetween(const QSqlDatabase &database, const QDate &first, const QDate &last,
                                        QString *error);
std::optional<Call> call(const QSqlDatabase &database, int id, QString *error);

// Each changes one call; false with *error when the statement fails. Also
// steps of the delivery save, which tells its own failure.
bool setState(QSqlDatabase &database, int id, const QString &state, QString *error);
// The change of setState, for a write batch.
db::Bound stateChange(int id, const QString &state);
bool setOrderKind(QSqlDatabase &database, int id, const QString &kind, QString *error);
// The screens' changes of one call.
core::Result setAddress(QSqlDatabase &database, int id, const QString &address);
core::Result setCourier(QSqlDatabase &database, int id, const QString &courier);

// A caller registered or renamed: the calls listed with exactly this
// number take the name and, as directions, the first address.
core::Result renameCaller(QSqlDatabase &database, const QList<int> &listed, const QString &phone,
                          const QString &name, const QString &directions);

}  // namespace orders::calls
