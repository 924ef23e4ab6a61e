/*
 * Connects buttons to the screens they open. A connection is a lambda stored under a button's
 * name, or under "screen/button" in the table the smaller menus share, and no screen opens until
 * its lambda runs. registerAll stores them at the start, partly through the grouped helpers, and
 * also installs the label printing of the products. hookSalesScreen comes later, once the sales
 * screen exists, and connects that screen's signals. The sales screen and the main menu are made
 * after the registration, so openers that need one of them look it up when they run.
 */
#include "app/openers.h"

#include "accounts/ui/alisraporu.h"
#include "accounts/ui/alisyeni.h"
#include "accounts/ui/musterihesbi.h"
#include "accounts/ui/musteriislemleri.h"
#include "accounts/ui/siparistakip.h"
#include "accounts/ui/toptancihesabi.h"
#include "accounts/ui/toptanciislemleri.h"
#include "accounts/ui/toptancirapor.h"
#include "cash/dayend/ui/kasaraporuyeni2.h"
#include "cash/ui/bookviewers.h"
#include "cash/ui/kasa2021.h"
#include "cash/ui/kasahesabi.h"
#include "cash/ui/ledgerscreens.h"
#include "checkout/ui/frmcustomers.h"
#include "checkout/ui/satis.h"
#include "checkout/ui/satisduzenleme.h"
#include "core/settingsstore.h"
#include "core/ui/anamenu.h"
#include "core/ui/ayarlar.h"
#include "core/ui/frmbackup.h"
#include "core/ui/kullaniciislemleri.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "core/ui/servis.h"
#include "devices/registersale.h"
#include "devices/ui/designexports.h"
#include "devices/ui/frmprint.h"
#include "devices/ui/vatgroupscreen.h"
#include "pricing/ui/hizlietiket.h"
#include "pricing/ui/hizlifiyatdegis.h"
#include "pricing/ui/labelprinting.h"
#include "pricing/ui/toplufiyat.h"
#include "pricing/ui/toplufiyat2.h"
#include "pricing/ui/toplum.h"
#include "printing/printjob.h"
#include "products/ports.h"
#include "products/ui/excelimports.h"
#include "products/ui/frm_stok_hareket2.h"
#include "products/ui/kritikstokraporu.h"
#include "products/ui/resimkonumubelirle.h"
#include "products/ui/sayim.h"
#include "products/ui/sfiyat.h"
#include "products/ui/stokeklemenu.h"
#include "products/ui/stokhesaplar.h"
#include "products/ui/stoklistesi.h"
#include "products/ui/uretimrecetesi.h"
#include "products/ui/urunislemleri.h"
#include "products/ui/urunlistesiyeni.h"
#include "reports/ui/garsonperfonmansi.h"
#include "reports/ui/raporgrafik.h"
#include "reports/ui/raporlar.h"
#include "reports/ui/raporlaryeni.h"
#include "staff/ui/personelistesi.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace programopeners {

namespace {

// The stock reports, for the reports menu and the getting-started page; the
// picture-folder chooser for the settings screen.
void registerStockReports()
{
    using products::stockreports::Selection;
    // The key names the screen before the slash and its button after it. Both parts matter because
    // button names repeat: vkCommand2 opens stoklistesi from "raporlar", kullaniciislemleri from
    // the main menu and musterihesbi from kasahesabi. The key is only a string, so a misspelt one
    // still compiles.
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command8"), [] { stokhesaplar::open(); });
    screenopeners::set(QStringLiteral("raporlar/ss"), [] { frm_stok_hareket2::open(); });
    screenopeners::set(QStringLiteral("raporlar/vkCommand2"), [] { stoklistesi::open(); });
    // Three buttons share this report screen: this one opens it without naming a selection, the
    // next two pass the selection they stand for.
    screenopeners::set(QStringLiteral("raporlar/vkCommand6"), [] { kritikstokraporu::open(); });
    screenopeners::set(QStringLiteral("raporlar/Command4"), [] { kritikstokraporu::openWith(Selection::Critical); });
    screenopeners::set(QStringLiteral("raporlar/vkCommand4"), [] { kritikstokraporu::openWith(Selection::Expired); });
    screenopeners::set(QStringLiteral("ayarlar/Command4"), [] { resimkonumubelirle::open(); });
}

// The products menu's price and label screens; the label printing of the
// product screen; a label that could not be printed says so wherever the
// user is.
void registerPriceScreens()
{
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand14"), [] { Toplufiyat::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand9"), [] { toplufiyat2::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand7"), [] { hizlifiyatdegis::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand10"), [] { hizlietiket::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand12"), [] { toplum::open(); });
    // Ownership of the label printing passes to the products side here; nothing in this function
    // keeps a pointer to it.
    products::installLabels(std::make_unique<pricing::ui::ProductLabels>());
    // The connection has no receiver object, so it lasts as long as the label queue itself. That
    // is possible because the lambda captures nothing that could be gone by the time a label
    // finishes.
    QObject::connect(&printing::labelQueue(), &printing::LabelQueue::finished,
                     [](int, report::PrintOutcome outcome, const QString &error) {
                         // A printed label needs no message, and a cancelled one was the user's
                         // own decision, so both end silently. Any other outcome is reported over
                         // whichever window is active at that moment, since the user may have left
                         // the screen that asked for the label.
                         if (outcome != report::PrintOutcome::Printed && outcome != report::PrintOutcome::Cancelled)
                             msgbox::show(QApplication::activeWindow(), QMessageBox::Warning, QStringLiteral("ETİKET"),
                                          report::notPrinted(printing::kLabels, error));
                     });
}

// The reports: the menu and the charts from the main menu, the sales report
// from the getting-started page, and the cash and purchase screens of the
// menu.
void registerReports()
{
    // The main menu is looked up inside the lambda, at the press. Taking it outside would make the
    // menu during the registration, ahead of its turn in the start.
    mainmenu::setOpener(QStringLiteral("vkCommand6"), [] { raporlar::open(&screens::get<anamenu>()); });
    // Makes an opener for one chart: chart(Preset::Yearly) returns a lambda that opens raporgrafik
    // with Yearly. The preset must be captured by value, because the returned lambda is used long
    // after this function and its parameter are gone.
    const auto chart = [](raporgrafik::Preset preset) {
        return [preset] { raporgrafik::open(preset, &screens::get<anamenu>()); };
    };
    mainmenu::setOpener(QStringLiteral("vkCommand17"), chart(raporgrafik::Preset::CashSummary));
    mainmenu::setOpener(QStringLiteral("vkCommand24"), chart(raporgrafik::Preset::Yearly));
    mainmenu::setOpener(QStringLiteral("vkCommand25"), chart(raporgrafik::Preset::Monthly));
    mainmenu::setOpener(QStringLiteral("vkCommand23"), [] { garsonperfonmansi::open(&screens::get<anamenu>()); });
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command6"), [] { raporlaryeni::open(); });
    // The same day-end report is reached from several places that differ in the window they pass:
    // nullptr here and from kasahesabi, the main menu from its own button, and the sales screen
    // from its signal.
    screenopeners::set(QStringLiteral("raporlar/vkCommand9"), [] { kasaraporuyeni2::openChecked(nullptr); });
    screenopeners::set(QStringLiteral("raporlar/vkCommand7"), [] { screens::show<kasahesabi>(); });
    screenopeners::set(QStringLiteral("raporlar/vkCommand3"), [] { alisraporu::openList(); });
}

// The device links' screens: the design screen's scale and register
// exports, the register test of the settings screen and the customer debt
// list of the customer list and the getting-started page.
void registerDeviceScreens()
{
    devices::ui::designexports::registerOpeners();
    screenopeners::set(QStringLiteral("ayarlar/yazarkasatest"), [] {
        using Device = devices::ui::VatGroupScreen::Device;
        // The setting is read at each press, so a newly chosen register model counts without a
        // restart. Only ProfiloVerifone selects the terminal's screen; every other position falls
        // to the register's screen.
        const bool terminal = settings::position(settings::key::CashRegisterModel)
                              == int(devices::cashregister::Model::ProfiloVerifone);
        devices::ui::VatGroupScreen::open(terminal ? Device::Terminal : Device::Register);
    });
    // One opener serves both buttons below. It asks for the account choice when pressed, so the
    // list follows what is chosen at that time and not at the start.
    const auto debtList = [] { frmprint::open(musterihesbi::allAccountsChosen()); };
    screenopeners::set(QStringLiteral("musterihesbi/cmdSearch"), debtList);
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command7"), debtList);
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command10"),
                       [] { toptancirapor::openFor(toptancihesabi::onlyOwedChosen()); });
}

// The main menu's screens that work on the sales screen.
void registerSalesScreenOpeners(const SalesScreen &salesScreen)
{
    // Each lambda here copies salesScreen. The program passes a lambda to registerAll, so the
    // std::function behind the reference is a temporary that is destroyed when the registration
    // ends; capturing it by reference would leave the buttons with a dangling one. Calling it
    // here, outside the lambdas, would build the sales screen too early.
    mainmenu::setOpener(QStringLiteral("vkCommand9"), [salesScreen] { salesScreen().showMinimized(); });
    mainmenu::setOpener(QStringLiteral("vkCommand12"), [salesScreen] {
        satis &sales = salesScreen();
        sales.show();
        sales.raise();
        sales.activateWindow();
        sales.gec->start(100);
    });
    mainmenu::setOpener(QStringLiteral("vkCommand13"), [salesScreen] { satisduzenleme::open(salesScreen()); });
    screenopeners::set(QStringLiteral("satis/fiyatgor"), [salesScreen] {
        satis &sales = salesScreen();
        sfiyat::openModal(&sales);
        // The barcode box gets the focus back once openModal returns, so that scanning can go on
        // without a click.
        sales.focusBarcode();
    });
}

}  // namespace

void registerAll(const SalesScreen &salesScreen)
{
    // The order of these calls does not decide what a button does, as each key is set once. It
    // must still run before the user can reach a menu.
    mainmenu::setOpener(QStringLiteral("vkCommand1"), [] { urunlistesiyeni::openFromMainMenu(); });
    mainmenu::setOpener(QStringLiteral("vkCommand2"), [] { screens::show<kullaniciislemleri>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand7"), [] { urunislemleri::open(); });
    mainmenu::setOpener(QStringLiteral("vkCommand8"), [] { personelistesi::open(); });
    mainmenu::setOpener(QStringLiteral("vkCommand10"), [] { screens::show<ayarlar>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand11"), [] { screens::show<frmBackUp>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand3"), [] { screens::show<kasa2021>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand14"), [] { screens::show<gelir>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand15"), [] { screens::show<gider>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand21"), [] { screens::show<kasanakit>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand22"), [] { screens::show<kasabanka>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand26"), [] { screens::show<kasapos>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand4"), [] { toptanciislemleri::open(); });
    mainmenu::setOpener(QStringLiteral("vkCommand5"), [] { musteriislemleri::open(); });
    kasahesabi::setOpener(QStringLiteral("vkCommand2"), [] { musterihesbi::open(); });
    kasahesabi::setOpener(QStringLiteral("vkCommand6"), [] { toptanciislemleri::open(); });
    // The purchase invoice alisyeni has three doors: this button, the main menu's vkCommand19 and
    // "urunislemleri/vkCommand2". Each is registered separately, so a change to how it opens has
    // to be made at all three.
    kasahesabi::setOpener(QStringLiteral("vkCommand3"), [] { alisyeni::open(); });
    mainmenu::setOpener(QStringLiteral("vkCommand19"), [] { alisyeni::open(); });
    mainmenu::setOpener(QStringLiteral("vkCommand16"), [] { siparistakip::open(); });
    mainmenu::setOpener(QStringLiteral("vkCommand30"),
                        [] { kasaraporuyeni2::openChecked(&screens::get<anamenu>()); });
    kasahesabi::setOpener(QStringLiteral("vkCommand9"), [] { kasaraporuyeni2::openChecked(nullptr); });
    mainmenu::setOpener(QStringLiteral("vkCommand27"), [] { screens::show<servis>(); });
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command2"), [] { urunlistesiyeni::showScreen(); });
    // "SATIŞ DÜZENLE" of the products menu.
    screenopeners::set(QStringLiteral("urunislemleri/Command4"), [] { frmcustomers::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand2"), [] { alisyeni::open(); });
    registerSalesScreenOpeners(salesScreen);
    registerStockReports();
    registerReports();
    registerDeviceScreens();
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/cmdenter"), [] { stokeklemenu::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/Command2"), [] { stokeklemenu::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand6"), [] { sayim::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand11"), [] { sayim2::open(); });
    // Two import screens have names that differ only by the final 2: vkCommand5 opens
    // excellverial2 and vkCommand4 opens excellverial.
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand5"), [] { excellverial2::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand4"), [] { excellverial::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand13"), [] { excelsayimdanal::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand3"), [] { uretimrecetesi::open(); });
    registerPriceScreens();
}

void hookSalesScreen(satis &sales)
{
    // The sales screen is both sender and receiver of these connections, so they end with it and
    // the captured reference cannot outlive it. Call this once for each sales screen: a second
    // call would connect again and open each screen twice for one key press.
    QObject::connect(&sales, &satis::cashReportRequested, &sales, [&sales] { kasaraporuyeni2::openChecked(&sales); });
    QObject::connect(&sales, &satis::quickLabelRequested, &sales, [](const QString &code) {
        // This way in carries the product's code along, unlike the products menu's label button,
        // which opens the same screen without one.
        hizlietiket::handOver(code, hizlietiket::kFromSalesScreenMs);
        hizlietiket::openOverSalesScreen();
    });
}

}  // namespace programopeners
