#pragma once

#include <QString>

// Text helpers for the SMS screen.
namespace metinmodul {

// Turkish letters to their plain ASCII look-alikes and the characters SMS
// gateways mishandle to blanks, in a fixed order of replacements.
QString FoldToAscii(const QString &text);

}  // namespace metinmodul
