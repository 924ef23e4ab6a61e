/*
 * Holds one process-wide list of monitors and their count, filled by EnumerateMonitors() from a
 * replaceable source. Before the first enumeration the list is empty and the count 0.
 */
#include "devices/mdlmonitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace mdlMonitors {

namespace {

QList<MonitorRecord> systemMonitors()
{
    QList<MonitorRecord> records;
    const QScreen *primary = QGuiApplication::primaryScreen();
    for (const QScreen *screen : QGuiApplication::screens())
        records.append({screen->name(), screen->geometry(), screen == primary});
    return records;
}

struct State {
    std::function<QList<MonitorRecord>()> source = systemMonitors;
    QList<MonitorRecord> monitors;
    // Kept apart from the list, since SetSingleMonitor() changes only the count; Monitors() can
    // then hold more records than MonitorCount() says.
    int count = 0;
};

State &state()
{
    static State instance;
    return instance;
}

}  // namespace

void EnumerateMonitors()
{
    State &s = state();
    s.monitors = s.source ? s.source() : QList<MonitorRecord>();
    s.count = static_cast<int>(s.monitors.size());
}

int MonitorCount()
{
    return state().count;
}

const QList<MonitorRecord> &Monitors()
{
    return state().monitors;
}

void SetSingleMonitor()
{
    state().count = 1;
}

void SetMonitorSource(std::function<QList<MonitorRecord>()> source)
{
    // An empty function restores the system's screens; the change shows at the next enumeration.
    state().source = source ? std::move(source) : systemMonitors;
}

}  // namespace mdlMonitors
