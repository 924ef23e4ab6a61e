/*
 * Steps the opacity up to full, waits in the holding phase, then steps it down until hidden.
 */
#include "core/controls/fadetimeline.h"

void FadeTimeline::tick()
{
    if (m_phase == Phase::FadingIn) {
        // Levels run 0, 20, ... 240, 260; the tick that finds 260 sets 255 and holds.
        if (m_level >= 256) {
            m_phase = Phase::Holding;
            setOpacity(255);
        } else {
            setOpacity(m_level);
            m_level += Step;
        }
    } else if (m_phase == Phase::FadingOut) {
        // After a full hold the level starts at 260, which setOpacity() ignores, then falls from
        // 240 to 0; -20 hides.
        if (m_level < 0) {
            m_phase = Phase::Hidden;
            setOpacity(0);
        } else {
            setOpacity(m_level);
            m_level -= Step;
        }
    }
}

void FadeTimeline::startFadeOut()
{
    m_phase = Phase::FadingOut;
}

void FadeTimeline::setOpacity(int alpha)
{
    if (alpha >= 0 && alpha <= 255)
        m_opacity = alpha;
}
