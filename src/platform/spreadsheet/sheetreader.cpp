#include "platform/spreadsheet/spreadsheet.h"

#include "platform/shopfiles.h"
#include "platform/spreadsheet/xlsreading.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace spreadsheet {

namespace {

using detail::fail;
using detail::shownPath;
using detail::unreadable;

// What the child may say on its standard error without ending a line: a
// progress line is a few bytes.
constexpr qsizetype kLongestSaying = 256;

// The sheet in the child's whole answer, or why there is none.
std::optional<Sheet> sheetOf(const QByteArray &answer, const QString &path, QString *error)
{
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

}  // namespace

QString readerProgram()
{
    const QString chosen = qEnvironmentVariable("DALVEX_XLS_READER");
    if (!chosen.isEmpty())
        return chosen;
    return QStandardPaths::findExecutable(kReaderName, {QCoreApplication::applicationDirPath()});
}

// Every workbook is read in a child process: a fault of the .xls library,
// or an .xlsx that unpacks to more than memory holds, ends the child, never
// the program. A child that dies, runs past its time or answers nonsense
// has read nothing.
SheetReading::SheetReading(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SheetReading::timeUp);
}

SheetReading::~SheetReading()
{
    stopChild();
}

void SheetReading::start(const platform::shopfiles::Checked &file, int index, std::chrono::milliseconds limit)
{
    cancel();
    if (!file) {
        m_path.clear();
        emit finished(std::nullopt, file.refusal());
        return;
    }
    m_path = file.path().path();
    const QString reader = readerProgram();
    if (reader.isEmpty()) {
        emit finished(std::nullopt, QStringLiteral("Excel okuyucusu bulunamadı: %1 programın yanında olmalı (%2).\n"
                                                   "Program eksik kurulmuş; Excel dosyası okunmadı: %3")
                                        .arg(kReaderName,
                                             QDir::toNativeSeparators(QCoreApplication::applicationDirPath()),
                                             shownPath(m_path)));
        return;
    }
    m_answer.clear();
    // Room for the largest answer is set aside at once (untouched, it costs
    // no memory), so the answer grows without being copied.
    m_answer.reserve(xls::kLargestAnswer + 1);
    m_said.clear();
    m_child = std::make_unique<QProcess>();
    m_child->setProcessChannelMode(QProcess::SeparateChannels);
    m_child->setStandardInputFile(QProcess::nullDevice());
    connect(m_child.get(), &QProcess::readyReadStandardOutput, this, &SheetReading::takeAnswer);
    connect(m_child.get(), &QProcess::readyReadStandardError, this, &SheetReading::takeProgress);
    connect(m_child.get(), &QProcess::finished, this, &SheetReading::childEnded);
    connect(m_child.get(), &QProcess::errorOccurred, this, [this, reader](QProcess::ProcessError problem) {
        if (problem != QProcess::FailedToStart)
            return;
        // The system's words go to the log; the cashier reads what failed.
        qWarning("%s: %s", qPrintable(reader), qPrintable(m_child->errorString()));
        stopChild();
        finish(std::nullopt, QStringLiteral("Excel okuyucusu başlatılamadı: %1\nExcel dosyası okunmadı: %2")
                                 .arg(QDir::toNativeSeparators(reader), shownPath(m_path)));
    });
    m_deadline = QDeadlineTimer(limit);
    m_timer.start(limit);
    m_child->start(reader, {m_path, QString::number(index)});
}

void SheetReading::cancel()
{
    stopChild();
}

void SheetReading::waitForFinished()
{
    while (m_child) {
        const qint64 left = m_deadline.remainingTime();
        if (left == 0) {
            timeUp();
            return;
        }
        // Each wait hands what comes, and the child's end, to the slots.
        if (m_child->state() == QProcess::Starting)
            m_child->waitForStarted(int(left));
        else if (!m_child->waitForReadyRead(int(left)) && m_child && m_child->state() == QProcess::NotRunning)
            childEnded();
    }
}

// The answer is taken as it comes, so a child that writes without end is
// stopped at the largest answer a sheet can make.
void SheetReading::takeAnswer()
{
    if (!m_child)
        return;
    m_answer += m_child->readAllStandardOutput();
    if (m_answer.size() > xls::kLargestAnswer) {
        stopChild();
        finish(std::nullopt, xls::tooLarge(m_path));
    }
}

void SheetReading::takeProgress()
{
    if (!m_child)
        return;
    m_said += m_child->readAllStandardError();
    const qsizetype end = m_said.lastIndexOf('\n');
    if (end < 0) {
        if (m_said.size() > kLongestSaying)
            m_said.clear();
        return;
    }
    const QByteArray lines = m_said.left(end);
    m_said.remove(0, end + 1);
    if (const std::optional<int> percent = xls::progressOf(lines.mid(lines.lastIndexOf('\n') + 1)))
        emit progressed(*percent);
}

void SheetReading::childEnded()
{
    if (!m_child)
        return;
    takeAnswer();
    if (!m_child)
        return;
    const bool normalEnd = m_child->exitStatus() == QProcess::NormalExit;
    stopChild();
    QString error;
    const std::optional<Sheet> sheet = normalEnd ? sheetOf(m_answer, m_path, &error) : unreadable(&error, m_path);
    finish(sheet, error);
}

void SheetReading::timeUp()
{
    stopChild();
    finish(std::nullopt, xls::tookTooLong(m_path));
}

void SheetReading::finish(const std::optional<Sheet> &sheet, const QString &error)
{
    m_answer = QByteArray();
    m_said.clear();
    emit finished(sheet, error);
}

// The child ends at once; its object goes once the event loop has left the
// signal that may have brought us here.
void SheetReading::stopChild()
{
    m_timer.stop();
    if (!m_child)
        return;
    QProcess *child = m_child.release();
    child->disconnect(this);
    if (child->state() != QProcess::NotRunning) {
        child->kill();
        child->waitForFinished();
    }
    child->deleteLater();
}

std::optional<Sheet> readSheet(const platform::shopfiles::Checked &file, int index, QString *error,
                               std::chrono::milliseconds limit)
{
    SheetReading reading;
    std::optional<Sheet> result;
    QString reason;
    QObject::connect(&reading, &SheetReading::finished, [&](const std::optional<Sheet> &sheet, const QString &why) {
        result = sheet;
        reason = why;
    });
    reading.start(file, index, limit);
    reading.waitForFinished();
    if (!result)
        return fail(error, reason);
    return result;
}

}  // namespace spreadsheet
