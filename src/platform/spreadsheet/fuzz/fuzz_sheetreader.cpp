// Feeds arbitrary files to both sheet readers in this process, as the
// program's child (dalvex-xls) runs them.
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
    spreadsheet::readSheetInProcess(file.fileName(), 0, &error);
    return 0;
}
