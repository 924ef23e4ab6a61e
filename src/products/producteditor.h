#pragma once

#include "core/result.h"
#include "platform/money.h"
#include "products/pricechange.h"
#include "products/productrecord.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The product editor apart from its screen: the boxes as texts, how a new or
// stored product fills them, the checks of a save and what it writes.
namespace products::editor {

inline const QString kModeAdd = QStringLiteral("EKLE");
inline const QString kModeEdit = QStringLiteral("DÜZENLE");
inline const QString kDefaultCountry = QStringLiteral("Türkiye");
inline const QString kDefaultSampleCount = QStringLiteral("10");

// "HAZIR ÜRÜN", then "MUTFAK 1" to "MUTFAK 5".
const QStringList &kitchenRoutings();

// The editor's boxes, named as the boxes are, and the state a save needs.
struct Form {
    QString mode = kModeAdd;  // the frame's caption: "EKLE", any other text edits
    qint64 no = 0;            // the row being edited
    // The stock shown when the row was loaded: an edit writes the change
    // from it, so a sale posted meanwhile is kept.
    std::optional<Quantity> loadedStock;
    // The prices shown when the row was loaded, with their write stamps: a
    // save writes what the boxes hold (pricechange).
    pricechange::Shown loadedPrices;

    QString barkod;
    QString urun;
    QString grubum;
    QString gelis;    // cost with VAT
    QString gelis2;   // cost without VAT, not stored
    QString satisf;
    QString satis2;
    QString satis3;
    QString satis4;
    QString stok;
    QString kritikstok;
    QString kdv = QStringLiteral("1");
    QString a = kUnitPiece;
    QString birim2;   // unit price
    QString Puan;     // points, kalankar
    QString aciklama;
    QString cesit;
    QString numara;   // shelf life in days
    QString ulke = kDefaultCountry;
    QString hazirlanis = kitchenRoutings().first();
    QDate sontarih = QDate::currentDate().addDays(365);
    QString yol1 = kNoPicture;  // the chosen picture file
    QString tekgram = QStringLiteral("0,000");  // piece weight of a "Sayim" product
    QString adet = kDefaultSampleCount;  // its sample count
};

// Empties the boxes for the next product. The group, unit, VAT and the
// figures beside the boxes are kept.
void clear(Form &form, const QDate &today = QDate::currentDate());

// A stored product in the editor, in edit mode.
Form fromProduct(const Product &product);

enum class Box {
    Barcode, Name, Price, Cost, CostWithoutVat, CardPrice, SecondPrice, FourthPrice, Stock, CriticalStock, Vat,
    Points, ShelfLife, UnitPrice, SampleCount
};

// Why a sample save stores nothing: its count is no whole number of pieces,
// or no positive weight was sampled.
inline const QString kSampleCountRefused =
    QStringLiteral("Adet sayısı 1 ya da daha büyük bir tam sayı olmalıdır. Kaydedilmedi.");
inline const QString kSampleWeightRefused = QStringLiteral(
    "Örnekte ağırlık yok: adetleri teraziye koyup ÖRNEKLEME BAŞLAT'a basın. Kaydedilmedi.");

inline const QString kAdded = QStringLiteral("Kayıt Yapıldı");
inline const QString kEdited = QStringLiteral("Kayıt Düzenlendi");
inline const QString kDeleted = QStringLiteral("Ürün silindi");

// Refused when a required box is empty, a figure cannot be read, the code
// is another product's, or the user may not change products.
struct SaveAnswer {
    core::Result result;       // done with kAdded or kEdited
    std::optional<Box> focus{};  // the box to go back to when refused
    QString savedCode{};         // the code saved, for the label buttons
    QString pictureProblem{};    // why the picture was not kept; empty when it was
    bool gone = false;           // an edit whose row is gone: done, nothing written
    QString moved{};             // the prices found changed elsewhere, as the user is told
    bool saved() const { return result.ok() && !gone; }
};

// "KAYDET": checks, then adds the product (with its opening stock as a
// purchase line) or rewrites the stored one, in one transaction, and keeps
// the chosen picture. The form receives the defaults of empty boxes and a
// new product's name in capitals, as the screen shows them afterwards.
SaveAnswer save(QSqlDatabase database, Form &form);

// "ÖRNEK KAYDET" of a product counted by weight: as the save, with the
// sample's piece weight and count, the name as typed, and in edit mode the
// row found by its key.
SaveAnswer saveSample(QSqlDatabase database, Form &form);

struct DeleteAnswer {
    core::Result result;  // done with kDeleted
    QString code{};       // the deleted product's code
    bool gone = false;    // no such row (another till deleted it): done, nothing said
};

// Deletes the row with that key and clears every quick-sale key that held
// its code, in one transaction.
DeleteAnswer remove(QSqlDatabase database, qint64 no);

// Whether some product has exactly that name (a picture naming a product).
bool hasProductNamed(const QSqlDatabase &database, const QString &name);

}  // namespace products::editor
