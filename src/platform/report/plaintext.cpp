#include "platform/report/plaintext.h"

#include <QStringList>

namespace report {

namespace {
constexpr double kMargin = 4.0;      // millimetres around the text
constexpr double kLineHeight = 4.2;  // millimetres for a 9-point line
}  // namespace

PreparedReport plainTextReport(const QString &text, double pageWidthMm, int linesPerPage)
{
    QStringList lines = QString(text).replace(QLatin1Char('\t'), QStringLiteral("    ")).split(QLatin1Char('\n'));
    PreparedReport report;
    Font font;
    font.family = QStringLiteral("DejaVu Sans Mono");
    for (qsizetype first = 0; first < lines.size(); first += linesPerPage) {
        const qsizetype count = qMin<qsizetype>(linesPerPage, lines.size() - first);
        Page page;
        page.size = QSizeF(pageWidthMm, 2 * kMargin + double(count) * kLineHeight);
        for (qsizetype i = 0; i < count; ++i) {
            Element element;
            element.text = lines.at(first + i);
            element.font = font;
            element.rect = QRectF(kMargin, kMargin + double(i) * kLineHeight, pageWidthMm - 2 * kMargin, kLineHeight);
            page.elements.append(element);
        }
        report.pages.append(page);
    }
    return report;
}

}  // namespace report
