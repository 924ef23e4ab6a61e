#include "accounts/ports.h"
#include "accounts/ui/alisraporu.h"
#include "accounts/ui/alisyeni.h"
#include "accounts/ui/musterihesbi.h"
#include "accounts/ui/musteriislemleri.h"
#include "accounts/ui/salesscreens.h"
#include "accounts/ui/siparistakip.h"
#include "accounts/ui/toptancihesabi.h"
#include "accounts/ui/toptanciislemleri.h"
#include "accounts/ui/toptancirapor.h"
#include "app/startup.h"
#include "cash/dayend/ui/kasaraporuyeni2.h"
#include "cash/ports.h"
#include "cash/ui/bookviewers.h"
#include "cash/ui/kasahesabi.h"
#include "cash/ui/kasa2021.h"
#include "cash/ui/ledgerscreens.h"
#include "checkout/picktargets.h"
#include "checkout/ports.h"
#include "checkout/productsearch.h"
#include "checkout/receiptprint.h"
#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "checkout/ui/frmcustomers.h"
#include "checkout/ui/manuelsat.h"
#include "checkout/ui/satis.h"
#include "checkout/ui/satisduzenleme.h"
#include "core/connection.h"
#include "core/currentuser.h"
#include "core/settingsstore.h"
#include "core/ui/anamenu.h"
#include "core/ui/ayarlar.h"
#include "core/ui/escapeclose.h"
#include "core/ui/frmbackup.h"
#include "core/ui/frmlogin.h"
#include "core/ui/kullaniciislemleri.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "core/ui/servis.h"
#include "core/ui/warning.h"
#include "devices/registersale.h"
#include "devices/ui/designexports.h"
#include "devices/ui/frmprint.h"
#include "devices/ui/productscalefiles.h"
#include "devices/ui/smstekligonder.h"
#include "devices/ui/tilldevices.h"
#include "devices/ui/vatgroupscreen.h"
#include "orders/ui/orderdesk.h"
#include "orders/ui/orderframes.h"
#include "platform/programfolder.h"
#include "platform/report/ui/systemprinter.h"
#include "platform/singleinstance.h"
#include "platform/turkishlocale.h"
#include "products/cataloguedownload.h"
#include "checkout/printjob.h"
#include "core/ui/msgbox.h"
#include "pricing/ui/hizlietiket.h"
#include "pricing/ui/hizlifiyatdegis.h"
#include "pricing/ui/labelprinting.h"
#include "pricing/ui/toplum.h"
#include "pricing/ui/toplufiyat.h"
#include "pricing/ui/toplufiyat2.h"
#include "products/ports.h"
#include "products/readycatalogue.h"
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

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// A second start brings the window in use to the front.
void raiseVisibleWindows()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
}

// The stock reports, for the reports menu and the getting-started page; the
// picture-folder chooser for the settings screen.
void registerStockReports()
{
    using products::stockreports::Selection;
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command8"), [] { stokhesaplar::open(); });
    screenopeners::set(QStringLiteral("raporlar/ss"), [] { frm_stok_hareket2::open(); });
    screenopeners::set(QStringLiteral("raporlar/vkCommand2"), [] { stoklistesi::open(); });
    screenopeners::set(QStringLiteral("raporlar/vkCommand6"), [] { kritikstokraporu::open(); });
    screenopeners::set(QStringLiteral("raporlar/Command4"), [] { kritikstokraporu::openWith(Selection::Critical); });
    screenopeners::set(QStringLiteral("raporlar/vkCommand4"), [] { kritikstokraporu::openWith(Selection::Expired); });
    screenopeners::set(QStringLiteral("ayarlar/Command4"), [] { resimkonumubelirle::open(); });
}

// The products menu's price and label screens; the label printing of the
// product screen and of the sales screen's price key; a label that could not
// be printed says so wherever the user is.
void registerPriceScreens()
{
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand14"), [] { Toplufiyat::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand9"), [] { toplufiyat2::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand7"), [] { hizlifiyatdegis::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand10"), [] { hizlietiket::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand12"), [] { toplum::open(); });
    products::installLabels(std::make_unique<pricing::ui::ProductLabels>());
    QObject::connect(&screens::get<satis>(), &satis::quickLabelRequested, &screens::get<satis>(),
                     [](const QString &code) {
                         hizlietiket::handOver(code, hizlietiket::kFromSalesScreenMs);
                         hizlietiket::openOverSalesScreen();
                     });
    QObject::connect(&checkout::printing::labelQueue(), &checkout::printing::LabelQueue::finished,
                     [](int, report::PrintOutcome outcome, const QString &error) {
                         if (outcome != report::PrintOutcome::Printed && outcome != report::PrintOutcome::Cancelled)
                             msgbox::show(QApplication::activeWindow(), QMessageBox::Warning, QStringLiteral("ETİKET"),
                                          report::notPrinted(checkout::printing::kLabels, error));
                     });
}

// The reports: the menu and the charts from the main menu, the sales report
// from the getting-started page, and the cash and purchase screens of the
// menu.
void registerReports()
{
    mainmenu::setOpener(QStringLiteral("vkCommand6"), [] { raporlar::open(&screens::get<anamenu>()); });
    const auto chart = [](raporgrafik::Preset preset) {
        return [preset] { raporgrafik::open(preset, &screens::get<anamenu>()); };
    };
    mainmenu::setOpener(QStringLiteral("vkCommand17"), chart(raporgrafik::Preset::CashSummary));
    mainmenu::setOpener(QStringLiteral("vkCommand24"), chart(raporgrafik::Preset::Yearly));
    mainmenu::setOpener(QStringLiteral("vkCommand25"), chart(raporgrafik::Preset::Monthly));
    mainmenu::setOpener(QStringLiteral("vkCommand23"), [] { garsonperfonmansi::open(&screens::get<anamenu>()); });
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command6"), [] { raporlaryeni::open(); });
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
        const bool terminal = settings::position(settings::key::CashRegisterModel)
                              == int(devices::cashregister::Model::ProfiloVerifone);
        devices::ui::VatGroupScreen::open(terminal ? Device::Terminal : Device::Register);
    });
    const auto debtList = [] { frmprint::open(musterihesbi::allAccountsChosen()); };
    screenopeners::set(QStringLiteral("musterihesbi/cmdSearch"), debtList);
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command7"), debtList);
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command10"),
                       [] { toptancirapor::openFor(toptancihesabi::onlyOwedChosen()); });
}

// What the main menu's buttons open, for the screens that exist so far.
void registerMenuScreens()
{
    mainmenu::setOpener(QStringLiteral("vkCommand1"), [] { urunlistesiyeni::openFromMainMenu(); });
    mainmenu::setOpener(QStringLiteral("vkCommand2"), [] { screens::show<kullaniciislemleri>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand7"), [] { urunislemleri::open(); });
    mainmenu::setOpener(QStringLiteral("vkCommand8"), [] { personelistesi::open(); });
    mainmenu::setOpener(QStringLiteral("vkCommand9"), [] { screens::get<satis>().showMinimized(); });
    mainmenu::setOpener(QStringLiteral("vkCommand10"), [] { screens::show<ayarlar>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand11"), [] { screens::show<frmBackUp>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand12"), [] { screens::show<satis>()->gec->start(100); });
    mainmenu::setOpener(QStringLiteral("vkCommand3"), [] { screens::show<kasa2021>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand13"), [] { satisduzenleme::open(screens::get<satis>()); });
    mainmenu::setOpener(QStringLiteral("vkCommand14"), [] { screens::show<gelir>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand15"), [] { screens::show<gider>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand21"), [] { screens::show<kasanakit>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand22"), [] { screens::show<kasabanka>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand26"), [] { screens::show<kasapos>(); });
    mainmenu::setOpener(QStringLiteral("vkCommand4"), [] { toptanciislemleri::open(); });
    mainmenu::setOpener(QStringLiteral("vkCommand5"), [] { musteriislemleri::open(); });
    kasahesabi::setOpener(QStringLiteral("vkCommand2"), [] { musterihesbi::open(); });
    kasahesabi::setOpener(QStringLiteral("vkCommand6"), [] { toptanciislemleri::open(); });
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
    registerStockReports();
    registerReports();
    registerDeviceScreens();
    screenopeners::set(QStringLiteral("satis/fiyatgor"), [] {
        satis &sales = screens::get<satis>();
        sfiyat::openModal(&sales);
        sales.focusBarcode();
    });
    screenopeners::set(QStringLiteral("nerdenbaslamaliyim/cmdenter"), [] { stokeklemenu::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/Command2"), [] { stokeklemenu::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand6"), [] { sayim::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand11"), [] { sayim2::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand5"), [] { excellverial2::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand4"), [] { excellverial::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand13"), [] { excelsayimdanal::open(); });
    screenopeners::set(QStringLiteral("urunislemleri/vkCommand3"), [] { uretimrecetesi::open(); });
    registerPriceScreens();
}

// The purchase invoice finds products with the sales side's product picker:
// the cost shown where the sale shows its price.
class PurchaseProductPicker : public accounts::ProductPickerPort {
public:
    void openForPurchase() override
    {
        constexpr int kCostWidth = 167;
        manuelsat &picker = manuelsat::open(checkout::pickmode::Purchase);
        picker.setListColumnWidth(checkout::ProductListModel::Cost, kCostWidth);
        picker.setListColumnWidth(checkout::ProductListModel::Price, 0);
    }
};

// The product screens' scale files; the product editor's sampling reads the
// live weight where the sales screen shows it, on its weight display `net`.
class SalesScreenWeight : public devices::ui::ProductScaleFiles {
public:
    std::optional<QString> liveWeightText() override
    {
        const auto *display = screens::get<satis>().findChild<QAbstractButton *>(QStringLiteral("net"));
        return display ? std::optional<QString>(display->text()) : std::nullopt;
    }
};

// The picker's index follows a product import.
class PickerCatalogue : public products::CataloguePort {
public:
    void productsWritten() override { checkout::ProductCatalogue::shared().reloadInBackground(connection::Db()); }
};

// The day-end report's SMS text goes to the SMS screen.
class SmsScreen : public cash::SmsPort {
public:
    bool composeSms(const QString &text) override
    {
        smstekligonder::openWithText(text);
        return true;
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(modulegeneral::ProgramTitle());
    QApplication::setApplicationVersion(QStringLiteral(DALVEX_VERSION));
    escapeclose::install();
    if (!platform::useTurkish())
        qWarning("Qt's Turkish translations are not installed: Qt's own buttons and dialogs stay English");

    const QString folder = platform::resolveProgramFolder(QApplication::arguments());
    platform::setProgramFolder(folder);

    platform::SingleInstance instance(platform::programFolder().absolutePath());
    if (!instance.claim())
        return 0;
    QObject::connect(&instance, &platform::SingleInstance::raiseRequested, &raiseVisibleWindows);

    if (!startup::prepareProgramFolder(platform::programFolder().absolutePath()))
        return 1;
    products::catalogue::removeLeftovers(products::readyCatalogueFile());
    if (!startup::openMainDatabase())
        return 1;
    const std::unique_ptr<db::UnfinishedWrites> unfinishedWrites = startup::watchUnfinishedWrites();

    // The devices are in place before the sales screen that uses them is made.
    checkout::installDevices(std::make_unique<devices::ui::TillDevices>());
    checkout::ui::installOrderFrames(std::make_unique<orders::ui::OrderFramesMaker>());
    report::installPrinter(std::make_unique<report::ui::SystemPrinter>());
    auto receiptPrinter = std::make_unique<checkout::ReceiptPrinter>();
    QObject::connect(receiptPrinter.get(), &checkout::ReceiptPrinter::finished, &screens::get<satis>(),
                     &satis::focusBarcode);
    QObject::connect(receiptPrinter.get(), &checkout::ReceiptPrinter::failed, &screens::get<satis>(),
                     [](const QString &message) { modulegeneral::ShowWarning(message, &screens::get<satis>()); });
    checkout::installReceiptPrinter(std::move(receiptPrinter));
    checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(checkout::currentSale()));
    checkout::installAccountScreens(std::make_unique<accounts::ui::SalesAccountScreens>());

    frmlogin &login = screens::get<frmlogin>();
    login.setSalesScreen(&checkout::ui::salesScreenPort());
    const auto endProgram = [] { QCoreApplication::exit(0); };
    QObject::connect(&login, &frmlogin::programEndRequested, &app, endProgram);
    QObject::connect(&login, &frmlogin::shown, &app, [] { checkout::pole::showGreeting(); });
    QObject::connect(&screens::get<satis>(), &satis::programEndRequested, &app, endProgram);
    QObject::connect(&screens::get<anamenu>(), &anamenu::programEndRequested, &app, endProgram);
    QObject::connect(&screens::get<satis>(), &satis::cashReportRequested, &screens::get<satis>(),
                     [] { kasaraporuyeni2::openChecked(&screens::get<satis>()); });
    registerMenuScreens();
    products::installDevices(std::make_unique<SalesScreenWeight>());
    products::installCatalogue(std::make_unique<PickerCatalogue>());
    // The picker's index is read while the cashier gets to the sales screen,
    // and the picker is built once the sales screen is up, so that the
    // first open finds both ready.
    QObject::connect(&signin::currentUser(), &signin::CurrentUser::signedIn, &app, [] {
        checkout::ProductCatalogue::shared().reloadInBackground(connection::Db());
        constexpr int kPickerAfterSignInMs = 1500;
        QTimer::singleShot(kPickerAfterSignInMs, qApp, [] {
            if (signin::currentUser().isSignedIn())
                manuelsat::prepare();
        });
        // The product list after it, its rows left for its opening.
        constexpr int kProductListAfterSignInMs = 3000;
        QTimer::singleShot(kProductListAfterSignInMs, qApp, [] {
            if (signin::currentUser().isSignedIn())
                urunlistesiyeni::prepare();
        });
    });
    accounts::installProductPicker(std::make_unique<PurchaseProductPicker>());
    cash::installSms(std::make_unique<SmsScreen>());
    login.showMaximized();
    const int exitCode = QApplication::exec();
    checkout::installReceiptPrinter(nullptr);
    checkout::installAccountScreens(nullptr);
    checkout::installDevices(nullptr);
    return exitCode;
}
