#pragma once

#include <QString>

#include <optional>

// The ready-products catalogue `barcode.data`: known retail barcodes with
// their product names, kept enciphered with the string cipher.
namespace products {

// barcode.data in the program folder.
QString readyCatalogueFile();

// The deciphered name of the first catalogue row with the trimmed barcode.
// The file is opened read-only on a connection of its own for each lookup.
// Empty for a missing or unreadable file, an unknown barcode or a name that
// does not decipher.
std::optional<QString> lookUpReadyProduct(const QString &barcode, const QString &file = readyCatalogueFile());

}  // namespace products
