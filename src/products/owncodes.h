#pragma once

#include "core/weighing.h"

#include <QString>

#include <optional>

// The shop's own codes, handed out from counters of the settings file. Each
// counter is read, used and written back at once, so two screens never hand
// out the same number.
namespace products {

struct OwnCode {
    QString code;     // empty when none could be made
    QString message;  // why, for the warning
};

// "BARKOD VER": the next EAN-8 (7-digit counter) or EAN-13 (12-digit counter)
// code from SON-KOD; a counter of "0" starts at 4000000.
OwnCode takeOwnBarcode();
// "BARKOD VER" of the recipe screen: the same from URETİM KOD, which the
// kitchen's counter orders also number from.
OwnCode takeRecipeCode();

// "TERAZİ KODU VER": SON-TERAZİ as it stands; the counter advances when it
// is a number.
QString takeScaleCode();

// The code of a product that gets a picture before it has a code, from
// SON-TERAZİ2; "4001" when the counter is not a number.
QString takePictureProductCode();

// The shop's own weighed-goods labels: "270", the product's code (four
// digits), the weight in grams as five digits and the check digit. A weight
// that cannot be read, of no whole gram, or more than a till scale weighs
// (weighing.h), is refused rather than printed wrong; so is a code that does
// not make the body 12 characters long.
inline const QString kWeighedPrefix = QStringLiteral("270");
inline const QString kWeightUnreadable = QStringLiteral("Ağırlık okunamadı: etiket yazdırılmadı.");
inline const QString kNoWeight =
    QStringLiteral("Ağırlık sıfırdan büyük olmalıdır (terazide ürün yok mu?): etiket yazdırılmadı.");
inline const QString kWeightTooLarge = QStringLiteral("Ağırlık 60 kg'dan az olmalıdır: etiket yazdırılmadı.");
inline const QString kTwelveDigitsNeeded = QStringLiteral("Barkod kontrol digiti için barkod 12 haneli olmalıdır");
// The code of a weight in kilograms as typed ("1,5"), or of the live scale's.
std::optional<QString> weighedLabelCode(const QString &code, const QString &kilograms, QString *message);
std::optional<QString> weighedLabelCode(const QString &code, const weighing::ScaleWeight &weight, QString *message);

}  // namespace products
