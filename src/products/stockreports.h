#pragma once

#include "core/db/bulkchange.h"
#include "core/result.h"
#include "platform/money.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <atomic>
#include <optional>

// The stock reports of the product master: the stock list with its values
// at purchase and sale price, the stored stock values of the totals screen,
// and the selections and cost totals of the critical stock report.
namespace products::stockreports {

// ---- Stock list -----------------------------------------------------------

inline const QString kAllGroups = QStringLiteral("TÜMÜ");

// "TÜMÜ", then every group the products carry, trimmed, as the query gives them.
QStringList listGroups(const QSqlDatabase &database);

struct ListRow {
    qint64 no = 0;
    QString barkod;
    QString urun;
    std::optional<Quantity> stok;  // empty when the product has none
    Money gelis;
    Money satis;
    Money purchaseValue;  // stock × purchase price
    Money saleValue;      // stock × sale price
    Money profit;         // saleValue − purchaseValue
};

struct ListTotals {
    Money purchase;
    Money sale;
    Money profit;
};

struct StockList {
    QList<ListRow> rows;
    ListTotals totals;
};

// The products of a group (every product for kAllGroups), in table order;
// with skipNegative, those whose stock is below zero are left out. Nothing,
// with the driver's text in *error, when they could not be read.
std::optional<StockList> stockList(const QSqlDatabase &database, const QString &group, bool skipNegative,
                                   QString *error = nullptr);

// The totals line under the list.
QString totalsLine(const ListTotals &totals);

// The printed list: the A4 form or the receipt-printer form.
enum class PrintForm { A4, Receipt };
QString printText(const QList<ListRow> &rows, const QString &totalsLine, PrintForm form);

// The list's sheet ("EXCELE AKTAR"): the shown columns' headings in row 1 and
// the rows below, from column C on; the totals line and a blank in column A
// two rows below the last.
spreadsheet::Table listSheet(spreadsheet::Table shown, const QString &totalsLine);

// ---- Stock value totals ---------------------------------------------------

struct Totals {
    Money cost;  // stock × purchase price
    Money sale;  // stock × sale price
    Money profit;
    int products = 0;
};

inline const QString kValuesUnfinished =
    QStringLiteral("Stok değerlerinin yazımı yarıda kaldı; kalanı birkaç saniye içinde kendiliğinden yazılacak: ");

// Stores each product's stock value at sale and purchase price in
// `satistoplami` and `gelistoplami` and sums them: every product (group
// empty), or only those whose group is exactly `group`. A product without
// a stock or a price keeps its stored value, which the sum then takes.
// Products counts every product, or those of the group. The values are
// staged and written in short steps (core/bulkchange.h), so a sale never
// waits long for them; `progress` follows them. Failed when the products could not be read or the
// values staged (nothing is then changed), or when the writing was cut
// short (kValuesUnfinished: finishPending completes it).
inline const QString kValuesNotRead = QStringLiteral("Ürünler okunamadı; stok değerleri hesaplanamadı.");
inline const QString kValuesNotStaged =
    QStringLiteral("Stok değerleri hesaplandı ama kaydedilemedi; hiçbir ürünün değeri değişmedi.");
struct StoredValues {
    core::Result result = core::Result::done();
    Totals totals;  // what was stored, when done
};
StoredValues storeStockValues(QSqlDatabase database, const std::optional<QString> &group,
                               const db::bulk::Progress &progress = {});
// The screen of the stored values, where their user is told what became of
// a run whose program ended midway (core/db/writenotices.h).
inline const QString kStockValuesKind = QStringLiteral("stok-degeri");

// What completes, on any running till, the changes of this kind that a run
// staged but did not finish.
QList<db::bulk::Finisher> finishers();
// Completes the stored values that a run before staged but did not finish.
bool finishPending(QSqlDatabase database, QString *error, const std::atomic_bool *stop = nullptr);

// A result box's text: "###,###,###.00", so zero reads ",00".
QString totalText(Money amount);

// ---- Critical stock report ------------------------------------------------

enum class Selection { All, Critical, Negative, Expired };
const QStringList &selectionNames();  // the choice's items, in Selection order

// The statement of a selection with its bound values, reading the report's
// columns (barkod, urun, grub, stok, kritikstok, gelis, satis, gelistoplami,
// satistoplami, sontarih) in table order. Expired: an expiry date from
// 01.01.2010 up to yesterday.
QString selectionSql(Selection selection, const QDate &today, QVariantList *values);

// The expiry range the expired selection uses.
QDate expiredFrom();
inline QDate expiredTo(const QDate &today) { return today.addDays(-1); }

struct CostRow {
    std::optional<Quantity> stok;
    std::optional<Money> gelis;
    std::optional<Money> satis;
};
struct CostLine {
    std::optional<Money> cost;  // stock × purchase price; empty when a value is missing
    std::optional<Money> sale;  // stock × sale price
};
struct CostTotals {
    QList<CostLine> lines;  // one per row given
    Quantity stock;
    Money cost;
    Money sale;
};
// "MALİYET HESAPLA" over the rows listed.
CostTotals costTotals(const QList<CostRow> &rows);

// The footers it leaves, by report column: "KAZANÇ " under the barcode,
// the profit under the name, the stock, the cost and the sale totals.
struct CostFooters {
    QString barcode;
    QString name;
    QString stock;
    QString cost;
    QString sale;
};
CostFooters costFooters(const CostTotals &totals);

}  // namespace products::stockreports
