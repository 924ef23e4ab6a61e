/*
 * Builds the outcome of a write and picks the words a cashier reads for a driver's error. finish()
 * closes a transaction and, when that goes wrong, passes through failed(), which logs the driver's
 * text, keeps it in the Result and adds to the lead only a disk reason it recognises.
 * readableReason() stands apart: it logs as well, but takes its words from db::openFailureReason.
 */
#include "core/result.h"

#include "core/db/openfailure.h"

#include <QSqlError>
#include <QStringList>

namespace core {

namespace {

// What the cashier can act on in a driver's text: a disk that is full or
// cannot be written, on either engine.
QString reasonIn(const QString &driverText)
{
    static const QStringList diskWords{QStringLiteral("disk I/O error"), QStringLiteral("database or disk is full"),
                                       QStringLiteral("No space left on device"),
                                       QStringLiteral("could not extend file")};
    for (const QString &words : diskWords) {
        if (driverText.contains(words, Qt::CaseInsensitive))
            return kDiskFull;
    }
    return {};
}

}  // namespace

QString readableReason(const QString &driverText, const QString &otherwise)
{
    if (driverText.trimmed().isEmpty())
        return otherwise;
    qWarning("%s", qUtf8Printable(driverText.trimmed()));
    const QString reason = db::openFailureReason(driverText);
    return reason.isEmpty() ? otherwise : reason;
}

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
    // The path of failedAs(): the lead is the whole message, nothing is logged and driverText()
    // stays empty.
    if (driverText.trimmed().isEmpty())
        return {Status::Failed, lead, QString()};
    qWarning("%s\n%s", qUtf8Printable(lead), qUtf8Printable(driverText.trimmed()));
    const QString reason = reasonIn(driverText);
    Result failure{Status::Failed, reason.isEmpty() ? lead : lead + QLatin1Char('\n') + reason, QString()};
    failure.m_driverText = driverText.trimmed();
    return failure;
}

Result Result::failedAtCommit(const QString &driverText, const QString &text)
{
    return failed(driverText, text);
}

Result finish(QSqlDatabase &database, db::Transaction &transaction, bool written, const QString &error,
              const QString &message, const QString &lead)
{
    QString reason = error;
    // With `written` false the commit is never tried. `reason` starts as the caller's error and
    // commit() may replace it; the connection's last error is asked only when it is still empty.
    if (!written || !transaction.commit(&reason))
        return Result::failed(reason.isEmpty() ? database.lastError().text() : reason, lead);
    return Result::done(message);
}

}  // namespace core
