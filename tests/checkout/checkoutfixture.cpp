/*
 * Builds and takes down the shop in which a checkout test runs: a temporary program folder with
 * its database open, settings loaded, fake ports in place, and a sale and sales screen made when
 * first asked for. setUpSales has to succeed before the other members are used, since they rely on
 * the folder and ports it fills. Ownership of the fakes passes to the ports, and the fixture keeps
 * plain pointers for reading what they recorded, which tearDownSales clears along with the ports.
 * keepShop writes a filled shop out as two files that a later setUpSales copies into its new
 * folder.
 */
#include "checkoutfixture.h"

#include "core/ayarmodul.h"
#include "core/db/database.h"
#include "core/settingsstore.h"
#include "orders/ui/orderframes.h"
#include "products/productsearch.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>

namespace checkoutfixture {

namespace {
// A signed-in user as the sign-in screen hands it over.
signin::User user(const QString &name, const QString &role)
{
    signin::User result;
    result.kullanici = name.toLower();
    result.ad = name;
    result.roleText = role;
    result.role = signin::roleOf(role);
    return result;
}
}  // namespace

bool FakeDevices::openScale(const devices::ScaleLinkConfig &config)
{
    // Kept whatever the answer is, so a test can also check the configuration asked of a scale
    // that does not open.
    openCalls << config;
    return opens;
}

void FakeDevices::showOnPoleDisplay(const devices::pole::Lines &lines, int delayMs)
{
    pole = {lines.first, lines.second, QString::number(delayMs)};
}

bool addProduct(const Product &product, QSqlDatabase database)
{
    db::Fields fields{{QStringLiteral("barkod"), product.barcode}, {QStringLiteral("urun"), product.name},
                      {QStringLiteral("satis"), product.price1},   {QStringLiteral("satis2"), product.price2},
                      {QStringLiteral("satis3"), product.price3},  {QStringLiteral("gelis"), product.cost},
                      {QStringLiteral("stok"), product.stock},     {QStringLiteral("kdv"), product.vat},
                      {QStringLiteral("a"), product.unit},         {QStringLiteral("grub"), product.group},
                      {QStringLiteral("cesit"), product.variants}, {QStringLiteral("resimyolu"), product.picture},
                      {QStringLiteral("aciklama"), product.description},
                      {QStringLiteral("tedarikcino"), product.pieceWeight}};
    // An unset stock2 leaves the column out of the insert altogether; a stock2 of 0 is set and is
    // written as 0.
    if (product.stock2)
        fields.append({QStringLiteral("STOK2"), *product.stock2});
    return db::appendRow(database, QStringLiteral("urunler"), fields);
}

bool addUser(const QString &name, const QString &role)
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, QStringLiteral("yetki"),
                         {{QStringLiteral("kullanici"), name}, {QStringLiteral("ad"), name},
                          {QStringLiteral("sifre"), name + QStringLiteral("1")}, {QStringLiteral("yetki"), role}});
}

checkout::SaleLine saleLine(const QString &barcode, const QString &name, double quantity, qint64 priceKurus)
{
    // List price and unit price start equal, so the line shows no price change: 750 kuruş gives
    // 7,50 for both. Whatever is not set here, such as unit, cost or points, keeps its default
    // until the caller sets it.
    checkout::SaleLine result;
    result.barcode = barcode;
    result.name = name;
    result.quantity = Quantity::fromStored(quantity);
    result.unitPrice = Money::fromKurus(priceKurus);
    result.listPrice = Money::fromKurus(priceKurus);
    return result;
}

namespace {
const QString kKeptDatabase = QStringLiteral("kept.db");
const QString kKeptSettings = QStringLiteral("kept.ini");
}  // namespace

bool SalesFixture::keepShop(const QString &folder, QString *error)
{
    // Through SQLite, as a backup is taken: the live file is never copied.
    QSqlDatabase database = connection::Db();
    const QString kept = QDir(folder).filePath(kKeptDatabase);
    // VACUUM INTO fails on a target that already has content, so an earlier copy goes first.
    // Finding none to remove is no error.
    QFile::remove(kept);
    QSqlQuery vacuum(database);
    if (!db::exec(vacuum, QStringLiteral("VACUUM INTO ?"), {kept}, error))
        return false;
    const QString settings = QDir(folder).filePath(kKeptSettings);
    QFile::remove(settings);
    if (!QFile::copy(ayarmodul::SettingsFile(), settings)) {
        *error = QStringLiteral("the settings file was not kept");
        return false;
    }
    return true;
}

bool SalesFixture::setUpSales(const QString &keptShop)
{
    m_folder = std::make_unique<testsupport::TempProgramFolder>();
    if (!m_folder->isValid()) {
        m_error = m_folder->error();
        return false;
    }
    if (!keptShop.isEmpty()) {
        // Before anything opens the new folder's database.
        const QString database = connection::DatabaseFilePath();
        const QString settings = m_folder->settingsFile();
        // QFile::copy does not overwrite, hence each remove before its copy. A remove also fails
        // when its file is absent, so both files must already be in the new folder.
        if (!QFile::remove(database) || !QFile::copy(QDir(keptShop).filePath(kKeptDatabase), database)
            || !QFile::remove(settings) || !QFile::copy(QDir(keptShop).filePath(kKeptSettings), settings)) {
            m_error = QStringLiteral("the kept shop was not copied into the folder");
            return false;
        }
    }
    connection::OpenDatabase();
    if (!connection::IsOpen()) {
        m_error = QStringLiteral("the main database did not open");
        return false;
    }
    // Loaded once the folder's files are final, so that the store does not keep values from before
    // a kept shop was copied in.
    settings::Store::instance().load();

    auto devices = std::make_unique<FakeDevices>();
    // Taken before the move, which leaves the unique_ptr empty. The pointer is good only while
    // this fake stays installed.
    m_devices = devices.get();
    checkout::installDevices(std::move(devices));
    auto orders = std::make_unique<FakeOrders>();
    m_orders = orders.get();
    checkout::installOrderScreen(std::move(orders));
    checkout::ui::installOrderFrames(std::make_unique<orders::ui::OrderFramesMaker>());

    // The current user is shared by the whole program, so one signed in by an earlier test would
    // otherwise carry over.
    signin::currentUser().signOut();
    return true;
}

void SalesFixture::tearDownSales()
{
    // The screen was made over the sale, so it must go before it.
    m_screen.reset();
    m_sale.reset();
    checkout::installDevices(nullptr);
    checkout::installOrderScreen(nullptr);
    checkout::ui::installOrderFrames(nullptr);
    checkout::installReceiptPrinter(nullptr);
    m_devices = nullptr;
    m_orders = nullptr;
    m_printer = nullptr;
    // The picker's index may still be read from the folder in the background.
    products::ProductCatalogue::shared().finishReload();
    connection::CloseDatabase();
    m_folder.reset();
}

QString SalesFixture::installDrawerProgram()
{
    const QString marker = folder().filePath(QStringLiteral("drawer-opened"));
    const QString drawer = folder().filePath(QStringLiteral("kasaac.sh"));
    QFile script(drawer);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The single quotes keep a folder path with spaces in one piece for the shell.
    script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::CashDrawerProgram, drawer,
                            folder().settingsFile());
    return marker;
}

void SalesFixture::installFakePrinter()
{
    auto printer = std::make_unique<FakePrinter>();
    m_printer = printer.get();
    checkout::installReceiptPrinter(std::move(printer));
}

checkout::SaleSession &SalesFixture::sale()
{
    if (!m_sale)
        m_sale = std::make_unique<checkout::SaleSession>();
    return *m_sale;
}

satis &SalesFixture::screen()
{
    // Only what the screen sent while being constructed is dropped, and only once, so
    // dropStartUpFeedLines has to be called before the first use of the screen.
    if (!m_screen) {
        m_screen = std::make_unique<satis>(sale());
        if (m_dropStartUpFeed)
            m_devices->feedLines.clear();
    }
    return *m_screen;
}

void SalesFixture::signIn(const QString &name, const QString &role, const QList<int> &permissions)
{
    signin::User signedIn = user(name, role);
    // Permissions count from 1 and flags from 0: permission 1 sets flags.at(0).
    for (const int permission : permissions)
        signedIn.flags.at(permission - 1) = true;
    signin::currentUser().signIn(signedIn);
    screen().showSignedIn(signedIn);
    // Up as the cashier finds it: the window activated and what its first
    // activation starts (asking about cut-off kitchen sends) run, so that
    // nothing of it lands in the middle of a test's own steps.
    if (!QTest::qWaitForWindowActive(&screen()))
        qWarning("the sales screen was not activated");
    QCoreApplication::processEvents();
}

CandyButton *SalesFixture::button(const QString &name, int index)
{
    for (CandyButton *each : screen().findChildren<CandyButton *>(name)) {
        // A negative index takes the first button of that name. A button without an index property
        // reads as 0, because an invalid QVariant converts to 0.
        if (index < 0 || each->property("index").toInt() == index)
            return each;
    }
    qFatal("no button %s(%d)", qPrintable(name), index);
}

}  // namespace checkoutfixture
