/*
 * Fills a shop's database with rows of very long names and addresses and very large amounts, so
 * that screens can be shown at their fullest. fill() runs one helper per subject, from the cashier
 * to the waiters and couriers, and stops at the first that fails. The helpers share the text
 * makers turkishCapitals(), wideLetters() and address(), and refer to one another's rows by
 * constants such as kWideProduct and kCustomer, so their order matters. cashier() and
 * customerName() give callers the same values that are stored, and nameTablesAndRegions() works
 * apart from fill().
 */
#include "longestday.h"

#include "checkout/checkoutfixture.h"
#include "checkout/quicksale.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "checkout/salesscreenrules.h"
#include "core/db/database.h"
#include "orders/deliveryorders.h"
#include "orders/heldsales.h"
#include "orders/tablemap.h"

#include <QDate>
#include <QTime>

namespace longestday {

namespace {

// Repeats the pattern once more than the whole division gives and cuts the result to the length,
// so a remainder is covered: six letters brought to 50 take 50 / 6 + 1 = 9 repeats, 54 letters,
// cut to 50. The pattern must not be empty, as its size is the divisor.
QString repeated(const QString &pattern, int length)
{
    return pattern.repeated(length / pattern.size() + 1).left(length);
}

const QString kCustomerPhone = QStringLiteral("05329876543");
constexpr int kLetters = 12;  // pages of quick-sale keys: a…h, k…n
// The letter at a page's index is that page's hizlisatisno in hizlikategori, so the string must
// hold exactly kLetters letters; i and j are skipped, which makes index 8 the page k.
const QString kPageLetters = QStringLiteral("abcdefghklmn");

// Adds three products, each filed under one of the two groups, which go in first. The chain stops
// at the first row that fails.
bool addProducts(QSqlDatabase database, QString *error)
{
    const QDate today = QDate::currentDate();
    const auto product = [&](const QString &code, const QString &name, const QString &group, const QString &unit,
                             double price) {
        // The one price goes into gelis and into all four satis columns, so whichever of them a
        // screen shows has the same length.
        return db::appendRow(database, QStringLiteral("urunler"),
                             {{QStringLiteral("barkod"), code},
                              {QStringLiteral("urun"), name},
                              {QStringLiteral("grub"), group},
                              {QStringLiteral("gelis"), price},
                              {QStringLiteral("satis"), price},
                              {QStringLiteral("satis2"), price},
                              {QStringLiteral("satis3"), price},
                              {QStringLiteral("satis4"), price},
                              {QStringLiteral("stok"), kLargestQuantity},
                              {QStringLiteral("STOK2"), kLargestQuantity},
                              {QStringLiteral("a"), unit},
                              {QStringLiteral("kdv"), 18},
                              {QStringLiteral("birim"), 1},
                              {QStringLiteral("kayittarih"), db::toDb(today)},
                              {QStringLiteral("sontarih"), db::toDb(today.addYears(1))},
                              {QStringLiteral("resimyolu"), QStringLiteral("boş")},
                              // Below its critical level: the critical stock report lists it.
                              {QStringLiteral("kritikstok"), kLargestQuantity + 1},
                              {QStringLiteral("aciklama"), address(kNameLength)},
                              {QStringLiteral("hazirlanisi"), QStringLiteral("HAZIR ÜRÜN")}},
                             error);
    };
    // The group's own column is grubu, while a product names its group in grub; the text has to be
    // the same in both for them to match.
    const auto group = [&](const QString &name) {
        return db::appendRow(database, QStringLiteral("grub"), {{QStringLiteral("grubu"), name}, {QStringLiteral("kdv"), 18}},
                             error);
    };
    // kWideProduct has the wide name and the Turkish group, kTurkishProduct the reverse, so the
    // name and group columns of a list each meet both kinds of text.
    return group(turkishCapitals(kNameLength)) && group(wideLetters(kNameLength))
           && product(kWideProduct, wideLetters(kNameLength), turkishCapitals(kNameLength), QStringLiteral("ADET"),
                      kLargestPrice)
           && product(kTurkishProduct, turkishCapitals(kNameLength), wideLetters(kNameLength), QStringLiteral("ADET"),
                      kLargestPrice)
           // A kilogram at 999,99: the largest weight stays within the largest amount.
           && product(kWeighedProduct, turkishCapitals(kNameLength), turkishCapitals(kNameLength),
                      QStringLiteral("KİLOGRAM"), 999.99);
}

// The amounts agree with one another: in the customer's row ilkborcu 0 plus tumaldiklari less
// tumodemeleri 0 gives toplamborcu, and in the movement ilkborcu 0 plus urunaldi less odemesi 0
// gives sonborcu, both kLargestBalance. Changing one of them means changing the rest.
bool addCustomers(QSqlDatabase database, QString *error)
{
    const QDateTime now = QDateTime::currentDateTime();
    // The movement's musterikod is kCustomer and not a number read back from this insert, so this
    // row has to be the one that gets that number. customerName() is cut to kNameLength for
    // musteriadi, which leaves only its wide first half.
    return db::appendRow(database, QStringLiteral("musteriler"),
                         {{QStringLiteral("ad"), wideLetters(kNameLength)},
                          {QStringLiteral("soyad"), turkishCapitals(kNameLength)},
                          {QStringLiteral("telefon"), kCustomerPhone},
                          {QStringLiteral("adres"), address(kAddressLength)},
                          {QStringLiteral("adres2"), address(kAddressLength)},
                          {QStringLiteral("adres3"), address(kAddressLength)},
                          {QStringLiteral("tarih"), db::toDb(now.date())},
                          {QStringLiteral("limit"), kLargestBalance},
                          {QStringLiteral("ilkborcu"), 0},
                          {QStringLiteral("toplamborcu"), kLargestBalance},
                          {QStringLiteral("tumaldiklari"), kLargestBalance},
                          {QStringLiteral("tumodemeleri"), 0},
                          {QStringLiteral("kartno"), QStringLiteral("8690000099999")},
                          {QStringLiteral("fiyatgrubu"), QStringLiteral("1")},
                          {QStringLiteral("vergidairesi"), turkishCapitals(kNameLength)},
                          {QStringLiteral("vergino"), QStringLiteral("12345678901")},
                          {QStringLiteral("kar"), kLargestPrice}},
                         error)
           && db::appendRow(database, QStringLiteral("musteriislemler"),
                            {{QStringLiteral("tarih"), db::toDb(now)},
                             {QStringLiteral("musterikod"), QString::number(kCustomer)},
                             {QStringLiteral("musteriadi"), customerName().left(kNameLength)},
                             {QStringLiteral("islem"), turkishCapitals(kNameLength)},
                             {QStringLiteral("urunaldi"), kLargestBalance},
                             {QStringLiteral("odemesi"), 0},
                             {QStringLiteral("fisno"), QStringLiteral("99999")},
                             {QStringLiteral("ilkborcu"), 0},
                             {QStringLiteral("sonborcu"), kLargestBalance},
                             {QStringLiteral("satisiyapan"), wideLetters(kNameLength)}},
                            error);
}

// Adds the supplier, one movement and one purchase of kWideProduct, which fill() has stored
// before. The column names differ between the tables: toptanci has ödemelerin where
// toptanciislemleri has odemelerin, and each must keep its own spelling.
bool addSupplier(QSqlDatabase database, QString *error)
{
    // The number is taken from the insert because the movement and the purchase both refer to the
    // supplier by it, written as text.
    const auto number = db::appendRowReturning(database, QStringLiteral("toptanci"),
                                               {{QStringLiteral("firma"), wideLetters(kNameLength)},
                                                {QStringLiteral("yetkili"), turkishCapitals(kNameLength)},
                                                {QStringLiteral("tel1"), kCustomerPhone},
                                                {QStringLiteral("fax"), kCustomerPhone},
                                                {QStringLiteral("adres"), address(kAddressLength)},
                                                {QStringLiteral("mail"), repeated(QStringLiteral("w"), 40) + QStringLiteral("@ornek.com.tr")},
                                                {QStringLiteral("borcun"), kLargestBalance},
                                                {QStringLiteral("aldiklarin"), kLargestBalance},
                                                {QStringLiteral("ödemelerin"), 0}},
                                               QStringLiteral("no"), error);
    // kSupplier stands for this row wherever it is used, so another number stops the fill with a
    // message instead of leaving the constant on a different supplier. That happens when the table
    // has already given out numbers.
    if (number && *number != kSupplier) {
        *error = QStringLiteral("the longest supplier is number %1, not %2").arg(*number).arg(kSupplier);
        return false;
    }
    // An empty number means the insert failed. It passes the check above and ends here, before
    // *number is read.
    return number
           && db::appendRow(database, QStringLiteral("toptanciislemleri"),
                            {{QStringLiteral("tarih"), db::toDb(QDateTime::currentDateTime())},
                             {QStringLiteral("firmano"), QString::number(*number)},
                             {QStringLiteral("firmadi"), wideLetters(kNameLength)},
                             {QStringLiteral("islem"), turkishCapitals(kNameLength)},
                             {QStringLiteral("aldiklarin"), kLargestBalance},
                             {QStringLiteral("odemelerin"), 0},
                             {QStringLiteral("borcun"), kLargestBalance},
                             {QStringLiteral("faturano"), QStringLiteral("ABC2024000000001")}},
                            error)
           && db::appendRow(database, QStringLiteral("alislar"),
                            {{QStringLiteral("tarih"), db::toDb(QDate::currentDate())},
                             {QStringLiteral("barkod"), kWideProduct},
                             {QStringLiteral("urun"), wideLetters(kNameLength)},
                             {QStringLiteral("adet"), 1},
                             {QStringLiteral("fiyat"), kLargestPrice},
                             {QStringLiteral("toplam"), kLargestPrice},
                             {QStringLiteral("alisfiyati"), kLargestPrice},
                             {QStringLiteral("gelenstok"), 1},
                             {QStringLiteral("grub"), turkishCapitals(kNameLength)},
                             {QStringLiteral("toptanciadi"), wideLetters(kNameLength)},
                             {QStringLiteral("toptancikodu"), QString::number(*number)},
                             {QStringLiteral("faturano"), QStringLiteral("ABC2024000000001")}},
                            error);
}

// Works as addSupplier() does: insert, compare the number with kStaff, then add one movement under
// it. The staff number goes into the column called musterino. With alinan 0 and odeme
// kLargestBalance, both fark and sonborc are kLargestBalance.
bool addStaff(QSqlDatabase database, QString *error)
{
    const QDate today = QDate::currentDate();
    const auto number = db::appendRowReturning(database, QStringLiteral("personel"),
                                               {{QStringLiteral("kartno"), QStringLiteral("99999999")},
                                                {QStringLiteral("ad"), wideLetters(kNameLength)},
                                                {QStringLiteral("soyadi"), turkishCapitals(kNameLength)},
                                                {QStringLiteral("telefon"), kCustomerPhone},
                                                {QStringLiteral("cep1"), kCustomerPhone},
                                                {QStringLiteral("adres"), address(kAddressLength)},
                                                {QStringLiteral("durumu"), QStringLiteral("AKTİF")},
                                                {QStringLiteral("limit"), kLargestBalance},
                                                {QStringLiteral("tarih"), db::toDb(today.addYears(-2))},
                                                {QStringLiteral("bolum"), turkishCapitals(kNameLength)},
                                                {QStringLiteral("gorev"), wideLetters(kNameLength)}},
                                               QStringLiteral("no"), error);
    // Only a number that came back and differs is reported here; a failed insert keeps the message
    // it was given and is caught by the return below.
    if (number && *number != kStaff) {
        *error = QStringLiteral("the longest staff member is number %1, not %2").arg(*number).arg(kStaff);
        return false;
    }
    return number
           && db::appendRow(database, QStringLiteral("personelislem"),
                            {{QStringLiteral("musterino"), QString::number(*number)},
                             {QStringLiteral("tarih"), db::toDb(today)},
                             {QStringLiteral("islem"), turkishCapitals(kNameLength)},
                             {QStringLiteral("alinan"), 0},
                             {QStringLiteral("odeme"), kLargestBalance},
                             {QStringLiteral("fark"), kLargestBalance},
                             {QStringLiteral("ilkborc"), 0},
                             {QStringLiteral("sonborc"), kLargestBalance}},
                            error);
}

// Takes kullanici, ad and the role text from cashier(), so the stored user and the one callers get
// stay alike. The surname, password and code exist only in the row.
bool addCashier(QSqlDatabase database, QString *error)
{
    const signin::User user = cashier();
    db::Fields fields{{QStringLiteral("kullanici"), user.kullanici},
                      {QStringLiteral("ad"), user.ad},
                      {QStringLiteral("soyad"), turkishCapitals(kNameLength)},
                      {QStringLiteral("sifre"), kCashierPassword},
                      {QStringLiteral("gorevi"), kCashierCode},
                      {QStringLiteral("yetki"), user.roleText}};
    // The columns count from 1, so ten flags would fill yetki1 to yetki10. Each is written as 1
    // without reading the flag, which is right only while cashier() sets them all.
    for (int flag = 1; flag <= int(user.flags.size()); ++flag)
        fields.append({QStringLiteral("yetki%1").arg(flag), 1});
    return db::appendRow(database, QStringLiteral("yetki"), fields, error);
}

// Waiters and couriers of the longest names: the sales screen's staff keys.
bool addWaitersAndCouriers()
{
    // A digit takes the place of the last letter, so the names differ and still have kNameLength
    // letters as long as kStaffButtons is at most 10; the fourth waiter's name ends in 3. addUser
    // is given no error text to fill, so fill() words the message for this step.
    for (int each = 0; each < checkout::kStaffButtons; ++each) {
        if (!checkoutfixture::addUser(turkishCapitals(kNameLength - 1) + QString::number(each), checkout::kWaiterRole)
            || !checkoutfixture::addUser(wideLetters(kNameLength - 1) + QString::number(each), checkout::kCourierRole))
            return false;
    }
    return true;
}

// Adds one row each to kasa, gider and gelir. In gider and gelir, eskibakiye 0 plus gelen gives
// sonbakiye; in kasa, gelen less cıkan 0 gives farkbakiye. gelir gets a date alone, the other two
// a date with the time.
bool addMoneyRows(QSqlDatabase database, QString *error)
{
    const QDateTime now = QDateTime::currentDateTime();
    return db::appendRow(database, QStringLiteral("kasa"),
                         {{QStringLiteral("tarih"), db::toDb(now)},
                          {QStringLiteral("islem"), turkishCapitals(kNameLength)},
                          {QStringLiteral("gelen"), kLargestPrice},
                          {QStringLiteral("cıkan"), 0},
                          {QStringLiteral("farkbakiye"), kLargestPrice},
                          {QStringLiteral("satisiyapan"), wideLetters(kNameLength)},
                          {QStringLiteral("fisno"), QStringLiteral("99999")},
                          {QStringLiteral("aciklama"), wideLetters(kNameLength)}},
                         error)
           && db::appendRow(database, QStringLiteral("gider"),
                            {{QStringLiteral("tarih"), db::toDb(now)},
                             {QStringLiteral("eskibakiye"), 0},
                             {QStringLiteral("gelen"), kLargestPrice},
                             {QStringLiteral("sonbakiye"), kLargestPrice},
                             {QStringLiteral("aciklama"), wideLetters(kNameLength)},
                             {QStringLiteral("grub"), turkishCapitals(kNameLength)},
                             {QStringLiteral("kasa"), 1}},
                            error)
           && db::appendRow(database, QStringLiteral("gelir"),
                            {{QStringLiteral("tarih"), db::toDb(now.date())},
                             {QStringLiteral("eskibakiye"), 0},
                             {QStringLiteral("gelen"), kLargestPrice},
                             {QStringLiteral("sonbakiye"), kLargestPrice},
                             {QStringLiteral("aciklama"), wideLetters(kNameLength)},
                             {QStringLiteral("kasa"), 1}},
                            error);
}

// Every key of the first page sells the wide product under a caption of 40
// letters; every page has a caption of 50.
bool fillQuickKeys(QSqlDatabase database, QString *error)
{
    // Keys and pages are updated, not inserted, so their rows must already exist: in SQL an UPDATE
    // that matches no row is no error, and the old captions would stay.
    QSqlQuery query(database);
    // The rows are named from a1 on, a being the first page's letter. Odd keys get wide letters
    // and even ones Turkish capitals, so neighbouring keys differ.
    for (int key = 1; key <= checkout::quicksale::kSalesScreenKeys; ++key) {
        if (!db::exec(query,
                      QStringLiteral("UPDATE hizlisatis SET hizlibarkod = ?, hizliurunadi = ?, gorunen = 0"
                                     " WHERE hizlisatisno = ?"),
                      {kWideProduct, (key % 2 ? wideLetters(kKeyCaptionLength) : turkishCapitals(kKeyCaptionLength)),
                       QStringLiteral("a%1").arg(key)},
                      error))
            return false;
    }
    // The page captions alternate the other way round: page a, at index 0, gets Turkish capitals
    // and page b wide letters.
    for (int page = 0; page < kLetters; ++page) {
        if (!db::exec(query, QStringLiteral("UPDATE hizlikategori SET hizlibaslik = ? WHERE hizlisatisno = ?"),
                      {page % 2 ? wideLetters(kNameLength) : turkishCapitals(kNameLength), kPageLetters.mid(page, 1)},
                      error))
            return false;
    }
    return true;
}

checkout::SaleLine longestLine(const QString &code, const QString &name, double quantity, double price)
{
    // saleLine takes the price in kuruş. A double times 100 can fall just short of the whole
    // number, so it is rounded: 999.99 becomes 99999, where cutting off the fraction could give
    // 99998.
    checkout::SaleLine line =
        checkoutfixture::saleLine(code, name, quantity, qRound64(price * 100));
    line.unit = QStringLiteral("ADET");
    line.group = turkishCapitals(kNameLength);
    return line;
}

// A posted sale, a held one, an open table and a waiting delivery order,
// each of the longest lines.
bool addSales(QSqlDatabase database, QString *error)
{
    // One session serves all four records: the posting and the held sale are made from it, and its
    // lines are then written again for the open table and the delivery order.
    checkout::SaleSession sale;
    sale.insertLineAtTop(longestLine(kWideProduct, wideLetters(kNameLength), 1, kLargestPrice));
    sale.insertLineAtTop(longestLine(kTurkishProduct, turkishCapitals(kNameLength), 1, kLargestPrice));
    // Must follow the last inserted line, because the held sale below is given sale.totals() as
    // they stand.
    sale.RecalculateTotals();
    checkout::PostingOptions options;
    options.userName = cashier().ad;
    checkout::PostingRequest request = checkout::SalePosting::requestFor(sale, options);
    // The request is built apart from write() so that its time can be replaced: the sale stands at
    // 10:12:13 today, whatever the hour of the run.
    request.at = QDateTime(QDate::currentDate(), QTime(10, 12, 13));
    const checkout::PostingAnswer posted = checkout::SalePosting(database).write(request);
    // The prefix tells which of the two steps failed, as posting and holding both answer with a
    // message of their own.
    if (!posted.result.ok()) {
        *error = QStringLiteral("posting: ") + posted.result.message();
        return false;
    }
    const core::Result held = orders::held::hold(database, sale.lines(), sale.totals(), cashier().ad,
                                                       QDateTime::currentDateTime());
    if (!held.ok()) {
        *error = QStringLiteral("holding: ") + held.message();
        return false;
    }
    // The customer's call of the waiting delivery order, and a later one
    // that no order was prepared for yet.
    const auto addCall = [&](const QString &time) {
        // Both calls belong to kCustomer and differ only in saat. The id that comes back is the
        // number a delivery order is filed under.
        return db::appendRowReturning(database, QStringLiteral("telefon"),
                                      {{QStringLiteral("tarih"), db::toDb(QDate::currentDate())},
                                       {QStringLiteral("saat"), time},
                                       {QStringLiteral("mus_tel"), kCustomerPhone},
                                       {QStringLiteral("mus_no"), QString::number(kCustomer)},
                                       {QStringLiteral("mus_adi"), customerName()},
                                       {QStringLiteral("adres"), address(kAddressLength)},
                                       {QStringLiteral("adres2"), address(kAddressLength)},
                                       {QStringLiteral("bakiye"), kLargestBalance},
                                       {QStringLiteral("motorcu"), wideLetters(kNameLength)},
                                       {QStringLiteral("durumu"), QStringLiteral("BEKLİYOR")},
                                       {QStringLiteral("siparisturu"), QStringLiteral("PAKET")}},
                                      QStringLiteral("id"), error);
    };
    // Only the first call's id is kept for the order rows; the second is checked for success and
    // left without an order.
    const auto call = addCall(QStringLiteral("10:12:13"));
    if (!call || !addCall(QStringLiteral("10:14:15")))
        return false;
    // Writes one line of an order into masalar or paket, which share these columns. masa holds the
    // table's number in the first and the call's id in the second, and durum is chosen by the
    // table too.
    const auto orderRow = [&](const QString &table, const QString &order, const checkout::SaleLine &line) {
        // The quantity is 1, so fiyat, toplam and gercektutar are all kLargestPrice; a larger
        // quantity would need a larger toplam. Only the barcode and the name come from the sale's
        // line.
        db::Fields fields{{QStringLiteral("masa"), order},
                          {QStringLiteral("tarih"), db::toDb(QDateTime::currentDateTime())},
                          {QStringLiteral("barkod"), line.barcode},
                          {QStringLiteral("urun"), line.name},
                          {QStringLiteral("miktar"), 1.0},
                          {QStringLiteral("fiyat"), kLargestPrice},
                          {QStringLiteral("toplam"), kLargestPrice},
                          {QStringLiteral("gercektutar"), kLargestPrice},
                          {QStringLiteral("garson"), wideLetters(kNameLength)},
                          {QStringLiteral("saat"), QStringLiteral("10:12:13")},
                          {QStringLiteral("hesapfisi"), 0},
                          {QStringLiteral("durum"), table == QLatin1String("paket") ? orders::delivery::kWaiting
                                                                                   : QStringLiteral("HAZIRLANDI")},
                          {QStringLiteral("hazirlanis"), QStringLiteral("HAZIR ÜRÜN")},
                          {QStringLiteral("fisno"), 99999},
                          {QStringLiteral("musterino"), QString::number(kCustomer)},
                          {QStringLiteral("musteri"), customerName()},
                          {QStringLiteral("telefon"), kCustomerPhone},
                          {QStringLiteral("bakiye"), kLargestBalance}};
        // adres is appended for paket alone; in the shared list above it would be written to
        // masalar as well.
        if (table == QLatin1String("paket"))
            fields.append({QStringLiteral("adres"), address(kAddressLength)});
        return db::appendRow(database, table, fields, error);
    };
    const QString table = QString::number(kOpenTable);
    // Two lines into two tables make four rows. The rows of one order are tied together by having
    // the same masa.
    for (const checkout::SaleLine &line : sale.lines()) {
        if (!orderRow(QStringLiteral("masalar"), table, line)
            || !orderRow(QStringLiteral("paket"), QString::number(*call), line))
            return false;
    }
    return true;
}

}  // namespace

// Six capitals that each carry a mark above or below, with no space where a line could break: a
// length of 8 gives ĞÜŞİÖÇĞÜ.
QString turkishCapitals(int length)
{
    return repeated(QStringLiteral("ĞÜŞİÖÇ"), length);
}

// W is among the widest letters of a proportional font, so the text takes about as much width as
// its length can. It has no spaces either.
QString wideLetters(int length)
{
    return repeated(QStringLiteral("W"), length);
}

// Unlike the other two texts this one has spaces and can wrap. The pattern is 50 characters with
// its closing space, which keeps the repeats apart: a length of 120 takes three of them, 150
// characters, and cuts the last short.
QString address(int length)
{
    return repeated(QStringLiteral("ŞEHİT ÖĞRETMEN ÇİĞDEM GÜLÜŞ SOKAK NO 999 DAİRE 99 "), length);
}

// Builds the user in memory only; addCashier() is what stores it. The role is worked out from the
// role text, so the two cannot drift apart. addSales() uses ad, the wide name, as the seller.
signin::User cashier()
{
    signin::User user;
    user.kullanici = turkishCapitals(kNameLength);
    user.ad = wideLetters(kNameLength);
    user.roleText = QStringLiteral("Yönetici");
    user.role = signin::roleOf(user.roleText);
    user.flags.fill(true);
    return user;
}

// Two names of kNameLength with a space between: names of 50 letters make 101 characters, so a
// column limited to one name needs it cut.
QString customerName()
{
    return wideLetters(kNameLength) + QLatin1Char(' ') + turkishCapitals(kNameLength);
}

// Returns false at the first helper that fails; the rows written before it are not taken back
// here. Products come before the quick keys and the purchase that name them, and the customer
// before the calls and orders. `error` must point to a string, since several helpers write through
// it unchecked. The last step has no message of its own, so the comma expression sets one and
// still yields false.
bool fill(QSqlDatabase database, QString *error)
{
    return addCashier(database, error) && addProducts(database, error) && addCustomers(database, error)
           && addSupplier(database, error)
           && addStaff(database, error) && addMoneyRows(database, error) && fillQuickKeys(database, error)
           && addSales(database, error)
           && (addWaitersAndCouriers() || (*error = QStringLiteral("waiters and couriers"), false));
}

// Gives every region and every table a name of kNameLength. It takes no database and reports
// nothing, and fill() does not call it, so a caller who wants long table names calls it as well.
void nameTablesAndRegions()
{
    for (int region = 0; region < orders::tablemap::kRegions; ++region) {
        orders::tablemap::renameRegion(region, region % 2 ? wideLetters(kNameLength) : turkishCapitals(kNameLength));
        for (int table = 0; table < orders::tablemap::kTablesPerRegion; ++table) {
            // Tables are numbered through all regions, not afresh in each: table 3 of region 2 is
            // 2 * kTablesPerRegion + 3. The wide and the Turkish names alternate by this index.
            const int index = region * orders::tablemap::kTablesPerRegion + table;
            orders::tablemap::renameTable(index, index % 2 ? wideLetters(kNameLength) : turkishCapitals(kNameLength));
        }
    }
}

}  // namespace longestday
