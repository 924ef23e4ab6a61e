#pragma once

#include "core/backgroundrunner.h"
#include "platform/scopedconnection.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The refresh of the ready-products catalogue barcode.data: a small web
// service hands out, enciphered, the login of a remote catalogue on a
// PostgreSQL server; its table `urunler` replaces the local table whole, and
// the file is compacted. The old catalogue stays until a complete, checked
// copy replaces it.
namespace products::catalogue {

// The service's pages, asked in this order; each answers a POST without
// body with one text value.
const QStringList &servicePages();

// The address of a page under "/hazir_urunler/" of the host setting:
// "https://host[:port]" (certificates checked), "http://host[:port]", or a
// bare host, reached over https. Empty for an empty or unusable setting.
std::optional<QUrl> pageUrl(const QString &hostSetting, const QString &page);

// The remote catalogue's login. Held in memory only: never shown, logged or
// stored.
struct RemoteLogin {
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString database;
};

// The login from the six answers, in page order. Nothing, with the Turkish
// reason, when an answer is missing, the version is not a number, an
// enciphered answer does not decipher, the host, user or database is empty
// or the port is not a number from 1 to 65535.
std::optional<RemoteLogin> loginFromAnswers(const QList<QByteArray> &answers, QString *why);

// An open, read-only connection of this thread's own to the remote
// catalogue; gives up after a few seconds when the server does not answer.
platform::ScopedConnection openRemote(const RemoteLogin &login, QString *error);

struct CopyOutcome {
    bool ok = false;
    qint64 offered = 0;  // rows the remote catalogue holds
    qint64 copied = 0;   // rows written
    QString error;       // Turkish, when not ok
};

// offered, copied so far.
using Progress = std::function<void(qint64, qint64)>;

// Writes every row of the remote `urunler` (barcode trimmed, cut to 30
// characters; the enciphered name as stored, cut to 200) into a new file
// beside catalogueFile, checks it, and only then puts it in the place of
// catalogueFile. Any failure leaves catalogueFile as it was. The new file
// has a hidden name of its own: no other file of the folder is touched.
CopyOutcome replaceFromRemote(const QSqlDatabase &remote, const QString &catalogueFile, const Progress &progress = {},
                              const std::atomic_bool *stop = nullptr);

// Compacts the file into a new file beside it, checks the copy, and puts
// it in the file's place. False, with the file unchanged, on any failure.
bool compact(const QString &catalogueFile, QString *error);

// The message of a refresh whose connection details did not arrive.
inline const QString kNoDetailsMessage =
    QStringLiteral(" BAĞLANTI BİLGİLERİ ALINAMADI İNTERNETİNİZ KONTROL EDİNİZ  ");

// The whole refresh, without blocking the caller's thread: the six pages
// one after the other, then the copy and the compaction on a thread of
// their own.
class Download : public QObject {
    Q_OBJECT
public:
    explicit Download(QObject *parent = nullptr);
    ~Download() override;

    // Longest wait for one page of the service.
    static constexpr int kPageTimeoutMs = 15000;

    // Starts with the service at hostSetting and the catalogue file.
    void start(const QString &hostSetting, const QString &catalogueFile);
    bool isRunning() const { return m_running; }
    // Asks a running refresh to end early; it ends with finished(), the old
    // catalogue kept.
    void stop();

signals:
    void progressed(qint64 offered, qint64 copied);
    // ok false: message says why, and detailsMissing tells connection
    // details that did not arrive apart from a failed copy. ok true: the new
    // catalogue is in place; message is empty, or says that it could not be
    // compacted.
    void finished(bool ok, bool detailsMissing, const QString &message);

private:
    void askPage(int index);
    void pageAnswered(QNetworkReply *reply, int index);
    void copyInBackground(const RemoteLogin &login);
    void fail(bool detailsMissing, const QString &message);

    QNetworkAccessManager *m_network;
    QString m_hostSetting;
    QString m_file;
    QList<QByteArray> m_answers;
    std::atomic_bool m_stop{false};
    bool m_running = false;
    // Last: it waits for the copy, which uses the members above.
    background::Runner m_copy;
};

}  // namespace products::catalogue
