/*
 * Finds report templates by file name, taking the copy in the program folder before the one
 * shipped as a resource, lists their names and prepares a save. read() hands out the identity of
 * the program folder's file it has read, and toSave() takes that identity so that the save is
 * meant to replace this very file.
 */
#include "platform/report/templatestore.h"

#include "platform/programfolder.h"

#include <QDir>
#include <QFileInfo>

namespace report::templates {

namespace {
const QString kShipped = QStringLiteral(":/templates");
constexpr qint64 kLargestTemplate = 16 * 1024 * 1024;

QString userFolder()
{
    return platform::programFolder().filePath(platform::TemplatesFolderName);
}

QString userPath(const QString &fileName)
{
    return isPlainName(fileName) ? platform::pathInside(userFolder(), fileName) : QString();
}
}  // namespace

bool isPlainName(const QString &fileName)
{
    // The colon is refused as well, since on Windows it can name a drive, as in "C:a.fr3".
    return !fileName.trimmed().isEmpty() && !fileName.contains(QLatin1Char('/'))
           && !fileName.contains(QLatin1Char('\\')) && !fileName.contains(QLatin1Char(':'))
           && fileName != QLatin1String(".") && fileName != QLatin1String("..");
}

std::optional<QString> read(const QString &fileName, QString *error,
                            std::optional<platform::shopfiles::Identity> *userFile)
{
    using namespace platform::shopfiles;
    // Cleared first, so a failed read or a shipped template leaves no identity from an earlier
    // call.
    if (userFile)
        userFile->reset();
    if (!isPlainName(fileName)) {
        *error = QStringLiteral("Şablon adı klasör içeremez: %1").arg(fileName);
        return std::nullopt;
    }
    // The program folder's own copy, whatever it is, before the shipped one.
    const QFileInfo own(userPath(fileName));
    // exists() follows links and is false for a dangling one. isSymLink() makes that count as an
    // own copy too, so the shipped template does not silently take its place.
    const bool hasOwn = own.exists() || own.isSymLink();
    const Checked file = hasOwn ? toRead(own.filePath()) : shipped(kShipped + QLatin1Char('/') + fileName);
    if (!file) {
        *error = file.refusal();
        return std::nullopt;
    }
    QString why;
    const std::optional<QByteArray> bytes = readFile(file.path(), kLargestTemplate, &why);
    if (!bytes) {
        *error = hasOwn ? why : QStringLiteral("Şablon bulunamadı: %1").arg(fileName);
        return std::nullopt;
    }
    if (hasOwn && userFile)
        *userFile = identityOf(file.path());
    return QString::fromUtf8(*bytes);
}

platform::shopfiles::Checked toSave(const QString &fileName, const std::optional<platform::shopfiles::Identity> &loaded)
{
    using platform::shopfiles::Place;
    Place place = Place::ownFile(platform::TemplatesFolderName + QLatin1Char('/') + fileName);
    if (loaded)
        place = place.replacing(*loaded);
    return platform::shopfiles::toWrite(userPath(fileName), place);
}

QStringList names()
{
    // Report-engine templates only: the rich-text ones are read as documents.
    QStringList all = QDir(kShipped).entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
    for (const QString &name : QDir(userFolder()).entryList({QStringLiteral("*.fr3")}, QDir::Files)) {
        // A template found in both places is listed once; read() then takes the program folder's
        // copy.
        if (!all.contains(name))
            all.append(name);
    }
    all.sort();
    return all;
}

}  // namespace report::templates
