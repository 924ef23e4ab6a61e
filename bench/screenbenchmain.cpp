// The main of the benchmarks that show screens: a widget application on a
// display server (benchdisplay.h), its screens drawn by the program's sheet.
#include "benchdisplay.h"
#include "core/ui/look.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char **argv)
{
    const benchdisplay::Display display;
    if (!display.error().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(display.error()));
        return 1;
    }
    QApplication app(argc, argv);
    look::apply();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
