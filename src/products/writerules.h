#pragma once

#include "core/db/bulkchange.h"

#include <QList>
#include <QString>

// What every write of the product screens shares.
namespace products {

// Who may change the product master: the users whose menu opens the product
// screens (permission 8), and managers, whom the purchase invoice sends to
// the product editor. Every write checks it itself.
bool mayChangeProducts();
inline const QString kNoProductPermission = QStringLiteral("ÜRÜN İŞLEMLERİ YETKİNİZ BULUNMAMAKTADIR");

// The lead of a write the database refused, above its reason: the lead of
// core::Result::failed for the product writes.
inline const QString kNotSaved = QStringLiteral("Kayıt yapılamadı:");

// What completes, on any running till, every kind of long change of the
// products (imports, group changes, stock values, counts) that a run staged
// but did not finish (db::UnfinishedWrites).
QList<db::bulk::Finisher> longChangeFinishers();

// The refusal of a box whose text is no number the field can hold:
// "<box> alanına geçerli bir sayı girin".
QString notANumber(const QString &box);

}  // namespace products
