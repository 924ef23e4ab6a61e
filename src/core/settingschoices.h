#pragma once

#include "core/settingskeys.h"
#include "core/settingsstore.h"

#include <QString>

#include <optional>

// The settings whose values are choices, read as typed values. Stored text
// stays as it is; each choice is compared in this one place. Keys held by
// the settings store are read live from it, the others from the file.
namespace settings {

// Keys with a yes and a no item ("EVET"/"HAYIR", "Evet"/"Hayır"): true for
// the yes item. The second form reads a text taken from the file.
bool isYes(const QString &name);
bool isYes(const QString &name, const QString &text);

// One enum per list key, its values the key's items by position.
enum class StaffPermissions { Standard, Restricted };           // persoenltetkisi
enum class RepeatedCode { OneUnderAnother, Merged };             // satisislemi
enum class SalesScreenMode { Full, Windowed };                   // ekran
enum class ShopMode { Closed, Tables, Orders };                  // FİRMA
enum class AccountBooking { Bulk, Single };                      // SATIŞKAYDI
enum class SaveQuestion { Ask, DoNotAsk };                       // KAYITSORUSU
enum class PrintDesign { Designed, Plain };                      // TASARIM
enum class PurchasePriceAverage { Shown, Hidden };               // STOKGOSTER
enum class OrderStartPage { AllOrders, Takeaway, Tables, Calls }; // sipacilma
enum class SecondScreen { Shown, Hidden };                       // ikinciekran
enum class ZeroPricedProduct { AskPrice, Sell };                 // sifirliurun

template <typename Choice>
const QString &keyOf();
template <> inline const QString &keyOf<StaffPermissions>() { return key::StaffPermissionMode; }
template <> inline const QString &keyOf<RepeatedCode>() { return key::RepeatedCodeHandling; }
template <> inline const QString &keyOf<SalesScreenMode>() { return key::SalesScreenMode; }
template <> inline const QString &keyOf<ShopMode>() { return key::ShopMode; }
template <> inline const QString &keyOf<AccountBooking>() { return key::AccountBookingMode; }
template <> inline const QString &keyOf<SaveQuestion>() { return key::SaveQuestion; }
template <> inline const QString &keyOf<PrintDesign>() { return key::PrintDesign; }
template <> inline const QString &keyOf<PurchasePriceAverage>() { return key::PurchasePriceAverage; }
template <> inline const QString &keyOf<OrderStartPage>() { return key::OrderScreenStartPage; }
template <> inline const QString &keyOf<SecondScreen>() { return key::SecondScreen; }
template <> inline const QString &keyOf<ZeroPricedProduct>() { return key::ZeroPriceProduct; }

// The chosen item of the key; empty when its value is none of the items
// (nothing chosen, or a text typed into an editable list).
template <typename Choice>
std::optional<Choice> choice()
{
    const int at = position(keyOf<Choice>());
    return at < 0 ? std::nullopt : std::optional<Choice>(static_cast<Choice>(at));
}

// A serial port key ("KAPALI" or a port number 1 to 20).
class PortChoice {
public:
    explicit PortChoice(int position) : m_position(position) {}
    bool isClosed() const { return m_position == 0; }  // "KAPALI"
    bool isChosen() const { return m_position >= 0; }
    // The port number; 0 when closed or nothing is chosen.
    int number() const { return m_position > 0 ? m_position : 0; }

private:
    int m_position;
};
PortChoice port(const QString &name);

// A key whose text is compared as a whole number; empty when it is not one.
std::optional<qint64> number(const QString &name);

// The shop's special code `WEB`.
enum class TradeCode {
    Plain,
    Bookshop,      // "K"
    Clothing,      // "M"
    Cafe,          // "C": the account key reads "İND." and F4 takes 10 % off
    AmountInWords, // "101"
};
TradeCode tradeCode();

// Read from the file at each call.
enum class Module { Scale, Market };  // modul: "1" is the market module
Module module();
QString moduleText(Module module);
// BAYİMAİL: "E" switches production recipes on.
bool recipesOn();
QString recipeSwitchText(bool on);
// kasamodulu: "1" when the pocket-till transfer is in use.
bool pocketTillTransferOn();

}  // namespace settings
