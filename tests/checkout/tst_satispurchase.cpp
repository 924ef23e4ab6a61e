/*
 * Takes the sales screen into purchase mode and follows the scanned goods to a saved invoice, the
 * supplier's total and the stock. The mode starts when the hold counter reaches 4 and the question
 * is answered with Yes; the label button then hands the lines over instead of printing. The
 * hand-over clears the sale at once, while the invoice fills later from the event loop, so the
 * tests wait before reading its grid. Each test owns a message catcher, which must hold an answer
 * before the question comes up.
 */
#include "accounts/purchaseinvoice.h"
#include "accounts/purchasesave.h"
#include "accounts/ui/alisyeni.h"
#include "accounts/ui/salesscreens.h"
#include "checkout/labelprint.h"
#include "checkoutfixture.h"
#include "core/ui/screens.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QLineEdit>
#include <QTimer>
#include <QtTest>

using checkoutfixture::addProduct;
using checkoutfixture::rows;
namespace col = accounts::purchases::column;

// The sales screen's purchase mode: goods scanned at the till become the
// lines of a purchase invoice.
class tst_satispurchase : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    QLineEdit *barkod() { return child<QLineEdit>("barkod"); }
    QLineEdit *holdCounter() { return child<QLineEdit>("sayamaybasla"); }

    void scan(const QString &code)
    {
        // The code is only typed here; the Return that follows is what enters it.
        testsupport::typeText(barkod(), code);
        QTest::keyClick(barkod(), Qt::Key_Return);
    }

    void enterPurchaseMode(QMessageBox::StandardButton answer, testsupport::MessageCatcher &catcher)
    {
        // The question is asked and answered inside setText below, so the answer must be queued
        // before it.
        catcher.queueAnswers({answer});
        // Stands in for holding the button until the fourth tick, so no test waits for the timer.
        holdCounter()->setText(QStringLiteral("4"));
        QCOMPARE(catcher.messages.last().text, QStringLiteral("  ALIŞ FATURASI MODU SEÇİLSİNMİ  ?  "));
        // The counter goes back to 0 after either answer, ready for the next hold.
        QCOMPARE(holdCounter()->text(), QStringLiteral("0"));
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // Must be in place before a test hands a sale over, since that opens the invoice screen.
        checkout::installAccountScreens(std::make_unique<accounts::ui::SalesAccountScreens>());
        signIn(QStringLiteral("AYŞE"), QStringLiteral("Yönetici"), {8});
        screen().show();
        // Price and cost differ, 10 against 7,50, so a line at 7,50 can only have taken the cost.
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .cost = 7.5, .stock = 3, .stock2 = 3}));
        QVERIFY(addProduct({.barcode = "222", .name = "ARMUT", .price1 = 6, .cost = 4.32, .stock = 0, .stock2 = 0}));
    }

    void cleanup()
    {
        // Deleted rather than closed, so no lines or supplier carry over into the next test.
        delete &screens::get<alisyeni>();
        tearDownSales();
        // Removed last, once the sales screens that use them are down.
        checkout::installAccountScreens(nullptr);
    }

    // Holding the label button counts ticks; letting go starts again.
    void holdingTheLabelButton()
    {
        testsupport::MessageCatcher catcher;
        CandyButton *label = button(QStringLiteral("lkontor"));
        auto *ticks = child<QTimer>("sayamaybaslazamnal");
        QTest::mousePress(label, Qt::LeftButton);
        QVERIFY(ticks->isActive());
        QCOMPARE(ticks->interval(), 1000);
        // One tick below the 4 that brings up the question, so letting go here counts as a short
        // press.
        holdCounter()->setText(QStringLiteral("3"));
        QTest::mouseRelease(label, Qt::LeftButton);
        QVERIFY(!ticks->isActive());
        QCOMPARE(holdCounter()->text(), QStringLiteral("0"));
        // Let go early, the press prints a label (none chosen here) and asks nothing.
        QCOMPARE(catcher.lastText(), checkout::kNoLineChosen);

        enterPurchaseMode(QMessageBox::No, catcher);
        QCOMPARE(label->text(), QStringLiteral("ETİKET YAZDIR"));
        QVERIFY(button(QStringLiteral("menu"))->isEnabled());
    }

    // Two scanned lines at their cost go to a new invoice, which is saved.
    void scannedLinesBecomeAnInvoice()
    {
        testsupport::MessageCatcher catcher;
        enterPurchaseMode(QMessageBox::Yes, catcher);
        CandyButton *label = button(QStringLiteral("lkontor"));
        QCOMPARE(label->text(), QStringLiteral("ALIŞ EKRANINA AL"));
        QCOMPARE(button(QStringLiteral("satisiptal"))->text(), QStringLiteral("ALIŞ İPTAL"));
        for (const QString name : {"menu", "beklet", "fiyatgor", "kasaac", "paraustu", "kaydet", "nakit"})
            QVERIFY2(!button(name)->isEnabled(), qPrintable(name));
        // Of the tabs 0 to 4 only the last stays usable while the mode lasts.
        for (int tab = 0; tab < 4; ++tab)
            QVERIFY(!button(QStringLiteral("satisturu1"), tab)->isEnabled());
        QVERIFY(button(QStringLiteral("satisturu1"), 4)->isEnabled());

        scan(QStringLiteral("111"));
        scan(QStringLiteral("111"));
        scan(QStringLiteral("222"));
        // Three scans give two lines: the second 111 raises the quantity of the first to 2.
        QCOMPARE(sale().lineCount(), 2);
        QCOMPARE(sale().line(1).unitPrice, Money::fromKurus(750));

        label->click();
        alisyeni &invoice = screens::get<alisyeni>();
        QVERIFY(invoice.isVisible());
        // The sale is cleared at once and the mode has ended.
        QVERIFY(sale().isEmpty());
        QCOMPARE(label->text(), QStringLiteral("ETİKET YAZDIR"));
        QVERIFY(button(QStringLiteral("kaydet"))->isEnabled());

        // The sale is already empty by now, but the lines reach the invoice only after the event
        // loop has run.
        QTRY_COMPARE(invoice.entry().grid().lineCount(), 2);
        const accounts::purchases::LineGrid &lines = invoice.entry().grid();
        QStringList quantities;
        for (int row = 0; row < 2; ++row)
            quantities << lines.cell(row, col::Barcode) + '=' + lines.cell(row, col::Quantity);
        // Sorted because the order of the rows in the grid is not part of what is checked.
        quantities.sort();
        QCOMPARE(quantities, QStringList({"111=2", "222=1"}));

        // RETURNING hands back the new key from the insert itself; 0 means that no row was made.
        const int supplier = [] {
            QSqlQuery query(connection::Db());
            query.exec("INSERT INTO toptanci (firma, borcun, aldiklarin, ödemelerin) VALUES ('ACME', 0, 0, 0) RETURNING no");
            return query.next() ? query.value(0).toInt() : 0;
        }();
        invoice.chooseSupplier(supplier, QStringLiteral("ACME"), QStringLiteral("0,00"));
        invoice.faturano->setText(QStringLiteral("A-1"));
        invoice.save();
        QCOMPARE(catcher.lastText(), accounts::purchases::kPurchaseSaved);
        // 2 × 7,50 and 1 × 4,32, their VAT taken out and put back.
        QCOMPARE(rows("SELECT barkod, adet, toplam FROM alislar ORDER BY barkod"),
                 (QList<QVariantList>{{"111", 2.0, 15.0}, {"222", 1.0, 4.32}}));
        // 15,00 + 4,32 = 19,32, the whole invoice, is added to a supplier who started at 0.
        QCOMPARE(rows("SELECT aldiklarin FROM toptanci"), (QList<QVariantList>{{19.32}}));
        // Both stock columns grow by the quantity bought, 3 + 2 = 5 and 0 + 1 = 1, and the costs
        // stay as they were.
        QCOMPARE(rows("SELECT stok, STOK2, gelis FROM urunler ORDER BY barkod"),
                 (QList<QVariantList>{{5.0, 5.0, 7.5}, {1.0, 1.0, 4.32}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM satislar"), (QList<QVariantList>{{0}}));
    }

    void handingOverAnEmptySale()
    {
        testsupport::MessageCatcher catcher;
        enterPurchaseMode(QMessageBox::Yes, catcher);
        button(QStringLiteral("lkontor"))->click();
        alisyeni &invoice = screens::get<alisyeni>();
        QVERIFY(invoice.isVisible());
        // The grid is empty before the transfer has run as well, so its count means something only
        // once this has stopped.
        QTRY_VERIFY(!invoice.alisekranaal->isActive());
        QCOMPARE(invoice.entry().grid().lineCount(), 0);
        QCOMPARE(button(QStringLiteral("lkontor"))->text(), QStringLiteral("ETİKET YAZDIR"));
    }
};

QTEST_MAIN(tst_satispurchase)
#include "tst_satispurchase.moc"
