/*
 * Writes a sale as one header row and its line rows into an SQLite outbox, and deletes them again
 * while the header still waits. Both writers go through handOff(), which opens the file, makes
 * missing tables, runs a row-adding function in a transaction and commits. That function first
 * finds a free code with freeCode(), then inserts the header, then the lines that refer to it. The
 * key it gives back is what the matching withdraw function later needs. Errors travel as text
 * through the `error` and `reason` pointers, so callers must pass valid ones.
 */
#include "devices/registeroutbox.h"

#include "core/db/database.h"
#include "core/db/schema.h"
#include "core/db/sqlitefile.h"
#include "core/result.h"
#include "devices/scalenumbers.h"

#include <QSqlError>
#include <QSqlQuery>

namespace devices::cashregister {

namespace {

// The longest text, in characters, that product numbers, barcodes and names may have in the line
// rows. A name of 60 characters keeps its first 50; longer text is cut, not refused.
constexpr int kTextField = 50;

// The walk-in customer of every e-archive invoice.
const QString kWalkInCustomer = QStringLiteral("PERAKENDE MÜŞTERİ");
const QString kWalkInProvince = QStringLiteral("İSTANBUL");
// Goes into the invoice twice, as the district and as the tax office.
const QString kWalkInDistrict = QStringLiteral("FATİH");
const QString kWalkInAddress = QStringLiteral("MERKEZ MAHALLESİ");
// Also fills the fax column.
const QString kWalkInPhone = QStringLiteral("2120000000");
const QString kWalkInMail = QStringLiteral("perakende@example.com");
// Fills three columns of the invoice header: vergino, gibpostakodu and mersisno.
const QString kElevenOnes = QStringLiteral("11111111111");

// The rate is kept as text on the line. Text that cannot be read as a number counts as 0, which
// makes the e-archive divisor 1 and leaves the net price equal to the gross one.
double rateOf(const Line &line)
{
    return scalenumbers::regionalNumber(line.vatRate).value_or(0);
}

// Opens the outbox, making a missing one with its tables.
bool openOutbox(db::SqliteFile &file, const QString &path, db::schema::Target target, QString *error)
{
    // A refused file brings its own complete message, which is passed on unchanged. Other failures
    // get the path and a readable reason put around them.
    if (!file.isOpen()) {
        *error = file.wasRefused() ? file.error()
                                   : QStringLiteral("%1 açılamadı: %2")
                                         .arg(path, core::readableReason(file.error(), QStringLiteral("veritabanı hatası.")));
        return false;
    }
    QSqlDatabase database = file.database();
    // The header table stands for the whole set: when it is there, the outbox counts as complete
    // and nothing is created. A table added to a target later would therefore not appear in an
    // outbox that already exists.
    const QString table = target == db::schema::Target::TerminalOutbox ? QStringLiteral("fis") : QStringLiteral("efatura");
    QString reading;
    const std::optional<QStringList> tables = db::tableNames(database, &reading);
    // A list that could not be read is kept apart from an empty one, since treating it as empty
    // would try to create tables that may exist.
    if (!tables) {
        *error = QStringLiteral("%1 okunamadı: %2").arg(path, reading);
        return false;
    }
    if (tables->contains(table))
        return true;
    QString reason;
    if (!db::schema::create(database, target, &reason)) {
        *error = QStringLiteral("%1 oluşturulamadı: %2").arg(path, reason);
        return false;
    }
    return true;
}

// The first of `moment`, `moment` + 1 s … whose text the column does not hold yet.
std::optional<QString> freeCode(QSqlDatabase &database, const QString &table, const QString &column,
                                const QDateTime &moment, const QString &pattern, QString *error)
{
    QSqlQuery query(database);
    // With 14:30:05 and 14:30:06 already taken, the result is the code for 14:30:07. There is no
    // upper limit on the tries; the loop ends at the first free second or at a failed query.
    for (QDateTime at = moment;; at = at.addSecs(1)) {
        const QString code = at.toString(pattern);
        // Table and column names cannot be bound as values, so they are put into the statement
        // text and must be fixed names from this code, never input. The code itself is bound.
        if (!db::exec(query, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(table, column), {code})) {
            *error = query.lastError().text();
            return std::nullopt;
        }
        if (!query.next())
            return code;
    }
}

// One row, on a query of its own: an outbox's connection lives only for one
// hand-off, so nothing of it may be kept beyond.
bool insertRow(QSqlDatabase &database, const QString &table, const db::Fields &fields, QString *error,
               QVariant *id = nullptr)
{
    // Columns and values are both taken from `fields` in the same order. This matters because the
    // values are bound by position.
    QStringList columns;
    for (const auto &field : fields)
        columns << field.first;
    QSqlQuery insert(database);
    if (db::prepareInsert(insert, table, columns)) {
        for (const auto &field : fields)
            insert.addBindValue(field.second);
        if (db::exec(insert, error)) {
            // The id is read from the query that did the insert, while that query still exists.
            // Callers that have no use for it leave the pointer out.
            if (id)
                *id = insert.lastInsertId();
            return true;
        }
        return false;
    }
    *error = insert.lastError().text();
    return false;
}

// The driver's words go to the log.
bool failed(QString *error, const QString &path, const QString &reason)
{
    *error = QStringLiteral("%1 yazılamadı: %2")
                 .arg(path, core::readableReason(reason, QStringLiteral("veritabanı hatası.")));
    // Gives back false so that withdraw() can return the call directly; handOff() calls it for the
    // message and then returns an empty optional.
    return false;
}

// One hand-off in a transaction of its own: `write` adds the rows and gives back
// what identifies them, or nothing with the reason set.
template <typename Write>
auto handOff(const QString &path, db::schema::Target target, QString *error, Write write)
    -> decltype(write(std::declval<QSqlDatabase &>(), std::declval<QString *>()))
{
    // The file object must outlive the database handle and the transaction taken from it. Locals
    // are destroyed in reverse order, so the transaction goes first and the file last.
    db::SqliteFile file(platform::shopfiles::ownFile(path));
    if (!openOutbox(file, path, target, error))
        return std::nullopt;
    QSqlDatabase database = file.database();
    // Begun after openOutbox(), so tables made there stay even when the sale's rows fail. The
    // search for a free code and the inserts both run inside it.
    db::Transaction transaction(database);
    QString reason;
    auto written = write(database, &reason);
    // Leaving here skips the commit, so a header whose third line failed does not reach the outbox
    // without its lines.
    if (!written) {
        failed(error, path, reason);
        return std::nullopt;
    }
    // The key is handed back after a successful commit only; a caller holding one can rely on the
    // rows being stored.
    if (!transaction.commit()) {
        failed(error, path, transaction.error());
        return std::nullopt;
    }
    return written;
}

// Takes back a header that was not sent yet; its lines go only with it.
bool withdraw(const QString &path, const QString &deleteWaitingHeader, const QString &deleteLines,
              const QVariant &key, QString *error)
{
    db::SqliteFile file(platform::shopfiles::ownFile(path));
    // openOutbox() is not used here: taking a sale back has no reason to create tables.
    if (!file.isOpen()) {
        if (!file.wasRefused())
            return failed(error, path, file.error());
        *error = file.error();
        return false;
    }
    QSqlDatabase database = file.database();
    db::Transaction transaction(database);
    QSqlQuery query(database);
    // The statement itself checks that the header is still waiting. Checking and deleting in one
    // step leaves no gap in which the companion program could send the sale in between.
    if (!db::exec(query, deleteWaitingHeader, {key}))
        return failed(error, path, query.lastError().text());
    // No row deleted means that the header is no longer waiting or no longer there, and its lines
    // are then left alone. The count has to be read before the same query runs the second
    // statement.
    if (query.numRowsAffected() > 0 && !db::exec(query, deleteLines, {key}))
        return failed(error, path, query.lastError().text());
    if (!transaction.commit())
        return failed(error, path, transaction.error());
    return true;
}

// Adds the header to fis and one row for each sale line to fisdetayi, tied together by the order
// code. It does not commit; that is left to handOff().
std::optional<QString> addTerminalRows(QSqlDatabase &database, const Sale &sale, const QDateTime &now,
                                       const QString &serialNumber, QString *reason)
{
    // The code may run ahead of the clock when seconds are taken, while order_date below keeps the
    // unchanged `now`. The two need not agree.
    const std::optional<QString> code =
        freeCode(database, QStringLiteral("fis"), QStringLiteral("order_code"), now, QStringLiteral("yyyyMMddHHmmss"),
                 reason);
    if (!code)
        return std::nullopt;
    // A card sale gives CC and a discounted one leaves the value unset, which is stored as NULL.
    // Every other tab gives CASH, so a tab added later would count as cash until it gets a case
    // here.
    QVariant method;
    if (sale.tab == Tab::Card)
        method = QStringLiteral("CC");
    else if (sale.tab != Tab::Discounted)
        method = QStringLiteral("CASH");
    db::Fields header{{QStringLiteral("order_code"), *code}};
    for (const char *empty : {"special_code", "group_code", "note", "code", "Name", "phone", "email", "Address",
                              "city", "district", "identity", "tax_office"})
        header.append({QString::fromLatin1(empty), QString(QLatin1String(""))});
    header.append({QStringLiteral("order_date"), db::toDb(now)});
    header.append({QStringLiteral("discount_amount"), QStringLiteral("0")});
    header.append({QStringLiteral("payment_type"), QStringLiteral("POS")});
    header.append({QStringLiteral("payment_method"), method});
    header.append({QStringLiteral("installment"), QStringLiteral("0")});
    header.append({QStringLiteral("serial_no"), serialNumber.trimmed()});
    // Marks the sale as waiting. withdrawTerminalOutbox() looks for exactly this text, so the two
    // must change together.
    header.append({QStringLiteral("gonderildimi"), QStringLiteral("0")});
    if (!insertRow(database, QStringLiteral("fis"), header, reason))
        return std::nullopt;
    for (const Line &line : sale.lines) {
        // Prices go in with VAT included, as vat_include says, and the rate stands beside them.
        // Nothing is worked out here, unlike in the e-archive rows.
        db::Fields row{{QStringLiteral("order_code"), *code},
                       {QStringLiteral("urun_id"), line.productNo.left(kTextField)},
                       {QStringLiteral("sku"), line.barcode.left(kTextField)},
                       {QStringLiteral("Title"), line.name.left(kTextField)},
                       {QStringLiteral("vat_include"), 1},
                       {QStringLiteral("price"), line.unitPrice.toDouble()},
                       {QStringLiteral("quantity"), line.quantity.toDouble()},
                       {QStringLiteral("tax_rate"), rateOf(line)},
                       {QStringLiteral("unit"), QStringLiteral("Adet")},
                       {QStringLiteral("product_type"), QStringLiteral("PHYSICALLY")}};
        for (const char *empty : {"discount_type", "Description", "category_code", "category_name", "exemption_code"})
            row.append({QString::fromLatin1(empty), QString(QLatin1String(""))});
        row.append({QStringLiteral("discount_value"), QStringLiteral("0")});
        // One failed line gives up the whole sale, because handOff() then does not commit.
        if (!insertRow(database, QStringLiteral("fisdetayi"), row, reason))
            return std::nullopt;
    }
    return code;
}

// Adds the header to efatura and the lines to efaturaurunler. The lines refer to the header's
// database id, not to the invoice number.
std::optional<qint64> addEArchiveRows(QSqlDatabase &database, const Sale &sale, const QDateTime &now, QString *reason)
{
    // Day first: 5 March 2024 at 14:30:05 gives 05032024143005. Sorting these numbers as text does
    // not put them in order of time.
    const std::optional<QString> number = freeCode(database, QStringLiteral("efatura"), QStringLiteral("faturano"),
                                                   now, QStringLiteral("ddMMyyyyHHmmss"), reason);
    if (!number)
        return std::nullopt;
    const double total = sale.total.toDouble();
    // The sale's total fills the subtotal, grand total and net total alike. efaturaolusturuldu
    // starts at 0, the value withdrawEArchiveOutbox() looks for before it deletes the header.
    const db::Fields header{{QStringLiteral("tarih"), db::toDb(now)},
                            {QStringLiteral("gonderimsekli"), QStringLiteral("E-Fatura")},
                            {QStringLiteral("faturatipi"), QStringLiteral("Satış")},
                            {QStringLiteral("faturasanaryo"), QStringLiteral("EARSIVFATURA")},
                            {QStringLiteral("parabirimi"), QStringLiteral("TRY")},
                            {QStringLiteral("faturano"), *number},
                            {QStringLiteral("firmaadi"), kWalkInCustomer},
                            {QStringLiteral("il"), kWalkInProvince},
                            {QStringLiteral("ilce"), kWalkInDistrict},
                            {QStringLiteral("firmaadres"), kWalkInAddress},
                            {QStringLiteral("vergidairesi"), kWalkInDistrict},
                            {QStringLiteral("telefon"), kWalkInPhone},
                            {QStringLiteral("fax"), kWalkInPhone},
                            {QStringLiteral("eposta"), kWalkInMail},
                            {QStringLiteral("vergino"), kElevenOnes},
                            {QStringLiteral("gibpostakodu"), kElevenOnes},
                            {QStringLiteral("mersisno"), kElevenOnes},
                            {QStringLiteral("ulke"), QStringLiteral("Türkiye")},
                            {QStringLiteral("aratoplam"), total},
                            {QStringLiteral("geneltoplam"), total},
                            {QStringLiteral("nettoplam"), total},
                            {QStringLiteral("iskontotoplami"), QStringLiteral("0")},
                            {QStringLiteral("kdvtoplam"), QStringLiteral("18")},
                            {QStringLiteral("faturaturu"), QStringLiteral("gonderdik")},
                            {QStringLiteral("aciklama"), QStringLiteral(" ")},
                            {QStringLiteral("efaturaolusturuldu"), 0},
                            {QStringLiteral("efaturano"), QString(QLatin1String(""))},
                            {QStringLiteral("efaturaUUID"), QString(QLatin1String(""))}};
    QVariant newId;
    if (!insertRow(database, QStringLiteral("efatura"), header, reason, &newId))
        return std::nullopt;
    // The lines cannot be written before this id is known, so the header has to be inserted first.
    const qint64 id = newId.toLongLong();
    for (const Line &line : sale.lines) {
        const double rate = rateOf(line);
        // Unit prices include VAT, so dividing takes it out. At a rate of 20 the divisor is 1.2: a
        // price of 12 becomes 10 net, and three pieces give 36 gross and 30 net. A rate of 0
        // divides by 1.
        const double divisor = 1 + rate / 100;
        // Multiplied in the sale's own number type and turned into a double afterwards, so that
        // only the finished product is converted.
        const double lineTotal = (line.quantity * line.unitPrice).toDouble();
        const db::Fields row{{QStringLiteral("efaturaid"), id},
                             {QStringLiteral("barkod"), line.barcode.left(kTextField)},
                             {QStringLiteral("ad"), line.name.left(kTextField)},
                             {QStringLiteral("miktar"), line.quantity.toDouble()},
                             {QStringLiteral("birim"), QStringLiteral("Adet")},
                             {QStringLiteral("kdvsizfiyat"), line.unitPrice.toDouble() / divisor},
                             {QStringLiteral("kdv"), rate},
                             {QStringLiteral("kdvlifiyat"), line.unitPrice.toDouble()},
                             {QStringLiteral("toplamkdvsizfiyat"), lineTotal / divisor},
                             {QStringLiteral("toplamkdvlifiyat"), lineTotal}};
        if (!insertRow(database, QStringLiteral("efaturaurunler"), row, reason))
            return std::nullopt;
    }
    return id;
}

}  // namespace

// The lambda holds references to the arguments. That is sound because handOff() calls it before
// returning and does not keep it.
std::optional<QString> writeTerminalOutbox(const QString &path, const Sale &sale, const QDateTime &now,
                                           const QString &serialNumber, QString *error)
{
    return handOff(path, db::schema::Target::TerminalOutbox, error, [&](QSqlDatabase &database, QString *reason) {
        return addTerminalRows(database, sale, now, serialNumber, reason);
    });
}

bool withdrawTerminalOutbox(const QString &path, const QString &orderCode, QString *error)
{
    // The condition on gonderildimi stands in the header statement alone; withdraw() runs the line
    // statement only after a header was deleted.
    return withdraw(path, QStringLiteral("DELETE FROM fis WHERE order_code = ? AND gonderildimi = '0'"),
                    QStringLiteral("DELETE FROM fisdetayi WHERE order_code = ?"), orderCode, error);
}

std::optional<qint64> writeEArchiveOutbox(const QString &path, const Sale &sale, const QDateTime &now, QString *error)
{
    return handOff(path, db::schema::Target::EArchiveOutbox, error, [&](QSqlDatabase &database, QString *reason) {
        return addEArchiveRows(database, sale, now, reason);
    });
}

bool withdrawEArchiveOutbox(const QString &path, qint64 id, QString *error)
{
    // Works by the header's id, which is also what efaturaid holds in the lines, so one key serves
    // both statements.
    return withdraw(path, QStringLiteral("DELETE FROM efatura WHERE id = ? AND efaturaolusturuldu = 0"),
                    QStringLiteral("DELETE FROM efaturaurunler WHERE efaturaid = ?"), id, error);
}

}  // namespace devices::cashregister
