#pragma once

#include "core/db/bulkchange.h"
#include "core/grid/gridmodel.h"
#include "core/result.h"
#include "platform/money.h"
#include "platform/spreadsheet/spreadsheet.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// Stock counts: products listed or scanned, counted quantities typed in,
// the difference and its value per product, a summary, and the counted
// quantities written over the recorded stock. A count keeps no history.
namespace products::stockcount {

inline const QString kAllGroups = QStringLiteral("TÜMÜ");
inline const QString kChooseGroup = QStringLiteral("Grub seçmelisiniz");
inline const QString kTypeBarcode = QStringLiteral("Kırmızı alana barkod yada ürün adı giriniz");
inline const QString kNoRows = QStringLiteral("Kayıt yok");
inline const QString kUnknownProduct = QStringLiteral("Ürün kayıtlı değil ");
inline const QString kEmptyList = QStringLiteral("liste boş");
inline const QString kOverwriteQuestion =
    QStringLiteral("MEVCUT STOKLAR STOK SAYIMINA GÖRE GÜNCELENSİNMİ.BU İŞLEMİ BİR DAHA GERİ ALAMZSINIZ?  ");
inline const QString kOverwritten = QStringLiteral("STOK MİKTARLARINIZ SAYIMA GÖRE GÜNCELENDİ");

// One counted product. Values follow the counted quantity: none while the
// product is not counted.
struct CountRow {
    qint64 no = 0;
    QString barkod;
    QString urun;
    Quantity stok;  // recorded
    Money gelis;
    std::optional<Quantity> counted;

    Money currentValue() const { return stok * gelis; }  // MEVCUT TUTAR
    std::optional<Quantity> difference() const;         // FARK: recorded − counted
    std::optional<Money> countedValue() const;          // SAYIM TUTAR
    std::optional<Money> profitOrLoss() const;          // KAR / ZARAR
};

// The list count's choices: products of a group ("TÜMÜ" for all), of a
// supplier (exact), of both (the supplier as a pattern), or of one code.
enum class ListBy { Group, Supplier, GroupAndSupplier, Barcode };
struct ListRequest {
    ListBy by = ListBy::Group;
    QString group;
    QString supplier;
    QString barcode;
};
// The two counts' grid columns: the product's key (kept hidden), code,
// name, recorded and counted quantities in the layout's order, then the
// difference, the cost and the three values.
enum class Layout { List, Scan };
grid::Columns countColumns(Layout layout);
inline const QString kCountedField = QStringLiteral("sayim");  // the column typed into
// The listed products in table order into a grid of the list count's
// columns, read in the background (GridModel::loadInBackground; a count
// typed meanwhile into a row shown stays) or at once, false and *error when
// the query fails.
void listInBackground(grid::GridModel &rows, const QSqlDatabase &database, const ListRequest &request);
bool list(grid::GridModel &rows, const QSqlDatabase &database, const ListRequest &request, QString *error = nullptr);
// The count as the grid holds it, in its rows' order.
CountRow rowAt(const grid::GridModel &rows, int row);
QList<CountRow> countRows(const grid::GridModel &rows);
// Replaces the grid's rows with these.
void showRows(grid::GridModel &rows, const QList<CountRow> &count);
// The row's counted quantity changed: its difference and values follow.
void setCounted(grid::GridModel &rows, int row, std::optional<Quantity> counted);
// "TÜMÜ" followed by every distinct trimmed group of the products.
QStringList groupChoices(const QSqlDatabase &database);

// What a counted cell typed in its figure box holds: the list count takes
// quantities, the scanning count whole numbers, never below zero; an empty
// cell is not counted in the list and counts 0 when scanning.
struct TypedCount {
    bool reads = false;               // false: the text is no count, nothing changes
    std::optional<Quantity> counted;  // none: not counted
};
TypedCount typedCount(Layout layout, const QString &text);

struct Summary {
    int products = 0;
    int counted = 0;
    Money currentValue;  // of the counted rows
    Money countedValue;
    Money profitOrLoss;
    Quantity surplus;   // sum of the negative differences
    Quantity shortage;  // sum of the other differences
};
Summary summarize(const QList<CountRow> &rows);
QString productsLine(const Summary &summary);  // sonuc2
QString resultLine(const Summary &summary);    // sonuc
// The figures the overwrite question shows: each counted product's stock
// now and as counted (the first ones, when there are many).
QString overwrittenFigures(const QList<CountRow> &rows);

// The counted rows written over `stok` and `STOK2`. The list count finds
// each product by its key, the scanning count by its code (the first
// product with it). A product deleted since it was listed is skipped and
// named in the message; nothing else is written for it. Whole or nothing,
// yet a sale never waits long for it: the counts are staged, then written
// in short steps (core/bulkchange.h) that `progress` follows; a write cut
// short once staged fails with kCountUnfinished, and any running till
// writes the rest (finishers). Failed with nothing written when it could
// not be staged.
enum class FindBy { Key, Barcode };
struct WriteAnswer {
    core::Result result;
    int written = 0;
    QStringList skipped{};  // codes of the products no longer there
};
inline const QString kCountUnfinished =
    QStringLiteral("Sayımın yazımı yarıda kaldı; kalan ürünler birkaç saniye içinde kendiliğinden yazılacak: ");
WriteAnswer writeCounts(QSqlDatabase database, const QList<CountRow> &rows, FindBy findBy,
                        const db::bulk::Progress &progress = {});
// The kinds of the two counts' writes: each count screen tells its user
// what became of a write whose program ended midway (core/db/writenotices.h).
inline const QString kListCountKind = QStringLiteral("stok-sayimi");
inline const QString kScanCountKind = QStringLiteral("hizli-sayim");
const QString &kindOf(FindBy findBy);
// What completes, on any running till, the count writes that a run staged
// but did not finish.
QList<db::bulk::Finisher> finishers();

// The sheet of an export: the headings from column C on, the rows, then the
// two summary lines in column A.
spreadsheet::Table exportTable(const QList<CountRow> &rows, Layout layout, const Summary &summary);
// The printed count of the counted rows: two lines a product (receipt) or
// one (A4), then the result line.
QString printText(const QList<CountRow> &rows, const Summary &summary, bool twoLines);

// A scan of the scanning count: one more of the product with the code, a
// new row at the end counted 1 or one more on its row; a code that is no
// product changes nothing. *row is the row counted.
enum class Scan { Added, CountedUp, Unknown };
Scan scanInto(QList<CountRow> &rows, const QSqlDatabase &database, const QString &code, int *row = nullptr);

}  // namespace products::stockcount
