// The quick-sale keys of the sales screen, their editors, the picture store
// and the second key screen.
#include "checkout/ui/quickkeyframes.h"
#include "checkout/ui/satishizli.h"
#include "checkoutfixture.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/olecolor.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "devices/scalepanel.h"
#include "checkout/quicksale.h"
#include "platform/programfolder.h"
#include "products/productrecord.h"
#include "products/quickkeys.h"
#include "products/writerules.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using checkoutfixture::addProduct;
namespace quickkeys = products::quickkeys;
namespace quicksale = checkout::quicksale;

namespace {

// The slot is the page letter followed by the key number, so key 4 of the first page is "a4" and
// key 7 of the second is "b7". The list keeps the order of the SELECT: code, caption, picture,
// picture flag. A slot without a row gives an empty list, which fails the comparison in the
// calling test.
QVariantList keyRow(const QString &slot)
{
    return checkoutfixture::rows("SELECT hizlibarkod, hizliurunadi, resimyolu, gorunen FROM hizlisatis"
                                 " WHERE hizlisatisno = ?",
                                 {slot})
        .value(0);
}

// Writes a key straight to the layout table, past the editor and the screen. Pages count from 0
// here and keys from 1, so putKey(0, 5, ...) fills slot "a5". The default picture and flag are the
// values a key without a picture holds. A screen that is already open needs its page pressed
// again, as pictureStore() does.
bool putKey(int page, int key, const QString &code, const QString &caption, const QString &picture = "boş",
            bool showPicture = false)
{
    QSqlDatabase database = connection::Db();
    return quickkeys::writeKey(database, page, key, {code, caption, picture, showPicture});
}

// Saves a small picture of one colour under the program's picture folder, replacing a file of the
// same name. JPEG is lossy, so tests check the colour against thresholds and not for an exact
// value.
bool writePicture(const QString &name, Qt::GlobalColor colour)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(colour);
    return QDir().mkpath(platform::programFolder().filePath("resim"))
        && image.save(platform::programFolder().filePath("resim/" + name), "JPG");
}

}  // namespace

// The private slots are the tests; button(), child(), sale(), screen() and signIn() come from
// SalesFixture. Controls are looked up by object name, so renaming one in the user interface
// breaks the lookups here.
class tst_quicksalekeys : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Keys are numbered from 1 as in the slot names, the button array from 0: key(4) is button 3
    // and slot "a4" while the first page is shown.
    CandyButton *key(int number) { return button("hizlitus1", number - 1); }
    // Counts from 1, unlike putKey(): page(3) shows the keys written with page 2.
    CandyButton *page(int number) { return button("hizliayar", number - 1); }
    checkout::ui::QuickKeyEditorFrame *editor() { return child<checkout::ui::QuickKeyEditorFrame>("hizlisatisframesi"); }
    QFrame *captionEditor() { return child<QFrame>("kategorigirframesi"); }

    // Pressing a page without a caption opens the caption editor and does not show the page, so
    // tests that press page(1) need this caption stored first.
    static bool nameFirstPage()
    {
        QSqlDatabase database = connection::Db();
        return quickkeys::writePageCaption(database, 0, "FIRIN");
    }

    // Signs in as a user who may change the layout and waits until the "perde" label is gone
    // before keys are pressed. Keys and captions the screen should open with must be written
    // before this call.
    void showScreen()
    {
        signIn("AYŞE KAYA", "Yönetici");
        QTRY_VERIFY(!child<QLabel>("perde")->isVisible());
    }

private slots:
    // Qt Test runs this before every test and again before every data row, so each row starts with
    // these three products and no changes left by the row before.
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // The picture store outlives a single test. Without this, pictures read earlier would
        // still be loaded when pictureStore() checks that nothing has been read.
        quicksale::pictureCache().unload();
        QVERIFY(addProduct({.barcode = "8690001", .name = "EKMEK 350 GR", .price1 = 10, .price2 = 11, .price3 = 9}));
        // The three prices differ, so a test can tell from the figure which one was taken. The
        // record names a picture, but no file is written here; tests that show it create it
        // themselves.
        QVERIFY(addProduct({.barcode = "12",
                            .name = "DANA KIYMA",
                            .price1 = 400,
                            .price2 = 410,
                            .price3 = 380,
                            .unit = products::kUnitKilogram,
                            .picture = "12.jpg",
                            .description = "TAZE"}));
        // This product is counted by weighing: the panel shows the weight of one piece in place of
        // a unit price.
        QVERIFY(addProduct({.barcode = "13", .name = "KÖFTE", .price1 = 1, .unit = products::kUnitCountedByWeight,
                            .pieceWeight = "0,025"}));
    }

    // Runs after a failed test too, so what must not leak into the next test is undone here and
    // not at the end of a test body.
    void cleanup()
    {
        quicksale::pictureCache().unload();
        // Takes back the size that fitsTheScreen() sets, which would otherwise apply to the tests
        // that follow.
        screenfit::setAvailableSize({});
        tearDownSales();
    }

    // The unit price a weighed key shows, by payment tab and refund method,
    // and with the price-3 switch on whatever the tab.
    void weighedUnitPrice_data()
    {
        QTest::addColumn<int>("tab");
        // The refund method decides the price only on tab 3, the return; the rows for other tabs
        // pass 0.
        QTest::addColumn<int>("method");
        QTest::addColumn<bool>("thirdPrice");
        QTest::addColumn<QString>("price");
        // Product 12 costs 400, 410 and 380, so the expected caption shows whether price 1, 2 or 3
        // was picked.
        QTest::newRow("cash") << 0 << 0 << false << "400,00";
        QTest::newRow("card") << 1 << 0 << false << "410,00";
        QTest::newRow("account") << 2 << 0 << false << "400,00";
        QTest::newRow("return, card refund") << 3 << 1 << false << "410,00";
        QTest::newRow("return, discounted refund") << 3 << 2 << false << "380,00";
        QTest::newRow("return to account") << 3 << 3 << false << "400,00";
        QTest::newRow("discounted list") << 4 << 0 << false << "380,00";
        // The same tab gives 410,00 in the "card" row; 380,00 here proves that the switch outranks
        // the tab.
        QTest::newRow("card, price 3 switch") << 1 << 0 << true << "380,00";
    }

    void weighedUnitPrice()
    {
        QFETCH(int, tab);
        QFETCH(int, method);
        QFETCH(bool, thirdPrice);
        QFETCH(QString, price);
        QVERIFY(putKey(0, 5, "12", "KIYMA"));
        checkout::SaleHeader header;
        // The rows hold plain numbers, so they depend on the order of the enumerators. Reordering
        // either enum changes what the rows test.
        header.paymentTab = static_cast<checkout::PaymentTab>(tab);
        header.returnMethod = static_cast<checkout::ReturnMethod>(method);
        const auto press = quicksale::pressKey(connection::Db(), 0, 5, header, thirdPrice);
        QVERIFY(press);
        QCOMPARE(press->action, quicksale::Action::Weigh);
        QCOMPARE(devices::caption(press->unitPrice), price);
        // The text is the product's name and description joined by a space, not the key's own
        // caption "KIYMA".
        QCOMPARE(press->description, QString("DANA KIYMA TAZE"));
        // The key itself stores no picture, so the path comes from the product record. Both sides
        // are made absolute, so that two spellings of the same path compare equal.
        QCOMPARE(QFileInfo(press->picturePath).absoluteFilePath(),
                 QFileInfo(platform::programFolder().filePath("resim/12.jpg")).absoluteFilePath());
    }

    // The display's figure: a price, or the weight of a piece.
    void focusGoesBackOnlyForAPlainPrice_data()
    {
        QTest::addColumn<QString>("figure");
        QTest::addColumn<bool>("piece");
        QTest::addColumn<bool>("returns");
        QTest::newRow("12,50") << "12,50" << false << true;
        QTest::newRow("0,025 piece weight") << "0,025" << true << true;
        QTest::newRow("0,00") << "0,00" << false << false;
        // This row and the next lie on either side of the length limit: 999,99 has six characters,
        // while 1.000,00 has eight because the thousands point counts.
        QTest::newRow("999,99") << "999,99" << false << true;
        QTest::newRow("1.000,00 is 8 characters") << "1.000,00" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("piece of no weight") << "0" << true << false;
        // The weight is above zero, unlike in the row before, so it is the length of the figure
        // that keeps the focus from going back.
        QTest::newRow("piece weight of 8 characters") << "0,000001" << true << false;
    }

    void focusGoesBackOnlyForAPlainPrice()
    {
        QFETCH(QString, figure);
        QFETCH(bool, piece);
        QFETCH(bool, returns);
        // A figure is either a price, given first, or a piece weight, given second; the other half
        // stays empty.
        const devices::UnitFigure shown = piece ? devices::UnitFigure{std::nullopt, weighing::PieceWeight::parse(figure)}
                                                : devices::UnitFigure{Money::parse(figure), std::nullopt};
        QCOMPARE(quicksale::returnsFocus(shown), returns);
    }

    // A typed quantity applies to the next key; anything else sells one.
    // A free key opens its editor and sells nothing.
    void pieceKeySellsAsIfScanned()
    {
        QVERIFY(putKey(0, 1, "8690001", "EKMEK"));
        showScreen();
        QCOMPARE(key(1)->text(), QString("EKMEK"));
        child<QLineEdit>("adet")->setText("3");
        key(1)->click();
        QCOMPARE(sale().lineCount(), 1);
        // Quantities are held in thousandths and prices in kuruş: 3 pieces are 3000, and 10 lira
        // are 1000.
        QCOMPARE(sale().line(0).quantity.thousandths(), 3000);
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1000);
        // What is no quantity sells nothing, told why.
        testsupport::MessageCatcher messages;
        child<QLineEdit>("adet")->setText("x");
        key(1)->click();
        QVERIFY(!messages.lastText().isEmpty());
        // The line still holds 3 pieces, so the refused press added nothing to it.
        QCOMPARE(sale().line(0).quantity.thousandths(), 3000);
        // The unreadable quantity is removed so that it plays no part in the next key press.
        child<QLineEdit>("adet")->clear();

        QVERIFY(!editor()->isVisible());
        key(2)->click();
        QVERIFY(editor()->isVisible());
        QCOMPARE(sale().lineCount(), 1);
    }

    // A weighed key waits on the scale panel with its price, picture and
    // name; a counted one shows the weight of a piece. No line yet.
    void weighedKeyWaitsOnTheScalePanel()
    {
        // The file has to exist before the key is pressed, or the panel would have no picture to
        // show.
        QVERIFY(writePicture("12.jpg", Qt::red));
        QVERIFY(putKey(0, 1, "12", "KIYMA"));
        QVERIFY(putKey(0, 2, "13", "KÖFTE"));
        // Written directly because the editor refuses a code that no product has.
        QVERIFY(putKey(0, 3, "99", "SİLİNMİŞ"));
        showScreen();
        key(1)->click();
        QCOMPARE(sale().lineCount(), 0);
        QCOMPARE(screen().scalePanel().weighedCode(), QString("12"));
        QCOMPARE(screen().scalePanel().unitPriceCaption(), QString("400,00"));
        // The label shows the key's caption, not the product name "DANA KIYMA".
        QCOMPARE(child<QLabel>("satilanurun")->text(), QString("KIYMA"));
        QVERIFY(!child<QLabel>("satilanresim")->pixmap().isNull());
        QCOMPARE(child<QLabel>("satilanresim")->pixmap().toImage().pixelColor(10, 10).red() > 200, true);

        key(2)->click();
        QVERIFY(screen().scalePanel().countMode());
        // The caption that held the price for the weighed key now holds the weight of one piece.
        QCOMPARE(screen().scalePanel().unitPriceCaption(), QString("0,025"));

        // A code the product master no longer has waits without a price.
        key(3)->click();
        QCOMPARE(screen().scalePanel().weighedCode(), QString("99"));
        QCOMPARE(child<QLabel>("satilanurun")->text(), QString("SİLİNMİŞ"));
        QCOMPARE(sale().lineCount(), 0);
    }

    // A page without a caption opens the caption editor and keeps the keys
    // shown; saving a caption shows page "a" again.
    void pageCaptions()
    {
        QVERIFY(nameFirstPage());
        QVERIFY(putKey(0, 1, "8690001", "EKMEK"));
        // Page 2 counted from 0 is page(3) on the screen. It has a key but no caption, which is
        // the case tested here.
        QVERIFY(putKey(2, 1, "12", "KIYMA"));
        showScreen();
        QCOMPARE(page(1)->text(), QString("FIRIN"));
        page(3)->click();
        QVERIFY(captionEditor()->isVisible());
        // Key 1 of the third page is "KIYMA"; still reading "EKMEK" shows that the press did not
        // change pages.
        QCOMPARE(key(1)->text(), QString("EKMEK"));

        testsupport::typeText(child<QLineEdit>("kategorigirtexti"), "KASAP");
        button("kategoriyikydet")->click();
        QVERIFY(!captionEditor()->isVisible());
        QCOMPARE(page(3)->text(), QString("KASAP"));
        QCOMPARE(key(1)->text(), QString("EKMEK"));
        QCOMPARE(page(3)->ColorButtonUp(), olecolor::Rgb(0xFF, 0xE0, 0xC0));

        // Now that the page has a caption, the same press shows its keys and no longer opens the
        // editor.
        page(3)->click();
        QCOMPARE(key(1)->text(), QString("KIYMA"));
        button("kategoridegis")->click();
        QVERIFY(!child<QFrame>("hizlikategoriframe1")->isVisible());
        QVERIFY(child<QFrame>("hizlikategoriframe2")->isVisible());
    }

    // The editor's writes: a long name keeps 20 characters, an unknown code
    // is refused, a picture key of a product without a picture becomes a
    // name key, "SİL" frees the key, the prices go into satis, satis2,
    // satis3 and gelis.
    void editorWrites()
    {
        // The name is longer than 20 characters. Its first 20 end right after "BİR" and the space
        // behind it, so the stored caption keeps that trailing space.
        QVERIFY(addProduct({.barcode = "8690009", .name = "ÇOK UZUN İSİMLİ BİR ÜRÜN ADI", .price1 = 5}));
        showScreen();
        testsupport::MessageCatcher catcher;
        key(4)->click();
        QVERIFY(editor()->isVisible());
        editor()->hizlisatisbarkod->setText("404");
        button("hizliurunkaydet")->click();
        QCOMPARE(catcher.lastText(), quicksale::kProductNotFound);
        // A free key has a row of its own with code "0"; the refused save left it as it was.
        QCOMPARE(keyRow("a4"), (QVariantList{"0", "boş", "boş", 0}));

        editor()->hizlisatisbarkod->setText("8690009");
        child<QRadioButton>("resimlisec")->setChecked(true);
        button("hizliurunkaydet")->click();
        // This message is a notice and not a refusal: the key is saved all the same, with the
        // picture flag at 0.
        QCOMPARE(catcher.lastText(), quicksale::kNoPictureYet);
        QCOMPARE(keyRow("a4"), (QVariantList{"8690009", "ÇOK UZUN İSİMLİ BİR ", "boş", 0}));
        QCOMPARE(key(4)->text(), QString("ÇOK UZUN İSİMLİ BİR "));
        QVERIFY(!editor()->isVisible());

        // A right press edits an assigned key: keys append, " SİL" clears.
        emit key(4)->MouseDown(Qt::RightButton, {}, {});
        QVERIFY(editor()->isVisible());
        auto *salePrice = child<QLineEdit>("fiyatdegisss");
        QCOMPARE(salePrice->text(), QString("5,00"));
        // Button 11 clears the field, then buttons 7 and 4 append 2 and 5, so the text goes from
        // "5,00" to empty, "2" and "25". The button index is not the digit.
        button("hizlifiaytdeg", 11)->click();
        button("hizlifiaytdeg", 7)->click();
        button("hizlifiaytdeg", 4)->click();
        QCOMPARE(salePrice->text(), QString("25"));
        child<QLineEdit>("fiyatdegisssss")->setText("17,5");
        child<CandyButton>("vkCommand8", editor())->click();
        // The one sale price, 25, goes into all three sale columns, and the typed 17,5 into the
        // purchase price column.
        QCOMPARE(checkoutfixture::rows("SELECT satis, satis2, satis3, gelis FROM urunler WHERE barkod = ?", {"8690009"})
                     .value(0),
                 (QVariantList{25.0, 25.0, 25.0, 17.5}));

        emit key(4)->MouseDown(Qt::RightButton, {}, {});
        button("hizliurunsil")->click();
        // Emptying a key keeps its row and sets it back to the values of a free key, so a plain
        // press opens the editor again.
        QCOMPARE(keyRow("a4"), (QVariantList{"0", "boş", "boş", 0}));
        key(4)->click();
        QVERIFY(editor()->isVisible());
        QCOMPARE(sale().lineCount(), 0);
    }

    // The key layout is shared by every till: from the sales screen, as
    // from the layout editor, only a user who may change products changes
    // it. A cashier without the flag saves, empties and names nothing.
    void aCashierWithoutTheProductsFlagChangesNoKey_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("slot");
        // The row as it must read after the attempt, which is also how it read before it.
        QTest::addColumn<QVariantList>("stored");
        const QVariantList assigned{"8690001", "EKMEK", "boş", 0};
        QTest::newRow("a key saved") << "save key" << "a4" << QVariantList{"0", "boş", "boş", 0};
        QTest::newRow("a key put on by the second key screen")
            << "second key screen" << "a7" << QVariantList{"0", "boş", "boş", 0};
        QTest::newRow("a key emptied") << "empty key" << "a1" << assigned;
        QTest::newRow("a page named") << "name page" << "a" << QVariantList{"FIRIN"};
        QTest::newRow("a page caption deleted") << "delete caption" << "a" << QVariantList{"FIRIN"};
    }

    void aCashierWithoutTheProductsFlagChangesNoKey()
    {
        QFETCH(QString, write);
        QFETCH(QString, slot);
        QFETCH(QVariantList, stored);
        // The caption rows expect to find "FIRIN" unchanged, and key 1 is the assigned key that
        // the "empty key" row tries to clear.
        QVERIFY(nameFirstPage());
        QVERIFY(putKey(0, 1, "8690001", "EKMEK"));
        signIn("AYŞE KAYA", "Personel");
        QTRY_VERIFY(!child<QLabel>("perde")->isVisible());
        testsupport::MessageCatcher catcher;
        if (write == "save key" || write == "second key screen") {
            // Key 4 is free, so a plain press opens the editor; the two rows differ in where the
            // product is then put.
            key(4)->click();
            editor()->hizlisatisbarkod->setText("8690001");
            if (write == "save key") {
                button("hizliurunkaydet")->click();
            } else {
                button("tumtuslar")->click();
                // Index 6 is the seventh key of the first page, slot "a7" in the data row.
                screens::get<satishizli>().findChildren<CandyButton *>("hizlitus1").at(6)->click();
                // The second key screen is one shared window, so it is closed to keep it from
                // staying open for later rows.
                screens::get<satishizli>().close();
            }
        } else if (write == "empty key") {
            // Key 1 is assigned and a plain press would sell it; the right press opens the editor.
            emit key(1)->MouseDown(Qt::RightButton, {}, {});
            button("hizliurunsil")->click();
        } else {
            // A plain press on a page that has a caption shows its keys, so the caption editor is
            // reached by a right press.
            emit page(1)->MouseDown(Qt::RightButton, {}, {});
            QVERIFY(captionEditor()->isVisible());
            if (write == "name page") {
                testsupport::typeText(child<QLineEdit>("kategorigirtexti"), "KASAP");
                button("kategoriyikydet")->click();
            } else {
                button("kategosisil")->click();
            }
        }
        QCOMPARE(catcher.lastText(), products::kNoProductPermission);
        // The length of the slot picks the table: "a" is a page caption in hizlikategori, "a4" a
        // key in hizlisatis.
        if (slot.size() == 1)
            QCOMPARE(checkoutfixture::rows("SELECT hizlibaslik FROM hizlikategori WHERE hizlisatisno = ?", {slot}).value(0),
                     stored);
        else
            QCOMPARE(keyRow(slot), stored);
    }

    void aSalePriceThatIsNotANumberIsRefused()
    {
        // The purchase price "1" is a number, so the refusal comes from the empty sale price. The
        // stored price then still reads 10.
        QVERIFY(quicksale::savePrices(connection::Db(), "8690001", "", "1").result.wasRefused());
        QCOMPARE(checkoutfixture::rows("SELECT satis FROM urunler WHERE barkod = ?", {"8690001"}).value(0),
                 QVariantList{10.0});
    }

    // The picture store reads no file for a layout without picture keys; a
    // key saved as picture key shows its picture at once; a missing file
    // shows the caption only; after a product save the folder is read again.
    void pictureStore()
    {
        QVERIFY(nameFirstPage());
        QVERIFY(putKey(0, 1, "8690001", "EKMEK"));
        showScreen();
        // Key 1 has no picture flag, so opening the screen gave no reason to read the folder.
        QVERIFY(!quicksale::pictureCache().isLoaded());
        QVERIFY(key(1)->Picture().isNull());

        QVERIFY(writePicture("12.jpg", Qt::red));
        emit key(2)->MouseDown(Qt::RightButton, {}, {});
        editor()->hizlisatisbarkod->setText("12");
        child<QRadioButton>("resimlisec")->setChecked(true);
        button("hizliurunkaydet")->click();
        // The picture name is taken from the product record, and the flag is 1 because the product
        // has a picture, unlike the one in editorWrites().
        QCOMPARE(keyRow("a2"), (QVariantList{"12", "DANA KIYMA", "12.jpg", 1}));
        QVERIFY(!key(2)->Picture().isNull());
        // A picture key uses a smaller font, so that picture and caption share the key.
        QCOMPARE(key(2)->font().pointSizeF() < key(1)->font().pointSizeF(), true);

        // Written behind the open screen, so the page is pressed next to make it read the layout
        // again.
        QVERIFY(putKey(0, 3, "8690001", "EKMEK", "eksik.jpg", true));
        page(1)->click();
        QVERIFY(key(3)->Picture().isNull());
        QCOMPARE(key(3)->text(), QString("EKMEK"));

        // Pressing the page again must read no file. The counter has to run on across unload(),
        // since the later check expects it to rise above this value.
        const int read = quicksale::pictureCache().filesRead();
        page(1)->click();
        QCOMPARE(quicksale::pictureCache().filesRead(), read);
        // The same file name with another colour: a store that kept the old picture would still
        // show red.
        QVERIFY(writePicture("12.jpg", Qt::blue));
        quicksale::pictureCache().unload();
        page(1)->click();
        QVERIFY(quicksale::pictureCache().filesRead() > read);
        const QColor shown = key(2)->Picture().pixelColor(key(2)->Picture().rect().center());
        QVERIFY2(shown.blue() > 200 && shown.red() < 80, qPrintable(shown.name()));
    }

    // A picture key keeps room for its caption under the picture; a picture
    // saved with a palette of two colours (grey dithered as black and white
    // dots) shows as the grey it is, not as a checker of its dots.
    void pictureKeyShowsPictureAndCaption()
    {
        QImage dithered(400, 300, QImage::Format_Mono);
        // Index 0 is black and 1 is white; the loop below alternates them by (x + y) % 2, so every
        // pixel differs from its direct neighbours.
        dithered.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        for (int y = 0; y < dithered.height(); ++y) {
            for (int x = 0; x < dithered.width(); ++x)
                dithered.setPixel(x, y, (x + y) % 2);
        }
        QVERIFY(QDir().mkpath(platform::programFolder().filePath("resim")));
        // PNG keeps the palette of two colours, which JPEG cannot. The name still ends in .jpg, so
        // the picture has to be recognised by its content.
        QVERIFY(dithered.save(platform::programFolder().filePath("resim/12.jpg"), "PNG"));
        QVERIFY(nameFirstPage());
        QVERIFY(putKey(0, 2, "12", "DANA KIYMA", "12.jpg", true));
        showScreen();
        page(1)->click();
        const QImage picture = key(2)->Picture();
        QVERIFY(!picture.isNull());
        // Two neighbouring pixels are checked because in an unblended checker one would be 0 and
        // the other 255. Averaged dots come out near 127, well inside the limits of 60 and 200.
        for (const QPoint at : {picture.rect().center(), picture.rect().center() + QPoint(1, 0)}) {
            const int grey = qGray(picture.pixel(at));
            QVERIFY2(grey > 60 && grey < 200, qPrintable(QString::number(grey)));
        }
        const QFontMetrics caption(key(2)->font());
        QVERIFY2(picture.height() + caption.height() <= key(2)->height(),
                 qPrintable(QStringLiteral("%1 + %2 > %3").arg(picture.height()).arg(caption.height()).arg(key(2)->height())));
    }

    // The second key screen shows 36 keys of the layout by caption and puts
    // the product of the key editor on the key pressed.
    void secondKeyScreen()
    {
        // Rows past key 32 are read where a layout has them.
        QSqlDatabase database = connection::Db();
        // Slot "b33" is key 33 of the second page, which the second key screen must show at index
        // 32.
        QVERIFY(db::appendRow(database, "hizlisatis",
                              {{"hizlisatisno", "b33"}, {"hizlibarkod", "8690001"}, {"hizliurunadi", "EKMEK33"},
                               {"resimyolu", "boş"}, {"gorunen", 0}}));
        showScreen();
        // Key 5 is free, so this opens the editor, which holds the button for the second key
        // screen and the product it assigns.
        key(5)->click();
        button("tumtuslar")->click();
        satishizli &layout = screens::get<satishizli>();
        QVERIFY(layout.isVisible());
        const auto keys = layout.findChildren<CandyButton *>("hizlitus1");
        QCOMPARE(keys.size(), 36);
        layout.findChildren<CandyButton *>("hizliayar").at(1)->click();
        QCOMPARE(keys.at(32)->text(), QString("EKMEK33"));

        editor()->hizlisatisbarkod->setText("8690001");
        keys.at(6)->click();
        // The product goes to the page and key pressed on the second screen, "b7", not to key 5,
        // for which the editor was opened. The caption is the product name.
        QCOMPARE(keyRow("b7"), (QVariantList{"8690001", "EKMEK 350 GR", "boş", 0}));
        QCOMPARE(keys.at(6)->text(), QString("EKMEK 350 GR"));
        layout.close();
    }

    void fitsTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1024 × 768") << QSize(1024, 768);
        QTest::newRow("1366 × 768") << QSize(1366, 768);
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, size);
        // Set before the screen is shown, so that the screen already opens at this size.
        screenfit::setAvailableSize(size);
        showScreen();
        // No key is assigned in this test, so the press opens the editor and its controls are
        // measured too.
        key(1)->click();
        QVERIFY(editor()->isVisible());
        QStringList unfitted = testsupport::unfittedControls(&screen(), size);
        button("tumtuslar")->click();
        unfitted << testsupport::unfittedControls(&screens::get<satishizli>(), size);
        // Closed before the check, because a failing QVERIFY2 leaves the function at once. Misfits
        // of both screens are collected first, so one failure lists them all.
        screens::get<satishizli>().close();
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join('\n')));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included below it for the
// signals and slots to link.
QTEST_MAIN(tst_quicksalekeys)
#include "tst_quicksalekeys.moc"
