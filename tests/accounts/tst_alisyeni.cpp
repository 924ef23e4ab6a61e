/*
 * Plays purchase invoices through their screen: codes and quantities typed into one entry box
 * become grid lines, totals are read from the labels, and a saved invoice is checked in the
 * supplier, cash, stock and invoice tables. init() opens the fixture's database, adds two products
 * and a supplier, and opens the screen. cleanup() deletes the supplier picker and the screen while
 * the database is still open. Input goes through the widgets or the keyboard registry, and the
 * resulting lines are read back through grid(). Both products cost 10 before VAT, which keeps the
 * expected totals easy to work out.
 */
#include "accounts/invoicefiles.h"
#include "accounts/purchasesave.h"
#include "accounts/suppliercard.h"
#include "accounts/ui/invoicegridmodel.h"
#include "accounts/ui/alisyeni.h"
#include "accounts/ui/stokbulara.h"
#include "accounts/ui/tedarikcibul.h"
#include "accountsfixture.h"
#include "core/controls/keyboardtargets.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/urunlistesiyeni.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/refusalsaid.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace accounts::purchases;
namespace col = accounts::purchases::column;
using accountsfixture::scalar;
using testsupport::rows;

// QObject has to stay the first base, as moc requires. The fixture is a private base, so its
// folder and database helpers are for use inside this class only.
class tst_alisyeni : public QObject, private accountsfixture::AccountsFolder {
    Q_OBJECT

private:
    // Set by init() and deleted by cleanup(). A second alisyeni::open() is expected to return this
    // same object.
    alisyeni *m_screen = nullptr;
    int m_supplier = 0;

    alisyeni &screen() { return *m_screen; }
    // A read-only view of the lines; the tests change them through the screen.
    const LineGrid &grid() { return m_screen->entry().grid(); }

    // The text lands in whatever cell is current. After an empty entry row the first call gives
    // the barcode and moves to the quantity, so the usual pair is typeAndEnter("111") and then
    // typeAndEnter("10").
    void typeAndEnter(const QString &text)
    {
        testsupport::typeText(screen().barkodokut1, text);
        QTest::keyClick(screen().barkodokut1, Qt::Key_Return);
    }

    // The lower-case "acme" must narrow the list to the one supplier ACME GIDA; Enter then takes
    // it and hides the picker. A failed check here leaves only this helper.
    void chooseSupplier()
    {
        tedarikcibul &picker = tedarikcibul::open(QStringLiteral("1"), false);
        testsupport::typeText(picker.barkodu, QStringLiteral("acme"));
        QCOMPARE(picker.ListView1->topLevelItemCount(), 1);
        QTest::keyClick(picker.barkodu, Qt::Key_Return);
        QVERIFY(!picker.isVisible());
    }

private slots:
    void init()
    {
        QVERIFY(setUpAccounts());
        // A staff user on purpose: codesThatAreNoLine() first checks what staff get and only then
        // signs a manager in.
        testsupport::signInUser({8}, signin::Role::Staff, QStringLiteral("AYŞE"));
        // The cost includes VAT: 11,80 at 18% and 10,80 at 8% are both 10,00 net. The stock of 10
        // is the starting point for the check after saving.
        QVERIFY(accountsfixture::addProduct({"111", "ELMA", 11.8, 18, 15, 10}));
        QVERIFY(accountsfixture::addProduct({"222", "ARMUT", 10.8, 8, 12, 4, "MEYVE"}));
        // The supplier starts with a balance of 50, 50 bought and nothing paid; the saving test
        // adds to these figures.
        m_supplier = accountsfixture::addSupplierRow(QStringLiteral("ACME GIDA"), 50, 50, 0);
        m_screen = alisyeni::open();
        QVERIFY(QTest::qWaitForWindowExposed(m_screen));
    }

    void cleanup()
    {
        // The picker is a shared instance, so it is deleted to give the next test a new one, and
        // before tearDownAccounts() closes the database.
        delete &screens::get<tedarikcibul>();
        delete m_screen;
        tearDownAccounts();
    }

    // Typing always goes into the cell under the entry box: a scan fills the
    // line and waits for its quantity, Enter returns to the entry row. The
    // grid's model keeps the rules of an item model as lines come and go.
    void enteringLinesByKeys()
    {
        auto *model = qobject_cast<InvoiceGridModel *>(screen().satisekrani1->model());
        QVERIFY(model);
        // The tester checks the model on its change signals, so it is attached before the first
        // line is entered and lives until the test ends.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(screen().barkodokut1->isVisible());
        typeAndEnter(QStringLiteral("111"));
        // One line plus the empty entry row under it; rowCount() counts both, lineCount() only the
        // line.
        QCOMPARE(grid().rowCount(), 2);
        QCOMPARE(grid().current(), (Cell{0, col::Quantity}));
        QCOMPARE(screen().satisekrani1->currentIndex().column(), int(col::Quantity));
        QCOMPARE(screen().barkodokut1->geometry(),
                 screen().satisekrani1->visualRect(screen().satisekrani1->currentIndex()));
        // What is typed into a quantity is kept as typed, to be mended.
        testsupport::typeText(screen().barkodokut1, QStringLiteral("2a,5,"));
        QCOMPARE(grid().cell(0, col::Quantity), QStringLiteral("2a,5,"));
        screen().barkodokut1->clear();
        testsupport::typeText(screen().barkodokut1, QStringLiteral("2,5"));
        QCOMPARE(grid().cell(0, col::Quantity), QStringLiteral("2,5"));
        QTest::keyClick(screen().barkodokut1, Qt::Key_Return);
        QCOMPARE(grid().current(), (Cell{1, col::Barcode}));
        // 2,5 pieces at 10,00 net give the subtotal 25,0000, and 18% VAT adds 4,5000.
        QCOMPARE(screen().geneltoplam->text(), QStringLiteral("29,5000"));
        QCOMPARE(screen().aratoplam->text(), QStringLiteral("25,0000"));

        // The arrows move the cell; the discount gets typed in place.
        QTest::keyClick(screen().barkodokut1, Qt::Key_Up);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(screen().barkodokut1, Qt::Key_Right);
        QCOMPARE(grid().current(), (Cell{0, col::Discount}));
        QCOMPARE(screen().barkodokut1->text(), QStringLiteral("0"));
        // The cell already holds "0", which is removed first so that "10" does not stand beside
        // it.
        QTest::keyClick(screen().barkodokut1, Qt::Key_Backspace);
        testsupport::typeText(screen().barkodokut1, QStringLiteral("10"));
        QTest::keyClick(screen().barkodokut1, Qt::Key_Return);
        // 25,0000 less 10% is 22,5000, and with 18% VAT 26,5500.
        QCOMPARE(screen().geneltoplam->text(), QStringLiteral("26,5500"));

        // F2 on a line removes it; on the entry row it does nothing.
        QTest::keyClick(screen().barkodokut1, Qt::Key_F2);
        // Enter had moved the cursor to the entry row, so this first F2 must leave the line. The
        // second follows an Up and hits it.
        QCOMPARE(grid().lineCount(), 1);
        QTest::keyClick(screen().barkodokut1, Qt::Key_Up);
        QTest::keyClick(screen().barkodokut1, Qt::Key_F2);
        QCOMPARE(grid().lineCount(), 0);
        QCOMPARE(screen().geneltoplam->text(), QStringLiteral("0,0000"));
    }

    // Leaving with lines asks first; an invoice left unsaved does not come
    // back at the next opening.
    void leavingDropsAnUnsavedInvoice()
    {
        typeAndEnter(QStringLiteral("111"));
        QCOMPARE(grid().lineCount(), 1);
        testsupport::MessageCatcher catcher;
        // One answer is queued for each question: No must keep both the screen and its line, Yes
        // must close it. The button and the Escape key go through the same question.
        catcher.queueAnswers({QMessageBox::No});
        screen().findChild<QAbstractButton *>(QStringLiteral("kapat"))->click();
        QCOMPARE(catcher.lastText(), QStringLiteral(" ALIŞ FATURANIZ İPTAL EDİLSİN Mİ  ?  "));
        QVERIFY(screen().isVisible());
        QCOMPARE(grid().lineCount(), 1);
        catcher.queueAnswers({QMessageBox::Yes});
        QTest::keyClick(screen().barkodokut1, Qt::Key_Escape);
        QVERIFY(!screen().isVisible());
        // The same object comes back, so an empty grid means that the lines were dropped, not that
        // a new screen was built.
        QCOMPARE(alisyeni::open(), m_screen);
        QCOMPARE(grid().lineCount(), 0);
        // Nothing to lose: no question.
        screen().findChild<QAbstractButton *>(QStringLiteral("kapat"))->click();
        QVERIFY(!screen().isVisible());
        // The two messages are the two questions from before; closing the empty invoice added
        // none.
        QCOMPARE(catcher.messages.size(), 2);
    }

    void codesThatAreNoLine()
    {
        testsupport::MessageCatcher catcher;
        // Refused with a message of its own; the box is emptied and the barcode cell of the entry
        // row stays blank.
        typeAndEnter(QStringLiteral("280"));
        QCOMPARE(catcher.lastText(), kScaleFlagRefusal);
        QVERIFY(screen().barkodokut1->text().isEmpty());
        QCOMPARE(grid().cell(0, col::Barcode), QString());

        // Only a manager is sent to the product editor with the code.
        typeAndEnter(QStringLiteral("999"));
        QVERIFY(!urunlistesiyeni::screen().isVisible());
        QCOMPARE(grid().lineCount(), 0);
        testsupport::signInUser({8}, signin::Role::Manager, QStringLiteral("MÜDÜR"));
        typeAndEnter(QStringLiteral("999"));
        // Waited for, since the product screen may appear after the key press has returned.
        QTRY_VERIFY(urunlistesiyeni::screen().isVisible());
        // The editor must already hold the unknown code, so that the saved product gets the
        // barcode that was scanned.
        kisiekle2 &editor = *urunlistesiyeni::screen().editor();
        QCOMPARE(editor.findChild<QLineEdit *>(QStringLiteral("barkod"))->text(), QStringLiteral("999"));
        // Once the product is saved the invoice comes back in front.
        editor.findChild<QLineEdit *>(QStringLiteral("urun"))->setText(QStringLiteral("KİRAZ"));
        editor.findChild<QLineEdit *>(QStringLiteral("satisf"))->setText(QStringLiteral("40"));
        QVERIFY(editor.save());
        QVERIFY(!urunlistesiyeni::screen().isVisible());
        QVERIFY(screen().isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), m_screen);
        // The same code that had no product before now makes a line with the name just saved.
        typeAndEnter(QStringLiteral("999"));
        QCOMPARE(grid().cell(0, col::Name), QStringLiteral("KİRAZ"));
        // This screen is shared as well and would otherwise live on into the next test with its
        // editor.
        delete &urunlistesiyeni::screen();
    }

    // The keyboard's invoice number is refused when the chosen supplier
    // already has an invoice of it.
    void theKeyboardChecksTheInvoiceNumber()
    {
        // Only the number and the supplier are filled in, as the check looks for that pair. The
        // supplier number is passed as text.
        QVERIFY(accountsfixture::run("INSERT INTO alislar (faturano, toptancikodu) VALUES ('F-9', ?)",
                                     {QString::number(m_supplier)}));
        klavye::TargetRegistry &keyboard = klavye::TargetRegistry::shared();
        // With no supplier chosen yet the number is accepted, although an invoice F-9 exists.
        QCOMPARE(keyboard.refusal(QStringLiteral("22"), QStringLiteral("F-9")), std::nullopt);
        chooseSupplier();
        QCOMPARE(screen().firmarakam->text(), QString::number(m_supplier));
        // The blanks around the number do not hide the match, and deliver() below drops them too:
        // " F-10 " arrives as "F-10".
        QCOMPARE(keyboard.refusal(QStringLiteral("22"), QStringLiteral(" F-9 ")), std::optional<QString>(kInvoiceNumberUsed));
        QVERIFY(keyboard.deliver(QStringLiteral("22"), QStringLiteral(" F-10 ")));
        QCOMPARE(screen().faturano->text(), QStringLiteral("F-10"));
        QVERIFY(keyboard.deliver(QStringLiteral("23"), QStringLiteral("12,5")));
        QCOMPARE(screen().odenen->text(), QStringLiteral("12,5"));
    }

    // A whole purchase on the screen: supplier, lines, payment, save.
    void savingFromTheScreen()
    {
        testsupport::MessageCatcher catcher;
        // Invoked by name, so the button needs a click slot but no particular class. The refusals
        // come in order: no lines, then no supplier, then the paid amount.
        QMetaObject::invokeMethod(screen().findChild<QWidget *>(QStringLiteral("kaydet")), "click");
        QCOMPARE(catcher.lastText(), kNoLines);

        typeAndEnter(QStringLiteral("111"));
        typeAndEnter(QStringLiteral("10"));
        QMetaObject::invokeMethod(screen().findChild<QWidget *>(QStringLiteral("kaydet")), "click");
        QCOMPARE(catcher.lastText(), kNoSupplier);
        // The missing supplier opens the picker by itself. Enter without a search text takes the
        // only supplier there is.
        QTRY_VERIFY(screens::get<tedarikcibul>().isVisible());
        QTest::keyClick(screens::get<tedarikcibul>().barkodu, Qt::Key_Return);
        QCOMPARE(screen().toptancisec->text(), QStringLiteral("ACME GIDA"));
        QCOMPARE(screen().eskiborcun->text(), QStringLiteral("50,00"));

        screen().faturano->setText(QStringLiteral("F-1"));
        // A paid amount past what a figure holds stays as typed and is refused.
        screen().odenen->clear();
        testsupport::typeText(screen().odenen, QStringLiteral("12345678901234567890"));
        QCOMPARE(screen().odenen->text(), QStringLiteral("12345678901234567890"));
        QMetaObject::invokeMethod(screen().findChild<QWidget *>(QStringLiteral("kaydet")), "click");
        QCOMPARE_SAID(catcher.lastText(), accounts::suppliers::kPaymentNotAmount);
        // The refusal must come before anything is written.
        QCOMPARE(scalar("SELECT COUNT(*) FROM alislar").toInt(), 0);
        // This button fills in the whole total: 10 pieces at 11,80 are 118,00.
        QMetaObject::invokeMethod(screen().findChild<QWidget *>(QStringLiteral("tumunuode")), "click");
        QCOMPARE(screen().odenen->text(), QStringLiteral("118,00"));
        // Messages are counted from here, so that the question and the confirmation can be checked
        // by position whatever came before.
        const int before = catcher.messages.size();
        QMetaObject::invokeMethod(screen().findChild<QWidget *>(QStringLiteral("kaydet")), "click");
        QCOMPARE(catcher.messages.size(), before + 2);
        QCOMPARE(catcher.messages[before].text, kSaveQuestion);
        QCOMPARE(catcher.messages[before].detail, QStringLiteral("TOPLAM: 118,00 TL\nÖDENEN: 118,00 TL"));
        QCOMPARE(catcher.messages[before + 1].text, kPurchaseSaved);
        // Bought goes from 50 to 168 and paid from 0 to 118. The purchase was paid in full, so the
        // balance stays at 50.
        QCOMPARE(rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci"), (QList<QVariantList>{{50.0, 168.0, 118.0}}));
        // The payment leaves the cash book as 118 going out under the invoice number, and the
        // stock rises from 10 to 20.
        QCOMPARE(rows("SELECT cıkan, fisno FROM kasa"), (QList<QVariantList>{{118.0, "F-1"}}));
        QCOMPARE(scalar("SELECT stok FROM urunler WHERE barkod = '111'").toDouble(), 20.0);
        // The screen starts a new invoice.
        QCOMPARE(grid().lineCount(), 0);
        QCOMPARE(screen().toptancisec->text(), kNoSupplierCaption);
        QCOMPARE(screen().firmarakam->text(), QStringLiteral("0"));
        QVERIFY(screen().faturano->text().isEmpty());

        // The same number for the same supplier is refused.
        chooseSupplier();
        typeAndEnter(QStringLiteral("222"));
        typeAndEnter(QStringLiteral("1"));
        screen().faturano->setText(QStringLiteral("F-1"));
        QMetaObject::invokeMethod(screen().findChild<QWidget *>(QStringLiteral("kaydet")), "click");
        QCOMPARE(catcher.lastText(), kInvoiceNumberUsed);
        // A refused save keeps the line on the screen, so the user can correct the number, and the
        // table still has only the first invoice.
        QCOMPARE(grid().lineCount(), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM alislar").toInt(), 1);
    }

    void modesAndBasis()
    {
        QVERIFY(screen().odenen->isVisible());
        // A return has no payment box; going back to a purchase must show it again.
        screen().stokyenile->setCurrentIndex(int(Mode::Return));
        QVERIFY(!screen().odenen->isVisible());
        screen().stokyenile->setCurrentIndex(int(Mode::Purchase));
        QVERIFY(screen().odenen->isVisible());

        typeAndEnter(QStringLiteral("111"));
        // The grid shows the net price: 11,80 divided by 1,18.
        QCOMPARE(grid().cell(0, col::Price), QStringLiteral("10,0000"));
        typeAndEnter(QStringLiteral("1"));
        screen().faturaaltiiskonto->setCurrentText(QStringLiteral("10"));
        // 10% of the net 10,0000 is 1,0000. The grand total is expected to read 10,0000 plus
        // 1,8000 VAT.
        QCOMPARE(screen().faturaltiiskonto->text(), QStringLiteral("1,0000"));
        QCOMPARE(screen().geneltoplam->text(), QStringLiteral("11,8000"));
        testsupport::MessageCatcher catcher;
        // A percentage out of range is answered with a message and the box falls back to "0", not
        // to the 10 chosen before.
        screen().faturaaltiiskonto->setCurrentText(QStringLiteral("150"));
        QCOMPARE(catcher.lastText(), kRangeRefusal);
        QCOMPARE(screen().faturaaltiiskonto->currentText(), QStringLiteral("0"));

        // Including VAT: no bottom discount, no VAT; the prices stay.
        screen().faturatipi->setCurrentIndex(int(PriceBasis::IncludesVat));
        QVERIFY(!screen().faturaaltiiskonto->isEnabled());
        QCOMPARE(screen().kdvtutari->text(), QStringLiteral("0,0000"));
        // The 10,0000 now counts as the whole price, so the total is 10,0000 where it was 11,8000.
        QCOMPARE(screen().geneltoplam->text(), QStringLiteral("10,0000"));
    }

    // Ticked products become lines of their own, without their figures yet.
    void theBulkPickerAppendsTickedProducts()
    {
        typeAndEnter(QStringLiteral("111"));
        typeAndEnter(QStringLiteral("2"));
        // The picker works directly on the screen's entry, so it has to be gone before the screen
        // is deleted; being a local object, it is.
        stokbulara picker(screen().entry());
        grid::GridModel *model = picker.ListView1->model();
        QTRY_COMPARE(model->rowCount(), 2);
        picker.chkSelectAllItems->setChecked(true);
        QVERIFY(model->isTicked(0) && model->isTicked(1));
        // A filter shows its rows unticked.
        picker.marka_txt->setText(QStringLiteral("elma"));
        QCOMPARE(picker.ListView1->rows()->shownRows().size(), size_t(1));
        QVERIFY(!model->isTicked(0));
        QVERIFY(!picker.chkSelectAllItems->isChecked());
        model->setTicked(0, true);
        picker.marka_txt->clear();
        // Both rows are ticked again because a change of the filter clears the ticks.
        model->setTicked(0, true);
        model->setTicked(1, true);
        // The second product disappears between ticking and transfer, so only ELMA can be added:
        // one old line and one new one make two.
        QVERIFY(accountsfixture::run("DELETE FROM urunler WHERE barkod = '222'"));
        picker.transfer();
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(grid().lineCount(), 2);
        QCOMPARE(grid().cell(1, col::Name), QStringLiteral("ELMA"));
        QCOMPARE(grid().cell(1, col::Quantity), QString());
        QCOMPARE(grid().current(), (Cell{2, col::Barcode}));
        // Still 2 x 11,80 from the first line; the added line has no quantity and adds nothing.
        QCOMPARE(screen().entry().totals().grand.text(), QStringLiteral("23,6000"));
    }

    void importingASheet()
    {
        // Beside the program folder: nothing a user writes lands in it.
        const QString path = QDir::cleanPath(folder().filePath(QStringLiteral("../fatura.xlsx")));
        spreadsheet::Table table;
        table.header = {QStringLiteral("BARKOD"), QStringLiteral("ADET")};
        // A good row, an unregistered code, a quantity that is no number, a row without a code,
        // and a good row after that.
        table.rows = {{QStringLiteral("111"), 3}, {QStringLiteral("999"), 1}, {QStringLiteral("222"), QStringLiteral("çok")},
                      {QVariant(), 5}, {QStringLiteral("111"), 1}};
        const spreadsheet::WriteResult written = spreadsheet::writeTable(path, table);
        QVERIFY2(written.ok, qPrintable(written.error));
        testsupport::MessageCatcher catcher;
        screen().importSheetFile(written.path);
        QTRY_COMPARE(catcher.messages.size(), 2);  // the heading row reads as a code, then "999"
        QCOMPARE(catcher.lastText(), QStringLiteral("999") + kNotRegistered);
        QCOMPARE(grid().lineCount(), 2);
        QCOMPARE(grid().cell(0, col::Quantity), QStringLiteral("3"));
        QCOMPARE(grid().cell(1, col::Quantity), QStringLiteral("1"));
        QCOMPARE(screen().geneltoplam->text(), QStringLiteral("46,2000"));
        QVERIFY(screen().printoutText().contains(QStringLiteral("ELMA   \t3 X 10,0000 = 30,0000\r\n")));
    }

    void cancellingEmptiesTheInvoice()
    {
        chooseSupplier();
        typeAndEnter(QStringLiteral("111"));
        testsupport::MessageCatcher catcher;
        catcher.queueAnswers({QMessageBox::No});
        QMetaObject::invokeMethod(screen().findChild<QWidget *>(QStringLiteral("iptalet")), "click");
        QCOMPARE(grid().lineCount(), 1);
        // No answer is queued for this second question and the invoice is emptied, so the catcher
        // accepts a question by default. savingFromTheScreen() relies on that too.
        QMetaObject::invokeMethod(screen().findChild<QWidget *>(QStringLiteral("iptalet")), "click");
        QCOMPARE(grid().lineCount(), 0);
        QCOMPARE(screen().toptancisec->text(), kNoSupplierCaption);
    }

    // Lines handed over by another screen arrive after the hand-over delay.
    void incomingLines()
    {
        screen().takeIncomingLines({{"111", "ELMA", "2", "11,80"}, {"999", "YOK", "1", "1"}});
        // The timer is running, so the lines have not been taken yet and the count has to be
        // waited for.
        QVERIFY(screen().alisekranaal->isActive());
        // Code 999 is not in the product table and is left out, which leaves one line of 2 x
        // 11,80.
        QTRY_COMPARE(grid().lineCount(), 1);
        QCOMPARE(grid().cell(0, col::Quantity), QStringLiteral("2"));
        QCOMPARE(screen().geneltoplam->text(), QStringLiteral("23,6000"));
    }
};

QTEST_MAIN(tst_alisyeni)
#include "tst_alisyeni.moc"
