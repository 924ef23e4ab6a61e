#include "core/ui/elidedlabel.h"

#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"

#include <QFontInfo>
#include <QPainter>
#include <QStyle>

namespace {

int widthOf(const QFont &font, const QString &text)
{
    return QFontMetrics(font).size(0, text).width();
}

}  // namespace

ElidedLabel::ElidedLabel(QWidget *parent)
    : ElidedLabel(QString(), parent)
{
}

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    // Names typed by people (customers, callers) are never read as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
    setProperty("elidesData", true);
}

void ElidedLabel::setNameAndEnd(const QString &name, const QString &end)
{
    m_name = name;
    m_end = end;
    setText(trtext::isolated(name) + end);
}

QRect ElidedLabel::room() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

// The name with its end, the name ending with "…" so that the end stays
// whole. The name keeps a readable share (about a dozen letters): where the
// end leaves it less, the line takes a smaller type, down to the least a
// cashier reads; less than that share even then is no fit.
ElidedLabel::Line ElidedLabel::keepingEnd(const QString &line) const
{
    const int width = std::max(room().width(), 0);
    Line shown{line, font()};
    if (widthOf(shown.font, line) <= width)
        return shown;
    constexpr int kReadableLetters = 12;
    const auto readableIn = [this](const QFont &type) {
        return widthOf(type, m_name.left(kReadableLetters) + QChar(0x2026));
    };
    constexpr qreal kStep = 0.5;
    qreal points = shown.font.pointSizeF() > 0 ? shown.font.pointSizeF() : QFontInfo(shown.font).pointSizeF();
    while (points - kStep >= screenfit::kSmallestReadablePoints
           && width - widthOf(shown.font, m_end) < readableIn(shown.font)) {
        points -= kStep;
        shown.font.setPointSizeF(points);
    }
    if (widthOf(shown.font, line) <= width) {
        shown.text = line;
        return shown;
    }
    const int endWidth = widthOf(shown.font, m_end);
    shown.readable = width - endWidth >= readableIn(shown.font);
    const QFontMetrics metrics(shown.font);
    // The two parts side by side may take a pixel more than each alone.
    for (int nameRoom = width - endWidth; nameRoom >= 0; --nameRoom) {
        shown.text = trtext::isolated(metrics.elidedText(m_name, Qt::ElideRight, nameRoom)) + m_end;
        if (widthOf(shown.font, shown.text) <= width)
            return shown;
    }
    // Not even the end fits: it is cut as any text is, from its end.
    shown.text = metrics.elidedText(trtext::isolated(QString()) + m_end, Qt::ElideRight, width);
    shown.readable = false;
    return shown;
}

QList<ElidedLabel::Line> ElidedLabel::laidOut() const
{
    const int width = std::max(room().width(), 0);
    // The end kept whole only while the label shows what it was given with it.
    const bool keptEnd = !m_end.isEmpty() && text() == trtext::isolated(m_name) + m_end;
    const QStringList lines = text().split(QLatin1Char('\n'));
    QList<Line> laid;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        if (keptEnd && at == lines.size() - 1) {
            laid << keepingEnd(lines.at(at));
            continue;
        }
        const bool figure = screenfit::isFigure(lines.at(at));
        const screenfit::FittedLine fitted = screenfit::fitLine(lines.at(at), figure ? figureFont() : font(), width);
        laid << Line{fitted.text, fitted.font, fitted.readable};
    }
    // What the name leaves open, or its "…" cuts off, turns nothing after it.
    for (Line &line : laid)
        line.text = trtext::withoutOpenDirections(line.text);
    return laid;
}

QString ElidedLabel::shownText() const
{
    QStringList lines;
    for (const Line &line : laidOut())
        lines << line.text;
    return lines.join(QLatin1Char('\n'));
}

bool ElidedLabel::shownFits() const
{
    const QRect shown = room();
    int height = 0;
    for (const Line &line : laidOut()) {
        if (!line.readable || widthOf(line.font, line.text) > shown.width())
            return false;
        height += QFontMetrics(line.font).height();
    }
    return height <= shown.height();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // No width of its own: a long text never sets its window's least width.
    return QSize(0, QLabel::minimumSizeHint().height());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The line runs in the program's direction, not in that of the first
    // letter of a name it shows.
    painter.setLayoutDirection(layoutDirection());
    drawFrame(&painter);
    const QRect shown = room();
    const QList<Line> lines = laidOut();
    int height = 0;
    for (const Line &line : lines)
        height += QFontMetrics(line.font).height();
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int top = shown.top();
    if (align & Qt::AlignVCenter)
        top += (shown.height() - height) / 2;
    else if (align & Qt::AlignBottom)
        top += shown.height() - height;
    for (const Line &line : lines) {
        const int lineHeight = QFontMetrics(line.font).height();
        painter.setFont(line.font);
        style()->drawItemText(&painter, QRect(shown.left(), top, shown.width(), lineHeight),
                              (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, palette(), isEnabled(), line.text,
                              foregroundRole());
        top += lineHeight;
    }
}
