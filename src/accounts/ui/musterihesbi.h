#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace devices::sms {
class Gateway;
}

namespace grid::ui {
class ListGrid;
}

// "Müşteri listesi": the customers with their balances, searches by name
// and telephone, the way to a customer's account card, deleting customers
// without a balance, the total receivables, the printed lists and the SMS
// of all customers. Opening it turns opening rows of the older layout into
// "Devir" rows and lists the customers with a credit limit.
class musterihesbi : public QWidget {
    Q_OBJECT
public:
    explicit musterihesbi(QWidget *parent = nullptr);

    static musterihesbi &open();

    // Reads the customers again, keeping the current one.
    void reload();
    // The current customer's number; 0 without one.
    int currentCustomer() const;

    // "HESABA BAK".
    void openAccount();
    // "&SİL".
    void deleteCustomer();
    // "MÜŞTERİ ARA", "TELEFONDAN ARA": the first customer whose name or
    // telephone begins with the box's text.
    void searchByName();
    void searchByTelephone();
    // "RAPOR AL": the customer debt list, of every customer when "Tüm
    // müşteri hesapları" is chosen, else of those in debt.
    void showDebtList();
    // "YAZDIR": the customer list template, previewed with the printer choice.
    void printList();
    // Whether the customer list is open with "Tüm müşteri hesapları"
    // chosen; it opens with the debtors' option.
    static bool allAccountsChosen();
    // "KALAN SMS", "SMS AL", "TOPLU SMS GÖNDER".
    void askSmsBalance();
    void openSmsSite();
    void sendSmsToAll();

    grid::ui::ListGrid *const DataGrid1;
    QLabel *const topl;           // total receivables
    QLabel *const lblNo;          // customers listed
    QLineEdit *const txtName;     // name search
    QLineEdit *const Text1;       // telephone search
    QComboBox *const cmbSelect;
    QRadioButton *const Option1;  // "Tüm müşteri hesapları"
    QRadioButton *const Option2;  // "Borcu olanların hesapları"

protected:
    bool event(QEvent *event) override;

private:
    QWidget *buildSearchRow();
    QWidget *buildButtons();
    void load(bool tellFailure);
    void search(QLineEdit *box, int column);
    void showBalanceReply(bool reached, const QString &page);

    bool m_allCustomers = false;
    devices::sms::Gateway *m_gateway;
};
