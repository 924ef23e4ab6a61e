#include "platform/report/templatestore.h"

#include "platform/programfolder.h"

#include <QDir>
#include <QFile>

namespace report::templates {

namespace {
const QString kShipped = QStringLiteral(":/templates");

QString userFolder()
{
    return platform::programFolder().filePath(platform::TemplatesFolderName);
}
}  // namespace

bool isPlainName(const QString &fileName)
{
    return !fileName.trimmed().isEmpty() && !fileName.contains(QLatin1Char('/'))
           && !fileName.contains(QLatin1Char('\\')) && !fileName.contains(QLatin1Char(':'))
           && fileName != QLatin1String(".") && fileName != QLatin1String("..");
}

QString userPath(const QString &fileName)
{
    if (!isPlainName(fileName))
        return QString();
    return platform::pathInside(userFolder(), fileName);
}

std::optional<QString> read(const QString &fileName, QString *error)
{
    if (!isPlainName(fileName)) {
        *error = QStringLiteral("Şablon adı klasör içeremez: %1").arg(fileName);
        return std::nullopt;
    }
    for (const QString &path : {userPath(fileName), kShipped + QLatin1Char('/') + fileName}) {
        QFile file(path);
        if (!path.isEmpty() && file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
    }
    *error = QStringLiteral("Şablon bulunamadı: %1").arg(fileName);
    return std::nullopt;
}

QStringList names()
{
    // Report-engine templates only: the rich-text ones are read as documents.
    QStringList all = QDir(kShipped).entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    for (const QString &name : QDir(userFolder()).entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        if (!all.contains(name))
            all.append(name);
    }
    all.sort();
    return all;
}

}  // namespace report::templates
