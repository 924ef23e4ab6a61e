#include "platform/report/layout.h"

#include "platform/report/barcodesymbol.h"

#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <QTextLayout>

#include <algorithm>
#include <limits>
#include <numeric>

namespace report {

QFont toQFont(const Font &font)
{
    QFont result(font.family);
    result.setPointSizeF(font.size);
    result.setBold(font.bold);
    result.setItalic(font.italic);
    return result;
}

namespace {

constexpr double kPointMm = 25.4 / 72.0;
constexpr int kMeasureDotsPerMm = 10;
// A little room: a printer's type may come out a shade wider.
constexpr double kRoom = 0.95;

// Texts are measured on a device of a known resolution.
QPaintDevice *measuringDevice()
{
    static QImage reference = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(kMeasureDotsPerMm * 1000);
        image.setDotsPerMeterY(kMeasureDotsPerMm * 1000);
        return image;
    }();
    return &reference;
}

}  // namespace

TextWidths::TextWidths(const Font &font) : m_metrics(toQFont(font), measuringDevice()) {}

double TextWidths::of(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) / kMeasureDotsPerMm;
}

double textWidth(const Font &font, const QString &text)
{
    return TextWidths(font).of(text);
}

namespace {

constexpr double kPointStep = 0.5;
// Wider than any paper: a line set this wide breaks only where the text does.
constexpr double kUnbounded = 10000;
// Items touching a grown text's bottom lie below it.
constexpr double kTouching = 0.01;

double lineHeight(const Font &font)
{
    return font.size * kPointMm * 1.25;
}

// A text set at a type: its lines as drawn and the height of one line.
struct SetText {
    Font font;
    QStringList lines;
    double lineHeight = 0;  // millimetres
    bool splitsAWord = false;  // a line broke inside a word, not at a blank

    double height() const { return lines.size() * lineHeight; }
    double width() const;
    // The lines joined by kLineBreak, as an element holds them.
    QString joined() const;
};

double textLineHeight(const Font &font)
{
    return QFontMetricsF(toQFont(font), measuringDevice()).height() / kMeasureDotsPerMm;
}

double SetText::width() const
{
    const TextWidths widths(font);
    double widest = 0;
    for (QString line : lines) {
        // Blanks where a line breaks leave no ink.
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        widest = qMax(widest, widths.of(line));
    }
    return widest;
}

QString SetText::joined() const
{
    return lines.join(kLineBreak);
}

// The text in lines no wider than the width: broken after a word where it
// can be, inside a word only where one word is wider than the width.
SetText wrapped(const Font &font, double width, const QString &text)
{
    SetText set{font, {}, textLineHeight(font)};
    QString laid = text;
    laid.replace(QLatin1Char('\n'), kLineBreak);
    QTextLayout layout(laid, toQFont(font), measuringDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width * kMeasureDotsPerMm);
        QString part = laid.mid(line.textStart(), line.textLength());
        const qsizetype next = line.textStart() + line.textLength();
        if (part.endsWith(kLineBreak))
            part.chop(1);
        else if (next < laid.size() && !part.isEmpty() && !part.back().isSpace() && !laid.at(next).isSpace())
            set.splitsAWord = true;
        set.lines.append(part);
    }
    layout.endLayout();
    if (set.lines.isEmpty())
        set.lines.append(QString());
    return set;
}

// Figures (numbers, dates, times, counts, page numbers) are never cut
// short; names may be, with a mark.
bool holdsFigures(const QList<Piece> &content)
{
    return std::any_of(content.cbegin(), content.cend(), [](const Piece &piece) {
        switch (piece.kind) {
        case Piece::Kind::Literal:
            return false;
        case Piece::Kind::Column:
            return !piece.format.isEmpty();
        default:
            return true;
        }
    });
}

// At its own type a text may fill its box to the edge, as it was drawn;
// one set smaller leaves a little room.
bool fitsBox(const SetText &set, const QSizeF &box, double room)
{
    return set.width() <= box.width() * room && set.height() <= box.height() + kTouching;
}

// The text set by `setAt` at the largest type, from the font's own down to
// kLegiblePoints, at which it fits the box; nothing when none does.
template <typename SetAt>
std::optional<SetText> largestThatFits(const Font &font, const QSizeF &box, SetAt setAt)
{
    for (Font tried = font;; tried.size = qMax(kLegiblePoints, tried.size - kPointStep)) {
        SetText set = setAt(tried);
        if (fitsBox(set, box, tried.size < font.size ? kRoom : 1.0))
            return set;
        if (tried.size <= kLegiblePoints)
            return std::nullopt;
    }
}

Font legible(const Font &font)
{
    Font smallest = font;
    smallest.size = qMin(font.size, kLegiblePoints);
    return smallest;
}

// A text of figures breaks at its blanks only: a figure over two lines
// ("12.341.233.987,6" / "6") reads as another. Where even the legible type
// breaks one, the type shrinks on, past the legible, until none is broken.
template <typename SetAt>
SetText withFiguresWhole(const Font &font, SetAt setAt)
{
    constexpr double kLeastFigurePoints = 2;
    Font tried = legible(font);
    SetText set = setAt(tried);
    while (set.splitsAWord && tried.size > kLeastFigurePoints) {
        tried.size = qMax(kLeastFigurePoints, tried.size - kPointStep);
        set = setAt(tried);
    }
    return set;
}

// As many of the lines as the box holds, the last cut at the box's width
// and ending in the mark.
SetText cutAtBox(SetText set, const QSizeF &box)
{
    const double width = box.width();
    const qsizetype kept = qBound<qsizetype>(1, qsizetype((box.height() + kTouching) / set.lineHeight), set.lines.size());
    if (set.lines.size() == kept && set.width() <= width)
        return set;
    // What is left is wider than the box: its lines broke for want of room.
    const QString rest = set.lines.mid(kept - 1).join(QString());
    set.lines.resize(kept - 1);
    const QFontMetricsF metrics(toQFont(set.font), measuringDevice());
    set.lines.append(metrics.elidedText(rest, Qt::ElideRight, width * kMeasureDotsPerMm));
    return set;
}

// The rule every template's texts follow (layOut).
SetText setInBox(const Item &item, const QString &text, bool figures)
{
    const QSizeF box = item.rect.size();
    const auto lines = [&](const Font &font) { return wrapped(font, box.width(), text); };
    const auto oneLine = [&](const Font &font) { return wrapped(font, kUnbounded, text); };
    if (item.wrap && !item.fit) {
        SetText set = lines(item.font);
        return figures && set.splitsAWord ? withFiguresWhole(item.font, lines) : set;
    }
    const std::optional<SetText> fitting =
        item.wrap ? largestThatFits(item.font, box, lines) : largestThatFits(item.font, box, oneLine);
    if (fitting)
        return *fitting;
    if (figures)
        return withFiguresWhole(item.font, lines);
    if (!item.fit)
        return lines(item.font);
    return cutAtBox(item.wrap ? lines(legible(item.font)) : oneLine(legible(item.font)), box);
}

// How far down the items of a band go where texts above them grew.
class Stretch {
public:
    // A text whose box ended at `bottom` now ends `by` lower.
    void grew(double bottom, double by) { m_grown.append({bottom, by}); }

    double at(double y) const
    {
        double down = 0;
        for (const auto &[bottom, by] : m_grown) {
            if (bottom <= y + kTouching)
                down = qMax(down, by);
        }
        return down;
    }
    QPointF moved(const QPointF &point) const { return point + QPointF(0, at(point.y())); }
    // A box around a grown text grows with it.
    QRectF moved(const QRectF &rect) const { return QRectF(moved(rect.topLeft()), moved(rect.bottomRight())); }

private:
    QList<std::pair<double, double>> m_grown;
};

// One band filled for one row: its height and its elements relative to the
// band's top left corner.
struct BandInstance {
    double height = 0;
    QList<Element> elements;
};

class Layouter {
public:
    Layouter(const Template &report, const DataSets &data, const QDateTime &now)
        : m_report(report), m_data(data), m_now(now)
    {
    }

    PreparedReport run()
    {
        startPage();
        for (const Band &band : m_report.bands) {
            if (band.kind == BandKind::Detail)
                placeDetail(band);
            else if (band.kind == BandKind::Summary)
                placeFlowing(instantiate(band, scope({}, 0)));
        }
        finishPage();
        const QString pages = QString::number(m_result.pages.size());
        for (Page &page : m_result.pages) {
            for (Element &element : page.elements)
                element.text.replace(kPagesMarker, pages);
        }
        return m_result;
    }

private:
    const PageSetup &setup() const { return m_report.page; }
    double contentWidth() const { return setup().width - setup().marginLeft - setup().marginRight; }

    const Band *band(BandKind kind) const
    {
        const auto found = std::find_if(m_report.bands.cbegin(), m_report.bands.cend(),
                                        [kind](const Band &band) { return band.kind == kind; });
        return found == m_report.bands.cend() ? nullptr : &*found;
    }

    FieldScope scope(const QString &table, int row, int sequence = 0) const
    {
        return FieldScope{&m_data, table, row, sequence, static_cast<int>(m_result.pages.size()), m_now};
    }

    QString fill(const QList<Piece> &content, const FieldScope &scope, const Item &item) const
    {
        QString error;
        const auto text = expand(content, scope, &error);
        if (!text)
            throw QStringLiteral("Satır %1: %2").arg(item.sourceLine).arg(error);
        return *text;
    }

    BandInstance instantiate(const Band &band, const FieldScope &scope) const
    {
        const qsizetype count = band.items.size();
        // Texts are set from the top down: one that grows takes down what
        // lies below it.
        QList<qsizetype> downward(count);
        std::iota(downward.begin(), downward.end(), 0);
        std::stable_sort(downward.begin(), downward.end(), [&](qsizetype a, qsizetype b) {
            return band.items[a].rect.top() < band.items[b].rect.top();
        });
        Stretch stretch;
        QList<std::optional<SetText>> texts(count);
        for (qsizetype i : downward) {
            const Item &item = band.items[i];
            if (item.kind != ItemKind::Text)
                continue;
            if (!item.when.isEmpty() && fill(item.when, scope, item).trimmed().isEmpty())
                continue;
            const double down = stretch.at(item.rect.top());
            texts[i] = setInBox(item, fill(item.content, scope, item), holdsFigures(item.content));
            if (const double grown = texts[i]->height() - item.rect.height(); grown > 0)
                stretch.grew(item.rect.bottom(), down + grown);
        }

        BandInstance instance;
        instance.height = band.height + stretch.at(band.height);
        for (qsizetype i = 0; i < count; ++i) {
            const Item &item = band.items[i];
            Element element;
            element.rect = stretch.moved(item.rect);
            element.penWidth = item.penWidth;
            element.fill = item.fill;
            element.font = item.font;
            element.align = item.align;
            switch (item.kind) {
            case ItemKind::Text:
                if (!texts[i])
                    break;
                element.kind = Element::Kind::Text;
                element.text = texts[i]->joined();
                element.font = texts[i]->font;
                element.wrap = item.wrap || texts[i]->lines.size() > 1;
                element.rect = QRectF(item.rect.left(), item.rect.top() + stretch.at(item.rect.top()),
                                      item.rect.width(), qMax(item.rect.height(), texts[i]->height()));
                instance.elements.append(element);
                break;
            case ItemKind::Line:
                element.kind = Element::Kind::Line;
                element.line = QLineF(stretch.moved(item.line.p1()), stretch.moved(item.line.p2()));
                element.rect = QRectF(element.line.p1(), element.line.p2()).normalized();
                instance.elements.append(element);
                break;
            case ItemKind::Rect:
                element.kind = Element::Kind::Rect;
                instance.elements.append(element);
                break;
            case ItemKind::Barcode:
                appendBarcode(item, fill(item.content, scope, item), stretch.at(item.rect.top()), &instance.elements);
                break;
            }
        }
        for (const Element &element : std::as_const(instance.elements))
            instance.height = qMax(instance.height, element.rect.bottom());
        return instance;
    }

    static void appendBarcode(const Item &item, const QString &data, double down, QList<Element> *elements)
    {
        const QRectF box = item.rect.translated(0, down);
        const double textHeight = item.humanReadable ? lineHeight(item.font) : 0;
        QRectF barBox = box;
        barBox.setHeight(qMax(0.0, box.height() - textHeight));
        QString error;
        if (const auto bars = barcodeBars(item.symbology, data, barBox, &error)) {
            Element element;
            element.kind = Element::Kind::Bars;
            element.rect = barBox;
            element.bars = *bars;
            elements->append(element);
        }
        if (item.humanReadable) {
            Item digits = item;
            digits.kind = ItemKind::Text;
            digits.rect = QRectF(box.left(), barBox.bottom(), box.width(), textHeight);
            const SetText set = setInBox(digits, data, true);
            Element text;
            text.kind = Element::Kind::Text;
            text.rect = QRectF(digits.rect.topLeft(), QSizeF(digits.rect.width(), qMax(textHeight, set.height())));
            text.text = set.joined();
            text.font = set.font;
            text.align = Qt::AlignHCenter;
            text.wrap = set.lines.size() > 1;
            elements->append(text);
        }
    }

    double bottomLimit() const
    {
        if (setup().height <= 0)
            return std::numeric_limits<double>::infinity();
        const Band *footer = band(BandKind::PageFooter);
        return setup().height - setup().marginBottom - (footer ? footer->height : 0);
    }

    void startPage()
    {
        m_result.pages.append(Page{QSizeF(setup().width, setup().height), {}});
        m_y = setup().marginTop;
        m_bodyOnPage = false;
        if (m_result.pages.size() == 1) {
            if (const Band *title = band(BandKind::Title))
                place(instantiate(*title, scope({}, 0)), 0);
        }
        if (const Band *header = band(BandKind::PageHeader))
            place(instantiate(*header, scope({}, 0)), 0);
    }

    void finishPage()
    {
        Page &page = m_result.pages.last();
        if (const Band *footer = band(BandKind::PageFooter)) {
            const BandInstance instance = instantiate(*footer, scope({}, 0));
            if (setup().height > 0)
                m_y = setup().height - setup().marginBottom - instance.height;
            place(instance, 0);
        }
        if (setup().height <= 0)
            page.size.setHeight(m_y + setup().marginBottom);
    }

    // Places an instance at the current height, x from the left margin, and
    // moves down past it.
    void place(const BandInstance &instance, double x)
    {
        placeAt(instance, x);
        m_y += instance.height;
    }

    void placeAt(const BandInstance &instance, double x)
    {
        const QPointF offset(setup().marginLeft + x, m_y);
        Page &page = m_result.pages.last();
        for (Element element : instance.elements) {
            element.rect.translate(offset);
            element.line.translate(offset);
            for (QRectF &bar : element.bars)
                bar.translate(offset);
            page.elements.append(element);
        }
    }

    void breakPageUnlessFits(double height)
    {
        if (m_bodyOnPage && m_y + height > bottomLimit()) {
            finishPage();
            startPage();
        }
    }

    void placeFlowing(const BandInstance &instance)
    {
        breakPageUnlessFits(instance.height);
        place(instance, 0);
        m_bodyOnPage = true;
    }

    QList<int> rowOrder(const Band &band, const DataTable &table) const
    {
        QList<int> order(table.rows.size());
        std::iota(order.begin(), order.end(), 0);
        const int column = table.columnIndex(band.orderBy);
        if (column < 0)
            return order;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QVariant &left = table.rows[a].value(column);
            const QVariant &right = table.rows[b].value(column);
            const auto leftNumber = numberOf(left);
            const auto rightNumber = numberOf(right);
            if (leftNumber && rightNumber)
                return *leftNumber < *rightNumber;
            return left.toString() < right.toString();
        });
        return order;
    }

    void placeDetail(const Band &band)
    {
        const auto table = m_data.constFind(band.source);
        if (table == m_data.constEnd())
            throw QStringLiteral("Satır %1: veri kümesi yok: %2").arg(band.sourceLine).arg(band.source);
        const double columnWidth = contentWidth() / band.columns;
        int column = 0;
        double rowHeight = 0;
        const QList<int> order = rowOrder(band, *table);
        for (int sequence = 0; sequence < order.size(); ++sequence) {
            const BandInstance instance = instantiate(band, scope(band.source, order[sequence], sequence));
            if (setup().pagePerRow && m_rowsPlaced > 0) {
                finishPage();
                startPage();
                column = 0;
            }
            if (column == 0)
                breakPageUnlessFits(instance.height);
            placeAt(instance, column * columnWidth);
            m_bodyOnPage = true;
            ++m_rowsPlaced;
            rowHeight = qMax(rowHeight, instance.height);
            if (++column == band.columns) {
                m_y += rowHeight;
                column = 0;
                rowHeight = 0;
            }
        }
        m_y += rowHeight;
    }

    const Template &m_report;
    const DataSets &m_data;
    QDateTime m_now;
    PreparedReport m_result;
    double m_y = 0;
    bool m_bodyOnPage = false;
    int m_rowsPlaced = 0;
};

}  // namespace

double wrappedHeight(const Font &font, double width, const QString &text)
{
    return wrapped(font, width, text).height();
}

std::optional<PreparedReport> layOut(const Template &report, const DataSets &data, const QDateTime &now,
                                     QString *error)
{
    try {
        return Layouter(report, data, now).run();
    } catch (const QString &failure) {
        *error = failure;
        return std::nullopt;
    }
}

}  // namespace report
