#include "accounts/ui/musterihareketler2.h"
#include "accounts/ui/musterilistesi.h"
#include "accounts/ui/toptanciduzenle2.h"
#include "checkout/checkoutfixture.h"
#include "checkout/ui/satisduzenleme.h"
#include "checkout/ui/satisodeme2.h"
#include "checkout/ui/salegridmodel.h"
#include "core/currentuser.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/escapeclose.h"
#include "core/ui/screens.h"
#include "devices/scalepanel.h"
#include "everyscreen.h"
#include "orders/ui/calllogpage.h"
#include "orders/ui/heldsalesframe.h"
#include "orders/ui/paketservis.h"
#include "orders/ui/waitingorders.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/manuelsat.h"
#include "products/ui/urunlistesiyeni.h"
#include "staff/ui/payrollpanel.h"
#include "staff/ui/personelistesi.h"
#include "longestday.h"
#include "shopday.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTableView>
#include <QtTest>

#include <optional>


namespace {

// The display the program runs on: CTest runs this program once on each
// display size the screens must fit.
QSize displaySize()
{
    const QScreen *display = QGuiApplication::primaryScreen();
    return display ? display->availableGeometry().size() : QSize();
}

// Opens the control's drop-down, as a touch on its arrow does: a choice
// list, or a date box's calendar.
bool dropDown(QWidget *control)
{
    if (auto *choice = qobject_cast<QComboBox *>(control); choice && choice->count() > 0) {
        choice->showPopup();
        return true;
    }
    if (auto *date = qobject_cast<QDateTimeEdit *>(control); date && date->calendarPopup()) {
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        return true;
    }
    return false;
}

// The controls of the window that carry a style sheet of their own, by class
// and name: the program's one sheet draws every screen, the list grid too. A
// text fitted to its room takes the type size it was fitted to.
QStringList ownStyleSheets(const QWidget *window)
{
    QStringList own;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (control->styleSheet().isEmpty() || control->property("fitBaseFont").isValid())
            continue;
        own << QStringLiteral("%1 %2: %3")
                   .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName(),
                        control->styleSheet());
    }
    return own;
}

// Where each shown key of the window lies on the display.
QHash<const QAbstractButton *, QRect> keyPlaces(const QWidget *window)
{
    QHash<const QAbstractButton *, QRect> places;
    for (const QAbstractButton *key : window->findChildren<QAbstractButton *>()) {
        if (key->isVisibleTo(window))
            places.insert(key, QRect(key->mapToGlobal(QPoint()), key->size()));
    }
    return places;
}

// The keys still shown that left their place or the window, by name and
// caption. A key that a line's frame stands in for (the payment keys under
// a table's) is not shown; where it stood is the frame's.
QStringList movedKeys(const QHash<const QAbstractButton *, QRect> &before, const QWidget *window)
{
    QStringList moved;
    const QHash<const QAbstractButton *, QRect> after = keyPlaces(window);
    const QRect inside(window->mapToGlobal(QPoint()), window->size());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!after.contains(it.key()))
            continue;
        const QRect now = after.value(it.key());
        if (now != it.value() || !inside.contains(now))
            moved << QStringLiteral("%1 \"%2\" %3,%4 %5×%6 → %7,%8 %9×%10")
                         .arg(it.key()->objectName(), it.key()->text())
                         .arg(it.value().x())
                         .arg(it.value().y())
                         .arg(it.value().width())
                         .arg(it.value().height())
                         .arg(now.x())
                         .arg(now.y())
                         .arg(now.width())
                         .arg(now.height());
    }
    return moved;
}

}  // namespace

// Every screen of the program opened on a display of each size it must fit.
class tst_screenfit : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

    QTemporaryDir m_shop;
    QTemporaryDir m_ordinaryShop;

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

private slots:
    void initTestCase()
    {
        const QSize size = displaySize();
        QVERIFY2(size == QSize(1024, 768) || size == QSize(1366, 768),
                 qPrintable(QStringLiteral("a display of 1024×768 or 1366×768 is needed, not %1×%2")
                                .arg(size.width())
                                .arg(size.height())));
        // The shop is filled once, an ordinary day with the longest values
        // beside it; each test starts from a copy. The same shop with short
        // values in those records shows where every key stands and what
        // every plain control shows while no long value is shown.
        const auto fillShop = [this](QTemporaryDir &shop, const longestday::Values &values) {
            QVERIFY(shop.isValid());
            QVERIFY2(setUpSales(), qPrintable(setUpError()));
            QString error;
            QVERIFY2(shopday::fill(connection::Db(), &error) && longestday::fill(connection::Db(), values, &error),
                     qPrintable(error));
            longestday::nameTablesAndRegions(values);
            QVERIFY2(keepShop(shop.path(), &error), qPrintable(error));
            tearDownSales();
        };
        fillShop(m_shop, longestday::longest());
        fillShop(m_ordinaryShop, longestday::ordinary());
    }

    // The shop of that folder open and its user signed in, in place of the
    // one open now.
    bool openShop(const QString &shop, const signin::User &user)
    {
        m_orders.reset();
        tearDownSales();
        if (!setUpSales(shop))
            return false;
        signin::currentUser().signIn(user);
        return true;
    }

    void init()
    {
        QVERIFY2(setUpSales(m_shop.path()), qPrintable(setUpError()));
        // The user of the longest names: every screen that shows the user
        // shows them.
        signin::currentUser().signIn(longestday::cashier());
    }

    void cleanup()
    {
        m_orders.reset();
        tearDownSales();
    }

    // No window larger than the display or past its edge, no control past
    // its window's edge, no caption, number, grid header or cell cut; no
    // control drawn by a style sheet of its own.
    void everyScreenFits_data()
    {
        QTest::addColumn<int>("screen");
        for (int index = 0; index < everyscreen::all().size(); ++index)
            QTest::newRow(qPrintable(everyscreen::all().at(index).name)) << index;
    }

    void everyScreenFits()
    {
        QFETCH(int, screen);
        const everyscreen::Screen &opened = everyscreen::all().at(screen);
        const QSize size = displaySize();
        // First on the shop of the longest data, opened for each test.
        bool open = false;
        QStringList unfitted;
        QStringList ownSheets;
        bool pictured = true;
        std::optional<testsupport::WindowPicture> longest;
        {
            testsupport::MessageCatcher messages;
            messages.checkFitOn(size);
            everyscreen::whileOpen(opened, [&](QWidget *window) {
                const QPointer<QWidget> shown = window;
                open = shown && shown->isVisible();
                if (!open)
                    return;
                if (!QTest::qWaitFor([&] { return !shown || everyscreen::listsRead(shown); }) || !shown) {
                    unfitted << QStringLiteral("its lists are never read");
                    return;
                }
                unfitted = testsupport::unfittedControls(shown, size);
                longest = testsupport::pictureOf(shown);
                ownSheets = ownStyleSheets(shown);
                const QString picture = QStringLiteral("%1-%2").arg(opened.name).arg(size.width());
                pictured = testsupport::saveScreenshot(shown, picture) && testsupport::saveWidgetTree(shown, picture);
            });
            unfitted << messages.unfitted;
        }
        QVERIFY2(open, "its opener showed no window");
        QVERIFY(pictured);
        QVERIFY2(ownSheets.isEmpty(), qPrintable(ownSheets.join(QLatin1Char('\n'))));
        // Then on the ordinary shop: the window as it is without long data,
        // where every key stands and what every plain control shows.
        QVERIFY2(openShop(m_ordinaryShop.path(), longestday::cashier(longestday::ordinary())),
                 qPrintable(setUpError()));
        std::optional<testsupport::WindowPicture> ordinary;
        {
            const testsupport::MessageCatcher answered;
            everyscreen::whileOpen(opened, [&](QWidget *window) {
                const QPointer<QWidget> shown = window;
                if (!shown || !shown->isVisible() || !QTest::qWaitFor([&] { return !shown || everyscreen::listsRead(shown); })
                    || !shown)
                    return;
                ordinary = testsupport::pictureOf(shown);
                const QString picture = QStringLiteral("%1-%2 ordinary").arg(opened.name).arg(size.width());
                testsupport::saveScreenshot(shown, picture);
                testsupport::saveWidgetTree(shown, picture);
            });
        }
        QVERIFY2(ordinary, "the window did not open on the ordinary shop");
        if (longest)
            unfitted << testsupport::heldAgainst(*ordinary, *longest, longestday::holdsLongestData);
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
    }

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
        QVERIFY2(openShop(m_ordinaryShop.path(), longestday::cashier(longestday::ordinary())),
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
        QVERIFY2(openShop(m_shop.path(), longestday::cashier()), qPrintable(setUpError()));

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

    // The cards of the longest records: the customer's statement, the
    // supplier's card and the staff member's payroll panel keep the name
    // within its place and every figure and key on the screen.
    void cardsOfTheLongestRecordsFit_data()
    {
        QTest::addColumn<int>("card");
        QTest::newRow("customer statement") << 0;
        QTest::newRow("supplier card") << 1;
        QTest::newRow("payroll panel") << 2;
    }

    void cardsOfTheLongestRecordsFit()
    {
        QFETCH(int, card);
        using namespace longestday;
        QPointer<QWidget> shown;
        switch (card) {
        case 0:
            shown = &musterihareketler2::openFor(kCustomer, customerName(), QStringLiteral("99.999.999,99"));
            break;
        case 1:
            shown = &toptanciduzenle2::openFor(kSupplier);
            break;
        default: {
            personelistesi::open();
            auto &list = screens::get<personelistesi>();
            shown = &list;
            QVERIFY(QTest::qWaitFor([&] { return everyscreen::listsRead(shown); }));
            const QAbstractItemModel *rows = list.TDBGrid1->view()->model();
            for (int row = 0; row < rows->rowCount(); ++row) {
                list.TDBGrid1->setCurrentRow(row);
                list.openPanel();
                if (list.panel().islem->toolTip().size() > 50)
                    break;
            }
            QVERIFY2(list.panel().islem->toolTip().size() > 50, "the longest staff member is not listed");
            break;
        }
        }
        const auto unload = qScopeGuard([&shown] { delete shown.data(); });
        QVERIFY(shown && QTest::qWaitForWindowExposed(shown));
        QVERIFY(QTest::qWaitFor([&] { return everyscreen::listsRead(shown); }));
        // The staff list beside the panel is the list rule's affair.
        QWidget *checked = card == 2 ? screens::get<personelistesi>().panel().islem : shown.data();
        const QStringList unfitted = testsupport::unfittedControls(checked, displaySize());
        QVERIFY(testsupport::saveScreenshot(
            shown, QStringLiteral("longest %1 %2").arg(QTest::currentDataTag()).arg(displaySize().width())));
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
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

    // The product editor's cost and price boxes, and the figures worked out
    // from them, show ten-digit amounts whole.
    void productEditorShowsTenDigitAmounts()
    {
        const QSize size = displaySize();
        urunlistesiyeni::openFromMainMenu();
        const QPointer<QWidget> shown = &urunlistesiyeni::screen();
        const auto unload = qScopeGuard([&shown] { delete shown.data(); });
        QVERIFY(shown && shown->isVisible());
        QVERIFY(QTest::qWaitFor([&] { return everyscreen::listsRead(shown); }));
        kisiekle2 *editor = urunlistesiyeni::screen().editor();
        const auto box = [editor](const char *name) { return editor->findChild<QLineEdit *>(name); };
        box("gelis")->setText(QStringLiteral("12.345.678,90"));
        box("satisf")->setText(QStringLiteral("98.765.432,10"));
        box("birim2")->setText(QStringLiteral("1.222.344,06"));
        QCOMPARE(box("satis4")->text(), QStringLiteral("98.765.432,10"));
        QCoreApplication::processEvents();
        const QStringList unfitted = testsupport::unfittedControls(shown, size);
        QVERIFY(testsupport::saveScreenshot(shown, QStringLiteral("kisiekle2-ten-digits-%1").arg(size.width())));
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
    }

    // Escape closes every window but the sales screen and the sign-in,
    // whichever control has the focus when the window opens: what is open
    // over it first.
    void everyScreenClosesWithEscape_data()
    {
        everyScreenFits_data();
    }

    void everyScreenClosesWithEscape()
    {
        QFETCH(int, screen);
        const everyscreen::Screen &opened = everyscreen::all().at(screen);
        escapeclose::install();
        const testsupport::MessageCatcher messages;  // says yes where closing asks first
        bool shown = false;
        bool staysOpen = true;
        everyscreen::whileOpen(opened, [&](QWidget *window) {
            const QPointer<QWidget> open = window;
            shown = open && open->isVisible();
            if (!shown)
                return;
            // A frame open over the window (the product list's form) closes
            // first, as its own close key does; the next Escape the window.
            constexpr int kMostFrames = 3;
            for (int press = 0; press < kMostFrames && open && open->isVisible(); ++press)
                QTest::keyClick(open->focusWidget() ? open->focusWidget() : open.data(), Qt::Key_Escape);
            staysOpen = open && open->isVisible();
        });
        QVERIFY2(shown, "its opener showed no window");
        const bool kept = opened.name == QStringLiteral("satis") || opened.name == QStringLiteral("frmlogin");
        QCOMPARE(staysOpen, kept);
    }

    // Escape with a drop-down open closes the drop-down, not its window:
    // every choice list and calendar of every screen, opened one after the
    // other.
    void escapeClosesAnOpenDropDownOnly_data()
    {
        everyScreenFits_data();
    }

    void escapeClosesAnOpenDropDownOnly()
    {
        QFETCH(int, screen);
        const everyscreen::Screen &opened = everyscreen::all().at(screen);
        escapeclose::install();
        const testsupport::MessageCatcher messages;
        bool shown = false;
        QStringList faults;
        everyscreen::whileOpen(opened, [&](QWidget *window) {
            const QPointer<QWidget> open = window;
            shown = open && open->isVisible();
            if (!shown)
                return;
            // In front, as the user works in it: its window-wide keys are live.
            // A screen that closes by itself (the catalogue download without
            // its service) leaves no drop-down to try.
            open->activateWindow();
            if (!QTest::qWaitFor([&] { return !open || open->isActiveWindow(); })) {
                faults << QStringLiteral("the window never came to the front");
                return;
            }
            if (!open)
                return;
            for (const QPointer<QWidget> control : open->findChildren<QWidget *>()) {
                if (!open || !open->isVisible())
                    break;
                if (!control || !control->isVisible() || !control->isEnabled() || !dropDown(control))
                    continue;
                QWidget *list = QApplication::activePopupWidget();
                if (!list)
                    continue;
                const QString name = control->objectName();
                QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
                if (!open || !open->isVisible())
                    faults << QStringLiteral("%1 closed the window").arg(name);
                else if (QApplication::activePopupWidget())
                    faults << QStringLiteral("%1 stayed open").arg(name);
            }
        });
        QVERIFY2(shown, "its opener showed no window");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
    }
};

orders::ui::HeldSalesFrame &tst_screenfit::heldSales()
{
    return *screen().findChild<orders::ui::HeldSalesFrame *>(QStringLiteral("bekletmeframe"));
}

satis &tst_screenfit::showSalesScreen()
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

void tst_screenfit::takeOffSale(QWidget *over)
{
    if (over)
        over->hide();
    heldSales().hide();
    sale().ResetSaleScreen();
    QTest::qWait(50);
}

QWidget *tst_screenfit::putOnSale(LineKind kind, testsupport::MessageCatcher &messages, const longestday::Values &values)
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
        // A touch on the line's name opens its frame.
        sales.AddSaleLine(kWideProduct, Quantity::units(1));
        auto *lines = child<QTableView>(QStringLiteral("satisekrani1"));
        const QModelIndex name = lines->model()->index(0, checkout::ui::SaleGridModel::Name);
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {}, lines->visualRect(name).center());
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

QTEST_MAIN(tst_screenfit)
#include "tst_screenfit.moc"
