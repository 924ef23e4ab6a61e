#pragma once

#include "platform/report/prepared.h"

#include <QString>

namespace report {

// A text printed as it stands, one line under the other in a fixed-width
// font, on pages of the given width (80 mm receipt paper by default) that
// are as long as the text, split after `linesPerPage` lines. Tabs become
// blanks. A line too long for the paper makes the type smaller, down to
// 6,5 points; what still does not fit goes on in the next line, so nothing
// is cut off.
PreparedReport plainTextReport(const QString &text, double pageWidthMm = 80.0, int linesPerPage = 200);

// A picture (a chart) alone on an A4 page turned the way the picture is,
// as large as the margins allow, its sides in proportion.
PreparedReport pictureReport(const QImage &picture);

}  // namespace report
