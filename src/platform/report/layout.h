#pragma once

#include "platform/report/fields.h"
#include "platform/report/prepared.h"
#include "platform/report/reporttemplate.h"

#include <QDateTime>
#include <QFontMetricsF>

#include <optional>

namespace report {

// Width in millimetres of one line of text in the font, as the layout
// measures it.
double textWidth(const Font &font, const QString &text);
// The same for many texts in one font, its metrics made once.
class TextWidths {
public:
    explicit TextWidths(const Font &font);
    double of(const QString &text) const;

private:
    QFontMetricsF m_metrics;
};
// The smallest type a text is set in to keep it in its box, in points.
inline constexpr double kLegiblePoints = 6;
// Where a text's lines break: kept in the laid-out text, drawn as breaks,
// dropped from the text exports.
inline constexpr QChar kLineBreak = QChar::LineSeparator;

// Height in millimetres of a text wrapped in a box of that width, as the
// layout wraps a `wrap` text.
double wrappedHeight(const Font &font, double width, const QString &text);

// Lays the template out over the data: the title once, the page header and
// footer on every page, the detail band once per row of its data set (side
// by side when it has columns), the summary once at the end. A page of
// height 0 grows with its content. Fails with a Turkish message when a field
// names a data set or column that is not there.
//
// A text never leaves its box, in every template. It is set at its own type
// when it fits; else smaller, down to kLegiblePoints, when that keeps it on
// one line; else it wraps, a name at its own type and figures (numbers,
// dates, times, counts) at kLegiblePoints, and its box grows downward,
// taking down what lies below it in the band and stretching the boxes
// around it; `wrap` texts wrap at their own type at once. A `fit` box keeps
// its size: its text is set smaller until it fits (on the box's lines, with
// `wrap`); a name still too long at kLegiblePoints is cut at the box with
// "…"; figures are never cut.
std::optional<PreparedReport> layOut(const Template &report, const DataSets &data, const QDateTime &now,
                                     QString *error);

}  // namespace report
