/*
 * Runs restaurant orders through the real kitchen and table-bill printing and checks both the
 * print system's job list and the text behind each job. Orders are built on the sales fixture's
 * sale, saved or sent through the orders code, and come back as jobs from printedjobs and as text
 * from RecordingPrinter, which passes each report on to the system printer. init installs that
 * printer after the sales setup, and cleanup removes it before the teardown. Both tests take a job
 * list before printing, so jobs already in the print directory are not counted.
 */
#include "checkout/checkoutfixture.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/settingskeys.h"
#include "orders/orderprints.h"
#include "orders/tablemap.h"
#include "orders/tableorders.h"
#include "platform/report/output.h"
#include "platform/report/ui/systemprinter.h"
#include "printing/printjob.h"
#include "report/printedjobs.h"
#include "support/testsupport.h"

#include <QtTest>

#include <memory>

namespace {

// The print system's printer, keeping the text of each page set it printed.
struct RecordingPrinter : report::ui::SystemPrinter {
    // Filled in sending order, and only for reports whose outcome was Printed, so its size counts
    // successful prints and not attempts.
    QList<QPair<QString, QString>> printed;  // printer, text

protected:
    report::PrintOutcome send(const report::PreparedReport &prepared, const QString &printerName, const QString &title,
                              QString *error) override
    {
        // The base class prints first, because the outcome decides whether the text is kept.
        const report::PrintOutcome outcome = SystemPrinter::send(prepared, printerName, title, error);
        if (outcome == report::PrintOutcome::Printed)
            printed.append({printerName, report::toText(prepared)});
        return outcome;
    }
};

// Barcode and price are fixed at 500 and 1000 kuruş, so quantity 4 makes a line of 40,00. The
// preparation text is what decides which kitchen, if any, gets the line.
checkout::SaleLine kitchenLine(const QString &name, double quantity, const QString &preparation)
{
    checkout::SaleLine line = checkoutfixture::saleLine(QStringLiteral("500"), name, quantity, 1000);
    line.preparation = preparation;
    return line;
}

}  // namespace

// Kitchen tickets and the table bill as the test print system receives them.
class tst_kitchenprint : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    // Not owned: the printer belongs to the report module from init until cleanup replaces it.
    RecordingPrinter *m_printer = nullptr;

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        auto printer = std::make_unique<RecordingPrinter>();
        // Taken before the move, which leaves the unique_ptr empty.
        m_printer = printer.get();
        report::installPrinter(std::move(printer));
    }

    void cleanup()
    {
        report::installPrinter(nullptr);
        tearDownSales();
    }

    void ticketsReachTheirKitchenQueues()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        // Kitchen 2 gets a queue although no line is meant for it, so the missing mutfak2 job
        // below comes from the routing and not from a missing setting.
        for (int kitchen = 1; kitchen <= 3; ++kitchen)
            ayarmodul::WriteSetting(settings::section::Ayar, settings::key::KitchenPrinter(kitchen),
                                    QStringLiteral("mutfak%1").arg(kitchen), ayarmodul::SettingsFile());
        // The table number 12 and its name SALON 13 differ on purpose: the ticket must show the
        // name as the table and 12 as the order number.
        orders::tablemap::renameTable(12, QStringLiteral("SALON 13"));
        orders::tablemap::loadTable(sale(), 12, {{}, {}, QStringLiteral("ALİ")});
        sale().appendLine(kitchenLine(QStringLiteral("İSKENDER"), 2, QStringLiteral("MUTFAK 1")));
        sale().appendLine(kitchenLine(QStringLiteral("PİLAV"), 1, QStringLiteral("MUTFAK 3")));
        sale().appendLine(kitchenLine(QStringLiteral("CACIK"), 3, QStringLiteral("MUTFAK 3")));
        // HAZIR ÜRÜN names no kitchen, so this line belongs on neither ticket.
        sale().appendLine(kitchenLine(QStringLiteral("AYRAN"), 2, QStringLiteral("HAZIR ÜRÜN")));
        sale().RecalculateTotals();
        const QStringList before = printedjobs::all();

        QSqlDatabase database = connection::Db();
        const orders::SendAnswer sent =
            orders::sendOrder(database, orders::orderSaveOf(sale(), QDateTime::currentDateTime()));
        QVERIFY2(sent.result().message().isEmpty(), qPrintable(sent.result().message()));
        QVERIFY(!printedjobs::waitForNew(QStringLiteral("mutfak1"), before).isEmpty());
        QVERIFY(!printedjobs::waitForNew(QStringLiteral("mutfak3"), before).isEmpty());
        // Runs after both expected jobs have arrived. Job names start with the queue name and a
        // dash, and jobs from before the order are let through.
        for (const QString &job : printedjobs::all())
            QVERIFY2(before.contains(job) || !job.startsWith(QStringLiteral("mutfak2-")), qPrintable(job));

        // What went to each queue is the kitchen's own layout with its own lines.
        QCOMPARE(m_printer->printed.size(), 2);
        const auto &[firstPrinter, first] = m_printer->printed[0];
        const auto &[secondPrinter, second] = m_printer->printed[1];
        QCOMPARE(firstPrinter, QStringLiteral("mutfak1"));
        QCOMPARE(secondPrinter, QStringLiteral("mutfak3"));
        // The item count is of lines, not portions: İSKENDER with quantity 2 gives 1, and PİLAV 1
        // with CACIK 3 gives 2 on the other ticket, not 4.
        for (const QString &expected : {QStringLiteral("MUTFAK 1"), QStringLiteral("SALON 13"),
                                        QStringLiteral("Sipariş No: 12"), QStringLiteral("İSKENDER  2"),
                                        QStringLiteral("Kalem sayısı: 1"), QStringLiteral("Garson: ALİ")})
            QVERIFY2(first.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + first));
        for (const QString &expected : {QStringLiteral("MUTFAK 3"), QStringLiteral("PİLAV  1"), QStringLiteral("CACIK  3"),
                                        QStringLiteral("Kalem sayısı: 2")})
            QVERIFY2(second.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + second));
        QVERIFY(!first.contains(QStringLiteral("PİLAV")) && !second.contains(QStringLiteral("İSKENDER")));
        QVERIFY(!first.contains(QStringLiteral("AYRAN")) && !second.contains(QStringLiteral("AYRAN")));
    }

    // Saves an order for table 4, fills the print database from it and lets SlipPrinter print the
    // bill after its delay. The filling has to come before schedule, since the printer is told
    // just the slip kind.
    void tableBillReachesTheReceiptQueue()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        orders::tablemap::renameTable(4, QStringLiteral("BAHÇE 5"));
        orders::tablemap::loadTable(sale(), 4, {{}, {}, QStringLiteral("ALİ")});
        sale().appendLine(kitchenLine(QStringLiteral("ÇAY"), 4, QStringLiteral("HAZIR ÜRÜN")));
        sale().RecalculateTotals();
        QSqlDatabase database = connection::Db();
        // The bill is filled from the database by table number, so the order must be stored first.
        QVERIFY(orders::saveOrder(database, orders::orderSaveOf(sale(), QDateTime::currentDateTime())).result.ok());
        printing::PrintDatabase print;
        QString error;
        QVERIFY2(orders::prints::fillTableBill(database, print.database(), 4, QStringLiteral("BAHÇE 5"),
                                               QStringLiteral("LOKANTA"), QTime::currentTime(), &error),
                 qPrintable(error));
        orders::prints::SlipPrinter bills(QStringLiteral("yazdirzamanalam"), 500);
        // Attached before schedule, so the signal cannot be missed.
        QSignalSpy printed(&bills, &orders::prints::SlipPrinter::printed);
        const QStringList before = printedjobs::all();
        bills.schedule(orders::prints::kTableBill);
        QVERIFY(printed.wait(5000));
        QCOMPARE(printed.first().first().value<report::PrintOutcome>(), report::PrintOutcome::Printed);
        QVERIFY(!printedjobs::waitForNew(report::kReceiptQueue, before).isEmpty());
        // One print in all: saving the ready-made ÇAY sent no kitchen ticket.
        QCOMPARE(m_printer->printed.size(), 1);
        // The name BAHÇE 5 comes out as table number 5, although the table is number 4. The
        // amounts are 4 × 1000 kuruş = 40,00.
        for (const QString &expected : {QStringLiteral("ADİSYON"), QStringLiteral("Masa No: 5"),
                                        QStringLiteral("ÇAY  4  10,00  40,00"), QStringLiteral("TOPLAM  40,00 TL")})
            QVERIFY2(m_printer->printed[0].second.contains(expected), qPrintable(m_printer->printed[0].second));
    }
};

QTEST_MAIN(tst_kitchenprint)
#include "tst_kitchenprint.moc"
