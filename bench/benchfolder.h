#pragma once

#include "support/testsupport.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// A benchmark runs on its program's shop (testsupport::ShopFolder, made on
// first use and kept for the run) when it is ready, and is skipped with the
// reason when it is not.
inline bool shopIsReady(benchmark::State &state, const testsupport::ShopFolder &shop)
{
    if (!shop.isReady())
        state.SkipWithError(qPrintable(shop.error()));
    return shop.isReady();
}

// The same for a shop whose size the benchmark's argument gives: `fill`
// writes a shop of that size, made afresh when the size or the engine
// changes (`server`: on the test PostgreSQL server).
inline bool sizedShopIsReady(benchmark::State &state, int size,
                             const std::function<bool(QSqlDatabase, int)> &fill, bool server = false)
{
    static std::unique_ptr<testsupport::ShopFolder> shop;
    static int shopSize = 0;
    static bool shopOnServer = false;
    // The shop closes its database while the application is still there:
    // as a static of its own it would outlive Qt SQL's list of connections
    // (and a server database is dropped through a connection of its own).
    static const bool closedWithTheApplication = [] {
        qAddPostRoutine([] { shop.reset(); });
        return true;
    }();
    Q_UNUSED(closedWithTheApplication);
    if (!shop || shopSize != size || shopOnServer != server) {
        shop.reset();
        shopSize = size;
        shopOnServer = server;
        shop = std::make_unique<testsupport::ShopFolder>(
            [&fill, size](QSqlDatabase database) { return fill(database, size); }, server);
    }
    return shopIsReady(state, *shop);
}
