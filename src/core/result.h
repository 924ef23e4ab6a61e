#pragma once

#include "core/db/database.h"

#include <QSqlDatabase>
#include <QString>

// What a write came to, for the screen that asked for it: done (with
// what to say), refused by a check before anything was written (with the
// check's Turkish message), or failed in the database with nothing written
// (a Turkish sentence; the driver's text, a server's English, goes to the
// log only).
namespace core {

inline const QString kNothingWritten = QStringLiteral("Kayıt yapılamadı, hiçbir satır yazılmadı.");
// Said under the lead when the driver's text tells of the disk.
inline const QString kDiskFull = QStringLiteral("Disk dolu ya da yazılamıyor.");
// What a cashier reads of a driver's text: the Turkish words of what it
// tells (db::openFailureReason: the disk, a lock held elsewhere, a file that
// is no database or is damaged, one that may not be written, a server that
// does not answer), or `otherwise`. The driver's text goes to the log.
QString readableReason(const QString &driverText, const QString &otherwise);
// Said to the later of two tills changing one record: it is no longer as
// the screen listed it, and the screen lists it afresh.
inline const QString kChangedElsewhere = QStringLiteral("Bu kayıt başka bir kasada değişti; liste yenilendi.");

class Result {
public:
    enum class Status { Done, Refused, Failed };

    static Result done(const QString &message = {}, const QString &title = {});
    static Result refused(const QString &message, const QString &title = {});
    // The cashier reads the lead (and under it a full disk, where the
    // driver's text tells of one); the driver's text goes to the log with it.
    static Result failed(const QString &driverText, const QString &lead = kNothingWritten);
    // A failure worded whole, for the cashier to read: a reason that is no
    // driver's text (a file, a folder, a program) stands in it.
    static Result failedAs(const QString &text) { return failed({}, text); }
    // A write whose commit was sent and whose answer never came: the cashier
    // reads `text` alone (the Turkish reason and what to check before doing
    // it again); the driver's words, a server's English about the session it
    // ended, go to the log.
    static Result failedAtCommit(const QString &driverText, const QString &text);

    Status status() const { return m_status; }
    bool ok() const { return m_status == Status::Done; }
    bool wasRefused() const { return m_status == Status::Refused; }
    bool hasFailed() const { return m_status == Status::Failed; }
    const QString &message() const { return m_message; }
    // A failure's own words from the driver (logged, never shown): what a
    // screen that read through the action tells its read failure by.
    const QString &driverText() const { return m_driverText; }
    // The title of the message box, where the screen's message has one.
    const QString &title() const { return m_title; }
    // A failure's title, where its screen titles every message.
    Result &withTitle(const QString &title)
    {
        m_title = title;
        return *this;
    }

    // The record the action made (a new account's number); 0 for none.
    int key() const { return m_key; }
    Result &withKey(int key)
    {
        m_key = key;
        return *this;
    }

private:
    Result(Status status, const QString &message, const QString &title)
        : m_status(status), m_message(message), m_title(title)
    {
    }

    Status m_status = Status::Failed;
    QString m_message;
    QString m_title;
    QString m_driverText;
    int m_key = 0;
};

// Commits the action when all its rows were written: done with the
// message, or failed with the first error (the database's when none).
Result finish(QSqlDatabase &database, db::Transaction &transaction, bool written, const QString &error,
              const QString &message, const QString &lead = kNothingWritten);

}  // namespace core
