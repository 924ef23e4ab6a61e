#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

// The product lists of the cash menu: products past their expiry date and
// products below their critical stock.
namespace cash::stockalerts {

enum class Alert { Expired, Critical };

// Expired: an expiry date from 1 January 2010 through yesterday (a product
// that expires today is not listed). Critical: stock below the critical
// level. Columns barkod, urun, stok, kritikstok, sontarih.
QString sql(Alert alert);
QVariantList values(Alert alert, const QDate &today);

}  // namespace cash::stockalerts
