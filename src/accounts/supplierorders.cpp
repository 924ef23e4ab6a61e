/*
 * Builds, checks, stores and prints supplier orders, and supplies the SQL for their lists and the
 * product picker. A line starts in lookUpProduct as display text and stays text while it is
 * entered; totalsOf, refusal and entryPrintout each parse it again. saveOrder runs refusal first,
 * then writes the header and its lines in one transaction. Later edits go through changed, one
 * UPDATE by row number each, and do not recompute the header's totals. The list functions return
 * only SQL and values, which the caller must run.
 */
#include "accounts/supplierorders.h"

#include "core/db/database.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"
#include "products/productrecord.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::orders {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');
const QString kPricePattern = QStringLiteral("###,###,##0.00 T.L.");
const QString kStars = QString(28, QLatin1Char('*'));

QString printedPrice(Money amount)
{
    return amount.text(kPricePattern);
}

// Text that parseNumber cannot read becomes a null QVariant of type double, bound as SQL NULL. An
// unreadable stock or sale price is thus stored as no value rather than as 0, and does not stop
// the save.
QVariant numberOrEmpty(const QString &text)
{
    const std::optional<double> number = trtext::parseNumber(text.trimmed());
    return number ? QVariant(*number) : QVariant(QMetaType(QMetaType::Double));
}

QString heading(const QString &businessName)
{
    return kCrLf + kTab + kTab + businessName;
}

// The price printed is that of one unit, not quantity times price; only the total at the foot of
// the paper multiplies.
QString printedLine(Quantity quantity, const QString &name, Money price)
{
    return quantity.text() + QStringLiteral(" ADET ") + name + QStringLiteral(" SON ALIŞ FİYATI ")
           + printedPrice(price) + kCrLf;
}

// Runs one statement and tells three outcomes apart: a database error is failed, no affected row
// is refused with an empty message, anything else is done with the given message. The callers
// below match on the row number, so no affected row means the order or line is gone.
core::Result changed(QSqlDatabase &database, const QString &sql, const QVariantList &values, const QString &message)
{
    QSqlQuery query(database);
    QString error;
    if (!db::exec(query, sql, values, &error))
        return core::Result::failed(error);
    return query.numRowsAffected() > 0 ? core::Result::done(message) : core::Result::refused(QString());
}

}  // namespace

// Built on the first call and kept for the rest of the run, so the reference stays valid for
// callers that hold it.
const QStringList &stateChoices()
{
    static const QStringList states{QString(), kActive, kPassive, kCancelled};
    return states;
}

std::optional<OrderLine> lookUpProduct(const QSqlDatabase &database, const QString &barcode)
{
    const std::optional<products::Product> product = products::findByBarcode(database, barcode.trimmed());
    if (!product)
        return std::nullopt;
    // Prices become text here and are read back with Money::parse when the order is totalled and
    // checked, so the pattern must stay one that parse accepts.
    const QString pattern = QStringLiteral("#,##0.00");
    // The quantity is left empty, and refusal turns the line down until one is entered.
    OrderLine line;
    line.barcode = product->barkod.trimmed();
    line.name = product->urun.trimmed();
    line.buyPrice = product->gelis.text(pattern);
    line.salePrice = product->satis.text(pattern);
    line.stock = shownQuantity(product->stok);
    line.critical = shownQuantity(product->kritikstok);
    line.supplier = product->tedarikci.trimmed();
    line.supplierNo = product->tedarikcino.trimmed();
    return line;
}

// With 3 at 10.00 and 2 with an unreadable price, the quantity is 5 and the money 30.00. An
// unreadable quantity skips the whole line, even when its price is good.
OrderTotals totalsOf(const QList<OrderLine> &lines)
{
    OrderTotals totals;
    for (const OrderLine &line : lines) {
        const std::optional<Quantity> quantity = Quantity::parse(line.quantity.trimmed());
        if (!quantity)
            continue;
        totals.quantity += *quantity;
        if (const std::optional<Money> price = Money::parse(line.buyPrice.trimmed()))
            totals.money += *quantity * *price;
    }
    return totals;
}

QString moneyTotalText(Money total)
{
    return total.text(QStringLiteral("#,##0.00"));
}

QString quantityTotalText(Quantity total)
{
    return total.text();
}

// Lines are checked in order and the first problem found is returned. Within a line the blank
// fields come before the number checks, so a quantity of "abc" beside a blank price is reported as
// kEmptyField, not as a bad quantity.
std::optional<QString> refusal(const QList<OrderLine> &lines)
{
    if (lines.isEmpty())
        return kNoLines;
    constexpr typedfigure::Sign kNotBelowZero = typedfigure::Sign::NotBelowZero;
    for (const OrderLine &line : lines) {
        // The quantity and the price are stored as numbers.
        if (line.barcode.trimmed().isEmpty() || line.name.trimmed().isEmpty() || line.quantity.trimmed().isEmpty()
            || line.buyPrice.trimmed().isEmpty())
            return kEmptyField;
        // The parse only decides whether the figure is accepted; Quantity::refusal then supplies
        // the message for the same text and sign rule. The price below is handled alike.
        if (!Quantity::parse(line.quantity, kNotBelowZero))
            return Quantity::refusal(line.quantity, kQuantityNotANumber, kNotBelowZero);
        if (!Money::parse(line.buyPrice, kNotBelowZero))
            return Money::refusal(line.buyPrice, kPriceNotANumber, kNotBelowZero);
    }
    return std::nullopt;
}

// Nothing is opened or written until refusal has passed the lines. The header goes in first
// because each line row carries its number in siparisgenelno. A return before the commit leaves
// the transaction uncommitted, and every failure carries kNotSaved, which tells the user that no
// record was written.
core::Result saveOrder(QSqlDatabase &database, const OrderHeader &header, const QList<OrderLine> &lines)
{
    if (const std::optional<QString> refused = refusal(lines))
        return core::Result::refused(*refused);
    const OrderTotals totals = totalsOf(lines);
    const auto failure = [](const QString &error) { return core::Result::failed(error, kNotSaved); };

    db::Transaction transaction(database);
    if (!transaction.isActive())
        return failure(database.lastError().text());
    QSqlQuery insert(database);
    // Mind the column names: toplammiktar receives the money total and toplamkoli the quantity
    // total, and orderListSql reads them back under those names. The order date also fills
    // sondegisiklik, so a new order counts as last changed on its own day.
    if (!db::exec(insert,
                  QStringLiteral("INSERT INTO siparisgenel (siparistarihi, musteriadi, musterino, durumu,"
                                 " sondegisiklik, siparisnotu, toplammiktar, toplamkoli)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING no"),
                  {db::toDb(header.date), header.supplierName, header.supplierCode, kActive, db::toDb(header.date),
                   header.note, totals.money.toDouble(), totals.quantity.toDouble()})
        || !insert.next())
        return failure(insert.lastError().text());
    // The number is read before finish, which releases the result of the RETURNING statement and
    // with it the value.
    const int no = insert.value(0).toInt();
    insert.finish();

    QSqlQuery line(database);
    // Prepared once and run for each line. The thirteen columns here and the thirteen values in
    // the loop below match by position alone, so a column added or moved in one list must be
    // changed in the other too.
    if (!db::prepareInsert(line, QStringLiteral("siparisayrinti"),
                           {QStringLiteral("siparisgenelno"), QStringLiteral("musterino"), QStringLiteral("musteriadi"),
                            QStringLiteral("barkod"), QStringLiteral("urunadi"), QStringLiteral("miktar"),
                            QStringLiteral("alisfiyati"), QStringLiteral("satisfiyati"), QStringLiteral("mevcutstok"),
                            QStringLiteral("kritikmiktari"), QStringLiteral("urunnotu"), QStringLiteral("tarih"),
                            QStringLiteral("durumu")}))
        return failure(line.lastError().text());
    for (const OrderLine &entered : lines) {
        // Supplier, note, date and state are copied from the header into each line, the note into
        // urunnotu. The product's own supplier, held in the entered line, is not stored.
        for (const QVariant &value : QVariantList{no, header.supplierCode, header.supplierName, entered.barcode,
                                                  entered.name, numberOrEmpty(entered.quantity),
                                                  numberOrEmpty(entered.buyPrice), numberOrEmpty(entered.salePrice),
                                                  numberOrEmpty(entered.stock), numberOrEmpty(entered.critical),
                                                  header.note, db::toDb(header.date), kActive})
            line.addBindValue(value);
        QString why;
        if (!db::exec(line, &why))
            return failure(why);
    }
    if (!transaction.commit())
        return failure(transaction.error());
    return core::Result::done(kSaved).withKey(no);
}

// Prints the totals it is handed and does not add up the lines itself, so the caller must pass
// totals that belong to the same lines.
QString entryPrintout(const QString &businessName, const QDateTime &now, const QString &supplierName,
                      const QList<OrderLine> &lines, const OrderTotals &totals, const QString &note)
{
    QString text = heading(businessName) + kCrLf + QStringLiteral(" Tarih ") + trtext::formatDate(now.date()) + kCrLf
                   + QStringLiteral(" Saat ") + trtext::formatTime(now.time()) + kCrLf
                   + QStringLiteral("Tedarikci ") + supplierName + kCrLf + kCrLf;
    for (const OrderLine &line : lines) {
        const std::optional<Quantity> quantity = Quantity::parse(line.quantity.trimmed());
        const std::optional<Money> price = Money::parse(line.buyPrice.trimmed());
        // A line whose quantity or price cannot be read still takes up one empty row on the paper.
        text += quantity && price ? printedLine(*quantity, line.name, *price) : kCrLf;
    }
    text += kCrLf;  // the empty entry row
    text += kCrLf + kTab + QStringLiteral("TOPLAM TUTAR  :") + kTab + printedPrice(totals.money);
    text += kCrLf + kTab + QStringLiteral("TOPLAM KOLİ  :") + kTab + quantityTotalText(totals.quantity);
    text += kCrLf + kStars;
    if (!note.isEmpty())
        text += kCrLf + QStringLiteral("SİPARİŞ AÇIKLAMASI") + kCrLf + note;
    return text;
}

// The two placeholders take the values of orderListValues in that order. The upper bound is
// exclusive, and no DESC puts the later of two orders with the same date first.
QString orderListSql()
{
    return QStringLiteral("SELECT no, siparistarihi, musteriadi, toplammiktar, toplamkoli, durumu, sondegisiklik,"
                          " siparisnotu FROM siparisgenel WHERE siparistarihi >= ? AND siparistarihi < ?"
                          " ORDER BY siparistarihi DESC, no DESC");
}

// The range is half-open: for 1 to 31 March the bounds are 1 March and 1 April, so the last day is
// included whole.
QVariantList orderListValues(const QDate &first, const QDate &last)
{
    return db::DayRange(first, last).values(db::DayRange::Column::Date);
}

QString orderLinesSql()
{
    return QStringLiteral("SELECT no, siparisgenelno, barkod, urunadi, miktar, alisfiyati, satisfiyati, mevcutstok,"
                          " kritikmiktari, urunnotu FROM siparisayrinti WHERE siparisgenelno = ? ORDER BY no");
}

// The state is written as given, without a check against stateChoices. Only the header's note
// changes; the copies saveOrder put in the lines stay as they were.
core::Result editHeader(QSqlDatabase &database, int no, const QString &state, const QString &note)
{
    return changed(database, QStringLiteral("UPDATE siparisgenel SET durumu = ?, siparisnotu = ? WHERE no = ?"),
                   {state, note, no}, kOrderEdited);
}

// Only the header's state changes: the note stays, and the lines keep their own durumu.
core::Result cancelOrder(QSqlDatabase &database, int no)
{
    return changed(database, QStringLiteral("UPDATE siparisgenel SET durumu = ? WHERE no = ?"), {kCancelled, no},
                   kOrderCancelled);
}

// Here no is the line's own number, not the order's.
core::Result editLine(QSqlDatabase &database, int no, Quantity quantity, const QString &note)
{
    return changed(database, QStringLiteral("UPDATE siparisayrinti SET miktar = ?, urunnotu = ? WHERE no = ?"),
                   {quantity.toDouble(), note, no}, kLineEdited);
}

// The row is kept, with quantity 0 and its note replaced by the cancel mark, so orderLinesSql
// still returns it.
core::Result removeLine(QSqlDatabase &database, int no)
{
    return changed(database, QStringLiteral("UPDATE siparisayrinti SET miktar = 0, urunnotu = ? WHERE no = ?"),
                   {kLineRemovedNote, no}, kLineRemoved);
}

// Date and total quantity arrive as finished text and are printed unchanged. Unlike the entry's
// paper, this one has no time, and the note heading is printed even when the note is empty.
QString orderPrintout(const QString &businessName, const QString &dateText, const QString &supplierName,
                      const QList<SavedOrderLine> &lines, Money total, const QString &quantityText,
                      const QString &note)
{
    QString text = heading(businessName) + kCrLf + QStringLiteral(" Tarih ") + dateText + kCrLf
                   + QStringLiteral("Tedarikci ") + supplierName + kCrLf + kCrLf;
    for (const SavedOrderLine &line : lines)
        text += printedLine(line.quantity, line.name, line.buyPrice);
    text += kCrLf + kTab + QStringLiteral("TOPLAM TUTAR  :") + kTab + printedPrice(total);
    text += kCrLf + kTab + QStringLiteral("TOPLAM KOLİ   :") + kTab + quantityText;
    text += kCrLf + kStars + kCrLf + QStringLiteral("SİPARİŞ AÇIKLAMASI") + kCrLf + note;
    return text;
}

QString pickerSql(StockChoice choice)
{
    QString sql = QStringLiteral("SELECT barkod, urun, tedarikci, stok, kritikstok, gelis, satis, tedarikcino"
                                 " FROM urunler");
    // The comparison is strict: a stock of 5 with a critical level of 5 is not listed. All adds no
    // condition.
    if (choice == StockChoice::BelowCritical)
        sql += QStringLiteral(" WHERE stok < kritikstok");
    else if (choice == StockChoice::BelowZero)
        sql += QStringLiteral(" WHERE stok < 0");
    return sql + QStringLiteral(" ORDER BY no");
}

QStringList productSuppliers(const QSqlDatabase &database)
{
    // The blank entry is there before the query runs, so a failed query still returns a list of
    // one.
    QStringList suppliers{QStringLiteral(" ")};
    QSqlQuery query(database);
    // Must be set before the query runs; Qt then need not keep rows already read.
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT tedarikci FROM urunler ORDER BY no")))
        return suppliers;
    while (query.next()) {
        const QString name = query.value(0).toString();
        // Names are trimmed only to test for blanks. They are compared and listed as stored, so
        // two that differ in outer spaces both appear.
        if (!name.trimmed().isEmpty() && !suppliers.contains(name))
            suppliers.append(name);
    }
    return suppliers;
}

}  // namespace accounts::orders
