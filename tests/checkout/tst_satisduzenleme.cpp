/*
 * Drives the stored-receipt screen and the sales list's price form against the fixture's database,
 * and checks what they show, print and write. Receipts are stored by post straight through
 * SalePosting, so no test needs the sales screen to make one. The screen loads the receipt stored
 * last, so post has to run before open. Messages and print dialogs are caught by support objects,
 * which must exist before the click that raises them. Results are read both from the widgets and
 * from the tables.
 */
#include "checkout/saleedit.h"
#include "checkout/saleposting.h"
#include "checkout/ui/frmcustomers.h"
#include "checkout/ui/satisduzenleme.h"
#include "checkoutfixture.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using checkoutfixture::addProduct;
using checkoutfixture::rows;

class tst_satisduzenleme : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Clears itself when the window is deleted, so cleanup can tell a screen that is still open
    // from one already gone.
    QPointer<satisduzenleme> m_screen;

    // Stores a two-line receipt and returns its number. The line sum is worked out here and has to
    // agree with the lines: 1000 kuruş gives 2 × 1000 + 550 = 2550, 300 gives 1150. Quantities and
    // amounts go in positive even for the Return tab; the minus signs that browsingReceipts
    // expects are put on later.
    int post(qint64 priceKurus, checkout::PaymentTab tab = checkout::PaymentTab::Cash)
    {
        checkout::PostingRequest request;
        request.lines = {checkoutfixture::saleLine("111", "ELMA", 2, priceKurus),
                         checkoutfixture::saleLine("222", "ARMUT", 1, 550)};
        request.totals.lineSum = Money::fromKurus(2 * priceKurus + 550);
        request.totals.net = request.totals.lineSum;
        request.header.paymentTab = tab;
        request.userName = QStringLiteral("AYŞE");
        request.at = QDateTime::currentDateTime();
        return checkout::SalePosting(connection::Db()).write(request).sale.receiptNumber;
    }

    // Finds the window by its type once it is shown and keeps it in m_screen for cleanup. The
    // reference is good only while the window lives.
    satisduzenleme &open()
    {
        satisduzenleme::open(screen());
        m_screen = testsupport::shownWindow<satisduzenleme>();
        return *m_screen;
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        installFakePrinter();
        // Barcodes and names match the lines post writes; the stock of 50 is the figure the
        // editing test expects to find again.
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .stock = 50}));
        QVERIFY(addProduct({.barcode = "222", .name = "ARMUT", .price1 = 5.5, .stock = 20}));
        testsupport::signInUser({10}, signin::Role::Manager, QStringLiteral("AYŞE"));
    }

    void cleanup()
    {
        if (m_screen)
            m_screen->close();
        tearDownSales();
    }

    // Opens on the receipt stored last; steps and finds by number; a number
    // that finds nothing clears the receipt and disables editing.
    void browsingReceipts()
    {
        const int first = post(1000);
        const int second = post(300);
        satisduzenleme &shown = open();
        QCOMPARE(shown.fisno->text(), QString::number(second));
        QCOMPARE(shown.toplam1->text(), QStringLiteral("11,50"));
        QCOMPARE(shown.satisekrani1->model()->rowCount(), 2);
        QCOMPARE(shown.odemesekli->text(), QStringLiteral("PEŞİN"));

        // Image1 steps back one receipt, from the second's 11,50 to the first's 2 × 10,00 + 5,50 =
        // 25,50.
        shown.Image1->click();
        QCOMPARE(shown.fisno->text(), QString::number(first));
        QCOMPARE(shown.toplam1->text(), QStringLiteral("25,50"));
        QCOMPARE(shown.satisekrani1->model()->text(0, 0), QStringLiteral("111"));

        shown.fisbul->clear();
        // The box keeps letters as typed; the search below is then made with a number that no
        // receipt here has.
        QTest::keyClicks(shown.fisbul, "9x9");
        QCOMPARE(shown.fisbul->text(), QStringLiteral("9x9"));
        shown.fisbul->setText(QStringLiteral("99"));
        shown.fisbulboton->click();
        QCOMPARE(shown.fisno->text(), QStringLiteral("99"));
        QVERIFY(shown.alanmusteri->text().isEmpty());
        QCOMPARE(shown.toplam1->text(), QStringLiteral("0,00"));
        QCOMPARE(shown.satisekrani1->model()->rowCount(), 0);
        QVERIFY(!shown.satissil->isEnabled());
        QVERIFY(!shown.yazdir->isEnabled());

        // A return shows its lines and both totals below zero, as stored.
        const int returned = post(1000, checkout::PaymentTab::Return);
        shown.fisbul->setText(QString::number(returned));
        shown.fisbulboton->click();
        QCOMPARE(shown.odemesekli->text(), QStringLiteral("İADE"));
        QCOMPARE(shown.toplam2->text(), QStringLiteral("-25,50"));
        QCOMPARE(shown.toplam1->text(), QStringLiteral("-25,50"));
        // Column 2 is the quantity and column 4 the line's amount, -2 × 10,00 = -20,00; the footer
        // adds the other line's -5,50.
        QCOMPARE(shown.satisekrani1->model()->text(0, 2), QStringLiteral("-2"));
        QCOMPARE(shown.satisekrani1->model()->text(0, 4), QStringLiteral("-20,00"));
        QCOMPARE(shown.satisekrani1->rows()->footerText(4), QStringLiteral("-25,50"));
    }

    // A reprint that reaches no printer says so; the receipt stays stored.
    void reprintThatDoesNotPrintSaysWhy()
    {
        const int number = post(1000);
        testsupport::MessageCatcher messages;
        open().yazdir->click();
        QTRY_COMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("Fiş yazdırılamadı: ")), qPrintable(messages.lastText()));
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno WHERE fisno = ?", {number}).value(0).value(0).toInt(), 1);
    }

    // A reprint goes where receipts go, with no system default printer; the
    // invoice's preview offers the same printer in a dialog titled with
    // what it prints.
    void reprintAndInvoiceGoWhereReceiptsGo()
    {
        post(1000);
        testsupport::InstalledPaperPrinter paper;
        // Two queues are installed, so landing on the receipt queue is a choice and not just the
        // one printer there is.
        paper->queues = {report::kReceiptQueue, report::kLabelQueue};
        testsupport::MessageCatcher messages;
        satisduzenleme &shown = open();
        shown.yazdir->click();
        QTRY_COMPARE(paper->printersUsed(), QStringList{report::kReceiptQueue});
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));

        shown.kaydetyazarkasa->click();
        shown.CandyButton1->click();
        QWidget *preview = testsupport::shownWindow(QStringLiteral("faturaonizleme"));
        QVERIFY(preview);
        preview->findChild<QPushButton *>(QStringLiteral("yazdir"))->click();
        QCOMPARE(paper->dialogs.size(), 1);
        QCOMPARE(paper->dialogs[0].title, QStringLiteral("FATURA"));
        QCOMPARE(paper->dialogs[0].offered, report::kReceiptQueue);
        // Jobs add up in this list: the first entry is the reprint, the second the invoice.
        QCOMPARE(paper->printersUsed(), QStringList({report::kReceiptQueue, report::kReceiptQueue}));
        preview->close();
    }

    // Editing takes the receipt off the books and puts its lines on the
    // sales screen; answering No changes nothing.
    void editingMovesTheSaleToTheSalesScreen()
    {
        const int number = post(1000);
        satisduzenleme &shown = open();
        testsupport::MessageCatcher catcher;
        catcher.queueAnswers({QMessageBox::No});
        shown.satissil->click();
        QTRY_COMPARE(catcher.messages.size(), 1);
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno WHERE fisno = ?", {number}).value(0).value(0).toInt(), 1);
        QVERIFY(sale().isEmpty());

        catcher.queueAnswers({QMessageBox::Yes});
        // Taking the receipt closes the window and may delete it, so the wait goes through a
        // QPointer. The reference shown must not be used after this click.
        QPointer<satisduzenleme> watched = &shown;
        shown.satissil->click();
        QTRY_VERIFY(!watched || !watched->isVisible());
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno").value(0).value(0).toInt(), 0);
        // The lines have moved across: 2 × 10,00 + 5,50 is 2550 kuruş, and ELMA's stock is back at
        // 50 with its sale of 2 undone.
        QCOMPARE(sale().lineCount(), 2);
        QCOMPARE(sale().totals().net, Money::fromKurus(2550));
        QCOMPARE(rows("SELECT stok FROM urunler WHERE barkod = '111'").value(0).value(0).toDouble(), 50.0);
    }

    // The sales list's price box keeps a figure of two commas as typed and
    // refuses it at save, leaving the line as it was.
    void salesListPriceIsRefusedAsTyped()
    {
        post(1000);
        // The lowest number is that of ELMA, the first line post wrote, and it is the row the form
        // updates at save.
        const qint64 no = rows("SELECT MIN(no) FROM satislar").value(0).value(0).toLongLong();
        frmcustomer_addmod form(no, {"111", "ELMA", "PEŞİN", "2", "10,00"}, nullptr);
        auto *save = form.findChild<QPushButton *>(QStringLiteral("cmdsave"));
        // In this form txtemail_addr holds the price: what is saved from it lands in
        // satislar.fiyat.
        form.txtemail_addr->clear();
        testsupport::typeText(form.txtemail_addr, QStringLiteral("12,5,3"));
        QCOMPARE(form.txtemail_addr->text(), QStringLiteral("12,5,3"));
        testsupport::MessageCatcher catcher;
        save->click();
        QCOMPARE_SAID(catcher.lastText(), QStringLiteral("Fiyat rakam olmalıdır ÖRNEK : 8,45"));
        QCOMPARE(form.txtemail_addr->text(), QStringLiteral("12,5,3"));
        QCOMPARE(rows("SELECT fiyat FROM satislar WHERE no = ?", {no}).value(0).value(0).toDouble(), 10.0);

        form.txtemail_addr->setText(QStringLiteral("12,5"));
        save->click();
        QCOMPARE(rows("SELECT fiyat FROM satislar WHERE no = ?", {no}).value(0).value(0).toDouble(), 12.5);
    }

    // Editing puts the receipt's lines on the sales screen, so it is refused while that screen has
    // a line of its own, and the receipt stays in fisno.
    void editingWaitsForTheSaleOnScreen()
    {
        post(1000);
        satisduzenleme &shown = open();
        sale().appendLine(checkoutfixture::saleLine("222", "ARMUT", 1, 550));
        testsupport::MessageCatcher catcher;
        shown.satissil->click();
        QTRY_COMPARE(catcher.lastText(), checkout::kSaleOnScreen);
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno").value(0).value(0).toInt(), 1);
    }
};

QTEST_MAIN(tst_satisduzenleme)
#include "tst_satisduzenleme.moc"
