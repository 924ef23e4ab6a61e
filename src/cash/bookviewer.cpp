#include "cash/bookviewer.h"

#include "core/database.h"

#include <QSqlError>
#include <QSqlQuery>

namespace cash::viewer {

namespace {

QVariantList rangeValues(const Period &period)
{
    return {db::toDb(period.from), db::toDb(period.to.addSecs(1))};
}

}  // namespace

std::optional<Figures> figures(const QSqlDatabase &database, books::Book book, const Period &period, QString *error)
{
    const QString sql = QStringLiteral(
                            "SELECT SUM(CASE WHEN tarih < ? THEN farkbakiye ELSE 0 END),"
                            " SUM(CASE WHEN tarih >= ? AND tarih < ? THEN gelen ELSE 0 END),"
                            " SUM(CASE WHEN tarih >= ? AND tarih < ? THEN cıkan ELSE 0 END),"
                            " SUM(farkbakiye) FROM %1")
                            .arg(books::tableOf(book));
    const QVariantList range = rangeValues(period);
    QSqlQuery query(database);
    if (!db::exec(query, sql, QVariantList{range.at(0)} + range + range) || !query.next()) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    return Figures{books::storedSum(query.value(0)), books::storedSum(query.value(1)), books::storedSum(query.value(2)),
                   books::storedSum(query.value(3))};
}

QString listSql(books::Book book)
{
    return QStringLiteral("SELECT id, tarih, islem, aciklama, CASE WHEN gelen = 0 THEN NULL ELSE gelen END AS gelen,"
                          " CASE WHEN cıkan = 0 THEN NULL ELSE cıkan END AS cıkan, satisiyapan, fisno FROM %1"
                          " WHERE tarih >= ? AND tarih < ? ORDER BY tarih DESC, id DESC")
        .arg(books::tableOf(book));
}

QVariantList listValues(const Period &period)
{
    return rangeValues(period);
}

grid::Columns listColumns()
{
    using grid::ValueKind;
    const QString amount = QStringLiteral("###0.00");
    return {grid::Column("id", "ıd", ValueKind::Number, 40),
            grid::Column("tarih", "TARİH", ValueKind::DateTime, 160),
            grid::Column("islem", "İŞLEM", ValueKind::Text, 90),
            grid::Column("aciklama", "AÇIKLAMA", ValueKind::Text, 320),
            grid::Column("gelen", "GELEN", ValueKind::Money, 100).formatted(amount),
            grid::Column("cıkan", "ÇIKAN", ValueKind::Money, 100).formatted(amount),
            grid::Column("satisiyapan", "PERSONEL", ValueKind::Text, 110),
            grid::Column("fisno", "FİŞ NO", ValueKind::Text, 80)};
}

books::Result book(QSqlDatabase &database, books::Book book, const Entry &entry)
{
    if (entry.note.isEmpty())
        return books::Result::refused(QStringLiteral("Açıklama Giriniz"));
    const std::optional<Money> amount = Money::parse(entry.amountText);
    if (!amount)
        return books::Result::refused(QStringLiteral("Toplam Sayı Giriniz"));

    const bool adding = entry.direction == Direction::Add;
    books::BookRow row{entry.at, books::kind::Transfer, adding ? *amount : Money(), adding ? Money() : *amount,
                entry.user, books::reference::Manual, entry.note};
    QString error;
    db::Transaction transaction(database);
    const bool written = books::appendBookRow(database, book, row, &error);
    const QString prefix = book == books::Book::Card ? QStringLiteral("POS") : QStringLiteral("KASA");
    return books::finish(database, transaction, written, error,
                         prefix + (adding ? QStringLiteral(" EKLEME YAPILDI") : QStringLiteral(" ÇIKIŞ YAPILDI")));
}

}  // namespace cash::viewer
