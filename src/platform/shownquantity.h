#pragma once

#include "platform/money.h"

#include <QString>

// A quantity as the screens and papers show it beside amounts: with
// thousands points, decimals only where it has them ("1.234,5",
// "-10.000.000,002"). Read back by the one figure reader.
QString shownQuantity(Quantity quantity);
