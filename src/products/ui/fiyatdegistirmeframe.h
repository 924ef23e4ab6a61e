#pragma once

#include "core/ui/figurebox.h"
#include "products/pricechange.h"

#include <QGroupBox>
#include <QList>

class CandyButton;
class QLabel;
class QLineEdit;

namespace products {
struct Product;
enum class PriceChangeLabel;
}  // namespace products

// The price-change frame over the product list: a product's cost, sale
// price and card price typed on a large keypad, written at once, with the
// label prints that follow a price change.
class fiyatdegistirmeframe : public QGroupBox {
    Q_OBJECT
public:
    explicit fiyatdegistirmeframe(QWidget *parent = nullptr);

    // Fills the boxes from the product and shows the frame.
    void openFor(const products::Product &product);

    // "FİYAT DEĞİŞTİR": writes the prices and closes the frame; false when
    // the write was refused or failed, which keeps the frame open.
    bool changePrices();
    // "KAPAT".
    void closeFrame();

    // The keypad's target: 1 cost, 2 sale price, 3 card price.
    int alnereye = 2;

signals:
    // Prices were written: lists showing products read them again.
    void productsChanged();
    // The frame was closed; the screen puts the cursor back in its list.
    void frameClosed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pressKey(const QString &caption);
    void printAfterChange(products::PriceChangeLabel kind);
    FigureBox *target() const;

    FigureBox *al1;
    FigureBox *al2;
    FigureBox *al3;
    QLabel *bilgi1;
    QLabel *bilgi2;
    QString urunbarkodu;  // the product's code
    products::pricechange::Shown m_shown;  // the prices the boxes were opened with
};
