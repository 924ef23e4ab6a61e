#include "checkout/labelprint.h"

#include "checkout/printjob.h"
#include "checkout/saleline.h"
#include "core/connection.h"
#include "core/database.h"
#include "core/modulegeneral.h"
#include "platform/turkishtext.h"

#include <QSqlQuery>
#include <QTimer>

namespace checkout {

namespace {

const QString kOwnWeighedPrefix = QStringLiteral("270");
const QString kDefaultGrams = QStringLiteral("01000");
constexpr int kLabelDelayMs = 2000;

QString gramsOf(const QString &quantity)
{
    const std::optional<Quantity> kilograms = Quantity::parse(quantity);
    const QString grams =
        kilograms ? trtext::formatScaled(kilograms->thousandths(), 0, QStringLiteral("00000")).left(5) : QString();
    return grams.isEmpty() ? kDefaultGrams : grams;
}

// The best-before date of the product coded in the label code, if found.
QVariant bestBefore(const QSqlDatabase &mainDatabase, const QString &code, const QDate &today)
{
    QSqlQuery query(mainDatabase);
    if (!db::exec(query, QStringLiteral("SELECT barkod, numara FROM urunler WHERE barkod = ?"), {code.mid(3, 4)})
        || !query.next())
        return QVariant();
    return trtext::formatDate(today.addDays(query.value(1).toString().trimmed().toInt()));
}

}  // namespace

std::optional<QString> labelBarcode(const LabelLine &line, QString *message)
{
    const QString code = line.barcode.trimmed();
    if (code.isEmpty() || code == QLatin1String("00")) {
        *message = kNoLineChosen;
        return std::nullopt;
    }
    if (code.size() == 13)
        return code;
    const QString body = kOwnWeighedPrefix + code + gramsOf(line.quantity);
    const auto full = body.size() == 12 ? modulegeneral::AppendCheckDigit(body) : std::nullopt;
    if (!full)
        *message = kTwelveDigitsNeeded;
    return full;
}

bool fillLabelTables(QSqlDatabase &printDatabase, const QSqlDatabase &mainDatabase, const LabelLine &line,
                     const QString &code, const QString &footer, const QDate &today, QString *error)
{
    const Money price = Money::parse(line.unitPrice).value_or(Money());
    const Quantity quantity = Quantity::parse(line.quantity).value_or(Quantity());
    db::Fields label{{QStringLiteral("barkod"), code},
                     {QStringLiteral("urun"), line.name.left(50)},
                     {QStringLiteral("adet"), line.quantity},
                     {QStringLiteral("satis"), line.quantity},
                     {QStringLiteral("toplam"), line.unitPrice},
                     {QStringLiteral("kdv"), plainAmount(quantity * price)},
                     {QStringLiteral("kdvharic"), line.description}};
    if (const QVariant date = bestBefore(mainDatabase, code, today); date.isValid())
        label.append({QStringLiteral("birim"), date});
    db::Transaction transaction(printDatabase);
    return printing::clearScratchTables(printDatabase, error)
           && db::appendRow(printDatabase, printing::kLineTable, label, error)
           && db::appendRow(printDatabase, printing::kFooterTable, {{QStringLiteral("fisalti9"), footer}}, error)
           && transaction.commit();
}

LabelPrinter::LabelPrinter(QObject *parent)
    : QObject(parent)
    , barkodum(new QTimer(this))
{
    barkodum->setSingleShot(true);
    barkodum->setInterval(kLabelDelayMs);
    connect(barkodum, &QTimer::timeout, this, [this] {
        printing::printTemplate(kLabelTemplate, printing::kLabelPrinter);
        emit finished();
    });
}

LabelPrinter::Started LabelPrinter::printLabel(const LabelLine &line)
{
    Started started;
    const auto code = labelBarcode(line, &started.message);
    if (!code)
        return started;
    started.code = *code;
    printing::PrintDatabase print;
    QString error;
    if (print.isOpen()
        && fillLabelTables(print.database(), connection::Db(), line, *code, printing::receiptFooter(),
                           QDate::currentDate(), &error))
        barkodum->start();
    return started;
}

}  // namespace checkout
