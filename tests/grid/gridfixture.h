#pragma once

#include "core/grid/gridcolumn.h"
#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QVariant>

// Five products with the letters, signs and numbers the grid's filters and
// sorts must get right.
namespace gridfixture {

enum Column { Barcode, Name, Group, Unit, Note, Price, Stock, Vat, Added };

inline grid::Columns columns()
{
    using grid::Footer;
    using grid::Match;
    using grid::ValueKind;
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
    return QVariant::fromValue(*Money::parse(QString::fromUtf8(text)));
}

inline QVariant quantity(const char *text)
{
    return QVariant::fromValue(*Quantity::parse(QString::fromUtf8(text)));
}

inline QList<QVariantList> rows()
{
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

}  // namespace gridfixture
