#pragma once

#include "accounts/ui/accountlist.h"
#include "devices/smsgateway.h"

class QLabel;
class QLineEdit;

// "Müşteri listesi": the customers with their balances, searches by name
// and telephone, the way to a customer's account card, deleting customers
// without a balance, the total receivables, the printed lists and the SMS
// of all customers. Opening it turns opening rows of the older layout into
// "Devir" rows and lists the customers with a credit limit.
class musterihesbi : public AccountListScreen {
    Q_OBJECT
public:
    explicit musterihesbi(QWidget *parent = nullptr);

    static musterihesbi &open();

    // "TELEFONDAN ARA": the first customer whose telephone begins with the
    // box's text.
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

    QLabel *const topl;           // total receivables
    QLineEdit *const Text1;       // telephone search

protected:
    enum Column { NoColumn, NameColumn, SurnameColumn, PhoneColumn, BalanceColumn, LimitColumn, PointsColumn };

    QString listSql() const override;
    bool loaded(QString *error) override;
    void openCard(int no) override;
    core::Result deleteRecord(QSqlDatabase &database, int no) override;

private:
    QWidget *buildSearchRow();
    QWidget *buildFooter();
    QWidget *buildButtons();
    void showBalanceReply(devices::sms::Gateway::Outcome outcome, const QString &page);

    bool m_allCustomers = false;
    devices::sms::Gateway *m_gateway;
};
