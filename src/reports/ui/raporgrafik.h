#pragma once

#include "reports/chartreports.h"
#include "reports/ui/reportwindow.h"

#include <QList>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class raporgrafikgenel;
class ucChartBar;

namespace grid::ui {
class ListGrid;
}

namespace reports::ui {
class ChartPeriod;
}

namespace readstate {
class ReadState;
}

// The chart reports: ranked lists of products, customers, groups and
// payment kinds as a list and a bar chart, monthly and daily totals in
// their boxes and as bars, and the detail tables in the viewer with their
// chart.
class raporgrafik : public reports::ui::ReportWindow {
    Q_OBJECT
public:
    // What the other screens open it on.
    enum class Preset {
        CashSummary,  // "KASA ÖZET": today's payment kinds
        Yearly,       // "YILLIK ANALİZ": the monthly sales
        Monthly,      // "AYLIK ANALİZ": the daily sales
        AsLeft,       // the sale-line report: as it was left
    };

    explicit raporgrafik(QWidget *parent = nullptr);

    // Shows the screen in front on the preset; nothing, with a message,
    // without the permission of the place it is opened from.
    static raporgrafik *open(Preset preset, QWidget *from = nullptr);
    // The receipt report's chart: the monthly sales, its days kept.
    static raporgrafik *openMonthlyBetween(const QDate &first, const QDate &last, QWidget *from = nullptr);

    // "  GÖSTER": runs the chosen report and draws it.
    void refresh() override;
    // A report type picked: it runs at once.
    void chooseReport(reports::charts::ReportType type);
    // The viewer of the detail reports, once one ran.
    raporgrafikgenel *viewer() const;

    QComboBox *const grafikraporturu;
    reports::ui::ChartPeriod *const period;
    QComboBox *const grub;
    QComboBox *const grafiksurunsatisi;
    QComboBox *const grafikturu;
    grid::ui::ListGrid *grafikdata = nullptr;
    QLabel *const toplami;
    ucChartBar *const ucChartBar1;
    QGroupBox *const ayframesi;
    QComboBox *const buyil;
    QList<QLineEdit *> aylar;  // January … December
    QGroupBox *const gunframesi;
    QComboBox *const buyil2;
    QComboBox *const ay;
    QLineEdit *const buay;
    QList<QLineEdit *> gunler;  // days 1 … 31

private:
    QWidget *buildChoices();
    void buildMonths();
    void buildDays();
    void applyPreset(Preset preset);
    void emptyLastDays();
    grid::ui::ListGrid *newList(const grid::Columns &columns);
    void showFrames(bool months, bool days);
    void showRanked(reports::charts::ReportType type);
    void showSeries(reports::charts::ReportType type);
    void showDetail(reports::charts::ReportType type);
    void drawDetailChart(reports::charts::ReportType type, grid::ui::ListGrid *table, const QString &subtitle);
    void drawBars(reports::charts::ReportType type, const QStringList &labels, const QList<double> &values);

    QVBoxLayout *m_listLayout = nullptr;
    QPointer<raporgrafikgenel> m_viewer;
    // The figures in the boxes, the total and the bars: none where they
    // could not be read, and why over the chart.
    readstate::ReadState *m_reads = nullptr;
};
