#pragma once

#include "products/recipes.h"
#include "products/ui/keypadentryform.h"

class CandyButton;
class QComboBox;
class QLabel;
class QLineEdit;

namespace products {
struct ProductRow;
}

namespace grid::ui {
class ListGrid;
}

// The recipe screen ("ÜRETİM REÇETESİ"): the recipes made so far with
// their content, and the preparation area where a recipe is composed from
// ingredients and saved as a product of unit "REÇETE". "&KAPAT" only hides
// it: a recipe in preparation waits for the next opening.
class uretimrecetesi : public products::ui::KeypadEntryForm {
    Q_OBJECT
public:
    explicit uretimrecetesi(QWidget *parent = nullptr);
    ~uretimrecetesi() override;

    // "ÜRETİM REÇETESİ HAZIRLA" of the products menu.
    static uretimrecetesi &open();

    // "BARKOD VER".
    void giveCode();
    // Enter in the ingredient code box; `picked` for the picker's hand-off.
    void addIngredient(bool picked = false);
    // Asks, then takes the ingredient line out.
    void askRemoveLine(int line);
    // "ÜRETİM REÇETESİ EKLE".
    bool saveRecipe();
    // "REÇETEYİ SİL", "REÇETEYİ DÜZENLE", "REÇETEYİ İPTAL ET": each asks first.
    void deleteRecipe();
    void editRecipe();
    void dropPreparation();
    // A recipe of the list chosen: its content is shown.
    void chooseRecipe(const QString &code, const QString &name);

    const QList<products::recipes::RecipeLine> &lines() const { return m_lines; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildList();
    QWidget *buildPreparation();
    void reloadLists();
    void showLines();
    void clearPreparation();
    // While a stored recipe is edited its code stays as it is, and the sale
    // price it was loaded with is kept for its save.
    void setEditing(qint64 no, const products::pricechange::Shown &shownPrices = {});
    void chooseGroup();
    void checkCodeInUse();
    void takePick(const products::ProductRow &picked);
    void warn(const QString &text, const QString &title = {});

    QLineEdit *uretimkodu;
    QLineEdit *uretimadi;
    QComboBox *greubsec;
    FigureBox *kdvrakam;
    FigureBox *fiyat;
    QLabel *uretimmaliyeti;
    FigureBox *adet;
    QLineEdit *barkodokut1;
    grid::ui::ListGrid *satisekrani1;
    grid::ui::ListGrid *DGCustomer;
    QLineEdit *recetekodu;
    QLabel *receteadi;
    grid::ui::ListGrid *receteicerigi;
    CandyButton *brkodver = nullptr;
    QList<products::recipes::RecipeLine> m_lines;
    qint64 m_editingNo = 0;  // the recipe product being edited; 0 for a new recipe
    products::pricechange::Shown m_shownPrices;  // its sale prices when it was loaded
};
