#include "core/notes.h"

#include "core/database.h"
#include "core/schema.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace notes {

namespace {

QString notesFile()
{
    return platform::programFolder().filePath(platform::NotesFileName);
}

// A connection of its own to the note file, removed when it goes out of
// scope. A missing file is made from the shipped schema only when asked.
class NotesFile {
public:
    enum class Missing { Stay, Create };

    explicit NotesFile(Missing missing)
        : m_name(QStringLiteral("dalvex_notes_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        const bool exists = QFileInfo(notesFile()).isFile();
        if (!exists && missing == Missing::Stay) {
            m_error = QStringLiteral("Not dosyası bulunamadı: %1").arg(notesFile());
            return;
        }
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        database.setDatabaseName(notesFile());
        if (!database.open()) {
            m_error = QStringLiteral("Not dosyası açılamadı: ") + database.lastError().text();
            return;
        }
        QString error;
        if (!exists && !db::schema::create(database, db::schema::Target::Notes, &error))
            m_error = QStringLiteral("Not dosyası oluşturulamadı: ") + error;
    }
    ~NotesFile()
    {
        if (QSqlDatabase::contains(m_name)) {
            QSqlDatabase::database(m_name, false).close();
            QSqlDatabase::removeDatabase(m_name);
        }
    }
    NotesFile(const NotesFile &) = delete;
    NotesFile &operator=(const NotesFile &) = delete;

    bool isOpen() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

    // The first row's key; nothing when the table has none or cannot be read.
    std::optional<qint64> firstRow(QString *text)
    {
        QSqlQuery query(database());
        if (!db::exec(query, QStringLiteral("SELECT rowid, notlar FROM notlar ORDER BY rowid LIMIT 1")) || !query.next())
            return std::nullopt;
        if (text)
            *text = query.value(1).toString();
        return query.value(0).toLongLong();
    }

private:
    QString m_name;
    QString m_error;
};

}  // namespace

std::optional<QString> read()
{
    NotesFile file(NotesFile::Missing::Stay);
    QString text;
    if (!file.isOpen() || !file.firstRow(&text))
        return std::nullopt;
    return text;
}

bool save(const QString &text, QString *error)
{
    NotesFile file(NotesFile::Missing::Create);
    if (!file.isOpen()) {
        *error = file.error();
        return false;
    }
    const std::optional<qint64> row = file.firstRow(nullptr);
    if (!row) {
        *error = QStringLiteral("Not dosyasında not satırı yok: %1").arg(notesFile());
        return false;
    }
    QSqlQuery query(file.database());
    if (!db::exec(query, QStringLiteral("UPDATE notlar SET notlar = ? WHERE rowid = ?"), {text, *row})) {
        *error = QStringLiteral("Not kaydedilemedi: ") + query.lastError().text();
        return false;
    }
    return true;
}

}  // namespace notes
