#include "accounts/ports.h"
#include "accounts/ui/salesscreens.h"
#include "app/openers.h"
#include "app/startup.h"
#include "cash/ports.h"
#include "checkout/ports.h"
#include "checkout/receiptprint.h"
#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "checkout/ui/satis.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/ui/anamenu.h"
#include "core/ui/escapeclose.h"
#include "core/ui/frmlogin.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "devices/scalelink.h"
#include "devices/scalepanel.h"
#include "devices/ui/productscalefiles.h"
#include "devices/ui/smstekligonder.h"
#include "devices/ui/tilldevices.h"
#include "orders/ui/orderdesk.h"
#include "orders/ui/orderframes.h"
#include "platform/endrequests.h"
#include "platform/programfolder.h"
#include "platform/report/ui/systemprinter.h"
#include "platform/singleinstance.h"
#include "platform/turkishlocale.h"
#include "products/picktargets.h"
#include "products/ports.h"
#include "products/productsearch.h"
#include "products/ui/manuelsat.h"
#include "products/ui/productsahead.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <functional>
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

// The purchase invoice finds products with the product picker:
// the cost shown where the sale shows its price.
class PurchaseProductPicker : public accounts::ProductPickerPort {
public:
    void openForPurchase() override
    {
        constexpr int kCostWidth = 167;
        manuelsat &picker = manuelsat::open(products::pickmode::Purchase);
        picker.setListColumnWidth(products::ProductListModel::Cost, kCostWidth);
        picker.setListColumnWidth(products::ProductListModel::Price, 0);
    }
};

// The product screens' scale files; the product editor's sampling reads the
// live weight the sales screen's scale panel shows.
class SalesScreenWeight : public devices::ui::ProductScaleFiles {
public:
    std::optional<weighing::ScaleWeight> liveWeight() override
    {
        if (!devices::ScaleLinkConfig::fromSettings().hasScale())
            return std::nullopt;
        return screens::get<satis>().scalePanel().net();
    }
};

// The picker's index follows a product import.
class PickerCatalogue : public products::CataloguePort {
public:
    void productsWritten() override { products::ProductCatalogue::shared().reloadInBackground(connection::Db()); }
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

// The sales screen and the main menu with their hand-offs, made at their
// first use: building them takes longer than the sign-in window's own start,
// so they are made once that window is painted, while the cashier types the
// password, or at a sign-in that comes first.
class SalesScreenAtFirstUse : public QObject, public signin::SalesScreenPort {
public:
    SalesScreenAtFirstUse(QWidget &signInWindow, checkout::ReceiptPrinter &receiptPrinter,
                          std::function<void()> endProgram)
        : m_receiptPrinter(receiptPrinter), m_endProgram(std::move(endProgram))
    {
        signInWindow.installEventFilter(this);
    }

    satis &screen()
    {
        if (!m_made)
            make();
        return screens::get<satis>();
    }

    void showSignedIn(const signin::User &user) override { screen().showSignedIn(user); }
    void hideForUserChange() override { screen().hideForUserChange(); }

protected:
    // After the window's first paint is on the screen: the paint ends
    // before the queued call runs.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { screen(); });
        }
        return false;
    }

private:
    void make()
    {
        m_made = true;
        satis &sales = screens::get<satis>();
        QObject::connect(&m_receiptPrinter, &checkout::ReceiptPrinter::finished, &sales, &satis::focusBarcode);
        QObject::connect(&m_receiptPrinter, &checkout::ReceiptPrinter::failed, &sales,
                         [&sales](const QString &message) { modulegeneral::ShowWarning(message, &sales); });
        QObject::connect(&sales, &satis::programEndRequested, qApp, m_endProgram);
        QObject::connect(&screens::get<anamenu>(), &anamenu::programEndRequested, qApp, m_endProgram);
        programopeners::hookSalesScreen(sales);
    }

    checkout::ReceiptPrinter &m_receiptPrinter;
    std::function<void()> m_endProgram;
    bool m_made = false;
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
    // The system's shutdown ends the program as its own close does.
    const auto endProgram = [] { QCoreApplication::exit(0); };
    platform::EndRequests endRequests;
    QObject::connect(&endRequests, &platform::EndRequests::endRequested, &app, endProgram);

    QStringList told;
    if (!startup::prepareProgramFolder(platform::programFolder().absolutePath(), &told))
        return 1;
    if (!startup::openMainDatabase(&told)) {
        startup::tell(told);
        return 1;
    }
    // Before anything waits for the user: a write another till left is made
    // whole meanwhile.
    const std::unique_ptr<db::UnfinishedWrites> unfinishedWrites = startup::watchUnfinishedWrites();
    startup::tell(told);

    // The devices are in place before the sales screen that uses them is made.
    checkout::installDevices(std::make_unique<devices::ui::TillDevices>());
    checkout::ui::installOrderFrames(std::make_unique<orders::ui::OrderFramesMaker>());
    report::installPrinter(std::make_unique<report::ui::SystemPrinter>());
    auto receiptPrinter = std::make_unique<checkout::ReceiptPrinter>();
    checkout::ReceiptPrinter &printer = *receiptPrinter;
    checkout::installReceiptPrinter(std::move(receiptPrinter));
    checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(checkout::currentSale()));
    checkout::installAccountScreens(std::make_unique<accounts::ui::SalesAccountScreens>());

    frmlogin &login = screens::get<frmlogin>();
    SalesScreenAtFirstUse salesScreen(login, printer, endProgram);
    login.setSalesScreen(&salesScreen);
    QObject::connect(&login, &frmlogin::programEndRequested, &app, endProgram);
    QObject::connect(&login, &frmlogin::shown, &app, [] { checkout::pole::showGreeting(); });
    programopeners::registerAll([&salesScreen]() -> satis & { return salesScreen.screen(); });
    products::installDevices(std::make_unique<SalesScreenWeight>());
    products::installCatalogue(std::make_unique<PickerCatalogue>());
    QObject::connect(&signin::currentUser(), &signin::CurrentUser::signedIn, &app,
                     &products::ui::prepareAfterSignIn);
    accounts::installProductPicker(std::make_unique<PurchaseProductPicker>());
    cash::installSms(std::make_unique<SmsScreen>());
    login.showMaximized();
    // A request that came while the start showed a message is not lost.
    const int exitCode = endRequests.received() ? 0 : QApplication::exec();
    checkout::installReceiptPrinter(nullptr);
    checkout::installAccountScreens(nullptr);
    checkout::installDevices(nullptr);
    return exitCode;
}
