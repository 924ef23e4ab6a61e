/*
 * Turns stored setting texts into flags, enums and numbers. Keys held by the store go through its
 * item lists, so a choice is the position of its text there, while the module, recipe and transfer
 * switches are compared with fixed texts read from the file. A text that matches nothing falls to
 * Plain, Scale or false.
 */
#include "core/settingschoices.h"

#include "core/ayarmodul.h"
#include "core/settingsstore.h"

namespace settings {

namespace {
constexpr int kYesItem = 0;
const QString kMarketModule = QStringLiteral("1");
const QString kRecipesOn = QStringLiteral("E");
const QString kRecipesOff = QStringLiteral("H");
const QString kTransferInUse = QStringLiteral("1");
}  // namespace

bool isYes(const QString &name)
{
    return position(name) == kYesItem;
}

bool isYes(const QString &name, const QString &text)
{
    const StoreKey *key = findStoreKey(name);
    return key && itemPosition(*key, text) == kYesItem;
}

PortChoice port(const QString &name)
{
    return PortChoice(position(name));
}

// Blanks around the text are allowed. An empty text, "12a" or a value too large for 64 bits gives
// nullopt, so a stored 0 stays distinct from no number.
std::optional<qint64> number(const QString &name)
{
    bool ok = false;
    const qint64 value = settings::value(name).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

TradeCode tradeCode()
{
    const QString code = value(key::TradeCode);
    if (code == QLatin1String("K"))
        return TradeCode::Bookshop;
    if (code == QLatin1String("M"))
        return TradeCode::Clothing;
    if (code == QLatin1String("C"))
        return TradeCode::Cafe;
    if (code == QLatin1String("101"))
        return TradeCode::AmountInWords;
    return TradeCode::Plain;
}

Module module()
{
    return ayarmodul::ReadProgramSetting(key::ScaleOrMarketModule) == kMarketModule ? Module::Market : Module::Scale;
}

QString moduleText(Module module)
{
    return module == Module::Market ? kMarketModule : QStringLiteral("0");
}

bool recipesOn()
{
    // The store holds this key too, but the file is asked, so a change made with setText counts
    // here only after save.
    return ayarmodul::ReadProgramSetting(key::RecipeSwitch) == kRecipesOn;
}

QString recipeSwitchText(bool on)
{
    return on ? kRecipesOn : kRecipesOff;
}

bool pocketTillTransferOn()
{
    return ayarmodul::ReadProgramSetting(key::PocketTillTransfer) == kTransferInUse;
}

}  // namespace settings
