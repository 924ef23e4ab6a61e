/*
 * Turns pointer, key and focus input into one remembered look, helped by flags for pointer inside,
 * focus and an entry still waiting for its leave. The caller passes in whether the button is
 * checked; if so, release, leave and the focus handlers keep the look as it is. An entry reported
 * by hoverMove is answered by one reported leave.
 */
#include "core/glossy/candyinteraction.h"

namespace candy {

void Interaction::press()
{
    m_hasFocus = true;
    m_state = StatePressed;
}

void Interaction::release(bool checked)
{
    if (checked)
        return;
    if (m_inside)
        m_state = StateHover;
    else if (m_hasFocus)
        m_state = StateFocused;
}

void Interaction::move(bool leftOnly, QPointF position, QSize size)
{
    // A point exactly on the edge is neither outside here nor inside in hoverMove, so it changes
    // nothing.
    const bool outside = position.x() < 0 || position.x() > size.width() || position.y() < 0
                         || position.y() > size.height();
    if (leftOnly && outside) {
        // m_leaveRequested stays set, so the later leave is still reported.
        m_inside = false;
        m_state = StateNormal;
    }
}

bool Interaction::hoverMove(bool leftOnly, QPointF position, QSize size)
{
    if (leftOnly || m_inside)
        return false;
    const bool strictlyInside = position.x() > 0 && position.x() < size.width() && position.y() > 0
                                && position.y() < size.height();
    if (!strictlyInside)
        return false;
    m_inside = true;
    m_leaveRequested = true;
    m_state = StateHover;
    return true;
}

bool Interaction::leave(bool checked)
{
    if (!m_leaveRequested)
        return false;
    m_leaveRequested = false;
    m_inside = false;
    if (!checked)
        m_state = m_hasFocus ? StateFocused : StateNormal;
    return true;
}

void Interaction::focusIn(bool checked)
{
    m_hasFocus = true;
    if (!checked && !m_inside)
        m_state = StateFocused;
}

void Interaction::focusOut(bool checked)
{
    m_hasFocus = false;
    if (!checked)
        m_state = StateNormal;
}

void Interaction::checkedChanged(bool checked)
{
    if (checked)
        m_state = StateChecked;
    else
        m_state = m_inside ? StateHover : StateNormal;
}

}  // namespace candy
