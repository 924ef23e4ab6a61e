#pragma once

#include "products/stockreports.h"

#include <QWidget>

class CandyButton;
class QComboBox;
class QDateEdit;

namespace grid::ui {
class ListGrid;
}

namespace spreadsheet {
struct WriteResult;
}

// "KRİTİK STOK RAPORU": the products of one of four selections (all, below
// their critical level, negative, past their expiry date), narrowed by
// group and column filters, sorted, with cost and sale totals in the
// footers, printed and exported. Closing unloads it.
class kritikstokraporu : public QWidget {
    Q_OBJECT
public:
    explicit kritikstokraporu(QWidget *parent = nullptr);

    // Shows the screen in front with its current selection.
    static kritikstokraporu &open();
    // Shows it with that selection, reloading the list.
    static kritikstokraporu &openWith(products::stockreports::Selection selection);

    void select(products::stockreports::Selection selection);
    // "MALİYET HESAPLA": the totals of the rows listed, then the print preview.
    void calculateCosts();
    // Column cost and sale cells and the footers, without the preview.
    void fillCosts();

    grid::ui::ListGrid *TDBGrid1;
    QComboBox *stokturu;
    QComboBox *grubu;
    QComboBox *gruplama;
    QDateEdit *tarih1;
    QDateEdit *Tarih2;

private:
    // What an export wrote: the file opened, or the message; or why not.
    void tellExported(const spreadsheet::WriteResult &written, const QString &title, const QString &message, bool open);
    QList<CandyButton *> m_listCommands;
};
