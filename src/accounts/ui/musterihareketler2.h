#pragma once

#include "accounts/ui/correctionframe.h"
#include "books/statement.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class ElidedLabel;
class QLabel;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

// "MÜŞTERİ İŞLEM HAREKETLERİ": one customer's ledger rows over a period with
// the balance carried over from before it and the running balance; a
// manager corrects the amount of an opening, payment or cash-given row or
// deletes it; the inflation difference of the customer's purchases; the
// statement printed, previewed, saved as PDF or its template designed. The
// account card opens it modally; closing deletes it.
class musterihareketler2 : public QWidget {
    Q_OBJECT
public:
    musterihareketler2(int customerNo, const QString &customerName, QWidget *parent = nullptr);

    // Closes a statement that is open and opens one for the customer.
    static musterihareketler2 &openFor(int customerNo, const QString &customerName, const QString &balance);
    // The account card's balance, shown on an open statement of the customer.
    static void showBalanceOf(int customerNo, const QString &balance);

    // Reads the period's rows again.
    void build();
    // A choice of the period list: its dates, then the statement.
    void applyPreset(int index);
    // A click on a row: the edit frame for a row whose amount can be corrected.
    void editRow(int modelRow);
    // "KAYDET" and "SİL" of the edit frame.
    void saveAmount();
    void deleteRow();
    // "ENFLASYON FARKI".
    void showInflation();
    // The print frame's "YAZICI SEÇ", "ÖN İZLEME", "ÖN İZLEME + PDF",
    // "TASARIMI DEĞİŞTİR".
    void printWithChoice();
    void savePdf();
    void designTemplate();

    const books::statement::Statement &statement() const { return m_statement; }

    ElidedLabel *const ad;
    ElidedLabel *const borc;
    ElidedLabel *const devreden;  // carried over
    ElidedLabel *const ver;       // debits of the period
    ElidedLabel *const al;        // credits of the period
    QComboBox *const grafikzamanaralik;
    QDateEdit *const ilktarih1;
    QDateEdit *const ilktarih2;
    grid::ui::ListGrid *const satisekrani1;
    CorrectionFrame *const duzenle;  // the edit frame
    QLabel *const islembilgi;
    QLineEdit *const tutar;

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QGroupBox *buildPeriodFrame();
    QGroupBox *buildPrintFrame();
    QWidget *buildButtons();
    books::statement::Period period() const;
    void finishCorrection(const core::Result &outcome);

    int m_no;
    QString m_name;
    books::statement::Statement m_statement;
    QGroupBox *m_periodFrame;
    QGroupBox *m_printFrame;
};
