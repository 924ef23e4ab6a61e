#include "grantall/grant.h"

#include "core/database.h"

#include <QSqlError>
#include <QSqlQuery>

#include <chrono>

namespace grantall {

namespace {

Outcome failed(const QString &reason)
{
    return {Outcome::Status::Failed, kNotGranted + QLatin1Char('\n') + reason};
}

}  // namespace

Outcome grantToEveryone(QSqlDatabase database, const QString &name, const QString &password, signin::Gate &gate)
{
    const signin::Attempt attempt = gate.signIn(database, password);
    if (attempt.outcome == signin::Outcome::Waiting) {
        const auto seconds = std::chrono::ceil<std::chrono::seconds>(attempt.wait).count();
        return {Outcome::Status::Refused,
                QStringLiteral("Çok fazla hatalı deneme: %1 saniye sonra yeniden deneyin.").arg(seconds)};
    }
    if (attempt.outcome != signin::Outcome::SignedIn || attempt.user.role != signin::Role::Manager
        || attempt.user.kullanici.trimmed() != name.trimmed())
        return {Outcome::Status::Refused, kWrongManager};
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
    return {Outcome::Status::Done, kDone};
}

}  // namespace grantall
