#pragma once

#include "products/quickentry.h"
#include "products/ui/keypadentryform.h"

#include <QPointer>

class CandyButton;
class QComboBox;
class QLineEdit;
class QTimer;

namespace products {
struct ProductRow;
}

// Quick product entry: a product put into the product master, or its
// prices, group and stock changed, with the scanner and a touch keypad,
// without the product editor. Closing it unloads it.
class hizligiris : public products::ui::KeypadEntryForm {
    Q_OBJECT
public:
    explicit hizligiris(QWidget *parent = nullptr);
    ~hizligiris() override;

    // "HIZLI KAYIT" of the products menu: the screen in front.
    static hizligiris &open();

    // Enter in the code box.
    void lookUpCode();
    // "KAYDET", or Enter in the stock box.
    bool save();
    // "BUL": the product picker in front, its pick coming here.
    void openPicker();
    // The keypad's targets (nereye): 1 sale price, 2 purchase price, 3 stock.

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBoxes();
    QWidget *buildKeypad();
    void fillGroups();
    void chooseGroup();
    void takePick(const products::ProductRow &picked);
    products::quickentry::Boxes boxes() const;
    void showBoxes(const products::quickentry::Boxes &shown);
    void onEnter(QObject *box);
    void showMessage(const QString &text);

    QLineEdit *bulunulamayaurun;
    QLineEdit *urunadi;
    QComboBox *grubum;
    FigureBox *kdv;
    FigureBox *gelis;
    FigureBox *urunsatisi;
    FigureBox *satis2;
    FigureBox *satis3;
    FigureBox *stok;
    QComboBox *a;
    QTimer *grupyenile;
    // The stock and prices of the product looked up or picked, for the code
    // they belong to.
    std::optional<Quantity> m_stockShown;
    products::pricechange::Shown m_pricesShown;
    QString m_shownFor;
    // The box a refusal sent the cursor to: the window's activation as the
    // word closes leaves it there, not in the code box.
    QPointer<QWidget> m_toMend;
};
