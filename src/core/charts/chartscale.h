#pragma once

#include <QList>

// The value axis of the bar chart: its bounds, its step and its ticks.
namespace chartscale {

struct Input {
    double top0 = 0;         // data top (or the fixed top)
    double bottom0 = 0;      // data bottom (or the fixed bottom), <= 0
    double axisMax = 0;      // fixed top when > 0
    double axisMin = 0;      // fixed bottom when < 0
    int chartStyle = 0;      // 2 = stacked to 100 %
    double plotLength = 0;   // pixels along the value axis
    double minStep = 0;      // least pixels between two ticks
    bool vertical = true;    // vertical bars allow a step up to three times the data
};

struct Scale {
    double axisTop = 0;
    double axisBottom = 0;
    double step = 1;

    // The top used for drawing: 1 when the axis has no extent at all.
    double valueTop() const;
    // Tick values from axisBottom up to valueTop, four decimals each.
    QList<double> ticks() const;
};

Scale compute(const Input& in);

}  // namespace chartscale
