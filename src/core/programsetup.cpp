#include "core/programsetup.h"

#include "core/ayarmodul.h"
#include "core/db/database.h"
#include "core/passwordhash.h"
#include "core/db/schema.h"
#include "core/settingskeys.h"
#include "platform/programfolder.h"
#include "platform/scopedconnection.h"
#include "platform/shopfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QTemporaryFile>

#include <functional>
#include <optional>
#include <tuple>

namespace programsetup {

namespace {

constexpr int kPasswordDigits = 6;
const QString kShippedFolder = QStringLiteral(":/programfolder");

const QStringList &mediaFolders()
{
    static const QStringList folders{QStringLiteral("slayt"), QStringLiteral("resim"),
                                     QStringLiteral("grafik"), platform::TemplatesFolderName};
    return folders;
}

// Whether anything is at `path`: a link to nothing counts.
bool entryExists(const QString &path)
{
    const QFileInfo entry(path);
    return entry.exists() || entry.isSymLink();
}

// The files a start itself makes beside the media folders.
QStringList partNames()
{
    QStringList names{platform::shopfiles::kRecordName};
    for (const QString &database : {platform::PrintDatabaseFileName, platform::CatalogueFileName}) {
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            names << database + suffix;
    }
    for (QDirIterator files(kShippedFolder, QDir::Files); files.hasNext();)
        names << QFileInfo(files.next()).fileName();
    return names;
}

// Missing, or holding only what a start makes: no file of a shop.
bool isNewFolder(const QDir &dir)
{
    const QDir::Filters everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList parts = partNames();
    for (const QFileInfo &entry : dir.entryInfoList(everything)) {
        if (entry.isSymLink())
            return false;
        const QString name = entry.fileName();
        const bool emptyMedia = mediaFolders().contains(name) && entry.isDir() && QDir(entry.filePath()).isEmpty(everything);
        if (!emptyMedia && !(parts.contains(name) && entry.isFile()))
            return false;
    }
    return true;
}

// The files shipped for the program folder (the staff card's photo
// placeholder) that the folder lacks, each a new file; what is there stays
// as the user left it.
bool putShippedFiles(const QDir &dir, QString *failedFile, QString *error)
{
    using namespace platform::shopfiles;
    for (QDirIterator files(kShippedFolder, QDir::Files); files.hasNext();) {
        const QString source = files.next();
        const QString name = QFileInfo(source).fileName();
        const QString target = dir.filePath(name);
        if (entryExists(target))
            continue;
        const Checked to = toWrite(target, Place::ownFile(name));
        *error = to ? copyFile(shipped(source).path(), to.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                    : to.refusal();
        if (!error->isEmpty()) {
            *failedFile = target;
            return false;
        }
    }
    return true;
}

QString randomDigits(int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + QRandomGenerator::system()->bounded(10));
    return digits;
}

// Creates one SQLite file from the shipped schema where nothing is; a
// half-made file (this one made it) is removed.
bool createDatabaseFile(const QString &path, db::schema::Target target, QString *error,
                        const std::function<bool(QSqlDatabase &, QString *)> &fill = {})
{
    // The program's data is for the program's user only: the file is made
    // private while still empty, and SQLite keeps that mode for its journals.
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            qWarning("%s: %s", qPrintable(path), qPrintable(file.errorString()));
            *error = entryExists(path) && !file.isOpen() ? QStringLiteral("Bu adda bir dosya var.")
                                                         : QStringLiteral("Dosya oluşturulamadı.");
            if (file.isOpen())
                QFile::remove(path);
            return false;
        }
    }
    bool ok = false;
    {
        platform::ScopedConnection file = platform::ScopedConnection::sqliteFile(path);
        if (!file.isOpen())
            *error = file.error();
        else
            ok = db::schema::create(file.database(), target, error) && (!fill || fill(file.database(), error));
    }
    if (!ok)
        QFile::remove(path);
    return ok;
}

bool addFirstManager(QSqlDatabase &database, const QString &password, QString *error)
{
    db::Fields fields{{QStringLiteral("kullanici"), QStringLiteral("YÖNETİCİ")},
                      {QStringLiteral("ad"), QStringLiteral("YÖNETİCİ")},
                      {QStringLiteral("soyad"), QString()},
                      {QStringLiteral("sifre"), passwordhash::hash(password)},
                      {QStringLiteral("gorevi"), QStringLiteral("01")},
                      {QStringLiteral("yetki"), QStringLiteral("Yönetici")}};
    for (int i = 1; i <= 10; ++i)
        fields.append({QStringLiteral("yetki%1").arg(i), 1});
    return db::appendRow(database, QStringLiteral("yetki"), fields, error);
}

// What could not be made and where, then the reason a line apart.
Setup failure(const QString &what, const QString &path, const QString &detail)
{
    Setup setup;
    setup.result = core::Result::failedAs(what + QLatin1Char('\n') + path
                                          + (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail));
    return setup;
}

Setup created(const QString &password)
{
    Setup setup;
    setup.created = true;
    setup.firstManagerPassword = password;
    return setup;
}

// What a program folder holds besides its settings file and main database:
// the media folders (every one made the user's alone), the print database
// and the catalogue. Each that is missing is made, and named in *made.
// Empty when all is there.
std::optional<Setup> makeParts(const QDir &dir, QStringList *made)
{
    for (const QString &media : mediaFolders()) {
        const bool missing = !entryExists(dir.filePath(media));
        if (!platform::makePrivateFolder(dir.filePath(media)))
            return failure(QStringLiteral("Program klasörü oluşturulamadı:"), dir.filePath(media), {});
        if (missing)
            made->append(media);
    }
    const QList<std::tuple<QString, db::schema::Target, QString>> databases{
        {platform::PrintDatabaseFileName, db::schema::Target::PrintDatabase,
         QStringLiteral("Yazdırma veritabanı oluşturulamadı:")},
        {platform::CatalogueFileName, db::schema::Target::Catalogue,
         QStringLiteral("Hazır ürün kataloğu oluşturulamadı:")}};
    for (const auto &[name, target, what] : databases) {
        const QString path = dir.filePath(name);
        if (entryExists(path))
            continue;
        QString error;
        if (!createDatabaseFile(path, target, &error))
            return failure(what, path, error);
        made->append(name);
    }
    return std::nullopt;
}

// The settings a new folder starts with, written into `file`.
bool writeDefaultSettings(const QString &file)
{
    using namespace settings;
    ayarmodul::WriteSetting(section::Ayar, key::Engine, QStringLiteral("1"), file);
    // Named inside the folder: a copy of the folder uses its own database.
    ayarmodul::WriteSetting(section::Ayar, key::DatabaseFile, mainDatabaseName(), file);
    return ayarmodul::ReadSetting(section::Ayar, key::DatabaseFile, file) == mainDatabaseName();
}

// Why the settings file at `path` cannot serve; empty when it can or is
// missing.
QString unusableSettings(const QString &path)
{
    const QFileInfo entry(path);
    if (entry.isSymLink() && !entry.exists())
        return QStringLiteral("Bulunamayan bir yeri gösteren bir bağlantı: %1")
            .arg(QDir::toNativeSeparators(entry.symLinkTarget()));
    if (entry.isDir())
        return QStringLiteral("Bu bir klasör, ayar dosyası değil.");
    if (entry.exists() && !entry.isFile())
        return QStringLiteral("Bu bir dosya değil.");
    if (entry.exists() && entry.size() == 0)
        return QStringLiteral("Dosya boş.");
    return {};
}

// The stand-in of a run whose settings file cannot serve: a file of the
// run's own outside the program folder, gone at the program's end.
QString standInWithDefaults()
{
    static QTemporaryFile standIn(QDir(QDir::tempPath()).filePath(QStringLiteral("dalvexpos-ayar-XXXXXX.dll")));
    if (!standIn.isOpen() && !standIn.open())
        return {};
    standIn.resize(0);
    return writeDefaultSettings(standIn.fileName()) ? standIn.fileName() : QString();
}

// A folder of the shop's whose settings file is missing or cannot serve:
// the note for the owner; the file itself is never written over.
QString settingsOfAnExistingShop(const QString &settingsFile)
{
    const QString shown = QDir::toNativeSeparators(settingsFile);
    const QString defaults = QStringLiteral("veritabanı %1, diğer ayarlar boş").arg(mainDatabaseName());
    if (!entryExists(settingsFile)) {
        if (!writeDefaultSettings(settingsFile))
            return QStringLiteral("Ayar dosyası yok ve yazılamadı:\n%1\n\nProgram klasörüne yazma izni olmayabilir.")
                .arg(shown);
        return QStringLiteral("Ayar dosyası bulunamadı; varsayılan ayarlarla yeniden yazıldı (%1):\n%2\n\n"
                              "Programın klasöründeki hiçbir dosyaya dokunulmadı. Yazıcı, terazi, yazarkasa ve öteki "
                              "ayarlarınızı AYARLAR ekranından yeniden girin.")
            .arg(defaults, shown);
    }
    const QString why = unusableSettings(settingsFile);
    if (why.isEmpty())
        return {};
    const QString standIn = standInWithDefaults();
    if (!standIn.isEmpty())
        ayarmodul::UseStandIn(standIn);
    return QStringLiteral("Ayar dosyası kullanılamıyor:\n%1\n%2\n\nDosyaya dokunulmadı. Program bu açılışta "
                          "varsayılan ayarlarla çalışıyor (%3); bu açılışta değiştirilen ayarlar saklanmaz. Ayar "
                          "dosyasını düzeltip programı yeniden başlatın.")
        .arg(shown, why, defaults);
}

}  // namespace

Setup prepareEmptyDatabase(QSqlDatabase &database)
{
    if (!database.tables().isEmpty())
        return {};
    QString error;
    const QString password = randomDigits(kPasswordDigits);
    if (!db::schema::create(database, db::schema::Target::Main, &error)
        || !addFirstManager(database, password, &error))
        return failure(QStringLiteral("Veritabanı tabloları oluşturulamadı:"), database.databaseName(), error);
    return created(password);
}

QString mainDatabaseName()
{
    return QStringLiteral("DALVEXPOS.db");
}

Setup ensureProgramFolder(const QString &folder)
{
    ayarmodul::UseStandIn({});
    const QDir dir(folder);
    const QString settingsFile = dir.filePath(platform::SettingsFileName);
    const bool newFolder = isNewFolder(dir);
    // Folders made before under a looser umask become the user's alone.
    if (!platform::makePrivateFolder(folder) && newFolder)
        return failure(QStringLiteral("Program klasörü oluşturulamadı:"), folder, {});
    QStringList made;
    if (const std::optional<Setup> failed = makeParts(dir, &made))
        return *failed;
    QString error;
    QString failedFile;
    if (!newFolder) {
        // A folder made by an earlier version gets what was shipped since;
        // one that cannot take it still opens, and the card print says
        // what is missing.
        putShippedFiles(dir, &failedFile, &error);
        Setup existing;
        existing.made = made;
        existing.settingsNote = settingsOfAnExistingShop(settingsFile);
        return existing;
    }
    if (!putShippedFiles(dir, &failedFile, &error))
        return failure(QStringLiteral("Program klasörü oluşturulamadı:"), failedFile, error);
    const QString mainPath = dir.filePath(mainDatabaseName());
    const QString password = randomDigits(kPasswordDigits);
    const auto fillMain = [&password](QSqlDatabase &database, QString *fillError) {
        return addFirstManager(database, password, fillError);
    };
    if (!createDatabaseFile(mainPath, db::schema::Target::Main, &error, fillMain))
        return failure(QStringLiteral("Veritabanı oluşturulamadı:"), mainPath, error);
    if (!writeDefaultSettings(settingsFile))
        return failure(QStringLiteral("Ayar dosyası yazılamadı:"), settingsFile, {});
    return created(password);
}

}  // namespace programsetup
