#include "core/ayarmodul.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// One key read from a settings file of realistic size (every read goes to disk).
static void BM_ReadSetting(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("ZELTO.dll"));
    for (int i = 0; i < 120; ++i)
        ayarmodul::WriteSetting(QStringLiteral("ayar"), QStringLiteral("anahtar%1").arg(i),
                                QStringLiteral("DEĞER %1").arg(i), file);
    for (auto _ : state)
        benchmark::DoNotOptimize(ayarmodul::ReadSetting(QStringLiteral("ayar"), QStringLiteral("anahtar100"), file));
}
BENCHMARK(BM_ReadSetting);

BENCHMARK_MAIN();
