#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>

// Lets the user move and resize one control of a screen at run time with
// eight size handles around it and a move handle in its middle.
class MoveClass : public QObject {
    Q_OBJECT

public:
    explicit MoveClass(QObject *parent = nullptr);
    ~MoveClass() override;

    // Makes the handles, square and of one colour, on the screen.
    void doinitial(QWidget *screen, bool showHandlesWhileSizing, int handleSize, const QColor &handleColour);
    // Shows the handles around the control, or hides them when they are shown.
    void showHide_handles(QWidget *control);
    // Resizes the target by handle 0..7, or moves it (8), following the
    // pointer from pointerGlobal until the left button is released.
    void dosize(int handle, QPoint pointerGlobal);

    bool isSizing() const { return m_sizing; }
    QWidget *Handle(int index) const { return m_handles.at(index); }
    QWidget *MovePB() const { return m_movePB; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { None, Sizing, Centring };

    void beginDrag(Drag drag, int handle, QPoint pointerGlobal);
    void follow(QPoint pointerGlobal);
    void endDrag();
    void placeHandles();
    void hideHandles();
    QWidget *makeHandle(QWidget *screen, const QColor &colour, Qt::CursorShape shape);

    std::array<QPointer<QWidget>, 8> m_handles;
    QPointer<QWidget> m_movePB;
    QPointer<QWidget> m_target;
    int m_handleSize = 0;
    bool m_showHandlesWhileSizing = false;
    bool m_sizing = false;
    Drag m_drag = Drag::None;
    int m_dragHandle = 0;
    QPoint m_dragStart;
    QRect m_startRect;
    QPoint m_lastPointer;
};
