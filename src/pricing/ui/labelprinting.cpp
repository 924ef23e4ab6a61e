/*
 * Turns the print requests of the list screens and the product screen into label jobs. The usual
 * path gets a product or rows, has labels:: build the job and the label fields, and ends in
 * queueLabels(), which completes the job and adds it to the program's queue. Two requests go
 * elsewhere: the scale list opens as a report preview, and quick labels are handed to hizlietiket.
 * When a product, weight or code is missing, nothing is queued.
 */
#include "pricing/ui/labelprinting.h"

#include "core/db/connection.h"
#include "core/result.h"
#include "core/ui/figurequestion.h"
#include "core/ui/msgbox.h"
#include "core/weighing.h"
#include "platform/report/report.h"
#include "platform/report/ui/previewwindow.h"
#include "pricing/ui/hizlietiket.h"
#include "products/owncodes.h"
#include "products/productrecord.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace pricing::ui {

namespace {

constexpr int kLabelDelayMs = 2000;
const QString kAttention = QStringLiteral("Dikkat");

// ProductLabels is no widget and has no window of its own, so its messages and questions take the
// active one as parent. Qt returns null when no window of the program is active.
QWidget *activeWindow()
{
    return QApplication::activeWindow();
}

void attention(const QString &text)
{
    msgbox::show(activeWindow(), QMessageBox::Information, kAttention, text);
}

// Reads the product afresh by its code, so the label carries what is stored at that moment. Empty
// when no product is found.
std::optional<products::Product> storedProduct(const QString &code)
{
    connection::EnsureOpen();
    return products::findByBarcode(connection::Db(), code);
}

}  // namespace

QString businessName()
{
    return printing::receiptFooter();
}

int queueLabels(printing::LabelJob job, const QList<db::Fields> &labels, int delayMs)
{
    job.labels = labels;
    // A footer the caller has already set is kept; printListLabel() relies on this for its extra
    // fields. Otherwise the business name makes the footer.
    if (job.footer.isEmpty())
        job.footer = labels::footer(businessName());
    return printing::labelQueue().add(std::move(job), delayMs);
}

int printList(QWidget *parent, labels::ListScreen screen, int kindPosition, const QList<ListRow> &rows)
{
    if (rows.isEmpty()) {
        msgbox::show(parent, QMessageBox::NoIcon, QString(), labels::kNothingListed);
        return 0;
    }
    // A position without a kind returns 0 like an empty list, but without a message.
    const std::optional<labels::Kind> kind = labels::kindAt(kindPosition);
    if (!kind)
        return 0;
    const QString business = businessName();
    QList<db::Fields> rowsToPrint;
    for (const ListRow &row : rows)
        rowsToPrint.append(labels::listLabel(screen, row.barcode, row.name, row.oldPrice, row.newPrice, business));
    return queueLabels(labels::kindJob(*kind), rowsToPrint, kLabelDelayMs);
}

void ProductLabels::printPriceChangeLabel(products::PriceChangeLabel kind, const QString &code)
{
    const std::optional<products::Product> product = storedProduct(code);
    if (!product) {
        attention(labels::kChooseProduct);
        return;
    }
    // The product's `ulke` takes part in choosing the job, which is why the product has to be
    // found first.
    queueLabels(labels::priceChangeJob(kind, product->ulke), {labels::priceChangeLabel(kind, *product, businessName())},
                kLabelDelayMs);
}

// Prints the product as handed in, without reading it again, unlike the methods that take a code.
void ProductLabels::printListLabel(products::ListLabel kind, const products::Product &product)
{
    printing::LabelJob job = labels::productJob(kind, product.ulke);
    if (kind == products::ListLabel::WeighedBarcode) {
        // The length is counted without outer spaces: " 0123 " passes as four, "123" stops here
        // before any weight is asked for.
        if (product.barkod.trimmed().size() != 4) {
            attention(labels::kFourDigitsNeeded);
            return;
        }
        const std::optional<Quantity> weight =
            FigureQuestion::askQuantity(activeWindow(), QStringLiteral("Terazili Barkod basımı"),
                                        QStringLiteral("Lütfen ağırlık birimi giriniz"), labels::kTypeDigits);
        // No weight means the question was left without an answer, so it ends without a message.
        if (!weight)
            return;
        QString message;
        // The label's code is made of the product's code and the weight. When none can be made,
        // `message` is what the user is shown.
        const std::optional<QString> code =
            products::weighedLabelCode(product.barkod, weighing::ScaleWeight::of(*weight), &message);
        if (!code) {
            attention(message);
            return;
        }
        queueLabels(std::move(job),
                    {labels::weighedProductLabel(product, *code, weighing::kilogramText(*weight), QDate::currentDate())},
                    kLabelDelayMs);
        return;
    }
    // The footer is built here because this kind adds two fields to the usual ones. Being filled,
    // it passes through queueLabels() unchanged.
    if (kind == products::ListLabel::ShelfOnReceiptPrinter)
        job.footer = labels::footer(businessName())
                     + db::Fields{{QStringLiteral("fisalti10"), product.ulke},
                                  {QStringLiteral("fisalti8"), product.birim.text()}};
    queueLabels(std::move(job), {labels::productLabel(kind, product, businessName())}, kLabelDelayMs);
}

// The scale products, previewed from the template of the program folder.
void ProductLabels::showScaleList()
{
    connection::EnsureOpen();
    QSqlQuery query(connection::Db());
    report::Report list;
    const QString lead = QStringLiteral("Terazi listesi gösterilemedi: ");
    QString error;
    std::optional<report::DataTable> rows;
    if (!query.prepare(QStringLiteral("SELECT barkod, urun, a, satis FROM urunler WHERE a IN (?, ?) ORDER BY barkod"))) {
        error = query.lastError().text();
    } else {
        // Bound in the order of the two question marks: products sold by the kilogram and pieces
        // that come from the scale.
        query.addBindValue(products::kUnitKilogram);
        query.addBindValue(products::kUnitPieceFromScale);
        rows = report::readQuery(query, &error);
    }
    // The database's words go to the log; the template's are the user's.
    core::Result failed = core::Result::failed(error, lead + QStringLiteral("ürünler okunamadı."));
    // `failed` already describes a failed read. If the rows were read but the template did not
    // load or prepare, it is replaced by the template's error, so one message box at the end
    // serves both cases. The data set must be in place before prepare() runs.
    if (rows) {
        list.setDataSet(QStringLiteral("urunler"), *rows);
        if (list.loadFromFile(labels::kScaleList) && list.prepare()) {
            report::ui::PreviewWindow::showPages(QStringLiteral("terazilistesi"), QStringLiteral("TERAZİ LİSTESİ"),
                                                 list.prepared());
            return;
        }
        failed = core::Result::failedAs(lead + list.errorString());
    }
    msgbox::show(activeWindow(), QMessageBox::Warning, QStringLiteral("TERAZİ LİSTESİ"), failed.message());
}

void ProductLabels::printSavedShelfLabel(const QString &code)
{
    const std::optional<products::Product> product = storedProduct(code);
    if (!product) {
        attention(labels::kChooseProduct);
        return;
    }
    queueLabels(labels::productJob(products::ListLabel::ShelfOnReceiptPrinter, product->ulke),
                {labels::savedShelfLabel(*product, businessName())}, kLabelDelayMs);
}

void ProductLabels::printWeighedLabel(const products::EditorLabelValues &editor)
{
    // A missing reading becomes an unreadable weight instead of a separate case, so the check of
    // the code below covers it as well. The label is made from the editor's values and not from
    // the stored product.
    const weighing::ScaleWeight weight = products::devices().liveWeight().value_or(weighing::ScaleWeight::unreadable());
    QString message;
    const std::optional<QString> code = products::weighedLabelCode(editor.barkod, weight, &message);
    if (!code) {
        attention(message);
        return;
    }
    queueLabels(labels::productJob(products::ListLabel::WeighedBarcode, editor.ulke),
                {labels::weighedEditorLabel(editor, *code, weighing::kilogramText(weight.kilograms))}, kLabelDelayMs);
}

void ProductLabels::showQuickLabels(const QString &code)
{
    // The code is only noted here and is added when the timer fires, 9 ms on, by which time open()
    // has been called.
    hizlietiket::handOver(code, hizlietiket::kFromProductScreenMs);
    hizlietiket::open();
}

}  // namespace pricing::ui
