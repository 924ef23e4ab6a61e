#include "pricing/bulkprice.h"

#include "core/db/database.h"
#include "core/db/longwrite.h"
#include "platform/turkishtext.h"
#include "pricing/productrows.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSet>
#include <QSqlQuery>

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
    if (write.takeBackError().isEmpty())
        return {core::Result::failed(reason, kNotWritten)};
    return {core::Result::failed(reason + QLatin1Char('\n') + write.takeBackError(),
                                 kPartlyWritten.arg(productCount(write.rowsLeftChanged(kProducts))))};
}

QString when(const QDateTime &at)
{
    return trtext::formatDate(at.date()) + QLatin1Char(' ') + trtext::formatTime(at.time()).trimmed().left(5);
}

// What the user who started a write is told when a running till took it
// back after its program ended.
bool leaveNotice(db::LongWrite::Step &step, const QString &user, const QString &text)
{
    return step.leaveWhenCutOff(db::LongWrite::noticeTable(), db::LongWrite::noticeColumns(), {user, text});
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

// Cut off by the end of its program and taken back by a running till, the
// operation leaves its number in the history, and a word for its user.
bool leaveTakenBack(db::LongWrite::Step &step, const bulk::Request &request, int rows, const QString &number)
{
    const QString kind = bulk::kindOf(request.operation, request.mode);
    const QVariantList header{
        db::toDb(request.at.date()), trtext::formatTime(request.at.time()).trimmed(), number, bulk::kTakenBack, 0,
        QStringLiteral("%1 (%2 ürün) program yarıda kapandığı için geri alındı; hiçbir fiyat değişmedi. %3")
            .arg(kind, productCount(rows), request.note)
            .trimmed()};
    const QString notice =
        QStringLiteral("%1 numaralı toplu fiyat işleminiz (%2, %3 ürün, %4) program yarıda kapandığı için "
                       "tamamlanamadı. Yazılanlar başka bir kasada geri alındı: fiyatlar işlemden önceki hâlinde. "
                       "İşlemi yeniden yapabilirsiniz.")
            .arg(number, kind, productCount(rows), when(request.at));
    return step.leaveWhenCutOff(kHeaders, kHeaderColumns, header) && leaveNotice(step, request.user, notice);
}

}  // namespace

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
    db::LongWrite write(database, QStringLiteral("toplu fiyat"));
    WriteAnswer answer;
    for (int first = 0; first < total; first += db::LongWrite::kRowsPerStep) {
        const QList<Row> part = request.rows.mid(first, db::LongWrite::kRowsPerStep);
        const auto work = [&](db::LongWrite::Step &step) {
            if (first == 0
                && !(recordHeader(step, request, total, &answer.number)
                     && leaveTakenBack(step, request, total, answer.number)))
                return false;
            // The price each row replaces: as the step read it under its
            // lock where it writes prices (found and written by one
            // statement), as it stands for a saved list. A code twice in the
            // grid replaces its own first new price.
            QHash<QString, qint64> keys;
            QHash<qint64, Money> current;
            if (writesPrices) {
                QList<QPair<QString, double>> prices;
                for (const Row &row : part)
                    if (!row.barcode.trimmed().isEmpty())
                        prices.append({row.barcode.trimmed(), row.newPrice.toDouble()});
                QHash<qint64, QVariant> before;
                if (!step.setNumbersByCode(kProducts, kKey, kCode, column, prices, &keys, &before))
                    return false;
                for (auto read = before.cbegin(); read != before.cend(); ++read)
                    current.insert(read.key(), Money::fromStored(read.value().toDouble()));
            } else {
                QStringList codes;
                for (const Row &row : part)
                    codes.append(row.barcode);
                QHash<QString, ProductKey> found;
                QString failure;
                if (!findFirstKeys(step.database(), codes, request.mode, &found, &failure))
                    return step.fail(failure);
                for (auto product = found.cbegin(); product != found.cend(); ++product) {
                    keys.insert(product.key(), product->no);
                    current.insert(product->no, product->price);
                }
            }
            QList<QVariantList> history;
            history.reserve(part.size());
            for (const Row &row : part) {
                QString oldPrice = row.oldPrice;
                if (const auto key = keys.constFind(row.barcode.trimmed()); key != keys.cend()) {
                    Money &price = current[*key];
                    oldPrice = price.text();
                    if (writesPrices)
                        price = row.newPrice;
                }
                history.append({date, time, answer.number, row.barcode.trimmed(), row.name, row.group, oldPrice,
                                row.newPrice.text(), request.user});
            }
            return step.insertMarkedRows(kHistory, kHistoryColumns, history, QStringLiteral("sirano"), answer.number);
        };
        const bool last = first + int(part.size()) >= total;
        if (!(last ? write.finish(work, &error) : write.step(work, &error)))
            return notWritten(write, error);
        if (progress)
            progress(first + int(part.size()), total);
    }
    answer.result = core::Result::done();
    answer.rows = total;
    return answer;
}

QString nextNumber(const QSqlDatabase &database)
{
    QSqlQuery next(database);
    if (!db::exec(next, kNextNumber) || !next.next())
        return QStringLiteral("1");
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
    const QString notice = QStringLiteral("%1 başlattığınız %2 ürünlük fiyat değişikliği program yarıda kapandığı için "
                                          "tamamlanamadı. Yazılanlar başka bir kasada geri alındı: fiyatlar "
                                          "değişiklikten önceki hâlinde. Değişikliği yeniden yapabilirsiniz.")
                               .arg(when(QDateTime::currentDateTime()), productCount(total));
    db::LongWrite write(database, QStringLiteral("fiyat"));
    QString error;
    for (int first = 0; first < total; first += db::LongWrite::kRowsPerStep) {
        const QList<PriceChange> part = changes.mid(first, db::LongWrite::kRowsPerStep);
        const bool last = first + int(part.size()) >= total;
        const auto work = [&](db::LongWrite::Step &step) {
            if (first == 0 && !leaveNotice(step, user, notice))
                return false;
            QList<QPair<qint64, double>> sale;
            QList<QPair<qint64, double>> cost;
            for (const PriceChange &change : part) {
                if (change.sale)
                    sale.append({change.no, change.sale->toDouble()});
                if (change.cost)
                    cost.append({change.no, change.cost->toDouble()});
            }
            for (const QString &column : {QStringLiteral("satis"), QStringLiteral("satis2"), QStringLiteral("satis3")})
                if (!step.setNumbers(kProducts, kKey, column, sale))
                    return false;
            return step.setNumbers(kProducts, kKey, QStringLiteral("gelis"), cost);
        };
        if (!(last ? write.finish(work, &error) : write.step(work, &error)))
            return notWritten(write, error);
        if (progress)
            progress(first + int(part.size()), total);
    }
    return {core::Result::done(), {}, total};
}

}  // namespace pricing
