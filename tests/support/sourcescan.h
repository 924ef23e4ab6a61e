#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

#include <functional>

namespace testsupport {

// What `check` finds in every source of the program under `tree`/src (its
// path relative to the tree, and its text); a source that does not read, or
// a tree of too few sources to be the program's, is itself a finding.
inline QStringList foundInSources(const QString &tree,
                                  const std::function<QStringList(const QString &path, const QString &text)> &check)
{
    QStringList found;
    int files = 0;
    const QDir root(tree);
    for (QDirIterator it(root.filePath(QStringLiteral("src")), {"*.cpp", "*.h"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = root.relativeFilePath(it.next());
        QFile file(root.filePath(path));
        if (!file.open(QIODevice::ReadOnly)) {
            found << path + QStringLiteral(": not read");
            continue;
        }
        found << check(path, QString::fromUtf8(file.readAll()));
        ++files;
    }
    if (files <= 100)
        found << QStringLiteral("%1 sources under %2/src: not the program's tree").arg(files).arg(tree);
    return found;
}

}  // namespace testsupport
