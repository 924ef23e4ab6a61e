/*
 * Prints one label for a sale line. printLabel() first settles the code through labelBarcode(),
 * then has labelJob() gather the label row and footer, and hands the job to the shared label queue
 * with a delay. The outcome comes back later through the finished signal, matched by the job
 * numbers kept in m_jobs.
 */
#include "checkout/labelprint.h"

#include "core/db/connection.h"
#include "core/db/database.h"
#include "printing/printjob.h"
#include "printing/weighedlabel.h"
#include "products/owncodes.h"
#include "platform/turkishtext.h"

#include <QSqlQuery>

namespace checkout {

namespace {

constexpr int kLabelDelayMs = 2000;

// The best-before date of the product coded in the label code, if found.
QVariant codedBestBefore(const QSqlDatabase &mainDatabase, const QString &code, const QDate &today)
{
    QSqlQuery query(mainDatabase);
    // mid() counts from 0, so 2700012003456 gives 0012. A failed query and an unknown code both
    // return an invalid QVariant, and the label then goes without a date.
    if (!db::exec(query, QStringLiteral("SELECT barkod, numara FROM urunler WHERE barkod = ?"), {code.mid(3, 4)})
        || !query.next())
        return QVariant();
    return printing::bestBefore(query.value(1).toString(), today);
}

}  // namespace

std::optional<QString> labelBarcode(const LabelLine &line, QString *message)
{
    const QString code = line.barcode.trimmed();
    if (code.isEmpty() || code == QLatin1String("00")) {
        *message = kNoLineChosen;
        return std::nullopt;
    }
    // Length alone decides here; the line's quantity plays no part for such a code.
    if (code.size() == 13)
        return code;
    const std::optional<QString> weighed = products::weighedLabelCode(code, line.quantity, message);
    // Only this refusal gets the explanation put in front; any other message is passed on
    // unchanged.
    if (!weighed && *message == products::kTwelveDigitsNeeded)
        *message = kWeighedLabelsOnly + QLatin1Char('\n') + *message;
    return weighed;
}

printing::LabelJob labelJob(const QSqlDatabase &mainDatabase, const LabelLine &line, const QString &code,
                            const QString &footer, const QDate &today)
{
    db::Fields label{{QStringLiteral("barkod"), code}, {QStringLiteral("urun"), trtext::cutToLength(line.name, 50)}};
    label += printing::weighedLabelFigures(line.quantity, line.unitPrice);
    label.append({QStringLiteral("kdvharic"), line.description});
    if (const QVariant date = codedBestBefore(mainDatabase, code, today); date.isValid())
        label.append({QStringLiteral("birim"), date});
    return {printing::kWeighedLabelTemplate, report::kLabelQueue, {label}, {{QStringLiteral("fisalti9"), footer}}};
}

LabelPrinter::LabelPrinter(QObject *parent) : QObject(parent)
{
    connect(&printing::labelQueue(), &printing::LabelQueue::finished, this,
            [this](int job, report::PrintOutcome outcome, const QString &error) {
                // The queue is shared, so its signal also tells of jobs added elsewhere;
                // removeOne() lets through only those started here and forgets each once reported.
                if (m_jobs.removeOne(job))
                    emit finished(outcome, error);
            });
}

LabelPrinter::Started LabelPrinter::printLabel(const LabelLine &line)
{
    Started started;
    const auto code = labelBarcode(line, &started.message);
    if (!code)
        return started;
    started.code = *code;
    // The job number has to be in m_jobs before the job finishes, or its outcome is dropped.
    m_jobs.append(printing::labelQueue().add(
        labelJob(connection::Db(), line, *code, printing::receiptFooter(), QDate::currentDate()), kLabelDelayMs));
    return started;
}

}  // namespace checkout
