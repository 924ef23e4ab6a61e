#pragma once

#include <QWidget>

// The supplier menu "TOPTANCI İŞLEMLERİ": adding a supplier, the supplier
// list and the printed list of what is owed to the suppliers. Closing
// deletes it.
class toptanciislemleri : public QWidget {
    Q_OBJECT
public:
    explicit toptanciislemleri(QWidget *parent = nullptr);

    static toptanciislemleri &open();

    // " TOPTANCI BORCUNUZ": the template "toptanci.fr3" in the print preview.
    void previewDebts();
};
