#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

// One mail message sent over SMTP. Sending blocks until the server answered,
// so callers run it away from the screen's thread.
namespace mail {

// How the connection to the server is protected.
enum class Security {
    Tls,       // TLS from the first byte (port 465)
    StartTls,  // plain greeting, then TLS is required before anything else
    None,      // no TLS: a local relay; the account's password is never sent
};

struct Server {
    QString host;
    int port = 465;
    Security security = Security::Tls;
    QString user;
    QString password;
    int connectTimeoutSeconds = 40;
    // For the whole exchange, the connection and the closing QUIT included:
    // a server that goes silent holds the sender no longer.
    int deadlineSeconds = 120;
};

struct Address {
    QString name;  // may be empty
    QString address;
};

struct Attachment {
    QString fileName;
    QString mimeType;
    QByteArray content;
};

struct Message {
    Address from;
    Address to;
    QString subject;
    QString body;  // plain text
    QList<Attachment> attachments;
};

// Text fit for one header line: CR and LF removed.
QString headerText(const QString &text);
// A plain mailbox address: local part, "@", a domain with a dot; no blanks,
// angle brackets, quotes or control characters.
bool isValidAddress(const QString &address);
// The text as it may stand in a header: unchanged when it is printable
// ASCII, else RFC 2047 encoded words (UTF-8, base64), none longer than 75.
QByteArray encodedWords(const QString &text);
// The message as it goes over the wire, CR LF line ends.
QByteArray compose(const Message &message, const QDateTime &date);

struct Sent {
    bool ok = false;
    QString error;           // in Turkish; libcurl's own words go to the log
    bool maybeSent = false;  // the whole message went out and no answer came: it may have been taken
};

// Sends one message; the server's certificate and name are always checked.
// It ends within the server's deadline whatever the server does, and within
// a few seconds once `stopped` (the program's end) says so.
Sent send(const Server &server, const Message &message, const std::function<bool()> &stopped = {});

}  // namespace mail
