#pragma once

#include "reports/productsummary.h"
#include "reports/ui/reportwindow.h"

class PeriodSelector;
class QComboBox;
class QTabWidget;

namespace grid::ui {
class ListGrid;
}

// "Satış raporları" (ADET BAZINDA RAPOR): one row per product sold over a
// range of days with its quantity, amount and profit, narrowed by group;
// the totals, a printed report, a Word file and a spreadsheet.
class genelrapor : public reports::ui::ReportWindow {
    Q_OBJECT
public:
    explicit genelrapor(QWidget *parent = nullptr);

    // Shows the report in front; nothing, with a message, without permission.
    static genelrapor *open(QWidget *from = nullptr);

    // Coming back to the screen: today's products.
    void refresh() override;
    // The products of the days chosen.
    void load();
    // "TOPLAMLARI GÖSTER", "YAZDIR", "EXCEL'E KAYDET", "WORD 'A KAYDET".
    reports::productsummary::Totals showTotals();
    void print();
    void exportSheet();
    void exportWord();
    void chooseGroup(const QString &group);

    QTabWidget *const XTab1;
    PeriodSelector *const period;  // tarih7, tarih8
    QComboBox *const grubu;
    grid::ui::ListGrid *const TDBGrid4;
};
