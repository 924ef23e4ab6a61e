#pragma once

#include <QString>

namespace devices {

// Text from data (product and business names, barcodes) as it may be written
// to a device or a feed line: control characters (line ends, escape, tab)
// and the feed's field separator "=" become blanks, so a name can neither
// send a command nor split or shift a line.
QString deviceText(const QString &text);

}  // namespace devices
