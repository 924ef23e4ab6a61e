#include "core/db/bulkchange.h"

#include "core/db/database.h"
#include "core/db/statements.h"
#include "core/db/writejournal.h"
#include "core/db/writenotices.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <algorithm>

namespace db::bulk {

namespace {

const QString kStaging = QStringLiteral("HAZIRLANIYOR");
const QString kReady = QStringLiteral("HAZIR");
const QString kApplied = QStringLiteral("BITTI");
// Staged rows one step applies, or removes.
constexpr int kRowsPerRead = 1000;
constexpr int kRowsPerInsert = 1000;
constexpr int kStepAttempts = 2;

// Whether a staging step that started `clock` ago has used up its time.
bool timeIsUp(const QElapsedTimer &clock)
{
    return clock.elapsed() >= LockPacer::kHold.count();
}

bool run(QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error,
         int *affected = nullptr)
{
    QSqlQuery query(database);
    if (!exec(query, sql, values, error))
        return false;
    if (affected)
        *affected = query.numRowsAffected();
    return true;
}

QVariant now()
{
    return toDb(QDateTime::currentDateTime());
}

// What the user of a change that another till made whole is told: its
// kind names the screen, its lead says when it started and what it does.
// Its own run tells it too where the program's end stopped the run or let
// it end unseen: no screen is left to say what became of it.
struct Told {
    QString user;
    QString kind;
    QString lead;
    bool applied;  // completed, or dropped while staged
    bool ownRun = false;  // left only once its program is ending, the cause it then names

    bool due() const { return !user.isEmpty() && (!ownRun || LockPacer::stopAsked()); }
    notices::Cause cause() const { return ownRun ? notices::Cause::ProgramEnded : notices::Cause::Unknown; }

    QString text() const
    {
        if (!applied)
            return QStringLiteral("%1 %2 tamamlanamadı. «%3» bilgisayarındaki kasa hazırlananları sildi: hiçbir "
                                  "ürün değişmedi. İşlemi yeniden yapabilirsiniz.")
                .arg(lead, notices::kCause, notices::kTakingTill);
        // Completed by another till also where its own run gave up on a
        // step, not only where its program ended.
        return (ownRun ? QStringLiteral("%1 program kapatılırken bitirildi; «%2» bilgisayarındaki kasa hepsini "
                                        "yazdı: işlem tamamlandı. İşlemi yeniden yapmayın.")
                       : QStringLiteral("%1 yarıda kaldı; kalanını «%2» bilgisayarındaki kasa yazdı: işlem "
                                        "tamamlandı. İşlemi yeniden yapmayın."))
            .arg(lead, notices::kTakingTill);
    }
};

// Removes the change's rows in short steps, then the change, and with it
// leaves its user the notice `told`, when given.
bool discard(QSqlDatabase &database, qint64 change, LockPacer &pacer, QString *error,
             const std::optional<Told> &told = std::nullopt)
{
    const QString removeSome = QStringLiteral("DELETE FROM toplu_is_satir WHERE id IN (SELECT id FROM toplu_is_satir"
                                              " WHERE isno = ? ORDER BY id")
                               + Dialect::of(database).limit(kRowsPerRead) + QLatin1Char(')');
    for (;;) {
        int removed = 0;
        if (!pacer.inStep(
                database, [&](QString *why) { return run(database, removeSome, {change}, why, &removed); }, error))
            return false;
        if (removed < kRowsPerRead)
            break;
    }
    return pacer.inStep(
        database,
        [&](QString *why) {
            int removed = 0;
            return run(database, QStringLiteral("DELETE FROM toplu_is WHERE id = ?"), {change}, why, &removed)
                   && (!told || removed == 0 || !told->due()
                       || notices::leave(database, told->user, told->kind, told->text(), told->cause(), why));
        },
        error);
}

std::optional<qint64> count(QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery query(database);
    if (!exec(query, sql, values, error) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

enum class Step { Applied, Finished, Failed };

// The rows of the change after `after` that one step applies: a step's
// worth, or every row left.
std::optional<StagedRange> nextRange(QSqlDatabase &database, qint64 change, qint64 after, bool whole,
                                     QString *error)
{
    QSqlQuery query(database);
    if (!exec(query,
              QStringLiteral("SELECT COUNT(*), MAX(id) FROM (SELECT id FROM toplu_is_satir WHERE isno = ? AND id > ?"
                             " ORDER BY id%1) AS r")
                  .arg(whole ? QString() : Dialect::of(database).limit(kRowsPerRead)),
              {change, after}, error)
        || !query.next())
        return std::nullopt;
    return StagedRange{change, after, query.value(1).toLongLong(), query.value(0).toLongLong(), whole};
}

// One step: the rows after the last applied, a step's worth; or, `whole`,
// every row left, in one transaction that removes the change with them.
Step applyStep(QSqlDatabase &database, qint64 change, const RangeApplier &applier, bool whole, qint64 *applied,
               QString *error)
{
    Transaction transaction(database, Begin::ForWriting);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return Step::Failed;
    }
    // Rows applied in one transaction stay locked to its end: one that a
    // sale holds while it waits for one of those is not waited for long.
    // The transaction gives way, and is tried again, before the server
    // would end the sale to break the circle; its commit lets them go
    // without waiting for the disk; the range is joined to the products in
    // key order (StagedRange::atOnce).
    const Dialect dialect = Dialect::of(database);
    if (whole
        && (!dialect.giveWayToSales(database, error) || !dialect.commitWithoutWaitingForDisk(database, error)
            || !dialect.joinInKeyOrder(database, error)))
        return Step::Failed;
    // The change's row is locked first: two runs completing one change take
    // its steps in turn.
    int ready = 0;
    if (!run(database, QStringLiteral("UPDATE toplu_is SET dokunma = ? WHERE id = ? AND durum = ?"),
             {now(), change, kReady}, error, &ready))
        return Step::Failed;
    if (ready == 0)
        return Step::Finished;
    const std::optional<qint64> last =
        count(database, QStringLiteral("SELECT uygulanan FROM toplu_is WHERE id = ?"), {change}, error);
    if (!last)
        return Step::Failed;
    const std::optional<StagedRange> range = nextRange(database, change, *last, whole, error);
    if (!range || (range->rows > 0 && !applier(database, *range, error)))
        return Step::Failed;
    const qint64 through = range->rows > 0 ? range->through : *last;
    *applied += range->rows;
    const bool finished = whole || range->rows < kRowsPerRead;
    // The staged rows of a change applied are removed after it, in short
    // steps: whole, they would keep the products it locked waiting too.
    if (!run(database, QStringLiteral("UPDATE toplu_is SET uygulanan = ?, durum = ? WHERE id = ?"),
             {through, finished ? kApplied : kReady, change}, error))
        return Step::Failed;
    if (!transaction.commit()) {
        *error = transaction.error();
        return Step::Failed;
    }
    return finished ? Step::Finished : Step::Applied;
}


// Stages the rows as the change, owned by the journal from its first step
// on; nothing is left staged when it fails.
// `lead` begins what its user is told of it.
std::optional<qint64> stage(QSqlDatabase &database, const Change &started, const QString &lead, const QList<Row> &rows,
                            const Progress &progress, QString *error, WriteJournal &journal)
{
    if (!journal.prepare(error))
        return std::nullopt;
    LockPacer &pacer = journal.pacer();
    std::optional<qint64> change;
    const bool opened = pacer.inStep(
        database,
        [&](QString *why) {
            change = journal.open({QStringLiteral("tur"), QStringLiteral("durum"), QStringLiteral("uygulanan"),
                                   QStringLiteral("dokunma"), QStringLiteral("kullanici"), QStringLiteral("aciklama")},
                                  {started.kind, kStaging, 0, now(), started.user, lead}, why);
            return change.has_value();
        },
        error);
    if (!opened)
        return std::nullopt;
    const qint64 total = 2 * rows.size();
    qsizetype next = 0;
    bool staged = true;
    // The program is ending: nothing is bound to happen yet, so nothing is,
    // and its user is told so.
    bool stoppedAtEnd = false;
    const auto stopAtEnd = [&stoppedAtEnd, error] {
        stoppedAtEnd = LockPacer::stopAsked();
        if (stoppedAtEnd)
            *error = LockPacer::kStoppedAtEnd;
        return stoppedAtEnd;
    };
    while (staged && next < rows.size()) {
        if (stopAtEnd()) {
            staged = false;
            break;
        }
        staged = pacer.inStep(
            database,
            [&](QString *why) {
                QElapsedTimer clock;
                clock.start();
                while (next < rows.size() && !timeIsUp(clock)) {
                    QList<QVariantList> values;
                    for (const qsizetype end = std::min(next + kRowsPerInsert, rows.size()); next < end; ++next)
                        values.append({*change, encodeRow(rows.at(next))});
                    if (!insertRows(database, QStringLiteral("toplu_is_satir"), {QStringLiteral("isno"), QStringLiteral("veri")},
                                    values, why))
                        return false;
                }
                return true;
            },
            error);
        if (progress)
            progress(next, total);
    }
    // The server plans the steps by the staged rows' statistics: without
    // them it would take a range of thousands for a few rows.
    if (staged && Dialect::of(database).plansByStatistics())
        staged = analyze(database, {QStringLiteral("toplu_is_satir")}, error);
    // The change is bound to happen from here on.
    if (staged)
        staged = !stopAtEnd() && pacer.inStep(
            database,
            [&](QString *why) {
                return run(database, QStringLiteral("UPDATE toplu_is SET durum = ? WHERE id = ?"), {kReady, *change},
                           why);
            },
            error);
    if (staged)
        return change;
    QString ignored;
    discard(database, *change, pacer, &ignored,
            stoppedAtEnd ? std::optional<Told>(Told{started.user, started.kind, lead, false, true}) : std::nullopt);
    return std::nullopt;
}

// Applies a staged change from the row after the last one applied, then
// removes it, leaving its user `told`: in steps, or `whole` in one
// transaction. False with *error when a step failed twice, or false when
// *stop was set between two steps: the change stays staged, to be
// completed later.
bool apply(QSqlDatabase &database, qint64 change, const RangeApplier &applier, bool whole, const Progress &progress,
           QString *error, const std::atomic_bool *stop, const StepEnded &stepEnded, LockPacer &pacer,
           const std::optional<Told> &told = std::nullopt)
{
    const std::optional<qint64> rows =
        count(database, QStringLiteral("SELECT COUNT(*) FROM toplu_is_satir WHERE isno = ?"), {change}, error);
    const std::optional<qint64> done =
        count(database,
              QStringLiteral("SELECT COUNT(*) FROM toplu_is_satir WHERE isno = ? AND id <= (SELECT uygulanan FROM toplu_is"
                             " WHERE id = ?)"),
              {change, change}, error);
    if (!rows || !done)
        return false;
    qint64 applied = *done;
    for (int failures = 0;;) {
        if (stop && stop->load())
            return false;
        qint64 stepped = 0;
        QElapsedTimer held;
        held.start();
        const Step step = applyStep(database, change, applier, whole, &stepped, error);
        if (stepEnded)
            stepEnded(step != Step::Failed);
        switch (step) {
        case Step::Failed:
            if (++failures >= kStepAttempts)
                return false;
            pacer.stepEnded(held.elapsed());
            continue;
        case Step::Finished:
        case Step::Applied:
            // The retry made good what the failed try said: no failure is left to tell.
            if (failures > 0)
                error->clear();
            failures = 0;
            applied += stepped;
            if (progress && stepped > 0)
                progress(*rows + applied, 2 * *rows);
            if (step == Step::Finished)
                return discard(database, change, pacer, error, told);
            pacer.stepEnded(held.elapsed());
            continue;
        }
    }
}

}  // namespace

Bound stagedRows(const QSqlDatabase &database, const StagedRange &range, const QStringList &types)
{
    const Dialect dialect = Dialect::of(database);
    QStringList items;
    for (qsizetype i = 0; i < types.size(); ++i)
        items << dialect.jsonItem(QStringLiteral("j"), int(i), types[i]) + QStringLiteral(" AS c%1").arg(i + 1);
    // Each row's text is read as JSON once.
    return {QStringLiteral("SELECT id, %1 FROM (SELECT id, %2 AS j FROM toplu_is_satir WHERE isno = ? AND id > ?"
                           " AND id <= ?%3) AS r")
                .arg(items.join(QStringLiteral(", ")), dialect.parsedJson(QStringLiteral("veri")),
                     dialect.subqueryFence()),
            {range.change, range.after, range.through}};
}

QString lockedInKeyOrder(const QSqlDatabase &database, const StagedRange &range, const QString &alias)
{
    return range.atOnce ? QString() : Dialect::of(database).forUpdate(alias);
}

Outcome run(QSqlDatabase &database, const Change &change, const QList<Row> &rows, const RangeApplier &applier,
            const Progress &progress, QString *error, const StepEnded &stepEnded)
{
    WriteJournal journal(database, WriteOwner::Of::BulkChange);
    const QString lead =
        QStringLiteral("%1 başlattığınız %2").arg(notices::moment(QDateTime::currentDateTime()), change.what);
    const std::optional<qint64> staged = stage(database, change, lead, rows, progress, error, journal);
    if (!staged)
        return Outcome::NotStaged;
    // Bound to happen, it goes on to its end also once the program is
    // ending, and then tells its user it did.
    const Told told{change.user, change.kind, lead, true, true};
    return apply(database, *staged, applier, false, progress, error, nullptr, stepEnded, journal.pacer(), told)
               ? Outcome::Done
               : Outcome::Unfinished;
}

bool finishLeft(QSqlDatabase &database, const LeftWrite &left, const QList<Finisher> &finishers, QString *error,
                const std::atomic_bool *stop)
{
    if (left.kind != LeftWrite::Kind::BulkChange || (stop && stop->load()))
        return true;
    const bool staging = left.state == kStaging;
    const auto finisher = std::find_if(finishers.cbegin(), finishers.cend(),
                                       [&left](const Finisher &known) { return known.kind == left.type; });
    // Staging whose owner is gone is dropped whatever its kind.
    if (!staging && finisher == finishers.cend())
        return true;
    // Another till may have taken it in the meantime.
    WriteOwner owner(database, WriteOwner::Of::BulkChange, left.id);
    if (!owner.take())
        return true;
    QSqlQuery started(database);
    if (!exec(started, QStringLiteral("SELECT kullanici, aciklama FROM toplu_is WHERE id = ?"), {left.id}, error))
        return false;
    const std::optional<Told> told =
        started.next() ? std::optional<Told>(Told{started.value(0).toString(), left.type, started.value(1).toString(),
                                                  !staging})
                       : std::nullopt;
    started.finish();
    LockPacer pacer(database);
    if (staging)
        return discard(database, left.id, pacer, error, told);
    // On the server the other tills read the rows as they were until the
    // rest is committed: applied in one transaction, it is seen at once,
    // planned by the statistics of the rows another program staged.
    if (Dialect::of(database).plansByStatistics() && !analyze(database, {QStringLiteral("toplu_is_satir")}, error))
        return false;
    return apply(database, left.id, finisher->applierFor(database), engineOf(database) == Engine::Postgres, {}, error,
                 stop, {}, pacer, told);
}

bool finishPending(QSqlDatabase &database, const QList<Finisher> &finishers, QString *error,
                   const std::atomic_bool *stop)
{
    const std::optional<QList<LeftWrite>> left = leftWrites(database, error);
    if (!left)
        return false;
    for (const LeftWrite &change : *left)
        if (!finishLeft(database, change, finishers, error, stop))
            return false;
    return true;
}

core::Result resultOf(Outcome outcome, const QString &reason, const QString &doneMessage, const QString &lead,
                      const QString &unfinishedLead)
{
    switch (outcome) {
    case Outcome::Done:
        return core::Result::done(doneMessage);
    case Outcome::Unfinished:
        return core::Result::failed(reason, unfinishedLead);
    case Outcome::NotStaged:
        break;
    }
    return core::Result::failed(reason, lead);
}

}  // namespace db::bulk
