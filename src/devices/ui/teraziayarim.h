#pragma once

#include <QWidget>

class QLabel;

// How a label scale must be set up so that the sales screen reads the
// barcodes on its labels, with a picture of such a label.
class teraziayarim : public QWidget {
    Q_OBJECT
public:
    explicit teraziayarim(QWidget *parent = nullptr);

    // Shows it at the top left corner of the screen, in front.
    static teraziayarim &open();

    QLabel *Picture1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
