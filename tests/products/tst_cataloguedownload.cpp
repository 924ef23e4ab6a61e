/*
 * Checks how the local ready-products catalogue barcode.data is refreshed from a remote one and
 * compacted in place. A refresh first asks a web service for the login of a PostgreSQL database,
 * then reads the rows there and puts them in place of the local file. Here a small HTTP server
 * plays the service, and tests that need remote rows build them on a real PostgreSQL server. That
 * HTTP server lives in the test's own thread, so it answers only while a wait on finished() runs
 * the event loop. Each test starts from a fresh folder with one known row, which shows afterwards
 * whether the old catalogue survived.
 */
#include "core/db/database.h"
#include "platform/codepage1254.h"
#include "products/cataloguedownload.h"
#include "products/readycatalogue.h"
#include "productsfixture.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace catalogue = products::catalogue;

namespace {

// A value as the service sends it: enciphered, one byte a character.
QByteArray cipherBytes(const QString &plain)
{
    // Code page 1254 gives one byte for a character, where UTF-8 could give several. When
    // enciphering fails, enciphered() hands back an empty string, so the answer built here is
    // empty too.
    return cp1254::encode(productsfixture::enciphered(plain));
}

// The catalogue web service: answers each POST under /hazir_urunler/ with
// the text set for its page; a page without one answers 404.
class ServiceStandIn : public QObject {
public:
    // Listens on the loopback interface with no port named, so the system picks a free one;
    // address() therefore has to ask the server for the port. All slots run in the creating thread
    // and need its event loop.
    ServiceStandIn()
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // The socket is the context object, so the connection to the lambda ends with the
                // socket and answer() is not called with a deleted one.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    void setAnswer(const QString &page, const QByteArray &text) { m_answers[page] = text; }
    void removeAnswer(const QString &page) { m_answers.remove(page); }
    QStringList asked() const { return m_asked; }

    // The login of a catalogue database on the test server, enciphered.
    void answerWith(const QString &host, const QString &user, const QString &port, const QString &database)
    {
        setAnswer("sqladi.php", cipherBytes(host));
        setAnswer("sqlkulanici.php", cipherBytes(user));
        setAnswer("sqlport.php", cipherBytes(port));
        setAnswer("sqlsifre.php", cipherBytes("okuma-sifresi"));
        setAnswer("hazirurunlerveritabani.php", cipherBytes(database));
        setAnswer("versiyon.php", "12");
    }

private:
    // Collects a request until its header is complete, notes it for asked(), and replies with the
    // page's text or a 404. The request's method is recorded but not checked here; a test that
    // cares looks at asked().
    void answer(QTcpSocket *socket)
    {
        // TCP may deliver the header in pieces, so the bytes are kept for each socket between
        // calls until the blank line that ends the header has come.
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        // The line "POST /hazir_urunler/sqladi.php HTTP/1.1" splits into method, path and
        // protocol; value(1) gives the path, or an empty one for a malformed line. The split must
        // come before the remove() below, which ends the entry that request refers to.
        const QList<QByteArray> firstLine = request.left(request.indexOf("\r\n")).split(' ');
        m_pending.remove(socket);
        const QString path = QString::fromLatin1(firstLine.value(1));
        const QString page = path.section('/', -1);
        m_asked.append(firstLine.value(0) + ' ' + path);
        const bool known = path.startsWith("/hazir_urunler/") && m_answers.contains(page);
        const QByteArray body = known ? m_answers.value(page) : QByteArray("yok");
        socket->write((known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") + QByteArray("Content-Length: ")
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the bytes just written have gone out, so the reply is not cut short.
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QByteArray> m_answers;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QStringList m_asked;
};

// Number of rows in the catalogue file, or -1 when it can't be opened or the query fails. COUNT(*)
// gives one row even for an empty table, so 0 means a readable but empty catalogue and is distinct
// from failure.
int catalogueRows(const QString &file)
{
    const platform::ScopedConnection reader = platform::ScopedConnection::sqliteFile(file);
    const QList<QVariantList> rows = reader.isOpen()
                                         ? testsupport::rows("SELECT COUNT(*) FROM urunler_hazir", {}, reader.database())
                                         : QList<QVariantList>{};
    return rows.isEmpty() ? -1 : rows.first().value(0).toInt();
}

}  // namespace

// QObject has to stay the first base class, as moc requires. The fixture's folder exists only
// between init() and cleanup(), so file() may be used only inside that span.
class tst_cataloguedownload : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private:
    QString file() const { return folder().filePath("barcode.data"); }

    // Runs a refresh to its end; the arguments of finished().
    QList<QVariant> refresh(const QString &host)
    {
        // The result holds success, whether the service's details were lacking, and a message. The
        // spy's wait counts only signals that arrive during it, so finished() has to come from the
        // event loop after start() has returned. If it does not come in time, the list is empty.
        catalogue::Download download;
        QSignalSpy finished(&download, &catalogue::Download::finished);
        download.start(host, file());
        if (!finished.wait(60000))
            return {};
        return finished.takeFirst();
    }

    // A remote catalogue `urunler` on the test server; `view` makes it a
    // view over the rows instead, for rows that fail while being read.
    bool makeRemote(testsupport::PgDatabase &pg, const QList<QStringList> &rows, const QString &view = {})
    {
        const platform::ScopedConnection remote = pg.connect();
        // With a view, the rows go into a table of another name, which leaves `urunler` free for
        // the view that the download reads.
        const QString table = view.isEmpty() ? "urunler" : "satirlar";
        // Declared after the connection, so the query is destroyed before the connection it uses
        // is closed.
        QSqlQuery query(remote.database());
        bool made = remote.isOpen() && query.exec("CREATE TABLE " + table + " (no SERIAL, barkod TEXT, urun TEXT)");
        for (const QStringList &row : rows)
            made = made && testsupport::run("INSERT INTO " + table + " (barkod, urun) VALUES (?, ?)",
                                            {row.at(0), row.at(1)}, remote.database());
        if (!view.isEmpty())
            made = made && query.exec(view);
        return made;
    }

private slots:
    // Runs before each test and each data row. The folder must be made first, since adding the row
    // writes into it. Barcode 111 is the marker the tests look for: still found after a failed
    // refresh, gone after a successful one.
    void init()
    {
        QVERIFY(setUpProducts());
        QVERIFY(addCatalogueRow("111", productsfixture::enciphered("ESKİ ÜRÜN")));
    }
    void cleanup() { tearDownProducts(); }

    void pageAddresses_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("address");
        QTest::newRow("https") << "https://katalog.example.com" << "https://katalog.example.com/hazir_urunler/sqladi.php";
        QTest::newRow("http with port") << " http://10.0.0.5:8080/ " << "http://10.0.0.5:8080/hazir_urunler/sqladi.php";
        QTest::newRow("bare host is https") << "katalog.example.com" << "https://katalog.example.com/hazir_urunler/sqladi.php";
        QTest::newRow("empty") << "  " << "";
        QTest::newRow("other scheme") << "ftp://katalog.example.com" << "";
        QTest::newRow("login in the address") << "https://a:b@katalog.example.com" << "";
    }
    void pageAddresses()
    {
        QFETCH(QString, setting);
        QFETCH(QString, address);
        // A refused address gives no URL, which is compared as an empty string; an empty expected
        // address in the table therefore means refusal.
        const auto url = catalogue::pageUrl(setting, "sqladi.php");
        QCOMPARE(url ? url->toString() : QString(), address);
    }

    void answersAreCheckedBeforeUse_data()
    {
        QTest::addColumn<QStringList>("plain");  // host, user, port, password, database
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<bool>("accepted");
        const QStringList good{"db.example.com", "okuyucu", "5432", "gizli", "hazir"};
        QTest::newRow("good") << good << QByteArray(" 12\r\n") << true;
        QTest::newRow("version not a number") << good << QByteArray("<html>hata</html>") << false;
        QTest::newRow("version empty") << good << QByteArray() << false;
        // Each row stores its own copy of the list when it is added, so changing port[2] again
        // below leaves the earlier row as it was.
        QStringList port = good;
        port[2] = "beş";
        QTest::newRow("port not a number") << port << QByteArray("12") << false;
        // A number, but above 65535, the highest TCP port.
        port[2] = "70000";
        QTest::newRow("port out of range") << port << QByteArray("12") << false;
        QStringList host = good;
        host[0] = "  ";
        QTest::newRow("empty host") << host << QByteArray("12") << false;
        QStringList database = good;
        database[4] = "";
        QTest::newRow("empty database") << database << QByteArray("12") << false;
    }
    void answersAreCheckedBeforeUse()
    {
        QFETCH(QStringList, plain);
        QFETCH(QByteArray, version);
        QFETCH(bool, accepted);
        QList<QByteArray> answers;
        for (const QString &value : plain)
            answers.append(cipherBytes(value) + "\n");
        // The answers are told apart by position alone: the five enciphered values in the order of
        // the table, then the version in plain text. Each value carries a line end, which must not
        // get into the login.
        answers.append(version);
        QString why;
        const auto login = catalogue::loginFromAnswers(answers, &why);
        QCOMPARE(login.has_value(), accepted);
        if (accepted) {
            QCOMPARE(login->host, plain.at(0));
            QCOMPARE(login->port, 5432);
            QCOMPARE(login->password, plain.at(3));
        } else {
            QVERIFY(!why.isEmpty());
            // The reason for a refusal must not reveal the password, which is among the answers in
            // each of the rows.
            QVERIFY(!why.contains("gizli"));
        }
        // Without the version five answers remain, and that is refused even for the row whose six
        // were accepted.
        answers.removeLast();
        QVERIFY(!catalogue::loginFromAnswers(answers, &why));
    }

    void missingDetailsLeaveTheOldCatalogue()
    {
        ServiceStandIn service;
        service.answerWith("127.0.0.1", "okuyucu", "5432", "hazir");
        service.removeAnswer("versiyon.php");
        const QList<QVariant> result = refresh(service.address());
        QCOMPARE(result.value(0).toBool(), false);
        QCOMPARE(result.value(1).toBool(), true);
        QCOMPARE(result.value(2).toString(), catalogue::kNoDetailsMessage);
        // All six pages are asked once each, although one of them answers 404.
        QCOMPARE(service.asked().size(), 6);
        QVERIFY(service.asked().first().startsWith("POST /hazir_urunler/sqladi.php"));
        QCOMPARE(products::lookUpReadyProduct("111", file()), QString("ESKİ ÜRÜN"));

        // An empty address leads to no page at all and is reported in the same way as missing
        // details.
        QCOMPARE(refresh("").value(1).toBool(), true);
    }

    void unreachableServerLeavesTheOldCatalogue()
    {
        // Listening and closing again yields a port that was free a moment ago, so a connection to
        // it should be refused quickly instead of running into a timeout.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString port = QString::number(closed.serverPort());
        closed.close();
        ServiceStandIn service;
        service.answerWith("127.0.0.1", "okuyucu", port, "hazir");
        const QList<QVariant> result = refresh(service.address());
        QCOMPARE(result.value(0).toBool(), false);
        QCOMPARE(result.value(1).toBool(), false);
        QVERIFY(!result.value(2).toString().contains("okuma-sifresi"));
        QCOMPARE(catalogueRows(file()), 1);
        QVERIFY(!QFile::exists(file() + ".indirilen"));

        // Stopped before the details are in: nothing changes either.
        catalogue::Download download;
        QSignalSpy finished(&download, &catalogue::Download::finished);
        // No event loop runs between start() and stop(), so the service can't have answered yet. A
        // stopped download still has to send finished(), with both flags false.
        download.start(service.address(), file());
        download.stop();
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().value(0).toBool(), false);
        QCOMPARE(finished.first().value(1).toBool(), false);
        QCOMPARE(catalogueRows(file()), 1);
    }

    void downloadReplacesTheCatalogueWithTheRemoteRows()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST)");
        // 35 characters long; the look-up below uses the first 30, so the download has to store
        // the barcode cut to that length.
        const QString longCode = QString("1234567890").repeated(3) + "12345";
        QVERIFY(makeRemote(pg, {{"  8690001  ", productsfixture::enciphered("SÜT 1 LT")},
                                {longCode, productsfixture::enciphered("UZUN KODLU")},
                                {"8690002", productsfixture::enciphered("İLK")},
                                {"8690002", productsfixture::enciphered("İKİNCİ")}}));
        ServiceStandIn service;
        service.answerWith(pg.host(), pg.user(), QString::number(pg.port()), pg.name());
        catalogue::Download download;
        QSignalSpy progress(&download, &catalogue::Download::progressed);
        QSignalSpy finished(&download, &catalogue::Download::finished);
        download.start(service.address(), file());
        QVERIFY(finished.wait(60000));
        QCOMPARE(finished.first().value(0).toBool(), true);
        QCOMPARE(progress.last(), (QList<QVariant>{qint64(4), qint64(4)}));

        // The repeated barcode 8690002 keeps both its rows, and the look-up gives the one that
        // came first. Blanks around 8690001 are dropped on the way in, and the old row 111 is gone
        // because the rows are replaced, not merged.
        QCOMPARE(catalogueRows(file()), 4);
        QCOMPARE(products::lookUpReadyProduct("8690001", file()), QString("SÜT 1 LT"));
        QCOMPARE(products::lookUpReadyProduct(longCode.left(30), file()), QString("UZUN KODLU"));
        QCOMPARE(products::lookUpReadyProduct("8690002", file()), QString("İLK"));
        QVERIFY(!products::lookUpReadyProduct("111", file()));
        QVERIFY(!QFile::exists(folder().filePath("narma.mdb")));
        QVERIFY(!QFile::exists(file() + ".indirilen"));
        // The new catalogue is its user's only, as the first one was.
        QCOMPARE(QFileInfo(file()).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                                    | QFile::WriteOther),
                 QFile::Permissions());
    }

    // The folder's files whose names a download or a compaction once used
    // are the shop's: a refresh and a start leave them as they are.
    void filesBesideTheCatalogueStay()
    {
        const QStringList names{file() + ".indirilen", folder().filePath("narma.mdb")};
        for (const QString &name : names) {
            QFile left(name);
            // Seven bytes for six letters, because ü takes two in UTF-8.
            QVERIFY(left.open(QIODevice::WriteOnly) && left.write("dükkan") == 7);
        }
        QString error;
        QVERIFY2(catalogue::compact(file(), &error), qPrintable(error));
        for (const QString &name : names) {
            QFile left(name);
            QVERIFY(left.open(QIODevice::ReadOnly));
            QCOMPARE(left.readAll(), QByteArray("dükkan"));
        }
        QCOMPARE(catalogueRows(file()), 1);
    }

    void emptyRemoteCatalogueEmptiesTheLocalOne()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST)");
        QVERIFY(makeRemote(pg, {}));
        ServiceStandIn service;
        service.answerWith(pg.host(), pg.user(), QString::number(pg.port()), pg.name());
        QCOMPARE(refresh(service.address()).value(0).toBool(), true);
        // Zero and not -1: the file must still be a readable catalogue with its table. An empty
        // remote catalogue counts as a successful refresh, so the old row goes.
        QCOMPARE(catalogueRows(file()), 0);
    }

    void failureMidwayLeavesTheOldCatalogue()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST)");
        QList<QStringList> rows;
        const QString name = productsfixture::enciphered("ÜRÜN");
        // The serial column `no` counts from 1 in insertion order, so row 1500 is barcode 8691500.
        // Only there does the view divide by 1500 - 1500 = 0, which PostgreSQL reports as an
        // error; the other rows read normally.
        for (int i = 1; i <= 2000; ++i)
            rows.append({QString::number(8690000 + i), name});
        // Reading row 1500 fails: the rows before it were already handed over.
        QVERIFY(makeRemote(pg, rows,
                           "CREATE VIEW urunler AS SELECT barkod,"
                           " CASE WHEN no = 1500 THEN (1 / (no - 1500))::text ELSE urun END AS urun"
                           " FROM satirlar ORDER BY no"));
        ServiceStandIn service;
        service.answerWith(pg.host(), pg.user(), QString::number(pg.port()), pg.name());
        const QList<QVariant> result = refresh(service.address());
        QCOMPARE(result.value(0).toBool(), false);
        QVERIFY(!result.value(2).toString().isEmpty());
        QCOMPARE(catalogueRows(file()), 1);
        QCOMPARE(products::lookUpReadyProduct("111", file()), QString("ESKİ ÜRÜN"));
        QVERIFY(!QFile::exists(file() + ".indirilen"));
    }

    void compactionKeepsEveryRowOrLeavesTheFile()
    {
        // The barcodes run from 100 to 149 and so include 111 a second time, giving 1 + 50 = 51
        // rows. The look-up below must still find the older name, so compaction has to keep which
        // of the two comes first, not just the count.
        for (int i = 0; i < 50; ++i)
            QVERIFY(addCatalogueRow(QString::number(100 + i), productsfixture::enciphered("ÜRÜN")));
        QString error;
        QVERIFY2(catalogue::compact(file(), &error), qPrintable(error));
        QCOMPARE(catalogueRows(file()), 51);
        QCOMPARE(products::lookUpReadyProduct("111", file()), QString("ESKİ ÜRÜN"));
        // Nothing of the compaction is left beside the catalogue.
        QCOMPARE(QDir(folder().path()).entryList({"*barcode*", "narma*"}, QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(file()).fileName()});
    }
};

// Starts a QCoreApplication, which supplies the event loop that sockets and spies need without a
// display. The include after it is required because a class with Q_OBJECT is defined in this
// source file.
QTEST_GUILESS_MAIN(tst_cataloguedownload)
#include "tst_cataloguedownload.moc"
