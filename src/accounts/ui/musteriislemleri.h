#pragma once

#include <QWidget>

// The customer menu "MÜŞTERİ İŞLEMLERİ": the customers who have not paid,
// the customer list, adding a customer and the printed list of every
// customer's balance. Closing deletes it.
class musteriislemleri : public QWidget {
    Q_OBJECT
public:
    explicit musteriislemleri(QWidget *parent = nullptr);

    static musteriislemleri &open();
};
