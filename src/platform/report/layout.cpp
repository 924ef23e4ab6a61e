#include "platform/report/layout.h"

#include "platform/report/barcodesymbol.h"

#include <QFontMetricsF>
#include <QImage>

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

double wrappedHeight(const Font &font, double width, const QString &text)
{
    const QFontMetricsF metrics(toQFont(font), measuringDevice());
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, width * kMeasureDotsPerMm, 1e6),
                                               Qt::TextWordWrap, text);
    return bounds.height() / kMeasureDotsPerMm;
}

TextWidths::TextWidths(const Font &font) : m_metrics(toQFont(font), measuringDevice()) {}

double TextWidths::of(const QString &text) const
{
    return m_metrics.horizontalAdvance(text) / kMeasureDotsPerMm;
}

double textWidth(const Font &font, const QString &text)
{
    return TextWidths(font).of(text);
}

Font fittedFont(const Font &font, double width, const QString &text)
{
    constexpr double kSmallestPoints = 5;
    constexpr double kStepPoints = 0.5;
    // A little room: a printer's type may come out a shade wider.
    constexpr double kRoom = 0.95;
    Font fitted = font;
    while (fitted.size > kSmallestPoints && textWidth(fitted, text) > width * kRoom)
        fitted.size = qMax(kSmallestPoints, fitted.size - kStepPoints);
    return fitted;
}

namespace {

double lineHeight(const Font &font)
{
    return font.size * kPointMm * 1.25;
}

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
        BandInstance instance;
        instance.height = band.height;
        for (const Item &item : band.items) {
            double bottom = item.rect.bottom();
            Element element;
            element.rect = item.rect;
            element.penWidth = item.penWidth;
            element.fill = item.fill;
            element.font = item.font;
            element.align = item.align;
            switch (item.kind) {
            case ItemKind::Text:
                element.kind = Element::Kind::Text;
                element.text = fill(item.content, scope, item);
                element.wrap = item.wrap;
                if (item.fit)
                    element.font = fittedFont(item.font, item.rect.width(), element.text);
                if (item.wrap)
                    element.rect.setHeight(qMax(item.rect.height(), wrappedHeight(item.font, item.rect.width(), element.text)));
                bottom = element.rect.bottom();
                instance.elements.append(element);
                break;
            case ItemKind::Line:
                element.kind = Element::Kind::Line;
                element.line = item.line;
                element.rect = QRectF(item.line.p1(), item.line.p2()).normalized();
                bottom = element.rect.bottom();
                instance.elements.append(element);
                break;
            case ItemKind::Rect:
                element.kind = Element::Kind::Rect;
                instance.elements.append(element);
                break;
            case ItemKind::Barcode:
                appendBarcode(item, fill(item.content, scope, item), &instance.elements);
                break;
            }
            instance.height = qMax(instance.height, bottom);
        }
        return instance;
    }

    static void appendBarcode(const Item &item, const QString &data, QList<Element> *elements)
    {
        const double textHeight = item.humanReadable ? lineHeight(item.font) : 0;
        QRectF barBox = item.rect;
        barBox.setHeight(qMax(0.0, item.rect.height() - textHeight));
        QString error;
        if (const auto bars = barcodeBars(item.symbology, data, barBox, &error)) {
            Element element;
            element.kind = Element::Kind::Bars;
            element.rect = barBox;
            element.bars = *bars;
            elements->append(element);
        }
        if (item.humanReadable) {
            Element text;
            text.kind = Element::Kind::Text;
            text.rect = QRectF(item.rect.left(), barBox.bottom(), item.rect.width(), textHeight);
            text.text = data;
            text.font = item.font;
            text.align = Qt::AlignHCenter;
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
