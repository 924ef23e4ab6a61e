/*
 * Copies the installation's files into a backup folder, and the main database before bulk
 * deletions. run() settles every refusal first, then copies the items of plan() one by one through
 * copyItem(); an item that fails does not stop the rest. SQLite copies and server dumps are both
 * made through writeWith(), whose lambda fills the file it is given and checks it. Helpers pass
 * errors as texts, empty for success, and the callers turn them into a core::Result. BackupFolder
 * carries the record of written files from one backup to the next, which is how a later backup
 * knows its own folder.
 */
#include "core/backup.h"

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "core/db/sqlitefile.h"
#include "platform/programfolder.h"
#include "platform/shopfiles.h"
#include "platform/singleinstance.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/turkishtext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>

#include <optional>

namespace backup {

namespace {

// Copies carry customer and settings data, so nobody but the owner may read them; copyItem() adds
// the right to execute for programs.
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Thirty minutes, 1,800,000 ms; a dump still running after that is killed and counts as failed.
constexpr int kDumpTimeoutMs = 30 * 60 * 1000;
// The closing remark pg_dump writes into a plain text dump. A dump without it was cut off.
const QString kDumpComplete = QStringLiteral("-- PostgreSQL database dump complete");

// The lead of every message of a backup, with a blank line below it.
const QString kNotFinished = QStringLiteral("Yedekleme tamamlanamadı.\n");

// The failure text has source and target on two lines, and the detail on a third only when it is
// not blank.
core::Result notCopied(const QString &source, const QString &target, const QString &detail)
{
    const QString lead = QStringLiteral("Yedeklenemedi: %1\nHedef: %2").arg(source, target);
    return core::Result::failedAs(detail.trimmed().isEmpty() ? lead : lead + QLatin1Char('\n') + detail.trimmed());
}

// No value means the names could not be read, which is kept apart from 0, a database without
// tables.
std::optional<qsizetype> tableCount(const QSqlDatabase &database, QString *error = nullptr)
{
    const std::optional<QStringList> names = db::tableNames(database, error);
    return names ? std::optional(names->size()) : std::nullopt;
}

// Returns why the copy cannot be used, empty when it can. Opening comes first, then soundness,
// then the table count, as each test needs the one before.
QString checkSqliteCopy(const QString &path, qsizetype expectedTables)
{
    db::SqliteFile copy(path);
    if (!copy.isOpen())
        return QStringLiteral("Kopya açılamadı: ") + core::readableReason(copy.error(), QStringLiteral("veritabanı hatası."));
    if (!copy.isSound())
        return QStringLiteral("Kopya bozuk.");
    // A count that cannot be read has no value and so differs from every number: it fails here
    // too.
    if (tableCount(copy.database()) != expectedTables)
        return QStringLiteral("Kopyadaki tablo sayısı tutmuyor.");
    return {};
}

// One of the program's own files into the backup.
core::Result copyFile(const QString &source, const QString &target, QFileDevice::Permissions permissions)
{
    using namespace platform::shopfiles;
    const Checked from = toCopyOwn(source);
    const Checked to = toWrite(target);
    // The source's refusal is told before the target's, and the paths are used only when both
    // passed.
    QString error = !from ? from.refusal() : !to ? to.refusal() : QString();
    if (error.isEmpty())
        error = platform::shopfiles::copyFile(from.path(), to.path(), permissions);
    return error.isEmpty() ? core::Result::done() : notCopied(source, target, error);
}

// Secrets written in the clear, or under the program's fixed key, are
// enciphered anew under the installation's key, which stays behind, before
// the settings file leaves the machine: reading them does it.
void encipherClearSecrets()
{
    using namespace settings::key;
    // The values read are dropped, as only the rewriting matters. A secret that cannot be opened
    // stays stored as it is and does not hold up the backup.
    for (const QString &name : {ServerPassword, SmsPassword, MailPassword})
        ayarmodul::ReadSecret(settings::section::Ayar, name);
}

// Host and database as "host/name", for messages and the plan only; no connection is made from it.
QString serverName()
{
    return ayarmodul::ReadProgramSetting(settings::key::ServerHost) + QLatin1Char('/')
           + ayarmodul::ReadProgramSetting(settings::key::ServerDatabase);
}

std::optional<qsizetype> serverTableCount()
{
    // An open connection to a SQLite file gives no value either, so its tables are never compared
    // with those of a server dump.
    if (!connection::EnsureOpen() || !db::Dialect::of(connection::Db()).isServer())
        return std::nullopt;
    return tableCount(connection::Db());
}

// The dump as pg_dump wrote it: it is ours, read in its folder before it
// takes the target's place.
QString checkDump(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("Döküm okunamadı.");
    int tables = 0;
    bool complete = false;
    // Read line by line, as a dump may be far larger than what should be held in memory.
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1String("CREATE TABLE ")))
            ++tables;
        // Stays true once seen, because pg_dump writes further lines after its closing remark.
        complete = complete || line == kDumpComplete;
    }
    if (!complete)
        return QStringLiteral("Döküm yarım kaldı.");
    // Counted on the live server only after the dump proved complete. With 12 tables there, 12
    // lines must have begun with CREATE TABLE; 11 or 13 reject the dump.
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
    // The arguments go to the process as a list, without a shell, so spaces in a path or name need
    // no quoting. --no-password makes pg_dump fail instead of waiting for a prompt that nobody
    // could answer.
    QStringList arguments{QStringLiteral("--host=") + ayarmodul::ReadProgramSetting(ServerHost),
                          QStringLiteral("--dbname=") + ayarmodul::ReadProgramSetting(ServerDatabase),
                          QStringLiteral("--file=") + file, QStringLiteral("--no-password")};
    const QString port = ayarmodul::ReadProgramSetting(ServerPort);
    // With no port stored the option is left out and pg_dump uses its own default.
    if (!port.isEmpty())
        arguments << QStringLiteral("--port=") + port;
    // An empty or non-numeric setting reads as 0, a login without user name. dumpEnvironment()
    // makes the same test, and the two must agree, or a user would be sent without the password.
    if (ayarmodul::ReadProgramSetting(ServerLoginKind).toInt() != 0)
        arguments << QStringLiteral("--username=") + ayarmodul::ReadProgramSetting(ServerUser);
    return arguments;
}

// The password reaches pg_dump only through its own environment.
QProcessEnvironment dumpEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A password inherited from the user's own environment must not stand in for the one in the
    // settings. The timeout below is in seconds and limits the connecting, not the dump.
    environment.remove(QStringLiteral("PGPASSWORD"));
    environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QStringLiteral("10"));
    if (ayarmodul::ReadProgramSetting(settings::key::ServerLoginKind).toInt() != 0) {
        const QString password = ayarmodul::ReadSecret(settings::section::Ayar, settings::key::ServerPassword);
        if (!password.isEmpty())
            environment.insert(QStringLiteral("PGPASSWORD"), password);
    }
    return environment;
}

// Blocks the calling thread until pg_dump ends or its time is up. Returns the reason of a failure,
// empty on success; whether the dump is whole is left to checkDump().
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
        // After the kill it waits again, so that the process has ended before its QProcess object
        // goes and the unfinished file is dealt with.
        process.kill();
        process.waitForFinished();
        return QStringLiteral("pg_dump zamanında bitmedi.");
    }
    // The exit code means something only after a normal exit, so a crash is tested first. What
    // pg_dump wrote to its error channel becomes the message.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("pg_dump hata verdi:\n") + QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

// A server database "dukkan" gives "dukkan.sql"; a SQLite file keeps its own name. An empty SQLite
// path gives an empty name, which plan() turns into an empty target.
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
        // The item's source is not passed on: for the main database it is a text for the user, and
        // the settings decide what is copied.
        return copyMainDatabase(item.target);
    case Item::Kind::File:
        // The program and its sheet reader must be able to start from a restored backup, hence the
        // right to execute.
        return copyFile(item.source, item.target, kOwnerOnly | QFileDevice::ExeOwner);
    case Item::Kind::SettingsFile:
        // Must come before the copy, or secrets in the clear would travel with the settings file.
        encipherClearSecrets();
        return copyFile(item.source, item.target, kOwnerOnly);
    }
    return core::Result::done();
}

// The backup's folder on the chosen place, and the record it keeps there of
// the files it wrote. A folder that is there already is written into only
// when nothing runs from it and it holds nothing but what an earlier backup
// wrote, as it wrote it: a program folder on a flash disk by the backup's
// name, or a restored backup a till now runs from, is never written over.
class BackupFolder {
public:
    explicit BackupFolder(QString path) : m_path(std::move(path)) {}

    // Why the backup may not write into the folder; empty when it may.
    QString refusal()
    {
        using namespace platform::shopfiles;
        const QFileInfo folder(m_path);
        // exists() follows links and is false for a link to nothing, so the link itself is asked
        // about as well; otherwise it would pass for a free name.
        if (!folder.exists() && !folder.isSymLink())
            return {};
        if (!folder.isDir())
            return notOurs(QStringLiteral("bu adda bir dosya var, klasör değil"));
        if (platform::SingleInstance::runsIn(m_path))
            return QStringLiteral("Yedek bu klasöre yazılamaz:\n%1\n\nBu klasörden şu anda bir program çalışıyor: "
                                  "yedek onun dosyalarının üzerine yazılırdı. Başka bir yer seçin.")
                .arg(QDir::toNativeSeparators(m_path));
        // Fills m_written, which the loop below compares with and wrote() later adds to. Without a
        // readable record it stays empty, and any file found in the folder then refuses the
        // backup.
        readRecord();
        const QDir dir(m_path);
        // Hidden and system entries are listed too, so that a folder holding only such files does
        // not pass for an empty one.
        for (const QFileInfo &entry :
             dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString name = entry.fileName();
            // The record does not list itself, so it is passed over, but only as a plain file: a
            // link or folder of that name is treated as foreign.
            if (name == kRecordName && !entry.isSymLink() && entry.isFile())
                continue;
            const auto written = m_written.constFind(name);
            const Checked seen = toRead(entry.filePath());
            // A link, a folder or a file the gate refuses gets no identity, and so can never match
            // the record.
            const std::optional<Identity> now =
                entry.isSymLink() || !entry.isFile() || !seen ? std::nullopt : identityOf(seen.path());
            // The name must be in the record and the identity unchanged. A settings file edited
            // inside the backup folder since the last backup, for example, refuses the whole
            // folder. The test against cend() has to stand before the dereference.
            if (written == m_written.cend() || !now || *now != *written)
                return notOurs(QStringLiteral("%1 dosyası bir yedekte yazılmadı ya da yedekten sonra değişti")
                                   .arg(name));
        }
        return {};
    }

    // Notes the file the backup has just written at `target`.
    void wrote(const QString &target)
    {
        using namespace platform::shopfiles;
        const Checked seen = toRead(target);
        const std::optional<Identity> now = seen ? identityOf(seen.path()) : std::nullopt;
        // Left out of the record, the file would not be recognised by the next backup.
        if (!now)
            return;
        // Replaces the entry an earlier backup left under this name; the entries of files not
        // rewritten this time stay.
        m_written.insert(QFileInfo(target).fileName(), *now);
        // The record is written whole after each file, not once at the end, so that a backup
        // broken off halfway still knows the files it left behind.
        const Checked record = toWrite(QDir(m_path).filePath(kRecordName));
        // Only a warning, since the file itself was copied and the backup still counts.
        if (!record || !writeFile(record.path(), identitiesText(m_written), kOwnerOnly).isEmpty())
            qWarning("Yedeğin kaydı yazılamadı: %s", qPrintable(QDir(m_path).filePath(kRecordName)));
    }

private:
    // The record's name in the backup's folder.
    static inline const QString kRecordName = QStringLiteral(".yedek");

    QString notOurs(const QString &why) const
    {
        return QStringLiteral("Yedek bu klasöre yazılamaz:\n%1\n\nKlasör bu programın bir yedeği değil (%2): "
                              "başka bir programın klasörü olabilir, dosyalarının üzerine yazılmaz. Klasörü "
                              "başka bir yere taşıyın ya da başka bir yer seçin.")
            .arg(QDir::toNativeSeparators(m_path), why);
    }

    void readRecord()
    {
        using namespace platform::shopfiles;
        // At most 1,048,576 bytes are asked for, as the folder may hold a file of this name from
        // anywhere.
        constexpr qint64 kLargest = 1024 * 1024;
        const Checked record = toRead(QDir(m_path).filePath(kRecordName));
        const std::optional<QByteArray> text = record ? readFile(record.path(), kLargest) : std::nullopt;
        if (text)
            m_written = identitiesFrom(*text);
    }

    QString m_path;
    // File name within the folder, without path, to the identity the file had right after it was
    // written.
    QHash<QString, platform::shopfiles::Identity> m_written;
};

}  // namespace

core::Result copySqlite(const QString &source, const QString &target, const platform::shopfiles::Place &place)
{
    // Opening a missing file would create an empty database.
    if (!QFileInfo(source).isFile())
        return notCopied(source, target, QStringLiteral("Veritabanı dosyası bulunamadı."));
    const platform::shopfiles::Checked to = platform::shopfiles::toWrite(target, place);
    if (!to)
        return core::Result::refused(to.refusal());
    // The lambda gets the name of the file to fill and returns why it failed; an empty text lets
    // the copy take the target's place.
    const QString error = platform::shopfiles::writeWith(
        to.path(),
        [&source](const QString &copy) {
            QString why;
            std::optional<qsizetype> tables;
            {
                // The inner block closes the live database before the copy is checked. The tables
                // are counted ahead of the copying, and a failed count skips it.
                db::SqliteFile live(source);
                if (!live.isOpen()) {
                    why = live.error();
                } else {
                    tables = tableCount(live.database(), &why);
                    if (tables)
                        why = live.copyTo(copy);
                }
            }
            if (!why.isEmpty())
                return core::readableReason(why, QStringLiteral("Veritabanı okunamadı."));
            return checkSqliteCopy(copy, *tables);
        },
        kOwnerOnly);
    return error.isEmpty() ? core::Result::done() : notCopied(source, target, error);
}

// Does for the server what copySqlite() does for a file: the gate first, then writing and checking
// within writeWith().
core::Result dumpServer(const QString &target, const platform::shopfiles::Place &place)
{
    const QString source = serverName();
    if (target.isEmpty())
        return notCopied(source, target, QStringLiteral("Yedek dosyasının adı geçersiz."));
    const platform::shopfiles::Checked to = platform::shopfiles::toWrite(target, place);
    if (!to)
        return core::Result::refused(to.refusal());
    const QString error = platform::shopfiles::writeWith(
        to.path(),
        [](const QString &dump) {
            // The dump is checked only when pg_dump reported success; otherwise its own message is
            // the more useful one.
            const QString failed = runDump(dump);
            return failed.isEmpty() ? checkDump(dump) : failed;
        },
        kOwnerOnly);
    return error.isEmpty() ? core::Result::done() : notCopied(source, target, error);
}

core::Result copyMainDatabase(const QString &target, const platform::shopfiles::Place &place)
{
    if (connection::ServerEngineChosen())
        return dumpServer(target, place);
    return copySqlite(connection::DatabaseFilePath(), target, place);
}

core::Result copyBeforeDeletion(const QDateTime &moment)
{
    const QString target = deletionCopyPath(moment);
    // The gate is told the bare name of this one file, in place of the default for targets the
    // user chose, because the copy goes into the program folder.
    return copyMainDatabase(target, platform::shopfiles::Place::ownFile(QFileInfo(target).fileName()));
}

QString deletionCopyPath(const QDateTime &moment)
{
    const QString suffix = connection::ServerEngineChosen() ? QStringLiteral(".sql") : QStringLiteral(".ocx");
    // For 5 March 2024, 14:07:09, the name is zelto05032024140709.ocx, or .sql with the server.
    return platform::programFolder().filePath(QStringLiteral("zelto") + moment.toString(QStringLiteral("ddMMyyyyHHmmss"))
                                              + suffix);
}

// Only names sources and targets; nothing is checked or copied here. An empty target marks an item
// without a usable file name, which run() reports as failed.
QList<Item> plan(const QString &location)
{
    const QString folder = QDir(location).filePath(FolderName);
    const QDir program = platform::programFolder();
    const QString programFile = QCoreApplication::applicationFilePath();
    const QString reader = spreadsheet::readerProgram();
    const QString mainName = mainDatabaseCopyName();
    const QString mainSource = connection::ServerEngineChosen()
                                   ? serverName()
                                   : connection::DatabaseFilePath();
    return {
        {Item::Kind::Database, program.filePath(platform::PrintDatabaseFileName),
         QDir(folder).filePath(platform::PrintDatabaseFileName)},
        {Item::Kind::File, programFile, QDir(folder).filePath(QFileInfo(programFile).fileName())},
        // The program's sheet reader, which it starts from beside itself.
        {Item::Kind::File, reader.isEmpty() ? spreadsheet::kReaderName : reader,
         QDir(folder).filePath(spreadsheet::kReaderName)},
        {Item::Kind::SettingsFile, ayarmodul::SettingsFile(), QDir(folder).filePath(platform::SettingsFileName)},
        // The server's database name comes from the settings: keep it inside the folder.
        {Item::Kind::MainDatabase, mainSource, mainName.isEmpty() ? QString() : platform::pathInside(folder, mainName)},
    };
}

std::optional<QString> spaceProblem(qint64 needed, qint64 available)
{
    // An exact fit is enough. Needing 5,242,880 bytes with 1,048,576 free reports 5 MB needed and
    // 1 MB free, to one decimal.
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
    // Built ahead because it serves twice: for a place missing at the start, and for a drive taken
    // out while copying.
    const QString missing =
        QStringLiteral("Yedek yeri bulunamadı: %1\nFlash bellek ya da disk takılı değil veya çıkarılmış.").arg(location);
    if (!QFileInfo(location).isDir())
        return core::Result::refused(kNotFinished + QLatin1Char('\n') + missing);
    const QString folder = QDir(location).filePath(FolderName);
    // A backup into the program folder (one that runs from a restored
    // backup) would put the copies over the live files.
    const QList<Item> items = plan(location);
    // The same object must serve refusal() and wrote(): the first loads the old record that the
    // second extends.
    BackupFolder written(folder);
    QString refused = platform::shopfiles::folderRefusal(folder);
    if (refused.isEmpty())
        refused = written.refusal();
    // Every target is asked before the first copy, so one refused target stops the backup with
    // nothing written. The first refusal found is the one told.
    for (const Item &item : items) {
        if (refused.isEmpty())
            refused = platform::shopfiles::toWrite(item.target).refusal();
    }
    if (!refused.isEmpty())
        return core::Result::refused(kNotFinished + QLatin1Char('\n') + refused);
    // The folder is made only now, so a refused backup leaves no empty folder behind.
    if (!platform::makePrivateFolder(folder))
        return core::Result::failedAs(kNotFinished + QStringLiteral("\nYedek klasörü oluşturulamadı: ") + folder
                                      + QStringLiteral("\nSürücü salt okunur ya da yazma izni yok."));
    // The size of a server dump is unknown beforehand and counts as 0. A missing source file also
    // counts as 0 and fails later, when it is copied.
    const auto sizeOf = [](const Item &item) {
        return item.kind == Item::Kind::MainDatabase && connection::ServerEngineChosen() ? 0
                                                                                         : QFileInfo(item.source).size();
    };
    qint64 needed = 0;
    for (const Item &item : items)
        needed += sizeOf(item);
    // Asked of the folder, which exists by now, so the answer is for the volume it really lies on.
    if (const auto problem = spaceProblem(needed, QStorageInfo(folder).bytesAvailable()))
        return core::Result::refused(kNotFinished + QLatin1Char('\n') + *problem);

    QStringList failures;
    for (const Item &item : items) {
        if (progress)
            progress(item);
        const core::Result copied =
            item.target.isEmpty() ? notCopied(item.source, folder, QStringLiteral("Yedek dosyasının adı geçersiz."))
                                  : copyItem(item);
        if (copied.ok()) {
            // Noted at once, before the next item can fail.
            written.wrote(item.target);
            continue;
        }
        // The platform's words for a drive taken out or filled up are not the user's.
        if (!QFileInfo(folder).isDir())
            failures << missing;
        else
            failures << spaceProblem(sizeOf(item), QStorageInfo(folder).bytesAvailable()).value_or(copied.message());
    }
    // A drive taken out after the first of the five items makes the other four fail with the same
    // text, which is shown once.
    failures.removeDuplicates();
    if (!failures.isEmpty())
        return core::Result::failedAs(kNotFinished + QLatin1Char('\n') + failures.join(QStringLiteral("\n\n")));
    return core::Result::done();
}

}  // namespace backup
