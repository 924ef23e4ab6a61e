#include "reports/reportbasics.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/database.h"
#include "core/rowreader.h"
#include "core/statements.h"
#include "platform/turkishtext.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include <vector>

namespace reports {

QString signedQuantity(const QString &quantityColumn, const QString &amountColumn)
{
    return QStringLiteral("CASE WHEN %2 < 0 THEN -ABS(%1) ELSE %1 END").arg(quantityColumn, amountColumn);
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

// Texts as the server's array literal: each quoted, its quotes and
// backslashes escaped, so that no text can end an element early.
QString textArray(const QStringList &texts)
{
    QStringList quoted;
    quoted.reserve(texts.size());
    for (QString text : texts)
        quoted << QLatin1Char('"') + text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""))
                      + QLatin1Char('"');
    return QLatin1Char('{') + quoted.join(u',') + QLatin1Char('}');
}

// From this many barcodes on, the product table read whole costs less than
// finding each barcode, unless the shop holds many times more products than
// it sold.
constexpr qsizetype kWholeTableFrom = 2000;
constexpr qint64 kProductsPerBarcodeForWhole = 4;

QString productText(const db::Cell &cell)
{
    return cell.type == db::Cell::Type::Text ? QString::fromUtf8(cell.text.data(), qsizetype(cell.text.size()))
                                             : cell.toVariant().toString();
}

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

std::optional<QHash<QString, QVariant>> firstProductValues(const QSqlDatabase &database, const QString &column,
                                                           const QStringList &barcodes, QString *error)
{
    QStringList wanted;
    QSet<QString> asked;
    asked.reserve(barcodes.size());
    for (const QString &barcode : barcodes) {
        const QString trimmed = barcode.trimmed();
        if (!asked.contains(trimmed)) {
            asked.insert(trimmed);
            wanted.append(trimmed);
        }
    }
    // The report's own barcodes, never a second pass over the sale lines:
    // for most of the shop's products its product table read whole;
    // otherwise bound, on the server as one array that it matches against a
    // hash of them, on SQLite, whose bound values are limited, in chunks,
    // each barcode through its index.
    const bool whole = readWholeProductTable(database, wanted.size());
    const QString select = QStringLiteral("SELECT no, barkod, %1 FROM urunler").arg(column);
    std::vector<std::pair<QString, QVariantList>> reads;
    if (whole) {
        reads.emplace_back(select, QVariantList{});
    } else if (db::engineOf(database) == db::Engine::Postgres) {
        reads.emplace_back(select + QStringLiteral(" WHERE barkod = ANY(CAST(? AS TEXT[]))"),
                           QVariantList{textArray(wanted)});
    } else {
        const qsizetype perQuery = db::Dialect::of(database).keysPerStatement();
        for (qsizetype first = 0; first < wanted.size(); first += perQuery) {
            const QStringList part = wanted.mid(first, perQuery);
            reads.emplace_back(select + QStringLiteral(" WHERE barkod IN (%1)")
                                            .arg(QStringList(part.size(), QStringLiteral("?")).join(u',')),
                               QVariantList(part.cbegin(), part.cend()));
        }
    }
    QHash<QString, QVariant> found;
    QHash<QString, qint64> foundNumbers;
    found.reserve(wanted.size());
    foundNumbers.reserve(wanted.size());
    for (const auto &[sql, values] : reads) {
        db::RowReader rows(database, sql, values);
        while (rows.next()) {
            const QString barcode = productText(rows.cell(1));
            if (whole && !asked.contains(barcode))
                continue;
            const qint64 number = rows.cell(0).toVariant().toLongLong();
            if (const auto seen = foundNumbers.constFind(barcode); seen != foundNumbers.cend() && *seen < number)
                continue;
            foundNumbers.insert(barcode, number);
            found.insert(barcode, rows.cell(2).toVariant());
        }
        if (rows.failed()) {
            if (error)
                *error = QStringLiteral("Ürünler okunamadı: ") + rows.error();
            return std::nullopt;
        }
    }
    return found;
}

QString amountText(Money amount, const QString &pattern)
{
    return trtext::formatScaled(amount.kurus(), 2, pattern);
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
