/*
 * Brings the till into a series of states and saves a picture of each, once for every display
 * size. The checks cover only that the states are reached and the files written; how they look is
 * left to the viewer. The states build on one another: the sale entered at the start stays on the
 * screen through the payment and meal card pictures. The picker, message and menu follow as
 * windows of their own.
 */
#include "checkoutfixture.h"
#include "core/ui/anamenu.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "products/picktargets.h"
#include "products/ui/manuelsat.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// Pictures of the till on a small and a wide display, for a person to
// look at: the payment key chosen by F2 and by F9, a meal card chosen in the
// change frame and shown after it closed, the product picker, the main
// menu and a message whose first line has dotted capitals.
class tst_tillpictures : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Ends each file name, for example "-1024x768", so the pictures of one size do not overwrite
    // those of another.
    QString m_size;

    bool save(QWidget *widget, const QString &name)
    {
        return testsupport::saveScreenshot(widget, name + m_size);
    }

    void pressInBarcode(Qt::Key key)
    {
        auto *barkod = child<QLineEdit>(QStringLiteral("barkod"));
        // Clicks on other buttons can move the focus, so it is put back before the key goes in.
        barkod->setFocus();
        QTest::keyClick(barkod, key);
    }

private slots:
    void init() { QVERIFY2(setUpSales(), qPrintable(setUpError())); }

    void cleanup()
    {
        screenfit::setAvailableSize({});
        tearDownSales();
    }

    void pictures_data()
    {
        testsupport::addScreenSizeRows();
    }

    void pictures()
    {
        DALVEX_SCREENSHOT_TEST();
        QFETCH(QSize, size);
        m_size = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        screenfit::setAvailableSize(size);
        // Enough products to fill the picker. The number is padded to two digits, so barcodes run
        // from 8690500 to 8690529 while names count from 1.
        for (int i = 0; i < 30; ++i)
            QVERIFY(checkoutfixture::addProduct({.barcode = QStringLiteral("86905%1").arg(i, 2, 10, QLatin1Char('0')),
                                                 .name = QStringLiteral("ÜRÜN %1 İÇECEK").arg(i + 1),
                                                 .price1 = 12.75 + i,
                                                 .price2 = 13.25 + i,
                                                 .group = QStringLiteral("İÇECEK")}));
        signIn(QStringLiteral("AYŞE KAYA"), QStringLiteral("Yönetici"));
        // Matches product i = 1 above: barcode ending in 01, name number 2, price 12,75 + 1 =
        // 13,75.
        sale().insertLineAtTop(checkoutfixture::saleLine("8690501", "ÜRÜN 2 İÇECEK", 2, 1375));
        sale().insertLineAtTop(checkoutfixture::saleLine("8690502", "ÜRÜN 3 İÇECEK", 1.25, 1475));
        sale().RecalculateTotals();
        screen().resize(size);
        // While this label is showing it would be in the picture, so the test waits for it to go.
        QTRY_VERIFY(!child<QLabel>(QStringLiteral("perde"))->isVisible());

        pressInBarcode(Qt::Key_F2);
        QVERIFY(save(&screen(), QStringLiteral("satis-pos")));
        pressInBarcode(Qt::Key_F9);
        QVERIFY(save(&screen(), QStringLiteral("satis-iade")));
        pressInBarcode(Qt::Key_F1);

        button(QStringLiteral("paraustu"))->click();
        // The button gets a name here so that the chosen card can be recognised in both pictures.
        button(QStringLiteral("yemekkarti"), 1)->setText(QStringLiteral("MENÜKART"));
        button(QStringLiteral("yemekkarti"), 1)->click();
        QVERIFY(save(&screen(), QStringLiteral("satis-paraustu")));
        button(QStringLiteral("paraustukapat"))->click();
        QVERIFY(child<CandyButton>(QStringLiteral("secilenyemekkarti"))->isVisible());
        QVERIFY(save(&screen(), QStringLiteral("satis-yemekkarti")));

        // Has to be set before ShowWarning, which does not return until its box is closed. The
        // timer fires inside the box's own event loop, takes the picture and closes it.
        QTimer::singleShot(50, this, [this] {
            QWidget *box = QApplication::activeModalWidget();
            if (!box)
                return;
            save(box, QStringLiteral("uyari"));
            box->close();
        });
        modulegeneral::ShowWarning(QStringLiteral("ÖDEME İÇİN ÜRÜN SEÇİNİZ\nİkinci satır"), &screen());

        // The pointer turns null if the window is deleted, so it never refers to a screen that is
        // gone.
        QPointer<manuelsat> picker = &manuelsat::open(products::pickmode::Sale);
        testsupport::typeText(picker->txtSearch, QStringLiteral("i"));
        // A window not yet shown by the system may not be drawn, so the picture waits for it.
        QVERIFY(QTest::qWaitForWindowExposed(picker.data()));
        QVERIFY(save(picker.data(), QStringLiteral("manuelsat")));
        picker->close();

        QPointer<anamenu> menu = &screens::get<anamenu>();
        screenfit::fillScreen(menu.data());
        QVERIFY(QTest::qWaitForWindowExposed(menu.data()));
        QVERIFY(save(menu.data(), QStringLiteral("anamenu")));
        // Deleted so that the next display size starts with a new menu, not one laid out for this
        // size.
        delete menu.data();
    }
};

QTEST_MAIN(tst_tillpictures)
#include "tst_tillpictures.moc"
