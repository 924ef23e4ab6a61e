#pragma once

#include "core/result.h"
#include "platform/money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The product master `urunler`: every field, as the till and the product
// screen read and extend it.
namespace products {

// One row of `urunler`.
struct Product {
    qint64 no = 0;
    QString barkod;
    QString urun;
    QString grub;
    Money gelis;   // cost of one unit, VAT included
    Money satis;   // cash and account price
    Money satis2;  // card price
    Money satis3;  // discounted-list price
    Money satis4;  // fourth price, kept by the product screen only
    Quantity stok;
    Quantity stok2;   // STOK2, the twin of stok
    QString a;          // unit: "ADET", "KİLOGRAM", "Kg/Adet", "Sayim", "Metre", "REÇETE"
    double kdv = 0;
    Money birim;   // price per kilogram or litre, for shelf labels
    QDate kayittarih;   // the day the row was added
    QDate sontarih;     // best before
    std::optional<double> kalankar;  // points per unit; empty when not set
    Quantity kritikstok;
    QString aciklama;
    QString cesit;
    QString hazirlanisi;
    QString numara;     // shelf life in days
    QString ulke;
    QString resimyolu;  // "boş" or the code followed by ".jpg"
    QString tedarikci;  // the supplier; for "Sayim" the pieces in the weighed sample
    QString tedarikcino;  // for "Sayim" the weight of one piece in kilograms
    Money gelistoplami;
    Money satistoplami;
    // The write stamps of the prices as read (db::stamp::of): a later write
    // tells by them whether another write changed a price since.
    qint64 gelisdamga = 0;
    qint64 satisdamga = 0;
    qint64 satis2damga = 0;
    qint64 satis3damga = 0;
    qint64 satis4damga = 0;
};

inline const QString kUnitPiece = QStringLiteral("ADET");
inline const QString kUnitKilogram = QStringLiteral("KİLOGRAM");
inline const QString kUnitPieceFromScale = QStringLiteral("Kg/Adet");
inline const QString kUnitCountedByWeight = QStringLiteral("Sayim");
inline const QString kUnitMetre = QStringLiteral("Metre");
inline constexpr int kNameLength = 50;
inline const QString kNoPicture = QStringLiteral("boş");

// The units the product editor offers, in its order.
const QStringList &editorUnits();
// Products of these units go to the label scales' product files.
bool soldFromLabelScale(const QString &unit);

// The product whose code equals the trimmed code; the oldest row when the
// code was stored twice. Empty when there is none or the query fails; a
// read that failed is told apart by `failure`, the driver's text (empty
// when the table was read and holds no such product).
std::optional<Product> findByBarcode(const QSqlDatabase &database, const QString &code, QString *failure = nullptr);
// The row with that key.
std::optional<Product> findByNo(const QSqlDatabase &database, qint64 no, QString *failure = nullptr);

// Whether a product other than the row `except` (0: any product) has exactly
// the trimmed code. A code is given to one product only: a new product, or a
// product given a new code, must not take one another product has. Empty when
// the query fails, with its reason in *error.
std::optional<bool> codeHeldByAnother(const QSqlDatabase &database, const QString &code, qint64 except = 0,
                                      QString *error = nullptr);
inline const QString kCodeHeld = QStringLiteral("Bu ürün kayıtlıdır Lütfen stok ekleyi kullanın");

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

// Failed, it says why with the database's reason; nothing is written.
inline const QString kQuickAddNotSaved = QStringLiteral("Ürün kaydedilemedi, satışa eklenmedi.");
core::Result addQuickSaleProduct(QSqlDatabase &database, const QString &barcode, const QString &name, Money price);

}  // namespace products
