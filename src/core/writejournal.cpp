/*
 * Starts long writes by making their tables, inserting a journal row and taking its ownership, and
 * turns rows into JSON text and back. A write calls prepare() first, then open() within the
 * transaction of its first step, and letGo() at the end. The WriteOwner made in open() is held by
 * the journal until then. On PostgreSQL, preparing also tries to give the product table's pages
 * spare room.
 */
#include "core/writejournal.h"

#include "core/database.h"
#include "core/schema.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>
#include <QSqlQuery>

namespace db {

namespace {

// Days and moments are kept apart from text, for the engines that store
// them as such.
const QString kDayTag = QStringLiteral("gun");
const QString kMomentTag = QStringLiteral("an");

// Whether the products' pages keep room for price changes (or there are no
// products): db/schema/31-products.postgresql.sql.
bool roomForChanges(const QSqlDatabase &database)
{
    // A fill factor below 100 leaves free space in each page, so PostgreSQL can put a row's new
    // version beside the old one. Only the presence of the setting is tested, not its value; a
    // missing table counts as having room, and a failed query as having none.
    QSqlQuery query(database);
    return query.exec(QStringLiteral("SELECT 1 WHERE to_regclass('urunler') IS NULL OR EXISTS (SELECT 1 FROM pg_class"
                                     " WHERE oid = to_regclass('urunler')"
                                     " AND array_to_string(reloptions, ',') LIKE '%fillfactor=%')"))
           && query.next();
}

// Gives the products' pages their room once per database and program run
// where it is missing. Only the table's owner may: a till whose login may
// not still writes its long changes, only slower, and is not held up by
// asking again.
void keepRoomForChanges(QSqlDatabase &database)
{
    if (engineOf(database) != Engine::Postgres || roomForChanges(database))
        return;
    static QMutex guard;
    static QSet<QString> tried;
    const QString server =
        database.hostName() + QLatin1Char(':') + QString::number(database.port()) + QLatin1Char('/') + database.databaseName();
    {
        const QMutexLocker lock(&guard);
        if (tried.contains(server))
            return;
        // Noted before the statements run, so that a refusal is not tried again either. The lock
        // guards only the set and is released before the database work.
        tried.insert(server);
    }
    for (const QString &sql : schema::statements(Engine::Postgres, schema::Target::ProductRoom))
        execFixed(database, sql);
}

QString journalTable(WriteOwner::Of of)
{
    return of == WriteOwner::Of::LongWrite ? QStringLiteral("uzunyazim") : QStringLiteral("toplu_is");
}

QString ownerRefused(WriteOwner::Of of)
{
    return of == WriteOwner::Of::LongWrite ? QStringLiteral("yazım kilidi alınamadı")
                                           : QStringLiteral("toplu değişiklik kilidi alınamadı");
}

}  // namespace

bool ensureLongWriteTables(QSqlDatabase &database, QString *error)
{
    // WHERE 1 = 0 reads no rows: the statement succeeds exactly when the table and its column can
    // be queried.
    const auto exists = [&database] {
        return QSqlQuery(database).exec(QStringLiteral("SELECT id FROM toplu_is WHERE 1 = 0"))
               && QSqlQuery(database).exec(QStringLiteral("SELECT id FROM uzunyazim WHERE 1 = 0"))
               && QSqlQuery(database).exec(QStringLiteral("SELECT no FROM uzunyazimbildirim WHERE 1 = 0"));
    };
    // Another till may make them at the same moment.
    if (!exists() && !schema::create(database, schema::Target::BulkChanges, error) && !exists())
        return false;
    keepRoomForChanges(database);
    return true;
}

// Null is tested first because a null text still has the text type. What is no text, day or moment
// is kept as a double, so whole numbers are exact up to 2^53, and moments keep whole seconds. A
// row of "A", 2.5 and null becomes ["A",2.5,null].
QString encodeRow(const QVariantList &row)
{
    QJsonArray values;
    for (const QVariant &value : row) {
        if (value.isNull())
            values.append(QJsonValue::Null);
        else if (value.metaType().id() == QMetaType::QString)
            values.append(value.toString());
        else if (value.metaType().id() == QMetaType::QDate)
            values.append(QJsonObject{{kDayTag, value.toDate().toString(Qt::ISODate)}});
        else if (value.metaType().id() == QMetaType::QDateTime)
            values.append(QJsonObject{{kMomentTag, value.toDateTime().toString(Qt::ISODate)}});
        else
            values.append(value.toDouble());
    }
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

// Numbers come back as doubles, even those that went in as integers, and a null comes back without
// its type. Text that is no JSON array gives an empty row.
QVariantList decodeRow(const QString &text)
{
    QVariantList row;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.toUtf8()).array()) {
        if (value.isString())
            row << value.toString();
        else if (value.isDouble())
            row << value.toDouble();
        else if (value.isObject() && value.toObject().contains(kDayTag))
            row << QDate::fromString(value.toObject().value(kDayTag).toString(), Qt::ISODate);
        else if (value.isObject() && value.toObject().contains(kMomentTag))
            row << QDateTime::fromString(value.toObject().value(kMomentTag).toString(), Qt::ISODate);
        else
            row << QVariant();
    }
    return row;
}

// The pacer is built from the member, as the parameter has been moved from; this relies on
// m_database being declared before m_pacer.
WriteJournal::WriteJournal(QSqlDatabase database, WriteOwner::Of of)
    : m_database(std::move(database)), m_of(of), m_pacer(m_database)
{
}

WriteJournal::~WriteJournal() = default;

// Outside a transaction because PostgreSQL aborts the whole transaction when the probe meets a
// missing table, and the statements after it would fail.
bool WriteJournal::prepare(QString *error)
{
    return ensureLongWriteTables(m_database, error);
}

std::optional<qint64> WriteJournal::open(const QStringList &columns, const QVariantList &values, QString *error)
{
    // Cleared so that an error still empty below means no reason was given, and the general text
    // is used.
    error->clear();
    QSqlQuery insert(m_database);
    // One placeholder is made for each value, so `columns` must be as many and in the same order:
    // two give "(a, b) VALUES (?, ?)".
    if (!exec(insert,
              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING id")
                  .arg(journalTable(m_of), columns.join(QStringLiteral(", ")),
                       QStringList(values.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
              values, error)
        || !insert.next()) {
        if (error->isEmpty())
            *error = QStringLiteral("veritabanı hatası");
        return std::nullopt;
    }
    const qint64 id = insert.value(0).toLongLong();
    m_owner = std::make_unique<WriteOwner>(m_database, m_of, id);
    // When refused, the row just inserted is still part of the caller's transaction, and goes only
    // if that is rolled back.
    if (!m_owner->take()) {
        *error = ownerRefused(m_of);
        return std::nullopt;
    }
    return id;
}

void WriteJournal::letGo()
{
    // Does nothing when no owner is held, so it may be called twice or without open().
    m_owner.reset();
}

}  // namespace db
