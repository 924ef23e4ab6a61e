/*
 * Plays the cashier at the sales screen, from scanning to payment, line edits, discounts, returns
 * and cancellation, and checks the widgets, the sale, the tables and the fake devices. Typed input
 * goes mostly through type, press and scan, which send keys to whatever has the focus, so a test
 * also fails when the screen leaves the focus in the wrong place. init stores three products,
 * shows the screen and waits until it can take keys; the message catcher is made last and dropped
 * before the fixture is torn down. Permission tests first see the refusal, then sign in with the
 * code and repeat the step.
 */
#include "checkout/returns.h"
#include "checkout/ui/salegridmodel.h"
#include "checkoutfixture.h"
#include "core/db/connection.h"
#include "core/result.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

#include <memory>

using checkoutfixture::addProduct;

namespace {

using Column = checkout::ui::SaleGridModel::Column;

// Codes for signInUser, which takes plain numbers in braces; the enum is unscoped so that they
// convert.
enum Permission { Discount = 5, Remove = 6, Price = 7 };

// Gives the first column of each row as text. Tests join several columns with '/' in SQL to
// compare a whole row at once; amounts then read as the database writes them, 33.5 with a point,
// and not as the screen's 33,50. No rows give an empty list, which is how tests check that nothing
// was written.
QStringList column(const QString &sql)
{
    QStringList values;
    for (const QVariantList &row : checkoutfixture::rows(sql))
        values << row.value(0).toString();
    return values;
}

}  // namespace

// Grouped keys are found by name and index: satisturu1 0 to 3 are cash, card, account and return,
// and F1, F2, F4 and F9 choose the same four.
class tst_satispayment : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::MessageCatcher> m_messages;

    // Keys go where the focus is, as they do for the cashier. The offscreen
    // platform does not give the activation back after a message box.
    QWidget *focused()
    {
        if (QApplication::activeWindow() != &screen())
            QApplication::setActiveWindow(&screen());
        QWidget *widget = QApplication::focusWidget();
        // Stops the whole run: without a focus widget the keys would have nowhere to go.
        if (!widget)
            qFatal("nothing has the focus");
        return widget;
    }

    // Looks up the focus once for the whole text, while press looks it up again for its own key.
    // When typing moves the focus, the next press goes to the new place.
    void type(const QString &text) { testsupport::typeText(focused(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(focused(), key, modifiers); }

    // Works from wherever the last step left the focus, since it first takes it to the barcode
    // box. Return is what enters the code.
    void scan(const QString &code)
    {
        child<QLineEdit>("barkod")->setFocus();
        type(code);
        press(Qt::Key_Return);
    }

    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
    // table itself. The cell has to exist and be in view.
    void clickCell(int row, int columnIndex)
    {
        auto *grid = child<QTableView>("satisekrani1");
        const QRect cell = grid->visualRect(grid->model()->index(row, columnIndex));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QString text(const QString &name) { return child<QLineEdit>(name)->text(); }
    QString caption(const QString &name) { return child<CandyButton>(name)->text(); }

    // The colour a button shows, all its pixels averaged.
    static QColor averageColour(QWidget *widget)
    {
        const QImage picture = widget->grab().toImage();
        // Smooth scaling to a single pixel blends the whole picture; fast scaling would pick just
        // one of its pixels.
        return picture.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // Cash sales charge price1 and card sales price2. The two differ for each product, so a
        // total tells which one was used.
        QVERIFY(addProduct({.barcode = "8690001", .name = "SU", .price1 = 10, .price2 = 12, .price3 = 10}));
        QVERIFY(addProduct({.barcode = "8690002", .name = "EKMEK", .price1 = 7.5, .price2 = 8, .price3 = 7.5}));
        QVERIFY(addProduct({.barcode = "8690003", .name = "ÇAY", .price1 = 5, .price2 = 6, .price3 = 5}));
        screen().resize(1280, 900);
        screen().show();
        QApplication::setActiveWindow(&screen());
        // Keys follow the focus, which needs an active window, and the curtain must be gone before
        // the first click. With the catcher made after that, a test's message count starts at
        // zero.
        QVERIFY(QTest::qWaitForWindowActive(&screen()));
        QTRY_VERIFY(!child<QLabel>("perde")->isVisible());  // the start-up curtain
        m_messages = std::make_unique<testsupport::MessageCatcher>();
    }

    void cleanup()
    {
        m_messages.reset();
        tearDownSales();
    }

    // Scan, card key, change frame, amount given and posting, all from the
    // keyboard.
    void keyboardAloneFromScanToPosting()
    {
        scan("8690001");
        scan("8690001");
        scan("8690002");
        // Two SU at 10,00 and one EKMEK at 7,50. F2 leaves these lines at their cash prices and
        // only the next one is priced by card: 27,50 + 6,00 = 33,50, where repricing all four
        // would give 38,00.
        QCOMPARE(caption("toplam"), QString("27,50"));
        press(Qt::Key_F2);
        scan("8690003");  // at the card price
        QCOMPARE(caption("toplam"), QString("33,50"));
        QCOMPARE(text("nakitmiktari") + " " + text("posmiktari"), QString("0,00 33,50"));

        press(Qt::Key_F7);
        QVERIFY(child<QFrame>("paraustuframesi")->isVisible());
        QCOMPARE(focused()->objectName(), QString("verilen"));
        QCOMPARE(caption("toplam1"), QString("33,50"));
        type("1,2,3");
        press(Qt::Key_Return);
        QCOMPARE_SAID(m_messages->lastText(), QString("VERİLEN TUTAR SAYI OLMALIDIR"));
        // One backspace for each of the five characters of 1,2,3, which the refusal left in the
        // box.
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Backspace);
        type("30");
        QCOMPARE(caption("paraüstü"), QString("-3,50"));
        press(Qt::Key_Return);
        QCOMPARE(m_messages->lastText(), QString("PARAYI EKSİK ALDINIZ"));
        QVERIFY(column("SELECT fisno FROM fisno").isEmpty());

        // Added to the 30 still in the box this makes 300, and 300,00 - 33,50 = 266,50. The
        // message count then stays at two, so this Return posts without asking or complaining.
        type("0");
        QCOMPARE(caption("paraüstü"), QString("266,50"));
        press(Qt::Key_Return);
        QCOMPARE(m_messages->messages.size(), 2);
        // Paid wholly by card: the receipt has nothing under nakit, and the money gets a row in
        // pos and none in kasa.
        QCOMPARE(column("SELECT odemesi || '/' || nakit || '/' || pos FROM fisno"), QStringList{"POS/0.0/33.5"});
        QCOMPARE(column("SELECT gelen FROM pos"), QStringList{"33.5"});
        QVERIFY(column("SELECT gelen FROM kasa").isEmpty());
        QVERIFY(sale().isEmpty());
        QVERIFY(!child<QFrame>("paraustuframesi")->isVisible());
        QCOMPARE(focused()->objectName(), QString("barkod"));
        QCOMPARE(text("verilen"), QString());
    }

    // A click on a payment key brings the focus back to the barcode box a
    // moment later, as does the screen's load; F7 before that moment keeps
    // it in the change frame.
    void changeFrameKeepsTheFocusAfterAPaymentKey()
    {
        scan("8690001");
        QTest::mouseClick(button("satisturu1", 1), Qt::LeftButton);
        // Pressed at once, while the payment key's delayed return to the barcode box is still
        // pending; a wait before this line would test something else.
        press(Qt::Key_F7);
        QTest::qWait(1000);  // longer than the payment key's and the load's focus-back
        type("200");
        QCOMPARE(text("verilen"), QString("200"));
        QCOMPARE(text("barkod"), QString());
    }

    void printingFromTheChangeFrameShowsGivenAndChange()
    {
        installFakePrinter();
        scan("8690002");
        child<CandyButton>("paraustu")->click();
        // Note keys add to the amount given. SİL clears the 200, then two notes of 100 make 200
        // again, and 200,00 - 7,50 leaves 192,50; without the clearing it would read 400.
        button("para", 0)->click();  // 200
        button("paramgir", 3)->click();  // SİL
        button("para", 1)->click();  // 100
        button("para", 1)->click();
        QCOMPARE(text("verilen"), QString("200"));
        QCOMPARE(caption("paraüstü"), QString("192,50"));
        // The card's name is taken from the key's caption, so the caption is set before the click.
        button("yemekkarti", 1)->setText("MENÜKART");
        button("yemekkarti", 1)->click();
        QCOMPARE(sale().header().MealCardName, QString("MENÜKART"));
        QCOMPARE(child<QLabel>("secilenkart")->text(), QString("MENÜKART"));
        child<CandyButton>("paraustuyazdir")->click();

        QCOMPARE(printer().printed.size(), 1);
        QCOMPARE(printer().printed[0].given.kurus(), 20000);
        QCOMPARE(printer().printed[0].change.kurus(), 19250);
        QCOMPARE(column("SELECT odemesi || '/' || yemekkarti2 FROM fisno"), QStringList{"YEMEK KARTI/7.5"});
        QVERIFY(!child<QFrame>("paraustuframesi")->isVisible());
        QCOMPARE(child<QLabel>("secilenkart")->text(), QString());
    }

    // An amount in adet turns a payment key into a split: 4 in cash leaves 6,00 of the 10,00 on
    // card, and the next line's 7,50 joins the cash part, 11,50. The 50 is more than the 17,50
    // due, so no split is made: the figure stays in adet, the card key is chosen and both lines
    // take card prices, 12,00 + 8,00.
    void paymentButtonsSplitAndPartsFollowTheLines()
    {
        scan("8690001");
        child<QLineEdit>("adet")->setText("4");
        button("satisturu1", 0)->click();
        QCOMPARE(text("nakitmiktari") + " " + text("posmiktari"), QString("4,00 6,00"));
        QCOMPARE(text("adet"), QString());
        scan("8690002");
        QCOMPARE(text("nakitmiktari") + " " + text("posmiktari"), QString("11,50 6,00"));
        child<QLineEdit>("adet")->setText("50");
        button("satisturu1", 1)->click();
        QCOMPARE(text("adet"), QString("50"));
        QVERIFY(button("satisturu1", 1)->isChecked());
        QCOMPARE(caption("toplam"), QString("20,00"));  // re-priced at the card prices
    }

    // The permission is checked when the edit is applied, not when the box is entered. A refusal
    // leaves the frame open and the line at 10,00, and signing in with the frame still open is
    // enough for the next try to succeed.
    void lineEditFrameChecksPriceAtApply()
    {
        scan("8690001");
        clickCell(0, Column::UnitPrice);
        auto *frame = child<QFrame>("urunislemleri");
        QVERIFY(frame->isVisible());
        QCOMPARE(focused()->objectName(), QString("adetdegis"));

        // Without permission 7 the price box is still reachable with the keyboard.
        auto *price = child<QLineEdit>("fiyatdegis");
        price->setFocus();
        price->selectAll();
        type("8");
        button("urunislemlerikapat")->click();
        QCOMPARE(m_messages->lastText(), QString("FİYAT DEĞİŞTİRME  YETKİNİZ BULUNMAMAKTADIR"));
        QVERIFY(frame->isVisible());
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1000);

        testsupport::signInUser({Price});
        QTest::mouseClick(price, Qt::LeftButton);
        // A mouse click empties the price box; after setFocus above, the old price had to be
        // selected by hand so that typing replaced it.
        QCOMPARE(price->text(), QString());
        button("duzenlemetusu", 1)->click();  // 8
        button("urunislemlerikapat")->click();
        QVERIFY(!frame->isVisible());
        QCOMPARE(sale().line(0).unitPrice.kurus(), 800);
        QCOMPARE(caption("toplam"), QString("8,00"));
        QCOMPARE(text("nakitmiktari"), QString("8,00"));
        // A single row: the accepted change is written with its new price, while the refused one
        // left nothing.
        QCOMPARE(column("SELECT odemesi || '/' || fiyat FROM suphelisatislar"), QStringList{"Fiyat değişti/8.0"});
    }

    // Enter in either box of the line-edit frame applies the edit as its
    // KAPAT does, from the main keys and the numeric keypad alike.
    void enterInTheLineEditFrameAppliesIt_data()
    {
        // Qt Test runs the test once for each row, with init and cleanup around each. The typed 3
        // goes into one box alone: as a quantity it gives 3 × 10,00, as a price 1 × 3,00.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("applied");
        QTest::newRow("quantity, Return") << "adetdegis" << int(Qt::NoModifier) << "3 × 10,00";
        QTest::newRow("quantity, keypad Enter") << "adetdegis" << int(Qt::KeypadModifier) << "3 × 10,00";
        QTest::newRow("price, Return") << "fiyatdegis" << int(Qt::NoModifier) << "1 × 3,00";
        QTest::newRow("price, keypad Enter") << "fiyatdegis" << int(Qt::KeypadModifier) << "1 × 3,00";
    }

    void enterInTheLineEditFrameAppliesIt()
    {
        QFETCH(QString, box);
        QFETCH(int, modifiers);
        QFETCH(QString, applied);
        testsupport::signInUser({Price});
        scan("8690001");
        clickCell(0, Column::Quantity);
        auto *frame = child<QFrame>("urunislemleri");
        QVERIFY(frame->isVisible());
        // Entered with the mouse so that the typed 3 replaces the old figure; appended to the
        // quantity of 1 it would read 13.
        QTest::mouseClick(child<QLineEdit>(box), Qt::LeftButton);
        type("3");
        // Qt calls the main key Key_Return and the keypad's Key_Enter, so a screen that handled
        // just one of them would fail half the rows.
        const Qt::Key enter = modifiers == Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        press(enter, Qt::KeyboardModifiers(modifiers));
        QVERIFY(!frame->isVisible());
        QCOMPARE(sale().line(0).quantity.text() + " × " + sale().line(0).unitPrice.text(), applied);
        QCOMPARE(focused()->objectName(), QString("barkod"));
    }

    // Minus on the keypad takes out the line scanned last, here SU, and leaves EKMEK at 7,50. The
    // refused try writes nothing to suphelisatislar, as the single row at the end shows.
    void keypadMinusRemovesOnlyWithPermission()
    {
        scan("8690002");
        scan("8690001");
        press(Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(m_messages->lastText(), QString("LİSTEDEN ÜRÜN SİLME YETKİNİZ BULUNMAMAKTADIR"));
        QCOMPARE(sale().lineCount(), 2);

        testsupport::signInUser({Remove});
        child<QLineEdit>("barkod")->setFocus();
        press(Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(sale().lineCount(), 1);
        QCOMPARE(caption("toplam"), QString("7,50"));
        QCOMPARE(column("SELECT odemesi || '/' || urun2 FROM suphelisatislar"), QStringList{"Listeden çıkarma/SU"});
        QVERIFY(devices().feedLines.last().endsWith(" ÜRÜN LİSTEDEN ÇIKARILDI "));
    }

    void discountsNeedPermission5()
    {
        scan("8690001");
        child<CandyButton>("toplam")->click();
        QCOMPARE(m_messages->lastText(), QString("İSKONTO YETKİNİZ BULUNMAMAKTADIR"));
        QVERIFY(!child<QFrame>("iskontoframesi")->isVisible());
        // F4 while the account key reads "İND.".
        button("satisturu1", 2)->setText("İND.");
        // The same message was shown a moment ago; with the list emptied, a match can only come
        // from F4.
        m_messages->messages.clear();
        child<QLineEdit>("barkod")->setFocus();
        press(Qt::Key_F4);
        QCOMPARE(m_messages->lastText(), QString("İSKONTO YETKİNİZ BULUNMAMAKTADIR"));
        QCOMPARE(caption("toplam"), QString("10,00"));

        testsupport::signInUser({Discount});
        child<CandyButton>("toplam")->click();
        QVERIFY(child<QFrame>("iskontoframesi")->isVisible());
        QCOMPARE(focused()->objectName(), QString("iskontotutar"));
        // After vkCommand4 the 10 counts as a percentage: 10 % of 10,00 is 1,00, which
        // iskontotutar then shows, and 9,00 remains. Taken as an amount it would have used up the
        // whole total.
        button("vkCommand4")->click();
        type("10");
        button("vkCommand6")->click();
        QCOMPARE(caption("toplam"), QString("9,00"));
        QCOMPARE(text("iskontotutar"), QString("1,00"));
        QVERIFY(!child<QFrame>("iskontoframesi")->isVisible());
    }

    void returnFrameAndMethods()
    {
        button("satisturu1", 3)->click();
        QVERIFY(child<QFrame>("iadesecenekleri")->isVisible());
        QCOMPARE(child<QDateEdit>("iadetarihi")->date(), QDate::currentDate());
        auto *methods = child<QComboBox>("iadeturu");
        methods->setCurrentIndex(3);
        // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the test
        // has to emit it by hand.
        emit methods->activated(3);
        QCOMPARE(m_messages->lastText(), QString("Önce satış yapın.Sonra müşteriyi seçin"));
        // Entry 3 needs a sale and then a customer; chosen too early, it is refused and the list
        // falls back to entry 0.
        QCOMPARE(methods->currentIndex(), 0);

        methods->setCurrentIndex(1);
        emit methods->activated(1);
        child<QDateEdit>("iadetarihi")->setDate(QDate(2024, 2, 3));
        // Under return method 1 the product comes in at its card price, 12,00. The sale holds it
        // as a positive price, and the minus sign appears in the posted receipt.
        scan("8690001");
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1200);
        button("iadesecenekikapat")->click();
        QVERIFY(!child<QFrame>("iadesecenekleri")->isVisible());
        button("kaydet")->click();
        QCOMPARE(column("SELECT odemesi || '/' || pos FROM fisno"), QStringList{"İADE/-12.0"});
        // The audit row carries the date picked in the return frame and not the current one.
        QCOMPARE(column("SELECT odemesi || '/' || tarih FROM suphelisatislar"), QStringList{"İade alma/2024-02-03"});
    }

    // The cancellation asks first; on a full disk, where its audit rows
    // cannot be written, it says so and the sale stays; then it goes through.
    void cancellationAsksFirst()
    {
        scan("8690001");
        scan("8690002");
        devices().feedLines.clear();
        // One No is queued, for the first try. The later tries find the queue empty, and the
        // catcher then lets the cancellation go ahead.
        m_messages->queueAnswers({QMessageBox::No});
        button("satisiptal")->click();
        QCOMPARE(m_messages->lastText(), QString("  SATIŞ İPTAL EDİLSİNMİ  ?  "));
        QCOMPARE(sale().lineCount(), 2);
        QVERIFY(devices().feedLines.isEmpty());

        {
            // The disk is full only within this inner block; the object has to be gone before the
            // last try, which must be able to write.
            const testsupport::FullDisk full(connection::Db());
            QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_F8);
        }
        QCOMPARE(m_messages->lastText(), checkout::kCancelNotWritten + QLatin1Char('\n') + core::kDiskFull);
        QCOMPARE(sale().lineCount(), 2);
        QVERIFY(column("SELECT odemesi FROM suphelisatislar").isEmpty());
        QVERIFY(devices().feedLines.isEmpty());

        button("satisiptal")->click();
        QVERIFY(sale().isEmpty());
        QCOMPARE(caption("toplam"), QString("0,00"));
        // The cancelled sale had two lines and leaves two audit rows, but the device gets a single
        // line for the whole cancellation.
        QCOMPARE(column("SELECT odemesi FROM suphelisatislar"), (QStringList{"Satış iptali", "Satış iptali"}));
        QCOMPARE(devices().feedLines.size(), 1);
        QVERIFY(devices().feedLines[0].endsWith(" SATIŞ İPTAL EDİLDİ "));
    }

    // The chosen payment key is white with a blue caption, the others blue,
    // however the tab was chosen.
    void chosenPaymentKeyStandsApart_data()
    {
        QTest::addColumn<int>("key");   // -1: the tab is chosen by its key
        QTest::addColumn<int>("functionKey");
        QTest::addColumn<int>("chosen");
        QTest::newRow("click on POS") << 1 << 0 << 1;
        QTest::newRow("F2") << -1 << int(Qt::Key_F2) << 1;
        QTest::newRow("F4") << -1 << int(Qt::Key_F4) << 2;
        QTest::newRow("F9") << -1 << int(Qt::Key_F9) << 3;
        // A new sale already starts on the cash tab, so this row goes to another tab first;
        // otherwise it would pass even if F1 did nothing.
        QTest::newRow("F9 then F1") << -1 << int(Qt::Key_F1) << 0;
    }

    void chosenPaymentKeyStandsApart()
    {
        QFETCH(int, key);
        QFETCH(int, functionKey);
        QFETCH(int, chosen);
        scan("8690001");
        if (key >= 0) {
            button("satisturu1", key)->click();
        } else {
            // F9 opens the return frame, which is closed again before F1 is sent from the barcode
            // box.
            if (functionKey == Qt::Key_F1) {
                press(Qt::Key_F9);
                button("iadesecenekikapat")->click();
            }
            child<QLineEdit>("barkod")->setFocus();
            press(Qt::Key(functionKey));
        }
        for (int i = 0; i < 4; ++i) {
            const QColor face = averageColour(button("satisturu1", i));
            // White is high in red and green, but the blue caption pulls the average below 255,
            // hence the limit of 200. A blue key must have blue above red by more than 60, which a
            // white one with its nearly equal parts does not reach.
            if (i == chosen)
                QVERIFY2(face.red() > 200 && face.green() > 200, qPrintable(face.name()));
            else
                QVERIFY2(face.blue() > face.red() + 60, qPrintable(face.name()));
        }
    }

    // Overlong numbers are cut at the box's length or refused in Turkish;
    // nothing ends the program and the sale stays.
    void longNumbersNeverEndTheSale()
    {
        scan("8690001");
        press(Qt::Key_F7);
        // Longer than an amount holds: kept and refused, the sale stays.
        type("123456789012345678");
        QCOMPARE(text("verilen").size(), 18);
        press(Qt::Key_Return);
        QCOMPARE(sale().lineCount(), 1);
        child<QLineEdit>("verilen")->clear();
        // Twelve digits still fit an amount and cover the 10,00 due, so this Return posts and the
        // sale ends normally.
        type("123456789012");
        press(Qt::Key_Return);
        QCOMPARE(sale().lineCount(), 0);  // posted: the amount was enough

        scan("8690001");
        child<QLineEdit>("adet")->setFocus();
        // This box is checked while typing: past seven digits the message comes without Return,
        // and the box is emptied.
        type("123456789012345678");
        QCOMPARE(m_messages->lastText(), QString("Adet mikarı 7 haneden fazla olamaz"));
        QVERIFY(text("adet").isEmpty());

        testsupport::signInUser({Price});
        clickCell(0, Column::Quantity);
        // Too long for the box: kept whole enough to be refused, not cut to fit.
        type("123456789012345678");
        QCOMPARE(text("adetdegis").size(), 16);
        child<QLineEdit>("fiyatdegis")->setFocus();
        child<QLineEdit>("fiyatdegis")->clear();
        // All twenty digits stay in the price box, so it is KAPAT that has to cope with them; the
        // line must still be there afterwards.
        type("99999999999999999999");
        QCOMPARE(text("fiyatdegis").size(), 20);
        button("urunislemlerikapat")->click();
        QCOMPARE(sale().lineCount(), 1);
    }

    void aPointInTheQuantityIsRefused_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("main keys") << int(Qt::NoModifier);
        QTest::newRow("numeric keypad") << int(Qt::KeypadModifier);
    }

    void aPointInTheQuantityIsRefused()
    {
        QFETCH(int, modifiers);
        child<QLineEdit>("adet")->setFocus();
        type("1");
        // Sent directly because type takes no modifiers. The point stays in the box as typed, 1.5,
        // and is refused when the scan would use it, so no line is added with a misread quantity.
        QTest::keyClick(focused(), '.', Qt::KeyboardModifiers(modifiers));
        type("5");
        QCOMPARE(text("adet"), QString("1.5"));
        scan("8690001");
        QCOMPARE(sale().lineCount(), 0);
        QVERIFY2(m_messages->lastText().contains(QStringLiteral("virgül")), qPrintable(m_messages->lastText()));
    }

    // The keypad types the next line's quantity; "C" empties it.
    void keypadTypesTheQuantity()
    {
        for (const int key : {0, 10, 4})  // 1 , 5
            button("tus", key)->click();
        QCOMPARE(text("adet"), QString("1,5"));
        button("tus", 12)->click();
        QVERIFY(text("adet").isEmpty());
        // Qt delivers the second of two quick presses as a double-click, which must still type its
        // digit: 22, not 2. The focus stays on the barcode box meanwhile, so a scan can follow at
        // once.
        testsupport::doubleTap(button("tus", 1));  // two quick taps of 2
        QCOMPARE(text("adet"), QString("22"));
        QCOMPARE(focused()->objectName(), QString("barkod"));
        scan("8690003");
        QCOMPARE(sale().line(0).quantity.thousandths(), 22000);
    }

    // The card stays on the sales screen after the change frame closes,
    // and can be taken back there or by its own key again.
    void mealCardStaysUntilTheSaleEnds()
    {
        scan("8690002");
        child<CandyButton>("paraustu")->click();
        button("yemekkarti", 1)->setText("MENÜKART");
        button("yemekkarti", 1)->click();
        button("paraustukapat")->click();
        auto *shown = child<CandyButton>("secilenyemekkarti");
        QVERIFY(shown->isVisible());
        QVERIFY(shown->text().contains("MENÜKART"));
        // The first way to take the card back: a click on the card shown on the sales screen
        // empties MealCardName and hides it.
        shown->click();
        QVERIFY(sale().header().MealCardName.isEmpty());
        QVERIFY(!shown->isVisible());

        child<CandyButton>("paraustu")->click();
        button("yemekkarti", 1)->click();
        button("yemekkarti", 1)->click();  // the same card again: taken back
        QVERIFY(sale().header().MealCardName.isEmpty());
        QVERIFY(!button("yemekkarti", 1)->isChecked());
        // Chosen once more so that posting has a card to record. The receipt becomes YEMEK KARTI
        // although no payment key was pressed.
        button("yemekkarti", 1)->click();
        button("paraustukapat")->click();
        button("kaydet")->click();
        QCOMPARE(column("SELECT odemesi FROM fisno"), QStringList{"YEMEK KARTI"});
        QVERIFY(!shown->isVisible());
    }

    // The last-item panel shows nothing of a line that is gone.
    void lastItemPanelForgetsGoneLines_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("posting") << "post";
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("removing its line") << "remove";
    }

    void lastItemPanelForgetsGoneLines()
    {
        QFETCH(QString, how);
        scan("8690001");
        scan("8690002");
        QCOMPARE(text("urunadi"), QString("EKMEK"));
        if (how == "post") {
            button("kaydet")->click();
        } else if (how == "cancel") {
            m_messages->queueAnswers({QMessageBox::Yes});
            button("satisiptal")->click();
        } else {
            testsupport::signInUser({Remove});
            child<QLineEdit>("barkod")->setFocus();
            press(Qt::Key_Minus, Qt::KeypadModifier);
            QCOMPARE(sale().lineCount(), 1);
        }
        // In the remove case SU is still in the sale; the panel was showing EKMEK and goes empty
        // instead of falling back to SU.
        for (const char *box : {"urunbarkodu", "urunadi", "urunagiirligi", "urunfiyati"})
            QVERIFY2(text(box).isEmpty(), box);
    }

    // The last-item panel follows a new quantity of its line (the line-edit
    // frame's change), and reads a long name from its start.
    void lastItemPanelFollowsItsLine()
    {
        scan("8690001");
        checkout::SaleLine line = sale().line(0);
        line.quantity = Quantity::fromStored(3);
        line.name = QStringLiteral("KIRMIZI BAHÇE SIZMA ZEYTİNYAĞI TENEKE 5 LT");
        // Changed on the sale itself, without the line-edit frame, so the panel has to pick up the
        // sale's own change.
        sale().updateLine(0, line);
        QCOMPARE(text("urunagiirligi"), QString("3"));
        // QLineEdit leaves the cursor at the end after setText and scrolls to it, so a long name
        // would show its tail; position 0 shows its start.
        QCOMPARE(child<QLineEdit>("urunadi")->cursorPosition(), 0);
    }

    // Every field of the panel, its caption too, is of one line: after a
    // new quantity of an older line, that line's alone.
    void lastItemPanelShowsOneLine()
    {
        scan("8690003");
        scan("8690001");
        QCOMPARE(child<QLabel>("satilanurun2")->text(), trtext::isolated(QStringLiteral("SU")));
        // New lines go in at the top, so row 1 is ÇAY, scanned first, while the panel still shows
        // SU.
        clickCell(1, Column::Quantity);
        child<QLineEdit>("adetdegis")->setFocus();
        type("3");
        button("urunislemlerikapat")->click();
        QCOMPARE(sale().line(1).quantity.text(), QString("3"));
        // The price shown is the unit price, 5,00, and not 3 × 5,00. The caption has the name
        // passed through trtext::isolated, the text box has it plain.
        QCOMPARE(QStringList({child<QLabel>("satilanurun2")->text(), text("urunbarkodu"), text("urunadi"),
                              text("urunagiirligi"), text("urunfiyati")}),
                 QStringList({trtext::isolated(QStringLiteral("ÇAY")), "8690003", "ÇAY", "3", "5,00"}));
    }

    // The second F7 closes the frame without posting, so the sale keeps its line.
    void f7OpensAndClosesTheChangeFrame()
    {
        scan("8690001");
        press(Qt::Key_F7);
        QVERIFY(child<QFrame>("paraustuframesi")->isVisible());
        press(Qt::Key_F7);
        QVERIFY(!child<QFrame>("paraustuframesi")->isVisible());
        QCOMPARE(sale().lineCount(), 1);
    }

    // With the scale flag code 16 a click on a line only fills the panel.
    void scaleFlag16OnlyFillsThePanel()
    {
        QVERIFY(settings::Store::instance().setText(settings::key::WeighedBarcodeFlag, "16"));
        scan("8690001");
        // Both cells open the line-edit frame in other tests, so its staying shut here comes from
        // the flag.
        for (const int cell : {int(Column::Quantity), int(Column::UnitPrice)}) {
            clickCell(0, cell);
            QVERIFY(!child<QFrame>("urunislemleri")->isVisible());
        }
        QCOMPARE(text("urunadi"), QString("SU"));
    }

    // Controls whose screens come later say so and change nothing.
    void unfinishedControlsSaySo()
    {
        scan("8690001");
        // With the price permission granted, its lack cannot be what stops the change. The typed 9
        // must not reach the line, which stays at 10,00.
        testsupport::signInUser({Price});
        clickCell(0, Column::UnitPrice);
        child<QLineEdit>("fiyatdegis")->setFocus();
        type("9");
        m_messages->messages.clear();
        button("vkCommand7")->click();
        QCOMPARE(m_messages->lastText(), QString("Bu ekran henüz hazır değil."));
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1000);
        QCOMPARE(sale().lineCount(), 1);
    }
};

QTEST_MAIN(tst_satispayment)
#include "tst_satispayment.moc"
