#pragma once

#include "cash/dayend/reportmail.h"
#include "cash/dayend/totals.h"
#include "core/ui/userchange.h"

#include <QHash>
#include <QWidget>

class CandyButton;
class PeriodSelector;
class QLabel;
class QLineEdit;

// "RAPORLAR TOPLAMI": a condensed day-end report whose cash and card sales
// come from the money books; printed, put on a sheet and mailed to one
// manager. Closing deletes it.
class zparogu : public QWidget, public userchange::WorkUnderWay {
    Q_OBJECT
public:
    explicit zparogu(QWidget *parent = nullptr);

    // "RAPOR AL".
    void compute();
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
    cash::dayend::MailBatch *mailBatch() const { return m_mail; }
    // The mail under way.
    QString workUnderWay() const override;

    PeriodSelector *period;
    CandyButton *Command3;  // RAPOR AL
    CandyButton *Command1;  // RAPOR YAZDIR
    CandyButton *Command2;  // EXCEL KAYDET
    CandyButton *Command4;  // MAİL GÖNDER
    QLabel *veresiyeLabel;

signals:
    void mailFinished(const QString &message);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    cash::dayend::Totals m_totals;
    QHash<QString, QLineEdit *> m_figures;
    cash::dayend::MailBatch *m_mail;
};
