/*
 * Passes ownership of the SMS port to platform::install and reads it back through
 * platform::installed.
 */
#include "cash/ports.h"

#include "platform/installedport.h"

namespace cash {

SmsPort &sms()
{
    return platform::installed<SmsPort>();
}

void installSms(std::unique_ptr<SmsPort> port)
{
    platform::install(std::move(port));
}

}  // namespace cash
