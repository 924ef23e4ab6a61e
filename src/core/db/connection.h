#pragma once

#include "core/db/database.h"

#include <QSqlDatabase>
#include <QString>

// The one shared connection to the main database. The program-wide values
// that screens hand each other have owners of their own: the signed-in user
// (core/currentuser.h), the order context and the customer's choices in the
// sale header (checkout/saleline.h), the feed and the staff counts on the
// sales screen's side.
namespace connection {

// The longest a statement of the till's may run on the server, waits for
// locks included, before the server ends it.
inline constexpr int kStatementTimeoutMs = 5000;
// The server connection's options: its connect timeout and the statement
// timeout. Every connection made like the shared one (a list read beside
// the screen, a reader of its parts) is bounded by the same timeout.
QString ServerConnectOptions(int statementTimeoutMs = kStatementTimeoutMs);

// The shared connection; invalid or closed until OpenDatabase succeeded.
QSqlDatabase Db();
bool IsOpen();

// Opens the shared connection from the settings file: veritabani = 2 opens
// PostgreSQL, any other number the SQLite file at `ip`, empty or non-numeric
// opens nothing. Failures leave the connection closed; LastOpenError() says why.
void OpenDatabase();
void CloseDatabase();
// Whether the settings choose the server engine (veritabani = 2).
bool ServerEngineChosen();
// Probes the open connection and reopens it only when the probe fails.
bool EnsureOpen();
// Whether the shared connection is closed or known to be broken; asks the
// server nothing.
bool IsDead();

// Runs `attempt` on the shared connection as it is, with no probe before:
// when the result is one that `mayRepeat` lets be repeated and the
// connection then proves dead, opens it again and runs `attempt` once more.
// `attempt` takes the connection from Db() each time.
template <typename Attempt, typename MayRepeat>
auto RepeatIfDead(Attempt attempt, MayRepeat mayRepeat)
{
    if (!IsOpen())
        OpenDatabase();
    auto result = attempt();
    if (mayRepeat(result) && IsDead()) {
        CloseDatabase();
        OpenDatabase();
        if (IsOpen())
            result = attempt();
    }
    return result;
}
QString LastOpenError();

// Where the settings point the shared connection, for the user: the server
// and its database for the server engine, the file otherwise.
QString TargetDescription();

// The server engine's settings. An empty password keeps the stored one.
struct ServerSettings {
    QString host;
    QString port;
    QString database;
    bool ownLogin = true;  // user and password; otherwise the system's login
    QString user;
    QString password;
};
ServerSettings ReadServerSettings();
// False when the password typed could not be stored (the rest is).
bool WriteServerSettings(const ServerSettings &server);
void WriteDatabaseFile(const QString &path);
// The main database file that `ip` names: a path relative to the program
// folder (as the first start writes it, so a copied folder uses its own
// file) or an absolute path a user wrote, kept as written.
QString ResolveDatabaseFile(const QString &ip);
QString DatabaseFilePath();

// The platform's number formatting: two decimals, grouping, leading minus.
QString FormatAmount(double value);

}  // namespace connection
