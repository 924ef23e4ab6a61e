/*
 * Drives the supplier screens through their own widgets and checks both what they show and what
 * the database holds afterwards. A test seeds suppliers, opens a screen through its static open or
 * openFor, types and clicks by object name, then reads the tables back with rows or scalar.
 * Messages go to a MessageCatcher, which has to exist before the click that raises them and keeps
 * them in order of appearance. Accounts are set up anew before each test, so no test relies on
 * rows left by another.
 */
#include "accounts/suppliercard.h"
#include "accounts/suppliers.h"
#include "accounts/ui/alisyeni.h"
#include "accounts/ui/tedarikcibul.h"
#include "accounts/ui/toptanciduzenle2.h"
#include "accounts/ui/toptanciekle.h"
#include "accounts/ui/toptancihesabi.h"
#include "accounts/ui/toptanciislemleri.h"
#include "accounts/ui/toptancirapor.h"
#include "accountsfixture.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/refusalsaid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

using namespace accounts::suppliers;
using accountsfixture::addLedgerRow;
using accountsfixture::addSupplierRow;
using accountsfixture::scalar;
using testsupport::click;
using testsupport::rows;

namespace {

// Takes the first column of the top-level items from top to bottom, so a comparison checks the
// order of the list as well as what it holds.
QStringList listed(QTreeWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        names << list->topLevelItem(i)->text(0);
    return names;
}

}  // namespace

class tst_supplierscreens : public QObject, private accountsfixture::AccountsFolder {
    Q_OBJECT

private slots:
    void init() { QVERIFY(setUpAccounts(true)); }
    void cleanup()
    {
        // The windows go first, so that no screen is still alive when the accounts beneath it are
        // torn down.
        testsupport::deleteWindows();
        tearDownAccounts();
    }

    // Goes through a refused and then an accepted save on the same open screen, since the first
    // must leave it usable for the second.
    void addingFromTheScreen()
    {
        toptanciekle &add = toptanciekle::open();
        QCOMPARE(add.site->text(), QStringLiteral("www."));
        testsupport::MessageCatcher catcher;
        click(&add, QStringLiteral("cmdOk"));
        QCOMPARE(catcher.lastText(), kNameMissing);
        // The refused save leaves the opening debt at its starting "0", which the typing below
        // builds on.
        QCOMPARE(add.ilkborcu->text(), QStringLiteral("0"));

        testsupport::typeText(add.txtLName, QStringLiteral("ŞEKERCİ AHMET"));
        testsupport::typeText(add.ilkborcu, QStringLiteral("a12,5"));
        // Typing appends to the "0" already there and the box takes letters as they come: "0" and
        // "a12,5" give "0a12,5". The text is therefore replaced as a whole before saving.
        QCOMPARE(add.ilkborcu->text(), QStringLiteral("0a12,5"));
        add.ilkborcu->setText(QStringLiteral("012,5"));
        click(&add, QStringLiteral("cmdOk"));
        QCOMPARE(catcher.lastText(), kSupplierAdded);
        // "012,5" is stored as 12.5: the leading zero does not matter and the comma is the decimal
        // sign. The contact, never filled in, is stored as a single space, not as an empty text.
        QCOMPARE(rows("SELECT firma, yetkili, borcun FROM toptanci"),
                 (QList<QVariantList>{{"ŞEKERCİ AHMET", " ", 12.5}}));
        QVERIFY(add.txtLName->text().isEmpty());
        QVERIFY(add.ilkborcu->text().isEmpty());
        // After a save the boxes are emptied, but Text1 carries the number of the row just stored.
        // The table holds one supplier here, so the query needs no condition.
        QCOMPARE(add.Text1->text(), scalar("SELECT no FROM toptanci").toString());
    }

    // Opening the list carries opening debts into the balances.
    void theListShowsEverySupplier()
    {
        QSqlDatabase database = connection::Db();
        QVERIFY(addSupplier(database, {QStringLiteral("ZEYTİN"), {}, {}, {}, {}, {}, {}}, "100").ok());
        QVERIFY(addSupplier(database, {QStringLiteral("ÇAY EVİ"), {}, {}, {}, {}, {}, {}}, "5").ok());
        QVERIFY(addSupplier(database, {QStringLiteral("ABC"), {}, {}, {}, {}, {}, {}}, "0").ok());
        toptancihesabi &list = toptancihesabi::open();
        // One row for each supplier, ABC with its debt of 0 included.
        QCOMPARE(scalar("SELECT COUNT(*) FROM toptanciislemleri WHERE islem = ?", {kind::CarriedOver}).toInt(), 3);
        QCOMPARE(list.lblNo->text(), QStringLiteral("3"));
        // In Turkish alphabetical order.
        QStringList names;
        // shownRows gives model row numbers in the order of display, so the model is asked by
        // those numbers. The model itself keeps the order of adding: ABC is shown first but is row
        // 2.
        for (const int row : list.DataGrid1->rows()->shownRows())
            names << list.DataGrid1->model()->text(row, 1);
        QCOMPARE(names, QStringList({"ABC", "ÇAY EVİ", "ZEYTİN"}));

        click(&list, QStringLiteral("Command5"));
        // The total over all three opening debts: 100 + 5 + 0.
        QCOMPARE(list.Text12->text(), QStringLiteral("105,00"));

        // The name search finds the first name that begins with the text.
        testsupport::MessageCatcher catcher;
        // Lower case "ça" has to find "ÇAY EVİ", so case is ignored for Turkish letters too. A hit
        // also empties the search box.
        list.txtName->setText(QStringLiteral("ça"));
        click(&list, QStringLiteral("Command6"));
        QCOMPARE(list.DataGrid1->model()->text(list.DataGrid1->currentRow(), 1), QStringLiteral("ÇAY EVİ"));
        QVERIFY(list.txtName->text().isEmpty());
        // "AY" stands inside "ÇAY EVİ" but begins none of the three names, so nothing is found.
        list.txtName->setText(QStringLiteral("AY"));
        click(&list, QStringLiteral("Command6"));
        QCOMPARE(catcher.lastText(), QStringLiteral("KAYIT BULUNAMADI!"));
        list.cmbSelect->setCurrentIndex(1);
        list.txtName->setText(QStringLiteral("ZEY"));
        // The catcher still holds the message of the failed search, so lastText could not tell a
        // new one from the old. An unchanged count shows that this search said nothing.
        const int messages = catcher.messages.size();
        click(&list, QStringLiteral("Command6"));
        QCOMPARE(catcher.messages.size(), messages);

        // A supplier with a balance stays; one without goes, its ledger kept.
        list.DataGrid1->setCurrentRow(0);  // ZEYTİN, added first
        click(&list, QStringLiteral("cmdDelete"));
        QCOMPARE(catcher.lastText(), kHasBalance);
        QCOMPARE(list.lblNo->text(), QStringLiteral("3"));
        // setCurrentRow takes the model's row number, not the place on screen, where ABC comes
        // first.
        list.DataGrid1->setCurrentRow(2);  // ABC
        click(&list, QStringLiteral("cmdDelete"));
        QCOMPARE(catcher.messages.last().text, kDeleted);
        // The question comes before the report of the deletion. No answer was queued, and the
        // catcher then lets the question go through.
        QCOMPARE(catcher.messages[catcher.messages.size() - 2].text, kDeleteQuestion);
        QCOMPARE(list.lblNo->text(), QStringLiteral("2"));
        // Still three: the carried-over row of the deleted ABC stays in the ledger.
        QCOMPARE(scalar("SELECT COUNT(*) FROM toptanciislemleri").toInt(), 3);
    }

    // The picker lists names holding the text anywhere and hands the choice
    // to the screen of its target code only.
    void thePickerHandsTheChoiceOver()
    {
        addSupplierRow(QStringLiteral("KABAK TARIM"), 12.5);
        addSupplierRow(QStringLiteral("ABA GIDA"));
        addSupplierRow(QStringLiteral("ZEYTİN"));
        testsupport::signInUser({8}, signin::Role::Staff, QStringLiteral("AYŞE"));
        alisyeni &invoice = *alisyeni::open();
        tedarikcibul &picker = tedarikcibul::open(QStringLiteral("6"), true);
        QCOMPARE(listed(picker.ListView1), QStringList({"ABA GIDA", "KABAK TARIM", "ZEYTİN"}));
        testsupport::typeText(picker.barkodu, QStringLiteral("ab"));
        // "ab" begins ABA GIDA and sits in the middle of KABAK TARIM; ZEYTİN does not hold it.
        // Item 1 of the narrowed list is therefore KABAK TARIM.
        QCOMPARE(listed(picker.ListView1), QStringList({"ABA GIDA", "KABAK TARIM"}));
        picker.ListView1->setCurrentItem(picker.ListView1->topLevelItem(1));
        picker.choose();
        // The picker was opened for code "6", so the invoice keeps its prompt although a supplier
        // was chosen and the picker has closed.
        QCOMPARE(invoice.toptancisec->text(), QStringLiteral("TEDARİKCİ SEÇİN"));
        QVERIFY(!picker.isVisible());

        // The returned reference is dropped and picker is used on, so open must hand back the same
        // window that was hidden above. This time the code is "1", the one the invoice answers to.
        tedarikcibul::open(QStringLiteral("1"), false);
        testsupport::typeText(picker.barkodu, QStringLiteral("kabak"));
        // Down moves from the search box into the list, where Return takes the supplier; no mouse
        // is needed.
        QTest::keyClick(picker.barkodu, Qt::Key_Down);
        QTest::keyClick(picker.ListView1, Qt::Key_Return);
        QCOMPARE(invoice.toptancisec->text(), QStringLiteral("KABAK TARIM"));
        QCOMPARE(invoice.toptancisec2->text(), QStringLiteral("KABAK TARIM"));
        // The stored debt of 12.5 is handed over with the name and number, written with a comma
        // and two decimals.
        QCOMPARE(invoice.eskiborcun->text(), QStringLiteral("12,50"));
        QCOMPARE(invoice.firmarakam->text(), scalar("SELECT no FROM toptanci WHERE firma = 'KABAK TARIM'").toString());
        QVERIFY(picker.barkodu->text().isEmpty());
    }

    // The card's entries, as typed on its pads: each stored with the cache
    // recomputed; the balance shown is the ledger's.
    void theCardsEntries()
    {
        // The cached totals say 999 while the only ledger row says 1000. The card has to show the
        // ledger's figure, and opening it is enough to put the cache right.
        const int no = addSupplierRow(QStringLiteral("ACME"), 999, 999, 0);
        QVERIFY(addLedgerRow(no, kind::CarriedOver, 1000, 0));
        toptanciduzenle2 &card = toptanciduzenle2::openFor(no);
        QCOMPARE(card.txtLName->text(), QStringLiteral("ACME"));
        QCOMPARE(card.ilkborcu->text(), QStringLiteral("1.000,00"));
        QCOMPARE(rows("SELECT borcun FROM toptanci"), (QList<QVariantList>{{1000.0}}));
        // With the payment box empty its confirm button is off; an amount in the box turns it on.
        QVERIFY(!card.Command1->isEnabled());

        // The digit pad types into the amount last clicked; letters are dropped.
        QTest::mouseClick(card.odemeyap, Qt::LeftButton);
        // The pad's keys are found by their captions under Picture1. The click on the box has to
        // come first, as it decides where the pad types.
        const QList<QAbstractButton *> pad =
            card.findChild<QWidget *>(QStringLiteral("Picture1"))->findChildren<QAbstractButton *>();
        for (const QString key : {"1", "2", "5", "0", ",", "5"}) {
            for (QAbstractButton *button : pad) {
                if (button->text() == key)
                    button->click();
            }
        }
        testsupport::typeText(card.odemeyap, QStringLiteral("x"));
        // The pad has built "1250,5", and the letter typed from the keyboard stays behind it. The
        // text is set back to the bare amount before the payment is confirmed.
        QCOMPARE(card.odemeyap->text(), QStringLiteral("1250,5x"));
        card.odemeyap->setText(QStringLiteral("1250,5"));
        QVERIFY(card.Command1->isEnabled());
        testsupport::MessageCatcher catcher;
        card.Command1->click();
        QCOMPARE(catcher.messages.size(), 2);
        QCOMPARE(catcher.messages[0].text, kPaymentQuestion);
        QCOMPARE(catcher.messages[1].text, kPaymentDone);
        // 1000 owed less 1250,50 paid gives -250,50, shown in both balance boxes. A payment may
        // exceed the debt.
        QCOMPARE(card.ilkborcu->text(), QStringLiteral("-250,50"));
        QCOMPARE(card.ilkborcu1->text(), QStringLiteral("-250,50"));
        QVERIFY(card.odemeyap->text().isEmpty());
        // The payment is also booked in the cash book, as money going out, with the same amount
        // negative as the difference.
        QCOMPARE(rows("SELECT cıkan, farkbakiye, satisiyapan FROM kasadefteri"),
                 (QList<QVariantList>{{1250.5, -1250.5, "AYŞE"}}));

        card.odemeturu->setCurrentIndex(int(PaymentMethod::CreditCard));
        testsupport::typeText(card.borcal, QStringLiteral("300"));
        card.Command2->click();
        QCOMPARE(catcher.lastText(), kEntryDone);
        // A credit purchase raises the balance again: -250,50 + 300 = 49,50.
        QCOMPARE(card.ilkborcu->text(), QStringLiteral("49,50"));
        QVERIFY(!card.Command3->isEnabled());
        // The return button is off while its box is empty, so a click would do nothing. Calling
        // the slot directly shows that it checks for the missing amount itself.
        card.confirmReturn();
        QCOMPARE(catcher.lastText(), kReturnMissing);
        QCOMPARE(rows("SELECT islem FROM toptanciislemleri ORDER BY no"),
                 (QList<QVariantList>{{kind::CarriedOver}, {"KASA ACME ÖDEME  0"}, {"Ürün alındı-0"}}));
        // The bought total counts the carried-over debt with the purchase, 1000 + 300 = 1300; less
        // 1250.5 paid that leaves 49.5.
        QCOMPARE(rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci"),
                 (QList<QVariantList>{{49.5, 1300.0, 1250.5}}));

        // The letter keyboard types into the details box last clicked.
        QTest::mouseClick(card.txtCourse, Qt::LeftButton);
        card.txtCourse->clear();
        QWidget *details = card.XTab1->widget(0);
        // The keys share one object name and are told apart by caption or by their index property.
        // The key with index 44 types a space, hence "5 ".
        for (QAbstractButton *key : details->findChildren<QAbstractButton *>(QStringLiteral("vkCommand1"))) {
            if (key->text() == QStringLiteral("5") || key->property("index").toInt() == 44)
                key->click();
        }
        QCOMPARE(card.txtCourse->text(), QStringLiteral("5 "));
        card.txtLName->setText(QStringLiteral("ACME YENİ"));
        QSignalSpy closed(&card, &toptanciduzenle2::closed);
        click(details, QStringLiteral("guncelle"));
        QCOMPARE(closed.size(), 1);
        // Saving closes the card once, and the phone number keeps its trailing space in the table.
        QCOMPARE(rows("SELECT firma, tel1 FROM toptanci"), (QList<QVariantList>{{"ACME YENİ", "5 "}}));
    }

    // Each row names an amount box and its confirm button by object name, with the refusal and the
    // question that belong to them, so the three entries go through the same steps.
    void amountsTheCardCannotHold_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("question");
        QTest::newRow("payment") << "odemeyap" << "Command1" << kPaymentNotAmount << kPaymentQuestion;
        QTest::newRow("credit purchase") << "borcal" << "Command2" << kPurchaseNotAmount << kPurchaseQuestion;
        QTest::newRow("return") << "iadever" << "Command3" << kReturnNotAmount << kReturnQuestion;
    }

    // Twenty digits stay in the box as typed and are refused, as is a third
    // decimal; nothing is booked. An amount it holds is asked about with the
    // amount under the question, No being the default answer.
    void amountsTheCardCannotHold()
    {
        QFETCH(QString, box);
        QFETCH(QString, confirm);
        QFETCH(QString, refusal);
        QFETCH(QString, question);
        const int no = addSupplierRow(QStringLiteral("ACME"));
        toptanciduzenle2 &card = toptanciduzenle2::openFor(no);
        auto *amount = card.findChild<QLineEdit *>(box);
        auto *button = card.findChild<QPushButton *>(confirm);
        testsupport::MessageCatcher catcher;
        // Counts ledger and cash book together, because a payment writes to both; 0 means that
        // neither was touched.
        const auto booked = [] {
            return scalar("SELECT COUNT(*) FROM toptanciislemleri").toInt()
                   + scalar("SELECT COUNT(*) FROM kasadefteri").toInt();
        };

        testsupport::typeText(amount, QStringLiteral("12345678901234567890"));
        QCOMPARE(amount->text(), QStringLiteral("12345678901234567890"));
        // The button is on even for an amount that will be refused: the amount is judged on the
        // click, and the typed text is left for correction.
        QVERIFY(button->isEnabled());
        button->click();
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE_SAID(catcher.lastText(), refusal);
        QCOMPARE(amount->text(), QStringLiteral("12345678901234567890"));
        amount->setText(QStringLiteral("12,345"));
        button->click();
        QCOMPARE(catcher.lastText(), Money::refusal("12,345", refusal));
        QCOMPARE(booked(), 0);

        amount->setText(QStringLiteral("1250,5"));
        // One answer is queued and used up by the first click. The second click finds none waiting
        // and goes through, so the same amount is declined once and then booked.
        catcher.queueAnswers({QMessageBox::No});
        button->click();
        QCOMPARE(catcher.lastText(), question);
        QCOMPARE(catcher.messages.last().detail, QStringLiteral("1.250,50 TL"));
        QCOMPARE(catcher.messages.last().defaultButton, QMessageBox::No);
        QCOMPARE(booked(), 0);
        QCOMPARE(amount->text(), QStringLiteral("1250,5"));
        button->click();
        // A purchase fills one column and a payment the other. Adding the two lets one check serve
        // all three kinds of entry.
        QCOMPARE(scalar("SELECT aldiklarin + odemelerin FROM toptanciislemleri").toDouble(), 1250.5);
        QVERIFY(amount->text().isEmpty());
    }

    void escapeClosesTheCardUnsaved()
    {
        const int no = addSupplierRow(QStringLiteral("ACME"));
        toptanciduzenle2 &card = toptanciduzenle2::openFor(no);
        QSignalSpy closed(&card, &toptanciduzenle2::closed);
        // An amount is left waiting in the box, so closing with Escape has something it could
        // wrongly book.
        testsupport::typeText(card.iadever, QStringLiteral("40"));
        QTest::keyClick(card.iadever, Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM toptanciislemleri").toInt(), 0);
    }

    void theReportScreen()
    {
        // The name looks like RTF markup and has to come out in the report letter for letter, not
        // be taken as formatting.
        addSupplierRow(QStringLiteral("{\\b BORÇLU}"), 10);
        addSupplierRow(QStringLiteral("ALACAKLI"), -4);
        toptancirapor &all = toptancirapor::openFor(false);
        QVERIFY(all.documentText().contains(QStringLiteral("Firma adı: \t{\\b BORÇLU}")));
        QVERIFY(all.documentText().contains(QStringLiteral("ALACAKLI")));
        // The full report nets the balances: 10 owed and -4 in credit make 6,00. The report of
        // debts alone leaves the second supplier out and totals 10,00.
        QVERIFY(all.documentText().contains(QStringLiteral("6,00 TL")));
        QCOMPARE(all.pages().pages.size(), 1);
        all.close();
        // The reference dangles from here on, so the checks that follow go through the newly
        // opened report.
        delete &all;
        toptancirapor &owed = toptancirapor::openFor(true);
        QVERIFY(!owed.documentText().contains(QStringLiteral("ALACAKLI")));
        QVERIFY(owed.documentText().contains(QStringLiteral("10,00 TL")));
    }

    void theMenuOpensItsScreens()
    {
        addSupplierRow(QStringLiteral("ACME"), 10);
        click(&toptanciislemleri::open(), QStringLiteral("Command3"));
        // The screen need not be visible as soon as the click returns, so the check is repeated
        // until it is or the time runs out.
        QTRY_VERIFY(screens::get<toptancihesabi>().isVisible());
        click(&toptanciislemleri::open(), QStringLiteral("Command2"));
        QTRY_VERIFY(screens::get<toptanciekle>().isVisible());
    }
};

// The tests use widgets, so the main function has to create a QApplication.
QTEST_MAIN(tst_supplierscreens)
#include "tst_supplierscreens.moc"
