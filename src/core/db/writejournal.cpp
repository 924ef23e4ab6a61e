#include "core/db/writejournal.h"

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/statements.h"
#include "core/db/writestamp.h"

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
    QSqlQuery query(database);
    return query.exec(QStringLiteral("SELECT 1 WHERE to_regclass('urunler') IS NULL OR EXISTS (SELECT 1 FROM pg_class"
                                     " WHERE oid = to_regclass('urunler')"
                                     " AND array_to_string(reloptions, ',') LIKE '%fillfactor=%')"))
           && query.next();
}

// Gives the products' pages their room where it is missing. Only the
// table's owner may: a till whose login may not still writes its long
// changes, only slower.
void keepRoomForChanges(QSqlDatabase &database)
{
    if (engineOf(database) != Engine::Postgres || roomForChanges(database))
        return;
    for (const QString &sql : schema::statements(Engine::Postgres, schema::Target::ProductRoom))
        execFixed(database, sql);
}

// The databases whose tables this program run has made sure of, by engine
// and place; the watcher's thread and the screens' share them.
class CheckedDatabases {
public:
    static CheckedDatabases &instance()
    {
        static CheckedDatabases checked;
        return checked;
    }
    bool contains(const QSqlDatabase &database)
    {
        const QMutexLocker lock(&m_guard);
        return m_places.contains(placeOf(database));
    }
    void insert(const QSqlDatabase &database)
    {
        const QMutexLocker lock(&m_guard);
        m_places.insert(placeOf(database));
    }
    void remove(const QSqlDatabase &database)
    {
        const QMutexLocker lock(&m_guard);
        m_places.remove(placeOf(database));
    }

private:
    static QString placeOf(const QSqlDatabase &database)
    {
        return database.driverName() + QLatin1Char('|') + database.hostName() + QLatin1Char(':')
               + QString::number(database.port()) + QLatin1Char('/') + database.databaseName();
    }
    QMutex m_guard;
    QSet<QString> m_places;
};

QString journalTable(WriteOwner::Of of)
{
    return of == WriteOwner::Of::LongWrite ? QStringLiteral("uzunyazim") : QStringLiteral("toplu_is");
}

QString ownerRefused(WriteOwner::Of of)
{
    return of == WriteOwner::Of::LongWrite ? QStringLiteral("yazım kilidi alınamadı")
                                           : QStringLiteral("toplu değişiklik kilidi alınamadı");
}


// The columns the tables got after they first shipped, each with its type.
struct LaterColumn {
    QString table;
    QString column;
    QString type;
};
const QList<LaterColumn> kLaterColumns{{QStringLiteral("toplu_is"), QStringLiteral("kullanici"), QStringLiteral("TEXT")},
                                       {QStringLiteral("toplu_is"), QStringLiteral("aciklama"), QStringLiteral("TEXT")},
                                       {QStringLiteral("uzunyazimbildirim"), QStringLiteral("ekran"), QStringLiteral("TEXT")},
                                       {QStringLiteral("uzunyazimgeri"), QStringLiteral("damga"), QStringLiteral("BIGINT")}};

bool hasColumn(const QSqlDatabase &database, const LaterColumn &later)
{
    return QSqlQuery(database).exec(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(later.column, later.table));
}

// Adds those a database made before them lacks. Another till may add one at
// the same moment.
bool addLaterColumns(QSqlDatabase &database, QString *error)
{
    for (const LaterColumn &later : kLaterColumns)
        if (!hasColumn(database, later)
            && !execFixed(database,
                          QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(later.table, later.column, later.type),
                          error)
            && !hasColumn(database, later))
            return false;
    return true;
}

}  // namespace

bool ensureLongWriteTables(QSqlDatabase &database, QString *error)
{
    CheckedDatabases &checked = CheckedDatabases::instance();
    if (checked.contains(database))
        return true;
    const auto exists = [&database] {
        return QSqlQuery(database).exec(QStringLiteral("SELECT id FROM toplu_is WHERE 1 = 0"))
               && QSqlQuery(database).exec(QStringLiteral("SELECT id FROM uzunyazim WHERE 1 = 0"))
               && QSqlQuery(database).exec(QStringLiteral("SELECT no FROM uzunyazimbildirim WHERE 1 = 0"));
    };
    // Another till may make them at the same moment.
    if (!exists() && !schema::create(database, schema::Target::BulkChanges, error) && !exists())
        return false;
    // The stamps themselves, where the open could not give them.
    if (!addLaterColumns(database, error) || !stamp::ensure(database, error))
        return false;
    keepRoomForChanges(database);
    checked.insert(database);
    return true;
}

void forgetLongWriteTables(const QSqlDatabase &database)
{
    CheckedDatabases::instance().remove(database);
}

bool longWriteTablesKnown(const QSqlDatabase &database)
{
    return CheckedDatabases::instance().contains(database);
}

std::optional<QList<LeftWrite>> leftWrites(QSqlDatabase &database, QString *error)
{
    if (!ensureLongWriteTables(database, error))
        return std::nullopt;
    const bool server = engineOf(database) == Engine::Postgres;
    const Bound longWriteGone = WriteOwner::goneOnServer(WriteOwner::Of::LongWrite, QStringLiteral("uzunyazim.id"));
    const Bound changeGone = WriteOwner::goneOnServer(WriteOwner::Of::BulkChange, QStringLiteral("toplu_is.id"));
    const QString sql =
        // Writes taken back go newest first (one put back where a later one
        // changed the same row would stand in for the first); changes rolled
        // forward go oldest first.
        QStringLiteral("SELECT 0, id, tur, '', -id AS sira FROM uzunyazim%1"
                       " UNION ALL SELECT 1, id, tur, durum, id FROM toplu_is%2"
                       // Undo rows of finished writes, once no write is
                       // unfinished (undo::removeUndoRows).
                       " UNION ALL SELECT 2, yazim, '', '', 0 FROM (SELECT yazim FROM uzunyazimgeri"
                       " WHERE NOT EXISTS (SELECT id FROM uzunyazim)%3) AS biten"
                       " ORDER BY 1, 5")
            .arg(server ? QStringLiteral(" WHERE ") + longWriteGone.sql : QString(),
                 server ? QStringLiteral(" WHERE ") + changeGone.sql : QString(), Dialect::of(database).limit(1));
    // Kept prepared: later rounds cost the server one round trip.
    Statement statement(database, sql);
    if (!statement.exec(server ? longWriteGone.values + changeGone.values : QVariantList(), error)) {
        forgetLongWriteTables(database);
        return std::nullopt;
    }
    QList<LeftWrite> left;
    QSqlQuery &query = statement.query();
    while (query.next()) {
        const auto kind = static_cast<LeftWrite::Kind>(query.value(0).toInt());
        const qint64 id = query.value(1).toLongLong();
        // SQLite's owners are lock files beside it.
        const bool gone = server || kind == LeftWrite::Kind::UndoRows
                          || WriteOwner::goneLocally(database,
                                                     kind == LeftWrite::Kind::LongWrite ? WriteOwner::Of::LongWrite
                                                                                        : WriteOwner::Of::BulkChange,
                                                     id);
        if (gone)
            left.append({kind, id, query.value(2).toString(), query.value(3).toString()});
    }
    return left;
}

QString encodeRow(const QVariantList &row)
{
    QJsonArray values;
    for (const QVariant &value : row) {
        if (isNullValue(value))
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

WriteJournal::WriteJournal(QSqlDatabase database, WriteOwner::Of of)
    : m_database(std::move(database)), m_of(of), m_pacer(m_database)
{
}

WriteJournal::~WriteJournal() = default;

bool WriteJournal::prepare(QString *error)
{
    return ensureLongWriteTables(m_database, error);
}

std::optional<qint64> WriteJournal::open(const QStringList &columns, const QVariantList &values, QString *error)
{
    error->clear();
    QSqlQuery insert(m_database);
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
    if (!m_owner->take()) {
        *error = ownerRefused(m_of);
        return std::nullopt;
    }
    return id;
}

void WriteJournal::letGo()
{
    m_owner.reset();
}

}  // namespace db
