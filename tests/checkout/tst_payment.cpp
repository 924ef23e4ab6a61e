/*
 * Drives the checkout functions behind the till's keys on one in-memory sale and checks prices,
 * totals, the cash and card parts, refusal texts and the rows booked in the database. A test
 * usually signs in a user, enters products, calls the function under test and then reads the sale
 * back or posts it and queries the tables. The order matters: the payment tab and return method
 * decide the price a product is scanned at, so they are set before scanning, and permissions are
 * granted before the call that needs them. Products and sale are set up afresh for each test
 * function and data row, so no case builds on another.
 */
#include "checkout/auditlog.h"
#include "checkout/discounts.h"
#include "checkout/lineedits.h"
#include "checkout/payment.h"
#include "checkout/returns.h"
#include "checkout/saleentry.h"
#include "checkout/saleposting.h"
#include "checkoutfixture.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QtTest>

using checkout::PaymentChoice;
using checkout::PaymentTab;
using checkout::ReturnMethod;
using checkoutfixture::addProduct;
using checkoutfixture::rows;

namespace {

// A fixed day in the past, so a sale date chosen by hand can be told apart from today's date,
// which choosing the return tab puts into the header.
const QDate kSoldOn(2024, 3, 5);

// The values are the permission numbers handed to signInUser(), the same 5, 6 and 7 that the data
// rows name.
enum Permission { Discount = 5, Remove = 6, Price = 7 };

// Signs in a user with only this permission, or with none.
void grantOnly(Permission permission, bool granted = true)
{
    // Both branches sign a user in, so a later call replaces the rights of an earlier one.
    // discounts() depends on this: it grants the right, sets a first discount, then calls again
    // with false and expects a refusal.
    if (granted)
        testsupport::signInUser({permission});
    else
        testsupport::signInUser();
}

// Two fixed decimals with a point, so 5000 kuruş gives "50.00" and 0 gives "0.00". The tests
// compare the parts as text, so the format must not vary with the value.
QString amount(qint64 kurus)
{
    return QString::number(Money::fromKurus(kurus).toDouble(), 'f', 2);
}

}  // namespace

// Qt runs only the private slots as tests; the helpers under plain private are not picked up. A
// slot ending in _data supplies the rows for the slot of the same name without the suffix. QObject
// has to stay the first base, as moc requires.
class tst_payment : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // The user name given here is the one lineEdits() expects in the audit row's satisiyapan
    // column.
    checkout::Editor editor() { return {connection::Db(), QStringLiteral("AYŞE")}; }

    // Enters a product as a scan does, at the price of the sale's tab.
    void scan(const QString &code, double quantity = 1)
    {
        const checkout::Entry entry =
            checkout::enterCode(sale(), connection::Db(), code, Quantity::fromStored(quantity), {});
        // A code already on the sale may be merged into its line instead of making a new one, so
        // both outcomes count as entered. A failing check leaves only this helper; the calling
        // test carries on with its next statement.
        QVERIFY(entry.outcome == checkout::EntryOutcome::Added || entry.outcome == checkout::EntryOutcome::Merged);
    }

    // Changes the header's tab alone and reprices no line, unlike choosePaymentType(). Tests use
    // it to choose the price list before scanning, or to act out a bare tab change.
    void setTab(PaymentTab tab)
    {
        checkout::SaleHeader header = sale().header();
        header.paymentTab = tab;
        sale().setHeader(header);
    }

    // Cash first, then card, so "50.00+70.00" is 50,00 in cash and 70,00 on the card.
    QString parts()
    {
        return amount(sale().header().cashPart.kurus()) + "+" + amount(sale().header().cardPart.kurus());
    }

    // Callers address the columns by position: 0 reason, 1 product name, 2 quantity, 3 price, 4
    // date, 5 user. Changing the SELECT list means changing those indexes too. Sorting by no gives
    // cancellation() a fixed order to check.
    QList<QVariantList> auditRows()
    {
        return rows("SELECT odemesi, urun2, adet, fiyat, tarih, satisiyapan FROM suphelisatislar ORDER BY no");
    }

    // Sets no option but the user name. mealCards() builds its own options instead, because it
    // also has to say which meal card was used.
    void post()
    {
        checkout::PostingOptions options;
        options.userName = QStringLiteral("AYŞE");
        const checkout::PostingAnswer result = checkout::SalePosting(connection::Db()).post(sale(), options);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // The price lists differ on purpose, so the unit price shows which one was used: ELMA
        // costs 10,00 in cash, 12,00 on the card and 9,00 on the discounted list.
        QVERIFY(addProduct({.barcode = "1", .name = "ELMA", .price1 = 10, .price2 = 12, .price3 = 9}));
        QVERIFY(addProduct({.barcode = "2", .name = "ARMUT", .price1 = 7.5, .price2 = 8, .price3 = 7}));
        // Has no price on any list, so it stands for goods priced by hand at the till.
        QVERIFY(addProduct({.barcode = "3", .name = "TARTILI"}));
        // Has no price 2, which lets repricingByTab() check that a missing list price leaves the
        // line's price as it was.
        QVERIFY(addProduct({.barcode = "4", .name = "LAHMACUN", .price1 = 50, .price3 = 45, .variants = "ACILI,SADE"}));
        // Has to come before the first change to the sale: the tests read the cash and card parts
        // straight after scans, discounts and tab changes, without settling them by hand.
        checkout::keepPartsSettled(sale());
    }

    // Qt calls this after each test function and each data row, so the set-up in init() is always
    // paired with a tear-down.
    void cleanup() { tearDownSales(); }

    // ---------------------------------------------------------------- payment

    void repricingByTab_data()
    {
        // Tabs are passed as their enum numbers: 0 is cash, 1 is card and 4 is the discounted
        // list.
        QTest::addColumn<int>("scannedOn");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QList<qint64>>("prices");  // ELMA, ARMUT, TARTILI (priced 3,00 by hand), LAHMACUN
        // ELMA goes from 12,00 to 10,00 and ARMUT from 8,00 to 7,50, while the 3,00 typed for
        // TARTILI stays. The net is 10,00 + 7,50 + 3,00 + 50,00 = 70,50.
        QTest::newRow("card to cash: price 1; a hand price stays") << 1 << 0 << QList<qint64>{1000, 750, 300, 5000};
        QTest::newRow("cash to card: price 2; no price 2 keeps the price") << 0 << 1 << QList<qint64>{1200, 800, 300, 5000};
        // The discounted list affects products scanned after it is chosen, not lines already
        // there; accountAndReturnChoices() checks the later scan.
        QTest::newRow("discounted list changes nothing") << 0 << 4 << QList<qint64>{1000, 750, 300, 5000};
    }

    void repricingByTab()
    {
        QFETCH(int, scannedOn);
        QFETCH(int, chosen);
        QFETCH(QList<qint64>, prices);
        // Has to precede the scans, since they take their price from the tab in force.
        setTab(static_cast<PaymentTab>(scannedOn));
        // A new line goes to the top, so scanning backwards leaves the lines in the order of the
        // prices column: ELMA at 0, ARMUT at 1, TARTILI at 2 and LAHMACUN at 3.
        for (const QString code : {"4", "3", "2", "1"})
            scan(code);
        // Index 2 is TARTILI. Its price is set on the line itself, as if typed, and must survive
        // the tab change below.
        checkout::SaleLine handPriced = sale().line(2);
        handPriced.unitPrice = Money::fromKurus(300);
        sale().updateLine(2, handPriced);
        sale().RecalculateTotals();

        checkout::choosePaymentType(sale(), static_cast<PaymentTab>(chosen), {});
        QList<qint64> shown;
        for (const checkout::SaleLine &line : sale().lines())
            shown << line.unitPrice.kurus();
        QCOMPARE(shown, prices);
        // Quantities are 1 and there is no discount, so the net must equal the plain sum of the
        // unit prices. This catches a repricing that forgets to re-total.
        qint64 sum = 0;
        for (qint64 price : prices)
            sum += price;
        QCOMPARE(sale().totals().net.kurus(), sum);

        // A line without a price 3 keeps its price rather than going for nothing.
        checkout::RepriceAtPrice3(sale());
        QCOMPARE(sale().line(0).unitPrice.kurus(), 900);
        // ELMA, ARMUT and LAHMACUN take price 3, and TARTILI, which has none, stays at 3,00: 64,00
        // in total.
        QCOMPARE(sale().totals().net.kurus(), 900 + 700 + 300 + 4500);
    }

    // The total is 120,00 in these rows. The amount typed goes to the part of the chosen tab and
    // the remainder to the other part.
    void paymentKeysSplit_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("parts");
        QTest::newRow("cash, 50 typed") << 0 << "50" << int(PaymentChoice::Done) << "50.00+70.00";
        // The mirror of the row above: on the card tab the 50,00 is the card part, and 120,00 -
        // 50,00 = 70,00 is left for cash.
        QTest::newRow("card, 50 typed") << 1 << "50" << int(PaymentChoice::Done) << "70.00+50.00";
        QTest::newRow("cash, nothing typed") << 0 << "" << int(PaymentChoice::Done) << "120.00+0.00";
        QTest::newRow("card, nothing typed") << 1 << "" << int(PaymentChoice::Done) << "0.00+120.00";
        QTest::newRow("cash, letters count as nothing") << 0 << "ab" << int(PaymentChoice::Done) << "120.00+0.00";
        // An amount above the total is not capped at it. The answer is AmountKept and the parts
        // stay at the 120,00 in cash they had before.
        QTest::newRow("above the total: parts stay") << 0 << "150" << int(PaymentChoice::AmountKept)
                                                     << "120.00+0.00";
        // Three decimals cannot be held in kuruş, so the amount is turned down rather than
        // rounded, although 12,505 is well below the total.
        QTest::newRow("a decimal too many: parts stay") << 0 << "12,505" << int(PaymentChoice::AmountKept)
                                                        << "120.00+0.00";
        // The total itself is still an accepted amount and leaves 0,00 for the other part.
        QTest::newRow("card, all typed on the card") << 1 << "120" << int(PaymentChoice::Done) << "0.00+120.00";
    }

    void paymentKeysSplit()
    {
        QFETCH(int, tab);
        QFETCH(QString, typed);
        QFETCH(int, choice);
        QFETCH(QString, parts);
        // 12 pieces at 10,00 make the 120,00 that the rows are written for.
        scan("1", 12);
        checkout::SaleLine line = sale().line(0);
        line.price2 = Money::fromKurus(1000);  // the same on the card, so the total stays 120,00
        sale().updateLine(0, line);
        sale().RecalculateTotals();
        QCOMPARE(int(checkout::choosePaymentType(sale(), static_cast<PaymentTab>(tab), typed)), choice);
        // The fetched variable parts hides the helper of the same name, hence this->.
        QCOMPARE(this->parts(), parts);
        // An amount kept is told why.
        if (choice == int(PaymentChoice::AmountKept)) {
            // The refusal depends on the cause: for 150 it quotes the amount as "150,00 TL", for
            // 12,505 it speaks of the decimals ("basamak").
            const QString word = checkout::keptAmountRefusal(typed, sale().totals().net);
            QVERIFY2(word.contains(typed == "150" ? QString("150,00 TL") : QString("basamak")), qPrintable(word));
        }
    }

    // Whatever changes the total, the parts shown add up to it and are
    // what posting books.
    void partsFollowEveryChange()
    {
        // 12 at 10,00 give 120,00. On the cash tab the card part then stays at 70,00 through the
        // changes below and the cash part absorbs the differences.
        scan("1", 12);
        QCOMPARE(checkout::choosePaymentType(sale(), PaymentTab::Cash, "50"), PaymentChoice::Done);
        QCOMPARE(parts(), QString("50.00+70.00"));
        scan("2", 2);                      // 135,00: the cash part takes it up
        QCOMPARE(parts(), QString("65.00+70.00"));
        grantOnly(Discount);
        checkout::confirmDiscount(sale(), {}, "10");  // 13,50 off: 121,50
        QCOMPARE(parts(), QString("51.50+70.00"));
        // Two rights are needed from here on: Remove for taking the line out and Discount for the
        // rounding after it.
        testsupport::signInUser({Discount, Remove});
        // The earlier discount stays the amount it was, 13,50, and is not worked out again as 10 %
        // of the smaller sale: 120,00 - 13,50 = 106,50. Index 0 is ARMUT, the line scanned last.
        checkout::removeLine(sale(), editor(), 0, nullptr);  // ARMUT out: 106,50
        QCOMPARE(parts(), QString("36.50+70.00"));
        checkout::roundToLira(sale());     // 106,00 until the next re-total
        QCOMPARE(parts(), QString("36.00+70.00"));

        // Repricing re-totals the sale, so the 0,50 cut by the rounding comes back while the
        // discount stays: 12 × 12,00 - 13,50 = 130,50. The typed 50,00 is now the card part and
        // 80,50 is left for cash.
        checkout::choosePaymentType(sale(), PaymentTab::Card, "50");  // ELMA at 12,00: 130,50
        QCOMPARE(parts(), QString("80.50+50.00"));
        scan("2");                         // ARMUT at 8,00: the card part takes it up on the card tab
        QCOMPARE(parts(), QString("80.50+58.00"));
        // With an amount already on the card, a bare tab change moves nothing.
        // cardTabWithoutCardPartIsAllCard() covers the case where there is none.
        setTab(PaymentTab::Cash);          // F1: the tab alone; the parts stay
        QCOMPARE(parts(), QString("80.50+58.00"));

        post();
        // Posting must book the parts last shown: both in the receipt header, the cash part in
        // kasa and the card part in pos, adding up to 138,50.
        QCOMPARE(rows("SELECT nakit, pos FROM fisno"), (QList<QVariantList>{{80.5, 58.0}}));
        QCOMPARE(rows("SELECT gelen FROM kasa"), (QList<QVariantList>{{80.5}}));
        QCOMPARE(rows("SELECT gelen FROM pos"), (QList<QVariantList>{{58.0}}));
    }

    // F2 after a cash line puts the whole on the card, as posting books it.
    void cardTabWithoutCardPartIsAllCard()
    {
        scan("1");
        QCOMPARE(parts(), QString("10.00+0.00"));
        // No split was typed, so the tab alone decides where the whole 10,00 belongs.
        setTab(PaymentTab::Card);
        QCOMPARE(parts(), QString("0.00+10.00"));
    }

    void accountAndReturnChoices()
    {
        // The answer depends on whether there is anything to charge. On an empty sale the account
        // key only asks for the customer list and the tab stays on cash; with a line it asks for a
        // customer and the tab does change.
        QCOMPARE(checkout::choosePaymentType(sale(), PaymentTab::Account, {}), PaymentChoice::CustomerList);
        QCOMPARE(sale().header().paymentTab, PaymentTab::Cash);
        scan("1");
        QCOMPARE(checkout::choosePaymentType(sale(), PaymentTab::Account, {}), PaymentChoice::CustomerPicker);
        QCOMPARE(sale().header().paymentTab, PaymentTab::Account);

        // Puts a refund method and a date other than the expected ones into the header, so the
        // checks below show that choosing the return tab resets both.
        checkout::SaleHeader header = sale().header();
        header.returnMethod = ReturnMethod::CardRefund;
        header.soldOn = kSoldOn;
        sale().setHeader(header);
        QCOMPARE(checkout::choosePaymentType(sale(), PaymentTab::Return, {}), PaymentChoice::ReturnFrame);
        QCOMPARE(sale().header().returnMethod, ReturnMethod::CashRefund);
        QCOMPARE(sale().header().soldOn, QDate::currentDate());
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1000);  // lines keep their prices

        QCOMPARE(checkout::choosePaymentType(sale(), PaymentTab::DiscountedList, {}), PaymentChoice::Done);
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1000);
        // The discounted list applies from here on: ARMUT comes in at its price 3, 7,00, while
        // ELMA keeps its 10,00.
        scan("2");
        QCOMPARE(sale().line(0).unitPrice.kurus(), 700);
    }

    void change_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("200 on 187,50") << "200" << qint64(18750) << "12,50" << "";
        // 187,00 - 187,50 = -0,50. Text for amounts below one lira has no zero before the comma,
        // so it reads "-,50", and a negative change brings the refusal that too little was taken.
        QTest::newRow("187 on 187,50") << "187" << qint64(18750) << "-,50" << "PARAYI EKSİK ALDINIZ";
        QTest::newRow("exact") << "187,50" << qint64(18750) << ",00" << "";
        // The point is read as a thousands separator, not as a decimal one: 1.000,00 - 187,50 =
        // 812,50.
        QTest::newRow("grouped") << "1.000" << qint64(18750) << "812,50" << "";
        QTest::newRow("not a number") << "12,3,4" << qint64(18750) << "HESAPLANAMADI" << "VERİLEN TUTAR SAYI OLMALIDIR";
        // A number too large for the money type is handled like text that is no number, so no
        // wrapped or clipped change is shown.
        QTest::newRow("past the money limit") << "99999999999999" << qint64(18750) << "HESAPLANAMADI"
                                              << "VERİLEN TUTAR SAYI OLMALIDIR";
        // An empty box counts as the exact amount given: the change is zero and nothing is
        // refused.
        QTest::newRow("nothing given") << "" << qint64(18750) << ",00" << "";
    }

    void change()
    {
        QFETCH(QString, given);
        QFETCH(qint64, total);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        const checkout::ChangeFigures figures = checkout::changeFigures(given, Money::fromKurus(total));
        QCOMPARE(checkout::changeText(figures.change), shown);
        // An absent refusal is turned into an empty string, so rows without a message can share
        // the comparison.
        QCOMPARE_SAID(checkout::changeRefusal(figures).value_or(QString()), refusal);
    }

    // The sum is written back as short as it can be: 200 + 0,50 gives "200,5" and whole lira get
    // no decimals. Text that is no number counts as zero, so "abc" plus 10,00 gives "10".
    void moneyPictures()
    {
        QCOMPARE(checkout::addMoney("", Money::fromKurus(20000)), QString("200"));
        QCOMPARE(checkout::addMoney("200", Money::fromKurus(20000)), QString("400"));
        QCOMPARE(checkout::addMoney("200", Money::fromKurus(50)), QString("200,5"));
        QCOMPARE(checkout::addMoney("abc", Money::fromKurus(1000)), QString("10"));
    }

    void mealCards_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QVariantList>("header");  // odemesi, nakit, yemekkarti3
        QTest::newRow("a named card") << "MENÜKART" << QVariantList{"YEMEK KARTI", 0.0, 10.0};
        // An empty caption leaves the sale an ordinary cash one: the 10,00 lands in nakit and the
        // meal card column stays at zero.
        QTest::newRow("an empty button is no card") << "" << QVariantList{"PEŞİN", 10.0, 0.0};
    }

    void mealCards()
    {
        QFETCH(QString, caption);
        QFETCH(QVariantList, header);
        scan("1");
        checkout::chooseMealCard(sale(), caption);
        QCOMPARE(sale().header().MealCardName, caption);
        checkout::PostingOptions options;
        // The index counts from zero, so 2 is the third card and fills the yemekkarti3 column.
        options.mealCardIndex = 2;
        QVERIFY(checkout::SalePosting(connection::Db()).post(sale(), options).result.ok());
        QCOMPARE(rows("SELECT odemesi, nakit, yemekkarti3 FROM fisno").value(0), header);
        // Posting clears the card name, so it does not carry over to the next sale.
        QVERIFY(sale().header().MealCardName.isEmpty());
    }

    // ---------------------------------------------------------------- line edits

    void lineEdits_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("mayChangePrice");
        QTest::addColumn<QString>("message");
        // The price after the @ is in kuruş, so "3@1000" is three pieces at 10,00.
        QTest::addColumn<QString>("line");   // quantity @ price after the edit
        QTest::addColumn<QString>("audit");  // reason of the audit row, empty for none
        // The price box holds the line's own price, which is not a price change, so no permission
        // 7 is needed and the audit row names the quantity alone.
        QTest::newRow("quantity") << "1" << "3" << "10,00" << false << "" << "3@1000" << "Adet değişti";
        QTest::newRow("price without permission 7")
            << "1" << "" << "8" << false << "FİYAT DEĞİŞTİRME  YETKİNİZ BULUNMAMAKTADIR" << "1@1000" << "";
        QTest::newRow("price with permission 7") << "1" << "" << "8" << true << "" << "1@800" << "Fiyat değişti";
        // The edit is taken whole or not at all: an unusable price also holds back the valid
        // quantity 2, and nothing is logged.
        QTest::newRow("empty price box") << "1" << "2" << "" << true << "FİYAT KISMINA RAKAM GİRİNİZ " << "1@1000"
                                         << "";
        // TARTILI has no price yet, so giving it its first one needs no permission 7. It is still
        // logged as a price change.
        QTest::newRow("first price of a hand-priced line") << "3" << "" << "4,25" << false << "" << "1@425"
                                                           << "Fiyat değişti";
        QTest::newRow("nothing changed writes nothing") << "1" << "" << "10,00" << false << "" << "1@1000" << "";
    }

    void lineEdits()
    {
        QFETCH(QString, code);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(bool, mayChangePrice);
        QFETCH(QString, message);
        QFETCH(QString, line);
        QFETCH(QString, audit);
        scan(code);
        grantOnly(Price, mayChangePrice);
        const core::Result result = checkout::applyLineEdit(sale(), editor(), 0, quantity, price);
        QCOMPARE(result.message(), message);
        // An answer is ok exactly when it carries no message. This does not hold for discounts,
        // where an accepted one may carry a message as well.
        QCOMPARE(result.ok(), message.isEmpty());
        const checkout::SaleLine &edited = sale().line(0);
        QCOMPARE(QString("%1@%2").arg(edited.quantity.toDouble()).arg(edited.unitPrice.kurus()), line);
        // The edit has to re-total by itself; the test does not call RecalculateTotals().
        QCOMPARE(sale().totals().net, edited.quantity * edited.unitPrice);
        const QList<QVariantList> logged = auditRows();
        QCOMPARE(logged.size(), audit.isEmpty() ? 0 : 1);
        if (!audit.isEmpty()) {
            QCOMPARE(logged[0][0].toString(), audit);
            QCOMPARE(logged[0][5].toString(), QString("AYŞE"));
        }
    }

    // A price typed on the line survives the payment keys, and the posted
    // line carries the price its audit row recorded.
    void aTypedPriceOutlivesThePaymentKeys()
    {
        scan("1");
        grantOnly(Price, true);
        QVERIFY(checkout::applyLineEdit(sale(), editor(), 0, {}, "8").ok());
        // ELMA's list prices are 12,00 and 10,00, so falling back to either list would show up
        // against the 8,00 typed.
        for (const PaymentTab tab : {PaymentTab::Card, PaymentTab::Cash}) {
            checkout::choosePaymentType(sale(), tab, {});
            QCOMPARE(sale().line(0).unitPrice.kurus(), 800);
        }
        post();
        QCOMPARE(auditRows().value(0).value(3).toDouble(), 8.0);
        QCOMPARE(rows("SELECT fiyat, toplam FROM satislar"), (QList<QVariantList>{{8.0, 8.0}}));
    }

    void permanentPriceChange_data()
    {
        QTest::addColumn<bool>("mayChangePrice");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QVariantList>("stored");
        // One new price replaces the three list prices of the stored product, not just the one the
        // sale was using.
        QTest::newRow("with permission 7") << true << "11" << "" << QVariantList{11.0, 11.0, 11.0};
        QTest::newRow("without permission 7") << false << "11" << "FİYAT DEĞİŞTİRME  YETKİNİZ BULUNMAMAKTADIR"
                                              << QVariantList{10.0, 12.0, 9.0};
        QTest::newRow("not a number") << true << "" << "Yeni fiyat sayı olmalıdır" << QVariantList{10.0, 12.0, 9.0};
    }

    void permanentPriceChange()
    {
        QFETCH(bool, mayChangePrice);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(QVariantList, stored);
        scan("1");
        grantOnly(Price, mayChangePrice);
        QCOMPARE(checkout::changePriceForGood(sale(), editor(), 0, {}, price).message(), message);
        QCOMPARE(rows("SELECT satis, satis2, satis3 FROM urunler WHERE barkod = ?", {"1"}).value(0), stored);
        if (message.isEmpty()) {
            QCOMPARE(sale().line(0).unitPrice.kurus(), 1100);
            // A later payment key keeps the new price.
            checkout::choosePaymentType(sale(), PaymentTab::Card, {});
            // The price here would be 12,00 if the line still carried the product's old card
            // price.
            QCOMPARE(sale().line(0).unitPrice.kurus(), 1100);
        }
    }

    void variantsNeitherRetotalNorLog()
    {
        scan("4");
        // The variant is only appended to the line's name. The line keeps its place and no audit
        // row is written.
        QVERIFY(checkout::addVariant(sale(), {connection::Db(), "AYŞE"}, 0, "ACILI").ok());
        QCOMPARE(sale().line(0).name, QString("LAHMACUN -ACILI"));
        QVERIFY(auditRows().isEmpty());
    }

    void removalAndKeypadSteps_data()
    {
        // A left value of -1 stands for a removed line. A step of 0 calls removeLine(); other
        // values go to stepQuantity().
        QTest::addColumn<double>("quantity");
        QTest::addColumn<int>("step");       // 0: "LİSTEDEN SİL"
        QTest::addColumn<bool>("mayRemove");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("left");    // quantity of the line after, -1 when removed
        QTest::addColumn<bool>("logged");
        QTest::newRow("remove without permission 6") << 2.0 << 0 << false << "LİSTEDEN ÜRÜN SİLME YETKİNİZ BULUNMAMAKTADIR"
                                                     << 2.0 << false;
        QTest::newRow("remove with permission 6") << 2.0 << 0 << true << "" << -1.0 << true;
        QTest::newRow("+ adds one") << 2.0 << 1 << false << "" << 3.0 << false;
        QTest::newRow("− takes one off") << 3.0 << -1 << false << "" << 2.0 << false;
        // 1,5 less one would be 0,5, but above 1 the key stops at 1. That is no removal, so it
        // needs no permission 6.
        QTest::newRow("− stops at 1") << 1.5 << -1 << false << "" << 1.0 << false;
        // At 1 or below the minus key means taking the line out, so it asks for the same
        // permission as the removal key.
        QTest::newRow("− on 1 without permission 6") << 1.0 << -1 << false
                                                     << "LİSTEDEN ÜRÜN SİLME YETKİNİZ BULUNMAMAKTADIR" << 1.0 << false;
        QTest::newRow("− on 1 with permission 6 removes") << 1.0 << -1 << true << "" << -1.0 << true;
        QTest::newRow("− on a weighed 0,5 removes") << 0.5 << -1 << true << "" << -1.0 << true;
    }

    void removalAndKeypadSteps()
    {
        QFETCH(double, quantity);
        QFETCH(int, step);
        QFETCH(bool, mayRemove);
        QFETCH(QString, message);
        QFETCH(double, left);
        QFETCH(bool, logged);
        // Scanned first so that ELMA ends up at index 0, and so that ARMUT is left to check after
        // a removal.
        scan("2");
        scan("1", quantity);
        grantOnly(Remove, mayRemove);
        QString feed;
        const core::Result result = step == 0 ? checkout::removeLine(sale(), editor(), 0, &feed)
                                                      : checkout::stepQuantity(sale(), editor(), 0, step, &feed);
        QCOMPARE(result.message(), message);
        if (left < 0) {
            QCOMPARE(sale().lineCount(), 1);
            QCOMPARE(sale().line(0).name, QString("ARMUT"));
            QVERIFY(feed.endsWith(" ÜRÜN LİSTEDEN ÇIKARILDI "));
        } else {
            QCOMPARE(sale().line(0).quantity.toDouble(), left);
            QVERIFY(feed.isEmpty());
        }
        // There is no discount here, so the net must equal the line totals added up. That shows
        // both roads re-total the sale after changing it.
        qint64 net = 0;
        for (const checkout::SaleLine &line : sale().lines())
            net += line.lineTotal.kurus();
        QCOMPARE(sale().totals().net.kurus(), net);
        const QList<QVariantList> audit = auditRows();
        // Steps that leave the line in place write no audit row, although they change the
        // quantity; only a removal is logged.
        QCOMPARE(audit.size(), logged ? 1 : 0);
        if (logged) {
            QCOMPARE(audit[0][0].toString(), QString("Listeden çıkarma"));
            QCOMPARE(audit[0][1].toString(), QString("ELMA"));
            // The audit row carries what the line held before it went, so a weighed 0,5 is logged
            // as 0,5 and not as the one piece the key stands for.
            QCOMPARE(audit[0][2].toDouble(), quantity);
        }
    }

    // A line the kitchen has had (ELMA × 2, loaded as a stored order loads
    // it: served from "HAZIR") keeps what was cooked on every road that
    // changes its quantity: more of it is a line not yet sent, routed as the
    // product is now (its kitchen, MUTFAK 2), and merged into one typed here
    // where there is one; less of it is a removal of that part, with
    // permission 6, the removal's audit row and the feed's removal line.
    void aSentLineKeepsWhatWasCooked_data()
    {
        // The steps are parted by spaces, and "typed" is only a marker: the word after it is the
        // quantity put into the edit box. The "−" is the typographic minus, so it must match the
        // comparison in the test character for character.
        QTest::addColumn<QString>("road");      // "+", "−", "typed N", "scan"
        QTest::addColumn<bool>("typedBelow");   // an unsent ELMA × 1 typed below it
        QTest::addColumn<bool>("mayRemove");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines"); // name quantity preparation, and "sent" for a sent line
        QTest::addColumn<QString>("audit");     // reason and quantity of the audit row, empty for none
        const QString noRemoval = QStringLiteral("LİSTEDEN ÜRÜN SİLME YETKİNİZ BULUNMAMAKTADIR");
        const QString sent = QStringLiteral("ELMA 2 HAZIR sent");
        QTest::newRow("+") << "+" << false << false << "" << QStringList{"ELMA 1 MUTFAK 2", sent} << "";
        // The first step puts a new unsent line at index 0. The second step also goes to index 0
        // and so raises that new line to 2, not the sent one.
        QTest::newRow("+ twice") << "+ +" << false << false << "" << QStringList{"ELMA 2 MUTFAK 2", sent} << "";
        // Only the difference is new: 3 typed less 2 cooked leaves 1 to send. The audit row
        // records the 3 that was typed.
        QTest::newRow("typed higher") << "typed 3" << false << false << ""
                                      << QStringList{"ELMA 1 MUTFAK 2", sent} << "Adet değişti 3";
        // The difference 5 - 2 = 3 joins the unsent 1 below it, making 4, so no third line
        // appears.
        QTest::newRow("typed higher, one typed below takes it")
            << "typed 5" << true << false << "" << QStringList{sent, "ELMA 4 MUTFAK 2"} << "Adet değişti 5";
        QTest::newRow("scanned again") << "scan" << false << false << "" << QStringList{"ELMA 1 MUTFAK 2", sent} << "";
        QTest::newRow("− without permission 6") << "−" << false << false << noRemoval << QStringList{sent} << "";
        QTest::newRow("− with permission 6") << "−" << false << true << "" << QStringList{"ELMA 1 HAZIR sent"}
                                             << "Listeden çıkarma 1";
        QTest::newRow("typed lower without permission 6") << "typed 1" << false << false << noRemoval
                                                          << QStringList{sent} << "";
        // Typing 1,5 on a line of 2 takes 0,5 off. The audit row holds that removed part, not the
        // quantity left.
        QTest::newRow("typed lower with permission 6") << "typed 1,5" << false << true << ""
                                                       << QStringList{"ELMA 1,5 HAZIR sent"} << "Listeden çıkarma 0,5";
        QTest::newRow("typed 0 removes it") << "typed 0" << false << true << "" << QStringList{} << "Listeden çıkarma 2";
    }

    void aSentLineKeepsWhatWasCooked()
    {
        QFETCH(QString, road);
        QFETCH(bool, typedBelow);
        QFETCH(bool, mayRemove);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        QFETCH(QString, audit);
        // Has to come before anything is entered: lines made from the product now are routed to
        // MUTFAK 2, while the cooked line keeps HAZIR. That tells the two apart in the result.
        QVERIFY(testsupport::run("UPDATE urunler SET hazirlanisi = 'MUTFAK 2' WHERE barkod = '1'"));
        if (typedBelow)
            scan("1");
        // Built by hand at ELMA's own price of 10,00 and put on top, so it is at index 0 and a
        // line typed earlier lies below it.
        checkout::SaleLine cooked = checkoutfixture::saleLine("1", "ELMA", 2, 1000);
        cooked.preparation = QStringLiteral("HAZIR");
        cooked.kitchenState = checkout::kKitchenHasIt;
        sale().insertLineAtTop(cooked);
        sale().RecalculateTotals();
        grantOnly(Remove, mayRemove);

        QString feed;
        // Starts as a success, because the "scan" road produces no result of its own and its row
        // expects an empty message.
        core::Result result = core::Result::done();
        for (const QString &step : road.split(' ')) {
            if (step == "+" || step == "−")
                result = checkout::stepQuantity(sale(), editor(), 0, step == "+" ? 1 : -1, &feed);
            else if (step == "scan")
                scan("1");
            else if (step != "typed")
                result = checkout::applyLineEdit(sale(), editor(), 0, step, "10", &feed);
        }
        QCOMPARE(result.message(), message);
        QStringList shown;
        for (const checkout::SaleLine &line : sale().lines())
            shown << QStringLiteral("%1 %2 %3%4").arg(line.name, line.quantity.text(), line.preparation,
                                                    line.sent() ? " sent" : "");
        QCOMPARE(shown, lines);
        qint64 net = 0;
        for (const checkout::SaleLine &line : sale().lines())
            net += line.lineTotal.kurus();
        QCOMPARE(sale().totals().net.kurus(), net);
        const QList<QVariantList> logged = auditRows();
        QCOMPARE(logged.size(), audit.isEmpty() ? 0 : 1);
        if (!audit.isEmpty())
            QCOMPARE(QStringLiteral("%1 %2").arg(logged[0][0].toString(),
                                                 Quantity::fromStored(logged[0][2].toDouble()).text()),
                     audit);
        // The feed line and the removal audit row belong together: the one may appear only where
        // the other does. Raising a quantity is logged but does not reach the feed.
        QCOMPARE(feed.endsWith(" ÜRÜN LİSTEDEN ÇIKARILDI "), audit.startsWith("Listeden"));
    }

    // ---------------------------------------------------------------- discounts

    void discounts_data()
    {
        QTest::addColumn<bool>("mayDiscount");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("net");  // on lines of 200,00 with an earlier 5,00 off
        // A new discount replaces the earlier 5,00 instead of adding to it: 200,00 less 10 % is
        // 180,00, not 175,00 or 175,50.
        QTest::newRow("10 %") << true << "" << "10" << true << "" << qint64(18000);
        QTest::newRow("amount") << true << "30" << "" << true << "" << qint64(17000);
        // With both boxes filled the percentage is ignored: 200,00 - 30,00 = 170,00.
        QTest::newRow("amount wins over percent") << true << "30" << "10" << true << "" << qint64(17000);
        // One kuruş above the lines is already too much. The answer counts as ok yet carries a
        // message, and the earlier 5,00 is dropped as well, so the net is the full 200,00.
        QTest::newRow("amount above the lines") << true << "200,01" << "" << true
                                                << "iskonto miktarı Toplamdan  fazla olamaz" << qint64(20000);
        QTest::newRow("150 %") << true << "" << "150" << true << "iskonto miktarı 100 den  fazla olamaz"
                               << qint64(20000);
        QTest::newRow("100,5 %") << true << "" << "100,5" << true << "iskonto miktarı 100 den  fazla olamaz"
                                 << qint64(20000);
        // Unlike an excessive amount, a missing or unreadable entry is refused outright, so the
        // earlier discount stands and the net remains 195,00.
        QTest::newRow("no percent") << true << "" << "" << false << " LÜTFEN İSKONTOYU GİRİN " << qint64(19500);
        QTest::newRow("percent not a number") << true << "" << "1,2,3" << false << " LÜTFEN İSKONTOYU  SAYI GİRİN "
                                              << qint64(19500);
        QTest::newRow("without permission 5") << false << "30" << "" << false << "İSKONTO YETKİNİZ BULUNMAMAKTADIR"
                                              << qint64(19500);
    }

    void discounts()
    {
        QFETCH(bool, mayDiscount);
        QFETCH(QString, amount);
        QFETCH(QString, percent);
        QFETCH(bool, applied);
        QFETCH(QString, message);
        QFETCH(qint64, net);
        scan("1", 20);
        // The first discount always needs the right, even in the row that tests its absence. The
        // row's own rights are therefore set only after it.
        grantOnly(Discount);
        QVERIFY(checkout::confirmDiscount(sale(), "5", {}).result.ok());
        grantOnly(Discount, mayDiscount);
        const checkout::DiscountAnswer result = checkout::confirmDiscount(sale(), amount, percent);
        QCOMPARE(result.result.ok(), applied);
        QCOMPARE_SAID(result.result.message(), message);
        QCOMPARE(sale().totals().net.kurus(), net);
    }

    void discountFrameAndTenPercentKey()
    {
        grantOnly(Discount);
        QCOMPARE(checkout::discountFrameRefusal(sale()).text, QString(" LÜTFEN önce satış yapın "));
        QCOMPARE(checkout::discountFrameRefusal(sale()).title, QString("  "));
        scan("1", 20);
        QVERIFY(checkout::discountFrameRefusal(sale()).isEmpty());
        QVERIFY(checkout::takeTenPercentOff(sale()).result.ok());
        QCOMPARE(sale().totals().net.kurus(), 18000);
        // The key takes 10 % off what is left, so repeated presses compound: 180,00 - 18,00 =
        // 162,00. A percentage typed in the discount frame would replace the earlier discount
        // instead.
        QVERIFY(checkout::takeTenPercentOff(sale()).result.ok());
        QCOMPARE(sale().totals().net.kurus(), 16200);

        grantOnly(Discount, false);
        QCOMPARE(checkout::discountFrameRefusal(sale()).text, QString("İSKONTO YETKİNİZ BULUNMAMAKTADIR"));
        QCOMPARE(checkout::takeTenPercentOff(sale()).result.message(), QString("İSKONTO YETKİNİZ BULUNMAMAKTADIR"));
        QCOMPARE(checkout::roundToLira(sale()).text, QString("İSKONTO YETKİNİZ BULUNMAMAKTADIR"));
        // The refused calls above must leave the earlier discounts and the net as they were.
        QCOMPARE(sale().totals().net.kurus(), 16200);
    }

    void roundings_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<qint64>("toLira");
        QTest::addColumn<qint64>("toTenLira");
        QTest::newRow("187,65") << qint64(18765) << qint64(18700) << qint64(18000);
        QTest::newRow("1.234,56") << qint64(123456) << qint64(123400) << qint64(123000);
        // An amount smaller than the unit is left alone, because cutting it would make the sale
        // free. For the same reason 9,99 is cut to 9,00 by lira but kept by ten lira.
        QTest::newRow("0,65") << qint64(65) << qint64(65) << qint64(65);
        QTest::newRow("9,99") << qint64(999) << qint64(900) << qint64(999);
        QTest::newRow("10,00") << qint64(1000) << qint64(1000) << qint64(1000);
        // Negative amounts are cut towards zero, to -12,00 and -10,00, not down to -13,00 and
        // -20,00.
        QTest::newRow("-12,50") << qint64(-1250) << qint64(-1200) << qint64(-1000);
    }

    void roundings()
    {
        QFETCH(qint64, amount);
        QFETCH(qint64, toLira);
        QFETCH(qint64, toTenLira);
        QCOMPARE(checkout::cutToLira(Money::fromKurus(amount)).kurus(), toLira);
        QCOMPARE(checkout::cutToTenLira(Money::fromKurus(amount)).kurus(), toTenLira);
    }

    // The rounding is posted, and a later line change brings the kuruş back.
    void roundingLastsUntilTheNextRetotal()
    {
        grantOnly(Discount);
        scan("1", 18.765);
        QCOMPARE(sale().totals().net.kurus(), 18765);
        QVERIFY(checkout::roundToLira(sale()).isEmpty());
        QCOMPARE(sale().totals().net.kurus(), 18700);
        scan("2");
        // The re-total brings the cut 0,65 back before adding ARMUT: 187,65 + 7,50 = 195,15.
        QCOMPARE(sale().totals().net.kurus(), 19515);
        QVERIFY(checkout::roundToTenLira(sale()).isEmpty());
        QCOMPARE(sale().totals().net.kurus(), 19000);
        post();
        const QVariantList stored = rows("SELECT toplam, iskontotutari, nakit FROM fisno").value(0);
        QCOMPARE(stored.value(0).toDouble(), 190.0);
        // The part cut off is booked as a discount: 195,15 - 190,00 = 5,15. The 0,65 of the first
        // rounding is not counted on top.
        QCOMPARE(stored.value(1).toDouble(), 5.15);
        QCOMPARE(stored.value(2).toDouble(), 190.0);
    }

    // ---------------------------------------------------------------- returns and cancellation

    void returnMethods_data()
    {
        QTest::addColumn<int>("method");
        QTest::addColumn<qint64>("price");           // of ELMA scanned after the method was chosen
        QTest::addColumn<QVariantList>("header");    // nakit, pos, cari; empty: no receipt
        QTest::addColumn<QList<QVariantList>>("kasa");
        QTest::addColumn<QList<QVariantList>>("pos");
        QTest::newRow("PEŞİN") << 0 << qint64(1000) << QVariantList{-20.0, 0.0, 0.0}
                               << QList<QVariantList>{{-20.0}} << QList<QVariantList>{};
        // A card refund uses the card price: 2 × 12,00 = 24,00 goes out through pos, and kasa gets
        // no row.
        QTest::newRow("POS") << 1 << qint64(1200) << QVariantList{0.0, -24.0, 0.0} << QList<QVariantList>{}
                             << QList<QVariantList>{{-24.0}};
        QTest::newRow("İNDİRİMLİ") << 2 << qint64(900) << QVariantList{-18.0, 0.0, 0.0}
                                   << QList<QVariantList>{{-18.0}} << QList<QVariantList>{};
        // This method writes no receipt, cash or card row. Reading the first row of an empty
        // result gives an empty list, which matches the empty header here.
        QTest::newRow("GAZETE İADE") << 4 << qint64(1000) << QVariantList{} << QList<QVariantList>{}
                                     << QList<QVariantList>{};
    }

    void returnMethods()
    {
        QFETCH(int, method);
        QFETCH(qint64, price);
        QFETCH(QVariantList, header);
        QFETCH(QList<QVariantList>, kasa);
        QFETCH(QList<QVariantList>, pos);
        // The order counts: choosing the return tab resets method and date, so both are set after
        // it, and the method comes before the scan because it decides the price.
        QCOMPARE(checkout::choosePaymentType(sale(), PaymentTab::Return, {}), PaymentChoice::ReturnFrame);
        checkout::setSoldOn(sale(), kSoldOn);
        QCOMPARE(checkout::chooseReturnMethod(sale(), static_cast<ReturnMethod>(method)),
                 checkout::ReturnMethodChoice::Kept);
        scan("1", 2);
        QCOMPARE(sale().line(0).unitPrice.kurus(), price);
        post();

        QCOMPARE(rows("SELECT nakit, pos, cari FROM fisno").value(0), header);
        QCOMPARE(rows("SELECT gelen FROM kasa"), kasa);
        QCOMPARE(rows("SELECT gelen FROM pos"), pos);
        // The same stock is expected of the four methods, including the one that books no receipt.
        QCOMPARE(rows("SELECT stok FROM urunler WHERE barkod = ?", {"1"}).value(0).value(0).toDouble(), 12.0);
        const QList<QVariantList> audit = auditRows();
        QCOMPARE(audit.size(), header.isEmpty() ? 0 : 1);
        if (!header.isEmpty()) {
            QCOMPARE(audit[0][0].toString(), QString("İade alma"));
            // The audit row carries the day of the original sale chosen in the return frame, not
            // the day of the refund.
            QCOMPARE(db::dateFromDb(audit[0][4]), kSoldOn);
        }
    }

    void accountRefundNeedsASaleAndACustomer()
    {
        checkout::choosePaymentType(sale(), PaymentTab::Return, {});
        // Without lines there is nothing to credit, so the choice is turned down and the header
        // keeps the cash refund.
        QCOMPARE(checkout::chooseReturnMethod(sale(), ReturnMethod::ToAccount), checkout::ReturnMethodChoice::SaleFirst);
        QCOMPARE(sale().header().returnMethod, ReturnMethod::CashRefund);
        scan("1");
        QCOMPARE(checkout::chooseReturnMethod(sale(), ReturnMethod::ToAccount),
                 checkout::ReturnMethodChoice::CustomerPicker);
        // Changing the method leaves the scanned prices alone.
        checkout::chooseReturnMethod(sale(), ReturnMethod::CardRefund);
        // A card refund chosen before the scan would have priced ELMA at 12,00.
        QCOMPARE(sale().line(0).unitPrice.kurus(), 1000);
    }

    void cancellation()
    {
        const QDateTime at(QDate(2024, 5, 6), QTime(14, 30, 5));
        // Cancelling an empty sale still gives a feed line with the time passed in, but writes no
        // audit row.
        QCOMPARE(checkout::cancelSale(sale(), editor(), at).feedLine, QString("TARİH=06.05.2024=SAAT=14:30:05 SATIŞ İPTAL EDİLDİ "));
        QVERIFY(auditRows().isEmpty());

        scan("1", 2);
        scan("2");
        QVERIFY(checkout::cancelSale(sale(), editor(), at).result.ok());
        const QList<QVariantList> audit = auditRows();
        QCOMPARE(audit.size(), 2);
        // One audit row is written per line, from the top of the sale down, so ARMUT, scanned
        // last, comes first.
        QCOMPARE(audit[0].mid(0, 4), (QVariantList{"Satış iptali", "ARMUT", 1.0, 7.5}));
        QCOMPARE(audit[1].mid(0, 4), (QVariantList{"Satış iptali", "ELMA", 2.0, 10.0}));
        QCOMPARE(db::dateFromDb(audit[0][4]), at.date());
        QVERIFY(sale().isEmpty());
        QCOMPARE(sale().totals().net.kurus(), 0);
        // A cancelled sale leaves its trace in the audit table only; no receipt is booked.
        QVERIFY(rows("SELECT fisno FROM fisno").isEmpty());
    }
};

// Supplies main(). The moc output is included below it because the Q_OBJECT class is declared in a
// source file, not in a header.
QTEST_MAIN(tst_payment)
#include "tst_payment.moc"
