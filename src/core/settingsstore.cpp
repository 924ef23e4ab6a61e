/*
 * Keeps the settings in memory between the settings file and the rest of the program. One table
 * describes each key's section, kind and permitted items, and reading, checking and saving all go
 * by it. load fills the values from the file through storedValue and assign; setText and
 * setPosition change memory only, and save writes the values back in a fixed order. The business
 * name goes its own way: it is enciphered in the file, plain in memory, and written at once by
 * writeBusinessName. Counters are read from the file again before a save unless they were edited
 * here.
 */
#include "core/settingsstore.h"

#include "core/ayarmodul.h"
#include "core/sifreleme.h"

namespace settings {

namespace {

// "KAPALI" comes first so that an item's position is also its port number: "7" stands at position
// 7 and closed is 0. PortChoice depends on this, so nothing may be put in front or left out.
QStringList portItems()
{
    QStringList items{QStringLiteral("KAPALI")};
    for (int port = 1; port <= 20; ++port)
        items << QString::number(port);
    return items;
}

const QStringList kYesNo{QStringLiteral("EVET"), QStringLiteral("HAYIR")};
// Items are compared with their case, so "EVET" is not an item of this list. The yes item must
// stay first in both lists, because isYes tests for position 0.
const QStringList kYesNoMixed{QStringLiteral("Evet"), QStringLiteral("HAYIR")};

// The order of the items is part of their meaning: the enums in settingschoices.h are cast from
// these positions, so a new item belongs at the end and the enum must follow. The last field is
// the position that assign falls back to for a ListOnly key whose stored text is no item, with -1
// for none; it must lie inside the item list, since it is used as an index unchecked.
QList<StoreKey> buildStoreKeys()
{
    using namespace key;
    const QString &ayar = section::Ayar;
    const QString &business = section::Business;
    return {
        {ayar, CustomerCreditAllowance, QStringLiteral("musterilimiti"), Kind::Text, {}, -1},
        {ayar, RovingClerk, QStringLiteral("gezici"), Kind::ListOnly, {QStringLiteral("Evet"), QStringLiteral("Hayır")}, 0},
        {ayar, NextScaleCode, QStringLiteral("son"), Kind::Text, {}, -1},
        {ayar, NextScaleCode2, QStringLiteral("son2"), Kind::Text, {}, -1},
        {ayar, NextOwnBarcode, QStringLiteral("son1"), Kind::Text, {}, -1},
        {ayar, ScaleModel, QStringLiteral("terazimodeli"), Kind::ListOnly,
         {QStringLiteral("ZUZOREVO-TERAZİ"), QStringLiteral("CAS TERAZİ"), QStringLiteral("TEM EKO"),
          QStringLiteral("TEM EGE"), QStringLiteral("TEM KASA "), QStringLiteral("TEM DİREK VERİ"),
          QStringLiteral("DENSİ-PC-W"), QStringLiteral("CAS SW-II"), QStringLiteral("CAS SW $"),
          QStringLiteral("DİGİ"), QStringLiteral("BASTER"), QStringLiteral("CAS GÖMMELİ"),
          QStringLiteral("METLER GÜMÜŞ TERAZİ"), QStringLiteral("SELES"), QStringLiteral("DENSİ PC 30"),
          QStringLiteral("TEM 2020"), QStringLiteral("TEM 2019"), QStringLiteral("TEM YENİ"),
          QStringLiteral("TEM +"), QStringLiteral("EKO BASKÜL"), QStringLiteral("TEM 2022"),
          QStringLiteral("ANKASTRE POS"), QStringLiteral("ACLASS")},
         0},
        {ayar, ScaleBaudRate, QStringLiteral("terazihizi"), Kind::ListOnly,
         {QStringLiteral("2400"), QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
          QStringLiteral("115200"), QStringLiteral("128000")},
         0},
        {ayar, StaffPermissionMode, QStringLiteral("persoenltetkisi"), Kind::ListOnly,
         {QStringLiteral("STANDART"), QStringLiteral("KISITLA")}, 0},
        {ayar, RepeatedCodeHandling, QStringLiteral("satisislemi"), Kind::ListOnly,
         {QStringLiteral("ALT ALTA"), QStringLiteral("TOPLAYARAK")}, 1},
        {ayar, AskPrintAccountReceipt, QStringLiteral("cariyazdirma"), Kind::ListOnly, kYesNo, 1},
        {ayar, SalesScreenMode, QStringLiteral("ekran"), Kind::ListOnly,
         {QStringLiteral("TAM"), QStringLiteral("WİNDOWS")}, 1},
        {ayar, ScalePort, QStringLiteral("terazicom"), Kind::ListOnly, portItems(), -1},
        {ayar, CashRegisterPort, QStringLiteral("yazarkasacom"), Kind::ListOnly, portItems(), -1},
        {ayar, PoleDisplayPort, QStringLiteral("musteriekranportu"), Kind::ListOnly, portItems(), -1},
        {ayar, CashRegisterModel, QStringLiteral("yazarkasamodeli"), Kind::ListOnly,
         {QStringLiteral("TEKNOKASA TK 12"), QStringLiteral("OLİVETTİ PT"), QStringLiteral("HUGİN MİKRO PLUS"),
          QStringLiteral("SHARP 495"), QStringLiteral("PROFİLO VERFONE VX 680-E1"), QStringLiteral("PERKON"),
          QStringLiteral("E-Arsiv"), QStringLiteral("HUGİNT300"), QStringLiteral("PAYCELL")},
         -1},
        {ayar, DiscountFlag, QStringLiteral("iskonto"), Kind::Editable, kYesNo, -1},
        {ayar, PoleDisplaySpeed, QStringLiteral("bayiadi"), Kind::Text, {}, -1},
        {ayar, PoleDisplayTextMode, QStringLiteral("bayiadresi"), Kind::Text, {}, -1},
        {ayar, DealerPhone, QStringLiteral("bayitel"), Kind::Text, {}, -1},
        {ayar, DealerMobile, QStringLiteral("bayicep"), Kind::Text, {}, -1},
        {ayar, DealerWeb, QStringLiteral("bayiweb"), Kind::Text, {}, -1},
        {ayar, RecipeSwitch, QStringLiteral("bayimail"), Kind::Text, {}, -1},
        {ayar, DatabaseFile, QStringLiteral("ip"), Kind::Text, {}, -1},
        {ayar, PictureFolder, QStringLiteral("resimkonumum"), Kind::Text, {}, -1},
        {ayar, WeighedBarcodeFlag, QStringLiteral("terazikodu"), Kind::Text, {}, -1},
        {ayar, ShopMode, QStringLiteral("dukkan"), Kind::Editable,
         {QStringLiteral("KAPALI"), QStringLiteral("MASA"), QStringLiteral("SİPARİŞ")}, -1},
        {ayar, AccountBookingMode, QStringLiteral("satiskaydi"), Kind::ListOnly,
         {QStringLiteral("TOPLU"), QStringLiteral("TEK")}, -1},
        {ayar, SaveQuestion, QStringLiteral("kayitsorusu"), Kind::Editable,
         {QStringLiteral("SORULSUN"), QStringLiteral("SORULMASIN")}, -1},
        {ayar, PrintDesign, QStringLiteral("yazdirmatasarimi"), Kind::ListOnly,
         {QStringLiteral("TASARIM OLSUN"), QStringLiteral("TASARIMSIZ")}, -1},
        {ayar, ScaleFileFolder, QStringLiteral("terazikonumu"), Kind::Text, {}, -1},
        {ayar, PurchasePriceAverage, QStringLiteral("stokgirme"), Kind::ListOnly,
         {QStringLiteral("GÖSTER"), QStringLiteral("GİZLE")}, -1},
        {ayar, MonthlyWorkingHours, QStringLiteral("aylikmesai"), Kind::Text, {}, -1},
        {ayar, OvertimeMultiplier, QStringLiteral("mesaikatsai"), Kind::Text, {}, -1},
        {ayar, KeepSlideshow, QStringLiteral("slaytsabitle"), Kind::Editable, kYesNo, -1},
        {ayar, OrderScreenStartPage, QStringLiteral("sipacilma"), Kind::ListOnly,
         {QStringLiteral("Tüm Siparişler"), QStringLiteral("Gel AL"), QStringLiteral("Masalar"),
          QStringLiteral("Telefon Çağrı")},
         0},
        {ayar, TareAfterSale, QStringLiteral("dara"), Kind::Editable, kYesNo, 0},
        {ayar, SecondScreen, QStringLiteral("ikinciekran"), Kind::ListOnly,
         {QStringLiteral("GÖSTER"), QStringLiteral("GİZLE")}, 0},
        {ayar, HeldSaleTickets, QStringLiteral("bekletmeokuma"), Kind::Editable, kYesNoMixed, -1},
        {ayar, ZeroPriceProduct, QStringLiteral("sifirliurun"), Kind::Editable,
         {QStringLiteral("FİYAT GİR"), QStringLiteral("SATIŞ YAP")}, -1},
        {ayar, WeighedCodeQueue, QStringLiteral("karekodmodulu"), Kind::Editable, kYesNoMixed, 0},
        {ayar, AskAccountPayment, QStringLiteral("cariodeme"), Kind::Editable, kYesNo, -1},
        {ayar, AccountPaymentFullAmount, QStringLiteral("cariodemetamami"), Kind::Editable, kYesNo, -1},
        {ayar, FeedHost, QStringLiteral("transfer"), Kind::Text, {}, -1},
        {ayar, FeedPort, QStringLiteral("transferport"), Kind::Text, {}, -1},
        {business, BusinessName, QStringLiteral("firmaadi"), Kind::Text, {}, -1},
        {business, Address1, QStringLiteral("adres1"), Kind::Text, {}, -1},
        {business, Address2, QStringLiteral("adres2"), Kind::Text, {}, -1},
        {business, CashDrawerPort, QStringLiteral("vergidairesi"), Kind::ListOnly, portItems(), -1},
        {business, TaxNumber, QStringLiteral("vergino"), Kind::Text, {}, -1},
        {business, Owner, QStringLiteral("firmasahibi"), Kind::Text, {}, -1},
        {business, Phone, QStringLiteral("tel"), Kind::Text, {}, -1},
        {business, CustomerCardPrefix, QStringLiteral("mobil"), Kind::Text, {}, -1},
        {business, TradeCode, QStringLiteral("web"), Kind::Text, {}, -1},
        {business, PoleDisplayProtocol, QStringLiteral("mail"), Kind::Text, {}, -1},
    };
}

// Keys whose value in the file may be newer than the one in memory. refreshCounters dereferences
// the table entry of each name without a test, so every name here must also be in buildStoreKeys.
// The scale file folder is treated the same way, though it is no number.
const QStringList &counterKeys()
{
    static const QStringList counters{key::NextOwnBarcode, key::NextScaleCode, key::NextScaleCode2,
                                      key::ScaleFileFolder};
    return counters;
}

// Only the ASCII digits 0 to 9 pass, which shuts out signs, blanks, separators and digits of other
// scripts: "250" is accepted, "-5", "1,5" and an empty text are not.
bool isDigitsOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

}  // namespace

// Built at the first call and not changed afterwards, so the pointers findStoreKey hands out stay
// valid until the program ends.
const QList<StoreKey> &storeKeys()
{
    static const QList<StoreKey> keys = buildStoreKeys();
    return keys;
}

// Every key of the table except BusinessName, which save would write as plain text where
// storedValue expects it enciphered. A new key must be added here as well or it is not saved, and
// each name must exist in the table because save uses the entry without a test.
const QStringList &saveOrder()
{
    using namespace key;
    static const QStringList order{
        AccountPaymentFullAmount, AskAccountPayment, NextOwnBarcode, NextScaleCode, NextScaleCode2,
        ScaleModel, ScaleBaudRate, StaffPermissionMode, RepeatedCodeHandling, SalesScreenMode,
        AskPrintAccountReceipt, CustomerCreditAllowance, ScalePort, CashRegisterPort, PoleDisplayPort,
        PoleDisplaySpeed, PoleDisplayTextMode, DealerPhone, DealerMobile, DealerWeb, RecipeSwitch,
        Address1, Address2, CashDrawerPort, TaxNumber, WeighedBarcodeFlag, Owner, Phone,
        CustomerCardPrefix, TradeCode, PoleDisplayProtocol, DatabaseFile, PictureFolder, ShopMode,
        AccountBookingMode, DiscountFlag, SaveQuestion, PrintDesign, ScaleFileFolder,
        PurchasePriceAverage, CashRegisterModel, MonthlyWorkingHours, OvertimeMultiplier,
        OrderScreenStartPage, RovingClerk, KeepSlideshow, TareAfterSale, SecondScreen, HeldSaleTickets,
        WeighedCodeQueue, ZeroPriceProduct, FeedHost, FeedPort};
    return order;
}

// Items are compared without the blanks around them: "TEM KASA " is "TEM KASA".
int itemPosition(const StoreKey &key, const QString &text)
{
    // An empty text gives -1, as no list has a blank item.
    const QString wanted = text.trimmed();
    for (int i = 0; i < key.items.size(); ++i) {
        if (key.items[i].trimmed() == wanted)
            return i;
    }
    return -1;
}

const StoreKey *findStoreKey(const QString &name)
{
    for (const StoreKey &key : storeKeys()) {
        if (key.name == name)
            return &key;
    }
    return nullptr;
}

// The values are loaded before any caller gets the pointer, so the signals of this first load
// reach no outside listener. The object is not deleted, which keeps it usable while other statics
// are destroyed at exit.
Store &Store::instance()
{
    static Store *store = [] {
        auto *created = new Store;
        created->load();
        return created;
    }();
    return *store;
}

QString Store::storedValue(const StoreKey &key) const
{
    const QString stored = ayarmodul::ReadSetting(key.section, key.name, ayarmodul::SettingsFile());
    // An empty name is stored as it is, not enciphered, so it must not go through Decipher. A name
    // that cannot be deciphered is read as empty. The prefix key:: still means the namespace here,
    // because lookup before :: ignores the variable of that name.
    if (key.name != key::BusinessName || stored.isEmpty())
        return stored;
    return sifreleme::Decipher(stored).value_or(QString());
}

// Brings a text from the file into a valid form before keeping it. A credit allowance that is not
// all digits becomes "0". A ListOnly key takes the item's own spelling or its preselected item: a
// missing `ekran` gives "WİNDOWS" (position 1), while port "25" gives an empty text, as ports have
// no preselection. Other keys keep the text unchanged.
void Store::assign(const StoreKey &key, const QString &stored)
{
    QString value = stored;
    if (key.name == key::CustomerCreditAllowance && !isDigitsOnly(value))
        value = QStringLiteral("0");
    if (key.kind == Kind::ListOnly) {
        const int index = itemPosition(key, value);
        const int shown = index >= 0 ? index : key.preselected;
        value = shown >= 0 ? key.items[shown] : QString();
    }
    // value() also returns an empty text for an absent key, so without contains() a key that is
    // empty at the first load would not be entered or signalled.
    if (m_values.value(key.name) == value && m_values.contains(key.name))
        return;
    m_values.insert(key.name, value);
    emit changed(key.name);
}

// Drops unsaved changes and the edit marks of the counters; changed is emitted only for keys whose
// value differs.
void Store::load()
{
    m_editedCounters.clear();
    for (const StoreKey &key : storeKeys())
        assign(key, storedValue(key));
}

QString Store::text(const QString &name) const
{
    return m_values.value(name);
}

// Gives -1 for an unknown name, for a key without items and for typed text that is no item, so
// callers cannot tell these cases apart.
int Store::position(const QString &name) const
{
    const StoreKey *key = findStoreKey(name);
    return key ? itemPosition(*key, m_values.value(name)) : -1;
}

// Changes memory only; the file follows at save. False means an unknown key or, for a ListOnly
// key, a text outside its items; an empty text is accepted there and clears the choice. Setting
// the present value again returns true without a signal.
bool Store::setText(const QString &name, const QString &value)
{
    const StoreKey *key = findStoreKey(name);
    if (!key || (key->kind == Kind::ListOnly && !value.isEmpty() && itemPosition(*key, value) < 0))
        return false;
    // Marked even when the value stays the same, so that the next save keeps the number given here
    // and does not take the file's.
    if (counterKeys().contains(name))
        m_editedCounters.insert(name);
    const QString stored = key->kind == Kind::ListOnly && !value.isEmpty() ? key->items[itemPosition(*key, value)] : value;
    if (m_values.value(name) != stored) {
        m_values.insert(name, stored);
        emit changed(name);
    }
    return true;
}

// Position -1 clears the value. A key without items accepts only -1, since its item count is 0.
bool Store::setPosition(const QString &name, int position)
{
    const StoreKey *key = findStoreKey(name);
    if (!key || position < -1 || position >= key->items.size())
        return false;
    return setText(name, position < 0 ? QString() : key->items[position]);
}

// Without this, save would put back old numbers: if `SON-KOD` was loaded as 100 and the file has
// since moved on to 105, memory takes over 105 before it is written. A counter set through setText
// is skipped, so the edit wins.
void Store::refreshCounters()
{
    for (const QString &name : counterKeys()) {
        if (!m_editedCounters.contains(name))
            assign(*findStoreKey(name), storedValue(*findStoreKey(name)));
    }
}

void Store::save()
{
    // Must come before the loop, which writes the counters from memory along with everything else.
    refreshCounters();
    for (const QString &name : saveOrder()) {
        const StoreKey *key = findStoreKey(name);
        ayarmodul::WriteSetting(key->section, key->name, m_values.value(name), ayarmodul::SettingsFile());
    }
}

// Writes to the file at once, without waiting for save. When enciphering fails it returns false
// before anything is touched, so file and memory keep the former name.
bool Store::writeBusinessName(const QString &name)
{
    const std::optional<QString> stored = name.isEmpty() ? std::optional<QString>(QString())
                                                         : sifreleme::Encipher(name);
    if (!stored)
        return false;
    ayarmodul::WriteSetting(section::Business, key::BusinessName, *stored, ayarmodul::SettingsFile());
    const StoreKey *key = findStoreKey(key::BusinessName);
    // Memory gets the plain name, the same form storedValue delivers on a load, and listeners are
    // told if it differs.
    assign(*key, name);
    return true;
}

}  // namespace settings
