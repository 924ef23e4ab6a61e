/*
 * Builds an Excel 97 file in memory, from the inside out. biffStream() turns the sheets into one
 * run of BIFF8 records, and workbook() wraps that run in a compound file of 512-byte sectors:
 * header, FAT, directory, then the stream. Every structure is assembled in a Bytes buffer, whose
 * fields must be appended in file order because nothing but their position identifies them. Sector
 * numbers in the FAT, header and directory all rest on that fixed layout, so a change to one means
 * changing the others.
 */
#include "xlsfixture.h"

#include <QtEndian>

#include <cstring>

namespace xlsfixture {

namespace {

constexpr int kSector = 512;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
// Streams below this size belong in the mini stream; the workbook is padded
// to it so that it can live in ordinary sectors.
constexpr int kMiniStreamCutoff = 4096;

// A growing buffer that writes numbers in little-endian order on every machine; values wider than
// the field lose their upper bits.
class Bytes {
public:
    void u8(int value) { m_data.append(char(value)); }
    void u16(int value)
    {
        char bytes[2];
        qToLittleEndian<quint16>(quint16(value), bytes);
        m_data.append(bytes, 2);
    }
    void u32(quint32 value)
    {
        char bytes[4];
        qToLittleEndian<quint32>(value, bytes);
        m_data.append(bytes, 4);
    }
    void f64(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        char bytes[8];
        qToLittleEndian<quint64>(bits, bytes);
        m_data.append(bytes, 8);
    }
    void utf16(const QString &text)
    {
        for (QChar ch : text)
            u16(ch.unicode());
    }
    void append(const QByteArray &bytes) { m_data.append(bytes); }
    // Overwrites four bytes already written, so at + 4 must not exceed the size.
    void patch32(qsizetype at, quint32 value) { qToLittleEndian<quint32>(value, m_data.data() + at); }
    qsizetype size() const { return m_data.size(); }
    const QByteArray &data() const { return m_data; }
    // The size is counted from the start of the buffer, not from its end; a buffer already longer
    // is left as it is.
    void padTo(qsizetype size) { m_data.append(QByteArray(std::max<qsizetype>(0, size - m_data.size()), '\0')); }

private:
    QByteArray m_data;
};

// The length covers the payload without these four leading bytes. No continuation records are
// written, so a payload has to fit in one record.
void record(Bytes &stream, int type, const Bytes &payload)
{
    stream.u16(type);
    stream.u16(int(payload.size()));
    stream.append(payload.data());
}

void bof(Bytes &stream, int kind)
{
    Bytes payload;
    payload.u16(0x0600);  // BIFF8
    payload.u16(kind);    // 0x0005 workbook globals, 0x0010 worksheet
    payload.u16(0x0DBB);
    payload.u16(0x07CC);
    payload.u32(0);
    payload.u32(6);
    record(stream, 0x0809, payload);
}

void eof(Bytes &stream)
{
    record(stream, 0x000A, Bytes());
}

QByteArray biffStream(const QList<Sheet> &sheets, Fault fault)
{
    // Each distinct string is kept once, in order of first use; its index here is what the cells
    // store later.
    QStringList strings;
    for (const Sheet &sheet : sheets) {
        for (const QVariantList &row : sheet.rows) {
            for (const QVariant &cell : row) {
                if (cell.metaType().id() == QMetaType::QString && !strings.contains(cell.toString()))
                    strings.append(cell.toString());
            }
        }
    }

    Bytes stream;
    bof(stream, 0x0005);
    Bytes codePage;
    codePage.u16(0x04B0);  // UTF-16
    record(stream, 0x0042, codePage);
    QList<qsizetype> sheetOffsets;
    for (const Sheet &sheet : sheets) {
        Bytes boundSheet;
        boundSheet.u32(0);  // the sheet's BOF, filled in below
        boundSheet.u8(0);   // visible
        boundSheet.u8(0);   // worksheet
        boundSheet.u8(int(sheet.name.size()));
        boundSheet.u8(1);  // 16-bit characters
        boundSheet.utf16(sheet.name);
        // The offset field comes first in the payload, behind the four bytes of type and length.
        // For the first sheet 26 bytes precede the record, so the place is 30. It must be taken
        // before the record is appended.
        sheetOffsets.append(stream.size() + 4);
        record(stream, 0x0085, boundSheet);
    }
    Bytes sst;
    sst.u32(quint32(strings.size()));
    sst.u32(quint32(strings.size()));
    for (const QString &text : strings) {
        // Only the stated length is false; the characters that follow are the true ones. The
        // strings are distinct, so no other one can match the first.
        sst.u16(fault == Fault::BadStringLength && text == strings.first() ? 0xFFFF : int(text.size()));
        sst.u8(1);
        sst.utf16(text);
    }
    record(stream, 0x00FC, sst);
    eof(stream);

    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const Sheet &sheet = sheets.at(i);
        // The sheet's start is known only now that everything before it has been written.
        stream.patch32(sheetOffsets.at(i), quint32(stream.size()));
        bof(stream, 0x0010);
        int columns = 0;
        for (const QVariantList &row : sheet.rows)
            columns = std::max(columns, int(row.size()));
        Bytes dimension;
        dimension.u32(0);
        // The ends are exclusive, one past the last row and column, so the plain counts serve.
        dimension.u32(quint32(sheet.rows.size()));
        dimension.u16(0);
        dimension.u16(columns);
        dimension.u16(0);
        record(stream, 0x0200, dimension);
        for (int r = 0; r < sheet.rows.size(); ++r) {
            for (int c = 0; c < sheet.rows.at(r).size(); ++c) {
                const QVariant &cell = sheet.rows.at(r).at(c);
                Bytes payload;
                payload.u16(r);
                payload.u16(c);
                payload.u16(0);  // cell format
                switch (cell.metaType().id()) {
                case QMetaType::QString:
                    payload.u32(quint32(strings.indexOf(cell.toString())));
                    record(stream, 0x00FD, payload);  // LABELSST
                    break;
                case QMetaType::Double:
                    payload.f64(cell.toDouble());
                    record(stream, 0x0203, payload);  // NUMBER
                    break;
                case QMetaType::Int:
                    // The two lowest bits are flags, and 0x02 marks an integer: 5 is stored as 5 ×
                    // 4 + 2 = 22. That leaves 30 bits for the signed number.
                    payload.u32(quint32(cell.toInt()) << 2 | 0x02);
                    record(stream, 0x027E, payload);  // RK, a whole number
                    break;
                // Skipping a cell does not shift its neighbours, since each record carries its own
                // row and column.
                default:
                    break;
                }
            }
        }
        eof(stream);
    }
    stream.padTo(kMiniStreamCutoff);
    return stream.data();
}

void directoryEntry(Bytes &directory, const QString &name, int type, quint32 child, quint32 start, quint32 size)
{
    Bytes entry;
    entry.utf16(name);
    entry.padTo(64);
    // The length is in bytes and includes the closing zero: "Workbook" gives (8 + 1) × 2 = 18.
    entry.u16(name.isEmpty() ? 0 : int(name.size() + 1) * 2);
    entry.u8(type);
    entry.u8(1);  // black
    entry.u32(kFree);
    entry.u32(kFree);
    entry.u32(child);
    entry.padTo(116);  // class id, state bits, times
    entry.u32(start);
    entry.u32(size);
    entry.u32(0);
    // The entry is now 128 bytes long, so four of them fill one sector exactly.
    directory.append(entry.data());
}

}  // namespace

QByteArray workbook(const QList<Sheet> &sheets, Fault fault)
{
    const QByteArray stream = biffStream(sheets, fault);
    // Rounded up to whole sectors: 4096 bytes take 8, and 4097 would take 9.
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);

    Bytes header;
    header.append(QByteArray::fromHex("d0cf11e0a1b11ae1"));
    header.padTo(24);
    header.u16(0x003E);
    header.u16(0x0003);
    header.u16(0xFFFE);
    header.u16(9);  // 512-byte sectors
    header.u16(6);  // 64-byte mini sectors
    header.padTo(40);
    header.u32(0);  // directory sectors (version 3)
    header.u32(1);  // FAT sectors
    header.u32(1);  // first directory sector
    header.u32(0);
    header.u32(kMiniStreamCutoff);
    header.u32(kEndOfChain);  // no mini FAT
    header.u32(0);
    header.u32(kEndOfChain);  // no DIFAT
    header.u32(0);
    header.u32(0);  // the FAT is sector 0
    while (header.size() < kSector)
        header.u32(kFree);

    // Entry n tells which sector follows sector n. Sector 0 is this table, 1 the directory, and
    // the stream starts at 2.
    Bytes fat;
    fat.u32(kFatSector);
    fat.u32(kEndOfChain);  // the directory
    // Sector 2 + i points to 3 + i; with 8 sectors the chain runs from 2 to 9 and ends there.
    for (int i = 0; i < streamSectors; ++i)
        fat.u32(i + 1 < streamSectors ? quint32(3 + i) : kEndOfChain);
    // One sector holds 128 entries, which leaves 126 for the stream, or 64512 bytes.
    while (fat.size() < kSector)
        fat.u32(kFree);

    Bytes directory;
    // Child 1 is the index of the "Workbook" entry below, so the order of these calls matters.
    directoryEntry(directory, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directoryEntry(directory, QStringLiteral("Workbook"), 2, kFree, 2, quint32(stream.size()));
    directoryEntry(directory, QString(), 0, kFree, 0, 0);
    directoryEntry(directory, QString(), 0, kFree, 0, 0);

    Bytes file;
    file.append(header.data());
    file.append(fat.data());
    file.append(directory.data());
    file.append(stream);
    // Fills the last stream sector; the 3 stands for header, FAT and directory.
    file.padTo(kSector * (3 + streamSectors));
    return file.data();
}

}  // namespace xlsfixture
