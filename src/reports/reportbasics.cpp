#include "reports/reportbasics.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/database.h"
#include "core/statements.h"
#include "platform/turkishtext.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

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

}  // namespace

std::optional<QHash<QString, QVariant>> firstProductValues(const QSqlDatabase &database, const QString &column,
                                                           const QStringList &barcodes, QString *error)
{
    QStringList wanted;
    QSet<QString> asked;
    for (const QString &barcode : barcodes) {
        const QString trimmed = barcode.trimmed();
        if (!asked.contains(trimmed)) {
            asked.insert(trimmed);
            wanted.append(trimmed);
        }
    }
    // The report's own barcodes bound, never a second pass over the sale
    // lines. The server takes them all as one array, which it matches
    // against a hash of them (a year's products in one scan); SQLite, whose
    // bound values are limited, in chunks, each barcode through its index.
    const bool server = db::engineOf(database) == db::Engine::Postgres;
    const qsizetype perQuery = server ? qMax<qsizetype>(wanted.size(), 1)
                                      : db::Dialect::of(database).keysPerStatement();
    const QString select = QStringLiteral("SELECT no, barkod, %1 FROM urunler WHERE barkod ").arg(column);
    QHash<QString, QVariant> found;
    QHash<QString, qint64> foundNumbers;
    for (qsizetype first = 0; first < wanted.size(); first += perQuery) {
        const QStringList part = wanted.mid(first, perQuery);
        // A fresh statement on the server: planned for this array, not a
        // kept plan that cannot know its length.
        QSqlQuery serverQuery(database);
        serverQuery.setForwardOnly(true);
        std::optional<db::Statement> statement;
        bool done = false;
        if (server) {
            done = db::exec(serverQuery, select + QStringLiteral("= ANY(CAST(? AS TEXT[]))"), {textArray(part)});
        } else {
            statement.emplace(database, select + QStringLiteral("IN (%1)").arg(QStringList(part.size(),
                                                                                           QStringLiteral("?"))
                                                                                   .join(u',')));
            done = statement->exec(QVariantList(part.cbegin(), part.cend()));
        }
        QSqlQuery &query = server ? serverQuery : statement->query();
        if (!done) {
            if (error)
                *error = QStringLiteral("Ürünler okunamadı: ") + query.lastError().text();
            return std::nullopt;
        }
        while (query.next()) {
            const QString barcode = query.value(1).toString();
            const qint64 number = query.value(0).toLongLong();
            if (const auto seen = foundNumbers.constFind(barcode); seen != foundNumbers.cend() && *seen < number)
                continue;
            foundNumbers.insert(barcode, number);
            found.insert(barcode, query.value(2));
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
