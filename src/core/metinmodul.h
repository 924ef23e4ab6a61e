#pragma once

#include <QString>

// Text helpers for the SMS screen and the pole display.
namespace metinmodul {

// The Turkish letters to their plain ASCII look-alikes; every I, dotted or
// not, becomes a small i.
QString FoldTurkishLetters(const QString &text);

// Turkish letters to their plain ASCII look-alikes and the characters SMS
// gateways mishandle to blanks, in a fixed order of replacements.
QString FoldToAscii(const QString &text);

}  // namespace metinmodul
