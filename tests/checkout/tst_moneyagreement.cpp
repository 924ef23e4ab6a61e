/*
 * Drives one customer and one supplier through till sales, payments, corrections and an invoice,
 * and along the way compares the sums that different tables give for the same money. The test body
 * hands the cash and card totals expected so far to AGREE, which runs checkAgreement on the
 * database of the current data row. These figures are running totals: each step builds on the rows
 * left by the one before, so steps cannot be moved without working out new numbers. The body runs
 * once on the fixture's own connection and once on PostgreSQL, and database() picks between them.
 */
#include "accounts/customeraccount.h"
#include "accounts/customerpayments.h"
#include "accounts/customers.h"
#include "accounts/purchasereport.h"
#include "accounts/purchasesave.h"
#include "accounts/suppliercard.h"
#include "accounts/suppliers.h"
#include "accounts/supplierstatement.h"
#include "books/ledger.h"
#include "cash/dayend/dayend.h"
#include "checkout/accountsale.h"
#include "checkout/saleposting.h"
#include "checkoutfixture.h"
#include "support/testsupport.h"

#include <QtTest>

#include <memory>

// What the shop takes and pays is seen alike by the cash book, the cash
// journal, the account balances and the day-end payments: after cash taken
// at the till on an account sale, a split payment with an account part, a
// payment corrected and deleted in each statement, and a card-paid invoice
// taken back.
namespace {

namespace ledger = books::ledger;

const QString kUser = QStringLiteral("MÜDÜR");

// Stops the test at the first view that disagrees.
#define AGREE(customerCash, supplierCash, supplierCard)                 \
    do {                                                                \
        checkAgreement(customerCash, supplierCash, supplierCard);       \
        if (QTest::currentTestFailed())                                 \
            return;                                                     \
    } while (false)

// Reads the first column of the first row. A result without rows comes out as 0 through the empty
// QVariant, just as COALESCE turns a SUM over no rows into 0.
double sum(QSqlDatabase db, const QString &sql)
{
    return testsupport::rows(sql, {}, db).value(0).value(0).toDouble();
}

}  // namespace

class tst_moneyagreement : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Set for the postgres row alone. While it is null, database() falls back to the connection
    // the fixture opened.
    std::unique_ptr<testsupport::EngineDatabase> m_server;
    int m_customer = 0;
    int m_supplier = 0;

    QSqlDatabase database() { return m_server ? m_server->database() : connection::Db(); }

    bool useEngineOfRow()
    {
        // The row's tag is the switch, so renaming the "postgres" row would quietly run the test
        // on the fixture's database a second time.
        if (QString::fromLatin1(QTest::currentDataTag()) != QLatin1String("postgres"))
            return true;
        m_server = std::make_unique<testsupport::EngineDatabase>(QStringLiteral("postgres"),
                                                                 QStringLiteral("tst_moneyagreement_pg"));
        return m_server->isOpen();
    }

    // Every view of the money tells the same figures: what customers paid
    // in cash (cash book, ledger, journal, day-end payments), what was paid
    // to suppliers in cash (ledger, journal, day-end) and by card (ledger,
    // day-end); and each account row's balance and sums are its ledger's.
    void checkAgreement(double customerCash, double supplierCash, double supplierCard)
    {
        // A failed QCOMPARE leaves this helper, not the test that called it. AGREE therefore asks
        // currentTestFailed() afterwards and returns from the test itself.
        QSqlDatabase db = database();
        QCOMPARE(sum(db, "SELECT COALESCE(SUM(farkbakiye), 0) FROM kasa WHERE islem = 'Müşteri Nakit'"), customerCash);
        // Ledger payments are found by two marks, fisno '-1' or one of two islem texts. Having
        // both in one WHERE counts a row that bears both marks once.
        QCOMPARE(sum(db, "SELECT COALESCE(SUM(odemesi), 0) FROM musteriislemler WHERE fisno = '-1'"
                         " OR islem IN ('YAPILAN ÖDEME', 'PEŞİN ÖDEME')"),
                 customerCash);
        QCOMPARE(sum(db, "SELECT COALESCE(SUM(farkbakiye), 0) FROM kasadefteri"
                         " WHERE islem LIKE '%Müşteriniz ödeme yaptı'"),
                 customerCash);
        QCOMPARE(sum(db, "SELECT COALESCE(SUM(odemelerin), 0) FROM toptanciislemleri"
                         " WHERE islem LIKE 'KASA%' AND fisno = '-1'"),
                 supplierCash);
        // Money leaving the shop is stored as a negative farkbakiye in the journal, hence the
        // minus sign: a payment of 1250,50 sums to -1250,50 here.
        QCOMPARE(-sum(db, "SELECT COALESCE(SUM(farkbakiye), 0) FROM kasadefteri"
                          " WHERE islem LIKE '%Toptancıya ödeme yaptınız'"),
                 supplierCash);
        QCOMPARE(sum(db, "SELECT COALESCE(SUM(odemelerin), 0) FROM toptanciislemleri WHERE islem LIKE 'POS%'"),
                 supplierCard);

        QString error;
        const std::optional<QList<cash::dayend::PaymentRow>> dayEnd =
            cash::dayend::payments(db, cash::dayend::Period::day(QDate::currentDate()), &error);
        QVERIFY2(dayEnd, qPrintable(error));
        QHash<QString, double> paid;
        // Several payments of one kind and account are added under one key such as "FİRMA/POS",
        // since the expected figures are totals and not single rows.
        for (const cash::dayend::PaymentRow &row : *dayEnd)
            paid[row.kind + QLatin1Char('/') + row.account] += row.amount.toDouble();
        // value() gives 0 for a key that was never added, so a day without such payments agrees
        // with an expected 0.
        QCOMPARE(paid.value(QStringLiteral("MÜŞTERİ/NAKİT")), customerCash);
        QCOMPARE(paid.value(QStringLiteral("FİRMA/NAKİT")), supplierCash);
        QCOMPARE(paid.value(QStringLiteral("FİRMA/POS")), supplierCard);

        const ledger::Sums customer = *ledger::sums(db, ledger::customers(), QString::number(m_customer));
        // The stored balance and sums are compared with those worked out from the ledger rows, so
        // a step that writes a ledger row but forgets the account row shows up here. The query has
        // no WHERE and takes the first row, which fits a table holding this test's one customer.
        QCOMPARE(testsupport::rows("SELECT toplamborcu, tumaldiklari, tumodemeleri FROM musteriler", {}, db).value(0),
                 (QVariantList{customer.balance().toDouble(), customer.debits.toDouble(), customer.credits.toDouble()}));
        QCOMPARE(sum(db, "SELECT borcun FROM toptanci"),
                 ledger::sums(db, ledger::suppliers(), QString::number(m_supplier))->balance().toDouble());
    }

    // An account sale of `quantity` × ELMA at 10,00 with what is paid at the till.
    void sellOnAccount(int quantity, Money paidNow, bool paysNow)
    {
        // The price is in kuruş: quantity 2 at 1000 makes a sale of 20,00. The totals are
        // recalculated after the line and header are in place and before the customer is attached.
        sale().insertLineAtTop(checkoutfixture::saleLine("111", "ELMA", quantity, 1000));
        checkout::SaleHeader header;
        header.paymentTab = checkout::PaymentTab::Account;
        sale().setHeader(header);
        sale().RecalculateTotals();
        // The customer is read again for each sale, because the sale before it may have changed
        // the balance on the account row.
        const std::optional<accounts::Customer> customer =
            accounts::findCustomer(database(), QString::number(m_customer));
        QVERIFY(customer);
        checkout::attachCustomer(sale(), *customer, {accounts::BuyBack::None, paysNow}, false);
        checkout::prepareAccountPosting(sale());
        checkout::PostingOptions options;
        // The two ways of paying stay apart: paidNow carries an amount for a part payment, while
        // paysNow went into attachCustomer and settles the whole sale without an amount.
        options.userName = kUser;
        options.paidNow = paidNow;
        options.pickerChoices = true;
        const checkout::PostingAnswer posted = checkout::SalePosting(database()).post(sale(), options);
        QVERIFY2(posted.result.ok(), qPrintable(posted.result.message()));
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        testsupport::signInUser({}, signin::Role::Manager, kUser);
    }

    void cleanup()
    {
        // Once the server database is let go, database() gives the fixture's connection again, so
        // a following row does not start on the previous engine.
        m_server.reset();
        tearDownSales();
    }

    void everyBookAgrees_data()
    {
        // Qt Test wants at least one column before rows are added. The value is never fetched; the
        // tag alone tells the rows apart.
        QTest::addColumn<bool>("unused");
        QTest::newRow("sqlite") << true;
        QTest::newRow("postgres") << true;
    }

    void everyBookAgrees()
    {
        DALVEX_REQUIRE_SERVICE(useEngineOfRow(), m_server->error());
        QSqlDatabase db = database();
        // The stock of 50 covers the 2 + 1 + 3 pieces sold below.
        QVERIFY(checkoutfixture::addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .stock = 50}, db));
        accounts::CustomerEntry entry;
        entry.firstName = QStringLiteral("AYŞE");
        entry.surname = QStringLiteral("YILMAZ");
        // The account starts with a debt of 100, so the balance checks never begin from an empty
        // ledger. The limit of 1000 leaves ample room for the 5 and 20 that the sales put on
        // account.
        entry.openingDebt = QStringLiteral("100");
        entry.limit = QStringLiteral("1000");
        m_customer = accounts::addCustomer(db, entry).key();
        m_supplier = accounts::suppliers::addSupplier(db, {QStringLiteral("ACME")}, QStringLiteral("0")).key();
        QVERIFY(m_customer > 0 && m_supplier > 0);

        // Cash at the till on an account sale: a part payment, then a sale
        // paid at once ("NAKİT ALINDI").
        sellOnAccount(2, Money::fromKurus(1500), false);
        // Of the 20,00 sale 15,00 is paid, so customer cash is 15. The next sale of 10,00 is paid
        // in full, which makes 25.
        AGREE(15, 0, 0);
        sellOnAccount(1, Money(), true);
        AGREE(25, 0, 0);

        // A split: 10 in cash, 20 on the account, which raises the balance
        // and the purchases alike.
        sale().insertLineAtTop(checkoutfixture::saleLine("111", "ELMA", 3, 1000));
        sale().RecalculateTotals();
        checkout::PostingOptions split;
        split.userName = kUser;
        // The parts add up to the sale: 10,00 + 0 + 20,00 = 3 × 10,00.
        split.split = checkout::split::Parts{Money::fromKurus(1000), Money(), Money::fromKurus(2000)};
        split.splitCustomer = {m_customer, QStringLiteral("AYŞE YILMAZ"), {}, {}};
        const double purchasesBefore = sum(db, "SELECT tumaldiklari FROM musteriler");
        const checkout::PostingAnswer splitPosted = checkout::SalePosting(db).post(sale(), split);
        QVERIFY2(splitPosted.result.ok(), qPrintable(splitPosted.result.message()));
        // Purchases rise by the 20 put on the account and not by the full 30. The cash part is an
        // ordinary sale, not a customer's payment, so the customer cash below stays at 25.
        QCOMPARE(sum(db, "SELECT tumaldiklari FROM musteriler"), purchasesBefore + 20);
        AGREE(25, 0, 0);

        // A cash payment on the card, corrected, then deleted.
        namespace payments = accounts::payments;
        const QDateTime now = QDateTime::currentDateTime();
        // 30 on top of 25 gives 55. Correcting the payment to 40 must replace the 30 and give 65,
        // not 95, and deleting it must lead back to 25.
        QVERIFY(payments::takePayment(db, {m_customer, "AYŞE", "YILMAZ"},
                                      {payments::Method::Cash, Money::fromKurus(3000), QString(), kUser, now})
                    .result.ok());
        AGREE(55, 0, 0);
        const int payment =
            testsupport::rows("SELECT no FROM musteriislemler WHERE fisno = '-1'", {}, db).value(0).value(0).toInt();
        // Reads the row afresh on each call, so the deletion is given the row as the correction
        // left it and not the state before.
        const auto customerRow = [&db](int row) { return testsupport::listedRow(db, ledger::customers(), row); };
        QVERIFY(accounts::changeAmount(db, m_customer, customerRow(payment), QStringLiteral("40"), now).ok());
        AGREE(65, 0, 0);
        QVERIFY(accounts::deleteRow(db, m_customer, customerRow(payment), now).ok());
        AGREE(25, 0, 0);

        // A cash payment to the supplier, corrected, then deleted.
        namespace suppliers = accounts::suppliers;
        // 125050 kuruş is 1250,50; the fraction shows whether kuruş survive in each view. The
        // correction to 1000 then replaces that amount, and the deletion takes it back to 0.
        suppliers::CardEntry paid{suppliers::EntryKind::Payment, suppliers::PaymentMethod::Cash,
                                  Money::fromKurus(125050), {}, {}, QDate::currentDate()};
        QVERIFY(suppliers::postCardEntry(db, m_supplier, QStringLiteral("ACME"), paid, kUser, now).ok());
        AGREE(25, 1250.5, 0);
        const int movement = testsupport::rows("SELECT no FROM toptanciislemleri WHERE fisno = '-1'", {}, db)
                                 .value(0)
                                 .value(0)
                                 .toInt();
        const auto supplierRow = [&db](int row) { return testsupport::listedRow(db, ledger::suppliers(), row); };
        QVERIFY(suppliers::editMovement(db, m_supplier, supplierRow(movement), QStringLiteral("1000"), now).ok());
        AGREE(25, 1000, 0);
        QVERIFY(suppliers::deleteMovement(db, m_supplier, supplierRow(movement), now).ok());
        AGREE(25, 0, 0);

        // An invoice of 300 paid 100 by card, taken back: the payment stays
        // a card payment and the card's book keeps it.
        namespace purchases = accounts::purchases;
        purchases::Invoice invoice;
        invoice.payment = purchases::Payment::Pos;
        invoice.supplierCode = QString::number(m_supplier);
        invoice.supplierName = QStringLiteral("ACME");
        invoice.number = QStringLiteral("F-1");
        invoice.date = QDate::currentDate();
        invoice.paidNow = *purchases::Figure::parse(QStringLiteral("100"));
        invoice.lines = {{QStringLiteral("111"), QStringLiteral("ELMA"), QString(), *purchases::Figure::parse("30"),
                          *purchases::Figure::parse("12"), *purchases::Figure::parse("300"),
                          purchases::Figure::parse("10")}};
        // Saving and taking back are checked together: the reversal finds the invoice by the
        // supplier code and number it was saved with.
        QVERIFY(purchases::saveInvoice(db, invoice, kUser, now).ok());
        QVERIFY(purchases::reverseInvoice(db, invoice.supplierCode, invoice.number, nullptr).ok());
        AGREE(25, 0, 100);
        // checkAgreement sees card payments in the supplier ledger and the day-end list but does
        // not read the pos table, so that book is checked here, with money paid out as a negative
        // amount.
        QCOMPARE(sum(db, "SELECT COALESCE(SUM(farkbakiye), 0) FROM pos WHERE islem = 'Alış'"), -100.0);
    }
};

QTEST_MAIN(tst_moneyagreement)
#include "tst_moneyagreement.moc"
