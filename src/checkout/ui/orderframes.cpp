/*
 * Keeps the installed maker of the order frames in the platform's port registry, found there by
 * its type.
 */
#include "checkout/ui/orderframes.h"

#include "platform/installedport.h"

namespace checkout::ui {

OrderFramesPort &orderFrames()
{
    return platform::installed<OrderFramesPort>();
}

void installOrderFrames(std::unique_ptr<OrderFramesPort> port)
{
    platform::install(std::move(port));
}

}  // namespace checkout::ui
