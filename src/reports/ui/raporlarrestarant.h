#pragma once

#include "reports/receiptreport.h"
#include "reports/ui/reportwindow.h"

class PeriodSelector;
class QComboBox;
class QLabel;

namespace grid::ui {
class ListGrid;
}

// "GENEL RAPORLAR" (SATIŞ RAPORLARI): the receipts of a period of date and
// time with their payment split and the lines of the receipt under the
// cursor; their totals, the till summary printed from the last totals and
// the export of the list.
class raporlarrestarant : public reports::ui::ReportWindow {
    Q_OBJECT
public:
    explicit raporlarrestarant(QWidget *parent = nullptr);

    // Shows the report in front; nothing, with a message, without permission.
    static raporlarrestarant *open(QWidget *from = nullptr);

    // The receipts read again, then their totals.
    void refresh() override;
    // "ALT TOPLAM", "FİŞ YAZICI YAZDIR", "EXCEL AKTAR".
    void showTotals();
    void printSummary();
    void exportList();
    // The lines of the receipt in that row of the receipts' model.
    void showLines(int receiptRow);

    const reports::receipts::Totals &lastTotals() const { return m_totals; }

    PeriodSelector *const period;
    reports::ui::QuickPeriods *const periods;
    grid::ui::ListGrid *const TDBGrid1;
    grid::ui::ListGrid *const TDBGrid2;
    QComboBox *satisiyapan = nullptr;
    QLabel *const sonuc;

private:
    QWidget *buildCommands();

    reports::receipts::Totals m_totals;
    QString m_linesOf;
};
