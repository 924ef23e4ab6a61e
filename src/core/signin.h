#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVersionNumber>

#include <array>
#include <chrono>
#include <optional>

// The signed-in user as the sign-in hands it to the sales screen.
namespace signin {

enum class Role { Manager, Staff, StaffNoSale, Courier, Waiter, Other };

// "Yönetici", "Personel", "Personel-SatisYok", "Paketci", "Garson"; exact text.
Role roleOf(const QString &roleText);

struct User {
    int no = 0;                    // yetki.no
    QString kullanici;             // login name
    QString ad;                    // display name; the login name when empty
    QString roleText;              // yetki.yetki as stored
    Role role = Role::Other;
    std::array<bool, 10> flags{};  // yetki1 .. yetki10
};

// What the sign-in needs of the sales screen. The checkout implements it and
// the program wires it; the core does not know the sales screen.
class SalesScreenPort {
public:
    virtual ~SalesScreenPort() = default;
    // Shows the sales screen for the user, setting every role-dependent
    // button afresh.
    virtual void showSignedIn(const User &user) = 0;
    // Hides it for a change of user.
    virtual void hideForUserChange() = 0;
};

// A typed password against a stored `sifre`: our hash, or a password left in
// the clear by an imported database, compared as it stands.
bool passwordMatches(const QString &typed, const QString &stored);

// "Versiyon: 7-1-6", with "SQL " in front on the server engine.
QString versionLabel(const QVersionNumber &version, bool serverEngine);
// The running program's version as every screen shows it: the label above
// for the application's version and the engine the settings choose.
QString programVersionLabel();

// Wrong passwords in a row slow further tries down: from the third on, each
// one makes the next try wait twice as long, 1 s up to 30 s.
class Throttle {
public:
    // The count and the end of the wait are kept in the file, so that
    // starting the program again does not end a wait; without a file they
    // live in memory only.
    explicit Throttle(QString stateFile = {});

    // Records a wrong password; returns the wait before the next try.
    std::chrono::milliseconds recordFailure();
    void reset();
    // What is left of the current wait.
    std::chrono::milliseconds remaining() const;

private:
    void store() const;

    QString m_stateFile;
    int m_failures = 0;
    qint64 m_untilMs = 0;  // wall clock, ms since the epoch; 0 before the first wait
};

// The user whose quick-switch code (`gorevi`) this is, the first by number;
// a one-digit code is read with its leading "0".
std::optional<User> findByStaffCode(QSqlDatabase database, const QString &code);
// The throttle's file in the program folder.
QString throttleFile();

enum class Outcome { SignedIn, NoUser, Waiting };

// A user row with its stored password, as the gate reads it.
struct StoredUser;

struct Attempt {
    Outcome outcome = Outcome::NoUser;
    User user;                          // when signed in
    std::chrono::milliseconds wait{0};  // before the next try is taken
};

// Sign-in by password alone; the user found is signed in as the program's
// current user (core/currentuser.h). The typed text never reaches SQL: every row's
// stored password is checked in code, in row order, and the first match is
// the user. A password found in the clear is hashed in place.
class Gate {
public:
    explicit Gate(QString throttleStateFile = throttleFile());

    Attempt signIn(QSqlDatabase database, const QString &password);
    // The quick switch to another user at the till: that user's own
    // password, and no other, signs them in. A wrong one counts as a failed
    // sign-in.
    Attempt switchTo(QSqlDatabase database, const User &user, const QString &password);

private:
    Attempt admit(QSqlDatabase &database, const std::optional<StoredUser> &found, const QString &password);

    Throttle m_throttle;
};

}  // namespace signin
