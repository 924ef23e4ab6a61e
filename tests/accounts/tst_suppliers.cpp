/*
 * Follows a supplier's account from registration through ledger entries and recomputed balances to
 * deletion and the printed debt list. Two tables carry the state: toptanci holds the details with
 * a cached balance and its two sums, toptanciislemleri holds the ledger rows behind them. The
 * cases call an operation and then read the tables with plain SQL, because the two must agree
 * after a success and stay untouched after a refusal or failure. Most work on the accounts set up
 * by init, while the two-till case opens its own PostgreSQL database. The report cases parse the
 * filled RTF again and compare its plain text.
 */
#include "accounts/purchasesave.h"
#include "accounts/suppliercard.h"
#include "accounts/supplierreport.h"
#include "accounts/suppliers.h"
#include "accountsfixture.h"
#include "books/ledger.h"
#include "platform/report/richtext.h"
#include "support/refusalsaid.h"

#include <QMutex>
#include <QtTest>

using namespace accounts::suppliers;
namespace ledger = books::ledger;
using accountsfixture::addLedgerRow;
using accountsfixture::addSupplierRow;
using accountsfixture::scalar;
using testsupport::rows;

namespace {

// The odd hour, minute and second make it visible which stored values take the time: an opening
// row drops it, a card entry keeps it, and the document number uses hour and minute.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 37, 5));

// Returns the balance, the sum bought and the sum paid, in that order. The last column is spelled
// with ö here but odemelerin in the ledger table, so the two names are not interchangeable. It
// reads the default connection, not one opened by a test.
QList<QVariantList> cacheOf(int no)
{
    return rows(QStringLiteral("SELECT borcun, aldiklarin, ödemelerin FROM toptanci WHERE no = ?"), {no});
}

}  // namespace

// QObject has to be the first base, as moc requires. The fixture is a private base that supplies
// the set-up and tear-down.
class tst_suppliers : public QObject, private accountsfixture::AccountsFolder {
    Q_OBJECT

private slots:
    // QtTest calls this before each test function and again for each data row. The cases count
    // whole tables and expect certain row numbers, so they depend on starting without rows from an
    // earlier case.
    void init()
    {
        QVERIFY(setUpAccounts());
        // Purchase invoices change prices and stock: the products permission.
        testsupport::signInUser({8}, signin::Role::Staff, QStringLiteral("AYŞE"));
    }
    void cleanup() { tearDownAccounts(); }

    void addingASupplier_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("storedContact");
        QTest::addColumn<double>("storedDebt");
        // An empty contact is stored as a single space, and an empty debt counts as 0 instead of
        // being refused.
        QTest::newRow("empty boxes") << "" << "" << " " << 0.0;
        QTest::newRow("decimal comma") << "AHMET" << "12,5" << "AHMET" << 12.5;
        QTest::newRow("grouped") << "AHMET" << "1.250,75" << "AHMET" << 1250.75;
    }

    void addingASupplier()
    {
        QFETCH(QString, contact);
        QFETCH(QString, debt);
        QSqlDatabase database = connection::Db();
        // The braces fill the details by position: name, contact, phone, three left empty, and the
        // site last. The debt is passed separately as typed text because addSupplier parses it.
        const core::Result added = addSupplier(
            database, {QStringLiteral("ACME"), contact, QStringLiteral("0212"), {}, {}, {}, QStringLiteral("www.")},
            debt, kNow);
        QVERIFY2(added.ok(), qPrintable(added.message()));
        QCOMPARE(added.message(), kSupplierAdded);
        QFETCH(QString, storedContact);
        QFETCH(double, storedDebt);
        // The opening debt goes into the cached balance while both sums stay 0, so at this point
        // the balance is not yet bought minus paid.
        QCOMPARE(rows("SELECT firma, yetkili, tel1, site, borcun, aldiklarin, ödemelerin FROM toptanci WHERE no = ?",
                      {added.key()}),
                 (QList<QVariantList>{{"ACME", storedContact, "0212", "www.", storedDebt, 0.0, 0.0}}));
        // Registration also writes one ledger row, dated to the day at midnight. The debt sits in
        // its borcun column, not among the purchases, and the supplier number is stored as text.
        QCOMPARE(rows("SELECT tarih, firmano, firmadi, islem, borcun, aldiklarin, odemelerin, faturano"
                      " FROM toptanciislemleri"),
                 (QList<QVariantList>{{"2024-03-15 00:00:00", QString::number(added.key()), "ACME", kind::Registered,
                                       storedDebt, 0.0, 0.0, ""}}));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("message");
        QTest::newRow("no name") << "" << "5" << kNameMissing;
        QTest::newRow("blank name") << "   " << "5" << kNameMissing;
        QTest::newRow("letters") << "ACME" << "on iki" << kOpeningDebtNotNumber;
        // A dot is accepted as a thousands separator, as in 1.250,75, but not as a decimal point.
        // Refusing 12.5 keeps it from being read as 125.
        QTest::newRow("a dot") << "ACME" << "12.5" << kOpeningDebtNotNumber;
    }

    void refusalsWriteNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, debt);
        QSqlDatabase database = connection::Db();
        const core::Result refused = addSupplier(database, {name, {}, {}, {}, {}, {}, {}}, debt, kNow);
        QVERIFY(refused.wasRefused());
        QTEST_SAID(refused.message(), "message");
        QCOMPARE(refused.title(), kEntryTitle);
        // Adding a supplier writes to both tables, so the two counts are summed: a refusal must
        // leave neither a supplier nor an opening row.
        QCOMPARE(scalar("SELECT COUNT(*) FROM toptanci").toInt() + scalar("SELECT COUNT(*) FROM toptanciislemleri").toInt(),
                 0);
    }

    // The opening debt is in the balance only once the list has carried the
    // opening row over; a row with more text than the kind stays.
    void openingRowsAreCarriedOver()
    {
        QSqlDatabase database = connection::Db();
        const core::Result added = addSupplier(database, {QStringLiteral("ACME"), {}, {}, {}, {}, {}, {}}, "300", kNow);
        QVERIFY(added.ok());
        // The ledger balance is 0 despite the debt of 300, because the sums leave out the borcun
        // column where the opening row keeps it.
        QCOMPARE(ledger::sums(database, ledger::suppliers(), QString::number(added.key()))->balance(), Money());
        QVERIFY(addLedgerRow(added.key(), kind::Registered + QStringLiteral(" ESKİ"), 0, 0, 50));

        QCOMPARE(carryOverOpeningRows(database), std::optional<int>(1));
        // Carrying over renames the kind and moves 300 from borcun to aldiklarin. The kind must
        // match as a whole, so the row with the extra word keeps both its text and its 50.
        QCOMPARE(rows("SELECT islem, aldiklarin, odemelerin, borcun FROM toptanciislemleri ORDER BY no"),
                 (QList<QVariantList>{{kind::CarriedOver, 300.0, 0.0, 0.0},
                                      {kind::Registered + QStringLiteral(" ESKİ"), 0.0, 0.0, 50.0}}));
        // Only the 300 now counted as bought enters the sums; the 50 still in borcun does not.
        QCOMPARE(ledger::recomputeCache(database, ledger::suppliers(), added.key())->balance(), Money::fromKurus(30000));
        QCOMPARE(cacheOf(added.key()), (QList<QVariantList>{{300.0, 300.0, 0.0}}));
        // A second pass finds nothing left to convert, so the step can be repeated without
        // counting the debt twice.
        QCOMPARE(carryOverOpeningRows(database), std::optional<int>(0));
    }

    void cardEntries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("method");
        QTest::addColumn<qint64>("kurus");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("expectedKind");
        QTest::addColumn<double>("bought");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QVariant>("reference");
        QTest::addColumn<QList<QVariantList>>("journal");

        // Expected in fisno for entries that are not payments. It is a null of string type, since
        // an untyped QVariant would not compare equal to a string one.
        const QVariant none(QMetaType(QMetaType::QString));
        // An empty document number becomes 0 at the end of the kind text. The 125050 kuruş leave
        // the till, so the journal row shows 0 in, 1250.5 out and a difference of -1250.5.
        QTest::newRow("cash payment, no document")
            << int(EntryKind::Payment) << int(PaymentMethod::Cash) << qint64(125050) << "" << ""
            << "KASA ACME GIDA ÖDEME  0" << 0.0 << 1250.5 << QVariant(kPaymentMark)
            << QList<QVariantList>{{"KASA ACME GIDA Toptancıya ödeme yaptınız", 0.0, 1250.5, -1250.5, "AYŞE"}};
        QTest::newRow("card payment")
            << int(EntryKind::Payment) << int(PaymentMethod::CreditCard) << qint64(10000) << "" << "F12"
            << "POS KASA ACME GIDA ÖDEME  F12" << 0.0 << 100.0 << QVariant(kPaymentMark) << QList<QVariantList>{};
        // Notes and cheques are described without the supplier's name, unlike cash and card
        // payments.
        QTest::newRow("promissory note")
            << int(EntryKind::Payment) << int(PaymentMethod::Note) << qint64(10000) << "" << "S1"
            << "SENET ÖDEME  S1" << 0.0 << 100.0 << QVariant(kPaymentMark) << QList<QVariantList>{};
        QTest::newRow("cheque") << int(EntryKind::Payment) << int(PaymentMethod::Cheque) << qint64(10000) << ""
                                << "" << "ÇEK ÖDEME  0" << 0.0 << 100.0 << QVariant(kPaymentMark)
                                << QList<QVariantList>{};
        // For purchases and returns the kind text is the description, a hyphen and the document
        // number. The 0 for the method is just a filler.
        QTest::newRow("credit purchase") << int(EntryKind::CreditPurchase) << 0 << qint64(20000)
                                         << kind::CreditPurchase << "" << "Ürün alındı-0" << 200.0 << 0.0 << none
                                         << QList<QVariantList>{};
        // Returned goods are booked in the same column as payments, since both lower what is owed,
        // but they carry no payment mark.
        QTest::newRow("return") << int(EntryKind::Return) << 0 << qint64(5000) << kind::GoodsReturned << "İ7"
                                << "iade ürün verildi-İ7" << 0.0 << 50.0 << none << QList<QVariantList>{};
    }

    // Each entry is one ledger row stored with the cache recomputed from the
    // whole ledger; only a cash payment reaches the cash journal.
    void cardEntries()
    {
        QFETCH(int, kind);
        QFETCH(int, method);
        QFETCH(qint64, kurus);
        QFETCH(QString, description);
        QFETCH(QString, document);
        QSqlDatabase database = connection::Db();
        // The cache starts at 999 while the ledger says 1000. The wrong start tells a recomputed
        // cache from an adjusted one: after the cash payment it must be 1000 - 1250.5 = -250.5,
        // not -251.5.
        const int no = addSupplierRow(QStringLiteral("ACME GIDA"), 999, 999, 0);
        QVERIFY(addLedgerRow(no, kind::CarriedOver, 1000, 0));

        // The entry date differs from the day of kNow so that the two can be told apart in the
        // stored row.
        CardEntry entry{EntryKind(kind), PaymentMethod(method), Money::fromKurus(kurus), description, document,
                        QDate(2024, 3, 1)};
        ledger::Sums sums;
        const core::Result posted =
            postCardEntry(database, no, QStringLiteral("ACME GIDA"), entry, QStringLiteral("AYŞE"), kNow, &sums);
        QVERIFY2(posted.ok(), qPrintable(posted.message()));

        QFETCH(QString, expectedKind);
        QFETCH(double, bought);
        QFETCH(double, paid);
        QFETCH(QVariant, reference);
        // The row number condition skips the carried-over row added first. The stored moment joins
        // the entry's own date with the time of kNow, whereas the document number is made of the
        // date, hour and minute of kNow.
        QCOMPARE(rows("SELECT tarih, firmano, firmadi, islem, aldiklarin, odemelerin, borcun, faturano, fisno"
                      " FROM toptanciislemleri WHERE no > 1"),
                 (QList<QVariantList>{{"2024-03-01 14:37:05", QString::number(no), "ACME GIDA", expectedKind, bought,
                                       paid, 0.0, "15.03.20241437", reference}}));
        QCOMPARE(cacheOf(no), (QList<QVariantList>{{1000 + bought - paid, 1000 + bought, paid}}));
        QCOMPARE(sums.balance().toDouble(), 1000 + bought - paid);
        QFETCH(QList<QVariantList>, journal);
        QCOMPARE(rows("SELECT islem, gelen, cıkan, farkbakiye, satisiyapan FROM kasadefteri"), journal);
        // The tables kasa and pos stay empty for every method, card payments included.
        QCOMPARE(scalar("SELECT COUNT(*) FROM kasa").toInt() + scalar("SELECT COUNT(*) FROM pos").toInt(), 0);
    }

    void longTextsAreCut()
    {
        // "KASA " has 5 characters, the name 37 and " ÖDEME  " 8, which makes exactly 50. The cut
        // therefore falls right before the document number, and BELGE disappears completely.
        const QString name(37, QLatin1Char('N'));
        CardEntry payment{EntryKind::Payment, PaymentMethod::Cash, Money::fromKurus(100), {}, QStringLiteral("BELGE"), {}};
        QCOMPARE(entryKindText(payment, name), QStringLiteral("KASA ") + name + QStringLiteral(" ÖDEME  "));
        CardEntry returned{EntryKind::Return, {}, Money::fromKurus(100), QString(300, QLatin1Char('R')), {}, {}};
        // A return may keep 250 characters of its text, while the purchase below and the payment
        // above stop at 50.
        QCOMPARE(entryKindText(returned, name).size(), 250);
        CardEntry bought{EntryKind::CreditPurchase, {}, Money::fromKurus(100), QString(300, QLatin1Char('A')), {}, {}};
        QCOMPARE(entryKindText(bought, name).size(), 50);
    }

    // Two suppliers of one name keep their own ledgers and caches.
    void theCacheIsFoundByNumber()
    {
        QSqlDatabase database = connection::Db();
        const int first = addSupplierRow(QStringLiteral("AYNI"), 10, 10, 0);
        const int second = addSupplierRow(QStringLiteral("AYNI"), 0, 0, 0);
        QVERIFY(addLedgerRow(first, kind::CarriedOver, 10, 0));
        CardEntry entry{EntryKind::CreditPurchase, {}, Money::fromKurus(7000), kind::CreditPurchase, {}, {}};
        // A lookup by name would match both rows. The first supplier must keep its 10 while the
        // second goes from 0 to 70.
        QVERIFY(postCardEntry(database, second, QStringLiteral("AYNI"), entry, {}, kNow).ok());
        QCOMPARE(cacheOf(first), (QList<QVariantList>{{10.0, 10.0, 0.0}}));
        QCOMPARE(cacheOf(second), (QList<QVariantList>{{70.0, 70.0, 0.0}}));
    }

    // Two tills on the server: one pays the supplier from the card while the
    // other saves purchase invoices for it. After every run the stored
    // balance and sums are the ledger's.
    void twoTillsPayAndBuy()
    {
        constexpr int kRuns = 3;
        constexpr int kEach = 15;
        testsupport::EngineDatabase server(QStringLiteral("postgres"), QStringLiteral("tst_suppliers_tills"));
        DALVEX_REQUIRE_SERVICE(server.isOpen(), server.error());
        QSqlDatabase database = server.database();
        // The supplier starts with no debt and no ledger rows and is kept through all runs, so the
        // expected balance grows from run to run.
        const int no = addSupplierRow(QStringLiteral("ACME"), 0, 0, 0, database);
        namespace purchases = accounts::purchases;
        // The parse result is dereferenced unchecked, so the helper is meant for literals that are
        // valid figures.
        const auto figure = [](const char *text) { return *purchases::Figure::parse(QString::fromLatin1(text)); };
        for (int run = 0; run < kRuns; ++run) {
            QStringList failures;
            QMutex mutex;
            // Hands out a further connection to the same server database, so that the tills
            // compete in the database and not over one shared connection.
            const auto open = [&server] { return server.openAnother(); };
            QVERIFY(testsupport::onTills(2, open, [&](int till, QSqlDatabase &db) {
                for (int i = 0; i < kEach; ++i) {
                    core::Result result = core::Result::done();
                    if (till == 0) {
                        const CardEntry payment{EntryKind::Payment, PaymentMethod::Cash, Money::fromKurus(1000), {},
                                                {}, kNow.date()};
                        result = postCardEntry(db, no, QStringLiteral("ACME"), payment, QStringLiteral("AYŞE"), kNow);
                    } else {
                        purchases::Invoice invoice;
                        invoice.supplierCode = QString::number(no);
                        invoice.supplierName = QStringLiteral("ACME");
                        // Run and loop counter together give each invoice a number of its own, for
                        // instance F-2-14 for the last one.
                        invoice.number = QStringLiteral("F-%1-%2").arg(run).arg(i);
                        invoice.date = kNow.date();
                        // Each invoice is for 100 with 30 paid at once, so it raises the debt by
                        // 70; each payment by the other till lowers it by 10.
                        invoice.paidNow = figure("30");
                        invoice.lines = {{QStringLiteral("YOK"), QStringLiteral("YOK"), QString(), figure("1"),
                                          figure("1"), figure("100"), figure("100")}};
                        result = purchases::saveInvoice(db, invoice, QStringLiteral("AYŞE"), kNow);
                    }
                    if (!result.ok()) {
                        // Both tills append to the same list, hence the lock. Failures are
                        // collected and checked after the tills have finished, so one message can
                        // report them all.
                        const QMutexLocker lock(&mutex);
                        failures << result.message();
                    }
                }
            }));
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
            const std::optional<ledger::Sums> sums = ledger::sums(database, ledger::suppliers(), QString::number(no));
            QVERIFY(sums);
            QCOMPARE(rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci", {}, database),
                     (QList<QVariantList>{
                         {sums->balance().toDouble(), sums->debits.toDouble(), sums->credits.toDouble()}}));
            // Agreement between cache and ledger would not reveal a lost row, so the amount is
            // checked as well. One run adds 15 × (100 - 30 - 10) = 900, which gives 900, 1800 and
            // 2700 after the three runs.
            QCOMPARE(sums->balance(), Money::fromKurus((run + 1) * kEach * (10000 - 3000 - 1000)));
        }
    }

    // A failing write leaves the ledger, the journal and the cache as they were.
    void aFailedEntryWritesNothing()
    {
        QSqlDatabase database = connection::Db();
        const int no = addSupplierRow(QStringLiteral("ACME"), 5, 5, 0);
        // Without its table the journal write must fail. The entry has to be a cash payment, as
        // the other kinds do not touch the journal and would succeed.
        QVERIFY(accountsfixture::run("DROP TABLE kasadefteri"));
        CardEntry entry{EntryKind::Payment, PaymentMethod::Cash, Money::fromKurus(100), {}, {}, {}};
        const core::Result failed = postCardEntry(database, no, QStringLiteral("ACME"), entry, {}, kNow);
        // A failure is reported apart from a refusal: the input was valid but the write broke. The
        // message may go on after kNotStored, so its beginning is compared.
        QVERIFY(failed.hasFailed());
        QVERIFY(failed.message().startsWith(kNotStored));
        QCOMPARE(scalar("SELECT COUNT(*) FROM toptanciislemleri").toInt(), 0);
        QCOMPARE(cacheOf(no), (QList<QVariantList>{{5.0, 5.0, 0.0}}));
    }

    void deletingNeedsAZeroCache_data()
    {
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("owed") << 0.5 << false;
        QTest::newRow("in credit") << -0.5 << false;
        QTest::newRow("settled") << 0.0 << true;
    }

    void deletingNeedsAZeroCache()
    {
        QFETCH(double, balance);
        QFETCH(bool, deleted);
        QSqlDatabase database = connection::Db();
        const int no = addSupplierRow(QStringLiteral("ACME"), balance);
        // The ledger does not sum to 0: the cache alone decides.
        QVERIFY(addLedgerRow(no, kind::CarriedOver, 40, 0));
        // mayDelete and deleteSupplier must give the same answer. A supplier in credit is kept
        // just like one who is owed, so the rule is a balance of exactly 0, not merely no debt.
        QCOMPARE(mayDelete(*findSupplier(database, no)), deleted);
        const core::Result outcome = deleteSupplier(database, no);
        QCOMPARE(outcome.ok(), deleted);
        QCOMPARE(outcome.message(), deleted ? kDeleted : kHasBalance);
        QCOMPARE(findSupplier(database, no).has_value(), !deleted);
        // The ledger row outlives the supplier: it is there after a refused deletion and also
        // after a successful one.
        QCOMPARE(scalar("SELECT COUNT(*) FROM toptanciislemleri").toInt(), 1);
    }

    void updatingDetailsKeepsTheLedgerNames()
    {
        QSqlDatabase database = connection::Db();
        const int no = addSupplierRow(QStringLiteral("ESKİ AD"));
        QVERIFY(addLedgerRow(no, kind::CarriedOver, 1, 0));
        const core::Result stored = updateDetails(database, no,
                                             {QStringLiteral("YENİ AD"), QStringLiteral("Y"), QStringLiteral("T"),
                                              QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("VD"),
                                              QStringLiteral("VN")});
        QVERIFY(stored.ok());
        // The values land by position, so the fourth goes to fax, the fifth to adres, the sixth to
        // mail and the seventh to site. Reordering the fields of the details would silently swap
        // columns.
        QCOMPARE(rows("SELECT firma, yetkili, tel1, fax, adres, mail, site FROM toptanci"),
                 (QList<QVariantList>{{"YENİ AD", "Y", "T", "C", "A", "VD", "VN"}}));
        // X is the name the fixture wrote into the ledger row. Renaming the supplier must not
        // rewrite it, so past rows keep the name they were booked under.
        QCOMPARE(scalar("SELECT firmadi FROM toptanciislemleri").toString(), QStringLiteral("X"));
        // Deleted meanwhile on another till: nothing to store, and it says so.
        QCOMPARE(updateDetails(database, no + 1, {QStringLiteral("YOK")}).message(), kSupplierGone);
    }

    // ---------------------------------------------------------------- report

    // Every supplier fills one block; what a name holds prints as typed,
    // even RTF and the report's own placeholders.
    void theReportPrintsValuesLiterally()
    {
        // The inner braces mark the block repeated for each supplier, and the total stands outside
        // it. The template holds bare placeholders; the labels in front of the values come from
        // fillReport.
        const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 X;}}LISTE\\par "
                                           "{::no::\\par ::firma::\\par ::telefon::\\par ::borcu::}\\par "
                                           "TOPLAM ::toplam::\\par }");
        Supplier rich;
        rich.no = 7;
        rich.firma = QStringLiteral("{\\b x}");
        // Replacing the total after the suppliers are filled in would also change this phone
        // number, so placeholders inside values must survive.
        rich.tel1 = QStringLiteral("::toplam:: ::no::");
        rich.borcun = Money::fromKurus(123450);
        Supplier turkish;
        turkish.no = 8;
        turkish.firma = QStringLiteral("ŞÜKRÜ & OĞUL");
        turkish.borcun = Money::fromKurus(-50);
        const QString filled = fillReport(rtf, {rich, turkish});

        QString error;
        const std::optional<report::richtext::Document> document = report::richtext::parse(filled, &error);
        QVERIFY2(document, qPrintable(error));
        const QString tab = QStringLiteral("\t");
        const QString tabs = tab.repeated(10);
        // Each block ends in two paragraph breaks after the debt, which leaves one blank line
        // between suppliers. After the last block the template's own break adds a second blank
        // line. The total is 1.234,50 - 0,50 = 1.234,00.
        QCOMPARE(document->plainText(),
                 QStringList({"LISTE", "Firma no: " + tab + "7", "Firma adı: " + tab + "{\\b x}",
                              "Telefon: " + tab + "::toplam:: ::no::", tabs + "1.234,50", "",
                              "Firma no: " + tab + "8", "Firma adı: " + tab + "ŞÜKRÜ & OĞUL", "Telefon: " + tab,
                              tabs + "-0,50", "", "", "TOPLAM 1.234,00"})
                     .join('\n'));
        // No run of the document is bold: the braces of the name stayed text.
        for (const report::richtext::Paragraph &paragraph : document->paragraphs) {
            for (const report::richtext::Run &run : paragraph.runs)
                QVERIFY(!run.bold);
        }
    }

    void aReportWithoutSuppliersHidesItsBlock()
    {
        // With no supplier the whole group vanishes, labels included, and the total line follows A
        // directly with 0,00.
        const QString rtf = QStringLiteral("{\\rtf1 A\\par {::no::\\par ::firma::\\par ::telefon::\\par ::borcu::}"
                                           "TOPLAM ::toplam::}");
        QString error;
        const auto document = report::richtext::parse(fillReport(rtf, {}), &error);
        QVERIFY2(document, qPrintable(error));
        QCOMPARE(document->plainText(), QStringLiteral("A\nTOPLAM 0,00"));
    }

    void theReportCanListOnlyWhatIsOwed()
    {
        QSqlDatabase database = connection::Db();
        addSupplierRow(QStringLiteral("BORÇLU"), 10);
        addSupplierRow(QStringLiteral("ALACAKLI"), -10);
        addSupplierRow(QStringLiteral("SIFIR"), 0);
        const auto names = [&](bool onlyOwed) {
            QStringList listed;
            const std::optional<QList<Supplier>> suppliers = reportSuppliers(database, onlyOwed);
            for (const Supplier &supplier : *suppliers)
                listed << supplier.firma;
            return listed;
        };
        QCOMPARE(names(false), QStringList({"BORÇLU", "ALACAKLI", "SIFIR"}));
        // Only a balance above 0 is owed: the supplier at -10 and the one at 0 both drop out of
        // the shorter list.
        QCOMPARE(names(true), QStringList({"BORÇLU"}));
    }

    // The shipped template reads as a document with its block and total.
    void theShippedTemplateIsADocument()
    {
        // The template is read from the Qt resources built into the program, so the case breaks if
        // the file is not compiled in.
        QFile shipped(QStringLiteral(":/templates/toptanci.rtf"));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(shipped.readAll());
        // fillReport works on the raw text, so each placeholder must appear there unbroken.
        // Formatting codes that an editor puts inside one would split it.
        for (const char *placeholder : {"::no::", "::firma::", "::telefon::", "::borcu::", "::toplam::"})
            QVERIFY2(text.contains(QLatin1String(placeholder)), placeholder);
        Supplier one;
        one.no = 1;
        one.firma = QStringLiteral("ACME");
        one.borcun = Money::fromKurus(1000);
        QString error;
        const auto document = report::richtext::parse(fillReport(text, {one}), &error);
        QVERIFY2(document, qPrintable(error));
        QVERIFY(document->plainText().startsWith(QStringLiteral("TEDARİKÇİ BORÇ LİSTESİ")));
        QVERIFY(document->plainText().contains(QStringLiteral("Firma adı: \tACME")));
        QVERIFY(document->plainText().contains(QStringLiteral("TOPLAM BORÇ:")));
        // No pair of colons may be left, which catches any placeholder that was not replaced.
        QVERIFY(!document->plainText().contains(QStringLiteral("::")));
        // A list of one supplier has to fit on a single page; a stray page break in the template
        // would show up here.
        QCOMPARE(report::richtext::layOut(*document).pages.size(), 1);
    }
};

QTEST_MAIN(tst_suppliers)
#include "tst_suppliers.moc"
