/*
 * Drives the price changing and label printing screens as a user would, by typed text, ticks,
 * clicks and keys, then checks the grids, the messages, the stored prices, the history rows and
 * the print jobs. Tests on the bulk screens mostly follow one path: wait for the product list,
 * tick products, enter a price or percentage, move them into the collector's grid, queue an answer
 * for the coming question, press the write button and wait until the write has ended. Products and
 * their starting prices come from init(), which runs before each test row. Some tests run on
 * SQLite and again on a PostgreSQL server, and a second connection plays another till.
 */
#include "accounts/ui/alisyeni.h"
#include "checkout/quicksale.h"
#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "checkout/ui/lineeditframe.h"
#include "checkout/ui/quickkeyframes.h"
#include "core/db/connection.h"
#include "core/db/longwrite.h"
#include "core/db/schema.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "pricing/bulkprice.h"
#include "pricing/history.h"
#include "pricing/priceentry.h"
#include "pricing/quickprice.h"
#include "pricing/ui/hizlietiket.h"
#include "pricing/ui/hizlifiyatdegis.h"
#include "pricing/ui/labelprinting.h"
#include "pricing/ui/productcollector.h"
#include "pricing/ui/toplufiyat.h"
#include "pricing/ui/toplufiyat2.h"
#include "pricing/ui/toplufiyatraporu.h"
#include "pricing/ui/toplum.h"
#include "pricingfixture.h"
#include "printing/printjob.h"
#include "products/ports.h"
#include "products/picktargets.h"
#include "products/pricechange.h"
#include "products/productlist.h"
#include "products/productrecord.h"
#include "products/ui/fiyatdegistirmeframe.h"
#include "products/ui/hizligiris.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/productticklist.h"
#include "products/ui/stokeklemenu.h"
#include "products/ui/uretimrecetesi.h"
#include "products/ui/urunlistesiyeni.h"
#include "productsfixture.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include "labelfixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTableView>
#include <QThread>
#include <QtTest>

#include <functional>

using namespace pricingfixture;

namespace {

// Runs the event loop until the grid's model has finished its read, and returns false after ten
// seconds. It returns at once when no read is under way, so a test that expects a delayed read has
// to wait for the new rows themselves, as aFilterReadsTheListAnew() does.
bool waitForRows(grid::ui::ListGrid *grid)
{
    return QTest::qWaitFor([grid] { return !grid->model()->isLoading(); }, 10000);
}

// Searches the children by object name and gives null when no CandyButton carries it. Callers
// click the result without a check, so a renamed button shows up as a crash of the test, not as a
// failed comparison.
CandyButton *button(QWidget *screen, const QString &name)
{
    return screen->findChild<CandyButton *>(name);
}

// Ticks the products with these codes in the collector's list.
void tick(pricing::ui::ProductCollector *collector, const QStringList &codes)
{
    // Works on the rows loaded at this moment, matched by the code in column 0. A code that is not
    // among them is passed over silently, so callers wait for the list first.
    grid::GridModel *model = collector->list()->ListView1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (codes.contains(model->text(row, 0)))
            model->setTicked(row, true);
}

// Reads a column as displayed, from the top row down. Comparisons against it therefore check the
// order of the rows and the number format as well as the values: a price must read "1,65", not
// "1.65". An empty grid gives an empty list.
QStringList gridTexts(grid::ui::ListGrid *grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->model()->text(row, column);
    return texts;
}

// The screens that change prices.
enum class Road {
    // The values travel through the test data as int and are cast back in
    // aPriceChangedUnderTheScreen(). A new road needs a row in that data table and a case in its
    // switch, and one in historyOf() if it keeps a history.
    BulkPercent,
    CampaignStart,
    CampaignEnd,
    SimpleEditor,
    ProductListFrame,
    QuickKeyEditor,
    GoodsIn,
    ProductEditor,
    PurchaseInvoice,
    QuickEntry,
    QuickEntryPick,
    SaleLineQuantity,
    SaleLinePrice,
    ProductListCell,
    Recipe
};

// The history a road keeps of the price it replaced, old and new; empty
// where it keeps none.
QString historyOf(Road road)
{
    switch (road) {
    case Road::BulkPercent:
    case Road::CampaignStart:
    case Road::CampaignEnd:
        // Newest first, because the caller looks at the first row only and a product can have
        // several. In the campaign end case the start has already recorded 1,50 to 1,00, and the
        // row wanted is the later one, 20,00 to 1,50.
        return QStringLiteral("SELECT eskifiyati, yenifiyati FROM toplufiyatdegisenler WHERE barkod = ? ORDER BY no DESC");
    case Road::GoodsIn:
        return QStringLiteral("SELECT satisfiyateski, satisfiyatyeni FROM stokgirilen WHERE barkod = ?");
    default:
        return {};
    }
}

// A price as the history holds it: the text written, or a number.
QString priceText(const QVariant &stored)
{
    // Both forms come out as the same display text, so one expected string serves either table: a
    // stored text passes through unchanged, while a number goes through Money and gets its two
    // decimals.
    return stored.typeId() == QMetaType::QString ? stored.toString() : Money::fromStored(stored.toDouble()).text();
}

using ScreenMaker = std::function<QWidget *()>;

// Pairs each name with a function, so building the list opens nothing; a screen appears only when
// its maker is called. The data function can thus use the names alone. The history screen's maker
// opens the bulk price screen too, since openFor() wants the screen it serves.
QList<QPair<QString, ScreenMaker>> screenMakers()
{
    // Each opened as the program opens it.
    return {{"Toplufiyat", [] { return &Toplufiyat::open(); }},
            {"toplufiyat2", [] { return &toplufiyat2::open(); }},
            {"toplufiyatraporu", [] { return &toplufiyatraporu::openFor(&Toplufiyat::open()); }},
            {"hizlifiyatdegis", [] { return &hizlifiyatdegis::open(); }},
            {"hizlietiket", [] { return &hizlietiket::open(); }},
            {"toplum", [] { return &toplum::open(); }}};
}

}  // namespace

// The private base supplies the products folder: setUpProducts(), tearDownProducts() and the
// folder() that moveToServer() hands on. QtTest calls the private slots by itself and takes a slot
// ending in _data as the source of rows for the test of the same name.
class tst_pricingscreens : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    // Runs before each data row, not once per test function, so a row never sees prices written by
    // the row before it. The tests count on these three products having sale prices of 1,50, 2,50
    // and 3,50, and on product 1 having a cost of 1,00. If a check here fails, QtTest skips the
    // test function.
    void init()
    {
        QVERIFY(setUpProducts());
        QVERIFY(addProducts(connection::Db(), 3));
    }
    // Called after a failed row as well, since a failing check only returns from the test
    // function.
    void cleanup() { tearDownProducts(); }

    void everyScreenFitsAndClosesWithEscape_data()
    {
        // Only the name goes into the row, and the test looks the maker up again by it. Six
        // screens at two sizes give twelve rows.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QSize>("size");
        for (const auto &[name, make] : screenMakers())
            for (const QSize size : {QSize(1024, 768), QSize(1366, 768)})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2x%3").arg(name).arg(size.width()).arg(size.height())))
                    << name << size;
    }
    void everyScreenFitsAndClosesWithEscape()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        screenfit::setAvailableSize(size);
        ScreenMaker make;
        // The name comes from the same list, so a maker is found. Were the two to drift apart,
        // make would stay empty and calling it would throw.
        for (const auto &[name, maker] : screenMakers())
            if (name == screen)
                make = maker;
        // The available size has to be set before this call, so that the screen is opened under
        // it. The QPointer turns null when the screen is deleted, which the last check waits for.
        QPointer<QWidget> window = make();
        const QStringList unfitted = testsupport::unfittedControls(window, size);
        // Put back before the check below: a failing QVERIFY2 returns from the function, and the
        // size would stay set for the tests that follow.
        screenfit::setAvailableSize({});
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::keyClick(window, Qt::Key_Escape);
        // Retried while events run, because the deletion that follows a close may come only after
        // the key press has been handled.
        QTRY_VERIFY(window.isNull());
    }

    // Pictures of every screen at both sizes, to be looked at.
    void pictures_data() { testsupport::addScreenSizeRows(); }
    void pictures()
    {
        DALVEX_SCREENSHOT_TEST();
        QFETCH(QSize, size);
        screenfit::setAvailableSize(size);
        for (const auto &[name, make] : screenMakers()) {
            std::unique_ptr<QWidget> window(make());
            // The unique_ptr owns the window in this test. With the attribute left on, a close
            // would delete the window as well and the pointer would delete it a second time.
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            // The narrower of the width the screen asks for and the width available, at full
            // height. A screen asking for 1200 is 1024 wide at the first size and keeps its 1200
            // at 1366.
            window->resize(std::min(window->sizeHint().width(), size.width()), size.height());
            // Screens with a collector are given two rows, repriced to 1,65 and 2,75, so that
            // their picture shows a filled grid. For the other screens findChild() gives null and
            // the step is skipped.
            if (auto *collecting = window->findChild<pricing::ui::ProductCollector *>()) {
                QVERIFY(waitForRows(collecting->list()->ListView1));
                QString error;
                collecting->add({{code(1), pricing::Repricing::to(Money::fromKurus(165))},
                                 {code(2), pricing::Repricing::to(Money::fromKurus(275))}},
                                &error);
            }
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            QVERIFY(testsupport::saveScreenshot(window.get(), QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height())));
            // Hidden rather than closed: a screen that holds collected rows may ask before it
            // closes, and no answer is queued in this test.
            window->hide();
        }
        screenfit::setAvailableSize({});
    }

    // The collected list's current row stands out in colours of its own; the
    // list to tick from beside it keeps those of every list.
    void collectedRowsStandOut()
    {
        // Made on the stack instead of through open(), so it goes away with the test and leaves no
        // open screen behind.
        toplufiyat2 screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        const QPalette collected = screen.collector->grid()->view()->palette();
        QCOMPARE(collected.color(QPalette::Highlight), QColor(128, 128, 255));
        QCOMPARE(collected.color(QPalette::HighlightedText), QColor(Qt::white));
        const QPalette ticked = screen.collector->list()->ListView1->view()->palette();
        QCOMPARE(ticked.color(QPalette::Highlight), QColor(0xff, 0xe0, 0x8a));
        QCOMPARE(ticked.color(QPalette::HighlightedText), QColor(Qt::black));
    }

    // A filter typed reads the list anew once the typing pauses: products
    // written elsewhere meanwhile show, with the prices they have now, and
    // rows ticked since the filter changed keep their ticks.
    void aFilterReadsTheListAnew()
    {
        toplufiyat2 &screen = toplufiyat2::open();
        ProductTickList *list = screen.collector->list();
        QVERIFY(waitForRows(list->ListView1));
        {
            // The block ends the second connection before the filter is typed. What it wrote must
            // therefore reach the list through a new read of the database.
            platform::ScopedConnection other = testsupport::openAnother(connection::Db(), nullptr);
            // One product, numbered from 4, so its code follows the three that init() made.
            QVERIFY(addProducts(other.database(), 1, 4));
            QVERIFY(QSqlQuery(other.database())
                        .exec(QStringLiteral("UPDATE urunler SET satis = 20 WHERE barkod = '%1'").arg(code(1))));
        }
        // The word occurs in the product names, so the filter drops no row. That leaves the fourth
        // row and the price of 20,00 as proof that the list was read again.
        testsupport::typeText(list->marka_txt, "ürün");
        // Ticked straight after typing, with no wait for the new read in between. The tick is set
        // on the rows the coming read replaces, and has to be found again on the new ones.
        tick(screen.collector, {code(2)});
        // Waits for the fourth row itself: isLoading() may still be false while the typing pause
        // runs, so waitForRows() alone could return before the read has begun.
        QTRY_COMPARE(gridTexts(list->ListView1, 0), QStringList({code(1), code(2), code(3), code(4)}));
        QVERIFY(waitForRows(list->ListView1));
        QCOMPARE(gridTexts(list->ListView1, 3).first(), QStringLiteral("20,00"));
        QCOMPARE(list->tickedItems().size(), 1);
        QCOMPARE(list->tickedItems().first().barcode, code(2));
        screen.close();
    }

    // Collected rows are given up only when the user says so.
    void escapeAsksWhileRowsAreCollected()
    {
        testsupport::MessageCatcher messages;
        // Created with new because the screen deletes itself when the second Escape is answered
        // with Yes. The QPointer lets the test see that.
        QPointer<toplufiyat2> screen = new toplufiyat2;
        QString error;
        QCOMPARE(screen->collector->add({{code(1), pricing::Repricing::to(Money::fromKurus(100))}}, &error), 1);
        screen->show();
        // Queued before the key press, since the question is asked while the key is being handled
        // and the catcher must already hold the answer.
        messages.queueAnswers({QMessageBox::No});
        QTest::keyClick(screen, Qt::Key_Escape);
        QVERIFY(screen->isVisible());
        messages.queueAnswers({QMessageBox::Yes});
        QTest::keyClick(screen, Qt::Key_Escape);
        QTRY_VERIFY(screen.isNull());
    }

    // A percentage that does not read is told once, as the cursor leaves it
    // for another box or as AKTAR reads it; the window giving the focus to
    // that word is no leaving to tell again. It stays as typed.
    void aRefusedPercentageIsToldOnce()
    {
        testsupport::MessageCatcher messages;
        Toplufiyat &screen = Toplufiyat::open();
        pricing::ui::ProductCollector *collector = screen.collector;
        QVERIFY(waitForRows(collector->list()->ListView1));
        tick(collector, {code(1)});
        // Focus moves between boxes reach them only in an active window. Without this wait the
        // first way of leaving might send no focus event and nothing would be told.
        screen.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // Three ways out of the box: focus to another box, AKTAR clicked while the box has the
        // focus, and the window losing activation before AKTAR is clicked. The second and third
        // could tell the refusal twice, once for the lost focus and once for the reading, so each
        // round must end with exactly one message.
        const std::function<void()> leavings[] = {
            [&] { screen.odemeyap->setFocus(); },
            [&] { button(collector, "Button_XP4")->click(); },
            [&] {
                // Sent by hand with the reason Qt uses when another window takes over, as a
                // message box does. The box has to tell this reason apart from a move to another
                // box and keep quiet.
                QFocusEvent toAnotherWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(screen.yuzde, &toAnotherWindow);
                button(collector, "Button_XP4")->click();
            },
        };
        for (const std::function<void()> &leave : leavings) {
            messages.messages.clear();
            screen.yuzde->setFocus();
            screen.yuzde->clear();
            // A point where the screens expect a decimal comma. The refusal has to name the comma,
            // "virgül", and the text must stay in the box, which is why each round clears it
            // before typing.
            testsupport::typeText(screen.yuzde, "7.50");
            leave();
            QCOMPARE(messages.messages.size(), 1);
            QVERIFY2(messages.lastText().contains(QStringLiteral("virgül")), qPrintable(messages.lastText()));
            QCOMPARE(screen.yuzde->text(), QStringLiteral("7.50"));
            QVERIFY(collector->isEmpty());
        }
        screen.yuzde->clear();
        screen.close();
    }

    // Tick, 10 %, AKTAR, "SABİT OLARAK DEĞİŞTİR"; then the history takes it
    // back with "BİTİR".
    void aChangeAndItsUndoThroughTheScreens()
    {
        testsupport::MessageCatcher messages;
        Toplufiyat &screen = Toplufiyat::open();
        pricing::ui::ProductCollector *collector = screen.collector;
        QVERIFY(waitForRows(collector->list()->ListView1));
        QCOMPARE(screen.fisno->text(), QStringLiteral("1"));

        // A percentage beyond its bound moves nothing.
        tick(collector, {code(1), code(2)});
        screen.oran->setCurrentText(pricing::kLower);
        // Lowering by 150 % would take 1,50 below zero, so the percentage is refused and nothing
        // reaches the grid.
        testsupport::typeText(screen.yuzde, "150");
        button(collector, "Button_XP4")->click();
        QCOMPARE(messages.lastText(), pricing::kPercentTooMuch);
        QVERIFY(collector->isEmpty());

        tick(collector, {code(1), code(2)});
        screen.oran->setCurrentText(pricing::kRaise);
        // The refused 150 is still in the box, and typing adds to what is there; without clearing
        // it the percentage would read 15010.
        screen.yuzde->clear();
        testsupport::typeText(screen.yuzde, "10");
        button(collector, "Button_XP4")->click();
        // Column 3 is the new price: 1,50 and 2,50 raised by 10 % give 1,65 and 2,75. A successful
        // move also empties the percentage box and the ticks, ready for the next group.
        QCOMPARE(gridTexts(collector->grid(), 3), QStringList({"1,65", "2,75"}));
        QVERIFY(screen.yuzde->text().isEmpty());
        QVERIFY(collector->list()->tickedItems().isEmpty());

        messages.queueAnswers({QMessageBox::Yes});
        screen.Button_XP1->click();
        // The click returns while the write may still be running, so the stored prices are read
        // only after isWriting() has turned false.
        QTRY_VERIFY(!screen.isWriting());
        QCOMPARE(price(connection::Db(), code(1)).text(), QStringLiteral("1,65"));
        QCOMPARE(price(connection::Db(), code(2)).text(), QStringLiteral("2,75"));
        QVERIFY(collector->isEmpty());
        // The number stands for the operation to come: 1 before the write and 2 once the write has
        // used it.
        QCOMPARE(screen.fisno->text(), QStringLiteral("2"));

        screen.openHistory();
        toplufiyatraporu &history = screens::get<toplufiyatraporu>();
        QVERIFY(history.isVisible());
        QCOMPARE(history.ListView1->model()->rowCount(), 1);
        // Pressed before an operation is chosen, so it is refused. The history window stays open
        // and the same button works after chooseOperation().
        history.cmdAdd->click();
        QCOMPARE(messages.lastText(), pricing::history::kNothingToUse);
        history.chooseOperation(0);
        QCOMPARE(history.ListView2->model()->rowCount(), 2);
        QCOMPARE(history.secenek->text(), pricing::bulk::kFixedSale);
        history.cmdAdd->click();
        QVERIFY(!history.isVisible());
        // Pushing an operation back fills the bulk screen's grid and writes nothing yet. Column 2
        // holds the prices now stored, and column 3 the ones the operation replaced, offered as
        // the new prices. The user still has to confirm the write below, which runs like any other
        // price change.
        QCOMPARE(gridTexts(collector->grid(), 2), QStringList({"1,65", "2,75"}));
        QCOMPARE(gridTexts(collector->grid(), 3), QStringList({"1,50", "2,50"}));
        QCOMPARE(screen.kullanimi->text(), pricing::bulk::kFixedSale);

        messages.queueAnswers({QMessageBox::Yes});
        screen.Button_XP1->click();
        QTRY_VERIFY(!screen.isWriting());
        QCOMPARE(price(connection::Db(), code(1)).text(), QStringLiteral("1,50"));
        QCOMPARE(price(connection::Db(), code(2)).text(), QStringLiteral("2,50"));
        screen.close();
        history.close();
    }

    // AKTAR again over products the grid holds: each stays in its row with
    // the newer price, and the write changes it once. The label grid may
    // hold a product twice, for two labels.
    void aProductMovedAgainIsInThePriceGridOnce()
    {
        testsupport::MessageCatcher messages;
        Toplufiyat &screen = Toplufiyat::open();
        pricing::ui::ProductCollector *collector = screen.collector;
        QVERIFY(waitForRows(collector->list()->ListView1));
        // Three moves with overlapping products: the first two leave the codes 1, 2, 3 in the
        // order they arrived, and the third finds product 2 already there. The box empties after
        // each successful move, so the next percentage can be typed without clearing.
        for (const auto &[codes, percent] : {std::pair{QStringList{code(1), code(2)}, "10"},
                                             std::pair{QStringList{code(2), code(3)}, "20"},
                                             std::pair{QStringList{code(2)}, "20"}}) {
            tick(collector, codes);
            testsupport::typeText(screen.yuzde, percent);
            button(collector, "Button_XP4")->click();
        }
        QCOMPARE(gridTexts(collector->grid(), 0), QStringList({code(1), code(2), code(3)}));
        // The percentage is taken from the stored price, not from the price in the grid. Product 2
        // goes from 2,50 to 2,75 at 10 %, then to 3,00 at 20 %; building on 2,75 would give 3,30.
        // Product 3 goes from 3,50 to 4,20, and product 1 keeps its 1,65 from the first move.
        QCOMPARE(gridTexts(collector->grid(), 3), QStringList({"1,65", "3,00", "4,20"}));
        // The current row follows the product moved last, which is product 2 in the second row.
        QCOMPARE(collector->grid()->currentRow(), 1);

        messages.queueAnswers({QMessageBox::Yes});
        screen.Button_XP1->click();
        QTRY_VERIFY(!screen.isWriting());
        QCOMPARE(price(connection::Db(), code(2)).text(), QStringLiteral("3,00"));
        // One history row for three moves: the grid held the product once, so the write recorded
        // it once.
        QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM toplufiyatdegisenler WHERE barkod = ?", {code(2)})
                     .value(0)
                     .value(0)
                     .toInt(),
                 1);
        screen.close();

        toplum &labels = toplum::open();
        QVERIFY(waitForRows(labels.collector->list()->ListView1));
        for (int press = 0; press < 2; ++press) {
            tick(labels.collector, {code(1)});
            button(labels.collector, "Button_XP4")->click();
        }
        QCOMPARE(gridTexts(labels.collector->grid(), 0), QStringList({code(1), code(1)}));
        labels.close();
    }

    // Another till is still writing a change of 3,000 products: its number
    // typed on the history screen shows nothing and "BİTİR" refuses it with
    // the reason, so the rows written so far are never taken back alone;
    // once it ends, "BİTİR" takes back all of it.
    void anOperationStillBeingWrittenIsNotPushedBack_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }
    void anOperationStillBeingWrittenIsNotPushedBack()
    {
        QFETCH(bool, server);
        constexpr int kProducts = 3000;
        testsupport::PgDatabase pg;
        if (server) {
            DALVEX_REQUIRE_SERVICE(pg.isAvailable(), pg.error());
            QVERIFY2(moveToServer(pg), qPrintable(connection::LastOpenError()));
        }
        // Numbers 4 to 3003, clear of the three products init() put in the local database. 3,000
        // rows take the write more than one step, which the hold below depends on.
        QVERIFY(addProducts(connection::Db(), kProducts, 4));
        testsupport::MessageCatcher messages;

        // The other till: its change waits after its first step until let go.
        QSemaphore firstStepIn;
        // The pair of semaphores fixes the order of the two threads: the worker announces that its
        // first step is in, then blocks here until the test has made its checks. No timing is
        // involved.
        QSemaphore letGo;
        pricing::WriteAnswer written;
        const QSqlDatabase shared = connection::Db();
        std::unique_ptr<QThread> otherTill(QThread::create([&] {
            // A Qt database connection may be used only in the thread that created it, so the
            // worker opens its own. This also makes it a separate client of the database, as
            // another till would be.
            platform::ScopedConnection own = server ? pg.connect() : testsupport::openAnother(shared, nullptr);
            QList<pricing::bulk::Row> rows;
            for (int n = 4; n < 4 + kProducts; ++n)
                rows.append({code(n), QStringLiteral("ÜRÜN %1").arg(n), QString(), std::nullopt,
                             pricing::Repricing::to(Money::fromKurus(9900))});
            written = pricing::bulk::run(own.database(),
                                         {pricing::bulk::Operation::FixedChange, pricing::PriceMode::Sale, rows,
                                          QString(), QStringLiteral("AYŞE"), QDateTime::currentDateTime()},
                                         [&](int done, int total) {
                                             // Holds the write inside its progress call, once,
                                             // after the first full step. The second condition
                                             // leaves a change that fits into one step alone, as
                                             // there would be no half-written state to look at.
                                             if (done == db::LongWrite::kRowsPerStep && done < total) {
                                                 firstStepIn.release();
                                                 letGo.acquire();
                                             }
                                         });
            // Also reached when the run ends early, for instance on an error. The waiting test
            // then goes on at once and reports the result instead of sitting out its minute.
            firstStepIn.release();
        }));
        otherTill->start();
        // A check that fails lets the other till end too.
        const auto endOtherTill = qScopeGuard([&] {
            if (otherTill->isRunning())
                letGo.release();
            otherTill->wait();
        });
        QVERIFY(firstStepIn.tryAcquire(1, 60000));
        // The semaphore alone does not show which release came through. A thread that still runs
        // is being held after its first step; one that has ended did not wait, and its result says
        // why.
        QVERIFY2(otherTill->isRunning(), qPrintable(written.result.message()));

        Toplufiyat &bulk = Toplufiyat::open();
        bulk.openHistory();
        toplufiyatraporu &history = screens::get<toplufiyatraporu>();
        history.refreshOperations();
        QCOMPARE(history.ListView1->model()->rowCount(), 0);
        // A finished operation of another kind beside it, clicked last.
        QVERIFY(pricing::bulk::run(connection::Db(),
                                   {pricing::bulk::Operation::FixedChange, pricing::PriceMode::Purchase,
                                    {{code(1), "ÜRÜN 1", QString(), std::nullopt, pricing::Repricing::to(Money::fromKurus(500))}}, QString(),
                                    QStringLiteral("AYŞE"), QDateTime::currentDateTime()})
                    .result.ok());
        history.refreshOperations();
        QCOMPARE(history.ListView1->model()->rowCount(), 1);
        history.chooseOperation(0);
        QCOMPARE(history.fisno->text(), QStringLiteral("2"));
        // Replaces the number of the chosen operation with that of the unfinished one. The rows of
        // number 2 must vanish from the lower list, or the user could take them for those of
        // number 1.
        history.fisno->setText(QStringLiteral("1"));
        QCOMPARE(history.ListView2->model()->rowCount(), 0);
        history.cmdAdd->click();
        QCOMPARE(messages.lastText(), pricing::history::kStillBeingWritten.arg("1"));
        QVERIFY(bulk.collector->isEmpty());
        // Exactly one step's worth of products already has the price of 99, seen from the
        // program's own connection. Each step is thus stored by itself, and taking back number 1
        // now would return only this part.
        QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM urunler WHERE satis = 99").value(0).value(0).toInt(),
                 db::LongWrite::kRowsPerStep);

        letGo.release();
        otherTill->wait();
        QVERIFY2(written.result.ok(), qPrintable(written.result.message()));
        // Pressed again without typing: taken back as the sale price change
        // it is, not as the kind clicked before.
        history.cmdAdd->click();
        // The kind shown must be that of number 1. Left from the click on number 2, it would have
        // the sale prices written back as purchase prices.
        QCOMPARE(history.secenek->text(), pricing::history::operation(connection::Db(), "1")->kind);
        QTRY_COMPARE(bulk.collector->grid()->model()->rowCount(), kProducts);
        // Product 4 had a sale price of 4,50 before the other till wrote 99,00, so that is the
        // price offered back.
        QCOMPARE(gridTexts(bulk.collector->grid(), 3).first(), QStringLiteral("4,50"));
        bulk.close();
        history.close();
        // The program's connection is closed while pg still exists; pg goes out of scope at the
        // end of the function, before cleanup() runs.
        connection::CloseDatabase();
    }

    // A product's price changed elsewhere while a screen that changes
    // prices holds it, by another till or by this one: the write changes the
    // price stored by the percentage or to the amount, the history records
    // the price it replaced, and the user is told what changed under the
    // screen. A screen that shows a product's prices in boxes writes only
    // the boxes changed from what they showed. The product list holds no
    // write stamps of the prices its cells show: its quick edit writes the
    // typed price and has nothing to tell.
    void aPriceChangedUnderTheScreen_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("road");
        QTest::addColumn<bool>("anotherTill");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("card");      // satis2 after the write
        QTest::addColumn<QString>("replaced");  // the history's old price; empty where none is kept
        QTest::addColumn<QString>("shown");
        // Each road starts with product 1 at 1,50 on the screen, then 20,00 and a card price of
        // 30,00 are stored elsewhere. A raise of 10 % must give 22,00, not the 1,65 the screen
        // showed, and a typed 5 stays 5,00. Roads that type something else must leave 20,00 alone.
        // The simple editor also writes the card price, hence its 22,00 there. The campaign end
        // shows 1,00, the campaign's price, and returns to the 1,50 from before it.
        const struct {
            const char *name;
            Road road;
            const char *stored;
            const char *card;
            const char *replaced;
            const char *shown;
        } roads[] = {{"bulk +10 %", Road::BulkPercent, "22,00", "30,00", "20,00", "1,50"},
                     {"campaign start -10 %", Road::CampaignStart, "18,00", "30,00", "20,00", "1,50"},
                     {"campaign end pushed back", Road::CampaignEnd, "1,50", "30,00", "20,00", "1,00"},
                     {"simple editor +10 %", Road::SimpleEditor, "22,00", "22,00", "", "1,50"},
                     {"product list frame", Road::ProductListFrame, "5,00", "30,00", "", "1,50"},
                     {"quick key editor, cost only", Road::QuickKeyEditor, "20,00", "30,00", "", "1,50"},
                     {"goods-in, quantity only", Road::GoodsIn, "20,00", "30,00", "20,00", "1,50"},
                     {"product editor, description only", Road::ProductEditor, "20,00", "30,00", "", "1,50"},
                     {"purchase invoice, quantity only", Road::PurchaseInvoice, "20,00", "30,00", "", "1,50"},
                     {"quick entry, card price only", Road::QuickEntry, "20,00", "5,00", "", "1,50"},
                     {"quick entry after a pick, card price only", Road::QuickEntryPick, "20,00", "5,00", "", "1,50"},
                     {"sale line for good, quantity only", Road::SaleLineQuantity, "20,00", "30,00", "", "1,50"},
                     {"sale line for good, new price", Road::SaleLinePrice, "5,00", "5,00", "", "1,50"},
                     {"product list quick edit cell", Road::ProductListCell, "5,00", "30,00", "", ""},
                     {"recipe, name only", Road::Recipe, "20,00", "30,00", "", "1,50"}};
        // Two databases, fifteen roads and two kinds of till make sixty rows, each named after its
        // three parts so that one can be run alone.
        for (const bool server : {false, true})
            for (const auto &road : roads)
                for (const bool anotherTill : {true, false})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3")
                                                 .arg(server ? "postgres" : "sqlite", road.name,
                                                      anotherTill ? "another till" : "this till")))
                        << server << int(road.road) << anotherTill << road.stored << road.card << road.replaced
                        << road.shown;
    }
    void aPriceChangedUnderTheScreen()
    {
        QFETCH(bool, server);
        QFETCH(int, road);
        QFETCH(bool, anotherTill);
        QFETCH(QString, stored);
        QFETCH(QString, card);
        QFETCH(QString, replaced);
        QFETCH(QString, shown);
        testsupport::PgDatabase pg;
        if (server) {
            DALVEX_REQUIRE_SERVICE(pg.isAvailable(), pg.error());
            QVERIFY2(moveToServer(pg), qPrintable(connection::LastOpenError()));
            // The server's database is new and holds no products; those from init() stayed in the
            // local one.
            QVERIFY(addProducts(connection::Db(), 3));
        }
        testsupport::MessageCatcher messages;
        checkout::SaleSession sale;
        // Both branches leave the same prices, 20 and 30. This till goes through the program's own
        // price writing, while the other till is a plain UPDATE over a second connection, of which
        // the open screen hears nothing.
        const auto changeElsewhere = [&] {
            if (!anotherTill)
                return products::pricechange::write(connection::Db(), code(1), {}, "20", "30").result.ok();
            platform::ScopedConnection other = testsupport::openAnother(connection::Db(), server ? &pg : nullptr);
            QSqlQuery update(other.database());
            // Binds and runs only if the statement was prepared. addBindValue() returns nothing,
            // so the comma operator joins it to exec(), whose result becomes the answer.
            return update.prepare("UPDATE urunler SET satis = 20, satis2 = 30 WHERE barkod = ?")
                   && (update.addBindValue(code(1)), update.exec());
        };
        // Moves product 1 into the screen's grid with the price frame's entry.
        const auto collect = [](pricing::ui::BulkPriceScreen &screen, const QString &percent, bool raise) {
            // A failing check in a lambda returns from the lambda only, and the test would carry
            // on. That is why currentTestFailed() is asked after the switch and again after
            // write().
            QVERIFY(waitForRows(screen.collector->list()->ListView1));
            tick(screen.collector, {code(1)});
            screen.oran->setCurrentText(raise ? pricing::kRaise : pricing::kLower);
            testsupport::typeText(screen.yuzde, percent);
            button(screen.collector, "Button_XP4")->click();
            QCOMPARE(screen.collector->rows().size(), 1);
        };

        QPointer<QWidget> window;
        std::function<void()> write;
        // Each case opens its screen and loads product 1 at its old price, makes its own change
        // and leaves the last step in write. The price is then changed elsewhere between the two.
        // A case that saved here would miss the situation being tested.
        switch (Road(road)) {
        case Road::BulkPercent:
        case Road::CampaignStart: {
            Toplufiyat &bulk = Toplufiyat::open();
            window = &bulk;
            const bool start = Road(road) == Road::CampaignStart;
            collect(bulk, "10", !start);
            write = [&bulk, start] { (start ? bulk.Button_XP3 : bulk.Button_XP1)->click(); };
            break;
        }
        case Road::CampaignEnd: {
            // A campaign at 1,00 has to exist before it can be ended. The history screen then
            // hands its row to the bulk screen, and Button_XP2 writes the end of the campaign.
            QVERIFY(pricing::bulk::run(connection::Db(),
                                       {pricing::bulk::Operation::CampaignStart, pricing::PriceMode::Sale,
                                        {{code(1), "ÜRÜN 1", "GRUP1", std::nullopt, pricing::Repricing::to(Money::fromKurus(100))}},
                                        QString(), QStringLiteral("AYŞE"), QDateTime::currentDateTime()})
                        .result.ok());
            Toplufiyat &bulk = Toplufiyat::open();
            window = &bulk;
            bulk.openHistory();
            toplufiyatraporu &history = screens::get<toplufiyatraporu>();
            history.chooseOperation(0);
            history.cmdAdd->click();
            QTRY_COMPARE(bulk.collector->rows().size(), 1);
            history.close();
            write = [&bulk] { bulk.Button_XP2->click(); };
            break;
        }
        case Road::SimpleEditor: {
            toplufiyat2 &simple = toplufiyat2::open();
            window = &simple;
            collect(simple, "10", true);
            write = [&simple] { simple.Button_XP1->click(); };
            break;
        }
        case Road::ProductListFrame: {
            urunlistesiyeni::showScreen();
            urunlistesiyeni &list = urunlistesiyeni::screen();
            window = &list;
            list.changePrices(products::findByBarcode(connection::Db(), code(1))->no);
            QLineEdit *salePrice = list.priceFrame()->findChild<QLineEdit *>("al2");
            salePrice->setText("5");
            write = [&list] { button(list.priceFrame(), "satiskalici")->click(); };
            break;
        }
        case Road::QuickKeyEditor: {
            // The key must be stored before the editor opens for it; both calls name the same
            // place, 1 and 1.
            QVERIFY(checkout::quicksale::saveKey(connection::Db(), 1, 1, code(1), false).result.ok());
            auto *editor = new checkout::ui::QuickKeyEditorFrame(nullptr);
            editor->setAttribute(Qt::WA_DeleteOnClose);
            window = editor;
            editor->openFor(1, 1, false, {});
            // Only the cost is typed: the sale prices shown stay as stored.
            editor->findChild<QLineEdit *>("fiyatdegisssss")->setText("0,75");
            write = [editor] { editor->savePrices(); };
            break;
        }
        case Road::GoodsIn: {
            stokeklemenu &goods = *stokeklemenu::open();
            window = &goods;
            goods.findChild<QLineEdit *>("barkod")->setText(code(1));
            goods.lookUp();
            goods.findChild<QLineEdit *>("GELEN")->setText("5");
            write = [&goods] { goods.save(); };
            break;
        }
        case Road::ProductEditor: {
            urunlistesiyeni::showScreen();
            urunlistesiyeni &list = urunlistesiyeni::screen();
            window = &list;
            list.editProduct(products::findByBarcode(connection::Db(), code(1))->no);
            kisiekle2 *editor = list.editor();
            editor->findChild<QLineEdit *>("aciklama")->setText("YENİ AÇIKLAMA");
            write = [editor] { editor->save(); };
            break;
        }
        case Road::PurchaseInvoice: {
            const QVariant supplier =
                testsupport::rows("INSERT INTO toptanci (firma) VALUES ('ACME GIDA') RETURNING no").value(0).value(0);
            alisyeni &invoice = *alisyeni::open();
            window = &invoice;
            invoice.firmarakam->setText(supplier.toString());
            invoice.toptancisec->setText("ACME GIDA");
            // One box takes both entries, each ended with Return: the product code first, then 2.
            // The single line checked below shows that the 2 was not taken for another product.
            for (const QString &typed : {code(1), QStringLiteral("2")}) {
                testsupport::typeText(invoice.barkodokut1, typed);
                QTest::keyClick(invoice.barkodokut1, Qt::Key_Return);
            }
            QCOMPARE(invoice.entry().grid().lineCount(), 1);
            write = [&invoice] { invoice.findChild<QAbstractButton *>("kaydet")->click(); };
            break;
        }
        case Road::QuickEntry: {
            hizligiris &quick = hizligiris::open();
            window = &quick;
            quick.findChild<QLineEdit *>("bulunulamayaurun")->setText(code(1));
            quick.lookUpCode();
            quick.findChild<QLineEdit *>("satis2")->setText("5");
            write = [&quick] { quick.save(); };
            break;
        }
        case Road::QuickEntryPick: {
            hizligiris &quick = hizligiris::open();
            window = &quick;
            // The list in memory may hold an older price: the pick reads the row.
            products::ProductRow picked;
            picked.no = products::findByBarcode(connection::Db(), code(1))->no;
            picked.barkod = code(1);
            // A price of 9,99 that is stored nowhere. The box must show 1,50, which it can only
            // have read from the database.
            picked.satis = Money::fromKurus(999);
            QVERIFY(products::handOverPick(products::pickmode::QuickEntry, picked));
            QCOMPARE(quick.findChild<QLineEdit *>("urunsatisi")->text(), QStringLiteral("1,50"));
            QCOMPARE(quick.findChild<QLineEdit *>("urunadi")->text(), QStringLiteral("ÜRÜN 1"));
            quick.findChild<QLineEdit *>("satis2")->setText("5");
            write = [&quick] { quick.save(); };
            break;
        }
        case Road::SaleLineQuantity:
        case Road::SaleLinePrice: {
            testsupport::signInUser({7, 8});
            // The sale is declared at the top of the test, not in this case, because the frame
            // works on it by reference and saves only when write() is called after the switch.
            sale.insertLineAtTop(checkout::lineFor(*products::findByBarcode(connection::Db(), code(1)),
                                                   Quantity::units(1), sale.header(), {}));
            auto *frame = new checkout::ui::LineEditFrame(
                sale, [] { return checkout::Editor{connection::Db(), QStringLiteral("AYŞE")}; }, nullptr);
            frame->setAttribute(Qt::WA_DeleteOnClose);
            window = frame;
            frame->open(0, false, {});
            frame->findChild<QLineEdit *>("adetdegis")->setText("2");
            // Both sale line roads change the quantity, and only this one the price. The first
            // must therefore leave 20,00 in place, and the second store 5,00.
            if (Road(road) == Road::SaleLinePrice)
                frame->findChild<QLineEdit *>("fiyatdegis")->setText("5");
            write = [frame] { button(frame, "satiskalici")->click(); };
            break;
        }
        case Road::ProductListCell: {
            testsupport::signInUser({7, 8});
            urunlistesiyeni::showScreen();
            urunlistesiyeni &list = urunlistesiyeni::screen();
            window = &list;
            // The rows of this database, not those the screen kept.
            list.reload();
            QVERIFY(waitForRows(list.list()));
            list.startQuickEdit();
            write = [&list] {
                grid::GridModel *rows = list.list()->model();
                // Looked up by barcode when the write happens, not while the screen is prepared,
                // so the edit does not rely on the row having kept its position.
                const int row = int(gridTexts(list.list(), products::productlist::Barcode).indexOf(code(1)));
                QVERIFY(rows->setData(rows->index(row, products::productlist::Price), QStringLiteral("5")));
            };
            break;
        }
        case Road::Recipe: {
            QVERIFY(testsupport::run("UPDATE urunler SET a = 'REÇETE' WHERE barkod = ?", {code(1)}));
            uretimrecetesi &recipes = uretimrecetesi::open();
            window = &recipes;
            recipes.chooseRecipe(code(1), "ÜRÜN 1");
            messages.queueAnswers({QMessageBox::Yes});
            recipes.editRecipe();
            recipes.findChild<QLineEdit *>("uretimadi")->setText("TOST");
            write = [&recipes] { recipes.saveRecipe(); };
            break;
        }
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY(changeElsewhere());
        messages.queueAnswers({QMessageBox::Yes});
        write();
        if (QTest::currentTestFailed())
            return;
        // Only a PricingWindow has a write to wait for; for the other screens the cast gives null
        // and the check is skipped. It gives null too when the window has already gone.
        if (auto *pricingWindow = qobject_cast<pricing::ui::PricingWindow *>(window.data()))
            QTRY_VERIFY(!pricingWindow->isWriting());

        QCOMPARE(price(connection::Db(), code(1)).text(), stored);
        QCOMPARE(price(connection::Db(), code(1), "satis2").text(), card);
        if (Road(road) == Road::ProductListCell) {
            // The row written shows its other prices as stored too.
            urunlistesiyeni &list = urunlistesiyeni::screen();
            const int row = int(gridTexts(list.list(), products::productlist::Barcode).indexOf(code(1)));
            QTRY_COMPARE(gridTexts(list.list(), products::productlist::CardPrice).value(row), card);
        }
        if (!replaced.isEmpty()) {
            const QVariantList history = testsupport::rows(historyOf(Road(road)), {code(1)}).value(0);
            // The old price must be the one the write really replaced, 20,00, not the 1,50 the
            // screen had. A history holding 1,50 would later push back a price that was no longer
            // in force.
            QCOMPARE(priceText(history.value(0)), replaced);
            QCOMPARE(priceText(history.value(1)), stored);
        }
        // Looks through the messages gathered so far, not only the last, since a road can show
        // another message after this one.
        const auto told = [&messages](const QString &what) {
            for (const auto &message : std::as_const(messages.messages))
                if (message.text.contains(what))
                    return true;
            return false;
        };
        if (shown.isEmpty()) {
            // Gives a message that is still waiting in the event queue its chance to appear, so
            // that finding none means something.
            QCoreApplication::processEvents();
            QVERIFY2(!told(QStringLiteral("değişmişti")), qPrintable(messages.lastText()));
        } else {
            QTRY_VERIFY2(told(QStringLiteral("ekranda %1, kayıtlı 20,00").arg(shown)), qPrintable(messages.lastText()));
            // A box typed over the price moved says what it wrote.
            if (Road(road) == Road::ProductListFrame || Road(road) == Road::SaleLinePrice)
                QVERIFY2(told(QStringLiteral("kayıtlı 20,00 idi, 5,00 yazıldı")), qPrintable(messages.lastText()));
        }
        // Null when the write has already closed and deleted its screen.
        if (window)
            window->close();
        if (server)
            connection::CloseDatabase();
    }

    // A product whose price another till wrote after the grid read it, even
    // as it stood, is told once the prices are written, on the bulk screen
    // and the simple editor; a product nobody wrote meanwhile is not.
    void aPriceWrittenElsewhereMeanwhileIsTold_data()
    {
        QTest::addColumn<bool>("bulk");
        QTest::newRow("bulk price screen") << true;
        QTest::newRow("simple price editor") << false;
    }
    void aPriceWrittenElsewhereMeanwhileIsTold()
    {
        QFETCH(bool, bulk);
        testsupport::MessageCatcher messages;
        pricing::ui::ProductCollector *collector = nullptr;
        QAbstractButton *write = nullptr;
        std::function<bool()> writing;
        // The two screens are reduced to the same three things, the collector, the write button
        // and a test for a running write, so that the steps below are shared.
        if (bulk) {
            Toplufiyat &screen = Toplufiyat::open();
            collector = screen.collector;
            write = screen.Button_XP1;
            writing = [&screen] { return screen.isWriting(); };
        } else {
            toplufiyat2 &screen = toplufiyat2::open();
            collector = screen.collector;
            write = screen.Button_XP1;
            writing = [&screen] { return screen.isWriting(); };
        }
        QString error;
        QCOMPARE(collector->add({{code(1), pricing::Repricing::to(Money::fromKurus(300))},
                                 {code(2), pricing::Repricing::to(Money::fromKurus(400))}},
                                &error),
                 2);
        // Stores the price it already had. Comparing 2,50 with 2,50 finds no difference, so the
        // screen must notice the write itself and not a changed value.
        QVERIFY(QSqlQuery(connection::Db()).exec(
            QStringLiteral("UPDATE urunler SET satis = satis WHERE barkod = '%1'").arg(code(2))));
        messages.queueAnswers({QMessageBox::Yes});
        write->click();
        QTRY_VERIFY(!writing());
        QCOMPARE(price(connection::Db(), code(2)).text(), QStringLiteral("4,00"));
        QStringList told;
        for (const auto &message : std::as_const(messages.messages))
            if (message.text.contains(QStringLiteral("değişmişti")))
                told << message.text;
        // One message for the whole write, naming product 2 only. Its two figures are equal, which
        // is right here: what is told is the write, not a difference.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(code(2) + QStringLiteral(" ÜRÜN 2: ekranda 2,50, kayıtlı 2,50")), qPrintable(told[0]));
        QVERIFY2(!told[0].contains(code(1)), qPrintable(told[0]));
        collector->window()->close();
    }

    // The simple editor sets the three sale prices; the quick price change
    // screen a typed cost or sale price per row.
    void simpleAndQuickPriceChanges()
    {
        testsupport::MessageCatcher messages;
        toplufiyat2 &simple = toplufiyat2::open();
        QVERIFY(waitForRows(simple.collector->list()->ListView1));
        tick(simple.collector, {code(3)});
        // A price past nine digits of lira is typed whole, and one past what
        // an amount holds is refused as typed.
        testsupport::typeText(simple.odemeyap, "12345678901234,5");
        QCOMPARE(simple.odemeyap->text(), QStringLiteral("12345678901234,5"));
        QTest::keyClick(simple.odemeyap, Qt::Key_Return);
        QCOMPARE(messages.lastText(), Money::refusal(QStringLiteral("12345678901234,5"), pricing::kNotANumber));
        QVERIFY(gridTexts(simple.collector->grid(), 3).isEmpty());
        simple.odemeyap->clear();
        testsupport::typeText(simple.odemeyap, "1234567890,5");
        QTest::keyClick(simple.odemeyap, Qt::Key_Return);
        QCOMPARE(gridTexts(simple.collector->grid(), 3), QStringList({"1.234.567.890,50"}));
        // Empties the grid so that the next move is checked by itself. Product 3 has to be ticked
        // again, as a move takes the ticks away.
        simple.collector->clearGrid();
        tick(simple.collector, {code(3)});
        testsupport::typeText(simple.odemeyap, "7,5");
        QTest::keyClick(simple.odemeyap, Qt::Key_Return);
        QCOMPARE(gridTexts(simple.collector->grid(), 3), QStringList({"7,50"}));
        messages.queueAnswers({QMessageBox::Yes});
        simple.Button_XP1->click();
        QTRY_VERIFY(!simple.isWriting());
        // The question shows the figures it writes.
        const auto asked = [&messages](const QString &question) {
            for (const auto &message : messages.messages)
                if (message.text == question)
                    return message.detail;
            return QString();
        };
        QVERIFY2(asked(pricing::bulk::question(pricing::bulk::Operation::FixedChange)).endsWith(" → 7,50"),
                 qPrintable(asked(pricing::bulk::question(pricing::bulk::Operation::FixedChange))));
        for (const QString column : {"satis", "satis2", "satis3"})
            QCOMPARE(price(connection::Db(), code(3), column).text(), QStringLiteral("7,50"));
        // The simple editor leaves no operation in the table of bulk changes, unlike the bulk
        // screen, so the history screen has nothing of it to take back.
        QCOMPARE(count(connection::Db(), "toplufiyatgenel"), 0);
        simple.close();

        hizlifiyatdegis &quick = hizlifiyatdegis::open();
        QVERIFY(waitForRows(quick.satisekrani1));
        QCOMPARE(quick.satisekrani1->model()->rowCount(), 3);
        grid::GridModel *rows = quick.satisekrani1->model();
        // Row 0 gets only a sale price and row 1 only a cost, so the checks after saving can show
        // that an empty cell leaves its stored price alone: product 1 keeps its cost of 1,00 and
        // product 2 its price of 2,50. A leading comma is read as 0,50, while "x" is refused and
        // leaves the cell as it was.
        QVERIFY(rows->setData(rows->index(0, hizlifiyatdegis::NewPrice), QStringLiteral(",5")));
        QVERIFY(rows->setData(rows->index(1, hizlifiyatdegis::NewCost), QStringLiteral("12,5")));
        QVERIFY(!rows->setData(rows->index(1, hizlifiyatdegis::NewPrice), QStringLiteral("x")));
        QCOMPARE(rows->text(0, hizlifiyatdegis::NewPrice), QStringLiteral("0,50"));
        messages.queueAnswers({QMessageBox::Yes});
        quick.kaydet->click();
        QTRY_COMPARE(messages.lastText(), pricing::quick::kSaved);
        const QString quickFigures = asked(pricing::quick::kSaveQuestion);
        QVERIFY2(quickFigures.contains(" → 0,50") && quickFigures.contains(QRegularExpression(" \\(alış\\): [0-9.,]+ → 12,50")),
                 qPrintable(quickFigures));
        QCOMPARE(price(connection::Db(), code(1), "satis3").text(), QStringLiteral("0,50"));
        QCOMPARE(price(connection::Db(), code(1), "gelis").text(), QStringLiteral("1,00"));
        QCOMPARE(price(connection::Db(), code(2), "gelis").text(), QStringLiteral("12,50"));
        QCOMPARE(price(connection::Db(), code(2)).text(), QStringLiteral("2,50"));
        QVERIFY(waitForRows(quick.satisekrani1));
        // Saving reads the list again, and the typed cells come back empty, so a second save would
        // not write the same prices twice.
        QVERIFY(rows->text(0, hizlifiyatdegis::NewPrice).isEmpty());

        // The search is by the whole code or name.
        quick.sec->setChecked(true);
        testsupport::typeText(quick.barkod, "ÜRÜN 2");
        quick.search();
        QVERIFY(waitForRows(quick.satisekrani1));
        QCOMPARE(gridTexts(quick.satisekrani1, hizlifiyatdegis::Barcode), QStringList({code(2)}));
        quick.close();
    }

    // "TOPLU FİYAT ETİKET": a label for each row whose price changed, at
    // its new sale price, else at its current one; no changed row, no job.
    void quickPriceScreenLabelsTheChangedRows()
    {
        InstalledRecorder recorder;
        testsupport::MessageCatcher messages;
        hizlifiyatdegis &quick = hizlifiyatdegis::open();
        QVERIFY(waitForRows(quick.satisekrani1));
        // Pressed before anything is typed: the user is told, and the queue has to stay empty.
        quick.yazdir->click();
        QCOMPARE(messages.lastText(), pricing::labels::kNoChangedPrice);
        QCOMPARE(printing::labelQueue().waiting(), 0);

        grid::GridModel *rows = quick.satisekrani1->model();
        QVERIFY(rows->setData(rows->index(0, hizlifiyatdegis::NewPrice), QStringLiteral("9")));
        QVERIFY(rows->setData(rows->index(1, hizlifiyatdegis::NewCost), QStringLiteral("1,25")));
        quick.yazdir->click();
        QTRY_COMPARE(recorder->jobs.size(), 1);
        QCOMPARE(recorder->jobs[0].printer, report::kReceiptQueue);
        printing::PrintDatabase print;
        // The print database holds the rows the report was given. Product 1 appears with its typed
        // 9,00; product 2, where only the cost was typed, with the sale price from its row.
        QCOMPARE(testsupport::rows("SELECT barkod, satis FROM zgecicifisbas", {}, print.database()),
                 (QList<QVariantList>{{code(1), "9,00"}, {code(2), rows->text(1, hizlifiyatdegis::Price)}}));
        // The typed prices were put on labels but never saved, so a Yes is ready for the close.
        messages.queueAnswers({QMessageBox::Yes});
        quick.close();
    }

    // Scanned, handed over, counted, removed, printed through the dialog.
    void scanDrivenLabels()
    {
        InstalledRecorder recorder;
        testsupport::MessageCatcher messages;
        QPointer<hizlietiket> screen = &hizlietiket::open();
        testsupport::typeText(screen->barkod, code(1));
        QCOMPARE(screen->barkod->text(), code(1));
        QTest::keyClick(screen->barkod, Qt::Key_Return);
        // The same code scanned twice makes two rows, not one row with a count of two.
        testsupport::typeText(screen->barkod, code(1));
        QTest::keyClick(screen->barkod, Qt::Key_Return);
        QCOMPARE(screen->rows().size(), 2);
        QVERIFY(screen->barkod->text().isEmpty());
        // Return on the empty box does nothing and says nothing, so a stray Return after a scan
        // does no harm.
        QTest::keyClick(screen->barkod, Qt::Key_Return);
        QCOMPARE(messages.messages.size(), 0);
        testsupport::typeText(screen->barkod, "404");
        QTest::keyClick(screen->barkod, Qt::Key_Return);
        QCOMPARE(messages.lastText(), pricing::labels::kNotRegistered);
        QCOMPARE(screen->rows().size(), 2);

        grid::GridModel *rows = screen->satisekrani1->model();
        // A count that is not a whole number is refused and the old one stays. An emptied cell is
        // accepted and falls back to 1, so a listed row still gives a label.
        QVERIFY(!rows->setData(rows->index(0, hizlietiket::Count), "3x"));
        QVERIFY(rows->setData(rows->index(0, hizlietiket::Count), "3"));
        QVERIFY(rows->setData(rows->index(1, hizlietiket::Count), ""));
        QCOMPARE(screen->rows()[0].count, QStringLiteral("3"));
        QCOMPARE(screen->rows()[1].count, QStringLiteral("1"));

        // A hand-off while hidden adds to the kept list.
        screen->gizle->click();
        hizlietiket::handOver(code(2), hizlietiket::kFromProductScreenMs);
        // Retried because the hand-off takes effect later, after the delay passed with it. The
        // hidden screen's two rows are still there and the new one goes to the end.
        QTRY_COMPARE(screen->rows().size(), 3);
        QCOMPARE(screen->rows()[2].name, QStringLiteral("ÜRÜN 2"));

        messages.queueAnswers({QMessageBox::No});
        screen->askToRemove(2);
        QCOMPARE(screen->rows().size(), 3);
        messages.queueAnswers({QMessageBox::Yes});
        screen->askToRemove(2);
        QCOMPARE(screen->rows().size(), 2);

        screen->yazdirmaturu->setCurrentIndex(int(pricing::labels::Kind::Barcode));
        QVERIFY(screen->print() > 0);
        QTRY_COMPARE(recorder->jobs.size(), 1);
        // Three labels for the first row and one for the second. The third row was removed before
        // printing and adds none.
        QCOMPARE(recorder->jobs[0].pages, 4);
        // The dialog, titled with what the screen prints, offered the label printer first.
        QCOMPARE(recorder->dialogs.size(), 1);
        QCOMPARE(recorder->dialogs[0].title, QStringLiteral("BARKOD YAZDIR"));
        QCOMPARE(recorder->dialogs[0].offered, QStringLiteral("barkod"));
        QCOMPARE(recorder->jobs[0].printer, QStringLiteral("barkod"));
        // Printing leaves this screen's list as it was; only clearList() empties it, after which
        // print() returns 0 and tells the user why.
        QCOMPARE(screen->rows().size(), 2);

        screen->clearList();
        QCOMPARE(screen->print(), 0);
        QCOMPARE(messages.lastText(), pricing::labels::kNothingListed);
        screen->close();
        QTRY_VERIFY(screen.isNull());
    }

    // The bulk label list and the bulk price screen empty their grid once
    // the labels are printed; the simple editor keeps it.
    void listScreensPrintTheirGrid()
    {
        InstalledRecorder recorder;
        testsupport::MessageCatcher messages;
        toplum &labels = toplum::open();
        QVERIFY(waitForRows(labels.collector->list()->ListView1));
        labels.yazdir->click();
        QCOMPARE(messages.lastText(), pricing::labels::kNothingListed);
        tick(labels.collector, {code(1), code(3)});
        button(labels.collector, "Button_XP4")->click();
        QCOMPARE(gridTexts(labels.collector->grid(), 2), QStringList({"1,50", "3,50"}));
        labels.yazdirmaturu->setCurrentIndex(int(pricing::labels::Kind::ShelfOnLabelPrinter));
        labels.yazdir->click();
        // The grid empties only once the job has gone through, so this wait also covers the job
        // checked next. Its two pages are one label for each product moved.
        QTRY_VERIFY(labels.collector->isEmpty());
        QCOMPARE(recorder->jobs.size(), 1);
        QCOMPARE(recorder->jobs[0].title, QStringLiteral("rafetiketi.fr3"));
        QCOMPARE(recorder->jobs[0].printer, QStringLiteral("barkod"));
        QCOMPARE(recorder->jobs[0].pages, 2);
        labels.close();

        toplufiyat2 &simple = toplufiyat2::open();
        QVERIFY(waitForRows(simple.collector->list()->ListView1));
        tick(simple.collector, {code(2)});
        testsupport::typeText(simple.odemeyap, "9");
        button(simple.collector, "Button_XP4")->click();
        simple.yazdir->click();
        QTRY_COMPARE(recorder->jobs.size(), 2);
        // The recorder has kept the bulk label job, so this screen's job is the second. It uses
        // another template and another printer than the first.
        QCOMPARE(recorder->jobs[1].title, QStringLiteral("rafetiketifis.fr3"));
        QCOMPARE(recorder->jobs[1].printer, QStringLiteral("fis"));
        QCOMPARE(simple.collector->rows().size(), 1);
        // The simple editor still holds its row after printing and asks before it closes over
        // collected rows.
        messages.queueAnswers({QMessageBox::Yes});
        simple.close();
    }

    // The product screen's label buttons, through the installed printing.
    void productScreenLabelButtons()
    {
        InstalledRecorder recorder;
        testsupport::MessageCatcher messages;
        // Puts the real label printing behind the product screen's buttons. The setting outlives
        // the screen, so it is taken out again with a null pointer at the end.
        products::installLabels(std::make_unique<pricing::ui::ProductLabels>());
        urunlistesiyeni::showScreen();
        urunlistesiyeni &screen = urunlistesiyeni::screen();
        QVERIFY(waitForRows(screen.list()));

        // "KAYDET VE FİŞ RAF ETİKETİ": saved first, the label from the saved product.
        screen.addProduct();
        // One editor serves each addProduct() in this test, so the pointer taken here stays in use
        // for the two later products.
        kisiekle2 *editor = screen.editor();
        testsupport::typeText(editor->findChild<QLineEdit *>("barkod"), "8690000009999");
        testsupport::typeText(editor->findChild<QLineEdit *>("urun"), "yeni ürün");
        testsupport::typeText(editor->findChild<QLineEdit *>("satisf"), "12,5");
        editor->findChild<QLineEdit *>("ulke")->setText("İtalya");
        button(editor, "vkCommand7")->click();
        const std::optional<products::Product> saved = products::findByBarcode(connection::Db(), "8690000009999");
        QVERIFY(saved);
        // The job may appear after the click has returned, so it is waited for; the stored product
        // has been checked before it.
        QTRY_COMPARE(recorder->jobs.size(), 1);
        QCOMPARE(recorder->jobs[0].title, QStringLiteral("rafetiketifis1.fr3"));
        QCOMPARE(recorder->jobs[0].printer, QStringLiteral("fis"));
        // The label carries the product as stored: its name in capitals, its price as figures.
        QCOMPARE(saved->urun, QStringLiteral("YENİ ÜRÜN"));
        printing::PrintDatabase print;
        // The text typed was "yeni ürün" and "12,5". The label shows the capitals with the Turkish
        // dotted İ and the price with two decimals, so its figures come from the saved product and
        // not from the boxes.
        QCOMPARE(testsupport::rows("SELECT barkod, urun, satis, ulke FROM zgecicifisbas", {}, print.database()),
                 (QList<QVariantList>{{"8690000009999", "YENİ ÜRÜN", "12,50", "İtalya"}}));

        // A save that is refused (the code is taken) queues no label.
        screen.addProduct();
        testsupport::typeText(editor->findChild<QLineEdit *>("barkod"), "8690000009999");
        testsupport::typeText(editor->findChild<QLineEdit *>("urun"), "BAŞKA");
        testsupport::typeText(editor->findChild<QLineEdit *>("satisf"), "5");
        button(editor, "vkCommand7")->click();
        QCOMPARE(messages.lastText(), products::kCodeHeld);
        QCOMPARE(printing::labelQueue().waiting(), 0);
        // The refused save must not have touched the product that holds the code; it still has its
        // first name, not "BAŞKA".
        QCOMPARE(products::findByBarcode(connection::Db(), "8690000009999")->urun, QStringLiteral("YENİ ÜRÜN"));

        // "KAYDET VE ETİKET BAS" refuses an empty price and saves nothing.
        screen.addProduct();
        testsupport::typeText(editor->findChild<QLineEdit *>("barkod"), "8690000009998");
        testsupport::typeText(editor->findChild<QLineEdit *>("urun"), "BAŞKA");
        button(editor, "vkCommand6")->click();
        QCOMPARE(messages.lastText(), QStringLiteral("Fiyat alanı boş bırakmayın"));
        QVERIFY(!products::findByBarcode(connection::Db(), "8690000009998"));
        button(editor, "cmdClose")->click();

        // "BARKOD YAZDIR" of the chosen row.
        screen.list()->setCurrentRow(0);
        button(&screen, "vkCommand4")->click();
        // The total is two, so neither of the refused saves in between sent a label.
        QTRY_COMPARE(recorder->jobs.size(), 2);
        QCOMPARE(recorder->jobs[1].title, QStringLiteral("barkodetiketi.fr3"));
        products::installLabels(nullptr);
        screen.close();
    }

private:
    // The program's database moved to a fresh one with the shipped schema
    // on the test server; false when it did not open.
    bool moveToServer(const testsupport::PgDatabase &pg)
    {
        {
            // The block ends this direct connection before the program opens its own to the same
            // database.
            platform::ScopedConnection direct = pg.connect();
            if (!db::schema::create(direct.database(), db::schema::Target::Main))
                return false;
        }
        // The order matters: OpenDatabase() is given no target and uses the one set just before
        // it, and the local database has to be closed first. The new database has its tables but
        // no products, so callers add their own.
        connection::CloseDatabase();
        testsupport::pointAtServer(folder(), pg);
        connection::OpenDatabase();
        return connection::IsOpen();
    }
};

// Supplies main() with an application object and runs the test class. The .moc file is included
// below because a class with Q_OBJECT defined in a .cpp file needs its generated code compiled in
// the same place.
QTEST_MAIN(tst_pricingscreens)
#include "tst_pricingscreens.moc"
