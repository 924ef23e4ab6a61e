/*
 * Lets the user resize and move a widget with the mouse by small handles around it. doinitial
 * creates the handles hidden and must run before showHide_handles, which hangs them on a control.
 * A left press on a handle leads through eventFilter to beginDrag, which filters the whole
 * application's events until endDrag. In between, follow changes the control's geometry as the
 * mouse moves; endDrag then puts the handles at the new place.
 */
#include "core/controls/moveclass.h"

#include "core/controls/movehandles.h"

#include <QApplication>
#include <QMouseEvent>

MoveClass::MoveClass(QObject *parent) : QObject(parent) {}

MoveClass::~MoveClass()
{
    // A handle is a child of the screen or a container and may have been deleted with it; the
    // guarded pointer is then null and the delete does nothing.
    for (const QPointer<QWidget> &handle : m_handles)
        delete handle.data();
    delete m_movePB.data();
    if (m_drag != Drag::None)
        qApp->removeEventFilter(this);
}

void MoveClass::doinitial(QWidget *screen, bool showHandlesWhileSizing, int handleSize, const QColor &handleColour)
{
    // The order follows the handle numbers that dosize and placeHandles use; a handle and the one
    // four places on, such as 0 and 4, share a cursor.
    static constexpr std::array<Qt::CursorShape, 8> Shapes = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor};
    m_showHandlesWhileSizing = showHandlesWhileSizing;
    m_handleSize = handleSize;
    for (int i = 0; i < int(m_handles.size()); ++i)
        m_handles[i] = makeHandle(screen, handleColour, Shapes[i]);
    m_movePB = makeHandle(screen, handleColour, Qt::SizeAllCursor);
}

QWidget *MoveClass::makeHandle(QWidget *screen, const QColor &colour, Qt::CursorShape shape)
{
    auto *handle = new QWidget(screen);
    handle->setFixedSize(m_handleSize, m_handleSize);
    handle->setAutoFillBackground(true);
    QPalette palette = handle->palette();
    palette.setColor(QPalette::Window, colour);
    handle->setPalette(palette);
    handle->setCursor(shape);
    handle->hide();
    handle->installEventFilter(this);
    return handle;
}

void MoveClass::showHide_handles(QWidget *control)
{
    // The first handle stands for all. While the handles show, a call only hides them, whatever
    // control it names, so changing to another control takes two calls.
    if (!m_handles[0]->isHidden()) {
        hideHandles();
        return;
    }
    m_target = control;
    QWidget *container = control->parentWidget();
    // Geometry is relative to the parent, so the handles must share the control's parent for their
    // places to match. setParent hides a widget; placeHandles shows it again.
    for (const QPointer<QWidget> &handle : m_handles)
        handle->setParent(container);
    m_movePB->setParent(container);
    control->raise();
    placeHandles();
}

void MoveClass::dosize(int handle, QPoint pointerGlobal)
{
    beginDrag(Drag::Sizing, handle, pointerGlobal);
}

bool MoveClass::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    // While a drag runs every mouse event of the program comes here first;
    // the pressed handle is hidden and no longer receives them.
    if (m_drag != Drag::None) {
        if (type == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton))
            follow(global);
        else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton)
            endDrag();
        return true;
    }
    if (type != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton || !m_target)
        return false;
    if (watched == m_movePB) {
        beginDrag(Drag::Centring, movehandles::MoveHandle, global);
        return true;
    }
    for (int i = 0; i < int(m_handles.size()); ++i) {
        if (watched == m_handles[i]) {
            dosize(i, global);
            return true;
        }
    }
    return false;
}

void MoveClass::beginDrag(Drag drag, int handle, QPoint pointerGlobal)
{
    if (!m_target)
        return;
    m_drag = drag;
    m_dragHandle = handle;
    m_dragStart = pointerGlobal;
    m_startRect = m_target->geometry();
    m_lastPointer = m_target->parentWidget()->mapFromGlobal(pointerGlobal);
    m_sizing = drag == Drag::Sizing;
    m_target->raise();
    hideHandles();
    qApp->installEventFilter(this);
}

void MoveClass::follow(QPoint pointerGlobal)
{
    if (!m_target)
        return;
    if (m_drag == Drag::Sizing) {
        // Reckoned from the rectangle and pointer at the press, not from the last step, so small
        // errors cannot add up. A press at 100, 100 and a pointer now at 130, 110 give the offset
        // 30, 10.
        m_target->setGeometry(movehandles::Resized(m_startRect, m_dragHandle, pointerGlobal - m_dragStart));
        if (m_showHandlesWhileSizing)
            placeHandles();
        return;
    }
    const QPoint pointer = m_target->parentWidget()->mapFromGlobal(pointerGlobal);
    // beginDrag sets m_lastPointer to the place of the press, so the control does not jump to the
    // pointer before it has moved.
    if (pointer == m_lastPointer)
        return;
    m_target->move(movehandles::CentredOn(pointer, m_target->size()));
    m_lastPointer = pointer;
}

void MoveClass::endDrag()
{
    qApp->removeEventFilter(this);
    m_drag = Drag::None;
    m_sizing = false;
    if (m_target)
        placeHandles();
}

void MoveClass::placeHandles()
{
    const std::array<QPoint, 9> places = movehandles::HandlePositions(m_target->geometry(), m_handleSize);
    for (int i = 0; i < int(m_handles.size()); ++i) {
        m_handles[i]->move(places[i]);
        m_handles[i]->show();
        m_handles[i]->raise();
    }
    m_movePB->move(places[movehandles::MoveHandle]);
    m_movePB->show();
    // Raised last, so the move handle stays on top where handles overlap on a small control.
    m_movePB->raise();
}

void MoveClass::hideHandles()
{
    for (const QPointer<QWidget> &handle : m_handles)
        handle->hide();
    m_movePB->hide();
}
