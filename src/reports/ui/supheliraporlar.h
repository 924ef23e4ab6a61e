#pragma once

#include "reports/ui/reportwindow.h"

class PeriodSelector;
class QComboBox;
class QLabel;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

// "ŞÜPHELİ RAPORLAR" (ŞÜPHELİ İŞLEM RAPORU): the audit log of a period of
// date and time, newest first, narrowed by barcode, product name, group,
// reason, user and receipt number, with its totals and a spreadsheet.
class supheliraporlar : public reports::ui::ReportWindow {
    Q_OBJECT
public:
    explicit supheliraporlar(QWidget *parent = nullptr);

    // Shows the report in front; nothing, with a message, without permission.
    static supheliraporlar *open(QWidget *from = nullptr);

    // The rows of the period read again; the filters stay.
    void refresh() override;
    // "EXCEL ".
    void exportSheet();

    QLineEdit *const kodu_txt;
    QLineEdit *const marka_txt;
    QComboBox *const odemesi;
    QComboBox *const satisiyapan;
    QLineEdit *const fisno;
    QComboBox *const model_txt;
    PeriodSelector *const period;  // tarih1, saat1, Tarih2, saat2
    grid::ui::ListGrid *const ListView1;
    QLabel *const toplamstok;
    QLabel *const toplammaliyet;

private:
    QWidget *buildFilters();
    void fillChoices();
    void showTotals();
};
