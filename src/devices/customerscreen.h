#pragma once

#include "devices/mdlmonitors.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>

// The rules of the customer screen on the second monitor, without its
// widgets: when it is shown and where, when it closes itself, when the sales
// screen mirrors the sale onto it, and which slide or video it plays
// between sales (the folder `slayt` of the program folder).
namespace devices::customerscreen {

inline constexpr int kCheckIntervalMs = 5000;
inline constexpr int kSlideIntervalMs = 5000;
inline constexpr int kRestoreDelayMs = 2000;
inline constexpr int kSlideCount = 10;

// The sign-in counts the monitors ("GİZLE" of `ikinciekran` counts as one)
// and gives the monitor the customer screen goes to: the second one
// reported, when there are exactly two.
std::optional<mdlMonitors::MonitorRecord> monitorAtSignIn(const QString &secondScreenSetting);

// The screen exists only with exactly two monitors.
bool isShown(int monitorCount);

// The sales screen writes the sale onto the customer screen with exactly two
// monitors, unless the slideshow is pinned (`slaytsabitle` "EVET" at sign-in); the
// scale displays are copied with more than one monitor.
bool mirrorsSale(bool keepSlideshow);
bool mirrorsScaleDisplays();

// Between sales: slides for "RESİM" of `resim-video`, the video for "VİDEO"
// (read from the settings file at each use).
bool showsSlides();
bool playsVideo();
QString videoPath();

// The GStreamer plugins the video player needs that this machine lacks
// (Linux; Qt plays video through GStreamer there and fails hard without
// them): looked for where GStreamer looks, GST_PLUGIN_SYSTEM_PATH_1_0 or
// GST_PLUGIN_SYSTEM_PATH when set. Empty where video can be played.
QStringList missingVideoPlugins();

// Slides 1.jpg to 10.jpg in turn, the first one at the start.
class SlideShow {
public:
    SlideShow();
    int number() const { return m_number; }
    QString path(int number) const;
    // The next slide (after 10 comes 1) and its picture; empty when its file
    // is missing, so the previous picture stays on the screen.
    std::optional<QString> advance();

private:
    int m_number = 1;
};

// The customer screen's own check every 5 seconds: it counts the monitors
// afresh (which also ends the sign-in's "GİZLE") and says when the screen is
// to close because there are no longer exactly two.
class MonitorWatch : public QObject {
    Q_OBJECT
public:
    explicit MonitorWatch(QObject *parent = nullptr);
    void start();
    void stop();
    void check();

signals:
    void closeRequested();

private:
    QTimer m_timer;
};

}  // namespace devices::customerscreen
