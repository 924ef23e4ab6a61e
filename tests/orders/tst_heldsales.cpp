/*
 * Exercises held sales end to end: a sale is put aside in the database, listed, recalled to the
 * screen by list, ticket barcode or staff name, and printed as a slip. Most tests start from the
 * same two-line sale worth 95,00, held either straight through held::hold or by driving the sales
 * screen, and then check the screen, the session and the rows of bekleyengenel (one per sale) and
 * bekleyensatis (one per line). A recall must empty both tables for that sale, so row counts serve
 * as proof that nothing was lost or left behind. Tests that scan a ticket or recall by staff need
 * the real order desk installed first.
 */
#include "checkout/barcodescan.h"
#include "checkout/checkoutfixture.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "orders/heldsales.h"
#include "orders/orderprints.h"
#include "orders/ui/heldsalesframe.h"
#include "orders/ui/orderdesk.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "printing/printjob.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using checkoutfixture::addProduct;
using checkoutfixture::rows;
namespace held = orders::held;

namespace {

// A fixed time, so that the stored text can be compared exactly, as "2024-03-08 12:30:00". Tests
// that depend on list order pass their own times instead.
const QDateTime kHeldAt(QDate(2024, 3, 8), QTime(12, 30, 0));

// A line as the sales screen holds it: cost, product number and VAT too.
checkout::SaleLine heldLine(const QString &barcode, const QString &name, double quantity, qint64 priceKurus,
                            qint64 costKurus, const QString &productNo, const QString &vat)
{
    // The fixture's line carries no cost, product number or VAT from this call, so they are set
    // here. They matter because a held sale has to bring them back unchanged.
    checkout::SaleLine line = checkoutfixture::saleLine(barcode, name, quantity, priceKurus);
    line.cost = Money::fromKurus(costKurus);
    line.productNo = productNo;
    line.vatRate = vat;
    return line;
}

// 2 × ELMA at 25,00 and 1 × ARMUT at 50,00, 5,00 off: 95,00 to pay.
void fillTwoLineSale(checkout::SaleSession &sale)
{
    sale.appendLine(heldLine("111", "ELMA", 2, 2500, 1500, "1", "8"));
    sale.appendLine(heldLine("222", "ARMUT", 1, 5000, 3000, "2", "8"));
    // The header is changed as a copy and put back whole, so other header values survive.
    // RecalculateTotals comes last so that the totals take in both lines and the discount: 50,00 +
    // 50,00 - 5,00 = 95,00. The lines are appended, so callers pass an empty sale when they want
    // exactly 95,00.
    checkout::SaleHeader header = sale.header();
    header.generalDiscount = Money::fromKurus(500);
    sale.setHeader(header);
    sale.RecalculateTotals();
}

// Holds the standard sale directly through held::hold and returns its key, the id in
// bekleyengenel. It uses a session of its own, so the sale on the screen is untouched and a test
// can have both at once. A failure ends the run with qFatal, because QVERIFY returns without a
// value and cannot be used in a function that returns int.
int holdTwoLineSale(QSqlDatabase database, const QString &staff, const QDateTime &at = kHeldAt)
{
    checkout::SaleSession sale;
    fillTwoLineSale(sale);
    const core::Result kept = held::hold(database, sale.lines(), sale.totals(), staff, at);
    if (!kept.ok())
        qFatal("hold failed: %s", qPrintable(kept.message()));
    return kept.key();
}

// Counts the rows of a table, on the till's own connection unless another is given. Counts cannot
// be negative, so the tests add two of them and compare with 0 to show that both tables are empty.
int count(const QString &table, QSqlDatabase database = connection::Db())
{
    return rows(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, database).value(0).value(0).toInt();
}

}  // namespace

// QObject stands first among the bases because moc requires it. The fixture supplies the screen,
// the sale and the sign-in; it is inherited privately, as it serves only the tests themselves.
class tst_heldsales : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Looks the frame up by object name at each call and dereferences the result unchecked, so it
    // may be used only once init() has set up the screen.
    orders::ui::HeldSalesFrame &frame() { return *screen().findChild<orders::ui::HeldSalesFrame *>("bekletmeframe"); }

    // Asks isHidden() rather than isVisible(): a button inside a closed frame is not visible, yet
    // it still counts here unless it was hidden itself. The buttons keep the order of bekleyen, so
    // a result can be compared with the first few of them.
    QList<CandyButton *> visibleListButtons()
    {
        QList<CandyButton *> shown;
        for (CandyButton *button : frame().bekleyen) {
            if (!button->isHidden())
                shown << button;
        }
        return shown;
    }

    // Replaces the installed order screen with an OrderDesk working on this test's sale, and hands
    // over its ownership. Call it before the scan or recall that is meant to reach held sales.
    void useRealOrderDesk() { checkout::installOrderScreen(std::make_unique<orders::ui::OrderDesk>(sale())); }

private slots:
    // Runs before each test and before each data row, so the rows of one test don't share held
    // sales. AYŞE is the name under which sales held from the screen are stored, which sets them
    // apart from those the tests hold for MEHMET or ZEYNEP.
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        signIn("AYŞE", "Personel");
    }

    void cleanup() { tearDownSales(); }

    void holdStoresTheSaleUnderTheStaffName()
    {
        const int key = holdTwoLineSale(connection::Db(), "AYŞE");
        // aratoplam is the sum before the discount, toplam the sum after it. The staff name goes
        // into musteriadi, with "0" as musteriid. In the lines below, inidrim is normalfiyati
        // minus satisfiyati, and since normalfiyati holds the product number it comes out as 1 -
        // 25 = -24 and 2 - 50 = -48.
        QCOMPARE(rows("SELECT id, tarih, musteriid, musteriadi, musteriiskontosu, aratoplam, indirim, toplam"
                      " FROM bekleyengenel"),
                 (QList<QVariantList>{{key, "2024-03-08 12:30:00", "0", "AYŞE", "0", 100.0, 5.0, 95.0}}));
        // Cost, product number and VAT sit in stokid, normalfiyati and alisfiyati.
        QCOMPARE(rows("SELECT fisno, stokid, barkod, urun, adet, normalfiyati, alisfiyati, inidrim, satisfiyati, toplam"
                      " FROM bekleyensatis ORDER BY rowid"),
                 (QList<QVariantList>{{QString::number(key), "15", "111", "ELMA", 2.0, 1.0, 8.0, -24.0, 25.0, 50.0},
                                      {QString::number(key), "30", "222", "ARMUT", 1.0, 2.0, 8.0, -48.0, 50.0, 50.0}}));

        // Read back, the lines are the ones held.
        const std::optional<held::HeldSale> stored = held::read(connection::Db(), key, nullptr);
        // Checked before the dereferences below, since reading through an empty optional is
        // undefined.
        QVERIFY(stored);
        QCOMPARE(stored->lines.size(), 2);
        QCOMPARE(stored->lines[0].cost.kurus(), 1500);
        QCOMPARE(stored->lines[0].productNo, QString("1"));
        QCOMPARE(stored->lines[0].vatRate, QString("8"));
        QCOMPARE(stored->lines[1].lineTotal.kurus(), 5000);
        QCOMPARE(stored->total.kurus(), 9500);
    }

    // F6 with lines holds the sale; with none it lists the newest nine.
    void holdAndListOnTheSalesScreen()
    {
        fillTwoLineSale(sale());
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_F6);
        QVERIFY(frame().isVisible());
        // With lines in the sale the frame opens for holding, so the recall button is hidden and
        // the grid previews the current sale. Further down, with an empty sale, the same key hides
        // the hold button instead.
        QVERIFY(frame().bekletmeekranaal->isHidden());
        QCOMPARE(frame().bekletmegridi->rowCount(), 2);
        QCOMPARE(frame().findChild<QLabel *>("beklettoplam")->text(), QString("95,00"));
        frame().bekletmeyap->click();
        QVERIFY(!frame().isVisible());
        // Holding must also clear the screen: the F6 further down lists held sales only because no
        // lines are left here.
        QVERIFY(sale().isEmpty());
        QCOMPARE(screen().findChild<QLabel *>("uyariyazissi")->text(), QString(" SATIŞ BEKLETMEYE ALINDI "));
        QCOMPARE(rows("SELECT musteriadi, toplam FROM bekleyengenel"), (QList<QVariantList>{{"AYŞE", 95.0}}));
        QCOMPARE(count("bekleyensatis"), 2);

        // Ten more, a minute apart: the nine newest, newest first, and no button hidden.
        for (int minute = 1; minute <= 10; ++minute)
            holdTwoLineSale(connection::Db(), QString("KASA%1").arg(minute), QDateTime::currentDateTime().addSecs(60 * minute));
        // Eleven sales are held by now. The nine newest run from KASA10 at index 0 down to KASA2
        // at index 8, so KASA1 and the sale held through the screen drop off the list.
        QTest::keyClick(child<QLineEdit>("barkod"), Qt::Key_F6);
        QVERIFY(frame().bekletmeyap->isHidden());
        QCOMPARE(visibleListButtons().size(), 9);
        QVERIFY(frame().bekleyen[0]->text().contains("\n--> KASA10\nToplam : 95,00"));
        QVERIFY(frame().bekleyen[8]->text().contains("--> KASA2\n"));
        QVERIFY(frame().bekleyen[0]->text().contains(" Tarih :"));
        frame().bekletmekapat->click();

        // Leaves the three sales held first. open() has to be called again to reread the list, and
        // comparing the buttons themselves shows that the first three are used and the other six
        // hidden.
        QSqlQuery(connection::Db()).exec("DELETE FROM bekleyengenel WHERE id > 3");
        frame().open();
        QCOMPARE(visibleListButtons(), (QList<CandyButton *>{frame().bekleyen[0], frame().bekleyen[1], frame().bekleyen[2]}));

        // The key's total reads as the total box below it does.
        QVERIFY(QSqlQuery(connection::Db()).exec("UPDATE bekleyengenel SET toplam = 49999999.95"));
        frame().open();
        QVERIFY(frame().bekleyen[0]->text().endsWith("\nToplam : 49.999.999,95"));
    }

    // "EKRANA AL" takes VAT, cost, group, prices and kitchen afresh from the product master.
    void recallToTheScreenRefreshesFromTheProductMaster()
    {
        // The master values differ from the held ones on purpose, so each check below shows where
        // its value came from: price 27,00 against 25,00, cost 16,00 against 15,00, VAT 18 against
        // 8. ARMUT is not added, to cover a product the master doesn't know.
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .price1 = 27, .price2 = 28, .price3 = 26, .cost = 16,
                            .vat = 18, .group = "MEYVE"}));
        QVERIFY(QSqlQuery(connection::Db()).exec("UPDATE urunler SET hazirlanisi = 'MUTFAK 2' WHERE barkod = '111'"));
        holdTwoLineSale(connection::Db(), "MEHMET");
        frame().open();
        QVERIFY(!frame().bekletmeekranaal->isHidden());
        frame().bekletmeekranaal->click();  // nothing chosen: nothing happens
        QVERIFY(frame().isVisible());
        frame().bekleyen[0]->click();
        QCOMPARE(frame().bekletmegridi->rowCount(), 2);
        // Row and column count from 0, so this is the name in the second line. The preview fills
        // from the chosen sale while the screen's own sale is still empty.
        QCOMPARE(frame().bekletmegridi->item(1, 1)->text(), QString("ARMUT"));
        QCOMPARE(frame().findChild<QLabel *>("bekleyenmusteriadi")->text(), QString("MEHMET"));
        QCOMPARE(frame().findChild<QLabel *>("bekletindirim")->text(), QString("5,00"));
        frame().bekletmeekranaal->click();

        QVERIFY(!frame().isVisible());
        QCOMPARE(sale().lineCount(), 2);
        const checkout::SaleLine &apple = sale().line(0);
        QCOMPARE(apple.unitPrice.kurus(), 2500);  // the held price stays
        QCOMPARE(apple.vatRate, QString("18"));
        QCOMPARE(apple.cost.kurus(), 1600);
        QCOMPARE(apple.group, QString("MEYVE"));
        QCOMPARE(apple.price1.kurus(), 2700);
        QCOMPARE(apple.price3.kurus(), 2600);
        QCOMPARE(apple.preparation, QString("MUTFAK 2"));
        // A product no longer in the master keeps what was held.
        QCOMPARE(sale().line(1).vatRate, QString("8"));
        // The total shows that the refresh left the selling price alone: at the master's 27,00 it
        // would be 54,00 + 50,00 - 5,00 = 99,00 instead of 95,00.
        QCOMPARE(sale().totals().net.kurus(), 9500);
        QCOMPARE(sale().header().generalDiscount.kurus(), 500);
        QCOMPARE(count("bekleyengenel") + count("bekleyensatis"), 0);
    }

    // Another till took the chosen sale between the preview and "EKRANA AL".
    void recallOfASaleTakenElsewhereSaysSo()
    {
        const int key = holdTwoLineSale(connection::Db(), "MEHMET");
        frame().open();
        frame().bekleyen[0]->click();
        QSqlDatabase database = connection::Db();
        // Stands in for the other till: the sale leaves the database while this frame still shows
        // it as chosen. The recall therefore has to find out at the moment of taking, not rely on
        // the preview.
        QVERIFY(held::take(database, key, nullptr));
        testsupport::MessageCatcher messages;
        frame().bekletmeekranaal->click();
        QVERIFY(messages.lastText().contains("başka bir kasada"));
        QVERIFY(sale().isEmpty());
        // The list is refreshed after the refusal, so the sale that has gone can't be chosen
        // again.
        QVERIFY(visibleListButtons().isEmpty());
    }

    // The ticket is an EAN-8: the key padded to seven digits, then a check digit. For 1234 the
    // digits 0001234, weighted 3 and 1 in turn from the left, give 1 + 6 + 3 + 12 = 22, and 8
    // brings that to 30. A key of seven digits fills the padding, so its code no longer begins
    // with 0 and isn't read as a ticket; 999999 is the last key that is.
    void ticketBarcodes_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<bool>("readAsTicket");
        QTest::newRow("1234") << 1234 << "00012348" << true;
        QTest::newRow("999999") << 999999 << "09999992" << true;
        QTest::newRow("1000000 does not start with 0") << 1000000 << "10000007" << false;
    }

    // Checks both directions: the key to the code, and the code back to the key without its
    // padding and check digit. The code is compared only when a ticket is expected.
    void ticketBarcodes()
    {
        QFETCH(int, key);
        QFETCH(QString, ticket);
        QFETCH(bool, readAsTicket);
        QCOMPARE(held::ticketBarcode(key), ticket);
        checkout::ScanRules rules;
        rules.heldSaleTickets = true;
        const checkout::Scan scan = checkout::parseScan(ticket, rules);
        QCOMPARE(scan.kind == checkout::ScanKind::HeldTicket, readAsTicket);
        if (readAsTicket)
            QCOMPARE(scan.code, QString::number(key));
    }

    // Scanning the slip adds the held lines below the sale on the screen,
    // as they were held, and only when both settings allow tickets.
    void ticketScanAddsTheHeldLines_data()
    {
        // Each setting is switched off alone, so a recall that looked at just one of them would
        // fail a row.
        QTest::addColumn<QString>("roving");
        QTest::addColumn<QString>("tickets");
        QTest::addColumn<bool>("recalled");
        QTest::newRow("both on") << "Evet" << "Evet" << true;
        QTest::newRow("roving off") << "Hayır" << "Evet" << false;
        QTest::newRow("tickets off") << "Evet" << "Hayır" << false;
    }

    void ticketScanAddsTheHeldLines()
    {
        QFETCH(QString, roving);
        QFETCH(QString, tickets);
        QFETCH(bool, recalled);
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .price1 = 25, .vat = 18}));
        QVERIFY(settings::Store::instance().setText(settings::key::RovingClerk, roving));
        QVERIFY(settings::Store::instance().setText(settings::key::HeldSaleTickets, tickets));
        useRealOrderDesk();
        const int key = holdTwoLineSale(connection::Db(), "MEHMET");
        // These two lines come to 10,00 + 40,00 = 50,00. Being there beforehand, they show that
        // the held lines are added below them at indexes 2 and 3 rather than replacing them.
        sale().appendLine(heldLine("333", "ÇAY", 1, 1000, 500, "3", "18"));
        sale().appendLine(heldLine("444", "ŞEKER", 2, 2000, 1000, "4", "1"));
        sale().RecalculateTotals();
        testsupport::MessageCatcher messages;

        auto *barcode = child<QLineEdit>("barkod");
        barcode->setText(held::ticketBarcode(key));
        QTest::keyClick(barcode, Qt::Key_Return);
        // With either setting off, the code must neither add lines nor remove the held sale from
        // the database.
        if (!recalled) {
            QCOMPARE(sale().lineCount(), 2);
            QCOMPARE(count("bekleyengenel"), 1);
            return;
        }
        QCOMPARE(sale().lineCount(), 4);
        QCOMPARE(sale().line(2).barcode, QString("111"));
        QCOMPARE(sale().line(2).vatRate, QString("8"));  // as held, not the master's 18
        QCOMPARE(sale().line(2).cost.kurus(), 1500);
        QCOMPARE(sale().line(3).name, QString("ARMUT"));
        // The held discount comes along with the lines: 50,00 + 100,00 - 5,00 = 145,00. Without it
        // the total would be 150,00.
        QCOMPARE(sale().totals().net.kurus(), 5000 + 9500);
        QCOMPARE(count("bekleyengenel") + count("bekleyensatis"), 0);
        QVERIFY(barcode->text().isEmpty());

        // The successful scan shows no message, so the single one counted below belongs to the
        // second scan.
        QVERIFY(messages.messages.isEmpty());

        // The same ticket again brings nothing, and says so.
        barcode->setText(held::ticketBarcode(key));
        QTest::keyClick(barcode, Qt::Key_Return);
        QCOMPARE(sale().lineCount(), 4);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("Bu fiş numarasıyla bekleyen satış yok: ")),
                 qPrintable(messages.lastText()));
    }

    // The staff code recalls one held sale of that name and leaves the
    // signed-in user as it is.
    void staffRecallTakesOneSaleOfThatStaff()
    {
        useRealOrderDesk();
        // ZEYNEP's sale is held between the two of MEHMET, so taking merely the oldest or the
        // newest sale would not be enough to pass. The first of MEHMET's goes; the two sales left
        // have two lines each, hence 4 below.
        const int first = holdTwoLineSale(connection::Db(), "MEHMET");
        holdTwoLineSale(connection::Db(), "ZEYNEP");
        const int second = holdTwoLineSale(connection::Db(), "MEHMET");

        checkout::orderScreen().recallHeldSalesOfStaff("MEHMET");
        QCOMPARE(sale().lineCount(), 2);
        QCOMPARE(sale().totals().net.kurus(), 9500);
        QCOMPARE(signin::currentUser().CurrentUserName(), QString("AYŞE"));
        QCOMPARE(rows("SELECT id, musteriadi FROM bekleyengenel ORDER BY id"),
                 (QList<QVariantList>{{first + 1, "ZEYNEP"}, {second, "MEHMET"}}));
        QCOMPARE(count("bekleyensatis"), 4);

        // With a sale on the screen nothing is recalled and nothing is lost.
        testsupport::MessageCatcher messages;
        checkout::orderScreen().recallHeldSalesOfStaff("MEHMET");
        QVERIFY(messages.lastText().contains("bitmemiş bir satış"));
        QCOMPARE(count("bekleyengenel"), 2);

        // Empties the screen first. Otherwise the call for HASAN would be refused because of the
        // open sale, and would not show what happens for a name with nothing held.
        sale().ResetSaleScreen();
        checkout::orderScreen().recallHeldSalesOfStaff("HASAN");
        QVERIFY(sale().isEmpty());
        QCOMPARE(count("bekleyengenel"), 2);
    }

    // Two tills recall the same held sales at once: each sale comes back on
    // one till only, by key and by staff.
    void twoTillsRecallAtOnce_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("byStaff");
        QTest::newRow("sqlite, by key") << false << false;
        QTest::newRow("sqlite, by staff") << false << true;
        QTest::newRow("postgres, by key") << true << false;
        QTest::newRow("postgres, by staff") << true << true;
    }

    // Both tills make 60 attempts at the same 60 sales, so one till could take them all and the
    // test still holds. By key they walk the same list in the same order, which makes them compete
    // for the same sale; by staff each call takes whichever sale of MEHMET it gets.
    void twoTillsRecallAtOnce()
    {
        QFETCH(bool, server);
        QFETCH(bool, byStaff);
        constexpr int kSales = 60;
        // Turns the row's name into a plain identifier, for example "sqlite, by key" into
        // sqlite_by_key, so that each row gets its own name.
        const QString tag = QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "_");
        testsupport::TwoTills tills(server, connection::Db(), "tst_heldsales_" + tag);
        DALVEX_REQUIRE_SERVICE(tills.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + tills.error());
        QSqlDatabase database = tills.database();
        QList<int> keys;
        for (int i = 0; i < kSales; ++i)
            keys << holdTwoLineSale(database, "MEHMET");

        // One list per till, each written only under its own index, so the two runs don't touch
        // the same list. They are read after run() has returned.
        QList<int> taken[2];
        QStringList errors[2];
        QVERIFY(tills.run([&](int till, QSqlDatabase &connection) {
            for (int i = 0; i < kSales; ++i) {
                QString error;
                const std::optional<held::HeldSale> sale =
                    byStaff ? held::takeOfStaff(connection, "MEHMET", &error) : held::take(connection, keys[i], &error);
                // A sale counts only if both of its lines came with it, so a recall that got just
                // part of a sale shows up as a missing key. An empty result without an error is
                // the normal outcome for the till that came too late.
                if (sale && sale->lines.size() == 2)
                    taken[till] << sale->key;
                if (!error.isEmpty())
                    errors[till] << error;
            }
        }));
        QVERIFY2(errors[0].isEmpty() && errors[1].isEmpty(), qPrintable((errors[0] + errors[1]).join('\n')));
        // The keys were handed out in rising order, so sorting is enough to compare them.
        // Duplicates are kept: a sale taken by both tills would make this list differ from keys,
        // just as a lost one would.
        QList<int> all = taken[0] + taken[1];
        std::sort(all.begin(), all.end());
        QCOMPARE(all, keys);
        QCOMPARE(count("bekleyengenel", database) + count("bekleyensatis", database), 0);
    }

    // The slip: the held lines and the ticket barcode, printed on "fis" a
    // second later. A real decoder reads the bars as the EAN-8 printed under
    // them, and scanning that code recalls this sale, not one of the
    // seventeen held after it.
    void holdAndPrintFillsTheSlip()
    {
        testsupport::InstalledPaperPrinter paper;
        QVERIFY(settings::Store::instance().setText(settings::key::RovingClerk, "Evet"));
        QVERIFY(settings::Store::instance().setText(settings::key::HeldSaleTickets, "Evet"));
        useRealOrderDesk();
        fillTwoLineSale(sale());
        settings::Store::instance().writeBusinessName("ÇİĞDEM BÜFE");
        frame().open();
        frame().bekletmeyapyaz->click();
        // The sale just held is the only row. A missing row would read as 0, which the next check
        // catches.
        const int key = rows("SELECT id FROM bekleyengenel").value(0).value(0).toInt();
        QVERIFY(key > 0);
        QVERIFY(frame().slips->timer->isActive());
        QCOMPARE(frame().slips->timer->interval(), 999);

        printing::PrintDatabase print;
        // The slip's data is already in the print database while the timer is still running.
        // Amounts in the lines are formatted text such as "25,00", but geneltoplam is the bare
        // "95", which the slip itself prints as 95,00.
        QCOMPARE(rows("SELECT barkod, urun, adet, birim, satis, toplam, kdv FROM zgecicifisbas ORDER BY no", {}, print.database()),
                 (QList<QVariantList>{{"111", "ELMA", "2", "", "25,00", "50,00", "8"},
                                      {"222", "ARMUT", "1", "", "50,00", "50,00", "8"}}));
        QCOMPARE(rows("SELECT fisalti8, fisalti9, geneltoplam FROM zgecicifisbilgileri", {}, print.database()),
                 (QList<QVariantList>{{held::ticketBarcode(key), "ÇİĞDEM BÜFE", "95"}}));

        // Prepares the slip here from the same tables, so its text and drawing can be examined
        // apart from what goes to the printer.
        report::Report slip;
        QVERIFY(slip.loadFromFile(orders::prints::kHeldSaleSlip));
        slip.setDatabase(print.database());
        QVERIFY2(slip.prepare(), qPrintable(slip.errorString()));
        const QString text = slip.text();
        for (const QString &expected : {QString("BEKLEYEN SATIŞ"), QString("ELMA  2  25,00  50,00"),
                                        QString("TOPLAM  95,00 TL"), held::ticketBarcode(key)})
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n---\n" + text));
        // The reference keeps the whole temporary page alive, as it is bound to one of its
        // members. With no pages, value(0) gives an empty page and the check below fails rather
        // than reading past the end.
        const QList<report::Element> &drawn = slip.prepared().pages.value(0).elements;
        QVERIFY2(std::any_of(drawn.cbegin(), drawn.cend(),
                             [](const report::Element &element) { return element.kind == report::Element::Kind::Bars; }),
                 "the ticket barcode has no bars");
        // The timer can fire only while the event loop runs, and wait() runs it. Five seconds
        // leave ample room for the 999 ms delay.
        QSignalSpy printed(frame().slips, &orders::prints::SlipPrinter::printed);
        QVERIFY(printed.wait(5000));
        QCOMPARE(paper->printersUsed(), QStringList{report::kReceiptQueue});

        QTemporaryDir scans;
        const QString picture = scans.filePath("slip.png");
        QVERIFY(report::renderPage(slip.prepared().pages.value(0), 300).save(picture));
        const testsupport::ToolRun decoded = testsupport::runTool("zbarimg", {"-q", picture});
        DALVEX_REQUIRE_SERVICE(decoded.installed, "zbarimg (zbar-tools)");
        QCOMPARE(decoded.output.trimmed(), "EAN-8:" + held::ticketBarcode(key));

        for (int i = 0; i < 17; ++i)
            holdTwoLineSale(connection::Db(), "ZEYNEP");
        frame().bekletmekapat->click();
        auto *barcode = child<QLineEdit>("barkod");
        // The decoder's output is the type and the code with a colon between them; the part after
        // it is what a scanner would type. Using the decoded text, not the key, closes the circle
        // from printed bars to recalled sale.
        barcode->setText(decoded.output.trimmed().section(':', 1));
        QTest::keyClick(barcode, Qt::Key_Return);
        QCOMPARE(sale().lineCount(), 2);
        // All seventeen later sales must remain. The next check confirms that the sale recalled
        // was the one on the slip.
        QCOMPARE(count("bekleyengenel"), 17);
        QVERIFY(rows("SELECT id FROM bekleyengenel WHERE id = ?", {key}).isEmpty());
    }

    // Saves both views of the frame at two screen sizes. The sale on the screen decides which view
    // open() shows: with lines it is the one for holding, and after ResetSaleScreen the list. The
    // reset also leaves an empty sale for the next size, where the two lines are added again.
    void screenshots()
    {
        DALVEX_SCREENSHOT_TEST();
        for (int i = 0; i < held::kListed; ++i)
            holdTwoLineSale(connection::Db(), i % 2 ? "AYŞE" : "MEHMET", kHeldAt.addSecs(60 * i));
        for (const QSize &size : {QSize(1366, 768), QSize(1024, 768)}) {
            fillTwoLineSale(sale());
            frame().open();
            frame().setGeometry(QRect(QPoint(), size));
            QVERIFY(testsupport::saveScreenshot(&frame(), QString("bekletme-%1").arg(size.width())));
            frame().bekletmekapat->click();
            sale().ResetSaleScreen();
            frame().open();
            frame().setGeometry(QRect(QPoint(), size));
            frame().bekleyen[0]->click();
            QVERIFY(testsupport::saveScreenshot(&frame(), QString("bekleyenler-%1").arg(size.width())));
            frame().bekletmekapat->click();
        }
    }
};

// Supplies main() with an application object, which the widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(tst_heldsales)
#include "tst_heldsales.moc"
