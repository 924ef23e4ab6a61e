#include "checkout/ui/salegridmodel.h"
#include "checkoutfixture.h"
#include "core/connection.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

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

enum Permission { Discount = 5, Remove = 6, Price = 7 };

QStringList column(const QString &sql)
{
    QStringList values;
    for (const QVariantList &row : checkoutfixture::rows(sql))
        values << row.value(0).toString();
    return values;
}

}  // namespace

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
        if (!widget)
            qFatal("nothing has the focus");
        return widget;
    }

    void type(const QString &text) { testsupport::typeText(focused(), text); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(focused(), key, modifiers); }

    void scan(const QString &code)
    {
        child<QLineEdit>("barkod")->setFocus();
        type(code);
        press(Qt::Key_Return);
    }

    void clickCell(int row, int columnIndex)
    {
        auto *grid = child<QTableView>("satisekrani1");
        const QRect cell = grid->visualRect(grid->model()->index(row, columnIndex));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QString text(const QString &name) { return child<QLineEdit>(name)->text(); }
    QString caption(const QString &name) { return child<CandyButton>(name)->text(); }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        QVERIFY(addProduct({.barcode = "8690001", .name = "SU", .price1 = 10, .price2 = 12, .price3 = 10}));
        QVERIFY(addProduct({.barcode = "8690002", .name = "EKMEK", .price1 = 7.5, .price2 = 8, .price3 = 7.5}));
        QVERIFY(addProduct({.barcode = "8690003", .name = "ÇAY", .price1 = 5, .price2 = 6, .price3 = 5}));
        screen().resize(1280, 900);
        screen().show();
        QApplication::setActiveWindow(&screen());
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
        QCOMPARE(m_messages->lastText(), QString("VERİLEN TUTAR SAYI OLMALIDIR"));
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Backspace);
        type("30");
        QCOMPARE(caption("paraüstü"), QString("-3,50"));
        press(Qt::Key_Return);
        QCOMPARE(m_messages->lastText(), QString("PARAYI EKSİK ALDINIZ"));
        QVERIFY(column("SELECT fisno FROM fisno").isEmpty());

        type("0");
        QCOMPARE(caption("paraüstü"), QString("266,50"));
        press(Qt::Key_Return);
        QCOMPARE(m_messages->messages.size(), 2);
        QCOMPARE(column("SELECT odemesi || '/' || nakit || '/' || pos FROM fisno"), QStringList{"POS/0.0/33.5"});
        QCOMPARE(column("SELECT gelen FROM pos"), QStringList{"33.5"});
        QVERIFY(column("SELECT gelen FROM kasa").isEmpty());
        QVERIFY(sale().isEmpty());
        QVERIFY(!child<QFrame>("paraustuframesi")->isVisible());
        QCOMPARE(focused()->objectName(), QString("barkod"));
        QCOMPARE(text("verilen"), QString());
    }

    void printingFromTheChangeFrameShowsGivenAndChange()
    {
        installFakePrinter();
        scan("8690002");
        child<CandyButton>("paraustu")->click();
        button("para", 0)->click();  // 200
        button("paramgir", 3)->click();  // SİL
        button("para", 1)->click();  // 100
        button("para", 1)->click();
        QCOMPARE(text("verilen"), QString("200"));
        QCOMPARE(caption("paraüstü"), QString("192,50"));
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
        QCOMPARE(price->text(), QString());
        button("duzenlemetusu", 1)->click();  // 8
        button("urunislemlerikapat")->click();
        QVERIFY(!frame->isVisible());
        QCOMPARE(sale().line(0).unitPrice.kurus(), 800);
        QCOMPARE(caption("toplam"), QString("8,00"));
        QCOMPARE(text("nakitmiktari"), QString("8,00"));
        QCOMPARE(column("SELECT odemesi || '/' || fiyat FROM suphelisatislar"), QStringList{"Fiyat değişti/8.0"});
    }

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
        m_messages->messages.clear();
        child<QLineEdit>("barkod")->setFocus();
        press(Qt::Key_F4);
        QCOMPARE(m_messages->lastText(), QString("İSKONTO YETKİNİZ BULUNMAMAKTADIR"));
        QCOMPARE(caption("toplam"), QString("10,00"));

        testsupport::signInUser({Discount});
        child<CandyButton>("toplam")->click();
        QVERIFY(child<QFrame>("iskontoframesi")->isVisible());
        QCOMPARE(focused()->objectName(), QString("iskontotutar"));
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
        emit methods->activated(3);
        QCOMPARE(m_messages->lastText(), QString("Önce satış yapın.Sonra müşteriyi seçin"));
        QCOMPARE(methods->currentIndex(), 0);

        methods->setCurrentIndex(1);
        emit methods->activated(1);
        child<QDateEdit>("iadetarihi")->setDate(QDate(2024, 2, 3));
        scan("8690001");
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1200);
        button("iadesecenekikapat")->click();
        QVERIFY(!child<QFrame>("iadesecenekleri")->isVisible());
        button("kaydet")->click();
        QCOMPARE(column("SELECT odemesi || '/' || pos FROM fisno"), QStringList{"İADE/-12.0"});
        QCOMPARE(column("SELECT odemesi || '/' || tarih FROM suphelisatislar"), QStringList{"İade alma/2024-02-03"});
    }

    void cancellationAsksFirst()
    {
        scan("8690001");
        scan("8690002");
        devices().feedLines.clear();
        m_messages->queueAnswers({QMessageBox::No});
        button("satisiptal")->click();
        QCOMPARE(m_messages->lastText(), QString("  SATIŞ İPTAL EDİLSİNMİ  ?  "));
        QCOMPARE(sale().lineCount(), 2);
        QVERIFY(devices().feedLines.isEmpty());

        button("satisiptal")->click();
        QVERIFY(sale().isEmpty());
        QCOMPARE(caption("toplam"), QString("0,00"));
        QCOMPARE(column("SELECT odemesi FROM suphelisatislar"), (QStringList{"Satış iptali", "Satış iptali"}));
        QCOMPARE(devices().feedLines.size(), 1);
        QVERIFY(devices().feedLines[0].endsWith(" SATIŞ İPTAL EDİLDİ "));
    }
};

QTEST_MAIN(tst_satispayment)
#include "tst_satispayment.moc"
