/*
 * Builds the text values that the label templates print, and picks the template, print queue and
 * title of each label job. The field names are slots that the functions fill differently: `adet`
 * carries a count, a cost, points or a unit amount depending on the function, so a name alone does
 * not tell what is printed. The row functions and the job functions do not call each other; a
 * caller pairs a row with the job of the same kind. Nothing is kept between calls except the fixed
 * list of kind texts.
 */
#include "pricing/labels.h"

#include "platform/turkishtext.h"
#include "printing/weighedlabel.h"
#include "products/productrecord.h"

#include <algorithm>

namespace pricing::labels {

namespace {

constexpr int kNameLength = 50;
constexpr int kPosterNameLength = 30;

// A name longer than a label's room is cut there and ends with a mark: the
// reader sees that it goes on.
QString labelName(const QString &name, int length = kNameLength)
{
    // The mark counts towards the length: with room for 50, a name of 50 stays whole and one of 51
    // keeps its first 49 characters plus the mark.
    return name.size() <= length ? name : name.left(length - 1) + QChar(0x2026);
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString date(const QDate &day)
{
    return trtext::formatDate(day);
}

QString points(const products::Product &product)
{
    // A product without the value prints an empty text, not 0.
    return product.kalankar ? trtext::formatNumber(*product.kalankar, QStringLiteral("0.##")) : QString();
}

}  // namespace

const QStringList &kindTexts()
{
    // The order must match the enumerators of Kind: kindAt turns a position into a Kind by a cast,
    // and kindJob looks a Kind's text up by its number. A new kind needs its text at the same
    // place in both.
    static const QStringList texts{QStringLiteral("FİŞ YAZICIDAN RAF ETİKETİ"),
                                   QStringLiteral("BARKOD YAZICIDAN RAF ETİKETİ"), QStringLiteral("BARKOD YAZDIR"),
                                   QStringLiteral("MİNİ AFİŞ YAZDIR")};
    return texts;
}

std::optional<Kind> kindAt(int position)
{
    // A combo box with nothing chosen reports position -1, which must not reach the cast below.
    if (position < 0 || position >= kindTexts().size())
        return std::nullopt;
    return Kind(position);
}

QString templateOf(Kind kind)
{
    // Without a default case, compilers can warn when a new Kind is not handled here. The return
    // after the switch only serves values outside the enumeration.
    switch (kind) {
    case Kind::ShelfOnReceiptPrinter:
        return kShelfOnReceipt;
    case Kind::ShelfOnLabelPrinter:
        return kShelfOnLabel;
    case Kind::Barcode:
        return kBarcode;
    case Kind::MiniPoster:
        return kMiniPoster;
    }
    return {};
}

QString printerOf(Kind kind)
{
    // The mini poster shares the receipt printer's queue.
    return kind == Kind::ShelfOnLabelPrinter || kind == Kind::Barcode ? report::kLabelQueue
                                                                       : report::kReceiptQueue;
}

Split splitPrice(const QString &shown)
{
    const QString text = shown.trimmed();
    const qsizetype comma = text.lastIndexOf(QLatin1Char(','));
    QString whole = comma < 0 ? text : text.left(comma);
    // toLongLong gives 0 for a text with a dot in it, so "1.250" has to become "1250" first. Every
    // dot is taken as a thousands dot: "12.50" would read as 1250 lira, so kuruş must stand after
    // a comma. A text that is no number gives 0 lira.
    whole.remove(QLatin1Char('.'));
    Split split;
    split.lira = whole.toLongLong();
    // Further decimals are cut, not rounded: "12,999" gives 99 kuruş.
    if (comma >= 0)
        split.kurus = text.mid(comma + 1, 2).toInt();
    return split;
}

db::Fields footer(const QString &businessName)
{
    return {{QStringLiteral("fisalti9"), businessName}};
}

db::Fields listLabel(ListScreen screen, const QString &barcode, const QString &name, Money oldPrice, Money newPrice,
                     const QString &businessName)
{
    // Only the bulk price screen shows the old price; for the other screens `oldPrice` is ignored.
    // For an old price of 12,50 and a new one of 15,00 that screen gets 15,00 in `satis`, 12,50 in
    // both `toplam` and `kdv`, and the split 12 and 50 in `kdvdahil` and `kdvharic`.
    const Money second = screen == ListScreen::BulkPrice ? oldPrice : newPrice;
    const Split split = splitPrice(second.text());
    return {{QStringLiteral("barkod"), barcode},
            {QStringLiteral("urun"), labelName(name)},
            {QStringLiteral("adet"), QStringLiteral("1")},
            {QStringLiteral("birim"), businessName},
            {QStringLiteral("satis"), newPrice.text()},
            {QStringLiteral("toplam"), second.text()},
            {QStringLiteral("kdv"), second.text()},
            {QStringLiteral("kdvdahil"), number(split.lira)},
            {QStringLiteral("kdvharic"), number(split.kurus)}};
}

QList<db::Fields> quickLabels(const QuickLabelRow &row, const QString &businessName)
{
    const db::Fields label{{QStringLiteral("barkod"), row.barcode},
                           {QStringLiteral("urun"), labelName(row.name)},
                           {QStringLiteral("adet"), row.count},
                           {QStringLiteral("birim"), businessName},
                           {QStringLiteral("satis"), row.price.text()},
                           {QStringLiteral("toplam"), row.price.text()},
                           {QStringLiteral("kdv"), row.price3.plainText()},
                           {QStringLiteral("kdvdahil"), row.cost.text()},
                           {QStringLiteral("birimfiyat"), row.unitAmount.text()},
                           {QStringLiteral("ulke"), row.country}};
    // The count arrives as text. One that is not a whole number, or is below zero, gives no
    // labels, and 12000 gives 9999. The `adet` field still carries the text as it came, the same
    // on each copy.
    const int copies = std::clamp(row.count.trimmed().toInt(), 0, 9999);
    return QList<db::Fields>(copies, label);
}

std::optional<db::Fields> quickPriceLabel(const QString &barcode, const QString &name, const QString &newCost,
                                          const QString &newSale, const QString &currentSale,
                                          const QString &businessName)
{
    // Any text counts as a changed price; it is not compared with the current one. The empty
    // answer tells the caller to print no label for this row.
    if (newCost.trimmed().isEmpty() && newSale.trimmed().isEmpty())
        return std::nullopt;
    // The split is made from the new cost, not from the sale price in `satis`; with only a sale
    // price given, both parts are 0.
    const Split split = splitPrice(newCost);
    return db::Fields{{QStringLiteral("barkod"), barcode},
                      {QStringLiteral("urun"), labelName(name)},
                      {QStringLiteral("adet"), QStringLiteral("0")},
                      {QStringLiteral("birim"), businessName},
                      {QStringLiteral("satis"), newSale.trimmed().isEmpty() ? currentSale : newSale},
                      {QStringLiteral("toplam"), QStringLiteral("0")},
                      {QStringLiteral("kdv"), QStringLiteral("18")},
                      {QStringLiteral("kdvdahil"), number(split.lira)},
                      {QStringLiteral("kdvharic"), number(split.kurus)}};
}

db::Fields productLabel(products::ListLabel kind, const products::Product &product, const QString &businessName)
{
    using products::ListLabel;
    // The two shelf kinds share one layout of values: the cost in `adet`, the business name in
    // `birim`, and `satis4` in `kdvdahil`. The other kinds carry `numara` in `birim`, and barcode
    // labels and mini posters have the points in `kdvdahil`.
    const bool shelf = kind == ListLabel::ShelfOnReceiptPrinter || kind == ListLabel::ShelfOnLabelPrinter;
    const bool keptNumber = !shelf;  // the business name's place holds the product's `numara`
    db::Fields label{
        {QStringLiteral("barkod"), product.barkod},
        {QStringLiteral("urun"), labelName(product.urun, kind == ListLabel::MiniPoster ? kPosterNameLength : kNameLength)},
        {QStringLiteral("adet"), shelf                          ? product.gelis.text()
                                 : kind == ListLabel::Barcode   ? points(product)
                                                                 : QStringLiteral("0")},
        {QStringLiteral("birim"), keptNumber ? product.numara : businessName},
        {QStringLiteral("satis"), product.satis.text()},
        {QStringLiteral("toplam"), product.satis2.text()},
        {QStringLiteral("kdv"), product.satis3.text()},
        {QStringLiteral("kdvdahil"),
         kind == ListLabel::Barcode || kind == ListLabel::MiniPoster ? points(product) : product.satis4.plainText()},
        {QStringLiteral("kdvharic"), product.satis4.plainText()},
        {QStringLiteral("birimfiyat"), product.birim.text()},
        {QStringLiteral("ulke"), kind == ListLabel::Barcode ? product.aciklama : product.ulke},
        {QStringLiteral("aciklama"), date(product.sontarih)}};
    // `bilgi1` and `beden` are missing from the rows of the other kinds altogether, rather than
    // present and empty.
    if (shelf)
        label.append({QStringLiteral("bilgi1"), product.aciklama.trimmed()});
    if (shelf || kind == ListLabel::Barcode)
        label.append({QStringLiteral("beden"), product.grub});
    return label;
}

db::Fields weighedProductLabel(const products::Product &product, const QString &weighedCode, const QString &weight,
                               const QDate &today)
{
    // The composed code takes the place of the product's own `barkod`. The weight and sale price
    // go through the same figures function as in weighedEditorLabel, so both weighed labels get
    // their figures one way. `today` is passed in, so the best-before date does not depend on the
    // clock here.
    db::Fields label{{QStringLiteral("barkod"), weighedCode}, {QStringLiteral("urun"), labelName(product.urun)}};
    label += printing::weighedLabelFigures(weight.trimmed(), product.satis.text());
    label += db::Fields{{QStringLiteral("birim"), printing::bestBefore(product.numara, today)},
                        {QStringLiteral("kdvdahil"), product.satis4.plainText()},
                        {QStringLiteral("kdvharic"), product.satis4.plainText()},
                        {QStringLiteral("birimfiyat"), product.birim.text()},
                        {QStringLiteral("ulke"), product.ulke},
                        {QStringLiteral("aciklama"), date(product.sontarih)}};
    return label;
}

db::Fields priceChangeLabel(products::PriceChangeLabel kind, const products::Product &product,
                            const QString &businessName)
{
    using products::PriceChangeLabel;
    // Unlike productLabel, the shelf kinds get "0" in `adet` instead of the cost, and have no
    // `kdvdahil` or `kdvharic` field at all.
    const bool shelf = kind == PriceChangeLabel::ShelfOnReceiptPrinter || kind == PriceChangeLabel::ShelfOnLabelPrinter;
    db::Fields label{
        {QStringLiteral("barkod"), product.barkod},
        {QStringLiteral("urun"), labelName(product.urun, kind == PriceChangeLabel::MiniPoster ? kPosterNameLength : kNameLength)},
        {QStringLiteral("adet"), kind == PriceChangeLabel::Barcode ? points(product) : QStringLiteral("0")},
        {QStringLiteral("birim"), shelf ? businessName : product.numara},
        {QStringLiteral("satis"), product.satis.text()},
        {QStringLiteral("toplam"), product.satis2.text()},
        {QStringLiteral("kdv"), product.satis3.text()},
        {QStringLiteral("birimfiyat"), product.birim.text()},
        {QStringLiteral("ulke"), product.ulke},
        {QStringLiteral("aciklama"), date(product.sontarih)}};
    if (!shelf) {
        label.append({QStringLiteral("kdvdahil"), points(product)});
        label.append({QStringLiteral("kdvharic"), product.satis4.plainText()});
    }
    return label;
}

db::Fields savedShelfLabel(const products::Product &product, const QString &businessName)
{
    // `kdvdahil` and `kdvharic` are not a split pair here as they are in listLabel: for a sale
    // price of 12,50 the first holds 12, while the second holds `satis4`. `adet` carries the unit
    // amount in plain form, and `birimfiyat` the same amount as shown text.
    return {{QStringLiteral("barkod"), product.barkod},
            {QStringLiteral("urun"), labelName(product.urun)},
            {QStringLiteral("adet"), product.birim.plainText()},
            {QStringLiteral("birim"), businessName},
            {QStringLiteral("satis"), product.satis.text()},
            {QStringLiteral("toplam"), product.satis2.text()},
            {QStringLiteral("kdv"), QStringLiteral("18")},
            {QStringLiteral("kdvdahil"), number(splitPrice(product.satis.text()).lira)},
            {QStringLiteral("kdvharic"), product.satis4.plainText()},
            {QStringLiteral("birimfiyat"), product.birim.text()},
            {QStringLiteral("ulke"), product.ulke},
            {QStringLiteral("aciklama"), date(product.sontarih)}};
}

db::Fields weighedEditorLabel(const products::EditorLabelValues &editor, const QString &weighedCode,
                              const QString &weight)
{
    db::Fields label{{QStringLiteral("barkod"), weighedCode}, {QStringLiteral("urun"), labelName(editor.urun)}};
    label += printing::weighedLabelFigures(weight, editor.satisf);
    // The values come from the editor's fields, not from a stored product. `satis4` alone is
    // parsed and written again in plain form, a text that is no price falling back to a default
    // Money; the others pass through as they are. `birim` and `aciklama` both show the editor's
    // date, where weighedProductLabel works out a best-before date for `birim`.
    return label + db::Fields{
            {QStringLiteral("birim"), date(editor.sontarih)},
            {QStringLiteral("kdvdahil"), editor.satis3},
            {QStringLiteral("kdvharic"), Money::parse(editor.satis4).value_or(Money()).plainText()},
            {QStringLiteral("birimfiyat"), editor.birim2},
            {QStringLiteral("ulke"), editor.ulke},
            {QStringLiteral("aciklama"), date(editor.sontarih)}};
}

QString shelfOnReceiptTemplate(const QString &country)
{
    // Only the exact home country name, spaces around it aside, takes the home template; an empty
    // country takes the foreign one.
    return country.trimmed() == kHomeCountry ? kShelfOnReceipt : kShelfOnReceiptForeign;
}

printing::LabelJob productJob(products::ListLabel kind, const QString &country)
{
    using products::ListLabel;
    // The country matters only to the shelf label on the receipt printer; the other kinds ignore
    // it.
    switch (kind) {
    case ListLabel::ShelfOnReceiptPrinter:
        return {shelfOnReceiptTemplate(country), report::kReceiptQueue, {}, {}, false, QStringLiteral("FİŞ RAF ETİKET")};
    case ListLabel::ShelfOnLabelPrinter:
        return {kShelfOnLabel, report::kLabelQueue, {}, {}, false, QStringLiteral("BARKOD RAF ETİKET")};
    case ListLabel::Barcode:
        return {kBarcode, report::kLabelQueue, {}, {}, false, QStringLiteral("BARKOD YAZDIR")};
    case ListLabel::WeighedBarcode:
        return {printing::kWeighedLabelTemplate, report::kLabelQueue, {}, {}, false, QStringLiteral("TARTILI ÜRÜN ETİKETİ")};
    case ListLabel::MiniPoster:
        // Through the print dialog, which offers the receipt printer first.
        return {kMiniPoster, report::kReceiptQueue, {}, {}, true, QStringLiteral("MİNİ AFİŞ")};
    }
    return {};
}

printing::LabelJob priceChangeJob(products::PriceChangeLabel kind, const QString &country)
{
    using products::PriceChangeLabel;
    // Each kind is mapped by name onto productJob, so both screens keep the same template and
    // queue, and a change there reaches the price-change labels too. Only the mini poster gets a
    // title of its own.
    switch (kind) {
    case PriceChangeLabel::ShelfOnReceiptPrinter:
        return productJob(products::ListLabel::ShelfOnReceiptPrinter, country);
    case PriceChangeLabel::ShelfOnLabelPrinter:
        return productJob(products::ListLabel::ShelfOnLabelPrinter, country);
    case PriceChangeLabel::Barcode:
        return productJob(products::ListLabel::Barcode, country);
    case PriceChangeLabel::MiniPoster: {
        printing::LabelJob job = productJob(products::ListLabel::MiniPoster, country);
        job.title = QStringLiteral("FİYAT DEĞİŞTİR MİNİ AFİŞ");
        return job;
    }
    }
    return {};
}

printing::LabelJob kindJob(Kind kind)
{
    // Differs from productJob in two ways: the receipt shelf label always takes the home template,
    // as no country is known here, and the mini poster does not go through the print dialog.
    // value() gives an empty title for a number outside the list, where at() would assert.
    return {templateOf(kind), printerOf(kind), {}, {}, false, kindTexts().value(int(kind))};
}

}  // namespace pricing::labels
