#include "core/ui/elidedlabel.h"

#include "core/ui/screenfit.h"

#include <QPainter>
#include <QStyle>

namespace {
// The smallest type a figure takes: still read at a glance.
constexpr int kSmallestPoints = 7;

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

void ElidedLabel::setTextKeepingEnd(const QString &text, qsizetype wholeEnd)
{
    m_wholeEnd = text.right(std::max<qsizetype>(wholeEnd, 0));
    setText(text);
}

QRect ElidedLabel::room() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QList<ElidedLabel::Line> ElidedLabel::laidOut() const
{
    const int width = std::max(room().width(), 0);
    // The end kept whole only while it is the end of what is shown.
    const QString end = !m_wholeEnd.isEmpty() && text().endsWith(m_wholeEnd) ? m_wholeEnd : QString();
    const QStringList lines = text().split(QLatin1Char('\n'));
    QList<Line> laid;
    for (qsizetype at = 0; at < lines.size(); ++at) {
        Line line{lines.at(at), font()};
        if (widthOf(line.font, line.text) <= width) {
            laid << line;
            continue;
        }
        const QFontMetrics metrics(line.font);
        if (screenfit::isFigure(line.text)) {
            for (int points = line.font.pointSize() - 1;
                 points >= kSmallestPoints && widthOf(line.font, line.text) > width; --points)
                line.font.setPointSize(points);
        } else if (const int endWidth = at == lines.size() - 1 && !end.isEmpty() ? widthOf(line.font, end) : 0;
                   endWidth > 0 && endWidth + widthOf(line.font, QStringLiteral("…")) < width) {
            const QString name = line.text.chopped(end.size());
            // The two parts side by side may take a pixel more than each alone.
            for (int nameRoom = width - endWidth; nameRoom > 0; --nameRoom) {
                line.text = metrics.elidedText(name, Qt::ElideRight, nameRoom) + end;
                if (widthOf(line.font, line.text) <= width)
                    break;
            }
        } else {
            line.text = metrics.elidedText(line.text, Qt::ElideRight, width);
        }
        laid << line;
    }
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
        if (widthOf(line.font, line.text) > shown.width())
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
