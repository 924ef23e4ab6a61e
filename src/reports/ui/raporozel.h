#pragma once

#include "reports/salesanalysis.h"
#include "reports/ui/reportwindow.h"

#include <QList>

class CandyButton;
class PeriodSelector;

namespace grid::ui {
class ListGrid;
}

// "Analiz Raporları" (SATIŞ ANALİZ RAPORU): the products sold over a range
// of days, the stock of every product, and for each product sold the stock
// it had before the range; printed as a plain list.
class raporozel : public reports::ui::ReportWindow {
    Q_OBJECT
public:
    explicit raporozel(QWidget *parent = nullptr);

    // Shows the report in front on the days given (the sales report's);
    // nothing, with a message, without permission.
    static raporozel *openWith(QWidget *from, const QDate &first, const QDate &last);

    // The sold products of the days; the analysis is kept.
    void refresh() override;
    // "HESAPLA", "YAZDIR".
    void analyse();
    void print();

    PeriodSelector *const period;  // tarih1 "Başlangıç Tarihi", Tarih2 "Bitiş Tarihi"
    grid::ui::ListGrid *const TDBGrid1;
    grid::ui::ListGrid *const TDBGrid2;
    grid::ui::ListGrid *const satisekrani1;

private:
    QList<reports::analysis::Row> m_rows;
    bool m_analysed = false;
};
