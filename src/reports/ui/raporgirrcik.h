#pragma once

#include "reports/stockflow.h"
#include "reports/ui/reportwindow.h"

#include <QList>

class PeriodSelector;
class QLabel;

namespace grid::ui {
class ListGrid;
}

namespace readstate {
class ReadState;
}

// "STOK GİRİŞ ÇIKIŞ RAPORU": what was sold and what was bought of each
// product over a range of days, and, on "HESAPLA", the two side by side per
// barcode with what is left; printed and written to a spreadsheet.
class raporgirrcik : public reports::ui::ReportWindow {
    Q_OBJECT
public:
    explicit raporgirrcik(QWidget *parent = nullptr);

    // Shows the report in front; nothing, with a message, without permission.
    static raporgirrcik *open(QWidget *from = nullptr);

    // Both lists read again; the status is kept until "HESAPLA".
    void refresh() override;
    // "HESAPLA", "YAZDIR", "EXCELL AKTAR".
    void compute();
    void print();
    void exportSheet();

    PeriodSelector *const period;  // ilktarih1, ilktarih2
    QLabel *const sayine;
    grid::ui::ListGrid *const TDBGrid1;  // sold
    grid::ui::ListGrid *const TDBGrid2;  // bought
    grid::ui::ListGrid *const satisekrani1;

private:
    QList<reports::stockflow::StatusRow> m_status;
    bool m_computed = false;
    bool m_recompute = false;
    readstate::ReadState *m_reads = nullptr;
};
