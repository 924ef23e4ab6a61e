#pragma once

#include "core/ui/figurebox.h"
#include "products/producteditor.h"

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace products::ui {

// The product editor's cost and price boxes, its VAT and unit price, with
// the figures worked out from the ones typed: the cost without VAT and
// back, the margin and its loss mark, the other prices following the sale
// price and the unit price from the weight. Its widgets belong to the
// editor.
class PriceBoxes : public QObject {
    Q_OBJECT
public:
    // Makes the boxes inside `editor`.
    explicit PriceBoxes(QWidget *editor);

    // The figures of a form, and putting them into the boxes without
    // running the aids.
    void fill(products::editor::Form &form) const;
    void show(const products::editor::Form &form);

    // A group was chosen: its VAT, and the cursor in the cost box.
    void takeVat(const QString &vat);
    void recomputeCostWithoutVat();
    // The keypad typed into the VAT-free cost.
    void costWithoutVatTyped() { m_costWithoutVatTyped = true; }
    void showMargin(bool afterCostChange);
    // The weight in grams or millilitres typed: the unit price follows.
    void showUnitPrice(const QString &weight);

    FigureBox *const gelis;
    FigureBox *const gelis2;  // cost without VAT
    FigureBox *const satisf;
    FigureBox *const satis2;
    FigureBox *const satis3;
    FigureBox *const satis4;
    FigureBox *const kar;
    QLineEdit *const kar2;  // the margin or "ZARAR"
    FigureBox *const kdv;
    FigureBox *const birim2;  // unit price

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void costChanged();
    void priceChanged();
    void marginTyped();
    void leaveCostWithoutVat();

    bool m_showing = false;  // show() is filling the boxes
    bool m_costWithoutVatTyped = false;
};

}  // namespace products::ui
