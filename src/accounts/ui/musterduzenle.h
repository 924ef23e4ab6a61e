#pragma once

#include "accounts/customers.h"
#include "core/ui/figurebox.h"
#include "platform/money.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace readstate {
class ReadState;
}
class QPushButton;

// "Müşteri düzenle": one customer's details, its balance recomputed from the
// ledger whenever the card comes to the front, the payment taken in cash or
// by card (with or without a receipt), cash handed to the customer, the
// payment report with its statement, and the SMS to the customer. The
// customer list opens it for one customer; closing deletes it.
class musterduzenle : public QWidget {
    Q_OBJECT
public:
    explicit musterduzenle(int customerNo, QWidget *parent = nullptr);

    // Closes a card that is open and opens one, modal, for the customer.
    static musterduzenle &openFor(int customerNo);

    int customerNo() const { return m_no; }

    // The details from the customer's row, then "HESAP BAKIMI".
    void loadCustomer();
    // "HESAP BAKIMI": the cache recomputed from the ledger and shown.
    void maintainBalance();
    // "Güncelle": the details stored; the card closes.
    void saveDetails();
    // "BORCU YENİLE": the ledger's balance shown, not stored.
    void showLedgerBalance();
    // "ÖDEMEYİ ONAYLA", "ÖDEMEYİ ONAYLA ve YAZDIR".
    void confirmPayment(bool withReceipt);
    // " ONAYLA" of "MÜŞTERİ BAKİYE EKLE".
    void confirmCashGiven();
    // "&Rapor": running balances written for the period, then the statement.
    void paymentReport();
    // "SMS GÖNDER".
    void sendSms();

    QLineEdit *const Text1;  // the customer number
    QLineEdit *const txtLName;
    QLineEdit *const txtFName;
    QLineEdit *const txtCourse;
    QLineEdit *const adres;
    FigureBox *const Text2;      // limit
    FigureBox *const txtAmount;  // balance of the details
    QLineEdit *const musterikart;
    QLineEdit *const vergidairesi;
    QLineEdit *const vergino;
    FigureBox *const stopaj;
    FigureBox *const Puan;
    QCheckBox *const fiyatgrubu;
    QLineEdit *const toplamborcu;   // balance of the payment section
    QLineEdit *const tumodemeleri;  // sum of the payments, shown only
    FigureBox *const odemesi;       // payment amount
    QComboBox *const odemeturu;
    QLineEdit *const aciklama1;     // payment note
    FigureBox *const toplamverilen;  // cash given
    QLineEdit *const Text3;          // its note
    QDateEdit *const DTPicker3;
    QDateEdit *const DTPicker4;

signals:
    void closed();
    // "&YENİLE": the customer list reads its customers again.
    void listRefreshAsked();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildDetails();
    QWidget *buildPayment();
    QWidget *buildCashGiven();
    QWidget *buildReport();
    QWidget *buildButtons();
    void showBalance(Money balance);
    void refreshBalance(bool tellFailure);
    std::optional<accounts::Customer> readWithBalance(bool tellFailure);

    int m_no;
    readstate::ReadState *m_reads = nullptr;
    Money m_shownBalance;  // the stored balance the card shows
    QLineEdit *m_padTarget;
};
