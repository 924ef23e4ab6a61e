#include "products/stockcount.h"

#include "core/database.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::stockcount {

namespace {

const QString kSelect = QStringLiteral("SELECT no, barkod, urun, stok, gelis FROM urunler");

Quantity absolute(const Quantity &quantity)
{
    return quantity.isNegative() ? -quantity : quantity;
}

}  // namespace

std::optional<Quantity> CountRow::difference() const
{
    return counted ? std::optional<Quantity>(stok - *counted) : std::nullopt;
}

std::optional<Money> CountRow::countedValue() const
{
    return counted ? std::optional<Money>(*counted * gelis) : std::nullopt;
}

std::optional<Money> CountRow::profitOrLoss() const
{
    return counted ? std::optional<Money>(currentValue() - *counted * gelis) : std::nullopt;
}

QList<CountRow> listProducts(const QSqlDatabase &database, const ListRequest &request, QString *error)
{
    QString where;
    QVariantList values;
    switch (request.by) {
    case ListBy::Group:
        if (request.group.trimmed() != kAllGroups) {
            where = QStringLiteral(" WHERE grub = ?");
            values << request.group.trimmed();
        }
        break;
    case ListBy::Supplier:
        // A product without a supplier has none stored or an empty one.
        where = QStringLiteral(" WHERE COALESCE(tedarikci, '') = ?");
        values << request.supplier.trimmed();
        break;
    case ListBy::GroupAndSupplier:
        where = QStringLiteral(" WHERE grub = ? AND COALESCE(tedarikci, '') LIKE ?");
        values << request.group.trimmed() << request.supplier.trimmed();
        break;
    case ListBy::Barcode:
        where = QStringLiteral(" WHERE barkod = ?");
        values << request.barcode.trimmed();
        break;
    }
    QList<CountRow> rows;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, kSelect + where + QStringLiteral(" ORDER BY no"), values)) {
        if (error)
            *error = query.lastError().text();
        return rows;
    }
    while (query.next()) {
        CountRow row;
        row.no = query.value(0).toLongLong();
        row.barkod = query.value(1).toString().trimmed();
        row.urun = query.value(2).toString().trimmed();
        row.stok = Quantity::fromStored(query.value(3).toDouble());
        row.gelis = Money::fromStored(query.value(4).toDouble());
        rows.append(std::move(row));
    }
    return rows;
}

QStringList groupChoices(const QSqlDatabase &database)
{
    QStringList groups{kAllGroups};
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT DISTINCT grub FROM urunler WHERE grub IS NOT NULL")))
        return groups;
    while (query.next()) {
        const QString group = query.value(0).toString().trimmed();
        if (!groups.contains(group))
            groups << group;
    }
    return groups;
}

QString typedCount(const QString &text)
{
    QString kept;
    for (const QChar c : text) {
        if (c == QLatin1Char(',') && kept.contains(c))
            break;
        if (c.isDigit() || c == QLatin1Char(','))
            kept.append(c);
    }
    if (kept.startsWith(QLatin1Char(',')))
        kept.prepend(QLatin1Char('0'));
    return kept;
}

std::optional<qint64> typedWholeCount(const QString &text)
{
    if (text.isEmpty())
        return 0;
    bool whole = false;
    const qint64 number = text.toLongLong(&whole);
    return whole && number >= 0 ? std::optional<qint64>(number) : std::nullopt;
}

Summary summarize(const QList<CountRow> &rows)
{
    Summary summary;
    summary.products = static_cast<int>(rows.size());
    for (const CountRow &row : rows) {
        if (!row.counted)
            continue;
        ++summary.counted;
        summary.currentValue += row.currentValue();
        summary.countedValue += *row.countedValue();
        summary.profitOrLoss += *row.profitOrLoss();
        const Quantity difference = *row.difference();
        if (difference.isNegative())
            summary.surplus += difference;
        else
            summary.shortage += difference;
    }
    return summary;
}

QString productsLine(const Summary &summary)
{
    return QStringLiteral("Toplam ürün %1 Sayım Stok Miktarı girilen ürün sayısı %2")
        .arg(summary.products)
        .arg(summary.counted);
}

QString resultLine(const Summary &summary)
{
    const Quantity surplus = absolute(summary.surplus);
    const Quantity shortage = absolute(summary.shortage);
    const bool more = surplus > shortage;
    const QString entered = more ? QStringLiteral(" ürünün stok sayım bilgileri girildi. ")
                                 : QStringLiteral(" ürünün stok sayım bilgileri girldi. ");
    const QString verdict = more ? QStringLiteral(" adet Ürünüz fazladır. )") : QStringLiteral(" adet Ürünüz eksiktir. )");
    return QStringLiteral("Toplam ") + QString::number(summary.counted) + entered + QStringLiteral("(Fazla stok sayısı: ")
           + surplus.text() + QStringLiteral(") (Eksik stok sayısı ") + shortage.text()
           + QStringLiteral(") (Toplam : ") + absolute(summary.surplus + summary.shortage).text() + verdict
           + QStringLiteral(" Ürünlerinizn maliyeti ") + summary.currentValue.text()
           + QStringLiteral(" Sayım sonunda ürünlerinizin maliyeti ") + summary.countedValue.text();
}

WriteOutcome writeCounts(QSqlDatabase database, const QList<CountRow> &rows, FindBy findBy)
{
    WriteOutcome outcome;
    const auto failed = [&outcome](const QString &reason) {
        outcome.written = 0;
        outcome.message = saveFailed(reason) + QStringLiteral("\nHiçbir stok değişmedi.");
        return outcome;
    };
    if (!mayChangeProducts()) {
        outcome.message = kNoProductPermission;
        return outcome;
    }
    db::Transaction transaction(database);
    if (!transaction.isActive())
        return failed(database.lastError().text());
    QSqlQuery update(database);
    const QString where = findBy == FindBy::Key ? QStringLiteral(" WHERE no = ?")
                                                : QStringLiteral(" WHERE no = (SELECT MIN(no) FROM urunler WHERE barkod = ?)");
    if (!update.prepare(QStringLiteral("UPDATE urunler SET stok = ?, STOK2 = ?") + where))
        return failed(update.lastError().text());
    for (const CountRow &row : rows) {
        if (!row.counted || (findBy == FindBy::Barcode && row.barkod.isEmpty()))
            continue;
        const double counted = row.counted->toDouble();
        update.addBindValue(counted);
        update.addBindValue(counted);
        update.addBindValue(findBy == FindBy::Key ? QVariant(row.no) : QVariant(row.barkod));
        if (!update.exec())
            return failed(update.lastError().text());
        if (update.numRowsAffected() > 0)
            ++outcome.written;
        else
            outcome.skipped << row.barkod;
    }
    if (!transaction.commit())
        return failed(database.lastError().text());
    outcome.ok = true;
    outcome.message = kOverwritten + QStringLiteral("\nGüncellenen ürün sayısı: %1").arg(outcome.written);
    if (!outcome.skipped.isEmpty())
        outcome.message += QStringLiteral("\nArtık kayıtlı olmadığı için yazılmayan ürün: %1 (%2)")
                               .arg(outcome.skipped.size())
                               .arg(outcome.skipped.join(QStringLiteral(", ")));
    return outcome;
}

spreadsheet::Table exportTable(const QList<CountRow> &rows, Layout layout, const Summary &summary)
{
    spreadsheet::Table table;
    table.title = QStringLiteral("satisekrani1");
    const QString counted = layout == Layout::List ? QStringLiteral("SAYIM STOK") : QStringLiteral("STOK");
    const QString recorded = layout == Layout::List ? QStringLiteral("MEVCUT STOK") : QStringLiteral("ASIL STOK");
    table.header = QStringList{QString(), QString(), QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI")};
    if (layout == Layout::List)
        table.header << recorded << counted;
    else
        table.header << counted << recorded;
    table.header << QStringLiteral("FARK") << QStringLiteral("ALIŞ FİYATI") << QStringLiteral("MEVCUT TUTAR")
                 << QStringLiteral("SAYIM TUTAR") << QStringLiteral("KAR / ZARAR");
    const auto optional = [](const auto &value) { return value ? QVariant::fromValue(*value) : QVariant(); };
    for (const CountRow &row : rows) {
        const QVariant countedCell = optional(row.counted);
        spreadsheet::Row cells{QVariant(), QVariant(), row.barkod, row.urun};
        if (layout == Layout::List)
            cells << QVariant::fromValue(row.stok) << countedCell;
        else
            cells << countedCell << QVariant::fromValue(row.stok);
        cells << optional(row.difference()) << QVariant::fromValue(row.gelis) << QVariant::fromValue(row.currentValue())
              << optional(row.countedValue()) << optional(row.profitOrLoss());
        table.rows << cells;
    }
    table.rows << spreadsheet::Row{} << spreadsheet::Row{QStringLiteral("  ") + productsLine(summary)}
               << spreadsheet::Row{QStringLiteral(" ") + resultLine(summary)};
    return table;
}

QString printText(const QList<CountRow> &rows, const Summary &summary, bool twoLines)
{
    QString text = QStringLiteral("\n\n");
    for (const CountRow &row : rows) {
        if (!row.counted)
            continue;
        text += QStringLiteral(" Ürün adı ") + row.barkod + QLatin1Char(' ') + row.urun
                + (twoLines ? QStringLiteral("\n") : QString()) + QStringLiteral(" Mevcut Stok ") + row.stok.text()
                + QStringLiteral(" Sayım Stok ") + row.counted->text() + QLatin1Char('\n');
    }
    return text + QStringLiteral("\n\t\n\t") + resultLine(summary);
}

Scan scanInto(QList<CountRow> &rows, const QSqlDatabase &database, const QString &code, int *row)
{
    const std::optional<Product> product = findByBarcode(database, code);
    if (!product)
        return Scan::Unknown;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i].barkod == product->barkod) {
            rows[i].counted = rows[i].counted.value_or(Quantity()) + Quantity::units(1);
            if (row)
                *row = static_cast<int>(i);
            return Scan::CountedUp;
        }
    }
    rows.append({product->no, product->barkod, product->urun, product->stok, product->gelis, Quantity::units(1)});
    if (row)
        *row = static_cast<int>(rows.size() - 1);
    return Scan::Added;
}

}  // namespace products::stockcount
