// The split-payment screen: its parts and change calculator, and the rows
// its postings leave for the receipts, the money books, the customer's
// ledger and the day-end report.
#include "accounts/ui/musterilistesi.h"
#include "accounts/ui/salesscreens.h"
#include "checkout/ports.h"
#include "cash/dayend/cashierreport.h"
#include "cash/dayend/dayend.h"
#include "checkout/saleposting.h"
#include "checkout/splitpayment.h"
#include "checkout/ui/satisodeme2.h"
#include "checkoutfixture.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

using checkoutfixture::addProduct;
using checkoutfixture::rows;
namespace split = checkout::split;

namespace {

// Takes whole lira only: lira(100) is 10000 kuruş. Amounts with a fraction are compared through
// kurus() instead.
Money lira(qint64 amount)
{
    return Money::fromKurus(amount * 100);
}

}  // namespace

// paymentKinds and partsAndChange work on the split rules alone. The posting tests open the screen
// with openOnSaleOf100, add parts with typeAndAdd, save with parcaliodemekaydet and then read the
// tables, starting with header().
class tst_splitpayment : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Key of the customer that init inserts. The receipt, line and ledger rows hold it as text, so
    // it is turned into a string before comparing.
    int m_customer = 0;

    satisodeme2 &payScreen() { return screens::get<satisodeme2>(); }
    CandyButton *payButton(const QString &name, int index = -1)
    {
        // Buttons may share an object name and differ only in their "index" property, as the
        // number pad's "tus" keys do. A negative index takes the first match.
        for (CandyButton *found : payScreen().findChildren<CandyButton *>(name))
            if (index < 0 || found->property("index").toInt() == index)
                return found;
        // Ends the whole run, so callers can use the pointer without testing it.
        qFatal("no button %s", qPrintable(name));
    }

    // A sale of 100,00 (two lines) opened on the split screen from the
    // change frame.
    void openOnSaleOf100()
    {
        signIn("AYŞE KAYA", "Yönetici");
        child<QLineEdit>("barkod")->setText("8690001");
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_Return);
        // The quantity is set before the scan it applies to: 1 × 40 + 3 × 20 = 100.
        child<QLineEdit>("adet")->setText("3");
        child<QLineEdit>("barkod")->setText("8690002");
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_Return);
        QCOMPARE(sale().totals().net, lira(100));
        button("paraustu")->click();
        button("parcaliodeme")->click();
        QVERIFY(payScreen().isVisible());
    }

    void typeAndAdd(const QString &amount, const QString &part)
    {
        // Sets the text in place of whatever was there; the part button then takes it as its
        // amount.
        payScreen().miktar->setText(amount);
        payButton(part)->click();
    }

    QVariantList header()
    {
        // With no receipt, value(0) gives an empty list, so the comparison fails instead of
        // reading out of range. The tests list their expected values in this column order.
        return rows("SELECT fisno, odemesi, musteriadi, musterikodu, toplam, nakit, pos, cari FROM fisno").value(0);
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // The account part opens the customer list through these screens, so they are installed
        // before any test runs.
        checkout::installAccountScreens(std::make_unique<accounts::ui::SalesAccountScreens>());
        QVERIFY(addProduct({.barcode = "8690001", .name = "EKMEK", .price1 = 40, .cost = 30}));
        QVERIFY(addProduct({.barcode = "8690002", .name = "SU", .price1 = 20, .cost = 10}));
        QSqlDatabase database = connection::Db();
        QSqlQuery query(database);
        // "limit" is quoted because it is an SQL keyword. The debt starts at 0, so the balance
        // checked later is just what the test charged, and 500 leaves room for it.
        QVERIFY(db::exec(query,
                         "INSERT INTO musteriler (ad, soyad, toplamborcu, \"limit\", adres, telefon)"
                         " VALUES ('VELİ', 'YILMAZ', 0, 500, 'Çarşı 5', '0532') RETURNING no"));
        QVERIFY(query.next());
        m_customer = query.value(0).toInt();
    }

    void cleanup()
    {
        // A test that stopped early can leave the payment screen open; it is closed before the
        // sales screen goes.
        if (screens::get<satisodeme2>().isVisible())
            screens::get<satisodeme2>().close();
        screens::get<musterilistesi>().close();
        // Undoes the display size set by fitsTheScreen, which would otherwise shape the screens of
        // later tests.
        screenfit::setAvailableSize({});
        tearDownSales();
        checkout::installAccountScreens(nullptr);
    }

    void paymentKinds_data()
    {
        // Amounts are whole lira and each row adds up to 100.
        QTest::addColumn<int>("cash");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("kind");
        QTest::newRow("cash and card") << 50 << 50 << 0 << "PEŞİN + POS";
        QTest::newRow("cash and account") << 40 << 0 << 60 << "PEŞİN + VERESİYE";
        QTest::newRow("card and account") << 0 << 30 << 70 << "POS + VERESİYE";
        QTest::newRow("all three") << 10 << 20 << 70 << "PEŞİN + POS + VERESİYE";
        QTest::newRow("card only") << 0 << 100 << 0 << "POS";
        QTest::newRow("account only") << 0 << 0 << 100 << "VERESİYE";
        QTest::newRow("cash only") << 100 << 0 << 0 << "PEŞİN";
    }

    void paymentKinds()
    {
        QFETCH(int, cash);
        QFETCH(int, card);
        QFETCH(int, account);
        QFETCH(QString, kind);
        // The kind names the parts that are not zero, in the order cash, card, account: 40, 0, 60
        // gives "PEŞİN + VERESİYE".
        QCOMPARE(split::paymentKind({lira(cash), lira(card), lira(account)}), kind);
    }

    // "1/3" of 100,00 is 33,33; a part above the total goes back to 0; what
    // is typed stays as typed, and a text that is no amount adds nothing and
    // says why; the banknotes add up only with "+".
    void partsAndChange()
    {
        split::SplitPayment payment(lira(100));
        payment.pressPad("1/3");
        QCOMPARE(payment.typed(), QString("33,33"));
        QCOMPARE(payment.add(split::Part::Cash), split::AddOutcome::Added);
        QCOMPARE(payment.parts().cash.kurus(), 3333);
        // The third is rounded down to 3333 kuruş, so the odd kuruş stays in the remainder: 10000
        // - 3333 = 6667.
        QCOMPARE(payment.remaining().kurus(), 6667);
        QVERIFY(!payment.complete());
        // Adding the cash part used up the typed amount, so a second part needs a new one.
        QCOMPARE(payment.add(split::Part::Card), split::AddOutcome::NeedsAmount);
        payment.setTyped("150");
        QCOMPARE(payment.add(split::Part::Cash), split::AddOutcome::AboveTotal);
        // The refusal also drops the 33,33 already entered for cash; it does not fall back to it.
        QCOMPARE(payment.parts().cash, Money());
        // A decimal point is refused, not read as 12,50, and the refusal text speaks of the comma.
        payment.setTyped("12.50");
        QCOMPARE(payment.typed(), QString("12.50"));
        QCOMPARE(payment.add(split::Part::Cash), split::AddOutcome::NotAnAmount);
        QVERIFY2(payment.typedRefusal().contains("virgül"), qPrintable(payment.typedRefusal()));
        // Money given goes through the same check as a part.
        QCOMPARE(payment.takeTypedAsGiven(), split::AddOutcome::NotAnAmount);
        QCOMPARE(payment.parts().cash, Money());
        payment.pressPad("TÜMÜ");
        // No part is entered at this point, so the key stands for the full 100,00.
        QCOMPARE(payment.typed(), QString("100,00"));
        // ChooseCustomer is not a refusal: the part is in and the total is covered, as complete()
        // shows, but a customer is still wanted.
        QCOMPARE(payment.add(split::Part::Account), split::AddOutcome::ChooseCustomer);
        QVERIFY(payment.complete());

        payment.pressNote(lira(20), true);
        payment.pressNote(lira(50), true);
        QCOMPARE(payment.given(), lira(70));
        // Without "+" the note replaces the 70 given so far.
        payment.pressNote(lira(50), false);
        QCOMPARE(payment.given(), lira(50));
        // Change is given less total, 50 - 100 = -50, so it is negative while money is still owed.
        QCOMPARE(payment.change(), lira(-50));
    }

    // Cash and card: both money books, no ledger row, the walk-in customer.
    void cashAndCard()
    {
        openOnSaleOf100();
        // Saving stays off at 0 and at 50 and comes on only when the parts reach 100.
        QVERIFY(!payButton("parcaliodemekaydet")->isEnabled());
        typeAndAdd("50", "nakitsec");
        QVERIFY(!payButton("parcaliodemekaydet")->isEnabled());
        typeAndAdd("50", "possec");
        QVERIFY(payButton("parcaliodemekaydet")->isEnabled());
        payButton("parcaliodemekaydet")->click();
        QVERIFY(!payScreen().isVisible());
        QVERIFY(sale().isEmpty());

        QCOMPARE(header(), (QVariantList{1, "PEŞİN + POS", "PEŞİN MÜŞTERİ", "0", 100.0, 50.0, 50.0, 0.0}));
        // Of the two lines only the first carries the receipt's 100 in durum; the second has 0, so
        // adding up the column counts the receipt once.
        QCOMPARE(rows("SELECT odemesi, musteriadi, durum FROM satislar ORDER BY no"),
                 (QList<QVariantList>{{"PEŞİN + POS", "PEŞİN MÜŞTERİ", 100.0}, {"PEŞİN + POS", "PEŞİN MÜŞTERİ", 0.0}}));
        QCOMPARE(rows("SELECT islem, gelen, fisno FROM kasa"), (QList<QVariantList>{{"Satış", 50.0, "1"}}));
        QCOMPARE(rows("SELECT islem, gelen, fisno FROM pos"), (QList<QVariantList>{{"Satış", 50.0, "1"}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM musteriislemler").value(0).value(0).toInt(), 0);
    }

    // Cash and account: the account part on the customer's ledger and
    // balance; the lines carry the customer; the day-end report reads the
    // cash sale and the split.
    void cashAndAccount()
    {
        openOnSaleOf100();
        typeAndAdd("40", "nakitsec");
        typeAndAdd("60", "carisec");
        QVERIFY(screens::get<musterilistesi>().isVisible());
        // The list is closed without a choice and the customer is handed straight to the payment
        // screen, which keeps the list's own working out of this test.
        screens::get<musterilistesi>().close();
        payScreen().takeCustomer({m_customer, "VELİ YILMAZ", "Çarşı 5", "0532"});
        payButton("parcaliodemekaydet")->click();
        QVERIFY(!payScreen().isVisible());

        const QString customer = QString::number(m_customer);
        QCOMPARE(header(), (QVariantList{1, "PEŞİN + VERESİYE", "VELİ YILMAZ", customer, 100.0, 40.0, 0.0, 60.0}));
        QCOMPARE(rows("SELECT odemesi, musteriadi, musterikod FROM satislar"),
                 (QList<QVariantList>{{"PEŞİN + VERESİYE", "VELİ YILMAZ", customer},
                                      {"PEŞİN + VERESİYE", "VELİ YILMAZ", customer}}));
        // Only the cash part reaches the cash book; the 60 on account must not appear as money
        // received.
        QCOMPARE(rows("SELECT islem, gelen FROM kasa"), (QList<QVariantList>{{"Satış", 40.0}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM pos").value(0).value(0).toInt(), 0);
        QCOMPARE(rows("SELECT musterikod, islem, urunaldi, fisno FROM musteriislemler"),
                 (QList<QVariantList>{{customer, " Adisyon Ödemesi 1", 60.0, "1"}}));
        // Both the debt and the running total of purchases grow by the account part alone, not by
        // the full 100.
        QCOMPARE(rows("SELECT toplamborcu, tumaldiklari FROM musteriler WHERE no = ?", {m_customer}).value(0),
                 (QVariantList{60.0, 60.0}));

        const auto today = cash::dayend::Period::day(QDate::currentDate());
        const auto totals = cash::dayend::receiptTotals(connection::Db(), today, {});
        // The totals can come back without a value, so this is checked before they are read.
        QVERIFY(totals);
        QCOMPARE(totals->nakit, lira(40));
        QCOMPARE(totals->veresiye, lira(60));
        QCOMPARE(totals->toplam(), lira(100));
        const auto figures = cash::dayend::cashierFigures(connection::Db(), today, {}, {});
        QVERIFY(figures);
        QCOMPARE(figures->cashSales, lira(40));
        // The split figure takes the whole receipt, 40 + 60, while cashSales holds its cash part.
        // The two overlap and are not meant to be added.
        QCOMPARE(figures->split, lira(100));
    }

    // A card-only split is a card sale; an account part without a customer
    // is refused and the sale stays.
    void cardOnlyAndAccountWithoutCustomer()
    {
        openOnSaleOf100();
        typeAndAdd("60", "carisec");
        screens::get<musterilistesi>().close();
        // 60 + 40 covers the total, so the save button is on and the missing customer is the only
        // reason left to refuse.
        typeAndAdd("40", "nakitsec");
        testsupport::MessageCatcher messages;
        payButton("parcaliodemekaydet")->click();
        QCOMPARE(messages.lastText(), checkout::kSplitAccountNeedsCustomer);
        QVERIFY(payScreen().isVisible());
        QCOMPARE(sale().lineCount(), 2);
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno").value(0).value(0).toInt(), 0);

        // Both parts are taken out first, so that "TÜMÜ" offers the full 100 for the card.
        payButton("carisil")->click();
        payButton("nakitsil")->click();
        payButton("tus", 15)->click();  // "TÜMÜ"
        payButton("possec")->click();
        payButton("parcaliodemekaydet")->click();
        QVERIFY(!payScreen().isVisible());
        // With the account part gone, the receipt falls back to the walk-in customer and needs no
        // choice.
        QCOMPARE(header(), (QVariantList{1, "POS", "PEŞİN MÜŞTERİ", "0", 100.0, 0.0, 100.0, 0.0}));
        QCOMPARE(rows("SELECT DISTINCT odemesi FROM satislar"), (QList<QVariantList>{{"POS"}}));
        QCOMPARE(rows("SELECT gelen FROM pos"), (QList<QVariantList>{{100.0}}));
        QCOMPARE(rows("SELECT COUNT(*) FROM kasa").value(0).value(0).toInt(), 0);
    }

    // "TÜMÜ NAKİT" then "HAYIR" posts the whole amount in cash.
    void wholeAmountInCash()
    {
        openOnSaleOf100();
        payButton("nakitkaydet1")->click();
        // The first button only brings up the print question; the receipt is posted by the answer
        // below.
        QVERIFY(payScreen().findChild<QFrame *>("yazdirmasecenegi")->isVisible());
        payButton("yazdirmadankaydet")->click();
        QCOMPARE(header(), (QVariantList{1, "PEŞİN", "PEŞİN MÜŞTERİ", "0", 100.0, 100.0, 0.0, 0.0}));
        QCOMPARE(rows("SELECT gelen FROM kasa"), (QList<QVariantList>{{100.0}}));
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
        // Set before the screen opens, so that it is laid out for this size from the start.
        screenfit::setAvailableSize(size);
        openOnSaleOf100();
        const QStringList unfitted = testsupport::unfittedControls(&payScreen(), size);
        // Lists each control that does not fit on its own line, so one failure shows them all.
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join('\n')));
    }
};

QTEST_MAIN(tst_splitpayment)
#include "tst_splitpayment.moc"
