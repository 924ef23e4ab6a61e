#pragma once

#include "accounts/supplierorders.h"

#include <QWidget>

class QComboBox;

namespace grid::ui {
class ListGrid;
}

// "SİPARİŞ ÜRÜN BUL": the product master listed by supplier and stock
// state, to put products on the order being entered, one or all listed at
// once. It reads products only. Loaded on first use, then hidden and shown.
class siparisurunbul : public QWidget {
    Q_OBJECT
public:
    explicit siparisurunbul(QWidget *parent = nullptr);

    static siparisurunbul &open();

    // The stock choice: the list read again.
    void loadProducts();
    // "SİPARİŞ LİSTESİNE EKLE" / a double click: the current row's code
    // typed into the order entry.
    void addCurrent();
    // "TÜMÜNÜ SİPARİŞ LİSTESİNE EKLE": every row listed, in the order shown.
    void addAll();
    // The listed rows as order lines, in the order shown.
    QList<accounts::orders::OrderLine> listedLines() const;

    grid::ui::ListGrid *const TDBGrid1;
    QComboBox *const grubu;     // supplier
    QComboBox *const stokturu;  // stock state
};
