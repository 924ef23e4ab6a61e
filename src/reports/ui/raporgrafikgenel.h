#pragma once

#include "core/grid/gridcolumn.h"

#include <QList>
#include <QWidget>

class FusionChart;
class QVBoxLayout;

namespace grid::ui {
class ListGrid;
}

// "RAPOR" (Grafik Raporları): the chart reports' detail tables in a five
// column list with their chart; prints the table without its price column
// and the chart through the chart host. It reads nothing itself: the chart
// report screen fills it.
class raporgrafikgenel : public QWidget {
    Q_OBJECT
public:
    explicit raporgrafikgenel(QWidget *parent = nullptr);

    // A new empty table of these columns in place of the one shown; the
    // print keys wait for its rows.
    grid::ui::ListGrid *newTable(const grid::Columns &columns, const QString &title);
    void showInFront();

    // "  TABLO  YAZDIR": the preview of the rows shown; "Ekranda kayıt yok"
    // when there are none.
    void printTable();

    grid::ui::ListGrid *grafikdata = nullptr;
    FusionChart *const FusionChart1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void spreadColumns();

    QVBoxLayout *m_tableLayout;
    QList<QWidget *> m_prints;
};
