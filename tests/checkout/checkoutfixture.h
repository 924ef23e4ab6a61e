#pragma once

#include "checkout/ports.h"
#include "checkout/saleline.h"
#include "checkout/salesession.h"
#include "checkout/ui/satis.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/signin.h"
#include "devices/scalelink.h"
#include "support/testsupport.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// What the checkout tests share: fake ports that keep what they were asked,
// row helpers, and a sales screen on a fresh program folder.
namespace checkoutfixture {

struct FakeDevices : checkout::DevicesPort {
    bool opens = false;  // what openScale answers
    QList<devices::ScaleLinkConfig> openCalls;
    int zeroCalls = 0;
    int tareCalls = 0;
    int tareOnceOpenCalls = 0;
    QStringList pole;       // the last pole display: two lines and the delay
    QStringList feedLines;  // the feed's line at each send

    bool openScale(const devices::ScaleLinkConfig &config) override;
    void zeroScale() override { ++zeroCalls; }
    void tareScale() override { ++tareCalls; }
    void tareScaleOnceOpen() override { ++tareOnceOpenCalls; }
    void showOnPoleDisplay(const devices::pole::Lines &lines, int delayMs) override;
    void sendFeedLine(devices::SalesFeed &, const QString &line) override { feedLines << line; }

    bool registerSet = false;     // a register model is chosen: the sale is handed over
    QList<bool> handOffsFinished;  // whether each handed-over sale was posted
    core::Result handOffToRegister(const checkout::SaleSession &) override
    {
        return registerSet ? core::Result::done() : core::Result::refused({});
    }
    core::Result finishRegisterHandOff(bool posted) override
    {
        handOffsFinished << posted;
        return core::Result::done();
    }
};

struct FakeOrders : checkout::OrderScreenPort {
    int preloads = 0;
    QStringList recalledTickets;
    QList<int> kitchen;  // receipt numbers sent to the kitchen

    void preloadOrderScreen() override { ++preloads; }
    void recallHeldSaleByTicket(const QString &ticketNumber) override { recalledTickets << ticketNumber; }
    std::shared_ptr<checkout::PostingKitchenSend> kitchenSend() override { return std::make_shared<Send>(kitchen); }

private:
    // Notes the receipt number stored with the posting once it is printed.
    struct Send : checkout::PostingKitchenSend {
        explicit Send(QList<int> &printed) : printed(printed) {}
        bool store(db::WriteBatch &, const checkout::PostedSale &sale, QString *) override
        {
            receipt = sale.receiptNumber;
            return true;
        }
        void print() override { printed << receipt; }
        QList<int> &printed;
        int receipt = 0;
    };
};

struct FakePrinter : checkout::ReceiptPrintPort {
    QList<checkout::PostedSale> printed;
    void printReceipt(const checkout::PostedSale &sale) override { printed << sale; }
};

// A row of urunler. Text left empty and stock2 left unset stay NULL. Every
// member has a default so that a test names only what it cares about.
struct Product {
    QString barcode{};
    QString name{};
    double price1 = 0;  // satis: cash
    double price2 = 0;  // satis2: card
    double price3 = 0;  // satis3: discounted list
    double cost = 1;    // gelis
    double stock = 10;
    std::optional<double> stock2{};
    double vat = 8;
    QString unit = QStringLiteral("ADET");
    QString group{};
    QString variants{};
    QString picture{};
    QString description{};  // aciklama
    QString pieceWeight{};  // tedarikcino: the weight of one piece of a "Sayim" product
};

bool addProduct(const Product &product, QSqlDatabase database = connection::Db());

// A yetki row whose password is the name followed by 1.
bool addUser(const QString &name, const QString &role);

// A line as a scan makes it, at its list price.
checkout::SaleLine saleLine(const QString &barcode, const QString &name, double quantity, qint64 priceKurus);

using testsupport::rows;

// A fresh program folder with its databases open and its settings loaded,
// nobody signed in, fakes in the device and order ports,
// and a sale and sales screen made on first use.
class SalesFixture {
public:
    // From init(); on false, setUpError() says why. With `keptShop`, the
    // folder starts from the database and settings that keepShop kept there:
    // a shop filled once serves every test of a program.
    bool setUpSales(const QString &keptShop = {});
    // Keeps the open database and the settings file in `folder`, for
    // setUpSales; on false, `error` says why.
    static bool keepShop(const QString &folder, QString *error);
    QString setUpError() const { return m_error; }
    // From cleanup().
    void tearDownSales();

    testsupport::TempProgramFolder &folder() const { return *m_folder; }
    checkout::SaleSession &sale();
    satis &screen();
    FakeDevices &devices() { return *m_devices; }
    FakeOrders &orders() { return *m_orders; }
    // The sales screen puts the real receipt printer in its port when it is
    // made; a test that wants the fake there installs it itself, after that.
    void installFakePrinter();
    FakePrinter &printer() { return *m_printer; }

    // A cash-drawer program that leaves a file behind when it runs, set as
    // the drawer program; the path of that file, or empty when the program
    // could not be written.
    QString installDrawerProgram();

    // Drops the feed lines the screen sends while it starts, so that only
    // those of the test's own steps are kept.
    void dropStartUpFeedLines() { m_dropStartUpFeed = true; }

    // As the sign-in screen does: the user signed in first, then the screen.
    void signIn(const QString &name, const QString &role, const QList<int> &permissions = {});

    // A control of the screen, or of parent; a missing one ends the test program.
    template <typename T>
    T *child(const QString &name, QObject *parent = nullptr)
    {
        T *found = (parent ? parent : &screen())->findChild<T *>(name);
        if (!found)
            qFatal("no control %s", qPrintable(name));
        return found;
    }

    // The button of that name, and of that index property when index is not -1.
    CandyButton *button(const QString &name, int index = -1);

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<checkout::SaleSession> m_sale;
    std::unique_ptr<satis> m_screen;
    FakeDevices *m_devices = nullptr;
    FakeOrders *m_orders = nullptr;
    FakePrinter *m_printer = nullptr;
    bool m_dropStartUpFeed = false;
    QString m_error;
};

}  // namespace checkoutfixture
