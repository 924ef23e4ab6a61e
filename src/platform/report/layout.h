#pragma once

#include "platform/report/fields.h"
#include "platform/report/prepared.h"
#include "platform/report/reporttemplate.h"

#include <QDateTime>
#include <QFontMetricsF>

#include <optional>

namespace report {

// Lays the template out over the data: the title once, the page header and
// footer on every page, the detail band once per row of its data set (side
// by side when it has columns), the summary once at the end. A page of
// height 0 grows with its content. Fails with a Turkish message when a field
// names a data set or column that is not there.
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
// The font at the largest size, down to 5 points, at which one line of the
// text fits the width.
Font fittedFont(const Font &font, double width, const QString &text);
// Height in millimetres of the text word-wrapped into a width.
double wrappedHeight(const Font &font, double width, const QString &text);

std::optional<PreparedReport> layOut(const Template &report, const DataSets &data, const QDateTime &now,
                                     QString *error);

}  // namespace report
