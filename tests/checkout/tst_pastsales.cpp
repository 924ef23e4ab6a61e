/*
 * Tests what happens to a sale after it is posted: reading it back, reprinting it, invoicing it,
 * taking it back for editing, and changing its lines in the sales list; the amounts written out in
 * words are tested on their own. A database test first opens the engine its data row names, in
 * most cases calls seed() for two products and a customer, and then posts receipts through
 * SalePosting. books() sums the tables into one value, so a test can compare the state before and
 * after an operation as a whole. Engine and signed-in user are shared members and state, renewed
 * around each test row by init() and cleanup().
 */
#include "checkout/amountwords.h"
#include "checkout/pastsales.h"
#include "checkout/saleedit.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "checkout/saleslist.h"
#include "core/ayarmodul.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/settingskeys.h"
#include "platform/turkishtext.h"
#include "support/testsupport.h"

#include <QtTest>

#include <memory>

using checkout::PaymentTab;
using checkout::ReturnMethod;
using checkout::SaleLine;
using checkout::pastsales::PastLine;
using checkout::pastsales::PastReceipt;
using testsupport::rows;

namespace {

// Also expected back in the journal's satisiyapan column when a line is deleted, so the name
// passed in and the name stored are compared.
const QString kUser = QStringLiteral("AYŞE");

// Builds a line as the sales screen would hold it, with the line total worked out from quantity
// and price: 2 at 1000 kuruş gives 20,00.
SaleLine line(const QString &barcode, const QString &name, double quantity, qint64 priceKurus, const QString &rate)
{
    SaleLine line;
    line.barcode = barcode;
    line.name = name;
    line.quantity = Quantity::fromStored(quantity);
    line.unitPrice = Money::fromKurus(priceKurus);
    line.listPrice = line.unitPrice;
    line.lineTotal = line.quantity * line.unitPrice;
    line.cost = Money::fromKurus(100);
    // The last digit of the barcode serves as product number, which keeps the two products apart:
    // "00111" gives 1 and "222" gives 2.
    line.productNo = barcode.right(1);
    line.vatRate = rate;
    line.group = QStringLiteral("MEYVE");
    line.unit = QStringLiteral("ADET");
    line.preparation = checkout::kReadyToServe;
    line.points = quantity;
    return line;
}

// A line as read back from a stored receipt. It carries no total of its own; total() derives it
// from quantity and price.
PastLine pastLine(double quantity, qint64 priceKurus, const QString &rate)
{
    PastLine line;
    line.barcode = QStringLiteral("1");
    line.name = QStringLiteral("ÜRÜN");
    line.quantity = Quantity::fromStored(quantity);
    line.unitPrice = Money::fromKurus(priceKurus);
    line.vatRate = rate;
    return line;
}

// How a receipt is paid; the sale is always 2 × ELMA at 10,00 and 1 × ARMUT
// at 5,50 (line sum 25,50), less the discount.
struct EditCase {
    // The defaults describe a plain cash sale, so post({}) needs no arguments and a case names
    // just what differs. Designated initialisers must follow the order of these fields, so moving
    // a field breaks the cases that set several.
    PaymentTab tab = PaymentTab::Cash;
    ReturnMethod method = ReturnMethod::CashRefund;
    // Goes with the Cash tab: the case "cash and card" puts 10,00 of the 25,50 on the card and
    // leaves the tab at its default.
    qint64 cardPartKurus = 0;
    qint64 discountKurus = 0;
    bool customer = false;
};

// What a posting moves: the books, stock, the customer's account and the
// audit log, summed so that two states compare as a whole.
struct Books {
    double kasa = 0;
    double pos = 0;
    // Four numbers in barcode order; after seed() they are 50, 40, 20, 15.
    QVariantList stock;  // stok, STOK2 of both products
    double ledger = 0;   // debits less credits of the customer
    // Kept beside the difference because a debit and an equal credit cancel out there: a sale of
    // 25,50 paid at once would leave the difference unchanged, while the debits show it.
    double ledgerDebits = 0;
    QVariantList customer;  // toplamborcu, tumaldiklari, kar
    int receipts = 0;
    int lines = 0;
    int auditRows = 0;

    // Compares member by member, so a new field joins the checks by itself. The doubles are
    // compared exactly, which works because the amounts in the cases are whole or half lira and
    // have no rounding error.
    bool operator==(const Books &) const = default;
};

// Qt Test finds this overload through the argument's namespace and prints it when two Books
// differ. It frees the text with delete[], so the result has to come from qstrdup.
char *toString(const Books &books)
{
    return qstrdup(QStringLiteral("kasa %1 pos %2 stock %3 ledger %4/%5 customer %6 receipts %7 lines %8 audit %9")
                       .arg(books.kasa)
                       .arg(books.pos)
                       .arg(QVariant(books.stock).toStringList().join(','))
                       .arg(books.ledger)
                       .arg(books.ledgerDebits)
                       .arg(QVariant(books.customer).toStringList().join(','))
                       .arg(books.receipts)
                       .arg(books.lines)
                       .arg(books.auditRows)
                       .toUtf8());
}

}  // namespace

// Lets QTest::addColumn and QFETCH carry an EditCase. The macro has to stand at global scope,
// after the unnamed namespace is closed.
Q_DECLARE_METATYPE(EditCase)

// Opens the engine the test row names; a server that is not set up skips
// the row locally and fails it under CI.
#define OPEN_ENGINE_OF_ROW()                                                                                  \
    do {                                                                                                     \
        const bool opened = openEngineOfRow();                                                               \
        DALVEX_REQUIRE_SERVICE(opened || !QByteArray(QTest::currentDataTag()).startsWith("postgres"),        \
                               "PostgreSQL (DALVEX_TEST_PGHOST) " + m_engine->error());                       \
        QVERIFY2(opened, qPrintable(m_engine->error()));                                                     \
    } while (false)

class tst_pastsales : public QObject {
    Q_OBJECT

private:
    // Created anew for each data row, so no row sees the receipts of another. Helpers that use
    // db() need OPEN_ENGINE_OF_ROW to have run first.
    std::unique_ptr<testsupport::EngineDatabase> m_engine;
    int m_customer = 0;

    QSqlDatabase db() const { return m_engine->database(); }

    bool openEngineOfRow()
    {
        // The prefix is tested and not the whole tag, because editingRoundTrip uses tags such as
        // "postgres: card". A tag with another beginning opens SQLite.
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        m_engine = std::make_unique<testsupport::EngineDatabase>(
            tag.startsWith(QLatin1String("postgres")) ? QStringLiteral("postgres") : QStringLiteral("sqlite"),
            QStringLiteral("tst_pastsales"));
        return m_engine->isOpen();
    }

    QVariant scalar(const QString &sql, const QVariantList &values = {}) const
    {
        return rows(sql, values, db()).value(0).value(0);
    }

    void seed()
    {
        // The barcode "00111" has leading zeros on purpose of the checks below: treated as a
        // number anywhere on the way, it would come back as 111.
        QVERIFY(testsupport::run("INSERT INTO urunler (barkod, urun, satis, stok, STOK2, kalankar, a)"
                                 " VALUES ('00111', 'ELMA', 10, 50, 40, 1, 'ADET'), ('222', 'ARMUT', 5.5, 20, 15, 2, 'ADET')",
                                 {}, db()));
        QSqlQuery query(db());
        // RETURNING hands back the new key in the same statement on both engines. The column name
        // limit is an SQL keyword and therefore quoted.
        QVERIFY(db::exec(query,
                         "INSERT INTO musteriler (ad, soyad, toplamborcu, tumaldiklari, kar, \"limit\", adres, telefon)"
                         " VALUES ('VELİ', 'YILMAZ', 100, 100, 10, 500, 'Çarşı 5', '0532') RETURNING no"));
        QVERIFY(query.next());
        m_customer = query.value(0).toInt();
        // Gives the ledger the same 100 that the account row already states, so both start out in
        // agreement.
        QVERIFY(testsupport::run("INSERT INTO musteriislemler (musterikod, islem, urunaldi, odemesi)"
                                 " VALUES (?, 'Devir', 100, 0)",
                                 {QString::number(m_customer)}, db()));
    }

    checkout::PostingRequest request(const EditCase &edit) const
    {
        // Fills the request by hand instead of going through a sale session, so the figures do not
        // depend on the session's own arithmetic. The totals must be kept in step with the two
        // lines: 2 × 10,00 + 1 × 5,50 = 25,50.
        checkout::PostingRequest request;
        request.lines = {line("00111", "ELMA", 2, 1000, "8"), line("222", "ARMUT", 1, 550, "18")};
        request.header.paymentTab = edit.tab;
        request.header.returnMethod = edit.method;
        request.header.cardPart = Money::fromKurus(edit.cardPartKurus);
        if (edit.customer) {
            request.header.customerCode = QString::number(m_customer);
            // The two spaces are deliberate input: findAndReprint expects the name back with both
            // of them.
            request.header.customerName = QStringLiteral("VELİ  YILMAZ");
        }
        request.totals.lineSum = Money::fromKurus(2550);
        request.totals.generalDiscount = Money::fromKurus(edit.discountKurus);
        // With the discount of 250 this is 2300 kuruş, the header total that findAndReprint reads
        // back.
        request.totals.net = Money::fromKurus(2550 - edit.discountKurus);
        request.totals.points = 4;  // 2 × 1 + 1 × 2 at the products' rates
        request.userName = kUser;
        request.at = QDateTime::currentDateTime();
        return request;
    }

    // Returns the receipt number for the later steps. A failed posting is only logged here, so
    // tests that depend on the receipt check that the number is above 0.
    int post(const EditCase &edit)
    {
        const checkout::PostingAnswer result = checkout::SalePosting(db()).write(request(edit));
        if (!result.result.ok())
            qWarning() << result.result.message();
        return result.sale.receiptNumber;
    }

    checkout::saleedit::ReceiptReversal edit(int number)
    {
        return checkout::saleedit::reverseReceipt(db(), {number, kUser, false, QDateTime::currentDateTime()});
    }

    Books books() const
    {
        Books books;
        books.kasa = scalar("SELECT COALESCE(SUM(farkbakiye), 0) FROM kasa").toDouble();
        books.pos = scalar("SELECT COALESCE(SUM(farkbakiye), 0) FROM pos").toDouble();
        for (const QVariantList &row : rows("SELECT stok, STOK2 FROM urunler ORDER BY barkod", {}, db()))
            books.stock << row;
        // The customer key is bound as text, the form in which musterikod is filled by seed().
        const QVariantList ledger = rows("SELECT COALESCE(SUM(urunaldi), 0), COALESCE(SUM(odemesi), 0)"
                                         " FROM musteriislemler WHERE musterikod = ?",
                                         {QString::number(m_customer)}, db())
                                        .value(0);
        books.ledger = ledger.value(0).toDouble() - ledger.value(1).toDouble();
        books.ledgerDebits = ledger.value(0).toDouble();
        books.customer = rows("SELECT toplamborcu, tumaldiklari, kar FROM musteriler", {}, db()).value(0);
        books.receipts = scalar("SELECT COUNT(*) FROM fisno").toInt();
        books.lines = scalar("SELECT COUNT(*) FROM satislar").toInt();
        books.auditRows = scalar("SELECT COUNT(*) FROM suphelisatislar").toInt();
        return books;
    }

private slots:
    // Grants the one permission that taking a receipt back needs. Tests of the sales list sign in
    // again as manager, and the refusal test signs in without this permission.
    void init() { testsupport::signInUser({checkout::saleedit::kPermission}); }

    void cleanup()
    {
        // Ends the row's database and sign-in, so neither the data nor the rights of one row reach
        // the next.
        m_engine.reset();
        signin::currentUser().signOut();
    }

    void wholeNumbersInWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("0") << 0.0 << "Sıfır";
        QTest::newRow("1") << 1.0 << "Bir";
        QTest::newRow("100") << 100.0 << "Yüz";
        // A thousands group of exactly one is written "Bin" without "Bir", also after millions as
        // in 2001000. In 101000 the group is 101, so its "Bir" stays: "YüzBirBin".
        QTest::newRow("1234") << 1234.0 << "BinİkiYüzOtuzDört";
        QTest::newRow("1000") << 1000.0 << "Bin";
        QTest::newRow("101000") << 101000.0 << "YüzBirBin";
        QTest::newRow("2001000") << 2001000.0 << "İkiMilyonBin";
        QTest::newRow("1000000") << 1000000.0 << "BirMilyon";
        QTest::newRow("-5") << -5.0 << "EksiBeş";
        // Fifteen digits are the most that can be written, and a double still holds this number
        // exactly. One more digit, or a fraction, gives "Hata" instead of words.
        QTest::newRow("15 digits") << 999999999999999.0
                                   << "DokuzYüzDoksanDokuzTrilyonDokuzYüzDoksanDokuzMilyarDokuzYüzDoksanDokuzMilyon"
                                      "DokuzYüzDoksanDokuzBinDokuzYüzDoksanDokuz";
        QTest::newRow("16 digits") << 1e15 << "Hata";
        QTest::newRow("fraction") << 12.5 << "Hata";
    }

    void wholeNumbersInWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(rakamiyaziyacevirme::Yaziyla(amount), words);
    }

    void amountsInWords_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("0") << 0.0 << "Sıfırlira";
        QTest::newRow("1") << 1.0 << "Birlira";
        // The lira part uses the capitalised words and the kuruş part small letters; with no kuruş
        // that part is left out, as in "Binlira".
        QTest::newRow("10,50") << 10.5 << "Onliraellikuruş";
        QTest::newRow("10,05") << 10.05 << "Onlirabeşkuruş";
        QTest::newRow("100,10") << 100.1 << "Yüzliraonkuruş";
        QTest::newRow("1.000") << 1000.0 << "Binlira";
        QTest::newRow("1.001") << 1001.0 << "BinBirlira";
        // A fraction such as 0,56 has no exact double, so cutting off digits could lose a kuruş;
        // the expected text holds the rounded 56.
        QTest::newRow("1.234,56") << 1234.56 << "BinİkiYüzOtuzDörtliraellialtıkuruş";
        QTest::newRow("1.234.567,89") << 1234567.89 << "BirMilyonİkiYüzOtuzDörtBinBeşYüzAltmışYediliraseksendokuzkuruş";
        // The sign comes with the words of the whole part, and zero has none, so -0,50 reads like
        // 0,50 while -5,25 keeps its "Eksi".
        QTest::newRow("-0,50 has no sign") << -0.5 << "Sıfırliraellikuruş";
        QTest::newRow("-5,25") << -5.25 << "EksiBeşlirayirmibeşkuruş";
        QTest::newRow("too large") << 1e15 << "Hatalira";
    }

    void amountsInWords()
    {
        QFETCH(double, amount);
        QFETCH(QString, words);
        QCOMPARE(rakamiyaziyacevirme::amountInWords(amount), words);
    }

    // A posted receipt read back, and its reprint rows.
    void findAndReprint()
    {
        OPEN_ENGINE_OF_ROW();
        seed();
        // The discount makes the header total differ from the line sum, so the checks below can
        // tell which of the two is read.
        const int number = post({.discountKurus = 250, .customer = true});
        QVERIFY(number > 0);
        // Written straight into the table to get a line without adet. It also shows that teslim
        // holds the VAT rate of a sold line: this 18 comes back in the kdv column of the reprint.
        QVERIFY(testsupport::run("INSERT INTO satislar (fisno, barkod2, urun2, fiyat, teslim) VALUES (?, '333', 'POŞET', 0.25, '18')",
                                 {QString::number(number)}, db()));
        QCOMPARE(checkout::pastsales::lastReceiptNumber(db()), std::optional<int>(number));

        const std::optional<PastReceipt> receipt = checkout::pastsales::findReceipt(db(), number);
        QVERIFY(receipt && receipt->found);
        QCOMPARE(receipt->paymentKind, QStringLiteral("PEŞİN"));
        QCOMPARE(receipt->customerCode, QString::number(m_customer));
        // The header keeps the amount posted, 25,50 - 2,50 = 23,00. The line sum is taken from the
        // lines alone and so includes the added bag but no discount: 20,00 + 5,50 + 0,25 = 25,75.
        QCOMPARE(receipt->headerTotal, Money::fromKurus(2300));
        QCOMPARE(receipt->lines.size(), 3);
        QCOMPARE(receipt->lines[0].barcode, QStringLiteral("00111"));
        QCOMPARE(receipt->lines[0].total(), Money::fromKurus(2000));
        // A line stored without a quantity counts once.
        QCOMPARE(receipt->lines[2].quantity, Quantity::units(1));
        QCOMPARE(receipt->lineSum(), Money::fromKurus(2575));
        QCOMPARE(receipt->quantitySum(), Quantity::units(4));

        // An unknown number is a valid answer and not a failed query: the optional is set, but
        // found is false and there are no lines.
        const std::optional<PastReceipt> missing = checkout::pastsales::findReceipt(db(), number + 1);
        QVERIFY(missing && !missing->found && missing->lines.isEmpty());

        QSqlDatabase print = db();
        // The texts go to fixed columns: the first is joined to the customer's name without a
        // space, the second lands in teslim, and the third in both fisalti2 and hizmetbarkodu. The
        // printed total is the line sum of 25,75.
        QVERIFY(checkout::pastsales::fillReprintTables(print, *receipt, {"ACME", "Cadde 1", "123"}, "DÜKKAN"));
        // The print tables hold finished text, not numbers: a decimal comma, two decimals, and no
        // zero before the comma, so 0,25 is stored as ",25".
        QCOMPARE(rows("SELECT barkod, adet, satis, toplam, kdv FROM zgecicifisbas ORDER BY no", {}, db()),
                 (QList<QVariantList>{{"00111", "2", "10,00", "20,00", "8"},
                                      {"222", "1", "5,50", "5,50", "18"},
                                      {"333", "1", ",25", ",25", "18"}}));
        // Each line's VAT at its own rate: 20/1,08 + 5,75/1,18 net. No
        // balance and no part paid at once are stored with a receipt: none
        // is printed as a figure.
        QCOMPARE(rows("SELECT geneltoplam, tutar, kdv, cariadi, fisalti1, fisalti2, fisno, teslim, hizmetbarkodu,"
                      " eskiborcu, sonborcu FROM zgecicifisbilgileri", {}, db()),
                 (QList<QVariantList>{{"25,75", "23,39", "2,36", "VELİ  YILMAZACME", "", "123", QString::number(number),
                                       "Cadde 1", "123", "", ""}}));
        // The receipt posted for a customer gets the account template; the empty one has no
        // customer and falls back to the plain one.
        QCOMPARE(checkout::pastsales::reprintTemplate(*receipt), QStringLiteral("fiscari.fr3"));
        QCOMPARE(checkout::pastsales::reprintTemplate(*missing), QStringLiteral("fis.fr3"));

        QString error;
        // A receipt without lines is refused with a message, so an unknown number cannot lead to a
        // blank print.
        QVERIFY(!checkout::pastsales::fillReprintTables(print, *missing, {}, "DÜKKAN", &error));
        QCOMPARE(error, checkout::pastsales::kEmptyListRefusal);
    }

    void findAndReprint_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("sqlite") << 0;
    }

    // The invoice's VAT comes from the rates on its lines, each line at its own.
    void invoiceVatPerRate()
    {
        PastReceipt receipt;
        receipt.number = 7;
        // The order 18, 20, 1, 18 is mixed on purpose of the grouping: both 18 lines must end up
        // in one class, and the classes must come out in rising order of rate.
        receipt.lines = {pastLine(2, 5900, "18"), pastLine(1, 1200, "20"), pastLine(1, 505, "1"),
                         pastLine(1, 300, "18")};
        const checkout::pastsales::InvoiceFigures figures = checkout::pastsales::invoiceFigures(receipt);
        // 2 × 59,00 + 12,00 + 5,05 + 3,00 = 138,05. Net and VAT are the sums over the classes,
        // 5,00 + 102,54 + 10,00 = 117,54 and 0,05 + 18,46 + 2,00 = 20,51, and together they give
        // the total again.
        QCOMPARE(figures.total, Money::fromKurus(13805));
        QCOMPARE(figures.net, Money::fromKurus(11754));
        QCOMPARE(figures.vat, Money::fromKurus(2051));
        QCOMPARE(figures.classes.size(), 3);
        QCOMPARE(figures.classes[0].rate, QStringLiteral("1"));
        QCOMPARE(figures.classes[0].base, Money::fromKurus(500));
        QCOMPARE(figures.classes[0].vat, Money::fromKurus(5));
        QCOMPARE(figures.classes[1].rate, QStringLiteral("18"));
        // 118,00 / 1,18 = 100,00 and 3,00 / 1,18 = 2,54 rounded make the base of 102,54. The VAT
        // is what remains of 121,00, so base and VAT add up without a stray kuruş.
        QCOMPARE(figures.classes[1].base, Money::fromKurus(10254));
        QCOMPARE(figures.classes[1].vat, Money::fromKurus(1846));
        QCOMPARE(figures.classes[2].base, Money::fromKurus(1000));
        QCOMPARE(figures.classes[2].vat, Money::fromKurus(200));

        // The figures above need no database. One is opened just for the print tables, and without
        // seed(), since the receipt exists in memory alone.
        OPEN_ENGINE_OF_ROW();
        QSqlDatabase print = db();
        // The customer's whole name and address as the schema allows them:
        // the template fits them in its box, nothing is dropped before.
        const QString name = QString("W").repeated(50) + ' ' + QString("ĞÜŞİÖÇ").repeated(9).left(50);
        // Four repeats give 112 characters, cut to 100. The cut falls on a letter, so trimming
        // spaces would not hide a shortened address.
        const QString address = QString("ŞEHİT ÖĞRETMEN ÇİĞDEM SOKAK ").repeated(4).left(100);
        QVERIFY(checkout::pastsales::fillInvoiceTables(print, receipt, {name, address, "1234567890"}, "DÜKKAN",
                                                       QDateTime(QDate(2024, 3, 1), QTime(14, 5))));
        QCOMPARE(rows("SELECT cariadi, fisalti1, fisalti2 FROM zgecicifisbilgileri", {}, db()),
                 (QList<QVariantList>{{name, address, "1234567890"}}));
        // For the first line, 2 × 59,00 at 18, kdvharic is the net price of one piece, 59,00 /
        // 1,18 = 50,00, and kdvdahil the net of the whole line, 100,00.
        QCOMPARE(rows("SELECT kdv, kdvharic, kdvdahil FROM zgecicifisbas ORDER BY no", {}, db()).value(0),
                 (QVariantList{"18", "50,00", "100,00"}));
        // The VAT classes have no columns of their own: they are written as text into
        // iskontotutari, verilen and kalan, in order of rate. With three classes hizmetbarkodu
        // stays empty, and teslim carries the total in words.
        QCOMPARE(rows("SELECT tutar, kdv, geneltoplam, teslim, iskontotutari, verilen, kalan, hizmetbarkodu"
                      " FROM zgecicifisbilgileri", {}, db()),
                 (QList<QVariantList>{{"117,54", "20,51", "138,05", "YüzOtuzSekizlirabeşkuruş",
                                       "%1 KDV 0,05 (matrah 5,00)", "%18 KDV 18,46 (matrah 102,54)",
                                       "%20 KDV 2,00 (matrah 10,00)", ""}}));
    }

    void invoiceVatPerRate_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("sqlite") << 0;
    }

    // Post, edit, post again: the edit leaves the books as they were before
    // the sale, apart from its audit rows; posting again adds the sale anew.
    void editingRoundTrip_data()
    {
        QTest::addColumn<EditCase>("sale");
        const QList<QPair<const char *, EditCase>> cases{
            {"cash with discount", {.discountKurus = 250}},
            {"card", {.tab = PaymentTab::Card}},
            {"cash and card", {.cardPartKurus = 1000}},
            {"cash for a customer", {.customer = true}},
            {"account", {.tab = PaymentTab::Account, .discountKurus = 50, .customer = true}},
            {"return in cash", {.tab = PaymentTab::Return}},
            {"return to the account", {.tab = PaymentTab::Return, .method = ReturnMethod::ToAccount, .customer = true}},
        };
        // Two engines times seven cases give 14 rows. The tag must begin with the engine's name,
        // because openEngineOfRow() reads it from there.
        for (const char *engine : {"sqlite", "postgres"})
            for (const auto &[name, sale] : cases)
                QTest::addRow("%s: %s", engine, name) << sale;
    }

    void editingRoundTrip()
    {
        QFETCH(EditCase, sale);
        OPEN_ENGINE_OF_ROW();
        seed();
        const Books before = books();
        const int number = post(sale);
        QVERIFY(number > 0);
        const Books posted = books();
        // Guards the comparison further down: a posting that moved nothing would make "edited
        // equals before" true without proving anything.
        QVERIFY(posted != before);

        const checkout::saleedit::ReceiptReversal result = edit(number);
        QCOMPARE(result.outcome.status(), core::Result::Status::Done);
        // The reversal also returns the receipt's lines, in their order of sale and with quantity
        // and price as posted, ready to be loaded into a new sale.
        QCOMPARE(result.lines.size(), 2);
        QCOMPARE(result.lines[0].barcode, QStringLiteral("00111"));
        QCOMPARE(result.lines[0].quantity, Quantity::units(2));
        QCOMPARE(result.lines[1].unitPrice, Money::fromKurus(550));
        Books edited = books();
        const int editedAudit = edited.auditRows;
        // The edit adds one audit row for each of the two lines. These stay for good, so the count
        // is checked here and then set back before the rest is compared as a whole.
        QCOMPARE(editedAudit, posted.auditRows + 2);
        edited.auditRows = before.auditRows;
        QCOMPARE(edited, before);
        // The reversing book rows are sale rows of the receipt, marked as an edit.
        const QList<QVariantList> reversing =
            rows("SELECT islem, fisno FROM kasa WHERE aciklama = 'Duzenleme'"
                 " UNION SELECT islem, fisno FROM pos WHERE aciklama = 'Duzenleme'", {}, db());
        // UNION drops equal rows, so a receipt paid in cash and by card still gives a single row.
        // The list may be empty, as an account sale need not touch either book.
        QVERIFY(reversing.isEmpty() || reversing == (QList<QVariantList>{{"Satış", QString::number(number)}}));

        // Taken back once only.
        QCOMPARE(edit(number).outcome.status(), core::Result::Status::Refused);

        QVERIFY(post(sale) > 0);
        Books again = books();
        // The second posting must add as many audit rows as the first did. If a posting wrote k
        // rows, starting from 0, the counts run k, k + 2 after the edit, and 2k + 2 now.
        QCOMPARE(again.auditRows, editedAudit + posted.auditRows - before.auditRows);
        again.auditRows = posted.auditRows;
        QCOMPARE(again, posted);
    }

    void editingIsRefused()
    {
        OPEN_ENGINE_OF_ROW();
        seed();
        const int number = post({});
        // Taken after the posting and compared at the end, so it shows that none of the three
        // refused attempts left a trace in the books.
        const Books posted = books();

        QCOMPARE(edit(number + 1).outcome.status(), core::Result::Status::Refused);
        // Marks the receipt as already edited by hand; without a WHERE this touches each receipt,
        // and there is just the one. The mark is removed again so that the next refusal can come
        // from the missing permission alone.
        QVERIFY(testsupport::run("UPDATE fisno SET odemesi = ?", {checkout::saleedit::kEditedKind}, db()));
        QCOMPARE(edit(number).outcome.message(), checkout::saleedit::kAlreadyEdited);
        QVERIFY(testsupport::run("UPDATE fisno SET odemesi = 'PEŞİN'", {}, db()));
        // Having many other permissions does not stand in for kPermission: the message must name
        // the missing right.
        testsupport::signInUser({1, 2, 3, 4, 5, 6, 7, 8, 9});
        QCOMPARE(edit(number).outcome.message(), checkout::saleedit::kNoPermission);
        QCOMPARE(books(), posted);
    }

    void editingIsRefused_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("sqlite") << 0;
    }

    // The lines reach the sales screen at their stored prices, also the line
    // of a product deleted since.
    void editedLinesLoadIntoTheSale()
    {
        OPEN_ENGINE_OF_ROW();
        seed();
        const int number = post({.tab = PaymentTab::Account, .customer = true});
        // One product is deleted and the other gets a new price of 12,00, so stored data and
        // present product data differ for both lines.
        QVERIFY(testsupport::run("DELETE FROM urunler WHERE barkod = '222'", {}, db()));
        QVERIFY(testsupport::run("UPDATE urunler SET satis = 12", {}, db()));
        const checkout::saleedit::ReceiptReversal result = edit(number);
        QCOMPARE(result.outcome.status(), core::Result::Status::Done);

        checkout::SaleSession sale;
        checkout::saleedit::loadIntoSale(sale, db(), result.lines, number);
        QCOMPARE(sale.lineCount(), 2);
        // The selling price stays at the 10,00 of the receipt, while price1 is taken from the
        // product as it is now, 12,00.
        QCOMPARE(sale.line(0).unitPrice, Money::fromKurus(1000));
        QCOMPARE(sale.line(0).price1, Money::fromKurus(1200));
        // The product is gone, so its name can come from the receipt's line alone.
        QCOMPARE(sale.line(1).name, QStringLiteral("ARMUT"));
        QCOMPARE(sale.totals().net, Money::fromKurus(2550));
        // The receipt was posted on a customer's account, but the loaded sale starts afresh:
        // walk-in customer and Cash tab. The till has to choose the customer and payment again.
        QCOMPARE(sale.header().customerCode, checkout::kWalkInCustomerCode);
        QCOMPARE(sale.header().paymentTab, PaymentTab::Cash);
    }

    void editedLinesLoadIntoTheSale_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("sqlite") << 0;
    }
    // The browser's filter binds the typed value by the column's kind; its
    // sort column comes from the fixed list only.
    void salesListQueries()
    {
        OPEN_ENGINE_OF_ROW();
        seed();
        post({});
        post({.tab = PaymentTab::Card});
        namespace list = checkout::saleslist;
        // listSql fills the values that its placeholders need, so each query gets a fresh list and
        // no value of an earlier filter is bound again.
        const auto count = [this](const list::Query &query) {
            QVariantList values;
            return rows(list::listSql(query, &values), values, db()).size();
        };
        // Two receipts of two lines each give four rows without a filter, and two for one product
        // or one price.
        QCOMPARE(count({}), 4);
        QCOMPARE(count({.filterBy = list::Field::Product, .filterValue = "ELMA"}), 2);
        QCOMPARE(count({.filterBy = list::Field::Price, .filterValue = "5,5"}), 2);
        // Text that is no number must match nothing; dropping the filter instead would show all
        // four rows.
        QCOMPARE(count({.filterBy = list::Field::Price, .filterValue = "beş"}), 0);
        QCOMPARE(count({.filterBy = list::Field::Date, .filterValue = trtext::formatDate(QDate::currentDate())}), 4);
        // Bound as a value, this is just an odd product name without a match. Joined into the SQL
        // text, its OR would hold for each row and return four.
        QCOMPARE(count({.filterBy = list::Field::Product, .filterValue = "x' OR '1'='1"}), 0);
        QVariantList values;
        const QList<QVariantList> sorted =
            rows(list::listSql({.sortBy = list::Field::Price, .descending = true}, &values), values, db());
        // Column 7 of the list is the price, so a change to the column order in listSql has to be
        // followed here.
        QCOMPARE(sorted.first().value(7).toDouble(), 10.0);
        QCOMPARE(sorted.last().value(7).toDouble(), 5.5);
    }

    void salesListEditAndDelete()
    {
        OPEN_ENGINE_OF_ROW();
        seed();
        post({});
        namespace list = checkout::saleslist;
        // The lowest key belongs to the first line posted, the ELMA line.
        const qint64 no = scalar("SELECT MIN(no) FROM satislar").toLongLong();
        const QDateTime at = QDateTime::currentDateTime();

        // Staff may not change the list.
        QCOMPARE(list::deleteLine(db(), no, kUser, at).message(), list::kManagerOnly);
        testsupport::signInUser({}, signin::Role::Manager);
        // The empty second field is enough to refuse the change, although the other values are
        // usable.
        QCOMPARE(list::updateLine(db(), no, {"00111", "", "PEŞİN", Quantity::units(3), Money::fromKurus(250)}, kUser, at)
                     .message(),
                 list::kEmptyBoxRefusal);
        QVERIFY(list::updateLine(db(), no, {"00111", "ELMA", "PEŞİN", Quantity::units(3), Money::fromKurus(250)}, kUser, at)
                    .ok());
        // The line total is worked out again from the new values: 3 × 2,50 = 7,50.
        QCOMPARE(rows("SELECT adet, fiyat, toplam FROM satislar WHERE no = ?", {no}, db()).value(0),
                 (QVariantList{3.0, 2.5, 7.5}));
        QCOMPARE(scalar("SELECT COUNT(*) FROM suphelisatislar WHERE odemesi = ?", {list::kAuditEdited}).toInt(), 1);

        QVERIFY(list::deleteLine(db(), no, kUser, at).ok());
        QCOMPARE(scalar("SELECT COUNT(*) FROM satislar WHERE no = ?", {no}).toInt(), 0);
        // The journal books the deleted line as money going out, at its corrected total of 7,50
        // and not the 20,00 first posted. The comparison covers the whole table, so posting and
        // editing must not have added rows to it.
        QCOMPARE(rows("SELECT islem, gelen, cıkan, farkbakiye, satisiyapan FROM kasadefteri", {}, db()),
                 (QList<QVariantList>{{list::kDeletedJournalText, 0.0, 7.5, -7.5, kUser}}));
        QCOMPARE(scalar("SELECT COUNT(*) FROM suphelisatislar WHERE odemesi = ?", {list::kAuditDeleted}).toInt(), 1);

        // Deleting every line waits for a checked copy of the database.
        testsupport::TempProgramFolder folder;
        QVERIFY2(folder.isValid(), qPrintable(folder.error()));
        // Remembered before the setting is pointed at a file that does not exist. The copy then
        // cannot be made, deleteAll has to fail, and the remaining line must still be there.
        const QString file = ayarmodul::ReadProgramSetting(settings::key::DatabaseFile);
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::DatabaseFile, folder.filePath("yok.db"),
                                folder.settingsFile());
        QVERIFY(!list::deleteAll(db(), kUser, at).ok());
        QCOMPARE(scalar("SELECT COUNT(*) FROM satislar").toInt(), 1);
        // With the real file set again the same call succeeds, which shows that the missing copy
        // was what held it back.
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::DatabaseFile, file, folder.settingsFile());
        QVERIFY(list::deleteAll(db(), kUser, at).ok());
        QCOMPARE(scalar("SELECT COUNT(*) FROM satislar").toInt(), 0);
        QCOMPARE(scalar("SELECT COUNT(*) FROM suphelisatislar WHERE odemesi = ?", {list::kAuditAllDeleted}).toInt(), 1);
    }

    // Several tills delete one sales-list line, edit another and take one
    // receipt back at once: a deletion and a reversal are done once, the
    // late ones refused; the edits go one after another. The books and the
    // audit hold one row for each.
    void tillsChangingOneLineAtOnce()
    {
        OPEN_ENGINE_OF_ROW();
        seed();
        // Two receipts keep the operations apart: deletion and edits work on the lines of the
        // first, the reversal takes back the second.
        const int first = post({});
        const int second = post({});
        QVERIFY(first > 0 && second > 0);
        // Both rights are needed at once: the reversal asks for the permission, the sales list for
        // the manager role.
        testsupport::signInUser({checkout::saleedit::kPermission}, signin::Role::Manager);
        namespace list = checkout::saleslist;
        const qint64 deleted = scalar("SELECT MIN(no) FROM satislar WHERE fisno = ?", {QString::number(first)}).toLongLong();
        const qint64 edited = scalar("SELECT MAX(no) FROM satislar WHERE fisno = ?", {QString::number(first)}).toLongLong();
        const Books before = books();
        constexpr int kTills = 4;
        // Starts out as failed, so a till that never ran cannot be counted as a success. The lists
        // have their full size beforehand and each till writes to its own place.
        QList<core::Result> deletions(kTills, core::Result::failed({}));
        QList<core::Result> edits(kTills, core::Result::failed({}));
        QList<checkout::saleedit::ReceiptReversal> reversals(kTills);
        QVERIFY(testsupport::onTills(
            kTills, [this] { return m_engine->openAnother(); },
            [&](int till, QSqlDatabase &connection) {
                const QDateTime at = QDateTime::currentDateTime();
                deletions[till] = list::deleteLine(connection, deleted, kUser, at);
                // Each till sets a different quantity, 2 to 5. Which one is stored last depends on
                // the order of the tills, so the final quantity is not checked.
                edits[till] = list::updateLine(
                    connection, edited, {"222", "ARMUT", "PEŞİN", Quantity::units(2 + till), Money::fromKurus(550)},
                    kUser, at);
                reversals[till] = checkout::saleedit::reverseReceipt(connection, {second, kUser, false, at});
            }));

        int done = 0;
        for (const core::Result &outcome : deletions) {
            // A late till must be told that the line is gone. Another failure, such as a locked
            // database, does not pass as a refusal.
            QVERIFY2(outcome.ok() || outcome.message() == list::kLineGone, qPrintable(outcome.message()));
            done += outcome.ok();
        }
        QCOMPARE(done, 1);
        QCOMPARE(rows("SELECT COUNT(*) FROM kasadefteri", {}, db()).value(0).value(0).toInt(), 1);
        QCOMPARE(scalar("SELECT COUNT(*) FROM suphelisatislar WHERE odemesi = ?", {list::kAuditDeleted}).toInt(), 1);
        for (const core::Result &outcome : edits)
            QVERIFY2(outcome.ok(), qPrintable(outcome.message()));
        // Nobody loses an edit to a conflict: four tills leave four audit rows for the same line.
        QCOMPARE(scalar("SELECT COUNT(*) FROM suphelisatislar WHERE odemesi = ?", {list::kAuditEdited}).toInt(), kTills);
        done = 0;
        for (const checkout::saleedit::ReceiptReversal &result : reversals) {
            // The same rule as for deletions: one till succeeds and the others get a refusal, not
            // an error.
            QVERIFY2(result.outcome.ok() || result.outcome.wasRefused(), qPrintable(result.outcome.message()));
            done += result.outcome.ok();
        }
        QCOMPARE(done, 1);
        // The receipt count falls by one although four tills tried, and the first receipt keeps
        // its header even with a line deleted.
        QCOMPARE(books().receipts, before.receipts - 1);
    }

    // Borrows the rows of salesListQueries, so an engine added there is used here too. Tills
    // working at once matter on both engines, as each locks in its own way.
    void tillsChangingOneLineAtOnce_data() { salesListQueries_data(); }

    void salesListQueries_data()
    {
        QTest::addColumn<int>("unused");
        QTest::newRow("sqlite") << 0;
        QTest::newRow("postgres") << 0;
    }

    void salesListEditAndDelete_data() { salesListQueries_data(); }
};

// Runs with a QCoreApplication, as nothing here needs a window system. The generated moc file is
// included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_pastsales)
#include "tst_pastsales.moc"
