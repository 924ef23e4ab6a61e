// The database's files are SQLite's alone. Closing any descriptor of a file
// drops every POSIX lock the process holds on it, so a list of files that
// opened the till's database, its -wal or -shm to tell their kind took the
// till's locks; the next program to open and close the database then
// deleted the journal the till went on writing to, and saved work was lost.
#include "cash/dayend/reportmail.h"
#include "checkout/checkoutfixture.h"
#include "checkout/saleposting.h"
#include "core/ayarmodul.h"
#include "core/backup.h"
#include "core/db/maindatabasefile.h"
#include "core/servicetools.h"
#include "core/controls/jdialog.h"
#include "core/currentuser.h"
#include "core/grid/ui/listgrid.h"
#include "core/programsetup.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/notes.h"
#include "core/signin.h"
#include "core/ui/filedialogs.h"
#include "devices/scalefiles.h"
#include "devices/registeroutbox.h"
#include "devices/serialport.h"
#include "support/everyscreen.h"
#include "platform/programfolder.h"
#include "platform/report/output.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "products/producteditor.h"
#include "support/shopday.h"
#include "staff/staffcard.h"
#include "staff/staffrecords.h"
#include "staff/ui/personelistesi.h"
#include "staff/ui/staffcardeditor.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QTextDocument>
#include <QToolTip>
#include <QPointer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <iostream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kTillFolder = "DALVEX_TILL_FOLDER";

// The process's locks on the database, its -wal and its -shm, as the
// kernel lists them: which file, the kind of lock and the bytes it covers.
QStringList locksOn(const QString &database)
{
    QHash<QString, QString> files;  // inode -> which file
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        struct stat status {};
        if (::stat(QFile::encodeName(database + suffix).constData(), &status) == 0)
            files.insert(QString::number(status.st_ino), suffix.isEmpty() ? QStringLiteral("db") : suffix);
    }
    QFile table(QStringLiteral("/proc/locks"));
    if (!table.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("/proc/locks unreadable")};
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QStringList locks;
    for (const QByteArray &line : table.readAll().split('\n')) {
        // "1: POSIX  ADVISORY  READ 4711 00:2e:1234 128 128"; a waiting lock has "->" after the number.
        const QStringList fields = QString::fromLatin1(line).simplified().split(QLatin1Char(' '));
        if (fields.size() < 8 || fields.at(1) == QLatin1String("->") || fields.at(4) != pid)
            continue;
        const QString inode = fields.at(5).section(QLatin1Char(':'), 2);
        if (files.contains(inode))
            locks << QStringList{files.value(inode), fields.at(1), fields.at(3), fields.at(6), fields.at(7)}.join(
                QLatin1Char(' '));
    }
    locks.sort();
    return locks;
}

// Every lock held before is held still: SQLite's own work on another of the
// till's connections may hold more for a moment, never fewer.
bool keepsEvery(const QStringList &now, const QStringList &before)
{
    for (const QString &lock : before) {
        if (!now.contains(lock))
            return false;
    }
    return true;
}

// Each file of the shop as it stands: which file it is (device and inode,
// so a file put in its place shows) and its bytes, hashed by another
// program: a read by this one would cost the till its locks. The -shm is
// SQLite's shared memory, its bytes SQLite's own; the database and its -wal
// change when `savesFirst` saves a record.
QStringList shopFilesState(const QString &database, bool savesFirst)
{
    QStringList state;
    QStringList hashed;
    const QDir folder = platform::programFolder();
    for (const QString &file : {database, database + "-wal", database + "-shm",
                                folder.filePath(platform::PrintDatabaseFileName),
                                folder.filePath(platform::SettingsFileName)}) {
        struct stat status {};
        const bool there = ::stat(QFile::encodeName(file).constData(), &status) == 0;
        state << QStringLiteral("%1 %2:%3").arg(file).arg(there ? status.st_dev : 0).arg(there ? status.st_ino : 0);
        const bool ownBytes = file.endsWith(QLatin1String("-shm")) || (savesFirst && file.startsWith(database));
        if (there && !ownBytes)
            hashed << file;
    }
    QProcess sums;
    sums.start(QStringLiteral("sha256sum"), hashed);
    sums.waitForFinished();
    state << QString::fromUtf8(sums.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return state;
}

// The till's locks on its database when made, and now.
struct TillLocks {
    const QString database = connection::Db().databaseName();
    const QStringList before = locksOn(database);

    QStringList now() const { return locksOn(database); }
};

// Waits for the next file dialog, takes it to the program folder and lets
// it list the folder and tell each file's kind and icon, as its views show
// them; `whileShown` runs then, and the dialog is cancelled.
class DialogWatch : public QObject {
public:
    DialogWatch(QString folder, std::function<void()> whileShown)
        : m_folder(std::move(folder))
        , m_whileShown(std::move(whileShown))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Any file dialog shown, whether or not the window system made it
            // the active one yet.
            QFileDialog *dialog = nullptr;
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *shown = qobject_cast<QFileDialog *>(window); shown && shown->isVisible())
                    dialog = shown;
            }
            if (!dialog)
                return;
            m_timer.stop();
            listFolder(dialog->findChild<QFileSystemModel *>(), [dialog, this] { dialog->setDirectory(m_folder); });
            m_whileShown();
            dialog->reject();
            seen = true;
        });
        m_timer.start();
    }

    // Lists the folder in the model and asks for every cell, text and
    // icon; false when the folder was never listed.
    bool listFolder(QFileSystemModel *files, const std::function<void()> &go)
    {
        if (!files)
            return false;
        bool loaded = false;
        const QMetaObject::Connection watch =
            connect(files, &QFileSystemModel::directoryLoaded, this, [&](const QString &path) {
                loaded = loaded || path == m_folder;
            });
        go();
        const QModelIndex folder = files->index(m_folder);
        files->fetchMore(folder);
        // A folder listed before the watch began says so no more.
        constexpr int kListingMs = 3000;
        QTest::qWaitFor([&] { return loaded; }, kListingMs);
        disconnect(watch);
        loaded = loaded || (!files->canFetchMore(folder) && files->rowCount(folder) > 0);
        for (int row = 0; row < files->rowCount(folder); ++row) {
            for (int column = 0; column < files->columnCount(folder); ++column) {
                const QModelIndex cell = files->index(row, column, folder);
                cell.data(Qt::DisplayRole);
                cell.data(Qt::DecorationRole);
            }
        }
        // Whatever the gatherer still had queued.
        QTest::qWait(100);
        listed = listed || loaded;
        return loaded;
    }

    bool seen = false;
    bool listed = false;

private:
    QString m_folder;
    std::function<void()> m_whileShown;
    QTimer m_timer;
};

QAbstractButton *buttonOf(QWidget *window, const QString &caption)
{
    if (!window)
        return nullptr;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text() == caption || button->objectName() == caption)
            return button;
    }
    return nullptr;
}

const everyscreen::Screen *screenNamed(const QString &name)
{
    for (const everyscreen::Screen &screen : everyscreen::all()) {
        if (screen.name == name)
            return &screen;
    }
    return nullptr;
}

// One way the program opens a file list: what opens it, once the screens
// the test needs are in place.
struct Road {
    QString name;
    QString screen;   // in everyscreen's list
    QString button;   // caption or name of the button that opens the list
    std::function<void(QWidget *)> before = {};  // on the window, before the press
};

personelistesi &staffList(QWidget *window)
{
    return *static_cast<personelistesi *>(window);
}

QList<Road> roads()
{
    QList<Road> all{
        {QStringLiteral("product picture"), QStringLiteral("urunlistesiyeni (product form)"),
         QStringLiteral("ÜRÜN RESMİ EKLE")},
        {QStringLiteral("staff photo"), QStringLiteral("personelistesi"), QStringLiteral("resimekle"),
         [](QWidget *window) { staffList(window).startAdding(); }},
        {QStringLiteral("staff card print pause"), QStringLiteral("personelistesi"), QStringLiteral("personelkarti"),
         [](QWidget *window) {
             QTest::qWaitFor([window] { return everyscreen::listsRead(window); });
             staffList(window).TDBGrid1->setCurrentRow(0);
             staffList(window).startEditing();
         }},
        {QStringLiteral("purchase sheet"), QStringLiteral("alisyeni"), QStringLiteral("EXCELL AL")},
        {QStringLiteral("product sheet"), QStringLiteral("excellverial"), QStringLiteral("Excel seç")},
        {QStringLiteral("price sheet"), QStringLiteral("excellverial2"), QStringLiteral("Excel seç")},
        {QStringLiteral("statement PDF"), QStringLiteral("musterihareketler2"), QStringLiteral("ÖN İZLEME + PDF")},
        {QStringLiteral("database file (settings)"), QStringLiteral("ayarlar"), QStringLiteral("cmdBrowse")},
        {QStringLiteral("database file (start)"), QStringLiteral("DatabaseProblemDialog"),
         QStringLiteral("VERİTABANI SEÇ")},
        {QStringLiteral("video"), QStringLiteral("servis"), QStringLiteral("1.VİDEO YÜKLE")},
        {QStringLiteral("sales screen picture"), QStringLiteral("servis"), QStringLiteral("TERAZİ LOGOSU DEĞİŞTİR")},
        {QStringLiteral("backup folder"), QStringLiteral("frmBackUp"), QStringLiteral("cmdFolder")},
    };
    for (int slide = 1; slide <= 10; ++slide)
        all << Road{QStringLiteral("slide %1").arg(slide), QStringLiteral("servis"),
                    QStringLiteral("%1.RESMİ YÜKLE").arg(slide)};
    return all;
}

// A file of the shop, and how a path a user gives reaches it.
struct ShopTarget {
    QString name;
    // The path, made in `scratch` where it is a link.
    std::function<QString(const QString &database, const QString &scratch)> path;
    bool isTheDatabase = false;
};

QString linked(const QString &target, const QString &link, bool hard)
{
    QFile::remove(link);
    const bool made = hard ? ::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0
                           : QFile::link(target, link);
    return made ? link : QString();
}

QList<ShopTarget> shopTargets()
{
    const auto inFolder = [](const QString &name) {
        return [name](const QString &, const QString &) { return platform::programFolder().filePath(name); };
    };
    return {
        {QStringLiteral("DALVEXPOS.db"), [](const QString &database, const QString &) { return database; }, true},
        {QStringLiteral("a symbolic link to it"),
         [](const QString &database, const QString &scratch) {
             return linked(database, QDir(scratch).filePath(QStringLiteral("liste.xlsx")), false);
         },
         true},
        {QStringLiteral("a hard link to it"),
         [](const QString &database, const QString &scratch) {
             return linked(database, QDir(scratch).filePath(QStringLiteral("ekstre.pdf")), true);
         },
         true},
        {QStringLiteral("its -wal"), [](const QString &database, const QString &) { return database + "-wal"; }},
        {QStringLiteral("its -shm"), [](const QString &database, const QString &) { return database + "-shm"; }},
        {QStringLiteral("ZELTO.ocx"), inFolder(platform::PrintDatabaseFileName)},
        {QStringLiteral("ZELTO.dll"), inFolder(platform::SettingsFileName)},
    };
}

// One road that opens, copies or writes a path a user gives, called as its
// screen calls it: what the user is told.
struct PathRoad {
    QString name;
    std::function<QString(const QString &path)> use;
    bool takesTheDatabase = false;  // the live database is taken again
    bool savesFirst = false;        // a record is saved, then its picture refused
};

// The statement's "ÖN İZLEME + PDF" as its screen writes it, after its
// save dialog.
QString writeStatementPdf(const QString &path)
{
    const platform::shopfiles::Checked target = platform::shopfiles::toWrite(path);
    QString error = target.refusal();
    if (target) {
        report::PreparedReport pages;
        pages.pages.append(report::Page{QSizeF(210, 297), {}});
        report::writePdf(pages, target.path(), QStringLiteral("EKSTRE"), &error);
    }
    return error;
}

QList<PathRoad> pathRoads()
{
    const auto upload = [](servicetools::MediaKind kind) {
        return [kind](const QString &path) { return servicetools::uploadMedia(path, {kind, 1}).result.message(); };
    };
    static int products = 0;
    return {
        {QStringLiteral("label-scale file"),
         [](const QString &path) {
             const QFileInfo file(path);
             return devices::scale::prepare(connection::Db(), devices::scale::Format::Aclas, file.absolutePath(),
                                            file.fileName())
                 .result.message();
         }},
        {QStringLiteral("statement PDF"), writeStatementPdf},
        {QStringLiteral("report as HTML"),
         [](const QString &path) {
             const platform::shopfiles::Checked target = platform::shopfiles::toWrite(path);
             QString error = target.refusal();
             if (target)
                 report::writeHtml(QStringLiteral("<p>KASA</p>"), target.path(), &error);
             return error;
         }},
        {QStringLiteral("list export"),
         [](const QString &path) {
             return spreadsheet::writeTable(path, {QStringLiteral("LİSTE"), {QStringLiteral("A")}, {{1}}, {}, {}}).error;
         }},
        {QStringLiteral("sheet import"),
         [](const QString &path) {
             QString error;
             spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error);
             return error;
         }},
        {QStringLiteral("slide upload"), upload(servicetools::MediaKind::Slide)},
        {QStringLiteral("scale logo upload"), upload(servicetools::MediaKind::SalesScreenPicture)},
        {QStringLiteral("video upload"), upload(servicetools::MediaKind::Video)},
        {QStringLiteral("database copy"), [](const QString &path) { return backup::copyMainDatabase(path).message(); }},
        {QStringLiteral("product picture"),
         [](const QString &path) {
             products::editor::Form product;
             product.barkod = QStringLiteral("86900000%1").arg(++products, 5, 10, QLatin1Char('0'));
             product.urun = QStringLiteral("RESİMLİ ÜRÜN %1").arg(products);
             product.satisf = QStringLiteral("10,00");
             product.gelis = QStringLiteral("5,00");
             product.yol1 = path;
             return products::editor::save(connection::Db(), product).pictureProblem;
         },
         false, true},
        {QStringLiteral("staff photo"),
         [](const QString &path) {
             staff::Card card;
             card.ad = QStringLiteral("VELİ");
             card.soyadi = QStringLiteral("DEMİR");
             card.salary = QStringLiteral("900");
             QSqlDatabase database = connection::Db();
             return staff::addCard(database, card, {staff::PhotoChoice::Kind::File, path}, QDate::currentDate())
                 .message();
         },
         false, true},
        {QStringLiteral("staff card print"),
         [](const QString &path) {
             staff::Card card;
             card.ad = QStringLiteral("VELİ");
             QSqlDatabase database = connection::Db();
             return staff::card::handOver(database, card, path, QString()).message();
         },
         false, true},
        {QStringLiteral("serial port folder setting"),
         [](const QString &path) {
             devices::SerialLink port;
             port.open(path, {});
             return port.errorText();
         }},
        {QStringLiteral("main database (start, pickers, typed path)"),
         [](const QString &path) { return maindatabase::refusal(path); }, true},
    };
}

// ---- Every file of the program folder, every road that writes -------------

// What a shop's folder holds after a while, besides what a start makes: the
// outboxes and the note database, a template, pictures, slides and a video,
// an export and a kasa.html of the owner's, the lock file of a long write.
bool fillTheShopsFolder(const QString &database, QString *error)
{
    const QDir folder = platform::programFolder();
    const QStringList files{platform::NotesFileName, platform::TerminalOutboxFileName, platform::EArchiveOutboxFileName,
                            QStringLiteral("templates/my.fr3"), QStringLiteral("templates/fis.fr3"),
                            QStringLiteral("resim/elma.jpg"), QStringLiteral("resim/personel-1.jpg"),
                            QStringLiteral("slayt/1.jpg"), QStringLiteral("slayt/0.jpg"), QStringLiteral("slayt/a.mp4"),
                            QStringLiteral("grafik/ciro.png"), QStringLiteral("logo.jpg"), QStringLiteral("1.jpg"),
                            QStringLiteral("kasa.html"), QStringLiteral("Kritik stok.doc"),
                            QStringLiteral("terazi/aktar/TERAZI.txt"), QStringLiteral("yazarkasa/fis/eski.ftr")};
    for (const QString &name : files) {
        const QString path = folder.filePath(name);
        QFile file(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !file.open(QIODevice::WriteOnly)
            || file.write("dükkanın " + name.toUtf8()) <= 0) {
            *error = path;
            return false;
        }
    }
    QFile lock(database + QStringLiteral(".toplu-7.lock"));
    return lock.open(QIODevice::WriteOnly) || (*error = lock.fileName()).isEmpty();
}

// Each regular file of the folder, links not followed, and which it is.
QMap<QString, QString> folderFiles()
{
    QMap<QString, QString> files;
    const QString root = platform::programFolder().absolutePath();
    for (QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        files.insert(path, QStringLiteral("%1:%2 %3 bytes %4.%5")
                               .arg(status.st_dev)
                               .arg(status.st_ino)
                               .arg(status.st_size)
                               .arg(status.st_mtim.tv_sec)
                               .arg(status.st_mtim.tv_nsec, 9, 10, QLatin1Char('0')));
    }
    return files;
}

// A road that writes where a user says: a file, or a folder it writes into.
struct UserWriteRoad {
    QString name;
    std::function<QString(const QString &path)> use;
    bool takesAFolder = false;
};

QList<UserWriteRoad> userWriteRoads()
{
    const auto scaleFile = [](const QString &path) {
        const QFileInfo file(path);
        return devices::scale::prepare(connection::Db(), devices::scale::Format::Aclas, file.absolutePath(),
                                       file.fileName())
            .result.message();
    };
    return {
        {QStringLiteral("statement PDF"), writeStatementPdf},
        {QStringLiteral("list export"),
         [](const QString &path) {
             return spreadsheet::writeTable(path, {QStringLiteral("LİSTE"), {QStringLiteral("A")}, {{1}}, {}, {}}).error;
         }},
        {QStringLiteral("label-scale file"), scaleFile},
        {QStringLiteral("label-scale file named with a folder"),
         [](const QString &path) {
             const QDir own(platform::programFolder().filePath(devices::scale::kScaleFolder));
             return devices::scale::prepare(connection::Db(), devices::scale::Format::Aclas, own.path(),
                                            own.relativeFilePath(path))
                 .result.message();
         }},
        {QStringLiteral("database copy"), [](const QString &path) { return backup::copyMainDatabase(path).message(); }},
        {QStringLiteral("serial port"),
         [](const QString &path) {
             devices::SerialLink port;
             port.open(path, {});
             return port.errorText();
         }},
        {QStringLiteral("backup"), [](const QString &folder) { return backup::run(folder).message(); }, true},
    };
}

// A road that writes a file of a name of its own in the program folder.
struct OwnWriteRoad {
    QString name;
    QString target;  // in the program folder
    std::function<QString()> use;
    bool savesFirst = false;  // a record is saved, then its file refused
    bool itsOwnName = false;  // the name is the program's own file: written when it holds that
};

// What a road that tells only the log wrote there while it ran.
QString loggedBy(const std::function<void()> &road)
{
    static QStringList *seen = nullptr;
    QStringList lines;
    seen = &lines;
    const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (seen)
            *seen << text;
    });
    road();
    qInstallMessageHandler(before);
    seen = nullptr;
    return lines.join(QLatin1Char('\n'));
}

// A sale of one line, as the register and the e-archive program get it.
devices::cashregister::Sale oneLineSale()
{
    devices::cashregister::Sale sale;
    sale.lines = {{QStringLiteral("1"), QStringLiteral("ELMA"), *Quantity::parse(QStringLiteral("1")),
                   Money::fromKurus(500), QStringLiteral("7"), QStringLiteral("1")}};
    sale.total = Money::fromKurus(500);
    return sale;
}

// Whether two names reach one file (a hard link).
bool sameFile(const QString &one, const QString &other)
{
    struct stat a;
    struct stat b;
    return ::stat(QFile::encodeName(one).constData(), &a) == 0 && ::stat(QFile::encodeName(other).constData(), &b) == 0
           && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QList<OwnWriteRoad> ownWriteRoads(const QString &outsidePicture)
{
    static int products = 0;
    const auto upload = [outsidePicture](servicetools::MediaKind kind, int slide) {
        return [=] { return servicetools::uploadMedia(outsidePicture, {kind, slide}).result.message(); };
    };
    return {
        {QStringLiteral("day-end mail's kasa.html"), QStringLiteral("kasa.html"),
         [] {
             QString error;
             cash::dayend::exportAttachment(connection::Db(), &error);
             return error;
         }},
        {QStringLiteral("slide upload"), QStringLiteral("slayt/1.jpg"), upload(servicetools::MediaKind::Slide, 1)},
        {QStringLiteral("sales screen picture"), QStringLiteral("slayt/0.jpg"),
         upload(servicetools::MediaKind::SalesScreenPicture, 0)},
        {QStringLiteral("video upload"), QStringLiteral("slayt/a.mp4"), upload(servicetools::MediaKind::Video, 0)},
        {QStringLiteral("product picture"), QStringLiteral("resim/8690000099999.jpg"),
         [outsidePicture] {
             products::editor::Form product;
             product.barkod = QStringLiteral("8690000099999");
             product.urun = QStringLiteral("RESİMLİ %1").arg(++products);
             product.satisf = QStringLiteral("10,00");
             product.gelis = QStringLiteral("5,00");
             product.yol1 = outsidePicture;
             QSqlQuery(QStringLiteral("DELETE FROM urunler WHERE barkod = '8690000099999'"), connection::Db());
             return products::editor::save(connection::Db(), product).pictureProblem;
         },
         true},
        {QStringLiteral("staff photo"), staff::photoName(1),
         [outsidePicture] {
             staff::Card card;
             card.ad = QStringLiteral("ALİ");
             card.soyadi = QStringLiteral("YILMAZ");
             card.salary = QStringLiteral("900");
             QSqlDatabase database = connection::Db();
             return staff::editCard(database, 1, card, {staff::PhotoChoice::Kind::File, outsidePicture}).message();
         },
         true},
        {QStringLiteral("staff card print"), staff::card::kPhoto,
         [outsidePicture] {
             staff::Card card;
             card.ad = QStringLiteral("VELİ");
             QSqlDatabase database = connection::Db();
             return staff::card::handOver(database, card, outsidePicture, QString()).message();
         },
         true},
        {QStringLiteral("list export to the program folder"), QStringLiteral("Kritik stok.doc"),
         [] {
             return spreadsheet::writeTable(platform::programFolder().filePath(QStringLiteral("Kritik stok.doc")),
                                            {QStringLiteral("LİSTE"), {QStringLiteral("A")}, {{1}}, {}, {}},
                                            platform::shopfiles::Place::ownFile(QStringLiteral("Kritik stok.doc")))
                 .error;
         }},
        {QStringLiteral("label-scale file at its default place"), QStringLiteral("terazi/aktar/TERAZI.txt"),
         [] {
             return devices::scale::prepare(connection::Db(), devices::scale::Format::Aclas, QStringLiteral("c:\\aktar\\"),
                                            QStringLiteral("TERAZI.txt"))
                 .result.message();
         }},
        {QStringLiteral("copy before a bulk deletion"), QStringLiteral("zelto01012030000000.ocx"),
         [] { return backup::copyBeforeDeletion(QDateTime(QDate(2030, 1, 1), QTime(0, 0))).message(); }},
        {QStringLiteral("e-archive hand-off"), platform::EArchiveOutboxFileName,
         [] {
             QString error;
             devices::cashregister::writeEArchiveOutbox(platform::programFolder().filePath(platform::EArchiveOutboxFileName),
                                                        oneLineSale(), QDateTime::currentDateTime(), &error);
             return error;
         }},
        {QStringLiteral("payment terminal hand-off"), platform::TerminalOutboxFileName,
         [] {
             QString error;
             devices::cashregister::writeTerminalOutbox(
                 platform::programFolder().filePath(platform::TerminalOutboxFileName), oneLineSale(),
                 QDateTime::currentDateTime(), QString(), &error);
             return error;
         }},
        {QStringLiteral("note save"), platform::NotesFileName, [] { return notes::save(QStringLiteral("not")).message(); }},
        {QStringLiteral("wrong sign-in"), QStringLiteral("girisbekleme"),
         [] { return loggedBy([] { signin::Throttle(signin::throttleFile()).recordFailure(); }); }, false, true},
        {QStringLiteral("settings save"), platform::SettingsFileName,
         [] {
             return loggedBy([] {
                 ayarmodul::WriteSetting(settings::section::Ayar, settings::key::MailPassword, QStringLiteral("x"),
                                         ayarmodul::SettingsFile());
             });
         },
         false, true},
    };
}

// Every road with every target, as a till meets them in a day: the till's
// locks and files are to be left alone.
void tryEveryRoad(const QString &scratch)
{
    const QString database = connection::Db().databaseName();
    for (const ShopTarget &target : shopTargets()) {
        const QString path = target.path(database, scratch);
        for (const PathRoad &road : pathRoads())
            road.use(path);
    }
}

// The till's side of the end-to-end case, in a program of its own so that
// it can be killed: the database open, the product picture's dialog shown
// on the program folder, every road tried on the shop's files; once told, a
// product and a cash sale saved.
int runTill()
{
    platform::setProgramFolder(qEnvironmentVariable(kTillFolder));
    connection::OpenDatabase();
    settings::Store::instance().load();
    if (!connection::IsOpen())
        return 2;
    testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, signin::Role::Manager, QStringLiteral("KASA"));
    // At work: the database read, its log and index open and locked.
    QSqlQuery read(connection::Db());
    if (!read.exec(QStringLiteral("SELECT COUNT(*) FROM urunler")) || locksOn(connection::Db().databaseName()).isEmpty())
        return 3;
    read.finish();
    DialogWatch watch(platform::programFolder().absolutePath(), [] {});
    filedialogs::openFile(nullptr, QStringLiteral("Ürün resmi seçin"), platform::programFolder().absolutePath(),
                          QStringLiteral("Resimler (*.jpg *.jpeg *.png *.bmp *.gif)"));
    if (!watch.seen || !watch.listed)
        return 4;
    const QTemporaryDir scratch;
    tryEveryRoad(scratch.path());
    std::cout << "SHOWN" << std::endl;
    std::string line;
    std::getline(std::cin, line);

    products::editor::Form product;
    product.barkod = QStringLiteral("8690000000011");
    product.urun = QStringLiteral("ÇAY 1 KG");
    product.satisf = QStringLiteral("150,00");
    product.gelis = QStringLiteral("100,00");
    if (const core::Result saved = products::editor::save(connection::Db(), product).result; !saved.ok()) {
        std::cerr << qPrintable(saved.message()) << std::endl;
        return 5;
    }
    checkout::SaleSession sale;
    sale.insertLineAtTop(checkoutfixture::saleLine(product.barkod, product.urun, 1, 15000));
    sale.RecalculateTotals();
    checkout::PostingOptions options;
    options.userName = QStringLiteral("KASA");
    if (const core::Result posted = checkout::SalePosting(connection::Db()).post(sale, options).result; !posted.ok()) {
        std::cerr << qPrintable(posted.message()) << std::endl;
        return 6;
    }
    testsupport::sayAndWait("SAVED");
}

}  // namespace

class tst_databasefiles : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        QString error;
        QVERIFY2(shopday::fill(connection::Db(), &error), qPrintable(error));
        testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, signin::Role::Manager, QStringLiteral("AYŞE KAYA"));
        QSqlDatabase database = connection::Db();
        const core::Result card = staff::addCard(database, staffCard(), {}, QDate::currentDate());
        QVERIFY2(card.ok(), qPrintable(card.message()));
        // The card print's first program, which does nothing here.
        ayarmodul::WriteSetting(settings::section::Ayar, staff::card::kFirstProgramKey, QStringLiteral("/bin/true"),
                                folder().settingsFile());
        // The program started from its folder, as the picture folder chooser expects.
        QVERIFY(QDir::setCurrent(folder().path()));
    }

    void cleanup()
    {
        testsupport::deleteWindows();
        tearDownSales();
    }

    // Every file dialog the program opens, shown on the program folder,
    // leaves the till's locks on the database as they were.
    void everyFileListLeavesTheLocks_data()
    {
        QTest::addColumn<int>("road");
        const QList<Road> all = roads();
        for (int index = 0; index < all.size(); ++index)
            QTest::newRow(qPrintable(all.at(index).name)) << index;
    }

    void everyFileListLeavesTheLocks()
    {
        QFETCH(int, road);
        const Road opened = roads().at(road);
        const TillLocks locks;
        QVERIFY2(!locks.before.isEmpty(), "the till holds no lock on its database");
        const testsupport::MessageCatcher messages;
        QStringList during;
        DialogWatch watch(folder().path(), [&] { during = locks.now(); });
        const everyscreen::Screen *screen = screenNamed(opened.screen);
        QVERIFY2(screen, qPrintable(opened.screen));
        bool pressed = false;
        everyscreen::whileOpen(*screen, [&](QWidget *window) {
            if (opened.before)
                opened.before(window);
            QAbstractButton *button = buttonOf(window, opened.button);
            pressed = button != nullptr;
            if (button)
                button->click();
            QTest::qWaitFor([&] { return watch.seen; }, 10000);
        });
        QVERIFY2(pressed, qPrintable(opened.button));
        QVERIFY2(watch.seen, "no file dialog opened");
        QVERIFY2(watch.listed, "the dialog never listed the program folder");
        QVERIFY2(keepsEvery(during, locks.before), qPrintable(during.join(QStringLiteral("; "))));
        QVERIFY2(keepsEvery(locks.now(), locks.before), qPrintable(locks.now().join(QStringLiteral("; "))));
    }

    // The dialog wrapper's three dialogs, which no screen opens yet.
    void dialogWrapperLeavesTheLocks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("open") << 0;
        QTest::newRow("save") << 1;
        QTest::newRow("folder") << 2;
    }

    void dialogWrapperLeavesTheLocks()
    {
        QFETCH(int, kind);
        const TillLocks locks;
        QVERIFY(!locks.before.isEmpty());
        QStringList during;
        DialogWatch watch(folder().path(), [&] { during = locks.now(); });
        QWidget owner;
        JDialog dialog(&owner);
        dialog.setInitDir(folder().path());
        const std::array<std::function<bool()>, 3> shows{[&] { return dialog.ShowOpen(); },
                                                         [&] { return dialog.ShowSave(); },
                                                         [&] { return dialog.ShowBrowserFolder(); }};
        shows.at(kind)();
        QVERIFY(watch.seen && watch.listed);
        QVERIFY2(keepsEvery(during, locks.before), qPrintable(during.join(QStringLiteral("; "))));
        QVERIFY2(keepsEvery(locks.now(), locks.before), qPrintable(locks.now().join(QStringLiteral("; "))));
    }

    // The picture folder chooser lists folders through a file model of its
    // own, which looks at every file of the folder it opens.
    void pictureFolderChooserLeavesTheLocks()
    {
        const TillLocks locks;
        QVERIFY(!locks.before.isEmpty());
        const everyscreen::Screen *screen = screenNamed(QStringLiteral("resimkonumubelirle"));
        QVERIFY(screen);
        bool listed = false;
        QStringList during;
        everyscreen::whileOpen(*screen, [&](QWidget *window) {
            DialogWatch lister(folder().path(), [] {});
            listed = lister.listFolder(window->findChild<QFileSystemModel *>(), [] {});
            during = locks.now();
        });
        QVERIFY(listed);
        QVERIFY2(keepsEvery(during, locks.before), qPrintable(during.join(QStringLiteral("; "))));
        QVERIFY2(keepsEvery(locks.now(), locks.before), qPrintable(locks.now().join(QStringLiteral("; "))));
    }

    // The backup reads the database through a connection of its own,
    // which SQLite keeps from dropping the till's locks.
    void backupLeavesTheLocks()
    {
        const TillLocks locks;
        QVERIFY(!locks.before.isEmpty());
        QTemporaryDir target;
        const core::Result copied = backup::copyMainDatabase(target.filePath(QStringLiteral("DALVEXPOS.db")));
        QVERIFY2(copied.ok(), qPrintable(copied.message()));
        QVERIFY2(keepsEvery(locks.now(), locks.before), qPrintable(locks.now().join(QStringLiteral("; "))));
    }

    // Every road that opens, copies or writes a path a user gives, with
    // each name of the shop's own files: refused with the reason, which
    // names the file; the files as they were, none replaced; the till's
    // locks held. The database road takes the live database again.
    void everyRoadRefusesTheShopsFiles_data()
    {
        QTest::addColumn<int>("road");
        QTest::addColumn<int>("target");
        const QList<PathRoad> roads = pathRoads();
        const QList<ShopTarget> targets = shopTargets();
        for (int road = 0; road < roads.size(); ++road) {
            for (int target = 0; target < targets.size(); ++target)
                QTest::addRow("%s, %s", qPrintable(roads.at(road).name), qPrintable(targets.at(target).name))
                    << road << target;
        }
    }

    void everyRoadRefusesTheShopsFiles()
    {
        QFETCH(int, road);
        QFETCH(int, target);
        const PathRoad used = pathRoads().at(road);
        const ShopTarget reached = shopTargets().at(target);
        const QTemporaryDir scratch;
        const QString database = connection::Db().databaseName();
        const QString path = reached.path(database, scratch.path());
        QVERIFY(!path.isEmpty());
        const TillLocks locks;
        QVERIFY2(!locks.before.isEmpty(), "the till holds no lock on its database");
        const QStringList before = shopFilesState(database, used.savesFirst);

        const QString told = used.use(path);
        if (used.takesTheDatabase && reached.isTheDatabase)
            QCOMPARE(told, QString());
        else
            QVERIFY2(told.contains(QDir::toNativeSeparators(path)) && told.contains(QStringLiteral("programın")),
                     qPrintable(told));
        QVERIFY2(keepsEvery(locks.now(), locks.before), qPrintable(locks.now().join(QStringLiteral("; "))));
        QCOMPARE(shopFilesState(database, used.savesFirst), before);
    }

    // Every road that writes where a user says, or a file of a name of its
    // own, against every file of a shop's program folder (its databases and
    // their journals, the outboxes, the settings, templates, pictures,
    // slides, exports, the lock file of a long write), reached directly,
    // through a symbolic link, a hard link or a linked folder: refused with
    // the reason, every file as it was, the till's locks held.
    void noRoadWritesOverAFileOfTheFolder()
    {
        QString error;
        const QString database = connection::Db().databaseName();
        QVERIFY2(fillTheShopsFolder(database, &error), qPrintable(error));
        const QTemporaryDir scratch;
        const QString picture = QDir(scratch.path()).filePath(QStringLiteral("resim.jpg"));
        QImage(4, 4, QImage::Format_RGB32).save(picture, "JPG");
        const QMap<QString, QString> files = folderFiles();
        QVERIFY(files.size() > 20);
        const TillLocks locks;
        QVERIFY2(!locks.before.isEmpty(), "the till holds no lock on its database");
        QStringList failures;
        const auto check = [&](const QString &what, const QString &told, const QString &named,
                               const QMap<QString, QString> &before, bool savesFirst) {
            QMap<QString, QString> now = folderFiles();
            QMap<QString, QString> was = before;
            if (savesFirst) {
                // The road's save writes the database and its journals, and
                // with them every name of theirs (a hard link made for the test).
                for (const QString &own : {database, database + "-wal", database + "-shm"}) {
                    for (const QString &entry : before.keys()) {
                        if (entry == own || sameFile(entry, own)) {
                            now.remove(entry);
                            was.remove(entry);
                        }
                    }
                }
            }
            if (told.isEmpty() || !told.contains(QDir::toNativeSeparators(named)))
                failures << QStringLiteral("%1: not refused with its name (%2)").arg(what, told);
            if (now != was)
                failures << QStringLiteral("%1: a file of the folder changed").arg(what);
            if (!keepsEvery(locks.now(), locks.before))
                failures << QStringLiteral("%1: the till's locks changed").arg(what);
        };
        const QString linkedFolder = QDir(scratch.path()).filePath(QStringLiteral("klasor"));
        for (const QString &file : files.keys()) {
            const QString name = QDir(platform::programFolder().absolutePath()).relativeFilePath(file);
            const QString symbolic = linked(file, QDir(scratch.path()).filePath(QStringLiteral("bag.pdf")), false);
            const QString hard = linked(file, QDir(scratch.path()).filePath(QStringLiteral("sert.pdf")), true);
            QFile::remove(linkedFolder);
            QVERIFY(QFile::link(QFileInfo(file).absolutePath(), linkedFolder));
            const QString throughFolder = QDir(linkedFolder).filePath(QFileInfo(file).fileName());
            for (const UserWriteRoad &road : userWriteRoads()) {
                const QStringList ways = road.takesAFolder
                                             ? QStringList{QFileInfo(file).absolutePath(), linkedFolder}
                                             : QStringList{file, symbolic, hard, throughFolder};
                for (const QString &way : ways) {
                    const QMap<QString, QString> before = folderFiles();
                    const QString told = road.use(way);
                    check(QStringLiteral("%1 → %2 by %3").arg(road.name, name, way), told, way, before, false);
                }
            }
            for (const OwnWriteRoad &road : ownWriteRoads(picture)) {
                const QString target = platform::programFolder().filePath(road.target);
                if (target == file)
                    continue;
                QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
                const QFileInfo there(target);
                const bool hadOne = there.exists() || there.isSymLink();
                const QString kept = target + QStringLiteral(".yok");
                if (hadOne)
                    QVERIFY(QFile::rename(target, kept));
                for (const bool hardLink : {false, true}) {
                    QVERIFY(!linked(file, target, hardLink).isEmpty());
                    const QMap<QString, QString> before = folderFiles();
                    const QString told = road.use();
                    check(QStringLiteral("%1 → %2 by a %3 link").arg(road.name, name, hardLink ? "hard" : "symbolic"),
                          told, target, before, road.savesFirst);
                    QFile::remove(target);
                }
                if (hadOne)
                    QVERIFY(QFile::rename(kept, target));
            }
        }
        // Each road's own name holding a file of the shop's.
        for (const OwnWriteRoad &road : ownWriteRoads(picture)) {
            const QString target = platform::programFolder().filePath(road.target);
            if (road.itsOwnName)
                continue;
            if (!QFileInfo::exists(target)) {
                QFile own(target);
                QVERIFY(own.open(QIODevice::WriteOnly) && own.write("sahibin") == 7);
            }
            const QMap<QString, QString> before = folderFiles();
            check(road.name + QStringLiteral(" → its name, the shop's file"), road.use(), target, before,
                  road.savesFirst);
        }
        for (const QString &failure : std::as_const(failures))
            qWarning("%s", qPrintable(failure));
        QVERIFY2(failures.isEmpty(), qPrintable(QStringLiteral("%1 failures").arg(failures.size())));
    }

    // A chooser of a file to read (picture, photo, slide, video, sheet)
    // refuses the shop's files as it closes, with the reason.
    void choosersRefuseTheShopsFiles_data()
    {
        QTest::addColumn<int>("target");
        const QList<ShopTarget> targets = shopTargets();
        for (int target = 0; target < targets.size(); ++target)
            QTest::newRow(qPrintable(targets.at(target).name)) << target;
    }

    void choosersRefuseTheShopsFiles()
    {
        QFETCH(int, target);
        const QTemporaryDir scratch;
        const QString database = connection::Db().databaseName();
        const QString path = shopTargets().at(target).path(database, scratch.path());
        const TillLocks locks;
        const QStringList before = shopFilesState(database, false);
        testsupport::MessageCatcher messages;
        QTimer chooser;
        chooser.setInterval(10);
        connect(&chooser, &QTimer::timeout, this, [&chooser, &path] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QFileDialog *>(window); dialog && dialog->isVisible()) {
                    chooser.stop();
                    dialog->selectFile(path);
                    static_cast<QDialog *>(dialog)->accept();
                }
            }
        });
        chooser.start();
        const auto chosen = filedialogs::openFileToRead(nullptr, QStringLiteral("Personel resmi"),
                                                        QFileInfo(path).absolutePath());
        QVERIFY(!chosen);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.lastText().contains(QDir::toNativeSeparators(path)), qPrintable(messages.lastText()));
        QVERIFY2(keepsEvery(locks.now(), locks.before), qPrintable(locks.now().join(QStringLiteral("; "))));
        QCOMPARE(shopFilesState(database, false), before);
    }

    // A name that looks like markup (a customer called "<img src=…>") is
    // shown as typed on every label and tip: none opens the file it names.
    void aNameLikeMarkupOpensNoFile_data() { choosersRefuseTheShopsFiles_data(); }
    void aNameLikeMarkupOpensNoFile()
    {
        QFETCH(int, target);
        const QTemporaryDir scratch;
        const QString database = connection::Db().databaseName();
        const QString name = QStringLiteral("<img src=\"%1\">").arg(shopTargets().at(target).path(database, scratch.path()));
        const TillLocks locks;
        QWidget window;
        auto *label = new QLabel(name, &window);
        label->setToolTip(name);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab();
        QHelpEvent tip(QEvent::ToolTip, {1, 1}, label->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(label, &tip);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), Qt::convertFromPlainText(name, Qt::WhiteSpaceNormal));
        QToolTip::hideText();
        QVERIFY2(keepsEvery(locks.now(), locks.before), qPrintable(locks.now().join(QStringLiteral("; "))));
        QCOMPARE(label->text(), name);
    }

    // The fault end to end: a dialog on the program folder and every road
    // given every name of the shop's files, another program opening and
    // closing the database, a product and a sale saved, the till killed:
    // both are in the file.
    void savedWorkOutlivesAnotherProgram()
    {
        cleanup();
        testsupport::TempProgramFolder shop;
        QVERIFY(shop.isValid());
        const QString database = shop.filePath(programsetup::mainDatabaseName());
        QProcess till;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kTillFolder), shop.path());
        till.setProcessEnvironment(environment);
        till.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(till.waitForStarted());
        const auto kill = qScopeGuard([&till] {
            till.kill();
            till.waitForFinished();
        });
        const auto said = [&till](const QByteArray &word) {
            QDeadlineTimer deadline(60000);
            while (!till.canReadLine() && till.state() == QProcess::Running && !deadline.hasExpired())
                till.waitForReadyRead(100);
            return till.readLine().trimmed() == word;
        };
        QVERIFY2(said("SHOWN"), qPrintable(QString::number(till.exitCode()) + till.readAllStandardError()));

        {
            // Another program that reads the database and ends, as a backup script does.
            const platform::ScopedConnection other = platform::ScopedConnection::sqliteFile(database);
            QVERIFY(other.isOpen());
            QSqlQuery read(other.database());
            QVERIFY(read.exec(QStringLiteral("SELECT COUNT(*) FROM urunler")));
        }

        till.write("SAVE\n");
        QVERIFY2(said("SAVED"), qPrintable(QString::number(till.exitCode()) + till.readAllStandardError()));
        till.kill();
        QVERIFY(till.waitForFinished());

        const platform::ScopedConnection file = platform::ScopedConnection::sqliteFile(database);
        QVERIFY(file.isOpen());
        QCOMPARE(testsupport::rows(QStringLiteral("SELECT urun FROM urunler WHERE barkod = ?"), {"8690000000011"},
                                   file.database()),
                 (QList<QVariantList>{{QStringLiteral("ÇAY 1 KG")}}));
        QCOMPARE(testsupport::rows(QStringLiteral("SELECT COUNT(*) FROM satislar WHERE barkod2 = ?"),
                                   {"8690000000011"}, file.database()),
                 (QList<QVariantList>{{1}}));
    }

private:
    static staff::Card staffCard()
    {
        staff::Card card;
        card.ad = QStringLiteral("ALİ");
        card.soyadi = QStringLiteral("YILMAZ");
        card.salary = QStringLiteral("900");
        return card;
    }
};

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(kTillFolder)) {
        QApplication app(argc, argv);
        return runTill();
    }
    QTEST_MAIN_SETUP()
    tst_databasefiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_databasefiles.moc"
