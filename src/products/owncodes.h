#pragma once

#include <QString>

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

}  // namespace products
