#pragma once

#include <QWidget>

class fiyatdegistirmeframe;
class kisiekle2;

// The product screen: the product list, with the product editor `kisiekle2`
// and the price-change frame over it. The functions below are its ways in,
// each showing the screen in front.
class urunlistesiyeni : public QWidget {
    Q_OBJECT
public:
    explicit urunlistesiyeni(QWidget *parent = nullptr);

    static urunlistesiyeni &screen();

    // "ÜRÜN TANITIM" of the main menu: the editor in add mode as it was left.
    static void openFromMainMenu();
    // A scanned code that is not a product, from the purchase invoice.
    static void openForMissingCode(const QString &code);
    // A code missing from the product table, from the stock-count import:
    // the editor keeps its mode.
    static void showWithCode(const QString &code);
    // The products menu, the getting-started screen and the Excel import.
    static void showScreen();

    // "EKLE" of the list: a cleared editor in add mode.
    void addProduct();
    // "DÜZENLE" of the list: the stored product in edit mode.
    void editProduct(qint64 no);
    // A double click on a list row: the price-change frame.
    void changePrices(qint64 no);
    // "SİL" of the list: asks, deletes and clears the product's quick keys.
    void deleteProduct(qint64 no);

    kisiekle2 *editor() const { return m_editor; }
    fiyatdegistirmeframe *priceFrame() const { return m_priceFrame; }

signals:
    // The product table changed: the list reads it again.
    void productsChanged();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showEditorForAdding();
    void backToList();

    kisiekle2 *const m_editor;
    fiyatdegistirmeframe *const m_priceFrame;
    QWidget *vkFs;  // the list's frame
};
