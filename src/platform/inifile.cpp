#include "platform/inifile.h"

#include "platform/codepage1254.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <optional>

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

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = cp1254::decode(file.readAll());
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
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

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

QString IniFile::value(const QString &section, const QString &key) const
{
    const QStringList lines = readLines(m_path);
    const Location loc = locate(lines, section, key);
    if (loc.keyLine < 0)
        return {};
    const QString &line = lines[loc.keyLine];
    return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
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
    // since the file holds enciphered secrets.
    const bool isNew = !QFile::exists(m_path);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (isNew && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    file.write(cp1254::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    return file.commit();
}

}  // namespace platform
