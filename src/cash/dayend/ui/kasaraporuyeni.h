#pragma once

#include "cash/dayend/cashierreport.h"

#include <QHash>
#include <QWidget>

class CandyButton;
class PeriodSelector;
class QComboBox;
class QLabel;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

namespace readstate {
class ReadState;
}

// "KASA RAPORU": one cashier's shift, or all cashiers' together: the till
// movements of the cash journal, the cash in and out, the sales by payment
// kind and what should be in the till. Nothing is computed before "RAPOR
// AL". Closing deletes it.
class kasaraporuyeni : public QWidget {
    Q_OBJECT
public:
    explicit kasaraporuyeni(QWidget *parent = nullptr);

    // "RAPOR AL": the journal rows, then the figures; none of them where
    // they could not be read, and the print key off until they are.
    void compute();
    readstate::ReadState *reads() const { return m_reads; }
    QString printedText() const;
    void print();

    const cash::dayend::CashierFigures &shown() const { return m_figures; }
    QLabel *result(const QString &name) const { return m_results.value(name); }

    PeriodSelector *period;
    QComboBox *satisiyapan;
    QLineEdit *kodu_txt;
    grid::ui::ListGrid *ListView1;
    QLineEdit *nakdim;
    QLineEdit *posum;
    QLineEdit *veresiyem;
    QLineEdit *iadetoplami;
    QLineEdit *kasamdaolan;
    CandyButton *Button_XP1;  // RAPOR AL
    CandyButton *Command1;    // RAPOR YAZDIR

protected:
    bool event(QEvent *event) override;

private:
    QString cashier() const;

    cash::dayend::CashierFigures m_figures;
    QList<cash::dayend::JournalRow> m_journal;
    QHash<QString, QLabel *> m_results;
    readstate::ReadState *m_reads = nullptr;
};
