#pragma once

#include <QString>

// An amount of money written out in Turkish words, as printed documents
// state a sum: "BinİkiYüzOtuzDörtliraellialtıkuruş".
namespace rakamiyaziyacevirme {

// A whole number in words: "Sıfır" for zero, "Eksi" in front of a negative
// number, "Hata" for a value that is not a whole number of at most 15 digits.
QString Yaziyla(double amount);

// The whole lira in words (with its sign), then "lira", then the kuruş in
// words unless they are zero. The amount is rounded to the kuruş first; the
// whole part of an amount above zero lira and below one carries no sign.
QString amountInWords(double amount);

}  // namespace rakamiyaziyacevirme
