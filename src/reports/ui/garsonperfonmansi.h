#pragma once

#include "reports/ui/reportwindow.h"

#include <QList>

class FusionChart;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

namespace readstate {
class ReadState;
}

namespace reports::ui {
class ChartPeriod;
}

// "Personel Perfonmansı": the users ranked by their sales over a time
// range, or one user's sales and profit month by month over a year, with
// the chart of either.
class garsonperfonmansi : public reports::ui::ReportWindow {
    Q_OBJECT
public:
    explicit garsonperfonmansi(QWidget *parent = nullptr);

    // The main menu's "PERSONEL PERFONMANSI": today's sellers, in front;
    // nothing, with a message, without the permission.
    static garsonperfonmansi *open(QWidget *from = nullptr);

    // "  GÖSTER": runs the chosen kind and draws its chart.
    void refresh() override;
    void chooseKind(int kind);

    QComboBox *const grafikraporturu;
    reports::ui::ChartPeriod *const period;
    QComboBox *const satisiyapan;
    QLabel *const yilyazi;
    QComboBox *const buyil;
    grid::ui::ListGrid *const grafikdata;
    QLabel *const verivarmi;
    QGroupBox *const ayframesi;
    // Sales of January … December in 0 … 11; the profit of month m
    // (1 … 12) in 24 − m.
    QList<QLineEdit *> aylar;
    FusionChart *const FusionChart1;

private:
    QWidget *buildChoices();
    void buildMonths();
    void showSellers();
    void showMonths();
    // The sellers' list and the months: none where they could not be read,
    // no chart drawn of them, and why over the chart.
    readstate::ReadState *m_reads = nullptr;
    QWidget *m_print = nullptr;
};
