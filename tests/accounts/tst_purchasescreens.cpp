/*
 * Drives the purchase and order screens as a user would, with clicks, keys and cell choices, and
 * checks both what they show and what they store. One long test follows an invoice from the
 * supplier statement through the report and its reversal to the invoice screen and a second save,
 * comparing bookRows() before and after. Others correct statement movements, enter and cancel an
 * order, and filter the product picker. Much of the filling and closing finishes in the event
 * loop, so such results are awaited with the QTRY macros. MessageCatcher stands in for the person
 * who answers the message boxes.
 */
#include "accounts/purchasesave.h"
#include "accounts/suppliers.h"
#include "accounts/ui/alisraporu.h"
#include "books/statement.h"
#include "accounts/ui/alisyeni.h"
#include "accounts/ui/siparistakip.h"
#include "accounts/ui/siparisurunbul.h"
#include "accounts/ui/toptanciduzenle2.h"
#include "accountsfixture.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "products/productrecord.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QWindow>
#include <QtTest>

using namespace accounts;
using accountsfixture::scalar;
using testsupport::click;
using testsupport::rows;

namespace {

// Finds the first row whose text in the column begins with start, or -1 if none does. QTableWidget
// returns a null item for a cell that was never filled, hence the test before the text is read.
int rowOf(const QTableWidget *grid, int column, const QString &start)
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        if (grid->item(row, column) && grid->item(row, column)->text().startsWith(start))
            return row;
    }
    return -1;
}

// Saves an invoice of ELMA × 3 and ARMUT × 7 for the supplier, paying 100.
bool saveInvoice(int supplier)
{
    QSqlDatabase database = connection::Db();
    purchases::InvoiceEntry entry([database](const QString &code) { return products::findByBarcode(database, code); });
    entry.appendProduct("111");
    entry.appendProduct("222");
    entry.grid().setCell(0, purchases::column::Quantity, "3");
    entry.grid().setCell(1, purchases::column::Quantity, "7");
    entry.recalculate();
    // Dated today because the report is expected to open on the current date.
    const purchases::InvoiceHeader header{purchases::Mode::Purchase, purchases::Payment::Cash, QString::number(supplier),
                                          "ACME", "F-1", QDate::currentDate(), "100"};
    const purchases::Check check = purchases::checkInvoice(entry, header, QDateTime::currentDateTime());
    // Written with its namespace, since the unqualified name would mean this helper, which takes a
    // supplier number.
    return check.ready() && purchases::saveInvoice(database, check.invoice, "AYŞE", QDateTime::currentDateTime()).ok();
}

// What the money and stock books hold for the supplier and the two products.
enum BookFigure { Stock111, Stock222, Bought, Paid, Balance, LedgerBought, LedgerPaid, CashBook, Journal, Lines };

// Takes a snapshot that can be compared before and after. The stock, kasa, kasadefteri and alislar
// figures cover the whole database and not just this supplier, which works because each test
// starts from new tables.
QVariantList bookRows(int supplier)
{
    // Brings each amount to whole kuruş through Money, so that sums the database makes of binary
    // fractions compare equal.
    const auto sum = [](const QString &sql, const QVariantList &values = {}) {
        return Money::fromStored(scalar(sql, values).toDouble()).toDouble();
    };
    // The ledger keeps the supplier number as text in firmano, while toptanci is looked up by the
    // number itself.
    const QString code = QString::number(supplier);
    return {scalar("SELECT stok FROM urunler WHERE barkod = '111'").toDouble(),
            scalar("SELECT stok FROM urunler WHERE barkod = '222'").toDouble(),
            sum("SELECT aldiklarin FROM toptanci WHERE no = ?", {supplier}),
            sum("SELECT ödemelerin FROM toptanci WHERE no = ?", {supplier}),
            sum("SELECT borcun FROM toptanci WHERE no = ?", {supplier}),
            sum("SELECT COALESCE(SUM(aldiklarin), 0) FROM toptanciislemleri WHERE firmano = ?", {code}),
            sum("SELECT COALESCE(SUM(odemelerin), 0) FROM toptanciislemleri WHERE firmano = ?", {code}),
            sum("SELECT COALESCE(SUM(farkbakiye), 0) FROM kasa"),
            sum("SELECT COALESCE(SUM(farkbakiye), 0) FROM kasadefteri"),
            scalar("SELECT COUNT(*) FROM alislar").toDouble()};
}

}  // namespace

class tst_purchasescreens : public QObject, private accountsfixture::AccountsFolder {
    Q_OBJECT

private slots:
    // Signs in a manager because correcting a movement is refused to others; the test that needs a
    // cashier signs in again. ELMA starts with a stock of 10 and ARMUT with 4.
    void init()
    {
        QVERIFY(setUpAccounts());
        testsupport::signInUser({8}, signin::Role::Manager, QStringLiteral("MÜDÜR"));
        QVERIFY(accountsfixture::addProduct({"111", "ELMA", 11.8, 18, 15, 10}));
        QVERIFY(accountsfixture::addProduct({"222", "ARMUT", 10.8, 8, 12, 4, "MEYVE"}));
    }

    void cleanup()
    {
        // The windows go first, while the database they read from is still there. Screens outlive
        // the test that opened them, so without this the next test would meet their old contents.
        testsupport::deleteWindows();
        tearDownAccounts();
    }

    // From the statement to the purchase report, its preview, the reversal
    // and the invoice screen loaded with the lines, which takes keys and
    // saves: the books then hold what they held before the first save plus
    // the new invoice, whose payment is the one kept from the old.
    void fromTheStatementToTheReloadedInvoice()
    {
        const int no = accountsfixture::addSupplierRow("ACME");
        // Taken before the first save: the closing comparison counts from here, which shows that
        // the reversal left no trace in any of these figures.
        const QVariantList before = bookRows(no);
        QVERIFY(saveInvoice(no));
        QVERIFY(scalar("SELECT stok FROM urunler WHERE barkod = '222'").toDouble() == 11.0);
        toptanciduzenle2 &card = toptanciduzenle2::openFor(no);
        card.XTab1->setCurrentIndex(2);
        // A single row, as the purchase and the payment made with it share one ledger row.
        QTRY_COMPARE(card.satisekrani1->rowCount(), 1);
        QCOMPARE(card.devreden->text(), QStringLiteral("0,00"));
        const int invoiceRow = rowOf(card.satisekrani1, 5, "Ürün alındı A.F.");
        QVERIFY(invoiceRow >= 0);
        // Column 7 shows the payment of the row, here the 100 paid with the invoice.
        QCOMPARE(card.satisekrani1->item(invoiceRow, 7)->text(), QStringLiteral("100,00"));

        // openInvoice() takes the highlighted row, so the row has to be made current first.
        card.satisekrani1->setCurrentCell(invoiceRow, 2);
        // The card closes itself when it opens the invoice. The QPointer turns null once the card
        // is deleted, and after that the card reference must not be used.
        QPointer<toptanciduzenle2> closing(&card);
        card.openInvoice();
        QTRY_VERIFY(!closing);
        // The report comes up as a modal window and openInvoice() gives no pointer to it, so it is
        // picked up as the active modal widget. The cast gives null if some other dialog is in
        // front.
        alisraporu *report = qobject_cast<alisraporu *>(QApplication::activeModalWidget());
        QVERIFY(report);
        QVERIFY(report->alisframe->isVisible());
        QVERIFY(report->vkCommand4->isVisible());
        QCOMPARE(report->Tarih2->date(), QDate::currentDate());
        // The grid has one row more than the two lines of the invoice.
        QTRY_COMPARE(report->satisekrani1->rowCount(), 3);
        QCOMPARE(report->faturano->text(), QStringLiteral("F-1"));
        QCOMPARE(report->alanmusteri->text(), QStringLiteral("ACME"));
        QTRY_COMPARE(report->ListView1->rows()->rowCount(), 2);
        // Called directly so that the label is up to date when it is read. The 10 pieces are 3
        // ELMA and 7 ARMUT.
        report->computeTotals();
        QCOMPARE(report->toplamstok->text(), QStringLiteral(" Toplam 2 işlemde 10 Adet ürün alındı "));

        // Has to exist before the reversal asks its question, as a real message box would wait for
        // a person. No answer is queued, and the rows gone below show that the reversal went
        // ahead.
        testsupport::MessageCatcher catcher;
        QPointer<alisraporu> reportAlive(report);
        report->reverseAndEdit();
        QCOMPARE(catcher.messages.value(0).text, purchases::kReverseQuestion);
        QCOMPARE(scalar("SELECT COUNT(*) FROM alislar").toInt(), 0);
        // 4 + 7 bought - 7 taken back = 4.
        QCOMPARE(scalar("SELECT stok FROM urunler WHERE barkod = '222'").toDouble(), 4.0);
        // Gets the screen the reversal has opened, not a new one, which is why it is already
        // visible and being filled.
        alisyeni &invoice = screens::get<alisyeni>();
        QVERIFY(invoice.isVisible());
        // lineCount() leaves out the empty entry row, unlike the rowCount() of the table widgets.
        QTRY_COMPARE(invoice.entry().grid().lineCount(), 2);
        QCOMPARE(invoice.firmarakam->text(), QString::number(no));
        QCOMPARE(invoice.toptancisec->text(), QStringLiteral("ACME"));
        QCOMPARE(invoice.faturano->text(), QStringLiteral("F-1"));
        QCOMPARE(invoice.stokyenile->currentIndex(), int(purchases::Mode::Purchase));

        // No window is left modal behind the invoice screen.
        QCOMPARE(QGuiApplication::modalWindow(), nullptr);
        // The keys are sent to the window and not to a widget, so they reach whatever has the
        // focus, as real ones would. A modal window left open would swallow them, and so the focus
        // on the barcode field is awaited first.
        QWindow *window = invoice.windowHandle();
        QTRY_VERIFY(invoice.barkodokut1->hasFocus());
        for (const char key : {'1', '1', '1'})
            QTest::keyClick(window, key);
        // Enter after a barcode adds the product as a new line; the 2 and Enter that follow give
        // that line its quantity.
        QTest::keyClick(window, Qt::Key_Return);
        QTest::keyClick(window, '2');
        QTest::keyClick(window, Qt::Key_Return);
        QCOMPARE(invoice.entry().grid().lineCount(), 3);
        // Read off the screen before saving, so the books are compared with the total the user
        // saw. The click below may clear it.
        const Money total = purchases::Figure::parse(invoice.geneltoplam->text())->toMoney();
        // Answers the question asked before saving. The answer has to be queued first, since the
        // click returns only when the save is over.
        catcher.queueAnswers({QMessageBox::Yes});
        click(&invoice, "kaydet");
        QCOMPARE(catcher.lastText(), purchases::kPurchaseSaved);
        QVERIFY(invoice.isVisible());
        QVariantList expected = before;
        // The 100,00 paid with the first invoice. Nobody types it again, so the screen must have
        // carried it over from the reversed one.
        const Money paid = Money::fromKurus(10000);
        // Stock of 111 grows by 3 + 2 = 5 and that of 222 by 7, on 3 lines. The changes count from
        // before the first save: if the reversal had missed the old payment, the cash book would
        // stand at -200 instead of -100.
        for (const auto &[index, change] : QList<QPair<int, double>>{{Stock111, 5},
                                                                      {Stock222, 7},
                                                                      {Bought, total.toDouble()},
                                                                      {Paid, paid.toDouble()},
                                                                      {Balance, (total - paid).toDouble()},
                                                                      {LedgerBought, total.toDouble()},
                                                                      {LedgerPaid, paid.toDouble()},
                                                                      {CashBook, -paid.toDouble()},
                                                                      {Journal, -paid.toDouble()},
                                                                      {Lines, 3}})
            expected[index] = expected[index].toDouble() + change;
        QCOMPARE(bookRows(no), expected);

        // The report that led here is deleted along with the closing of the invoice screen, which
        // happens in the event loop and so is awaited.
        click(&invoice, "kapat");
        QTRY_VERIFY(!reportAlive);
    }

    void correctingAMovementOnTheStatement()
    {
        const int no = accountsfixture::addSupplierRow("ACME");
        // Written straight into the ledger, without touching the supplier's row, so the balance
        // expected below comes from the movements alone.
        QVERIFY(accountsfixture::run("INSERT INTO toptanciislemleri (tarih, firmano, islem, aldiklarin, odemelerin)"
                                     " VALUES (?, ?, 'POS KASA ACME ÖDEME  0', 0, 25)",
                                     {db::toDb(QDateTime::currentDateTime()), QString::number(no)}));
        toptanciduzenle2 &card = toptanciduzenle2::openFor(no);
        card.XTab1->setCurrentIndex(2);
        QTRY_COMPARE(card.satisekrani1->rowCount(), 1);
        // Choosing the cell opens the edit frame and loads the amount of the row, which
        // saveMovement() then replaces.
        card.chooseStatementCell(0, 7);
        QVERIFY(card.islemframe->isVisible());
        QCOMPARE(card.tutar->text(), QStringLiteral("25,00"));
        card.tutar->setText(QStringLiteral("30"));
        card.saveMovement();
        QVERIFY(!card.islemframe->isVisible());
        QCOMPARE(card.satisekrani1->item(0, 7)->text(), QStringLiteral("30,00"));
        // Nothing bought and 30 paid leaves the supplier owing 30, hence the minus.
        QCOMPARE(card.ilkborcu1->text(), QStringLiteral("-30,00"));
        // A correction leaves one row in this table as a record of it.
        QCOMPARE(scalar("SELECT COUNT(*) FROM suphelisatislar").toInt(), 1);

        // A cashier is told no, and nothing changes.
        testsupport::signInUser({}, signin::Role::Staff, QStringLiteral("AYŞE"));
        // A cashier can still pick the cell and type; the refusal comes at saveMovement(), before
        // the stored 30 is changed.
        card.chooseStatementCell(0, 7);
        card.tutar->setText(QStringLiteral("1"));
        testsupport::MessageCatcher catcher;
        card.saveMovement();
        QCOMPARE(catcher.lastText(), books::statement::kManagerOnly);
        QCOMPARE(scalar("SELECT odemelerin FROM toptanciislemleri").toDouble(), 30.0);

    }

    // The edit frame is the highlighted row's: it follows the highlight,
    // hides on a row it cannot correct, and keeps its row and typed amount
    // when the card fills its statement again.
    void theEditFrameIsTheHighlightedRows()
    {
        const int no = accountsfixture::addSupplierRow("ACME");
        const QDateTime now = QDateTime::currentDateTime();
        // Each pair is the amount bought and the amount paid. The three texts stand for a purchase
        // and a payment that can be corrected, and a SENET payment that cannot.
        const QList<QPair<QString, QPair<double, double>>> movements{{"Ürün alındı-0", {100, 0}},
                                                                     {"KASA ACME ÖDEME  0", {0, 40}},
                                                                     {"SENET ÖDEME  0", {0, 10}}};
        // The times lie 10, 9 and 8 seconds back, so the rows have one fixed order on the card and
        // in the query at the end.
        for (int i = 0; i < movements.size(); ++i)
            QVERIFY(accountsfixture::run("INSERT INTO toptanciislemleri (tarih, firmano, islem, aldiklarin, odemelerin)"
                                         " VALUES (?, ?, ?, ?, ?)",
                                         {db::toDb(now.addSecs(i - 10)), QString::number(no), movements[i].first,
                                          movements[i].second.first, movements[i].second.second}));
        toptanciduzenle2 &card = toptanciduzenle2::openFor(no);
        card.XTab1->setCurrentIndex(2);
        QTRY_COMPARE(card.satisekrani1->rowCount(), 3);
        // After filling, the highlight stands on the last row, so the tap on row 0 below is a real
        // move.
        QCOMPARE(card.satisekrani1->currentRow(), 2);
        // Clicks the middle of the amount cell on the viewport, where the table takes its mouse
        // events, so that the highlight changes by the widget's own handling and not by a call
        // from the test.
        const auto tap = [&card](int row) {
            QTableWidgetItem *cell = card.satisekrani1->item(row, 7);
            QTest::mouseClick(card.satisekrani1->viewport(), Qt::LeftButton, {},
                              card.satisekrani1->visualItemRect(cell).center());
        };
        // Column 1 holds the id of the movement. Comparing it with the id in the frame shows that
        // a save would go to the highlighted row.
        const auto shownRow = [&card] {
            return card.satisekrani1->item(card.satisekrani1->currentRow(), 1)->text();
        };

        tap(0);
        QCOMPARE(card.satisekrani1->currentRow(), 0);
        QVERIFY(card.islemframe->isVisible());
        QCOMPARE(card.tutar->text(), QStringLiteral("100,00"));
        QCOMPARE(card.id->text(), shownRow());
        // Moving by keyboard has to reload the frame just as a click does, or the next save would
        // go to the row left behind.
        QTest::keyClick(card.satisekrani1, Qt::Key_Down);
        QCOMPARE(card.islembilgi->text(), QStringLiteral("KASA ACME ÖDEME  0"));
        QCOMPARE(card.tutar->text(), QStringLiteral("40,00"));
        QCOMPARE(card.id->text(), shownRow());
        QTest::keyClick(card.satisekrani1, Qt::Key_Down);
        QVERIFY(!card.islemframe->isVisible());

        tap(1);
        card.tutar->setText(QStringLiteral("45"));
        // Fills the statement again while 45 is typed but not saved. The highlight must stay on
        // row 1 rather than return to the last row, and the stored 40 must not replace the typed
        // 45.
        card.FillStatement();
        QCOMPARE(card.satisekrani1->currentRow(), 1);
        QCOMPARE(card.tutar->text(), QStringLiteral("45"));
        click(card.islemframe, QStringLiteral("Command9"));
        // Only the tapped payment goes from 40 to 45; its neighbours show that the frame wrote to
        // the right row.
        QCOMPARE(rows("SELECT aldiklarin, odemelerin FROM toptanciislemleri ORDER BY tarih"),
                 (QList<QVariantList>{{100.0, 0.0}, {0.0, 45.0}, {0.0, 10.0}}));
    }

    void theReportsWayIn()
    {
        // Opened as a list and not from one invoice, so the invoice frame and vkCommand4 stay
        // hidden, while the way in from the statement shows both.
        alisraporu &report = alisraporu::openList();
        QVERIFY(!report.alisframe->isVisible());
        QVERIFY(!report.vkCommand4->isVisible());
        QCOMPARE(report.satisiyapan->count(), 0);  // no suppliers yet
        // The prints wait for the whole list.
        QTRY_VERIFY(report.findChild<QPushButton *>(QStringLiteral("vkCommand2"))->isEnabled());
        testsupport::MessageCatcher catcher;
        // With nothing in the list the button answers with a message instead of printing.
        click(&report, QStringLiteral("vkCommand2"));
        QCOMPARE(catcher.lastText(), purchases::kEmptyListNotPrinted);
        QCOMPARE(report.toplammaliyet->text(), QStringLiteral(" Toplam  0   T.L. alış yaptınız"));
    }

    // An order typed, totalled and saved, then found in the list and
    // cancelled.
    void enteringAndSavingAnOrder()
    {
        siparistakip &orders = siparistakip::open();
        orders.XTab1->setCurrentIndex(siparistakip::EntryTab);
        testsupport::MessageCatcher catcher;
        // Saving with no lines is refused with a message, and the entry stays open for the codes
        // typed next.
        click(&orders, QStringLiteral("kaydet"));
        QCOMPARE(catcher.lastText(), accounts::orders::kNoLines);

        testsupport::typeText(orders.barkodokut1, QStringLiteral("999"));
        QTest::keyClick(orders.barkodokut1, Qt::Key_Return);
        QCOMPARE(catcher.lastText(), accounts::orders::kUnknownProduct);
        testsupport::typeText(orders.barkodokut1, QStringLiteral("111"));
        QTest::keyClick(orders.barkodokut1, Qt::Key_Return);
        // One order line and the empty row for the next product. The cursor goes to the quantity,
        // so from here the barcode field types into that cell.
        QCOMPARE(orders.satisekrani1->rowCount(), 2);
        QCOMPARE(orders.satisekrani1->currentColumn(), int(siparistakip::QuantityColumn));
        // What is typed goes into the cell key by key and is not checked there, so a half-typed
        // figure is not lost.
        testsupport::typeText(orders.barkodokut1, QStringLiteral("2x,5,"));  // kept as typed, to be mended
        QCOMPARE(orders.satisekrani1->item(0, siparistakip::QuantityColumn)->text(), QStringLiteral("2x,5,"));
        orders.barkodokut1->clear();
        testsupport::typeText(orders.barkodokut1, QStringLiteral("2,5"));
        QCOMPARE(orders.satisekrani1->item(0, siparistakip::QuantityColumn)->text(), QStringLiteral("2,5"));
        QTest::keyClick(orders.barkodokut1, Qt::Key_Return);
        // 2,5 × 11,80 = 29,50. This label shows the money total, and toplamkoli shows the
        // quantities.
        QCOMPARE(orders.toplamagirlik->text(), QStringLiteral("29,50"));
        QCOMPARE(orders.toplamkoli->text(), QStringLiteral("2,5"));

        // The picker's "all" puts every listed product below.
        siparisurunbul &picker = siparisurunbul::open();
        picker.TDBGrid1->setFilterText(1, QStringLiteral("ARM"));
        // Adds what the filter leaves in the list, here ARMUT alone, so the order has two lines
        // and its entry row.
        picker.addAll();
        QCOMPARE(orders.satisekrani1->rowCount(), 3);
        QCOMPARE(orders.satisekrani1->item(1, siparistakip::NameColumn)->text(), QStringLiteral("ARMUT"));
        // The save stops at the empty quantity of ARMUT, and the answer queued here closes that
        // message.
        catcher.queueAnswers({QMessageBox::Ok});
        click(&orders, QStringLiteral("kaydet"));
        QCOMPARE(catcher.lastText(), accounts::orders::kEmptyField);  // ARMUT has no quantity
        // Goes back to the cell that was refused. No Enter follows the 4, so the save has to count
        // a figure that was never confirmed.
        orders.setCurrentCell(1, siparistakip::QuantityColumn);
        testsupport::typeText(orders.barkodokut1, QStringLiteral("4"));

        catcher.queueAnswers({QMessageBox::Yes});
        click(&orders, QStringLiteral("kaydet"));
        QCOMPARE(catcher.lastText(), accounts::orders::kSaved);
        // Saved with the totals of the lines, the quantity typed without Enter included.
        QCOMPARE(rows("SELECT musteriadi, musterino, durumu, toplammiktar, toplamkoli FROM siparisgenel"),
                 (QList<QVariantList>{{accounts::orders::kNoSupplierChosen, "0", "AKTİF", 72.7, 6.5}}));
        // A saved order leads to the list, with the entry set back to its state without a
        // supplier.
        QCOMPARE(orders.XTab1->currentIndex(), int(siparistakip::ListTab));
        QCOMPARE(orders.toptancisec->text(), accounts::orders::kNoSupplierAfterReset);
        QCOMPARE(orders.TDBGrid1->rows()->rowCount(), 1);

        // LoadOrderLines() and cancelOrder() work on the highlighted order, so one has to be
        // current first.
        orders.TDBGrid1->setCurrentRow(0);
        orders.LoadOrderLines();
        QCOMPARE(orders.XTab1->currentIndex(), int(siparistakip::DetailTab));
        QCOMPARE(orders.TDBGrid2->rows()->rowCount(), 2);
        orders.cancelOrder();
        QCOMPARE(catcher.lastText(), accounts::orders::kOrderCancelled);
        QCOMPARE(orders.TDBGrid1->rows()->rowCount(), 0);  // the list shows the active ones
        // The first choice of durum lists the cancelled order too, which shows that cancelling
        // marks an order and does not delete it.
        orders.durum->setCurrentIndex(0);
        QCOMPARE(orders.TDBGrid1->rows()->rowCount(), 1);
    }

    // A supplier chosen from the picker's list brings its own products only;
    // a typed text brings every supplier's whose name holds it.
    void thePickersSupplierChoiceMatchesWhole()
    {
        // One supplier's name begins with the whole of the other's, so a choice matched by part of
        // the name would bring both products.
        QVERIFY(accountsfixture::run("UPDATE urunler SET tedarikci = 'ACME' WHERE barkod = '111'"));
        QVERIFY(accountsfixture::run("UPDATE urunler SET tedarikci = 'ACME GIDA' WHERE barkod = '222'"));
        siparisurunbul &picker = siparisurunbul::open();
        const auto choose = [&picker](const QString &supplier) {
            const int index = picker.grubu->findText(supplier);
            QVERIFY(index >= 0);
            picker.grubu->setCurrentIndex(index);
            // setCurrentIndex() does not send activated, which Qt keeps for a choice made by the
            // user, so it is sent by hand.
            emit picker.grubu->activated(index);
        };
        choose("ACME");
        QCOMPARE(picker.TDBGrid1->rows()->rowCount(), 1);
        // sourceRow() turns the row of the filtered list into the row of the model below it, which
        // still holds the product that was filtered out.
        QCOMPARE(picker.TDBGrid1->model()->text(picker.TDBGrid1->rows()->sourceRow(0), 0), QStringLiteral("111"));
        // Typed and not chosen, so it is matched as part of the name and without regard to case:
        // both suppliers hold acme.
        picker.grubu->setEditText("acme");
        QCOMPARE(picker.TDBGrid1->rows()->rowCount(), 2);
        choose("ACME GIDA");
        QCOMPARE(picker.TDBGrid1->rows()->rowCount(), 1);
        // The blank entry of the list takes the supplier filter off again.
        choose(" ");
        QCOMPARE(picker.TDBGrid1->rows()->rowCount(), 2);
    }

    // The screens at both display sizes, filled, for a person to look at.
    void pictures()
    {
        DALVEX_SCREENSHOT_TEST();
        const int no = accountsfixture::addSupplierRow("ACME");
        QVERIFY(saveInvoice(no));
        for (const QSize size : {QSize(1366, 768), QSize(1024, 768)}) {
            const QString suffix = QStringLiteral("-%1").arg(size.width());
            toptanciduzenle2 &card = toptanciduzenle2::openFor(no);
            // Cuts the height to 740 and leaves the width, so the windows are 1366 × 740 and 1024
            // × 740.
            card.resize(size.boundedTo(QSize(1366, 740)));
            card.XTab1->setCurrentIndex(2);
            card.chooseStatementCell(1, 7);
            // Lets the event loop lay out and paint the card before the picture is taken.
            QTest::qWait(50);
            QVERIFY(testsupport::saveScreenshot(&card, "statement" + suffix));
            card.satisekrani1->setCurrentCell(0, 2);
            card.openInvoice();
            alisraporu *report = nullptr;
            // The assignment sits inside the condition, so the search is repeated on each try
            // until the report has come up. The extra brackets mark it as meant.
            QTRY_VERIFY((report = qobject_cast<alisraporu *>(QApplication::activeModalWidget())));
            report->resize(size.boundedTo(QSize(1366, 740)));
            // The picture has to wait for both lists, or it would show them half filled.
            QTRY_COMPARE(report->satisekrani1->rowCount(), 3);
            QTRY_COMPARE(report->ListView1->rows()->rowCount(), 2);
            report->computeTotals();
            QVERIFY(testsupport::saveScreenshot(report, "purchasereport" + suffix));
            // The report is modal and would keep the keys typed below from the order screen, so it
            // closes first.
            report->close();
            siparistakip &orders = siparistakip::open();
            orders.resize(size.boundedTo(QSize(1366, 740)));
            orders.XTab1->setCurrentIndex(siparistakip::EntryTab);
            testsupport::typeText(orders.barkodokut1, QStringLiteral("111"));
            QTest::keyClick(orders.barkodokut1, Qt::Key_Return);
            testsupport::typeText(orders.barkodokut1, QStringLiteral("3"));
            QTest::keyClick(orders.barkodokut1, Qt::Key_Return);
            QVERIFY(testsupport::saveScreenshot(&orders, "orderentry" + suffix));
            orders.XTab1->setCurrentIndex(siparistakip::ListTab);
            QVERIFY(testsupport::saveScreenshot(&orders, "orderlist" + suffix));
            siparisurunbul &picker = siparisurunbul::open();
            picker.resize(size.boundedTo(QSize(1366, 740)));
            QVERIFY(testsupport::saveScreenshot(&picker, "orderpicker" + suffix));
            picker.hide();
            orders.close();
            // Gives the closed windows time to finish before the next size opens the same screens
            // again.
            QTest::qWait(20);
        }
    }
};

// Creates a full QApplication, which the widgets need.
QTEST_MAIN(tst_purchasescreens)
#include "tst_purchasescreens.moc"
