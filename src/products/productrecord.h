#pragma once

#include "platform/money.h"

#include <QSqlDatabase>
#include <QString>

#include <optional>

// The product master `urunler` as the till reads and extends it.
namespace products {

// One row of `urunler`, the fields the till uses.
struct Product {
    qint64 no = 0;
    QString barkod;
    QString urun;
    QString grub;
    Money gelis;
    Money satis;   // cash and account price
    Money satis2;  // card price
    Money satis3;  // discounted-list price
    Quantity stok;
    QString a;          // unit: "ADET", "KİLOGRAM", "Kg/Adet", "Sayim", "Metre", "REÇETE"
    double kdv = 0;
    std::optional<double> kalankar;  // points per unit; empty when not set
    QString aciklama;
    QString cesit;
    QString hazirlanisi;
    QString numara;
    QString resimyolu;
};

inline const QString kUnitPiece = QStringLiteral("ADET");
inline const QString kUnitKilogram = QStringLiteral("KİLOGRAM");
inline const QString kUnitCountedByWeight = QStringLiteral("Sayim");
inline constexpr int kNameLength = 50;

// The product whose code equals the trimmed code; the oldest row when the
// code was stored twice. Empty when there is none or the query fails.
std::optional<Product> findByBarcode(const QSqlDatabase &database, const QString &code);

// The till's quick add of a product the master does not know: the name as
// typed, upper-cased the Turkish way, one price for all three price fields,
// stock 1, group "Hızlı satış kaydı", VAT 0.
inline const QString kQuickAddGroup = QStringLiteral("Hızlı satış kaydı");
// What the quick add refuses, in the order it checks: no name, a price
// text of 8 or more characters, no price.
enum class QuickAddField { Name, Price };
struct QuickAddProblem {
    QuickAddField field;
    QString message;
};
std::optional<QuickAddProblem> checkQuickAdd(const QString &name, const QString &priceText);

bool addQuickSaleProduct(QSqlDatabase &database, const QString &barcode, const QString &name, Money price,
                         QString *error = nullptr);

}  // namespace products
