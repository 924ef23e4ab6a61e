/*
 * Shows one small message window at a time through ShowMessage and drives its fading. ShowMessage
 * closes the previous message, then fills and shows a new one, which the constructor has already
 * placed and brought in line with its timeline. Both timers and a click change m_timeline first
 * and then call applyTimeline, which carries its state over to the opacity, the timers and the
 * visibility. A click on a text also emits textClicked; one on the X only fades the message out.
 */
#include "core/controls/messagefade.h"

#include "core/ui/elidedlabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace {

// Guarded, because a message deletes itself on close and a plain pointer would then dangle. A
// message that has faded out is only hidden, so it stays here until the next ShowMessage closes
// it.
QPointer<MessageFade> shownMessage;

}  // namespace

MessageFade::MessageFade(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      lTitle(new QLabel(this)),
      saat(new QLabel(this)),
      lDescription(new ElidedLabel(this)),  // a caller's name of any length ends with "…"
      Label1(new QLabel(this)),
      lClose(new QLabel(QStringLiteral("X"), this)),
      Shape1(new QFrame(this))
{
    setObjectName(QStringLiteral("MessageFade"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(320, 110);
    setAutoFillBackground(true);

    lTitle->setObjectName(QStringLiteral("lTitle"));
    saat->setObjectName(QStringLiteral("saat"));
    lDescription->setObjectName(QStringLiteral("lDescription"));
    Label1->setObjectName(QStringLiteral("Label1"));
    lClose->setObjectName(QStringLiteral("lClose"));
    Shape1->setObjectName(QStringLiteral("Shape1"));
    QFont bold = lTitle->font();
    bold.setBold(true);
    lTitle->setFont(bold);
    lClose->setFont(bold);
    setCloseColour(Qt::black);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setGeometry(rect());
    // The frame was created last and covers the whole window above the labels, so it must let the
    // mouse through to them. It is outside the layout; its geometry holds because the window size
    // is fixed.
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(10, 6, 8, 8);
    layout->addWidget(lTitle, 0, 0);
    layout->addWidget(lClose, 0, 1, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(saat, 1, 0, 1, 2);
    layout->addWidget(lDescription, 2, 0, 1, 2);
    layout->addWidget(Label1, 3, 0, 1, 2);
    // Callers' names and numbers are shown as they are, never as markup.
    for (QLabel *label : {lTitle, saat, lDescription, Label1, lClose})
        label->setTextFormat(Qt::PlainText);
    for (QLabel *label : {saat, lDescription, Label1, lClose}) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }

    m_fadeTimer.setInterval(FadeTimeline::TickInterval);
    m_holdTimer.setInterval(FadeTimeline::HoldTime);
    connect(&m_fadeTimer, &QTimer::timeout, this, &MessageFade::fadeTick);
    connect(&m_holdTimer, &QTimer::timeout, this, &MessageFade::StartFadeOut);

    MessageOnTop();
    PlaceBottomRight(0, 0);
    // Comes after the intervals and connections, since it may start a timer, and sets the opacity
    // before the first show.
    applyTimeline();
}

MessageFade *MessageFade::ShowMessage(const QString &title, const QString &time, const QString &description,
                                      const QString &secondLine)
{
    if (shownMessage)
        shownMessage->close();
    auto *message = new MessageFade;
    message->lTitle->setText(title);
    message->saat->setText(time);
    message->lDescription->setText(description);
    message->Label1->setText(secondLine);
    message->show();
    shownMessage = message;
    return message;
}

void MessageFade::MessageOnTop()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void MessageFade::PlaceBottomRight(int rightMargin, int bottomMargin)
{
    const QScreen *where = screen();
    if (!where)
        return;
    const QRect area = where->availableGeometry();
    // With an available area of 1920 by 1040 at the origin and no margins, the 320 by 110 window
    // lands at 1600, 930.
    move(area.x() + area.width() - rightMargin - width(), area.y() + area.height() - bottomMargin - height());
}

void MessageFade::StartFadeOut()
{
    m_timeline.startFadeOut();
    applyTimeline();
}

bool MessageFade::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (label == lClose)
            setCloseColour(Qt::white);
        return true;
    }
    if (label == lClose)
        setCloseColour(Qt::black);
    // Qt sends the release to the label that was pressed, so sliding off it before letting go
    // cancels the click.
    if (mouse->button() != Qt::LeftButton || !label->rect().contains(mouse->position().toPoint()))
        return true;
    StartFadeOut();
    if (label != lClose)
        emit textClicked();
    return true;
}

void MessageFade::fadeTick()
{
    m_timeline.tick();
    applyTimeline();
}

// Brings opacity, visibility and the two timers in line with the timeline.
void MessageFade::applyTimeline()
{
    // Qt takes window opacity from 0.0 to 1.0, so level 51 becomes 0.2.
    setWindowOpacity(m_timeline.opacity() / 255.0);
    // Starting a running QTimer begins its interval anew, so a timer is touched only when its
    // state differs from the timeline's.
    if (m_timeline.fadeTimerRunning() != m_fadeTimer.isActive())
        m_timeline.fadeTimerRunning() ? m_fadeTimer.start() : m_fadeTimer.stop();
    if (m_timeline.holdTimerRunning() != m_holdTimer.isActive())
        m_timeline.holdTimerRunning() ? m_holdTimer.start() : m_holdTimer.stop();
    if (!m_timeline.visible())
        hide();
}

void MessageFade::setCloseColour(const QColor &colour)
{
    QPalette colours = lClose->palette();
    colours.setColor(QPalette::WindowText, colour);
    lClose->setPalette(colours);
}
