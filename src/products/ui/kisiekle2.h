#pragma once

#include "core/ui/figurebox.h"
#include "products/producteditor.h"

#include <QGroupBox>
#include <QHash>
#include <QList>

class CandyButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimer;
class QuickKeyLayout;

namespace products::ui {
class EditorSaving;
class EditorSide;
class PriceBoxes;
class WeightSampling;
}  // namespace products::ui

// The product editor's frame: one box per field of a product, where Enter
// and a click take the cursor, the code check and the letter keyboard of
// the touch screen. Its parts of their own: the price boxes with their
// aids, saving, beside the boxes its side (the picture, the keypad and the
// quick-sale keys) and, for products counted by weight, its sampling. Its
// title is its mode: "EKLE" adds, any other title edits. It lies over the
// product screen.
class kisiekle2 : public QGroupBox {
    Q_OBJECT
public:
    explicit kisiekle2(QWidget *parent = nullptr);

    // What the boxes hold, and putting a form into them without running
    // the typing aids.
    products::editor::Form form() const;
    void showForm(const products::editor::Form &form);

    QString mode() const { return title(); }
    // The code of a stored product cannot be changed: the code box is open
    // only in add mode.
    void setMode(const QString &caption);

    // Empties the boxes for the next product and stops the sampling.
    void clearEditor();
    // A stored product, in edit mode, with its picture and unit controls.
    void loadProduct(const products::Product &product);
    // Refills the group list from the group table, keeping the text.
    void refreshGroups();
    // Chooses the first group, which gives its VAT.
    void selectFirstGroup();
    // The captions of a bookshop or clothing shop.
    void applyTradeCaptions();
    // Starts `getirme`, which puts the cursor in the code box.
    void focusCodeSoon();
    void focusCode();
    void focusName();
    void focusPrice();
    // The box a refused save points at.
    void focusBox(products::editor::Box box);
    // A code handed over by another screen.
    void setCode(const QString &code);

    // "ÜRÜN RESMİ EKLE" after the file dialog, and "Sil".
    void choosePicture(const QString &path);
    void removePicture();

    // "KAYDET" and "ÖRNEK KAYDET"; true when the product was written.
    bool save();
    bool saveSample();
    // "KAPAT".
    void closeEditor();

    // The quick-sale key layout beside the boxes.
    QuickKeyLayout *quickKeys() const;

    // The keypad's target (1 cost … 10 fourth price).
    int nereye = 1;

signals:
    // A product was written: lists showing products read them again.
    void productsChanged();
    // The editor was closed; the screen puts the cursor back in its list.
    void editorClosed();
    // "TOPLU GRUP DEĞİŞTİRME" and "GRUBU YOKSA EKLE".
    void bulkRegroupRequested();
    void groupEditorRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildBoxes();
    QWidget *buildKeyboard();

    // ---- typing aids (kisiekle2_aids.cpp)
    void connectAids();
    bool onKey(QObject *box, int key);
    void onPressed(QObject *box);
    void checkCode();
    void chooseGroup();
    void unitChosen();
    void showUnitControls(const QString &unit, bool switchDatePicker);
    void lookUpReadyProduct();
    void pressKeypad(const QString &caption);
    void pressLetter(int index, const QString &caption);
    void takeOwnBarcode();
    void takeScaleCode();
    void takePictureProductCode();
    QList<FigureBox *> keypadTargets() const;

    QLineEdit *barkod;
    QLineEdit *urun;
    QComboBox *grubum;
    products::ui::PriceBoxes *m_prices;  // makes `gelis` to `kar2`, `kdv` and `birim2`
    FigureBox *stok;
    FigureBox *kritikstok;
    QComboBox *a;
    FigureBox *br;  // the weight or volume the unit price is of
    FigureBox *Puan;
    QLineEdit *aciklama;
    QLineEdit *cesit;
    FigureBox *numara;
    QLineEdit *ulke;
    QComboBox *hazirlanis;
    QDateEdit *sontarih;
    products::ui::EditorSide *m_side;  // makes `yol1` and `resim1`
    products::ui::WeightSampling *m_sampling;  // makes `net`, `adet` and `tekgram`
    products::ui::EditorSaving *m_saving;  // makes `uyari` and the buttons
    QWidget *abc = nullptr;
    QLabel *sontarihLabel = nullptr;
    CandyButton *vkCommand5 = nullptr;
    CandyButton *vkCfffff = nullptr;
    QTimer *getirme;
    QHash<QString, QLabel *> m_captions;  // the captions a shop kind renames
    qint64 m_loadedNo = 0;
    std::optional<Quantity> m_loadedStock;
    products::pricechange::Shown m_loadedPrices;
    bool m_showing = false;          // showForm is filling the boxes
    bool m_checkingCode = false;
};
