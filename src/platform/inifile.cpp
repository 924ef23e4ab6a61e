#include "platform/inifile.h"

#include "platform/codepage1254.h"
#include "platform/shopfiles.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringList>

#include <optional>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace platform {

namespace {

QString foldName(const QString &name)
{
    QString folded = name.trimmed();
    for (QChar &ch : folded) {
        const char16_t u = ch.unicode();
        if (u == u'I' || u == 0x0130 || u == 0x0131)
            ch = QLatin1Char('i');
    }
    return folded.toLower();
}

constexpr qint64 kLargestSettingsFile = 4 * 1024 * 1024;

// Through the gate: a settings file that is a folder, a pipe or another name
// of a database the program holds open reads as empty.
std::optional<shopfiles::CheckedPath> gated(const QString &path)
{
    const shopfiles::Checked file = shopfiles::toCopyOwn(path);
    return file ? std::optional<shopfiles::CheckedPath>(file.path()) : std::nullopt;
}

QByteArray readBytes(const std::optional<shopfiles::CheckedPath> &file)
{
    return file ? shopfiles::readFile(*file, kLargestSettingsFile).value_or(QByteArray()) : QByteArray();
}

QByteArray readBytes(const QString &path)
{
    return readBytes(gated(path));
}

QStringList linesOf(const QByteArray &bytes)
{
    QString text = cp1254::decode(bytes);
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList readLines(const QString &path)
{
    return linesOf(readBytes(path));
}

std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1);
}

struct Location {
    qsizetype header = -1;   // line of "[section]"
    qsizetype end = 0;       // first line after the section's last key line
    qsizetype keyLine = -1;  // line of the key, -1 when absent
};

Location locate(const QStringList &lines, const QString &section, const QString &key)
{
    Location loc;
    const QString wantedSection = foldName(section);
    const QString wantedKey = foldName(key);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            if (loc.header >= 0)
                break;
            if (foldName(*name) == wantedSection) {
                loc.header = i;
                loc.end = i + 1;
            }
            continue;
        }
        if (loc.header < 0)
            continue;
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        loc.end = i + 1;
        if (loc.keyLine < 0 && foldName(lines[i].left(eq)) == wantedKey)
            loc.keyLine = i;
    }
    return loc;
}

QString lookupName(const QString &section, const QString &key)
{
    return foldName(section) + QLatin1Char('\n') + foldName(key);
}

// Every value of a file's text under its folded section and key names, as
// locate() finds them: the first section of a name, its first key of a name.
QHash<QString, QString> valuesOf(const QStringList &lines)
{
    QHash<QString, QString> values;
    QSet<QString> sections;
    std::optional<QString> section;  // none before the first header and in a repeated section
    for (const QString &line : lines) {
        if (const auto name = sectionName(line)) {
            const QString folded = foldName(*name);
            section = sections.contains(folded) ? std::nullopt : std::optional<QString>(folded);
            sections.insert(folded);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!section || eq < 0)
            continue;
        const QString name = *section + QLatin1Char('\n') + foldName(line.left(eq));
        if (!values.contains(name))
            values.insert(name, line.mid(eq + 1).trimmed());
    }
    return values;
}

// What the file system says of a file: a file whose stamp is the one it had
// when it was read holds the bytes it held then. Where the system tells
// nothing of it, the bytes are read and compared every time.
struct FileStamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileStamp &) const = default;

    static std::optional<FileStamp> of(const QString &path)
    {
#ifdef Q_OS_UNIX
        struct stat status;
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return std::nullopt;
        const auto ns = [](const timespec &at) { return qint64(at.tv_sec) * 1000000000 + at.tv_nsec; };
        return FileStamp{qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size), ns(status.st_mtim),
                         ns(status.st_ctim)};
#else
        Q_UNUSED(path);
        return std::nullopt;
#endif
    }
};

// A file written this shortly before it was read may be written again within
// the same tick of the file system's clock, the same size, its stamp
// unchanged: its bytes are compared until it is older.
constexpr qint64 kUnsettledNs = 2000000000;

// The values of the files read last, by path: a file is looked at at every
// look-up, so that a change by hand or by another program is seen at once,
// but its bytes are read again only when its stamp changed, and taken apart
// again only when they changed. A sale looks up a few settings; reading
// the file costs more than asking for its stamp.
class ReadFiles {
public:
    static ReadFiles &instance()
    {
        static ReadFiles files;
        return files;
    }

    QString value(const QString &path, const QString &section, const QString &key)
    {
        const std::optional<FileStamp> stamp = FileStamp::of(path);
        const QString name = lookupName(section, key);
        const QMutexLocker lock(&m_mutex);
        auto found = m_files.find(path);
        const bool sameFile = stamp && found != m_files.end() && found->stamp == *stamp;
        if (sameFile && found->settled)
            return found->values.value(name);
        // The file the gate passed, its stamp unchanged, is the same file:
        // its bytes are compared without asking the gate again.
        const std::optional<shopfiles::CheckedPath> file = sameFile ? found->gated : gated(path);
        const QByteArray bytes = readBytes(file);
        if (found == m_files.end() || found->bytes != bytes) {
            if (m_files.size() >= kMostFiles)
                m_files.clear();
            found = m_files.insert(path, File{bytes, valuesOf(linesOf(bytes))});
        }
        found->gated = stamp ? file : std::nullopt;
        found->stamp = stamp.value_or(FileStamp{});
        found->settled =
            stamp && QDateTime::currentMSecsSinceEpoch() * 1000000 - stamp->modifiedNs > kUnsettledNs;
        return found->values.value(name);
    }

private:
    struct File {
        QByteArray bytes;
        QHash<QString, QString> values;
        FileStamp stamp{};
        bool settled = false;  // its stamp alone tells whether it changed
        std::optional<shopfiles::CheckedPath> gated{};  // as the gate passed it at that stamp
    };
    static constexpr qsizetype kMostFiles = 8;

    QMutex m_mutex;
    QHash<QString, File> m_files;
};

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::value(const QString &section, const QString &key) const
{
    return ReadFiles::instance().value(m_path, section, key);
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // A line break inside a value would split it into two lines of the file.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));

    QStringList lines = readLines(m_path);
    const Location loc = locate(lines, section, key);
    if (loc.keyLine >= 0) {
        const QString &old = lines[loc.keyLine];
        lines[loc.keyLine] = old.left(old.indexOf(QLatin1Char('='))) + QLatin1Char('=') + flat;
    } else {
        const QString entry = key.trimmed() + QLatin1Char('=') + flat;
        if (loc.header >= 0) {
            lines.insert(loc.end, entry);
        } else {
            lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
            lines.append(entry);
        }
    }

    // An existing file keeps its permissions; a new one is the owner's only,
    // since the file holds enciphered secrets. A link at the name may lead
    // to a settings file kept outside the program folder, never to another
    // file in it.
    const shopfiles::Owned file = shopfiles::ownFile(m_path, shopfiles::OwnLink::OutsideFolder);
    if (!file) {
        qWarning("%s", qPrintable(file.refusal()));
        return false;
    }
    return shopfiles::writeOwn(file.file(),
                               cp1254::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        .isEmpty();
}

}  // namespace platform
