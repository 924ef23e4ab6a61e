/*
 * Exercises the spreadsheet reading and writing functions from outside, through files in temporary
 * folders. Workbooks come from the writer under test, from the Excel 97 fixture, or from a small
 * zip builder here that can unpack to hundreds of megabytes without being held whole. Reading goes
 * through a child program, so several tests put a shell script in its place through the
 * environment variable DALVEX_XLS_READER and then judge the answer, the time taken or this
 * process's peak memory. That variable is shared by the whole run: a test that changes it puts the
 * build's reader back before it checks the result of the read.
 */
#include "platform/money.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/spreadsheet/xlsreading.h"
#include "support/testsupport.h"
#include "xlsfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <chrono>

#include <malloc.h>
#include <zlib.h>

using spreadsheet::Sheet;
using spreadsheet::Table;

namespace {

// A file that can't be opened gives an empty string, the same as an empty file. The caller
// compares the text with a full document, so either one fails there.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A short write counts as a failure. The file closes when the function returns, so a reader
// started afterwards finds the bytes on disk and not in this process's buffer.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A part of an .xlsx package put together by hand: `head`, then `body`
// `times` over, then `tail`.
struct PackagePart {
    QString name;
    QByteArray head;
    // The defaults let a plain part be given as name and head alone; body and tail matter only for
    // the parts that are meant to grow.
    QByteArray body = {};
    qint64 times = 0;
    QByteArray tail = {};

    // The unpacked size, worked out and never built. It is counted in 64 bits: 500 copies of a
    // body of 1,048,576 bytes make 524,288,000.
    qint64 size() const { return head.size() + body.size() * times + tail.size(); }
};

// Raw deflate of `input`, ended by `flush`.
QByteArray deflated(z_stream &stream, const QByteArray &input, int flush)
{
    QByteArray out;
    // zlib declares its input pointer without const but only reads through it, so the cast changes
    // nothing in `input`.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.constData()));
    stream.avail_in = uInt(input.size());
    // A buffer filled to the brim means that more output may be waiting, so the same flush is
    // asked for again until some room is left. 40,000 bytes of output come as 16,384, 16,384 and
    // 7,232, and the last one ends the loop.
    do {
        char buffer[16384];
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        deflate(&stream, flush);
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    } while (stream.avail_out == 0);
    return out;
}

// The part deflated without ever being held whole: the body is deflated
// once between two full flushes, so its blocks stand alone and are simply
// repeated; a small package unpacks to as much as the test asks.
QByteArray deflatedPart(const PackagePart &part, quint32 *crc)
{
    // Zeroed fields leave the allocator pointers null, which makes zlib use its own allocation
    // functions.
    z_stream stream{};
    // Negative window bits mean raw deflate with a 32 KB window and no zlib header or checksum. A
    // zip entry holds just that, and its CRC stands in the zip headers instead.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // A full flush ends on a byte boundary and forgets the history, so nothing in the body can
    // refer back into the head.
    QByteArray out = deflated(stream, part.head, Z_FULL_FLUSH);
    // The second full flush does the same at the body's end. Without it a copy could end in the
    // middle of a byte, and the tail could point back into text at the wrong distance.
    const QByteArray body = deflated(stream, part.body, Z_FULL_FLUSH);
    // Finishing marks the last block. It must come with the tail and not with the body, or
    // unpacking would stop after the first copy.
    const QByteArray tail = deflated(stream, part.tail, Z_FINISH);
    deflateEnd(&stream);
    uLong sum = crc32(0, reinterpret_cast<const Bytef *>(part.head.constData()), uInt(part.head.size()));
    const uLong bodySum = crc32(0, reinterpret_cast<const Bytef *>(part.body.constData()), uInt(part.body.size()));
    // The CRC of the joined text is worked out from the two sums and the length of the second, so
    // a body repeated 500 times is summed once and combined 500 times, not read through 500 times.
    for (qint64 copy = 0; copy < part.times; ++copy) {
        out += body;
        sum = crc32_combine(sum, bodySum, z_off_t(part.body.size()));
    }
    *crc = quint32(crc32(sum, reinterpret_cast<const Bytef *>(part.tail.constData()), uInt(part.tail.size())));
    return out + tail;
}

// Lowest byte first, as zip fields are stored: le(0x04034b50, 4) gives the bytes 50 4b 03 04,
// which begin with the letters PK.
QByteArray le(quint32 value, int bytes)
{
    QByteArray out;
    for (int at = 0; at < bytes; ++at)
        out += char((value >> (8 * at)) & 0xff);
    return out;
}

// Writes the zip package: deflated parts, their central directory, its end.
bool writePackage(const QString &path, const QList<PackagePart> &parts)
{
    // Local entries and directory records grow side by side, because the directory has to follow
    // the last entry but needs each entry's offset.
    QByteArray file;
    QByteArray directory;
    for (const PackagePart &part : parts) {
        quint32 crc = 0;
        // This also fills in `crc`, so it has to run before the header fields are put together.
        const QByteArray data = deflatedPart(part, &crc);
        const QByteArray name = part.name.toUtf8();
        // Version 2.0, names in UTF-8, deflated, no time; CRC and sizes.
        const QByteArray common = le(20, 2) + le(0x800, 2) + le(8, 2) + le(0, 4) + le(crc, 4)
                                  + le(quint32(data.size()), 4) + le(quint32(part.size()), 4) + le(quint32(name.size()), 2)
                                  + le(0, 2);
        // The record must be made before the entry is added to `file`: at this moment file.size()
        // is the offset at which the entry's local header will begin.
        directory += le(0x02014b50, 4) + le(20, 2) + common + le(0, 2) + le(0, 2) + le(0, 2) + le(0, 4)
                     + le(quint32(file.size()), 4) + name;
        // The local header repeats the same common fields as the directory record. They end with
        // the name's length and an extra length of zero, so the name and then the data follow at
        // once.
        file += le(0x04034b50, 4) + common + name + data;
    }
    // The end record gives the number of entries twice, for this disk and in all, then the
    // directory's size and its offset. The offset is file.size(), since the directory is written
    // right behind the entries.
    const QByteArray end = le(0x06054b50, 4) + le(0, 2) + le(0, 2) + le(quint32(parts.size()), 2)
                           + le(quint32(parts.size()), 2) + le(quint32(directory.size()), 4)
                           + le(quint32(file.size()), 4) + le(0, 2);
    return writeBytes(path, file + directory + end);
}

// Holds letters such as İ, ğ, ı and Ş that Latin-1 lacks, so a step that narrows text to that set
// shows up as a failed comparison.
const QString kTurkish = QStringLiteral("İĞNE ığdır ŞEKER çöğüş Işık");

// Highest byte first, the order of the lengths and counts in the child's answer: 40000 becomes 00
// 00 9c 40.
QByteArray be32(quint32 value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char((value >> shift) & 0xff);
    return bytes;
}

// The start of a read sheet's answer: no reason, the name "S", `rows` rows.
QByteArray answerHead(quint32 rows)
{
    // Only the opening of an answer. The mark has to come once more after the rows, and the caller
    // writes it, or leaves it out on purpose.
    return QByteArray("DALVEX-XLS-2") + char(1) + be32(0) + be32(1) + "S" + be32(rows);
}

// A reader that answers with the file's bytes, or with the head of an
// answer and then `zeros` bytes more.
QString writeReader(const QTemporaryDir &dir, const QString &answerFile, qint64 zeros = 0)
{
    const QString reader = dir.filePath(QStringLiteral("okuyucu.sh"));
    // The path is quoted for the shell. The zeros come from /dev/zero as the script runs, so an
    // answer of 1,000 MB needs no such file on disk.
    const QString body = zeros > 0 ? QStringLiteral("cat '%1'; head -c %2 /dev/zero\n").arg(answerFile).arg(zeros)
                                   : QStringLiteral("cat '%1'\n").arg(answerFile);
    QFile file(reader);
    if (!file.open(QIODevice::WriteOnly) || file.write(("#!/bin/sh\n" + body).toUtf8()) < 0)
        return {};
    // Closing writes out the buffered script before anyone can start it.
    file.close();
    // The script is started as a program of its own, so it needs the owner's execute permission.
    QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return reader;
}

// The most memory this process has held since the last call (Linux).
qint64 peakMegabytesSinceLast()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Stays at -1 when the status file can't be read or has no such line.
    qint64 peak = -1;
    if (status.open(QIODevice::ReadOnly)) {
        // The line reads like "VmHWM:   123456 kB". Past the six characters of the label, trimmed
        // and cut at the space, 123456 remains, and dividing by 1024 gives 120 whole megabytes.
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
        }
    }
    // Writing 5 here makes the kernel set the recorded peak back to what the process holds now.
    // The old peak must be read first, as done above, or it would be lost.
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    return peak;
}

// What the program may hold of one read at the most: the child's answer and
// the sheet made of it.
constexpr qint64 kAnswerBoundMegabytes = (spreadsheet::xls::kLargestAnswer + spreadsheet::xls::kLargestSheet) >> 20;

// What one read came to: whether a sheet was made, the reason if not, and the memory cost. The
// child's own memory is not in it, because the kernel keeps the peak for each process apart.
struct MeasuredRead {
    bool read = false;
    QString error;
    qint64 growthMegabytes = 0;  // of this process's peak memory
};

MeasuredRead readMeasured(const QString &path)
{
    // What earlier reads freed goes back to the system, so this one's peak shows.
    malloc_trim(0);
    // Called for its reset alone. The next call then gives the level from which this read starts,
    // not a peak left by an earlier test.
    peakMegabytesSinceLast();
    const qint64 before = peakMegabytesSinceLast();
    MeasuredRead measured;
    // The sheet is dropped at the end of this statement, but the recorded peak still includes it,
    // so the growth below counts both the answer and the sheet.
    measured.read = spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &measured.error).has_value();
    measured.growthMegabytes = peakMegabytesSinceLast() - before;
    qInfo("peak grew by %lld MB, %lld MB before", measured.growthMegabytes, before);
    return measured;
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data fills the table
// of rows for the slot of the same name without that ending. The tests share no members; each one
// makes its own temporary folder, and only the reader's environment variable outlives a test.
class tst_spreadsheet : public QObject {
    Q_OBJECT

private slots:
    void xlsxRoundTrip();
    void xlsNameWritesXlsx();
    void readsHandMadeXlsx();
    void readsExcel97_data();
    void readsExcel97();
    void refusesWhatIsNoWorkbook_data();
    void refusesWhatIsNoWorkbook();
    void aReaderThatDiesIsARefusal_data();
    void aReaderThatDiesIsARefusal();
    void aMissingReaderIsNamed();
    void aReaderPastItsTimeIsStopped_data();
    void aReaderPastItsTimeIsStopped();
    void aReadingTellsItsProgress_data();
    void aReadingTellsItsProgress();
    void aCancelledReadingEndsItsReader();
    void answerHoldsOnlyWhatASheetCan_data();
    void answerHoldsOnlyWhatASheetCan();
    void numbersNoSheetHoldsAreText();
    void largeAnswersKeepThePeakLow_data();
    void largeAnswersKeepThePeakLow();
    void craftedXlsxKeepThePeakLow_data();
    void craftedXlsxKeepThePeakLow();
    void failedWriteSaysSoAndLeavesNothing_data();
    void failedWriteSaysSoAndLeavesNothing();
    void htmlEscapesCellText();
    void cellText_data();
    void cellText();
};

void tst_spreadsheet::xlsxRoundTrip()
{
    QTemporaryDir dir;
    Table table;
    // A colon and square brackets may not stand in an Excel sheet name. Each comes back as a space
    // and the end is trimmed, hence the double spaces and the missing last character in the name
    // expected below.
    table.title = QStringLiteral("Stok: LİSTESİ [1]");
    table.header = {QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"), QStringLiteral("SATIŞ FİYATI"),
                    QStringLiteral("STOK"), QStringLiteral("NOT")};
    // Mixes the kinds of value a row can carry: a code with leading zeros as text, money, a
    // quantity, and a text that looks like a formula and must stay a text.
    table.rows.append({QStringLiteral("0012345"), kTurkish, QVariant::fromValue(*Money::parse("1.234,50")),
                       QVariant::fromValue(*Quantity::parse("2,125")), QStringLiteral("=1+1")});
    // Percent sign, underscores and both quotes have to come through unchanged. The whole number
    // and the empty value cover the remaining kinds.
    table.rows.append({QStringLiteral("8690000000017"), QStringLiteral("100% _pamuk_ 'kazak' \"A\""), 12.5, 42,
                       QVariant()});
    table.footer = {QStringLiteral("TOPLAM"), QVariant(), QVariant::fromValue(*Money::parse("1.247,00"))};

    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    const spreadsheet::WriteResult written = spreadsheet::writeTable(path, table);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(written.path, path);
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("liste.xlsx")});

    QString error;
    const auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error);
    QVERIFY2(sheet, qPrintable(error));
    QCOMPARE(sheet->name, QStringLiteral("Stok  LİSTESİ  1"));
    // The header, two rows and the footer. Header and footer are ordinary rows once read, so data
    // begins at row 1.
    QCOMPARE(sheet->rowCount(), 4);
    QCOMPARE(sheet->cell(0, 1), QVariant(QStringLiteral("ÜRÜN ADI")));
    // Codes are text cells: the leading zeros survive.
    QCOMPARE(sheet->cell(1, 0), QVariant(QStringLiteral("0012345")));
    QCOMPARE(sheet->cell(1, 1), QVariant(kTurkish));
    QCOMPARE(sheet->cell(1, 2), QVariant(1234.5));
    QCOMPARE(sheet->cell(1, 3), QVariant(2.125));
    QCOMPARE(sheet->cell(1, 4), QVariant(QStringLiteral("=1+1")));
    QCOMPARE(sheet->cell(2, 0), QVariant(QStringLiteral("8690000000017")));
    QCOMPARE(sheet->cell(2, 1), QVariant(QStringLiteral("100% _pamuk_ 'kazak' \"A\"")));
    QCOMPARE(sheet->cell(2, 2), QVariant(12.5));
    // Written as an integer, read as a double: a sheet has one kind of number.
    QCOMPARE(sheet->cell(2, 3), QVariant(42.0));
    QVERIFY(!sheet->cell(2, 4).isValid());
    QCOMPARE(sheet->cell(3, 0), QVariant(QStringLiteral("TOPLAM")));
    QCOMPARE(sheet->cell(3, 2), QVariant(1247.0));
    // The shown text takes a decimal comma, with no thousands separator and no padding zero,
    // although the money was given as 1.234,50.
    QCOMPARE(sheet->text(1, 2), QStringLiteral("1234,5"));

    // Writing again replaces the file.
    table.rows.removeLast();
    QVERIFY(spreadsheet::writeTable(path, table).ok);
    // One data row is gone, which leaves header, row and footer. A count of 4 would mean that the
    // old file was still there.
    QCOMPARE(spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error)->rowCount(), 3);
}

// Asking for the old .xls ending gives an .xlsx file, and the result's path says where it went.
// Callers must go on with `written.path`, since nothing exists under the name they asked for.
void tst_spreadsheet::xlsNameWritesXlsx()
{
    QTemporaryDir dir;
    // The leading space and the Turkish letters belong to the name and have to survive the change
    // of ending.
    const QString asked = dir.filePath(QStringLiteral(" Stok LİSTESİ.xls"));
    const spreadsheet::WriteResult written =
        spreadsheet::writeTable(asked, Table{QStringLiteral("Liste"), {QStringLiteral("A")}, {{QStringLiteral("x")}}, {}});
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(written.path, dir.filePath(QStringLiteral(" Stok LİSTESİ.xlsx")));
    // The ending is matched in any case and only the ending changes. A .doc path stays as it is.
    QCOMPARE(spreadsheet::writtenPath(QStringLiteral("/a/Rapor.XLS")), QStringLiteral("/a/Rapor.xlsx"));
    QCOMPARE(spreadsheet::writtenPath(QStringLiteral("/a/Rapor.doc")), QStringLiteral("/a/Rapor.doc"));
    QVERIFY(!QFile::exists(asked));
    QString error;
    QCOMPARE(spreadsheet::readSheet(platform::shopfiles::toRead(written.path), 0, &error)->text(1, 0), QStringLiteral("x"));
}

void tst_spreadsheet::readsHandMadeXlsx()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("elle.xlsx"));
    // The ids are out of step with the sheets: the first sheet has rId7 and the second rId3. An
    // index therefore has to follow the order of the sheet elements and reach the part through its
    // relationship.
    const QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
          xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Boş" sheetId="1" r:id="rId7"/><sheet name="Veri" sheetId="2" r:id="rId3"/></sheets></workbook>)";
    // One target is relative to the workbook's folder and another starts at the package root. The
    // shared strings carry an unusual file name, so they can be found only through their
    // relationship.
    const QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/bos.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/veri.xml"/>
<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="metinler.xml"/>
</Relationships>)";
    // The first string keeps its outer spaces. The second is made of two runs to be joined,
    // followed by a phonetic hint whose text "yok" must not end up in the cell.
    const QByteArray strings = R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
<si><t xml:space="preserve"> ŞEKER </t></si>
<si><r><t>ÇAY </t></r><r><rPr><b/></rPr><t>1 KG</t></r><rPh sb="0" eb="1"><t>yok</t></rPh></si>
</sst>)";
    // Covers what a file may leave out: B1 and the whole of row 2 are absent, cells of row 3 have
    // no reference and take the next column, and the last row has no number and follows row 3 as
    // row 4.
    const QByteArray data = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="s"><v>1</v></c><c r="C1" t="inlineStr"><is><t>0012345</t></is></c><c r="D1"><v>8690000000017</v></c></row>
<row r="3"><c t="s"><v>0</v></c><c><v>-2.5E-1</v></c><c t="str"><f>A1&amp;"x"</f><v>hesap</v></c><c t="b"><v>1</v></c><c r="F3"/></row>
<row><c t="inlineStr"><is><r><t>İ</t></r><r><t>ğne</t></r></is></c></row>
</sheetData></worksheet>)";
    // The sheet named first in the workbook has no rows at all; it must read as an empty sheet,
    // not as a failure.
    QVERIFY(writePackage(path, {{QStringLiteral("xl/workbook.xml"), workbook},
                                {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                                {QStringLiteral("xl/metinler.xml"), strings},
                                {QStringLiteral("xl/worksheets/bos.xml"), QByteArray("<worksheet><sheetData/></worksheet>")},
                                {QStringLiteral("xl/worksheets/veri.xml"), data}}));
    QString error;
    const auto empty = spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error);
    QVERIFY2(empty, qPrintable(error));
    QCOMPARE(empty->name, QStringLiteral("Boş"));
    QCOMPARE(empty->rowCount(), 0);

    const auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(path), 1, &error);
    QVERIFY2(sheet, qPrintable(error));
    QCOMPARE(sheet->name, QStringLiteral("Veri"));
    QCOMPARE(sheet->cell(0, 0), QVariant(QStringLiteral("ÇAY 1 KG")));
    // B1 is not in the file, yet it keeps its place, so C1 is still found at column 2.
    QVERIFY(!sheet->cell(0, 1).isValid());
    QCOMPARE(sheet->cell(0, 2), QVariant(QStringLiteral("0012345")));
    // A code typed into Excel as a number reads back whole, without exponent.
    QCOMPARE(sheet->text(0, 3), QStringLiteral("8690000000017"));
    // Row 2 of the sheet is missing from the file and still counts, which is why row 3 is found at
    // index 2.
    QVERIFY(!sheet->cell(1, 0).isValid());
    QCOMPARE(sheet->cell(2, 0), QVariant(QStringLiteral(" ŞEKER ")));
    QCOMPARE(sheet->cell(2, 1), QVariant(-0.25));
    QCOMPARE(sheet->text(2, 1), QStringLiteral("-0,25"));
    QCOMPARE(sheet->cell(2, 2), QVariant(QStringLiteral("hesap")));
    // A boolean cell reads as a number, 1 for true.
    QCOMPARE(sheet->cell(2, 3), QVariant(1.0));
    // F3 stands in the file without a value, and that is the same as an empty cell.
    QVERIFY(!sheet->cell(2, 5).isValid());
    QCOMPARE(sheet->cell(3, 0), QVariant(QStringLiteral("İğne")));

    // Indexes start at 0 but the message counts from 1, so index 2 is reported as the third sheet.
    QVERIFY(!spreadsheet::readSheet(platform::shopfiles::toRead(path), 2, &error));
    QCOMPARE(error, QStringLiteral("Excel dosyasında 3. sayfa yok."));

    // A cell two billion rows down, or a row of cells far to the right on
    // every row, would be that many empty cells in memory: too large.
    QByteArray farRight;
    // XFD is column 16,384, the last one a sheet has. Filled out to that width, 20,000 rows would
    // come to 327,680,000 cells although the file holds 20,000.
    for (int row = 1; row <= 20000; ++row)
        farRight += QStringLiteral(R"(<row><c r="XFD%1"><v>1</v></c></row>)").arg(row).toUtf8();
    for (const QByteArray &far : {QByteArray(R"(<row r="2000000000"><c><v>1</v></c></row>)"), farRight}) {
        const QString farPath = dir.filePath(QStringLiteral("uzak.xlsx"));
        // The far cells go into the first sheet's part, because index 0 is the one read below.
        QVERIFY(writePackage(farPath, {{QStringLiteral("xl/workbook.xml"), workbook},
                                       {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
                                       {QStringLiteral("xl/worksheets/bos.xml"), "<worksheet><sheetData>" + far + "</sheetData></worksheet>"},
                                       {QStringLiteral("xl/worksheets/veri.xml"), data}}));
        QVERIFY(!spreadsheet::readSheet(platform::shopfiles::toRead(farPath), 0, &error));
        QCOMPARE(error, spreadsheet::xls::tooLarge(farPath));
    }
}

void tst_spreadsheet::readsExcel97_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("first sheet") << 0 << QStringLiteral("Ürünler");
    QTest::newRow("second sheet") << 1 << QStringLiteral("İkinci sayfa");
}

void tst_spreadsheet::readsExcel97()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    QTemporaryDir dir;
    // Named .XLS or not, the content decides how it is read.
    const QString path = dir.filePath(QStringLiteral("ürünler.XLS"));
    // The same code appears as a text and as a number, a gap stands between filled cells, and the
    // second sheet starts with an empty A1. Together they check that kinds and positions hold in
    // the older format too.
    const QList<xlsfixture::Sheet> sheets{
        {QStringLiteral("Ürünler"),
         {{QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"), QStringLiteral("SATIŞ FİYATI"), QStringLiteral("STOK")},
          {QStringLiteral("0012345"), kTurkish, 12.75, 3},
          {8690000000017.0, QStringLiteral("100% 'su' _x_"), QVariant(), -2}}},
        {QStringLiteral("İkinci sayfa"), {{QVariant(), QStringLiteral("B1")}, {QStringLiteral("A2")}}}};
    QVERIFY(writeBytes(path, xlsfixture::workbook(sheets)));

    QString error;
    const auto sheet = spreadsheet::readSheet(platform::shopfiles::toRead(path), index, &error);
    QVERIFY2(sheet, qPrintable(error));
    QCOMPARE(sheet->name, name);
    // The second sheet has its own checks: the empty A1 must not let B1 slide to the left.
    if (index == 1) {
        QVERIFY(!sheet->cell(0, 0).isValid());
        QCOMPARE(sheet->text(0, 1), QStringLiteral("B1"));
        QCOMPARE(sheet->text(1, 0), QStringLiteral("A2"));
        return;
    }
    QCOMPARE(sheet->rowCount(), 3);
    QCOMPARE(sheet->text(0, 2), QStringLiteral("SATIŞ FİYATI"));
    QCOMPARE(sheet->cell(1, 0), QVariant(QStringLiteral("0012345")));
    QCOMPARE(sheet->cell(1, 1), QVariant(kTurkish));
    QCOMPARE(sheet->cell(1, 2), QVariant(12.75));
    QCOMPARE(sheet->text(1, 3), QStringLiteral("3"));
    // Stored as a floating-point number and shown with all thirteen digits, not with an exponent.
    QCOMPARE(sheet->text(2, 0), QStringLiteral("8690000000017"));
    QCOMPARE(sheet->text(2, 1), QStringLiteral("100% 'su' _x_"));
    QVERIFY(!sheet->cell(2, 2).isValid());
    QCOMPARE(sheet->cell(2, 3), QVariant(-2.0));

    QVERIFY(!spreadsheet::readSheet(platform::shopfiles::toRead(path), 2, &error));
    QCOMPARE(error, QStringLiteral("Excel dosyasında 3. sayfa yok."));
}

void tst_spreadsheet::refusesWhatIsNoWorkbook_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Content that has no workbook signature gets the message that this is not an Excel file. The
    // rows with a signature and damage behind it get the other one, that the file could not be
    // read.
    QTest::newRow("text") << QByteArray("BARKOD;STOK\n1;2\n") << QStringLiteral("Bu dosya bir Excel dosyası değil");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("Bu dosya bir Excel dosyası değil");
    // The first four bytes are those of a zip entry, so the file passes for a workbook and fails
    // only when it is opened as one.
    QTest::newRow("broken zip") << QByteArray("PK\x03\x04 kırık") << QStringLiteral("Excel dosyası okunamadı");
    // The eight bytes are the signature of the compound file format that .xls uses; the 600 bytes
    // of filler behind them make no valid header.
    QTest::newRow("broken compound file") << QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(600, '\x07')
                                          << QStringLiteral("Excel dosyası okunamadı");
    QTest::newRow("string longer than its record")
        << xlsfixture::workbook({{QStringLiteral("Sayfa1"), {{QStringLiteral("ELMA"), 2.0}}}},
                                xlsfixture::Fault::BadStringLength)
        << QStringLiteral("Excel dosyası okunamadı");
}

// The .xls reader runs in a child process: one that dies, or answers what
// is no answer, has read nothing, and this process goes on.
void tst_spreadsheet::aReaderThatDiesIsARefusal_data()
{
    QTest::addColumn<QString>("script");
    // In the shell $$ is the script's own process number, so the reader ends itself by a signal,
    // as a crash would end it.
    QTest::newRow("killed by a fault") << QStringLiteral("kill -SEGV $$");
    // A clean exit status alone is not success: with no answer written, the read still has to
    // fail.
    QTest::newRow("ends without an answer") << QStringLiteral("exit 0");
    // The mark is of another number than the one the answers here carry, and nothing follows it.
    QTest::newRow("answers nonsense") << QStringLiteral("echo DALVEX-XLS-1");
}

// The program starts its reader from beside itself, never from where it was
// built: without one there, the reader is named as missing, and the file is
// not blamed.
void tst_spreadsheet::aMissingReaderIsNamed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.xls"));
    QVERIFY(writeBytes(path, xlsfixture::workbook({{QStringLiteral("Sayfa1"), {{QStringLiteral("ELMA")}}}})));
    // Without the variable the reader is looked for beside the test program. The next check makes
    // sure that none is found there, since the test would prove nothing otherwise.
    qunsetenv("DALVEX_XLS_READER");
    QCOMPARE(spreadsheet::readerProgram(), QString());
    QString error;
    const std::optional<Sheet> sheet = spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error);
    // Restored before the checks, because a failing check returns from the function at once and
    // would leave later tests without a reader.
    testsupport::useTheBuildsReader();
    QVERIFY(!sheet);
    QVERIFY2(error.startsWith(QStringLiteral("Excel okuyucusu bulunamadı: dalvex-xls programın yanında olmalı")),
             qPrintable(error));
    // The message for a missing reader must not also say that the file could not be read.
    QVERIFY2(!error.contains(QStringLiteral("okunamadı")), qPrintable(error));
    // The very same file reads once the reader is back, so the refusal came from the reader's
    // absence alone.
    QVERIFY(spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error));
}

void tst_spreadsheet::aReaderThatDiesIsARefusal()
{
    QFETCH(QString, script);
    QTemporaryDir dir;
    const QString reader = dir.filePath(QStringLiteral("okuyucu.sh"));
    // The script needs its #!/bin/sh line and the execute permission set below; without them it
    // could not be started, and the test would see a different failure.
    QVERIFY(writeBytes(reader, QStringLiteral("#!/bin/sh\n%1\n").arg(script).toUtf8()));
    QVERIFY(QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString path = dir.filePath(QStringLiteral("liste.xls"));
    // The workbook is a good one, so a refusal can come only from the reader that is put in place
    // below.
    QVERIFY(writeBytes(path, xlsfixture::workbook({{QStringLiteral("Sayfa1"), {{QStringLiteral("ELMA")}}}})));
    // encodeName gives the path in the bytes the file system uses, as the environment needs it.
    qputenv("DALVEX_XLS_READER", QFile::encodeName(reader));
    QString error;
    const std::optional<Sheet> sheet = spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error);
    testsupport::useTheBuildsReader();
    QVERIFY(!sheet);
    QCOMPARE(error, QStringLiteral("Excel dosyası okunamadı: %1").arg(QDir::toNativeSeparators(path)));
    // The program's own reader still reads it.
    QVERIFY(spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error));
}

// A reader that writes its process number to `pidFile`, then runs `script`.
QString writeWatchedReader(const QTemporaryDir &dir, const QString &pidFile, const QString &script)
{
    // The number is written before the script runs. With "exec sleep 30" the sleep takes over the
    // shell's process and number, so the file names the process that has to be ended.
    const QString reader = dir.filePath(QStringLiteral("okuyucu.sh"));
    // Both values are put in by one arg call, so a percent sign and digit inside the path can't be
    // taken for the place of the script.
    if (!writeBytes(reader, QStringLiteral("#!/bin/sh\necho $$ > '%1'\n%2\n").arg(pidFile, script).toUtf8())
        || !QFile::setPermissions(reader, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    return reader;
}

// Whether the process of the number in `pidFile` still runs (a zombie not).
bool stillRuns(const QString &pidFile)
{
    QFile file(pidFile);
    // No file yet means that the reader has not come as far as writing its number, so this can be
    // polled while it starts up.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The line looks like "123 (sleep) S 1 ...": the state letter follows the closing bracket. A
    // process that has ended and been collected has no such file, so opening it fails and the
    // answer is false.
    QFile status(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(file.readAll().trimmed())));
    return status.open(QIODevice::ReadOnly) && !status.readAll().contains(") Z ");
}

// A reader still at work when its time is up is ended, whatever it does
// meanwhile, and the file is refused as taking too long.
void tst_spreadsheet::aReaderPastItsTimeIsStopped_data()
{
    QTest::addColumn<QString>("script");
    // The cases differ in what the reader sends meanwhile: nothing, bytes of an answer, or
    // progress lines on the error stream. None of these may win it more time.
    QTest::newRow("silent") << QStringLiteral("exec sleep 30");
    QTest::newRow("a byte now and then") << QStringLiteral("while :; do printf D; sleep 0.1; done");
    QTest::newRow("progress without end") << QStringLiteral("while :; do echo 'DALVEX-XLS-OKUNAN 1' >&2; sleep 0.1; done");
}

void tst_spreadsheet::aReaderPastItsTimeIsStopped()
{
    QFETCH(QString, script);
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString reader = writeWatchedReader(dir, pidFile, script);
    QVERIFY(!reader.isEmpty());
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    // Two letters of a zip signature are enough here: the scripted reader never looks at the file,
    // and the existence of the pid file below shows that it was started.
    QVERIFY(writeBytes(path, "PK"));
    qputenv("DALVEX_XLS_READER", QFile::encodeName(reader));
    QString error;
    // The limit of 700 ms is far below the 30 seconds of sleep, and the other two scripts never
    // end by themselves, so the read can return only by stopping them.
    const std::optional<Sheet> sheet = spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error, std::chrono::milliseconds(700));
    testsupport::useTheBuildsReader();
    QVERIFY(!sheet);
    QCOMPARE(error, spreadsheet::xls::tookTooLong(path));
    // Checked first, because a reader that was never started would also count as not running.
    QVERIFY(QFile::exists(pidFile));
    QVERIFY(!stillRuns(pidFile));
}

// While the event loop runs, the reader tells how far it has come, in
// order, and the sheet follows, for each kind of workbook.
void tst_spreadsheet::aReadingTellsItsProgress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("rows");
    // 20,000 rows give the child enough work that progress can be told while it reads.
    QTest::newRow("xlsx") << QStringLiteral("liste.xlsx") << 20000;
    // About as many as a hand-made workbook holds.
    QTest::newRow("excel 97") << QStringLiteral("liste.xls") << 500;
}

void tst_spreadsheet::aReadingTellsItsProgress()
{
    QFETCH(QString, name);
    QFETCH(int, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QList<QVariantList> cells;
    for (int row = 0; row < rows; ++row)
        cells.append({8690000000000.0 + row, 12.5});
    if (name.endsWith(QLatin1String(".xls"))) {
        QVERIFY(writeBytes(path, xlsfixture::workbook({{QStringLiteral("Sayfa1"), cells}})));
    } else {
        // No header and no footer are set, so the rows read must be exactly as many as the rows
        // written.
        Table table;
        table.rows = cells;
        QVERIFY(spreadsheet::writeTable(path, table).ok);
    }
    spreadsheet::SheetReading reading;
    QList<int> told;
    std::optional<Sheet> read;
    bool finished = false;
    // Both signals are connected before the start, so neither a progress step nor the end can be
    // missed.
    connect(&reading, &spreadsheet::SheetReading::progressed, this, [&told](int percent) { told << percent; });
    connect(&reading, &spreadsheet::SheetReading::finished, this,
            [&](const std::optional<Sheet> &sheet, const QString &) {
                read = sheet;
                finished = true;
            });
    reading.start(platform::shopfiles::toRead(path), 0);
    // start() returns while the child is still at work. The results come through the signals once
    // the event loop runs, which QTRY_VERIFY does while it waits.
    QVERIFY(reading.isReading());
    QTRY_VERIFY(finished);
    QVERIFY(!reading.isReading());
    // Finished does not mean read, as a refusal ends with an empty sheet; this has to hold before
    // `read` is looked into below.
    QVERIFY(read);
    QCOMPARE(read->rowCount(), rows);
    // What came together is told as its last share.
    QVERIFY(!told.isEmpty());
    // Equal neighbours are allowed, so a share told twice is fine and only a step backwards fails.
    QVERIFY(std::is_sorted(told.cbegin(), told.cend()));
    // The list is known to be sorted here, so checking its two ends covers the values between
    // them.
    QVERIFY(told.first() >= 0 && told.last() <= 100);
}

// A cancelled reading ends its reader at once and gives nothing.
void tst_spreadsheet::aCancelledReadingEndsItsReader()
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString reader = writeWatchedReader(dir, pidFile, QStringLiteral("exec sleep 30"));
    QVERIFY(!reader.isEmpty());
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    QVERIFY(writeBytes(path, "PK"));
    qputenv("DALVEX_XLS_READER", QFile::encodeName(reader));
    spreadsheet::SheetReading reading;
    int finished = 0;
    // Counts the calls and takes none of the signal's arguments: the end itself is what must not
    // be told.
    connect(&reading, &spreadsheet::SheetReading::finished, this, [&finished] { ++finished; });
    reading.start(platform::shopfiles::toRead(path), 0, std::chrono::milliseconds(500));
    // The variable can go back at once because the reader is started by then; the wait below would
    // fail if it were not.
    testsupport::useTheBuildsReader();
    // Cancelling before the script has written its number would leave nothing to check, so the
    // test waits for the reader to be seen running.
    QTRY_VERIFY(stillRuns(pidFile));
    reading.cancel();
    QVERIFY(!reading.isReading());
    // Checked with no turn of the event loop in between: cancel() itself has to end the process
    // before it returns.
    QVERIFY(!stillRuns(pidFile));
    // Its time passes with nothing more.
    QTest::qWait(700);
    // The wait of 700 ms is longer than the limit of 500 ms, so a time limit that was still armed
    // would have told an end by now.
    QCOMPARE(finished, 0);
}

// The child's answer carries numbers, texts and empty cells, in the sizes
// a sheet allows; anything else, or any length that the answer
// does not hold, is no answer (and nothing is made of it).
void tst_spreadsheet::answerHoldsOnlyWhatASheetCan_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("taken");
    Sheet sheet;
    sheet.name = QStringLiteral("Ürünler");
    // Rows of three, none and one cell, so that differing lengths, an empty row and an empty cell
    // all have to survive the way there and back.
    sheet.rows = {{QStringLiteral("BARKOD"), 12.75, QVariant()}, {}, {kTurkish}};
    const QByteArray good = spreadsheet::xls::encodeAnswer(sheet, QString());
    const QByteArray mark("DALVEX-XLS-2");
    const auto be32 = [](quint32 value) {
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += char((value >> shift) & 0xff);
        return bytes;
    };
    // Read, no reason, the name "S", then the rows as given.
    const auto withRows = [&](const QByteArray &rows) {
        return mark + char(1) + be32(0) + be32(1) + "S" + rows + mark;
    };
    QTest::newRow("a sheet") << good << true;
    // A refusal with its reason is a complete answer too, though it brings no sheet.
    QTest::newRow("a refusal") << spreadsheet::xls::encodeAnswer(std::nullopt, QStringLiteral("yok")) << true;
    QTest::newRow("cut short") << good.left(good.size() - 3) << false;
    QTest::newRow("bytes after the end") << good + "x" << false;
    // The replaced mark has the same length as the right one, so nothing else in the answer moves.
    QTest::newRow("other mark") << QByteArray("DALVEX-XLS-1") + good.mid(mark.size()) << false;
    // A sheet has 1,048,576 rows and 16,384 columns; this row and the next each ask for one more
    // than that.
    QTest::newRow("more rows than a sheet has") << withRows(be32(1048577)) << false;
    QTest::newRow("more columns than a sheet has") << withRows(be32(1) + be32(16385)) << false;
    // The kinds used in these tests are 0 for empty, 1 for a number in eight bytes and 2 for a
    // text with its length; 7 is none of them.
    QTest::newRow("a kind of value no sheet holds") << withRows(be32(1) + be32(1) + char(7)) << false;
    QTest::newRow("a text longer than the answer") << withRows(be32(1) + be32(1) + char(2) + be32(40000) + "abc")
                                                   << false;
    // All 32,768 bytes are really there, so the length agrees with the answer and only the limit
    // of 32,767 characters in a cell can refuse it.
    QTest::newRow("a text longer than a cell holds")
        << withRows(be32(1) + be32(1) + char(2) + be32(32768) + QByteArray(32768, 'a')) << false;
    // The closing mark stands where the first row should begin, so the promised count must not be
    // believed before rows have come.
    QTest::newRow("rows promised, none sent") << withRows(be32(65536)) << false;
}

void tst_spreadsheet::answerHoldsOnlyWhatASheetCan()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, taken);
    std::optional<Sheet> sheet;
    QString reason;
    QCOMPARE(spreadsheet::xls::decodeAnswer(answer, &sheet, &reason) == spreadsheet::xls::AnswerCheck::Whole, taken);
    // The refusal is also taken but leaves no sheet, so it has no content to compare.
    if (taken && sheet) {
        QCOMPARE(sheet->name, QStringLiteral("Ürünler"));
        QCOMPARE(sheet->rows.size(), 3);
        QCOMPARE(sheet->cell(0, 1), QVariant(12.75));
        QVERIFY(!sheet->cell(0, 2).isValid());
        QCOMPARE(sheet->cell(2, 0), QVariant(kTurkish));
    }
}

// NaN, the infinities and numbers beyond Excel's largest are no numbers: the
// answer carries them as the text they show, so no import takes them for
// a price.
void tst_spreadsheet::numbersNoSheetHoldsAreText()
{
    Sheet sheet;
    sheet.name = QStringLiteral("Sayfa1");
    // The largest number a sheet allows stands beside 1e308, which lies beyond it: the limit
    // itself still counts as a number.
    sheet.rows = {{std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   1e308, -1e308, spreadsheet::xls::kLargestNumber, 12.5}};
    std::optional<Sheet> read;
    QString reason;
    // Encoded and decoded within this process, so no child, file or time limit plays a part.
    QCOMPARE(spreadsheet::xls::decodeAnswer(spreadsheet::xls::encodeAnswer(sheet, {}), &read, &reason),
             spreadsheet::xls::AnswerCheck::Whole);
    QVERIFY(read);
    QCOMPARE(read->rows.first(), (spreadsheet::Row{QStringLiteral("nan"), QStringLiteral("inf"), QStringLiteral("-inf"),
                                                   QStringLiteral("1e+308"), QStringLiteral("-1e+308"),
                                                   spreadsheet::xls::kLargestNumber, 12.5}));
}

// The largest answers the reader could send cost the program a few hundred
// MB at most: one that grows past what a sheet may bring is refused as it
// comes, naming the file, and so is one whose cells would take too much
// memory once read.
void tst_spreadsheet::largeAnswersKeepThePeakLow_data()
{
    // Despite its name the column holds a whole row as the answer carries it: the count of its
    // cells, then for each cell a kind byte and its value. It is written `rows` times.
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("zeros");
    QTest::addColumn<bool>("read");
    // 16,000 texts of 32,767 characters: the largest cells, the most of them.
    QTest::newRow("16,000 texts of 32,767 characters")
        << be32(1) + char(2) + be32(32767) + QByteArray(32767, 'a') << 16000 << qint64(0) << false;
    // The row is empty, so nothing is written between the head and the 1,048,576,000 zeros. They
    // have to be refused while they arrive, since no closing mark ever comes.
    QTest::newRow("an answer without end") << QByteArray() << 1 << qint64(1000) * 1024 * 1024 << false;
    // Every cell of an Excel 97 sheet, empty: few bytes, many cells.
    QTest::newRow("every cell of a sheet, empty") << be32(256) + QByteArray(256, '\0') << 65536 << qint64(0) << false;
    // A large product list is read.
    const QByteArray number = char(1) + QByteArray(8, '\x40');
    // Seven cells take 95 bytes, so 65,536 rows make an answer of about 6 MB. It is the case that
    // has to succeed, so that the limits don't shut out real lists.
    QTest::newRow("65,536 products") << be32(7) + char(2) + be32(13) + "8690000000017" + char(2) + be32(17)
                                            + "URUN ADI URUN ADI" + number + number + number + char(2) + be32(4)
                                            + "ADET" + char(2) + be32(10) + "TEMEL GIDA"
                                     << 65536 << qint64(0) << true;
}

void tst_spreadsheet::largeAnswersKeepThePeakLow()
{
    QFETCH(QByteArray, cell);
    QFETCH(int, rows);
    QFETCH(qint64, zeros);
    QFETCH(bool, read);
    QTemporaryDir dir;
    // The answer is written a row at a time: this process never holds it.
    const QString answerFile = dir.filePath(QStringLiteral("cevap"));
    {
        // The inner block closes the file and so writes out its last bytes before the reader
        // script copies it.
        QFile file(answerFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(answerHead(quint32(rows)));
        for (int row = 0; row < rows && !cell.isEmpty(); ++row)
            file.write(cell);
        // With zeros to follow, the answer stays without its closing mark; in the other cases the
        // mark makes it complete, and only its size can be at fault.
        if (zeros == 0)
            file.write("DALVEX-XLS-2");
    }
    const QString reader = writeReader(dir, answerFile, zeros);
    QVERIFY(!reader.isEmpty());
    const QString path = dir.filePath(QStringLiteral("büyük liste.xls"));
    // The workbook itself is small and good: the size comes wholly from the scripted answer.
    QVERIFY(writeBytes(path, xlsfixture::workbook({{QStringLiteral("Sayfa1"), {{QStringLiteral("ELMA")}}}})));
    qputenv("DALVEX_XLS_READER", QFile::encodeName(reader));
    const MeasuredRead measured = readMeasured(path);
    testsupport::useTheBuildsReader();
    QCOMPARE(measured.read, read);
    if (!read)
        QCOMPARE(measured.error, spreadsheet::xls::tooLarge(path));
    // Measured against the largest answer and the largest sheet together, because both are held
    // for a while as one is made into the other.
    QVERIFY2(measured.growthMegabytes < kAnswerBoundMegabytes, qPrintable(QString::number(measured.growthMegabytes)));
}

// Small .xlsx files that unpack to hundreds of MB, each road by which a
// part can grow: the child reading them refuses each, naming the file, and
// this process's peak stays within what an answer may bring.
void tst_spreadsheet::craftedXlsxKeepThePeakLow_data()
{
    QTest::addColumn<QList<PackagePart>>("parts");
    QTest::addColumn<bool>("tooLarge");  // else unreadable
    const QByteArray workbook =
        R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
        R"(<sheet name="Sayfa1" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    const QByteArray rels = R"(<Relationships>)"
                            R"(<Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
                            R"(<Relationship Id="rId2" Type="x/sharedStrings" Target="sharedStrings.xml"/>)"
                            R"(</Relationships>)";
    const QByteArray goodRows = R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1"><v>2.5</v></c></row>)"
                                R"(<row r="2"><c r="A2" t="inlineStr"><is><t>ELMA</t></is></c></row>)";
    // Puts the two parts that vary between cases behind the same workbook and relationships, so
    // each case shows only what is wrong with it.
    const auto package = [&](const PackagePart &sheet, const PackagePart &strings) {
        return QList<PackagePart>{{QStringLiteral("xl/workbook.xml"), workbook},
                                  {QStringLiteral("xl/_rels/workbook.xml.rels"), rels}, sheet, strings};
    };
    const PackagePart goodSheet{QStringLiteral("xl/worksheets/sheet1.xml"),
                                "<worksheet><sheetData>" + goodRows + "</sheetData></worksheet>"};
    const PackagePart oneString{QStringLiteral("xl/sharedStrings.xml"), "<sst><si><t>8690001</t></si></sst>"};
    // 500 MB of each body, a megabyte at a time.
    const auto megabyteOf = [](const QByteArray &piece) { return piece.repeated((1 << 20) / piece.size()); };
    constexpr qint64 k500 = 500;

    // Comes to more than 104 million strings without a single letter in them, so a limit that
    // counted only the text would let them through.
    QTest::newRow("500 MB of empty shared strings")
        << package(goodSheet, {QStringLiteral("xl/sharedStrings.xml"), "<sst>", megabyteOf("<si/>"), k500, "</sst>"})
        << true;
    QTest::newRow("one inline text of 500 MB")
        << package({QStringLiteral("xl/worksheets/sheet1.xml"),
                    R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)", megabyteOf("a"), k500,
                    "</t></is></c></row></sheetData></worksheet>"},
                   oneString)
        << true;
    // A row of seven cells is 116 bytes and fits 9,039 times into the body. Over 500 copies that
    // is 4,519,500 rows, more than four times what a sheet can have.
    QTest::newRow("500 MB of cells")
        << package({QStringLiteral("xl/worksheets/sheet1.xml"), "<worksheet><sheetData>",
                    megabyteOf("<row>" + QByteArray("<c><v>1</v></c>").repeated(7) + "</row>"), k500,
                    "</sheetData></worksheet>"},
                   oneString)
        << true;
    // The row number is allowed and the part is tiny, but the rows between would all have to be
    // made as empty ones.
    QTest::newRow("a good sheet with a cell at row 1,048,576")
        << package({QStringLiteral("xl/worksheets/sheet1.xml"),
                    "<worksheet><sheetData>" + goodRows
                        + R"(<row r="1048576"><c r="A1048576"><v>1</v></c></row></sheetData></worksheet>)"},
                   oneString)
        << true;
    // The workbook text is split around "Sayfa1", six letters long, and the repeated letters take
    // the name's place. Here the growth sits in the workbook part, which is read before any sheet.
    QTest::newRow("a sheet name of 500 MB")
        << QList<PackagePart>{{QStringLiteral("xl/workbook.xml"), workbook.left(workbook.indexOf("Sayfa1")),
                               megabyteOf("a"), k500, workbook.mid(workbook.indexOf("Sayfa1") + 6)},
                              {QStringLiteral("xl/_rels/workbook.xml.rels"), rels}, goodSheet, oneString}
        << true;
    // An entity declared in the part would grow past every count; no
    // workbook part declares one.
    QTest::newRow("a declared entity")
        << package({QStringLiteral("xl/worksheets/sheet1.xml"),
                    R"(<!DOCTYPE worksheet [<!ENTITY a ")" + QByteArray(4000, 'a') + R"(">]>)"
                        R"(<worksheet><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>)",
                    megabyteOf("&a;"), 1, "</t></is></c></row></sheetData></worksheet>"},
                   oneString)
        << false;
}

void tst_spreadsheet::craftedXlsxKeepThePeakLow()
{
    QFETCH(QList<PackagePart>, parts);
    QFETCH(bool, tooLarge);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("küçük dosya.xlsx"));
    QVERIFY(writePackage(path, parts));
    qInfo("%lld KB", QFileInfo(path).size() / 1024);
    // Keeps the case honest: a refusal has to come from what the parts unpack to, as the file
    // itself stays under 2 MB.
    QVERIFY(QFileInfo(path).size() < 2 * 1024 * 1024);
    const MeasuredRead measured = readMeasured(path);
    QVERIFY(!measured.read);
    // Only the declared entity is expected to be unreadable rather than too large. Its 349,525
    // references to 4,000 letters would grow to about 1.4 billion characters if they were ever
    // filled in.
    QCOMPARE(measured.error, tooLarge ? spreadsheet::xls::tooLarge(path)
                                      : QStringLiteral("Excel dosyası okunamadı: %1").arg(QDir::toNativeSeparators(path)));
    QVERIFY2(measured.growthMegabytes < kAnswerBoundMegabytes, qPrintable(QString::number(measured.growthMegabytes)));
}

void tst_spreadsheet::refusesWhatIsNoWorkbook()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The contents all go under an .xlsx name, the damaged Excel 97 workbook too, so the messages
    // depend on the bytes and not on the ending.
    const QString path = dir.filePath(QStringLiteral("liste.xlsx"));
    QVERIFY(writeBytes(path, content));
    QString error;
    QVERIFY(!spreadsheet::readSheet(platform::shopfiles::toRead(path), 0, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // A file that isn't there has a message of its own, that it could not be opened, apart from
    // those about its content.
    QVERIFY(!spreadsheet::readSheet(platform::shopfiles::toRead(dir.filePath(QStringLiteral("yok.xls"))), 0, &error));
    QVERIFY2(error.startsWith(QStringLiteral("Dosya açılamadı")), qPrintable(error));
}

void tst_spreadsheet::failedWriteSaysSoAndLeavesNothing_data()
{
    QTest::addColumn<QString>("name");
    // The folder "yok" is never made, whereas the two names starting with "klasor" are made as
    // folders by the test, so the target is already taken.
    QTest::newRow("xlsx into a missing folder") << QStringLiteral("yok/liste.xlsx");
    QTest::newRow("html into a missing folder") << QStringLiteral("yok/liste.html");
    QTest::newRow("xlsx over a folder") << QStringLiteral("klasor.xlsx");
    QTest::newRow("doc over a folder") << QStringLiteral("klasor.doc");
    // An ending that stands for no known format is refused instead of being written in some
    // default one.
    QTest::newRow("unknown kind") << QStringLiteral("liste.txt");
}

void tst_spreadsheet::failedWriteSaysSoAndLeavesNothing()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("klasor.xlsx")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("klasor.doc")));
    // Hidden entries are listed as well, so a temporary file left behind by a failed write would
    // show up in the comparison at the end.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const spreadsheet::WriteResult written = spreadsheet::writeTable(
        dir.filePath(name), Table{QStringLiteral("Liste"), {QStringLiteral("A")}, {{QStringLiteral("x")}}, {}});
    QVERIFY(!written.ok);
    QVERIFY2(written.error.startsWith(QStringLiteral("Dosya yazılamadı: ")), qPrintable(written.error));
    // The reason is the cashier's: the system's words go to the log.
    for (const char *english : {"directory", "No such", "denied", "Error"})
        QVERIFY2(!written.error.contains(QLatin1String(english)), qPrintable(written.error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    // The listing compares names only; this makes sure that the folder was not replaced by a file
    // of the same name.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("klasor.xlsx"))).isDir());
}

void tst_spreadsheet::htmlEscapesCellText()
{
    QTemporaryDir dir;
    Table table;
    table.title = QStringLiteral("<Kritik> & stok");
    table.header = {QStringLiteral("Ürün <adı>"), QStringLiteral("Fiyat")};
    table.rows.append({QStringLiteral("<script>alert('x')</script> & \"ŞEKER\""),
                       QVariant::fromValue(*Money::parse("1.234,5"))});
    // A plain number beside the money of the row before: money is shown with two decimals,
    // 1.234,50, while 2.5 becomes 2,5.
    table.rows.append({QStringLiteral("0012345"), 2.5});
    table.footer = {QStringLiteral("TOPLAM"), QVariant::fromValue(*Money::parse("1.237"))};
    // A .doc file gets the same HTML text as an .html one, so both are held to the same
    // expectations.
    for (const QString &name : {QStringLiteral("Kritik stok.doc"), QStringLiteral("liste.html")}) {
        const spreadsheet::WriteResult written = spreadsheet::writeTable(dir.filePath(name), table);
        QVERIFY2(written.ok, qPrintable(written.error));
        const QString html = readAll(written.path);
        // The file must be exactly the document built in memory, which also shows that it was
        // written as UTF-8.
        QCOMPARE(html, spreadsheet::htmlDocument(table));
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(QStringLiteral("<title>&lt;Kritik&gt; &amp; stok</title>")));
        QVERIFY(html.contains(QStringLiteral("<th>Ürün &lt;adı&gt;</th>")));
        QVERIFY(html.contains(
            QStringLiteral("<td>&lt;script&gt;alert('x')&lt;/script&gt; &amp; &quot;ŞEKER&quot;</td>")));
        // Guards against the text appearing a second time unescaped somewhere else in the page.
        QVERIFY(!html.contains(QStringLiteral("<script>")));
        QVERIFY(html.contains(QStringLiteral("<td style=\"text-align:right\">1.234,50</td>")));
        // A code made of digits is a text: it keeps its zeros and gets no right alignment, which
        // the money and number cells do have.
        QVERIFY(html.contains(QStringLiteral("<td>0012345</td>")));
        QVERIFY(html.contains(QStringLiteral("<td style=\"text-align:right\">2,5</td>")));
        QVERIFY(html.contains(QStringLiteral("<tfoot><tr><td>TOPLAM</td><td style=\"text-align:right\">1.237,00</td>")));
    }
}

void tst_spreadsheet::cellText_data()
{
    QTest::addColumn<QVariant>("cell");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QVariant() << QString();
    QTest::newRow("text") << QVariant(QStringLiteral("0012")) << QStringLiteral("0012");
    // Thirteen digits are more than a short default number format would show, so this fails if the
    // text falls back to an exponent.
    QTest::newRow("whole") << QVariant(8690000000017.0) << QStringLiteral("8690000000017");
    QTest::newRow("negative whole") << QVariant(-3.0) << QStringLiteral("-3");
    QTest::newRow("fraction") << QVariant(1234.5) << QStringLiteral("1234,5");
    // The sum is stored as 0.30000000000000004; the text has to round such noise away instead of
    // showing it.
    QTest::newRow("float noise") << QVariant(0.1 + 0.2) << QStringLiteral("0,3");
}

void tst_spreadsheet::cellText()
{
    QFETCH(QVariant, cell);
    QFETCH(QString, text);
    QCOMPARE(Sheet::cellText(cell), text);
}

// Runs the tests with a core application and no window system. The event loop it brings is what
// the readings told by signals need. The include after it is there because a Q_OBJECT class
// declared in a .cpp file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(tst_spreadsheet)
#include "tst_spreadsheet.moc"
