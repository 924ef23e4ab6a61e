#include "checkout/salepole.h"

#include "checkout/ports.h"
#include "core/settingschoices.h"
#include "core/settingsstore.h"
#include "devices/poledisplay.h"

namespace checkout::pole {

namespace {
void show(const ::devices::pole::Lines &lines, Money amount, int delayMs)
{
    if (isOn())
        devices().showOnPoleDisplay(lines.first, lines.second, amount.text(), delayMs);
}
}  // namespace

bool isOn()
{
    return !settings::port(settings::key::PoleDisplayPort).isClosed();
}

void showThanks(Money amount, int delayMs)
{
    show(::devices::pole::thanks(settings::value(settings::key::BusinessName)), amount, delayMs);
}

void showAmountToPay(Money amount, int delayMs)
{
    show(::devices::pole::lineEditClosed(amount), amount, delayMs);
}

void showChange(Money total, Money change, int delayMs)
{
    show(::devices::pole::change(total, change), total, delayMs);
}

}  // namespace checkout::pole
