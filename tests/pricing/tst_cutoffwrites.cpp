// Every kind of long write, its till killed before, during and after its
// steps, or ended normally (SIGTERM) before and during them, on both
// engines: a till makes it whole (all before or all after, nothing between),
// its user is left one notice of what became of it where a till did
// something for it, and nothing of it is left. The notice is told on the
// screen of its write, once. The killed till is this test program started
// again (testsupport::startAnotherProgram), running the write as the
// program does: on a thread that the program's end stops and waits for, or
// on the main thread as a screen may.

#include "core/backgroundrunner.h"
#include "core/currentuser.h"
#include "core/db/connection.h"
#include "core/db/lockpacer.h"
#include "core/db/unfinishedwrites.h"
#include "core/db/writenotices.h"
#include "pricing/bulkprice.h"
#include "pricing/history.h"
#include "pricing/ui/toplufiyat.h"
#include "platform/endrequests.h"
#include "pricingfixture.h"
#include "products/excelimport.h"
#include "products/productgroups.h"
#include "products/stockcount.h"
#include "products/stockreports.h"
#include "products/ui/excelimports.h"
#include "products/ui/sayim.h"
#include "products/ui/stokhesaplar.h"
#include "products/ui/topligrubdegistirme.h"
#include "products/writerules.h"
#include "support/messagecatcher.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <functional>

using namespace pricingfixture;

namespace {

// What the killed till runs, and where it waits to be killed.
const QString kWriteName = QStringLiteral("DALVEX_TEST_KESILEN_YAZIM");
const QString kMomentName = QStringLiteral("DALVEX_TEST_KESILEN_AN");
const QByteArray kWaiting = "KESIN";
const QString kUser = QStringLiteral("AYŞE");
// More products than one step writes.
constexpr int kProducts = 2500;

enum class Moment { Before, During, After, EndedBefore, EndedDuring, EndedDuringOnMainThread };
const QStringList kMoments{QStringLiteral("killed before its steps"), QStringLiteral("killed during its steps"),
                           QStringLiteral("killed after its steps"), QStringLiteral("ended by SIGTERM before its steps"),
                           QStringLiteral("ended by SIGTERM during its steps"),
                           QStringLiteral("ended by SIGTERM during its steps on the main thread")};

// Whether the program is ended normally at the moment, not killed.
bool endedNormally(Moment moment)
{
    return moment >= Moment::EndedBefore;
}

// Where in the write's steps the moment comes.
Moment stepsMoment(Moment moment)
{
    return moment == Moment::EndedBefore ? Moment::Before : endedNormally(moment) ? Moment::During : moment;
}

// A kind of long write as the table runs it.
struct Write {
    QString name;
    // Where its user is told of it.
    QString screen;
    // Taken back whole when cut off (a price write), or completed (a change
    // staged first: dropped while staged).
    bool takenBack = false;
    // The products it changes, counted.
    QString changed;
    // What the products hold before it, when addProducts is not all.
    QStringList before{};
};

const QList<Write> &writes()
{
    static const QList<Write> all{
        {QStringLiteral("price change"), db::notices::kPriceWrites, true,
         QStringLiteral("SELECT COUNT(*) FROM urunler WHERE satis = 99")},
        // The change to 99,00 it takes back is written first.
        {QStringLiteral("price undo"), db::notices::kPriceWrites, true,
         QStringLiteral("SELECT COUNT(*) FROM urunler WHERE satis <> 99")},
        {QStringLiteral("product import"), products::excelimport::kProductSheet, false,
         QStringLiteral("SELECT COUNT(*) FROM urunler WHERE satis = 99 AND stok = 11 AND STOK2 = 11")},
        {QStringLiteral("count import"), products::excelimport::kCountSheet, false,
         QStringLiteral("SELECT COUNT(*) FROM urunler WHERE stok = 7 AND STOK2 = 7")},
        {QStringLiteral("stock values"), products::stockreports::kStockValuesKind, false,
         QStringLiteral("SELECT COUNT(*) FROM urunler WHERE satistoplami = stok * satis AND gelistoplami = stok * gelis")},
        {QStringLiteral("regroup"), products::groups::kRegroupKind, false,
         QStringLiteral("SELECT COUNT(*) FROM urunler WHERE grub = 'YENİ' AND kdv = 18"),
         {QStringLiteral("UPDATE urunler SET grub = 'ESKİ'")}},
        {QStringLiteral("stock count"), products::stockcount::kListCountKind, false,
         QStringLiteral("SELECT COUNT(*) FROM urunler WHERE stok = 7 AND STOK2 = 7")},
    };
    return all;
}

const Write &writeNamed(const QString &name)
{
    return *std::find_if(writes().cbegin(), writes().cend(), [&name](const Write &write) { return write.name == name; });
}

pricing::bulk::Request request(pricing::bulk::Operation operation, const QList<pricing::bulk::Row> &rows)
{
    return {operation, pricing::PriceMode::Sale, rows, QString(), kUser, QDateTime::currentDateTime()};
}

// Every product's sale price to 99,00.
pricing::bulk::Request everyPriceTo99()
{
    QList<pricing::bulk::Row> rows;
    for (int n = 1; n <= kProducts; ++n)
        rows.append({code(n), QStringLiteral("ÜRÜN %1").arg(n), QString(), std::nullopt,
                     pricing::Repricing::to(Money::fromKurus(9900))});
    return request(pricing::bulk::Operation::FixedChange, rows);
}

// The change numbered 1 pushed back from the history with "BİTİR": its undo.
pricing::bulk::Request undoOfTheChange(const QSqlDatabase &database)
{
    QList<pricing::history::Detail> details;
    QString error;
    pricing::history::details(database, QStringLiteral("1"), &details, &error);
    QList<pricing::bulk::Row> rows;
    for (const pricing::history::PushedRow &row :
         pricing::history::pushBack(pricing::bulk::kFixedSale, pricing::history::Button::Finish, details).rows)
        rows.append({row.barcode, row.name, row.group, std::nullopt, pricing::Repricing::to(row.newPrice)});
    return request(pricing::bulk::Operation::CampaignEnd, rows);
}

// In the killed till: says it is at its moment and waits for the
// program's end to ask the write to stop, as the write itself sees it.
void sayAndWaitForTheEnd(const QByteArray &word)
{
    std::fputs((word + '\n').constData(), stdout);
    std::fflush(stdout);
    while (!db::LockPacer::stopAsked())
        QThread::msleep(10);
}

// In the killed till: the write of its environment on a connection of its
// own, waiting at its moment. A change staged first counts its staging as
// the first half of its progress; a price write waits before it begins.
void runWrite(const Write &write, Moment moment)
{
    const platform::ScopedConnection connection = testsupport::openAnotherProgramsDatabase();
    if (!connection.isOpen())
        return;
    QSqlDatabase db = connection.database();
    const auto wait = [ended = endedNormally(moment)] {
        if (ended)
            sayAndWaitForTheEnd(kWaiting);
        else
            testsupport::sayAndWait(kWaiting);
    };
    const Moment at = stepsMoment(moment);
    const auto waitAtMoment = [at, wait, staged = !write.takenBack](qint64 done, qint64 total) {
        const bool applying = !staged || done * 2 > total;
        if ((at == Moment::Before && !applying) || (at == Moment::During && applying && done < total)
            || (at == Moment::After && done == total))
            wait();
    };
    const pricing::Progress progress = [&waitAtMoment](int done, int total) { waitAtMoment(done, total); };
    if (write.takenBack && at == Moment::Before)
        wait();
    spreadsheet::Sheet sheet;
    if (write.name == QLatin1String("price change")) {
        pricing::bulk::run(db, everyPriceTo99(), progress);
    } else if (write.name == QLatin1String("price undo")) {
        pricing::bulk::run(db, undoOfTheChange(db), progress);
    } else if (write.name == QLatin1String("product import")) {
        for (int n = 1; n <= kProducts; ++n)
            sheet.rows.append({code(n), QStringLiteral("ÜRÜN %1").arg(n), 1.0, 99.0, 1.0});
        products::excelimport::importProducts(db, sheet, progress);
    } else if (write.name == QLatin1String("count import")) {
        for (int n = 1; n <= kProducts; ++n)
            sheet.rows.append({code(n), 7.0});
        products::excelimport::importCounts(db, sheet, progress);
    } else if (write.name == QLatin1String("stock values")) {
        products::stockreports::storeStockValues(db, std::nullopt, waitAtMoment);
    } else if (write.name == QLatin1String("regroup")) {
        products::groups::regroup(db, QStringLiteral("ESKİ"), QStringLiteral("YENİ"), QStringLiteral("18"),
                                  waitAtMoment);
    } else {
        QList<products::stockcount::CountRow> counted;
        for (const QVariantList &row : testsupport::rows(QStringLiteral("SELECT no, barkod FROM urunler"), {}, db))
            counted.append({row[0].toLongLong(), row[1].toString(), QString(), Quantity(), Money(), Quantity::units(7)});
        products::stockcount::writeCounts(db, counted, products::stockcount::FindBy::Key, waitAtMoment);
    }
}

// The killed till. Ended normally, it ends as the program does: SIGTERM
// ends its event loop, which asks the write's thread to stop and waits for
// it; or, the write holding the main thread as a screen's may, is seen by
// the write itself. Ended before its moment came, the test finds no word.
int runKilledWrite()
{
    testsupport::signInUser({8}, signin::Role::Staff, kUser);
    const Write &write = writeNamed(qEnvironmentVariable(qPrintable(kWriteName)));
    const auto moment = Moment(kMoments.indexOf(qEnvironmentVariable(qPrintable(kMomentName))));
    if (!endedNormally(moment)) {
        runWrite(write, moment);
        return 3;
    }
    platform::EndRequests endRequests;
    if (moment == Moment::EndedDuringOnMainThread) {
        runWrite(write, moment);
        return 0;
    }
    QObject::connect(&endRequests, &platform::EndRequests::endRequested, qApp, [] { QCoreApplication::exit(0); });
    background::Runner runner;
    runner.stopAtProgramEnd();
    runner.start([&write, moment](background::Runner::Run) { runWrite(write, moment); },
                 [] { QCoreApplication::exit(3); });
    return QCoreApplication::exec();
}

// Rows a long write keeps while it is unfinished, in all.
int leftRows(const QSqlDatabase &database)
{
    return testsupport::rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM toplu_is) + (SELECT COUNT(*) FROM toplu_is_satir)"
                                            " + (SELECT COUNT(*) FROM uzunyazim) + (SELECT COUNT(*) FROM uzunyazimgeri)"),
                             {}, database)
        .value(0)
        .value(0)
        .toInt();
}

int scalar(const QString &sql, const QSqlDatabase &database)
{
    return testsupport::rows(sql, {}, database).value(0).value(0).toInt();
}

}  // namespace

class tst_cutoffwrites : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { signin::currentUser().signOut(); }

    void aKilledWriteEndsWholeAndItsUserIsTold_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("moment");
        for (const char *engine : {"sqlite", "postgres"})
            for (const Write &write : writes())
                for (int moment = 0; moment < kMoments.size(); ++moment)
                    QTest::addRow("%s, %s, %s", engine, qPrintable(write.name),
                                  qPrintable(kMoments[moment]))
                        << engine << write.name << moment;
    }

    void aKilledWriteEndsWholeAndItsUserIsTold()
    {
        QFETCH(QString, engine);
        QFETCH(QString, write);
        QFETCH(int, moment);
        const Write &kind = writeNamed(write);
        testsupport::EngineDatabase database(engine, QStringLiteral("cutoffwrites_") + engine);
        DALVEX_REQUIRE_SERVICE(database.isOpen(), database.error());
        QSqlDatabase db = database.database();
        QVERIFY(addProducts(db, kProducts));
        for (const QString &statement : kind.before)
            QVERIFY(testsupport::run(statement, {}, db));
        if (write == QLatin1String("price undo")) {
            testsupport::signInUser({8}, signin::Role::Staff, kUser);
            QVERIFY(pricing::bulk::run(db, everyPriceTo99()).result.ok());
        }
        QCOMPARE(scalar(kind.changed, db), 0);

        const std::unique_ptr<QProcess> writer = testsupport::startAnotherProgram(
            db, {{kWriteName, write}, {kMomentName, kMoments[moment]}}, kWaiting);
        QVERIFY(writer);
        if (endedNormally(Moment(moment))) {
            writer->terminate();
            QVERIFY(writer->waitForFinished(60000));
            QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer->exitCode(), 0);
        } else {
            QVERIFY(testsupport::kill(*writer, db));
        }
        {
            const db::UnfinishedWrites running(db.connectionName(), products::longChangeFinishers());
            QTRY_VERIFY_WITH_TIMEOUT(leftRows(db) == 0, 30000);
        }

        // Whole: a price write stands only once its last step was in; a
        // change staged first, once its staging was. Ended normally, the
        // program makes it whole itself and leaves what another till would.
        const Moment at = stepsMoment(Moment(moment));
        const bool stands = kind.takenBack ? at == Moment::After : at != Moment::Before;
        QCOMPARE(scalar(kind.changed, db), stands ? kProducts : 0);
        // Told where a till made it whole: what it did, and which till.
        const bool told = !kind.takenBack || at == Moment::During;
        const QList<QVariantList> notices =
            testsupport::rows(QStringLiteral("SELECT kullanici, ekran, metin FROM uzunyazimbildirim"), {}, db);
        QCOMPARE(notices.size(), told ? 1 : 0);
        if (told) {
            QCOMPARE(notices[0].mid(0, 2), (QVariantList{kUser, kind.screen}));
            const QString text = notices[0][2].toString();
            const QString outcome = kind.takenBack                       ? QStringLiteral("geri alındı")
                                    : at == Moment::Before ? QStringLiteral("hiçbir ürün değişmedi")
                                                                    : QStringLiteral("işlem tamamlandı");
            QVERIFY2(text.contains(outcome), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("«%1»").arg(QSysInfo::machineHostName())), qPrintable(text));
            // Why, as far as the till that made it whole knows: its own
            // program's end; a till that found it left cannot tell a kill
            // from a lost connection or a full disk.
            if (endedNormally(Moment(moment)))
                QVERIFY2(text.contains(QStringLiteral("program kapatıl")), qPrintable(text));
            else
                QVERIFY2(text.contains(QStringLiteral("yarıda")) && !text.contains(QStringLiteral("program")),
                         qPrintable(text));
            QVERIFY2(!text.contains(QLatin1Char('{')), qPrintable(text));
            QCOMPARE(db::notices::take(db, kUser, kind.screen), QStringList{text});
            QCOMPARE(db::notices::take(db, kUser, kind.screen), QStringList());
        }
        // Nothing left: no journal, staging, undo row, nor lock file.
        QCOMPARE(leftRows(db), 0);
        if (!database.isServer())
            QCOMPARE(QDir(QFileInfo(db.databaseName()).absolutePath()).entryList({"*.lock"}, QDir::Files),
                     QStringList());
    }

    // A notice is told on the screen of its write as the screen opens, to
    // its own user and once; every kind of write a till completes has its
    // screen.
    void aNoticeIsToldOnTheScreenOfItsWrite()
    {
        const testsupport::TempProgramFolder folder;
        QVERIFY(folder.isValid());
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        const QList<QPair<QString, std::function<QWidget *()>>> screens{
            {db::notices::kPriceWrites, [] { return &Toplufiyat::open(); }},
            {products::excelimport::kProductSheet, [] { return &excellverial2::open(); }},
            {products::excelimport::kStoreSheet, [] { return &excellverial::open(); }},
            {products::excelimport::kCountSheet, [] { return &excelsayimdanal::open(); }},
            {products::stockreports::kStockValuesKind, [] { return stokhesaplar::open(nullptr); }},
            {products::groups::kRegroupKind, [] { return &topligrubdegistirme::open(); }},
            {products::stockcount::kListCountKind, [] { return &sayim::open(); }},
            {products::stockcount::kScanCountKind, [] { return &sayim2::open(); }},
        };
        QStringList told;
        for (const auto &[screen, open] : screens)
            told << screen;
        for (const db::bulk::Finisher &finisher : products::longChangeFinishers())
            QVERIFY2(told.contains(finisher.kind), qPrintable(finisher.kind));

        for (const auto &[screen, open] : screens) {
            QSqlDatabase database = connection::Db();
            for (const QString &user : {kUser, QStringLiteral("ALİ")})
                QVERIFY(db::notices::leave(database, user, screen, user + QLatin1Char(' ') + screen,
                                           db::notices::Cause::Unknown, nullptr));
            testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, signin::Role::Manager, kUser);
            testsupport::MessageCatcher catcher;
            QWidget *window = open();
            QVERIFY(window);
            QTRY_COMPARE(catcher.messages.size(), 1);
            QCOMPARE(catcher.messages[0].icon, QMessageBox::Warning);
            QCOMPARE(catcher.messages[0].text, kUser + QLatin1Char(' ') + screen);
            // Once: opened again, it has nothing more to tell.
            window->close();
            QCoreApplication::processEvents();
            QVERIFY(open());
            QTest::qWait(100);
            QCOMPARE(catcher.messages.size(), 1);
            for (QWidget *shown : QApplication::topLevelWidgets())
                shown->close();
            QCoreApplication::processEvents();
        }
        // The other user's, and only those, are still there.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM uzunyazimbildirim WHERE kullanici = 'ALİ'"), connection::Db()),
                 int(screens.size()));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM uzunyazimbildirim"), connection::Db()), int(screens.size()));
        connection::CloseDatabase();
    }
};

int main(int argc, char *argv[])
{
    if (testsupport::isAnotherProgram()) {
        QCoreApplication app(argc, argv);
        return runKilledWrite();
    }
    QTEST_MAIN_SETUP()
    tst_cutoffwrites test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_cutoffwrites.moc"
