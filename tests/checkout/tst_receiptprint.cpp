/*
 * Checks what a posted sale becomes on paper: rows in the scratch tables of the print database,
 * then a laid-out report, then a job on a print queue, with product labels taking a similar path.
 * The sales are built by hand in walkInSale and accountSale, so the expected texts follow from
 * known amounts, and info, preparedReceipt and printsOnTheQueueFis each stop at a different stage
 * of that path. The sales fixture is set up and torn down around each test. The installed report
 * printer is shared by the whole run: initTestCase installs it once, and a test that swaps it has
 * to put the system printer back.
 */
#include "checkout/labelprint.h"
#include "checkout/payment.h"
#include "checkout/receiptprint.h"
#include "checkout/saleposting.h"
#include "checkout/ui/satisduzenleme.h"
#include "checkoutfixture.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/programsetup.h"
#include "core/settingsstore.h"
#include "platform/programfolder.h"
#include "platform/report/report.h"
#include "platform/report/ui/systemprinter.h"
#include "printing/printjob.h"
#include "report/printedjobs.h"
#include "support/messagecatcher.h"
#include "support/paperprinter.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The name is made of Turkish letters such as Ğ, İ and Ş, so a step that loses the encoding fails
// the comparisons. It serves as the business name in the settings and as the footer passed to the
// fill functions.
const QString kFooter = QStringLiteral("ÇİĞDEM ŞÜKRÜOĞLU GIDA");
// The print server address of tst_receiptprint_noserver: a closed port.
const QString kUnreachablePrintServer = QStringLiteral("127.0.0.1:9");

// A line as it was posted, with its total and VAT rate.
checkout::SaleLine line(const QString &barcode, const QString &name, double quantity, qint64 priceKurus,
                        const QString &vatRate)
{
    checkout::SaleLine result = checkoutfixture::saleLine(barcode, name, quantity, priceKurus);
    // The total is rounded once, from the exact product: 1,25 at 240,00 is 1.25 × 24000 = 30000
    // kuruş. The lines here do not go through a sale that would work out their totals.
    result.lineTotal = Money::fromKurus(qRound64(quantity * priceKurus));
    result.vatRate = vatRate;
    return result;
}

// A walk-in cash sale of three lines, the newest first as on the grid.
checkout::PostedSale walkInSale()
{
    checkout::PostedSale sale;
    sale.receiptNumber = 41;
    sale.postedAt = QDateTime(QDate(2024, 3, 8), QTime(14, 5, 9));
    sale.userName = QStringLiteral("AYŞE");
    sale.paymentKind = QStringLiteral("PEŞİN");
    // The barcode ends in a space on purpose: linesGoIntoTheScratchTableWithTheirOwnVat expects it
    // in the print table without that space. The three lines have three VAT rates, so a rate taken
    // from the wrong line shows.
    sale.lines = {line(QStringLiteral("8690000000011 "), QStringLiteral("ÇAY FİLİZ 1000 GR"), 1, 123450, QStringLiteral("18")),
                  line(QStringLiteral("270123401250"), QStringLiteral("KAŞAR PEYNİRİ"), 1.25, 24000, QStringLiteral("8")),
                  line(QStringLiteral("1"), QStringLiteral("POŞET"), 1, 50, QStringLiteral("0"))};
    // The sum is 123450 + 30000 + 50 = 153500 kuruş, the 1.535,00 that the receipt tests expect.
    qint64 sum = 0;
    for (const checkout::SaleLine &each : sale.lines)
        sum += each.lineTotal.kurus();
    sale.totals.lineSum = Money::fromKurus(sum);
    // Without a general discount the net amount equals the sum of the lines. A test that wants a
    // discount lowers net alone and leaves lineSum.
    sale.totals.net = Money::fromKurus(sum);
    return sale;
}

// Gives the walk-in sale a customer with a previous balance of 500,00 and a payment of 100,00. The
// tab decides which way the sale moves the balance: Account is expected to end at 500 + 1535 =
// 2035, Return at 500 - 1535 = -1035.
checkout::PostedSale accountSale(checkout::PaymentTab tab)
{
    checkout::PostedSale sale = walkInSale();
    sale.header.paymentTab = tab;
    sale.paymentKind = checkout::paymentKindOf(tab);
    sale.header.customerName = QStringLiteral("İSMAİL ÖZDEMİR");
    sale.header.customerCode = QStringLiteral("7");
    sale.header.customerCode2 = QStringLiteral("7");
    sale.header.previousBalance = Money::fromKurus(50000);
    sale.header.customerAddress = QStringLiteral("Gül Sok. No 3 Çankaya");
    sale.header.customerPhone = QStringLiteral("05321234567");
    sale.paidNow = Money::fromKurus(10000);
    return sale;
}

// Reads a whole table as maps from column name to value, so the tests can name the columns they
// check. A query that fails yields an empty list, just as an empty table does, so callers see it
// as a wrong size or as missing values. There is no ORDER BY: the tests that index rows rely on
// the order in which the table returns them.
QList<QVariantMap> rowsOf(QSqlDatabase database, const QString &table)
{
    QSqlQuery query(database);
    query.exec(QStringLiteral("SELECT * FROM ") + table);
    QList<QVariantMap> rows;
    while (query.next()) {
        QVariantMap row;
        for (int i = 0; i < query.record().count(); ++i)
            row.insert(query.record().fieldName(i), query.value(i));
        rows.append(row);
    }
    return rows;
}

}  // namespace

class tst_receiptprint : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:

    // Returns the single header row that fillReceiptTables writes for a sale. The 12 is the sale's
    // count within the day, which comes back in fisalti5.
    QVariantMap info(const checkout::PostedSale &sale)
    {
        printing::PrintDatabase print;
        QString error;
        // QVERIFY expands to a plain return and cannot be used in a function that returns a value,
        // so a failed fill ends the whole run through qFatal.
        if (!checkout::fillReceiptTables(print.database(), sale, kFooter, 12, &error))
            qFatal("fill failed: %s", qPrintable(error));
        return rowsOf(print.database(), QStringLiteral("zgecicifisbilgileri")).value(0);
    }

    // Fills the print tables, loads the template chosen for the sale and lays it out, but prints
    // nothing. The returned report holds its pages, so its text and PDF can be taken after the
    // print database is gone.
    report::Report preparedReceipt(const checkout::PostedSale &sale)
    {
        printing::PrintDatabase print;
        QString error;
        if (!checkout::fillReceiptTables(print.database(), sale, kFooter, 12, &error))
            qFatal("fill failed: %s", qPrintable(error));
        report::Report job;
        job.loadFromFile(checkout::receiptTemplateFor(sale));
        job.setDatabase(print.database());
        // The report's clock is set to the time of the sale, so whatever a template takes from the
        // clock is the same on every run.
        job.setNow(sale.postedAt);
        if (!job.prepare())
            qFatal("%s", qPrintable(job.errorString()));
        // The local print database ends with this function, while the report is returned to the
        // caller. It must not hold on to that connection.
        job.setDatabase(QSqlDatabase());  // the job's connection ends here
        return job;
    }

    // The receipt printer the program installs prints the sale after its
    // timer; the job reaches the test print server's queue "fis" and no other.
    void printsOnTheQueueFis(const checkout::PostedSale &sale)
    {
        auto printer = std::make_unique<checkout::ReceiptPrinter>();
        // The plain pointer is taken before the unique_ptr is moved away, because the spies and
        // the timer checks below still need the object. It stays valid only as long as this
        // printer remains installed.
        checkout::ReceiptPrinter *receipts = printer.get();
        QSignalSpy finished(receipts, &checkout::ReceiptPrinter::finished);
        QSignalSpy failed(receipts, &checkout::ReceiptPrinter::failed);
        checkout::installReceiptPrinter(std::move(printer));
        // The jobs already there are noted before printing. waitForNew and the loop at the end
        // tell the new job from older ones by this list.
        const QStringList before = printedjobs::all();

        checkout::receiptPrinter().printReceipt(sale);
        // printReceipt returns with the timer running and the receipt still to print, so the till
        // does not wait for the paper. The delay is expected to be 400 ms.
        QVERIFY(receipts->fastyaz->isActive());
        QCOMPARE(receipts->fastyaz->interval(), 400);
        // finished is sent after a failure as well, as receiptThatCannotPrintSaysWhy shows. Its
        // arrival proves only that the attempt is over, and failed has to be checked on its own.
        QVERIFY(finished.wait(5000));
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
        const QString job = printedjobs::waitForNew(QStringLiteral("fis"), before);
        QVERIFY2(!job.isEmpty(), "no receipt arrived on the queue fis");
        // Every job now on the server must either have been there before or belong to fis. A
        // receipt sent to a second queue, such as the one for labels, fails here.
        for (const QString &name : printedjobs::all())
            QVERIFY2(before.contains(name) || name.startsWith(QStringLiteral("fis-")), qPrintable(name));
    }

private slots:
    // Printing goes to the print system, as the program installs it.
    void initTestCase() { report::installPrinter(std::make_unique<report::ui::SystemPrinter>()); }

    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        // The name goes into the settings after setUpSales, since it belongs to the folder and
        // settings that the fixture has just prepared.
        settings::Store::instance().writeBusinessName(kFooter);
    }

    void cleanup() { tearDownSales(); }

    // Fills the same sale twice into one print database and reads the line table back. Three rows
    // rather than six show that a fill replaces what the job before it left.
    void linesGoIntoTheScratchTableWithTheirOwnVat()
    {
        printing::PrintDatabase print;
        QString error;
        QVERIFY2(checkout::fillReceiptTables(print.database(), walkInSale(), kFooter, 12, &error), qPrintable(error));
        // A second job empties the tables first.
        QVERIFY(checkout::fillReceiptTables(print.database(), walkInSale(), kFooter, 12, &error));
        const auto rows = rowsOf(print.database(), QStringLiteral("zgecicifisbas"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]["barkod"].toString(), QStringLiteral("8690000000011"));
        QCOMPARE(rows[0]["urun"].toString(), QStringLiteral("ÇAY FİLİZ 1000 GR"));
        // Amounts are stored as finished text in the Turkish form, with a dot for thousands and a
        // comma for decimals. The template gets them this way, so the column is no number to
        // calculate with.
        QCOMPARE(rows[0]["satis"].toString(), QStringLiteral("1.234,50"));
        QCOMPARE(rows[0]["kdv"].toString(), QStringLiteral("18"));
        QCOMPARE(rows[0]["kdvharic"].toString(), QStringLiteral("1.046,19"));  // 1234,50 / 1,18
        QCOMPARE(rows[1]["adet"].toString(), QStringLiteral("1,25"));
        // 1,25 × 240,00 = 300,00. The quantity keeps its decimals, while a whole quantity is
        // printed without any, as the 1 on the tea line.
        QCOMPARE(rows[1]["toplam"].toString(), QStringLiteral("300,00"));
        QCOMPARE(rows[1]["kdv"].toString(), QStringLiteral("8"));
        QCOMPARE(rows[1]["kdvdahil"].toString(), QStringLiteral("277,78"));   // 300 / 1,08
        // An amount below one lira has no leading zero in the table. On the laid-out receipt the
        // same amount reads 0,50, as receiptLaysOutInTurkishAndLooksRight expects.
        QCOMPARE(rows[2]["satis"].toString(), QStringLiteral(",50"));
        QCOMPARE(rows[2]["kdv"].toString(), QStringLiteral("0"));
        // A receipt leaves birim empty. The label job uses the same table and puts the best-before
        // date into this column, so a value left over from a label would show here.
        QCOMPARE(rows[2]["birim"].toString(), QString());
    }

    // Checks the header row for one kind of sale after another: walk-in, discounted with change,
    // the discounted-list tab, a split paid by card, a customer's account and a return. Each call
    // of info fills the tables again, so the order also shows whether values of one sale leak into
    // the next.
    void headerAndFooterValues()
    {
        const QVariantMap walkIn = info(walkInSale());
        QCOMPARE(walkIn["fisalti9"].toString(), kFooter);
        // The totals of the header row are written without thousands dots and without empty
        // decimals: 1535 here, where the line table has 1.234,50.
        QCOMPARE(walkIn["geneltoplam"].toString(), QStringLiteral("1535"));
        QCOMPARE(walkIn["fisno"].toString(), QStringLiteral("41"));
        QCOMPARE(walkIn["saat"].toString(), QStringLiteral("14:05:09"));
        QCOMPARE(walkIn["eskiborcu"].toString(), QStringLiteral("0"));
        QCOMPARE(walkIn["sonborcu"].toString(), QStringLiteral("0"));
        QCOMPARE(walkIn["fisalti10"].toString(), QStringLiteral("PEŞİN"));
        QCOMPARE(walkIn["fisalti1"].toString(), QStringLiteral("0"));
        // A single dot stands where no amount given and no change were recorded. With them, the
        // same two fields hold a whole line of text with its caption.
        QCOMPARE(walkIn["fisalti2"].toString(), QStringLiteral("."));
        QCOMPARE(walkIn["fisalti3"].toString(), QStringLiteral("."));
        QCOMPARE(walkIn["fisalti5"].toString(), QStringLiteral("12"));
        QCOMPARE(walkIn["mesaj"].toString(), QStringLiteral("AYŞE"));
        // VAT per line: 188,314 at 18 %, 22,222 at 8 %, none at 0 %.
        QCOMPARE(walkIn["kdv"].toString(), QStringLiteral("210,54"));
        // The amount without VAT is what remains of the total: 1535 - 210,54 = 1324,46.
        QCOMPARE(walkIn["tutar"].toString(), QStringLiteral("1324,46"));
        QCOMPARE(checkout::receiptTemplateFor(walkInSale()), QStringLiteral("fis.fr3"));

        checkout::PostedSale given = walkInSale();
        // Only the net amount is lowered, to 187,50, while the lines still add up to 1535,00. VAT
        // has to shrink in the same proportion: 210,536 × 187,50 / 1535 = 25,72.
        given.totals.net = Money::fromKurus(18750);
        given.given = Money::fromKurus(20000);
        // The change is 200,00 - 187,50 = 12,50. It prints as 12,5, because these captions drop a
        // closing zero.
        given.change = Money::fromKurus(1250);
        given.header.paymentTab = checkout::PaymentTab::Card;
        given.paymentKind = QStringLiteral("POS");
        given.tableName = QStringLiteral("BAHÇE MASA 12");
        const QVariantMap change = info(given);
        QCOMPARE(change["fisalti2"].toString(), QStringLiteral("Verilen       : 200"));
        QCOMPARE(change["fisalti3"].toString(), QStringLiteral("Para Üstü  : 12,5"));
        QCOMPARE(change["fisalti10"].toString(), QStringLiteral("POS"));
        // The expected text is the first ten characters of the table's name, so the number at its
        // end is not on the receipt.
        QCOMPARE(change["fisalti4"].toString(), QStringLiteral("BAHÇE MASA"));
        // The general discount lowers the VAT with the amount paid.
        QCOMPARE(change["kdv"].toString(), QStringLiteral("25,72"));

        // The discounted-list tab has no payment kind of its own on the receipt,
        // though posting books its header as "PEŞİN".
        checkout::PostedSale discounted = walkInSale();
        // paymentKind still says PEŞİN from walkInSale. The empty result therefore comes from the
        // tab, which takes precedence over the stored kind in this one case.
        discounted.header.paymentTab = checkout::PaymentTab::DiscountedList;
        QCOMPARE(info(discounted)["fisalti10"].toString(), QString());

        // The kind is the one the header stored, whichever tab the screen was
        // on: a split paid all by card is a card sale.
        checkout::PostedSale allByCard = walkInSale();
        allByCard.paymentKind = QStringLiteral("POS");
        QCOMPARE(info(allByCard)["fisalti10"].toString(), QStringLiteral("POS"));

        const QVariantMap account = info(accountSale(checkout::PaymentTab::Account));
        QCOMPARE(account["eskiborcu"].toString(), QStringLiteral("500"));
        // The new balance is the old one plus the whole sale, 500 + 1535. The payment of 100
        // stands in fisalti1 and is not taken off this figure.
        QCOMPARE(account["sonborcu"].toString(), QStringLiteral("2035"));
        QCOMPARE(account["fisalti10"].toString(), QStringLiteral("VERESİYE"));
        QCOMPARE(account["fisalti1"].toString(), QStringLiteral("100"));
        QCOMPARE(account["cariadi"].toString(), QStringLiteral("İSMAİL ÖZDEMİR"));
        QCOMPARE(account["teslim"].toString(), QStringLiteral("Gül Sok. No 3 Çankaya"));
        QCOMPARE(account["hizmetbarkodu"].toString(), QStringLiteral("05321234567"));
        QCOMPARE(checkout::receiptTemplateFor(accountSale(checkout::PaymentTab::Account)), QStringLiteral("fiscari.fr3"));

        const QVariantMap accountReturn = info(accountSale(checkout::PaymentTab::Return));
        // A return lowers the balance by the amount of the sale: 500 - 1535 = -1035. A negative
        // balance is printed with its sign.
        QCOMPARE(accountReturn["sonborcu"].toString(), QStringLiteral("-1035"));
        QCOMPARE(accountReturn["fisalti10"].toString(), QStringLiteral("İADE"));

        // The next walk-in receipt shows no payment of the customer before.
        QCOMPARE(info(walkInSale())["fisalti1"].toString(), QStringLiteral("0"));
    }

    // Lays the receipt out and looks for whole printed lines in its text, so a wrong column order
    // or number format fails as well as a missing value. The PDF export is checked on every run,
    // the picture only when screenshots are asked for.
    void receiptLaysOutInTurkishAndLooksRight()
    {
        // The report is kept in a variable because its text, its pages and its PDF all come from
        // the same layout.
        report::Report walkIn = preparedReceipt(walkInSale());
        const QString text = walkIn.text();
        for (const QString &expected :
             {kFooter, QStringLiteral("SATIŞ FİŞİ"), QStringLiteral("Tarih: 08.03.2024  Saat: 14:05:09"),
              QStringLiteral("Fiş No: 41  Günün 12. fişi"), QStringLiteral("ÇAY FİLİZ 1000 GR  1  1.234,50  1.234,50"),
              QStringLiteral("KAŞAR PEYNİRİ  1,25  240,00  300,00"), QStringLiteral("POŞET  1  0,50  0,50"),
              QStringLiteral("TOPLAM KDV  210,54"), QStringLiteral("TOPLAM  1.535,00 TL"), QStringLiteral("Ödeme: PEŞİN"),
              QStringLiteral("Kasiyer: AYŞE")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + text));
        QVERIFY(text.trimmed().endsWith(kFooter));
        // A walk-in receipt has no customer line at all, not even an empty caption. The account
        // receipt below must have it.
        QVERIFY(!text.contains(QStringLiteral("Müşteri")));
        QCOMPARE(walkIn.prepared().pages.size(), 1);
        QCOMPARE(walkIn.prepared().pages[0].size.width(), 80.0);

        const QString account = preparedReceipt(accountSale(checkout::PaymentTab::Account)).text();
        for (const QString &expected : {QStringLiteral("Müşteri: İSMAİL ÖZDEMİR"), QStringLiteral("Önceki bakiye  500,00"),
                                        QStringLiteral("Ödenen  100,00"), QStringLiteral("GÜNCEL BAKİYE  2.035,00")})
            QVERIFY2(account.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + account));

        // The picture of the receipt, to be looked at.
        QTemporaryDir exported;
        const QString pdf = exported.filePath(QStringLiteral("fis.pdf"));
        QVERIFY2(walkIn.exportPdf(platform::shopfiles::toWrite(pdf).path()), qPrintable(walkIn.errorString()));
        if (!testsupport::screenshotsWanted())
            return;
        const QString picture = QDir(testsupport::screenshotFolder()).filePath(QStringLiteral("fis"));
        QProcess render;
        // With -singlefile pdftoppm adds no page number to the name, so the picture is exactly
        // fis.png and the check below can find it.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                                  QStringLiteral("-singlefile"), pdf, picture});
        // waitForFinished also returns false when the program could not be started, so a machine
        // without the tool skips instead of failing.
        if (!render.waitForFinished(30000) || render.exitCode() != 0)
            QSKIP("pdftoppm is not installed");
        QVERIFY(QFile::exists(picture + QStringLiteral(".png")));
    }

    void receiptPrintsOnTheQueueFisAfterTheTimer()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        printsOnTheQueueFis(accountSale(checkout::PaymentTab::Account));
    }

    // A till folder made by hand with its settings file alone (pointing at
    // the shop's database): the start makes its print database, and its
    // receipts print.
    void aFolderWithOnlyItsSettingsFilePrints()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        QTemporaryDir byHand;
        // Nothing but the settings file is copied. Everything else that printing needs has to come
        // from ensureProgramFolder, and its list of made files must name the print database.
        QVERIFY(QFile::copy(folder().settingsFile(), QDir(byHand.path()).filePath(platform::SettingsFileName)));
        const programsetup::Setup started = programsetup::ensureProgramFolder(byHand.path());
        QVERIFY2(started.result.ok(), qPrintable(started.result.message()));
        QVERIFY(started.made.contains(platform::PrintDatabaseFileName));
        platform::setProgramFolder(byHand.path());
        // The guard points the program back at the fixture's folder even when a check returns
        // early. It is declared after byHand and so runs first, before the temporary folder is
        // deleted.
        const auto back = qScopeGuard([this] { platform::setProgramFolder(folder().path()); });
        printsOnTheQueueFis(walkInSale());
    }

    // MENÜ → SON SATIŞLAR → "YAZDIR" on the test print server, which has
    // "fis" and "barkod" but no default printer: the reprint is on "fis".
    void reprintArrivesOnTheQueueFis()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        // With no default printer on the server, a job can reach fis only by being sent there by
        // name. Were there a default, a reprint without a queue might also arrive somewhere and
        // hide the error.
        QVERIFY(report::printer().printSystem().defaultPrinter.isEmpty());
        checkout::PostingRequest request;
        request.lines = {checkoutfixture::saleLine(QStringLiteral("111"), QStringLiteral("ELMA"), 2, 1000)};
        request.totals.lineSum = Money::fromKurus(2000);
        request.totals.net = request.totals.lineSum;
        request.userName = QStringLiteral("AYŞE");
        request.at = QDateTime::currentDateTime();
        // The sale is written straight to the database, without the sales screen, so nothing has
        // printed it yet. The only job that can arrive later is the reprint.
        QVERIFY(checkout::SalePosting(connection::Db()).write(request).sale.receiptNumber > 0);
        testsupport::signInUser({10}, signin::Role::Manager, QStringLiteral("AYŞE"));
        testsupport::MessageCatcher messages;
        const QStringList before = printedjobs::all();
        satisduzenleme::open(screen());
        // A QPointer becomes null if the window deletes itself, so the test does not keep a
        // dangling pointer after close.
        QPointer<satisduzenleme> shown = testsupport::shownWindow<satisduzenleme>();
        QVERIFY(shown);
        shown->yazdir->click();
        QVERIFY2(!printedjobs::waitForNew(QStringLiteral("fis"), before).isEmpty(), "no reprint arrived on the queue fis");
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
        shown->close();
    }

    // Paper says what was stored. The reprint of a receipt paid 1,00 in cash
    // and 19,00 on the customer's account prints its number as its number
    // and no balance, payment or count of the day it does not carry; a split
    // paid all by card says POS. Both read back from the queue "fis".
    void paperSaysWhatWasStored()
    {
        DALVEX_REQUIRE_SERVICE(printedjobs::available(), QStringLiteral("CUPS (CUPS_SERVER, DALVEX_TEST_PRINT_DIR)"));
        const auto printedText = [](const QString &job) {
            const testsupport::ToolRun read = testsupport::runTool(QStringLiteral("pdftotext"), {job, QStringLiteral("-")});
            // An empty text stands for a missing pdftotext. The check after the first reprint
            // turns it into a missing service instead of a wrong receipt.
            return read.installed ? read.output : QString();
        };
        QSqlQuery added(connection::Db());
        // limit is a reserved word in SQL and has to be quoted. The new customer's number comes
        // back through RETURNING and is needed as the customer code of the sale.
        QVERIFY(db::exec(added, "INSERT INTO musteriler (ad, soyad, toplamborcu, \"limit\") VALUES ('VELİ', 'YILMAZ', 0,"
                                " 1000) RETURNING no"));
        QVERIFY(added.next());
        const int customer = added.value(0).toInt();
        // Ends the open statement, so it holds nothing on the connection when the posting writes
        // through it.
        added.finish();
        checkout::PostingRequest request;
        request.lines = {line(QStringLiteral("111"), QStringLiteral("ELMA"), 2, 1000, QStringLiteral("8"))};
        request.totals.lineSum = request.totals.net = Money::fromKurus(2000);
        request.header.customerCode = QString::number(customer);
        request.header.customerName = QStringLiteral("VELİ  YILMAZ");
        // The parts are cash, card and account, in that order: 1,00 + 0 + 19,00 = 20,00, which is
        // the net amount of the sale.
        request.split = checkout::split::Parts{Money::fromKurus(100), Money(), Money::fromKurus(1900)};
        request.userName = QStringLiteral("AYŞE");
        request.at = QDateTime::currentDateTime();
        const int number = checkout::SalePosting(connection::Db()).write(request).sale.receiptNumber;
        QVERIFY(number > 0);
        testsupport::signInUser({10}, signin::Role::Manager, QStringLiteral("AYŞE"));
        testsupport::MessageCatcher messages;
        QStringList before = printedjobs::all();
        satisduzenleme::open(screen());
        QPointer<satisduzenleme> shown = testsupport::shownWindow<satisduzenleme>();
        QVERIFY(shown);
        QCOMPARE(shown->fisno->text(), QString::number(number));
        shown->yazdir->click();
        const QString reprint = printedText(printedjobs::waitForNew(QStringLiteral("fis"), before));
        DALVEX_REQUIRE_SERVICE(!reprint.isEmpty(), "pdftotext (poppler-utils)");
        shown->close();
        for (const QString &expected : {QStringLiteral("CARİ SATIŞ FİŞİ"), QStringLiteral("Fiş No: %1").arg(number),
                                        QStringLiteral("Ödeme: PEŞİN + VERESİYE"), QStringLiteral("Müşteri: VELİ")})
            QVERIFY2(reprint.contains(expected), qPrintable(expected + QStringLiteral("\n---\n") + reprint));
        // These captions belong to values that a reprint does not have. Printing them with a zero
        // would state a balance or a payment that nobody recorded, so the captions themselves must
        // be absent.
        for (const char *never : {"Ödenen", "GÜNCEL BAKİYE", "Önceki bakiye", "Günün"})
            QVERIFY2(!reprint.contains(QString::fromUtf8(never)), qPrintable(reprint));

        // The second half posts through the sales screen, whose receipt goes to the installed
        // receipt printer. A real one is put in place first, so the paper arrives on the queue.
        checkout::installReceiptPrinter(std::make_unique<checkout::ReceiptPrinter>());
        sale().insertLineAtTop(line(QStringLiteral("111"), QStringLiteral("ELMA"), 1, 1500, QStringLiteral("8")));
        sale().RecalculateTotals();
        // The list is taken again, because the reprint from the first half is on the queue by now
        // and would otherwise count as the new job.
        before = printedjobs::all();
        const checkout::PostingAnswer allByCard =
            screen().postSplit({Money(), sale().totals().net, Money()}, {}, true, Money(), Money(), &screen());
        QVERIFY2(allByCard.result.ok(), qPrintable(allByCard.result.message()));
        // The stored kind is checked before the paper, so a failure tells whether the posting or
        // the printing took the wrong one.
        QCOMPARE(checkoutfixture::rows("SELECT odemesi FROM fisno WHERE fisno = ?", {allByCard.sale.receiptNumber}),
                 (QList<QVariantList>{{"POS"}}));
        const QString receipt = printedText(printedjobs::waitForNew(QStringLiteral("fis"), before));
        QVERIFY2(receipt.contains(QStringLiteral("Ödeme: POS")) && !receipt.contains(QStringLiteral("Ödeme: PEŞİN")),
                 qPrintable(receipt));
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.lastText()));
    }

    // First a template that does not exist, then a removed print database. Both must end in
    // Failed, and neither may leave a timer running or a new file behind.
    void missingPrintDatabaseOrTemplatePrintsNothing()
    {
        QCOMPARE(printing::printTemplate(QStringLiteral("yok.fr3"), report::kReceiptQueue),
                 report::PrintOutcome::Failed);
        QVERIFY(QFile::remove(folder().filePath(QStringLiteral("ZELTO.ocx"))));
        checkout::ReceiptPrinter printer;
        printer.printReceipt(walkInSale());
        QVERIFY(!printer.fastyaz->isActive());
        // Opening a database can create an empty file under the missing name. The receipt must not
        // do that, since an empty file would look like a print database without its tables.
        QVERIFY2(!QFile::exists(folder().filePath(QStringLiteral("ZELTO.ocx"))), "the print database is not created");
        QCOMPARE(printing::printTemplate(QStringLiteral("fis.fr3"), report::kReceiptQueue),
                 report::PrintOutcome::Failed);
    }

    // A receipt that does not print says what did not print and why; the
    // sale was posted before it and stays so.
    void receiptThatCannotPrintSaysWhy_data()
    {
        // cause selects the fault that the test sets up, reason is a part of the message that the
        // cashier must see for it.
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no printer named fis, no default") << "queue" << report::why::noQueueNorDefault("fis");
        QTest::newRow("no print database") << "database" << "Yazdırma veritabanı bulunamadı";
        QTest::newRow("print server unreachable") << "server" << report::why::serverUnreachable();
    }

    void receiptThatCannotPrintSaysWhy()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        // The unreachable server cannot be arranged from inside the test, because its address
        // comes from the environment. The row runs only when CUPS_SERVER already names the closed
        // port.
        if (cause == "server" && qEnvironmentVariable("CUPS_SERVER") != kUnreachablePrintServer)
            QSKIP("run with CUPS_SERVER at a closed port by tst_receiptprint_noserver");
        if (cause == "queue") {
            // This printer knows the label queue alone, so the receipt finds neither fis nor a
            // default to fall back on.
            auto labelsOnly = std::make_unique<testsupport::PaperPrinter>();
            labelsOnly->queues = {report::kLabelQueue};
            report::installPrinter(std::move(labelsOnly));
        }
        if (cause == "database")
            QVERIFY(QFile::remove(folder().filePath(QStringLiteral("ZELTO.ocx"))));
        checkout::ReceiptPrinter printer;
        QSignalSpy failed(&printer, &checkout::ReceiptPrinter::failed);
        QSignalSpy finished(&printer, &checkout::ReceiptPrinter::finished);
        printer.printReceipt(walkInSale());
        // Waits with the event loop running, since a receipt may print only after the timer. It
        // also passes when finished came at once, as a missing database stops the receipt before
        // the timer starts.
        QTRY_COMPARE(finished.count(), 1);
        // The system printer goes back before the remaining checks, because a failing check
        // returns at once and would leave the replacement to the tests after it.
        report::installPrinter(std::make_unique<report::ui::SystemPrinter>());
        QCOMPARE(failed.count(), 1);
        const QString message = failed.first().first().toString();
        // The message has three parts: what did not print, the reason, and that the sale is saved.
        // The last one keeps the cashier from entering the sale again.
        QVERIFY2(message.startsWith(QStringLiteral("Fiş yazdırılamadı: ")) && message.contains(reason)
                     && message.endsWith(QStringLiteral("Satış kaydedildi.")),
                 qPrintable(message));
    }

    void labelCodes_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        // The code is 27, the product as 01234, the weight in grams as 01250 and a check digit.
        // For 270123401250 the digits at odd places add up to 14 and those at even places to 13,
        // so 14 + 3 × 13 = 53 and the digit that reaches 60 is 7.
        QTest::newRow("weighed product") << "1234" << "1,25" << "2701234012507" << "";
        QTest::newRow("no weight to print") << "1234" << "" << "" << "Ağırlık okunamadı: etiket yazdırılmadı.";
        QTest::newRow("more than a till scale weighs") << "1234" << "60" << ""
                                                       << "Ağırlık 60 kg'dan az olmalıdır: etiket yazdırılmadı.";
        // The limit itself is refused and one gram less is accepted: 59,999 kg gives the five
        // digits 59999.
        QTest::newRow("just under 60 kg") << "1234" << "59,999" << "2701234599992" << "";
        QTest::newRow("own 13-digit code") << "8690504000013" << "1" << "8690504000013" << "";
        QTest::newRow("ordinary product") << "12345" << "1" << ""
                                          << checkout::kWeighedLabelsOnly
                                                 + "\nBarkod kontrol digiti için barkod 12 haneli olmalıdır";
        // The barcode 00 stands for a screen on which no product has been chosen yet, so the
        // message asks for one instead of complaining about the code.
        QTest::newRow("no line yet") << "00" << "" << "" << "Önce bir ürün seçin!";
    }

    void labelCodes()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, quantity);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QString shown;
        // A refused label gives no code and puts its reason into shown. value_or turns the missing
        // code into an empty text, so each row can check code and message together: one of the two
        // is empty.
        const auto made = checkout::labelBarcode(checkout::LabelLine{barcode, {}, quantity, {}, {}}, &shown);
        QCOMPARE(made.value_or(QString()), code);
        QCOMPARE(shown, message);
    }

    void labelRowCarriesTheBestBeforeDate()
    {
        QSqlDatabase main = connection::Db();
        // The product row carries 10 in numara, the days that the label adds to its date: 8 March
        // 2024 becomes 18 March in birim.
        QVERIFY(db::appendRow(main, QStringLiteral("urunler"),
                              {{QStringLiteral("barkod"), QStringLiteral("1234")}, {QStringLiteral("urun"), QStringLiteral("KAŞAR")},
                               {QStringLiteral("numara"), QStringLiteral("10")}}));
        printing::PrintDatabase print;
        QString error;
        const checkout::LabelLine label{QStringLiteral("1234"), QStringLiteral("KAŞAR PEYNİRİ"), QStringLiteral("1,25"),
                                        QStringLiteral("240,00"), QStringLiteral("Tam yağlı")};
        const printing::LabelJob job =
            checkout::labelJob(main, label, QStringLiteral("2701234012507"), kFooter, QDate(2024, 3, 8));
        QCOMPARE(job.templateName, QStringLiteral("barkod.fr3"));
        QCOMPARE(job.queue, QStringLiteral("barkod"));
        QVERIFY2(printing::writeLabelJob(print.database(), job, &error), qPrintable(error));
        const auto rows = rowsOf(print.database(), QStringLiteral("zgecicifisbas"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]["barkod"].toString(), QStringLiteral("2701234012507"));
        QCOMPARE(rows[0]["birim"].toString(), QStringLiteral("18.03.2024"));
        // The label reuses the columns of the receipt lines for other values: kdv holds the price
        // of the weighed piece, 1,25 × 240,00 = 300, toplam the price per kilo and kdvharic the
        // note. The label template relies on this layout.
        QCOMPARE(rows[0]["kdv"].toString(), QStringLiteral("300"));
        QCOMPARE(rows[0]["toplam"].toString(), QStringLiteral("240,00"));
        QCOMPARE(rows[0]["kdvharic"].toString(), QStringLiteral("Tam yağlı"));
        QCOMPARE(rowsOf(print.database(), QStringLiteral("zgecicifisbilgileri")).value(0)["fisalti9"].toString(), kFooter);
    }

    // Prints a label while a sale is open and checks that the sale is still whole afterwards. It
    // runs without a print server too; only the last check needs one.
    void labelFromTheSalesScreenKeepsTheSale()
    {
        auto *labelButton = child<CandyButton>(QStringLiteral("lkontor"));
        auto *printer = screen().findChild<checkout::LabelPrinter *>();
        QVERIFY(labelButton && printer);
        sale().insertLineAtTop(line(QStringLiteral("1234"), QStringLiteral("KAŞAR PEYNİRİ"), 1.25, 24000, QStringLiteral("8")));
        sale().RecalculateTotals();
        child<QLineEdit>(QStringLiteral("urunbarkodu"))->setText(QStringLiteral("1234"));
        child<QLineEdit>(QStringLiteral("urunagiirligi"))->setText(QStringLiteral("1,25"));
        QSignalSpy finished(printer, &checkout::LabelPrinter::finished);
        const QStringList before = printedjobs::available() ? printedjobs::all() : QStringList();

        labelButton->click();
        // The click puts the finished code into the barcode field. It is the code of the first row
        // in labelCodes_data, for the same product and weight.
        QCOMPARE(child<QLineEdit>(QStringLiteral("urunbarkodu"))->text(), QStringLiteral("2701234012507"));
        // The label waits in the queue when the click returns and prints later, so this has to be
        // checked before the event loop runs again.
        QCOMPARE(printing::labelQueue().waiting(), 1);
        QVERIFY(finished.wait(5000));
        QCOMPARE(sale().lineCount(), 1);
        QCOMPARE(sale().totals().net.kurus(), 30000);
        if (printedjobs::available())
            QVERIFY(!printedjobs::waitForNew(QStringLiteral("barkod"), before).isEmpty());
    }
};

// The tests open widgets, so they need the full application object that QTEST_MAIN creates. The
// moc file is included below because the class with Q_OBJECT is defined in a source file.
QTEST_MAIN(tst_receiptprint)
#include "tst_receiptprint.moc"
