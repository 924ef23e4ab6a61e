/*
 * Lets the gate check the password first and begins a write transaction only once role and name
 * fit as well, so a refused attempt leaves the table yetki untouched. Both columns are then set in
 * all rows and committed together. Refusals carry a text for the user, while database errors pass
 * through one helper.
 */
#include "grantall/grant.h"

#include "core/db/database.h"

#include <QSqlError>
#include <QSqlQuery>

#include <chrono>

namespace grantall {

namespace {

core::Result failed(const QString &reason)
{
    return core::Result::failed(reason, kNotGranted);
}

}  // namespace

core::Result grantToEveryone(QSqlDatabase database, const QString &name, const QString &password, signin::Gate &gate)
{
    const signin::Attempt attempt = gate.signIn(database, password);
    if (attempt.outcome == signin::Outcome::Waiting) {
        // Rounded up: a wait of 1.2 s is told as 2, and a last fraction of a second as 1, not 0.
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(attempt.wait).count();
        return core::Result::refused(
            QStringLiteral("Çok fazla hatalı deneme: %1 saniye sonra yeniden deneyin.").arg(seconds));
    }
    // The gate receives only the password, so the typed name is compared here with the user it
    // found.
    if (attempt.outcome != signin::Outcome::SignedIn || attempt.user.role != signin::Role::Manager
        || attempt.user.kullanici.trimmed() != name.trimmed())
        return core::Result::refused(kWrongManager);
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    QSqlQuery query(database);
    for (const QString &column : {QStringLiteral("yetki8"), QStringLiteral("yetki9")}) {
        if (!db::exec(query, QStringLiteral("UPDATE yetki SET %1 = 1").arg(column)))
            return failed(query.lastError().text());
    }
    if (!transaction.commit())
        return failed(transaction.error());
    return core::Result::done(kDone);
}

}  // namespace grantall
