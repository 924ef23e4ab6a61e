#pragma once

#include "platform/report/reporttemplate.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace report {

// The dark bars of a barcode scaled into a box (millimetres); nothing when
// the data cannot be encoded (wrong length, a wrong check digit, characters
// the symbology does not have), with the encoder's reason in *error.
std::optional<QList<QRectF>> barcodeBars(Symbology symbology, const QString &data, const QRectF &box,
                                         QString *error);

}  // namespace report
