/*
 * Signs users in against the yetki table and slows down repeated wrong passwords. Gate asks its
 * Throttle first; only when no wait is left does it look for a matching row, over the whole table
 * for signIn or by number for switchTo. Both paths end in admit, which either records the failure
 * or hashes a clear password, resets the throttle and sets the current user. The throttle writes
 * its count and end of wait to its file after each change and reads them back when it is built.
 */
#include "core/signin.h"

#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/passwordhash.h"
#include "platform/programfolder.h"
#include "platform/shopfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>

#include <algorithm>
#include <optional>

namespace signin {

// Keeps the stored password beside the User, not in it, so the User handed on to callers and
// screens does not carry it.
struct StoredUser {
    User user;
    QString sifre;
};

namespace {

using namespace std::chrono_literals;

constexpr int kFreeFailures = 2;
constexpr std::chrono::milliseconds kFirstWait = 1s;
constexpr std::chrono::milliseconds kLongestWait = 30s;

// Reads the columns by position, so the indexes must follow the order in kUserColumns: 0 to 4 are
// no to yetki, 5 to 14 are yetki1 to yetki10.
StoredUser userOf(const QSqlQuery &query)
{
    StoredUser row;
    row.user.no = query.value(0).toInt();
    row.user.kullanici = query.value(1).toString();
    const QString ad = query.value(2).toString();
    row.user.ad = ad.isEmpty() ? row.user.kullanici : ad;
    row.sifre = query.value(3).toString();
    row.user.roleText = query.value(4).toString();
    row.user.role = roleOf(row.user.roleText);
    for (int i = 0; i < 10; ++i)
        row.user.flags[i] = query.value(5 + i).toBool();
    return row;
}

// Ends in a blank so that a WHERE or ORDER BY clause can be appended directly.
const QString kUserColumns = QStringLiteral("SELECT no, kullanici, ad, sifre, yetki, yetki1, yetki2, yetki3, "
                                           "yetki4, yetki5, yetki6, yetki7, yetki8, yetki9, yetki10 FROM yetki ");

// When two users share a password, the one with the lower number is found. A failed query gives
// the same empty result as no match, and admit treats both alike.
std::optional<StoredUser> findByPassword(QSqlDatabase &database, const QString &password)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, kUserColumns + QStringLiteral("ORDER BY no")))
        return std::nullopt;
    while (query.next()) {
        StoredUser row = userOf(query);
        if (passwordMatches(password, row.sifre))
            return row;
    }
    return std::nullopt;
}

// A failed rehash is tried again at the next sign-in; the user is in anyway.
void hashInPlace(QSqlDatabase &database, const StoredUser &row, const QString &password)
{
    QSqlQuery query(database);
    // The old password in the condition makes the update touch nothing if the row's password has
    // changed since it was read.
    db::exec(query, QStringLiteral("UPDATE yetki SET sifre = ? WHERE no = ? AND sifre = ?"),
             {passwordhash::hash(password), row.user.no, row.sifre});
}

std::optional<StoredUser> findByNumber(QSqlDatabase &database, int number)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, kUserColumns + QStringLiteral("WHERE no = ?"), {number}) || !query.next())
        return std::nullopt;
    return userOf(query);
}

}  // namespace

std::optional<User> findByStaffCode(QSqlDatabase database, const QString &code)
{
    const QString trimmed = code.trimmed();
    // Stops before the query, so a blank code cannot match users whose gorevi is empty.
    if (trimmed.isEmpty())
        return std::nullopt;
    // "7" is looked up as "07", while "12" stays as typed.
    const QString padded = trimmed.size() == 1 ? QLatin1Char('0') + trimmed : trimmed;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, kUserColumns + QStringLiteral("WHERE gorevi = ? ORDER BY no"), {padded}) || !query.next())
        return std::nullopt;
    // Only identifies the user; no password has been checked at this point. Signing in still goes
    // through Gate::switchTo.
    return userOf(query).user;
}

Role roleOf(const QString &roleText)
{
    // The name holds a letter outside ASCII; read as Latin-1, its UTF-8 bytes would become two
    // characters and the comparison would not match.
    if (roleText == QStringLiteral("Yönetici"))
        return Role::Manager;
    if (roleText == QLatin1String("Personel"))
        return Role::Staff;
    if (roleText == QLatin1String("Personel-SatisYok"))
        return Role::StaffNoSale;
    if (roleText == QLatin1String("Paketci"))
        return Role::Courier;
    if (roleText == QLatin1String("Garson"))
        return Role::Waiter;
    return Role::Other;
}

bool passwordMatches(const QString &typed, const QString &stored)
{
    // A row without a stored password can therefore not be signed in to by typing nothing.
    if (typed.isEmpty() || stored.isEmpty())
        return false;
    if (passwordhash::isHash(stored))
        return passwordhash::verify(typed, stored);
    return typed == stored;
}

QString versionLabel(const QVersionNumber &version, bool serverEngine)
{
    // Parts absent from the version count as 0, so 7.1 reads "Versiyon: 7-1-0".
    const QString text = QStringLiteral("Versiyon: %1-%2-%3")
                             .arg(version.majorVersion())
                             .arg(version.minorVersion())
                             .arg(version.microVersion());
    return serverEngine ? QStringLiteral("SQL ") + text : text;
}

QString programVersionLabel()
{
    return versionLabel(QVersionNumber::fromString(QCoreApplication::applicationVersion()),
                        connection::ServerEngineChosen());
}

QString throttleFile()
{
    return platform::programFolder().filePath(QStringLiteral("girisbekleme"));
}

Throttle::Throttle(QString stateFile) : m_stateFile(std::move(stateFile))
{
    constexpr qint64 kLargestState = 64;
    const platform::shopfiles::Owned file = platform::shopfiles::ownFile(m_stateFile);
    const std::optional<QByteArray> state =
        m_stateFile.isEmpty() || !file ? std::nullopt : platform::shopfiles::readOwn(file.file(), kLargestState);
    if (!state)
        return;
    // The state is two numbers parted by one blank, the failures and the end of the wait. With any
    // other number of fields both stay 0; a field that is not a number reads as 0.
    const QList<QByteArray> fields = state->trimmed().split(' ');
    if (fields.size() == 2) {
        // A negative count would allow extra tries before the first wait.
        m_failures = std::max(0, fields[0].toInt());
        m_untilMs = fields[1].toLongLong();
    }
}

std::chrono::milliseconds Throttle::recordFailure()
{
    ++m_failures;
    std::chrono::milliseconds wait = 0ms;
    if (m_failures > kFreeFailures) {
        // The third failure gives 0 doublings and 1 s, the fourth 2 s, the seventh 16 s; the
        // eighth reaches 32 s and is cut to 30 s. The cap of 5 also keeps the shift in range
        // however high the count climbs.
        const int doublings = std::min(m_failures - kFreeFailures - 1, 5);
        wait = std::min(kFirstWait * (1 << doublings), kLongestWait);
        m_untilMs = QDateTime::currentMSecsSinceEpoch() + wait.count();
    }
    // Stored for failures without a wait too, so that they still count after a restart.
    store();
    return wait;
}

void Throttle::reset()
{
    m_failures = 0;
    m_untilMs = 0;
    store();
}

// A clock set back never makes the wait longer than the longest one.
std::chrono::milliseconds Throttle::remaining() const
{
    // Before the first wait m_untilMs is 0, which makes this far below zero, and the clamp turns
    // it into no wait.
    const qint64 left = m_untilMs - QDateTime::currentMSecsSinceEpoch();
    return std::clamp(std::chrono::milliseconds(left), 0ms, kLongestWait);
}

void Throttle::store() const
{
    if (m_stateFile.isEmpty())
        return;
    // Readable by the program's user only, like the other files it keeps;
    // a link or a second name planted at its name is refused, with the
    // reason in the log.
    const platform::shopfiles::Owned file = platform::shopfiles::ownFile(m_stateFile);
    if (!file) {
        // The count and wait in memory still apply to this run.
        qWarning("%s", qPrintable(file.refusal()));
        return;
    }
    platform::shopfiles::writeOwn(file.file(), QByteArray::number(m_failures) + ' ' + QByteArray::number(m_untilMs),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

Gate::Gate(QString throttleStateFile) : m_throttle(std::move(throttleStateFile)) {}

Attempt Gate::signIn(QSqlDatabase database, const QString &password)
{
    // A try made during a wait is turned away before the password is looked at, even a right one,
    // and does not lengthen the wait.
    if (const std::chrono::milliseconds wait = m_throttle.remaining(); wait > 0ms)
        return {Outcome::Waiting, {}, wait};
    return admit(database, findByPassword(database, password), password);
}

Attempt Gate::switchTo(QSqlDatabase database, const User &user, const QString &password)
{
    if (const std::chrono::milliseconds wait = m_throttle.remaining(); wait > 0ms)
        return {Outcome::Waiting, {}, wait};
    // Only the number is taken from the caller's user; name, role, flags and password come fresh
    // from the row.
    std::optional<StoredUser> found = findByNumber(database, user.no);
    if (found && !passwordMatches(password, found->sifre))
        found.reset();
    return admit(database, found, password);
}

// The user found becomes the current user; a password found in the clear is
// hashed in place. Nobody found counts as a failure.
Attempt Gate::admit(QSqlDatabase &database, const std::optional<StoredUser> &found, const QString &password)
{
    Attempt attempt;
    if (!found) {
        attempt.outcome = Outcome::NoUser;
        attempt.wait = m_throttle.recordFailure();
        return attempt;
    }
    // Runs on the row as it was read, since hashInPlace needs the clear password for its
    // condition. Its outcome does not affect the sign-in.
    if (!passwordhash::isHash(found->sifre))
        hashInPlace(database, *found, password);
    m_throttle.reset();
    currentUser().signIn(found->user);
    attempt.outcome = Outcome::SignedIn;
    attempt.user = found->user;
    return attempt;
}

}  // namespace signin
