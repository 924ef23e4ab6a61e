/*
 * Moves sales between the screen and two tables: one header row, whose id is the key, and line
 * rows that carry that id as text in `fisno`. hold() writes both in one transaction. take() and
 * takeOfStaff() go through takeOnce(), which deletes the header first, so the deleted row decides
 * which till gets the sale, and then reads and deletes the lines. newest() and read() only select.
 * The functions that fill the screen work on a HeldSale already in memory and remove no rows, so a
 * sale must be taken before it is shown if it is not to stay held as well.
 */
#include "orders/heldsales.h"

#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "core/db/database.h"
#include "core/modulegeneral.h"
#include "platform/money.h"
#include "platform/turkishtext.h"
#include "printing/printjob.h"
#include "products/productrecord.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

namespace orders::held {

namespace {

// Longest cost text and barcode appendLines() stores, in characters; longer text is cut, not
// refused.
constexpr int kCodeLength = 50;
constexpr int kNameLength = 100;
constexpr int kTicketDigits = 7;
// Two tills may both aim at the same oldest sale of a staff member; the one
// that loses looks again this many times.
constexpr int kStaffAttempts = 5;

// headerFrom() reads these by position, both after a SELECT and after DELETE ... RETURNING, so a
// change of order or number here needs the same change there.
const QString kHeaderColumns = QStringLiteral("id, tarih, musteriid, musteriadi, musteriiskontosu, aratoplam, indirim, toplam");

Money moneyOf(const QVariant &value)
{
    return Money::fromStored(value.toDouble());
}

// Text that is no number counts as 0, so an empty product number or VAT rate is stored as 0 and
// does not stop the hold.
double numberIn(const QString &text)
{
    return trtext::parseNumber(text).value_or(0);
}

// A number column as the grid shows it: "12", "8", "1,5".
QString numberText(const QVariant &value)
{
    return trtext::formatNumber(value.toDouble(), QStringLiteral("0.######"));
}

// The query must already stand on a row. The lines stay empty; readLines() fills them by the key
// set here.
HeldSale headerFrom(const QSqlQuery &query)
{
    HeldSale held;
    held.key = query.value(0).toInt();
    held.at = db::dateTimeFromDb(query.value(1));
    held.customerId = query.value(2).toString();
    held.staff = query.value(3).toString().trimmed();
    held.discountRate = query.value(4).toString();
    held.subtotal = moneyOf(query.value(5));
    held.discount = moneyOf(query.value(6));
    held.total = moneyOf(query.value(7));
    return held;
}

// The columns a held line keeps, in the grid's places: the unit cost in
// `stokid`, the product number in `normalfiyati` and the VAT in `alisfiyati`.
checkout::SaleLine lineFrom(const QSqlQuery &query)
{
    checkout::SaleLine line;
    line.barcode = query.value(0).toString().trimmed();
    line.name = query.value(1).toString().trimmed();
    line.quantity = Quantity::fromStored(query.value(2).toDouble());
    line.unitPrice = moneyOf(query.value(3));
    line.lineTotal = moneyOf(query.value(4));
    // The cost is kept as text, written by appendLines() through plainAmount(); text that does not
    // parse gives a cost of zero.
    line.cost = Money::parse(query.value(5).toString().trimmed()).value_or(Money());
    line.productNo = numberText(query.value(6));
    line.vatRate = numberText(query.value(7));
    // Only the sale price is stored, so the list price and both other prices start out equal to
    // it. putOnScreen() gets price1 and price2 afresh for products still in the master.
    line.listPrice = line.unitPrice;
    line.price1 = line.unitPrice;
    line.price2 = line.unitPrice;
    return line;
}

// Needs held.key, which is bound as text because `fisno` is written as text. Rows are appended in
// the order they were inserted, so the sale comes back in its old line order.
bool readLines(const QSqlDatabase &database, HeldSale &held, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("SELECT barkod, urun, adet, satisfiyati, toplam, stokid, normalfiyati, alisfiyati"
                                 " FROM bekleyensatis WHERE fisno = ? ORDER BY ")
                      + db::Dialect::of(database).insertionOrder(),
                  {QString::number(held.key)}, error))
        return false;
    while (query.next())
        held.lines.append(lineFrom(query));
    return true;
}

// Stores the lines one by one under the header's key. The caller holds the transaction, so a
// failure at the third line must leave the first two uncommitted as well.
bool appendLines(QSqlDatabase &database, int key, const QList<checkout::SaleLine> &lines, QString *error)
{
    QSqlQuery query(database);
    if (!db::prepareInsert(query, QStringLiteral("bekleyensatis"),
                           {QStringLiteral("fisno"), QStringLiteral("stokid"), QStringLiteral("barkod"),
                            QStringLiteral("urun"), QStringLiteral("adet"), QStringLiteral("normalfiyati"),
                            QStringLiteral("alisfiyati"), QStringLiteral("inidrim"), QStringLiteral("satisfiyati"),
                            QStringLiteral("toplam")}, error))
        return false;
    for (const checkout::SaleLine &line : lines) {
        const double productNo = numberIn(line.productNo);
        const double price = line.unitPrice.toDouble();
        // The values follow the column list of the insert above, place by place. lineFrom() reads
        // back all of these columns but `fisno`, by which the rows are found, and `inidrim`.
        const QVariantList values{QString::number(key),
                                  printing::plainAmount(line.cost).left(kCodeLength),
                                  trtext::cutToLength(line.barcode.trimmed(), kCodeLength),
                                  trtext::cutToLength(line.name.trimmed(), kNameLength),
                                  line.quantity.toDouble(),
                                  productNo,
                                  numberIn(line.vatRate),
                                  trtext::roundMoney(productNo - price),
                                  price,
                                  line.lineTotal.toDouble()};
        // Qt starts again at the first placeholder after an execution, so the statement prepared
        // once serves each line in turn.
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!db::exec(query, error))
            return false;
    }
    return true;
}

// Deletes the header the statement names and returns it, then reads and
// deletes its lines; the caller holds the transaction. Empty, with no error,
// when the statement found no header.
std::optional<HeldSale> takeHeaderAndLines(QSqlDatabase &database, const QString &deleteHeader,
                                           const QVariantList &values, QString *error)
{
    // RETURNING hands over the header in the same statement that deletes it, so no other till can
    // take the row between a read and a delete.
    QSqlQuery header(database);
    if (!db::exec(header, deleteHeader + QStringLiteral(" RETURNING ") + kHeaderColumns, values, error))
        return std::nullopt;
    // No row means the sale is no longer held. The error is not set here, and that is how
    // takeOfStaff() tells a lost pick from a failure.
    if (!header.next())
        return std::nullopt;
    HeldSale held = headerFrom(header);
    // Closes the RETURNING result before the next statements run; on SQLite a writing statement
    // left unfinished would block the commit.
    header.finish();
    if (!readLines(database, held, error))
        return std::nullopt;
    QSqlQuery lines(database);
    if (!db::exec(lines, QStringLiteral("DELETE FROM bekleyensatis WHERE fisno = ?"), {QString::number(held.key)},
                  error))
        return std::nullopt;
    return held;
}

// One try at taking a sale. The early returns leave without a commit and rely on the transaction
// undoing its work, so a header is not lost when its lines could not be read or deleted.
std::optional<HeldSale> takeOnce(QSqlDatabase &database, const QString &deleteHeader, const QVariantList &values,
                                 QString *error)
{
    db::Transaction transaction(database);
    if (!transaction.isActive()) {
        if (error)
            *error = database.lastError().text();
        return std::nullopt;
    }
    std::optional<HeldSale> held = takeHeaderAndLines(database, deleteHeader, values, error);
    if (!held)
        return std::nullopt;
    // After a failed commit the sale is not handed out, since its rows may still be there and it
    // would then be both on the screen and held.
    if (!transaction.commit(error))
        return std::nullopt;
    return held;
}

// False stands for none held and for a failed count alike; takeOfStaff() stops in both cases, and
// the error tells them apart.
bool staffHasHeldSales(const QSqlDatabase &database, const QString &staff, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT COUNT(*) FROM bekleyengenel WHERE musteriadi = ?"), {staff}, error))
        return false;
    return query.next() && query.value(0).toInt() > 0;
}

void appendHeldLines(checkout::SaleSession &sale, const HeldSale &held)
{
    for (const checkout::SaleLine &line : held.lines)
        sale.appendLine(line);
}

// Adds to the general discount already there: 5 on the sale and 3 held give 8. The totals are not
// worked out here, so callers finish with RecalculateTotals().
void addDiscount(checkout::SaleSession &sale, Money discount)
{
    checkout::SaleHeader header = sale.header();
    header.generalDiscount += discount;
    sale.setHeader(header);
}

}  // namespace

core::Result hold(QSqlDatabase &database, const QList<checkout::SaleLine> &lines, const checkout::SaleTotals &totals,
                  const QString &staff, const QDateTime &at)
{
    if (const QString refusal = holdRefusal(lines); !refusal.isEmpty())
        return core::Result::refused(refusal);
    db::Transaction transaction(database);
    if (!transaction.isActive())
        return core::Result::failed(database.lastError().text(), kHoldFailed);
    QSqlQuery header(database);
    QString error;
    // The subtotal is rebuilt from the net total: net 90 with a general discount of 10 is stored
    // as 100, 10 and 90. Customer id and customer discount are stored as "0".
    const bool stored = db::exec(
        header,
        QStringLiteral("INSERT INTO bekleyengenel (tarih, musteriid, musteriadi, musteriiskontosu, aratoplam, indirim,"
                       " toplam) VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        {db::toDb(at), QStringLiteral("0"), staff.trimmed(), QStringLiteral("0"),
         (totals.net + totals.generalDiscount).toDouble(), totals.generalDiscount.toDouble(), totals.net.toDouble()},
        &error);
    if (!stored || !header.next())
        return core::Result::failed(error, kHoldFailed);
    const int key = header.value(0).toInt();
    header.finish();
    // The commit is tried only when all lines went in; otherwise the header goes uncommitted too
    // and the sale stays on the screen.
    if (!appendLines(database, key, lines, &error) || !transaction.commit(&error))
        return core::Result::failed(error, kHoldFailed);
    return core::Result::done().withKey(key);
}

// One sent line is enough to refuse the whole sale. An empty list is not refused.
QString holdRefusal(const QList<checkout::SaleLine> &lines)
{
    const bool served =
        std::any_of(lines.cbegin(), lines.cend(), [](const checkout::SaleLine &line) { return line.sent(); });
    return served ? kServedNotHeld : QString();
}

std::optional<QList<HeldSale>> newest(const QSqlDatabase &database, int count, QString *error)
{
    QSqlQuery query(database);
    // The id breaks ties between sales held at the same time, so the order stays the same from one
    // call to the next.
    if (!db::exec(query, QStringLiteral("SELECT ") + kHeaderColumns
                             + QStringLiteral(" FROM bekleyengenel ORDER BY tarih DESC, id DESC")
                             + db::Dialect::of(database).limit(count), {}, error))
        return std::nullopt;
    QList<HeldSale> list;
    while (query.next())
        list.append(headerFrom(query));
    return list;
}

// Reserves nothing: another till may take the sale while it is previewed, so a later take() can
// still come back empty.
std::optional<HeldSale> read(const QSqlDatabase &database, int key, QString *error)
{
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT ") + kHeaderColumns + QStringLiteral(" FROM bekleyengenel WHERE id = ?"),
                  {key}, error))
        return std::nullopt;
    if (!query.next())
        return std::nullopt;
    HeldSale held = headerFrom(query);
    if (!readLines(database, held, error))
        return std::nullopt;
    return held;
}

std::optional<HeldSale> take(QSqlDatabase &database, int key, QString *error)
{
    return takeOnce(database, QStringLiteral("DELETE FROM bekleyengenel WHERE id = ?"), {key}, error);
}

// One statement picks and deletes the header, so no read comes before the
// write; a till that lost the pick to another finds no row and picks again.
std::optional<HeldSale> takeOfStaff(QSqlDatabase &database, const QString &staff, QString *error)
{
    // hold() stores the name trimmed, so it has to be trimmed here to match.
    const QString name = staff.trimmed();
    for (int attempt = 0; attempt < kStaffAttempts; ++attempt) {
        std::optional<HeldSale> held = takeOnce(
            database,
            QStringLiteral("DELETE FROM bekleyengenel WHERE id = (SELECT MIN(id) FROM bekleyengenel WHERE musteriadi = ?)"),
            {name}, error);
        // Tries again only when the delete found no row, no error was reported and the staff
        // member still has held sales, which means another till took the picked one.
        if (held || (error && !error->isEmpty()) || !staffHasHeldSales(database, name, error))
            return held;
    }
    // Five lost picks in a row end like an empty list: no sale and no error.
    return std::nullopt;
}

// Key 42 becomes "0000042" and, with its check digit 0, "00000420"; key 12345678 is cut to
// "1234567" first. If no check digit can be made, the seven digits are returned alone.
QString ticketBarcode(int key)
{
    const QString body = trtext::formatNumber(key, QStringLiteral("#0000000")).left(kTicketDigits);
    return modulegeneral::AppendCheckDigit(body).value_or(body);
}

void putOnScreen(checkout::SaleSession &sale, const HeldSale &held, const QSqlDatabase &products)
{
    // The reset comes first because lineFor() below is given the sale's header and the held
    // discount is added to the one in it.
    sale.ResetSaleScreen();
    for (const checkout::SaleLine &kept : held.lines) {
        const std::optional<products::Product> product = products::findByBarcode(products, kept.barcode);
        if (!product) {
            sale.appendLine(kept);
            continue;
        }
        // The product's line as the till makes it, with what was held.
        checkout::SaleLine line = checkout::lineFor(*product, kept.quantity, sale.header(), {});
        // What the customer was shown wins over the product master: barcode, name, price and line
        // total stay as held, even if the master's price has changed since.
        line.barcode = kept.barcode;
        line.name = kept.name;
        line.unitPrice = kept.unitPrice;
        line.listPrice = kept.unitPrice;
        line.lineTotal = kept.lineTotal;
        if (product->aciklama.isEmpty())
            line.description = kept.description;
        sale.appendLine(line);
    }
    // Totals come last, once the lines and the discount are both on the sale.
    addDiscount(sale, held.discount);
    sale.RecalculateTotals();
}

void addToSale(checkout::SaleSession &sale, const HeldSale &held)
{
    appendHeldLines(sale, held);
    addDiscount(sale, held.discount);
    sale.RecalculateTotals();
}

// Same as the ticket recall but on an emptied screen, so the held discount is not added to that of
// the sale before it.
void replaceSale(checkout::SaleSession &sale, const HeldSale &held)
{
    sale.ResetSaleScreen();
    addToSale(sale, held);
}

}  // namespace orders::held
