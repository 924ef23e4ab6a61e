/*
 * A push button that draws its own face and reports mouse and key activity through its own
 * signals. The setters store their values in m_look and mostly end in redraw(); the event handlers
 * pass what happened to m_interaction, and paintEvent() joins the look, the corner radius and the
 * current drawing state into one face held by FaceCache. Mouse buttons and Enter share press() and
 * release(), while clicks are still decided by the base class. The radius and the widget's mask
 * follow from style and size, so a change of either must go through rebuildShape() before the
 * repaint.
 */
#include "core/glossy/candybutton.h"

#include "core/controls/facecache.h"
#include "core/glossy/candyshape.h"
#include "platform/turkishtext.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

CandyButton::CandyButton(QWidget *parent) : CandyButton(QString(), parent) {}

CandyButton::CandyButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // Checked is only ever set by code; see nextCheckState().
    setCheckable(true);
    // Enter gives the pressed look but no click, also inside dialogs.
    setAutoDefault(false);
    // Without tracking, Qt sends moves only while a button is held, and MouseMove would stay
    // silent for a bare pointer.
    setMouseTracking(true);
    // Makes Qt send the HoverMove events that event() waits for.
    setAttribute(Qt::WA_Hover);
    connect(this, &QAbstractButton::clicked, this, &CandyButton::Click);
}

void CandyButton::setCaption(const QString &caption)
{
    setText(caption);
    redraw(candy::StateNormal);
}

void CandyButton::setForeColor(candy::Colour colour)
{
    m_look.foreColor = colour;
    redraw(candy::StateNormal);
}

void CandyButton::setStyle(int style)
{
    if (style == m_look.style)
        return;
    m_look.style = style;
    // Comes before the redraw: the old style's mask would otherwise go on clipping the new face.
    rebuildShape();
    redraw(candy::StateNormal);
}

void CandyButton::setColorScheme(int scheme)
{
    candy::ChooseScheme(m_look.colours, scheme);
    redraw(candy::StateNormal);
}

void CandyButton::setColorButtonUp(candy::Colour colour)
{
    setColour(&candy::Colours::up, colour);
}

void CandyButton::setColorButtonHover(candy::Colour colour)
{
    setColour(&candy::Colours::hover, colour);
}

void CandyButton::setColorButtonDown(candy::Colour colour)
{
    setColour(&candy::Colours::down, colour);
}

void CandyButton::setColorBright(candy::Colour colour)
{
    setColour(&candy::Colours::bright, colour);
}

void CandyButton::setBorderBrightness(int brightness)
{
    m_look.borderBrightness = candy::ClampBorderBrightness(brightness);
    redraw(candy::StateNormal);
}

void CandyButton::setPicture(const QImage &picture)
{
    m_look.picture = picture;
    redraw(candy::StateNormal);
}

void CandyButton::setPictureAlignment(int alignment)
{
    if (alignment == m_look.pictureAlignment)
        return;
    m_look.pictureAlignment = alignment;
    redraw(candy::StateNormal);
}

void CandyButton::setDisplayHand(bool hand)
{
    m_displayHand = hand;
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// The percentage is a non-const reference, so callers must pass a variable, not a literal.
candy::Colour CandyButton::BlendColors(candy::Colour first, candy::Colour second,
                                       int &percentage) const
{
    return candy::BlendColors(first, second, percentage, palette());
}

void CandyButton::GetRGB(int &red, int &green, int &blue, candy::Colour colour) const
{
    const olecolor::Channels c = olecolor::Split(olecolor::Translate(colour, palette()));
    red = c.red;
    green = c.green;
    blue = c.blue;
}

bool CandyButton::event(QEvent *event)
{
    // Hover moves arrive also while the button is disabled, as the hover look
    // and MouseEnter must.
    if (event->type() == QEvent::HoverMove) {
        const auto *hover = static_cast<QHoverEvent *>(event);
        // True for the left button alone: left and right together give false, as does Shift or
        // Ctrl; Alt makes no difference. The buttons are asked of the application because a hover
        // event carries none.
        const bool leftOnly = QGuiApplication::mouseButtons() == Qt::LeftButton
                              && !(hover->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        if (m_interaction.hoverMove(leftOnly, hover->position(), size())) {
            emit MouseEnter();
            update();
        }
    }
    return QPushButton::event(event);
}

int CandyButton::captionRoom(QSize size)
{
    // The margin is half the height, but at most an eighth of the width. A 200×40 button takes
    // min(40, 50) / 2 = 20 and leaves 180; at 200×60 it takes min(60, 50) / 2 = 25 and leaves 175.
    return size.width() - std::min(size.height(), size.width() / 4) / 2;
}

QString CandyButton::shownCaption() const
{
    // A caption the fitting could not shrink into the face's margins still
    // shows whole while it fits the button; only past the button's edges
    // does it end with "…".
    constexpr int kEdge = 2;
    int room = width() - 2 * kEdge;
    // Alignments 2 and 3 cost the caption width, 0 and 1 further down cost it height; other values
    // reserve nothing.
    if (!m_look.picture.isNull() && (m_look.pictureAlignment == 2 || m_look.pictureAlignment == 3))
        room -= m_look.picture.width();
    const QFontMetrics metrics = fontMetrics();
    // A name's unclosed direction mark turns none of the key's other lines.
    QStringList lines = trtext::withoutOpenDirections(text()).split(QLatin1Char('\n'));
    // No more lines than the key is tall for: the last one shown takes the
    // rest, ending with "…" where it is too long.
    int height = this->height() - 2 * kEdge;
    if (!m_look.picture.isNull() && (m_look.pictureAlignment == 0 || m_look.pictureAlignment == 1))
        height -= m_look.picture.height();
    // Joins from the bottom: "A", "B", "C" with height for two lines becomes "A", "B C". A single
    // line is kept even where it is too tall.
    while (lines.size() > 1 && metrics.size(Qt::TextShowMnemonic, lines.join(QLatin1Char('\n'))).height() > height) {
        const QString last = lines.takeLast();
        lines.last() += QLatin1Char(' ') + last;
    }
    // Runs after the joining, so that a joined line is measured whole. Room can fall below zero
    // beside a wide picture, hence the floor of 0.
    for (QString &line : lines) {
        if (metrics.size(Qt::TextShowMnemonic, line).width() > room)
            line = metrics.elidedText(line, Qt::ElideRight, std::max(room, 0), Qt::TextShowMnemonic);
    }
    return lines.join(QLatin1Char('\n'));
}

void CandyButton::paintEvent(QPaintEvent *)
{
    // A copy, so that the shortened caption of this paint never replaces the stored look.
    candy::Look look = m_look;
    look.caption = shownCaption();
    look.enabled = isEnabled();
    const candy::Surroundings around{m_radius, window()->palette().color(QPalette::Window)};
    const int state = drawingState();
    const qreal ratio = devicePixelRatioF();
    FaceCache::Key key(size(), ratio, font(), palette());
    const candy::Colours &colours = look.colours;
    // Whatever the painting depends on must be in the key, or a face drawn for older values could
    // be shown again. A new field of the look that changes the drawing belongs here too; the
    // picture is represented by its cacheKey(), not its pixels.
    key << look.style << colours.up << colours.hover << colours.down << colours.bright << look.borderBrightness
        << look.foreColor << look.caption << look.picture.cacheKey() << look.pictureAlignment << look.captionHighLite
        << look.captionHighLiteColor << look.iconHighLite << look.iconHighLiteColor << look.enabled << around.radius
        << around.screenBack;
    // The lambda captures these locals by reference, so it may run only during this call.
    const QImage &face = FaceCache::of(this).face(state, key, size(), ratio, [&](QPainter &painter) {
        painter.setFont(font());
        candy::Paint(painter, size(), look, state, around, palette());
    });
    QPainter(this).drawImage(0, 0, face);
}

void CandyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    rebuildShape();
    redraw(candy::StateNormal);
}

void CandyButton::showEvent(QShowEvent *event)
{
    QPushButton::showEvent(event);
    redraw(candy::StateNormal);
}

void CandyButton::mousePressEvent(QMouseEvent *event)
{
    // Every mouse button is reported by MouseDown, but only the left one reaches the base class
    // and can click.
    press(event->button(), event->modifiers(), event->position());
    if (event->button() == Qt::LeftButton)
        QPushButton::mousePressEvent(event);
}

void CandyButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Reported before the base class acts, so MouseUp comes ahead of Click.
    release(event->button(), event->modifiers(), event->position());
    // The base class decides whether this completes a click.
    if (event->button() == Qt::LeftButton)
        QPushButton::mouseReleaseEvent(event);
}

void CandyButton::mouseMoveEvent(QMouseEvent *event)
{
    emit MouseMove(event->buttons(), event->modifiers(), event->position());
    // Moves come in great numbers; only one that changes the drawn state costs a repaint.
    const int before = drawingState();
    m_interaction.move(event->buttons() == Qt::LeftButton, event->position(), size());
    if (drawingState() != before)
        update();
    QPushButton::mouseMoveEvent(event);
}

void CandyButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A keypad counts every tap. The second tap of a quick pair may come as
    // a press followed by this event, or as this event alone: then it is
    // the press, so that its release clicks.
    if (event->button() == Qt::LeftButton && !isDown()) {
        mousePressEvent(event);
    } else {
        m_interaction.doubleClick();
        update();
    }
    emit DblClick();
}

void CandyButton::leaveEvent(QEvent *event)
{
    if (m_interaction.leave(isChecked())) {
        emit MouseLeave();
        update();
    }
    QPushButton::leaveEvent(event);
}

void CandyButton::keyPressEvent(QKeyEvent *event)
{
    // Enter looks and reports like a left press; no other key means anything.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        // Ignored keys go on to the parent, so Escape still reaches a dialog. The base class never
        // sees them, so Space does not click.
        event->ignore();
        return;
    }
    // A held Enter counts as one press. The event stays accepted, which keeps a dialog from
    // pressing its default button.
    if (!event->isAutoRepeat())
        press(Qt::LeftButton, Qt::NoModifier, QPointF(0, 0));
}

void CandyButton::keyReleaseEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat())
        release(Qt::LeftButton, Qt::NoModifier, QPointF(0, 0));
}

void CandyButton::focusInEvent(QFocusEvent *event)
{
    m_interaction.focusIn(isChecked());
    update();
    QPushButton::focusInEvent(event);
}

void CandyButton::focusOutEvent(QFocusEvent *event)
{
    m_interaction.focusOut(isChecked());
    update();
    QPushButton::focusOutEvent(event);
}

void CandyButton::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
        redraw(candy::StateNormal);
        break;
    case QEvent::PaletteChange:
        // Only repaints, keeping the interaction state: the palette is part of the face's key.
        update();
        break;
    default:
        break;
    }
    QPushButton::changeEvent(event);
}

bool CandyButton::hitButton(const QPoint &position) const
{
    // The whole rectangle counts, so a press let go over a corner cut off by the mask still
    // clicks.
    return rect().contains(position);
}

// Qt calls this from setChecked() once isChecked() has the new value.
void CandyButton::checkStateSet()
{
    m_interaction.checkedChanged(isChecked());
    update();
}

void CandyButton::nextCheckState()
{
    // Clicking leaves Checked as it is.
}

void CandyButton::press(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position)
{
    // The state changes before the signal, so a slot of MouseDown already finds the button
    // pressed.
    m_interaction.press();
    update();
    emit MouseDown(button, shift, position);
}

void CandyButton::release(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPointF position)
{
    m_interaction.release(isChecked());
    update();
    emit MouseUp(button, shift, position);
}

void CandyButton::redraw(int state)
{
    // Unlike a bare update(), this also hands the interaction a state to start again from.
    m_interaction.redraw(state);
    update();
}

void CandyButton::setColour(candy::Colour candy::Colours::*which, candy::Colour colour)
{
    candy::SetColour(m_look.colours, which, colour);
    redraw(candy::StateNormal);
}

void CandyButton::rebuildShape()
{
    if (const std::optional<int> radius = candy::ShapeRadius(m_look.style, size())) {
        m_radius = *radius;
        setMask(candy::RoundShape(size(), m_radius));
    } else {
        // A style without a radius needs the full rectangle back; an earlier round mask would
        // still clip it.
        clearMask();
    }
}
