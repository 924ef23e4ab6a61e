#include "platform/report/plaintext.h"

#include "platform/report/layout.h"
#include "platform/turkishtext.h"

#include <QImage>
#include <QStringList>

#include <algorithm>

namespace report {

namespace {
constexpr double kMargin = 4.0;        // millimetres around the text
constexpr double kSize = 9.0;          // points, when every line fits
constexpr double kSmallestSize = 6.5;  // points; below this a long line wraps
constexpr double kLineHeight = 4.2;    // millimetres for a 9-point line

Font monospace(double size)
{
    Font font;
    font.family = QStringLiteral("DejaVu Sans Mono");
    font.size = size;
    return font;
}

// The largest size, at most kSize and at least kSmallestSize, at which the
// longest line fits the width.
double fittingSize(const QStringList &lines, double width)
{
    qsizetype longest = 0;
    for (const QString &line : lines)
        longest = std::max(longest, line.size());
    const double needed = textWidth(monospace(kSize), QString(longest, QLatin1Char('0')));
    if (needed <= width)
        return kSize;
    // A little under the exact ratio: rounded glyph widths must not push
    // the last character over.
    return std::max(kSmallestSize, 0.96 * kSize * width / needed);
}

// A line longer than the width goes on below, broken after its last blank
// that fits (or at the width when there is none); nothing is cut off.
QStringList wrapped(const QStringList &lines, qsizetype columns)
{
    // Continued lines are set in by two blanks where there is room.
    const QString indent = columns > 8 ? QStringLiteral("  ") : QString();
    QStringList out;
    for (QString line : lines) {
        while (line.size() > columns) {
            qsizetype cut = line.lastIndexOf(QLatin1Char(' '), columns);
            if (cut <= indent.size())
                cut = std::max<qsizetype>(trtext::cutToLength(line, columns).size(), 1);
            out << line.left(cut);
            line = indent + line.mid(cut).trimmed();
        }
        out << line;
    }
    return out;
}

}  // namespace

PreparedReport plainTextReport(const QString &text, double pageWidthMm, int linesPerPage)
{
    const double width = pageWidthMm - 2 * kMargin;
    const QStringList given = QString(text).replace(QLatin1Char('\t'), QStringLiteral("    ")).split(QLatin1Char('\n'));
    const Font font = monospace(fittingSize(given, width));
    const double lineHeight = kLineHeight * font.size / kSize;
    const double character = textWidth(font, QStringLiteral("0"));
    // A little under the exact count, as for the size: rounded glyph widths.
    const QStringList lines = wrapped(given, std::max<qsizetype>(1, qsizetype(0.97 * width / character)));
    PreparedReport report;
    for (qsizetype first = 0; first < lines.size(); first += linesPerPage) {
        const qsizetype count = qMin<qsizetype>(linesPerPage, lines.size() - first);
        Page page;
        page.size = QSizeF(pageWidthMm, 2 * kMargin + double(count) * lineHeight);
        for (qsizetype i = 0; i < count; ++i) {
            Element element;
            element.text = lines.at(first + i);
            element.font = font;
            element.rect = QRectF(kMargin, kMargin + double(i) * lineHeight, width, lineHeight);
            page.elements.append(element);
        }
        report.pages.append(page);
    }
    return report;
}

PreparedReport pictureReport(const QImage &picture)
{
    constexpr double kShortSide = 210.0;
    constexpr double kLongSide = 297.0;
    constexpr double kPictureMargin = 10.0;
    const bool wide = picture.width() >= picture.height();
    Page page;
    page.size = wide ? QSizeF(kLongSide, kShortSide) : QSizeF(kShortSide, kLongSide);
    const QSizeF room(page.size.width() - 2 * kPictureMargin, page.size.height() - 2 * kPictureMargin);
    const QSizeF size = QSizeF(std::max(1, picture.width()), std::max(1, picture.height())).scaled(room, Qt::KeepAspectRatio);
    Element element;
    element.kind = Element::Kind::Picture;
    element.rect = QRectF(QPointF(kPictureMargin + (room.width() - size.width()) / 2,
                                  kPictureMargin + (room.height() - size.height()) / 2),
                          size);
    element.picture = picture;
    page.elements.append(element);
    PreparedReport report;
    report.pages.append(page);
    return report;
}

}  // namespace report
