#pragma once

// The fade of the message window as a state machine: the window's two
// timers call tick() and startFadeOut(), and then read what to show. Opacity
// runs from 0 (invisible) to 255 (opaque).
class FadeTimeline {
public:
    enum class Phase { FadingIn, Holding, FadingOut, Hidden };

    static constexpr int TickInterval = 150;  // ms between fade steps
    static constexpr int HoldTime = 6000;     // ms fully shown before the fade-out
    static constexpr int Step = 20;

    Phase phase() const { return m_phase; }
    int level() const { return m_level; }
    int opacity() const { return m_opacity; }
    bool fadeTimerRunning() const { return m_phase == Phase::FadingIn || m_phase == Phase::FadingOut; }
    bool holdTimerRunning() const { return m_phase == Phase::Holding; }
    bool visible() const { return m_phase != Phase::Hidden; }

    // One step of the fade timer.
    void tick();
    // Hold time over, or the user clicked: fade out from the current level.
    void startFadeOut();

private:
    // A level outside 0..255 leaves the opacity as it is.
    void setOpacity(int alpha);

    Phase m_phase = Phase::FadingIn;
    short m_level = 0;
    int m_opacity = 0;
};
