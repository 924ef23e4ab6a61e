#pragma once

#include "support/testsupport.h"

#include <benchmark/benchmark.h>

// A benchmark runs on its program's shop (testsupport::ShopFolder, made on
// first use and kept for the run) when it is ready, and is skipped with the
// reason when it is not.
inline bool shopIsReady(benchmark::State &state, const testsupport::ShopFolder &shop)
{
    if (!shop.isReady())
        state.SkipWithError(qPrintable(shop.error()));
    return shop.isReady();
}
