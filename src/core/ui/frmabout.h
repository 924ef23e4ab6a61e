#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;

// The about screen: the program's name, version and purpose, its web page
// when one is set, and the shop's picture "logo.jpg". Filled afresh each
// time it is shown.
class frmAbout : public QWidget {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QGroupBox *firmaadi = nullptr;
    QLabel *yazilimadi = nullptr;
    QLabel *surum = nullptr;
    QLabel *aciklama = nullptr;
    QLabel *site1 = nullptr;
    QLabel *logo3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fill();
};
