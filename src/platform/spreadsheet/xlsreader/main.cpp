// dalvex-xls PATH INDEX: reads sheet INDEX of the Excel 97 workbook at PATH
// and writes the answer (xlsreading.h) to its standard output. It runs apart
// from the program, so that a fault of the .xls library ends this process
// only.
#include "platform/spreadsheet/xlsreading.h"

#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    bool numeric = false;
    const int index = QString::fromLocal8Bit(argv[2]).toInt(&numeric);
    if (!numeric)
        return 2;
    QString error;
    const std::optional<spreadsheet::Sheet> sheet =
        spreadsheet::xls::readInProcess(QFile::decodeName(argv[1]), index, &error);
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 3;
    const QByteArray answer = spreadsheet::xls::encodeAnswer(sheet, error);
    return out.write(answer) == answer.size() && out.flush() ? 0 : 3;
}
