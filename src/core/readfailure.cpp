/*
 * Turns a database driver's error text into a kind of failure and a Turkish sentence for the
 * screen. ReadFailure::of() logs the raw text, kindOf() looks for known phrases in it, and
 * reasonOf() gives the sentence for the kind found. The raw text never enters the sentence, so a
 * text with no known phrase still ends in a general reason.
 */
#include "core/readfailure.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace core {

namespace {

struct KnownKind {
    ReadFailure::Kind kind;
    QStringList words;  // any of them in the driver's text, letter case ignored
};

// The first that fits wins. The words are those of SQLite, of the server and
// of its client library, and the program's own for a closed connection.
const QList<KnownKind> &knownKinds()
{
    using Kind = ReadFailure::Kind;
    // Order matters when a text holds phrases of two kinds: a dropped connection is tried first,
    // so it wins over a lock or disk phrase in the same text. Phrases should stay specific:
    // "canceling statement due to statement timeout" misses "timeout expired" in the first row and
    // so comes out as Busy.
    static const QList<KnownKind> kinds{
        {Kind::Unreachable,
         {QStringLiteral("server closed the connection"), QStringLiteral("terminating connection"),
          QStringLiteral("no connection to the server"), QStringLiteral("could not receive data"),
          QStringLiteral("could not send data"), QStringLiteral("connection to server"),
          QStringLiteral("connection refused"), QStringLiteral("could not connect"),
          QStringLiteral("ssl connection has been closed"), QStringLiteral("ssl syscall"),
          QStringLiteral("the database system is"), QStringLiteral("timeout expired"),
          QStringLiteral("no route to host"), QStringLiteral("network is unreachable"),
          QStringLiteral("could not translate host name"), QStringLiteral("broken pipe"),
          QStringLiteral("connection not open"), QStringLiteral("driver not loaded"),
          QStringLiteral("veritabanı açık değil")}},
        {Kind::Busy,
         {QStringLiteral("statement timeout"), QStringLiteral("lock timeout"), QStringLiteral("could not obtain lock"),
          QStringLiteral("deadlock detected"), QStringLiteral("could not serialize access")}},
        {Kind::FileBusy,
         {QStringLiteral("database is locked"), QStringLiteral("database table is locked"),
          QStringLiteral("database schema is locked")}},
        {Kind::Disk,
         {QStringLiteral("disk i/o error"), QStringLiteral("malformed"), QStringLiteral("file is not a database"),
          QStringLiteral("unable to open database file")}},
    };
    return kinds;
}

// An empty text contains none of the phrases and gives Other.
ReadFailure::Kind kindOf(const QString &driverText)
{
    for (const KnownKind &known : knownKinds()) {
        const bool fits = std::any_of(known.words.cbegin(), known.words.cend(), [&driverText](const QString &word) {
            return driverText.contains(word, Qt::CaseInsensitive);
        });
        if (fits)
            return known.kind;
    }
    return ReadFailure::Kind::Other;
}

QString reasonOf(ReadFailure::Kind kind)
{
    using Kind = ReadFailure::Kind;
    // With no default label, a compiler that checks enum switches can point out a newly added kind
    // that has no sentence here. Other leaves the switch for the general sentence below.
    switch (kind) {
    case Kind::Busy:
        return QStringLiteral("başka bir kasa bu kayıtlarda uzun bir işlem yapıyor, okuma süresi doldu. "
                              "Biraz sonra TEKRAR OKU'ya basın.");
    case Kind::FileBusy:
        return QStringLiteral("veritabanı dosyasını şu an başka bir kasa ya da program kullanıyor. "
                              "Biraz sonra TEKRAR OKU'ya basın.");
    case Kind::Unreachable:
        return QStringLiteral("veritabanı sunucusuna ulaşılamıyor, bağlantı koptu. "
                              "Ağı ve sunucuyu denetleyip TEKRAR OKU'ya basın.");
    case Kind::Disk:
        return QStringLiteral("veritabanı dosyası diskten okunamıyor.");
    case Kind::Other:
        break;
    }
    return QStringLiteral("veritabanı okuma isteğini yerine getiremedi.");
}

}  // namespace

ReadFailure ReadFailure::of(const QString &driverText, const QString &lead)
{
    const QString text = driverText.trimmed();
    // The lead is logged with the text, so the log shows which read failed; an empty text logs
    // nothing.
    if (!text.isEmpty())
        qWarning("%s\n%s", qUtf8Printable(lead), qUtf8Printable(text));
    const Kind kind = kindOf(text);
    // The reasons start in lower case because they follow the lead and a colon: "Liste okunamadı"
    // with Disk reads "Liste okunamadı: veritabanı dosyası diskten okunamıyor."
    return {kind, lead + QStringLiteral(": ") + reasonOf(kind)};
}

}  // namespace core
