#pragma once

#include <QWidget>

class CandyButton;

// "ÜRÜN İŞLEMLERİ": the touch menu from which every product, stock, import,
// price and label screen is opened. Screens of other parts of the program
// are reached through their places "urunislemleri/<button>"; a place
// nothing has taken yet says that its screen is not ready.
class urunislemleri : public QWidget {
    Q_OBJECT
public:
    explicit urunislemleri(QWidget *parent = nullptr);

    static urunislemleri *open(QWidget *from = nullptr);

    CandyButton *vkCommand3;  // "ÜRETİM REÇETESİ HAZIRLA"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs what the button opens; the menu closes after it when asked to.
    void openPlace(const QString &buttonName, bool closesMenu);
};
