#include "core/result.h"

#include <QSqlError>

namespace core {

Result Result::done(const QString &message, const QString &title)
{
    return {Status::Done, message, title};
}

Result Result::refused(const QString &message, const QString &title)
{
    return {Status::Refused, message, title};
}

Result Result::failed(const QString &driverText, const QString &lead)
{
    // Without the driver's text the lead stands alone.
    return {Status::Failed, driverText.trimmed().isEmpty() ? lead : lead + QLatin1Char('\n') + driverText, QString()};
}

Result Result::failedAtCommit(const QString &driverText, const QString &text)
{
    qWarning("%s\n%s", qUtf8Printable(text), qUtf8Printable(driverText.trimmed()));
    return failedAs(text);
}

Result finish(QSqlDatabase &database, db::Transaction &transaction, bool written, const QString &error,
              const QString &message, const QString &lead)
{
    QString reason = error;
    if (!written || !transaction.commit(&reason))
        return Result::failed(reason.isEmpty() ? database.lastError().text() : reason, lead);
    return Result::done(message);
}

}  // namespace core
