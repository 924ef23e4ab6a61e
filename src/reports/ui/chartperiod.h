#pragma once

#include "reports/chartreports.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;

namespace reports::ui {

// The time range of the chart screens: the range choice under "Zaman" and
// the frame "TARİHLERİ GİRİN" with both dates and "  TAMAM", shown only
// while a range between two dates is entered.
class ChartPeriod : public QWidget {
    Q_OBJECT
public:
    explicit ChartPeriod(QWidget *parent = nullptr);

    // Sets the dates the range stands for (today's ranges) and shows the
    // frame for "İki Tarih Arası" or hides it for the others; "Tüm
    // zamanlar" leaves the dates as they are.
    void choose(int range);
    int range() const;
    void setDates(const QDate &first, const QDate &last);
    QDate firstDate() const;
    QDate lastDate() const;

    // The days the range covers; none for "Tüm zamanlar".
    charts::Days days() const;
    QString subtitle() const;

    QComboBox *const grafikzamanaralik;
    QGroupBox *const grafiktakvimframsei;
    QDateEdit *const grafiktakvim1;
    QDateEdit *const grafiktakvim2;
    QPushButton *const grafiktarihonayla;

signals:
    // The user picked a range.
    void picked(int range);
    // "  TAMAM" hid the frame.
    void confirmed();
};

}  // namespace reports::ui
