#include "reports/reportbasics.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/db/database.h"
#include "core/db/rowreader.h"
#include "core/db/statements.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <vector>

namespace reports {

QString groupedLinesPeriodSql(const QSqlDatabase &database, const db::DayRange &days)
{
    // Below a sixteenth of the days the date index and a sort of the
    // period's lines are as quick to the last row; above it reading every
    // line in group order is quicker.
    constexpr qint64 kSharesOfHistory = 16;
    const QString column = QStringLiteral("tarih");
    const db::Dialect dialect = db::Dialect::of(database);
    if (dialect.plansByStatistics())
        return days.sql(column);
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT min(tarih) FROM satislar")) || !query.next())
        return days.sql(column);
    const QDate firstSale = db::dateFromDb(query.value(0));
    const QDate today = QDate::currentDate();
    if (!firstSale.isValid() || firstSale > today)
        return days.sql(column);
    const qint64 history = firstSale.daysTo(today) + 1;
    const qint64 covered = std::max(days.first(), firstSale).daysTo(std::min(days.last(), today)) + 1;
    return days.sql(covered * kSharesOfHistory >= history ? dialect.unindexed(column) : column);
}

std::pair<QDate, QDate> quickPeriodDays(QuickPeriod period, const QDate &today)
{
    switch (period) {
    case QuickPeriod::Today:
        return {today, today};
    case QuickPeriod::Yesterday:
        return {today.addDays(-1), today};
    case QuickPeriod::Week:
        return {today.addDays(-7), today};
    case QuickPeriod::Month:
        return {today.addDays(-30), today};
    }
    return {today, today};
}

QStringList mealCardNames()
{
    QStringList names;
    for (int card = 1; card <= kMealCards; ++card)
        names << ayarmodul::ReadProgramSetting(settings::key::MealCard(card));
    return names;
}

namespace {

// From this many barcodes on, the product table read whole costs less than
// finding each barcode, unless the shop holds many times more products than
// it sold.
constexpr qsizetype kWholeTableFrom = 2000;
constexpr qint64 kProductsPerBarcodeForWhole = 4;

bool readWholeProductTable(const QSqlDatabase &database, qsizetype wanted)
{
    if (wanted < kWholeTableFrom)
        return false;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    return db::exec(query, QStringLiteral("SELECT COUNT(*) FROM urunler")) && query.next()
        && query.value(0).toLongLong() <= kProductsPerBarcodeForWhole * wanted;
}

}  // namespace

std::optional<QList<std::optional<QVariant>>> firstProductValuesOf(const QSqlDatabase &database,
                                                                  const QString &column, const QStringList &barcodes,
                                                                  QString *error)
{
    // Each distinct trimmed barcode once, found by its UTF-8 bytes: a
    // product row read costs one lookup, no text of its own.
    QStringList wanted;
    QHash<QByteArray, qsizetype> slotOf;
    QList<qsizetype> slotOfBarcode;
    slotOf.reserve(barcodes.size());
    slotOfBarcode.reserve(barcodes.size());
    for (const QString &barcode : barcodes) {
        const QString trimmed = barcode.trimmed();
        const QByteArray bytes = trimmed.toUtf8();
        auto slot = slotOf.constFind(bytes);
        if (slot == slotOf.cend()) {
            slot = slotOf.insert(bytes, wanted.size());
            wanted.append(trimmed);
        }
        slotOfBarcode.append(slot.value());
    }
    // The report's own barcodes, never a second pass over the sale lines:
    // for most of the shop's products its product table read whole;
    // otherwise bound, on the server as one array that it matches against a
    // hash of them, on SQLite, whose bound values are limited, in chunks,
    // each barcode through its index.
    const bool whole = readWholeProductTable(database, wanted.size());
    const QString select = QStringLiteral("SELECT no, barkod, %1 FROM urunler").arg(column);
    const QList<db::Bound> reads = whole ? QList<db::Bound>{{select, {}}}
                                         : db::Dialect::of(database).whereIn(select, QStringLiteral("barkod"), wanted);
    struct Found {
        bool found = false;
        qint64 number = 0;
        QVariant value;
    };
    std::vector<Found> found(size_t(wanted.size()));
    for (const auto &[sql, values] : reads) {
        db::RowReader rows(database, sql, values);
        while (rows.next()) {
            const db::Cell code = rows.cell(1);
            const QByteArray bytes =
                code.type == db::Cell::Type::Text
                    ? QByteArray::fromRawData(code.text.data(), qsizetype(code.text.size()))
                    : code.toVariant().toString().toUtf8();
            const auto slot = slotOf.constFind(bytes);
            if (slot == slotOf.cend())
                continue;
            Found &first = found[size_t(slot.value())];
            const qint64 number = rows.cell(0).toVariant().toLongLong();
            if (first.found && first.number < number)
                continue;
            first = {true, number, rows.cell(2).toVariant()};
        }
        if (rows.failed()) {
            if (error)
                *error = QStringLiteral("Ürünler okunamadı: ") + rows.error();
            return std::nullopt;
        }
    }
    QList<std::optional<QVariant>> values;
    values.reserve(barcodes.size());
    for (const qsizetype slot : slotOfBarcode) {
        const Found &first = found[size_t(slot)];
        values.append(first.found ? std::optional<QVariant>(first.value) : std::nullopt);
    }
    return values;
}

std::optional<QHash<QString, QVariant>> firstProductValues(const QSqlDatabase &database, const QString &column,
                                                           const QStringList &barcodes, QString *error)
{
    const auto values = firstProductValuesOf(database, column, barcodes, error);
    if (!values)
        return std::nullopt;
    QHash<QString, QVariant> found;
    for (qsizetype i = 0; i < barcodes.size(); ++i) {
        if (values->at(i))
            found.insert(barcodes.at(i).trimmed(), *values->at(i));
    }
    return found;
}

QString amountText(Money amount, const QString &pattern)
{
    return amount.text(pattern);
}

std::function<std::optional<QColor>(QStringView)> shadedByStart(QList<Shade> shades)
{
    return [shades = std::move(shades)](QStringView shown) -> std::optional<QColor> {
        for (const Shade &shade : shades) {
            if (!shade.start.isEmpty() && shown.startsWith(shade.start))
                return shade.colour;
        }
        return std::nullopt;
    };
}

QList<Shade> paymentShades()
{
    return {{QStringLiteral("PEŞİN"), kPaleYellow},
            {QStringLiteral("POS"), QColor(0, 255, 0)},
            {QStringLiteral("VERESİYE"), QColor(0, 192, 0)}};
}

}  // namespace reports
