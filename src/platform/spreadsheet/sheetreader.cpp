#include "platform/spreadsheet/spreadsheet.h"

#include "platform/shopfiles.h"
#include "platform/spreadsheet/xlsreading.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace spreadsheet {

namespace {

using detail::fail;
using detail::shownPath;
using detail::unreadable;

// Every workbook is read in a child process: a fault of the .xls library,
// or an .xlsx that unpacks to more than memory holds, ends the child, never
// the program. A large workbook takes the child a while; a child that hangs
// is ended.
constexpr int kChildTimeoutMs = 5 * 60 * 1000;

// DALVEX_XLS_READER names another reader program (the tests' stand-ins).
QString readerProgram()
{
    const QString chosen = qEnvironmentVariable("DALVEX_XLS_READER");
    if (!chosen.isEmpty())
        return chosen;
    const QString beside = QStandardPaths::findExecutable(QStringLiteral("dalvex-xls"),
                                                          {QCoreApplication::applicationDirPath()});
    return beside.isEmpty() ? QStringLiteral(DALVEX_XLS_READER) : beside;
}

}  // namespace

// The child reads the file; what it answers is the result. A child that
// dies, hangs or answers nonsense has read nothing.
std::optional<Sheet> readSheet(const QString &path, int index, QString *error)
{
    if (const QString refused = platform::shopfiles::refusal(path, platform::shopfiles::Use::Read); !refused.isEmpty())
        return fail(error, refused);
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardInputFile(QProcess::nullDevice());
    // What the child says besides its answer is not kept.
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(readerProgram(), {path, QString::number(index)});
    if (!child.waitForStarted())
        return fail(error, QStringLiteral("Excel dosyası okunamadı: %1\nExcel okuyucusu başlatılamadı: %2")
                               .arg(shownPath(path), child.errorString()));
    // The answer is taken as it comes, so a child that writes without end
    // is stopped at the largest answer a sheet can make.
    QElapsedTimer clock;
    clock.start();
    // Room for the largest answer is set aside at once (untouched, it costs
    // no memory), so the answer grows without being copied.
    QByteArray answer;
    answer.reserve(xls::kLargestAnswer + 1);
    const auto stopChild = [&child] {
        child.kill();
        child.waitForFinished();
    };
    while (true) {
        const qint64 left = kChildTimeoutMs - clock.elapsed();
        const bool more = left > 0 && child.waitForReadyRead(int(left));
        answer += child.readAllStandardOutput();
        if (answer.size() > xls::kLargestAnswer) {
            stopChild();
            return fail(error, xls::tooLarge(path));
        }
        if (more)
            continue;
        // Nothing more comes: the child has ended, or its time is up.
        const qint64 rest = kChildTimeoutMs - clock.elapsed();
        if (child.state() != QProcess::NotRunning && (rest <= 0 || !child.waitForFinished(int(rest)))) {
            stopChild();
            return unreadable(error, path);
        }
        answer += child.readAllStandardOutput();
        if (answer.size() > xls::kLargestAnswer)
            return fail(error, xls::tooLarge(path));
        break;
    }
    if (child.exitStatus() != QProcess::NormalExit)
        return unreadable(error, path);
    std::optional<Sheet> sheet;
    QString reason;
    switch (xls::decodeAnswer(answer, &sheet, &reason)) {
    case xls::AnswerCheck::Whole:
        break;
    case xls::AnswerCheck::TooLarge:
        return fail(error, xls::tooLarge(path));
    case xls::AnswerCheck::Malformed:
        return unreadable(error, path);
    }
    if (!sheet)
        return fail(error, reason);
    return sheet;
}

}  // namespace spreadsheet
