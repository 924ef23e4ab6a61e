#pragma once

#include <QByteArray>
#include <QString>

// Windows code page 1254 (Turkish), the single-byte form of the settings file
// and of enciphered values. Lossless for every byte: the five byte values the
// code page leaves undefined map to the control characters of the same number,
// as the Windows converter does.
namespace cp1254 {

QString decode(const QByteArray &bytes);
// Characters outside the code page become '?'.
QByteArray encode(const QString &text);

}  // namespace cp1254
