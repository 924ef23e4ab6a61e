#pragma once

#include <QString>

#include <optional>

// GS1 check digits of the shop's own EAN-8 and EAN-13 barcodes.
namespace modulegeneral {

// Check digit 0 to 9 of a 7-character (EAN-8) or 12-character (EAN-13) body;
// a character that is not a digit counts as 0; any other length gives 0.
int CheckDigit(const QString &digits);

// The body followed by its check digit. A body that is not 7 or 12 digits is
// refused: empty result and the reason in *error.
std::optional<QString> AppendCheckDigit(const QString &body, QString *error = nullptr);

}  // namespace modulegeneral
