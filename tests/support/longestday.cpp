/*
 * Fills a database with one linked set of rows, taking its texts and amounts from a Values: the
 * longest and largest ones, or a short everyday set. `fill` runs the helpers in a fixed order and
 * stops at the first that fails, leaving the reason in `*error`. The rows refer to each other by
 * fixed numbers and codes such as kCustomer, kSupplier and kWideProduct, so the tables have to
 * hand out the numbers the helpers expect. `copyRowsUpTo` belongs after `fill`, since it
 * multiplies rows that are already there and leaves an empty table empty. `holdsLongestData` then
 * tells whether a text on a screen came from the longest set.
 */
#include "support/longestday.h"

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
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>

#include <algorithm>

namespace longestday {

namespace {

// Gives exactly `length` characters of the pattern, the last copy cut where the length ends. The
// pattern must not be empty, as its size is the divisor.
QString repeated(const QString &pattern, int length)
{
    // The division rounds down, so one copy more is made and the surplus cut off: six letters to a
    // length of 50 give 50 / 6 + 1 = 9 copies, 54 letters, of which 50 stay.
    return pattern.repeated(length / pattern.size() + 1).left(length);
}

// The code of the first copy of a product, less its number.
constexpr qint64 kFirstCopyCode = 8690000200000;

constexpr int kLetters = 12;  // pages of quick-sale keys: a…h, k…n
// One letter for each page, picked by the page's index, so it must hold kLetters letters. With i
// and j left out, index 8 is k, not i.
const QString kPageLetters = QStringLiteral("abcdefghklmn");

// Adds two product groups and three products, the wide name in the capitals group and the other
// way round, so that both long texts turn up as a name and as a group. Sales, quick keys and the
// supplier's purchase use these codes later, which is why `fill` calls this early.
bool addProducts(QSqlDatabase database, const Values &values, QString *error)
{
    const QDate today = QDate::currentDate();
    // The purchase price and all four sale prices are the same amount, so whichever price a screen
    // picks, it shows the same figure. The unit goes into column `a`, while `birim` is a plain 1.
    const auto product = [&](const QString &code, const QString &name, const QString &group, const QString &unit,
                             double price) {
        return db::appendRow(database, QStringLiteral("urunler"),
                             {{QStringLiteral("barkod"), code},
                              {QStringLiteral("urun"), name},
                              {QStringLiteral("grub"), group},
                              {QStringLiteral("gelis"), price},
                              {QStringLiteral("satis"), price},
                              {QStringLiteral("satis2"), price},
                              {QStringLiteral("satis3"), price},
                              {QStringLiteral("satis4"), price},
                              {QStringLiteral("stok"), values.stock},
                              {QStringLiteral("STOK2"), values.stock},
                              {QStringLiteral("a"), unit},
                              {QStringLiteral("kdv"), 18},
                              {QStringLiteral("birim"), 1},
                              {QStringLiteral("kayittarih"), db::toDb(today)},
                              {QStringLiteral("sontarih"), db::toDb(today.addYears(1))},
                              {QStringLiteral("resimyolu"), QStringLiteral("boş")},
                              // Below its critical level: the critical stock report lists it.
                              {QStringLiteral("kritikstok"), values.stock + 1},
                              {QStringLiteral("aciklama"), values.address.left(kNameLength)},
                              {QStringLiteral("hazirlanisi"), QStringLiteral("HAZIR ÜRÜN")}},
                             error);
    };
    const auto group = [&](const QString &name) {
        return db::appendRow(database, QStringLiteral("grub"), {{QStringLiteral("grubu"), name}, {QStringLiteral("kdv"), 18}},
                             error);
    };
    // The chain stops at the first row that fails, so `*error` still holds that row's message when
    // false comes back.
    return group(values.capitals) && group(values.wide)
           && product(kWideProduct, values.wide, values.capitals, QStringLiteral("ADET"), values.price)
           && product(kTurkishProduct, values.capitals, values.wide, QStringLiteral("ADET"), values.price)
           // A kilogram at 999,99: the largest weight stays within the largest amount.
           && product(kWeighedProduct, values.capitals, values.capitals, QStringLiteral("KİLOGRAM"),
                      values.pricePerKilogram);
}

// A statement longer than its list shows, each movement of the largest
// balance: the running balance of its last rows, out of sight as it opens,
// is many times the largest.
constexpr int kStatementMovements = 30;

// Gives a moment today, `movement` seconds after midnight, so that movements sort in the order
// they are numbered: movement 1 is at 00:00:01 and movement 30 at 00:00:30. The closing movement,
// written at the current time, comes after them once the first half minute of the day is over.
QDateTime movementTime(int movement)
{
    return QDateTime(QDate::currentDate(), QTime(0, 0).addSecs(movement));
}

// A purchase of the long customer, its balance from `before` to `after`.
bool addCustomerMovement(QSqlDatabase database, const Values &values, const QDateTime &at, double before,
                         double after, QString *error)
{
    // The full customer name is two names and a space, too long for this column's kNameLength, so
    // it is cut. Of the longest values only the wide name remains, as it fills the whole length by
    // itself.
    return db::appendRow(database, QStringLiteral("musteriislemler"),
                         {{QStringLiteral("tarih"), db::toDb(at)},
                          {QStringLiteral("musterikod"), QString::number(kCustomer)},
                          {QStringLiteral("musteriadi"), customerName(values).left(kNameLength)},
                          {QStringLiteral("islem"), values.capitals},
                          {QStringLiteral("urunaldi"), values.balance},
                          {QStringLiteral("odemesi"), 0},
                          {QStringLiteral("fisno"), values.receipt},
                          {QStringLiteral("ilkborcu"), before},
                          {QStringLiteral("sonborcu"), after},
                          {QStringLiteral("satisiyapan"), values.wide}},
                         error);
}

// Writes the long statement of kCustomer, each row starting from the balance the one before ended
// with. With a balance of 100, the first row goes from 100 to 200 and the thirtieth from 3000 to
// 3100.
bool addCustomerMovements(QSqlDatabase database, const Values &values, QString *error)
{
    for (int movement = 1; movement <= kStatementMovements; ++movement) {
        if (!addCustomerMovement(database, values, movementTime(movement), values.balance * movement,
                                 values.balance * (movement + 1), error))
            return false;
    }
    return true;
}

// The supplier's counterpart of the customer statement. A row here keeps only the balance after
// the movement, hence `movement + 1`: with a balance of 100 the first row shows 200 and the last
// 3100.
bool addSupplierMovements(QSqlDatabase database, const Values &values, int supplier, QString *error)
{
    for (int movement = 1; movement <= kStatementMovements; ++movement) {
        if (!db::appendRow(database, QStringLiteral("toptanciislemleri"),
                           {{QStringLiteral("tarih"), db::toDb(movementTime(movement))},
                            {QStringLiteral("firmano"), QString::number(supplier)},
                            {QStringLiteral("firmadi"), values.wide},
                            {QStringLiteral("islem"), values.capitals},
                            {QStringLiteral("aldiklarin"), values.balance},
                            {QStringLiteral("odemelerin"), 0},
                            {QStringLiteral("borcun"), values.balance * (movement + 1)},
                            {QStringLiteral("faturano"), QStringLiteral("ABC2024000000001")}},
                           error))
            return false;
    }
    return true;
}

// Adds the statement, the customer's card and one closing movement from 0 to the balance, which is
// also the debt on the card. The movements carry kCustomer as a fixed number while the card is
// added without one, so the table has to give the card that very number for the two to belong
// together.
bool addCustomers(QSqlDatabase database, const Values &values, QString *error)
{
    // Read once, so the card's date and the closing movement agree even when the run crosses
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return addCustomerMovements(database, values, error) && db::appendRow(database, QStringLiteral("musteriler"),
                         {{QStringLiteral("ad"), values.wide},
                          {QStringLiteral("soyad"), values.capitals},
                          {QStringLiteral("telefon"), kCustomerPhone},
                          {QStringLiteral("adres"), values.address},
                          {QStringLiteral("adres2"), values.address},
                          {QStringLiteral("adres3"), values.address},
                          {QStringLiteral("tarih"), db::toDb(now.date())},
                          {QStringLiteral("limit"), values.limit},
                          {QStringLiteral("ilkborcu"), 0},
                          {QStringLiteral("toplamborcu"), values.balance},
                          {QStringLiteral("tumaldiklari"), values.balance},
                          {QStringLiteral("tumodemeleri"), 0},
                          {QStringLiteral("kartno"), QStringLiteral("8690000012345")},
                          {QStringLiteral("fiyatgrubu"), QStringLiteral("1")},
                          {QStringLiteral("vergidairesi"), values.capitals},
                          {QStringLiteral("vergino"), QStringLiteral("12345678901")},
                          {QStringLiteral("kar"), values.price}},
                         error)
           && addCustomerMovement(database, values, now, 0, values.balance, error);
}

// Adds the supplier, its statement, a closing movement and one purchase. Every later row uses the
// number the database returned, not the constant, but the two must be equal or the function fails.
bool addSupplier(QSqlDatabase database, const Values &values, QString *error)
{
    const auto number = db::appendRowReturning(database, QStringLiteral("toptanci"),
                                               {{QStringLiteral("firma"), values.wide},
                                                {QStringLiteral("yetkili"), values.capitals},
                                                {QStringLiteral("tel1"), kCustomerPhone},
                                                {QStringLiteral("fax"), kCustomerPhone},
                                                {QStringLiteral("adres"), values.address},
                                                {QStringLiteral("mail"), values.mail},
                                                {QStringLiteral("borcun"), values.supplierBalance},
                                                {QStringLiteral("aldiklarin"), values.balance},
                                                {QStringLiteral("ödemelerin"), 0}},
                                               QStringLiteral("no"), error);
    // Other code finds this supplier by kSupplier, so a table that already handed out that number
    // is reported here by name instead of showing up later as a wrong or empty screen. When the
    // insert itself failed there is no number, this check is passed over, and the final `number
    // &&` returns false with the insert's own error.
    if (number && *number != kSupplier) {
        *error = QStringLiteral("the longest supplier is number %1, not %2").arg(*number).arg(kSupplier);
        return false;
    }
    // `number` is tested first because each later step reads its value. The movement written here
    // is the newest of the statement and brings the running balance back from 31 times the balance
    // to the balance itself.
    return number && addSupplierMovements(database, values, *number, error)
           && db::appendRow(database, QStringLiteral("toptanciislemleri"),
                            {{QStringLiteral("tarih"), db::toDb(QDateTime::currentDateTime())},
                             {QStringLiteral("firmano"), QString::number(*number)},
                             {QStringLiteral("firmadi"), values.wide},
                             {QStringLiteral("islem"), values.capitals},
                             {QStringLiteral("aldiklarin"), values.balance},
                             {QStringLiteral("odemelerin"), 0},
                             {QStringLiteral("borcun"), values.balance},
                             {QStringLiteral("faturano"), QStringLiteral("ABC2024000000001")}},
                            error)
           && db::appendRow(database, QStringLiteral("alislar"),
                            {{QStringLiteral("tarih"), db::toDb(QDate::currentDate())},
                             {QStringLiteral("barkod"), kWideProduct},
                             {QStringLiteral("urun"), values.wide},
                             {QStringLiteral("adet"), 1},
                             {QStringLiteral("fiyat"), values.price},
                             {QStringLiteral("toplam"), values.price},
                             {QStringLiteral("alisfiyati"), values.price},
                             {QStringLiteral("gelenstok"), 1},
                             {QStringLiteral("grub"), values.capitals},
                             {QStringLiteral("toptanciadi"), values.wide},
                             {QStringLiteral("toptancikodu"), QString::number(*number)},
                             {QStringLiteral("faturano"), QStringLiteral("ABC2024000000001")}},
                            error);
}

// Adds one active staff member hired two years ago and one payment to them. As with the supplier,
// the number the database gives must be the expected constant, here kStaff.
bool addStaff(QSqlDatabase database, const Values &values, QString *error)
{
    const QDate today = QDate::currentDate();
    const auto number = db::appendRowReturning(database, QStringLiteral("personel"),
                                               {{QStringLiteral("kartno"), QStringLiteral("99999999")},
                                                {QStringLiteral("ad"), values.wide},
                                                {QStringLiteral("soyadi"), values.capitals},
                                                {QStringLiteral("telefon"), kCustomerPhone},
                                                {QStringLiteral("cep1"), kCustomerPhone},
                                                {QStringLiteral("adres"), values.address},
                                                {QStringLiteral("durumu"), QStringLiteral("AKTİF")},
                                                {QStringLiteral("limit"), values.balance},
                                                {QStringLiteral("tarih"), db::toDb(today.addYears(-2))},
                                                {QStringLiteral("bolum"), values.capitals},
                                                {QStringLiteral("gorev"), values.wide}},
                                               QStringLiteral("no"), error);
    if (number && *number != kStaff) {
        *error = QStringLiteral("the longest staff member is number %1, not %2").arg(*number).arg(kStaff);
        return false;
    }
    // The one movement starts from a debt of 0 and pays out the balance, so the payment, the
    // difference and the closing debt are all the same figure.
    return number
           && db::appendRow(database, QStringLiteral("personelislem"),
                            {{QStringLiteral("musterino"), QString::number(*number)},
                             {QStringLiteral("tarih"), db::toDb(today)},
                             {QStringLiteral("islem"), values.capitals},
                             {QStringLiteral("alinan"), 0},
                             {QStringLiteral("odeme"), values.balance},
                             {QStringLiteral("fark"), values.balance},
                             {QStringLiteral("ilkborc"), 0},
                             {QStringLiteral("sonborc"), values.balance}},
                            error);
}

// The departments and job titles a staff card chooses from, the longest
// among them.
bool addStaffLookups(QSqlDatabase database, const Values &values, QString *error)
{
    // Both tables keep the name in a column called `birim`. Each gets both long names, so the
    // department and the job title `addStaff` wrote on the card are among the choices.
    for (const QString &table : {QStringLiteral("bolum"), QStringLiteral("gorev")}) {
        for (const QString &name : {values.capitals, values.wide}) {
            if (!db::appendRow(database, table, {{QStringLiteral("birim"), name}}, error))
                return false;
        }
    }
    return true;
}

// Adds the user that `cashier` describes. The surname comes separately because `cashier` sets none
// on the user, and the password and the duty code are constants rather than part of the user.
bool addCashier(QSqlDatabase database, const signin::User &user, const QString &surname, QString *error)
{
    db::Fields fields{{QStringLiteral("kullanici"), user.kullanici},
                      {QStringLiteral("ad"), user.ad},
                      {QStringLiteral("soyad"), surname},
                      {QStringLiteral("sifre"), kCashierPassword},
                      {QStringLiteral("gorevi"), kCashierCode},
                      {QStringLiteral("yetki"), user.roleText}};
    // The permission columns are numbered from 1, yetki1, yetki2 and so on, one for each flag.
    // Each is written as 1 and only the number of flags is read from the user, which matches
    // `cashier`, where every flag is on.
    for (int flag = 1; flag <= int(user.flags.size()); ++flag)
        fields.append({QStringLiteral("yetki%1").arg(flag), 1});
    return db::appendRow(database, QStringLiteral("yetki"), fields, error);
}

// Waiters and couriers of the longest names: the sales screen's staff keys.
bool addWaitersAndCouriers(const Values &values)
{
    // The last letter gives way to the index, so that every name differs and yet, with a one-digit
    // index, keeps its full length: ÇAY becomes ÇA0, ÇA1 and so on. The fixture's `addUser` takes
    // no error text, so `fill` supplies one if this fails.
    for (int each = 0; each < checkout::kStaffButtons; ++each) {
        if (!checkoutfixture::addUser(values.capitals.left(values.capitals.size() - 1) + QString::number(each), checkout::kWaiterRole)
            || !checkoutfixture::addUser(values.wide.left(values.wide.size() - 1) + QString::number(each), checkout::kCourierRole))
            return false;
    }
    return true;
}

// Adds a till movement, an expense, an expense group and an income. The balances run from 0 to the
// price, so the amount and the balance after it are equally wide on screen.
bool addMoneyRows(QSqlDatabase database, const Values &values, QString *error)
{
    const QDateTime now = QDateTime::currentDateTime();
    return db::appendRow(database, QStringLiteral("kasa"),
                         {{QStringLiteral("tarih"), db::toDb(now)},
                          {QStringLiteral("islem"), values.capitals},
                          {QStringLiteral("gelen"), values.price},
                          {QStringLiteral("cıkan"), 0},
                          {QStringLiteral("farkbakiye"), values.price},
                          {QStringLiteral("satisiyapan"), values.wide},
                          {QStringLiteral("fisno"), values.receipt},
                          {QStringLiteral("aciklama"), values.wide}},
                         error)
           && db::appendRow(database, QStringLiteral("gider"),
                            {{QStringLiteral("tarih"), db::toDb(now)},
                             {QStringLiteral("eskibakiye"), 0},
                             {QStringLiteral("gelen"), values.price},
                             {QStringLiteral("sonbakiye"), values.price},
                             {QStringLiteral("aciklama"), values.wide},
                             {QStringLiteral("grub"), values.capitals},
                             {QStringLiteral("kasa"), 1}},
                            error)
           && db::appendRow(database, QStringLiteral("gidergrub"), {{QStringLiteral("gidergrub"), values.wide}}, error)
           && db::appendRow(database, QStringLiteral("gelir"),
                            {{QStringLiteral("tarih"), db::toDb(now.date())},
                             {QStringLiteral("eskibakiye"), 0},
                             {QStringLiteral("gelen"), values.price},
                             {QStringLiteral("sonbakiye"), values.price},
                             {QStringLiteral("aciklama"), values.wide},
                             {QStringLiteral("kasa"), 1}},
                            error);
}

// Every key of the first page sells the wide product under a caption of 40
// letters; every page has a caption of 50.
bool fillQuickKeys(QSqlDatabase database, const Values &values, QString *error)
{
    // Keys and pages are updated, not added, so their rows must be in the database beforehand. An
    // UPDATE that finds no row is no error in SQL: a missing key or page stays unfilled while this
    // still returns true.
    QSqlQuery query(database);
    // Keys are named from a1 upwards and take the captions in turn. With three captions key 1 gets
    // the second, key 2 the third and key 3 the first; an empty caption list would divide by zero
    // here.
    for (int key = 1; key <= checkout::quicksale::kSalesScreenKeys; ++key) {
        if (!db::exec(query,
                      QStringLiteral("UPDATE hizlisatis SET hizlibarkod = ?, hizliurunadi = ?, gorunen = 0"
                                     " WHERE hizlisatisno = ?"),
                      {kWideProduct, values.keyCaptions.at(key % values.keyCaptions.size()),
                       QStringLiteral("a%1").arg(key)},
                      error))
            return false;
    }
    // Even pages take the capitals and odd ones the wide letters: a capitals, b wide, c capitals.
    for (int page = 0; page < kLetters; ++page) {
        if (!db::exec(query, QStringLiteral("UPDATE hizlikategori SET hizlibaslik = ? WHERE hizlisatisno = ?"),
                      {page % 2 ? values.wide : values.capitals, kPageLetters.mid(page, 1)},
                      error))
            return false;
    }
    return true;
}

// Builds a sale line in the shape the checkout works with. The price goes in as a whole number of
// hundredths, so 12.5 becomes 1250; rounding rather than truncating keeps a product that lands
// just under a whole number from losing a hundredth.
checkout::SaleLine longestLine(const Values &values, const QString &code, const QString &name, double quantity, double price)
{
    checkout::SaleLine line =
        checkoutfixture::saleLine(code, name, quantity, qRound64(price * 100));
    line.unit = QStringLiteral("ADET");
    line.group = values.capitals;
    return line;
}

// A posted sale, a held one, an open table and a waiting delivery order,
// each of the longest lines.
bool addSales(QSqlDatabase database, const Values &values, QString *error)
{
    // This one session serves three times: it is posted as a sale, and its two lines are read
    // again at the end for the open table and the delivery order. It must therefore keep its lines
    // until the last loop.
    checkout::SaleSession sale;
    sale.insertLineAtTop(longestLine(values, kWideProduct, values.wide, 1, values.price));
    sale.insertLineAtTop(longestLine(values, kTurkishProduct, values.capitals, 1, values.price));
    // The totals are worked out after the last line is in and before the request is built from the
    // session.
    sale.RecalculateTotals();
    checkout::PostingOptions options;
    options.userName = cashier(values).ad;
    checkout::PostingRequest request = checkout::SalePosting::requestFor(sale, options);
    // A fixed time of today instead of the current one, the same 10:12:13 that the first call and
    // the order rows carry.
    request.at = QDateTime(QDate::currentDate(), QTime(10, 12, 13));
    const checkout::PostingAnswer posted = checkout::SalePosting(database).write(request);
    if (!posted.result.ok()) {
        *error = QStringLiteral("posting: ") + posted.result.message();
        return false;
    }
    // Every key of the held sales taken, each of the largest total.
    checkout::SaleSession heldSale;
    // Even lines are the wide product and odd ones the Turkish one, so both kinds of long name
    // stand in the held sale.
    for (int line = 0; line < kHeldSaleLines; ++line)
        heldSale.insertLineAtTop(longestLine(values, line % 2 ? kTurkishProduct : kWideProduct,
                                             line % 2 ? values.capitals : values.wide, 1, values.price));
    heldSale.RecalculateTotals();
    // The same lines and totals are held again for each place in the list, so the session is built
    // only once. The first refusal ends the filling with its message.
    for (int held = 0; held < orders::held::kListed; ++held) {
        const core::Result holding = orders::held::hold(database, heldSale.lines(), heldSale.totals(),
                                                        cashier(values).ad, QDateTime::currentDateTime());
        if (!holding.ok()) {
            *error = QStringLiteral("holding: ") + holding.message();
            return false;
        }
    }
    // The customer's call of the waiting delivery order, and a later one
    // that no order was prepared for yet.
    const auto addCall = [&](const QString &time) {
        return db::appendRowReturning(database, QStringLiteral("telefon"),
                                      {{QStringLiteral("tarih"), db::toDb(QDate::currentDate())},
                                       {QStringLiteral("saat"), time},
                                       {QStringLiteral("mus_tel"), kCustomerPhone},
                                       {QStringLiteral("mus_no"), QString::number(kCustomer)},
                                       {QStringLiteral("mus_adi"), customerName(values)},
                                       {QStringLiteral("adres"), values.address},
                                       {QStringLiteral("adres2"), values.address},
                                       {QStringLiteral("bakiye"), values.balance},
                                       {QStringLiteral("motorcu"), values.wide},
                                       {QStringLiteral("durumu"), QStringLiteral("BEKLİYOR")},
                                       {QStringLiteral("siparisturu"), QStringLiteral("PAKET")}},
                                      QStringLiteral("id"), error);
    };
    // The first call's id becomes the order number of the delivery rows below, which is what joins
    // the order to its call. Of the second call only its success matters, so its id is dropped.
    const auto call = addCall(QStringLiteral("10:12:13"));
    if (!call || !addCall(QStringLiteral("10:14:15")))
        return false;
    // Writes one line of an open table or of a delivery order, which share nearly all their
    // columns. `masa` holds the table's number in the first case and the call's id in the second,
    // and the status depends on the table too. The quantity is 1, so price, total and real amount
    // are equal.
    const auto orderRow = [&](const QString &table, const QString &order, const checkout::SaleLine &line) {
        db::Fields fields{{QStringLiteral("masa"), order},
                          {QStringLiteral("tarih"), db::toDb(QDateTime::currentDateTime())},
                          {QStringLiteral("barkod"), line.barcode},
                          {QStringLiteral("urun"), line.name},
                          {QStringLiteral("miktar"), 1.0},
                          {QStringLiteral("fiyat"), values.price},
                          {QStringLiteral("toplam"), values.price},
                          {QStringLiteral("gercektutar"), values.price},
                          {QStringLiteral("garson"), values.wide},
                          {QStringLiteral("saat"), QStringLiteral("10:12:13")},
                          {QStringLiteral("hesapfisi"), 0},
                          {QStringLiteral("durum"), table == QLatin1String("paket") ? orders::delivery::kWaiting
                                                                                   : QStringLiteral("HAZIRLANDI")},
                          {QStringLiteral("hazirlanis"), QStringLiteral("HAZIR ÜRÜN")},
                          {QStringLiteral("fisno"), values.receipt.toInt()},
                          {QStringLiteral("musterino"), QString::number(kCustomer)},
                          {QStringLiteral("musteri"), customerName(values)},
                          {QStringLiteral("telefon"), kCustomerPhone},
                          {QStringLiteral("bakiye"), values.balance}};
        // Only the delivery table is given an address; it is appended here so that the insert for
        // an open table does not name that column.
        if (table == QLatin1String("paket"))
            fields.append({QStringLiteral("adres"), values.address});
        return db::appendRow(database, table, fields, error);
    };
    const QString table = QString::number(kOpenTable);
    // Each of the two sale lines becomes one row of the open table and one of the delivery order,
    // four rows in all.
    for (const checkout::SaleLine &line : sale.lines()) {
        if (!orderRow(QStringLiteral("masalar"), table, line)
            || !orderRow(QStringLiteral("paket"), QString::number(*call), line))
            return false;
    }
    return true;
}

}  // namespace

// Repeats six capitals whose marks stand above or below the letter, so the text is tall as well as
// long. `holdsLongestData` relies on this period of six.
QString turkishCapitals(int length)
{
    return repeated(QStringLiteral("ĞÜŞİÖÇ"), length);
}

// W is among the widest letters of a proportional font, so this text needs about the most room its
// length can take.
QString wideLetters(int length)
{
    return repeated(QStringLiteral("W"), length);
}

// The pattern is 50 characters long and ends in a space, so the copies stay apart as words and a
// line can wrap between them. A cut may fall anywhere: at 40 characters it ends on the 999.
QString address(int length)
{
    return repeated(QStringLiteral("ŞEHİT ÖĞRETMEN ÇİĞDEM GÜLÜŞ SOKAK NO 999 DAİRE 99 "), length);
}

const Values &longest()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The wide name has one letter fewer than kNameLength because the mark in front
    // takes one place.
    static const Values values{
        .capitals = turkishCapitals(kNameLength),
        // A name typed with a right-to-left mark it never closes: beside it
        // no other field nor word of the program may turn.
        .wide = QChar(0x202E) + wideLetters(kNameLength - 1),
        .address = address(kAddressLength),
        .keyCaptions = {wideLetters(kKeyCaptionLength), turkishCapitals(kKeyCaptionLength), address(kKeyCaptionLength)},
        .mail = repeated(QStringLiteral("w"), 40) + QStringLiteral("@ornek.com.tr"),
        .receipt = QStringLiteral("99999"),
        .price = kLargestPrice,
        .quantity = kLargestQuantity,
        .stock = kLargestStock,
        .balance = kLargestBalance,
        .limit = kLargestLimit,
        .supplierBalance = kLargestSupplierBalance,
        .pricePerKilogram = 999.99,
    };
    return values;
}

const Values &ordinary()
{
    // Short values for the same rows, to compare the longest ones with. None of these values
    // contains a text that `holdsLongestData` looks for, so keep the 999 and the long patterns out
    // when changing them.
    static const Values values{
        .capitals = QStringLiteral("ÇAY"),
        .wide = QStringLiteral("EKMEK"),
        .address = QStringLiteral("ATATÜRK CAD. NO 5"),
        .keyCaptions = {QStringLiteral("EKMEK"), QStringLiteral("ÇAY"), QStringLiteral("SU 1 LT")},
        .mail = QStringLiteral("ali@ornek.com.tr"),
        .receipt = QStringLiteral("12"),
        .price = 12.5,
        .quantity = 2,
        .stock = 2,
        .balance = 100,
        .limit = 100,
        .supplierBalance = 100,
        .pricePerKilogram = 10,
    };
    return values;
}

// Gives the user that `addCashier` stores and under whose name `addSales` posts and holds its
// sales. The role is derived from its text so the two cannot disagree, and every permission is on.
signin::User cashier(const Values &values)
{
    signin::User user;
    user.kullanici = values.capitals;
    user.ad = values.wide;
    user.roleText = QStringLiteral("Yönetici");
    user.role = signin::roleOf(user.roleText);
    user.flags.fill(true);
    return user;
}

// Tells whether a text shows any of the longest data, even when only a part of it is visible. The
// nines are matched without a separator between them: 999,99 and 99.999 are found, 99,99 is not.
bool holdsLongestData(const QString &text)
{
    // Any five letters in a row of the patterns, the mail, or the nines of
    // the largest figures.
    const QString capitals = turkishCapitals(kNameLength);
    // Starts 0 to 5 give every run of five the six repeating letters can form, such as ÖÇĞÜŞ from
    // start 4; start 6 is the first run again. The capitals must be at least 11 letters long,
    // since a start past the end would give an empty text, which every text contains.
    for (qsizetype at = 0; at + 5 <= 6 + 5; ++at) {
        if (text.contains(capitals.mid(at, 5)))
            return true;
    }
    return text.contains(QStringLiteral("WWWWW")) || text.contains(QStringLiteral("ŞEHİT ÖĞRETMEN"))
           || text.contains(QStringLiteral("GÜLÜŞ SOKAK")) || text.contains(QStringLiteral("wwwww@"))
           || text.contains(QStringLiteral("999"));
}

// For the longest values this is twice kNameLength plus the space. The calls and orders store it
// whole, while the customer's movements cut it.
QString customerName(const Values &values)
{
    return values.wide + QLatin1Char(' ') + values.capitals;
}

// Products and the customer come before the sales, calls and orders that name them. Nothing is
// rolled back here, so after a failure the rows already written stay. `error` must point to a
// string, as several steps write to it directly.
bool fill(QSqlDatabase database, const Values &values, QString *error)
{
    return addCashier(database, cashier(values), values.capitals, error) && addProducts(database, values, error)
           && addCustomers(database, values, error) && addSupplier(database, values, error)
           && addStaff(database, values, error) && addStaffLookups(database, values, error)
           && addMoneyRows(database, values, error)
           && fillQuickKeys(database, values, error) && addSales(database, values, error)
           && (addWaitersAndCouriers(values) || (*error = QStringLiteral("waiters and couriers"), false));
}

// Brings each table with a single integer key up to `rows` rows by copying its own rows. A table
// that is empty or already large enough stays as it is, and a refused copy does not count as a
// failure.
bool copyRowsUpTo(QSqlDatabase database, int rows, QString *error)
{
    QSqlDriver *driver = database.driver();
    // Names are quoted because some columns would not pass bare, such as `limit`, which is a word
    // of SQL itself.
    const auto name = [driver](const QString &field) { return driver->escapeIdentifier(field, QSqlDriver::FieldName); };
    for (const QString &table : database.tables(QSql::Tables)) {
        const QSqlIndex key = database.primaryIndex(table);
        // A table without a key, or with a key of several columns, gets the unknown type and is
        // skipped: its copies could not be given new keys by leaving one column out.
        const int keyType = key.count() == 1 ? key.field(0).metaType().id() : QMetaType::UnknownType;
        if (keyType != QMetaType::Int && keyType != QMetaType::LongLong)
            continue;
        const QSqlRecord record = database.record(table);
        QStringList fields;
        // The key column is left out of the list, so the database gives each copy a number of its
        // own.
        for (int field = 0; field < record.count(); ++field) {
            if (record.fieldName(field) != key.fieldName(0))
                fields << name(record.fieldName(field));
        }
        const QString tableName = driver->escapeIdentifier(table, QSqlDriver::TableName);
        QSqlQuery query(database);
        if (!db::exec(query, QStringLiteral("SELECT COUNT(*) FROM ") + tableName, {}, error) || !query.next())
            return false;
        // Each round copies as many rows as the table holds, but no more than are still missing,
        // so the count doubles up to the target: 3 rows to reach 20 go 3, 6, 12 and then 8 more to
        // 20.
        for (qint64 held = query.value(0).toLongLong(); held > 0 && held < rows;) {
            const qint64 copied = std::min<qint64>(held, rows - held);
            const QString list = fields.join(QStringLiteral(", "));
            QSqlQuery copy(database);
            // A table that keeps a number once refuses its copies: it keeps
            // its rows.
            if (!copy.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 ORDER BY %3 LIMIT %4")
                               .arg(tableName, list, name(key.fieldName(0)))
                               .arg(copied)))
                break;
            held += copied;
        }
    }
    // The copies of a product are products of their own, each of its own
    // code: a list that merges the rows of one code shows every one.
    QSqlQuery codes(database);
    // In each group of equal codes the row with the lowest number keeps its code, so sales and
    // quick keys still find the first product. Every other row gets kFirstCopyCode plus its own
    // number, which is unique: row 57 becomes 8690000200057. This has to run after the copying, as
    // it works on the finished rows.
    return db::exec(codes,
                    QStringLiteral("UPDATE urunler SET barkod = CAST(%1 + no AS TEXT)"
                                   " WHERE no NOT IN (SELECT MIN(no) FROM urunler GROUP BY barkod)")
                        .arg(kFirstCopyCode),
                    {}, error);
}

// Gives every region and every table of the map a long name, capitals at even places and wide
// letters at odd ones. `fill` does not call this, so a test that wants the long names on the map
// calls it as well.
void nameTablesAndRegions(const Values &values)
{
    for (int region = 0; region < orders::tablemap::kRegions; ++region) {
        orders::tablemap::renameRegion(region, region % 2 ? values.wide : values.capitals);
        for (int table = 0; table < orders::tablemap::kTablesPerRegion; ++table) {
            // Tables are numbered through all regions from 0, so the first table of a region
            // follows the last one of the region before.
            const int index = region * orders::tablemap::kTablesPerRegion + table;
            orders::tablemap::renameTable(index, index % 2 ? values.wide : values.capitals);
        }
    }
}

}  // namespace longestday
