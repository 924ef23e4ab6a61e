/*
 * Gives the sales screen one access point per port type; each accessor looks its port up anew, so
 * a call reaches whichever port is installed at that moment.
 */
#include "checkout/ports.h"

#include "platform/installedport.h"

namespace checkout {

OrderScreenPort &orderScreen()
{
    return platform::installed<OrderScreenPort>();
}

void installOrderScreen(std::unique_ptr<OrderScreenPort> port)
{
    // The argument's type selects the port, and ownership passes on with the move.
    platform::install(std::move(port));
}

DevicesPort &devices()
{
    return platform::installed<DevicesPort>();
}

void installDevices(std::unique_ptr<DevicesPort> port)
{
    platform::install(std::move(port));
}

AccountScreensPort &accountScreens()
{
    return platform::installed<AccountScreensPort>();
}

void installAccountScreens(std::unique_ptr<AccountScreensPort> port)
{
    platform::install(std::move(port));
}

ReceiptPrintPort &receiptPrinter()
{
    return platform::installed<ReceiptPrintPort>();
}

void installReceiptPrinter(std::unique_ptr<ReceiptPrintPort> port)
{
    platform::install(std::move(port));
}

}  // namespace checkout
