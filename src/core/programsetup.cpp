#include "core/programsetup.h"

#include "core/ayarmodul.h"
#include "core/backup.h"
#include "core/db/database.h"
#include "core/passwordhash.h"
#include "core/db/schema.h"
#include "core/settingskeys.h"
#include "platform/programfolder.h"
#include "platform/scopedconnection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>

#include <functional>
#include <optional>
#include <tuple>

namespace programsetup {

namespace {

constexpr int kPasswordDigits = 6;

const QStringList &mediaFolders()
{
    static const QStringList folders{QStringLiteral("slayt"), QStringLiteral("resim"),
                                     QStringLiteral("grafik"), platform::TemplatesFolderName};
    return folders;
}

// The files shipped for the program folder (the staff card's photo
// placeholder) that the folder lacks; a file of the folder stays as the
// user left it.
bool putShippedFiles(const QDir &dir, QString *failedFile, QString *error)
{
    for (QDirIterator files(QStringLiteral(":/programfolder"), QDir::Files); files.hasNext();) {
        const QString source = files.next();
        const QString target = dir.filePath(QFileInfo(source).fileName());
        if (QFileInfo::exists(target))
            continue;
        *error = backup::copyChecked(source, target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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

// Creates one SQLite file from the shipped schema; a half-made file is removed.
bool createDatabaseFile(const QString &path, db::schema::Target target, QString *error,
                        const std::function<bool(QSqlDatabase &, QString *)> &fill = {})
{
    // The program's data is for the program's user only: the file is made
    // private while still empty, and SQLite keeps that mode for its journals.
    QFile::remove(path);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            *error = file.errorString();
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
    return {core::Result::failedAs(what + QLatin1Char('\n') + path
                                   + (detail.isEmpty() ? QString() : QStringLiteral("\n\n") + detail)),
            false,
            {},
            {}};
}

Setup existing(const QStringList &made = {})
{
    return {core::Result::done(), false, {}, made};
}

Setup created(const QString &password)
{
    return {core::Result::done(), true, password, {}};
}

// What a program folder holds besides its settings file and main database:
// the media folders (every one made the user's alone), the print database
// and the catalogue. Each that is missing is made, and named in *made; on a
// first start every database is made afresh. Empty when all is there.
std::optional<Setup> makeParts(const QDir &dir, bool firstStart, QStringList *made)
{
    for (const QString &media : mediaFolders()) {
        const bool missing = !dir.exists(media);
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
        if (!firstStart && QFile::exists(path))
            continue;
        QString error;
        if (!createDatabaseFile(path, target, &error))
            return failure(what, path, error);
        made->append(name);
    }
    return std::nullopt;
}

}  // namespace

Setup prepareEmptyDatabase(QSqlDatabase &database)
{
    if (!database.tables().isEmpty())
        return existing();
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
    const QDir dir(folder);
    const QString settingsFile = dir.filePath(platform::SettingsFileName);
    const bool firstStart = !QFile::exists(settingsFile);
    // Folders made before under a looser umask become the user's alone.
    if (!platform::makePrivateFolder(folder) && firstStart)
        return failure(QStringLiteral("Program klasörü oluşturulamadı:"), folder, {});
    QStringList made;
    if (const std::optional<Setup> failed = makeParts(dir, firstStart, &made))
        return *failed;
    QString error;
    QString failedFile;
    if (!firstStart) {
        // A folder made by an earlier version gets what was shipped since;
        // one that cannot take it still opens, and the card print says
        // what is missing.
        putShippedFiles(dir, &failedFile, &error);
        return existing(made);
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

    using namespace settings;
    ayarmodul::WriteSetting(section::Ayar, key::Engine, QStringLiteral("1"), settingsFile);
    // Named inside the folder: a copy of the folder uses its own database.
    ayarmodul::WriteSetting(section::Ayar, key::DatabaseFile, mainDatabaseName(), settingsFile);
    if (ayarmodul::ReadSetting(section::Ayar, key::DatabaseFile, settingsFile) != mainDatabaseName())
        return failure(QStringLiteral("Ayar dosyası yazılamadı:"), settingsFile, {});
    return created(password);
}

}  // namespace programsetup
