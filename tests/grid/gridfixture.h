/*
 * Supplies the grid tests with one set of product columns in two forms: five hand-picked rows in
 * memory, and a generated SQLite table of any size. The enum, columns(), the values in rows() and
 * the SELECT list of kProducts all follow the same column order, so a change to one has to be made
 * in the others.
 */
#pragma once

#include "core/grid/gridcolumn.h"
#include "core/db/database.h"
#include "platform/money.h"
#include "support/testsupport.h"

#include <QDate>
#include <QList>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

// Five products with the letters, signs and numbers the grid's filters and
// sorts must get right.
namespace gridfixture {

// Each value is the index of its column in columns() and of its cell in a row.
enum Column { Barcode, Name, Group, Unit, Note, Price, Stock, Vat, Added };

inline grid::Columns columns()
{
    using grid::Footer;
    using grid::Match;
    using grid::ValueKind;
    // The three matching kinds set here are spread over different text columns, while barkod and
    // urun keep the default.
    return {
        grid::Column(QStringLiteral("barkod"), QStringLiteral("Barkod"), ValueKind::Text, 120).totalled(Footer::Count),
        grid::Column(QStringLiteral("urun"), QStringLiteral("Ürün adı"), ValueKind::Text, 260),
        grid::Column(QStringLiteral("grub"), QStringLiteral("Grub"), ValueKind::Text, 100).matching(Match::Equals),
        grid::Column(QStringLiteral("a"), QStringLiteral("Birim"), ValueKind::Text, 90).matching(Match::BeginsWith),
        grid::Column(QStringLiteral("aciklama"), QStringLiteral("Açıklama"), ValueKind::Text, 120)
            .matching(Match::EndsWith),
        grid::Column(QStringLiteral("satis"), QStringLiteral("Satış fiyatı"), ValueKind::Money, 90)
            .formatted(QStringLiteral("#,##0.00"))
            .totalled(Footer::Sum),
        grid::Column(QStringLiteral("stok"), QStringLiteral("Stok"), ValueKind::Quantity, 70).totalled(Footer::Sum),
        grid::Column(QStringLiteral("kdv"), QStringLiteral("KDV"), ValueKind::Number, 50),
        grid::Column(QStringLiteral("kayittarih"), QStringLiteral("kayittarih"), ValueKind::Date, 90),
    };
}

inline QVariant money(const char *text)
{
    // The parsed optional is dereferenced unchecked, so the text must be valid. It uses Turkish
    // notation: "1.234,50" is one thousand two hundred thirty-four and a half.
    return QVariant::fromValue(*Money::parse(QString::fromUtf8(text)));
}

inline QVariant quantity(const char *text)
{
    return QVariant::fromValue(*Quantity::parse(QString::fromUtf8(text)));
}

inline QList<QVariantList> rows()
{
    // The rows aren't in barcode order. They hold leading zeros, dotted and dotless i, a quote,
    // the LIKE wildcards % and _, and a last row without numbers. The prices add up to 1.247,30
    // and the stocks to 11,5.
    return {
        {QStringLiteral("0012345"), QStringLiteral("ŞEKER 1 KG"), QStringLiteral("GIDA"), QStringLiteral("KİLOGRAM"),
         QStringLiteral("kampanyalı"), money("12,50"), quantity("10"), 8.0, QDate(2024, 1, 5)},
        {QStringLiteral("8690000000017"), QStringLiteral("ışık lamba %50"), QStringLiteral("ELEKTRİK"),
         QStringLiteral("ADET"), QStringLiteral("yeni_ürün"), money("1.234,50"), quantity("2,5"), 18.0, QVariant()},
        {QStringLiteral("12345"), QStringLiteral("İNCİR 'KURU'"), QStringLiteral("GIDA"), QStringLiteral("ADET"),
         QStringLiteral("ESKİ"), money("0,10"), quantity("-1"), 1.0, QDate(2023, 12, 31)},
        {QStringLiteral("869"), QStringLiteral("Çay _ 100%"), QStringLiteral("İÇECEK"), QStringLiteral("KİLOGRAM"),
         QStringLiteral("kampanyalı"), money("0,20"), quantity("0"), 8.0, QDate(2024, 2, 1)},
        {QStringLiteral("5"), QStringLiteral("IŞIK"), QStringLiteral("gıda"), QStringLiteral("PAKET"), QString(),
         QVariant(), QVariant(), QVariant(), QVariant()},
    };
}

inline const QString kProductTable =
    QStringLiteral("CREATE TABLE urunler (barkod TEXT, urun TEXT, grub TEXT, a TEXT, aciklama TEXT, "
                   "satis DOUBLE PRECISION, stok DOUBLE PRECISION, kdv DOUBLE PRECISION, kayittarih TEXT)");

// A product table in a database file of its own, with `rows` products.
inline QSqlDatabase productFile(const QTemporaryDir &dir, const QString &name, int rows)
{
    // The file lies in `dir`, which deletes its contents when destroyed, so the caller has to keep
    // it alive while using the database.
    QSqlDatabase database = testsupport::openSqlite(dir, name);
    QSqlQuery query(database);
    query.exec(kProductTable);
    // One transaction around the loop spares SQLite a separate commit for each row, which would be
    // slow with many products.
    db::Transaction transaction(database);
    // Barcodes are padded to six digits, 42 becoming "000042", so text order equals number order
    // below one million. Odd rows belong to GIDA, even ones to TEMİZLİK.
    for (int i = 0; i < rows; ++i)
        db::exec(query, QStringLiteral("INSERT INTO urunler VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("ÜRÜN %1").arg(i),
                  i % 2 ? QStringLiteral("GIDA") : QStringLiteral("TEMİZLİK"), QStringLiteral("ADET"), QString(),
                  1.25, 1.0, 8.0, QStringLiteral("2024-01-01 10:15:00")});
    transaction.commit();
    return database;
}

// The caller binds the group to leave out. With ten generated products, binding GIDA leaves the
// five even ones, starting at "000000".
inline const QString kProducts = QStringLiteral(
    "SELECT barkod, urun, grub, a, aciklama, satis, stok, kdv, kayittarih FROM urunler WHERE grub <> ? ORDER BY barkod");

}  // namespace gridfixture
