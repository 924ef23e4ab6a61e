/*
 * Runs the whole path of a new product: the editor opened from the product list saves it, then the
 * sales screen finds it by barcode and sells one. The two screens meet only in the database, so
 * the editor half has to finish without a message before the till half starts. The closing queries
 * check the sale, the stock and the purchase record together.
 */
#include "checkoutfixture.h"
#include "core/db/connection.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/urunlistesiyeni.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <memory>

// A product typed into the editor is sold at once on the sales screen.
class tst_editorsale : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        signIn("ŞÜKRÜ", "Yönetici");
    }

    void cleanup() { tearDownSales(); }

    void addedInTheEditorSoldAtTheTill()
    {
        // Stands before the first screen opens, so a message raised in either half is caught and
        // shown by the two isEmpty() checks.
        testsupport::MessageCatcher messages;
        auto products = std::make_unique<urunlistesiyeni>();
        products->show();
        products->addProduct();
        kisiekle2 *editor = products->editor();
        const auto box = [editor](const char *name) { return editor->findChild<QLineEdit *>(name); };
        box("barkod")->setText("8690999000011");
        testsupport::typeText(box("urun"), "çikolata");
        // With nereye at 3 the keypad writes into satisf: keys 1 and 7 and then the typed ",5"
        // make 17,5.
        editor->nereye = 3;
        for (const QString caption : {"1", "7"}) {
            // The keys share one object name, so each is found by its caption.
            for (CandyButton *key : editor->findChildren<CandyButton *>("tus")) {
                if (key->text() == caption)
                    key->click();
            }
        }
        testsupport::typeText(box("satisf"), ",5");
        // A second price unlike the first, so the 17.50 charged below can only come from satisf.
        box("satis2")->setText("18");
        testsupport::typeText(box("stok"), "20");
        QTest::keyClick(box("stok"), Qt::Key_Return);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
        // Destroys the product list; editor and box must not be used after this.
        products.reset();

        screen().show();
        QLineEdit *barkod = child<QLineEdit>("barkod");
        testsupport::typeText(barkod, "8690999000011");
        QTest::keyClick(barkod, Qt::Key_Return);
        QCOMPARE(sale().lineCount(), 1);
        QCOMPARE(sale().line(0).name, QString("ÇİKOLATA"));
        QCOMPARE(sale().line(0).unitPrice, Money::fromKurus(1750));
        QTest::keyClick(barkod, Qt::Key_F3);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));

        const QList<QVariantList> sold = checkoutfixture::rows("SELECT urun2, toplam FROM satislar");
        QCOMPARE(sold, (QList<QVariantList>{{"ÇİKOLATA", 17.5}}));
        // 20 entered less 1 sold leaves 19 in both stock columns, while the purchase record keeps
        // the full 20.
        QCOMPARE(checkoutfixture::rows("SELECT stok, STOK2 FROM urunler"), (QList<QVariantList>{{19.0, 19.0}}));
        QCOMPARE(checkoutfixture::rows("SELECT adet FROM alislar"), (QList<QVariantList>{{20.0}}));
    }
};

QTEST_MAIN(tst_editorsale)
#include "tst_editorsale.moc"
