// Feeds arbitrary files to both sheet readers in this process: the .xls
// reader that the program runs only in its child, and the .xlsx reader.
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/spreadsheet/xlsreading.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        return 0;
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    file.flush();
    QString error;
    const QByteArray head(reinterpret_cast<const char *>(data), static_cast<qsizetype>(std::min<size_t>(size, 8)));
    if (head == QByteArray::fromHex("d0cf11e0a1b11ae1"))
        spreadsheet::xls::readInProcess(file.fileName(), 0, &error);
    else
        spreadsheet::readSheet(file.fileName(), 0, &error);
    return 0;
}
