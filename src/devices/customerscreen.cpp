/*
 * Answers when the second monitor is used and what it plays, from the monitor count and the
 * program settings. Sign-in enumerates the monitors; the mirroring checks then read the count kept
 * by mdlMonitors, which MonitorWatch refreshes at each tick. Slides and video come from the same
 * folder, and the media setting picks between them.
 */
#include "devices/customerscreen.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QLibraryInfo>

#include <algorithm>

namespace devices::customerscreen {

namespace {

constexpr int kShownMonitorCount = 2;
const QString kSlidesFolder = QStringLiteral("slayt");

QString mediaSetting()
{
    return ayarmodul::ReadProgramSetting(settings::key::CustomerScreenMedia);
}

QString slidesFolder()
{
    return platform::programFolder().filePath(kSlidesFolder);
}

}  // namespace

std::optional<mdlMonitors::MonitorRecord> monitorAtSignIn(const QString &secondScreenSetting)
{
    mdlMonitors::EnumerateMonitors();
    // Has to follow the enumeration, which would overwrite the count. With the count at 1 the
    // check below returns nullopt.
    if (secondScreenSetting == QStringLiteral("GİZLE"))
        mdlMonitors::SetSingleMonitor();
    if (!isShown(mdlMonitors::MonitorCount()))
        return std::nullopt;
    // Index 1 exists here: the count of 2 was just taken from the size of this list.
    return mdlMonitors::Monitors().at(1);
}

bool isShown(int monitorCount)
{
    return monitorCount == kShownMonitorCount;
}

bool mirrorsSale(bool keepSlideshow)
{
    return isShown(mdlMonitors::MonitorCount()) && !keepSlideshow;
}

bool mirrorsScaleDisplays()
{
    // Looser than mirrorsSale(): with three monitors this is true while the sale is not mirrored.
    return mdlMonitors::MonitorCount() > 1;
}

bool showsSlides()
{
    return mediaSetting() == QStringLiteral("RESİM");
}

bool playsVideo()
{
    return mediaSetting() == QStringLiteral("VİDEO");
}

QString videoPath()
{
    return slidesFolder() + QStringLiteral("/a.mp4");
}

QStringList missingVideoPlugins()
{
#ifdef Q_OS_LINUX
    // The first of these that is set gives the system folders alone; the folder beside Qt's
    // libraries is used only when both variables are empty.
    QString systemPath = qEnvironmentVariable("GST_PLUGIN_SYSTEM_PATH_1_0");
    if (systemPath.isEmpty())
        systemPath = qEnvironmentVariable("GST_PLUGIN_SYSTEM_PATH");
    if (systemPath.isEmpty())
        systemPath = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/gstreamer-1.0");
    QStringList folders = systemPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // These two add folders to the system ones instead of replacing them.
    folders += qEnvironmentVariable("GST_PLUGIN_PATH_1_0").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    folders += qEnvironmentVariable("GST_PLUGIN_PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // A plugin counts as installed when its file, such as libgstplayback.so, is in at least one
    // folder.
    const auto installed = [&folders](const QString &plugin) {
        return std::any_of(folders.cbegin(), folders.cend(), [&plugin](const QString &folder) {
            return QFileInfo::exists(folder + QStringLiteral("/libgst") + plugin + QStringLiteral(".so"));
        });
    };
    // Each need, with the plugins that meet it (names changed between
    // GStreamer versions).
    const QList<QStringList> needs{{QStringLiteral("playback")},
                                   {QStringLiteral("typefindfunctions")},
                                   {QStringLiteral("videoconvertscale"), QStringLiteral("videoconvert")},
                                   {QStringLiteral("audioconvert")},
                                   {QStringLiteral("autodetect")}};
    QStringList missing;
    for (const QStringList &need : needs) {
        // One alternative is enough. If both videoconvertscale and videoconvert are absent, only
        // videoconvertscale is reported.
        if (std::none_of(need.cbegin(), need.cend(), installed))
            missing << need.first();
    }
    return missing;
#else
    return {};
#endif
}

SlideShow::SlideShow() = default;

QString SlideShow::path(int number) const
{
    return slidesFolder() + QStringLiteral("/%1.jpg").arg(number);
}

std::optional<QString> SlideShow::advance()
{
    // 9 goes to 10 and 10 to 1. The number moves on even if the picture is missing, so the next
    // call tries the following slide instead of the same one. As it starts at 1, the first call
    // gives 2.jpg.
    m_number = m_number >= kSlideCount ? 1 : m_number + 1;
    const QString picture = path(m_number);
    if (!QFileInfo::exists(picture))
        return std::nullopt;
    return picture;
}

MonitorWatch::MonitorWatch(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(kCheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &MonitorWatch::check);
}

void MonitorWatch::start()
{
    // The first check comes one full interval after the start.
    m_timer.start();
}

void MonitorWatch::stop()
{
    m_timer.stop();
}

void MonitorWatch::check()
{
    mdlMonitors::EnumerateMonitors();
    // The timer keeps running, so the signal repeats at each tick until stop() or until there are
    // two monitors again.
    if (!isShown(mdlMonitors::MonitorCount()))
        emit closeRequested();
}

}  // namespace devices::customerscreen
