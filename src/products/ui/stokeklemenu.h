#pragma once

#include "products/goodsin.h"

#include <QWidget>

#include <optional>

class CandyButton;
class QLineEdit;

namespace checkout {
struct ProductRow;
}

// Goods-in ("STOK EKLE"): a delivered product scanned or picked, the
// quantity received and the new prices typed, then saved. A touch keypad
// types into the two price boxes and the quantity box.
class stokeklemenu : public QWidget {
    Q_OBJECT
public:
    explicit stokeklemenu(QWidget *parent = nullptr);
    ~stokeklemenu() override;

    // The products menu's and the getting-started menu's "STOK EKLE".
    static stokeklemenu *open(QWidget *from = nullptr);

    // Enter in the code box.
    void lookUp();
    // "&KAYDET".
    void save();
    // "EKRANI SİL".
    void clearScreen();
    // A keypad key by its caption, for the box the target names.
    void pressKey(const QString &caption);

    // The keypad's target: 1 purchase price, 2 sale price, 3 quantity.
    int nereye = 1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBoxes();
    QWidget *buildKeypad();
    void showProduct(const products::goodsin::Found &found);
    void takePick(const checkout::ProductRow &picked);
    void markScanning(bool scanning);

    QLineEdit *barkod;
    QLineEdit *urun;
    QLineEdit *stok;
    QLineEdit *alis;
    QLineEdit *satis;
    QLineEdit *GELEN;
    CandyButton *TAMAM;
    std::optional<products::goodsin::Found> m_product;
};
