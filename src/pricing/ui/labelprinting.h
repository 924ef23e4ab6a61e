#pragma once

#include "pricing/labels.h"
#include "products/ports.h"

#include <QList>
#include <QString>

class QWidget;

namespace pricing::ui {

// Puts a label job on the program's label queue: the rows, the business name
// in the footer, the delay of the screen's print timer. Returns the job's
// number (LabelQueue::finished carries it).
int queueLabels(printing::LabelJob job, const QList<db::Fields> &labels, int delayMs);
// The business name the labels and their footer carry.
QString businessName();

// The list screens' print: one label per row in the kind chosen; "Önce
// ürünleri okutun" when there is no row. The job's number, or 0.
struct ListRow {
    QString barcode;
    QString name;
    Money oldPrice;
    Money newPrice;
};
int printList(QWidget *parent, labels::ListScreen screen, int kindPosition, const QList<ListRow> &rows);

// The label buttons of the product screen (list, price-change frame,
// editor), installed by the program.
class ProductLabels : public products::LabelsPort {
public:
    bool printsLabels() const override { return true; }
    void printPriceChangeLabel(products::PriceChangeLabel kind, const QString &code) override;
    void printListLabel(products::ListLabel kind, const products::Product &product) override;
    void showScaleList() override;
    void printSavedShelfLabel(const QString &code) override;
    void printWeighedLabel(const products::EditorLabelValues &editor) override;
    void showQuickLabels(const QString &code) override;
};

}  // namespace pricing::ui
