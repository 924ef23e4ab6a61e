/*
 * Checks what posting a sale with a customer attached leaves behind: ledger rows, cached balance,
 * points, receipt header and lines, cash and card books, audit rows, stock and the next receipt
 * number. accountPostings_data describes each case as an AccountCase and adds it once for SQLite
 * and once for PostgreSQL; accountPostings seeds the shop, fills the sale, posts it and compares
 * the tables. The other tests use the main database alone: one looks at devices and kitchen, one
 * makes a write fail through a trigger and expects nothing to remain.
 */
#include "books/ledger.h"
#include "checkout/accountsale.h"
#include "checkout/saleposting.h"
#include "checkout/tablerows.h"
#include "checkoutfixture.h"
#include "core/ayarmodul.h"
#include "core/db/database.h"
#include "core/settingsstore.h"
#include "devices/salesfeed.h"
#include "support/testsupport.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using checkout::BuyBack;
using checkout::PaymentTab;
using checkout::PostingKind;
using checkout::ReturnMethod;
using checkoutfixture::rows;

namespace {

const QString kUser = QStringLiteral("AYŞE");
// The two spaces are part of the expected text. attachCustomer is given the first name and surname
// separately, and the ledger and receipt header are compared with this exact form.
const QString kCustomer = QStringLiteral("VELİ  YILMAZ");

// One ledger row as read from islem, urunaldi and odemesi. Debit raises what the customer owes and
// credit lowers it; goods taken back are a negative debit, not a credit, so two ELMA returned are
// -20 and 0.
struct LedgerEntry {
    QString kind;
    double debit = 0;
    double credit = 0;
};

// A posting of the two-line sale (1 × ARMUT at 7,50, newest, and 2 × ELMA
// at 10,00: S = 27,50, 3 points) for a customer owing 100 and holding 10
// points, and what it must leave.
struct AccountCase {
    PaymentTab tab = PaymentTab::Account;
    ReturnMethod method = ReturnMethod::CashRefund;
    BuyBack buyBack = BuyBack::None;
    // Settles the whole total and reaches the sale through attachCustomer. paidNowKurus settles a
    // part, such as 15,00 of 27,50, and travels in the posting options instead.
    bool paysNow = false;
    qint64 paidNowKurus = 0;
    qint64 discountKurus = 0;
    QString priceGroup = QStringLiteral("1");
    double balance = 100;  // cached and in the ledger
    // Added to the customer's own limit of 500 from seed, and held against the balance before the
    // sale: with "100", a balance of 600 may still buy and 600,01 may not.
    QString extraLimit = QStringLiteral("0");
    bool byKeys = false;   // posted by the posting keys, not by the picker
    // What it must leave.
    bool refused = false;
    PostingKind kind = PostingKind::Receipt;  // when not refused
    QList<LedgerEntry> ledger{};      // rows after the opening one
    double balanceAfter = 0;
    double pointsAfter = 10;
    QVariantList header{};            // odemesi, toplam, iskontotutari, nettoplam, nakit, pos, cari; empty: none
    QString lineKind{};
    QList<QVariantList> kasa{};       // islem, gelen, cıkan, farkbakiye, fisno, aciklama
    QList<double> pos{};              // gelen
    int auditRows = 0;
    // -1 for a sale, 1 for a return or buy-back, 0 when refused. The check multiplies it by the 2
    // ELMA of the sale, so a stock of 50 ends at 48, 52 or 50.
    double stockChange = -1;          // per unit of each line
};

// Fills in only what an accepted account sale must leave; the inputs keep their defaults, and a
// case that needs a discount, payment or other balance sets it on the result.
AccountCase onAccount(const QList<LedgerEntry> &ledger, double balanceAfter, double pointsAfter,
                      const QVariantList &header)
{
    AccountCase result;
    result.ledger = ledger;
    result.balanceAfter = balanceAfter;
    result.pointsAfter = pointsAfter;
    result.header = header;
    result.lineKind = QStringLiteral("VERESİYE");
    return result;
}

// In the order of the sale, newest line first: 7,50 and 20,00 make 27,50, which takes a balance of
// 100 to 127,50.
const QList<LedgerEntry> kSaleRows{{"1 ADET ARMUT", 7.5, 0}, {"2 ADET ELMA", 20, 0}};
// Unlike the sale rows, these texts carry no quantity and no space before "İade"; the comparison
// is exact.
const QList<LedgerEntry> kReturnRows{{"ARMUTİade verdi", -7.5, 0}, {"ELMAİade verdi", -20, 0}};
const QList<LedgerEntry> kBoughtRows{{"1 ADET ARMUT Alış Yapıldı", -7.5, 0}, {"2 ADET ELMA Alış Yapıldı", -20, 0}};

AccountCase returned(ReturnMethod method, const QList<LedgerEntry> &ledger, double balanceAfter,
                     const QVariantList &header)
{
    AccountCase result;
    result.tab = PaymentTab::Return;
    result.method = method;
    result.ledger = ledger;
    result.balanceAfter = balanceAfter;
    // The 3 points of the two lines are taken off again whichever way the money goes back: 10 - 3
    // = 7.
    result.pointsAfter = 7;
    result.header = header;
    result.lineKind = QStringLiteral("İADE");
    // One audit row for each returned line.
    result.auditRows = 2;
    result.stockChange = 1;
    return result;
}

// The header stays empty because a buy-back writes no receipt, and the points stay at 10. Its
// ledger rows still carry number 42, although that number is not used up.
AccountCase boughtBack(BuyBack kind, const QList<LedgerEntry> &ledger, double balanceAfter)
{
    AccountCase result;
    result.buyBack = kind;
    result.kind = PostingKind::BoughtBack;
    result.ledger = ledger;
    result.balanceAfter = balanceAfter;
    result.stockChange = 1;
    return result;
}

}  // namespace

// Lets QTest hold the struct as a data column. The macro must stand at global scope, hence after
// the namespace closes.
Q_DECLARE_METATYPE(AccountCase)

class tst_accountposting : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Null on SQLite rows, which is how database() knows to use the main database.
    std::unique_ptr<testsupport::EngineDatabase> m_server;
    // The number the database gave the customer in seed; fillSale and the queries need it, so seed
    // runs before them.
    int m_customer = 0;

    // The main database of the program folder, or a server database for
    // rows whose tag starts with "postgres".
    QSqlDatabase database()
    {
        return m_server ? m_server->database() : connection::Db();
    }

    // The row's tag decides the engine, so it relies on the prefix that onBothEngines writes.
    // False means the server database did not open; m_server exists by then and can give the
    // reason.
    bool useEngineOfRow()
    {
        if (!QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("postgres")))
            return true;
        m_server = std::make_unique<testsupport::EngineDatabase>(QStringLiteral("postgres"),
                                                                 QStringLiteral("tst_accountposting_pg"));
        return m_server->isOpen();
    }

    template <typename Case>
    static void onBothEngines(const char *name, const Case &value)
    {
        for (const char *engine : {"sqlite", "postgres"})
            QTest::addRow("%s: %s", engine, name) << value;
    }

    // Sets up two products, one customer and receipt 41. The balance goes both into the customer's
    // row and into an opening ledger row, since accountPostings later expects the ledger's sum to
    // equal the cached balance.
    void seed(double balance, const QString &priceGroup)
    {
        QSqlDatabase db = database();
        QVERIFY(checkoutfixture::addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .price3 = 9,
                                             .stock = 50, .stock2 = 40},
                                            db));
        QVERIFY(checkoutfixture::addProduct({.barcode = "222", .name = "ARMUT", .price1 = 7.5, .price3 = 7,
                                             .stock = 20, .stock2 = 15},
                                            db));
        QSqlQuery query(db);
        // RETURNING hands back the new number in the same statement on both engines. The column
        // name "limit" is an SQL keyword and needs its quotes.
        QVERIFY(db::exec(query,
                         "INSERT INTO musteriler (ad, soyad, toplamborcu, \"limit\", kar, fiyatgrubu, adres, telefon)"
                         " VALUES ('VELİ', 'YILMAZ', ?, 500, 10, ?, 'Çarşı 5', '0532') RETURNING no",
                         {balance, priceGroup}));
        QVERIFY(query.next());
        m_customer = query.value(0).toInt();
        // ledgerRows leaves this opening row out by its text "Devir", so the two must stay the
        // same.
        QVERIFY(books::ledger::appendRows(db, books::ledger::customers(),
                                          {{QDateTime::currentDateTime(), QString::number(m_customer), kCustomer,
                                            "Devir", Money::fromStored(balance), Money()}}));
        QVERIFY(testsupport::run("INSERT INTO fisno (fisno, toplam) VALUES (41, 0)", {}, db));
    }

    // The sale as the picker leaves it: lines, the customer and its choices.
    void fillSale(const AccountCase &account)
    {
        checkout::SaleLine elma = checkoutfixture::saleLine("111", "ELMA", 2, 1000);
        elma.unit = "ADET";
        elma.price1 = Money::fromKurus(1000);
        elma.price3 = Money::fromKurus(900);
        elma.cost = Money::fromKurus(600);
        // Points of the whole line, not of one piece: 2 here and 1 for ARMUT make the 3 that a
        // sale adds, whatever the quantities.
        elma.points = 2;
        checkout::SaleLine armut = checkoutfixture::saleLine("222", "ARMUT", 1, 750);
        armut.unit = "ADET";
        armut.price1 = Money::fromKurus(750);
        armut.price3 = Money::fromKurus(700);
        armut.cost = Money::fromKurus(400);
        armut.points = 1;
        sale().insertLineAtTop(elma);
        sale().insertLineAtTop(armut);
        checkout::SaleHeader header;
        header.paymentTab = account.tab;
        header.returnMethod = account.method;
        header.generalDiscount = Money::fromKurus(account.discountKurus);
        header.soldOn = QDate(2024, 1, 15);
        sale().setHeader(header);
        // After setHeader, because the general discount that lowers the total is in the header.
        sale().RecalculateTotals();
        sale().setReceiptNumber(42);

        accounts::Customer customer;
        customer.no = m_customer;
        customer.firstName = "VELİ";
        customer.surname = "YILMAZ";
        customer.balance = Money::fromStored(account.balance);
        customer.priceGroup = account.priceGroup;
        // Balance and price group repeat what seed stored, so both have to be called with the same
        // case.
        checkout::attachCustomer(sale(), customer, {account.buyBack, account.paysNow}, false);
    }

    QList<QVariantList> ledgerRows()
    {
        // The column order counts: accountPostings compares the first four with the case, and the
        // last three with values that are the same in each row.
        return rows("SELECT islem, urunaldi, odemesi, fisno, musteriadi, musterikod, ilkborcu FROM musteriislemler"
                    " WHERE islem <> 'Devir' ORDER BY no",
                    {}, database());
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // No test of this class makes the sales screen, which would put the real printer in the
        // port in place of this fake.
        installFakePrinter();
    }

    void cleanup()
    {
        // The same test object serves every row, so a server left here would send the next SQLite
        // row to the wrong database.
        m_server.reset();
        tearDownSales();
    }

    void accountPostings_data()
    {
        QTest::addColumn<AccountCase>("account");
        const QVariantList saleHeader{"VERESİYE", 27.5, 0.0, 27.5, 0.0, 0.0, 27.5};

        onBothEngines("account sale", onAccount(kSaleRows, 127.5, 13, saleHeader));
        // The header's toplam is the sum after the discount and nettoplam the sum before it,
        // despite its name: 25,00, 2,50 and 27,50. The discount is a credit row of its own, so the
        // balance is 100 + 27,50 - 2,50 = 125.
        AccountCase discounted = onAccount(kSaleRows + QList<LedgerEntry>{{"GENEL İSKONTO", 0, 2.5}}, 125, 13,
                                           {"VERESİYE", 25.0, 2.5, 27.5, 0.0, 0.0, 25.0});
        discounted.discountKurus = 250;
        onBothEngines("account sale with a general discount: the ledger adds up to the balance", discounted);
        // The receipt still puts the full 27,50 on account. The payment appears only as a ledger
        // credit and in the cash book: 127,50 - 15 = 112,50.
        AccountCase partPaid = onAccount(kSaleRows + QList<LedgerEntry>{{"YAPILAN ÖDEME", 0, 15}}, 112.5, 13,
                                         saleHeader);
        partPaid.paidNowKurus = 1500;
        partPaid.kasa = {{"Müşteri Nakit", 15.0, 0.0, 15.0, "42", "YAPILAN ÖDEME"}};
        onBothEngines("part paid at once: in the cash book as a customer's payment", partPaid);
        // Sale and payment cancel out in the ledger, 100 + 27,50 - 27,50, but the receipt stays an
        // account sale and the points are still earned.
        AccountCase paysNow = onAccount(kSaleRows + QList<LedgerEntry>{{"PEŞİN ÖDEME", 0, 27.5}}, 100, 13,
                                        saleHeader);
        paysNow.paysNow = true;
        paysNow.kasa = {{"Müşteri Nakit", 27.5, 0.0, 27.5, "42", "PEŞİN ÖDEME"}};
        onBothEngines("customer pays now: the balance stays, the cash is in the book", paysNow);
        // Price 3 is 7 for ARMUT and 9 for ELMA: 7 + 2 × 9 = 25, in ledger, header and balance
        // alike.
        AccountCase group2 = onAccount({{"1 ADET ARMUT", 7, 0}, {"2 ADET ELMA", 18, 0}}, 125, 13,
                                       {"VERESİYE", 25.0, 0.0, 25.0, 0.0, 0.0, 25.0});
        group2.priceGroup = "2";
        onBothEngines("price group 2: price 3 on every line", group2);
        // With the picker's choices in force the cash tab does not count. The same tab posted by
        // the keys, further down, gives a cash receipt instead.
        AccountCase cashTab = onAccount(kSaleRows, 127.5, 13, saleHeader);
        cashTab.tab = PaymentTab::Cash;
        onBothEngines("confirmed on the cash tab: still on the account", cashTab);

        // One kuruş above 500 + 100. A refusal leaves the balance, points and stock as they were.
        AccountCase overExtra = onAccount({}, 600.01, 10, {});
        overExtra.balance = 600.01;
        overExtra.extraLimit = "100";
        overExtra.refused = true;
        overExtra.stockChange = 0;
        onBothEngines("above limit and extra limit: refused, nothing written", overExtra);
        // Exactly on the edge of 500 + 100, and accepted although the sale takes the balance to
        // 627,50.
        AccountCase withinExtra = onAccount(kSaleRows, 627.5, 13, saleHeader);
        withinExtra.balance = 600;
        withinExtra.extraLimit = "100";
        onBothEngines("above the limit within the extra limit", withinExtra);
        // The copy brings along the refusal, the empty ledger and the unchanged stock; only the
        // amounts differ.
        AccountCase noExtra = overExtra;
        noExtra.balance = 500.01;
        noExtra.balanceAfter = 500.01;
        noExtra.extraLimit = "0";
        onBothEngines("above the limit without an extra limit: refused", noExtra);

        const QVariantList toAccount{"İADE", -27.5, 0.0, -27.5, 0.0, 0.0, -27.5};
        onBothEngines("account return: negative header, audited, points back",
                      returned(ReturnMethod::ToAccount, kReturnRows, 72.5, toAccount));
        // A discount works the other way round on a return: it is a debit, as less is given back,
        // so 100 - 27,50 + 2,50 = 75. In the header the sums turn negative but the discount stays
        // positive.
        AccountCase discountedReturn =
            returned(ReturnMethod::ToAccount, kReturnRows + QList<LedgerEntry>{{"GENEL İSKONTO", 2.5, 0}}, 75,
                     {"İADE", -25.0, 2.5, -27.5, 0.0, 0.0, -25.0});
        discountedReturn.discountKurus = 250;
        onBothEngines("account return with a general discount", discountedReturn);
        // The limit here is 500 with no extra, so a sale at a balance of 600 would be refused; the
        // return goes through and leaves 572,50.
        AccountCase overLimitReturn = returned(ReturnMethod::ToAccount, kReturnRows, 572.5, toAccount);
        overLimitReturn.balance = 600;
        onBothEngines("a return lowers the balance whatever the limit", overLimitReturn);

        // Money handed back at once must not lower the debt as well, so the ledger only notes the
        // goods, with zero amounts, and the balance stays at 100.
        const QList<LedgerEntry> noAmounts{{"ARMUTİade verdi", 0, 0}, {"ELMAİade verdi", 0, 0}};
        AccountCase cashBack = returned(ReturnMethod::CashRefund, noAmounts, 100,
                                        {"İADE", -27.5, 0.0, -27.5, -27.5, 0.0, 0.0});
        cashBack.kasa = {{"Satış", -27.5, 0.0, -27.5, "42", "Nakit Satış iade"}};
        cashBack.byKeys = true;
        onBothEngines("return refunded in cash: once, in the cash book", cashBack);
        AccountCase cardBack = returned(ReturnMethod::CardRefund, noAmounts, 100,
                                        {"İADE", -27.5, 0.0, -27.5, 0.0, -27.5, 0.0});
        cardBack.pos = {-27.5};
        cardBack.byKeys = true;
        onBothEngines("return refunded by card: once, in the card book", cardBack);

        // Paid in full at the till: the ledger gets one zero row for each line and the balance
        // stays, but the customer earns the 3 points.
        AccountCase cash = onAccount({{"Fatura kesildi", 0, 0}, {"Fatura kesildi", 0, 0}}, 100, 13,
                                     {"PEŞİN", 27.5, 0.0, 27.5, 27.5, 0.0, 0.0});
        cash.tab = PaymentTab::Cash;
        cash.lineKind = "PEŞİN";
        cash.kasa = {{"Satış", 27.5, 0.0, 27.5, "42", "Nakit Satış"}};
        cash.byKeys = true;
        onBothEngines("cash sale to a customer", cash);

        // The goods lower the debt by 27,50 and the payout raises it again, so the balance ends at
        // 100. The cash book shows the money going out under receipt number "0", while the ledger
        // rows carry 42.
        AccountCase forCash = boughtBack(
            BuyBack::ForCash, kBoughtRows + QList<LedgerEntry>{{"ALIŞ PEŞİN ÖDEME YAPILDI", 27.5, 0}}, 100);
        forCash.kasa = {{"Alış", 0.0, 27.5, -27.5, "0", "Nakit Alış"}};
        onBothEngines("cash buy-back", forCash);
        onBothEngines("buy-back on account", boughtBack(BuyBack::OnAccount, kBoughtRows, 72.5));
        // The two debits, 2,50 of discount and 25,00 paid out, together cancel the 27,50 of goods;
        // only the 25,00 leaves the cash book.
        AccountCase discountedBuyBack = boughtBack(
            BuyBack::ForCash,
            kBoughtRows + QList<LedgerEntry>{{"GENEL İSKONTO", 2.5, 0}, {"ALIŞ PEŞİN ÖDEME YAPILDI", 25, 0}}, 100);
        discountedBuyBack.discountKurus = 250;
        discountedBuyBack.kasa = {{"Alış", 0.0, 25.0, -25.0, "0", "Nakit Alış"}};
        onBothEngines("cash buy-back with a discount", discountedBuyBack);
    }

    void accountPostings()
    {
        QFETCH(AccountCase, account);
        // On an SQLite row m_server is null, so its error text may be read only after
        // useEngineOfRow has answered false.
        DALVEX_REQUIRE_SERVICE(useEngineOfRow(), m_server->error());
        QSqlDatabase db = database();
        seed(account.balance, account.priceGroup);
        QVERIFY(settings::Store::instance().setText(settings::key::CustomerCreditAllowance, account.extraLimit));
        fillSale(account);
        // Goes together with pickerChoices below: a sale posted by the keys gets neither the
        // preparation nor the flag.
        if (!account.byKeys)
            checkout::prepareAccountPosting(sale());

        checkout::PostingOptions options;
        options.userName = kUser;
        options.paidNow = Money::fromKurus(account.paidNowKurus);
        options.pickerChoices = !account.byKeys;
        const checkout::PostingAnswer result = checkout::SalePosting(db).post(sale(), options);
        QCOMPARE(result.result.wasRefused(), account.refused);
        const bool written = !account.refused;
        QCOMPARE(result.result.ok(), written);
        if (written)
            QCOMPARE(result.kind, account.kind);
        // The sale is emptied only by a posting that went through; a refused one keeps its lines.
        QCOMPARE(sale().isEmpty(), written);
        if (!written)
            QCOMPARE(result.result.message(), checkout::kOverCreditRefusal);

        // The ledger: the rows, and a sum equal to the cached balance.
        const bool receipt = written && account.kind == PostingKind::Receipt;
        // Receipts and buy-backs both mark their ledger rows with 42. A refused case expects no
        // rows, so its empty number is never compared.
        const QString number = receipt || (written && account.kind == PostingKind::BoughtBack) ? "42" : QString();
        QList<QVariantList> expectedLedger;
        for (const LedgerEntry &entry : account.ledger)
            expectedLedger << QVariantList{entry.kind, entry.debit, entry.credit, number};
        const QList<QVariantList> ledger = ledgerRows();
        QCOMPARE(ledger.size(), expectedLedger.size());
        for (int i = 0; i < ledger.size(); ++i) {
            QCOMPARE(ledger[i].mid(0, 4), expectedLedger[i]);
            QCOMPARE(ledger[i].mid(4), (QVariantList{kCustomer, QString::number(m_customer), 0.0}));
        }
        const QList<QVariantList> customer =
            rows("SELECT toplamborcu, kar FROM musteriler WHERE no = ?", {m_customer}, db);
        QCOMPARE(customer, (QList<QVariantList>{{account.balanceAfter, account.pointsAfter}}));
        // Summed from the rows, opening one included, so a posting that changed only the cached
        // balance or only the ledger fails here.
        QCOMPARE(books::ledger::sums(db, books::ledger::customers(), QString::number(m_customer))->balance(),
                 Money::fromStored(account.balanceAfter));

        // The receipt, its lines and the books.
        const QList<QVariantList> headers =
            rows("SELECT odemesi, toplam, iskontotutari, nettoplam, nakit, pos, cari, musteriadi, musterikodu"
                 " FROM fisno WHERE fisno = 42",
                 {}, db);
        QCOMPARE(headers.size(), account.header.isEmpty() ? 0 : 1);
        if (!account.header.isEmpty()) {
            QCOMPARE(headers[0].mid(0, 7), account.header);
            QCOMPARE(headers[0].mid(7), (QVariantList{kCustomer, QString::number(m_customer)}));
            const QList<QVariantList> lines =
                rows("SELECT odemesi, durum, musterikod FROM satislar ORDER BY no", {}, db);
            QCOMPARE(lines.size(), 2);
            QCOMPARE(lines[0][0].toString(), account.lineKind);
            // The first line stored carries the total of the whole receipt in durum and the second
            // carries 0, so adding up the column gives the total once.
            QCOMPARE(lines[0][1].toDouble(), account.header[1].toDouble());
            QCOMPARE(lines[1][1].toDouble(), 0.0);
            QCOMPARE(lines[0][2].toString(), QString::number(m_customer));
        } else {
            QCOMPARE(rows("SELECT COUNT(*) FROM satislar", {}, db)[0][0].toInt(), 0);
        }
        QCOMPARE(rows("SELECT islem, gelen, cıkan, farkbakiye, fisno, aciklama FROM kasa ORDER BY id", {}, db),
                 account.kasa);
        QList<QVariantList> expectedPos;
        for (double in : account.pos)
            expectedPos << QVariantList{in};
        QCOMPARE(rows("SELECT gelen FROM pos ORDER BY id", {}, db), expectedPos);
        const QList<QVariantList> audit =
            rows("SELECT odemesi, toplam, fisno FROM suphelisatislar ORDER BY no", {}, db);
        QCOMPARE(audit.size(), account.auditRows);
        for (const QVariantList &row : audit) {
            QCOMPARE(row[0].toString(), QString("İade alma"));
            QVERIFY(row[1].toDouble() < 0);
            QCOMPARE(row[2].toString(), QString("42"));
        }
        QCOMPARE(rows("SELECT stok, STOK2 FROM urunler WHERE barkod = '111'", {}, db),
                 (QList<QVariantList>{{50 + 2 * account.stockChange, 40 + 2 * account.stockChange}}));

        // Only a receipt moves the number on.
        QCOMPARE(sale().receiptNumber(), receipt ? 43 : 42);
        // Polled, so the setting may also reach the file a little after post returns. Despite the
        // key's name it holds the next number, 43 after receipt 42, and stays empty when no
        // receipt was written.
        QTRY_COMPARE(ayarmodul::ReadSetting(settings::section::Ayar, settings::key::LastReceiptNumber,
                                            folder().settingsFile()),
                     receipt ? QString("43") : QString());
        QCOMPARE(result.sale.paidNow, Money::fromKurus(account.paidNowKurus));
    }

    // Pole display, kitchen, drawer, feed: an account posting thanks the
    // customer with its total and sends its kitchen line to the kitchen, as
    // any sale does, and does nothing else.
    void accountPostingTellsThePoleDisplayAndTheKitchen()
    {
        QVERIFY(settings::Store::instance().setText(settings::key::PoleDisplayPort, "3"));
        // Switched on so that the absence of a tare at the end comes from the kind of posting and
        // not from the setting.
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::TareAfterSale, "EVET",
                                folder().settingsFile());
        testsupport::signInUser();
        QVERIFY(settings::Store::instance().setText(settings::key::CustomerCreditAllowance, "0"));
        seed(0, "1");
        QVERIFY(testsupport::run("INSERT INTO telefon (id, durumu) VALUES (7, 'YOLDA')"));
        QVERIFY(testsupport::run("INSERT INTO paket (masa) VALUES ('7')"));
        AccountCase account;
        fillSale(account);
        checkout::SaleHeader header = sale().header();
        header.order.OrderLoaded = true;
        header.order.ActiveOrder = "7";
        header.order.SaleKind = "PAKET";
        QString error;
        // Read after the paket row is inserted, so that the version is that of the order the sale
        // claims to have loaded.
        header.order.LoadedVersion =
            checkout::tablerows::storedVersion(connection::Db(), {"paket", "7"}, &error).value_or(QString());
        sale().setHeader(header);
        checkout::SaleLine kitchen = sale().line(0);
        kitchen.preparation = "MUTFAK 1";
        sale().updateLine(0, kitchen);

        checkout::PostingOptions options;
        options.userName = kUser;
        options.pickerChoices = true;
        options.print = true;
        devices::SalesFeed feed;
        options.feed = &feed;
        const checkout::PostingAnswer result = checkout::SalePosting(connection::Db()).post(sale(), options);
        QVERIFY(result.result.ok());
        QCOMPARE(result.kind, PostingKind::Receipt);
        QVERIFY(result.onAccount);
        QCOMPARE(devices().pole.value(1), QString("TESEKKUR EDERIZ"));
        QCOMPARE(orders().kitchen, QList<int>{result.sale.receiptNumber});
        QCOMPARE(printer().printed.size(), 1);
        QCOMPARE(printer().printed[0].header.customerCode2, QString::number(m_customer));
        // The posted order is removed from paket, while the telefon row of the same number keeps
        // its state.
        QCOMPARE(rows("SELECT COUNT(*) FROM paket")[0][0].toInt(), 0);
        QCOMPARE(rows("SELECT durumu FROM telefon")[0][0].toString(), QString("YOLDA"));
        QVERIFY(devices().feedLines.isEmpty());
        bool tareTimePassed = false;
        // Checking at once would prove nothing, as a tare could still be due. This timer starts
        // after the posting and runs for the full delay, so a tare started by post would have come
        // by then.
        QTimer::singleShot(checkout::kTareDelayMs, [&] { tareTimePassed = true; });
        QTRY_VERIFY(tareTimePassed);
        QCOMPARE(devices().tareCalls, 0);
    }

    // A failure anywhere in an account posting leaves the ledger and the
    // balance as they were.
    void failedAccountPostingWritesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        // RAISE exists only in SQLite triggers, which is why this test stays on the main database.
        // ABORT makes the statement that fired the trigger fail.
        const QString fail = QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'injected'); END");
        QTest::newRow("ledger") << "BEFORE INSERT ON musteriislemler WHEN NEW.islem <> 'Devir'" + fail;
        // The account sale would take the balance from 100 to 127,50, so the condition catches
        // exactly that update.
        QTest::newRow("balance") << "BEFORE UPDATE OF toplamborcu ON musteriler WHEN NEW.toplamborcu > 100" + fail;
        QTest::newRow("audit") << "BEFORE INSERT ON suphelisatislar" + fail;
    }

    void failedAccountPostingWritesNothing()
    {
        QFETCH(QString, trigger);
        seed(100, "1");
        // Made after seed, so that the trigger can only meet the writes of the posting.
        QVERIFY(testsupport::run("CREATE TRIGGER inject " + trigger));
        AccountCase account = returned(ReturnMethod::ToAccount, {}, 0, {});
        // Audit rows are written for returns alone, so that trigger needs the return tab; the
        // other two fail an ordinary account sale. The expected values given to returned() are not
        // used here.
        account.tab = trigger.contains("suphelisatislar") ? PaymentTab::Return : PaymentTab::Account;
        fillSale(account);
        checkout::prepareAccountPosting(sale());
        checkout::PostingOptions options;
        options.pickerChoices = true;
        const checkout::PostingAnswer result = checkout::SalePosting(connection::Db()).post(sale(), options);
        QVERIFY(result.result.hasFailed());
        QVERIFY(ledgerRows().isEmpty());
        QCOMPARE(rows("SELECT toplamborcu, kar FROM musteriler"), (QList<QVariantList>{{100.0, 10.0}}));
        // The one header is receipt 41 from seed.
        QCOMPARE(rows("SELECT COUNT(*) FROM fisno")[0][0].toInt(), 1);
        // Both lines are still in the sale after the failure, so it could be posted again.
        QCOMPARE(sale().lineCount(), 2);
    }
};

QTEST_MAIN(tst_accountposting)
#include "tst_accountposting.moc"
