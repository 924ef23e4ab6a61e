#include "core/notes.h"

#include "core/database.h"
#include "core/sqlitefile.h"
#include "core/schema.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace notes {

namespace {

QString notesFile()
{
    return platform::programFolder().filePath(FileName);
}

// The first row's key and note; nothing when the table has none or cannot
// be read.
std::optional<std::pair<qint64, QString>> firstRow(const QSqlDatabase &database)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT rowid, notlar FROM notlar ORDER BY rowid LIMIT 1")) || !query.next())
        return std::nullopt;
    return std::pair{query.value(0).toLongLong(), query.value(1).toString()};
}

}  // namespace

std::optional<QString> read()
{
    // Opening would create a missing file.
    if (!QFileInfo(notesFile()).isFile())
        return std::nullopt;
    const db::SqliteFile file(notesFile());
    const auto row = file.isOpen() ? firstRow(file.database()) : std::nullopt;
    if (!row)
        return std::nullopt;
    return row->second;
}

bool save(const QString &text, QString *error)
{
    const bool existed = QFileInfo(notesFile()).isFile();
    db::SqliteFile file(notesFile());
    if (!file.isOpen()) {
        *error = QStringLiteral("Not dosyası açılamadı: ") + file.error();
        return false;
    }
    QSqlDatabase database = file.database();
    QString reason;
    if (!existed && !db::schema::create(database, db::schema::Target::Notes, &reason)) {
        *error = QStringLiteral("Not dosyası oluşturulamadı: ") + reason;
        return false;
    }
    const auto row = firstRow(database);
    if (!row) {
        *error = QStringLiteral("Not dosyasında not satırı yok: %1").arg(notesFile());
        return false;
    }
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("UPDATE notlar SET notlar = ? WHERE rowid = ?"), {text, row->first})) {
        *error = QStringLiteral("Not kaydedilemedi: ") + query.lastError().text();
        return false;
    }
    return true;
}

}  // namespace notes
