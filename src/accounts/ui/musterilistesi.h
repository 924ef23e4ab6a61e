#pragma once

#include "accounts/customerpicker.h"

#include <QWidget>

class CandyButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabBar;
class QTableView;

// "MÜŞTERİ LİSTESİ": the touch picker through which a customer is attached
// to a sale, to the account part of a bill or to a caller. The caller opens
// it with a mode (see accounts/customerpicker.h); a choice hands the current
// customer to the screen behind that mode. It is made once and closes
// after a choice, "KAPAT" and "YENİ MÜŞTERİ EKLE"; every opening starts
// afresh, except after the order screen's mode, which keeps its searches.
class musterilistesi : public QWidget {
    Q_OBJECT
public:
    explicit musterilistesi(QWidget *parent = nullptr);

    // Shows the picker in front with the mode; modal when asked.
    static musterilistesi &open(const QString &mode, bool modal);

    // "SEÇ" on the current customer.
    void choose();
    // "KAPAT".
    void closeWithoutCustomer();
    // "YENİ MÜŞTERİ EKLE": the add-customer screen, modal; the picker
    // closes when it does.
    void addNewCustomer();

    const accounts::picker::CustomerPicker &picker() const { return m_picker; }

    QLineEdit *const nereye;       // hidden: the mode
    QLineEdit *const txtSearch;    // name search
    QLineEdit *const Text1;        // card search
    QTableView *const DGCustomer;
    QLabel *const musteriad;       // the current customer
    QCheckBox *const urunalimi;    // "ÜRÜN ALIMI"
    QCheckBox *const nakiturunalimi;  // "NAKİT ÜRÜN ALIMI"
    QLabel *const islem;           // the ticked box's caption
    QTabBar *const satisturu;      // "HESABA EKLE", "NAKİT ALINDI"
    CandyButton *const sec;
    CandyButton *const yenimusteri;
    CandyButton *const kapat;

signals:
    // The picker closed, by whatever way.
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildSearch();
    QWidget *buildChoices();
    QWidget *buildButtons();
    void startAfresh();
    void pressKey(const QString &caption);
    void tickBuyBack(accounts::BuyBack box, bool ticked);
    void showChoices();
    void showCurrentCustomer();
    const accounts::Customer *currentCustomer() const;
    void finish(accounts::picker::After after);

    accounts::picker::CustomerPicker m_picker;
    accounts::picker::CustomerList *const m_list;
    // Set while a press of the picker closes it, so that the close is not
    // taken for one without a choice.
    bool m_closingItself = false;
    // The order screen's mode hid the picker: its searches stay.
    bool m_keepSearches = false;
};
