#include "core/db/maindatabasefile.h"

#include "core/db/database.h"
#include "core/result.h"
#include "platform/scopedconnection.h"
#include "platform/shopfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace maindatabase {

namespace {

const QString kUnreadable = QStringLiteral("Dosya SQLite ile açılamadı.");

// The tables that make a file the program's database.
const QStringList kMainTables{QStringLiteral("yetki"), QStringLiteral("urunler"), QStringLiteral("satislar")};

// SQLite makes a log and its index beside a file in write-ahead mode even
// for a reader, unless told the file will not change. A file that has its
// log (another till has it open) is read through it, read-only.
QString readOnlyAddress(const QString &path)
{
    QUrl address = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    const bool inUse = QFileInfo::exists(path + QStringLiteral("-wal"));
    address.setQuery(inUse ? QStringLiteral("mode=ro") : QStringLiteral("mode=ro&immutable=1"));
    return address.toString(QUrl::FullyEncoded);
}

QString notOurs(const QString &shown, const QStringList &missing)
{
    return QStringLiteral("Bu dosya programın veritabanı değil: içinde programın kullanıcı, ürün ve satış tabloları "
                          "(yetki, urunler, satislar) yok; eksik olan: %1.\n%2")
        .arg(missing.join(QStringLiteral(", ")), shown);
}

}  // namespace

QString refusal(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (const platform::shopfiles::Checked file = platform::shopfiles::asDatabase(path); !file)
        return file.refusal();
    // The database the program has open passed this door when it was taken;
    // it is not opened again, which by another name could cost its locks.
    if (platform::shopfiles::isMainDatabase(path))
        return {};
    const QFileInfo file(path);
    if (!file.isFile())
        return QStringLiteral("Veritabanı dosyası bulunamadı:\n%1").arg(shown);
    if (file.size() == 0)
        return QStringLiteral("Bu dosya boş; programın veritabanı değil:\n%1").arg(shown);
    platform::ScopedConnection opened = platform::ScopedConnection::sqliteFile(
        readOnlyAddress(path), QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    QString reason = opened.error();
    const std::optional<QStringList> tables =
        opened.isOpen() ? db::tableNames(opened.database(), &reason) : std::nullopt;
    if (!tables)
        return QStringLiteral("Bu dosya bir veritabanı değil ya da okunamıyor:\n%1\n\n%2")
            .arg(shown, core::readableReason(reason, kUnreadable));
    QStringList missing = kMainTables;
    for (const QString &table : *tables)
        missing.removeIf([&table](const QString &name) { return name.compare(table, Qt::CaseInsensitive) == 0; });
    if (!missing.isEmpty())
        return notOurs(shown, missing);
    QSqlQuery users(opened.database());
    if (!db::exec(users, QStringLiteral("SELECT 1 FROM yetki LIMIT 1")))
        return QStringLiteral("Bu dosya bir veritabanı değil ya da okunamıyor:\n%1\n\n%2")
            .arg(shown, core::readableReason(users.lastError().text(), kUnreadable));
    if (!users.next())
        return QStringLiteral("Bu veritabanında kayıtlı kullanıcı yok: bununla kimse giriş yapamaz.\n%1").arg(shown);
    return {};
}

}  // namespace maindatabase
