#pragma once

#include "cash/dayend/dayend.h"
#include "cash/dayend/ui/reportscreen.h"

#include <QHash>

class CandyButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace grid::ui {
class ListGrid;
}

namespace readstate {
class ReadState;
}

// "GENEL  SATIŞ RAPORU": the day-end (Z) report for a period, of all
// cashiers or one. Opening it first repairs the payment split of
// yesterday's and today's receipts.
class kasaraporuyeni2 : public cash::dayend::ui::DayEndScreen {
    Q_OBJECT
public:
    explicit kasaraporuyeni2(QWidget *parent = nullptr);

    // Every way in: shows the screen to a signed-in user, else says so.
    static void openChecked(QWidget *from);

    // "RAPOR AL". A report that could not be read shows no figure: its boxes
    // "…", its print, mail and SMS keys off, and over them why, with
    // "TEKRAR OKU".
    void compute();
    readstate::ReadState *reads() const { return m_reads; }
    // "RAPOR YAZDIR": the text of the figures shown.
    QString printedText() const;
    void print();
    // "MAİL GÖNDER", "SMS GÖNDER".
    void sendMail();
    QString composeSms();

    const cash::dayend::Report &shown() const { return m_report; }
    QLineEdit *figure(const QString &name) const { return m_figures.value(name); }
    // Pause between two mails; the screen keeps answering meanwhile.
    void setMailPause(int ms) { m_mailPause = ms; }

    QComboBox *satisiyapan;
    QCheckBox *urunlerdahil;
    grid::ui::ListGrid *grafikdata;
    grid::ui::ListGrid *grafikdata2;
    grid::ui::ListGrid *satisekrani1;
    QFrame *bekle;
    QLabel *say;
    CandyButton *Command3;  // RAPOR AL
    CandyButton *Command1;  // RAPOR YAZDIR
    CandyButton *Command6;  // MAİL GÖNDER
    CandyButton *Command2;  // SMS GÖNDER

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QGroupBox *buildControls();
    QGroupBox *buildFigures();
    QVBoxLayout *buildLists();
    void buildMailWait();

    void display(const cash::dayend::Report &report);
    void showUnread(const QString &driverText);
    void refreshGrids();
    // Products: a half, a sixth and a quarter of the grid; expenses: a half and a sixth.
    void sizeColumns();
    void finishMail(bool ok, const QString &failure);
    QString cashier() const;

    cash::dayend::Report m_report;
    readstate::ReadState *m_reads = nullptr;
    QHash<QString, QLineEdit *> m_figures;
    QStringList m_cardNames;
    int m_mailPause = 1000;
    bool m_opening = true;
};
