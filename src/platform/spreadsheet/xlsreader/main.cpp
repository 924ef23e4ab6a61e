// dalvex-xls PATH INDEX: reads sheet INDEX of the .xls or .xlsx workbook at
// PATH and writes the answer (xlsreading.h) to its standard output, how far
// it has read to its standard error. It runs
// apart from the program, under a memory limit of its own, so that a fault
// of the .xls library or a file that would take more memory than the
// machine has ends this process only.
#include "platform/spreadsheet/xlsreading.h"

#include <QFile>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Room for the largest sheet the program takes (xls::kLargestSheet), the
// shared strings of an .xlsx (as much again), the answer and the libraries.
constexpr rlim_t kMemoryLimit = 1024ULL * 1024 * 1024;

}  // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    const rlimit limit{kMemoryLimit, kMemoryLimit};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        return 3;
    bool numeric = false;
    const int index = QString::fromLocal8Bit(argv[2]).toInt(&numeric);
    if (!numeric)
        return 2;
    QString error;
    // How far it has come goes to the program on the standard error, as it changes.
    const std::optional<spreadsheet::Sheet> sheet =
        spreadsheet::readSheetInProcess(QFile::decodeName(argv[1]), index, &error, [](int percent) {
            const QByteArray line = spreadsheet::xls::progressLine(percent);
            std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
            std::fflush(stderr);
        });
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 3;
    const QByteArray answer = spreadsheet::xls::encodeAnswer(sheet, error);
    return out.write(answer) == answer.size() && out.flush() ? 0 : 3;
}
