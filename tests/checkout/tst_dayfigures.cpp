/*
 * Builds one fixed day of trade in a fresh database, first on SQLite and then on PostgreSQL, and
 * reads it back through five reports. Sales are put together on the fixture's sale screen by
 * addLine, then written and cleared by postWith or postAt; postTheDay runs them all and must
 * finish before a report is read. Each report's figures go to compare next to sums from stored,
 * which reads the tables directly. Both sides use database(), so m_server decides which engine the
 * whole run works on.
 */
#include "accounts/customerpayments.h"
#include "accounts/customers.h"
#include "cash/cashstatus.h"
#include "cash/dayend/cashierreport.h"
#include "cash/dayend/dayend.h"
#include "cash/dayend/totals.h"
#include "cash/ledgers.h"
#include "checkout/accountsale.h"
#include "checkout/saleposting.h"
#include "checkoutfixture.h"
#include "products/receiptlist.h"
#include "support/testsupport.h"

#include <QtTest>

#include <memory>

// One shop day, posted through the program's own code, and every figure of
// the day-end, the report totals, the cashier's cash report, the till status
// and the receipt list beside an independent sum of the stored rows. A sum
// that holds a return's negative row must not take the return off again,
// and a returned unit is no unit sold.
namespace {

namespace dayend = cash::dayend;

// Fixed, so the bounds of every query and the expected counts do not hang on the date of the run.
const QDate kDay(2026, 3, 10);
const QString kCashier = QStringLiteral("AYŞE");

QDateTime at(int hour, int minute)
{
    return QDateTime(kDay, QTime(hour, minute));
}

// What a screen shows beside what the stored rows add up to.
struct Figure {
    // Used in the failure text, where it tells which figure of a screen went wrong.
    QString name;
    Money shown;
    Money stored;
};

}  // namespace

class tst_dayfigures : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Null in the SQLite run, and database() then falls back to the application's own connection.
    // It must be set before postTheDay writes anything.
    std::unique_ptr<testsupport::EngineDatabase> m_server;
    // Key of the one customer, set by postTheDay and shared by the account sale, the split sale
    // and both payments.
    int m_customer = 0;

    QSqlDatabase database() { return m_server ? m_server->database() : connection::Db(); }

    // A sum of stored rows by SQL of the test's own, from `from` to `to`
    // (excluded; the day by default): its two `?` are those bounds.
    Money stored(const QString &sql, const QDateTime &to = kDay.addDays(1).startOfDay(),
                 const QDateTime &from = kDay.startOfDay())
    {
        const QVariant value = testsupport::rows(sql, {db::toDb(from), db::toDb(to)}, database()).value(0).value(0);
        return Money::fromStored(value.toDouble());
    }

    // Adds to the sale on the screen; nothing is stored until it is posted. Price and cost are
    // given here in kurus and are not read from the product.
    void addLine(const QString &barcode, const QString &name, int quantity, qint64 priceKurus, qint64 costKurus)
    {
        checkout::SaleLine line = checkoutfixture::saleLine(barcode, name, quantity, priceKurus);
        line.cost = Money::fromKurus(costKurus);
        sale().appendLine(line);
    }

    // Posts the sale on the screen at that moment, as the posting does.
    void postAt(const QDateTime &moment, checkout::PostingOptions options = {})
    {
        // The request is built from the sale, so its totals have to be brought up to date first.
        sale().RecalculateTotals();
        options.userName = kCashier;
        checkout::PostingRequest request = checkout::SalePosting::requestFor(sale(), options);
        // Puts the chosen moment in place of the request's own time, so that the receipt falls in
        // the intended day and hour.
        request.at = moment;
        const checkout::PostingAnswer posted = checkout::SalePosting(database()).write(request);
        // A failure here leaves this helper but not postTheDay, so the test asks for failures once
        // the day is posted.
        QVERIFY2(posted.result.ok(), qPrintable(posted.result.message()));
        // The next addLine must start from an empty sale, or it would add to the receipt just
        // written.
        sale().ResetSaleScreen();
    }

    void postWith(const QDateTime &moment, checkout::PaymentTab tab,
                  checkout::ReturnMethod method = checkout::ReturnMethod::CashRefund, Money discount = {})
    {
        // Taken as a copy, changed and put back, so the other header fields keep what the sale
        // had.
        checkout::SaleHeader header = sale().header();
        header.paymentTab = tab;
        header.returnMethod = method;
        header.soldOn = kDay;
        header.generalDiscount = discount;
        sale().setHeader(header);
        postAt(moment);
    }

    // The day: a cash sale the day before; cash, card, discounted, account
    // and split sales; a cash and a card return; a cash and a card payment
    // on the account; a cash expense.
    void postTheDay()
    {
        using checkout::PaymentTab;
        using checkout::ReturnMethod;
        QSqlDatabase db = database();
        // Prices here are in lira and those of addLine in kurus: 35.5 and 3550 are the same price.
        QVERIFY(checkoutfixture::addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .cost = 6, .stock = 50}, db));
        QVERIFY(checkoutfixture::addProduct({.barcode = "222", .name = "ŞEKER", .price1 = 35.5, .cost = 20}, db));
        QVERIFY(checkoutfixture::addProduct({.barcode = "333", .name = "SU", .price1 = 2.5, .cost = 1}, db));
        accounts::CustomerEntry entry;
        entry.firstName = QStringLiteral("ALİ");
        entry.surname = QStringLiteral("VELİ");
        entry.limit = QStringLiteral("1000");
        m_customer = accounts::addCustomer(db, entry).key();
        QVERIFY(m_customer > 0);

        // Lies outside the day, so it must be missing from the day's sums but show up as 2.50 of
        // carried cash in the till status.
        addLine("333", "SU", 1, 250, 100);
        postWith(QDateTime(kDay.addDays(-1), QTime(18, 0)), PaymentTab::Cash);
        // 3 x 10.00 + 2 x 35.50 makes 101.00, with a profit of 12.00 + 31.00 = 43.00.
        addLine("111", "ELMA", 3, 1000, 600);
        addLine("222", "ŞEKER", 2, 3550, 2000);
        postWith(at(9, 0), PaymentTab::Cash);
        addLine("222", "ŞEKER", 1, 3550, 2000);
        addLine("333", "SU", 4, 250, 100);
        postWith(at(9, 30), PaymentTab::Card);
        addLine("111", "ELMA", 5, 1000, 600);
        // The one receipt with a discount: its lines add up to 50.00 and the receipt to 45.00.
        // That gap is what the discount figures must find.
        postWith(at(10, 0), PaymentTab::Cash, ReturnMethod::CashRefund, Money::fromKurus(500));

        addLine("333", "SU", 2, 250, 100);
        // An account sale cannot go through postWith, because the customer has to be attached and
        // the posting prepared after the tab is set and before the sale is written.
        checkout::SaleHeader onAccount = sale().header();
        onAccount.paymentTab = PaymentTab::Account;
        sale().setHeader(onAccount);
        sale().RecalculateTotals();
        // Read back from the database, so the sale gets the customer as stored and not as typed.
        const std::optional<accounts::Customer> customer = accounts::findCustomer(db, QString::number(m_customer));
        QVERIFY(customer);
        checkout::attachCustomer(sale(), *customer, {accounts::BuyBack::None, false}, false);
        checkout::prepareAccountPosting(sale());
        checkout::PostingOptions account;
        account.pickerChoices = true;
        postAt(at(11, 0), account);

        addLine("111", "ELMA", 3, 1000, 600);
        checkout::PostingOptions split;
        // The parts must cover the sale: 10.00 + 0 + 20.00 is the 30.00 of three ELMA.
        split.split = checkout::split::Parts{Money::fromKurus(1000), Money(), Money::fromKurus(2000)};
        split.splitCustomer = {m_customer, QStringLiteral("ALİ VELİ"), {}, {}};
        postAt(at(11, 30), split);

        // Returned goods are entered with a positive quantity; the Return tab is what makes the
        // receipt a return.
        addLine("222", "ŞEKER", 1, 3550, 2000);
        postWith(at(12, 0), PaymentTab::Return, ReturnMethod::CashRefund);
        // A second return, by card, so that the card sums hold a negative row as well as the cash
        // sums.
        addLine("333", "SU", 1, 250, 100);
        postWith(at(12, 30), PaymentTab::Return, ReturnMethod::CardRefund);

        namespace payments = accounts::payments;
        const payments::Payer payer{m_customer, QStringLiteral("ALİ"), QStringLiteral("VELİ")};
        QVERIFY(payments::takePayment(db, payer, {payments::Method::Cash, Money::fromKurus(2000), {}, kCashier, at(13, 0)})
                    .result.ok());
        QVERIFY(payments::takePayment(db, payer, {payments::Method::Card, Money::fromKurus(300), {}, kCashier, at(13, 10)})
                    .result.ok());
        // The amount is given as text, as an entry field would hold it: 12 lira, paid out in the
        // afternoon.
        QVERIFY(cash::ledgers::add(db, cash::ledgers::Ledger::Expense,
                                   {"12", "KİRA", 0, kCashier, at(14, 0), "KİRA", {}, {}, {}})
                    .ok());
    }

    // Each figure beside its stored sum; all of them told at once.
    static void compare(const QString &screen, const QList<Figure> &figures)
    {
        QStringList wrong;
        for (const Figure &figure : figures) {
            // Money is compared exactly, with no tolerance, so a difference of one kurus is
            // reported.
            if (figure.shown != figure.stored)
                wrong << QStringLiteral("%1 %2: %3, stored %4")
                             .arg(screen, figure.name, figure.shown.plainText(), figure.stored.plainText());
        }
        // Leaves compare alone and not the test, so the screens after this one are still checked
        // and reported in the same run.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
    }

private slots:
    void init()
    {
        // Runs before each data row, so the second engine does not start with rows of the first.
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        testsupport::signInUser({}, signin::Role::Manager, kCashier);
    }

    void cleanup()
    {
        // Clears the pointer for the next row, as database() would otherwise go on choosing this
        // server, and does so while the sales fixture is still up.
        m_server.reset();
        tearDownSales();
    }

    void everyFigureCountsEachRowOnce_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgres") << QStringLiteral("postgres");
    }

    void everyFigureCountsEachRowOnce()
    {
        QFETCH(QString, engine);
        if (engine != QLatin1String("sqlite"))
            m_server = std::make_unique<testsupport::EngineDatabase>(engine, QStringLiteral("tst_dayfigures_pg"));
        DALVEX_REQUIRE_SERVICE(!m_server || m_server->isOpen(), m_server->error());
        postTheDay();
        // A failed check inside postTheDay returns from that helper only. Without this stop, the
        // reports would be compared over a day that is half posted.
        if (QTest::currentTestFailed())
            return;
        // This variable does not get in the way of db::toDb below: a name before :: is looked up
        // among namespaces and types.
        QSqlDatabase db = database();
        const dayend::Period day = dayend::Period::day(kDay);
        // Each of these fragments ends with its two bounds, so a caller can put a SELECT in front
        // and a further AND behind, and stored can always bind the same two values.
        const QString receipts = QStringLiteral(" FROM fisno WHERE Tarih2 >= ? AND Tarih2 < ?");
        const QString lines = QStringLiteral(" FROM satislar WHERE Tarih2 >= ? AND Tarih2 < ?");
        const QString cashBook = QStringLiteral(" FROM kasa WHERE tarih >= ? AND tarih < ?");
        const QString cardBook = QStringLiteral(" FROM pos WHERE tarih >= ? AND tarih < ?");
        const QString ledger = QStringLiteral(" FROM musteriislemler WHERE tarih >= ? AND tarih < ?");
        const QString expenses = QStringLiteral(" FROM gider WHERE tarih >= ? AND tarih < ?");
        // Lines are stored before the receipt's discount and receipts after it. By the lines
        // above, 193.50 - 188.50 leaves 5.00; the returns are in both sums and cancel out.
        const Money discounts = stored("SELECT SUM(toplam)" + lines) - stored("SELECT SUM(toplam)" + receipts);
        const Money profit = stored("SELECT SUM(kar)" + lines);
        // The cash book holds an expense as a negative change of the balance, so the sign is
        // turned to get a positive 12.00.
        const Money spent = -stored("SELECT SUM(farkbakiye)" + cashBook + " AND islem = 'Masraf'");
        QString error;

        // The day-end report: the receipts' parts against the books.
        const std::optional<dayend::Report> report = dayend::compute(db, day, QString(), &error);
        QVERIFY2(report, qPrintable(error));
        compare("GÜN SONU",
                {{"NAKİT SATIŞ", report->receipts.nakit, stored("SELECT SUM(farkbakiye)" + cashBook + " AND islem = 'Satış'")},
                 {"POS SATIŞ", report->receipts.pos, stored("SELECT SUM(farkbakiye)" + cardBook + " AND islem = 'Satış'")},
                 {"VERESİYE", report->receipts.veresiye, stored("SELECT SUM(urunaldi)" + ledger)},
                 {"TOPLAM SATIŞ", report->receipts.toplam(), stored("SELECT SUM(toplam)" + lines) - discounts},
                 {"İSKONTOLAR", report->receipts.isk, discounts},
                 {"KAZANÇ", report->kar, profit},
                 {"GİDERLER", report->gider, spent},
                 {"NET KAZANÇ", report->netkar(), profit - discounts - spent}});
        // Five sales and two returns. The sale of the day before, the payments and the expense are
        // no receipts of this day.
        QCOMPARE(report->receipts.adisyon, 7);
        // Each product's units net of its returns, most sold first.
        QList<QVariantList> sold;
        // Put into the shape of a result row, name, units and total, so both lists can be compared
        // whole, order included.
        for (const dayend::ProductSold &product : report->products)
            sold.append({product.name, product.quantity.toDouble(), product.total.toDouble()});
        // A return's units are stored positive and need the CASE, while its total is negative
        // already and is summed as it is. From the lines posted: ELMA 3 + 5 + 3 = 11, SU 4 + 2 - 1
        // = 5, ŞEKER 2 + 1 - 1 = 2.
        QCOMPARE(sold, testsupport::rows("SELECT urun2, SUM(CASE WHEN odemesi = 'İADE' THEN -adet ELSE adet END),"
                                         " SUM(toplam)" + lines + " GROUP BY urun2 ORDER BY 2 DESC, urun2",
                                         {db::toDb(kDay.startOfDay()), db::toDb(kDay.addDays(1).startOfDay())}, db));
        Money customerCash;
        Money customerCard;
        // The conditional yields one of the two variables itself, so += adds to it. A payment on
        // another account than NAKİT counts as card.
        for (const dayend::PaymentRow &payment : report->payments)
            (payment.account == QStringLiteral("NAKİT") ? customerCash : customerCard) += payment.amount;
        compare("GÜN SONU ÖDEMELER",
                {{"MÜŞTERİ NAKİT", customerCash, stored("SELECT SUM(gelen)" + cashBook + " AND islem = 'Müşteri Nakit'")},
                 {"MÜŞTERİ POS", customerCard, stored("SELECT SUM(gelen)" + cardBook + " AND islem = 'Müşteri Pos'")}});

        // The report totals: the books against the receipts.
        const std::optional<dayend::Totals> totals = dayend::computeTotals(db, day, &error);
        QVERIFY2(totals, qPrintable(error));
        // VERESİYE is narrower here than at the day-end: the odemesi filter leaves out what the
        // split receipt put on account, while the ledger's urunaldi sum above has no such filter.
        compare("RAPORLAR TOPLAMI",
                {{"NAKİT SATIŞ", totals->nakit, stored("SELECT SUM(nakit)" + receipts)},
                 {"POS SATIŞ", totals->pos, stored("SELECT SUM(pos)" + receipts)},
                 {"VERESİYE", totals->veresiye, stored("SELECT SUM(cari)" + receipts + " AND odemesi = 'VERESİYE'")},
                 {"TOPLAM SATIŞ", totals->toplam, stored("SELECT SUM(toplam)" + receipts)},
                 {"İSKONTO", totals->isk, discounts},
                 {"NET TAHSİLAT", totals->tahsilat, stored("SELECT SUM(odemesi)" + ledger + " AND fisno = '-1'")},
                 {"NORMAL KAR", totals->kar1, profit},
                 {"TOPLAM MASRAF", totals->cc, stored("SELECT SUM(gelen)" + expenses)},
                 {"NET KAR", totals->netkar(), profit - discounts - spent}});
        QCOMPARE(totals->adisyon, 7);

        // The cashier's cash report for everyone: what the drawer and the
        // card terminal hold, every receipt once in the total.
        const auto journal = dayend::journalRows(db, day, QStringLiteral("KASA"), QString(), &error);
        QVERIFY2(journal, qPrintable(error));
        const auto cashier = dayend::cashierFigures(db, day, QString(), *journal, &error);
        QVERIFY2(cashier, qPrintable(error));
        // Returns are stored negative but shown positive, hence the minus: 35.50 + 2.50 = 38.00.
        // Cash and card sums already hold parts of split and return receipts, so the total is
        // checked against the plain receipt sum, not against the figures added up. The till here
        // covers the day alone, without the cash carried in.
        compare("KASA RAPORU",
                {{"Nakit", cashier->cashSales, stored("SELECT SUM(nakit)" + receipts)},
                 {"Pos", cashier->cardSales, stored("SELECT SUM(pos)" + receipts)},
                 {"Veresiye", cashier->credit, stored("SELECT SUM(cari)" + receipts + " AND odemesi = 'VERESİYE'")},
                 {"İade", cashier->returns, -stored("SELECT SUM(toplam)" + receipts + " AND odemesi = 'İADE'")},
                 {"Parçalı Ödeme", cashier->split, stored("SELECT SUM(toplam)" + receipts + " AND odemesi = 'PEŞİN + VERESİYE'")},
                 {"Kasaya giren Nakit", cashier->cashIn, stored("SELECT SUM(odemesi)" + ledger + " AND fisno = '-1'")},
                 {"Kasadan çıkan", cashier->cashOut, stored("SELECT SUM(gelen)" + expenses)},
                 {"Pos Cari Tahsilatı", cashier->cardCollections, stored("SELECT SUM(odemesi)" + ledger + " AND fisno = '-3'")},
                 {"Kasada olan", cashier->inTill(), stored("SELECT SUM(farkbakiye)" + cashBook)},
                 {"Posta olan", cashier->cardSales + cashier->cardCollections, stored("SELECT SUM(farkbakiye)" + cardBook)},
                 {"TOPLAM", cashier->salesTotal(), stored("SELECT SUM(toplam)" + receipts)}});

        // The till status at the end of the day (its day ends at 23:50).
        const QDateTime dayEnd(kDay, cash::status::kDayEnd.addSecs(1));
        const auto status = cash::status::compute(db, at(20, 0), &error);
        QVERIFY2(status, qPrintable(error));
        // Earlier than any row posted here, so the sums below run from the beginning and not from
        // this morning.
        const QDateTime ever(QDate(2000, 1, 1), QTime(0, 0));
        // Ends where the day starts: just the 2.50 of the evening before.
        const Money carriedCash = stored("SELECT SUM(farkbakiye)" + cashBook, kDay.startOfDay(), ever);
        const Money drawer = stored("SELECT SUM(farkbakiye)" + cashBook, dayEnd, ever);
        const Money terminal = stored("SELECT SUM(farkbakiye)" + cardBook, dayEnd, ever);
        // Drawer and terminal are running balances, unlike the cashier's figures of the day. KAR
        // is net of discounts but not of expenses, so it differs from the net profit of the other
        // reports. With one cash expense and no other cash movement, MASRAF NAKİT and NAKİT ÖDEME
        // are equal and NAKİT DİĞER is zero.
        compare("KASA DURUMUM",
                {{"DEVREDEN NAKİT", status->a5d, carriedCash},
                 {"NAKİT SATIŞ", status->a5, stored("SELECT SUM(nakit)" + receipts, dayEnd)},
                 {"POS", status->a6, stored("SELECT SUM(pos)" + receipts, dayEnd)},
                 {"CARİ NAKİT", status->a7, stored("SELECT SUM(odemesi)" + ledger + " AND fisno = '-1'", dayEnd)},
                 {"CARİ POS", status->a8, stored("SELECT SUM(odemesi)" + ledger + " AND fisno = '-3'", dayEnd)},
                 {"NAKİT DİĞER", status->a20, Money()},
                 {"MASRAF NAKİT", status->a22, stored("SELECT SUM(gelen)" + expenses, dayEnd)},
                 {"NAKİT ÖDEME", status->a10, stored("SELECT SUM(gelen)" + expenses, dayEnd)},
                 {"KAR", status->kar, stored("SELECT SUM(kar)" + lines, dayEnd) - discounts},
                 {"ÖZET NAKİT", status->a15, drawer},
                 {"ÖZET POS", status->a16, terminal},
                 {"ÖZET TOPLAM", status->a19, drawer + terminal}});
        QCOMPARE(status->adisyon, 7);

        // The receipt list of the day: the returns counted apart, the sum net.
        QVariantList bounds;
        // Fills bounds with the values for its placeholders, so it has to run before the query
        // that uses them.
        const QString listSql = products::receiptlist::sql(kDay.startOfDay(), QDateTime(kDay, QTime(23, 59, 59)), &bounds);
        QStringList kinds;
        Money listed;
        for (const QVariantList &row : testsupport::rows(listSql, bounds, db)) {
            // Columns are read by position, 4 for the kind and 3 for the total, so a change in the
            // column order of the list's SQL breaks this loop.
            kinds << row.value(4).toString();
            listed += Money::fromStored(row.value(3).toDouble());
        }
        compare("FİŞ LİSTESİ", {{"toplam", listed, stored("SELECT SUM(toplam)" + receipts)}});
        // The line counts the kinds itself: of seven rows two are returns, leaving five sales,
        // while the sum stays net of the returns.
        QCOMPARE(products::receiptlist::totalsLine(kinds, listed),
                 QStringLiteral(" Toplam 5 satış ve 2 iadede %1 T.L satış yapıldı ").arg(listed.text()));
    }
};

QTEST_MAIN(tst_dayfigures)
#include "tst_dayfigures.moc"
