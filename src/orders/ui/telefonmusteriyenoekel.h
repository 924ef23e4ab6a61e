#pragma once

#include <QWidget>

class CandyButton;
class QLineEdit;

namespace grid::ui {
class ListGrid;
}

// "MÜŞTERİ SEÇ": gives a telephone number to an existing customer. The
// customers are listed with a filter row; a double click on one, confirmed,
// stores the number as that customer's telephone and closes the screen.
class telefonmusteriyenoekel : public QWidget {
    Q_OBJECT
public:
    enum Column { No, FirstName, Surname, Phone, Address };

    explicit telefonmusteriyenoekel(QWidget *parent = nullptr);

    // Shows a fresh list in front for the number.
    static telefonmusteriyenoekel &open(const QString &phone);

    // The double click: assigns the number to the current customer.
    void assign();

    QLineEdit *const telefonno;  // the number to assign
    QLineEdit *const sutun1;     // the current customer's name
    grid::ui::ListGrid *const TDBGrid1;
    CandyButton *const vkCommand3;  // "KAPAT"

signals:
    void assigned();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
};
