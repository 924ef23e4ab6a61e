#pragma once

#include <QString>

// The look the supplier and purchase screens share, its type smaller on a
// small display.
namespace supplierstyle {

// The style sheet of a screen whose object name is `screen`.
QString sheet(const QString &screen);

}  // namespace supplierstyle
