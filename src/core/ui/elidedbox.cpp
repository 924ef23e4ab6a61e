/*
 * Fits a read-only line edit's text to the room inside its frame, and leaves a box that is typed
 * into to QLineEdit. shownText(), shownFits() and paintEvent() each run screenfit::fitLine() anew
 * on the current text, font and width, so no fitted result is stored that could go stale.
 * drawnByItself() chooses between the two ways, and textRoom() gives one rectangle for measuring
 * and drawing alike.
 */
#include "core/ui/elidedbox.h"

#include "core/ui/screenfit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {
// QLineEdit's own margin at each side of its text.
constexpr int kInnerMargin = 2;
}  // namespace

ElidedBox::ElidedBox(QWidget *parent)
    : QLineEdit(parent)
{
    setProperty("elidesData", true);
}

ElidedBox *ElidedBox::shown(const QString &name, QWidget *parent)
{
    auto *box = new ElidedBox(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// With no text margins, a contents rectangle 100 pixels wide leaves 96. A very narrow box can come
// out negative, so the callers pass fitLine() at least 0.
QRect ElidedBox::textRoom() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    return contents.marginsRemoved(textMargins()).adjusted(kInnerMargin, 0, -kInnerMargin, 0);
}

// Read only and shown as it is: typed text and hidden text are the box's own.
bool ElidedBox::drawnByItself() const
{
    return isReadOnly() && echoMode() == QLineEdit::Normal;
}

QString ElidedBox::shownText() const
{
    if (!drawnByItself())
        return text();
    return screenfit::fitLine(text(), font(), std::max(textRoom().width(), 0)).text;
}

bool ElidedBox::shownFits() const
{
    if (!drawnByItself())
        return fontMetrics().horizontalAdvance(text()) <= textRoom().width();
    const screenfit::FittedLine line = screenfit::fitLine(text(), font(), std::max(textRoom().width(), 0));
    return line.readable && QFontMetrics(line.font).horizontalAdvance(line.text) <= textRoom().width();
}

void ElidedBox::paintEvent(QPaintEvent *event)
{
    const screenfit::FittedLine line = screenfit::fitLine(text(), font(), std::max(textRoom().width(), 0));
    if (!drawnByItself() || (line.text == text() && line.font == font())) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The program's direction, not that of the name's first letter.
    painter.setLayoutDirection(layoutDirection());
    QStyleOptionFrame option;
    initStyleOption(&option);
    // QLineEdit's painting is skipped on this path, so the panel must be drawn here, before the
    // text that lies over it.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(line.font);
    // Left and right swap in a right-to-left layout; the mask drops the vertical part, which the
    // drawing sets to centred.
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    painter.drawText(textRoom(), int(horizontal | Qt::AlignVCenter), line.text);
}
