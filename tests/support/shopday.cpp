/*
 * Writes one day of shop data into an open database. `fill` runs the private steps in a fixed
 * order: the products, a sale posted through the checkout code, then the staff, price change and
 * supplier order rows, which are appended straight to their tables. The steps share the oil's
 * barcode and price, so a change to either has to be carried through the others. Dates follow the
 * current day, while times, names and amounts are constants. The first step that fails ends the
 * run and leaves its reason in `error`.
 */
#include "support/shopday.h"

#include "checkout/checkoutfixture.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "core/db/database.h"

#include <QDate>
#include <QTime>

namespace shopday {

namespace {

// The product, the sale line, the price change and the supplier order all use this code, so their
// rows point at one and the same product.
const QString kOil = QStringLiteral("8690000000017");
const QString kMince = QStringLiteral("2900001");

// The second product is tried only when the first was written. The bool carries no reason, which
// is why `fill` can say no more than "products".
bool addProducts(QSqlDatabase database)
{
    using checkoutfixture::Product;
    // The stock of the two adds up to 404.278: a total in the hundred
    // thousands.
    return checkoutfixture::addProduct(Product{.barcode = kOil,
                                               .name = QStringLiteral("AYÇİÇEK YAĞI 5 LT"),
                                               .price1 = 1250.50,
                                               .price2 = 1250.50,
                                               .cost = 1099.90,
                                               .stock = 400000,
                                               .group = QStringLiteral("TEMEL GIDA")},
                                       database)
        && checkoutfixture::addProduct(Product{.barcode = kMince,
                                               .name = QStringLiteral("DANA KIYMA"),
                                               .price1 = 450,
                                               .price2 = 450,
                                               .cost = 380,
                                               .stock = 4278,
                                               .unit = QStringLiteral("KİLOGRAM"),
                                               .group = QStringLiteral("KASAP")},
                                       database);
}

// Builds a sale of two lines, turns it into a request and lets SalePosting write it, so the sale's
// rows come from the checkout code and not from figures kept here. The barcodes are those
// addProducts wrote.
bool postSale(QSqlDatabase database, QString *error)
{
    checkout::SaleSession sale;
    // Line prices are in hundredths while the products hold decimals: 125050 here is the 1250.50
    // of addProducts. One oil makes 125050, and 1.25 of the mince at 45000 makes 56250, so the
    // lines come to 181300, or 1813.00.
    checkout::SaleLine oil = checkoutfixture::saleLine(kOil, QStringLiteral("AYÇİÇEK YAĞI 5 LT"), 1, 125050);
    oil.unit = QStringLiteral("ADET");
    oil.productNo = QStringLiteral("1");
    checkout::SaleLine mince = checkoutfixture::saleLine(kMince, QStringLiteral("DANA KIYMA"), 1.25, 45000);
    mince.unit = QStringLiteral("KİLOGRAM");
    mince.productNo = QStringLiteral("2");
    sale.insertLineAtTop(oil);
    sale.insertLineAtTop(mince);
    // The totals are worked out once both lines are in, and before requestFor reads the sale.
    sale.RecalculateTotals();
    checkout::PostingOptions options;
    options.userName = QStringLiteral("AYŞE KAYA");
    checkout::PostingRequest request = checkout::SalePosting::requestFor(sale, options);
    // Set after requestFor has made the request, so this is the time handed to the posting. The
    // date is today's; the fixed 09:41:27 keeps the clock time the same from run to run.
    request.at = QDateTime(QDate::currentDate(), QTime(9, 41, 27));
    const checkout::PostingAnswer result = checkout::SalePosting(database).write(request);
    // A posting that went well but ended as another kind than a receipt also counts as a failure.
    const bool receipt = result.result.ok() && result.kind == checkout::PostingKind::Receipt;
    if (!receipt)
        *error = QStringLiteral("posting: ") + result.result.message();
    return receipt;
}

// Writes the staff card first and its ledger row second. The ledger row carries musterino 1 and
// not the card number 100245, so it fits a personel table in which this card is the first row.
bool addStaff(QSqlDatabase database, QString *error)
{
    // Read once, so both rows count from the same day. The ledger amounts have to agree: odeme
    // 17002.12 less alinan 0 gives fark 17002.12, and ilkborc 12500 plus that gives sonborc
    // 29502.12.
    const QDate today = QDate::currentDate();
    return db::appendRow(database, QStringLiteral("personel"),
                         {{QStringLiteral("kartno"), QStringLiteral("100245")},
                          {QStringLiteral("ad"), QStringLiteral("MEHMET")},
                          {QStringLiteral("soyadi"), QStringLiteral("YILDIRIM")},
                          {QStringLiteral("cep1"), QStringLiteral("05321234567")},
                          {QStringLiteral("durumu"), QStringLiteral("AKTİF")},
                          {QStringLiteral("tarih"), today.addYears(-2)},
                          {QStringLiteral("bolum"), QStringLiteral("KASA")},
                          {QStringLiteral("gorev"), QStringLiteral("KASİYER")}},
                         error)
        && db::appendRow(database, QStringLiteral("personelislem"),
                         {{QStringLiteral("musterino"), QStringLiteral("1")},
                          {QStringLiteral("tarih"), today},
                          {QStringLiteral("islem"), QStringLiteral("MAAŞ TAHAKKUKU")},
                          {QStringLiteral("alinan"), 0},
                          {QStringLiteral("odeme"), 17002.12},
                          {QStringLiteral("fark"), 17002.12},
                          {QStringLiteral("ilkborc"), 12500},
                          {QStringLiteral("sonborc"), 29502.12}},
                         error);
}

// Writes a bulk change as one header row and one row for the changed product. The two carry the
// same tarih, saat and sirano, and the header's urunmiktari of 1 matches the single product row,
// so another product means raising it.
bool addPriceChange(QSqlDatabase database, QString *error)
{
    // The old and new prices are text in the Turkish form, with a point for thousands and a comma
    // for decimals. The new one, 1.250,50, equals the 1250.50 the product was created with.
    const QDate today = QDate::currentDate();
    return db::appendRow(database, QStringLiteral("toplufiyatgenel"),
                         {{QStringLiteral("tarih"), today},
                          {QStringLiteral("saat"), QStringLiteral("14:35:12")},
                          {QStringLiteral("sirano"), QStringLiteral("1")},
                          {QStringLiteral("islem"), QStringLiteral("TOPLU FİYAT DEĞİŞİMİ")},
                          {QStringLiteral("urunmiktari"), 1}},
                         error)
        && db::appendRow(database, QStringLiteral("toplufiyatdegisenler"),
                         {{QStringLiteral("tarih"), today},
                          {QStringLiteral("saat"), QStringLiteral("14:35:12")},
                          {QStringLiteral("sirano"), QStringLiteral("1")},
                          {QStringLiteral("barkod"), kOil},
                          {QStringLiteral("urun"), QStringLiteral("AYÇİÇEK YAĞI 5 LT")},
                          {QStringLiteral("grup"), QStringLiteral("TEMEL GIDA")},
                          {QStringLiteral("eskifiyati"), QStringLiteral("1.150,00")},
                          {QStringLiteral("yenifiyati"), QStringLiteral("1.250,50")},
                          {QStringLiteral("degistiren"), QStringLiteral("AYŞE KAYA")}},
                         error);
}

// Writes the supplier, the order's header and its one line, in that order. The siparisgenelno and
// musterino of 1 are fixed numbers, so they fit tables that were empty before.
bool addSupplierOrder(QSqlDatabase database, QString *error)
{
    // The header's toplammiktar and the line's miktar are both 120 and have to change together.
    // The line's prices and stock repeat the oil's figures from addProducts.
    const QDate today = QDate::currentDate();
    return db::appendRow(database, QStringLiteral("toptanci"),
                         {{QStringLiteral("firma"), QStringLiteral("ANADOLU GIDA TOPTAN")},
                          {QStringLiteral("tel1"), QStringLiteral("02123456789")}},
                         error)
        && db::appendRow(database, QStringLiteral("siparisgenel"),
                         {{QStringLiteral("siparistarihi"), today},
                          {QStringLiteral("musteriadi"), QStringLiteral("ANADOLU GIDA TOPTAN")},
                          {QStringLiteral("musterino"), QStringLiteral("1")},
                          {QStringLiteral("durumu"), QStringLiteral("BEKLİYOR")},
                          {QStringLiteral("sondegisiklik"), today},
                          {QStringLiteral("toplammiktar"), 120},
                          {QStringLiteral("toplamkoli"), 12}},
                         error)
        && db::appendRow(database, QStringLiteral("siparisayrinti"),
                         {{QStringLiteral("siparisgenelno"), 1},
                          {QStringLiteral("musterino"), QStringLiteral("1")},
                          {QStringLiteral("musteriadi"), QStringLiteral("ANADOLU GIDA TOPTAN")},
                          {QStringLiteral("barkod"), kOil},
                          {QStringLiteral("urunadi"), QStringLiteral("AYÇİÇEK YAĞI 5 LT")},
                          {QStringLiteral("miktar"), 120},
                          {QStringLiteral("alisfiyati"), 1099.90},
                          {QStringLiteral("satisfiyati"), 1250.50},
                          {QStringLiteral("mevcutstok"), 400000},
                          {QStringLiteral("tarih"), today},
                          {QStringLiteral("durumu"), QStringLiteral("BEKLİYOR")}},
                         error);
}

}  // namespace

// `error` must point at a string, as a failing step writes through it. No transaction is opened
// here, so when a later step fails the rows of the earlier ones are not taken back.
bool fill(QSqlDatabase database, QString *error)
{
    if (!addProducts(database)) {
        *error = QStringLiteral("products");
        return false;
    }
    return postSale(database, error) && addStaff(database, error) && addPriceChange(database, error)
        && addSupplierOrder(database, error);
}

}  // namespace shopday
