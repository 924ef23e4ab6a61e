#include "core/ui/figurelabel.h"

#include "core/ui/screenfit.h"

#include <QEvent>
#include <QFontInfo>

namespace {

qreal pointsOf(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
}

}  // namespace

FigureLabel::FigureLabel(const QString &text, int characters, const QString &longest, QWidget *parent)
    : ElidedLabel(text, parent)
    , m_characters(characters)
    , m_longest(longest)
{
    setSizePolicy(QSizePolicy::Fixed, sizePolicy().verticalPolicy());
    applyRoom();
}

void FigureLabel::applyRoom()
{
    QFont smallest = font();
    smallest.setPointSize(screenfit::kSmallestReadablePoints);
    // Measured as a line is laid out to be drawn: in whole pixels, rounded up.
    const int text = std::max(QFontMetrics(font()).size(0, QString(m_characters, QLatin1Char('0'))).width(),
                              QFontMetrics(smallest).size(0, m_longest).width());
    const QMargins margins = contentsMargins();
    setFixedWidth(text + margins.left() + margins.right() + 2 * margin() + std::max(indent(), 0));
}

void FigureLabel::shareType(const QList<FigureLabel *> &strip)
{
    auto shared = QSharedPointer<Strip>::create();
    for (FigureLabel *label : strip) {
        shared->append(label);
        label->m_strip = shared;
    }
}

QFont FigureLabel::ownFigureFont() const
{
    return screenfit::fitLine(text(), font(), std::max(room().width(), 0)).font;
}

QFont FigureLabel::figureFont() const
{
    QFont smallest = ownFigureFont();
    if (!m_strip)
        return smallest;
    for (const QPointer<FigureLabel> &other : std::as_const(*m_strip)) {
        if (other && other != this && other->isVisible() && screenfit::isFigure(other->text())) {
            // Only a figure that took a smaller type sets the strip's.
            const QFont theirs = other->ownFigureFont();
            if (pointsOf(theirs) < pointsOf(other->font()) && pointsOf(theirs) < pointsOf(smallest))
                smallest.setPointSizeF(pointsOf(theirs));
        }
    }
    return smallest;
}

void FigureLabel::paintEvent(QPaintEvent *event)
{
    // A figure that changed the strip's type has the others drawn anew in it.
    const QFont drawn = figureFont();
    if (m_strip && drawn != m_drawn) {
        for (const QPointer<FigureLabel> &other : std::as_const(*m_strip)) {
            if (other && other != this)
                other->update();
        }
    }
    m_drawn = drawn;
    ElidedLabel::paintEvent(event);
}

void FigureLabel::changeEvent(QEvent *event)
{
    ElidedLabel::changeEvent(event);
    // The style sheet sets its type once it is polished, and anew at each change.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        applyRoom();
}
