#include "core/longwrite.h"

#include "core/bulkchange.h"
#include "core/database.h"
#include "core/statements.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>

namespace db {

namespace {

const QString kJournal = QStringLiteral("uzunyazim");
const QString kUndo = QStringLiteral("uzunyazimgeri");
const QStringList kUndoColumns{QStringLiteral("yazim"),        QStringLiteral("tur"),   QStringLiteral("tablo"),
                               QStringLiteral("anahtarsutun"), QStringLiteral("sutun"), QStringLiteral("degerler")};
const QString kNumbers = QStringLiteral("D");
const QString kAdded = QStringLiteral("E");
// The server's advisory locks of running writes: (this class, write id).
constexpr int kLockClass = 0x44414C56;
// SQLite lets a waiting writer (a sale) try again only every 100 ms once it
// has waited a while: after holding the write lock this long in steps, the
// write leaves it free for bulk::kSqlitePause.
constexpr int kHoldMs = 400;
// Undo rows taken back in one step, and removed at once after a finished write.
constexpr int kUndoRowsPerStep = 20;
constexpr int kCleanupRows = 1000;

bool isServer(const QSqlDatabase &database)
{
    return engineOf(database) == Engine::Postgres;
}

// Table and column names are the program's own or read from the journal,
// which the program wrote; anything else is refused before it reaches SQL.
bool plainName(const QString &name)
{
    static const QRegularExpression word(QStringLiteral("^\\w+$"), QRegularExpression::UseUnicodePropertiesOption);
    return word.match(name).hasMatch();
}

QString marks(qsizetype count)
{
    return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
}

// Rows of a key and numbers each, as the table `v` (column1, column2…).
RowSource keyedNumbers(const QSqlDatabase &database, const QList<QVariantList> &rows, int columns)
{
    return rowSource(database, QStringLiteral("v"),
                     QStringList{QStringLiteral("BIGINT")} + QStringList(columns - 1, QStringLiteral("DOUBLE PRECISION")),
                     rows);
}

QString reason(const QSqlQuery &query)
{
    const QString text = query.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("veritabanı hatası") : text;
}

int keysPerStatement(const QSqlDatabase &database)
{
    return Dialect::of(database).keysPerStatement();
}

// A statement kept prepared: the steps of a write run the same few texts.
bool runKept(const QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error,
         QList<QVariantList> *rows = nullptr)
{
    Statement statement(database, sql);
    if (!statement.exec(values)) {
        *error = reason(statement.query());
        return false;
    }
    while (rows && statement.query().next()) {
        QVariantList row;
        for (int column = 0; column < statement.query().record().count(); ++column)
            row.append(statement.query().value(column));
        rows->append(row);
    }
    return true;
}

// The server's session locks of running writes: taken (waiting), tried (a
// false answer: another session holds it) and let go.
bool advisoryLock(QSqlDatabase &database, const QString &function, qint64 write)
{
    QSqlQuery lock(database);
    if (!db::exec(lock, QStringLiteral("SELECT %1(?, ?)").arg(function), {kLockClass, write}) || !lock.next())
        return false;
    return function != QLatin1String("pg_try_advisory_lock") || lock.value(0).toBool();
}

// A number as text that reads back to the same double; empty for none.
QString exactText(const QVariant &value)
{
    return value.isNull() ? QString() : QString::number(value.toDouble(), 'g', 17);
}

QVariant exactValue(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? QVariant(value) : QVariant();
}

// Puts back the values of one undo row "D", newest change first: a value is
// put back only where the write's value still stands, so a change made since
// by someone else stays.
bool undoNumbers(QSqlDatabase &database, const QString &table, const QString &keyColumn, const QString &column,
                 const QString &packed, QString *failure)
{
    QList<qint64> keys;
    QHash<qint64, QPair<QVariant, QVariant>> change;  // key: (written last, value at first)
    const QList<QStringView> lines = QStringView(packed).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QList<QStringView> parts = line->split(QLatin1Char('\t'));
        if (parts.size() != 3)
            continue;
        const qint64 key = parts[0].toLongLong();
        if (!change.contains(key)) {
            keys.append(key);
            change.insert(key, {exactValue(parts[2]), exactValue(parts[1])});
        } else {
            change[key].second = exactValue(parts[1]);
        }
    }
    const int perStatement = keysPerStatement(database);
    for (qsizetype first = 0; first < keys.size(); first += perStatement) {
        const QList<qint64> part = keys.mid(first, perStatement);
        QList<QVariantList> rows;
        for (qint64 key : part)
            rows.append({key, change[key].second, change[key].first});
        const RowSource source = keyedNumbers(database, rows, 3);
        QString error;
        if (!runKept(database,
                     QStringLiteral("UPDATE %1 SET %3 = v.column2 FROM %4 WHERE %1.%2 = v.column1 AND %1.%3 = v.column3")
                         .arg(table, keyColumn, column, source.sql),
                     source.values, &error)) {
            *failure = error;
            return false;
        }
    }
    return true;
}

// Takes a write back in steps, newest change first, then drops its journal
// row; on the server the write's lock is let go afterwards.
bool takeBackWrite(QSqlDatabase &database, qint64 write, QString *error)
{
    for (;;) {
        Transaction transaction(database, Begin::ForWriting);
        if (!transaction.isActive()) {
            *error = transaction.error();
            return false;
        }
        QList<QVariantList> rows;
        bool ok = runKept(database,
                      QStringLiteral("SELECT no, tur, tablo, anahtarsutun, sutun, degerler FROM %1 WHERE yazim = ?"
                                     " ORDER BY no DESC%2")
                          .arg(kUndo, Dialect::of(database).limit(kUndoRowsPerStep)),
                      {write}, error, &rows);
        QVariantList numbers;
        for (const QVariantList &row : rows) {
            if (!ok)
                break;
            numbers.append(row[0]);
            const QString table = row[2].toString();
            const QString keyColumn = row[3].toString();
            const QString column = row[4].toString();
            if (!plainName(table) || !plainName(keyColumn) || (row[1] == kNumbers && !plainName(column))) {
                *error = QStringLiteral("geri alma kaydında geçersiz ad: %1").arg(table);
                ok = false;
            } else if (row[1] == kNumbers) {
                ok = undoNumbers(database, table, keyColumn, column, row[5].toString(), error);
            } else {
                QSqlQuery remove(database);
                ok = db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, keyColumn), {row[5]});
                if (!ok)
                    *error = reason(remove);
            }
        }
        const bool last = ok && rows.isEmpty();
        if (ok) {
            QSqlQuery remove(database);
            ok = last ? db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kJournal), {write})
                      : db::exec(remove,
                                 QStringLiteral("DELETE FROM %1 WHERE no IN (%2)").arg(kUndo, marks(numbers.size())),
                                 numbers);
            if (!ok)
                *error = reason(remove);
        }
        if (!ok)
            return false;
        if (!transaction.commit()) {
            *error = transaction.error();
            return false;
        }
        if (last)
            break;
    }
    if (isServer(database))
        advisoryLock(database, QStringLiteral("pg_advisory_unlock"), write);
    return true;
}

// The undo rows of a finished write, removed a batch at a time so that the
// write lock is never held long; what is left over goes at the next recover().
void removeUndoRows(QSqlDatabase &database, qint64 write)
{
    QSqlQuery cleanup(database);
    while (db::exec(cleanup,
                    QStringLiteral("DELETE FROM %1 WHERE no IN (SELECT no FROM %1 WHERE yazim = ?%2)")
                        .arg(kUndo, Dialect::of(database).limit(kCleanupRows)),
                    {write})
           && cleanup.numRowsAffected() > 0) {
    }
}

}  // namespace

bool LongWrite::Step::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

bool LongWrite::Step::keepUndo(const QVariantList &row)
{
    QString error;
    return runKept(m_database,
               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(kUndo, kUndoColumns.join(QStringLiteral(", ")), marks(kUndoColumns.size())),
               QVariantList{m_write} + row, &error)
           || fail(error);
}

bool LongWrite::Step::setNumbers(const QString &table, const QString &keyColumn, const QString &column,
                                 const QList<QPair<qint64, double>> &values)
{
    if (!plainName(table) || !plainName(keyColumn) || !plainName(column))
        return fail(QStringLiteral("geçersiz ad: %1.%2").arg(table, column));
    const int perStatement = keysPerStatement(m_database);
    QString undo;
    for (qsizetype first = 0; first < values.size(); first += perStatement) {
        const QList<QPair<qint64, double>> part = values.mid(first, perStatement);
        QVariantList keys;
        for (const auto &[key, value] : part)
            keys.append(key);
        // The values replaced, locked until the step ends.
        QList<QVariantList> read;
        QString error;
        if (!runKept(m_database,
                 QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)%5")
                     .arg(keyColumn, column, table, marks(keys.size()), Dialect::of(m_database).forUpdate()),
                 keys, &error, &read))
            return fail(error);
        QHash<qint64, QVariant> current;
        for (const QVariantList &row : read)
            current.insert(row[0].toLongLong(), row[1]);
        QList<qint64> order;
        QSet<qint64> ordered;
        for (const auto &[key, value] : part) {
            const auto found = current.find(key);
            if (found == current.end())
                continue;
            undo += QString::number(key) + QLatin1Char('\t') + exactText(found.value()) + QLatin1Char('\t')
                    + exactText(value) + QLatin1Char('\n');
            if (!ordered.contains(key)) {
                ordered.insert(key);
                order.append(key);
            }
            found.value() = value;
        }
        if (order.isEmpty())
            continue;
        QList<QVariantList> newValues;
        for (qint64 key : order)
            newValues.append({key, current.value(key)});
        const RowSource source = keyedNumbers(m_database, newValues, 2);
        if (!runKept(m_database,
                     QStringLiteral("UPDATE %1 SET %3 = v.column2 FROM %4 WHERE %1.%2 = v.column1")
                         .arg(table, keyColumn, column, source.sql),
                     source.values, &error))
            return fail(error);
    }
    return undo.isEmpty() || keepUndo({kNumbers, table, keyColumn, column, undo});
}

bool LongWrite::Step::insertMarkedRows(const QString &table, const QStringList &columns, const QList<QVariantList> &rows,
                                       const QString &markColumn, const QString &mark)
{
    if (!plainName(table) || !plainName(markColumn) || !columns.contains(markColumn)
        || std::any_of(columns.cbegin(), columns.cend(), [](const QString &name) { return !plainName(name); }))
        return fail(QStringLiteral("geçersiz ad: %1").arg(table));
    QString error;
    return keepUndo({kAdded, table, markColumn, QVariant(), mark})
           && (db::insertRows(m_database, table, columns, rows, &error) || fail(error));
}

LongWrite::LongWrite(QSqlDatabase database, QString kind) : m_database(std::move(database)), m_kind(std::move(kind))
{
}

LongWrite::~LongWrite()
{
    if (m_write && !m_finished) {
        QString ignored;
        takeBack(&ignored);
    }
}

// The journal row, written with the first step: a program that ends before
// the write is finished leaves it for the next start to take back.
bool LongWrite::start(Step &step)
{
    QSqlQuery insert(m_database);
    if (!db::exec(insert, QStringLiteral("INSERT INTO %1 (tur, baslangic) VALUES (?, ?) RETURNING id").arg(kJournal),
                  {m_kind, toDb(QDateTime::currentDateTime())})
        || !insert.next())
        return step.fail(reason(insert));
    step.m_write = insert.value(0).toLongLong();
    // On the server the lock tells the other tills that this write is alive.
    if (isServer(m_database) && !advisoryLock(m_database, QStringLiteral("pg_advisory_lock"), step.m_write))
        return step.fail(QStringLiteral("yazım kilidi alınamadı"));
    return true;
}

bool LongWrite::run(const Work &work, bool last, QString *error)
{
    if (m_finished) {
        *error = QStringLiteral("yazım zaten bitti");
        return false;
    }
    // A database made before the write's tables gets them first.
    if (m_write == 0 && !bulk::ensureTables(m_database, error))
        return false;
    Step step(m_database, m_write);
    bool done = false;
    {
        Transaction transaction(m_database, Begin::ForWriting);
        if (!transaction.isActive()) {
            *error = transaction.error();
        } else {
            done = (m_write != 0 || start(step)) && work(step);
            if (done && last) {
                QSqlQuery remove(m_database);
                done = db::exec(remove, QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(kJournal), {step.m_write})
                       || step.fail(reason(remove));
            }
            if (!done)
                *error = step.error();
            else if (!(done = transaction.commit()))
                *error = transaction.error();
        }
    }
    if (!done) {
        if (m_write == 0 && step.m_write != 0 && isServer(m_database))
            advisoryLock(m_database, QStringLiteral("pg_advisory_unlock"), step.m_write);
        QString undone;
        if (!takeBack(&undone))
            *error += QStringLiteral("\nGeri alınamadı, program yeniden açılınca geri alınacak: ") + undone;
        return false;
    }
    m_write = step.m_write;
    if (!isServer(m_database)) {
        if (!m_held.isValid())
            m_held.start();
        if (m_held.elapsed() >= kHoldMs) {
            QThread::msleep(static_cast<unsigned long>(bulk::kSqlitePause.count()));
            m_held.start();
        }
    }
    if (last) {
        m_finished = true;
        if (isServer(m_database))
            advisoryLock(m_database, QStringLiteral("pg_advisory_unlock"), m_write);
        removeUndoRows(m_database, m_write);
    }
    return true;
}

bool LongWrite::step(const Work &work, QString *error)
{
    return run(work, false, error);
}

bool LongWrite::finish(const Work &work, QString *error)
{
    return run(work, true, error);
}

bool LongWrite::takeBack(QString *error)
{
    if (m_write == 0 || m_finished)
        return true;
    if (!takeBackWrite(m_database, m_write, error))
        return false;
    m_write = 0;
    return true;
}

bool LongWrite::recover(QSqlDatabase database, QString *error)
{
    if (!bulk::ensureTables(database, error))
        return false;
    QSqlQuery list(database);
    if (!db::exec(list, QStringLiteral("SELECT id FROM %1 ORDER BY id").arg(kJournal))) {
        *error = reason(list);
        return false;
    }
    QList<qint64> writes;
    while (list.next())
        writes.append(list.value(0).toLongLong());
    list.finish();
    const bool server = isServer(database);
    for (qint64 id : writes) {
        // A write whose till still holds its lock is running.
        if (server && !advisoryLock(database, QStringLiteral("pg_try_advisory_lock"), id))
            continue;
        if (!takeBackWrite(database, id, error))
            return false;
    }
    // Undo rows of finished writes that were not removed.
    QSqlQuery cleanup(database);
    if (db::exec(cleanup, QStringLiteral("DELETE FROM %1 WHERE yazim NOT IN (SELECT id FROM %2)").arg(kUndo, kJournal)))
        return true;
    *error = reason(cleanup);
    return false;
}

QStringList LongWrite::unfinishedMarks(const QSqlDatabase &database, const QString &table)
{
    QSqlQuery query(database);
    QStringList found;
    if (!db::exec(query,
                  QStringLiteral("SELECT degerler FROM %1 WHERE tur = ? AND tablo = ? AND yazim IN (SELECT id FROM %2)")
                      .arg(kUndo, kJournal),
                  {kAdded, table}))
        return found;
    while (query.next())
        found.append(query.value(0).toString());
    return found;
}

}  // namespace db
