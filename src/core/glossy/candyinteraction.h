#pragma once

#include "core/glossy/candystate.h"

#include <QPointF>
#include <QSize>

// Which look the glossy button shows, following pointer, keyboard and focus.
// The button remembers only the state it last painted; each input either
// repaints it in a new state or leaves it.
namespace candy {

class Interaction {
public:
    // While checked every repaint shows the checked look.
    int state(bool checked) const { return checked ? StateChecked : m_state; }
    bool inside() const { return m_inside; }
    bool hasFocus() const { return m_hasFocus; }

    // Property changes, showing and resizing repaint in a given state.
    void redraw(int state) { m_state = state; }

    // Any mouse button, or Enter.
    void press();
    void release(bool checked);
    void doubleClick() { m_state = StatePressed; }
    // A move with only the left button held that leaves the rectangle ends
    // the hover look.
    void move(bool leftOnly, QPointF position, QSize size);
    // Hover tracking. Returns true when the pointer has just entered. A move
    // with the left button held never starts hovering.
    bool hoverMove(bool leftOnly, QPointF position, QSize size);
    // Returns true when an entry was being tracked, i.e. the leave is news.
    bool leave(bool checked);
    void focusIn(bool checked);
    void focusOut(bool checked);
    void checkedChanged(bool checked);

private:
    int m_state = StateNormal;
    bool m_inside = false;
    bool m_hasFocus = false;
    bool m_leaveRequested = false;
};

}  // namespace candy
