/*
 * Tests the day-end computations on hand-built rows, and the texts made from their results.
 * fillDay writes one busy day with rows just outside it; figures() and totals() run two different
 * computations over that day, so changing a row there shifts the expected numbers of both. The
 * other tests bring their own rows: the rebalance tests change receipts and check the audit rows,
 * cashierReport() combines the journal, the books, sale lines and receipts, and texts() formats a
 * report built without a database.
 */
#include "cash/dayend/cashierreport.h"
#include "cash/dayend/dayend.h"
#include "cash/dayend/rebalance.h"
#include "cash/dayend/reporttexts.h"
#include "cash/dayend/totals.h"
#include "dayendfixture.h"

namespace dayend = cash::dayend;
using namespace dayendfixture;

namespace {

// A fixed day that is passed in as the period or as today, so the expected texts do not depend on
// when the tests run.
const QDate kDay(2026, 3, 10);

QDateTime at(const QDate &day, int hour, int minute, int second = 0)
{
    return QDateTime(day, QTime(hour, minute, second));
}

// A day with a cash, card, meal-card, split, return, discounted and account
// receipt, lines of two products, expenses and account payments, and rows
// just outside it.
void fillDay(QSqlDatabase &database)
{
    const QDate before = kDay.addDays(-1);
    // The numbers after the cashier are total, discount, cash, card and account part, then the
    // meal-card amounts. In each receipt the parts add up to the total less the discount: receipt
    // 6 is 200 - 20 = 180 in cash, receipt 4 is 40 + 60. Receipts 1 to 8 lie inside the day.
    // Receipt 8 sits on its last second and receipt 10 on the first moment of the next day, so the
    // two pin down the upper limit.
    const QList<Receipt> receipts{
        {1, at(kDay, 9, 0), QStringLiteral("AYŞE"), 100, 0, 100, 0},
        {2, at(kDay, 10, 0), QStringLiteral("AYŞE"), 50, 0, 0, 50},
        {3, at(kDay, 11, 0), QStringLiteral("MEHMET"), 50, 0, 0, 0, 0, {30, 0, 20, 0, 0}},
        {4, at(kDay, 12, 0), QStringLiteral("MEHMET"), 100, 0, 40, 60},
        {5, at(kDay, 13, 0), QStringLiteral("AYŞE"), -25, 0, -25, 0},
        {6, at(kDay, 14, 0), QStringLiteral("AYŞE"), 200, 20, 180, 0},
        {7, at(kDay, 15, 0), QStringLiteral("MEHMET"), 70, 0, 0, 0, 70},
        {8, at(kDay, 23, 59, 59), QStringLiteral("AYŞE"), 10, 0, 0, 10},
        {9, at(before, 20, 0), QStringLiteral("AYŞE"), 500, 0, 500, 0},
        {10, kDay.addDays(1).startOfDay(), QStringLiteral("AYŞE"), 7, 0, 7, 0}};
    for (const Receipt &r : receipts)
        receipt(database, r);
    // Quantity, total and profit follow the product name. ELMA is sold twice so that its lines
    // have to be merged into 3 pieces for 150, and the day's profit is 200 + 60 + 40 = 300. KİRAZ
    // belongs to the day before and must not appear.
    saleLine(database, at(kDay, 9, 0), QStringLiteral("ELMA"), 2, 100, 200);
    saleLine(database, at(kDay, 10, 0), QStringLiteral("ARMUT"), 1, 50, 60);
    saleLine(database, at(kDay, 23, 59, 59), QStringLiteral("ELMA"), 1, 50, 40);
    saleLine(database, at(before, 20, 0), QStringLiteral("KİRAZ"), 5, 500, 999);
    expense(database, at(kDay, 10, 30), QStringLiteral("KİRA"), 80);
    // Late in the evening on purpose: the run that ends at noon still expects this 5, since the
    // expenses, like the profit, are taken for whole days.
    expense(database, at(kDay, 23, 55), QStringLiteral("ÇAY"), 5);
    expense(database, at(before, 10, 0), QStringLiteral("EKMEK"), 100);
    // The fourth argument decides whether the row is a payment: "-1" is reported as cash and "-3"
    // as card, while the "15" of CEM leaves the row out of the payments.
    customerRow(database, at(kDay, 12, 30), QStringLiteral("ALİ"), QStringLiteral("-1"), 40);
    customerRow(database, at(kDay, 12, 40), QStringLiteral("VELİ"), QStringLiteral("-3"), 25);
    customerRow(database, at(kDay, 12, 50), QStringLiteral("CEM"), QStringLiteral("15"), 99);
    customerRow(database, at(before, 12, 0), QStringLiteral("ALİ"), QStringLiteral("-1"), 1);
    // For suppliers the text of the row decides: KASA ÖDEME is reported as cash and POS ÖDEMESİ as
    // card, while the invoice of 500 is no payment and stays out.
    supplierRow(database, at(kDay, 13, 0), QStringLiteral("TOPTAN"), QStringLiteral("KASA ÖDEME"), 60);
    supplierRow(database, at(kDay, 13, 10), QStringLiteral("BAKKAL"), QStringLiteral("POS ÖDEMESİ"), 30);
    supplierRow(database, at(kDay, 13, 20), QStringLiteral("TOPTAN"), QStringLiteral("ALIŞ FATURASI"), 500);
}

// The report as "name=value" texts, lists joined by "|".
QHash<QString, QString> figureTexts(const dayend::Report &report)
{
    // Flattens the report so that one map can describe it and a data row can override single
    // names. Lists keep the order in which the report delivers them, so that order is tested along
    // with the contents.
    const dayend::ReceiptTotals &r = report.receipts;
    QStringList products;
    for (const dayend::ProductSold &p : report.products)
        products << p.name + QLatin1Char(':') + p.quantity.text() + QLatin1Char(':') + p.total.plainText();
    QStringList expenses;
    for (const dayend::ExpenseRow &e : report.expenses)
        expenses << e.note + QLatin1Char(':') + e.amount.plainText();
    QStringList payments;
    for (const dayend::PaymentRow &p : report.payments)
        payments << QStringList{p.kind, p.party, p.account, p.amount.plainText()}.join(QLatin1Char(' '));
    // The meal-card text shows the first and third card and then the sum, because fillDay uses
    // just these two: "30,00/20,00/50,00". The names here must match the keys in figures_data();
    // an unknown key would give an empty text and fail.
    return {{QStringLiteral("nakit"), r.nakit.plainText()},
            {QStringLiteral("pos"), r.pos.plainText()},
            {QStringLiteral("veresiye"), r.veresiye.plainText()},
            {QStringLiteral("yemek"), r.mealCards[0].plainText() + QLatin1Char('/') + r.mealCards[2].plainText() +
                                          QLatin1Char('/') + r.yemektoplam.plainText()},
            {QStringLiteral("toplam"), r.toplam().plainText()},
            {QStringLiteral("isk"), r.isk.plainText()},
            {QStringLiteral("adisyon"), QString::number(r.adisyon)},
            {QStringLiteral("ilk"), dayend::momentText(r.earliest)},
            {QStringLiteral("son"), dayend::momentText(r.latest)},
            {QStringLiteral("kar"), report.kar.plainText()},
            {QStringLiteral("gider"), report.gider.plainText()},
            {QStringLiteral("netkar"), report.netkar().plainText()},
            {QStringLiteral("urunler"), products.join(QLatin1Char('|'))},
            {QStringLiteral("giderler"), expenses.join(QLatin1Char('|'))},
            {QStringLiteral("odemeler"), payments.join(QLatin1Char('|'))}};
}

using Expected = QHash<QString, QString>;

}  // namespace

// The macro specialises a template in the global namespace, so it has to stand outside the
// anonymous namespace that holds the alias.
Q_DECLARE_METATYPE(Expected)

class tst_dayend : public QObject {
    Q_OBJECT

private:
    CashFixture m_fixture;

private slots:
    void cleanup() { m_fixture.reset(); }

    // Every figure of the report over the fixture day, for everyone, for one
    // cashier (who narrows the receipts only) and up to noon (the profit
    // keeps the whole days).
    void figures_data()
    {
        QTest::addColumn<QString>("cashier");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<Expected>("expected");
        // Customers come first, then suppliers, each group in order of time.
        const QString allPayments = QStringLiteral(
            "MÜŞTERİ ALİ NAKİT 40,00|MÜŞTERİ VELİ POS 25,00|FİRMA TOPTAN NAKİT 60,00|FİRMA BAKKAL POS 30,00");
        // Cash is 100 + 40 - 25 + 180 = 295, with the return taken off, and card is 50 + 60 + 10 =
        // 120. With 70 on account and 50 on meal cards, toplam is 535. netkar is 300 profit - 20
        // discount - 85 expenses = 195.
        const Expected everyone{{"nakit", "295,00"},
                                {"pos", "120,00"},
                                {"veresiye", "70,00"},
                                {"yemek", "30,00/20,00/50,00"},
                                {"toplam", "535,00"},
                                {"isk", "20,00"},
                                {"adisyon", "8"},
                                {"ilk", "10.03.2026 09:00:00"},
                                {"son", "10.03.2026 23:59:59"},
                                {"kar", "300,00"},
                                {"gider", "85,00"},
                                {"netkar", "195,00"},
                                {"urunler", "ELMA:3:150,00|ARMUT:1:50,00"},
                                {"giderler", "KİRA:80,00|ÇAY:5,00"},
                                {"odemeler", allPayments}};
        Expected mehmet = everyone;
        // insert() replaces the values of names that are already present, so what is not listed
        // here stays as for everyone. MEHMET has receipts 3, 4 and 7: 40 cash, 60 card, 70 on
        // account and 50 on meal cards make 220. Profit and expenses remain those of the whole
        // shop, and without his colleague's discount netkar is 300 - 85 = 215.
        mehmet.insert({{"nakit", "40,00"},
                       {"pos", "60,00"},
                       {"toplam", "220,00"},
                       {"isk", "0,00"},
                       {"adisyon", "3"},
                       {"ilk", "10.03.2026 11:00:00"},
                       {"son", "10.03.2026 15:00:00"},
                       {"netkar", "215,00"}});
        Expected morning = everyone;
        // Receipts 1 to 4 remain: 140 cash, 110 card and 50 on meal cards make 300. Receipts,
        // products and payments follow the end time; the first account payment is at 12:30, so
        // that list is empty. Profit and expenses do not follow it, which leaves netkar at 300 - 0
        // - 85 = 215.
        morning.insert({{"nakit", "140,00"},
                        {"pos", "110,00"},
                        {"veresiye", "0,00"},
                        {"toplam", "300,00"},
                        {"isk", "0,00"},
                        {"adisyon", "4"},
                        {"son", "10.03.2026 12:00:00"},
                        {"netkar", "215,00"},
                        {"urunler", "ELMA:2:100,00|ARMUT:1:50,00"},
                        {"odemeler", ""}});
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s: all cashiers", engine) << QString() << QTime(23, 59, 59) << everyone;
            QTest::addRow("%s: one cashier", engine) << QStringLiteral("MEHMET") << QTime(23, 59, 59) << mehmet;
            // The end has seconds, and the receipt of 12:00:00 lies within it.
            QTest::addRow("%s: up to noon", engine) << QString() << QTime(12, 0, 59) << morning;
        }
    }
    void figures()
    {
        QFETCH(QString, cashier);
        QFETCH(QTime, end);
        QFETCH(Expected, expected);
        CASH_OPEN(database);
        fillDay(database);
        QString error;
        // An empty cashier stands for everyone, and the error text is shown only if no report
        // comes back.
        const auto report = dayend::compute(database, {kDay, kDay, QTime(0, 0), end}, cashier, &error);
        QVERIFY2(report, qPrintable(error));
        const Expected actual = figureTexts(*report);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(actual.value(it.key()), it.value());
    }

    // A period without receipts: receipt figures zero and no times; the
    // tables of their own still report.
    void emptyPeriod_data() { CashFixture::engines(); }
    void emptyPeriod()
    {
        CASH_OPEN(database);
        expense(database, at(kDay, 10, 0), QStringLiteral("KİRA"), 80);
        const auto report = dayend::compute(database, dayend::Period::day(kDay), QString());
        QVERIFY(report);
        QCOMPARE(report->receipts.adisyon, 0);
        QVERIFY(report->receipts.toplam().isZero());
        // Without receipts there is no first or last sale, so the times must be invalid rather
        // than some default moment.
        QVERIFY(!report->receipts.earliest.isValid());
        QCOMPARE(report->gider.plainText(), QStringLiteral("80,00"));
        // No profit and no discount, so netkar is 0 - 0 - 80; a negative result is reported as it
        // is.
        QCOMPARE(report->netkar().plainText(), QStringLiteral("-80,00"));
    }

    // Yesterday's and today's short receipts get the gap on their cash, else
    // their card part, with an audit row each, once; the rest stay.
    void rebalance_data() { CashFixture::engines(); }
    void rebalance()
    {
        CASH_OPEN(database);
        const QDate today = kDay;
        // The gap is the total less discount and paid parts. Receipt 1 lacks 100 - 50 = 50 and
        // receipt 8 lacks 100 - 10 - 30 - 20 = 40, so a discount or a meal card must not be taken
        // for missing money. Receipts 3 and 4 stand on both sides of the limit: a gap of exactly 1
        // is left alone, 1,01 is repaired. Receipt 6 is short as well, but two days old.
        const QList<Receipt> receipts{
            {1, at(today.addDays(-1), 18, 0), QStringLiteral("AYŞE"), 100, 0, 50, 0},
            {2, at(today, 9, 0), QStringLiteral("AYŞE"), 41.5, 0, 0, 40},
            {3, at(today, 9, 5), QStringLiteral("AYŞE"), 101, 0, 100, 0},       // gap of exactly 1
            {4, at(today, 9, 10), QStringLiteral("MEHMET"), 101.01, 0, 100, 0},  // gap of 1,01
            {5, at(today, 9, 15), QStringLiteral("AYŞE"), 100, 0, 0, 0, 50},     // on account
            {6, at(today.addDays(-2), 9, 0), QStringLiteral("AYŞE"), 100, 0, 50, 0},
            {7, at(today, 9, 20), QStringLiteral("AYŞE"), 100, 0, 120, 0},       // paid over
            {8, at(today, 9, 25), QStringLiteral("AYŞE"), 100, 10, 30, 0, 0, {20}}};
        for (const Receipt &r : receipts)
            receipt(database, r);

        QString error;
        const auto repairs = dayend::rebalanceReceipts(database, today, QString(), QStringLiteral("MÜDÜR"),
                                                       at(today, 20, 0), &error);
        QVERIFY2(repairs, qPrintable(error));
        const QString sql = QStringLiteral("SELECT fisno, nakit, pos FROM fisno ORDER BY fisno");
        // Where there is a cash part it takes the gap: receipt 1 goes from 50 to 100 and receipt 8
        // from 30 to 70. Receipt 2 was paid by card alone, so its card part rises from 40 to 41.5.
        // The other four keep their amounts.
        const QList<QVariantList> expected{{1, 100.0, 0.0},   {2, 0.0, 41.5},  {3, 100.0, 0.0}, {4, 101.01, 0.0},
                                           {5, 0.0, 0.0},     {6, 50.0, 0.0},  {7, 120.0, 0.0}, {8, 70.0, 0.0}};
        const QList<QVariantList> stored = CashFixture::rows(database, sql);
        QCOMPARE(stored.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(stored[i][0].toInt(), expected[i][0].toInt());
            QCOMPARE(stored[i][1].toDouble(), expected[i][1].toDouble());
            QCOMPARE(stored[i][2].toDouble(), expected[i][2].toDouble());
        }
        const QList<QVariantList> audit = CashFixture::rows(
            database, QStringLiteral("SELECT fisno, urun2, fiyat, toplam, odemesi, satisiyapan, musteriadi"
                                     " FROM suphelisatislar ORDER BY no"));
        // fiyat holds the amount before the repair and toplam the amount after it, not the
        // receipt's total: receipt 8 shows 30 and 70 although its total is 100. satisiyapan names
        // who ran the repair, and musteriadi the cashier of the receipt.
        const QList<QStringList> expectedAudit{{"1", "NAKİT", "50", "100", "Ödeme düzeltme", "MÜDÜR", "AYŞE"},
                                               {"2", "POS", "40", "41.5", "Ödeme düzeltme", "MÜDÜR", "AYŞE"},
                                               {"4", "NAKİT", "100", "101.01", "Ödeme düzeltme", "MÜDÜR", "MEHMET"},
                                               {"8", "NAKİT", "30", "70", "Ödeme düzeltme", "MÜDÜR", "AYŞE"}};
        QCOMPARE(audit.size(), expectedAudit.size());
        for (int i = 0; i < audit.size(); ++i) {
            QStringList row;
            for (const QVariant &value : audit[i])
                row << (value.typeId() == QMetaType::Double ? QString::number(value.toDouble()) : value.toString());
            QCOMPARE(row, expectedAudit[i]);
        }

        // A second opening finds nothing to repair.
        const auto again = dayend::rebalanceReceipts(database, today, QString(), QStringLiteral("MÜDÜR"),
                                                     at(today, 21, 0), &error);
        // The repair has closed the gaps, so the same receipts no longer qualify. An empty list
        // means success with nothing to do, in contrast to the missing value that signals an
        // error.
        QVERIFY(again && again->isEmpty());
        QCOMPARE(CashFixture::count(database, QStringLiteral("suphelisatislar")), 4);
    }

    // One cashier's repair touches that cashier's receipts alone; a failing
    // audit row leaves every receipt as it was.
    void rebalanceScopeAndFailure_data() { CashFixture::engines(); }
    void rebalanceScopeAndFailure()
    {
        CASH_OPEN(database);
        receipt(database, {1, at(kDay, 9, 0), QStringLiteral("AYŞE"), 100, 0, 50, 0});
        receipt(database, {2, at(kDay, 9, 5), QStringLiteral("MEHMET"), 100, 0, 50, 0});
        // Both receipts have the same gap of 50, so the cashier is the one thing that separates
        // them.
        QVERIFY(dayend::rebalanceReceipts(database, kDay, QStringLiteral("MEHMET"), QStringLiteral("MÜDÜR"),
                                          at(kDay, 20, 0)));
        QCOMPARE(CashFixture::number(database, QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 1")), 50.0);
        QCOMPARE(CashFixture::number(database, QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 2")), 100.0);

        // Now two receipts are short, the one of AYŞE from before and this one. Neither may keep a
        // repair when the audit row cannot be written, whichever of them is handled first.
        receipt(database, {3, at(kDay, 9, 10), QStringLiteral("MEHMET"), 100, 0, 50, 0});
        QSqlQuery drop(database);
        // Takes away the audit table while fisno stays writable, so the failure comes from the
        // audit row alone.
        QVERIFY(drop.exec(QStringLiteral("DROP TABLE suphelisatislar")));
        QString error;
        QVERIFY(!dayend::rebalanceReceipts(database, kDay, QString(), QStringLiteral("MÜDÜR"), at(kDay, 20, 0),
                                           &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(CashFixture::number(database, QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 1")), 50.0);
        QCOMPARE(CashFixture::number(database, QStringLiteral("SELECT nakit FROM fisno WHERE fisno = 3")), 50.0);
    }

    // The printed text, the mail body and the SMS text of one report.
    void texts()
    {
        // Built by hand, without a database, so this test needs no engine rows and checks the
        // wording and number formats alone.
        dayend::Report report;
        report.receipts.nakit = CashFixture::money("1234,5");
        report.receipts.pos = CashFixture::money("100");
        report.receipts.mealCards[1] = CashFixture::money("20");
        // The sum of the meal cards is a field of its own and is set here next to the single card.
        // The total expected in the texts is 1234,50 + 100 + 20 = 1354,50.
        report.receipts.yemektoplam = CashFixture::money("20");
        report.receipts.adisyon = 3;
        report.receipts.earliest = at(kDay, 9, 0);
        report.receipts.latest = at(kDay, 18, 30);
        // 2500 thousandths are 2,5 pieces.
        report.products = {{QStringLiteral("ELMA"), Quantity::fromThousandths(2500), CashFixture::money("12,5")}};
        report.expenses = {{QStringLiteral("KİRA"), CashFixture::money("80")}};
        report.payments = {{QStringLiteral("MÜŞTERİ"), QStringLiteral("ALİ"), QStringLiteral("NAKİT"),
                            CashFixture::money("40")}};
        // Two days, so that the first and last date in the headings can be told apart.
        const dayend::Period period{kDay, kDay.addDays(1)};

        const QString printed = dayend::printedText(report, period, true);
        QVERIFY(printed.startsWith(QStringLiteral("\n     10.03.2026 ile  11.03.2026 TARİH ARASINDA \n     GENEL RAPOR\n\n\n\n\n    ANALİZLER  :\n")));
        QVERIFY(printed.contains(QStringLiteral("    İlk Satış Zamanı    : 10.03.2026 09:00:00\n    Son Satış Zamanı    : 10.03.2026 18:30:00\n    Müşteri Sayısı      : 3\n")));
        QVERIFY(printed.contains(QStringLiteral("    Nakit satış    : 1234,50   T.L.\n")));
        // The total's parts are all printed above it, meal cards included.
        QVERIFY(printed.contains(QStringLiteral("    Cari satış     : 0,00   T.L.\n    Yemek kartları : 20,00   T.L.\n"
                                                "    Toplam satışı  : 1354,50   T.L.\n\n    İskontolar     : 0,00   T.L.\n")));
        // In the lists amounts appear in a short form, "12,5" and "80", whereas the sales figures
        // above keep two decimals.
        QVERIFY(printed.contains(QStringLiteral("     SATILAN ÜRÜNLER :\n   --------------------- :\n    2,5 Adet ELMA Toplam 12,5\n\n")));
        QVERIFY(printed.contains(QStringLiteral("     GİDERLERR :\n   --------------------- :\n    KİRA   80\n\n")));
        QVERIFY(printed.endsWith(QStringLiteral(" MÜŞTERİ - FİRMA\n   --------------------- :\nMÜŞTERİ   ALİ    NAKİT   40\n\n")));
        // The last argument switches the section of products sold on or off.
        QVERIFY(!dayend::printedText(report, period, false).contains(QStringLiteral("SATILAN ÜRÜNLER")));

        // The names are matched to the meal cards by position: SETCARD is second and so gets the
        // 20 of mealCards[1]. A card without a name still gets its line.
        const QString body = dayend::mailBody(report, period, {QStringLiteral("MULTİNET"), QStringLiteral("SETCARD"),
                                                               QString(), QString(), QString()});
        QVERIFY(body.contains(QStringLiteral("ilk Adisyon Zamani: 10.03.2026 09:00:00\nSon Adisyon Zamani : 10.03.2026 18:30:00\n")));
        QVERIFY(body.contains(QStringLiteral("Yemek Kartlari : 20,00   T.L.\n")));
        QVERIFY(body.contains(QStringLiteral("YEMEK KARTLARI  :\nMULTİNET : 0,00   T.L.\nSETCARD : 20,00   T.L.\n : 0,00   T.L.\n")));
        // The body ends with the heading for the products; it refers to an attachment and does not
        // list them.
        QVERIFY(body.endsWith(QStringLiteral(" ÜRÜN BAZINDA RAPOR  EKTEDİR :\n --------------------- :\n")));

        // The SMS wording is spelt without Turkish letters, "TARiH" and "satis", unlike the
        // printed text and the mail.
        QCOMPARE(dayend::smsText(report, period),
                 QStringLiteral("10.03.2026 ile  11.03.2026 TARiH ARASINDA \nKASA BiLGiLERi:\nNakit satis:1234,50  T.L.\n"
                                "Pos satis:100,00   T.L.\nYemek Kartlari:20,00  T.L.\nCari satis:0,00  T.L.\n"
                                "Toplam satis:1354,50  T.L."));
        QCOMPARE(dayend::mailSubject(period), QStringLiteral(" Bralno POS  Programı 10.03.2026 11.03.2026 li Satış Raporu "));
    }

    // The report totals: the books' sales, the credit lines, discounts
    // counted once, customers' cash up to 23:50, the receipts of the period.
    void totals_data() { CashFixture::engines(); }
    void totals()
    {
        CASH_OPEN(database);
        // Brings in the receipts, whose cash adds up to 295, while the book rows below hold sales
        // of 100 and 50. The differing amounts show which source a total is taken from.
        fillDay(database);
        using books::Book;
        CashFixture::bookRow(database, Book::Cash, at(kDay, 9, 0), books::kind::Sale, CashFixture::money("100"), {});
        // An expense in the cash book. cc is expected as 85, the sum of the expense table, and not
        // 94, so this row must not be added to it.
        CashFixture::bookRow(database, Book::Cash, at(kDay, 9, 0), books::kind::Expense, {}, CashFixture::money("9"));
        CashFixture::bookRow(database, Book::Card, at(kDay, 10, 0), books::kind::Sale, CashFixture::money("50"), {});
        // One minute before the limit of 23:50 and five minutes after it: tahsilat is 15, not 22.
        CashFixture::bookRow(database, Book::Cash, at(kDay, 23, 49), books::kind::CustomerCash, CashFixture::money("15"), {});
        CashFixture::bookRow(database, Book::Cash, at(kDay, 23, 55), books::kind::CustomerCash, CashFixture::money("7"), {});
        // A line sold on account: it adds 10 to the profit, which makes kar1 200 + 60 + 40 + 10 =
        // 310.
        saleLine(database, at(kDay, 16, 0), QStringLiteral("SÜT"), 1, 70, 10, QStringLiteral("VERESİYE"));
        QString error;
        QVERIFY2(db::appendRow(database, QStringLiteral("alislar"),
                               {{QStringLiteral("tarih"), db::toDb(kDay)}, {QStringLiteral("toplam"), 300.0}}, &error),
                 qPrintable(error));

        const dayend::Period period = dayend::Period::day(kDay);
        const auto totals = dayend::computeTotals(database, period, &error);
        QVERIFY2(totals, qPrintable(error));
        const auto again = dayend::computeTotals(database, period);
        // Computing a second time must not add the discount again.
        QCOMPARE(again->isk, totals->isk);
        // The day's sale lines come to 100 + 50 + 50 + 70 = 270, and less the discount of 20 that
        // is the 250 of toplam. netkar is 310 - 20 - 85 = 205; the purchases of 300 in dd are
        // shown but not taken off.
        const QList<QPair<Money, const char *>> figures{
            {totals->nakit, "100,00"},  {totals->pos, "50,00"},   {totals->veresiye, "70,00"},
            {totals->toplam, "250,00"}, {totals->isk, "20,00"},   {totals->tahsilat, "15,00"},
            {totals->kar1, "310,00"},   {totals->cc, "85,00"},    {totals->dd, "300,00"},
            {totals->netkar(), "205,00"}};
        for (const auto &[amount, text] : figures)
            QCOMPARE(amount.plainText(), QString::fromUtf8(text));
        QCOMPARE(totals->adisyon, 8);
        QCOMPARE(dayend::momentText(totals->ilk), QStringLiteral("10.03.2026 09:00:00"));
        QCOMPARE(dayend::momentText(totals->son), QStringLiteral("10.03.2026 23:59:59"));
        const QString text = dayend::totalsText(*totals, period);
        QVERIFY(text.contains(QStringLiteral("Fiş Sayısı     : 8\n")));
        QVERIFY(text.endsWith(QStringLiteral("Net kar  : 205,00   T.L.\n")));
    }

    // The cashier report: the journal's till rows by kind and cashier, card
    // collections apart, the returns shown but not taken off again (the
    // books' sale rows hold them), every receipt once in the total, the
    // printout without rows that moved nothing.
    void cashierReport_data() { CashFixture::engines(); }
    void cashierReport()
    {
        CASH_OPEN(database);
        using books::Book;
        QString error;
        // Writes one row of the till journal, with the balance as money in less money out. A
        // failed check leaves only the lambda, and the test goes on, marked as failed.
        const auto journal = [&](const QDateTime &when, const QString &kind, const QString &who, double in, double out) {
            QVERIFY2(db::appendRow(database, QStringLiteral("kasadefteri"),
                                   {{QStringLiteral("tarih"), db::toDb(when)},
                                    {QStringLiteral("islem"), kind},
                                    {QStringLiteral("satisiyapan"), who},
                                    {QStringLiteral("gelen"), in},
                                    {QStringLiteral("cıkan"), out},
                                    {QStringLiteral("farkbakiye"), in - out},
                                    {QStringLiteral("saat"), when.time().toString(QStringLiteral("HH:mm:ss"))}},
                                   &error),
                     qPrintable(error));
        };
        journal(at(kDay, 8, 0), QStringLiteral("KASA EKLE"), QStringLiteral("AYŞE"), 200, 0);
        // Contains "KASA" as well but is money taken by card, so it has to end up in
        // cardCollections and not in cashIn.
        journal(at(kDay, 9, 0), QStringLiteral("POS KASA TAHSİLAT"), QStringLiteral("AYŞE"), 30, 0);
        journal(at(kDay, 10, 0), QStringLiteral("KASA ÇIKAR"), QStringLiteral("MEHMET"), 0, 50);
        journal(at(kDay, 11, 0), QStringLiteral("Kasa Gider"), QStringLiteral("AYŞE"), 0, 20);
        // 5 in and 5 out leave a balance of 0, so this row is missing from the journal rows even
        // though its kind matches the search.
        journal(at(kDay, 12, 0), QStringLiteral("KASA SAYIM"), QStringLiteral("AYŞE"), 5, 5);  // no balance
        journal(at(kDay, 13, 0), QStringLiteral("MÜŞTERİ TAHSİLAT"), QStringLiteral("AYŞE"), 40, 0);
        CashFixture::bookRow(database, Book::Cash, at(kDay, 9, 0), books::kind::Sale, CashFixture::money("300"), {});
        CashFixture::bookRow(database, Book::Card, at(kDay, 9, 0), books::kind::Sale, CashFixture::money("120"), {});
        // A return is a sale line with a negative total; the report shows it as a positive 50,00.
        saleLine(database, at(kDay, 14, 0), QStringLiteral("SÜT"), 1, -50, 0, QStringLiteral("İADE"),
                 QStringLiteral("AYŞE"), -50);
        saleLine(database, at(kDay, 14, 5), QStringLiteral("SÜT"), 1, 60, 0, QStringLiteral("VERESİYE"),
                 QStringLiteral("AYŞE"), 60);
        saleLine(database, at(kDay, 14, 10), QStringLiteral("SÜT"), 1, 90, 0, QStringLiteral("PEŞİN + VERESİYE"),
                 QStringLiteral("AYŞE"), 90);
        receipt(database, {1, at(kDay, 14, 5), QStringLiteral("AYŞE"), 60, 0, 0, 0, 60});
        // Of this split receipt only the 60 on account goes into accountParts, together with the
        // 60 of receipt 1. Its cash part of 30 is not added to the sales total on top of the 300
        // in the cash book.
        receipt(database, {2, at(kDay, 14, 10), QStringLiteral("AYŞE"), 90, 0, 30, 0, 60});
        const dayend::Period period = dayend::Period::day(kDay);

        // The text is searched within the kind regardless of case: it finds "Kasa Gider" and "POS
        // KASA TAHSİLAT", but not the customer collection.
        auto rows = dayend::journalRows(database, period, QStringLiteral("kasa"), QString(), &error);
        QVERIFY2(rows, qPrintable(error));
        QStringList kinds;
        for (const dayend::JournalRow &row : *rows)
            kinds << row.islem;
        // The parentheses keep the preprocessor from splitting the braced list into several macro
        // arguments at its commas.
        QCOMPARE(kinds, (QStringList{"KASA EKLE", "POS KASA TAHSİLAT", "KASA ÇIKAR", "Kasa Gider"}));
        // The cashier is also matched regardless of case. Without any filter five of the six rows
        // remain, since the one with no balance is dropped.
        QCOMPARE(dayend::journalRows(database, period, QString(), QStringLiteral("mehmet"))->size(), 1);
        QCOMPARE(dayend::journalRows(database, period, QString(), QString())->size(), 5);

        // Works on the rows fetched above, so the cash movements reflect the filter that was used
        // there: 200 in, and 50 + 20 out. The other figures come from the database.
        const auto figures = dayend::cashierFigures(database, period, QString(), *rows, &error);
        QVERIFY2(figures, qPrintable(error));
        QCOMPARE(figures->cardCollections.plainText(), QStringLiteral("30,00"));
        QCOMPARE(figures->cashIn.plainText(), QStringLiteral("200,00"));
        QCOMPARE(figures->cashOut.plainText(), QStringLiteral("70,00"));
        QCOMPARE(figures->returns.plainText(), QStringLiteral("50,00"));
        QCOMPARE(figures->credit.plainText(), QStringLiteral("60,00"));
        QCOMPARE(figures->split.plainText(), QStringLiteral("90,00"));
        QCOMPARE(figures->accountParts.plainText(), QStringLiteral("120,00"));
        QCOMPARE(figures->inTill().plainText(), QStringLiteral("430,00"));  // 300 + 200 − 70
        QCOMPARE(figures->salesTotal().plainText(), QStringLiteral("540,00"));  // 300 + 120 + 120
        // The return was entered by AYŞE, so it must not show up for another cashier.
        QCOMPARE(dayend::cashierFigures(database, period, QStringLiteral("MEHMET"), {})->returns.plainText(),
                 QStringLiteral("0,00"));

        const QString printed = dayend::cashierPrintedText(*figures, *rows, period, QStringLiteral("TÜMÜ"));
        // The given name goes into the heading as it is, TÜMÜ included. Money in is marked with a
        // plus and money out with a minus, both printed without a sign of their own.
        QVERIFY(printed.contains(QStringLiteral("TÜMÜ İSİMLİ PERSONELİN RAPORU\n\n\n\nKASA HAREKETLERİ  :\n + KASA EKLE 200,00 \n")));
        QVERIFY(printed.contains(QStringLiteral(" - KASA ÇIKAR 50,00 \n")));
        QVERIFY(printed.contains(QStringLiteral("Toplam Kasada olan Tutar: 430,00   T.L.\n")));
        QVERIFY(printed.endsWith(QStringLiteral("Toplam satışı : 540,00   T.L.\n")));
    }
};

// This main provides a QCoreApplication but no GUI. The moc output follows because the test class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_dayend)
#include "tst_dayend.moc"
