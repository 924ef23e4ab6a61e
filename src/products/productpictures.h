#pragma once

#include <QString>

#include <optional>

// Product pictures: a copy of the chosen file kept in the folder "resim" of
// the program folder under the product's code followed by ".jpg". Names
// that come from data never leave that folder.
namespace products::pictures {

// The folder "resim" of the program folder.
inline const QString kFolderName = QStringLiteral("resim");
QString folder();

// Whether a code can name a picture file: letters, digits, "-" and "_",
// 1 to 50 of them.
bool isSafeCode(const QString &code);

// Why a product was saved without its picture.
inline const QString kUnsafeCodeMessage = QStringLiteral(
    "Ürün resmi saklanamadı: ürün kodunda yalnızca harf, rakam, - ve _ bulunmalıdır. Ürün resimsiz kaydedildi.");

// The stored name of a product's picture: the code followed by ".jpg".
QString fileNameFor(const QString &code);

// The picture file that a stored `resimyolu` names: only its file-name part,
// inside the folder. Empty for "boş", an empty value or a name that would
// leave the folder.
QString storedPath(const QString &resimyolu);

// A product named after its picture: the file's name without its last four
// characters (the extension). Empty when the name is too short to cut.
std::optional<QString> productNameFromFile(const QString &path);

}  // namespace products::pictures
