/*
 * Keeps one process-wide table from mode to callback, filled by registration and looked up at each
 * hand-over.
 */
#include "products/picktargets.h"

#include <QHash>

namespace products {

namespace {

QHash<QString, PickTarget> &targets()
{
    // Built on first use, so even a registration during static initialisation finds it ready.
    static QHash<QString, PickTarget> registered;
    return registered;
}

}  // namespace

void registerPickTarget(const QString &mode, PickTarget target)
{
    // An empty function is never stored: calling it in handOverPick would throw.
    if (target)
        targets().insert(mode, std::move(target));
    else
        targets().remove(mode);
}

bool handOverPick(const QString &mode, const ProductRow &picked)
{
    const auto found = targets().constFind(mode);
    if (found == targets().constEnd())
        return false;
    // A copy: the target may register anew while it runs.
    const PickTarget target = found.value();
    target(picked);
    return true;
}

}  // namespace products
