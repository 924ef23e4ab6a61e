#pragma once

#include "core/charts/chartdocument.h"

#include <functional>

class QChart;

// Native stand-ins for the chart movies: each kind draws the chart XML's
// content as the movie of the same name would.
namespace chartmovie {

// Called with the link of a clicked chart element that carries one.
using LinkHandler = std::function<void(const QString& link)>;

QChart* build(ChartKind kind, const ChartDocument& document, const LinkHandler& onLink);

}  // namespace chartmovie
