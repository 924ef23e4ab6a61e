#pragma once

#include "core/result.h"
#include "core/grid/gridcolumn.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace grid::ui {
class ListGrid;
}

// What the customer and supplier lists share: the list of accounts with
// their balances, moving through the rows, finding a row by the start of a
// column, keeping the current row over a reload or a delete, the account
// card of the current row, and deleting an account whose balance is 0. A
// list reads its rows again each time it becomes active. Closing deletes it.
class AccountListScreen : public QWidget {
    Q_OBJECT
public:
    // Reads the accounts again, keeping the current one; the list says why
    // where they could not be read.
    void reload();
    // The number of the current account; 0 when the list is empty.
    int currentAccount() const;

    // "HESABA BAK": the current account's card.
    void openAccount();
    // "&SİL": after the question, when the balance shown is 0.
    void deleteAccount();
    // The search button beside the name box: the first account whose name
    // begins with the box's text.
    void searchByName();

    grid::ui::ListGrid *const DataGrid1;
    QLabel *const lblNo;          // accounts listed
    QLineEdit *const txtName;     // search by name
    QComboBox *const cmbSelect;   // search kind
    QRadioButton *const Option1;  // "Tüm müşteri hesapları"
    QRadioButton *const Option2;  // "Borcu olanların hesapları"

protected:
    struct Setup {
        QString objectName;
        QString title;
        QString widthsKey;      // where the list keeps its column widths
        // After the account's number: its name first. Amounts are shown
        // with `amountFormat`.
        grid::Columns columns;
        QString amountFormat;
        QString frameTitle;
        QString gridTitle;
        QStringList otherSearchKinds;  // after "ADINA GÖRE ARA"
        int balanceColumn = 0;
        // The list sorts its rows by this column; -1 keeps the query's order.
        int sortColumn = -1;
        QString hasBalance;       // the refusal to delete
        QString deleteQuestion;
        QString deleteQuestionTitle;
    };

    AccountListScreen(const Setup &setup, QWidget *parent);
    static grid::Columns withNumber(const Setup &setup);

    // Lays the screen out: the search row, the list, the rows under it and
    // the buttons. Derived screens call it once their own parts exist.
    void build(QWidget *searchRow, QWidget *footer, QWidget *buttons);

    // The list's query; its first column is the account's number.
    virtual QString listSql() const = 0;
    // After every reading of the list that was read (the totals a screen
    // shows); false, with the reader's text, where they could not be read.
    virtual bool loaded(QString *error)
    {
        Q_UNUSED(error);
        return true;
    }
    virtual void openCard(int no) = 0;
    virtual core::Result deleteRecord(QSqlDatabase &database, int no) = 0;

    // The first account whose column begins with the box's text (Turkish
    // letters folded) becomes current; "KAYIT BULUNAMADI!" and a reload
    // when there is none. The box is emptied.
    void searchFrom(QLineEdit *box, int column);
    // The search row's start: the search kind, the name box and its search
    // button "Command6"; the screen adds its own after them.
    QHBoxLayout *nameSearch(QWidget *row, const QString &caption, int nameStretch);
    // The four picture buttons: first, previous, next, last row.
    QWidget *moveButtons(QWidget *parent);
    QPushButton *button(const QString &name, const QString &caption, QWidget *parent);

    bool event(QEvent *event) override;

private:
    void step(int rows);
    void keepCurrent(int key);
    void goToPosition(int position);

    const Setup m_setup;
};
