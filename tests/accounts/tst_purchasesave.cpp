/*
 * Saves purchase invoices into a scratch accounts database and compares what lands in the
 * supplier, ledger, stock, line, journal and money tables. Fixture holds the shop: addShop()
 * writes the supplier and products, enterLines() types the invoice into an InvoiceEntry, header()
 * describes it, and save() runs checkInvoice and then saveInvoice. The order matters, because the
 * entry looks its products up in the database. The data-driven tests carry their expected rows in
 * SaveCase and RoundingCase. Two tests repeat the work on PostgreSQL, to show that the same
 * statements book the same figures there.
 */
#include "accounts/purchasereport.h"
#include "accounts/purchasesave.h"
#include "accounts/suppliers.h"
#include "accountsfixture.h"
#include "core/db/schema.h"
#include "products/productrecord.h"

#include <QtTest>

using namespace accounts::purchases;
namespace col = accounts::purchases::column;
using accountsfixture::scalar;
using testsupport::rows;

namespace {

// The clock and the invoice date differ on purpose. The ledger row takes the date of the invoice
// with the time of the clock, 2024-03-10 14:37:05, the invoice lines take the bare invoice date,
// and the journal and money books take the clock as it is.
const QDateTime kNow(QDate(2024, 3, 15), QTime(14, 37, 5));
const QDate kInvoiceDate(2024, 3, 10);
// The same name init() signs in. The journal and money book rows must carry it in satisiyapan,
// non-ASCII letter included.
const QString kUser = QStringLiteral("AYŞE");
// An empty field, whatever type the engine reads it as.
const QVariant kEmpty = QStringLiteral("<NULL>");

// Puts kEmpty in place of each null, so an expected row has to name an empty field outright and a
// null cannot be confused with a 0.0 that was really written.
QList<QVariantList> rowsMarked(const QString &sql)
{
    QList<QVariantList> read = rows(sql);
    for (QVariantList &row : read) {
        for (QVariant &value : row) {
            if (value.isNull())
                value = kEmpty;
        }
    }
    return read;
}

// What a save of the two-line invoice (G = 166,60) leaves behind.
struct SaveCase {
    Mode mode = Mode::Purchase;
    Payment payment = Payment::Cash;
    QString paid;
    QString message;
    QVariantList cache;    // borcun, aldiklarin, ödemelerin
    // The ledger puts borcun last while the cache above puts it first, so figures cannot be copied
    // from one list to the other in place.
    QVariantList ledger;   // islem, aldiklarin, odemelerin, borcun
    QVariantList stock;    // stok of 111 and 222, STOK2 follows
    QList<QVariantList> lines;  // fiyat, toplam, alisfiyati, gelenstok per line
    // The gelen column is left out because it is 0 in every case; savingInEachMode() inserts it
    // before comparing.
    QVariantList journal;  // islem, cıkan, farkbakiye
    QString book;          // the money book with a row, empty for none
    // The amount as it stands in cıkan. The same row must hold its negative in farkbakiye.
    double bookOut = 0;
};

// An invoice of lines 5 × 2,0056 and the like, whose four-decimal totals
// each round to the kuruş: what its lines, its ledger row and the supplier
// book.
struct RoundingCase {
    Mode mode = Mode::Purchase;
    PriceBasis basis = PriceBasis::IncludesVat;
    QList<QStringList> lines;  // code, quantity, price
    QVariantList booked;       // toplam of each line
    double total = 0;          // the ledger row's aldiklarin
};

// The invoice: 10 × ELMA at 10,0000 (+18 %) and 5 × ARMUT at 10,0000 less
// 10 % (+8 %), on a supplier that was owed 50,00.
class Fixture {
public:
    // The lookup captures its own copy of the database handle, which refers to the same
    // connection, so it depends neither on m_database nor on the order in which the members are
    // built.
    explicit Fixture(QSqlDatabase database)
        : m_database(database),
          entry([database](const QString &code) { return products::findByBarcode(database, code); })
    {
    }

    // Must run before enterLines(), whose barcodes are looked up in these product rows. The
    // supplier starts with borcun 50 and aldiklarin 50, and the stocks start at 10 and 4; every
    // expected balance and stock in the tests counts from there.
    bool addShop()
    {
        supplier = accountsfixture::addSupplierRow(QStringLiteral("ACME GIDA"), 50, 50, 0, m_database);
        return supplier > 0
               && accountsfixture::addProduct({"111", "ELMA", 11.8, 18, 15, 10}, m_database)
               && accountsfixture::addProduct({"222", "ARMUT", 10.8, 8, 12, 4, "MEYVE"}, m_database);
    }

    // Clears the grid first, so a test can type the same invoice again after a save. By then the
    // products hold the prices and costs that save gave them. The sale prices 16 and 12,5 differ
    // from the stored 15 and 12, which makes their update visible.
    void enterLines()
    {
        entry.grid().clear();
        entry.appendProduct("111");
        entry.appendProduct("222");
        LineGrid &grid = entry.grid();
        grid.setCell(0, col::Quantity, "10");
        grid.setCell(0, col::SalePrice, "16");
        grid.setCell(1, col::Quantity, "5");
        grid.setCell(1, col::Discount, "10");
        grid.setCell(1, col::SalePrice, "12,5");
        entry.recalculate();
    }

    // The supplier code is read from the supplier member at the time of the call, so a header made
    // before addShop() would carry 0. Tests that need another supplier change the returned copy.
    InvoiceHeader header(Mode mode, Payment payment, const QString &paid, const QString &number = "F-1") const
    {
        return {mode, payment, QString::number(supplier), QStringLiteral("ACME GIDA"), number, kInvoiceDate, paid};
    }

    // A check that is not ready comes back as a failed result with the message of the check, and
    // nothing is written. Once the check passes, the result is that of saveInvoice, which is where
    // a used invoice number is refused. Both steps get kNow, so a generated number and the stored
    // times agree.
    core::Result save(const InvoiceHeader &header)
    {
        const Check check = checkInvoice(entry, header, kNow);
        if (!check.ready())
            return core::Result::failed(check.message);
        return saveInvoice(m_database, check.invoice, kUser, kNow);
    }

    // Stays 0 until addShop() has stored the supplier; addShop() takes any value not above 0 as a
    // failure.
    int supplier = 0;

private:
    QSqlDatabase m_database;

public:
    InvoiceEntry entry;
};

// Counts the tables a save adds rows to. The supplier and product rows are updated in place, so
// they are not counted and the tests compare them by value. The two-line invoice with cash paid
// gives 5: one ledger row, two lines, one journal row and one kasa row.
int writtenRows(QSqlDatabase database = connection::Db())
{
    int count = 0;
    for (const char *table : {"toptanciislemleri", "alislar", "kasadefteri", "kasa", "pos", "kredikarti"})
        count += scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table, {}, database).toInt();
    return count;
}

}  // namespace

// QtTest carries these structs through QVariant in addColumn and QFETCH, which needs them declared
// as metatypes. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(SaveCase)
Q_DECLARE_METATYPE(RoundingCase)

class tst_purchasesave : public QObject, private accountsfixture::AccountsFolder {
    Q_OBJECT

private slots:
    // QtTest runs this before each test and each data row, so every case starts from new tables
    // and no invoice number is left over from the case before.
    void init()
    {
        QVERIFY(setUpAccounts());
        testsupport::signInUser({8}, signin::Role::Staff, QStringLiteral("AYŞE"));
    }
    void cleanup() { tearDownAccounts(); }

    void savingInEachMode_data()
    {
        QTest::addColumn<SaveCase>("expected");
        // ELMA is 10 × 11,80 = 118,00. ARMUT costs 10,80 less 10 %, which is 9,72, and 5 × 9,72 =
        // 48,60. Together they make the 166,60 of the ledger.
        const QList<QVariantList> bought{{11.8, 118.0, 11.8, 10.0}, {9.72, 48.6, 9.72, 5.0}};
        // A return turns the sign of toplam and gelenstok, while the unit prices stay positive.
        const QList<QVariantList> returned{{11.8, -118.0, 11.8, -10.0}, {9.72, -48.6, 9.72, -5.0}};
        // A stock setting keeps how far it moved each stock (10 to 10, 4 to 5).
        const QList<QVariantList> set{{kEmpty, kEmpty, kEmpty, 0.0}, {kEmpty, kEmpty, kEmpty, 1.0}};
        const QString cashJournal = QStringLiteral("KASA   ÖDEME ACME GIDA");
        // Credit card and card terminal share this journal text, so the money book that gets the
        // row is what tells the two apart.
        const QString cardJournal = QStringLiteral("POS K.KART   ÖDEME ACME GIDA");
        // The supplier was owed 50,00: 50 + 166,60 makes 216,60 bought, and less the 100 paid
        // leaves 116,60 owed.
        QTest::newRow("purchase paying 100 in cash") << SaveCase{
            Mode::Purchase, Payment::Cash, "100", kPurchaseSaved, {116.6, 216.6, 100.0},
            {"Ürün alındı A.F.F-1", 166.6, 100.0, 0.0}, {20.0, 9.0}, bought, {cashJournal, 100.0, -100.0},
            "kasa", 100};
        // With nothing paid the journal still gets a row of zeros, but no money book does, so book
        // keeps its empty default.
        QTest::newRow("purchase paying nothing now") << SaveCase{
            Mode::Purchase, Payment::Cash, "0", kPurchaseSaved, {216.6, 216.6, 0.0},
            {"Ürün alındı A.F.F-1", 166.6, 0.0, 0.0}, {20.0, 9.0}, bought, {cashJournal, 0.0, 0.0}};
        // Paying the whole 166,60 brings the balance back to the 50,00 owed before, while the
        // bought total still grows to 216,60.
        QTest::newRow("purchase paid by credit card") << SaveCase{
            Mode::Purchase, Payment::CreditCard, "166,6", kPurchaseSaved, {50.0, 216.6, 166.6},
            {"Ürün alındı A.F.F-1", 166.6, 166.6, 0.0}, {20.0, 9.0}, bought, {cardJournal, 166.6, -166.6},
            "kredikarti", 166.6};
        QTest::newRow("purchase paid by card terminal") << SaveCase{
            Mode::Purchase, Payment::Pos, "25,5", kPurchaseSaved, {191.1, 216.6, 25.5},
            {"Ürün alındı A.F.F-1", 166.6, 25.5, 0.0}, {20.0, 9.0}, bought, {cardJournal, 25.5, -25.5}, "pos",
            25.5};
        // What was typed as paid before switching modes pays nobody.
        QTest::newRow("return") << SaveCase{
            Mode::Return, Payment::Cash, "100", kReturnSaved, {-116.6, -116.6, 0.0},
            {"Ürün iade A.Fat.F-1", -166.6, 0.0, 0.0}, {0.0, -1.0}, returned, {cashJournal, 0.0, 0.0}};
        // Quantities become the stock itself, 10 and 5, instead of being added to it. The
        // supplier's figures stay at 50, the ledger row is written with its text and amounts
        // empty, and the 100 typed as paid is ignored.
        QTest::newRow("stock set") << SaveCase{
            Mode::StockSet, Payment::Pos, "100", kReturnSaved, {50.0, 50.0, 0.0},
            {kEmpty, kEmpty, kEmpty, kEmpty}, {10.0, 5.0}, set, {cardJournal, 0.0, 0.0}};
    }

    void savingInEachMode()
    {
        QFETCH(SaveCase, expected);
        Fixture shop(connection::Db());
        QVERIFY(shop.addShop());
        shop.enterLines();
        const core::Result outcome = shop.save(shop.header(expected.mode, expected.payment, expected.paid));
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        QCOMPARE(outcome.message(), expected.message);

        const QString code = QString::number(shop.supplier);
        // value(0) gives an empty list when no row came back, so a missing supplier row fails the
        // comparison instead of reading past the end.
        QCOMPARE(rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci").value(0), expected.cache);
        // Compares the whole result and not just its first row, so a second ledger row would fail
        // as well. In every mode, a stock setting included, there is exactly one, and its fisno
        // stays empty.
        QCOMPARE(rowsMarked("SELECT tarih, firmano, firmadi, faturano, fisno FROM toptanciislemleri"),
                 (QList<QVariantList>{{"2024-03-10 14:37:05", code, "ACME GIDA", "F-1", kEmpty}}));
        QCOMPARE(rowsMarked("SELECT islem, aldiklarin, odemelerin, borcun FROM toptanciislemleri").value(0),
                 expected.ledger);

        // Prices and cost in every mode; the stock as the mode says.
        const double stock111 = expected.stock[0].toDouble();
        const double stock222 = expected.stock[1].toDouble();
        // The typed sale price goes to satis, satis2 and satis3, while satis4 is expected at 99, a
        // figure the invoice does not hold. gelis becomes the unit cost after VAT and discount,
        // 9,72 for ARMUT, and STOK2 must equal stok.
        QCOMPARE(rows("SELECT barkod, satis, satis2, satis3, satis4, gelis, stok, STOK2, tedarikci FROM urunler"
                      " ORDER BY barkod"),
                 (QList<QVariantList>{{"111", 16.0, 16.0, 16.0, 99.0, 11.8, stock111, stock111, "ACME GIDA"},
                                      {"222", 12.5, 12.5, 12.5, 99.0, 9.72, stock222, stock222, "ACME GIDA"}}));

        // adet keeps the quantity as typed, positive even for a return. The direction of the
        // movement shows only in toplam and gelenstok, which are compared next.
        QCOMPARE(rows("SELECT tarih, barkod, urun, adet, grub, toptanciadi, toptancikodu, faturano FROM alislar"
                      " ORDER BY no"),
                 (QList<QVariantList>{{"2024-03-10", "111", "ELMA", 10.0, "GIDA", "ACME GIDA", code, "F-1"},
                                      {"2024-03-10", "222", "ARMUT", 5.0, "MEYVE", "ACME GIDA", code, "F-1"}}));
        QCOMPARE(rowsMarked("SELECT fiyat, toplam, alisfiyati, gelenstok FROM alislar ORDER BY no"), expected.lines);

        QVariantList journal = expected.journal;
        // Puts gelen between islem and cıkan, where the SELECT below reads it. The time in front
        // and the clock and user behind are then joined on to make the full row.
        journal.insert(1, 0.0);
        QCOMPARE(rows("SELECT tarih, islem, gelen, cıkan, farkbakiye, saat, satisiyapan FROM kasadefteri"),
                 (QList<QVariantList>{QVariantList{"2024-03-15 14:37:05"} + journal + QVariantList{"14:37:05", kUser}}));
        // Looks at all three books, so a payment written to the wrong one, or to two at once,
        // fails. An empty expected.book matches none of the names, and then all three must be
        // empty.
        for (const char *book : {"kasa", "pos", "kredikarti"}) {
            const QList<QVariantList> written =
                rows(QStringLiteral("SELECT tarih, islem, gelen, cıkan, farkbakiye, satisiyapan, fisno, aciklama FROM ")
                     + book);
            if (expected.book == QLatin1String(book))
                QCOMPARE(written, (QList<QVariantList>{{"2024-03-15 14:37:05", "Alış", 0.0, expected.bookOut,
                                                        -expected.bookOut, kUser, "F-1", "ACME GIDA"}}));
            else
                QVERIFY2(written.isEmpty(), book);
        }
    }

    // One supplier cannot have two invoices of one number; another can.
    void aUsedNumberIsRefused()
    {
        Fixture shop(connection::Db());
        QVERIFY(shop.addShop());
        shop.enterLines();
        // The number is typed with blanks around it. The lookups below find it as F-1, so it has
        // to be stored trimmed, and the refusal has to trim what it is given too.
        QVERIFY(shop.save(shop.header(Mode::Purchase, Payment::Cash, "10", " F-1 ")).ok());
        QVERIFY(invoiceNumberUsed(connection::Db(), QString::number(shop.supplier), "F-1"));
        QCOMPARE(invoiceNumberRefusal(connection::Db(), QString::number(shop.supplier), " F-1"),
                 std::optional<QString>(kInvoiceNumberUsed));
        // Both snapshots are taken after the first save, so whatever the second one wrote before
        // being refused would show against them.
        const int written = writtenRows();
        const QVariantList cache = rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci").value(0);

        shop.enterLines();
        // The second invoice is a return while the first was a purchase: a number counts as used
        // for the supplier whatever the mode.
        const core::Result again = shop.save(shop.header(Mode::Return, Payment::Cash, "0", "F-1"));
        QVERIFY(again.wasRefused());
        QCOMPARE(again.message(), kInvoiceNumberUsed);
        QCOMPARE(writtenRows(), written);
        QCOMPARE(rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci").value(0), cache);
        // 10 in stock plus the 10 bought. Had the refused return gone through, its 10 would have
        // brought the stock down again.
        QCOMPARE(scalar("SELECT stok FROM urunler WHERE barkod = '111'").toDouble(), 20.0);

        const int other = accountsfixture::addSupplierRow(QStringLiteral("BAŞKA"));
        InvoiceHeader header = shop.header(Mode::Purchase, Payment::Cash, "0", "F-1");
        // Just the supplier changes and the number stays F-1, so this save passes only if the
        // lookup goes by supplier and number together.
        header.supplierCode = QString::number(other);
        header.supplierName = QStringLiteral("BAŞKA");
        QVERIFY(!invoiceNumberUsed(connection::Db(), header.supplierCode, "F-1"));
        QVERIFY(shop.save(header).ok());
    }

    // A write that fails leaves every table as it was and says why.
    void aFailedSaveWritesNothing()
    {
        Fixture shop(connection::Db());
        QVERIFY(shop.addShop());
        shop.enterLines();
        // Without this table the payment row of a credit card purchase cannot be written. The
        // supplier, stock and line writes have nothing wrong with them, so they must be undone
        // along with it.
        QVERIFY(accountsfixture::run("DROP TABLE kredikarti"));
        const core::Result outcome = shop.save(shop.header(Mode::Purchase, Payment::CreditCard, "10"));
        QVERIFY(outcome.hasFailed());
        // Compared by its start, since the reason that follows comes from the database and its
        // wording is not fixed here.
        QVERIFY(outcome.message().startsWith(kNotSaved));
        // The sum also counts the dropped table, whose failed query has to read as 0.
        QCOMPARE(writtenRows(), 0);
        QCOMPARE(rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci").value(0), (QVariantList{50.0, 50.0, 0.0}));
        QCOMPARE(rows("SELECT stok, gelis, satis FROM urunler ORDER BY barkod"),
                 (QList<QVariantList>{{10.0, 11.8, 15.0}, {4.0, 10.8, 12.0}}));
    }

    void checksBeforeSaving()
    {
        Fixture shop(connection::Db());
        QVERIFY(shop.addShop());
        // The entry is still empty here, as enterLines() has not run yet.
        Check check = checkInvoice(shop.entry, shop.header(Mode::Purchase, Payment::Cash, "0"), kNow);
        QCOMPARE(check.result, Check::Result::NoLines);
        QCOMPARE(check.message, kNoLines);

        shop.enterLines();
        // This header has three things out of order at once: no supplier, a blank number and a
        // paid amount that is no number. The missing supplier is the one reported, and the next
        // check shows that the other two do not stop an invoice.
        InvoiceHeader header = shop.header(Mode::Purchase, Payment::Cash, "abc", "  ");
        header.supplierCode = "0";
        header.supplierName = kNoSupplierCaption;
        check = checkInvoice(shop.entry, header, kNow);
        QCOMPARE(check.result, Check::Result::NoSupplier);
        QCOMPARE(check.message, kNoSupplier);

        // An empty line discount becomes 0; a missing number is made; a paid
        // amount that is no number is 0.
        shop.entry.grid().setCell(1, col::Discount, "");
        // Puts the cursor on the first line, so the comparison with {2, Barcode} below shows that
        // a passing check moves it to the row after the two lines.
        shop.entry.grid().setCurrent({0, col::Quantity});
        check = checkInvoice(shop.entry, shop.header(Mode::Purchase, Payment::Cash, "abc", "  "), kNow);
        QVERIFY(check.ready());
        // Made from the clock, 15.03.2024 at 14:37, and not from the invoice date of 10 March. The
        // seconds are left out.
        QCOMPARE(check.invoice.number, QStringLiteral("15.03.20241437"));
        QCOMPARE(check.invoice.paidNow, Figure());
        QCOMPARE(shop.entry.grid().cell(1, col::Discount), QStringLiteral("0"));
        QCOMPARE(shop.entry.grid().current(), (Cell{2, col::Barcode}));
        // With the discount of the second line now 0 the total is 118,00 + 5 × 10,80 = 172,00,
        // instead of the usual 166,60.
        QCOMPARE(check.invoice.total(), Money::fromKurus(17200));
        QCOMPARE(check.invoice.lines.size(), 2);

        // Unlike the discount, these three cells have no default. Each is emptied alone and put
        // back, so the message can come from no other cell.
        for (const int needed : {col::SalePrice, col::Quantity, col::Price}) {
            const QString kept = shop.entry.grid().cell(0, needed);
            shop.entry.grid().setCell(0, needed, "");
            check = checkInvoice(shop.entry, shop.header(Mode::Purchase, Payment::Cash, "0"), kNow);
            QCOMPARE(check.result, Check::Result::EmptyField);
            QCOMPARE(check.message, kEmptyField);
            shop.entry.grid().setCell(0, needed, kept);
        }
        // A figure that does not read is told as the reader tells it.
        const struct {
            int column;
            const char *typed;
            // Only the start of the expected message, because the rest is the reader's own
            // explanation. A discount of 150 or -5 does read as a number but lies out of range, so
            // its message takes another form than the unreadable ones.
            const char *said;
        } unreadable[] = {{col::Price, "12.50", "1. satırdaki ALIŞ okunamadı.\n\"12.50\": ondalık için virgül"},
                          {col::Quantity, "2 kg", "1. satırdaki MİK. okunamadı.\n"},
                          {col::SalePrice, "1,2,3", "1. satırdaki SATIŞ okunamadı.\n"},
                          // Read as typed, never rounded to what the product keeps.
                          {col::Quantity, "1,2345", "1. satırdaki MİK. okunamadı.\n"},
                          {col::SalePrice, "12,505", "1. satırdaki SATIŞ okunamadı.\n"},
                          {col::Discount, "150", "1. satırdaki İSK.: "},
                          {col::Discount, "-5", "1. satırdaki İSK.: "}};
        for (const auto &cell : unreadable) {
            const QString kept = shop.entry.grid().cell(0, cell.column);
            shop.entry.grid().setCell(0, cell.column, cell.typed);
            check = checkInvoice(shop.entry, shop.header(Mode::Purchase, Payment::Cash, "0"), kNow);
            QCOMPARE(check.result, Check::Result::Unreadable);
            QVERIFY2(check.message.startsWith(QString::fromUtf8(cell.said)), qPrintable(check.message));
            // The cursor must land on the cell at fault, so that the user can correct it at once.
            QCOMPARE(shop.entry.grid().current(), (Cell{0, cell.column}));
            shop.entry.grid().setCell(0, cell.column, kept);
        }
    }

    // A figure typed after the last recalculation is saved as it stands.
    void theSavedFiguresAreThoseOfTheCells()
    {
        Fixture shop(connection::Db());
        QVERIFY(shop.addShop());
        shop.enterLines();
        // No recalculate() follows on purpose. The grid's totals still belong to a quantity of 10,
        // and the save must not use them.
        shop.entry.grid().setCell(0, col::Quantity, "1");
        QVERIFY(shop.save(shop.header(Mode::Purchase, Payment::Cash, "0")).ok());
        QCOMPARE(rows("SELECT adet, toplam FROM alislar ORDER BY no").value(0), (QVariantList{1.0, 11.8}));
        // 1 × 11,80 + 48,60 = 60,40; the stale total would have booked 166,60.
        QCOMPARE(scalar("SELECT aldiklarin FROM toptanciislemleri").toDouble(), 60.4);
    }

    // One product on two lines, a new sale price typed on one of them: that
    // price is the product's, and the line that kept the price it showed
    // tells of no price changed elsewhere.
    void aProductOnTwoLinesTakesThePriceTypedOnOne_data()
    {
        QTest::addColumn<int>("typedOn");
        QTest::newRow("the first line") << 0;
        QTest::newRow("the second line") << 1;
    }
    void aProductOnTwoLinesTakesThePriceTypedOnOne()
    {
        QFETCH(int, typedOn);
        Fixture shop(connection::Db());
        QVERIFY(shop.addShop());
        // The same barcode appended twice makes two lines, 0 and 1, both showing the stored sale
        // price until one of them is changed.
        shop.entry.appendProduct("111");
        shop.entry.appendProduct("111");
        for (const int line : {0, 1})
            shop.entry.grid().setCell(line, col::Quantity, "1");
        shop.entry.grid().setCell(typedOn, col::SalePrice, "16");
        const Check check = checkInvoice(shop.entry, shop.header(Mode::Purchase, Payment::Cash, "0"), kNow);
        QVERIFY(check.ready());
        // Starts with a text so that the empty string expected at the end proves that saveInvoice
        // set it, and did not merely leave it alone.
        QString moved = QStringLiteral("not set");
        QSqlDatabase database = connection::Db();
        QVERIFY(saveInvoice(database, check.invoice, kUser, kNow, &moved).ok());
        // Both quantities reach the one product: 10 + 1 + 1 = 12. The 16 must win whichever line
        // holds it, so the unchanged 15 of the other line may not overwrite it.
        QCOMPARE(rows("SELECT satis, satis2, satis3, stok FROM urunler WHERE barkod = '111'").value(0),
                 (QVariantList{16.0, 16.0, 16.0, 12.0}));
        QCOMPARE(moved, QString());
    }

    // The ledger row and the supplier's balance get the sum of the line
    // totals as the lines store them, never a total rounded apart.
    void theLedgerBooksWhatTheLinesHold_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<RoundingCase>("invoice");
        // 5 × 2,0056 = 10,0280, a total that loses its last two decimals on each line.
        const QStringList fiveAt{"111", "5", "2,0056"};
        const QList<QPair<const char *, RoundingCase>> cases{
            // 10,0280 a line: 10,03 three times is 30,09, where 30,0840 would book 30,08.
            {"purchase, VAT included", {Mode::Purchase, PriceBasis::IncludesVat, {fiveAt, fiveAt, fiveAt},
                                        {10.03, 10.03, 10.03}, 30.09}},
            {"return, VAT included", {Mode::Return, PriceBasis::IncludesVat, {fiveAt, fiveAt, fiveAt},
                                      {-10.03, -10.03, -10.03}, -30.09}},
            // Half a kuruş rounds away from zero on every line.
            {"halves", {Mode::Return, PriceBasis::IncludesVat, {{"111", "1", "0,125"}, {"222", "1", "0,125"}},
                        {-0.13, -0.13}, -0.26}},
            // 11,8330 at 18 % and 10,8302 at 8 %.
            {"VAT added", {Mode::Purchase, PriceBasis::ExcludesVat, {fiveAt, {"222", "5", "2,0056"}},
                           {11.83, 10.83}, 22.66}},
        };
        // Four invoices on two engines make eight rows, each named after its engine and case.
        for (const char *engine : {"sqlite", "postgres"}) {
            for (const auto &[name, invoice] : cases)
                QTest::addRow("%s, %s", engine, name) << QString::fromLatin1(engine) << invoice;
        }
    }

    void theLedgerBooksWhatTheLinesHold()
    {
        QFETCH(QString, engine);
        QFETCH(RoundingCase, invoice);
        testsupport::EngineDatabase shared(engine, QStringLiteral("tst_purchasesave_rounding"));
        DALVEX_REQUIRE_SERVICE(shared.isOpen(), shared.error());
        QSqlDatabase database = shared.database();
        Fixture shop(database);
        QVERIFY(shop.addShop());
        // Set before the prices are typed, since the basis decides whether 2,0056 already holds
        // the VAT or has it added.
        shop.entry.setBasis(invoice.basis);
        for (const QStringList &line : std::as_const(invoice.lines)) {
            // Read before appending: the product goes into this row, and the entry row then moves
            // on.
            const int row = shop.entry.grid().entryRow();
            QVERIFY(shop.entry.appendProduct(line[0]));
            shop.entry.grid().setCell(row, col::Quantity, line[1]);
            shop.entry.grid().setCell(row, col::Price, line[2]);
        }
        shop.entry.recalculate();
        const core::Result outcome = shop.save(shop.header(invoice.mode, Payment::Cash, "0"));
        QVERIFY2(outcome.ok(), qPrintable(outcome.message()));

        QVariantList booked;
        for (const QVariantList &row : rows("SELECT toplam FROM alislar ORDER BY no", {}, database))
            booked << row.value(0);
        QCOMPARE(booked, invoice.booked);
        // The sum the database makes of the stored lines and the ledger row are both held to the
        // same total, so neither can drift from the other.
        QCOMPARE(scalar("SELECT SUM(toplam) FROM alislar", {}, database).toDouble(), invoice.total);
        QCOMPARE(scalar("SELECT aldiklarin FROM toptanciislemleri", {}, database).toDouble(), invoice.total);
        // Added as Money, in whole kuruş, so the expected figure gathers no binary fraction: 50,00
        // + 30,09 = 80,09, and for the return 50,00 - 30,09 = 19,91. Nothing is paid, so borcun
        // and aldiklarin move alike.
        const double owed = (Money::fromKurus(5000) + Money::fromStored(invoice.total)).toDouble();
        QCOMPARE(rows("SELECT borcun, aldiklarin FROM toptanci", {}, database).value(0), (QVariantList{owed, owed}));
        // The screen's total is the one booked.
        QCOMPARE(shop.entry.totals().grand.toMoney().toDouble(), std::abs(invoice.total));

        // Taking the invoice back leaves the supplier where it was.
        QVERIFY(reverseInvoice(database, QString::number(shop.supplier), "F-1", nullptr).ok());
        QCOMPARE(rows("SELECT borcun, aldiklarin FROM toptanci", {}, database).value(0), (QVariantList{50.0, 50.0}));
    }

    // The same statements on the server engine.
    void savingOnTheServer()
    {
        testsupport::PgDatabase pg;
        DALVEX_REQUIRE_SERVICE(pg.isAvailable(), "PostgreSQL (DALVEX_TEST_PGHOST) " + pg.error());
        {
            // The inner block ends the connection before pg goes. Within it the shop and the
            // database handle are declared after the connection, so they are destroyed first and
            // nothing holds on to it when it closes.
            const platform::ScopedConnection server = pg.connect();
            QSqlDatabase database = server.database();
            QString error;
            // The tables have to exist before addShop() can write to them.
            QVERIFY2(db::schema::create(database, db::schema::Target::Main, &error), qPrintable(error));
            Fixture shop(database);
            QVERIFY(shop.addShop());
            shop.enterLines();
            const core::Result outcome = shop.save(shop.header(Mode::Purchase, Payment::Cash, "100"));
            QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
            QCOMPARE(rows("SELECT borcun, aldiklarin, ödemelerin FROM toptanci", {}, database).value(0),
                     (QVariantList{116.6, 216.6, 100.0}));
            QCOMPARE(rows("SELECT stok, STOK2, gelis FROM urunler ORDER BY barkod", {}, database),
                     (QList<QVariantList>{{20.0, 20.0, 11.8}, {9.0, 9.0, 9.72}}));
            // One ledger row, two lines, one journal row and one kasa row, as on the local engine.
            QCOMPARE(writtenRows(database), 5);
            shop.enterLines();
            // The number F-1 is taken by the save above, and the refusal may not leave a row
            // behind, so the count stays at 5.
            QVERIFY(shop.save(shop.header(Mode::Purchase, Payment::Cash, "0")).wasRefused());
            QCOMPARE(writtenRows(database), 5);
        }
    }
};

// Creates a QCoreApplication and no GUI, which is enough as no widget is used here. The moc output
// is included below because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_purchasesave)
#include "tst_purchasesave.moc"
