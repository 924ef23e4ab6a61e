#pragma once

#include "core/weighing.h"

#include <QDate>
#include <QString>

#include <memory>
#include <optional>


// What the product screens call of the order subsystem, the device links and
// the label printing. Each comes with a do-nothing default until its own
// subsystem installs the real one.
namespace products {

struct Product;

class OrdersPort {
public:
    virtual ~OrdersPort() = default;
    // Drops the sales screen's store of quick-key pictures, so that it reads
    // the picture folder again on its next use.
    virtual void reloadQuickKeyPictures() {}
};

// The scale files the product list writes on request.
enum class ScaleFile { Rls1000, CasLp16 };

class DevicesPort {
public:
    virtual ~DevicesPort() = default;
    // Whether the scale files are written at all.
    virtual bool writesScaleFiles() const { return false; }
    // Rewrites the product files of the label scales from the product master.
    virtual void writeScaleFiles() {}
    // One scale maker's file, with its program where it has one.
    virtual void writeScaleFile(ScaleFile file) {}
    // The live scale weight the sales screen shows, or why it shows none;
    // nothing while no scale is read.
    virtual std::optional<weighing::ScaleWeight> liveWeight() { return std::nullopt; }
};

// The four label buttons of the price-change frame.
enum class PriceChangeLabel { ShelfOnReceiptPrinter, ShelfOnLabelPrinter, Barcode, MiniPoster };
// The label buttons of the product list.
enum class ListLabel { Barcode, ShelfOnLabelPrinter, ShelfOnReceiptPrinter, MiniPoster, WeighedBarcode };
// What the product editor's weighed label prints of the editor's boxes.
struct EditorLabelValues {
    QString barkod;
    QString urun;
    QString satisf;  // sale price
    QString satis3;
    QString satis4;
    QString birim2;  // unit amount
    QString ulke;
    QDate sontarih;
};

class LabelsPort {
public:
    virtual ~LabelsPort() = default;
    // Whether the label printing is there at all.
    virtual bool printsLabels() const { return false; }
    // Prints the label of the product with that code, at its stored prices.
    virtual void printPriceChangeLabel(PriceChangeLabel kind, const QString &code) {}
    // Prints a label of the product chosen in the list.
    virtual void printListLabel(ListLabel kind, const Product &product) {}
    // Shows the printed list of the scale products ("terazi1.fr3").
    virtual void showScaleList() {}
    // "KAYDET VE FİŞ RAF ETİKETİ": the shelf label of the product just saved.
    virtual void printSavedShelfLabel(const QString &code) {}
    // "TERAZİ BARKOD YAZDIR": the editor's product weighed on the scale.
    virtual void printWeighedLabel(const EditorLabelValues &editor) {}
    // "KAYDET VE ETİKET BAS": the product just saved, into the scan-driven
    // label screen.
    virtual void showQuickLabels(const QString &code) {}
};

class CataloguePort {
public:
    virtual ~CataloguePort() = default;
    // Many products were written at once (an import): what keeps a copy of
    // the product table reads it anew.
    virtual void productsWritten() {}
};

OrdersPort &orders();
void installOrders(std::unique_ptr<OrdersPort> port);

DevicesPort &devices();
void installDevices(std::unique_ptr<DevicesPort> port);

LabelsPort &labels();
void installLabels(std::unique_ptr<LabelsPort> port);

CataloguePort &cataloguePort();
void installCatalogue(std::unique_ptr<CataloguePort> port);

}  // namespace products
