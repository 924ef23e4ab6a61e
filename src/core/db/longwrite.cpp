#include "core/db/longwrite.h"

#include "core/db/database.h"
#include "core/db/longwritetakeback.h"
#include "core/db/longwriteundo.h"
#include "core/db/sidereader.h"
#include "core/db/statements.h"
#include "core/db/writebatch.h"
#include "core/db/writejournal.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>

#include <utility>

namespace db {

namespace {

const QString kTakeBackUnanswered =
    QStringLiteral("Veritabanı geri almaya cevap vermedi; bağlantı kopmuş olabilir.");

// On SQLite, a step before the last commits without waiting for the disk:
// one lost to a power cut goes with the steps after it, and the write is
// taken back from those that remain, whose undo rows came with them. The
// last step's commit waits for the disk, and so makes every step before it
// lasting too.
class UnsyncedStep {
public:
    UnsyncedStep(QSqlDatabase &database, bool last) : m_database(database)
    {
        if (last || Dialect::of(database).isServer())
            return;
        QSqlQuery read(database);
        if (read.exec(QStringLiteral("PRAGMA synchronous")) && read.next() && read.value(0).toInt() > kNormal) {
            m_restore = read.value(0).toInt();
            read.finish();
            execFixed(database, QStringLiteral("PRAGMA synchronous = %1").arg(kNormal));
        }
    }
    ~UnsyncedStep()
    {
        if (m_restore)
            execFixed(m_database, QStringLiteral("PRAGMA synchronous = %1").arg(*m_restore));
    }
    UnsyncedStep(const UnsyncedStep &) = delete;
    UnsyncedStep &operator=(const UnsyncedStep &) = delete;

private:
    static constexpr int kNormal = 1;
    QSqlDatabase &m_database;
    std::optional<int> m_restore;
};

}  // namespace

LongWrite::LongWrite(QSqlDatabase database, QString kind)
    : m_database(database),
      m_kind(std::move(kind)),
      m_journal(std::make_unique<WriteJournal>(std::move(database), WriteOwner::Of::LongWrite))
{
}

LongWrite::~LongWrite()
{
    // A write whose take-back failed is left to the running tills.
    if (m_write && !m_finished && m_takeBackError.isEmpty()) {
        QString ignored;
        takeBack(&ignored);
    }
}

// The journal row, written with the first step: a program that ends before
// the write is finished leaves it for a running till to take back.
bool LongWrite::openJournal(Step &step)
{
    QString error;
    // In the step's transaction, begun first.
    step.database();
    const std::optional<qint64> write = m_journal->open(
        {QStringLiteral("tur"), QStringLiteral("baslangic")}, {m_kind, toDb(QDateTime::currentDateTime())}, &error);
    if (!write)
        return step.fail(error);
    step.m_write = *write;
    return true;
}

// A step sent with its commit, whose answer is not yet read.
struct LongWrite::Sent {
    std::unique_ptr<WriteBatch> batch;
    std::unique_ptr<Step> step;  // ends before its batch
    Work work;  // to run it again
    int run;  // how many times it has run
};

bool LongWrite::run(const Work &work, bool last, QString *error)
{
    if (m_finished) {
        *error = QStringLiteral("yazım zaten bitti");
        return false;
    }
    // A database made before the write's tables gets them first.
    if (m_write == 0 && !m_journal->prepare(error))
        return false;
    // The first step, which opens the journal, and the last wait for their
    // answers; on SQLite every statement is answered as it runs.
    const bool later = !last && m_write != 0 && Dialect::of(m_database).isServer();
    if (runStep(work, last, later, error))
        return true;
    // A first step rolled back leaves no journal row to take back.
    if (m_write == 0)
        m_journal->letGo();
    QString undone;
    takeBack(&undone);
    return false;
}

bool LongWrite::runStep(const Work &work, bool last, bool later, QString *error, int run)
{
    QElapsedTimer held;
    held.start();
    auto batch = std::make_unique<WriteBatch>(m_database, QString());
    std::unique_ptr<Step> step(new Step(*this, *batch));
    bool done = false;
    {
        const UnsyncedStep unsynced(m_database, last);
        // On SQLite a step writes as it goes: never outside a transaction
        // that did not begin.
        done = (!step->m_direct || batch->flush()) && (m_write != 0 || openJournal(*step)) && work(*step)
               && !step->m_unsettled
               && (!last || step->run(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(undo::kJournal), {step->m_write}));
        m_refused = !done && step->m_refused;
        if (done) {
            // What this step prepared meanwhile goes after the step before it.
            if (!settle(error))
                return false;
            done = later ? batch->commitLater() : batch->commit();
        }
        if (!done) {
            *error = step->error().isEmpty() ? batch->error().text() : step->error();
            if (!mayRunAgain(*step, *batch, run))
                return false;
            // Rolled back, and written again under its locks.
            step.reset();
            batch.reset();
            error->clear();
            return runStep(work, last, false, error, run + 1);
        }
    }
    if (later) {
        m_sent.reset(new Sent{std::move(batch), std::move(step), work, run});
        return true;
    }
    keep(*step);
    // The last step is followed by the removal of the undo rows.
    m_journal->pacer().stepEnded(held.elapsed());
    if (last) {
        m_finished = true;
        m_journal->letGo();
        m_changed.clear();
        m_readsAhead.clear();
        m_sideReader.reset();
        undo::removeUndoRows(m_database, m_write, m_journal->pacer());
    }
    return true;
}

bool LongWrite::settle(QString *error, bool again)
{
    if (!m_sent)
        return true;
    std::unique_ptr<Sent> sent = std::move(m_sent);
    if (sent->batch->settle()) {
        keep(*sent->step);
        return true;
    }
    const bool runsAgain = mayRunAgain(*sent->step, *sent->batch, sent->run);
    *error = sent->batch->error().text();
    const Work work = sent->work;
    const int run = sent->run;
    // Rolled back.
    sent.reset();
    if (!runsAgain || !again)
        return false;
    // Written again, from what each row holds under its lock.
    error->clear();
    return runStep(work, false, false, error, run + 1);
}

// Whether a step that was rolled back is written again: a row it wrote as
// read ahead had moved since, or the server broke a lock cycle with a sale
// (a sale taking a dish, then its older ingredient) by rolling the step
// back. A few times at most.
bool LongWrite::mayRunAgain(const Step &step, const WriteBatch &batch, int run)
{
    constexpr int kRunsOfAStep = 5;
    if (run >= kRunsOfAStep || step.m_unsettled || step.m_refused)
        return false;
    return (step.m_wroteAsReadAhead && batch.error().nativeErrorCode() == kMovedMeanwhile)
           || brokeLockCycle(batch.error()) || brokeLockCycle(step.m_directFailure);
}

// What a committed step did, kept for the steps after it and the take-back.
void LongWrite::keep(Step &step)
{
    m_write = step.m_write;
    for (auto changed = step.m_changed.cbegin(); changed != step.m_changed.cend(); ++changed) {
        QSet<qint64> &keys = m_changed[changed.key()];
        for (const qint64 key : changed.value())
            keys.insert(key);
    }
    m_readsAhead += step.m_readsAhead;
    // Those no step took are not kept long.
    constexpr qsizetype kKeptReads = 4;
    if (m_readsAhead.size() > kKeptReads)
        m_readsAhead.remove(0, m_readsAhead.size() - kKeptReads);
}

std::shared_ptr<AheadRead> LongWrite::takeReadAhead(const QString &what, const QStringList &codes)
{
    for (qsizetype i = 0; i < m_readsAhead.size(); ++i) {
        if (m_readsAhead[i]->what != what || m_readsAhead[i]->codes != codes)
            continue;
        const std::shared_ptr<AheadRead> read = m_readsAhead.takeAt(i);
        if (!read->side)
            return read;
        if (m_sideReader)
            m_sideReader->waitFor(*read->side);
        if (!read->side->answered || read->side->failed)
            return nullptr;
        read->rows = std::move(read->side->rows);
        return read;
    }
    return nullptr;
}

SideReader *LongWrite::sideReader()
{
    if (!std::exchange(m_sideReaderTried, true)) {
        m_sideReader = std::make_unique<SideReader>(m_database);
        if (!m_sideReader->isOpen())
            m_sideReader.reset();
    }
    return m_sideReader.get();
}

bool LongWrite::step(const Work &work, QString *error)
{
    return !stoppedAtEnd(error) && run(work, false, error);
}

bool LongWrite::finish(const Work &work, QString *error)
{
    return !stoppedAtEnd(error) && run(work, true, error);
}

bool LongWrite::stoppedAtEnd(QString *error)
{
    // The program is ending: the write stops here and is taken back whole.
    // Its screen is gone, so it leaves its user what a till that takes back
    // a cut-off write leaves.
    if (!LockPacer::stopAsked())
        return false;
    m_refused = true;
    QString undone;
    *error = takeBack(&undone, true) ? LockPacer::kStoppedAtEnd : LockPacer::kStoppedLeft;
    return true;
}

bool LongWrite::takeBack(QString *error)
{
    return takeBack(error, false);
}

bool LongWrite::takeBack(QString *error, bool cutOff)
{
    // A step still unanswered is answered first: committed, it is taken
    // back with the others.
    QString unanswered;
    settle(&unanswered, false);
    if (m_write == 0 || m_finished)
        return true;
    const auto forget = [this](const undo::PutBack &putBack) {
        for (auto keys = putBack.cbegin(); keys != putBack.cend(); ++keys)
            for (const qint64 key : keys.value())
                m_changed[keys.key()].remove(key);
    };
    const bool done = undo::takeBackWrite(m_database, m_write,
                                          cutOff ? undo::CutOff(notices::Cause::ProgramEnded) : std::nullopt,
                                          m_journal->pacer(), error, forget);
    m_journal->letGo();
    if (!done) {
        // A connection the server closed answers with no text at all.
        if (error->isEmpty())
            *error = kTakeBackUnanswered;
        m_takeBackError = *error;
        return false;
    }
    m_write = 0;
    m_changed.clear();
    return true;
}

bool LongWrite::keepCopies(const QString &keeper, CopyKeeper mend)
{
    return undo::registerCopyKeeper(keeper, std::move(mend));
}

int LongWrite::rowsLeftChanged(const QString &table) const
{
    return int(m_changed.value(table).size());
}

bool LongWrite::recover(QSqlDatabase database, QString *error)
{
    const std::optional<QList<LeftWrite>> left = leftWrites(database, error);
    if (!left)
        return false;
    for (const LeftWrite &write : *left)
        if (!makeWhole(database, write, error))
            return false;
    return true;
}

bool LongWrite::makeWhole(QSqlDatabase &database, const LeftWrite &left, QString *error)
{
    if (left.kind == LeftWrite::Kind::UndoRows) {
        QSqlQuery cleanup(database);
        if (db::exec(cleanup, QStringLiteral("DELETE FROM %1 WHERE %2").arg(undo::kUndo, undo::kNoWriteUnfinished)))
            return true;
        *error = undo::reason(cleanup);
        return false;
    }
    if (left.kind != LeftWrite::Kind::LongWrite)
        return true;
    // Another till may have taken it in the meantime.
    WriteOwner owner(database, WriteOwner::Of::LongWrite, left.id);
    LockPacer pacer(database);
    return !owner.take() || undo::takeBackWrite(database, left.id, notices::Cause::Unknown, pacer, error);
}

QStringList LongWrite::unfinishedMarks(const QSqlDatabase &database, const QString &table)
{
    QSqlQuery query(database);
    QStringList found;
    if (!db::exec(query,
                  QStringLiteral("SELECT degerler FROM %1 WHERE tur = ? AND tablo = ? AND yazim IN (SELECT id FROM %2)")
                      .arg(undo::kUndo, undo::kJournal),
                  {undo::kAdded, table}))
        return found;
    while (query.next())
        found.append(query.value(0).toString());
    return found;
}

}  // namespace db
