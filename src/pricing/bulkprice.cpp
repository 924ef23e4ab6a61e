#include "pricing/bulkprice.h"

#include "core/db/database.h"
#include "core/db/longwrite.h"
#include "core/db/statements.h"
#include "platform/figurechanges.h"
#include "core/db/writenotices.h"
#include "platform/turkishtext.h"
#include "pricing/productrows.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <vector>

namespace pricing {

namespace {

const QString kProducts = QStringLiteral("urunler");
const QString kKey = QStringLiteral("no");
const QString kCode = QStringLiteral("barkod");
const QString kHistory = QStringLiteral("toplufiyatdegisenler");
const QString kHeaders = QStringLiteral("toplufiyatgenel");
const QStringList kHeaderColumns{QStringLiteral("tarih"),  QStringLiteral("saat"),        QStringLiteral("sirano"),
                                 QStringLiteral("islem"), QStringLiteral("urunmiktari"), QStringLiteral("Not")};
const QStringList kHistoryColumns{QStringLiteral("tarih"),     QStringLiteral("saat"),       QStringLiteral("sirano"),
                                  QStringLiteral("barkod"),    QStringLiteral("urun"),       QStringLiteral("grup"),
                                  QStringLiteral("eskifiyati"), QStringLiteral("yenifiyati"), QStringLiteral("degistiren")};
constexpr int kNumberTries = 3;
const QString kNextNumber = QStringLiteral("SELECT COALESCE(MAX(CAST(sirano AS INTEGER)), 0) + 1 FROM toplufiyatgenel");

WriteAnswer refused(const QString &message)
{
    return {core::Result::refused(message)};
}

QString productCount(int rows)
{
    return trtext::formatNumber(rows, QStringLiteral("#,##0"));
}

// Nothing of the write stays; or, when its take-back failed too, what stays.
WriteAnswer notWritten(const db::LongWrite &write, const QString &reason)
{
    const QString lead = write.takeBackError().isEmpty()
                             ? kNotWritten
                             : kPartlyWritten.arg(productCount(write.rowsLeftChanged(kProducts)));
    if (write.wasRefused())
        return {core::Result::failedAs(lead + QLatin1Char('\n') + reason)};
    return {core::Result::failed(reason + QLatin1Char('\n') + write.takeBackError(), lead)};
}

// What the user who started a write is told when a running till took it
// back after its program ended.
bool leaveNotice(db::LongWrite::Step &step, const QString &user, const QString &text)
{
    return step.leaveWhenCutOff(db::notices::table(), db::notices::columns(), {user, db::notices::kPriceWrites, text});
}
// The header under the next operation number, written with the first step:
// the number is taken inside that step, so no other operation can take it
// too, and the history rows that follow carry it. The unique index on the
// number makes a clash fail; the number is then taken again. Until the write
// is finished the history leaves the operation out.
bool recordHeader(db::LongWrite::Step &step, const bulk::Request &request, int rows, QString *number)
{
    QSqlDatabase &database = step.database();
    QString error;
    if (!db::Dialect::of(database).lockTable(database, kHeaders, &error))
        return step.fail(error);
    for (int attempt = 0; attempt < kNumberTries; ++attempt) {
        if (!db::execFixed(database, QStringLiteral("SAVEPOINT operasyonno"), &error))
            return step.fail(error);
        QSqlQuery next(database);
        if (!db::exec(next, kNextNumber) || !next.next())
            return step.fail(next.lastError().text());
        *number = QString::number(next.value(0).toLongLong());
        next.finish();
        const QString kind = bulk::kindOf(request.operation, request.mode);
        const QVariantList header{db::toDb(request.at.date()), trtext::formatTime(request.at.time()).trimmed(),
                                  *number, kind, rows, request.note};
        if (step.insertMarkedRows(kHeaders, kHeaderColumns, {header}, QStringLiteral("sirano"), *number))
            return db::execFixed(database, QStringLiteral("RELEASE SAVEPOINT operasyonno"), &error)
                   || step.fail(error);
        error = step.error();
        if (!db::execFixed(database, QStringLiteral("ROLLBACK TO SAVEPOINT operasyonno"), &error))
            return step.fail(error);
    }
    return step.fail(error);
}

// Cut off and taken back, the operation leaves its number in the history,
// and a word for its user, each saying why as far as it is known.
bool leaveTakenBack(db::LongWrite::Step &step, const bulk::Request &request, int rows, const QString &number)
{
    const QString kind = bulk::kindOf(request.operation, request.mode);
    const QVariantList header{
        db::toDb(request.at.date()), trtext::formatTime(request.at.time()).trimmed(), number, bulk::kTakenBack, 0,
        QStringLiteral("%1 (%2 ürün) %3 geri alındı; hiçbir fiyat değişmedi. %4")
            .arg(kind, productCount(rows), db::notices::kCause, request.note)
            .trimmed()};
    const QString notice =
        QStringLiteral("%1 numaralı toplu fiyat işleminiz (%2, %3 ürün, %4) %5 tamamlanamadı. Yazılanlar «%6» "
                       "bilgisayarındaki kasada geri alındı: fiyatlar işlemden önceki hâlinde. İşlemi yeniden "
                       "yapabilirsiniz.")
            .arg(number, kind, productCount(rows), db::notices::moment(request.at), db::notices::kCause,
                 db::notices::kTakingTill);
    return step.leaveWhenCutOff(kHeaders, kHeaderColumns, header) && leaveNotice(step, request.user, notice);
}

// What one step of a write saw of the prices it writes: each row as its
// screen read it beside the product and price the step found under its
// lock, and the stamp and price each product had before the step changed
// it. Steps run again start theirs anew.
struct StepPrices {
    struct Seen {
        QString column;
        QString code;
        QString name;
        std::optional<Money> shown;
        std::optional<ReadStamp> read;
        ReadStamp found;
        Money stored;
    };
    struct Left {
        QString column;
        qint64 key;
        qint64 stamp;
        Money stored;
    };
    QList<Seen> seen;
    QList<Left> left;
};

// The products written elsewhere since their screen read them, each once,
// over the steps in their order: the product found is not the one read, or
// its price's stamp is not the one read. A product this write changed in
// an earlier step is held against its stamp before the write.
QList<MovedPrice> movedPrices(const std::vector<StepPrices> &steps)
{
    QHash<QPair<QString, qint64>, StepPrices::Left> beforeWrite;
    QSet<qint64> told;
    QList<MovedPrice> moved;
    for (const StepPrices &step : steps) {
        for (const StepPrices::Seen &row : step.seen) {
            if (!row.read || told.contains(row.found.no))
                continue;
            const auto earlier = beforeWrite.constFind({row.column, row.found.no});
            const bool changedHere = earlier != beforeWrite.cend();
            const qint64 stamp = changedHere ? earlier->stamp : row.found.stamp;
            if (row.read->no == row.found.no && row.read->stamp == stamp)
                continue;
            told.insert(row.found.no);
            const Money stored = changedHere ? earlier->stored : row.stored;
            moved.append({row.code, row.name, row.shown.value_or(stored), stored});
        }
        for (const StepPrices::Left &row : step.left)
            if (!beforeWrite.contains({row.column, row.key}))
                beforeWrite.insert({row.column, row.key}, row);
    }
    return moved;
}

// The history keeps each price an operation replaced: a copy of the price
// before. Where a write taken back had written that price, the copy becomes
// the price the take-back put back in its place, so that undoing the
// operation from the history brings back the price before both. The copy of
// a product is the first history row of its code the operation wrote after
// the row it began from (its step's first).
const QString kHistoryKeeper = QStringLiteral("toplu fiyat geçmişi");

bool mendHistory(QSqlDatabase &database, const QString &, const QList<db::LongWrite::CopyToMend> &copies, QString *error)
{
    QList<QVariantList> asked;
    for (const db::LongWrite::CopyToMend &copy : copies)
        asked.append({copy.mark, copy.after, copy.key, Money::fromStored(copy.value.toDouble()).text()});
    const db::RowSource source = db::rowSource(
        database, QStringLiteral("v"),
        {QStringLiteral("TEXT"), QStringLiteral("BIGINT"), QStringLiteral("BIGINT"), QStringLiteral("TEXT")}, asked);
    // The history row of each copy first, then each written by its number.
    QList<QVariantList> found;
    db::Statement find(database, QStringLiteral("SELECT (SELECT MIN(h.no) FROM %1 h WHERE h.sirano = v.column1 AND h.no > v.column2"
                                                " AND h.barkod = (SELECT u.%3 FROM %2 u WHERE u.%4 = v.column3)), v.column4"
                                                " FROM %5")
                                     .arg(kHistory, kProducts, kCode, kKey, source.sql));
    if (!find.run(source.values, &found)) {
        *error = find.error().text();
        return false;
    }
    QList<QVariantList> rows;
    for (const QVariantList &row : std::as_const(found))
        if (!row[0].isNull())
            rows.append({row[0].toLongLong(), row[1].toString()});
    if (rows.isEmpty())
        return true;
    const db::RowSource mended =
        db::rowSource(database, QStringLiteral("v"), {QStringLiteral("BIGINT"), QStringLiteral("TEXT")}, rows);
    db::Statement write(database, QStringLiteral("UPDATE %1 SET eskifiyati = v.column2 FROM %2 WHERE %1.no = v.column1")
                                      .arg(kHistory, mended.sql));
    if (write.run(mended.values))
        return true;
    *error = write.error().text();
    return false;
}
// Any till may take a write back: the keeper is known from the start.
[[maybe_unused]] const bool kHistoryKept = db::LongWrite::keepCopies(kHistoryKeeper, mendHistory);

// Sets the column of the changes' products that `what` reprices to the new
// price each makes from the price stored, read under the step's lock; a
// product twice is changed again from its first new price. `written` gets
// each product's last new price; `shown` and `stamp` are what the screen
// read of the price.
bool reprice(db::LongWrite::Step &step, const QString &column, const QList<PriceChange> &changes,
             std::optional<Repricing> PriceChange::*what, std::optional<Money> PriceChange::*shown,
             std::optional<qint64> PriceChange::*stamp, QHash<qint64, Money> *written, StepPrices *prices)
{
    QHash<qint64, QList<const PriceChange *>> changesOf;
    QList<qint64> keys;
    for (const PriceChange &change : changes) {
        if (!(change.*what))
            continue;
        if (!changesOf.contains(change.no))
            keys.append(change.no);
        changesOf[change.no].append(&change);
    }
    std::optional<QString> negative;
    const auto newValue = [&](qint64 key, const QVariant &before) {
        Money price = Money::fromStored(before.toDouble());
        for (const PriceChange *change : changesOf.value(key)) {
            const std::optional<Money> made = (change->*what)->of(price);
            if (!made) {
                negative = change->barcode;
                break;
            }
            price = *made;
        }
        written->insert(key, price);
        return price.toDouble();
    };
    QHash<qint64, db::LongWrite::Step::ReadRow> read;
    if (!step.changeNumbers(kProducts, kKey, column, keys, newValue, &read))
        return false;
    if (negative)
        return step.refuse(kNegativeFor.arg(*negative));
    for (const qint64 key : std::as_const(keys)) {
        const auto found = read.constFind(key);
        if (found == read.cend())
            continue;
        const Money stored = Money::fromStored(found->before.toDouble());
        const qint64 stampBefore = found->beforeStamp.toLongLong();
        for (const PriceChange *change : changesOf.value(key)) {
            std::optional<ReadStamp> shownRead;
            if (change->*stamp)
                shownRead = ReadStamp{change->no, *(change->*stamp)};
            prices->seen.append({column, change->barcode, change->name, change->*shown, shownRead, {key, stampBefore}, stored});
        }
        prices->left.append({column, key, stampBefore, stored});
    }
    return true;
}

// The codes of a step's rows: each once, in the order first met (a code
// left empty is none), the place of each row's code (-1 for none), and for
// each code its first row, each row the next row of its code (-1 after the
// last).
struct PartCodes {
    QStringList list;
    QList<qsizetype> ofRow;
    QList<qsizetype> firstRow;
    QList<qsizetype> nextRow;

    explicit PartCodes(const QList<bulk::Row> &rows) : ofRow(rows.size(), -1), nextRow(rows.size(), -1)
    {
        QHash<QString, qsizetype> placeOf;
        placeOf.reserve(rows.size());
        QList<qsizetype> lastRow;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const QString code = rows[row].barcode.trimmed();
            if (code.isEmpty())
                continue;
            // The place + 1: 0 for a code not met before.
            qsizetype &slot = placeOf[code];
            if (slot == 0) {
                slot = list.size() + 1;
                list.append(code);
                firstRow.append(row);
                lastRow.append(row);
            } else {
                nextRow[lastRow[slot - 1]] = row;
                lastRow[slot - 1] = row;
            }
            ofRow[row] = slot - 1;
        }
    }
};

}  // namespace

QString movedNotice(const QList<MovedPrice> &moved)
{
    constexpr int kShown = 10;
    QStringList lines{QStringLiteral("Bu ürünlerin fiyatı ekran açıkken başka bir yerde değişmişti; yeni fiyatları "
                                     "kayıtlı fiyattan yapıldı:")};
    for (const MovedPrice &product : moved.mid(0, kShown))
        lines << QStringLiteral("%1 %2: ekranda %3, kayıtlı %4")
                     .arg(product.barcode, product.name, product.shown.text(), product.stored.text());
    if (moved.size() > kShown)
        lines << QStringLiteral("ve %1 ürün daha.").arg(productCount(int(moved.size()) - kShown));
    return lines.join(QLatin1Char('\n'));
}

namespace bulk {

QString kindOf(Operation operation, PriceMode mode)
{
    switch (operation) {
    case Operation::FixedChange:
        return mode == PriceMode::Sale ? kFixedSale : kFixedPurchase;
    case Operation::CampaignStart:
        return kCampaignStart;
    case Operation::CampaignEnd:
        return kCampaignEnd;
    case Operation::SaveList:
        return kSavedList;
    }
    return {};
}

QString question(Operation operation)
{
    switch (operation) {
    case Operation::FixedChange:
        return QStringLiteral("ÜRÜNLERİN FİYATLARI DEĞİŞTİRİLSİNMİ  ?");
    case Operation::CampaignStart:
        return QStringLiteral(
            "ÜRÜNLERİN FİYATI DEĞİŞTİRİLSİNMİ ? NOT : KAMPANYAYI BİTİREREK ESKİ FİYATLARA DÖNÜŞ YAPABİLİRSİNİZ");
    case Operation::CampaignEnd:
        return QStringLiteral("ÜRÜNLER KAMPANYA ÖNCESİ FİYATLATINA GERİ GELSİNMİ");
    case Operation::SaveList:
        return QStringLiteral("ÜRÜN FİYATLAR DEĞİŞİKLİKLER KAYIT EDİLSİNMİ.FİYATLAR DEĞİŞMEDEN SADECE LİSTENİZ KAYIT "
                              "EDİLECEKTİR ?");
    }
    return {};
}

QString questionTitle(Operation operation)
{
    switch (operation) {
    case Operation::CampaignStart:
        return QStringLiteral("KAMPANYA BAŞLANGICI ");
    case Operation::CampaignEnd:
        return QStringLiteral("KAMPANYA BİTİŞİ ");
    default:
        return QStringLiteral(" ");
    }
}

WriteAnswer run(QSqlDatabase database, const Request &request, const Progress &progress)
{
    if (!products::mayChangeProducts())
        return refused(products::kNoProductPermission);
    if (request.rows.isEmpty())
        return refused(kNoRows);
    const QString column = priceColumn(request.mode);
    const bool writesPrices = request.operation != Operation::SaveList;
    const QVariant date = db::toDb(request.at.date());
    const QString time = trtext::formatTime(request.at.time()).trimmed();
    const int total = int(request.rows.size());

    QString error;
    WriteAnswer answer;
    const int parts = (total + db::LongWrite::kRowsPerStep - 1) / db::LongWrite::kRowsPerStep;
    const auto partOf = [&request](int index) {
        return request.rows.mid(qsizetype(index) * db::LongWrite::kRowsPerStep, db::LongWrite::kRowsPerStep);
    };
    // Each part's codes, made once: a step reads those of a later part ahead.
    std::vector<std::shared_ptr<const PartCodes>> codesOfPart(parts);
    const auto codesOf = [&](int index) {
        if (!codesOfPart[index])
            codesOfPart[index] = std::make_shared<const PartCodes>(partOf(index));
        return codesOfPart[index];
    };
    std::vector<StepPrices> pricesOf(parts);
    // After what its steps use: its end may read the answer of the last one sent.
    db::LongWrite write(database, QStringLiteral("toplu fiyat"));
    for (int index = 0; index < parts; ++index) {
        const QList<Row> part = partOf(index);
        const std::shared_ptr<const PartCodes> partCodes = codesOf(index);
        // The parts two steps on are read while this one is written (and
        // the next too by the first step); their codes made out of the step.
        QList<std::shared_ptr<const PartCodes>> readAhead;
        if (writesPrices)
            for (const int later : {index + 1, index + 2})
                if (later < parts && (later == index + 2 || index == 0))
                    readAhead.append(codesOf(later));
        // Run again when a row it wrote as read ahead had moved meanwhile:
        // it starts over from what it captured.
        const auto work = [&, index, part, partCodes, readAhead](db::LongWrite::Step &step) {
            const PartCodes &codes = *partCodes;
            StepPrices &prices = pricesOf[index];
            prices = {};
            if (index == 0
                && !(recordHeader(step, request, total, &answer.number)
                     && leaveTakenBack(step, request, total, answer.number)))
                return false;
            for (const std::shared_ptr<const PartCodes> &later : readAhead)
                if (!step.readAhead(kProducts, kKey, kCode, column, later->list))
                    return false;
            // The product of each code and the price it held: as the step
            // read it under its lock where it writes prices, as it stands
            // for a saved list.
            QList<std::optional<qint64>> keys(codes.list.size());
            QList<Money> stored(codes.list.size());
            QList<qint64> stamps(codes.list.size());
            if (writesPrices) {
                // A price that would fall below zero is refused below.
                const auto newValue = [&](qsizetype code, const QVariant &before) {
                    Money price = Money::fromStored(before.toDouble());
                    for (qsizetype row = codes.firstRow[code]; row >= 0; row = codes.nextRow[row])
                        price = part[row].change.of(price).value_or(price);
                    return price.toDouble();
                };
                QList<std::optional<db::LongWrite::Step::Found>> found;
                if (!step.changeNumbersByCode(kProducts, kKey, kCode, column, codes.list, newValue, &found))
                    return false;
                for (qsizetype code = 0; code < found.size(); ++code)
                    if (found[code]) {
                        keys[code] = found[code]->key;
                        stored[code] = Money::fromStored(found[code]->before.toDouble());
                        stamps[code] = found[code]->beforeStamp.toLongLong();
                    }
            } else {
                QHash<QString, ProductKey> found;
                QString failure;
                if (!findFirstKeys(step.database(), codes.list, request.mode, &found, &failure))
                    return step.fail(failure);
                for (qsizetype code = 0; code < codes.list.size(); ++code)
                    if (const auto product = found.constFind(codes.list[code]); product != found.cend()) {
                        keys[code] = product->no;
                        stored[code] = product->price;
                        stamps[code] = product->stamp;
                    }
            }
            QList<Money> current = stored;
            const QVariant number = answer.number;
            const QVariant user = request.user;
            QList<QVariantList> history;
            history.reserve(part.size());
            for (qsizetype at = 0; at < part.size(); ++at) {
                const Row &row = part[at];
                const qsizetype code = codes.ofRow[at];
                std::optional<Money> oldPrice = row.shownPrice;
                std::optional<Money> newPrice;
                if (code >= 0 && keys[code]) {
                    Money &price = current[code];
                    oldPrice = price;
                    newPrice = row.change.of(price);
                    if (newPrice && writesPrices)
                        price = *newPrice;
                    prices.seen.append({column, codes.list[code], row.name, row.shownPrice, row.read,
                                        {*keys[code], stamps[code]}, stored[code]});
                } else {
                    newPrice = row.change.of(row.shownPrice.value_or(Money()));
                }
                if (!newPrice)
                    return step.refuse(kNegativeFor.arg(code >= 0 ? codes.list[code] : row.barcode.trimmed()));
                history.append({date, time, number, code >= 0 ? codes.list[code] : row.barcode.trimmed(), row.name,
                                row.group, oldPrice ? oldPrice->text() : QString(), newPrice->text(), user});
            }
            if (writesPrices)
                for (qsizetype code = 0; code < keys.size(); ++code)
                    if (keys[code])
                        prices.left.append({column, *keys[code], stamps[code], stored[code]});
            return (!writesPrices || step.makesCopies(kProducts, kKey, column, kHistoryKeeper, answer.number, kHistory))
                   && step.insertMarkedRows(kHistory, kHistoryColumns, history, QStringLiteral("sirano"), answer.number);
        };
        const bool last = index + 1 == parts;
        if (!(last ? write.finish(work, &error) : write.step(work, &error)))
            return notWritten(write, error);
        codesOfPart[index].reset();
        if (progress)
            progress(std::min(total, (index + 1) * db::LongWrite::kRowsPerStep), total);
    }
    answer.result = core::Result::done();
    answer.rows = total;
    answer.moved = movedPrices(pricesOf);
    return answer;
}

QString nextNumber(const QSqlDatabase &database)
{
    QSqlQuery next(database);
    if (!db::exec(next, kNextNumber) || !next.next())
        return {};
    return QString::number(next.value(0).toLongLong());
}

}  // namespace bulk

WriteAnswer writePrices(QSqlDatabase database, const QList<PriceChange> &changes, const QString &user,
                         const Progress &progress)
{
    if (!products::mayChangeProducts())
        return refused(products::kNoProductPermission);
    if (changes.isEmpty())
        return refused(kNoRows);
    const int total = int(changes.size());
    const QString notice = QStringLiteral("%1 başlattığınız %2 ürünlük fiyat değişikliği %3 tamamlanamadı. Yazılanlar "
                                          "«%4» bilgisayarındaki kasada geri alındı: fiyatlar değişiklikten önceki "
                                          "hâlinde. Değişikliği yeniden yapabilirsiniz.")
                               .arg(db::notices::moment(QDateTime::currentDateTime()), productCount(total),
                                    db::notices::kCause, db::notices::kTakingTill);
    db::LongWrite write(database, QStringLiteral("fiyat"));
    QString error;
    std::vector<StepPrices> pricesOf(size_t((total + db::LongWrite::kRowsPerStep - 1) / db::LongWrite::kRowsPerStep));
    for (int first = 0; first < total; first += db::LongWrite::kRowsPerStep) {
        const QList<PriceChange> part = changes.mid(first, db::LongWrite::kRowsPerStep);
        const bool last = first + int(part.size()) >= total;
        const auto work = [&](db::LongWrite::Step &step) {
            if (first == 0 && !leaveNotice(step, user, notice))
                return false;
            StepPrices &prices = pricesOf[size_t(first / db::LongWrite::kRowsPerStep)];
            prices = {};
            QHash<qint64, Money> sale;
            if (!reprice(step, QStringLiteral("satis"), part, &PriceChange::sale, &PriceChange::shownSale,
                         &PriceChange::saleStamp, &sale, &prices))
                return false;
            QList<QPair<qint64, double>> sameSale;
            for (auto price = sale.cbegin(); price != sale.cend(); ++price)
                sameSale.append({price.key(), price->toDouble()});
            for (const QString &column : {QStringLiteral("satis2"), QStringLiteral("satis3")})
                if (!step.setNumbers(kProducts, kKey, column, sameSale))
                    return false;
            QHash<qint64, Money> cost;
            return reprice(step, QStringLiteral("gelis"), part, &PriceChange::cost, &PriceChange::shownCost,
                           &PriceChange::costStamp, &cost, &prices);
        };
        if (!(last ? write.finish(work, &error) : write.step(work, &error)))
            return notWritten(write, error);
        if (progress)
            progress(first + int(part.size()), total);
    }
    return {core::Result::done(), {}, total, movedPrices(pricesOf)};
}

QString changedFigures(const QList<PriceChange> &changes)
{
    QList<FigureChange> shown;
    const auto add = [&shown](const PriceChange &change, const std::optional<Repricing> &price,
                              const std::optional<Money> &before, const QString &column) {
        if (!price)
            return;
        const std::optional<Money> after = before ? price->of(*before) : std::nullopt;
        shown.append({QStringLiteral("%1 %2%3").arg(change.barcode, change.name, column),
                      before ? before->text() : QString(), after ? after->text() : QStringLiteral("?")});
    };
    for (const PriceChange &change : changes) {
        add(change, change.sale, change.shownSale, QString());
        add(change, change.cost, change.shownCost, QStringLiteral(" (alış)"));
    }
    return figureChangeLines(shown);
}

}  // namespace pricing
