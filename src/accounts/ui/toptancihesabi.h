#pragma once

#include "accounts/ui/accountlist.h"

class QLineEdit;

// "Toptancı listesi": every supplier with its cached balances, the search
// by name, the totals, deleting, and the way to a supplier's account card.
// Opening it carries the opening rows of new suppliers over into their
// balances. Closing deletes it, so every opening starts afresh.
class toptancihesabi : public AccountListScreen {
    Q_OBJECT
public:
    explicit toptancihesabi(QWidget *parent = nullptr);

    static toptancihesabi &open();
    static toptancihesabi &openModal();

    // The three total buttons: the sum of a column over every supplier,
    // summed again whenever the list is read again.
    void showTotals();
    // "RAPOR AL": the supplier report of every supplier or of those owed.
    void openReport();
    // What the supplier report shows when opened from elsewhere: the open
    // list's choice, every supplier while no list is open.
    static bool onlyOwedChosen();

    QLineEdit *const Text12;      // total of borcun
    QLineEdit *const Text1;       // total of aldiklarin
    QLineEdit *const Text2;       // total of ödemelerin

protected:
    enum Column { NoColumn, NameColumn, ContactColumn, PhoneColumn, BalanceColumn, BoughtColumn, PaidColumn };

    QString listSql() const override;
    void openCard(int no) override;
    core::Result deleteRecord(QSqlDatabase &database, int no) override;

private:
    QWidget *buildSearchRow();
    QWidget *buildTotals();
    QWidget *buildButtons();
    void sumInto(const QList<QLineEdit *> &boxes);

    QList<QLineEdit *> m_asked;  // the totals shown
};
