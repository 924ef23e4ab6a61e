// The gate every path a user gives passes: the shop's own files are known
// by identity and by resolved name, whatever name reaches them, and a file
// written for the user replaces its target only through a new file.
#include "platform/programfolder.h"
#include "platform/shopfiles.h"
#include "platform/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::shopfiles::Checked;
using platform::shopfiles::Place;
using platform::shopfiles::Use;

namespace {

// What the gate says of a path for a use: empty when it passes.
QString refusal(const QString &path, Use use)
{
    switch (use) {
    case Use::Read:
        return platform::shopfiles::toRead(path).refusal();
    case Use::Write:
        return platform::shopfiles::toWrite(path).refusal();
    case Use::Database:
        return platform::shopfiles::asDatabase(path).refusal();
    }
    return {};
}

// Writes through the gate for the user, as a save dialog's road does.
QString writeThrough(const QString &path, const std::function<QString(const QString &)> &fill,
                     const Place &place = Place::userChosen())
{
    const Checked target = platform::shopfiles::toWrite(path, place);
    if (!target)
        return target.refusal();
    return platform::shopfiles::writeWith(target.path(), fill, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(yok)");
}

}  // namespace

class tst_shopfiles : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_shop;     // the program folder
    QString m_outside;  // a folder of the user's
    QString m_database;

    QString outside(const QString &name) const { return QDir(m_outside).filePath(name); }
    QString shop(const QString &name) const { return QDir(m_shop).filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_shop = m_root.filePath(QStringLiteral("DALVEXPOS"));
        m_outside = m_root.filePath(QStringLiteral("masaustu"));
        QVERIFY(QDir().mkpath(m_shop) && QDir().mkpath(m_outside));
        platform::setProgramFolder(m_shop);
        // The database elsewhere, as `ip` may name it.
        const QString data = m_root.filePath(QStringLiteral("veri"));
        QVERIFY(QDir().mkpath(data));
        m_database = QDir(data).filePath(QStringLiteral("DALVEXPOS.db"));
        for (const QString &file : {m_database, m_database + "-wal", m_database + "-shm",
                                    m_database + ".yazim-7.lock", shop(platform::PrintDatabaseFileName),
                                    shop(platform::SettingsFileName), shop(platform::CatalogueFileName)})
            QVERIFY(writeBytes(file, "dükkan"));
        platform::shopfiles::setMainDatabase(m_database);
        QVERIFY(QFile::link(m_database, outside(QStringLiteral("liste.xlsx"))));
        QVERIFY(QFile::link(outside(QStringLiteral("liste.xlsx")), outside(QStringLiteral("zincir.pdf"))));
        QVERIFY(::link(QFile::encodeName(m_database).constData(), QFile::encodeName(outside("bag.pdf")).constData())
                == 0);
        QVERIFY(QFile::link(m_database + "-journal", outside(QStringLiteral("gunluk.txt"))));
        QVERIFY(QFile::link(QFileInfo(m_database).absolutePath(), outside(QStringLiteral("veriler"))));
        QVERIFY(QFile::link(m_shop, m_root.filePath(QStringLiteral("kisayol"))));
        QVERIFY(writeBytes(outside(QStringLiteral("resim.jpg")), "resim"));
    }

    // Each way of naming a file of the shop, for each use: the live
    // database may be taken as the database again, by any of its names.
    void refusesTheShopsFilesByAnyName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("database");  // the live database itself
        const auto row = [](const char *name, const QString &path, bool database = false) {
            QTest::newRow(name) << path << database;
        };
        row("the database", m_database, true);
        row("a symbolic link to it", outside(QStringLiteral("liste.xlsx")), true);
        row("a link to that link", outside(QStringLiteral("zincir.pdf")), true);
        row("a hard link to it", outside(QStringLiteral("bag.pdf")), true);
        row("through a linked folder", outside(QStringLiteral("veriler/DALVEXPOS.db")), true);
        row("relative, with ..", QStringLiteral("%1/../veri/./DALVEXPOS.db").arg(m_outside), true);
        row("its -wal", m_database + "-wal");
        row("its -shm", m_database + "-shm");
        row("its -journal, not there yet", m_database + "-journal");
        row("a link to the -journal", outside(QStringLiteral("gunluk.txt")));
        row("a lock file of a long write", m_database + ".yazim-7.lock");
        row("a lock file not there yet", m_database + ".toplu-12.lock");
        row("the print database", shop(platform::PrintDatabaseFileName));
        row("the print database's -wal", shop(platform::PrintDatabaseFileName) + "-wal");
        row("the settings file through the linked folder",
            m_root.filePath(QStringLiteral("kisayol/") + platform::SettingsFileName));
        row("the catalogue", shop(platform::CatalogueFileName));
    }

    void refusesTheShopsFilesByAnyName()
    {
        QFETCH(QString, path);
        QFETCH(bool, database);
        for (const Use use : {Use::Read, Use::Write}) {
            const QString refused = refusal(path, use);
            QVERIFY2(refused.contains(QDir::toNativeSeparators(path)), qPrintable(refused));
            QVERIFY2(refused.contains(QStringLiteral("programın")), qPrintable(refused));
        }
        QCOMPARE(refusal(path, Use::Database).isEmpty(), database);
    }

    void takesTheUsersOwnFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("a picture") << outside(QStringLiteral("resim.jpg"));
        QTest::newRow("a new file") << outside(QStringLiteral("yeni.pdf"));
        QTest::newRow("another database beside the live one") << m_database + ".yedek";
        QTest::newRow("a lock file of another database") << outside(QStringLiteral("DALVEXPOS.db.yazim-7.lock"));
    }

    void takesTheUsersOwnFiles()
    {
        QFETCH(QString, path);
        for (const Use use : {Use::Read, Use::Write, Use::Database})
            QCOMPARE(refusal(path, use), QString());
    }

    // What is no ordinary file (a pipe waits for a writer for ever, a
    // folder or a device is no picture) is not read; a port is still opened.
    void readsOnlyOrdinaryFiles_data()
    {
        QTest::addColumn<QString>("path");
        const QString pipe = outside(QStringLiteral("boru.jpg"));
        ::mkfifo(QFile::encodeName(pipe).constData(), 0600);
        QTest::newRow("a pipe named as a picture") << pipe;
        QTest::newRow("a folder") << m_outside;
        QTest::newRow("a device") << QStringLiteral("/dev/zero");
    }

    void readsOnlyOrdinaryFiles()
    {
        QFETCH(QString, path);
        QVERIFY2(refusal(path, Use::Read).contains(QStringLiteral("bir dosya değil")), qPrintable(path));
        // A port is opened to be written; a folder is written over by nothing.
        QCOMPARE(refusal(path, Use::Write).contains(QStringLiteral("bu adda bir klasör var")), QFileInfo(path).isDir());
    }

    // A file written for the user replaces what the path reaches through a
    // new file: the link stays a link, and another name of the old file
    // keeps the old bytes, never truncated in place.
    void writingReplacesThroughANewFile()
    {
        const QString target = outside(QStringLiteral("ekstre.pdf"));
        const QString link = outside(QStringLiteral("son.pdf"));
        const QString kept = outside(QStringLiteral("eski.pdf"));
        QVERIFY(writeBytes(target, "eski"));
        QVERIFY(QFile::link(target, link));
        QVERIFY(::link(QFile::encodeName(target).constData(), QFile::encodeName(kept).constData()) == 0);
        const QStringList before = QDir(m_outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        const QString error = writeThrough(
            link, [](const QString &newFile) { return writeBytes(newFile, "yeni") ? QString() : QStringLiteral("?"); });
        QCOMPARE(error, QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(bytesOf(target), QByteArray("yeni"));
        QCOMPARE(bytesOf(kept), QByteArray("eski"));
        QCOMPARE(QFile::permissions(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                 | QFileDevice::WriteUser);
        QCOMPARE(QDir(m_outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    // A refused write never starts: the file keeps its bytes and nothing is
    // left beside it; a failed one leaves the target as it was.
    void refusedOrFailedWriteLeavesAll_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reached");
        QTest::addColumn<bool>("fails");
        QTest::newRow("the database by a hard link") << outside(QStringLiteral("bag.pdf")) << m_database << false;
        QTest::newRow("the settings file") << shop(platform::SettingsFileName) << shop(platform::SettingsFileName)
                                           << false;
        QTest::newRow("a failing write") << outside(QStringLiteral("resim.jpg")) << outside(QStringLiteral("resim.jpg"))
                                         << true;
    }

    void refusedOrFailedWriteLeavesAll()
    {
        QFETCH(QString, path);
        QFETCH(QString, reached);
        QFETCH(bool, fails);
        const QByteArray bytes = bytesOf(reached);
        const QString folder = QFileInfo(path).absolutePath();
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        bool written = false;
        const QString error = writeThrough(path, [&written](const QString &newFile) {
            written = writeBytes(newFile, "yarım");
            return QStringLiteral("yazılamadı");
        });
        QVERIFY(!error.isEmpty());
        QCOMPARE(written, fails);
        QCOMPARE(bytesOf(reached), bytes);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }

    // The folder checked is the folder written: one swapped for a link to
    // the program folder while the file is being filled takes nothing
    // there; the file lands in the folder the user chose.
    void aFolderSwappedDuringTheWriteTakesNothingElsewhere()
    {
        const QString chosen = outside(QStringLiteral("ekstreler"));
        const QString moved = outside(QStringLiteral("ekstreler.gercek"));
        QVERIFY(QDir().mkpath(chosen));
        const QString settings = shop(platform::SettingsFileName);
        const QByteArray settingsBytes = bytesOf(settings);
        const QStringList shopBefore = QDir(m_shop).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QString target = QDir(chosen).filePath(platform::SettingsFileName);
        const QString error = writeThrough(target, [&](const QString &newFile) {
            if (!QDir().rename(chosen, moved) || !QFile::link(m_shop, chosen))
                return QStringLiteral("swap");
            return writeBytes(newFile, "PDF") ? QString() : QStringLiteral("fill");
        });
        QCOMPARE(error, QString());
        QCOMPARE(bytesOf(QDir(moved).filePath(platform::SettingsFileName)), QByteArray("PDF"));
        QCOMPARE(bytesOf(settings), settingsBytes);
        QCOMPARE(QDir(m_shop).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), shopBefore);
        // Swapped between the check and the write: refused, nothing written.
        const Checked again = platform::shopfiles::toWrite(QDir(moved).filePath(QStringLiteral("iki.pdf")));
        QVERIFY(again);
        QVERIFY(QFile::remove(chosen) && QDir().rename(moved, chosen) && QFile::link(m_shop, moved));
        const QString late = platform::shopfiles::writeWith(
            again.path(), [](const QString &newFile) { return writeBytes(newFile, "PDF") ? QString() : QStringLiteral("fill"); },
            QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QVERIFY2(late.contains(QStringLiteral("klasör bu arada değişti")), qPrintable(late));
        QCOMPARE(QDir(m_shop).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), shopBefore);
        QVERIFY(QFile::remove(moved));
    }

    // A write cut off (a kill) leaves its new file; the next write of that
    // name there removes it, unless a write still holds it. A file the user
    // made read-only is not replaced, and says why.
    void leftNewFilesGoAndReadOnlyFilesStay()
    {
        const QString target = outside(QStringLiteral("k.pdf"));
        const QString left = outside(QStringLiteral(".k.pdf.Ab12Cd"));
        const QString held = outside(QStringLiteral(".k.pdf.Zz98Yx"));
        const QString others = outside(QStringLiteral(".baska.pdf.Ab12Cd"));
        for (const QString &file : {left, held, others})
            QVERIFY(writeBytes(file, "yarım"));
        const int holding = ::open(QFile::encodeName(held).constData(), O_RDONLY);
        QVERIFY(holding >= 0 && ::flock(holding, LOCK_EX) == 0);
        const auto fill = [](const QString &newFile) { return writeBytes(newFile, "yeni") ? QString() : QStringLiteral("fill"); };
        QCOMPARE(writeThrough(target, fill), QString());
        ::close(holding);
        QVERIFY(!QFileInfo::exists(left));
        QVERIFY(QFileInfo::exists(held));
        QVERIFY(QFileInfo::exists(others));
        for (const QString &file : {held, others})
            QVERIFY(QFile::remove(file));

        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        const QStringList before = QDir(m_outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QString refused = writeThrough(target, fill);
        QVERIFY2(refused.contains(QStringLiteral("salt okunur")) && refused.contains(target), qPrintable(refused));
        QCOMPARE(bytesOf(target), QByteArray("yeni"));
        QCOMPARE(QDir(m_outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }

    // The program's own files: a link or a second name planted at the name
    // is refused, naming it, and never written through; the settings file
    // may lead to a file kept outside the program folder.
    void ownFilesRefuseWhatIsPlantedAtTheirName_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("settingsLike");
        QTest::addColumn<bool>("passes");
        QTest::newRow("nothing there") << "" << false << true;
        QTest::newRow("its own file") << "file" << false << true;
        QTest::newRow("a link to a file of the folder") << "link-in" << false << false;
        QTest::newRow("a link to a file of the folder, settings") << "link-in" << true << false;
        QTest::newRow("a link outside") << "link-out" << false << false;
        QTest::newRow("a link outside, settings") << "link-out" << true << true;
        QTest::newRow("a dangling link, settings") << "dangling" << true << false;
        QTest::newRow("a hard link to a file of the folder") << "hard" << true << false;
        QTest::newRow("a folder") << "folder" << false << false;
    }

    void ownFilesRefuseWhatIsPlantedAtTheirName()
    {
        using platform::shopfiles::OwnLink;
        QFETCH(QString, planted);
        QFETCH(bool, settingsLike);
        QFETCH(bool, passes);
        const QString name = shop(QStringLiteral("girisbekleme"));
        const QString inside = shop(platform::PrintDatabaseFileName);
        const QString away = outside(QStringLiteral("ayarlar.ini"));
        QVERIFY(writeBytes(away, "dışarıda"));
        if (planted == "file")
            QVERIFY(writeBytes(name, "0 0"));
        else if (planted == "link-in")
            QVERIFY(QFile::link(inside, name));
        else if (planted == "link-out")
            QVERIFY(QFile::link(away, name));
        else if (planted == "dangling")
            QVERIFY(QFile::link(outside(QStringLiteral("yok.ini")), name));
        else if (planted == "hard")
            QVERIFY(::link(QFile::encodeName(inside).constData(), QFile::encodeName(name).constData()) == 0);
        else if (planted == "folder")
            QVERIFY(QDir().mkpath(name));
        const QByteArray insideBytes = bytesOf(inside);
        const platform::shopfiles::Owned own =
            platform::shopfiles::ownFile(name, settingsLike ? OwnLink::OutsideFolder : OwnLink::Refused);
        QCOMPARE(own.ok(), passes);
        if (passes) {
            QCOMPARE(platform::shopfiles::writeOwn(own.file(), "1 0", QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                     QString());
            QCOMPARE(bytesOf(planted == "link-out" ? away : name), QByteArray("1 0"));
            QCOMPARE(QFileInfo(name).isSymLink(), planted == "link-out");
        } else {
            QVERIFY2(own.refusal().contains(QDir::toNativeSeparators(name)), qPrintable(own.refusal()));
        }
        QCOMPARE(bytesOf(inside), insideBytes);
        QCOMPARE(bytesOf(outside(QStringLiteral("yok.ini"))), QByteArray("(yok)"));
        if (planted == "folder")
            QVERIFY(QDir(name).removeRecursively());
        else
            QFile::remove(name);
        QFile::remove(away);
    }

    void aBackupIsNeverWrittenIntoTheProgramFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the program folder") << m_shop << true;
        QTest::newRow("through a link") << m_root.filePath(QStringLiteral("kisayol")) << true;
        QTest::newRow("written with a slash") << m_shop + "/" << true;
        QTest::newRow("a folder inside it") << shop(QStringLiteral("DUVEVEROZ-Eraro")) << true;
        QTest::newRow("a folder that holds it") << m_root.path() << true;
        QTest::newRow("another folder") << m_outside << false;
    }

    void aBackupIsNeverWrittenIntoTheProgramFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, refused);
        QCOMPARE(!platform::shopfiles::folderRefusal(folder).isEmpty(), refused);
    }

    // One running copy per program folder, whatever name reaches it: two
    // tills on one database through a link would hand out one receipt
    // number twice.
    void oneCopyPerFolderByAnyName()
    {
        platform::SingleInstance running(m_shop);
        QVERIFY(running.claim());
        platform::SingleInstance throughALink(m_root.filePath(QStringLiteral("kisayol")));
        QVERIFY(!throughALink.claim());
        platform::SingleInstance elsewhere(m_outside);
        QVERIFY(elsewhere.claim());
    }

    // Every file of the program folder is the shop's: a path a user gives
    // writes nothing there, neither over a file nor beside one, whatever
    // name reaches it; reading its pictures stays as it was.
    void aUsersPathWritesNothingInTheProgramFolder_data()
    {
        QTest::addColumn<QString>("path");
        QVERIFY(QDir().mkpath(shop(QStringLiteral("templates"))));
        QVERIFY(writeBytes(shop(QStringLiteral("templates/my.fr3")), "şablon"));
        QVERIFY(writeBytes(shop(QStringLiteral("fatura.mdb")), "fatura"));
        QVERIFY(::link(QFile::encodeName(shop("fatura.mdb")).constData(),
                       QFile::encodeName(outside("fatura-kopya.pdf")).constData())
                == 0);
        QVERIFY(QFile::link(shop(QStringLiteral("templates/my.fr3")), outside(QStringLiteral("sablon.pdf"))));
        QTest::newRow("a template") << shop(QStringLiteral("templates/my.fr3"));
        QTest::newRow("the e-archive outbox") << shop(QStringLiteral("fatura.mdb"));
        QTest::newRow("a new name in it") << shop(QStringLiteral("ekstre.pdf"));
        QTest::newRow("a new name in a folder of it") << shop(QStringLiteral("resim/ekstre.pdf"));
        QTest::newRow("climbing out of a folder of it") << shop(QStringLiteral("resim/../ZELTO.mdb"));
        QTest::newRow("through a linked folder") << m_root.filePath(QStringLiteral("kisayol/templates/my.fr3"));
        QTest::newRow("a symbolic link to a template") << outside(QStringLiteral("sablon.pdf"));
        QTest::newRow("a hard link to the outbox") << outside(QStringLiteral("fatura-kopya.pdf"));
        QTest::newRow("the program folder itself") << m_shop;
    }

    void aUsersPathWritesNothingInTheProgramFolder()
    {
        QFETCH(QString, path);
        const QString refused = refusal(path, Use::Write);
        QVERIFY2(refused.contains(QDir::toNativeSeparators(path)), qPrintable(refused));
        QVERIFY2(refused.contains(QStringLiteral("programın")), qPrintable(refused));
        QCOMPARE(refusal(shop(QStringLiteral("templates/my.fr3")), Use::Read), QString());
    }

    // A road makes its own files in its own place, and writes over one
    // only while it is the file the road wrote: not one put there by hand,
    // not one that took its place afterwards, never through a link.
    void aRoadWritesOverOnlyWhatItMade()
    {
        const Place kasa = Place::ownFile(QStringLiteral("kasa.html"));
        const QString file = shop(QStringLiteral("kasa.html"));
        const auto fill = [](const QByteArray &bytes) {
            return [bytes](const QString &newFile) { return writeBytes(newFile, bytes) ? QString() : QStringLiteral("?"); };
        };
        QCOMPARE(writeThrough(file, fill("bir"), kasa), QString());
        QCOMPARE(writeThrough(file, fill("iki"), kasa), QString());
        QCOMPARE(bytesOf(file), QByteArray("iki"));
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        // Another road's place, and a name beside it, are not this road's.
        QVERIFY(!writeThrough(shop(QStringLiteral("kasa2.html")), fill("x"), kasa).isEmpty());
        QVERIFY(!writeThrough(file, fill("x"), Place::ownFile(QStringLiteral("slayt/1.jpg"))).isEmpty());

        // The owner's own kasa.html in its place.
        QVERIFY(QFile::remove(file));
        QVERIFY(writeBytes(file, "sahibin"));
        QVERIFY(writeThrough(file, fill("üç"), kasa).contains(QStringLiteral("bu iş tarafından yazılmadı")));
        QCOMPARE(bytesOf(file), QByteArray("sahibin"));
        // A link in its place, to the shop's note database.
        QVERIFY(QFile::remove(file));
        QVERIFY(writeBytes(shop(QStringLiteral("ZELTO.mdb")), "notlar"));
        QVERIFY(QFile::link(shop(QStringLiteral("ZELTO.mdb")), file));
        QVERIFY(!writeThrough(file, fill("dört"), kasa).isEmpty());
        QCOMPARE(bytesOf(shop(QStringLiteral("ZELTO.mdb"))), QByteArray("notlar"));
        QVERIFY(QFileInfo(file).isSymLink());
        QVERIFY(QFile::remove(file));

        // A file that appeared between the check and the write stays.
        const Checked target = platform::shopfiles::toWrite(file, kasa);
        QVERIFY(target);
        QVERIFY(writeBytes(file, "arada"));
        QVERIFY(!platform::shopfiles::writeWith(target.path(), fill("beş"), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                     .isEmpty());
        QCOMPARE(bytesOf(file), QByteArray("arada"));
        QVERIFY(QFile::remove(file));
    }

    // A road's own folder: files in it and in folders below it, none with a
    // name that climbs out, none elsewhere; an edited file replaces only
    // the one that was loaded.
    void placesCoverTheirOwnOnly_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("covered");
        QTest::newRow("in the folder") << "terazi/CAS.PLU" << true;
        QTest::newRow("below it") << "terazi/aktar/TERAZI.txt" << true;
        QTest::newRow("the folder itself") << "terazi" << false;
        QTest::newRow("a folder of a like name") << "terazi2/CAS.PLU" << false;
        QTest::newRow("elsewhere") << "templates/my.fr3" << false;
    }

    void placesCoverTheirOwnOnly()
    {
        QFETCH(QString, relative);
        QFETCH(bool, covered);
        QCOMPARE(Place::ownFolder(QStringLiteral("terazi")).covers(relative), covered);
        QVERIFY(!Place::ownFolder(QStringLiteral("../x")).covers(QStringLiteral("x/a")));
        QVERIFY(!Place::ownFile(QStringLiteral("resim/../ZELTO.mdb")).covers(QStringLiteral("ZELTO.mdb")));
        QVERIFY(!Place::userChosen().covers(relative));
    }

    void anEditReplacesTheFileItLoaded()
    {
        const QString file = shop(QStringLiteral("templates/my.fr3"));
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QVERIFY(writeBytes(file, "eski"));
        const Checked loaded = platform::shopfiles::toRead(file);
        QVERIFY(loaded);
        const auto identity = platform::shopfiles::identityOf(loaded.path());
        QVERIFY(identity);
        const Place editor = Place::ownFile(QStringLiteral("templates/my.fr3"));
        const auto fill = [](const QString &newFile) { return writeBytes(newFile, "yeni") ? QString() : QStringLiteral("?"); };
        QVERIFY(!writeThrough(file, fill, editor).isEmpty());
        QCOMPARE(writeThrough(file, fill, editor.replacing(*identity)), QString());
        QCOMPARE(bytesOf(file), QByteArray("yeni"));
    }

    // A file name made from a person's name keeps the name's own characters.
    void fileNamesFromData_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("a plain name") << QStringLiteral("AYŞE KAYA") << QStringLiteral("AYŞE KAYA");
        QTest::newRow("climbing out") << QStringLiteral("ALİ /../X") << QStringLiteral("ALİ ..X");
        QTest::newRow("an absolute path") << QStringLiteral("/etc/passwd") << QStringLiteral("etcpasswd");
        QTest::newRow("a Windows path") << QStringLiteral("C:\\DALVEXPOS\\ZELTO") << QStringLiteral("CDALVEXPOSZELTO");
        QTest::newRow("dots and blanks at the ends") << QStringLiteral(" ..gizli. ") << QStringLiteral("gizli");
        QTest::newRow("nothing left") << QStringLiteral("/../") << QString();
        QTest::newRow("a control character") << QStringLiteral("A\nB") << QStringLiteral("AB");
    }

    void fileNamesFromData()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(platform::fileNameFrom(text), name);
    }
};

QTEST_GUILESS_MAIN(tst_shopfiles)
#include "tst_shopfiles.moc"
