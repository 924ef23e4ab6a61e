/*
 * Gives callers the installed product picker and passes ownership of a new one to the platform.
 */
#include "accounts/ports.h"

#include "platform/installedport.h"

namespace accounts {

ProductPickerPort &productPicker()
{
    return platform::installed<ProductPickerPort>();
}

void installProductPicker(std::unique_ptr<ProductPickerPort> port)
{
    platform::install(std::move(port));
}

}  // namespace accounts
