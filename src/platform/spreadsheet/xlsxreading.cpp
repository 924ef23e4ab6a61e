#include "platform/spreadsheet/xlsxreading.h"

#include "platform/spreadsheet/xlsreading.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <cmath>

namespace spreadsheet::xlsx {

namespace {

using detail::fail;
using detail::noSheet;
using detail::unreadable;

constexpr zip_uint64_t kPiece = 64 * 1024;

enum class Fault { None, Unreadable, TooLarge };

// The package, read from the file as its parts are asked for; it counts
// what the parts unpack, and tells how far the read has come once the parts
// it reads are known.
class Package {
public:
    Package(const QString &path, const ReadProgress &progress) : m_teller(progress)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    }
    ~Package()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    Package(const Package &) = delete;
    Package &operator=(const Package &) = delete;

    bool isOpen() const { return m_zip != nullptr; }
    zip_t *handle() const { return m_zip; }
    // False once the parts have unpacked more than kLargestUnpacked.
    bool unpack(qint64 bytes)
    {
        m_unpacked += bytes;
        m_teller.tell(m_unpacked - m_trackedFrom, m_tracked);
        return m_unpacked <= kLargestUnpacked;
    }
    // From here on the read unpacks these parts: progress is told as a
    // share of what they say they hold.
    void track(const QStringList &parts)
    {
        m_tracked = 0;
        m_trackedFrom = m_unpacked;
        for (const QString &part : parts) {
            zip_stat_t stat;
            if (zip_stat(m_zip, part.toUtf8().constData(), ZIP_FL_NOCASE, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
                m_tracked += qint64(std::min<zip_uint64_t>(stat.size, kLargestUnpacked));
        }
        m_teller.tell(0, m_tracked);
    }

private:
    zip_t *m_zip = nullptr;
    qint64 m_unpacked = 0;
    qint64 m_tracked = 0;
    qint64 m_trackedFrom = 0;
    detail::ShareTeller m_teller;
};

// One XML part as its tokens come, unpacked a piece at a time.
class Part {
public:
    Part(Package &package, const QString &name)
        : m_package(package)
        , m_file(zip_fopen(package.handle(), name.toUtf8().constData(), ZIP_FL_NOCASE))
    {
    }
    ~Part()
    {
        if (m_file)
            zip_fclose(m_file);
    }
    Part(const Part &) = delete;
    Part &operator=(const Part &) = delete;

    bool exists() const { return m_file != nullptr; }
    const QXmlStreamReader &xml() const { return m_xml; }
    Fault fault() const { return m_fault; }
    Fault refuse(Fault fault)
    {
        m_fault = fault;
        return fault;
    }

    // Steps to the next token; false at the end of the part or at a fault.
    bool next()
    {
        if (!m_file || m_fault != Fault::None)
            return false;
        qint64 sinceToken = 0;
        while (true) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            // A declared entity would let a few bytes grow into a text of
            // any length, past every count: no workbook part declares one.
            if (token == QXmlStreamReader::DTD)
                return stop(Fault::Unreadable);
            if (!m_xml.hasError())
                return token != QXmlStreamReader::EndDocument;
            if (m_xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                return stop(Fault::Unreadable);
            QByteArray piece(qsizetype(kPiece), Qt::Uninitialized);
            const zip_int64_t read = zip_fread(m_file, piece.data(), kPiece);
            if (read < 0)
                return stop(Fault::Unreadable);
            // A part cut short ends where it ends.
            if (read == 0)
                return false;
            sinceToken += read;
            if (sinceToken > kLongestToken || !m_package.unpack(read))
                return stop(Fault::TooLarge);
            piece.truncate(qsizetype(read));
            m_xml.addData(piece);
        }
    }

private:
    bool stop(Fault fault)
    {
        refuse(fault);
        return false;
    }

    Package &m_package;
    zip_file_t *m_file = nullptr;
    QXmlStreamReader m_xml;
    Fault m_fault = Fault::None;
};

bool isStart(const QXmlStreamReader &xml, QLatin1String name)
{
    return xml.isStartElement() && xml.name() == name;
}

bool isEnd(const QXmlStreamReader &xml, QLatin1String name)
{
    return xml.isEndElement() && xml.name() == name;
}

// A cell's text as its pieces come; false once it would be longer than a
// cell holds.
bool appendText(QString *text, QStringView piece)
{
    if (text->size() + piece.size() > xls::kLongestCellText)
        return false;
    text->append(piece);
    return true;
}

// The text of an <si> or <is> element, token by token: its <t>, or the <t>
// of its runs; phonetic hints (<rPh>) are left out.
class RichText {
public:
    // False once the text would be longer than a cell holds.
    bool take(const QXmlStreamReader &xml)
    {
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++m_phonetic;
            else if (xml.name() == QLatin1String("t"))
                m_inText = m_phonetic == 0;
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --m_phonetic;
            else if (xml.name() == QLatin1String("t"))
                m_inText = false;
        } else if (xml.isCharacters() && m_inText) {
            return appendText(&m_text, xml.text());
        }
        return true;
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
    int m_phonetic = 0;
    bool m_inText = false;
};

// "BC12" → column 54 (zero-based) and row 11; -1 for what is missing.
void cellPosition(QStringView reference, qint64 *row, qint64 *column)
{
    int letters = 0;
    qint64 col = 0;
    while (letters < reference.size() && reference.at(letters).isLetter()) {
        col = col * 26 + (reference.at(letters).toUpper().unicode() - 'A' + 1);
        ++letters;
        if (col > xls::kMostColumns)
            break;
    }
    bool ok = false;
    const qint64 r = reference.mid(letters).toLongLong(&ok);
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

QVariant cellValue(const QString &type, const QString &value, const QString &inlineText, const QStringList &shared)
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

// The shared strings, each counted before it is kept: together they may
// take what a sheet may.
Fault readSharedStrings(Part &part, QStringList *strings)
{
    qint64 spent = 0;
    std::optional<RichText> string;
    while (part.next()) {
        const QXmlStreamReader &xml = part.xml();
        if (!string) {
            if (isStart(xml, QLatin1String("si")))
                string.emplace();
            continue;
        }
        if (isEnd(xml, QLatin1String("si"))) {
            spent += qint64(sizeof(QString)) + detail::textCost(string->text().size());
            if (spent > xls::kLargestSheet)
                return part.refuse(Fault::TooLarge);
            strings->append(string->text());
            string.reset();
        } else if (!string->take(xml)) {
            return part.refuse(Fault::TooLarge);
        }
    }
    return part.fault();
}

// The cell being read: where it stands, its type, its <v> and its <is>.
struct CellBeingRead {
    qint64 row = -1;
    qint64 column = -1;
    QString type;
    QString value;
    RichText inlineText;
    bool inValue = false;
    bool inInlineText = false;
};

// The sheet, made as its cells come; refused once it would take more than
// xls::kLargestSheet, or has a cell outside any sheet.
Fault readWorksheet(Part &part, const QStringList &shared, Sheet *sheet)
{
    qint64 spent = 0;
    qint64 row = -1;
    qint64 column = -1;
    std::optional<CellBeingRead> cell;
    while (part.next()) {
        const QXmlStreamReader &xml = part.xml();
        if (!cell) {
            if (isStart(xml, QLatin1String("row"))) {
                bool ok = false;
                const qint64 number = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
                row = ok && number > 0 ? number - 1 : row + 1;
                column = -1;
            } else if (isStart(xml, QLatin1String("c"))) {
                cell.emplace();
                const QXmlStreamAttributes attributes = xml.attributes();
                cellPosition(attributes.value(QLatin1String("r")), &cell->row, &cell->column);
                cell->type = attributes.value(QLatin1String("t")).toString();
            }
            continue;
        }
        if (cell->inInlineText) {
            if (isEnd(xml, QLatin1String("is")))
                cell->inInlineText = false;
            else if (!cell->inlineText.take(xml))
                return part.refuse(Fault::TooLarge);
        } else if (cell->inValue) {
            if (isEnd(xml, QLatin1String("v")))
                cell->inValue = false;
            else if (xml.isCharacters() && !appendText(&cell->value, xml.text()))
                return part.refuse(Fault::TooLarge);
        } else if (isStart(xml, QLatin1String("v"))) {
            cell->inValue = true;
        } else if (isStart(xml, QLatin1String("is"))) {
            cell->inInlineText = true;
        } else if (isEnd(xml, QLatin1String("c"))) {
            column = cell->column >= 0 ? cell->column : column + 1;
            if (cell->row >= 0)
                row = cell->row;
            const QVariant value = cellValue(cell->type, cell->value, cell->inlineText.text(), shared);
            cell.reset();
            if (!value.isValid())
                continue;
            const qint64 at = std::max<qint64>(row, 0);
            if (at >= xls::kMostRows || column >= xls::kMostColumns
                || !detail::setCell(*sheet, int(at), int(column), value, &spent))
                return part.refuse(Fault::TooLarge);
        }
    }
    return part.fault();
}

// Sheet `index` of the workbook: its name and its relationship id.
struct SheetEntry {
    QString name;
    QString id;
};

// The workbook's sheet `index`; how many sheets there are in *count.
// Only the one asked for is kept, however many the workbook lists.
Fault findSheet(Part &part, int index, int *count, std::optional<SheetEntry> *entry)
{
    while (part.next()) {
        const QXmlStreamReader &xml = part.xml();
        if (!isStart(xml, QLatin1String("sheet")))
            continue;
        if (*count == index) {
            const QXmlStreamAttributes attributes = xml.attributes();
            SheetEntry found{attributes.value(QLatin1String("name")).toString(), {}};
            for (const QXmlStreamAttribute &attribute : attributes) {
                if (attribute.name() == QLatin1String("id"))
                    found.id = attribute.value().toString();
            }
            *entry = found;
        }
        ++*count;
    }
    return part.fault();
}

QString packagePath(QStringView target)
{
    return QDir::cleanPath(target.startsWith(QLatin1Char('/')) ? target.mid(1).toString()
                                                               : QStringLiteral("xl/") + target.toString());
}

// The parts that hold the sheet with relationship `id` and the shared
// strings.
Fault findParts(Part &part, const QString &id, QString *sheetPart, QString *sharedPart)
{
    while (part.next()) {
        const QXmlStreamReader &xml = part.xml();
        if (!isStart(xml, QLatin1String("Relationship")))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView target = attributes.value(QLatin1String("Target"));
        if (attributes.value(QLatin1String("Id")) == id)
            *sheetPart = packagePath(target);
        if (attributes.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
            *sharedPart = packagePath(target);
    }
    return part.fault();
}

std::optional<Sheet> refused(Fault fault, const QString &path, QString *error)
{
    return fault == Fault::TooLarge ? fail(error, xls::tooLarge(path)) : unreadable(error, path);
}

}  // namespace

std::optional<Sheet> readInProcess(const QString &path, int index, QString *error, const ReadProgress &progress)
{
    Package package(path, progress);
    if (!package.isOpen())
        return unreadable(error, path);
    int count = 0;
    std::optional<SheetEntry> entry;
    {
        Part workbook(package, QStringLiteral("xl/workbook.xml"));
        if (const Fault fault = findSheet(workbook, index, &count, &entry); fault != Fault::None)
            return refused(fault, path, error);
    }
    if (count == 0)
        return unreadable(error, path);
    if (!entry)
        return noSheet(error, index);
    QString sheetPart;
    QString sharedPart = QStringLiteral("xl/sharedStrings.xml");
    {
        Part relationships(package, QStringLiteral("xl/_rels/workbook.xml.rels"));
        if (const Fault fault = findParts(relationships, entry->id, &sheetPart, &sharedPart); fault != Fault::None)
            return refused(fault, path, error);
    }
    Part worksheet(package, sheetPart);
    if (!worksheet.exists())
        return unreadable(error, path);
    package.track({sharedPart, sheetPart});
    QStringList shared;
    {
        Part strings(package, sharedPart);
        if (const Fault fault = readSharedStrings(strings, &shared); fault != Fault::None)
            return refused(fault, path, error);
    }
    Sheet sheet;
    if (const Fault fault = readWorksheet(worksheet, shared, &sheet); fault != Fault::None)
        return refused(fault, path, error);
    sheet.name = entry->name;
    return sheet;
}

}  // namespace spreadsheet::xlsx
