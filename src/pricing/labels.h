#pragma once

#include "core/db/database.h"
#include "platform/money.h"
#include "printing/printjob.h"
#include "products/ports.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace products {
struct Product;
}

// Shelf labels, barcode labels and small posters: which template and printer
// each kind of label takes, and the values each screen hands its template in
// the scratch rows (one row a label, the business name in the footer).
namespace pricing::labels {

// The kinds of the list screens' combo `yazdirmaturu`, by position.
enum class Kind { ShelfOnReceiptPrinter, ShelfOnLabelPrinter, Barcode, MiniPoster };
const QStringList &kindTexts();
std::optional<Kind> kindAt(int position);

inline const QString kShelfOnReceipt = QStringLiteral("rafetiketifis.fr3");
inline const QString kShelfOnReceiptForeign = QStringLiteral("rafetiketifis1.fr3");
inline const QString kShelfOnLabel = QStringLiteral("rafetiketi.fr3");
// A plain barcode label: name, price and barcode. Weighed labels keep the
// weighed-goods label (printing::kWeighedLabelTemplate) with weight and total.
inline const QString kBarcode = QStringLiteral("barkodetiketi.fr3");
inline const QString kMiniPoster = QStringLiteral("miniafis.fr3");
inline const QString kScaleList = QStringLiteral("terazi1.fr3");
inline const QString kHomeCountry = QStringLiteral("Türkiye");

QString templateOf(Kind kind);
// "fis" for the receipt printer's kinds, "barkod" for the label printer's.
QString printerOf(Kind kind);

inline const QString kNothingListed = QStringLiteral("Önce ürünleri okutun");
inline const QString kChooseProduct = QStringLiteral("Önce bir ürün seçin!");
inline const QString kNotRegistered = QStringLiteral("Ürün kayıtlı değil ");
inline const QString kFourDigitsNeeded = QStringLiteral("Özel barkod yazdırmak için Barkod 4 rakamlı olmalıdır!");
inline const QString kTypeDigits = QStringLiteral("Lütfen rakam girniz");

// A price as the grids show it ("1.250,50") in whole lira and kuruş: the
// digits before the last comma without the thousands dots, and the two
// characters after it (1250 and 50; "12,05" gives 12 and 5). A text without
// a comma is all lira.
struct Split {
    qint64 lira = 0;
    int kurus = 0;
};
Split splitPrice(const QString &shown);

// The footer row of every label job: the business name.
db::Fields footer(const QString &businessName);

// The list screens' rows, one label each.
enum class ListScreen {
    BulkPrice,     // old and new price; the split of the old one
    SimpleEditor,  // the new price everywhere
    BulkLabels,    // the product's price everywhere
};
db::Fields listLabel(ListScreen screen, const QString &barcode, const QString &name, Money oldPrice, Money newPrice,
                     const QString &businessName);

// A row of the scan-driven label screen, as many labels as its count.
struct QuickLabelRow {
    QString barcode;
    QString name;
    QString count;  // ADET
    Money price;    // FİYAT.
    Money price3;   // the product's satis3
    Money unitAmount;  // birim
    QString country;   // ulke
    Money cost;        // gelis
};
QList<db::Fields> quickLabels(const QuickLabelRow &row, const QString &businessName);

// A row of the quick price change screen: a label only when its price
// changed (a new cost or a new sale price), showing the new sale price, else
// the current one.
std::optional<db::Fields> quickPriceLabel(const QString &barcode, const QString &name, const QString &newCost,
                                          const QString &newSale, const QString &currentSale,
                                          const QString &businessName);
inline const QString kNoChangedPrice = QStringLiteral("Fiyatı değişen ürün yok: etiket yazdırılmadı.");

// The product list's label of the chosen product, and the job it goes in.
db::Fields productLabel(products::ListLabel kind, const products::Product &product, const QString &businessName);
// "ÖZEL BARKOD": the chosen product's pack of the typed weight, with its
// composed code; the figures of every weighed label and the best-before date.
db::Fields weighedProductLabel(const products::Product &product, const QString &weighedCode, const QString &weight,
                               const QDate &today);
// The price-change frame's label, from the product as just stored.
db::Fields priceChangeLabel(products::PriceChangeLabel kind, const products::Product &product,
                            const QString &businessName);
// "KAYDET VE FİŞ RAF ETİKETİ": the product as just saved.
db::Fields savedShelfLabel(const products::Product &product, const QString &businessName);
// "TERAZİ BARKOD YAZDIR": the editor's product with the live weight.
db::Fields weighedEditorLabel(const products::EditorLabelValues &editor, const QString &weighedCode,
                              const QString &weight);

// The receipt printer's shelf label of a product of that country.
QString shelfOnReceiptTemplate(const QString &country);

// Template, queue and title of the product list's labels; the mini poster
// goes through the print dialog.
printing::LabelJob productJob(products::ListLabel kind, const QString &country);
printing::LabelJob priceChangeJob(products::PriceChangeLabel kind, const QString &country);
printing::LabelJob kindJob(Kind kind);

}  // namespace pricing::labels
