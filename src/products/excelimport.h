#pragma once

#include "core/db/bulkchange.h"
#include "core/result.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// Products and counts brought in from a workbook's first sheet. An import
// is whole or nothing, yet a sale never waits long for it: its rows are
// staged first (a failure there writes nothing), then written in short
// steps (core/bulkchange.h); an import cut short after staging is completed
// by finishPending on any running till. Codes are stored and looked up as the
// cell's trimmed text, so leading zeros stay. A product sheet's row without
// a code of digits is skipped and counted, never added without a code; a
// count sheet's row is skipped only without any code. A row whose cost or
// sale price cell holds something that is no amount ("nan", "1e400", thirty
// digits) is refused and named in the report; an empty one is 0 for a new
// product and leaves a known one's as it is. A new product's stock is
// written in both stock columns, 0 when its cell holds none.
namespace products::excelimport {

// The kinds of import: each one's screen tells its user what became of an
// import whose program ended midway (core/db/writenotices.h).
inline const QString kProductSheet = QStringLiteral("excel-urunler");
inline const QString kStoreSheet = QStringLiteral("excel-magaza");
inline const QString kCountSheet = QStringLiteral("excel-sayim");

inline const QString kNothingLoaded = QStringLiteral("Excel seçin");
inline const QString kProductsImported =
    QStringLiteral("Stokta olmayan ürünler eklendi.Stokta olan ürünlerin stok sayıları güncelendi");
inline const QString kStoreListImported = QStringLiteral("Kayıt edildi");
inline const QString kCountsImported = QStringLiteral("Stoklar Güncelendi");
inline const QString kNotImported = QStringLiteral("Hiçbir satır yazılmadı:");
inline const QString kUnfinished =
    QStringLiteral("Aktarım yarıda kaldı; kalan satırlar birkaç saniye içinde kendiliğinden yazılacak: ");

// Called now and then with the rows done and the rows in all.
using Progress = std::function<void(int done, int total)>;

// The code of a product sheet's cell when it is one: the trimmed text,
// digits only.
std::optional<QString> codeOf(const QString &cellText);
// The code of a count sheet's cell: the trimmed text, whatever it holds;
// none when it is empty.
std::optional<QString> countedCode(const QString &cellText);

// An import refused by a check or failed before staging wrote nothing; one
// cut short after staging failed under kUnfinished, as a running till
// writes the rest: its counts are of the steps written so far.
struct ProductImport {
    core::Result result = core::Result::failed({});
    int rows = 0;            // rows read
    int added = 0;           // KAYDEDİLEN
    int updated = 0;         // STOĞU DEĞİŞENLER
    int withoutBarcode = 0;  // BARKODSUZ SATIR
    QStringList refused;     // rows with a price that is no amount, each named: row, column, text
    bool unfinished = false; // staged, not all written yet: a running till completes it
};

// The shop's own sheet, no heading row: code, name, cost, sale price,
// quantity, unit, group. A new code becomes a product; a known one takes
// the cost and price and adds the quantity to its stock. Rows without any
// cell are left out.
ProductImport importProducts(QSqlDatabase database, const spreadsheet::Sheet &sheet, const Progress &progress = {});

// The store price list: data from row 7 to the row before the last; name
// in A, quantity in D, cost before VAT in E, then the sale price and the
// code in F and G (normal list) or G and H (campaign list).
enum class StoreList { Normal, Campaign };
inline const QStringList kStoreListNames{QStringLiteral("NORMAL LİSTE"), QStringLiteral("KAMPANYALI LİSTE")};
// A campaign list has a cell in H7.
StoreList storeListOf(const spreadsheet::Sheet &sheet);
ProductImport importStoreList(QSqlDatabase database, const spreadsheet::Sheet &sheet, StoreList kind,
                              const Progress &progress = {});

// A count sheet: code in A, counted quantity in B; a code counted on
// several rows is summed, in the order of its first row.
struct CountedCode {
    QString code;
    QString quantity;  // the sum as a plain number, or the text when it is none
    bool valid = true;
};
struct MergedCounts {
    QList<CountedCode> codes;
    int withoutBarcode = 0;
};
MergedCounts mergeCounts(const spreadsheet::Sheet &sheet);

struct CountImport {
    core::Result result = core::Result::failed({});
    int rows = 0;             // EXCEL SATIR SAYISI
    int kinds = 0;            // ÇEŞİT
    int updated = 0;          // STOĞU GÜNCELENELER
    QStringList unknown;      // STOKTA OLMAYAN, in count order
    int withoutBarcode = 0;
    QStringList badQuantity;  // codes whose sum is not a number: stock kept
    bool unfinished = false;  // staged, not all written yet: a running till completes it
};
// Writes each merged count over `stok` and `STOK2` of the first product
// with the code.
CountImport importCounts(QSqlDatabase database, const spreadsheet::Sheet &sheet, const Progress &progress = {});

// What completes, on any running till, the changes of this kind that a run
// staged but did not finish.
QList<db::bulk::Finisher> finishers();
// Completes the imports that a run before staged but did not finish; stops
// between two steps once *stop is set, leaving the rest for the next time.
bool finishPending(QSqlDatabase database, QString *error, const std::atomic_bool *stop = nullptr);

}  // namespace products::excelimport
