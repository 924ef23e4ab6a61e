#pragma once

#include <memory>
#include <utility>

namespace platform {

// The one implementation of a port (an interface whose functions do nothing
// by default) that the program installed. Until one is installed, and after
// installing nullptr, it is the port's own do-nothing base.
template <typename Port>
std::unique_ptr<Port> &installedSlot()
{
    static std::unique_ptr<Port> port = std::make_unique<Port>();
    return port;
}

template <typename Port>
Port &installed()
{
    return *installedSlot<Port>();
}

template <typename Port>
void install(std::unique_ptr<Port> port)
{
    installedSlot<Port>() = port ? std::move(port) : std::make_unique<Port>();
}

}  // namespace platform
