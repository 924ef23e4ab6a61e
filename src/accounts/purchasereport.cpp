/*
 * Turns a report filter into SQL and its bound values, lays out the report's grid and printout,
 * loads an invoice's lines for preview and reverses a stored invoice. reportSql and reportValues
 * walk the same filterTerms list, so placeholders and values line up as long as both get the same
 * filter. The reversal is one Reverser run: inside a write transaction it locks, reads the lines
 * and the ledger row, settles the mode, then changes stock, ledger and lines and commits. Later
 * steps use members filled by earlier ones, so the order matters.
 */
#include "accounts/purchasereport.h"

#include "accounts/suppliercard.h"
#include "accounts/suppliers.h"
#include "books/ledger.h"
#include "books/moneybooks.h"
#include "core/db/database.h"
#include "platform/turkishtext.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace accounts::purchases {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');
const QString kPricePattern = QStringLiteral("###,###,##0.00 T.L.");

QString price(Money amount)
{
    return amount.text(kPricePattern);
}

Figure figureOf(const QVariant &value)
{
    return Figure::fromDouble(value.toDouble()).value_or(Figure());
}

}  // namespace

namespace {

// The filters with the column each one searches, in the order bound.
QList<QPair<QString, QString>> filterTerms(const ReportFilter &filter)
{
    // The column names are pasted into the SQL text by reportSql, so they must stay literals from
    // this table; the typed text travels only as a bound value.
    const QList<QPair<QString, QString>> all{{QStringLiteral("urun"), filter.product},
                                             {QStringLiteral("faturano"), filter.invoice},
                                             {QStringLiteral("toptanciadi"), filter.supplier},
                                             {QStringLiteral("barkod"), filter.barcode},
                                             {QStringLiteral("grub"), filter.group}};
    QList<QPair<QString, QString>> used;
    for (const auto &term : all) {
        // An empty filter adds no condition at all. A match-all LIKE in its place would still drop
        // the rows whose column is NULL.
        if (!term.second.isEmpty())
            used.append(term);
    }
    return used;
}

}  // namespace

// With a product and a group filter the text gains urun LIKE ? and then grub LIKE ?, so it takes
// four values: the two ends of the date range, then the two patterns. The upper date bound is
// exclusive.
QString reportSql(const ReportFilter &filter)
{
    QString sql = QStringLiteral("SELECT faturano, grub, barkod, tarih, urun, gelenstok, alisfiyati, toplam,"
                                 " toptanciadi, toptancikodu FROM alislar WHERE tarih >= ? AND tarih < ?");
    for (const auto &term : filterTerms(filter))
        sql += QStringLiteral(" AND %1 LIKE ?").arg(term.first) + db::kLikeEscape;
    // The date index gives this order without sorting.
    return sql + QStringLiteral(" ORDER BY tarih, no");
}

QVariantList reportValues(const ReportFilter &filter)
{
    // The dates come first because the two tarih placeholders stand before the LIKE terms; the
    // patterns must follow in filterTerms order.
    QVariantList values = db::DayRange(filter.first, filter.last).values(db::DayRange::Column::Date);
    for (const auto &term : filterTerms(filter))
        values << db::likeContaining(term.second);
    return values;
}

// Each key is the name of a column selected by reportSql, so a rename has to be made in both
// places.
grid::Columns reportColumns()
{
    using grid::ValueKind;
    const QString money = QStringLiteral("#,##0.00");
    return {grid::Column(QStringLiteral("tarih"), QStringLiteral("TARİH"), ValueKind::Date, 100),
            grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 110),
            grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN"), ValueKind::Text, 200),
            grid::Column(QStringLiteral("grub"), QStringLiteral("GRUP"), ValueKind::Text, 100),
            grid::Column(QStringLiteral("gelenstok"), QStringLiteral("ALINAN"), ValueKind::Quantity, 80),
            grid::Column(QStringLiteral("alisfiyati"), QStringLiteral("ALIŞ FİYATI"), ValueKind::Money, 90)
                .formatted(money),
            grid::Column(QStringLiteral("toplam"), QStringLiteral("TOPLAM"), ValueKind::Money, 100).formatted(money),
            grid::Column(QStringLiteral("toptanciadi"), QStringLiteral("TEDARİKÇİ"), ValueKind::Text, 140),
            grid::Column(QStringLiteral("toptancikodu"), QStringLiteral("TEDARİKÇİ NO"), ValueKind::Text, 0),
            grid::Column(QStringLiteral("faturano"), QStringLiteral("FATURA NO"), ValueKind::Text, 110)};
}

QString stockTotalText(const ReportTotals &totals)
{
    if (totals.count == 0)
        return QStringLiteral("0 Adet ürün alındı");
    // The two-string arg() replaces %1 and %2 in one pass, so the text put in for the first is not
    // searched for markers again.
    return QStringLiteral(" Toplam %1 işlemde %2 Adet ürün alındı ")
        .arg(QString::number(totals.count), totals.quantity.plainText());
}

QString costTotalText(const ReportTotals &totals)
{
    if (totals.count == 0)
        return QStringLiteral(" Toplam  0   T.L. alış yaptınız");
    return QStringLiteral(" Toplam alışınız : %1  T.L.").arg(totals.money.plainText());
}

// A receipt line takes two rows, the name and then quantity X unit price = total; the other layout
// puts barcode, name and figures on one tabbed row. Heading and totals are the same for both, and
// an empty supplier filter still leaves its tabbed row at the top.
QString reportPrintout(PrintLayout layout, const QString &supplierFilter, const QList<ReportLine> &lines,
                       const ReportTotals &totals)
{
    QString text = kCrLf + kTab + supplierFilter + kCrLf + kCrLf;
    for (const ReportLine &line : lines) {
        const QString quantity = Figure::fromQuantity(line.received).plainText();
        if (layout == PrintLayout::Receipt)
            text += line.name + kCrLf + quantity + QStringLiteral(" X ") + price(line.unitCost)
                    + QStringLiteral(" = ") + price(line.total) + kCrLf;
        else
            text += kTab + line.barcode + kTab + line.name + kTab + quantity + QStringLiteral(" X ")
                    + price(line.unitCost) + QStringLiteral("     =     ") + price(line.total) + kCrLf;
    }
    text += kCrLf + kTab + stockTotalText(totals) + kCrLf + kTab + costTotalText(totals);
    return text;
}

// A query that fails gives nullopt and, when error is not null, its text; a number without lines
// gives an empty list. Callers have to tell the two apart.
std::optional<QList<PreviewLine>> previewLines(const QSqlDatabase &database, const QString &number,
                                               const QString &supplierCode, QString *error)
{
    QString sql = QStringLiteral("SELECT barkod, urun, adet, fiyat, toplam, tarih, toptanciadi, toptancikodu, grub"
                                 " FROM alislar WHERE faturano = ?");
    QVariantList values{number};
    // Without a supplier code the number alone selects, so lines of different suppliers sharing an
    // invoice number come back in one list, mixed by their no.
    if (!supplierCode.isEmpty()) {
        sql += QStringLiteral(" AND toptancikodu = ?");
        values << supplierCode;
    }
    QSqlQuery query(database);
    // The rows are read once from first to last, so the driver need not keep them for moving back.
    query.setForwardOnly(true);
    if (!db::exec(query, sql + QStringLiteral(" ORDER BY no"), values)) {
        if (error)
            *error = query.lastError().text();
        return std::nullopt;
    }
    QList<PreviewLine> lines;
    while (query.next()) {
        PreviewLine line;
        line.barcode = query.value(0).toString();
        line.name = query.value(1).toString();
        line.quantity = figureOf(query.value(2));
        line.price = figureOf(query.value(3));
        line.total = figureOf(query.value(4));
        line.day = db::dateFromDb(query.value(5));
        line.supplierName = query.value(6).toString();
        line.supplierCode = query.value(7).toString();
        line.group = query.value(8).toString();
        lines.append(line);
    }
    return lines;
}

Figure previewTotal(const QList<PreviewLine> &lines)
{
    Figure total;
    for (const PreviewLine &line : lines)
        total = total + line.total;
    return total;
}

// ---------------------------------------------------------------- reversal

namespace {

// Price and moved stay QVariant because NULL and 0 mean different things here: mode() takes a NULL
// price for a stock setting, and restoreStock() skips a NULL moved.
struct StoredLine {
    QString barcode;
    QString name;
    QVariant quantity;  // adet
    QVariant price;     // fiyat: empty on a stock setting
    QVariant moved;     // gelenstok: what the line moved the stock by
    QString supplierName;
    QDate day;
};

// The row is deleted by its no, but paid and at are needed afterwards: takeBackLedgerRow() writes
// them into the payment row that replaces it.
struct LedgerRow {
    int no = 0;
    QString kind;
    Money bought;
    Money paid;
    QDateTime at;
};

// Meant for one run per object, since run() appends to m_lines and m_reversal without clearing
// them. It keeps a reference to the database, which must outlive it.
class Reverser {
public:
    // m_supplierNo is computed from m_code, which works because m_code is declared, and therefore
    // initialised, before it.
    Reverser(QSqlDatabase &database, const QString &supplierCode, const QString &number)
        : m_database(database), m_code(supplierCode.trimmed()), m_number(number.trimmed().left(suppliers::kTextLength)),
          m_supplierNo(books::ledger::accountNumber(m_code))
    {
    }

    core::Result run()
    {
        // It takes back stock and the supplier's ledger row: the product
        // right is checked here, where the change is made.
        if (!products::mayChangeProducts())
            return core::Result::refused(products::kNoProductPermission);
        db::Transaction transaction(m_database, db::Begin::ForWriting);
        // Both locks come before the first read because deleteLines() goes by supplier and number,
        // not by the rows read: a line added in between would be deleted without its stock being
        // taken back.
        if (!transaction.isActive()
            || !db::Dialect::of(m_database).lockTable(m_database, QStringLiteral("alislar"), &m_error)
            || !holdSupplier())
            return failed();
        if (!readLines())
            return failed();
        // No match is a refusal, not a failure, as nothing has been written yet. It also protects
        // the m_lines.first() calls below and in mode(), which need at least one line.
        if (m_lines.isEmpty())
            return core::Result::refused(kNothingToReverse);
        if (!readLedgerRow())
            return failed();
        m_reversal.supplierCode = m_code;
        // The name has to be set before takeBackLedgerRow(), which writes it into the kept
        // payment's row and searches the books by it.
        m_reversal.supplierName = m_lines.first().supplierName;
        m_reversal.number = m_number;
        m_reversal.day = m_lines.first().day;
        m_reversal.mode = mode();
        // The first step that fails skips the rest and returns without commit(), with m_error
        // already set by that step.
        if (!restoreStock() || !takeBackLedgerRow() || !deleteLines())
            return failed();
        for (const StoredLine &line : m_lines) {
            // A NULL price is handed on as empty text instead of a zero, so a line without a price
            // stays distinct from one priced at zero.
            const QString price = line.price.isNull() ? QString() : figureOf(line.price).plainText();
            m_reversal.lines.append({line.barcode, line.name, figureOf(line.quantity).plainText(), price});
        }
        if (!transaction.commit(&m_error))
            return failed();
        return core::Result::done();
    }

    const Reversal &reversal() const { return m_reversal; }

private:
    core::Result failed() const { return core::Result::failed(m_error, kNotReversed); }

    // The supplier's row first, as every movement of its ledger holds it.
    bool holdSupplier()
    {
        return !m_supplierNo || books::ledger::lockAccount(m_database, books::ledger::suppliers(), *m_supplierNo, &m_error);
    }

    // The query comes by reference and has been executed by the time the body runs, so lastError()
    // is that of the execution just made.
    bool check(bool ok, const QSqlQuery &query)
    {
        if (!ok)
            m_error = query.lastError().text();
        return ok;
    }

    bool readLines()
    {
        QSqlQuery query(m_database);
        if (!check(db::exec(query,
                            QStringLiteral("SELECT barkod, urun, adet, fiyat, gelenstok, toptanciadi, tarih FROM alislar"
                                           " WHERE toptancikodu = ? AND faturano = ? ORDER BY no"),
                            {m_code, m_number}),
                   query))
            return false;
        // StoredLine is filled by position, so the SELECT list and the struct's members must keep
        // the same order.
        while (query.next())
            m_lines.append({query.value(0).toString(), query.value(1).toString(), query.value(2), query.value(3),
                            query.value(4), query.value(5).toString(), db::dateFromDb(query.value(6))});
        return true;
    }

    // The invoice's row: its kind names the number, a stock setting's row
    // has no kind.
    bool readLedgerRow()
    {
        QSqlQuery query(m_database);
        // m_number alone may already be kTextLength long, so the text with its prefix is cut again
        // before it is compared with islem.
        const QString purchase = (suppliers::kind::PurchaseInvoice + m_number).left(suppliers::kTextLength);
        const QString ret = (suppliers::kind::ReturnInvoice + m_number).left(suppliers::kTextLength);
        if (!check(db::exec(query,
                            QStringLiteral("SELECT no, islem, aldiklarin, odemelerin, tarih FROM toptanciislemleri"
                                           " WHERE firmano = ? AND faturano = ?"
                                           " AND (islem = ? OR islem = ? OR islem IS NULL OR islem = '')"
                                           " ORDER BY no")
                                + db::Dialect::of(m_database).limit(1),
                            {m_code, m_number, purchase, ret}),
                   query))
            return false;
        // A missing row is no error: m_ledger stays empty, mode() falls back on the lines and
        // takeBackLedgerRow() has nothing to do. With several matches the lowest no is taken.
        if (query.next())
            m_ledger = LedgerRow{query.value(0).toInt(), query.value(1).toString(),
                                 Money::fromStored(query.value(2).toDouble()),
                                 Money::fromStored(query.value(3).toDouble()), db::dateTimeFromDb(query.value(4))};
        return true;
    }

    Mode mode() const
    {
        if (m_ledger) {
            if (m_ledger->kind.startsWith(suppliers::kind::ReturnInvoice))
                return Mode::Return;
            if (m_ledger->kind.startsWith(suppliers::kind::PurchaseInvoice))
                return Mode::Purchase;
            return Mode::StockSet;
        }
        // No ledger row left: the lines tell.
        const StoredLine &first = m_lines.first();
        if (first.price.isNull())
            return Mode::StockSet;
        // A priced line that moved the stock by -5 makes a return; 5, 0 or a NULL, which reads as
        // 0, makes a purchase.
        return first.moved.toDouble() < 0 ? Mode::Return : Mode::Purchase;
    }

    // Subtracts the signed movement, which serves both directions: a purchase that moved 10 takes
    // stock 25 to 15, a return that moved -4 takes 15 to 19. A product on two lines is adjusted
    // twice, once for each.
    bool restoreStock()
    {
        for (const StoredLine &line : m_lines) {
            if (line.moved.isNull())
                continue;  // a stock setting saved without its change
            const std::optional<products::Product> product = products::findByBarcode(m_database, line.barcode.trimmed());
            if (!product)
                continue;  // deleted since: nothing to give back
            const double moved = Quantity::fromStored(line.moved.toDouble()).toDouble();
            QSqlQuery query(m_database);
            // The change is relative to the stock at this moment, so sales since the invoice are
            // kept. COALESCE is needed because NULL minus a number stays NULL.
            if (!check(db::exec(query,
                                QStringLiteral("UPDATE urunler SET stok = COALESCE(stok, 0) - ?,"
                                               " STOK2 = COALESCE(STOK2, 0) - ? WHERE no = ?"),
                                {moved, moved, product->no}),
                       query))
                return false;
        }
        return true;
    }

    // Takes the purchase out of the ledger but keeps what was paid. For 500 bought and 200 paid,
    // the row is deleted, the cache is adjusted by -500, -500 and 0, and a new row with debit 0
    // and credit 200 is appended.
    bool takeBackLedgerRow()
    {
        if (!m_ledger)
            return true;
        QSqlQuery remove(m_database);
        if (!check(db::exec(remove, QStringLiteral("DELETE FROM toptanciislemleri WHERE no = ?"), {m_ledger->no}),
                   remove))
            return false;
        // Set only here, so without a ledger row both stay at their defaults in the reversal
        // handed back.
        m_reversal.total = m_ledger->bought;
        m_reversal.keptPayment = m_ledger->paid;
        namespace ledger = books::ledger;
        // The invoice's debit goes; its payment stays as a payment row, so
        // the credits and the cache's payments do not move.
        if (m_supplierNo
            && !ledger::adjustCache(m_database, ledger::suppliers(), *m_supplierNo,
                                    {-m_ledger->bought, -m_ledger->bought, Money()}, nullptr, &m_error))
            return false;
        // An unpaid invoice ends here; going on would append a payment row of zero.
        if (m_ledger->paid.isZero())
            return true;
        const std::optional<suppliers::PaymentMethod> method = paidWith();
        // An empty method means that the query on a book failed, not that no book matched; the
        // latter comes back as Cash.
        if (!method)
            return false;
        suppliers::CardEntry payment;
        payment.kind = suppliers::EntryKind::Payment;
        payment.method = *method;
        payment.document = m_number;
        ledger::Row row;
        // The deleted row's time is reused, so the payment keeps its original date instead of the
        // day of the reversal.
        row.at = m_ledger->at;
        row.account = m_code;
        row.name = m_reversal.supplierName;
        row.kind = suppliers::entryKindText(payment, m_reversal.supplierName);
        row.debit = Money();
        row.credit = m_ledger->paid;
        row.opening = Money();
        row.document = m_number;
        row.reference = suppliers::kPaymentMark;
        return ledger::appendRows(m_database, ledger::suppliers(), {row}, &m_error);
    }

    // The book the invoice's payment went out of: a card's book makes the
    // kept payment a card payment, the till's (or none found) a cash one.
    std::optional<suppliers::PaymentMethod> paidWith()
    {
        // Either book leads to CreditCard, and the first hit ends the search. The table name goes
        // in through arg() because SQL cannot bind one.
        for (const books::Book book : {books::Book::Card, books::Book::CreditCard}) {
            QSqlQuery query(m_database);
            if (!check(db::exec(query,
                                QStringLiteral("SELECT 1 FROM %1 WHERE islem = ? AND fisno = ? AND aciklama = ?")
                                        .arg(books::tableOf(book))
                                    + db::Dialect::of(m_database).limit(1),
                                {books::kind::Purchase, m_number, m_reversal.supplierName.left(suppliers::kTextLength)}),
                       query))
                return std::nullopt;
            if (query.next())
                return suppliers::PaymentMethod::CreditCard;
        }
        return suppliers::PaymentMethod::Cash;
    }

    // The WHERE must stay the same as in readLines(). A wider one would delete lines whose stock
    // was not taken back; a narrower one would leave lines for a second reversal to take back
    // again.
    bool deleteLines()
    {
        QSqlQuery query(m_database);
        return check(db::exec(query, QStringLiteral("DELETE FROM alislar WHERE toptancikodu = ? AND faturano = ?"),
                              {m_code, m_number}),
                     query);
    }

    QSqlDatabase &m_database;
    QString m_code;
    QString m_number;
    QList<StoredLine> m_lines;
    // Empty when accountNumber() gives none for the code: the account lock and the cache
    // adjustment are then skipped, while the ledger row is still removed and its payment kept.
    std::optional<int> m_supplierNo;
    std::optional<LedgerRow> m_ledger;
    Reversal m_reversal;
    QString m_error;
};

}  // namespace

core::Result reverseInvoice(QSqlDatabase &database, const QString &supplierCode, const QString &number,
                             Reversal *reversal)
{
    Reverser reverser(database, supplierCode, number);
    const core::Result result = reverser.run();
    // The reverser's record can be partly filled after a failure, so it is copied only on success;
    // otherwise the caller's object is left untouched. A null pointer is accepted.
    if (result.ok() && reversal)
        *reversal = reverser.reversal();
    return result;
}

}  // namespace accounts::purchases
