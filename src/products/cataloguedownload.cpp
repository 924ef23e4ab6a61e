/*
 * Replaces the local ready-products catalogue with the rows of a remote one. Download first works
 * through the service pages on its own thread, each answer asking for the next page, and turns the
 * six answers into a login. A background run then opens the remote server, copies its rows into a
 * temporary SQLite file beside the catalogue, checks that file, renames it over the old one and
 * compacts the result. The atomic m_stop is the flag both threads use: askPage() and the copy loop
 * read it. Page failures end in fail(), copy failures in the run's closing function.
 */
#include "products/cataloguedownload.h"

#include "core/db/database.h"
#include "core/result.h"
#include "core/db/schema.h"
#include "core/sifreleme.h"
#include "core/db/sqlitefile.h"
#include "platform/codepage1254.h"
#include "platform/turkishtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QSqlError>
#include <QSqlQuery>

#include <filesystem>
#include <memory>
#include <system_error>

namespace products::catalogue {

namespace {

const QString kServicePath = QStringLiteral("/hazir_urunler/");
// A database's own words go to the log; the cashier reads these.
const QString kDatabaseError = QStringLiteral("veritabanı hatası.");
constexpr int kBarcodeLength = 30;
constexpr int kNameLength = 200;
// Bounds the connecting only. A server lost later is noticed through the keepalives set in
// openRemote(): 10 idle seconds, then 3 probes 5 seconds apart, about 25 seconds.
constexpr int kConnectTimeoutSeconds = 10;
// Bytes taken from one page's answer; whatever follows them is dropped, not refused.
constexpr qsizetype kLongestAnswer = 1024;
// Rows between two progress reports: 1234 rows give reports at 0, 500 and 1000, and a last one at
// 1234 after the commit.
constexpr qint64 kProgressEvery = 500;

// Positions in the list of answers, so the order must stay that of servicePages(). The enciphered
// answers come first, which lets loginFromAnswers() decipher Host to Database in one loop and
// leave the plain Version out.
enum Answer { Host, User, Port, Password, Database, Version, AnswerCount };

// Renames over an existing file in one step (rename(2); MoveFileEx with
// replacing on Windows).
bool replaceFile(const QString &from, const QString &to, QString *error)
{
    // The error_code overload hands a failed rename back as a value instead of throwing. One step
    // is possible only within a file system, which is why the new files are made in the
    // catalogue's own folder.
    std::error_code failure;
    std::filesystem::rename(std::filesystem::path(from.toStdWString()), std::filesystem::path(to.toStdWString()),
                            failure);
    if (failure && error)
        *error = QStringLiteral("Dosya yerine konamadı: ") + QString::fromStdString(failure.message());
    return !failure;
}

// A new file beside the catalogue, readable by its owner only, for SQLite
// to write into: the catalogue put in place keeps its 0600. Its name is
// its own, so no file of the folder is ever taken for it; it goes when
// the object does, unless it was put in place.
std::unique_ptr<QTemporaryFile> newFileBeside(const QString &catalogueFile, QString *error)
{
    // Qt puts random characters in the place of XXXXXX, so "barcode.data" gives ".barcode.data."
    // and six characters of its own.
    auto file = std::make_unique<QTemporaryFile>(
        QFileInfo(catalogueFile).dir().filePath(QStringLiteral(".%1.XXXXXX").arg(QFileInfo(catalogueFile).fileName())));
    if (file->open()) {
        // The file and its name last beyond close(), until the object is destroyed, so fileName()
        // can be handed to SQLite.
        file->close();
        return file;
    }
    if (error)
        *error = QStringLiteral("%1 klasörüne yazılamadı.").arg(QDir::toNativeSeparators(QFileInfo(catalogueFile).absolutePath()));
    return nullptr;
}

// The rows of a finished catalogue file, or nothing when it is damaged.
std::optional<qint64> checkedRowCount(const QString &file, QString *error)
{
    // `error` is written without a test for null here: callers must pass a string.
    db::SqliteFile checked(file);
    if (!checked.isOpen()) {
        *error = checked.error();
        return std::nullopt;
    }
    if (!checked.isSound(db::SqliteFile::Check::Quick)) {
        *error = QStringLiteral("Hazır ürün dosyası bozuk çıktı.");
        return std::nullopt;
    }
    // A sound file can still lack rows, so the callers compare this count with the one they
    // expect.
    QSqlQuery query(checked.database());
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM urunler_hazir")) || !query.next()) {
        *error = core::readableReason(query.lastError().text(), kDatabaseError);
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

// Writes the remote rows into `file`, a new catalogue.
CopyOutcome copyRows(const QSqlDatabase &remote, const QString &file, const Progress &progress,
                     const std::atomic_bool *stop)
{
    // ok stays false until the commit has succeeded, so each early return below reports a failure.
    CopyOutcome outcome;
    QSqlQuery remoteRows(remote);
    remoteRows.setForwardOnly(true);
    if (!remoteRows.exec(QStringLiteral("SELECT COUNT(*) FROM urunler")) || !remoteRows.next()) {
        outcome.error = QStringLiteral("Uzak ürün listesi okunamadı: ") + core::readableReason(remoteRows.lastError().text(), kDatabaseError);
        return outcome;
    }
    // Serves the progress display only. Counting and reading are two statements, so a remote table
    // that changes in between can make offered and copied differ without failing the copy.
    outcome.offered = remoteRows.value(0).toLongLong();
    if (progress)
        progress(outcome.offered, 0);

    db::SqliteFile local(file);
    if (!local.isOpen()) {
        outcome.error = local.error();
        return outcome;
    }
    QSqlDatabase database = local.database();
    if (!db::schema::create(database, db::schema::Target::Catalogue, &outcome.error))
        return outcome;
    // One transaction around all inserts spares SQLite a commit for each row.
    db::Transaction transaction(database);
    QSqlQuery insert(database);
    if (!db::prepareInsert(insert, QStringLiteral("urunler_hazir"), {QStringLiteral("barkod"), QStringLiteral("urun")})) {
        outcome.error = core::readableReason(insert.lastError().text(), kDatabaseError);
        return outcome;
    }
    // Has to be set before exec(). The loop below only moves forward, so the driver need not keep
    // the rows already passed.
    remoteRows.setForwardOnly(true);
    if (!remoteRows.exec(QStringLiteral("SELECT barkod, urun FROM urunler"))) {
        outcome.error = QStringLiteral("Uzak ürün listesi okunamadı: ") + core::readableReason(remoteRows.lastError().text(), kDatabaseError);
        return outcome;
    }
    while (remoteRows.next()) {
        // Read once for each row: a stop asked for while the query is still being answered takes
        // effect at the first row.
        if (stop && stop->load()) {
            outcome.error = QStringLiteral("İndirme durduruldu.");
            return outcome;
        }
        // Trimmed before it is cut, so that blanks in front do not use up the 30 characters: two
        // blanks and a code of 30 characters keep the whole code.
        insert.bindValue(0, remoteRows.value(0).toString().trimmed().left(kBarcodeLength));
        insert.bindValue(1, trtext::cutToLength(remoteRows.value(1).toString(), kNameLength));
        if (!insert.exec()) {
            outcome.error = core::readableReason(insert.lastError().text(), kDatabaseError);
            return outcome;
        }
        ++outcome.copied;
        if (progress && outcome.copied % kProgressEvery == 0)
            progress(outcome.offered, outcome.copied);
    }
    // A connection lost midway ends next() as well: only a clean end counts.
    if (remoteRows.lastError().isValid()) {
        outcome.error = QStringLiteral("Uzak ürün listesi yarıda kesildi: ") + core::readableReason(remoteRows.lastError().text(), kDatabaseError);
        return outcome;
    }
    if (!transaction.commit(&outcome.error))
        return outcome;
    if (progress)
        progress(outcome.offered, outcome.copied);
    outcome.ok = true;
    return outcome;
}

}  // namespace

const QStringList &servicePages()
{
    static const QStringList pages{QStringLiteral("sqladi.php"),   QStringLiteral("sqlkulanici.php"),
                                   QStringLiteral("sqlport.php"),  QStringLiteral("sqlsifre.php"),
                                   QStringLiteral("hazirurunlerveritabani.php"), QStringLiteral("versiyon.php")};
    return pages;
}

std::optional<QUrl> pageUrl(const QString &hostSetting, const QString &page)
{
    QString host = hostSetting.trimmed();
    if (host.isEmpty())
        return std::nullopt;
    // Looks for "://" instead of asking QUrl for a scheme, because "host:8080" would parse with
    // "host" as its scheme.
    if (!host.contains(QLatin1String("://")))
        host.prepend(QStringLiteral("https://"));
    QUrl url(host, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A query or a fragment cannot be kept, since the page's path is appended to the setting's
    // path below.
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    QString path = url.path();
    // kServicePath brings its own leading slash: a setting with the path "/shop/" becomes "/shop"
    // and then "/shop/hazir_urunler/" plus the page.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + kServicePath + page);
    return url;
}

std::optional<RemoteLogin> loginFromAnswers(const QList<QByteArray> &answers, QString *why)
{
    const auto refuse = [why](const QString &reason) -> std::optional<RemoteLogin> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (answers.size() != AnswerCount)
        return refuse(QStringLiteral("Sunucu bağlantı bilgilerinin hepsini vermedi."));
    bool numeric = false;
    // The version is only tested, not kept. Text that is no number, such as an HTML page delivered
    // with status 200, is refused here before anything is deciphered.
    QString::fromLatin1(answers.at(Version)).trimmed().toDouble(&numeric);
    if (!numeric)
        return refuse(QStringLiteral("Sunucunun sürüm cevabı sayı değil."));
    // From here to ReleaseContext() nothing may return: the loop leaves with break when an answer
    // does not decipher, and the short list is refused only after the release.
    if (!sifreleme::AcquireContext())
        return refuse(QStringLiteral("Bağlantı bilgileri çözülemedi."));
    QStringList plain;
    for (int answer = Host; answer <= Database; ++answer) {
        const auto text = sifreleme::DecryptText(cp1254::decode(answers.at(answer)).trimmed());
        if (!text)
            break;
        plain.append(*text);
    }
    sifreleme::ReleaseContext();
    if (plain.size() != Database + 1)
        return refuse(QStringLiteral("Bağlantı bilgileri çözülemedi."));

    RemoteLogin login;
    login.host = plain.at(Host).trimmed();
    login.user = plain.at(User).trimmed();
    // Not trimmed like the others: a blank at either end may belong to the password.
    login.password = plain.at(Password);
    login.database = plain.at(Database).trimmed();
    bool portIsNumber = false;
    login.port = plain.at(Port).trimmed().toInt(&portIsNumber);
    if (login.host.isEmpty() || login.user.isEmpty() || login.database.isEmpty())
        return refuse(QStringLiteral("Sunucunun bağlantı bilgileri eksik."));
    if (!portIsNumber || login.port < 1 || login.port > 65535)
        return refuse(QStringLiteral("Sunucunun verdiği port numarası geçersiz."));
    return login;
}

platform::ScopedConnection openRemote(const RemoteLogin &login, QString *error)
{
    platform::ScopedConnection remote(QStringLiteral("QPSQL"));
    QSqlDatabase &database = remote.database();
    database.setHostName(login.host);
    database.setPort(login.port);
    database.setUserName(login.user);
    database.setPassword(login.password);
    database.setDatabaseName(login.database);
    // A server that stops answering midway is given up after a few seconds too.
    database.setConnectOptions(
        QStringLiteral("connect_timeout=%1;keepalives_idle=10;keepalives_interval=5;keepalives_count=3")
            .arg(kConnectTimeoutSeconds));
    if (!remote.open()) {
        // The driver's own text names the server and the user: it stays unsaid.
        if (error)
            *error = QStringLiteral("Hazır ürün sunucusuna bağlanılamadı.");
        // Returned closed; the caller has to ask isOpen() before using it.
        return remote;
    }
    // Makes the server itself refuse writes in the later transactions of this session.
    QSqlQuery readOnly(database);
    if (!readOnly.exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY"))) {
        if (error)
            *error = core::readableReason(readOnly.lastError().text(), kDatabaseError);
        // A session that could not be made read-only is closed, so the caller's isOpen() is false
        // and nothing is copied over it.
        database.close();
    }
    return remote;
}

CopyOutcome replaceFromRemote(const QSqlDatabase &remote, const QString &catalogueFile, const Progress &progress,
                              const std::atomic_bool *stop)
{
    CopyOutcome outcome;
    const std::unique_ptr<QTemporaryFile> download = newFileBeside(catalogueFile, &outcome.error);
    if (!download)
        return outcome;
    // copyRows() has its own SQLite connection, gone when it returns, so the check below opens the
    // file afresh and reads what was really written.
    outcome = copyRows(remote, download->fileName(), progress, stop);
    if (outcome.ok) {
        const std::optional<qint64> written = checkedRowCount(download->fileName(), &outcome.error);
        // Without a count, checkedRowCount() has already set the error; only a differing count
        // needs a message of its own.
        if (!written || *written != outcome.copied) {
            outcome.ok = false;
            if (written)
                outcome.error = QStringLiteral("İndirilen dosyada eksik ürün var.");
        }
    }
    if (outcome.ok)
        outcome.ok = replaceFile(download->fileName(), catalogueFile, &outcome.error);
    // After the rename nothing is left under the temporary name. On every other path the object's
    // destruction takes the unfinished file away.
    if (outcome.ok)
        download->setAutoRemove(false);
    return outcome;
}

bool compact(const QString &catalogueFile, QString *error)
{
    QString failure;
    std::optional<qint64> before;
    const std::unique_ptr<QTemporaryFile> compacted = newFileBeside(catalogueFile, &failure);
    if (!compacted) {
        if (error)
            *error = QStringLiteral("Hazır ürün dosyası sıkıştırılamadı: ") + failure;
        return false;
    }
    {
        // The inner scope closes the catalogue before the rename below: Windows does not let an
        // open database file be replaced.
        db::SqliteFile source(catalogueFile);
        QSqlQuery query(source.database());
        if (!source.isOpen())
            failure = source.error();
        else if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM urunler_hazir")) || !query.next())
            failure = core::readableReason(query.lastError().text(), kDatabaseError);
        else
            before = query.value(0).toLongLong();
        // Ends the SELECT, so that no statement is still active on the connection when the copy is
        // made.
        query.finish();
        if (before)
            failure = source.copyTo(compacted->fileName());
        // copyTo() answers with an empty text on success. Any failure clears `before`, which alone
        // decides whether the copy is checked and put in place.
        if (!failure.isEmpty())
            before.reset();
    }
    if (before) {
        const std::optional<qint64> after = checkedRowCount(compacted->fileName(), &failure);
        if (after && *after == *before && replaceFile(compacted->fileName(), catalogueFile, &failure)) {
            compacted->setAutoRemove(false);
            return true;
        }
        if (after && *after != *before)
            failure = QStringLiteral("Sıkıştırılan dosyada eksik ürün var.");
    }
    if (error)
        *error = QStringLiteral("Hazır ürün dosyası sıkıştırılamadı: ") + failure;
    return false;
}

Download::Download(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // Follows redirects, but not from https down to http.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // The program's end stops a copy under way and waits for it to take its
    // part file away: first told, then waited for.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Download::stop);
    m_copy.stopAtProgramEnd();
}

Download::~Download()
{
    // The copy ends early, and the runner waits for it.
    m_stop = true;
}

void Download::start(const QString &hostSetting, const QString &catalogueFile)
{
    // A second start during a refresh is ignored: it gets no finished() of its own, and the
    // settings of the first stay.
    if (m_running)
        return;
    m_running = true;
    m_stop = false;
    m_hostSetting = hostSetting;
    m_file = catalogueFile;
    m_answers.clear();
    askPage(0);
}

void Download::stop()
{
    // Only raises the flag. A page request under way is not aborted; the stop shows at the next
    // askPage() or the next copied row. Once the rows are copied nothing reads the flag, so check,
    // rename and compaction run to their end.
    m_stop = true;
}

void Download::askPage(int index)
{
    const std::optional<QUrl> url = pageUrl(m_hostSetting, servicePages().at(index));
    // Tested before the address, so a stopped refresh reports the stop even when the setting is
    // unusable.
    if (m_stop) {
        fail(false, QStringLiteral("İndirme durduruldu."));
        return;
    }
    if (!url) {
        fail(true, kNoDetailsMessage);
        return;
    }
    QNetworkRequest request(*url);
    request.setTransferTimeout(kPageTimeoutMs);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    QNetworkReply *reply = m_network->post(request, QByteArray());
    connect(reply, &QNetworkReply::finished, this, [this, reply, index] { pageAnswered(reply, index); });
}

void Download::pageAnswered(QNetworkReply *reply, int index)
{
    // The reply is still sending its finished signal, so it must not be deleted on the spot.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        fail(true, kNoDetailsMessage);
        return;
    }
    m_answers.append(reply->read(kLongestAnswer));
    if (index + 1 < servicePages().size()) {
        askPage(index + 1);
        return;
    }
    QString why;
    const std::optional<RemoteLogin> login = loginFromAnswers(m_answers, &why);
    // The exact reason in `why` goes no further: the user sees the same message as for an
    // unreachable page.
    m_answers.clear();
    if (!login) {
        fail(true, kNoDetailsMessage);
        return;
    }
    copyInBackground(*login);
}

void Download::copyInBackground(const RemoteLogin &login)
{
    struct Ended {
        bool ok = false;
        QString message;
    };
    // Filled by the work and read by the closing function; shared ownership keeps it alive for
    // both.
    auto ended = std::make_shared<Ended>();
    m_copy.start(
        [this, login, file = m_file, ended](background::Runner::Run run) {
            CopyOutcome outcome;
            QString note;
            {
                // Opened inside the run because a Qt database connection may be used only in the
                // thread that made it. The scope closes it before the compaction, which needs no
                // server.
                const platform::ScopedConnection remote = openRemote(login, &outcome.error);
                if (remote.isOpen()) {
                    const Progress progress = [this, run](qint64 offered, qint64 copied) {
                        m_copy.handBack(run, [this, offered, copied] { emit progressed(offered, copied); });
                    };
                    outcome = replaceFromRemote(remote.database(), file, progress, &m_stop);
                }
            }
            // The new catalogue is in place even when it could not be compacted.
            if (outcome.ok)
                compact(file, &note);
            *ended = {outcome.ok, outcome.ok ? note : outcome.error};
        },
        [this, ended] {
            // Cleared before the signal, so a slot of finished() may call start() again at once.
            m_running = false;
            emit finished(ended->ok, false, ended->message);
        });
}

void Download::fail(bool detailsMissing, const QString &message)
{
    // Always after start() has returned, as the copy's end is.
    QMetaObject::invokeMethod(this, [this, detailsMissing, message] {
        m_running = false;
        emit finished(false, detailsMissing, message);
    }, Qt::QueuedConnection);
}

}  // namespace products::catalogue
