/*
 * Posts sales into real databases and compares every table that a posting touches: the receipt
 * header, its lines, the cash and card books, the stock, loaded orders and the log of returns. The
 * simpler cases fill the fixture's sale and go through post, which also empties the sale and runs
 * what follows the commit; the cases about engines, two tills and broken connections build a
 * PostingRequest with tillSale and call write on a connection of their own. Faults are injected
 * with database triggers, so the posting code runs unchanged and the tests can check that a sale
 * is stored whole or not at all. Cases that need PostgreSQL ask for the service first, the rest
 * use SQLite.
 */
#include "checkout/auditlog.h"
#include "checkout/receipts.h"
#include "checkout/saleposting.h"
#include "checkout/tablerows.h"
#include "checkoutfixture.h"
#include "latencyrelay.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/db/enginehandles.h"
#include "core/db/schema.h"
#include "core/settingsstore.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "products/excelimport.h"
#include "products/productgroups.h"
#include "products/stockcount.h"
#include "products/stockreports.h"
#include "support/testsupport.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <memory>

using checkout::PaymentTab;
using checkout::PostingKind;
using checkout::ReturnMethod;
using checkout::SaleLine;
using checkoutfixture::addProduct;
using checkoutfixture::rows;

namespace {

// A day in the past, so the log of returns, which carries the day of the sale, cannot be mistaken
// for the receipt, which carries today.
const QDate kSoldOn(2024, 1, 15);
const QString kUser = QStringLiteral("AYŞE");

// One expected row of the cash book or the card book. The other columns follow from these two in
// expectedBookRows.
struct BookEntry {
    double in = 0;
    QString note;
};

// One posting of the two-line sale (2 × ELMA at 10,00 and, newest, 1 × ARMUT
// at 7,50: S = 27,50) and what it must leave in the database.
struct TabCase {
    PaymentTab tab = PaymentTab::Cash;
    ReturnMethod method = ReturnMethod::CashRefund;
    // In kuruş, like the discount below, while the expected values are in lira as the database
    // returns them: 1500 here is 15.0 in the header.
    qint64 cardPartKurus = 0;
    qint64 discountKurus = 0;
    QString mealCard{};
    // False for the return that only moves stock. Then no header, line or book row may exist, and
    // the receipt number is not used up.
    bool receipt = true;
    QVariantList header{};  // odemesi, toplam, iskontotutari, nettoplam, nakit, pos, cari, yemekkarti2
    QString lineKind{};
    double sign = 1;      // of the line amounts, -1 on a return
    // A list left empty is a check too: that book must have no row for the posting.
    QList<BookEntry> kasa{};
    QList<BookEntry> pos{};
    double stockChange = -1;  // per unit of each line
};

// A return of the two lines, refunded the way method says.
TabCase returned(ReturnMethod method, const QVariantList &header, const QList<BookEntry> &kasa,
                 const QList<BookEntry> &pos, bool receipt = true)
{
    // Fills in what the returns share: lines marked İADE, amounts with a minus sign and stock
    // going up by the quantity. Only the refund method, the header and the books differ between
    // them.
    return {.tab = PaymentTab::Return, .method = method, .receipt = receipt, .header = header,
            .lineKind = QStringLiteral("İADE"), .sign = -1, .kasa = kasa, .pos = pos, .stockChange = 1};
}

// Builds a line with all the fields that a posting copies into satislar. The cost is needed for
// the profit: 2 × (10,00 - 6,00) = 8,00 for ELMA. The default preparation marks a ready product,
// which is not sent to the kitchen.
SaleLine product(const QString &barcode, const QString &name, double quantity, qint64 priceKurus, qint64 costKurus,
                 const QString &preparation = QStringLiteral("HAZIR ÜRÜN"))
{
    SaleLine line = checkoutfixture::saleLine(barcode, name, quantity, priceKurus);
    line.cost = Money::fromKurus(costKurus);
    // The product number is the first digit of the barcode, so 111 gives 1 and 222 gives 2, and
    // the two lines can be told apart in urunlernosu.
    line.productNo = barcode.left(1);
    line.vatRate = QStringLiteral("8");
    line.group = QStringLiteral("MEYVE");
    line.variants = QStringLiteral("KÜÇÜK,BÜYÜK");
    line.preparation = preparation;
    return line;
}

// Returns the first column of the first row. Without a row it returns an invalid value, which
// reads as 0 or as an empty text, so a check for zero cannot tell a count of zero from a query
// that gave nothing.
QVariant scalar(const QString &sql, const QVariantList &values = {}, QSqlDatabase database = connection::Db())
{
    return rows(sql, values, database).value(0).value(0);
}

// Runs a statement of the test's own setup and logs the database's words if it fails, since the
// QVERIFY around it would show no more than false.
bool run(const QString &sql, const QVariantList &values = {}, QSqlDatabase database = connection::Db())
{
    QSqlQuery query(database);
    if (db::exec(query, sql, values))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

// Every row that a posting writes, in every table it writes.
int postedRowCount(QSqlDatabase database)
{
    int count = 0;
    // Table names cannot be bound as values, so they are joined into the text. They come from this
    // fixed list.
    for (const QString table : {"fisno", "satislar", "kasa", "pos", "suphelisatislar"})
        count += scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, database).toInt();
    return count;
}

// The sale a till posts in the concurrency test: cash, or split with 5,00
// by card on every other sale.
checkout::PostingRequest tillSale(int index, const QString &user)
{
    // The total is 10,00 + 7,50 = 17,50. An odd index pays 12,50 in cash and 5,00 by card, an even
    // one all in cash, so every sale has a cash row and every second one a card row.
    checkout::PostingRequest request;
    request.lines = {product("111", "ELMA", 1, 1000, 600), product("222", "ARMUT", 1, 750, 400)};
    request.totals.lineSum = Money::fromKurus(1750);
    request.totals.net = Money::fromKurus(1750);
    request.header.cardPart = Money::fromKurus(index % 2 ? 500 : 0);
    request.userName = user;
    request.at = QDateTime::currentDateTime();
    return request;
}

}  // namespace

Q_DECLARE_METATYPE(TabCase)

class tst_saleposting : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Inside the class this name does not get in the way of the namespace db: before :: the
    // compiler looks for namespaces and types alone, so db::exec still means the namespace.
    static QSqlDatabase db() { return connection::Db(); }

    // Reads the settings file itself and not a value in memory, so the checks see what a restarted
    // program would find.
    QString fileSetting(const QString &key) const
    {
        return ayarmodul::ReadSetting(settings::section::Ayar, key, folder().settingsFile());
    }

    // ELMA and ARMUT with stok and STOK2 apart, so each is checked on its own.
    void seedProducts()
    {
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .stock = 50, .stock2 = 40}));
        QVERIFY(addProduct({.barcode = "222", .name = "ARMUT", .stock = 20, .stock2 = 15}));
    }

    void fillSale(const checkout::SaleHeader &header)
    {
        sale().insertLineAtTop(product("111", "ELMA", 2, 1000, 600));
        sale().insertLineAtTop(product("222", "ARMUT", 1, 750, 400));
        sale().setHeader(header);
        sale().RecalculateTotals();
    }

    checkout::PostingOptions options(bool print = false) const
    {
        checkout::PostingOptions result;
        // The spaces around the name are there on purpose. The stored rows are compared with the
        // bare name, so the posting has to trim it.
        result.userName = QStringLiteral("  ") + kUser + QStringLiteral(" ");
        result.print = print;
        return result;
    }

    checkout::PostingAnswer post(bool print = false)
    {
        return checkout::SalePosting(db()).post(sale(), options(print));
    }

    // Reads a book in the order of writing. It serves kasa and pos alike, as both have these
    // columns.
    QList<QVariantList> bookRows(const QString &table)
    {
        return rows(QStringLiteral("SELECT islem, gelen, cıkan, farkbakiye, satisiyapan, fisno, aciklama FROM ") + table
                    + QStringLiteral(" ORDER BY id"));
    }

    // Every entry is a Satış row with its amount in both gelen and farkbakiye and zero in cıkan. A
    // refund is therefore a negative amount coming in and not a positive one going out.
    static QList<QVariantList> expectedBookRows(const QList<BookEntry> &entries, const QString &receipt)
    {
        QList<QVariantList> result;
        for (const BookEntry &entry : entries)
            result << QVariantList{QStringLiteral("Satış"), entry.in, 0.0, entry.in, kUser, receipt, entry.note};
        return result;
    }

    // Returns both stock figures of a product together, so a posting that changes only one of them
    // fails the comparison.
    static QVariantList stockOf(const QString &barcode, QSqlDatabase database = connection::Db())
    {
        return rows("SELECT stok, STOK2 FROM urunler WHERE barkod = ?", {barcode}, database).value(0);
    }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // The receipts of a posting are collected in memory, so these tests need no printer and
        // can look at what would have been printed.
        installFakePrinter();
    }

    void cleanup() { tearDownSales(); }

    void postingPerPaymentTab_data()
    {
        // Each row names only what differs from the defaults of TabCase, which describe a cash
        // sale without a discount.
        QTest::addColumn<TabCase>("tab");
        const QString cash = QStringLiteral("Nakit Satış");
        const QString card = QStringLiteral("Pos Satış");
        const QString cashBack = QStringLiteral("Nakit Satış iade");
        const QString cardBack = QStringLiteral("Pos Satış iade");

        QTest::newRow("cash") << TabCase{.header = {"PEŞİN", 27.5, 0.0, 27.5, 27.5, 0.0, 0.0, 0.0},
                                         .lineKind = "PEŞİN", .kasa = {{27.5, cash}}};
        // No card part is entered here. The tab alone must send the whole 27,50 to the card.
        QTest::newRow("card tab without a split books the card")
            << TabCase{.tab = PaymentTab::Card, .header = {"POS", 27.5, 0.0, 27.5, 0.0, 27.5, 0.0, 0.0},
                       .lineKind = "POS", .pos = {{27.5, card}}};
        QTest::newRow("split: cash is the total less the card part")
            << TabCase{.cardPartKurus = 1500, .header = {"PEŞİN", 27.5, 0.0, 27.5, 12.5, 15.0, 0.0, 0.0},
                       .lineKind = "PEŞİN + POS", .kasa = {{12.5, cash}}, .pos = {{15.0, card}}};
        // The cash that remains is 27,50 - 27,50 = 0. The cash book must then have no row at all,
        // not one with a zero.
        QTest::newRow("card part equal to the total")
            << TabCase{.tab = PaymentTab::Card, .cardPartKurus = 2750,
                       .header = {"POS", 27.5, 0.0, 27.5, 0.0, 27.5, 0.0, 0.0}, .lineKind = "POS",
                       .pos = {{27.5, card}}};
        // The header and the lines name the payment differently: YEMEK KARTI in fisno, the name of
        // the card in satislar. The amount stands in yemekkarti2, yet the cash book still gets its
        // row.
        QTest::newRow("meal card") << TabCase{.mealCard = "SODEXO",
                                              .header = {"YEMEK KARTI", 27.5, 0.0, 27.5, 0.0, 0.0, 0.0, 27.5},
                                              .lineKind = "SODEXO", .kasa = {{27.5, cash}}};
        // toplam is the amount after the discount and nettoplam the one before it: 27,50 - 2,50 =
        // 25,00. The cash book gets the 25,00 that was paid.
        QTest::newRow("discounted list with a general discount")
            << TabCase{.tab = PaymentTab::DiscountedList, .discountKurus = 250,
                       .header = {"PEŞİN", 25.0, 2.5, 27.5, 25.0, 0.0, 0.0, 0.0}, .lineKind = "İNDİRİMLİ",
                       .kasa = {{25.0, cash}}};

        const QVariantList cashBackHeader{"İADE", -27.5, 0.0, -27.5, -27.5, 0.0, 0.0, 0.0};
        // Fills the header column of the stock-only return. That case writes no receipt, so these
        // values are not compared.
        const QVariantList toAccountHeader{"İADE", -27.5, 0.0, -27.5, 0.0, 0.0, -27.5, 0.0};
        QTest::newRow("return, cash refund")
            << returned(ReturnMethod::CashRefund, cashBackHeader, {{-27.5, cashBack}}, {});
        QTest::newRow("return, discounted refund")
            << returned(ReturnMethod::DiscountedRefund, cashBackHeader, {{-27.5, cashBack}}, {});
        QTest::newRow("return, card refund")
            << returned(ReturnMethod::CardRefund, {"İADE", -27.5, 0.0, -27.5, 0.0, -27.5, 0.0, 0.0}, {},
                        {{-27.5, cardBack}});
        // The goods go back on stock, but no receipt, no money and no log row are written.
        QTest::newRow("return, GAZETE İADE: stock only")
            << returned(ReturnMethod::StockOnly, toAccountHeader, {}, {}, false);

        // The refund method counts only on the return tab. A choice left over from an earlier
        // return must not turn a cash sale into one without a receipt.
        QTest::newRow("GAZETE İADE left over on the cash tab counts for nothing")
            << TabCase{.method = ReturnMethod::StockOnly, .header = {"PEŞİN", 27.5, 0.0, 27.5, 27.5, 0.0, 0.0, 0.0},
                       .lineKind = "PEŞİN", .kasa = {{27.5, cash}}};
    }

    // Posts the two-line sale as the row describes and then compares every table the posting
    // writes, in one go. A change to the posting that moves an amount to another column or table
    // shows up here first.
    void postingPerPaymentTab()
    {
        QFETCH(TabCase, tab);
        seedProducts();
        // An existing receipt 41 makes 42 the next number, so the test can tell a number that was
        // counted on from one that merely starts at 1.
        QVERIFY(run("INSERT INTO fisno (fisno, toplam) VALUES (41, 0)"));
        sale().RefreshReceiptNumber();
        QCOMPARE(sale().receiptNumber(), 42);

        checkout::SaleHeader header;
        header.paymentTab = tab.tab;
        header.returnMethod = tab.method;
        header.cardPart = Money::fromKurus(tab.cardPartKurus);
        header.generalDiscount = Money::fromKurus(tab.discountKurus);
        header.soldOn = kSoldOn;
        header.MealCardName = tab.mealCard;
        fillSale(header);
        checkout::PostingOptions withMealCard = options();
        // The index is set for every row, also for those without a meal card. Their yemekkarti2
        // stays 0, so the index alone does not make a sale a meal-card sale.
        withMealCard.mealCardIndex = 1;
        const checkout::PostingAnswer result = checkout::SalePosting(db()).post(sale(), withMealCard);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        QCOMPARE(result.kind, tab.receipt ? PostingKind::Receipt : PostingKind::StockOnly);
        // A posted sale leaves the screen empty, for a stock-only return as well. Otherwise the
        // same goods could be posted twice.
        QVERIFY(sale().isEmpty());

        const QString number = tab.receipt ? QStringLiteral("42") : QString();
        const QList<QVariantList> headers =
            rows("SELECT odemesi, toplam, iskontotutari, nettoplam, nakit, pos, cari, yemekkarti2,"
                 " musteriadi, musterikodu, satisiyapan, tarih, saat FROM fisno WHERE fisno = 42");
        QCOMPARE(headers.size(), tab.receipt ? 1 : 0);
        if (tab.receipt) {
            QCOMPARE(headers[0].mid(0, 8), tab.header);
            QCOMPARE(headers[0].mid(8, 3), (QVariantList{"PEŞİN MÜŞTERİ", "0", kUser}));
            // The receipt carries the day of posting even though the header's soldOn is a day in
            // January 2024. The time is only checked for being there, since it differs on every
            // run.
            QCOMPARE(db::dateFromDb(headers[0][11]), QDate::currentDate());
            QVERIFY(!headers[0][12].toString().isEmpty());
        }

        const QList<QVariantList> lines =
            rows("SELECT barkod2, adet, odemesi, fiyat, toplam, kar, durum, fisno, urun2, grub2, satisiyapan,"
                 " musterikod, urunstok, teslim, urunlernosu, aciklama, satisturu FROM satislar ORDER BY no");
        QList<QVariantList> expectedLines;
        if (tab.receipt) {
            // The total of the receipt stands in durum of its first line, and the other lines hold
            // 0. Adding up durum over the lines therefore gives each receipt's total once.
            const double total = tab.header.value(1).toDouble();
            // In the order of the query these are the group, the user, the customer code, urunstok
            // and teslim, which holds the VAT rate of the line.
            const QVariantList shared{"MEYVE", kUser, "0", "0", "8"};
            // The newest line is written first, so ARMUT comes before ELMA. Its profit is 7,50 -
            // 4,00 = 3,50, and on a return total and profit change their sign while price and
            // quantity do not.
            expectedLines << (QVariantList{"222", 1.0, tab.lineKind, 7.5, tab.sign * 7.5, tab.sign * 3.5, total,
                                           number, "ARMUT"}
                              + shared + QVariantList{"2", "KÜÇÜK,BÜYÜK", "PERAKENDE"});
            expectedLines << (QVariantList{"111", 2.0, tab.lineKind, 10.0, tab.sign * 20.0, tab.sign * 8.0, 0.0,
                                           number, "ELMA"}
                              + shared + QVariantList{"1", "KÜÇÜK,BÜYÜK", "PERAKENDE"});
        }
        QCOMPARE(lines, expectedLines);

        QCOMPARE(bookRows("kasa"), expectedBookRows(tab.kasa, number));
        QCOMPARE(bookRows("pos"), expectedBookRows(tab.pos, number));
        // Two ELMA are sold, so 50 and 40 become 48 and 38, or 52 and 42 on a return. The two
        // figures start apart, so one copied over the other would show.
        QCOMPARE(stockOf("111"), (QVariantList{50 + 2 * tab.stockChange, 40 + 2 * tab.stockChange}));
        QCOMPARE(stockOf("222"), (QVariantList{20 + tab.stockChange, 15 + tab.stockChange}));

        // A posted return is logged line by line on the day of the sale.
        const QList<QVariantList> audit =
            rows("SELECT odemesi, barkod2, toplam, kar, tarih, fisno, Tarih2 FROM suphelisatislar ORDER BY no");
        // The stock-only return is a return as well, but without a receipt there is nothing to
        // log.
        if (tab.tab == PaymentTab::Return && tab.receipt) {
            QCOMPARE(audit.size(), 2);
            QCOMPARE(audit[0].mid(0, 4), (QVariantList{"İade alma", "222", -7.5, -3.5}));
            QCOMPARE(audit[1].mid(0, 4), (QVariantList{"İade alma", "111", -20.0, -8.0}));
            for (const QVariantList &row : audit) {
                QCOMPARE(db::dateFromDb(row[4]), kSoldOn);
                QCOMPARE(row[5].toString(), number);
                QVERIFY(row[6].isNull());
            }
        } else {
            QVERIFY(audit.isEmpty());
        }

        // The screen already shows the next number, 43. A posting without a receipt does not use
        // up 42.
        QCOMPARE(sale().receiptNumber(), tab.receipt ? 43 : 42);
        // The settings file may be written after post has returned, so the check waits for the
        // value.
        QTRY_COMPARE(fileSetting(settings::key::LastReceiptNumber), tab.receipt ? QString("43") : QString());
    }

    // Each row breaks one rule of posting and names the message for it. All of them are found
    // before anything is written, so the test can ask for untouched tables and an untouched sale.
    void refusalsWriteNothing_data()
    {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<qint64>("cardPartKurus");
        QTest::addColumn<int>("noSaleRole");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("method");
        QTest::addColumn<QString>("message");
        const int cash = int(PaymentTab::Cash);
        const int refund = int(ReturnMethod::CashRefund);
        QTest::newRow("empty sale") << false << qint64(0) << 0 << cash << refund << "Önce satış yapın";
        // One kuruş above the total of 2750. Together with the case of an equal card part in
        // postingPerPaymentTab this fixes the border: equal is allowed, more is not.
        QTest::newRow("card part above the total") << true << qint64(2751) << 0 << cash << refund
                                                   << "POS TUTARI GENEL TOPLAMDAN BÜYÜK OLAMAZ";
        QTest::newRow("no-sale role") << true << qint64(0) << 1 << cash << refund << "Bu kullanıcı satış kaydedemez.";
        QTest::newRow("account tab with the walk-in customer")
            << true << qint64(0) << 0 << int(PaymentTab::Account) << refund << checkout::kAccountNeedsCustomer;
        QTest::newRow("return to the account of the walk-in customer")
            << true << qint64(0) << 0 << int(PaymentTab::Return) << int(ReturnMethod::ToAccount)
            << checkout::kAccountNeedsCustomer;
    }

    void refusalsWriteNothing()
    {
        QFETCH(bool, lines);
        QFETCH(qint64, cardPartKurus);
        QFETCH(int, noSaleRole);
        QFETCH(int, tab);
        QFETCH(int, method);
        QFETCH(QString, message);
        seedProducts();
        checkout::SaleHeader header;
        header.cardPart = Money::fromKurus(cardPartKurus);
        header.paymentTab = PaymentTab(tab);
        header.returnMethod = ReturnMethod(method);
        if (lines)
            fillSale(header);
        // The role comes from the user who is signed in and not from the request, so it is set
        // just before posting.
        testsupport::signInUser({}, noSaleRole ? signin::Role::StaffNoSale : signin::Role::Staff);
        const checkout::PostingAnswer result = post();
        // A refusal is a rule that said no; a failure, as in failureAtEachWriteLeavesNothing, is a
        // database that could not write. The answer keeps the two apart, and callers can rely on
        // it.
        QVERIFY(result.result.wasRefused());
        QCOMPARE(result.result.message(), message);
        QCOMPARE(postedRowCount(db()), 0);
        QCOMPARE(stockOf("111"), (QVariantList{50.0, 40.0}));
        // The lines stay on the screen, so the cashier can correct the payment and post again.
        QCOMPARE(sale().lineCount(), lines ? 2 : 0);
        QCOMPARE(fileSetting(settings::key::LastReceiptNumber), QString());
    }

    // A sale whose total cannot be held is refused with why, before any
    // write; a line at the very limit still posts.
    void saleBeyondTheLimitIsRefused()
    {
        seedProducts();
        // The largest amount a line may have, plus one kuruş on the second line. Each line is
        // allowed by itself; only their sum passes the limit.
        sale().insertLineAtTop(product("111", "ELMA", 1, Money::kMaxKurus, 600));
        sale().insertLineAtTop(product("222", "ARMUT", 1, 1, 400));
        sale().RecalculateTotals();
        QVERIFY(sale().totals().net.isBeyondLimit());
        const checkout::PostingAnswer past = post();
        QVERIFY(past.result.wasRefused());
        QCOMPARE(past.result.message(), checkout::kSaleBeyondLimit);
        QCOMPARE(postedRowCount(db()), 0);
        QCOMPARE(sale().lineCount(), 2);

        sale().removeLine(0);  // ARMUT: what is left is at the limit
        sale().RecalculateTotals();
        QVERIFY(post().result.ok());
        // Money::kMaxKurus in lira is 1e13, so the limit is 1e15 kuruş. The value comes back from
        // the database unchanged.
        QCOMPARE(rows("SELECT toplam FROM fisno"), (QList<QVariantList>{{1e13}}));
    }

    // A weighed line is priced exactly and rounded once, in the sale, its
    // records and the money book alike.
    void weighedLinePostsItsExactAmount()
    {
        seedProducts();
        // 0,022 × 250 kuruş = 5,5, which is rounded to 6. The same 6 must stand in the line, the
        // header and the cash book, or the books would drift apart by a kuruş.
        sale().insertLineAtTop(product("111", "ELMA", 0.022, 250, 100));
        sale().RecalculateTotals();
        QCOMPARE(sale().totals().net.kurus(), 6);
        QVERIFY(post().result.ok());
        // The profit starts from the rounded 6 kuruş: less a cost of 0,022 × 100 = 2,2 it comes to
        // 4. Worked out from the prices alone, 0,022 × 150 = 3,3 would give 3.
        QCOMPARE(rows("SELECT adet, toplam, kar FROM satislar"), (QList<QVariantList>{{0.022, 0.06, 0.04}}));
        QCOMPARE(rows("SELECT toplam, nakit FROM fisno"), (QList<QVariantList>{{0.06, 0.06}}));
        QCOMPARE(rows("SELECT gelen FROM kasa"), (QList<QVariantList>{{0.06}}));
        // Stock is not money and keeps the exact weight: 50 - 0,022 = 49,978.
        QCOMPARE(stockOf("111"), (QVariantList{49.978, 39.978}));
    }

    void firstReceiptOfAnEmptyTable()
    {
        seedProducts();
        fillSale({});
        // Without any receipt in the table the numbering starts at 1, and the next sale takes 2
        // without a refresh in between.
        QCOMPARE(post().sale.receiptNumber, 1);
        QCOMPARE(sale().receiptNumber(), 2);
        QTRY_COMPARE(fileSetting(settings::key::LastReceiptNumber), QString("2"));
        fillSale({});
        QCOMPARE(post().sale.receiptNumber, 2);
        // The books store the receipt number as text, unlike fisno, where it is a number. Joins
        // between them need a cast.
        QCOMPARE(rows("SELECT DISTINCT fisno FROM kasa ORDER BY fisno"),
                 (QList<QVariantList>{{"1"}, {"2"}}));
    }

    // A failure at any write of a posting leaves no row of the receipt,
    // the stock as it was, the loaded order in place and the sale as it was.
    void failureAtEachWriteLeavesNothing_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<int>("tab");
        // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the transaction
        // open. The rows written before it disappear only if the posting itself rolls back, which
        // is what the test is after.
        const QString fail = QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'injected'); END");
        QTest::newRow("header") << "BEFORE INSERT ON fisno" + fail << 0;
        QTest::newRow("first line") << "BEFORE INSERT ON satislar WHEN NEW.barkod2 = '222'" + fail << 0;
        QTest::newRow("last line") << "BEFORE INSERT ON satislar WHEN NEW.barkod2 = '111'" + fail << 0;
        QTest::newRow("cash book") << "BEFORE INSERT ON kasa" + fail << 0;
        QTest::newRow("card book") << "BEFORE INSERT ON pos" + fail << 0;
        QTest::newRow("stock") << "BEFORE UPDATE ON urunler WHEN NEW.barkod = '222'" + fail << 0;
        QTest::newRow("recipe ingredient") << "BEFORE UPDATE ON urunler WHEN NEW.barkod = '301'" + fail << 0;
        QTest::newRow("order removal") << "BEFORE DELETE ON paket" + fail << 0;
        QTest::newRow("call state") << "BEFORE UPDATE ON telefon" + fail << 0;
        // Tab 3 is the return, which writes the log. The other rows use tab 0, the cash sale.
        QTest::newRow("return audit") << "BEFORE INSERT ON suphelisatislar" + fail << 3;
    }

    // Sets up a sale that reaches every kind of write, lets one of them fail and compares all
    // tables with the state before. Then it removes the fault and posts the same sale again, to
    // show that nothing left over stands in its way.
    void failureAtEachWriteLeavesNothing()
    {
        QFETCH(QString, trigger);
        QFETCH(int, tab);
        seedProducts();
        // The unit REÇETE makes TOST a product with a recipe: selling one takes 0,25 EKMEK.
        // Without it the trigger on barcode 301 would never fire.
        QVERIFY(addProduct({.barcode = "900", .name = "TOST", .stock = 0, .stock2 = 0, .unit = "REÇETE"}));
        QVERIFY(addProduct({.barcode = "301", .name = "EKMEK", .stock = 10, .stock2 = 10}));
        QVERIFY(run("INSERT INTO uretimrecetesi (uretimkodu, barkod, miktar) VALUES ('900', '301', 0.25)"));
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::RecipeSwitch, "E", folder().settingsFile());
        QVERIFY(run("INSERT INTO telefon (durumu) VALUES ('YOLDA')"));
        // The order's row in paket points to the phone call through masa. Closing the order has to
        // touch both tables, and two of the triggers cover these writes.
        const QString call = scalar("SELECT id FROM telefon").toString();
        QVERIFY(run("INSERT INTO paket (masa, barkod) VALUES (?, '111')", {call}));
        // The trigger is created after the seeding, so the inserts and updates above cannot set it
        // off.
        QVERIFY(run("CREATE TRIGGER inject " + trigger));

        // A sale of a loaded delivery order; a return never closes one.
        checkout::SaleHeader header;
        if (PaymentTab(tab) != PaymentTab::Return) {
            header.order.OrderLoaded = true;
            header.order.ActiveOrder = call;
            header.order.SaleKind = QStringLiteral("PAKET");
            QString error;
            // The version is read after the order's row has been stored, so it matches what the
            // posting will find. Taken earlier, it would describe an order without that row.
            header.order.LoadedVersion =
                checkout::tablerows::storedVersion(db(), {"paket", call}, &error).value_or(QString());
        }
        header.paymentTab = PaymentTab(tab);
        // 5,00 by card makes the cash sale write both books, so the triggers on kasa and pos each
        // have an insert to stop.
        header.cardPart = Money::fromKurus(tab == 0 ? 500 : 0);
        // TOST goes in first and ends below the two lines that fillSale adds, so the posting
        // writes 222, 111 and 900 in that order.
        sale().insertLineAtTop(product("900", "TOST", 1, 3000, 1000));
        fillSale(header);
        sale().RefreshReceiptNumber();
        // The lines are copied before posting, since a successful post would empty the sale and a
        // failed one must leave it as this copy shows.
        const QList<SaleLine> before = sale().lines();

        const checkout::PostingAnswer result = post();
        QVERIFY(result.result.hasFailed());
        // The driver's words go to the log, never to the cashier.
        QCOMPARE(result.result.message(), checkout::kSaleNotSaved);

        QCOMPARE(postedRowCount(db()), 0);
        // The ingredient 301 is part of the list: its stock goes down in the same transaction as
        // that of the products sold and has to come back with it.
        QCOMPARE(rows("SELECT barkod, stok, STOK2 FROM urunler ORDER BY no"),
                 (QList<QVariantList>{{"111", 50.0, 40.0}, {"222", 20.0, 15.0}, {"900", 0.0, 0.0},
                                      {"301", 10.0, 10.0}}));
        QCOMPARE(scalar("SELECT COUNT(*) FROM paket").toInt(), 1);
        QCOMPARE(scalar("SELECT durumu FROM telefon").toString(), QString("YOLDA"));
        QCOMPARE(sale().lineCount(), before.size());
        QCOMPARE(sale().line(0).barcode, before[0].barcode);
        QCOMPARE(sale().receiptNumber(), 1);
        QCOMPARE(fileSetting(settings::key::LastReceiptNumber), QString());
        const bool holdsOrder = PaymentTab(tab) != PaymentTab::Return;
        // A failed sale stays linked to its order. If the link were lost, posting again would sell
        // the goods and leave the order open.
        QCOMPARE(sale().header().order.OrderLoaded, holdsOrder);

        // With the fault gone the same sale posts whole.
        QVERIFY(run("DROP TRIGGER inject"));
        QVERIFY(post().result.ok());
        // The sale removes the order and completes the call. The return leaves both alone, as it
        // was never linked to them.
        QCOMPARE(scalar("SELECT COUNT(*) FROM paket").toInt(), holdsOrder ? 0 : 1);
        QCOMPARE(scalar("SELECT durumu FROM telefon").toString(), QString(holdsOrder ? "TAMAMLANDI" : "YOLDA"));
    }

    void recipeIngredients_data()
    {
        QTest::addColumn<QString>("recipeSwitch");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<QVariantList>>("stock");
        // Two TOST take 2 × 0,25 = 0,5 EKMEK and 2 × 1 PEYNİR, so stok goes from 10 to 9,5 and
        // from 5 to 3. STOK2 of an ingredient started at 8 and 4 but ends equal to the new stok:
        // it is set to it and not lowered on its own.
        QTest::newRow("sale deducts the ingredients")
            << "E" << 0 << QList<QVariantList>{{"900", -2.0, -2.0}, {"301", 9.5, 9.5}, {"302", 3.0, 3.0}};
        QTest::newRow("return gives them back")
            << "E" << 3 << QList<QVariantList>{{"900", 2.0, 2.0}, {"301", 10.5, 10.5}, {"302", 7.0, 7.0}};
        // With the switch at H only TOST itself changes, and the ingredients keep their two
        // different figures. TOST goes below zero, so a sale is not stopped by missing stock.
        QTest::newRow("recipes off") << "H" << 0
                                     << QList<QVariantList>{{"900", -2.0, -2.0}, {"301", 10.0, 8.0}, {"302", 5.0, 4.0}};
    }

    void recipeIngredients()
    {
        QFETCH(QString, recipeSwitch);
        QFETCH(int, tab);
        QFETCH(QList<QVariantList>, stock);
        QVERIFY(addProduct({.barcode = "900", .name = "TOST", .stock = 0, .stock2 = 0, .unit = "REÇETE"}));
        // stok and STOK2 start apart, because equal values could not show that one is taken over
        // from the other.
        QVERIFY(addProduct({.barcode = "301", .name = "EKMEK", .stock = 10, .stock2 = 8}));
        QVERIFY(addProduct({.barcode = "302", .name = "PEYNİR", .stock = 5, .stock2 = 4}));
        for (const auto &[ingredient, amount] : {std::pair{"301", 0.25}, std::pair{"302", 1.0}})
            QVERIFY(run("INSERT INTO uretimrecetesi (uretimkodu, barkod, miktar) VALUES ('900', ?, ?)",
                        {ingredient, amount}));
        // The switch is written to the settings file before posting, as the posting goes by its
        // value at that time.
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::RecipeSwitch, recipeSwitch,
                                folder().settingsFile());
        sale().insertLineAtTop(product("900", "TOST", 2, 3000, 1000));
        checkout::SaleHeader header;
        header.paymentTab = PaymentTab(tab);
        sale().setHeader(header);
        sale().RecalculateTotals();
        QVERIFY(post().result.ok());
        QCOMPARE(rows("SELECT barkod, stok, STOK2 FROM urunler ORDER BY no"), stock);
    }

    void loadedOrdersAndTheKitchen_data()
    {
        QTest::addColumn<QString>("saleKind");
        QTest::addColumn<bool>("tableLoaded");
        QTest::addColumn<QString>("preparation");
        QTest::addColumn<QStringList>("leftRows");  // table:masa of the order rows left
        QTest::addColumn<bool>("sent");             // the kitchen line was loaded as sent
        QTest::addColumn<bool>("kitchen");
        // One order of each kind, and two tables. A posting may remove the rows of the order it
        // closes and none of the others, even though delivery and takeaway share the number 7.
        const QStringList all{"paket:7", "gelal:7", "masalar:5", "masalar:6"};
        QTest::newRow("counter sale to the kitchen") << "PERAKENDE" << false << "MUTFAK 2" << all << false << true;
        QTest::newRow("ready products stay out of the kitchen") << "PERAKENDE" << false << "HAZIR ÜRÜN" << all
                                                                << false << false;
        QTest::newRow("delivery") << "PAKET" << false << "MUTFAK 1"
                                  << QStringList{"gelal:7", "masalar:5", "masalar:6"} << false << true;
        QTest::newRow("takeaway") << "GEL AL" << false << "HAZIR ÜRÜN"
                                  << QStringList{"paket:7", "masalar:5", "masalar:6"} << false << false;
        // The kitchen got these dishes when the table ordered them. Sending them again at payment
        // would have them cooked twice.
        QTest::newRow("table: its kitchen lines were sent already")
            << "MASA" << true << "MUTFAK 1" << QStringList{"paket:7", "gelal:7", "masalar:6"} << true << false;
        QTest::newRow("table: a dish added after HESAP AL is cooked")
            << "MASA" << true << "MUTFAK 1" << QStringList{"paket:7", "gelal:7", "masalar:6"} << false << true;
    }

    // Posts a sale that was loaded from an order, a table or neither, then checks which order rows
    // are left, whether the call is completed and whether the kitchen was told.
    void loadedOrdersAndTheKitchen()
    {
        QFETCH(QString, saleKind);
        QFETCH(bool, tableLoaded);
        QFETCH(QString, preparation);
        QFETCH(QStringList, leftRows);
        QFETCH(bool, sent);
        QFETCH(bool, kitchen);
        seedProducts();
        QVERIFY(run("INSERT INTO telefon (id, durumu) VALUES (7, 'YOLDA')"));
        // Each text names a table and its masa, so the same form serves for seeding the rows here
        // and for comparing what is left at the end.
        for (const QString row : {"paket:7", "gelal:7", "masalar:5", "masalar:6"}) {
            const QStringList parts = row.split(':');
            QVERIFY(run(QStringLiteral("INSERT INTO %1 (masa) VALUES (?)").arg(parts[0]), {parts[1]}));
        }
        const bool order = saleKind == "PAKET" || saleKind == "GEL AL";
        checkout::SaleHeader header;
        header.order.SaleKind = saleKind;
        header.order.OrderLoaded = order;
        header.order.ActiveOrder = QStringLiteral("7");
        header.order.TableLoaded = tableLoaded;
        header.order.ActiveTable = QStringLiteral("5");
        header.order.OrderReopened = saleKind == checkout::kTableSaleKind;
        // A counter sale has no stored rows behind it, so it gets no version. For the others the
        // version is read after the rows have been inserted.
        if (const auto loaded = checkout::tablerows::loadedRows(header.order)) {
            QString error;
            header.order.LoadedVersion = checkout::tablerows::storedVersion(db(), *loaded, &error).value_or(QString());
        }
        sale().setHeader(header);
        SaleLine kitchenLine = product("111", "ELMA", 1, 1000, 600, preparation);
        if (sent)
            kitchenLine.kitchenState = checkout::kKitchenHasIt;
        sale().insertLineAtTop(kitchenLine);
        // ARMUT is a ready product in every row. What the kitchen gets therefore depends on ELMA
        // alone.
        sale().insertLineAtTop(product("222", "ARMUT", 1, 750, 400));
        sale().RecalculateTotals();
        QVERIFY(post().result.ok());

        QStringList left;
        for (const QString table : {"paket", "gelal", "masalar"}) {
            for (const QVariantList &row : rows(QStringLiteral("SELECT masa FROM %1 ORDER BY masa").arg(table)))
                left << table + ':' + row[0].toString();
        }
        QCOMPARE(left, leftRows);
        // Delivery and takeaway both complete the call with id 7. A table or counter sale must
        // leave it on the way, although the header carries the same order number.
        QCOMPARE(scalar("SELECT durumu FROM telefon").toString(),
                 order ? QString("TAMAMLANDI") : QString("YOLDA"));
        QCOMPARE(scalar("SELECT satisturu FROM satislar").toString(), saleKind);
        QCOMPARE(orders().kitchen, kitchen ? QList<int>{1} : QList<int>{});
        // After posting the screen is no longer tied to an order or a table. Otherwise the next
        // customer's sale would try to close it again.
        QVERIFY(!sale().header().order.OrderLoaded && !sale().header().order.TableLoaded);
    }

    // Checks what happens around the till once a sale is stored: receipt, pole display, sales
    // feed, cash drawer and scale. A second sale with the display and the tare switched off shows
    // that the settings are obeyed.
    void effectsAfterTheCommit()
    {
        seedProducts();
        settings::Store &store = settings::Store::instance();
        QVERIFY(store.setText(settings::key::PoleDisplayPort, "3"));
        QVERIFY(store.setText(settings::key::CashDrawerPort, "1"));
        const QString marker = installDrawerProgram();
        QVERIFY(!marker.isEmpty());
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::TareAfterSale, "EVET",
                                folder().settingsFile());
        testsupport::signInUser();
        fillSale({});

        checkout::PostingOptions withFeed = options(true);
        // The posting gets a plain pointer to the feed, so the object has to live until post has
        // returned.
        devices::SalesFeed feed;
        withFeed.feed = &feed;
        const checkout::PostingAnswer result = checkout::SalePosting(db()).post(sale(), withFeed);
        QVERIFY(result.result.ok());

        QCOMPARE(printer().printed.size(), 1);
        QCOMPARE(printer().printed[0].receiptNumber, 1);
        QCOMPARE(printer().printed[0].lines.size(), 2);
        // The header given to the sale was empty. The posting works out the cash part, 27,50, and
        // passes it on to the receipt.
        QCOMPARE(printer().printed[0].header.cashPart.kurus(), 2750);
        QCOMPARE(printer().printed[0].userName, kUser);
        QCOMPARE(devices().pole,
                 (QStringList{store.text(settings::key::BusinessName), "TESEKKUR EDERIZ", "100"}));
        QCOMPARE(devices().feedLines.size(), 1);
        QVERIFY(devices().feedLines[0].startsWith("TARİH=" + QDate::currentDate().toString("dd.MM.yyyy") + "=SAAT="));
        QVERIFY(devices().feedLines[0].endsWith(" KAYIT YAPILDI "));
        // The drawer is opened by a program of its own, which leaves this file when it runs. It
        // takes a moment to start, so the test waits.
        QTRY_VERIFY(QFile::exists(marker));
        // The tare is not called inside post but after a delay. Checking for 0 first shows that
        // the call did not happen at once.
        QCOMPARE(devices().tareCalls, 0);
        QTRY_COMPARE(devices().tareCalls, 1);

        // With the pole display off and no tare asked for, neither is told.
        devices().pole.clear();
        QVERIFY(store.setText(settings::key::PoleDisplayPort, "KAPALI"));
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::TareAfterSale, "HAYIR",
                                folder().settingsFile());
        testsupport::signInUser();
        fillSale({});
        QVERIFY(post().result.ok());
        QVERIFY(devices().pole.isEmpty());
        // A timer of the tare's delay started now ends after the tare's would.
        bool tareTimePassed = false;
        QTimer::singleShot(checkout::kTareDelayMs, [&] { tareTimePassed = true; });
        QTRY_VERIFY(tareTimePassed);
        QCOMPARE(devices().tareCalls, 1);
        // The second sale was posted without the print option, so the count is still that of the
        // first.
        QCOMPARE(printer().printed.size(), 1);
    }

    // Calls the log functions directly and compares the rows they write. The whole-sale log and
    // the single-line log differ in how they cut long texts and in whether they fill Tarih2, and
    // the expected rows pin both down.
    void auditProcedures()
    {
        // Names and groups of 60 characters are longer than some columns get to see. The query
        // returns only their lengths, which is enough to tell a cut text from a whole one.
        sale().insertLineAtTop(product("111", QString(60, 'E'), 3, 1000, 600));
        sale().insertLineAtTop(product("222", "ARMUT", 1, 750, 400));
        SaleLine grouped = product("333", QString(60, 'K'), 1, 500, 100);
        grouped.group = QString(60, 'G');
        sale().insertLineAtTop(grouped);
        sale().setReceiptNumber(12);
        sale().RecalculateTotals();
        QSqlDatabase database = db();
        const checkout::audit::Context context = checkout::audit::contextOf(sale(), kUser);

        QVERIFY(checkout::audit::logSale(database, sale().lines(), context, checkout::audit::kSaleCancelled));
        QVERIFY(checkout::audit::logLine(database, grouped, context, checkout::audit::kLineRemoved));
        SaleLine repriced = sale().line(1);
        repriced.unitPrice = Money::fromKurus(800);
        // Before and after are the same line here, so there is no change to log. The call succeeds
        // and writes nothing.
        QVERIFY(checkout::audit::logLineEdit(database, sale().line(1), sale().line(1), context,
                                             checkout::audit::kQuantityChanged));
        QVERIFY(checkout::audit::logLineEdit(database, sale().line(1), repriced, context,
                                             checkout::audit::kPriceChanged));

        const QList<QVariantList> logged =
            rows("SELECT odemesi, barkod2, adet, fiyat, toplam, kar, length(urun2), length(grub2), fisno,"
                 " satisiyapan, Tarih2 IS NULL, tarih FROM suphelisatislar ORDER BY no");
        // Three rows for the cancelled sale, one for the removed line, none for the edit without a
        // change and one for the new price.
        QCOMPARE(logged.size(), 5);
        // In the cancelled sale the group is cut to 50 characters and the name stays at 60; for a
        // removed line it is the other way round. The price change is logged with the new values:
        // 8,00 - 4,00 = 4,00 profit. The last column is 1 where Tarih2 is empty.
        const QList<QVariantList> expected{
            {"Satış iptali", "333", 1.0, 5.0, 5.0, 4.0, 60, 50, "12", kUser, 1},
            {"Satış iptali", "222", 1.0, 7.5, 7.5, 3.5, 5, 5, "12", kUser, 1},
            {"Satış iptali", "111", 3.0, 10.0, 30.0, 12.0, 60, 5, "12", kUser, 1},
            {"Listeden çıkarma", "333", 1.0, 5.0, 5.0, 4.0, 50, 60, "12", kUser, 0},
            {"Fiyat değişti", "222", 1.0, 8.0, 8.0, 4.0, 5, 5, "12", kUser, 0}};
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(logged[i].mid(0, 11), expected[i]);
            QCOMPARE(db::dateFromDb(logged[i][11]), QDate::currentDate());
        }
    }

    // A writer whose COMMIT fails on a deferred check: everything it wrote
    // is gone, and the next sale on the same connection posts.
    void aFailedCommitLeavesTheTillWorking_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    void aFailedCommitLeavesTheTillWorking()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase engineDatabase(engine, QStringLiteral("tst_saleposting_commit"));
        DALVEX_REQUIRE_SERVICE(engineDatabase.isOpen(), engineDatabase.error());
        QSqlDatabase database = engineDatabase.database();
        QSqlQuery schema(database);
        // SQLite checks foreign keys only when a connection asks for it, and the setting has no
        // effect inside a transaction. PostgreSQL always checks them.
        if (!engineDatabase.isServer())
            QVERIFY(schema.exec("PRAGMA foreign_keys = ON"));
        QVERIFY(schema.exec("CREATE TABLE parent_rows (id INTEGER PRIMARY KEY)"));
        // Being deferred, the check waits for the commit. The insert of a row without a parent
        // succeeds, and only COMMIT reports it.
        QVERIFY(schema.exec("CREATE TABLE checked_rows (parent INTEGER REFERENCES parent_rows (id)"
                            " DEFERRABLE INITIALLY DEFERRED)"));
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .stock = 10, .stock2 = 10}, database));
        QVERIFY(addProduct({.barcode = "222", .name = "ARMUT", .stock = 10, .stock2 = 10}, database));
        {
            // The block ends the transaction object before the next sale starts on the same
            // connection.
            db::Transaction transaction(database);
            QVERIFY(transaction.isActive());
            QVERIFY(run("INSERT INTO kasa (gelen, aciklama) VALUES (5, 'YARIM')", {}, database));
            QVERIFY(run("INSERT INTO checked_rows (parent) VALUES (7)", {}, database));
            QVERIFY(!transaction.commit());
            QVERIFY(!transaction.error().isEmpty());
            // SQLite keeps a transaction open when a deferred check fails its COMMIT. The object
            // has to roll it back, or the next sale could not begin one of its own.
            QVERIFY(!transaction.isActive());
        }
        QCOMPARE(scalar("SELECT COUNT(*) FROM kasa", {}, database).toInt(), 0);

        const checkout::PostingAnswer result = checkout::SalePosting(database).write(tillSale(0, kUser));
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        // The cash row of the failed transaction is gone and the sale gets number 1, so nothing of
        // the first attempt reached the database.
        QCOMPARE(rows("SELECT fisno, nakit FROM fisno", {}, database), (QList<QVariantList>{{1, 17.5}}));
        QCOMPARE(scalar("SELECT COUNT(*) FROM checked_rows", {}, database).toInt(), 0);
    }

    // A long change of the products on one till (an import, a group change,
    // the stock values, a count of the products not sold) while another
    // posts sale after sale of a product the change touches: no sale is
    // refused, though each gives up after one second of waiting, and the
    // change is whole.
    void aSaleDuringALongChangeIsNeverRefused_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("count");
        // SQLite and PostgreSQL get different numbers of products, as the same change takes a
        // different time on each. The change must last long enough for several sales to fall into
        // it.
        QTest::newRow("sqlite import") << "sqlite" << "import" << 60000;
        QTest::newRow("postgres import") << "postgres" << "import" << 15000;
        // On SQLite as many products as one statement or transaction over
        // them all held the lock for longer than a sale waits.
        QTest::newRow("sqlite group change") << "sqlite" << "regroup" << 400000;
        QTest::newRow("postgres group change") << "postgres" << "regroup" << 100000;
        QTest::newRow("sqlite stock values") << "sqlite" << "values" << 200000;
        QTest::newRow("postgres stock values") << "postgres" << "values" << 20000;
        QTest::newRow("sqlite stock count") << "sqlite" << "count" << 200000;
        QTest::newRow("postgres stock count") << "postgres" << "count" << 20000;
    }

    // Till 0 makes the long change while till 1 posts a sale about every 20 ms until the change is
    // done. The number of receipts and the stock of ELMA then show whether a sale was lost or an
    // update of one till overwrote that of the other.
    void aSaleDuringALongChangeIsNeverRefused()
    {
        QFETCH(QString, engine);
        QFETCH(QString, change);
        QFETCH(int, count);
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_saleposting_change"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QSqlDatabase database = shared.database();
        // In WAL mode readers and the writer do not block each other on SQLite, so what remains to
        // wait for is the single write lock. The server needs no such setting and gets a harmless
        // query instead.
        QVERIFY(QSqlQuery(database).exec(shared.isServer() ? "SELECT 1" : "PRAGMA journal_mode=WAL"));
        // ELMA is in the group GIDA and so belongs to the products that the change touches, as
        // well as being on each sale.
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .stock = 1000, .stock2 = 1000,
                            .group = "GIDA"}, database));
        QVERIFY(addProduct({.barcode = "222", .name = "ARMUT", .stock = 1000, .stock2 = 1000}, database));
        spreadsheet::Sheet sheet;
        if (change == "import") {
            // This row updates ELMA, which already exists, and brings 500 more into stock. The
            // rows after it have new barcodes and are added.
            sheet.rows.append({"111", "ELMA", 6.0, 10.0, 500.0});
            for (int row = 0; row < count; ++row)
                sheet.rows.append({QString::number(8690000000000LL + row), "ÜRÜN", 1.0, 2.0, 3.0, "ADET", "GIDA"});
        } else {
            // One recursive statement creates all the products, on both engines. Inserting them
            // one by one would make the setup longer than the test.
            QVERIFY(run("INSERT INTO urunler (barkod, urun, grub, gelis, satis, stok, STOK2)"
                        " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                        " SELECT CAST(8690000000000 + i AS TEXT), 'ÜRÜN', 'GIDA', 1, 2, 3, 3 FROM n",
                        {count}, database));
        }
        testsupport::signInUser({8}, signin::Role::Staff, kUser);

        // The two tills run at the same time, and this flag is the one value that both use, so it
        // is atomic. failure, imported and stored are written by till 0, refusals and sales by
        // till 1, and the test reads them after both have ended.
        std::atomic_bool changing{true};
        QString failure;
        products::excelimport::ProductImport imported;
        products::stockreports::StoredValues stored;
        QStringList refusals;
        int sales = 0;
        QVERIFY(testsupport::onTills(
            2,
            [&shared] {
                // Each till gets a connection of its own, made in this function, because a Qt
                // database connection may be used only in the thread that created it.
                platform::ScopedConnection till = shared.openAnother();
                // A till waits for the write lock as the program's connection
                // does, here for one second at most.
                if (till.database().driverName() == "QPSQL")
                    QSqlQuery(till.database()).exec("SET lock_timeout = 1000");
                else
                    db::waitForWriteLockClosely(till.database(), 1000);
                return till;
            },
            [&](int till, QSqlDatabase &connection) {
                if (till == 0) {
                    if (change == "import") {
                        imported = products::excelimport::importProducts(connection, sheet);
                        failure = imported.result.ok() ? QString() : imported.result.message();
                    } else if (change == "count") {
                        QList<products::stockcount::CountRow> counted;
                        // ELMA and ARMUT are left out of the count, since a count sets the stock
                        // to a fixed figure and would wipe out the sales made meanwhile.
                        for (const QVariantList &row :
                             rows("SELECT no, barkod FROM urunler WHERE barkod NOT IN ('111', '222')", {}, connection))
                            counted.append({row[0].toLongLong(), row[1].toString(), QString(), Quantity(), Money(),
                                            Quantity::units(5)});
                        const products::stockcount::WriteAnswer written = products::stockcount::writeCounts(
                            connection, counted, products::stockcount::FindBy::Key);
                        failure = written.result.ok() ? QString() : written.result.message();
                    } else if (change == "regroup") {
                        const products::groups::Regrouped regrouped =
                            products::groups::regroup(connection, "GIDA", "MEYVE", "18");
                        failure = regrouped.result.ok() ? QString() : regrouped.result.message();
                    } else {
                        stored = products::stockreports::storeStockValues(connection, std::nullopt);
                        failure = stored.result.ok() ? QString() : stored.result.message();
                    }
                    // Every branch above ends here, also after a failure. If the flag stayed set,
                    // the other till would go on selling until the time limit.
                    changing = false;
                    return;
                }
                checkout::SalePosting posting(connection);
                while (changing) {
                    // The count of sales doubles as the index, so cash and split sales take turns.
                    const checkout::PostingAnswer result = posting.write(tillSale(sales, kUser));
                    if (!result.result.ok())
                        refusals << result.result.message();
                    ++sales;
                    // The pause leaves the change room to get the lock between two sales, as a
                    // cashier would.
                    QThread::msleep(20);
                }
            },
            600000));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(refusals.isEmpty(), qPrintable(refusals.join('\n')));
        // A change that finished before the first sale would prove nothing, so at least one sale
        // has to have run.
        QVERIFY(sales > 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM fisno", {}, database).toInt(), sales);
        const double bought = change == "import" ? 500 : 0;
        // Import and sales both change this row. After 30 sales, say, an import must leave 1000 +
        // 500 - 30 = 1470; less or more would mean that one till wrote back a figure it had read
        // before the other's change.
        QCOMPARE(stockOf("111", database), (QVariantList{1000.0 + bought - sales, 1000.0 + bought - sales}));
        // The table of pending work rows must be empty when the change is done, whichever change
        // it was.
        QCOMPARE(scalar("SELECT COUNT(*) FROM toplu_is_satir", {}, database).toInt(), 0);
        if (change == "import") {
            QCOMPARE((QList<int>{imported.added, imported.updated}), (QList<int>{count, 1}));
        } else if (change == "count") {
            QCOMPARE(scalar("SELECT COUNT(*) FROM urunler WHERE stok = 5 AND STOK2 = 5", {}, database).toInt(), count);
        } else if (change == "regroup") {
            // All the generated products plus ELMA, which makes count + 1. ARMUT was added without
            // a group and stays out.
            QCOMPARE(scalar("SELECT COUNT(*) FROM urunler WHERE grub = 'MEYVE' AND kdv = 18", {}, database).toInt(),
                     count + 1);
            QCOMPARE(scalar("SELECT COUNT(*) FROM urunler WHERE grub = 'GIDA'", {}, database).toInt(), 0);
        } else {
            QVERIFY(stored.result.ok());
            QCOMPARE(stored.totals.products, count + 2);
            // Each generated product is worth 3 pieces × 2,00 = 6,00. ELMA is left out because its
            // stock moves with the sales, and ARMUT adds nothing, as it was added without a price.
            QCOMPARE(scalar("SELECT SUM(satistoplami) FROM urunler WHERE barkod <> '111'", {}, database).toDouble(),
                     count * 6.0);
        }
    }

    // Two tills post 200 sales each at once on one database.
    void concurrentTills_data()
    {
        QTest::addColumn<bool>("server");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }

    void concurrentTills()
    {
        QFETCH(bool, server);
        constexpr int kSales = 200;
        testsupport::TwoTills tills(server, db(), QStringLiteral("tst_saleposting"));
        DALVEX_REQUIRE_SERVICE(tills.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + tills.error());
        QSqlDatabase database = tills.database();
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .stock = 1000, .stock2 = 1000}, database));
        QVERIFY(addProduct({.barcode = "222", .name = "ARMUT", .stock = 1000, .stock2 = 1000}, database));

        // One list for each till, so the two threads never write to the same one.
        QStringList errors[2];
        // The answers are collected and not checked inside the function, since it runs outside the
        // test's own thread of control. The lists are compared after both tills have ended.
        QVERIFY(tills.run([&](int till, QSqlDatabase &connection) {
            checkout::SalePosting posting(connection);
            for (int sale = 0; sale < kSales; ++sale) {
                const checkout::PostingAnswer result =
                    posting.write(tillSale(sale, QStringLiteral("tst_saleposting_till%1").arg(till)));
                if (!result.result.ok())
                    errors[till] << result.result.message();
            }
        }));
        QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).join('\n')));

        // 400 receipts with 400 different numbers from 1 to 400: no number is given twice and none
        // is skipped, although both tills ask for the next one at the same time.
        QCOMPARE(rows("SELECT COUNT(*), COUNT(DISTINCT fisno), MIN(fisno), MAX(fisno) FROM fisno", {}, database),
                 (QList<QVariantList>{{2 * kSales, 2 * kSales, 1, 2 * kSales}}));
        // The books are written separately from the headers, so their sums must agree. Each sale
        // is 17,50, which makes 400 × 17,50 = 7000 in cash and card together.
        QCOMPARE(scalar("SELECT SUM(gelen) FROM kasa", {}, database).toDouble(),
                 scalar("SELECT SUM(nakit) FROM fisno", {}, database).toDouble());
        QCOMPARE(scalar("SELECT SUM(gelen) FROM pos", {}, database).toDouble(),
                 scalar("SELECT SUM(pos) FROM fisno", {}, database).toDouble());
        QCOMPARE(scalar("SELECT SUM(nakit + pos) FROM fisno", {}, database).toDouble(), 2 * kSales * 17.5);
        // Every receipt has its two lines and its book rows under its own number.
        QCOMPARE(scalar("SELECT COUNT(*) FROM satislar", {}, database).toInt(), 4 * kSales);
        // The lines keep the receipt number as text, so the number in fisno is cast for the join.
        // Lines that ended up under another till's receipt would give groups of one or three and
        // lower the count.
        QCOMPARE(scalar("SELECT COUNT(*) FROM (SELECT s.fisno FROM satislar s"
                        " JOIN fisno f ON s.fisno = CAST(f.fisno AS TEXT)"
                        " GROUP BY s.fisno HAVING COUNT(*) = 2) AS whole",
                        {}, database)
                     .toInt(),
                 2 * kSales);
        // Also the split sales have a cash part, 12,50, so there is exactly one cash row for each
        // receipt, and its amount must match the header with the same number.
        QCOMPARE(scalar("SELECT COUNT(*) FROM kasa k JOIN fisno f ON k.fisno = CAST(f.fisno AS TEXT)"
                        " WHERE k.gelen = f.nakit",
                        {}, database)
                     .toInt(),
                 2 * kSales);
        // Every sale takes one ELMA, so 1000 becomes 600. An update lost between the tills would
        // leave more.
        QCOMPARE(stockOf("111", database), (QVariantList{1000.0 - 2 * kSales, 1000.0 - 2 * kSales}));
    }

    // The lines and the stock changes of a receipt go in one statement each,
    // on both engines: one line, a product on two lines, a return, and more
    // lines than one statement may bind.
    void linesAndStockInOneStatement_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<double>("stockChange111");
        QTest::addColumn<double>("stockChange222");
        // 1600 lines, 800 of each product. They cannot go into one statement, so the posting has
        // to divide them and still add up the stock correctly.
        QStringList many;
        for (int i = 0; i < 800; ++i)
            many << "111" << "222";
        for (const QString engine : {"sqlite", "postgres"}) {
            // Names the row after the engine and fills in its first column. It returns the row by
            // reference, so the caller goes on with the remaining columns.
            const auto row = [&engine](const char *name) -> QTestData & {
                return QTest::addRow("%s %s", qPrintable(engine), name) << engine;
            };
            row("one line") << 0 << QStringList{"111"} << -1.0 << 0.0;
            // The same product stands on two lines. One UPDATE that joins the lines as they are
            // would change its row only once, so the quantities must be added up before: 2 for
            // ELMA.
            row("a product twice") << 0 << QStringList{"111", "222", "111"} << -2.0 << -1.0;
            row("return") << 3 << QStringList{"222", "111", "222"} << 1.0 << 2.0;
            row("beyond one statement") << 0 << many << -800.0 << -800.0;
        }
    }

    void linesAndStockInOneStatement()
    {
        QFETCH(QString, engine);
        QFETCH(int, tab);
        QFETCH(QStringList, codes);
        QFETCH(double, stockChange111);
        QFETCH(double, stockChange222);
        testsupport::EngineDatabase shop(engine, QStringLiteral("tst_saleposting_rows"));
        DALVEX_REQUIRE_SERVICE(shop.isOpen(), engine + ": " + shop.error());
        QSqlDatabase database = shop.database();
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .stock = 1000, .stock2 = 900}, database));
        QVERIFY(addProduct({.barcode = "222", .name = "ARMUT", .stock = 1000, .stock2 = 900}, database));
        // A second row with a known code is left alone: the first one counts.
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA ESKİ", .stock = 5, .stock2 = 5}, database));
        // A receipt of the day without a number counts for the day, as the
        // screen counts at the start.
        QVERIFY(run("INSERT INTO fisno (tarih) VALUES (?)", {db::toDb(QDate::currentDate())}, database));

        // The request is built without a screen, and its totals are set by hand. Each line costs
        // 10,00, so the total is ten times the number of lines.
        checkout::PostingRequest request;
        Money total;
        for (const QString &code : codes) {
            request.lines << product(code, code == "111" ? "ELMA" : "ARMUT", 1, 1000, 600);
            total += Money::fromKurus(1000);
        }
        request.totals.lineSum = request.totals.net = total;
        request.header.paymentTab = PaymentTab(tab);
        request.userName = kUser;
        request.at = QDateTime::currentDateTime();
        const checkout::PostingAnswer result = checkout::SalePosting(database).write(request);
        QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
        // The receipt without a number and the new one make 2. The posting's own count and the
        // query used by the screen must agree on this.
        QCOMPARE(result.receiptsThatDay, 2);
        QCOMPARE(checkout::receipts::countOn(database, request.at.date()), std::optional<int>(2));

        const QList<QVariantList> lines =
            rows("SELECT barkod2, fisno, durum FROM satislar ORDER BY no", {}, database);
        QCOMPARE(lines.size(), codes.size());
        const double sign = tab == 3 ? -1 : 1;
        for (qsizetype i = 0; i < codes.size(); ++i) {
            QCOMPARE(lines[i][0].toString(), codes[i]);
            QCOMPARE(lines[i][1].toString(), QString("1"));
            // The first line carries the total of the whole receipt, negative for a return: three
            // lines give -30,00. This has to hold also when the lines are spread over several
            // statements.
            QCOMPARE(lines[i][2].toDouble(), i == 0 ? sign * total.toDouble() : 0.0);
        }
        // The third row is the second product with code 111. Its 5 and 5 stay, so the stock change
        // goes to the first row with a code and not to all of them.
        QCOMPARE(rows("SELECT stok, STOK2 FROM urunler ORDER BY no", {}, database),
                 (QList<QVariantList>{{1000 + stockChange111, 900 + stockChange111},
                                      {1000 + stockChange222, 900 + stockChange222},
                                      {5.0, 5.0}}));

        // The kept statements serve the next receipt as well.
        QVERIFY(checkout::SalePosting(database).write(request).result.ok());
        // MAX passes over the receipt without a number, so the second posting must show as 2.
        QCOMPARE(scalar("SELECT MAX(fisno) FROM fisno", {}, database).toInt(), 2);
        QCOMPARE(scalar("SELECT COUNT(*) FROM satislar", {}, database).toInt(), 2 * codes.size());
    }

    // Another writer took the number first: the posting starts again with
    // the next one. A sequence keeps its count through the rollback.
    void aTakenNumberIsRetried_data()
    {
        QTest::addColumn<int>("conflicts");
        QTest::addColumn<bool>("posted");
        // The first attempt meets one conflict and the second goes through. With 99 conflicts
        // every attempt fails and the posting has to give up by itself.
        QTest::newRow("once") << 1 << true;
        QTest::newRow("every time") << 99 << false;
    }

    void aTakenNumberIsRetried()
    {
        QFETCH(int, conflicts);
        QFETCH(bool, posted);
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        // The name of the row is part of the database's name, so the two rows do not share one.
        QSqlDatabase database = pg.open(QStringLiteral("tst_saleposting_retry_") + QTest::currentDataTag());
        QString error;
        QVERIFY2(db::schema::create(database, db::schema::Target::Main, &error), qPrintable(error));
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .stock = 100, .stock2 = 100}, database));
        QSqlQuery ddl(database);
        QVERIFY(ddl.exec("CREATE SEQUENCE attempts"));
        QVERIFY(ddl.exec("CREATE TABLE conflicts (n INTEGER)"));
        // The trigger raises the same error class as a duplicate key, so the posting sees what it
        // would see if another till had taken the number. It lets the insert pass once the
        // sequence is beyond the number of conflicts.
        QVERIFY(ddl.exec("CREATE FUNCTION taken() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                         " IF nextval('attempts') <= (SELECT n FROM conflicts) THEN"
                         " RAISE unique_violation USING MESSAGE = 'taken'; END IF;"
                         " RETURN NEW; END $$"));
        QVERIFY(ddl.exec("CREATE TRIGGER taken BEFORE INSERT ON fisno FOR EACH ROW EXECUTE FUNCTION taken()"));
        QVERIFY(run("INSERT INTO conflicts (n) VALUES (?)", {conflicts}, database));

        const checkout::PostingAnswer result = checkout::SalePosting(database).write(tillSale(1, kUser));
        QCOMPARE(result.result.ok(), posted);
        // The sequence is not rolled back and so counts the attempts: 2 when the second one
        // succeeds, 5 when the posting gives up.
        QCOMPARE(scalar("SELECT last_value FROM attempts", {}, database).toInt(), posted ? 2 : 5);
        QCOMPARE(scalar("SELECT COUNT(*) FROM fisno", {}, database).toInt(), posted ? 1 : 0);
        // Two lines are stored although only ELMA is in the product table. ARMUT has no product
        // row here, and its line is sold all the same.
        QCOMPARE(scalar("SELECT COUNT(*) FROM satislar", {}, database).toInt(), posted ? 2 : 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM kasa", {}, database).toInt(), posted ? 1 : 0);
        QCOMPARE(stockOf("111", database), (QVariantList{posted ? 99.0 : 100.0, posted ? 99.0 : 100.0}));
        database.close();
    }

    // On the server a sale's writes go with its commit: a write refused
    // there leaves nothing and the till working; a connection that breaks
    // there leaves nothing either, and the sale runs once more, whole, on a
    // connection opened again. A commit the server refuses leaves nothing;
    // a connection that breaks at the commit itself may have stored the
    // sale: it is not repeated, and the cashier is told to look.
    void aBrokenBatchLeavesNothingOrIsRepeatedOnce_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("when");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QString>("outcome");
        // Fires once for the statement that writes the lines, while the transaction is still open.
        // At that point it is certain that nothing has been committed.
        const QString atWrite = QStringLiteral("TRIGGER fault BEFORE INSERT ON satislar FOR EACH STATEMENT");
        // Deferred, so it fires during COMMIT. PostgreSQL allows constraint triggers only for each
        // row, so it runs once for each of the two lines, and only the first call meets the fault.
        const QString atCommit =
            QStringLiteral("CONSTRAINT TRIGGER fault AFTER INSERT ON satislar DEFERRABLE INITIALLY DEFERRED"
                           " FOR EACH ROW");
        // The session ends itself from inside the trigger, which looks to the till like a server
        // connection that breaks.
        const QString drop = QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid())");
        QTest::newRow("write refused") << "RAISE EXCEPTION 'injected'" << atWrite << 1 << checkout::kSaleNotSaved;
        // The one fault that is repeated: two runs, and an empty outcome, which stands for a
        // stored sale.
        QTest::newRow("connection dropped") << drop << atWrite << 2 << QString();
        QTest::newRow("commit refused") << "RAISE EXCEPTION 'injected'" << atCommit << 1 << checkout::kSaleNotSaved;
        // From the till's side a break during COMMIT does not tell whether the sale was stored. A
        // second run could store it twice, so there is one run and a message of its own.
        QTest::newRow("connection dropped at the commit") << drop << atCommit << 1 << checkout::kSaleMayBeSaved;
    }

    void aBrokenBatchLeavesNothingOrIsRepeatedOnce()
    {
        QFETCH(QString, fault);
        QFETCH(QString, when);
        QFETCH(int, runs);
        QFETCH(QString, outcome);
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        {
            // The tables, products and triggers are made over a separate connection, which is
            // closed before the program's own connection is pointed at this database.
            QSqlDatabase direct = pg.open(QStringLiteral("tst_saleposting_batch_") + QTest::currentDataTag());
            QString error;
            QVERIFY2(db::schema::create(direct, db::schema::Target::Main, &error), qPrintable(error));
            QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .stock = 100, .stock2 = 100}, direct));
            QVERIFY(addProduct({.barcode = "222", .name = "ARMUT", .stock = 100, .stock2 = 100}, direct));
            // The fault strikes the first sale only.
            QSqlQuery ddl(direct);
            // A sequence keeps its value through a rollback and a lost session. The repeated sale
            // therefore draws 2 and passes, where a counter in a table would start over and strike
            // again.
            QVERIFY(ddl.exec("CREATE SEQUENCE faults"));
            // The returned value is ignored for statement triggers and for triggers that fire
            // after the row, so NULL does not suppress any insert.
            QVERIFY(ddl.exec("CREATE FUNCTION fault() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                             " IF nextval('faults') = 1 THEN " + fault + "; END IF; RETURN NULL; END $$"));
            QVERIFY2(ddl.exec("CREATE " + when + " EXECUTE FUNCTION fault()"), qPrintable(ddl.lastError().text()));
            direct.close();
        }
        // The fixture's connection is closed first, then the settings are pointed at the server
        // and the connection opened again. The posting below thus runs over the connection that
        // the program itself would use.
        connection::CloseDatabase();
        testsupport::pointAtServer(folder(), pg);
        connection::OpenDatabase();
        QVERIFY2(connection::IsOpen(), qPrintable(connection::LastOpenError()));

        int ran = 0;
        // The first function does the work, the second says whether a failed answer may be
        // repeated. Db() is asked for inside the first one, so that the second run gets the
        // connection that was opened again and not the dead one.
        const checkout::PostingAnswer result = connection::RepeatIfDead(
            [&ran] {
                ++ran;
                return checkout::SalePosting(connection::Db()).write(tillSale(0, kUser));
            },
            [](const checkout::PostingAnswer &failed) { return failed.mayRepeat(); });
        QCOMPARE(ran, runs);
        // An empty outcome means that no message is expected, that is, the sale was stored. All
        // the counts below depend on this.
        const bool posted = outcome.isEmpty();
        QCOMPARE(result.result.ok(), posted);
        // Only the beginning is compared, as a message may go on after the fixed text. For a
        // stored sale the outcome is empty and this check passes with any message.
        QVERIFY2(result.result.message().startsWith(outcome), qPrintable(result.result.message()));
        QCOMPARE(result.mayHaveCommitted, outcome == checkout::kSaleMayBeSaved);
        // The server's English about the session it ended is for the log only.
        if (result.mayHaveCommitted)
            QCOMPARE(result.result.message(), checkout::kSaleMayBeSaved);
        // The fault may have ended the session, so the connection is opened again before the
        // tables are read.
        QVERIFY(connection::EnsureOpen());
        QCOMPARE(scalar("SELECT COUNT(*) FROM fisno WHERE fisno = 1").toInt(), posted ? 1 : 0);
        // Also after the break at the commit the table is empty, because the session ended before
        // its commit was complete. The till cannot know this, which is why the message only says
        // that it may be saved.
        QCOMPARE(scalar("SELECT COUNT(*) FROM fisno").toInt(), posted ? 1 : 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM satislar").toInt(), posted ? 2 : 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM kasa").toInt(), posted ? 1 : 0);
        QCOMPARE(stockOf("111"), (QVariantList{posted ? 99.0 : 100.0, posted ? 99.0 : 100.0}));
        // The sequence is past 1 by now, so the trigger lets this sale through and its two lines
        // are the first in the table.
        if (!posted) {
            // The till goes on: the same sale posts next time.
            QVERIFY(connection::RepeatIfDead([] { return checkout::SalePosting(connection::Db()).write(tillSale(0, kUser)); },
                                             [](const checkout::PostingAnswer &failed) { return failed.mayRepeat(); })
                        .result.ok());
            QCOMPARE(scalar("SELECT COUNT(*) FROM satislar").toInt(), 2);
        }
        // Closed while pg, declared at the top of the test, still exists.
        connection::CloseDatabase();
    }

    // A cash sale on the server takes the same few round trips whatever its
    // number of lines (no statement is prepared for a new number of lines),
    // and brings back the count of the day's receipts.
    void aSaleTakesFewRoundTrips()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        {
            QSqlDatabase direct = pg.open(QStringLiteral("tst_saleposting_trips_schema"));
            QString error;
            QVERIFY2(db::schema::create(direct, db::schema::Target::Main, &error), qPrintable(error));
            QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .stock = 100, .stock2 = 100}, direct));
            QVERIFY(addProduct({.barcode = "222", .name = "ARMUT", .stock = 100, .stock2 = 100}, direct));
            // Receipt 1 belongs to yesterday. The sales of the test therefore start at 2, and the
            // count of the day must leave this one out.
            QVERIFY(run("INSERT INTO fisno (fisno, tarih) VALUES (?, ?)", {1, db::toDb(QDate::currentDate().addDays(-1))},
                        direct));
            direct.close();
        }
        // The relay passes the traffic on without any delay. It is used here for its count of
        // messages and not to slow the connection down.
        LatencyRelay relay(pg.port(), std::chrono::microseconds(0));
        // The same login, reached through the relay.
        platform::ScopedConnection relayed = pg.connect();
        QSqlDatabase database = relayed.database();
        // The login details come from the direct connection. It is closed, because host and port
        // take effect only when a connection is opened, and then opened again through the relay.
        database.close();
        database.setHostName(QStringLiteral("127.0.0.1"));
        database.setPort(relay.port());
        QVERIFY2(relayed.open(), qPrintable(relayed.error()));
        checkout::SalePosting posting(database);
        // The first sale prepares the statements that every sale keeps.
        QVERIFY(posting.write(tillSale(0, kUser)).result.ok());
        // Different numbers of lines, each used for the first time. If a statement were prepared
        // for each new number, the message count would rise above 2.
        for (int lines : {1, 2, 7, 12}) {
            checkout::PostingRequest request = tillSale(0, kUser);
            request.lines.clear();
            for (int line = 0; line < lines; ++line)
                request.lines << product(line % 2 ? "111" : "222", "ÜRÜN", 1, 100, 50);
            // Every line is 1,00, so the total is one lira for each line: 7,00 for seven.
            request.totals.lineSum = request.totals.net = Money::fromKurus(100 * lines);
            // The counter runs on from the start of the connection, so the difference around one
            // sale is what counts. The query in the last check goes through the relay as well and
            // has to come after the measurement.
            const long before = relay.messages();
            const checkout::PostingAnswer result = posting.write(request);
            QVERIFY2(result.result.ok(), qPrintable(result.result.message()));
            // The begin with the lock and the header; the cash-book row, the
            // stock with the lines and the commit.
            QCOMPARE(relay.messages() - before, 2);
            // The receipts above number 1 are those of today, the first sale included, so the
            // posting must return 2, 3, 4 and 5 in turn. The number comes back with the sale and
            // costs no message of its own.
            QCOMPARE(result.receiptsThatDay, scalar("SELECT COUNT(*) FROM fisno WHERE fisno > 1", {}, database).toInt());
        }
        database.close();
    }
};

// These tests need no windows, so an application object without a GUI is enough. It still gives
// them the event loop that the waiting checks and the tare timer depend on.
QTEST_GUILESS_MAIN(tst_saleposting)
#include "tst_saleposting.moc"
