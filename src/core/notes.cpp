/*
 * Loads and stores a single note in a small database file of its own, opened afresh for each call.
 * Both read() and save() find the note through firstRow(); save() also creates the file and its
 * tables when there was none, then updates that row by its key.
 */
#include "core/notes.h"

#include "core/db/database.h"
#include "core/db/sqlitefile.h"
#include "core/db/schema.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace notes {

namespace {

const QString kUnknown = QStringLiteral("veritabanı hatası.");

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
    // Both values are copied out and the query ends with this function, so save() has no read
    // still open when it updates.
    return std::pair{query.value(0).toLongLong(), query.value(1).toString()};
}

}  // namespace

std::optional<QString> read()
{
    // Opening would create a missing file.
    if (!QFileInfo(notesFile()).isFile())
        return std::nullopt;
    const db::SqliteFile file(platform::shopfiles::ownFile(notesFile()));
    const auto row = file.isOpen() ? firstRow(file.database()) : std::nullopt;
    if (!row)
        return std::nullopt;
    // An empty note is still a value here, distinct from the nothing returned when no row could be
    // read.
    return row->second;
}

// The reasons keep a Turkish reason on the lead's line; the driver's text
// goes to the log.
core::Result save(const QString &text)
{
    // Must be asked before the file is opened, because opening creates it and the schema step
    // below would then be skipped.
    const bool existed = QFileInfo(notesFile()).isFile();
    db::SqliteFile file(platform::shopfiles::ownFile(notesFile()));
    // A refusal's text is shown as it stands; other open errors get a lead and a readable reason.
    if (!file.isOpen())
        return core::Result::failedAs(file.wasRefused() ? file.error()
                                                        : QStringLiteral("Not dosyası açılamadı: ")
                                                              + core::readableReason(file.error(), kUnknown));
    QSqlDatabase database = file.database();
    QString reason;
    if (!existed && !db::schema::create(database, db::schema::Target::Notes, &reason))
        return core::Result::failedAs(QStringLiteral("Not dosyası oluşturulamadı: ") + core::readableReason(reason, kUnknown));
    const auto row = firstRow(database);
    // The note is only ever updated, never inserted, so a table without a row is reported as a
    // failure.
    if (!row)
        return core::Result::failedAs(QStringLiteral("Not dosyasında not satırı yok: %1").arg(notesFile()));
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("UPDATE notlar SET notlar = ? WHERE rowid = ?"), {text, row->first}, &reason))
        return core::Result::failedAs(QStringLiteral("Not kaydedilemedi: ") + core::readableReason(reason, kUnknown));
    return core::Result::done();
}

}  // namespace notes
