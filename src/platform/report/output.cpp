/*
 * Turns a prepared report, whose pages hold elements already placed in millimetres, into paint on
 * a device, a picture, an HTML document, plain text or a saved PDF. Painting goes through
 * paintPage, which scales millimetres to the dots of its device; paintPages and renderPage only
 * set up that device first. HTML takes a second path: shapes become one SVG per page and texts
 * become positioned boxes. No state is kept between calls, and the two writers hand the finished
 * content to shopfiles, where an empty message means success.
 */
#include "platform/report/output.h"

#include "platform/report/layout.h"
#include "platform/shopfiles.h"
#include "platform/turkishtext.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace report {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kPdfDotsPerInch = 300;
// A file the user saves is an ordinary one of theirs.
const QFileDevice::Permissions kUserFileRights =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// ExactMatch keeps Qt from swapping a size that is merely close to a standard paper for that
// paper, so the page stays as long as the layout made it.
QPageSize pageSizeOf(const Page &page)
{
    return QPageSize(page.size, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

// The layout broke the lines already: the painter must not break them again.
// The layout placed every line at its own resolution; drawn at another, a
// line comes out a fraction taller or wider and must not be clipped away.
int textFlags(const Element &element)
{
    // A wrapped text fills its box from the top, as its line breaks were counted from there; an
    // unwrapped one is centred in the height.
    return int(element.align) | (element.wrap ? Qt::AlignTop : Qt::AlignVCenter) | Qt::TextDontClip;
}

// The number always has a decimal point, whatever the locale, as CSS needs: 12.346 gives
// "12.35mm".
QString mm(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

// The boxes of toHtml are flex containers, so the side is given as a justify-content value. An
// alignment with neither flag falls to the left.
QString htmlAlign(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (align & Qt::AlignRight)
        return QStringLiteral("flex-end");
    return QStringLiteral("flex-start");
}

QString htmlText(const Element &element)
{
    // The first arg call fills %1 to %9 and the second %10 to %13. The text goes in with the last
    // call, so a "%1" typed in it is not taken for a placeholder. It is escaped before its line
    // breaks become <br>, or the tags would be escaped too.
    return QStringLiteral("<div class=\"t\" style=\"left:%1;top:%2;width:%3;height:%4;font-family:'%5';"
                          "font-size:%6pt;font-weight:%7;font-style:%8;justify-content:%9;align-items:%10;"
                          "white-space:%11;text-align:%12\">%13</div>\n")
        .arg(mm(element.rect.left()), mm(element.rect.top()), mm(element.rect.width()), mm(element.rect.height()),
             element.font.family.toHtmlEscaped(), QString::number(element.font.size),
             element.font.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
             element.font.italic ? QStringLiteral("italic") : QStringLiteral("normal"), htmlAlign(element.align))
        .arg(element.wrap ? QStringLiteral("flex-start") : QStringLiteral("center"),
             element.wrap ? QStringLiteral("pre-wrap") : QStringLiteral("pre"),
             element.align & Qt::AlignHCenter ? QStringLiteral("center")
                                              : (element.align & Qt::AlignRight ? QStringLiteral("right")
                                                                                : QStringLiteral("left")),
             element.text.toHtmlEscaped().replace(kLineBreak, QStringLiteral("<br>")));
}

QByteArray pngOf(const QImage &picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Coordinates stay in millimetres, since toHtml gives the SVG a viewBox of the page's size in
// millimetres. Shapes keep their order among themselves.
QString svgShapes(const Page &page)
{
    QString svg;
    const auto number = [](double value) { return QString::number(value, 'f', 3); };
    for (const Element &element : page.elements) {
        switch (element.kind) {
        case Element::Kind::Line:
            svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"black\" stroke-width=\"%5\"/>")
                       .arg(number(element.line.x1()), number(element.line.y1()), number(element.line.x2()),
                            number(element.line.y2()), number(element.penWidth));
            break;
        // An invalid fill colour means no fill and a pen width of 0 means no outline, the same
        // reading as in paintPage.
        case Element::Kind::Rect:
            svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\" stroke=\"%6\" "
                                  "stroke-width=\"%7\"/>")
                       .arg(number(element.rect.x()), number(element.rect.y()), number(element.rect.width()),
                            number(element.rect.height()),
                            element.fill.isValid() ? element.fill.name() : QStringLiteral("none"),
                            element.penWidth > 0 ? QStringLiteral("black") : QStringLiteral("none"),
                            number(element.penWidth));
            break;
        case Element::Kind::Bars:
            for (const QRectF &bar : element.bars)
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"black\"/>")
                           .arg(number(bar.x()), number(bar.y()), number(bar.width()), number(bar.height()));
            break;
        case Element::Kind::Picture:
            // The picture is embedded in the document itself, so the HTML needs no second file
            // beside it.
            svg += QStringLiteral("<image x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" href=\"data:image/png;base64,%5\"/>")
                       .arg(number(element.rect.x()), number(element.rect.y()), number(element.rect.width()),
                            number(element.rect.height()), QString::fromLatin1(pngOf(element.picture).toBase64()));
            break;
        // Texts are left to htmlText, which toHtml calls after the shapes.
        case Element::Kind::Text:
            break;
        }
        svg += QLatin1Char('\n');
    }
    return svg;
}

}  // namespace

bool paintPages(QPagedPaintDevice &device, const PreparedReport &report)
{
    QPainter painter;
    for (int i = 0; i < report.pages.size(); ++i) {
        const Page &page = report.pages[i];
        // The size must be set before the page starts: before begin for the first page, before
        // newPage for the others. One painter stays active over all pages.
        device.setPageLayout(QPageLayout(pageSizeOf(page), QPageLayout::Portrait, QMarginsF()));
        if (i > 0)
            device.newPage();
        else if (!painter.begin(&device))
            return false;
        paintPage(painter, page);
    }
    // With no pages the painter was never begun, so end returns false and an empty report counts
    // as not painted.
    return painter.end();
}

void paintPage(QPainter &painter, const Page &page)
{
    // Each axis has its own scale, as a device may differ in the two. At 300 dots per inch a
    // millimetre is about 11.8 dots.
    const double dotsX = painter.device()->logicalDpiX() / kMmPerInch;
    const double dotsY = painter.device()->logicalDpiY() / kMmPerInch;
    const auto toDevice = [&](const QRectF &rect) {
        return QRectF(rect.x() * dotsX, rect.y() * dotsY, rect.width() * dotsX, rect.height() * dotsY);
    };
    // The painter goes on to the next page, so the pen, brush, font and hints set here must not
    // outlive this one.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Element &element : page.elements) {
        switch (element.kind) {
        case Element::Kind::Text:
            painter.setPen(Qt::black);
            painter.setFont(toQFont(element.font));
            // A mark a field leaves open turns nothing drawn after it.
            painter.drawText(toDevice(element.rect), textFlags(element), trtext::withoutOpenDirections(element.text));
            break;
        case Element::Kind::Line:
            // A line is at least one dot wide: 0.05 mm at 203 dots per inch would be 0.4 dots and
            // is drawn as 1.
            painter.setPen(QPen(Qt::black, qMax(1.0, element.penWidth * dotsX)));
            painter.drawLine(QLineF(element.line.x1() * dotsX, element.line.y1() * dotsY,
                                    element.line.x2() * dotsX, element.line.y2() * dotsY));
            break;
        case Element::Kind::Rect:
            // Pen and brush are both set each time, or a box would take over those of the element
            // before it. Here a width of 0 draws no outline instead of a one-dot one.
            painter.setPen(element.penWidth > 0 ? QPen(Qt::black, qMax(1.0, element.penWidth * dotsX))
                                                : QPen(Qt::NoPen));
            painter.setBrush(element.fill.isValid() ? QBrush(element.fill) : QBrush(Qt::NoBrush));
            painter.drawRect(toDevice(element.rect));
            break;
        // Bars are filled without a pen, as an outline would widen them and narrow the gaps.
        case Element::Kind::Bars:
            for (const QRectF &bar : element.bars)
                painter.fillRect(toDevice(bar), Qt::black);
            break;
        case Element::Kind::Picture:
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(toDevice(element.rect), element.picture);
            break;
        }
    }
    painter.restore();
}

QImage renderPage(const Page &page, int dotsPerInch)
{
    const double dots = dotsPerInch / kMmPerInch;
    // At least one dot each way, since an image of size 0 is null and cannot be painted. An 80 mm
    // page at 203 dots per inch is 639 dots wide.
    QImage image(qMax(1, qRound(page.size.width() * dots)), qMax(1, qRound(page.size.height() * dots)),
                 QImage::Format_RGB32);
    // paintPage reads its scale back from the image, so the resolution must be set before
    // painting; without it the page would be drawn at the default scale.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new image holds undefined pixels until it is filled.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, page);
    return image;
}

QString toHtml(const PreparedReport &report, const QString &title)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"tr\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                                  "<style>\nbody{background:#888;margin:0;padding:8mm}\n"
                                  ".page{position:relative;background:white;margin:0 auto 8mm auto;overflow:hidden}\n"
                                  ".page svg{position:absolute;left:0;top:0}\n"
                                  ".t{position:absolute;display:flex;overflow:visible;color:black;line-height:1.15}\n"
                                  "@media print{body{background:white;padding:0}.page{margin:0;page-break-after:always}}\n"
                                  "</style>\n</head>\n<body>\n")
                       .arg(title.toHtmlEscaped());
    for (const Page &page : report.pages) {
        // The same strings give the CSS size and the viewBox, which makes one SVG unit one
        // millimetre.
        const QString width = QString::number(page.size.width(), 'f', 2);
        const QString height = QString::number(page.size.height(), 'f', 2);
        html += QStringLiteral("<div class=\"page\" style=\"width:%1mm;height:%2mm\">\n"
                               "<svg width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">\n%3</svg>\n")
                    .arg(width, height, svgShapes(page));
        // Texts come after the SVG and so lie over all shapes, whereas paintPage draws strictly in
        // element order.
        for (const Element &element : page.elements) {
            if (element.kind == Element::Kind::Text)
                html += htmlText(element);
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

QString toText(const PreparedReport &report)
{
    // A text stands on the row of its first line: texts whose first lines'
    // middles lie within three quarters of a millimetre share a line.
    constexpr double kSameLine = 0.75;
    // The box height is shared evenly among the lines: a box from 10 mm, 12 mm high with three
    // lines, has its first middle at 10 + 12 / 6 = 12 mm.
    const auto firstLineMiddle = [](const Element *element) {
        const qsizetype lines = element->text.count(kLineBreak) + 1;
        return lines == 1 ? element->rect.center().y() : element->rect.top() + element->rect.height() / (2 * lines);
    };
    QStringList pages;
    for (const Page &page : report.pages) {
        // The pointers refer to the elements of the report, which is not changed while they are in
        // use.
        QList<std::pair<double, const Element *>> texts;
        for (const Element &element : page.elements) {
            if (element.kind == Element::Kind::Text && !element.text.isEmpty())
                texts.append({firstLineMiddle(&element), &element});
        }
        std::stable_sort(texts.begin(), texts.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        QList<QList<const Element *>> lines;
        double lineMiddle = 0;
        for (const auto &[middle, element] : std::as_const(texts)) {
            // The distance is measured from the first text of the line, not the previous one, so a
            // line cannot creep downward: of middles 10, 10.6 and 11.2 the second joins the first
            // and the third starts a new line.
            if (lines.isEmpty() || middle - lineMiddle > kSameLine) {
                lines.append(QList<const Element *>());
                lineMiddle = middle;
            }
            lines.last().append(element);
        }
        QStringList text;
        for (QList<const Element *> &elements : lines) {
            // Until here the texts of a line are ordered by their middles, so a slightly lower one
            // on the left would come last.
            std::stable_sort(elements.begin(), elements.end(),
                             [](const Element *a, const Element *b) { return a->rect.left() < b->rect.left(); });
            // A wrapped text becomes one piece again, on the row of its first line, with nothing
            // put in where its breaks were.
            QStringList parts;
            for (const Element *element : std::as_const(elements))
                parts.append(QString(element->text).remove(kLineBreak));
            text.append(parts.join(QStringLiteral("  ")));
        }
        pages.append(text.join(QLatin1Char('\n')));
    }
    // A page without texts still gives an empty entry, so the form feeds keep matching the page
    // count.
    return pages.join(QStringLiteral("\n\f\n"));
}

bool writePdf(const PreparedReport &report, const platform::shopfiles::CheckedPath &path, const QString &title,
              QString *error)
{
    // Checked before anything is written. The error pointer is assigned on success too, so it must
    // not be null.
    if (report.pages.isEmpty()) {
        *error = QStringLiteral("Rapor boş");
        return false;
    }
    *error = platform::shopfiles::writeWith(
        path,
        [&](const QString &newFile) {
            // The writer lives only inside this call, so it is done with the new file before
            // writeWith carries on.
            QPdfWriter writer(newFile);
            // Must come before painting, as paintPage takes its scale from the writer.
            writer.setResolution(kPdfDotsPerInch);
            writer.setTitle(title);
            writer.setCreator(QStringLiteral("DALVEXPOS TERAZİ"));
            // The message names the path the user chose, not the new file being written.
            return paintPages(writer, report) ? QString() : QStringLiteral("PDF yazılamadı: %1").arg(path.shown());
        },
        kUserFileRights);
    return error->isEmpty();
}

bool writeHtml(const QString &html, const platform::shopfiles::CheckedPath &path, QString *error)
{
    *error = platform::shopfiles::writeFile(path, html.toUtf8(), kUserFileRights);
    return error->isEmpty();
}

}  // namespace report
