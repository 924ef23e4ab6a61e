/*
 * Drives the product screens as a user would, with keys, clicks and choices, and checks what they
 * show, store and send to the pole display. Each test writes its products or receipts first and
 * opens the screen afterwards. Lists that load in the background are waited for with waitForRows,
 * and texts that follow later with QTRY_COMPARE. Device port, screen openers and available screen
 * size are set for the whole program, so whoever sets them has to put them back before the next
 * test.
 */
#include "checkout/ports.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/screenfit.h"
#include "core/ui/screenopeners.h"
#include "products/ui/frm_stok_hareket2.h"
#include "products/ui/alimyapp.h"
#include "products/ui/kritikstokraporu.h"
#include "products/ui/resimkonumubelirle.h"
#include "products/ui/sfiyat.h"
#include "products/ui/stokhesaplar.h"
#include "products/ui/stoklistesi.h"
#include "products/ui/urunislemleri.h"
#include "productsfixture.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Stands in for the devices and keeps each pair of lines sent to the pole display, in order, so
// that a test can count them as well as read them.
struct PoleRecorder : checkout::DevicesPort {
    QList<devices::pole::Lines> shown;
    void showOnPoleDisplay(const devices::pole::Lines &lines, int) override { shown.append(lines); }
};

// Unlike the report tests, the name is given separately from the code, because the screens are
// checked for showing the right one of the two.
bool addProduct(const QString &code, const QString &name, double stock, double cost, double price,
                const QString &group = "MEYVE")
{
    QSqlDatabase database = connection::Db();
    return db::appendRow(database, "urunler",
                         {{"barkod", code}, {"urun", name}, {"grub", group}, {"stok", stock}, {"gelis", cost},
                          {"satis", price}, {"a", "ADET"}});
}

// The receipt is dated today, and its time goes into both Tarih2 and saat, so the two columns
// agree. Noon is the default; a test gives another time only when the time filter matters.
bool addReceipt(int number, const QString &payment, double total, const QTime &time = QTime(12, 0))
{
    QSqlDatabase database = connection::Db();
    const QDate today = QDate::currentDate();
    return db::appendRow(database, "fisno",
                         {{"fisno", number}, {"tarih", db::toDb(today)}, {"Tarih2", db::toDb(QDateTime(today, time))},
                          {"saat", time.toString("HH:mm:ss")}, {"odemesi", payment}, {"musteriadi", "NAKİT"},
                          {"toplam", total}});
}

// Searches the screen's children at any depth by object name. A wrong name, or a widget that is
// not a CandyButton, gives null, and the callers click the result without checking it.
CandyButton *button(QWidget *screen, const QString &name)
{
    return screen->findChild<CandyButton *>(name);
}

// Keeps the event loop running while the model loads, for at most ten seconds, and returns false
// if it is still loading then. Counting rows before this could see a list that is only partly
// filled.
bool waitForRows(grid::ui::ListGrid *grid)
{
    return QTest::qWaitFor([grid] { return !grid->model()->isLoading(); }, 10000);
}

}  // namespace

class tst_stockscreens : public QObject, private productsfixture::ProductsFolder {
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpProducts()); }
    void cleanup()
    {
        // Takes the test's device port out before the products folder goes, so a recorder from one
        // test does not receive the lines of another.
        checkout::installDevices(nullptr);
        tearDownProducts();
    }

    // Follows one screen through a found product, an empty entry and an unknown code, since each
    // must treat the product already on show differently.
    void priceCheckerShowsThePriceAndEchoesItOnThePole()
    {
        QVERIFY(addProduct("8690123", "ELMA AMASYA", 5, 1, 1234.5));
        // The device port takes ownership of the recorder. The plain pointer is kept only to read
        // it, and is good for as long as the recorder stays installed.
        auto *pole = new PoleRecorder;
        checkout::installDevices(std::unique_ptr<checkout::DevicesPort>(pole));
        QVERIFY(settings::Store::instance().setText(settings::key::PoleDisplayPort, "3"));
        testsupport::MessageCatcher messages;
        sfiyat checker;
        checker.show();

        QTest::keyClicks(checker.fiyargorbarkodu, "8690123");
        // Typing alone must not search: the code is still in the box until Enter is pressed.
        QCOMPARE(checker.fiyargorbarkodu->text(), QString("8690123"));
        QTest::keyClick(checker.fiyargorbarkodu, Qt::Key_Return);
        QCOMPARE(checker.fiyargoradi->text(), QString("ELMA AMASYA"));
        QCOMPARE(checker.fiyargorfiyati->text(), QString("1.234,50"));
        // A found code moves to the second box and the entry box is emptied, ready for the next
        // scan.
        QCOMPARE(checker.fiyargorbarkodu2->text(), QString("8690123"));
        QVERIFY(checker.fiyargorbarkodu->text().isEmpty());
        QCOMPARE(pole->shown.size(), 1);
        QCOMPARE(pole->shown.first().first, QString("FiYAT GOR ELMA AMASYA"));
        QCOMPARE(pole->shown.first().second, QString(" **** 1.234,50 **** "));

        // Enter on an empty box keeps the last product on screen.
        QTest::keyClick(checker.fiyargorbarkodu, Qt::Key_Return);
        QCOMPARE(messages.lastText(), QString("Önce ürün barkod okutun "));
        QCOMPARE(checker.fiyargoradi->text(), QString("ELMA AMASYA"));

        QTest::keyClicks(checker.fiyargorbarkodu, "999");
        QTest::keyClick(checker.fiyargorbarkodu, Qt::Key_Return);
        QCOMPARE(messages.lastText(), QString("ÜRÜN BULUNAMADI"));
        QVERIFY(checker.fiyargoradi->text().isEmpty());
        QVERIFY(checker.fiyargorfiyati->text().isEmpty());
        // An unknown code clears the name and the price but sends nothing to the pole, so the
        // count stays at the one product found.
        QCOMPARE(pole->shown.size(), 1);
    }

    // Only the capital E turns recipes on. A small e and an empty setting both leave the button
    // greyed.
    void productsMenu_data()
    {
        QTest::addColumn<QString>("recipeSwitch");
        QTest::addColumn<bool>("recipesEnabled");
        QTest::newRow("E") << "E" << true;
        QTest::newRow("e") << "e" << false;
        QTest::newRow("missing") << "" << false;
    }
    void productsMenu()
    {
        QFETCH(QString, recipeSwitch);
        QFETCH(bool, recipesEnabled);
        // The setting is written before the menu opens, so that the menu is built with it.
        productsfixture::setSetting(settings::key::RecipeSwitch, recipeSwitch);
        testsupport::MessageCatcher messages;
        urunislemleri &menu = *urunislemleri::open();
        QCOMPARE(menu.vkCommand3->isEnabled(), recipesEnabled);
        // Greyed, a touch on it says which setting turns recipes on.
        QTest::mouseClick(menu.vkCommand3, Qt::LeftButton);
        QCOMPARE(messages.lastText().startsWith("Üretim reçeteleri kapalı"), !recipesEnabled);

        int goodsIn = 0;
        // Both openers add to one local counter, captured by reference. They must be cleared at
        // the end of the test, or a later click would write to a variable that no longer exists.
        screenopeners::set("urunislemleri/Command2", [&goodsIn] { ++goodsIn; });
        screenopeners::set("urunislemleri/vkCommand6", [&goodsIn] { ++goodsIn; });
        // No opener has been set for this button here, so the menu answers with a message.
        button(&menu, "vkCommand14")->click();
        QCOMPARE(messages.lastText(), QString("Bu ekran henüz hazır değil."));
        // The two buttons treat the menu differently: vkCommand6 leaves it on screen, while
        // Command2 puts it away once its screen has been opened. The count of 2 shows that each
        // opener ran once.
        button(&menu, "vkCommand6")->click();
        QVERIFY(menu.isVisible());
        button(&menu, "Command2")->click();
        QCOMPARE(goodsIn, 2);
        QVERIFY(!menu.isVisible());
        screenopeners::set("urunislemleri/Command2", {});
        screenopeners::set("urunislemleri/vkCommand6", {});
    }

    void receiptListFiltersAndTotals()
    {
        // The numbers are chosen for the filter: 12, 112 and 2012 end in 12, while 1203 only
        // contains it. The last receipt is also the only late one, which the time filter needs.
        QVERIFY(addReceipt(12, "POS", 10.0));
        QVERIFY(addReceipt(112, "PEŞİN + POS", 20.5));
        QVERIFY(addReceipt(1203, "PEŞİN", 5.0));
        QVERIFY(addReceipt(2012, "VERESİYE", 1.0, QTime(23, 30)));
        frm_stok_hareket2 &list = frm_stok_hareket2::open();
        QVERIFY(waitForRows(list.ListView1));
        QCOMPARE(list.ListView1->rows()->rowCount(), 4);
        // The row on screen is turned into a row of the model first, because sorting and filtering
        // make the two differ. The newest receipt stands at the top.
        QCOMPARE(list.ListView1->model()->text(list.ListView1->rows()->sourceRow(0), 1), QString("2012"));
        // 10,00 + 20,50 + 5,00 + 1,00 = 36,50.
        QCOMPARE(list.toplamstok->text(), QString(" Toplam 4 satışta 36,50 T.L satış yapıldı "));

        list.odemesi->setCurrentText("POS");
        // POS also finds the mixed payment "PEŞİN + POS", so receipts 12 and 112 remain.
        QCOMPARE(list.ListView1->rows()->rowCount(), 2);
        // The payment choice is emptied before the number is tried, since otherwise both filters
        // would apply together.
        list.odemesi->setCurrentText("");
        testsupport::typeText(list.fisno, "12");
        // A typed number matches the end of the receipt number: 12, 112 and 2012 stay and 1203
        // goes. The total confirms it, 10,00 + 20,50 + 1,00 = 31,50.
        QCOMPARE(list.ListView1->rows()->rowCount(), 3);
        // The rows are filtered at once, but the totals line may follow a little later, hence the
        // waiting comparison.
        QTRY_COMPARE(list.toplamstok->text(), QString(" Toplam 3 satışta 31,50 T.L satış yapıldı "));
        testsupport::typeText(list.fisno, "9");
        QTRY_COMPARE(list.toplamstok->text(), QString("0 T.L. satış satıldı"));
        list.fisno->clear();

        // End minute 5: the receipt of 23:30 drops out.
        button(&list, "Button_XP15")->click();
        QVERIFY(list.dakikapaneli->isVisible());
        button(list.dakikapaneli, "dakikapaneli5")->click();
        // Choosing a minute keeps the hour and sets the seconds to 59, so the whole of that minute
        // still belongs to the range.
        QCOMPARE(list.saat2->text(), QString("23:05:59"));
        QVERIFY(!list.dakikapaneli->isVisible());
        QTRY_COMPARE(list.ListView1->rows()->rowCount(), 3);
        list.close();
    }

    // Checks that the grid's footers carry the cost totals in the right columns, and that they are
    // worked out from the rows the filters leave.
    void criticalStockCostFooters()
    {
        QVERIFY(addProduct("A", "ELMA", 4, 2.5, 3.1, "MEYVE"));
        QVERIFY(addProduct("B", "PIRASA", -2, 1, 2, "SEBZE"));
        QSqlDatabase database = connection::Db();
        QVERIFY(db::appendRow(database, "grub", {{"grubu", "MEYVE"}, {"kdv", 8.0}}));
        kritikstokraporu &report = kritikstokraporu::open();
        QVERIFY(waitForRows(report.TDBGrid1));
        QCOMPARE(report.TDBGrid1->rows()->rowCount(), 2);
        // The group's filter box, inside its choice box, is coloured as the others.
        QVERIFY(QTest::qWaitForWindowExposed(&report));
        QCOMPARE(report.grubu->lineEdit()->palette().color(QPalette::Base),
                 report.TDBGrid1->filterBox(0)->palette().color(QPalette::Base));
        report.fillCosts();
        grid::GridProxy *rows = report.TDBGrid1->rows();
        // Column 0 holds the caption, 1 the profit, 3 the stock, 7 the cost and 8 the sale value.
        // With A and B together that is 10,00 - 2,00 = 8,00 for cost, 12,40 - 4,00 = 8,40 for sale
        // and 4 - 2 = 2 for stock.
        QCOMPARE(rows->footerText(0), QString("KAZANÇ "));
        QCOMPARE(rows->footerText(7), QString("8,00 TL"));
        QCOMPARE(rows->footerText(8), QString("8,40 TL"));
        QCOMPARE(rows->footerText(3), QString("2"));

        report.grubu->setCurrentText("MEYVE");
        QCOMPARE(rows->rowCount(), 1);
        // The costs are filled again after the filter, so the footers now cover only A: 12,40 -
        // 10,00 = 2,40.
        report.fillCosts();
        QCOMPARE(rows->footerText(1), QString("2,40 TL"));
        QCOMPARE(report.TDBGrid1->model()->text(rows->sourceRow(0), 8), QString("12,40"));

        report.select(products::stockreports::Selection::Negative);
        QVERIFY(waitForRows(report.TDBGrid1));
        // The only product with negative stock is in SEBZE, so the group choice has to be lifted
        // or it would stay hidden. A single space stands for no group filter.
        report.grubu->setCurrentText(" ");
        QCOMPARE(rows->rowCount(), 1);
        report.close();
    }

    void stockValueScreens()
    {
        QVERIFY(addProduct("A", "ELMA", 4, 2.5, 3.1));
        testsupport::MessageCatcher messages;
        stokhesaplar &totals = *stokhesaplar::open();
        // Right after opening no group has been chosen, and the text then in the box matches no
        // product. The screen must show zero products and ",00", not the totals of the whole shop.
        totals.calculate(totals.greubsec->currentText());
        QTRY_COMPARE(totals.urunsayisi->text(), QString("0"));
        QCOMPARE(totals.stoksatis->text(), QString(",00"));
        // Without a group all products are taken: one product, 4 × 3,10 = 12,40, less its cost of
        // 10,00.
        totals.calculate(std::nullopt);
        QTRY_COMPARE(totals.urunsayisi->text(), QString("1"));
        QCOMPARE(totals.stoksatis->text(), QString("12,40"));
        QCOMPARE(totals.stokkar->text(), QString("2,40"));

        button(&totals, "stokhesap")->click();
        stoklistesi &list = stoklistesi::open();
        // The rows are counted straight after opening, without a wait, so the list must already be
        // filled when open returns.
        QCOMPARE(list.satisekrani1->model()->rowCount(), 1);
        QVERIFY(list.sonuc->text().contains("Hedeflenen Kazanç 2,40"));
        // No product belongs to this group, so it is put into the box by hand to reach the case of
        // an empty list.
        list.grub->addItem("BOŞ GRUP");
        list.grub->setCurrentIndex(list.grub->count() - 1);
        list.fill();
        // With nothing to lay out, the export answers with a message.
        list.exportSheet();
        QCOMPARE(messages.lastText(), QString("liste boş"));
        list.close();
    }

    // Every figure of the stock list in sight without scrolling, at the
    // size the list opens on each till display: the name gives way.
    void stockListShowsEveryFigure_data() { testsupport::addScreenSizeRows(); }

    void stockListShowsEveryFigure()
    {
        QFETCH(QSize, size);
        // Must come before the list opens, because the list takes its size from the space it is
        // told is available.
        screenfit::setAvailableSize(size);
        // A long name, a large stock and high prices make the figures wide: 399999 × 1250,50 is
        // 500.198.749,50. Columns that fit this product leave little to chance.
        QVERIFY(addProduct("8690000000017", "AYÇİÇEK YAĞI 5 LT", 399999, 1099.9, 1250.5));
        stoklistesi &list = stoklistesi::open();
        QTRY_VERIFY(list.isVisible());
        // Layout changes are posted as events. Delivering them now means the columns are measured
        // at their final widths.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QTableView *view = list.satisekrani1->view();
        const QHeaderView *header = view->horizontalHeader();
        QVERIFY(list.width() <= size.width());
        // Column 0 is not measured. For the others the right edge, start plus width, has to lie
        // within the visible part of the table; a column at 900 that is 120 wide needs a viewport
        // of at least 1020.
        for (int column = 1; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const QString caption = view->model()->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(header->sectionViewportPosition(column) + header->sectionSize(column)
                         <= view->viewport()->width(),
                     qPrintable(caption));
        }
        list.close();
        // The size applies to the whole program, so an empty one is put back for the tests that
        // follow.
        screenfit::setAvailableSize({});
    }

    void pictureFolderGoesToTheSettingsScreen()
    {
        QTemporaryDir pictures;
        // The pointer turns null by itself when the screen is deleted, which is how the test sees
        // that saving or leaving has really closed it.
        QPointer<resimkonumubelirle> chooser = &resimkonumubelirle::open();
        chooser->openFolder(pictures.path());
        QCOMPARE(chooser->currentFolder(), pictures.path());
        chooser->save();
        QCOMPARE(settings::value(settings::key::PictureFolder), pictures.path() + "/");
        QTRY_VERIFY(!chooser);

        chooser = &resimkonumubelirle::open();
        chooser->openFolder("/");
        // Escape leaves without saving, so the folder stored earlier must still be there although
        // another one was opened.
        QTest::keyClick(chooser, Qt::Key_Escape);
        QTRY_VERIFY(!chooser);
        QCOMPARE(settings::value(settings::key::PictureFolder), pictures.path() + "/");

        // The root folder, like any other, gets a separator after it.
        chooser = &resimkonumubelirle::open();
        chooser->openFolder("/");
        chooser->save();
        QCOMPARE(settings::value(settings::key::PictureFolder), QString("//"));
    }

    void screensAtTillSizes()
    {
        DALVEX_SCREENSHOT_TEST();
        QVERIFY(addProduct("8690123", "ELMA AMASYA", 5, 1, 1234.5));
        QVERIFY(addReceipt(12, "PEŞİN + POS", 10.0));
        // Functions and not finished screens, because each size needs a new screen of its own,
        // made only when its turn comes.
        const QList<QPair<QString, std::function<QWidget *()>>> made{
            {"urunislemleri", [] { return new urunislemleri; }}, {"sfiyat", [] { return new sfiyat; }},
            {"stoklistesi", [] { return new stoklistesi; }},     {"stokhesaplar", [] { return new stokhesaplar; }},
            {"kritikstokraporu", [] { return new kritikstokraporu; }},
            {"frm_stok_hareket2", [] {
                 auto *list = new frm_stok_hareket2;
                 // The time panel is shown on purpose, so that it appears in the picture of the
                 // receipt list.
                 list->saatpaneli->show();
                 return list;
             }},
            {"resimkonumubelirle", [] { return new resimkonumubelirle; }}};
        for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
            for (const auto &[name, make] : made) {
                QWidget *screen = make();
                // The loop deletes the screen itself, so closing it must not delete it as well.
                screen->setAttribute(Qt::WA_DeleteOnClose, false);
                // The screen grows to the size it asks for but not past the display. One still
                // wider than 800 is then given the whole display, so a screen of 820 becomes 1366
                // × 768 while one of 600 keeps its size.
                screen->resize(screen->size().expandedTo(screen->sizeHint()).boundedTo(size));
                if (screen->width() > 800)
                    screen->resize(size);
                screen->show();
                // Gives the screen a moment to load and paint before its picture is taken.
                QTest::qWait(200);
                // The file name joins the screen and the display width, for example "sfiyat-1024",
                // so the two sizes do not overwrite each other.
                QVERIFY(testsupport::saveScreenshot(screen, QStringLiteral("%1-%2").arg(name).arg(size.width())));
                delete screen;
            }
        }
    }
};

// These tests create widgets, so they need the full application and not the core one.
QTEST_MAIN(tst_stockscreens)
#include "tst_stockscreens.moc"
