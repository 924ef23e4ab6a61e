#include "platform/spreadsheet/spreadsheet.h"

#include "platform/spreadsheet/xlsreading.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>

namespace spreadsheet {

namespace {

using detail::fail;
using detail::noSheet;
using detail::setCell;
using detail::shownPath;
using detail::unreadable;

// --- Excel 97 (.xls) in a child process ------------------------------------------

// A large workbook takes the child a while; a child that hangs is ended.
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

// The child reads the file; what it answers is the result. A child that
// dies, hangs or answers nonsense has read nothing.
std::optional<Sheet> readXls(const QString &path, int index, QString *error)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardInputFile(QProcess::nullDevice());
    // What the child says besides its answer is not kept.
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(readerProgram(), {path, QString::number(index)});
    if (!child.waitForStarted())
        return fail(error, QStringLiteral("Excel dosyası okunamadı: %1\n.xls okuyucusu başlatılamadı: %2")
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

// --- .xlsx through libzip and QXmlStreamReader ----------------------------------

// A workbook part larger than this is refused rather than read into memory.
constexpr zip_uint64_t kMaxPartSize = 512u * 1024u * 1024u;

class Package {
public:
    explicit Package(QByteArray bytes)
        : m_bytes(std::move(bytes))
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
        if (source) {
            m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
            if (!m_zip)
                zip_source_free(source);
        }
        zip_error_fini(&error);
    }
    ~Package()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    std::optional<QByteArray> part(const QString &name) const
    {
        const QByteArray entry = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(m_zip, entry.constData(), ZIP_FL_NOCASE, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
            || stat.size > kMaxPartSize)
            return std::nullopt;
        zip_file_t *file = zip_fopen(m_zip, entry.constData(), ZIP_FL_NOCASE);
        if (!file)
            return std::nullopt;
        QByteArray data(qsizetype(stat.size), Qt::Uninitialized);
        const zip_int64_t read = zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        if (read < 0 || zip_uint64_t(read) != stat.size)
            return std::nullopt;
        return data;
    }

private:
    QByteArray m_bytes;
    zip_t *m_zip = nullptr;
};

// The text of the element the reader stands on (<si> or <is>): its <t>, or
// the <t> of its runs; phonetic hints (<rPh>) are left out.
QString richText(QXmlStreamReader &xml)
{
    QString text;
    int depth = 0;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("t") && phonetic == 0) {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            ++depth;
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
        } else if (xml.isEndElement()) {
            if (depth == 0)
                break;
            --depth;
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray &xmlText)
{
    QStringList strings;
    QXmlStreamReader xml(xmlText);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(richText(xml));
    }
    return strings;
}

// "BC12" → column 54 (zero-based) and row 11; -1 for what is missing.
void cellPosition(QStringView reference, int *row, int *column)
{
    int letters = 0;
    int col = 0;
    while (letters < reference.size() && reference.at(letters).isLetter()) {
        col = col * 26 + (reference.at(letters).toUpper().unicode() - 'A' + 1);
        ++letters;
        if (col > 16384)
            break;
    }
    bool ok = false;
    const int r = reference.mid(letters).toInt(&ok);
    *column = letters > 0 ? col - 1 : -1;
    *row = ok && r > 0 ? r - 1 : -1;
}

std::optional<double> xmlNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QVariant cellValue(const QString &type, const QString &value, const QString &inlineText,
                   const QStringList &shared)
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int at = value.trimmed().toInt(&ok);
        return ok && at >= 0 && at < shared.size() ? QVariant(shared.at(at)) : QVariant();
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (type == QLatin1String("str") || type == QLatin1String("e") || type == QLatin1String("d"))
        return value;
    if (value.trimmed().isEmpty())
        return {};
    const auto number = xmlNumber(value);
    return number ? QVariant(*number) : QVariant(value);
}

// The sheet; nothing when it would take more than xls::kLargestSheet.
std::optional<Sheet> worksheet(const QByteArray &xmlText, const QStringList &shared)
{
    Sheet sheet;
    qint64 spent = 0;
    QXmlStreamReader xml(xmlText);
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&ok);
            row = ok && number > 0 ? number - 1 : row + 1;
            column = -1;
        } else if (xml.name() == QLatin1String("c")) {
            int cellRow = -1;
            int cellColumn = -1;
            cellPosition(xml.attributes().value(QLatin1String("r")), &cellRow, &cellColumn);
            column = cellColumn >= 0 ? cellColumn : column + 1;
            if (cellRow >= 0)
                row = cellRow;
            const QString type = xml.attributes().value(QLatin1String("t")).toString();
            QString value;
            QString inlineText;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("v"))
                    value = xml.readElementText();
                else if (xml.name() == QLatin1String("is"))
                    inlineText = richText(xml);
                else
                    xml.skipCurrentElement();
            }
            const QVariant cell = cellValue(type, value, inlineText, shared);
            if (cell.isValid() && !setCell(sheet, std::max(row, 0), column, cell, &spent))
                return std::nullopt;
        }
    }
    return sheet;
}

struct SheetEntry {
    QString name;
    QString part;
};

// The sheets in workbook order with the package part that holds each.
QList<SheetEntry> sheetEntries(const Package &package, QString *sharedStringsPart)
{
    QHash<QString, QString> targets;
    if (const auto rels = package.part(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
                continue;
            QString target = xml.attributes().value(QLatin1String("Target")).toString();
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), QDir::cleanPath(target));
            if (xml.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
                *sharedStringsPart = QDir::cleanPath(target);
        }
    }
    QList<SheetEntry> entries;
    const auto workbook = package.part(QStringLiteral("xl/workbook.xml"));
    if (!workbook)
        return entries;
    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        QString id;
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            if (attribute.name() == QLatin1String("id"))
                id = attribute.value().toString();
        }
        entries.append({xml.attributes().value(QLatin1String("name")).toString(), targets.value(id)});
    }
    return entries;
}

std::optional<Sheet> readXlsx(const QByteArray &bytes, const QString &path, int index, QString *error)
{
    const Package package(bytes);
    if (!package.isOpen())
        return unreadable(error, path);
    QString sharedPart = QStringLiteral("xl/sharedStrings.xml");
    const QList<SheetEntry> entries = sheetEntries(package, &sharedPart);
    if (entries.isEmpty())
        return unreadable(error, path);
    if (index < 0 || index >= entries.size())
        return noSheet(error, index);
    const auto sheetXml = package.part(entries.at(index).part);
    if (!sheetXml)
        return unreadable(error, path);
    const auto sharedXml = package.part(sharedPart);
    std::optional<Sheet> sheet = worksheet(*sheetXml, sharedXml ? sharedStrings(*sharedXml) : QStringList());
    if (!sheet)
        return fail(error, xls::tooLarge(path));
    sheet->name = entries.at(index).name;
    return sheet;
}

}  // namespace

std::optional<Sheet> readSheet(const QString &path, int index, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("Dosya açılamadı: %1").arg(shownPath(path)));
    // Told apart by content, not by name: a zip package is an .xlsx, an OLE
    // compound file an Excel 97 workbook.
    const QByteArray head = file.peek(8);
    if (head.startsWith("PK"))
        return readXlsx(file.readAll(), path, index, error);
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1")) {
        file.close();
        return readXls(path, index, error);
    }
    return fail(error, QStringLiteral("Bu dosya bir Excel dosyası değil: %1").arg(shownPath(path)));
}

}  // namespace spreadsheet
