#pragma once

#include <QDialog>

class CandyButton;
class QLineEdit;

// "FİYAT GÖR": the name and sale price of a scanned product, echoed on the
// pole display. The sales screen shows it as a modal window.
class sfiyat : public QDialog {
    Q_OBJECT
public:
    explicit sfiyat(QWidget *parent = nullptr);

    // Shows the checker over `parent` and returns when it is closed.
    static void openModal(QWidget *parent);

    // Enter in the barcode box.
    void check();

    QLineEdit *fiyargorbarkodu;
    QLineEdit *fiyargorbarkodu2;
    QLineEdit *fiyargoradi;
    QLineEdit *fiyargorfiyati;
    CandyButton *fiyargorkapat;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
