#include "checkout/ports.h"

namespace checkout {

namespace {
std::unique_ptr<OrderScreenPort> &orderScreenSlot()
{
    static std::unique_ptr<OrderScreenPort> port = std::make_unique<OrderScreenPort>();
    return port;
}

std::unique_ptr<DevicesPort> &devicesSlot()
{
    static std::unique_ptr<DevicesPort> port = std::make_unique<DevicesPort>();
    return port;
}
}  // namespace

OrderScreenPort &orderScreen()
{
    return *orderScreenSlot();
}

void installOrderScreen(std::unique_ptr<OrderScreenPort> port)
{
    orderScreenSlot() = port ? std::move(port) : std::make_unique<OrderScreenPort>();
}

DevicesPort &devices()
{
    return *devicesSlot();
}

void installDevices(std::unique_ptr<DevicesPort> port)
{
    devicesSlot() = port ? std::move(port) : std::make_unique<DevicesPort>();
}

}  // namespace checkout
