#pragma once

#include "cash/dayend/totals.h"
#include "cash/dayend/ui/reportscreen.h"

#include <QHash>

class CandyButton;
class QLabel;
class QLineEdit;

namespace readstate {
class ReadState;
}

// "RAPORLAR TOPLAMI": a condensed day-end report whose cash and card sales
// come from the money books; printed, put on a sheet and mailed to one
// manager.
class zparogu : public cash::dayend::ui::DayEndScreen {
    Q_OBJECT
public:
    explicit zparogu(QWidget *parent = nullptr);

    // "RAPOR AL": totals that could not be read show no figure and go
    // nowhere (print, sheet and mail off), with the reason over them.
    void compute();
    readstate::ReadState *reads() const { return m_reads; }
    // The arrows: both dates a day forward or back, then compute.
    void shiftDays(int days);
    QString reportText() const;
    void print();
    // "EXCEL KAYDET": the sheet written to the Desktop and opened.
    void exportSheet();
    // "MAİL GÖNDER".
    void sendMail();

    const cash::dayend::Totals &shown() const { return m_totals; }
    QLineEdit *figure(const QString &name) const { return m_figures.value(name); }

    CandyButton *Command3;  // RAPOR AL
    CandyButton *Command1;  // RAPOR YAZDIR
    CandyButton *Command2;  // EXCEL KAYDET
    CandyButton *Command4;  // MAİL GÖNDER
    QLabel *veresiyeLabel;

protected:
    bool event(QEvent *event) override;

private:
    cash::dayend::Totals m_totals;
    readstate::ReadState *m_reads = nullptr;
    QHash<QString, QLineEdit *> m_figures;
};
