/*
 * Checks what the checkout makes of typed and scanned text, with no window open. Most tests are
 * tables: each slot ending in _data fills rows, and Qt Test runs the slot of the same name once
 * per row, so QFETCH names must match the column names. Scale codes are tried in their read,
 * queued and refused forms. The queue itself is tested twice, with a timer the test fires by hand
 * for exact order, and with the real one for the delay. Prices by tab and the feed line close the
 * set.
 */
#include "checkout/barcodescan.h"
#include "checkout/saleentry.h"
#include "checkout/scanqueue.h"

#include <QElapsedTimer>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

using checkout::Scan;
using checkout::ScanKind;

// A wait that ends only when the test says so.
struct ManualTimer : checkout::ScanQueue::Timer {
    // Gets one entry per start, so a test can tell a wait that began again from one that was left
    // running.
    QList<int> starts;
    // The callback of the latest start. A new start replaces it, so after two pushes a single
    // elapse fires once.
    std::function<void()> pending;
    void start(int ms, std::function<void()> due) override
    {
        starts << ms;
        pending = std::move(due);
    }
    void elapse()
    {
        // The slot is emptied before the call because due may push a scan and so call start again.
        // Clearing it afterwards would throw that new wait away. With nothing pending, elapse does
        // nothing.
        auto due = std::exchange(pending, nullptr);
        if (due)
            due();
    }
};

// Builds an expected scan with an empty message. A missing quantity stays nullopt, which is not
// equal to a quantity of zero.
Scan scan(ScanKind kind, const QString &code = {}, std::optional<double> quantity = std::nullopt)
{
    return Scan{kind, code, quantity ? std::optional<Quantity>(Quantity::fromStored(*quantity)) : std::nullopt, {}};
}

}  // namespace

// Lets QVariant hold a Scan, which the "expected" column needs. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(checkout::Scan)

class tst_barcodeentry : public QObject {
    Q_OBJECT

private slots:
    void parsesScans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("heldTickets");
        QTest::addColumn<bool>("queueWeighed");
        QTest::addColumn<Scan>("expected");

        // Read 2700012012502 as 27, 00012, 01250, 2: the item gives code 0012, and the five digits
        // after it are grams, so 01250 is 1.25.
        const Scan weighed = scan(ScanKind::Product, "0012", 1.25);
        QTest::newRow("empty") << "" << false << false << scan(ScanKind::Nothing);
        QTest::newRow("one letter is a code") << "A" << false << false << scan(ScanKind::Product, "A");
        QTest::newRow("one digit is a code") << "2" << false << false << scan(ScanKind::Product, "2");
        QTest::newRow("a name searches") << "ekmek" << false << false << scan(ScanKind::NameSearch, "ekmek");
        QTest::newRow("letters in a scale code search") << "27000A2012502" << false << false
                                                        << scan(ScanKind::NameSearch, "27000A2012502");
        QTest::newRow("EAN-13") << "8690504000017" << false << false << scan(ScanKind::Product, "8690504000017");
        QTest::newRow("prefix 20 is ordinary") << "2000012012502" << false << false
                                               << scan(ScanKind::Product, "2000012012502");
        QTest::newRow("weighed 27") << "2700012012502" << false << false << weighed;
        QTest::newRow("weighed 21") << "2100012012502" << false << false << weighed;
        QTest::newRow("weighed 28") << "2800034050055" << false << false << scan(ScanKind::Product, "0034", 5.005);
        QTest::newRow("weighed 29") << "2900012012502" << false << false << weighed;
        // Weight digits are found by counting from the left, so a missing or extra digit at the
        // end changes nothing: 12, 13 and 14 digits give the same scan.
        QTest::newRow("weighed, 12 digits") << "270001201250" << false << false << weighed;
        QTest::newRow("weighed, 14 digits") << "27000120125021" << false << false << weighed;
        QTest::newRow("weighed, queued") << "2700012012502" << false << true
                                         << scan(ScanKind::Queued, "0012", 1.25);
        QTest::newRow("count always queued") << "2400012000127" << false << false
                                             << scan(ScanKind::Queued, "0012", 12);
        // The same text as the row above. Its 00012 means 12 pieces there, but with queueWeighed
        // on it is taken as 12 grams, 0.012.
        QTest::newRow("count read as grams with the weight queue") << "2400012000127" << false << true
                                                                   << scan(ScanKind::Queued, "0012", 0.012);
        // Padding means 13 digits that begin with 0000. The leading zeros and the last digit go:
        // 0000012345670 becomes 12345670, then 1234567.
        QTest::newRow("padded short code") << "0000012345670" << false << false
                                           << scan(ScanKind::Product, "1234567");
        // Nothing is left once the zeros are gone, so the result is Nothing and not a product with
        // an empty code.
        QTest::newRow("all zeros") << "0000000000000" << false << false << scan(ScanKind::Nothing);
        QTest::newRow("12 digits with 0000 stay") << "000012345678" << false << false
                                                  << scan(ScanKind::Product, "000012345678");
        QTest::newRow("14 digits with 0000 stay") << "00001234567890" << false << false
                                                  << scan(ScanKind::Product, "00001234567890");
        QTest::newRow("held ticket") << "0000123456785" << true << false << scan(ScanKind::HeldTicket, "12345678");
        // The text of the padded row again: with heldTickets on, the ticket reading wins, so the
        // order of those two checks matters.
        QTest::newRow("held ticket before padding") << "0000012345670" << true << false
                                                    << scan(ScanKind::HeldTicket, "1234567");
        QTest::newRow("held tickets off") << "0123" << false << false << scan(ScanKind::Product, "0123");
    }

    void parsesScans()
    {
        QFETCH(QString, text);
        QFETCH(bool, heldTickets);
        QFETCH(bool, queueWeighed);
        QFETCH(Scan, expected);
        const Scan parsed = checkout::parseScan(text, {heldTickets, queueWeighed});
        QCOMPARE(parsed.kind, expected.kind);
        QCOMPARE(parsed.code, expected.code);
        // Compares optionals, so a scan that should carry no quantity fails here even if it came
        // back as zero.
        QCOMPARE(parsed.quantity, expected.quantity);
        QVERIFY(parsed.message.isEmpty());
    }

    void refusesScaleCodesThatDoNotParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::newRow("too short for a weight") << "2700012" << "ağırlık";
        QTest::newRow("two characters") << "21" << "ağırlık";
        QTest::newRow("zero grams") << "2700012000002" << "ağırlık";
        // Unpadding comes before the scale check: 0000212345670 becomes 21234567, which now starts
        // with 21 but is too short to hold a weight.
        QTest::newRow("padded code that becomes a scale code") << "0000212345670" << "ağırlık";
        QTest::newRow("count too short") << "240001200" << "adet";
        QTest::newRow("zero pieces") << "2400012000007" << "adet";
    }

    void refusesScaleCodesThatDoNotParse()
    {
        QFETCH(QString, text);
        QFETCH(QString, what);
        // Queueing must not hide a refusal, so each text has to be Unreadable under both settings,
        // with a message naming the missing weight or count.
        for (bool queue : {false, true}) {
            const Scan parsed = checkout::parseScan(text, {false, queue});
            QCOMPARE(parsed.kind, ScanKind::Unreadable);
            QVERIFY2(parsed.message.contains(what), qPrintable(parsed.message));
            // An empty code leaves a caller nothing to look up as a product.
            QVERIFY(parsed.code.isEmpty());
        }
    }

    void queueWaitsForTheLastScanAndKeepsOrder()
    {
        auto timer = std::make_unique<ManualTimer>();
        // The queue takes ownership of the timer below, so this plain pointer is kept to fire it.
        // It is valid for as long as the queue lives.
        ManualTimer *wait = timer.get();
        checkout::ScanQueue queue(std::move(timer));
        QStringList entered;
        connect(&queue, &checkout::ScanQueue::due, this, [&](const Scan &due) {
            entered << due.code;
            // A code scanned while the queue is being entered waits for the next round.
            if (due.code == "0002")
                queue.push(scan(ScanKind::Queued, "0003", 1));
        });

        queue.push(scan(ScanKind::Queued, "0001", 12));
        queue.push(scan(ScanKind::Queued, "0002", 0.5));
        // The second push starts the wait anew and does not join the first one.
        QCOMPARE(wait->starts, (QList<int>{900, 900}));
        QCOMPARE(queue.pending().size(), 2);
        QVERIFY(entered.isEmpty());

        wait->elapse();
        // Both scans come out in the order they were pushed. The 0003 pushed during 0002 is held
        // back and has asked for a third wait of its own.
        QCOMPARE(entered, (QStringList{"0001", "0002"}));
        QCOMPARE(queue.pending().size(), 1);
        QCOMPARE(wait->starts.size(), 3);

        wait->elapse();
        QCOMPARE(entered, (QStringList{"0001", "0002", "0003"}));
        QVERIFY(queue.pending().isEmpty());
    }

    void realQueueFiresAfterTheDelay()
    {
        checkout::ScanQueue queue;
        QSignalSpy due(&queue, &checkout::ScanQueue::due);
        queue.push(scan(ScanKind::Queued, "0012", 12));
        // Shorter than the 900 ms wait, so the first code must still be pending.
        QTest::qWait(500);  // a second code comes half-way through the wait
        QCOMPARE(due.count(), 0);
        QElapsedTimer sinceSecond;
        // Started before the push, so the measured time cannot come out shorter than the queue's
        // own wait.
        sinceSecond.start();
        queue.push(scan(ScanKind::Queued, "0013", 1));
        QVERIFY(due.wait(10000));
        // The wait began again: nothing came sooner than most of a delay later
        // (a coarse timer may end up to 5 % early).
        QVERIFY2(sinceSecond.elapsed() >= checkout::ScanQueue::kDelayMs * 95 / 100,
                 qPrintable(QString::number(sinceSecond.elapsed())));
        // The spy's wait can return on the first signal, so the second is given time to arrive.
        QTRY_COMPARE(due.count(), 2);
    }

    void quantityBox_data()
    {
        QTest::addColumn<QString>("text");
        // Holds -1 for a refusal. Empty and zero are no refusals: they mean one piece.
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("said");  // a word of the refusal
        QTest::newRow("empty") << "" << 1.0 << "";
        QTest::newRow("zero") << "0" << 1.0 << "";
        QTest::newRow("zero with decimals") << "0,000" << 1.0 << "";
        QTest::newRow("letters") << "abc" << -1.0 << "\"a\"";
        QTest::newRow("three") << "3" << 3.0 << "";
        QTest::newRow("comma") << "1,5" << 1.5 << "";
        QTest::newRow("a point is no decimal mark") << "1.5" << -1.0 << "virgül";
        QTest::newRow("pieces with leading zeros") << "012" << 12.0 << "";
        // Digits past the third decimal are accepted when they are zeros, as no amount is lost.
        QTest::newRow("trailing zeros past the gram") << "1,25000" << 1.25 << "";
        // Finer than a thousandth is refused (-1), never rounded.
        QTest::newRow("a fourth decimal") << "0,0005" << -1.0 << "en çok üç basamak";
        // Two faults at once: the point is the one reported, not the extra decimal.
        QTest::newRow("a fourth decimal after a point") << "1.2505" << -1.0 << "virgül";
    }

    void quantityBox()
    {
        QFETCH(QString, text);
        QFETCH(double, quantity);
        QFETCH(QString, said);
        const std::optional<Quantity> read = checkout::entryQuantity(text);
        QCOMPARE(read ? read->toDouble() : -1.0, quantity);
        if (!read)
            QVERIFY2(checkout::entryQuantityRefusal(text).contains(said), qPrintable(checkout::entryQuantityRefusal(text)));
    }

    void priceByTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("method");
        QTest::addColumn<qint64>("kurus");
        using checkout::PaymentTab;
        using checkout::ReturnMethod;
        // The method column matters on the return tab. The other tabs pass 0 there to fill the
        // row.
        QTest::newRow("cash") << int(PaymentTab::Cash) << 0 << qint64(1000);
        QTest::newRow("card") << int(PaymentTab::Card) << 0 << qint64(1200);
        QTest::newRow("account") << int(PaymentTab::Account) << 0 << qint64(1000);
        QTest::newRow("discounted list") << int(PaymentTab::DiscountedList) << 0 << qint64(950);
        QTest::newRow("return cash") << int(PaymentTab::Return) << int(ReturnMethod::CashRefund) << qint64(1000);
        QTest::newRow("return POS") << int(PaymentTab::Return) << int(ReturnMethod::CardRefund) << qint64(1200);
        QTest::newRow("return discounted") << int(PaymentTab::Return) << int(ReturnMethod::DiscountedRefund)
                                           << qint64(950);
        QTest::newRow("return to account") << int(PaymentTab::Return) << int(ReturnMethod::ToAccount) << qint64(1000);
        QTest::newRow("return stock only") << int(PaymentTab::Return) << int(ReturnMethod::StockOnly) << qint64(1000);
    }

    void priceByTab()
    {
        QFETCH(int, tab);
        QFETCH(int, method);
        QFETCH(qint64, kurus);
        // Three different prices, so a price taken from the wrong field cannot pass by chance.
        products::Product product;
        product.satis = Money::fromKurus(1000);
        product.satis2 = Money::fromKurus(1200);
        product.satis3 = Money::fromKurus(950);
        QCOMPARE(checkout::priceForTab(product, checkout::PaymentTab(tab), checkout::ReturnMethod(method)).kurus(), kurus);
    }

    void feedLine()
    {
        const QDateTime at(QDate(2024, 3, 5), QTime(9, 7, 3));
        // Checks the trimmed barcode, the zero-padded date and time, and the rounding: 1.25 x
        // 249.90 is 312.375, which must print as 312,38.
        QCOMPARE(checkout::feedLineText(at, " 0012 ", "PEYNİR", Quantity::fromThousandths(1250), Money::fromKurus(24990)),
                 QString("TARİH=05.03.2024=SAAT=09:07:03=BARKOD=0012=ÜRÜN=PEYNİR=ADET=1,25=FİYAT=249,90"
                         "=TOPLAM=312,38="));
    }
};

QTEST_MAIN(tst_barcodeentry)
#include "tst_barcodeentry.moc"
