#pragma once

#include <QDir>
#include <QStringList>
#include <QTest>

// The jobs the test CUPS queues wrote into DALVEX_TEST_PRINT_DIR.
namespace printedjobs {

inline QString folder()
{
    return qEnvironmentVariable("DALVEX_TEST_PRINT_DIR");
}

inline bool available()
{
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER") && !folder().isEmpty() && QDir(folder()).exists();
}

// Every job file in the folder, of every queue.
inline QStringList all()
{
    return QDir(folder()).entryList({QStringLiteral("*-*.pdf"), QStringLiteral("*-*.prn")}, QDir::Files, QDir::Name);
}

// Waits until a job file of the queue appears that was not there before.
inline QString waitForNew(const QString &queue, const QStringList &before, int timeoutMs = 30000)
{
    QString arrived;
    const bool came = QTest::qWaitFor(
        [&] {
            for (const QString &name : all()) {
                if (name.startsWith(queue + QLatin1Char('-')) && !before.contains(name))
                    arrived = QDir(folder()).filePath(name);
            }
            return !arrived.isEmpty();
        },
        timeoutMs);
    return came ? arrived : QString();
}

}  // namespace printedjobs
