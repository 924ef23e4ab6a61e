/*
 * Translates the English text of a database driver into a Turkish reason by looking for fixed
 * fragments in it. openFailureReason walks one ordered table and returns the reason of the first
 * entry whose fragments all occur in the text, so both the wording of the fragments and the order
 * of the entries decide the answer.
 */
#include "core/db/openfailure.h"

#include <QList>
#include <QStringList>

#include <algorithm>

namespace db {

namespace {

// An entry needs at least one fragment: with an empty list the check would hold for any text and
// hide the entries after it.
struct KnownFailure {
    QStringList words;  // all of them in the driver's text, letter case ignored
    QString reason;
};

// The first that fits wins: a narrower text before a wider one.
const QList<KnownFailure> &knownFailures()
{
    // Built at the first call and kept for the rest of the program, which is what lets the
    // function hand out a reference.
    static const QList<KnownFailure> failures{
        // SQLite
        {{QStringLiteral("file is not a database")}, QStringLiteral("Dosya bir veritabanı değil ya da şifreli.")},
        {{QStringLiteral("malformed")}, QStringLiteral("Veritabanı dosyası bozuk.")},
        {{QStringLiteral("unable to open database file")},
         QStringLiteral("Veritabanı dosyası açılamadı: klasör yok ya da dosyaya erişim izni yok.")},
        {{QStringLiteral("readonly database")},
         QStringLiteral("Veritabanı dosyasına yazılamıyor: dosya salt okunur ya da erişim izni yok.")},
        {{QStringLiteral("database is locked")}, QStringLiteral("Veritabanı başka bir program tarafından kilitlenmiş.")},
        {{QStringLiteral("disk i/o error")}, QStringLiteral("Disk okunurken ya da yazılırken hata oluştu.")},
        {{QStringLiteral("database or disk is full")}, QStringLiteral("Disk dolu.")},
        // PostgreSQL
        {{QStringLiteral("connection refused")},
         QStringLiteral("Sunucu bağlantıyı reddetti: sunucu çalışmıyor ya da port yanlış.")},
        {{QStringLiteral("could not translate host name")}, QStringLiteral("Sunucu adı bulunamadı.")},
        {{QStringLiteral("no route to host")}, QStringLiteral("Sunucuya ağ üzerinden ulaşılamıyor.")},
        {{QStringLiteral("network is unreachable")}, QStringLiteral("Sunucuya ağ üzerinden ulaşılamıyor.")},
        {{QStringLiteral("timeout expired")}, QStringLiteral("Sunucu zamanında yanıt vermedi.")},
        {{QStringLiteral("password authentication failed")}, QStringLiteral("Kullanıcı adı ya da şifre yanlış.")},
        {{QStringLiteral("no password supplied")}, QStringLiteral("Sunucu şifre istiyor, şifre girilmemiş.")},
        {{QStringLiteral("peer authentication failed")},
         QStringLiteral("Sunucu, bilgisayarın oturum kullanıcısıyla girişe izin vermedi.")},
        {{QStringLiteral("no pg_hba.conf entry")}, QStringLiteral("Sunucu bu bilgisayardan bağlanmaya izin vermiyor.")},
        {{QStringLiteral("role \""), QStringLiteral("does not exist")}, QStringLiteral("Sunucuda bu kullanıcı yok.")},
        {{QStringLiteral("database \""), QStringLiteral("does not exist")},
         QStringLiteral("Sunucuda bu adla bir veritabanı yok.")},
    };
    return failures;
}

}  // namespace

QString openFailureReason(const QString &driverText)
{
    // For the text: database "shop" does not exist, the role entry fails because its first
    // fragment is missing, although "does not exist" is there; the next entry finds both of its
    // fragments and gives the reason. Two fragments are needed because the name stands between
    // them.
    for (const KnownFailure &failure : knownFailures()) {
        // Fragments are looked for separately, so their order and distance in the text do not
        // matter.
        const bool fits = std::all_of(failure.words.cbegin(), failure.words.cend(), [&driverText](const QString &word) {
            return driverText.contains(word, Qt::CaseInsensitive);
        });
        if (fits)
            return failure.reason;
    }
    // Empty driver text ends here too, as no fragment can be found in it.
    return {};
}

}  // namespace db
