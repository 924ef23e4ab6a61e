#pragma once

#include "cash/ledgers.h"
#include "core/ui/figurebox.h"

#include <QWidget>

#include <optional>

class CandyButton;
class PeriodSelector;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QVBoxLayout;

namespace grid::ui {
class ListGrid;
}

namespace spreadsheet {
struct WriteResult;
}

// The expense ledger "GİDER HESABI" and the income ledger "EK GELİR HESABI":
// the list with its period buttons, filters and total, the entry panel that
// adds, edits and deletes, printing and exports. Closing deletes the screen.
class LedgerScreen : public QWidget {
    Q_OBJECT
public:
    LedgerScreen(cash::ledgers::Ledger ledger, QWidget *parent = nullptr);

    // The whole ledger, newest first (on opening, after a save and a delete).
    void activation();
    // The days from tarih1 to Tarih2 / the period buttons: today, 7, 30 or 365 days back.
    void applyPeriod();
    void lastDays(int days);
    // "TOPLA": the total of the rows shown into borcu.
    void total();
    // Entry panel: new entry, edit of the current row, view of it, cancel.
    void newEntry();
    void editEntry();
    void viewEntry();
    void cancelEntry();
    void save();
    // "CARİ BUL": the name of the customer whose number is typed.
    void findPayingCustomer();
    void remove();
    void print();
    // Exports the rows shown under that file name; the message names the folder.
    // What an export wrote: the file opened, or the message; or why not.
    void tellExported(const spreadsheet::WriteResult &written, const QString &message, bool open);

    PeriodSelector *period;
    grid::ui::ListGrid *TDBGrid1;
    QLineEdit *borcu;
    QGroupBox *kisiekle;
    FigureBox *tutar;
    QLineEdit *notum;
    QComboBox *v1;
    QLineEdit *sonborcu;
    CandyButton *kaydet;
    QLineEdit *rehbersutun1;  // no of the chosen row
    // Expense only.
    QComboBox *grub = nullptr;
    QComboBox *grubu = nullptr;
    QLineEdit *musterisec = nullptr;
    QLineEdit *musno = nullptr;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QHBoxLayout *buildPeriodKeys();
    void buildList(const QString &caption);
    void buildEntryPanel();
    void addExpenseEntry(QGridLayout *entry);
    QVBoxLayout *buildCommands();
    QVBoxLayout *buildListColumn(QHBoxLayout *periods);
    bool expense() const { return m_ledger == cash::ledgers::Ledger::Expense; }
    void reloadGroups();
    void load(bool withPeriod);
    void showStored();
    void fillFromCurrentRow();
    // The entry of the grid's row as the list shows it.
    cash::ledgers::Listed listedAt(int row) const;
    QString addCaption() const;

    cash::ledgers::Ledger m_ledger;
    int m_noColumn = 0;
    cash::ledgers::Listed m_chosen;  // the row in rehbersutun1, as listed
    std::optional<Money> m_total;  // the last total, printed as "GENEL TOPLAM"
    QString m_totalShown;          // what TOPLAM shows once the list is read
    bool m_periodShown = false;    // the list shows the period of the pickers
};

class gider : public LedgerScreen {
    Q_OBJECT
public:
    explicit gider(QWidget *parent = nullptr) : LedgerScreen(cash::ledgers::Ledger::Expense, parent) {}
};

class gelir : public LedgerScreen {
    Q_OBJECT
public:
    explicit gelir(QWidget *parent = nullptr) : LedgerScreen(cash::ledgers::Ledger::Income, parent) {}
};
