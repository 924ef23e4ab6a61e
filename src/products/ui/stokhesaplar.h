#pragma once

#include <QWidget>

#include <optional>

class CandyButton;
class QComboBox;
class QLineEdit;

// "STOK RAPORLARI": the stock's value at purchase and at sale price, the
// profit to be made and the number of products, of every product or of
// one group; each product visited keeps its values. Closing unloads it.
class stokhesaplar : public QWidget {
    Q_OBJECT
public:
    explicit stokhesaplar(QWidget *parent = nullptr);

    static stokhesaplar *open(QWidget *from = nullptr);

    // "TÜM ÜRÜNLERİMİ HESAPLA" (no group) and "GRUBA GÖRE HESAPLA"; the
    // work starts once the wait window is on screen.
    void calculate(const std::optional<QString> &group);

    QComboBox *greubsec;
    QLineEdit *stokgelis;
    QLineEdit *stoksatis;
    QLineEdit *stokkar;
    QLineEdit *urunsayisi;

private:
    void runCalculation(const std::optional<QString> &group);
    QList<CandyButton *> m_commands;
};
