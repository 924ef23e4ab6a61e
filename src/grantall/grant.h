#pragma once

#include "core/result.h"
#include "core/signin.h"

#include <QSqlDatabase>
#include <QString>

// The maintenance tool's one job: permissions 8 ("STOK LİSTELERİ") and 9
// ("KLLANICI İŞLEMLERİ") for every user of the database, once a manager's
// name and password, checked as the sign-in checks them, allow it.
namespace grantall {

inline const QString kDone = QStringLiteral(" YAPILDI");
inline const QString kWrongManager = QStringLiteral("Yönetici adı veya şifresi yanlış; hiçbir yetki verilmedi.");
inline const QString kNotGranted = QStringLiteral("Yetkiler verilemedi, hiçbir kullanıcı değişmedi.");

// Both permissions set for every user in one transaction, when `name` is
// the login name of a manager whose password `password` is.
core::Result grantToEveryone(QSqlDatabase database, const QString &name, const QString &password, signin::Gate &gate);

}  // namespace grantall
