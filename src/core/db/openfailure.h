#pragma once

#include <QString>

namespace db {

// Why a database did not open, in Turkish, from the text SQLite or the
// PostgreSQL client gave (in English); empty for a text it does not know,
// which is then shown as it stands.
QString openFailureReason(const QString &driverText);

}  // namespace db
