#include "core/backup.h"

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "core/db/sqlitefile.h"
#include "platform/programfolder.h"
#include "platform/shopfiles.h"
#include "platform/turkishtext.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUuid>

#include <optional>

namespace backup {

namespace {

constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr int kDumpTimeoutMs = 30 * 60 * 1000;
const QString kDumpComplete = QStringLiteral("-- PostgreSQL database dump complete");

// The lead of every message of a backup, with a blank line below it.
const QString kNotFinished = QStringLiteral("Yedekleme tamamlanamadı.\n");

core::Result notCopied(const QString &source, const QString &target, const QString &detail)
{
    const QString lead = QStringLiteral("Yedeklenemedi: %1\nHedef: %2").arg(source, target);
    return core::Result::failedAs(detail.trimmed().isEmpty() ? lead : lead + QLatin1Char('\n') + detail.trimmed());
}

std::optional<qsizetype> tableCount(const QSqlDatabase &database, QString *error = nullptr)
{
    const std::optional<QStringList> names = db::tableNames(database, error);
    return names ? std::optional(names->size()) : std::nullopt;
}

// An empty file readable by the owner only, so no byte of a copy is ever
// readable by others.
bool createPrivateFile(const QString &path, QString *error)
{
    QFile::remove(path);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kOwnerOnly)) {
        *error = file.errorString();
        return false;
    }
    return true;
}

// Puts a checked copy in place of an older one in one step, unless the
// target is one of the shop's own files.
bool replaceFile(const QString &from, const QString &to, QString *error)
{
    *error = platform::shopfiles::replaceWith(from, to);
    return error->isEmpty();
}

// Beside the file the target reaches, links followed: the copy is renamed
// onto it.
QString partialPath(const QString &target)
{
    return platform::shopfiles::resolved(target) + QStringLiteral(".part");
}

QString targetRefusal(const QString &target)
{
    return platform::shopfiles::refusal(target, platform::shopfiles::Use::Write);
}

QString checkSqliteCopy(const QString &path, qsizetype expectedTables)
{
    db::SqliteFile copy(path);
    if (!copy.isOpen())
        return QStringLiteral("Kopya açılamadı: ") + copy.error();
    if (!copy.isSound())
        return QStringLiteral("Kopya bozuk.");
    if (tableCount(copy.database()) != expectedTables)
        return QStringLiteral("Kopyadaki tablo sayısı tutmuyor.");
    return {};
}

QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

QString copyBytes(const QString &source, const QString &partial, const std::function<bool()> &stopped)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QFile out(partial);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return out.errorString();
    while (!in.atEnd()) {
        if (stopped && stopped())
            return QStringLiteral("Kopyalama yarıda bırakıldı.");
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            return in.errorString();
        if (out.write(chunk) != chunk.size())
            return out.errorString();
    }
    if (!out.flush())
        return out.errorString();
    return {};
}

}  // namespace

QString copyChecked(const QString &source, const QString &target, QFileDevice::Permissions permissions,
                    const std::function<bool()> &stopped)
{
    if (!QFileInfo(source).isFile())
        return QStringLiteral("Dosya bulunamadı.");
    if (const QString refused = targetRefusal(target); !refused.isEmpty())
        return refused;
    const QString partial = partialPath(target);
    QString error;
    if (!createPrivateFile(partial, &error))
        return error;
    error = copyBytes(source, partial, stopped);
    if (error.isEmpty() && sha256Of(partial) != sha256Of(source))
        error = QStringLiteral("Kopya kaynakla aynı değil.");
    if (error.isEmpty() && !QFile::setPermissions(partial, permissions))
        error = QStringLiteral("Dosya izinleri ayarlanamadı.");
    if (error.isEmpty() && replaceFile(partial, target, &error))
        return {};
    QFile::remove(partial);
    return error.isEmpty() ? QStringLiteral("Dosya yerine konamadı.") : error;
}

namespace {

core::Result copyFile(const QString &source, const QString &target, QFileDevice::Permissions permissions)
{
    const QString error = copyChecked(source, target, permissions);
    return error.isEmpty() ? core::Result::done() : notCopied(source, target, error);
}

// Secrets written in the clear, or under the program's fixed key, are
// enciphered anew under the installation's key, which stays behind, before
// the settings file leaves the machine: reading them does it.
void encipherClearSecrets()
{
    using namespace settings::key;
    for (const QString &name : {ServerPassword, SmsPassword, MailPassword})
        ayarmodul::ReadSecret(settings::section::Ayar, name);
}

QString serverName()
{
    return ayarmodul::ReadProgramSetting(settings::key::ServerHost) + QLatin1Char('/')
           + ayarmodul::ReadProgramSetting(settings::key::ServerDatabase);
}

std::optional<qsizetype> serverTableCount()
{
    if (!connection::EnsureOpen() || !db::Dialect::of(connection::Db()).isServer())
        return std::nullopt;
    return tableCount(connection::Db());
}

QString checkDump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return file.errorString();
    int tables = 0;
    bool complete = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("CREATE TABLE ")))
            ++tables;
        complete = complete || line == kDumpComplete;
    }
    if (!complete)
        return QStringLiteral("Döküm yarım kaldı.");
    const std::optional<qsizetype> expected = serverTableCount();
    if (!expected)
        return QStringLiteral("Sunucudaki tablolar sayılamadı: ") + connection::LastOpenError();
    if (*expected != tables)
        return QStringLiteral("Dökümdeki tablo sayısı tutmuyor.");
    return {};
}

QStringList dumpArguments(const QString &file)
{
    using namespace settings::key;
    QStringList arguments{QStringLiteral("--host=") + ayarmodul::ReadProgramSetting(ServerHost),
                          QStringLiteral("--dbname=") + ayarmodul::ReadProgramSetting(ServerDatabase),
                          QStringLiteral("--file=") + file, QStringLiteral("--no-password")};
    const QString port = ayarmodul::ReadProgramSetting(ServerPort);
    if (!port.isEmpty())
        arguments << QStringLiteral("--port=") + port;
    if (ayarmodul::ReadProgramSetting(ServerLoginKind).toInt() != 0)
        arguments << QStringLiteral("--username=") + ayarmodul::ReadProgramSetting(ServerUser);
    return arguments;
}

// The password reaches pg_dump only through its own environment.
QProcessEnvironment dumpEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    if (ayarmodul::ReadProgramSetting(settings::key::ServerLoginKind).toInt() != 0) {
        const QString password = ayarmodul::ReadSecret(settings::section::Ayar, settings::key::ServerPassword);
        if (!password.isEmpty())
            environment.insert(QStringLiteral("PGPASSWORD"), password);
    }
    return environment;
}

QString runDump(const QString &partial)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (program.isEmpty())
        return QStringLiteral("pg_dump programı bulunamadı; sunucu veritabanı yedeklenemez. "
                              "PostgreSQL istemci araçlarını kurun.");
    QProcess process;
    process.setProgram(program);
    process.setArguments(dumpArguments(partial));
    process.setProcessEnvironment(dumpEnvironment());
    process.start();
    if (!process.waitForStarted())
        return process.errorString();
    if (!process.waitForFinished(kDumpTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return QStringLiteral("pg_dump zamanında bitmedi.");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("pg_dump hata verdi:\n") + QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

QString mainDatabaseCopyName()
{
    if (connection::ServerEngineChosen())
        return ayarmodul::ReadProgramSetting(settings::key::ServerDatabase) + QStringLiteral(".sql");
    return QFileInfo(connection::DatabaseFilePath()).fileName();
}

core::Result copyItem(const Item &item)
{
    switch (item.kind) {
    case Item::Kind::Database:
        return copySqlite(item.source, item.target);
    case Item::Kind::MainDatabase:
        return copyMainDatabase(item.target);
    case Item::Kind::File:
        return copyFile(item.source, item.target, kOwnerOnly | QFileDevice::ExeOwner);
    case Item::Kind::SettingsFile:
        encipherClearSecrets();
        return copyFile(item.source, item.target, kOwnerOnly);
    }
    return core::Result::done();
}

}  // namespace

core::Result copySqlite(const QString &source, const QString &target)
{
    // Opening a missing file would create an empty database.
    if (!QFileInfo(source).isFile())
        return notCopied(source, target, QStringLiteral("Veritabanı dosyası bulunamadı."));
    if (const QString refused = targetRefusal(target); !refused.isEmpty())
        return core::Result::refused(refused);
    const QString partial = partialPath(target);
    QString error;
    if (!createPrivateFile(partial, &error))
        return notCopied(source, target, error);
    std::optional<qsizetype> tables;
    {
        db::SqliteFile live(source);
        if (!live.isOpen()) {
            error = live.error();
        } else {
            tables = tableCount(live.database(), &error);
            if (tables)
                error = live.copyTo(partial);
        }
    }
    if (error.isEmpty())
        error = checkSqliteCopy(partial, *tables);
    if (error.isEmpty() && replaceFile(partial, target, &error))
        return core::Result::done();
    QFile::remove(partial);
    return notCopied(source, target, error);
}

core::Result dumpServer(const QString &target)
{
    const QString source = serverName();
    if (target.isEmpty())
        return notCopied(source, target, QStringLiteral("Yedek dosyasının adı geçersiz."));
    if (const QString refused = targetRefusal(target); !refused.isEmpty())
        return core::Result::refused(refused);
    const QString partial = partialPath(target);
    QString error;
    if (!createPrivateFile(partial, &error))
        return notCopied(source, target, error);
    error = runDump(partial);
    if (error.isEmpty())
        error = checkDump(partial);
    if (error.isEmpty() && replaceFile(partial, target, &error))
        return core::Result::done();
    QFile::remove(partial);
    return notCopied(source, target, error);
}

core::Result copyMainDatabase(const QString &target)
{
    if (connection::ServerEngineChosen())
        return dumpServer(target);
    return copySqlite(connection::DatabaseFilePath(), target);
}

QString deletionCopyPath(const QDateTime &moment)
{
    const QString suffix = connection::ServerEngineChosen() ? QStringLiteral(".sql") : QStringLiteral(".ocx");
    return platform::programFolder().filePath(QStringLiteral("zelto") + moment.toString(QStringLiteral("ddMMyyyyHHmmss"))
                                              + suffix);
}

QList<Item> plan(const QString &location)
{
    const QString folder = QDir(location).filePath(FolderName);
    const QDir program = platform::programFolder();
    const QString programFile = QCoreApplication::applicationFilePath();
    const QString mainName = mainDatabaseCopyName();
    const QString mainSource = connection::ServerEngineChosen()
                                   ? serverName()
                                   : connection::DatabaseFilePath();
    return {
        {Item::Kind::Database, program.filePath(platform::PrintDatabaseFileName),
         QDir(folder).filePath(platform::PrintDatabaseFileName)},
        {Item::Kind::File, programFile, QDir(folder).filePath(QFileInfo(programFile).fileName())},
        {Item::Kind::SettingsFile, ayarmodul::SettingsFile(), QDir(folder).filePath(platform::SettingsFileName)},
        // The server's database name comes from the settings: keep it inside the folder.
        {Item::Kind::MainDatabase, mainSource, mainName.isEmpty() ? QString() : platform::pathInside(folder, mainName)},
    };
}

std::optional<QString> spaceProblem(qint64 needed, qint64 available)
{
    if (needed <= available)
        return std::nullopt;
    const auto megabytes = [](qint64 bytes) {
        return trtext::formatNumber(double(bytes) / (1024.0 * 1024.0), QStringLiteral("#,##0.0"));
    };
    return QStringLiteral("Yedek yerinde yeterli boş alan yok: %1 MB gerekli, %2 MB boş.")
        .arg(megabytes(needed), megabytes(available));
}

core::Result run(const QString &location, const std::function<void(const Item &)> &progress)
{
    const QString missing =
        QStringLiteral("Yedek yeri bulunamadı: %1\nFlash bellek ya da disk takılı değil veya çıkarılmış.").arg(location);
    if (!QFileInfo(location).isDir())
        return core::Result::refused(kNotFinished + QLatin1Char('\n') + missing);
    const QString folder = QDir(location).filePath(FolderName);
    // A backup into the program folder (one that runs from a restored
    // backup) would put the copies over the live files.
    const QList<Item> items = plan(location);
    QString refused = platform::shopfiles::folderRefusal(folder);
    for (const Item &item : items) {
        if (refused.isEmpty())
            refused = targetRefusal(item.target);
    }
    if (!refused.isEmpty())
        return core::Result::refused(kNotFinished + QLatin1Char('\n') + refused);
    if (!platform::makePrivateFolder(folder))
        return core::Result::failedAs(kNotFinished + QStringLiteral("\nYedek klasörü oluşturulamadı: ") + folder
                                      + QStringLiteral("\nSürücü salt okunur ya da yazma izni yok."));
    const auto sizeOf = [](const Item &item) {
        return item.kind == Item::Kind::MainDatabase && connection::ServerEngineChosen() ? 0
                                                                                         : QFileInfo(item.source).size();
    };
    qint64 needed = 0;
    for (const Item &item : items)
        needed += sizeOf(item);
    if (const auto problem = spaceProblem(needed, QStorageInfo(folder).bytesAvailable()))
        return core::Result::refused(kNotFinished + QLatin1Char('\n') + *problem);

    QStringList failures;
    for (const Item &item : items) {
        if (progress)
            progress(item);
        const core::Result copied =
            item.target.isEmpty() ? notCopied(item.source, folder, QStringLiteral("Yedek dosyasının adı geçersiz."))
                                  : copyItem(item);
        if (copied.ok())
            continue;
        // The platform's words for a drive taken out or filled up are not the user's.
        if (!QFileInfo(folder).isDir())
            failures << missing;
        else
            failures << spaceProblem(sizeOf(item), QStorageInfo(folder).bytesAvailable()).value_or(copied.message());
    }
    failures.removeDuplicates();
    if (!failures.isEmpty())
        return core::Result::failedAs(kNotFinished + QLatin1Char('\n') + failures.join(QStringLiteral("\n\n")));
    return core::Result::done();
}

}  // namespace backup
