#include "core/db/maindatabasefile.h"

#include "core/db/database.h"
#include "platform/scopedconnection.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace maindatabase {

namespace {

// A file holding one of these is a main database, though perhaps an older one.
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

}  // namespace

QString refusal(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("Seçilen dosya bulunamadı:\n%1").arg(path);
    platform::ScopedConnection file = platform::ScopedConnection::sqliteFile(
        readOnlyAddress(path), QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY"));
    QSqlQuery query(file.database());
    if (!file.isOpen() || !db::exec(query, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?"),
                                    {QStringLiteral("table")})) {
        const QString reason = file.isOpen() ? query.lastError().text() : file.error();
        return QStringLiteral("Seçilen dosya bir veritabanı değil ya da okunamıyor:\n%1\n\n%2").arg(path, reason);
    }
    while (query.next()) {
        if (kMainTables.contains(query.value(0).toString(), Qt::CaseInsensitive))
            return {};
    }
    return QStringLiteral("Seçilen dosya programın veritabanı değil: içinde kullanıcı, ürün ve satış tabloları "
                          "(yetki, urunler, satislar) yok.\n%1")
        .arg(path);
}

}  // namespace maindatabase
