#include "checkout/ports.h"

namespace checkout {

namespace {
// One installed implementation per port; the do-nothing base until then.
template <typename Port>
std::unique_ptr<Port> &slot()
{
    static std::unique_ptr<Port> port = std::make_unique<Port>();
    return port;
}

template <typename Port>
void install(std::unique_ptr<Port> port)
{
    slot<Port>() = port ? std::move(port) : std::make_unique<Port>();
}
}  // namespace

OrderScreenPort &orderScreen()
{
    return *slot<OrderScreenPort>();
}

void installOrderScreen(std::unique_ptr<OrderScreenPort> port)
{
    install(std::move(port));
}

DevicesPort &devices()
{
    return *slot<DevicesPort>();
}

void installDevices(std::unique_ptr<DevicesPort> port)
{
    install(std::move(port));
}

ReceiptPrintPort &receiptPrinter()
{
    return *slot<ReceiptPrintPort>();
}

void installReceiptPrinter(std::unique_ptr<ReceiptPrintPort> port)
{
    install(std::move(port));
}

}  // namespace checkout
