/*
 * Pure text functions that turn filter strings into Qt name filters and normalise extensions and
 * folder paths. They share no state and can be called in any order.
 */
#include "core/controls/jdialogrules.h"

#include <QRegularExpression>

#include <algorithm>

namespace jdialog {

namespace {

// "*.*" in a filter means every file, also those without a dot: "*".
QString patternsOf(const QString &part)
{
    QStringList patterns;
    for (const QString &pattern : part.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        patterns.append(trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
    }
    // Qt separates patterns by spaces, so "*.jpg;*.png" becomes "*.jpg *.png".
    return patterns.join(QLatin1Char(' '));
}

}  // namespace

QStringList NameFilters(const QString &filter)
{
    static const QRegularExpression separators(QStringLiteral("[|:]"));
    // Matches a bracketed pattern list at the end of a description, which would otherwise appear
    // twice once the real patterns are added.
    static const QRegularExpression shownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(separators);
    QStringList filters;
    // Takes parts in pairs: "All (*.*)|*.*" gives "All (*)". A last description without a pattern
    // is dropped, and an empty filter gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        description.remove(shownPatterns);
        filters.append(QStringLiteral("%1 (%2)").arg(description.trimmed(), patternsOf(parts.at(i + 1))));
    }
    return filters;
}

QString NormalizeDefExt(const QString &extension)
{
    const QString trimmed = extension.trimmed();
    // Empty input stays empty and gets no lone dot.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('.')))
        return trimmed;
    return QLatin1Char('.') + trimmed;
}

QString GetFolderFromPath(const QString &filePath)
{
    // Either separator counts, whichever comes last, so mixed paths work.
    const qsizetype last = std::max(filePath.lastIndexOf(QLatin1Char('/')),
                                    filePath.lastIndexOf(QLatin1Char('\\')));
    // The separator is kept: "a/b.txt" gives "a/". A bare file name gives an empty string.
    return last < 0 ? QString() : filePath.left(last + 1);
}

QString WithTrailingSeparator(const QString &folder)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

}  // namespace jdialog
