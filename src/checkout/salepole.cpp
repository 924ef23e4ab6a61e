/*
 * Turns moments of a sale into pole display text: each show function has devices::pole compose the
 * text and passes it to the devices port, which is reached only while isOn() holds.
 */
#include "checkout/salepole.h"

#include "checkout/ports.h"
#include "core/settingschoices.h"
#include "core/settingsstore.h"
#include "devices/poledisplay.h"

namespace checkout::pole {

namespace {
// The caller has already composed the lines, so with no display set up they are simply dropped
// here.
void show(const ::devices::pole::Lines &lines, int delayMs)
{
    if (isOn())
        devices().showOnPoleDisplay(lines, delayMs);
}
}  // namespace

bool isOn()
{
    return !settings::port(settings::key::PoleDisplayPort).isClosed();
}

void showGreeting()
{
    show(::devices::pole::greeting(settings::value(settings::key::BusinessName), settings::value(settings::key::Owner)),
         ::devices::pole::kDelayMs);
}

void showThanks(int delayMs)
{
    show(::devices::pole::thanks(settings::value(settings::key::BusinessName)), delayMs);
}

void showAmountToPay(Money amount, int delayMs)
{
    show(::devices::pole::lineEditClosed(amount), delayMs);
}

void showLineAdded(const QString &productName, Money price, const QString &quantityText, Money total, int delayMs)
{
    show(::devices::pole::lineAdded(productName, price, quantityText, total), delayMs);
}

void showLineRemoved(Money total, int delayMs)
{
    // Asks isOn() itself, since it sends the second line alone and so bypasses show().
    if (isOn())
        devices().showSecondLineOnPoleDisplay(::devices::pole::totalLine(total), delayMs);
}

void showPriceCheck(const QString &productName, Money price)
{
    // The caller gives no delay here; kDelayMs applies, as for the greeting.
    show(::devices::pole::priceCheck(productName, price), ::devices::pole::kDelayMs);
}

void showChange(Money total, Money change, int delayMs)
{
    show(::devices::pole::change(total, change), delayMs);
}

}  // namespace checkout::pole
