#pragma once

#include "products/goodsin.h"
#include "products/ui/keypadentryform.h"

#include <optional>

class CandyButton;
class QLineEdit;

namespace products {
struct ProductRow;
}

// Goods-in ("STOK EKLE"): a delivered product scanned or picked, the
// quantity received and the new prices typed, then saved. A touch keypad
// types into the two price boxes and the quantity box.
class stokeklemenu : public products::ui::KeypadEntryForm {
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
    // The keypad's targets (nereye): 1 purchase price, 2 sale price, 3 quantity.

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBoxes();
    QWidget *buildKeypad();
    void showProduct(const products::goodsin::Found &found);
    void takePick(const products::ProductRow &picked);
    void markScanning(bool scanning);

    QLineEdit *barkod;
    QLineEdit *urun;
    QLineEdit *stok;
    FigureBox *alis;
    FigureBox *satis;
    FigureBox *GELEN;
    CandyButton *TAMAM;
    std::optional<products::goodsin::Found> m_product;
};
