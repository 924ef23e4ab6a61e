#include "accounts/ui/musterilistesi.h"
#include "checkout/checkoutfixture.h"
#include "checkout/ui/satisduzenleme.h"
#include "checkout/ui/satisodeme2.h"
#include "checkout/ui/lineeditframe.h"
#include "checkout/ui/salegridmodel.h"
#include "core/currentuser.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "devices/scalepanel.h"
#include "support/screenfitfixture.h"
#include "orders/ui/calllogpage.h"
#include "orders/ui/heldsalesframe.h"
#include "orders/ui/paketservis.h"
#include "orders/ui/waitingorders.h"
#include "products/ui/manuelsat.h"
#include "support/longestday.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTableView>
#include <QtTest>

// The screens of the sale on a display of each size they must fit, and the
// sales screen with every kind of line of the longest data.
class tst_screenfit_sales : public ScreenFitFixture {
    Q_OBJECT

public:
    tst_screenfit_sales()
        : ScreenFitFixture(everyscreen::saleScreens())
    {
    }

private:
    enum class LineKind {
        Scanned, Weighed, QuickKey, Picker, Table, Delivery, Call, Account, Return, Discount, Split, Held,
        HoldPage, HeldList, StaffSwitch, LineEdit, Waiter, Courier, LargestTotals, QuickKeyEditor, PageCaption
    };

    // Puts a line of that kind on the sales screen by its own road, of the
    // longest product or customer; the window the road leaves open over the
    // screen, where it leaves one. What did not fit in a window shown only
    // while the road ran goes into m_unfittedOnTheWay.
    QWidget *putOnSale(LineKind kind, testsupport::MessageCatcher &messages, const longestday::Values &values);
    // The sales screen shown to its signed-in user, as the cashier sees it.
    satis &showSalesScreen();
    // The sale and what its road left over the screen taken away.
    void takeOffSale(QWidget *over);
    std::unique_ptr<paketservis> m_orders;
    QStringList m_unfittedOnTheWay;
    // The held-sales frame over the sales screen.
    orders::ui::HeldSalesFrame &heldSales();

    void releaseWindows() override { m_orders.reset(); }

private slots:
    // A sale of amounts of seven digits, on the counter and at a table,
    // leaves the sales screen as large as the display and every key where
    // it was: a press lands on the key that stood there, for this sale and
    // the next.
    void salesScreenKeepsItsPlaceWithSevenDigitAmounts_data()
    {
        QTest::addColumn<bool>("atTable");
        QTest::newRow("counter sale") << false;
        QTest::newRow("table order") << true;
    }

    void salesScreenKeepsItsPlaceWithSevenDigitAmounts()
    {
        QFETCH(bool, atTable);
        using checkoutfixture::Product;
        QVERIFY(checkoutfixture::addProduct(
            Product{.barcode = QStringLiteral("8690000000901"), .name = QStringLiteral("TELEVİZYON"),
                    .price1 = 2345678.90, .price2 = 2345678.90, .price3 = 2345678.90}));
        QVERIFY(checkoutfixture::addProduct(
            Product{.barcode = QStringLiteral("8690000000902"), .name = QStringLiteral("SEKER 1 KG"),
                    .price1 = 1250000.50, .price2 = 1250000.50, .price3 = 1250000.50}));
        const testsupport::MessageCatcher messages;
        satis &sales = screen();
        sales.showSignedIn(signin::currentUser().user());
        std::unique_ptr<paketservis> map;
        if (atTable) {
            map = std::make_unique<paketservis>(sale());
            map->show();
            QTest::mousePress(map->tableBox(20), Qt::LeftButton);
            QVERIFY(!map->isVisible());
        }
        QVERIFY(QTest::qWaitForWindowExposed(&sales));
        // The start-up curtain gone, the screen laid out as the cashier sees it.
        QTRY_VERIFY(!sales.findChild<QWidget *>(QStringLiteral("perde"))->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QRect display = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect opened = sales.geometry();
        const auto places = keyPlaces(&sales);

        sales.AddSaleLine(QStringLiteral("8690000000901"), Quantity::fromStored(1));
        sales.AddSaleLine(QStringLiteral("8690000000902"), Quantity::fromStored(1));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        QVERIFY2(sales.width() <= display.width() && sales.height() <= display.height(),
                 qPrintable(QStringLiteral("%1×%2").arg(sales.width()).arg(sales.height())));
        QCOMPARE(sales.geometry(), opened);
        QStringList moved = movedKeys(places, &sales);
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QStringLiteral(", "))));
        const QStringList unfitted = testsupport::unfittedControls(&sales, displaySize());
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
        QVERIFY(testsupport::saveScreenshot(&sales, QStringLiteral("satis seven digits %1 %2")
                                                        .arg(atTable ? "table" : "counter")
                                                        .arg(displaySize().width())));

        sale().ResetSaleScreen();
        QTest::qWait(50);
        QCOMPARE(sales.geometry(), opened);
    }

    // Every kind of line the sales screen takes, of the longest names,
    // customers and figures: the screen stays as large as the display, every
    // key stays where it stood on the empty screen (a press lands on the key
    // that stood there), nothing it shows is cut but a name that ends with
    // "…", and the window a line's road leaves over it fits too; after the
    // sale the screen is as it was.
    void salesScreenKeepsItsKeysWithTheLongestData_data()
    {
        QTest::addColumn<int>("line");
        QTest::newRow("scanned") << int(LineKind::Scanned);
        QTest::newRow("weighed") << int(LineKind::Weighed);
        QTest::newRow("quick key") << int(LineKind::QuickKey);
        QTest::newRow("picker") << int(LineKind::Picker);
        QTest::newRow("table") << int(LineKind::Table);
        QTest::newRow("delivery with its customer") << int(LineKind::Delivery);
        QTest::newRow("call prepared for delivery") << int(LineKind::Call);
        QTest::newRow("account customer") << int(LineKind::Account);
        QTest::newRow("return") << int(LineKind::Return);
        QTest::newRow("discount") << int(LineKind::Discount);
        QTest::newRow("split payment") << int(LineKind::Split);
        QTest::newRow("held sale recalled") << int(LineKind::Held);
        QTest::newRow("hold page") << int(LineKind::HoldPage);
        QTest::newRow("held list with a sale chosen") << int(LineKind::HeldList);
        QTest::newRow("staff switch by MOD") << int(LineKind::StaffSwitch);
        QTest::newRow("line-edit frame") << int(LineKind::LineEdit);
        QTest::newRow("waiter chosen") << int(LineKind::Waiter);
        QTest::newRow("courier chosen") << int(LineKind::Courier);
        QTest::newRow("totals of eleven digits") << int(LineKind::LargestTotals);
        QTest::newRow("quick-key editor") << int(LineKind::QuickKeyEditor);
        QTest::newRow("quick-key page caption") << int(LineKind::PageCaption);
    }

    void salesScreenKeepsItsKeysWithTheLongestData()
    {
        QFETCH(int, line);
        // The same road on the ordinary shop first: where each key of the
        // screen and of the window over it stands with short values.
        QVERIFY2(openShop(ordinaryShop(), longestday::cashier(longestday::ordinary())),
                 qPrintable(setUpError()));
        std::optional<testsupport::WindowPicture> ordinaryOver;
        testsupport::WindowPicture ordinary;
        {
            testsupport::MessageCatcher answered;
            satis &sales = showSalesScreen();
            const QPointer<QWidget> over = putOnSale(LineKind(line), answered, longestday::ordinary());
            QVERIFY2(!QTest::currentTestFailed(), "the line never reached the sale on the ordinary shop");
            ordinary = testsupport::pictureOf(&sales);
            if (over && over->isVisible())
                ordinaryOver = testsupport::pictureOf(over);
            takeOffSale(over);
        }
        QVERIFY2(openShop(longestShop(), longestday::cashier()), qPrintable(setUpError()));

        testsupport::MessageCatcher messages;
        messages.checkFitOn(displaySize());
        satis &sales = showSalesScreen();
        const QRect display = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect opened = sales.geometry();
        const auto places = keyPlaces(&sales);

        m_unfittedOnTheWay.clear();
        const QPointer<QWidget> over = putOnSale(LineKind(line), messages, longestday::longest());
        QVERIFY2(!QTest::currentTestFailed(), "the line never reached the sale");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        const QString picture = QStringLiteral("satis %1 %2").arg(QTest::currentDataTag()).arg(displaySize().width());
        QVERIFY(testsupport::saveScreenshot(&sales, picture));
        if (over && over->isVisible())
            QVERIFY(testsupport::saveScreenshot(over, picture + QStringLiteral(" over")));
        QVERIFY2(sales.width() <= display.width() && sales.height() <= display.height(),
                 qPrintable(QStringLiteral("%1×%2").arg(sales.width()).arg(sales.height())));
        QCOMPARE(sales.geometry(), opened);
        QStringList unfitted = testsupport::unfittedControls(&sales, displaySize()) + m_unfittedOnTheWay
                               + movedKeys(places, &sales)
                               + testsupport::heldAgainst(ordinary, &sales, longestday::holdsLongestData);
        if (over && over->isVisible()) {
            unfitted << testsupport::unfittedControls(over, displaySize());
            if (ordinaryOver)
                unfitted << testsupport::heldAgainst(*ordinaryOver, over, longestday::holdsLongestData);
        }
        unfitted << messages.unfitted;
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));

        takeOffSale(over);
        QCOMPARE(sales.geometry(), opened);
        const QStringList afterwards = movedKeys(places, &sales);
        QVERIFY2(afterwards.isEmpty(), qPrintable(afterwards.join(QStringLiteral(", "))));
        // The walk-in customer has room for its name whole.
        QCOMPARE(sales.findChild<QLabel *>(QStringLiteral("musteriadi2"))->property("shownText").toString(),
                 checkout::kWalkInCustomerName);
    }

    // SON SATIŞLAR: stepping from the receipt of the longest total to the
    // ones before, and back, moves no key.
    void pastSalesKeepTheirKeysWhileStepping()
    {
        satisduzenleme::open(screen());
        const QPointer<satisduzenleme> past = &screens::get<satisduzenleme>();
        const auto unload = qScopeGuard([&past] { delete past.data(); });
        QVERIFY(QTest::qWaitForWindowExposed(past));
        const auto places = keyPlaces(past);
        QStringList moved;
        for (const char *key : {"Image1", "Image1", "Image2", "Image2"}) {
            past->findChild<QAbstractButton *>(QLatin1String(key))->click();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QString shown = past->findChild<QLineEdit *>(QStringLiteral("fisno"))->text();
            for (const QString &one : movedKeys(places, past))
                moved << QStringLiteral("receipt %1: %2").arg(shown, one);
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
    }
};

orders::ui::HeldSalesFrame &tst_screenfit_sales::heldSales()
{
    return *screen().findChild<orders::ui::HeldSalesFrame *>(QStringLiteral("bekletmeframe"));
}

satis &tst_screenfit_sales::showSalesScreen()
{
    satis &sales = screen();
    sales.showSignedIn(signin::currentUser().user());
    if (!QTest::qWaitForWindowExposed(&sales))
        QTest::qFail("the sales screen was not shown", __FILE__, __LINE__);
    // The start-up curtain gone, the screen laid out.
    if (!QTest::qWaitFor([&sales] { return !sales.findChild<QWidget *>(QStringLiteral("perde"))->isVisible(); }))
        QTest::qFail("the curtain stays", __FILE__, __LINE__);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return sales;
}

void tst_screenfit_sales::takeOffSale(QWidget *over)
{
    if (over)
        over->hide();
    heldSales().hide();
    sale().ResetSaleScreen();
    QTest::qWait(50);
}

QWidget *tst_screenfit_sales::putOnSale(LineKind kind, testsupport::MessageCatcher &messages, const longestday::Values &values)
{
    using namespace longestday;
    satis &sales = screen();
    const auto orders = [this]() -> paketservis & {
        if (!m_orders)
            m_orders = std::make_unique<paketservis>(sale());
        m_orders->show();
        return *m_orders;
    };
    switch (kind) {
    case LineKind::Scanned:
        sales.AddSaleLine(kWideProduct, Quantity::units(1));
        sales.AddSaleLine(kTurkishProduct, Quantity::units(1));
        break;
    case LineKind::Weighed:
        // Picked for weighing, then weighed at the largest weight.
        sales.scalePanel().pickForWeighing({values.capitals, kWeighedProduct,
                                            devices::UnitFigure{Money::fromKurus(qRound64(values.pricePerKilogram * 100)),
                                                                std::nullopt}},
                                           false);
        sales.AddSaleLine(kWeighedProduct, Quantity::fromStored(values.quantity));
        break;
    case LineKind::QuickKey:
        button(QStringLiteral("hizlitus1"), 0)->click();
        break;
    case LineKind::Picker: {
        button(QStringLiteral("urunbul"))->click();
        auto &picker = screens::get<manuelsat>();
        testsupport::typeText(picker.txtSearch, values.capitals.left(3));
        picker.pick();
        break;
    }
    case LineKind::Table:
        QTest::mousePress(orders().tableBox(kOpenTable), Qt::LeftButton);
        break;
    case LineKind::Delivery: {
        paketservis &map = orders();
        map.showPage(paketservis::DeliveryPage);
        map.paketler->list->setCurrentRow(0);
        map.paketler->toSale->click();
        break;
    }
    case LineKind::Call: {
        paketservis &map = orders();
        map.showPage(paketservis::CallPage);
        map.arayanlar->TDBGrid1->setCurrentRow(0);
        map.arayanlar->siparishazirla->click();
        break;
    }
    case LineKind::Account:
        sales.AddSaleLine(kWideProduct, Quantity::units(1));
        // The customer chosen, the question of the posting answered No: the
        // customer stays on the sale, the picker over it.
        messages.queueAnswers({QMessageBox::No, QMessageBox::No});
        button(QStringLiteral("satisturu1"), int(checkout::PaymentTab::Account))->click();
        if (auto *picker = testsupport::shownWindow<musterilistesi>()) {
            picker->DGCustomer->setCurrentIndex(picker->DGCustomer->model()->index(0, 0));
            picker->sec->click();
            return picker;
        }
        break;
    case LineKind::Return:
        button(QStringLiteral("satisturu1"), int(checkout::PaymentTab::Return))->click();
        sales.AddSaleLine(kTurkishProduct, Quantity::units(1));
        break;
    case LineKind::Discount:
        sales.AddSaleLine(kWideProduct, Quantity::units(1));
        button(QStringLiteral("toplam"))->click();
        child<QLineEdit>(QStringLiteral("iskontotutar"))->setText(QStringLiteral("1234567,89"));
        child<QAbstractButton>(QStringLiteral("vkCommand6"), child<QWidget>(QStringLiteral("iskontoframesi")))->click();
        break;
    case LineKind::Split:
        sales.AddSaleLine(kWideProduct, Quantity::units(1));
        satisodeme2::open(sales);
        return &screens::get<satisodeme2>();
    case LineKind::Held:
        heldSales().open();
        heldSales().bekleyen.first()->click();
        heldSales().bekletmeekranaal->click();
        break;
    case LineKind::HoldPage:
        sales.AddSaleLine(kWideProduct, Quantity::units(1));
        heldSales().open();
        return nullptr;
    case LineKind::HeldList:
        heldSales().open();
        heldSales().bekleyen.first()->click();
        return nullptr;
    case LineKind::LineEdit: {
        // A touch on the line's quantity opens its frame.
        sales.AddSaleLine(kWideProduct, Quantity::units(1));
        auto *lines = child<QTableView>(QStringLiteral("satisekrani1"));
        const QModelIndex quantity = lines->model()->index(0, checkout::ui::SaleGridModel::Quantity);
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(quantity).center());
        if (!sales.findChild<checkout::ui::LineEditFrame *>()->isVisible())
            QTest::qFail("the line's frame did not open", __FILE__, __LINE__);
        break;
    }
    case LineKind::Waiter:
    case LineKind::Courier:
        sales.AddSaleLine(kWideProduct, Quantity::units(1));
        button(kind == LineKind::Waiter ? QStringLiteral("garson") : QStringLiteral("motorcu"), 0)->click();
        break;
    case LineKind::LargestTotals:
        // One at the largest price, the largest weight at it, then a
        // thousand more: 10.109.989.989,89 with the longest values.
        sales.AddSaleLine(kWideProduct, Quantity::units(1));
        sales.scalePanel().pickForWeighing(
            {values.capitals, kWeighedProduct, devices::UnitFigure{Money::fromKurus(qRound64(values.price * 100)), std::nullopt}},
            false);
        sales.AddSaleLine(kWeighedProduct, Quantity::fromStored(values.quantity));
        sales.AddSaleLine(kWideProduct, Quantity::units(1000));
        break;
    case LineKind::QuickKeyEditor:
    case LineKind::PageCaption:
        // A press of the right button opens the key's or the page's editor.
        QTest::mousePress(button(kind == LineKind::QuickKeyEditor ? QStringLiteral("hizlitus1")
                                                                   : QStringLiteral("hizliayar"),
                                 1),
                          Qt::RightButton);
        return nullptr;
    case LineKind::StaffSwitch: {
        // The cashier's own code before MOD: the box asks for their
        // password, which they type. No sale left on a sales screen of the
        // walk above stands in the way of the change.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *other = qobject_cast<satis *>(window))
                other->session().ResetSaleScreen();
        }
        QTimer asked;
        asked.setInterval(10);
        QObject::connect(&asked, &QTimer::timeout, [this, &asked] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            asked.stop();
            m_unfittedOnTheWay = testsupport::unfittedControls(box, displaySize());
            testsupport::saveScreenshot(box, QStringLiteral("satis staff switch box %1").arg(displaySize().width()));
            box->setTextValue(longestday::kCashierPassword);
            box->accept();
        });
        asked.start();
        child<QLineEdit>(QStringLiteral("adet"))->setText(longestday::kCashierCode);
        button(QStringLiteral("karisikmod"))->click();
        if (asked.isActive())
            QTest::qFail(qPrintable(QStringLiteral("no password was asked: ") + messages.lastText()), __FILE__, __LINE__);
        return nullptr;
    }
    }
    if (!QTest::qWaitFor([this] { return sale().lineCount() > 0 || sale().header().customerName != checkout::kWalkInCustomerName; }))
        QTest::qFail("nothing on the sale", __FILE__, __LINE__);
    return nullptr;
}

QTEST_MAIN(tst_screenfit_sales)
#include "tst_screenfit_sales.moc"
