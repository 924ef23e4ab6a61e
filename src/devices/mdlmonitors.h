#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <functional>

// The monitors of the till PC, counted when the cashier signs in and again
// by the customer screen's own check. The monitor count is owned here; the
// sign-in, the customer screen and the sales screen's mirroring read it.
namespace mdlMonitors {

struct MonitorRecord {
    QString name;
    QRect geometry;   // in the virtual desktop, device-independent pixels
    bool primary = false;
};

// Rebuilds the list and the count from the screens the window system
// reports, in its order.
void EnumerateMonitors();

// The number of monitors found by the last enumeration, or 1 after
// SetSingleMonitor.
int MonitorCount();
const QList<MonitorRecord> &Monitors();

// The sign-in's "GİZLE": the machine counts as having one monitor until the
// next enumeration.
void SetSingleMonitor();

// Where the enumeration looks; the window system's screens by default.
// Tests hand in their own monitors.
void SetMonitorSource(std::function<QList<MonitorRecord>()> source);

}  // namespace mdlMonitors
