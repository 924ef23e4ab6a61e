/*
 * Takes supplier orders from typed text to printed slip. Data rows feed totalsOf and the two total
 * formatters, and saveEditCancel runs orders through saving, listing, editing and cancelling on
 * SQLite and on PostgreSQL, reading the tables back with plain SQL. Its steps depend on their
 * order: the keys, dates and line rows left by the first saves are what the later checks look for.
 * The printouts case needs no database and checks the slip text down to its tabs and line breaks.
 */
#include "accounts/supplierorders.h"
#include "accountsfixture.h"

#include <QtTest>

using namespace accounts::orders;
using testsupport::rows;

namespace {

const QDate kDay(2024, 3, 15);

// Quantity and price stay text, just as typed, so parsing is under test too. Selling price and
// stock are left unset, which saveEditCancel relies on when it expects empty figures. The name
// follows from the barcode: "1" prints as ÜRÜN 1.
OrderLine line(const QString &barcode, const QString &quantity, const QString &price)
{
    OrderLine entered;
    entered.barcode = barcode;
    entered.name = QStringLiteral("ÜRÜN ") + barcode;
    entered.quantity = quantity;
    entered.buyPrice = price;
    return entered;
}

}  // namespace

// QTest passes data columns as QVariant, so the list type is declared to the meta-type system. The
// macro specializes a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<OrderLine>)

class tst_supplierorders : public QObject {
    Q_OBJECT

private slots:
    void totals_data()
    {
        QTest::addColumn<QList<OrderLine>>("lines");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("none") << QList<OrderLine>{} << "0,00" << "0";
        // 2,5 × 1.234,50 = 3.086,25 and 3 × 10 = 30, together 3.116,25. The dot groups thousands
        // and the comma starts the decimals, on input as on output.
        QTest::newRow("grouped price and decimal quantity")
            << QList<OrderLine>{line("1", "2,5", "1.234,50"), line("2", "3", "10")} << "3.116,25" << "5,5";
        // A quantity with no valid price still counts in the quantity total.
        QTest::newRow("price missing") << QList<OrderLine>{line("1", "4", ""), line("2", "1", "2,5")} << "2,50"
                                       << "5";
        // Neither an empty text nor a letter is a quantity, so both lines add nothing to either
        // total although their price of 7 is valid.
        QTest::newRow("quantity missing") << QList<OrderLine>{line("1", "", "7"), line("2", "x", "7")} << "0,00"
                                          << "0";
    }

    void totals()
    {
        QFETCH(QList<OrderLine>, lines);
        QFETCH(QString, money);
        QFETCH(QString, quantity);
        const OrderTotals totals = totalsOf(lines);
        QCOMPARE(moneyTotalText(totals.money), money);
        QCOMPARE(quantityTotalText(totals.quantity), quantity);
    }

    void saveEditCancel_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }

    void saveEditCancel()
    {
        QFETCH(QString, engine);
        testsupport::EngineDatabase engineDb(engine, QStringLiteral("tst_supplierorders_") + engine);
        DALVEX_REQUIRE_SERVICE(engineDb.isOpen(), engineDb.error());
        QSqlDatabase database = engineDb.database();
        QVERIFY(accountsfixture::addProduct({"111", "ELMA", 11.8, 18, 15, 10}, database));

        // An order without lines and one with an unpriced line are both refused. The count of 0
        // proves that no header row is left behind by either attempt.
        QCOMPARE(saveOrder(database, {kDay, "ACME", "3", ""}, {}).message(), kNoLines);
        QCOMPARE(saveOrder(database, {kDay, "ACME", "3", ""}, {line("1", "2", "")}).message(), kEmptyField);
        QCOMPARE(rows("SELECT COUNT(*) FROM siparisgenel", {}, database).value(0).value(0).toInt(), 0);

        // The blanks around the barcode are ignored. Figures come back as display text, 11.8 as
        // "11,80", so the found line can go straight into saveOrder once it has a quantity.
        std::optional<OrderLine> looked = lookUpProduct(database, " 111 ");
        QVERIFY(looked);
        QCOMPARE(looked->buyPrice, QStringLiteral("11,80"));
        QCOMPARE(looked->stock, QStringLiteral("10"));
        QVERIFY(!lookUpProduct(database, "999"));
        looked->quantity = QStringLiteral("3");
        // The totals are those of the lines at saving, whatever was shown.
        const core::Result saved = saveOrder(database, {kDay, kNoSupplierChosen, "0", "ACELE"},
                                            {*looked, line("222", "0", "2,5")});
        QVERIFY2(saved.ok(), qPrintable(saved.message()));
        const QVariantList header = rows("SELECT siparistarihi, sondegisiklik, musteriadi, musterino, durumu,"
                                         " siparisnotu, toplammiktar, toplamkoli FROM siparisgenel",
                                         {}, database)
                                        .value(0);
        QCOMPARE(db::dateFromDb(header.value(0)), kDay);
        QCOMPARE(db::dateFromDb(header.value(1)), kDay);
        // 3 × 11,80 + 0 × 2,5 = 35,40, and the quantities add up to 3 + 0 = 3. A typed 0 is
        // accepted as a quantity.
        QCOMPARE(header.mid(2), (QVariantList{kNoSupplierChosen, "0", kActive, "ACELE", 35.4, 3.0}));
        // Figures left empty on a line stay empty.
        QCOMPARE(rows("SELECT barkod, miktar, alisfiyati, COALESCE(satisfiyati, -1), COALESCE(mevcutstok, -1), urunnotu,"
                      " durumu FROM siparisayrinti WHERE siparisgenelno = ? ORDER BY no",
                      {saved.key()}, database),
                 (QList<QVariantList>{{"111", 3.0, 11.8, 15.0, 10.0, "ACELE", kActive},
                                      {"222", 0.0, 2.5, -1.0, -1.0, "ACELE", kActive}}));

        // The list holds the order's days whole, newest first.
        QVERIFY(saveOrder(database, {kDay.addDays(-1), "BETA", "4", ""}, {line("1", "1", "1")}).ok());
        const auto listed = [&](const QDate &first, const QDate &last) {
            QList<int> numbers;
            for (const QVariantList &row : rows(orderListSql(), orderListValues(first, last), database))
                numbers << row.value(0).toInt();
            return numbers;
        };
        // The second order has the higher number but the earlier day, so finding it last shows
        // that the date decides the order. Its key is expected to follow the first one directly.
        QCOMPARE(listed(kDay.addDays(-1), kDay), (QList<int>{saved.key(), saved.key() + 1}));
        QCOMPARE(listed(kDay, kDay), (QList<int>{saved.key()}));

        QVERIFY(editHeader(database, saved.key(), kPassive, "YENİ NOT").ok());
        QVERIFY(editHeader(database, 999, kPassive, "").wasRefused());
        QVERIFY(cancelOrder(database, saved.key() + 1).ok());
        const QList<QVariantList> lines = rows(orderLinesSql(), {saved.key()}, database);
        QCOMPARE(lines.size(), 2);
        // The first column of orderLinesSql is the line's own number; editLine and removeLine take
        // that, not the order number.
        QVERIFY(editLine(database, lines[0][0].toInt(), Quantity::units(8), "8 KOLİ").ok());
        QVERIFY(removeLine(database, lines[1][0].toInt()).ok());
        // Line edits leave the header totals alone: with 8 pieces at 11,80 the lines now make
        // 94,40, yet the header still says 35,40 and 3. Cancelling changes the status and keeps
        // the row with its figures.
        QCOMPARE(rows("SELECT durumu, siparisnotu, toplammiktar, toplamkoli FROM siparisgenel ORDER BY no", {},
                      database),
                 (QList<QVariantList>{{kPassive, "YENİ NOT", 35.4, 3.0}, {kCancelled, "", 1.0, 1.0}}));
        // A removed line keeps its row and is marked by its note. This one had quantity 0 from the
        // start, so the note is what tells the removal.
        QCOMPARE(rows("SELECT miktar, urunnotu FROM siparisayrinti WHERE siparisgenelno = ? ORDER BY no", {saved.key()},
                      database),
                 (QList<QVariantList>{{8.0, "8 KOLİ"}, {0.0, kLineRemovedNote}}));
    }

    void printouts()
    {
        const QList<OrderLine> lines{line("1", "2,5", "1.234,5"), line("2", "", "3")};
        const QString entry = entryPrintout("BAKKAL", QDateTime(kDay, QTime(9, 5)), "ACME", lines,
                                            totalsOf(lines), QString());
        // The line without a quantity is missing from the slip altogether, and the price typed as
        // 1.234,5 prints with two decimals.
        QCOMPARE(entry, QStringLiteral("\r\n\t\tBAKKAL\r\n Tarih 15.03.2024\r\n Saat 09:05:00\r\nTedarikci ACME\r\n\r\n"
                                       "2,5 ADET ÜRÜN 1 SON ALIŞ FİYATI 1.234,50 T.L.\r\n\r\n\r\n"
                                       "\r\n\tTOPLAM TUTAR  :\t3.086,25 T.L.\r\n\tTOPLAM KOLİ  :\t2,5\r\n"
                                       "****************************"));
        // Here the amounts are numbers rather than typed text, and the totals are handed in ready:
        // 2 × 1180 kuruş = 2360 kuruş, printed as 23,60.
        const QString saved = orderPrintout("BAKKAL", "15.03.2024", "ACME",
                                            {{Quantity::units(2), "ELMA", Money::fromKurus(1180)}},
                                            Money::fromKurus(2360), "2", QString());
        // With an empty last argument the slip still ends in the description heading, whereas the
        // entry slip above stops at the stars.
        QVERIFY(saved.endsWith(QStringLiteral("2 ADET ELMA SON ALIŞ FİYATI 11,80 T.L.\r\n\r\n\tTOPLAM TUTAR  :\t"
                                              "23,60 T.L.\r\n\tTOPLAM KOLİ   :\t2\r\n****************************\r\n"
                                              "SİPARİŞ AÇIKLAMASI\r\n")));
    }
};

// No window or font is needed, so a core application is enough. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(tst_supplierorders)
#include "tst_supplierorders.moc"
