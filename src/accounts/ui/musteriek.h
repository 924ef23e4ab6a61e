#pragma once

#include "accounts/ui/accountentry.h"
#include "core/ui/figurebox.h"

class CandyButton;
class QCheckBox;
class QLineEdit;

// "Müşteri ekle": adds a customer with an opening debt. A click into a box
// brings the on-screen keyboard for it. After each customer the name,
// telephone, address and opening debt are emptied; limit, card and price
// list stay for the next one. Closing deletes it.
class musteriek : public AccountEntryForm {
    Q_OBJECT
public:
    explicit musteriek(QWidget *parent = nullptr);

    // Stores the customer from the boxes ("&MÜŞTERİ EKLE").
    void addCustomer();

    QLineEdit *const txtLName;     // first name
    QLineEdit *const txtFName;     // surname
    QLineEdit *const txtCourse;    // telephone
    QLineEdit *const adres;
    FigureBox *const ilkborcu;     // opening debt
    FigureBox *const Text2;        // limit
    QLineEdit *const musterikart;  // card, tax office and number
    QCheckBox *const fiyatgrubu;   // "2.Fiyat Geçerli olsun"

signals:
    // The screen is gone; the picker that opened it closes then.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildBoxes();
    QWidget *buildButtons();
    void showCustomerList();
};
