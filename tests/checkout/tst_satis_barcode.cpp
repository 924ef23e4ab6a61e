/*
 * Follows a product from a scan, a pick or a quick key into the sale, and checks the line, price,
 * feed entry or message that each road leaves behind. init() stores products with differing
 * prices, so the price of a line tells which price tab was used, and lineText() gives a line as
 * one comparable string. Settings and the signed-in user may change between scans and apply to the
 * next one. Some roads add their line later, through the event loop, and are awaited with QTRY; a
 * refusal must add no line.
 */
#include "checkoutfixture.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/result.h"
#include "core/settingsstore.h"
#include "core/sifreleme.h"
#include "checkout/ui/quickkeypages.h"
#include "checkout/ui/scalepanelframe.h"
#include "devices/scalepanel.h"
#include "products/picktargets.h"
#include "products/quickkeys.h"
#include "products/productrecord.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"

#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using checkoutfixture::addProduct;

class tst_satis_barcode : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    static settings::Store &store() { return settings::Store::instance(); }

    QLineEdit *barkod() { return child<QLineEdit>("barkod"); }
    QFrame *missingFrame() { return child<QFrame>("urunbulunamadıframesi"); }

    // Works as a hand scanner does: the characters are typed into the code box and Return starts
    // the lookup.
    void scan(const QString &code)
    {
        testsupport::typeText(barkod(), code);
        QTest::keyClick(barkod(), Qt::Key_Return);
    }

    // The product picker hands a pick to the sales screen.
    static void pick(const QString &code)
    {
        products::ProductRow row;
        // Only the barcode is filled in, so the name, unit and price must come from the screen's
        // own lookup. The sales screen has to exist before the pick is handed over.
        row.barkod = code;
        products::handOverPick(products::pickmode::Sale, row);
    }

    // The price is printed in kuruş and the quantity without trailing zeros: three bottles at
    // 10,00 give "8690001 SU 0,5 LT x3 @1000".
    QString lineText(int index)
    {
        const checkout::SaleLine &line = sale().line(index);
        return QStringLiteral("%1 %2 x%3 @%4").arg(line.barcode, line.name).arg(line.quantity.toDouble()).arg(line.unitPrice.kurus());
    }

    QString total() { return child<CandyButton>("toplam")->text(); }

    // The first key of the first page, as its button tells the screen.
    void pressQuickKey() { emit screen().findChild<checkout::ui::QuickKeyPages *>()->keyPressed(0, 1); }

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // Clears what start-up sent to the feed, so that a test can count the feed lines of its
        // own scans.
        dropStartUpFeedLines();
        QVERIFY(store().setText(settings::key::RepeatedCodeHandling, "TOPLAYARAK"));
        QVERIFY(addProduct({.barcode = "8690001", .name = "SU 0,5 LT", .price1 = 10, .price2 = 12, .price3 = 9.5}));
        QVERIFY(addProduct({.barcode = "8690002", .name = "EKMEK", .price1 = 7.5, .price2 = 8, .price3 = 7}));
        QVERIFY(addProduct(
            {.barcode = "0012", .name = "BEYAZ PEYNİR", .price1 = 249.9, .price2 = 259.9, .price3 = 239.9, .unit = "KİLOGRAM"}));
        QVERIFY(addProduct({.barcode = "1234567", .name = "SAKIZ", .price1 = 2.5}));
    }

    void cleanup() { tearDownSales(); }

    void repeatedCodesMergeOrStack_data()
    {
        QTest::addColumn<QString>("handling");
        QTest::addColumn<QStringList>("lines");
        // The first two scans make one line of 2, EKMEK goes in above it, and the last scan raises
        // the older line to 3 without moving it to the top.
        QTest::newRow("merging") << "TOPLAYARAK" << QStringList{"8690002 EKMEK x1 @750", "8690001 SU 0,5 LT x3 @1000"};
        QTest::newRow("one below the other")
            << "ALT ALTA"
            << QStringList{"8690001 SU 0,5 LT x1 @1000", "8690002 EKMEK x1 @750", "8690001 SU 0,5 LT x1 @1000",
                           "8690001 SU 0,5 LT x1 @1000"};
    }

    void repeatedCodesMergeOrStack()
    {
        QFETCH(QString, handling);
        QFETCH(QStringList, lines);
        QVERIFY(store().setText(settings::key::RepeatedCodeHandling, handling));
        for (const char *code : {"8690001", "8690001", "8690002", "8690001"})
            scan(code);
        QStringList shown;
        for (int i = 0; i < sale().lineCount(); ++i)
            shown << lineText(i);
        QCOMPARE(shown, lines);
        QCOMPARE(total(), QString("37,50"));
        // The feed gets one entry per scan even when lines merge; the last one reports its own
        // quantity of 1, not the merged 3.
        QCOMPARE(devices().feedLines.size(), 4);
        QVERIFY(devices().feedLines.last().contains("=BARKOD=8690001=ÜRÜN=SU 0,5 LT=ADET=1=FİYAT=10,00=TOPLAM=10,00="));
        QVERIFY(barkod()->text().isEmpty());
        QVERIFY(!missingFrame()->isVisible());
    }

    // A line merges only with one of the same product at the same unit
    // price: two free weighings at two prices stay two lines with the
    // exact total, and a line whose price was changed takes no more.
    void mergingKeepsEachUnitPrice()
    {
        // A free weighing is sold under barcode 0 and shows this product's name, so the product is
        // added first.
        QVERIFY(addProduct({.barcode = "0", .name = "SERBEST ÜRÜN"}));
        devices::ScalePanel &panel = screen().scalePanel();
        // Plays a free weighing step by step: the load is read, price entry is opened, the price
        // is typed key by key and the weighing is confirmed. The grams are thousandths of a
        // kilogram, so 800 sells as 0.8. confirmWeighing() returns the refusal, and an empty text
        // means that it was accepted.
        const auto weighAt = [&](qint64 grams, const QString &price) {
            devices::scale::Reading reading;
            reading.weight = weighing::ScaleWeight::of(Quantity::fromThousandths(grams));
            panel.take(reading);
            panel.pressUnitPrice();
            for (const QChar key : price)
                panel.pressKey(QString(key), QString());
            QCOMPARE(panel.confirmWeighing(QString()), QString());
        };
        weighAt(800, "20");
        QTRY_COMPARE(sale().lineCount(), 1);
        weighAt(500, "30");
        QTRY_COMPARE(sale().lineCount(), 2);
        QCOMPARE(lineText(0), QString("0 SERBEST ÜRÜN x0.5 @3000"));
        QCOMPARE(lineText(1), QString("0 SERBEST ÜRÜN x0.8 @2000"));
        // 0,5 × 30,00 + 0,8 × 20,00 = 15,00 + 16,00.
        QCOMPARE(total(), QString("31,00"));

        scan("8690001");
        // The change is made on a copy; updateLine() is what puts it into the sale.
        checkout::SaleLine changed = sale().line(0);
        changed.unitPrice = Money::fromKurus(900);
        sale().updateLine(0, changed);
        // The top line now costs 9,00, so this scan opens a new line at 10,00 and the next one
        // merges into that: two weighings and two bottle lines, four in all.
        scan("8690001");
        scan("8690001");
        QCOMPARE(sale().lineCount(), 4);
        QCOMPARE(lineText(0), QString("8690001 SU 0,5 LT x2 @1000"));
        QCOMPARE(lineText(1), QString("8690001 SU 0,5 LT x1 @900"));
    }

    // A product scanned (or picked, or touched on a quick key) while a free
    // price is typed takes that price: a price that is no amount adds no
    // line, says why and keeps the entry; a good one is the line's price.
    void aScanDuringAFreePriceTakesItOrNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");  // empty: no line, a refusal said
        QTest::newRow("three decimals") << "12,555" << "";
        QTest::newRow("two commas") << "1,2,3" << "";
        QTest::newRow("nothing typed") << "" << "";
        QTest::newRow("a price") << "7,5" << "8690001 SU 0,5 LT x1 @750";
        // The price box keeps the first 12 of the 14 digits and drops the 34 at the end:
        // 123456789012 lira is 12345678901200 kuruş.
        QTest::newRow("keys past an amount box") << "12345678901234" << "8690001 SU 0,5 LT x1 @12345678901200";
    }
    void aScanDuringAFreePriceTakesItOrNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        testsupport::MessageCatcher messages;
        devices::ScalePanel &panel = screen().scalePanel();
        panel.pressUnitPrice();
        for (const QChar key : typed)
            panel.pressKey(QString(key), QString());
        scan("8690001");
        if (line.isEmpty()) {
            QCOMPARE(sale().lineCount(), 0);
            QCOMPARE(messages.lastText(), panel.freePriceRefusal());
            QVERIFY(!messages.lastText().isEmpty());
            // The panel stays in free price entry, so the price can be corrected and the product
            // scanned again.
            QVERIFY(panel.freePrice());
        } else {
            QTRY_COMPARE(sale().lineCount(), 1);
            QCOMPARE(lineText(0), line);
        }
    }

    void newLinesTakeThePriceOfTheTab()
    {
        scan("8690001");
        // F2 selects the second tab, which sells at price 2; the line already in the sale keeps
        // its price 1.
        QTest::keyClick(barkod(), Qt::Key_F2);
        scan("8690002");
        QCOMPARE(lineText(0), QString("8690002 EKMEK x1 @800"));
        QCOMPARE(lineText(1), QString("8690001 SU 0,5 LT x1 @1000"));
        QCOMPARE(total(), QString("18,00"));
        QVERIFY(button("satisturu1", 1)->isChecked());
        QVERIFY(!button("satisturu1", 0)->isChecked());

        QTest::keyClick(barkod(), Qt::Key_F9);
        // The header is copied, changed and written back. It is read afresh after F1 below, so
        // that whatever the key changed in it is not overwritten.
        checkout::SaleHeader header = sale().header();
        header.returnMethod = checkout::ReturnMethod::DiscountedRefund;
        sale().setHeader(header);
        QVERIFY(store().setText(settings::key::RepeatedCodeHandling, "ALT ALTA"));
        scan("8690001");
        // After F9, with DiscountedRefund as the return method, the line takes price 3, 9,50.
        // Further down, F1 with discountToggle set leads to price 3 as well, 7,00.
        QCOMPARE(lineText(0), QString("8690001 SU 0,5 LT x1 @950"));

        QTest::keyClick(barkod(), Qt::Key_F1);
        header = sale().header();
        header.discountToggle = true;
        sale().setHeader(header);
        scan("8690002");
        QCOMPARE(lineText(0), QString("8690002 EKMEK x1 @700"));
        QCOMPARE(total(), QString("34,50"));
        // The feed reports price 1 whatever the tab.
        QVERIFY(devices().feedLines.last().contains("=FİYAT=7,50="));
    }

    void scaleAndCountCodes()
    {
        // After the prefix 27, 00012 names the product and 01250 is the weight in grams; the last
        // digit belongs to neither. 1,25 × 249,90 = 312,375, shown as 312,38.
        scan("2700012012502");
        QCOMPARE(lineText(0), QString("0012 BEYAZ PEYNİR x1.25 @24990"));
        QCOMPARE(total(), QString("312,38"));
        QCOMPARE(child<QLineEdit>("urunagiirligi")->text(), QString("1,25"));

        // Count codes wait 900 ms after the last scan.
        QVERIFY(store().setText(settings::key::RepeatedCodeHandling, "ALT ALTA"));
        // The prefix 24 carries a count where 27 carries a weight: 00012 is twelve pieces. The
        // code box empties at once, while the line is still waiting.
        scan("2400012000127");
        QVERIFY(barkod()->text().isEmpty());
        QCOMPARE(sale().lineCount(), 1);
        QTRY_COMPARE(sale().lineCount(), 2);
        QCOMPARE(lineText(0), QString("0012 BEYAZ PEYNİR x12 @24990"));

        // Evet makes weighed codes wait too, so the line is missing right after the scan and comes
        // later.
        QVERIFY(store().setText(settings::key::WeighedCodeQueue, "Evet"));
        scan("2700012012502");
        QCOMPARE(sale().lineCount(), 2);
        QTRY_COMPARE(sale().lineCount(), 3);
        QCOMPARE(lineText(0), QString("0012 BEYAZ PEYNİR x1.25 @24990"));

        // A short code padded to thirteen digits: without the leading zeros and the last digit it
        // is 1234567.
        scan("0000012345670");
        QCOMPARE(lineText(0), QString("1234567 SAKIZ x1 @250"));
    }

    void unreadableScaleCodeAddsNothing()
    {
        testsupport::MessageCatcher messages;
        // The weight digits are 00000. The product itself exists, so the answer is a message about
        // the code and not the missing product frame.
        scan("2700012000002");
        QVERIFY2(messages.lastText().contains("Terazi barkodu okunamadı"), qPrintable(messages.lastText()));
        QVERIFY(sale().isEmpty());
        QVERIFY(barkod()->text().isEmpty());
        QVERIFY(!missingFrame()->isVisible());
    }

    void quantityBoxAndKeypadKeys()
    {
        testsupport::typeText(barkod(), "3");
        // The keypad's * moves the number from the code box to the quantity box; the next scan
        // uses it up and empties the box.
        QTest::keyClick(barkod(), Qt::Key_Asterisk, Qt::KeypadModifier);
        QCOMPARE(child<QLineEdit>("adet")->text(), QString("3"));
        QVERIFY(barkod()->text().isEmpty());
        scan("8690002");
        QCOMPARE(lineText(0), QString("8690002 EKMEK x3 @750"));
        QVERIFY(child<QLineEdit>("adet")->text().isEmpty());

        // The keypad's + and - change the top line by one: 3 up to 4, then twice down to 2, and 2
        // × 7,50 = 15,00.
        QTest::keyClick(barkod(), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(sale().line(0).quantity.toDouble(), 4.0);
        QTest::keyClick(barkod(), Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(barkod(), Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(sale().line(0).quantity.toDouble(), 2.0);
        QCOMPARE(total(), QString("15,00"));
        QVERIFY(barkod()->text().isEmpty());

        // A point is no decimal mark: the quantity is refused and kept.
        testsupport::MessageCatcher messages;
        child<QLineEdit>("adet")->setText("1.5");
        scan("8690001");
        QVERIFY2(messages.lastText().contains(QStringLiteral("virgül")), qPrintable(messages.lastText()));
        QCOMPARE(sale().lineCount(), 1);
        QCOMPARE(child<QLineEdit>("adet")->text(), QString("1.5"));
        child<QLineEdit>("adet")->setText("1,5");
        // Removes whatever the refused scan left, so the next code stands alone in the box.
        barkod()->clear();
        scan("8690001");
        QCOMPARE(lineText(0), QString("8690001 SU 0,5 LT x1.5 @1000"));
    }

    // A quantity typed finer than a gram is refused, with the quantity box
    // kept, wherever the quantity box becomes a quantity: a scan, a pick, a
    // quick key, a weighing confirmed with nothing on the scale, and DARA
    // (which also refuses a container weight below zero, typed or moved
    // from the code box by the keypad's *).
    void typedQuantityRefusedOnEveryRoad_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        const QString finer = QStringLiteral("en çok üç basamak");
        // These five roads get the same 0,0005, which is finer than the smallest step of 0,001.
        for (const char *road : {"scan", "pick", "quick key", "confirm weighing", "DARA"})
            QTest::newRow(qPrintable(QStringLiteral("%1: 0,0005").arg(road))) << road << "0,0005" << finer;
        QTest::newRow("DARA: below zero") << "DARA" << "-0,5" << "Dara alınmadı";
        QTest::newRow("DARA: below zero by *") << "DARA by *" << "-0,5" << "Dara alınmadı";
    }

    void typedQuantityRefusedOnEveryRoad()
    {
        QFETCH(QString, road);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        QString error;
        QSqlDatabase database = connection::Db();
        QVERIFY2(products::quickkeys::writeKey(database, 0, 1, {"8690002", "EKMEK", "boş", false}, &error),
                 qPrintable(error));
        auto *quantityBox = child<QLineEdit>("adet");
        if (road == QLatin1String("DARA by *")) {
            testsupport::typeText(barkod(), typed);
            QTest::keyClick(barkod(), Qt::Key_Asterisk, Qt::KeypadModifier);
        } else {
            quantityBox->setText(typed);
        }
        // The * road types into the code box, so this proves that the value reached the quantity
        // box unchanged before the refusal is tried.
        QCOMPARE(quantityBox->text(), typed);
        testsupport::MessageCatcher messages;
        if (road == QLatin1String("scan")) {
            scan("8690001");
        } else if (road == QLatin1String("pick")) {
            pick("8690001");
        } else if (road == QLatin1String("quick key")) {
            pressQuickKey();
        } else if (road == QLatin1String("confirm weighing")) {
            // 0012 is sold by the kilogram, so it waits in the entry row. The click on its picture
            // confirms it, and with no reading taken the quantity box has to supply the amount.
            pick("0012");
            QTRY_COMPARE(sale().entryCode(), QString("0012"));
            QTest::mouseClick(child<QLabel>("satilanresim"), Qt::LeftButton);
        } else {
            // A scale is set up: DARA speaks to none otherwise.
            auto *panel = screen().findChild<checkout::ui::ScalePanelFrame *>();
            panel->showScaleLamp(checkout::ui::ScalePanelFrame::ScaleLamp::Waiting);
            child<CandyButton>("dara")->click();
        }
        QTRY_VERIFY2(messages.lastText().contains(said), qPrintable(messages.lastText()));
        QTest::qWait(10);  // a queued line would have come by now
        QVERIFY(sale().isEmpty());
        QCOMPARE(quantityBox->text(), typed);
        // The fixed container weight must still be zero, as a refused DARA sets nothing.
        QCOMPARE(child<CandyButton>("sabitdara")->text(), QString("0,000"));
    }

    // Goods counted by weight ("Sayim") sell whole pieces at their price on
    // every road to the scale panel (a quick key, the picker); a scan sells
    // the pieces typed. A product without a piece weight sells nothing.
    void countedGoodsSellPieces_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("line");  // empty: refused
        // 250 g on the scale at 0,010 kg a piece is 25 pieces, and 25 × 3,00 = 75,00. The scan row
        // reaches the same line from a typed 25. 0092 has a piece weight of 0, from which no count
        // can be worked out.
        for (const char *road : {"quick key", "pick"}) {
            QTest::newRow(road) << road << "0091" << "0091 CIVI x25 @300";
            QTest::newRow(qPrintable(QStringLiteral("%1: no piece weight").arg(road))) << road << "0092" << "";
        }
        QTest::newRow("scan with 25 typed") << "scan" << "0091" << "0091 CIVI x25 @300";
    }

    void countedGoodsSellPieces()
    {
        QFETCH(QString, road);
        QFETCH(QString, code);
        QFETCH(QString, line);
        QVERIFY(addProduct({.barcode = "0091", .name = "CIVI", .price1 = 3, .unit = "Sayim", .pieceWeight = "0,010"}));
        QVERIFY(addProduct({.barcode = "0092", .name = "VIDA", .price1 = 4, .unit = "Sayim", .pieceWeight = "0"}));
        QString error;
        QSqlDatabase database = connection::Db();
        // The key's caption is ÇİVİ while the product is called CIVI, so the expected line also
        // shows that the name comes from the product.
        QVERIFY2(products::quickkeys::writeKey(database, 0, 1, {code, "ÇİVİ", "boş", false}, &error), qPrintable(error));
        auto *quantityBox = child<QLineEdit>("adet");  // the screen is made, ready for the pick
        testsupport::MessageCatcher messages;
        if (road == QLatin1String("scan")) {
            quantityBox->setText("25");
            scan(code);
        } else {
            if (road == QLatin1String("pick"))
                pick(code);
            else
                pressQuickKey();
            // The product must be in the entry row before the load is read and the picture
            // clicked, and it gets there through the event loop.
            QTRY_COMPARE(sale().entryCode(), code);
            devices::scale::Reading reading;
            reading.weight = weighing::ScaleWeight::of(Quantity::fromThousandths(250));
            screen().scalePanel().take(reading);
            QTest::mouseClick(child<QLabel>("satilanresim"), Qt::LeftButton);
        }
        if (line.isEmpty()) {
            QTRY_COMPARE(messages.lastText(), devices::kNoPieceWeight);
            // A line might still be queued when the message appears, so a short wait comes before
            // the sale is checked for being empty.
            QTest::qWait(10);
            QVERIFY(sale().isEmpty());
            return;
        }
        QTRY_COMPARE(sale().lineCount(), 1);
        QCOMPARE(lineText(0), line);
        QCOMPARE(total(), QString("75,00"));
    }

    void lettersSearchAndCommandsNeedAlt()
    {
        // Right 10 is the one that Alt+S asks for: signed in again without it further down, the
        // same key requests nothing and the count stays at 1.
        testsupport::signInUser({10});
        QSignalSpy pastSales(&screen(), &satis::pastSalesRequested);
        QSignalSpy search(&screen(), &satis::productSearchRequested);
        // The text starts with the command letter S but is typed without Alt, so it goes to the
        // product search as a whole.
        scan("SÜT");
        QCOMPARE(pastSales.count(), 0);
        QCOMPARE(search.count(), 1);
        QCOMPARE(search.first().first().toString(), QString("SÜT"));
        QVERIFY(barkod()->text().isEmpty());

        testsupport::MessageCatcher notReady;
        QTest::keyClick(barkod(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(pastSales.count(), 1);
        QVERIFY(barkod()->text().isEmpty());
        testsupport::signInUser();
        QTest::keyClick(barkod(), Qt::Key_S, Qt::AltModifier);
        QCOMPARE(pastSales.count(), 1);
    }

    void heldTicketRecallsAndAddsNothing()
    {
        QVERIFY(store().setText(settings::key::RovingClerk, "Evet"));
        QVERIFY(store().setText(settings::key::HeldSaleTickets, "Evet"));
        // With both settings on, the code is read as a held ticket: the leading zeros and the last
        // digit fall away and 12345678 is recalled.
        scan("0000123456785");
        QCOMPARE(orders().recalledTickets, QStringList{"12345678"});
        QVERIFY(sale().isEmpty());
        QVERIFY(!missingFrame()->isVisible());
    }

    void zeroPriceStockCaptionAndDiscountKey()
    {
        // No price is given, so it is zero, which under FİYAT GİR makes the screen ask for one.
        // EKMEK below has a price and raises no second request.
        QVERIFY(addProduct({.barcode = "555", .name = "BEDAVA", .stock = 7}));
        QVERIFY(store().setText(settings::key::ZeroPriceProduct, "FİYAT GİR"));
        QVERIFY(store().setText(settings::key::TradeCode, "C"));
        testsupport::signInUser({}, signin::Role::Manager);
        QSignalSpy priceAsked(&screen(), &satis::priceRequested);
        scan("555");
        QCOMPARE(priceAsked.count(), 1);
        QCOMPARE(priceAsked.first().first().toInt(), 0);
        QCOMPARE(child<QLabel>("satilanurun2")->text(), trtext::isolated(QStringLiteral("BEDAVA")) + QStringLiteral(" Kalan Stok 7"));
        testsupport::signInUser();
        scan("8690002");
        QCOMPARE(priceAsked.count(), 1);
        QCOMPARE(child<QLabel>("satilanurun2")->text(), trtext::isolated(QStringLiteral("EKMEK")));

        // F4 with the account button reading "İND." takes 10 % off what is to pay.
        testsupport::signInUser({5});  // discounts
        sale().ResetSaleScreen();
        child<QLineEdit>("adet")->setText("20");
        scan("8690001");
        QCOMPARE(total(), QString("200,00"));
        // The second press works on the 180,00 that is left, not on the first total, and so gives
        // 162,00 rather than 160,00.
        QTest::keyClick(barkod(), Qt::Key_F4);
        QCOMPARE(total(), QString("180,00"));
        QTest::keyClick(barkod(), Qt::Key_F4);
        QCOMPARE(total(), QString("162,00"));
        QVERIFY(!button("satisturu1", 2)->isEnabled());
        QCOMPARE(sale().header().paymentTab, checkout::PaymentTab::Cash);
    }

    void missingProductTakesTheCatalogueNameAndQuickAdds()
    {
        QVERIFY(sifreleme::AcquireContext());
        // The catalogue holds its names encrypted, so the test stores one the same way, between
        // AcquireContext and ReleaseContext. If encrypting fails, an empty name is stored and the
        // name check below fails.
        const QString stored = sifreleme::EncryptText("Çiğ Köfte 250 gr").value_or(QString());
        sifreleme::ReleaseContext();
        {
            // The block ends the test's own catalogue connection before the screen looks into the
            // same file.
            platform::ScopedConnection catalogue = platform::ScopedConnection::sqliteFile(folder().filePath("barcode.data"));
            QVERIFY(catalogue.isOpen());
            QVERIFY(db::appendRow(catalogue.database(), "urunler_hazir", {{"barkod", "8699999000011"}, {"urun", stored}}));
        }

        screen().show();
        scan("8699999000011");
        QVERIFY(missingFrame()->isVisible());
        QCOMPARE(child<QLineEdit>("bulunulamayaurun")->text(), QString("8699999000011"));
        QVERIFY(barkod()->text().isEmpty());
        auto *name = child<QLineEdit>("urunadi", missingFrame());
        // The name is filled in after the frame appears, so it is waited for.
        QTRY_COMPARE(name->text(), QString("Çiğ Köfte 250 gr"));

        // The price box keeps a letter as typed, for the reader to refuse.
        auto *price = child<QLineEdit>("urunsatisi");
        testsupport::typeText(price, "1a5");
        QCOMPARE(price->text(), QString("1a5"));
        price->setText("15");
        testsupport::MessageCatcher messages;
        name->clear();
        QTest::mouseClick(child<CandyButton>("urunbuunamadikaydet"), Qt::LeftButton);
        QCOMPARE(messages.lastText(), QString("Ürün adı giriniz"));
        // Typed text is raised by Turkish rules: i becomes İ and ı becomes I.
        testsupport::typeText(name, "çiğ köfte ıslak");
        QCOMPARE(name->text(), QString("ÇİĞ KÖFTE ISLAK"));

        // On a full disk the database's reason is said and what was typed stays.
        {
            // The full disk lasts only to the end of this block, so the same click succeeds
            // further down with the text that was kept.
            const testsupport::FullDisk full(connection::Db());
            QTest::mouseClick(child<CandyButton>("urunbuunamadikaydet"), Qt::LeftButton);
        }
        QCOMPARE(messages.lastText(), products::kQuickAddNotSaved + QLatin1Char('\n') + core::kDiskFull);
        QVERIFY(missingFrame()->isVisible());
        QCOMPARE(name->text() + " " + price->text(), QString("ÇİĞ KÖFTE ISLAK 15"));
        QVERIFY(sale().isEmpty());
        QVERIFY(!products::findByBarcode(connection::Db(), "8699999000011"));

        QTest::mouseClick(child<CandyButton>("urunbuunamadikaydet"), Qt::LeftButton);
        QVERIFY(!missingFrame()->isVisible());
        QCOMPARE(sale().lineCount(), 1);
        QCOMPARE(lineText(0), QString("8699999000011 ÇİĞ KÖFTE ISLAK x1 @1500"));
        QCOMPARE(total(), QString("15,00"));
        QSqlQuery query(connection::Db());
        // A quick-added product gets a fixed group name, a stock of 1 and the typed price as its
        // price 3 too.
        QVERIFY(db::exec(query, "SELECT grub, stok, satis3 FROM urunler WHERE barkod = ?", {"8699999000011"}));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), QString("Hızlı satış kaydı"));
        QCOMPARE(query.value(1).toDouble(), 1.0);
        QCOMPARE(query.value(2).toDouble(), 15.0);
    }

    void closingTheFrameAddsNothing()
    {
        screen().show();
        scan("4444");
        QVERIFY(missingFrame()->isVisible());
        // Waits until the catalogue search has stopped; before that an empty name could simply
        // mean that it had not run yet.
        QTRY_VERIFY(!screen().findChild<QTimer *>("hazirurunlerdenbul")->isActive());
        QVERIFY(child<QLineEdit>("urunadi", missingFrame())->text().isEmpty());
        QTest::mouseClick(child<CandyButton>("urunbulunamadikapat"), Qt::LeftButton);
        QVERIFY(!missingFrame()->isVisible());
        QVERIFY(sale().isEmpty());
        QVERIFY(!products::findByBarcode(connection::Db(), "4444"));
    }

    void pickedProductHandOver()
    {
        QVERIFY(QDir(folder().path()).mkpath("resim"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(folder().filePath("resim/kiraz.png")));
        // This picture really exists one level above resim, so an empty label for ../disari.png
        // shows a refusal and not a missing file.
        QVERIFY(picture.save(folder().filePath("disari.png")));
        QVERIFY(addProduct({.barcode = "0077", .name = "KİRAZ", .price1 = 80, .price2 = 90, .price3 = 70, .unit = "KİLOGRAM",
                            .picture = "kiraz.png"}));
        QVERIFY(addProduct({.barcode = "0078", .name = "VİŞNE", .price1 = 60, .price2 = 65, .price3 = 55, .unit = "KİLOGRAM",
                            .picture = "../disari.png"}));
        auto *shown = child<QLabel>("satilanresim");

        // Weighed products wait in the entry row for the scale, priced by the tab.
        QTest::keyClick(barkod(), Qt::Key_F2);
        pick("0077");
        QTRY_COMPARE(sale().entryCode(), QString("0077"));
        // isEmpty() looks at the lines only, so a product waiting in the entry row leaves the sale
        // empty.
        QVERIFY(sale().isEmpty());
        QCOMPARE(child<CandyButton>("birimfiyat")->text(), QString("90,00"));
        QVERIFY(!shown->pixmap().isNull());

        // A picture name that climbs out of the picture folder is not shown.
        pick("0078");
        QTRY_COMPARE(sale().entryCode(), QString("0078"));
        QVERIFY(shown->pixmap().isNull());

        pick("8690001");
        // Not sold by weight, it skips the entry row and becomes a line at price 2, as the tab
        // chosen with F2 is still selected.
        QTRY_COMPARE(sale().lineCount(), 1);
        QCOMPARE(lineText(0), QString("8690001 SU 0,5 LT x1 @1200"));
    }
};

QTEST_MAIN(tst_satis_barcode)
#include "tst_satis_barcode.moc"
