/*
 * Drives the table map and the sales screen with simulated presses, clicks and scans, then checks
 * box states, the sale and the stored rows. Orders are planted straight in masalar, the map shows
 * them as box states, a press hands a table to the sale, and the table frame's buttons store it,
 * drop it or leave it as it was. The map is built on first use over the fixture's sale and has to
 * go before the fixture does. Tables are counted from 0 here while default captions count from 1,
 * so table 2 reads MASA 3.
 */
#include "checkout/checkoutfixture.h"
#include "checkout/lineedits.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "orders/orderprints.h"
#include "orders/ui/paketservis.h"
#include "orders/ui/tableframe.h"
#include "printing/printjob.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <memory>

using checkoutfixture::addUser;
using checkoutfixture::rows;

namespace {

// Plants one order line as if the kitchen has had it: durum is HAZIRLANDI. The quantity is 1, so
// fiyat and toplam both take the total. A billed of 1 makes the map show hesap instead of dolu.
// The barcode is 1 whatever the dish, so scanning 1 hits a dish the table already has.
void addOrderRow(int table, const QString &name, double total, const QString &waiter, int billed = 0)
{
    QSqlDatabase database = connection::Db();
    // Without its row a test would fail later for a misleading reason, so a failed insert ends the
    // whole run here.
    if (!db::appendRow(database, "masalar",
                       {{"masa", QString::number(table)}, {"barkod", "1"}, {"urun", name}, {"miktar", 1.0},
                        {"fiyat", total}, {"toplam", total}, {"garson", waiter}, {"saat", "12:00:00"},
                        {"hesapfisi", billed}, {"durum", "HAZIRLANDI"}, {"hazirlanis", "MUTFAK 1"}, {"fisno", 7}}))
        qFatal("row not stored");
}

}  // namespace

// The table map of the order screen and the table frame of the sales screen.
class tst_tablescreens : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    std::unique_ptr<paketservis> m_map;

    // Built on the first call, not in init(), so a test can store rows or remove a file before the
    // map exists. Later calls in the same test return the same map, with its mode and page as they
    // were left.
    paketservis &map()
    {
        if (!m_map)
            m_map = std::make_unique<paketservis>(sale());
        return *m_map;
    }

    // The box carries its state in the property durum. The values met here are bos (free), dolu
    // (occupied), hesap (billed) and secili (chosen in a mode).
    QString state(int table) { return map().tableBox(table)->property("durum").toString(); }

    // Sends the press without a release, so these tests rely on the map acting on the press
    // itself.
    void press(int table, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(map().tableBox(table), button);
    }

    // Looked up by object name inside the sales screen. The map has a masaframe of its own, which
    // is the tab bar of the zones; the two must not be mixed up.
    orders::ui::TableFrame &tableFrame() { return *screen().findChild<orders::ui::TableFrame *>("masaframe"); }

private slots:
    // Two waiters are needed: the tests click garson button 1 for VELİ and expect no waiter to be
    // preset on a free table. AYŞE signs in without extra rights, which the refusal in the cancel
    // test depends on.
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        QVERIFY(addUser("ALİ", "Garson"));
        QVERIFY(addUser("VELİ", "Garson"));
        signIn("AYŞE", "Personel");
    }

    void cleanup()
    {
        // The map was built on sale(), so it is destroyed while the fixture's sale is still there.
        m_map.reset();
        tearDownSales();
    }

    void mapShowsNamesAndOpenOrders()
    {
        map().showPage(paketservis::TablePage);
        QCOMPARE(map().tableBox(0)->text(), QString("MASA 1"));
        QCOMPARE(state(0), QString("bos"));
        QCOMPARE(map().masaframe->tabText(4), QString("KAT 3"));

        // Table 3 and zone 0 get names of their own; table 9 gets none and must fall back to its
        // number, 9 + 1, as MASA 10.
        ayarmodul::WriteSetting("MASA", "masa(3).ad", "BAHÇE 4", ayarmodul::SettingsFile());
        ayarmodul::WriteSetting("MASA", "bolge(0).ad", "BAHÇE", ayarmodul::SettingsFile());
        addOrderRow(3, "KÖFTE", 120, "ALİ");
        addOrderRow(9, "ÇAY", 10, "VELİ", 1);
        // A row far from the tables checked here and without a waiter; the boxes of 3, 4 and 9
        // must still read right with it present.
        addOrderRow(3000001, "TEZGAH", 10, "");
        // The map is already built and shown by now, so the new names and rows are read in by an
        // explicit refresh.
        map().RefreshTableMap();
        QCOMPARE(map().masaframe->tabText(0), QString("BAHÇE"));
        QCOMPARE(state(3), QString("dolu"));
        QCOMPARE(state(9), QString("hesap"));
        QCOMPARE(state(4), QString("bos"));
        QVERIFY(map().tableBox(3)->boxText().startsWith("BAHÇE 4\r\n"));
        // boxText() holds the lines parted by \r\n, with the name first and the waiter and total
        // last. text() must stay free of \r, as the last check of this test shows.
        QVERIFY(map().tableBox(3)->boxText().endsWith("\r\nALİ\r\n120,00 TL"));
        QVERIFY(map().tableBox(9)->boxText().startsWith("MASA 10\r\n"));
        QVERIFY(!map().tableBox(3)->text().contains('\r'));
    }

    // A free table opens an empty order; with two waiters it goes out only
    // once a waiter is chosen.
    void freeTableOnTheSalesScreen()
    {
        screen();
        map().show();
        press(20);
        QVERIFY(!map().isVisible());
        QVERIFY(tableFrame().isVisible());
        // While a table is on the screen its payment buttons are hidden; masahesapal below brings
        // them back.
        QVERIFY(button("satisturu1", 0)->isHidden());
        QCOMPARE(child<QLabel>("siparisturu2")->text(), QString("MASA"));
        QVERIFY(child<QWidget>("masabilgisi")->isVisible());
        QVERIFY(!tableFrame().masakaydet->isEnabled());
        button("garson", 1)->click();
        QCOMPARE(sale().header().order.AssignedStaff, QString("VELİ"));
        QVERIFY(tableFrame().masakaydet->isEnabled());
        // The chosen waiter's button turns white and the other keeps its colour, so the choice can
        // be seen.
        QCOMPARE(button("garson", 1)->ColorButtonUp(), candy::White);
        QCOMPARE(button("garson", 0)->ColorButtonUp(), olecolor::Rgb(254, 0, 150));

        // "HESAP AL": the payment buttons come back for the posting.
        tableFrame().masahesapal->click();
        QVERIFY(!tableFrame().isVisible());
        QVERIFY(!button("satisturu1", 0)->isHidden());
        // Taking the payment hides the frame but keeps the table loaded in the sale, now under the
        // cash customer's name.
        QVERIFY(sale().header().order.TableLoaded);
        QCOMPARE(sale().header().customerName, QString("PEŞİN MÜŞTERİ"));
    }

    // Walks one table through its three ways out: masaiptal forgets the changes, masakaydet stores
    // them, masakapat deletes the order.
    void sendDropAndCancelFromTheTableFrame()
    {
        QVERIFY(checkoutfixture::addProduct({.barcode = "111", .name = "ÇORBA", .price1 = 60}));
        addOrderRow(6, "KÖFTE", 120, "ALİ");
        map().show();
        press(6);
        QCOMPARE(sale().lineCount(), 1);
        QVERIFY(tableFrame().masakaydet->isEnabled());  // the table has its waiter
        auto *barcode = child<QLineEdit>("barkod");
        barcode->setText("111");
        QTest::keyClick(barcode, Qt::Key_Return);
        QCOMPARE(sale().lineCount(), 2);

        tableFrame().masaiptal->click();  // "VAZGEÇ": the stored order stays as it was
        QVERIFY(sale().isEmpty());
        QCOMPARE(rows("SELECT urun FROM masalar WHERE masa = '6'"), (QList<QVariantList>{{"KÖFTE"}}));

        map().show();
        press(6);
        barcode->setText("111");
        QTest::keyClick(barcode, Qt::Key_Return);
        tableFrame().masakaydet->click();
        QVERIFY(sale().isEmpty());
        // The added dish comes before the older one and takes the table's waiter ALİ, not the
        // signed-in AYŞE.
        QCOMPARE(rows("SELECT urun, garson FROM masalar WHERE masa = '6' ORDER BY rowid"),
                 (QList<QVariantList>{{"ÇORBA", "ALİ"}, {"KÖFTE", "ALİ"}}));

        map().show();
        press(6);
        {
            // Dropping dishes the kitchen has had needs the right to remove lines.
            testsupport::MessageCatcher messages;
            tableFrame().masakapat->click();  // "MASA İPTAL"
            QCOMPARE(messages.lastText(), checkout::kNoRemovePermission);
            QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{2}}));
        }
        QCOMPARE(sale().lineCount(), 2);  // the table stays on the screen
        // The same click that was refused passes once the sign-in carries {6}.
        signIn("AYŞE", "Personel", {6});
        tableFrame().masakapat->click();
        QVERIFY(sale().isEmpty());
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar"), (QList<QVariantList>{{0}}));
        // Each dropped line leaves a record behind: two lines on the table, two rows in
        // suphelisatislar.
        QCOMPARE(rows("SELECT COUNT(*) FROM suphelisatislar WHERE odemesi = 'Adisyon iptali'"), (QList<QVariantList>{{2}}));
    }

    // Scanned again on a loaded table, a dish the kitchen already has becomes
    // a line of its own, which goes to the kitchen; repeated codes still
    // merge into lines the kitchen has not had.
    void moreOfASentDishIsALineOfItsOwn()
    {
        // With this setting a repeated code adds to an existing line, so the split checked below
        // comes from the kitchen state and not from merging being off.
        QVERIFY(settings::Store::instance().setText(settings::key::RepeatedCodeHandling, "TOPLAYARAK"));
        QVERIFY(checkoutfixture::addProduct({.barcode = "1", .name = "KÖFTE", .price1 = 120}));
        // The product needs a kitchen, or the new line would have nothing to send there.
        QVERIFY(QSqlQuery(connection::Db()).exec("UPDATE urunler SET hazirlanisi = 'MUTFAK 1'"));
        addOrderRow(6, "KÖFTE", 120, "ALİ");
        map().show();
        press(6);
        auto *barcode = child<QLineEdit>("barkod");
        for (int scan = 0; scan < 2; ++scan) {
            barcode->setText("1");
            QTest::keyClick(barcode, Qt::Key_Return);
        }
        // The first scan cannot join the sent line and makes a new one at index 0; the second scan
        // joins that one. The result is 2 units unsent above 1 unit sent.
        QCOMPARE(sale().lineCount(), 2);
        QCOMPARE(sale().line(0).quantity, Quantity::units(2));
        QVERIFY(sale().line(0).kitchenState.isEmpty());
        QCOMPARE(sale().line(1).kitchenState, QString("HAZIR"));
        // Kitchen 1 has no printer: the waiter is told, and the line waits.
        testsupport::MessageCatcher messages;
        tableFrame().masakaydet->click();
        QVERIFY2(messages.lastText().startsWith("MUTFAK 1 siparişi yazdırılamadı"), qPrintable(messages.lastText()));
        // The order is stored although its ticket failed: the unsent line waits as HAZIRLANIYOR,
        // the sent one keeps HAZIRLANDI.
        QCOMPARE(rows("SELECT miktar, durum FROM masalar WHERE masa = '6' ORDER BY rowid"),
                 (QList<QVariantList>{{2.0, "HAZIRLANIYOR"}, {1.0, "HAZIRLANDI"}}));
    }

    // A table press must not replace or mix with lines already in the sale: it is refused with a
    // message, and no table becomes active.
    void loadingKeepsAnUnfinishedSale()
    {
        sale().appendLine(checkoutfixture::saleLine("9", "SU", 1, 500));
        sale().RecalculateTotals();
        map().show();
        testsupport::MessageCatcher messages;
        press(2);
        QVERIFY(messages.lastText().contains("bitmemiş bir satış"));
        QCOMPARE(sale().lineCount(), 1);
        QVERIFY(sale().header().order.ActiveTable.isEmpty());
    }

    // Follows one order through the modes: KÖFTE moves from table 1 to 30, is merged from 30 into
    // 2, and is billed there. Each step starts from the rows the one before left.
    void moveMergeAndBillModes()
    {
        addOrderRow(1, "KÖFTE", 120, "ALİ");
        addOrderRow(2, "ÇAY", 10, "VELİ");
        map().showPage(paketservis::TablePage);
        testsupport::MessageCatcher messages;

        map().masakatar->click();
        QCOMPARE(map().mapMode(), paketservis::MapMode::Move);
        QCOMPARE(map().masakatar->ColorButtonUp(), olecolor::Rgb(128, 255, 128));
        // Taken before the press, to compare with the font of the chosen box.
        const QFont open = map().tableBox(1)->font();
        press(1);
        QCOMPARE(state(1), QString("secili"));
        // Chosen, its lines stay in the type they had.
        QCOMPARE(map().tableBox(1)->font(), open);
        // A move needs a free target. Table 2 is occupied, so the choice of table 1 is given up
        // and has to be made again.
        press(2);
        QCOMPARE(messages.lastText(), QString("AKTARMAK İSTEDİĞİNİZ MASA DOLU BOŞ MASA SEÇİNİZ"));
        press(30);  // the mode waits for "MASA AKTAR" again
        QCOMPARE(rows("SELECT COUNT(*) FROM masalar WHERE masa = '30'"), (QList<QVariantList>{{0}}));
        map().masakatar->click();
        press(1);
        press(30);
        QCOMPARE(map().mapMode(), paketservis::MapMode::Normal);
        QCOMPARE(state(30), QString("dolu"));
        QCOMPARE(state(1), QString("bos"));
        QCOMPARE(map().masakatar->ColorButtonUp(), olecolor::Rgb(255, 128, 128));

        map().masabirlstir->click();
        // The first press is the source and the second the target. The moved line takes the
        // target's waiter, so KÖFTE changes from ALİ to VELİ.
        press(30);
        press(2);
        QCOMPARE(rows("SELECT masa, garson FROM masalar ORDER BY rowid"), (QList<QVariantList>{{"2", "VELİ"}, {"2", "VELİ"}}));
        QCOMPARE(state(30), QString("bos"));

        // A free table has no bill and the mode stays; an occupied one prints it.
        map().yazdir->click();
        press(40);
        QCOMPARE(map().mapMode(), paketservis::MapMode::Bill);
        QVERIFY(!map().bills->timer->isActive());
        press(2);
        QCOMPARE(map().mapMode(), paketservis::MapMode::Normal);
        // The press does not wait for the printer: it marks the table and starts a 500 ms timer,
        // and the slip goes out when that fires.
        QVERIFY(map().bills->timer->isActive());
        QCOMPARE(map().bills->timer->interval(), 500);
        QCOMPARE(state(2), QString("hesap"));
        // The bill names the table, not what its box shows of the order.
        printing::PrintDatabase print;
        // Read from the print database, not from connection::Db() where masalar lives. The row is
        // there while the timer still runs, so the press itself writes it.
        QCOMPARE(rows("SELECT cariadi, teslim, fisalti4 FROM zgecicifisbilgileri", {}, print.database()),
                 (QList<QVariantList>{{"MASA 3", "MASA 3", "3"}}));
        QCOMPARE(map().yazdir->ColorButtonUp(), olecolor::Rgb(255, 255, 128));
    }

    // Without the print database no bill can print: the table's press says
    // why and the map leaves bill mode.
    void billModeWithoutThePrintDatabase()
    {
        addOrderRow(2, "ÇAY", 10, "VELİ");
        // Removed before the map is first built. The failure then shows in the press: no timer
        // starts and the table stays dolu, not marked as billed.
        QVERIFY(QFile::remove(folder().filePath(QStringLiteral("ZELTO.ocx"))));
        map().showPage(paketservis::TablePage);
        testsupport::MessageCatcher messages;
        map().yazdir->click();
        press(2);
        QVERIFY2(messages.lastText().startsWith(QStringLiteral("Adisyon yazdırılamadı.\nYazdırma veritabanı bulunamadı: "))
                     && messages.lastText().endsWith(QStringLiteral("ZELTO.ocx")),
                 qPrintable(messages.lastText()));
        QCOMPARE(map().mapMode(), paketservis::MapMode::Normal);
        QCOMPARE(map().yazdir->ColorButtonUp(), olecolor::Rgb(255, 255, 128));
        QVERIFY(!map().bills->timer->isActive());
        QCOMPARE(state(2), QString("dolu"));
    }

    // A slip of the map's printer that does not print names itself: the
    // table's bill, or the ticket of a waiting order, with the reason.
    void slipNotPrintedIsNamed()
    {
        addOrderRow(2, "ÇAY", 10, "VELİ");
        testsupport::InstalledPaperPrinter paper;
        paper->refusing = QStringList{report::kReceiptQueue};
        map().showPage(paketservis::TablePage);
        testsupport::MessageCatcher messages;
        map().yazdir->click();
        press(2);
        // QTRY_VERIFY runs the event loop until the timer has fired; the refusal can only be
        // reported after that.
        QTRY_VERIFY(!map().bills->timer->isActive());
        const QString refused = report::why::refused(report::kReceiptQueue, QStringLiteral("yazıcı iş kabul etmiyor"));
        QTRY_COMPARE(messages.lastText(), QStringLiteral("Adisyon yazdırılamadı: ") + refused);

        // The queue still refuses as well, so this also shows that an unreachable server is the
        // reason given when both hold.
        paper->serverDown = true;
        map().bills->schedule(orders::prints::kOrderTicket);
        QTRY_COMPARE(messages.lastText(), QStringLiteral("Sipariş fişi yazdırılamadı: ") + report::why::serverUnreachable());
    }

    // One on-screen keyboard renames tables and zones: a right press on a box or a tab decides
    // which, and yenimusteri stores the name.
    void renameOnTheMapKeyboard()
    {
        map().resize(1024, 768);
        map().showPage(paketservis::TablePage);
        press(5, Qt::RightButton);
        QVERIFY(!map().klavyeframe->isHidden());
        QCOMPARE(map().klavyebaslik->text(), QString("MASA ADI GİRİNİZ"));
        // The keys share one object name, so each is found by its caption. SİL has to empty the
        // box, as the stored name holds only what is typed afterwards.
        for (CandyButton *key : map().klavyeframe->findChildren<CandyButton *>("vkCommand1")) {
            if (key->text() == "SİL")
                key->click();
        }
        testsupport::typeText(map().masaadi->lineEdit(), "teras ı");
        // The space key's caption ends in a space and must match exactly. A caption that matches
        // no key is passed over silently and shows only in the final name: "teras ı", a space, Ş
        // and 1 give TERAS I Ş1.
        for (const char *caption : {"BOŞLUK ", "Ş", "1"}) {
            for (CandyButton *key : map().klavyeframe->findChildren<CandyButton *>("vkCommand1")) {
                if (key->text() == caption)
                    key->click();
            }
        }
        map().yenimusteri->click();
        QVERIFY(map().klavyeframe->isHidden());
        QCOMPARE(ayarmodul::ReadSetting("MASA", "masa(5).ad", ayarmodul::SettingsFile()), QString("TERAS I Ş1"));
        QCOMPARE(map().tableBox(5)->text(), QString("TERAS I Ş1"));

        map().masaframe->setCurrentIndex(2);
        QTest::mousePress(map().masaframe, Qt::RightButton, {}, map().masaframe->tabRect(2).center());
        QCOMPARE(map().klavyebaslik->text(), QString("BÖLGE ADINI GİRİN"));
        // Set by code instead of typed, the text still comes out in capitals.
        map().masaadi->setEditText("kat 1");
        map().yenimusteri->click();
        QCOMPARE(map().masaframe->tabText(2), QString("KAT 1"));
        QCOMPARE(ayarmodul::ReadSetting("MASA", "bolge(2).ad", ayarmodul::SettingsFile()), QString("KAT 1"));
    }

    void screenshots()
    {
        DALVEX_SCREENSHOT_TEST();
        ayarmodul::WriteSetting("MASA", "masa(0).ad", "BAHÇE 1", ayarmodul::SettingsFile());
        ayarmodul::WriteSetting("MASA", "bolge(0).ad", "BAHÇE", ayarmodul::SettingsFile());
        addOrderRow(0, "KÖFTE", 120, "ALİ");
        addOrderRow(8, "ÇAY", 10, "VELİ", 1);
        for (const QSize &size : {QSize(1366, 768), QSize(1024, 768)}) {
            map().resize(size);
            map().show();
            map().showPage(paketservis::TablePage);
            QVERIFY(testsupport::saveScreenshot(&map(), QString("masatakibi-%1").arg(size.width())));
            press(0, Qt::RightButton);
            QVERIFY(testsupport::saveScreenshot(&map(), QString("masaadi-%1").arg(size.width())));
            // The same map serves both sizes, so the keyboard is closed and the map hidden before
            // the next round.
            map().urunislemlerivazgec->click();
            map().hide();
        }
    }
};

// The tests need widgets and events, so they run under a full application object. The moc file is
// included because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_tablescreens)
#include "tst_tablescreens.moc"
