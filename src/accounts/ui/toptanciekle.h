#pragma once

#include "accounts/ui/accountentry.h"
#include "core/ui/figurebox.h"

class QLineEdit;

// "Toptancı ekle": adds a supplier with its opening debt. A click into a
// box brings the on-screen keyboard for it. Closing deletes it.
class toptanciekle : public AccountEntryForm {
    Q_OBJECT
public:
    explicit toptanciekle(QWidget *parent = nullptr);

    // From the supplier menu, and modally from the supplier picker.
    static toptanciekle &open();
    static toptanciekle &openModal();

    // Stores the supplier from the boxes ("&TOPTANCI EKLE").
    void addSupplier();

    QLineEdit *const txtLName;   // firm name
    QLineEdit *const txtFName;   // contact person
    QLineEdit *const txtCourse;  // telephone
    QLineEdit *const fax;
    QLineEdit *const adres;
    QLineEdit *const mail;
    QLineEdit *const site;
    FigureBox *const ilkborcu;   // opening debt
    QLineEdit *const Text1;      // hidden: the new supplier's number

signals:
    // A supplier was stored.
    void supplierAdded(int no);

private:
    QWidget *buildBoxes();
    QWidget *buildButtons();
    void showSupplierList();
};
