/*
 * Turns mouse, keyboard, focus and access-key events into a few state flags, and paints a push
 * button from those flags and its look settings. Setters store into the shared look record, and
 * most of them ask for a repaint. Painting takes a snapshot of the flags and lets the face cache
 * decide whether anything must be drawn anew. Mouse and Space presses meet in one press and
 * release logic, which plays the sound, emits Click and opens the address, in that order. The
 * access key takes a shorter path to Click.
 */
#include "core/controls/button_xp.h"

#include "core/controls/facecache.h"
#include "core/controls/xpbuttonrules.h"
#include "platform/shopfiles.h"

#include <QAudioDevice>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QSoundEffect>
#include <QUrl>

// The caption is stored before the access key is looked up, because the lookup reads it. Mouse
// tracking is on so that moves arrive with no button held; without it the hover look would start
// only during a press.
Button_XP::Button_XP(const QString &name, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    m_look.caption = name;
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // A button is never narrower or lower than 10 pixels.
    setMinimumSize(10, 10);
    updateAccessKey();
}

Button_XP::~Button_XP() = default;

void Button_XP::setCaption(const QString &caption)
{
    m_look.caption = caption;
    updateAccessKey();
    Refresh();
}

void Button_XP::setPicturePosition(int position)
{
    // Values outside the range from Above to Below are ignored, and the earlier position stays.
    if (position < xpbutton::Above || position > xpbutton::Below)
        return;
    m_look.picturePosition = position;
    Refresh();
}

void Button_XP::setButtonStyle(int style)
{
    m_look.buttonStyle = style;
    // Choosing the XP look switches the transparent background off. The other styles leave that
    // setting as it is.
    if (style == xpbutton::Xp)
        setTransparentBG(false);
    // Must follow the assignment of the style, since the shape is chosen from the stored value.
    updateShape();
    Refresh();
}

void Button_XP::setPicture(const QImage &picture)
{
    m_look.picture = picture;
    // The shown picture is swapped while the pointer is over the button, so the normal one is kept
    // apart for pointerLeft() to restore.
    m_normalPicture = picture;
    m_nativePictureSize = xpbutton::NativeSizeOf(picture.size());
    // Only size mode 2 follows the picture's own size. In the other modes a new picture is drawn
    // at the width and height already set.
    if (m_pictureSize == 2) {
        m_look.pictureWidth = m_nativePictureSize.width();
        m_look.pictureHeight = m_nativePictureSize.height();
    }
    Refresh();
}

void Button_XP::setPictureWidth(int width)
{
    m_look.pictureWidth = width;
    Refresh();
}

void Button_XP::setPictureHeight(int height)
{
    m_look.pictureHeight = height;
    Refresh();
}

void Button_XP::setPictureSize(int size)
{
    m_pictureSize = size;
    // When the rules give no size for this mode, the current width and height stay.
    if (const std::optional<QSize> chosen = xpbutton::PictureSizeFor(size, m_nativePictureSize)) {
        m_look.pictureWidth = chosen->width();
        m_look.pictureHeight = chosen->height();
    }
    Refresh();
}

void Button_XP::setPictureHover(const QImage &picture)
{
    // Takes effect the next time the pointer enters, because mouseMoveEvent() does the swap.
    m_hoverPicture = picture;
}

void Button_XP::setShowFocusRect(bool show)
{
    m_look.showFocusRect = show;
    Refresh();
}

void Button_XP::setURL(const QString &url)
{
    m_url = url;
}

void Button_XP::setXPColor_Pressed(olecolor::Colour colour)
{
    m_look.xpColorPressed = colour;
}

void Button_XP::setXPColor_Hover(olecolor::Colour colour)
{
    m_look.xpColorHover = colour;
}

void Button_XP::setXPDefaultColors(bool useDefaults)
{
    m_look.xpDefaultColors = useDefaults;
}

void Button_XP::setBackColor(olecolor::Colour colour)
{
    m_look.backColor = colour;
    Refresh();
}

void Button_XP::setForeColor(olecolor::Colour colour)
{
    m_look.foreColor = colour;
    Refresh();
}

void Button_XP::setSoundClick(const QString &path)
{
    m_soundClick = path;
}

void Button_XP::setXPShowBorderAlways(bool show)
{
    m_look.xpShowBorderAlways = show;
}

void Button_XP::setMaskColor(olecolor::Colour colour)
{
    m_look.maskColor = colour;
    Refresh();
}

void Button_XP::setTransparentBG(bool transparent)
{
    m_look.transparentBG = transparent;
    Refresh();
}

void Button_XP::setBEVEL(int bevel)
{
    m_look.bevel = bevel;
    Refresh();
}

void Button_XP::setBEVELDEPTH(int depth)
{
    m_look.bevelDepth = depth;
    Refresh();
}

void Button_XP::setDefault(bool isDefault)
{
    m_default = isDefault;
    Refresh();
}

xpbutton::State Button_XP::drawingState() const
{
    xpbutton::State state;
    // A press dragged off the button is drawn released while m_pressed stays true, so bringing the
    // pointer back shows it pressed again.
    state.pressed = m_pressed && !m_pressDraggedOut;
    state.hover = m_hover;
    state.hasFocus = m_hasFocus;
    state.enabled = isEnabled();
    state.isDefault = m_default;
    return state;
}

void Button_XP::Refresh()
{
    update();
}

void Button_XP::GoToURL()
{
    if (xpbutton::IsOpenableUrl(m_url))
        QDesktopServices::openUrl(QUrl(m_url.trimmed()));
}

bool Button_XP::event(QEvent *event)
{
    if (event->type() == QEvent::Shortcut) {
        // The access key clicks at once, without the sound and without the mouse signals. A
        // disabled button still consumes the shortcut but does nothing.
        if (static_cast<QShortcutEvent *>(event)->shortcutId() == m_accessKeyId && isEnabled()) {
            emit Click();
            GoToURL();
        }
        return true;
    }
    return QWidget::event(event);
}

void Button_XP::paintEvent(QPaintEvent *)
{
    const xpbutton::State state = drawingState();
    // Packs the five flags into one number, one bit each, which selects the cached face. An
    // enabled button under the pointer gives 2 + 8 = 10.
    const int stateId = int(state.pressed) | int(state.hover) << 1 | int(state.hasFocus) << 2
                      | int(state.enabled) << 3 | int(state.isDefault) << 4;
    const qreal ratio = devicePixelRatioF();
    FaceCache::Key key(size(), ratio, font(), palette());
    const xpbutton::Look &look = m_look;
    // Whatever the painting reads from the look has to be part of this key; a value left out could
    // change while the old face is still shown. The picture goes in by its cache key, which is
    // cheaper than its pixels.
    key << look.caption << look.picturePosition << look.buttonStyle << look.picture.cacheKey() << look.pictureWidth
        << look.pictureHeight << look.showFocusRect << look.xpColorPressed << look.xpColorHover
        << look.xpDefaultColors << look.backColor << look.foreColor << look.xpShowBorderAlways << look.maskColor
        << look.transparentBG << look.bevel << look.bevelDepth;
    const QImage &face = FaceCache::of(this).face(stateId, key, size(), ratio, [&](QPainter &painter) {
        // The painter works on an image and so starts without the widget's font.
        painter.setFont(font());
        xpbutton::Paint(painter, size(), look, state, palette());
    });
    QPainter(this).drawImage(0, 0, face);
}

void Button_XP::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The XP outline depends on the size, so it is computed again after each resize.
    updateShape();
}

void Button_XP::mousePressEvent(QMouseEvent *event)
{
    press(event->button(), event->modifiers(), event->position());
}

void Button_XP::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press of its own.
    press(event->button(), event->modifiers(), event->position());
}

void Button_XP::mouseReleaseEvent(QMouseEvent *event)
{
    release(event->button(), event->modifiers(), event->position());
}

void Button_XP::mouseMoveEvent(QMouseEvent *event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Runs once per entry, not on every move. Clearing m_pressDraggedOut here makes a press that
    // is still held look pressed again.
    if (inside && !m_hover) {
        m_trackingPointer = true;
        m_hover = true;
        m_pressDraggedOut = false;
        if (!m_hoverPicture.isNull())
            m_look.picture = m_hoverPicture;
        emit MouseIn(event->modifiers());
        Refresh();
    } else if (!inside && m_trackingPointer) {
        // A press keeps the mouse, so leaving shows only in the moves.
        pointerLeft();
    }
    emit MouseMove(event->buttons(), event->modifiers(), event->position());
}

void Button_XP::leaveEvent(QEvent *event)
{
    // Hover can also come from the Space key. The tracking flag limits this to pointer hover, and
    // it also keeps MouseOut from being sent twice when a drag has already left the button.
    if (m_trackingPointer)
        pointerLeft();
    QWidget::leaveEvent(event);
}

void Button_XP::keyPressEvent(QKeyEvent *event)
{
    // The latch lets only the first press change the look. Repeats of a held key still emit
    // KeyDown and KeyPress below.
    if (!m_keyLatch) {
        if (event->key() == Qt::Key_Space) {
            m_pressed = true;
            m_hover = true;
            Refresh();
        }
        m_keyLatch = true;
    }
    emit KeyDown(event->key(), event->modifiers());
    // Keys that produce no text, such as the arrows, emit KeyDown alone.
    if (!event->text().isEmpty())
        emit KeyPress(event->text());
}

void Button_XP::keyReleaseEvent(QKeyEvent *event)
{
    // Key repeat comes as release and press pairs here; the latch holds.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Space) {
        m_pressed = false;
        m_hover = false;
        Refresh();
        // Space clicks through the mouse path. The point (0, 0) always lies inside the button, so
        // the click is accepted; Click and MouseUp come before KeyUp.
        release(Qt::LeftButton, event->modifiers(), QPointF(0, 0));
    }
    m_keyLatch = false;
    emit KeyUp(event->key(), event->modifiers());
}

void Button_XP::focusInEvent(QFocusEvent *event)
{
    m_hasFocus = true;
    Refresh();
    QWidget::focusInEvent(event);
}

void Button_XP::focusOutEvent(QFocusEvent *event)
{
    m_hasFocus = false;
    // Drops the pressed look, so a button that loses the focus while held is not left drawn down.
    m_pressed = false;
    Refresh();
    QWidget::focusOutEvent(event);
}

void Button_XP::changeEvent(QEvent *event)
{
    // The enabled flag is part of the drawing state, and the font and palette are part of the
    // cache key, so a repaint request is enough to pick the right face.
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        Refresh();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void Button_XP::press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position)
{
    // Kept for MouseOut, because a leave event carries no modifiers of its own.
    m_pressModifiers = modifiers;
    // The right button only reports MouseDown; it neither shows a press nor leads to a click.
    if (button != Qt::RightButton) {
        m_pressed = true;
        m_pressDraggedOut = false;
        Refresh();
    }
    emit MouseDown(button, modifiers, position);
}

void Button_XP::release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF position)
{
    // The flags are cleared before Click is emitted, so a handler that opens a window does not run
    // with the button still marked as pressed.
    m_pressed = false;
    m_pressDraggedOut = false;
    if (button != Qt::RightButton) {
        Refresh();
        // The right and lower edges are outside: on a button 80 wide, x = 79.5 clicks and x = 80
        // does not. Releasing outside cancels the click, yet MouseUp is still emitted.
        const bool inside = position.x() >= 0 && position.x() < width() && position.y() >= 0
                            && position.y() < height();
        if (inside) {
            playClickSound();
            emit Click();
            GoToURL();
        }
    }
    emit MouseUp(button, modifiers, position);
}

void Button_XP::pointerLeft()
{
    m_trackingPointer = false;
    m_hover = false;
    m_look.picture = m_normalPicture;
    emit MouseOut(m_pressModifiers);
    // Remembers whether a press was under way, so that drawingState() shows it released while the
    // pointer is away.
    m_pressDraggedOut = m_pressed;
    Refresh();
}

void Button_XP::updateShape()
{
    // The mask cuts off both painting and mouse input outside the outline. Other styles must clear
    // it, or the shape of an earlier XP look would remain.
    if (m_look.buttonStyle == xpbutton::Xp)
        setMask(xpbutton::XpShape(size()));
    else
        clearMask();
}

void Button_XP::updateAccessKey()
{
    // The old shortcut is released first; otherwise the letter of the previous caption would keep
    // clicking the button. An id of 0 means that none is held.
    if (m_accessKeyId != 0)
        releaseShortcut(m_accessKeyId);
    m_accessKeyId = 0;
    const QChar key = xpbutton::AccessKey(m_look.caption);
    // An access key S registers Alt+S, and a caption without an access key registers nothing.
    if (!key.isNull())
        m_accessKeyId = grabShortcut(QKeySequence(QStringLiteral("Alt+") + key));
}

void Button_XP::playClickSound()
{
    // Sound paths may be relative Windows paths (".\\resources\\click.wav").
    const platform::shopfiles::Checked file =
        platform::shopfiles::toRead(QString(m_soundClick).replace(QLatin1Char('\\'), QLatin1Char('/')));
    // A missing file or a machine without an audio output makes the click silent; the click itself
    // goes on.
    if (!file || !QFileInfo(file.path().path()).isFile() || QMediaDevices::audioOutputs().isEmpty())
        return;
    // Created at the first audible click and owned by the button, so silent buttons never carry a
    // player.
    if (!m_clickSound)
        m_clickSound = new QSoundEffect(this);
    // The source is set only when the path has changed, which avoids loading the same sound at
    // each click.
    if (m_clickSound->source() != file.path().localUrl())
        m_clickSound->setSource(file.path().localUrl());
    m_clickSound->play();
}
