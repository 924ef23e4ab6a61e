/*
 * Turns product codes into picture file names, and stored picture values back into paths under the
 * picture folder. A stored value loses its directories before it is joined to that folder.
 */
#include "products/productpictures.h"

#include "platform/programfolder.h"
#include "products/productrecord.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace products::pictures {

namespace {
constexpr int kExtensionLength = 4;  // ".jpg"

// Both separators: a value written on Windows holds backslashes.
QString fileNamePart(const QString &path)
{
    // Without a separator both searches give -1, so mid(0) keeps the whole text; "C:\eski\12.jpg"
    // gives "12.jpg".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}
}  // namespace

QString folder()
{
    return platform::programFolder().filePath(kFolderName);
}

bool isSafeCode(const QString &code)
{
    static const QRegularExpression safe(QStringLiteral("^[0-9A-Za-z_-]{1,50}$"));
    return safe.match(code).hasMatch();
}

QString fileNameFor(const QString &code)
{
    return code + QStringLiteral(".jpg");
}

QString storedPath(const QString &resimyolu)
{
    const QString name = fileNamePart(resimyolu.trimmed());
    if (name.isEmpty() || name == kNoPicture || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return platform::pathInside(folder(), name);
}

std::optional<QString> productNameFromFile(const QString &path)
{
    const QString title = QFileInfo(path).fileName();
    // A name of exactly four characters, such as ".jpg", would leave an empty title, so it is
    // refused too; "Elma.jpg" gives "Elma".
    if (title.size() <= kExtensionLength)
        return std::nullopt;
    return title.chopped(kExtensionLength);
}

}  // namespace products::pictures
