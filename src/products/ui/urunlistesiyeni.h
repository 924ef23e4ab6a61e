#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class CandyButton;
class QComboBox;
class QLineEdit;
class QVBoxLayout;
class fiyatdegistirmeframe;
class kisiekle2;

namespace grid::ui {
class ListGrid;
}
namespace products {
enum class ListLabel;
class ProductTable;
}

// The product screen: the product list, with the product editor `kisiekle2`
// and the price-change frame over it. The functions below are its ways in,
// each showing the screen in front to a user with the products permission.
// Closing it unloads what it shows: the next opening starts afresh, in the
// window kept from before.
class urunlistesiyeni : public QWidget {
    Q_OBJECT
public:
    explicit urunlistesiyeni(QWidget *parent = nullptr);

    static urunlistesiyeni &screen();

    // "ÜRÜN TANITIM" of the main menu: the editor in add mode as it was left.
    static void openFromMainMenu();
    // A scanned code that is not a product, from the purchase invoice: once
    // the product is saved or the editor closed, `caller` comes back to the
    // front (and this screen goes again when it was not open before).
    static void openForMissingCode(const QString &code, QWidget *caller = nullptr);
    // A code missing from the product table, from the stock-count import:
    // the editor keeps its mode.
    static void showWithCode(const QString &code);
    // The products menu, the getting-started screen and the Excel import;
    // false, with the refusal over `from`, without the products permission.
    static bool showScreen(QWidget *from = nullptr);
    // Built and drawn ahead, after sign-in, so that its first opening does
    // not wait for it; its rows are read when it opens.
    static void prepare();

    // "EKLE" of the list: a cleared editor in add mode.
    void addProduct();
    // "DÜZENLE" of the list: the stored product in edit mode.
    void editProduct(qint64 no);
    // A double click on a list row: the price-change frame.
    void changePrices(qint64 no);
    // "SİL" of the list: asks, deletes and clears the product's quick keys.
    void deleteProduct(qint64 no);

    // Shows the products the program holds at once and reads them again
    // in the background, showing what changed when they are in; the
    // filters stay.
    void reload();
    // The product of the list's current row; 0 when there is none.
    qint64 currentNo() const;

    // "TOPLAMLARI GÖSTER", "EXCEL'E KAYDET", "WORD 'A KAYDET".
    void showTotals();
    void exportToExcel();
    void exportToWord();
    // "HIZLI DÜZENLEME AÇ" and "HIZLI DUZENLEME KAPAT".
    void startQuickEdit();
    // Writes the scale files; with `told`, the user reads that quick edit is off.
    void stopQuickEdit(bool told = true);
    bool isQuickEditing() const { return m_quickEdit; }
    // The search keyboard's switch: "KLAVYE PASİF" while it is on.
    void toggleSearchKeyboard();

    // Each built when first wanted: most openings of the list show neither.
    kisiekle2 *editor();
    fiyatdegistirmeframe *priceFrame();
    grid::ui::ListGrid *list() const { return TDBGrid1; }

signals:
    // The product table changed: the list reads it again.
    void productsChanged();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The list's frame with its grid, search row and keys; read by reload().
    void buildList();
    void unload();
    // The products the program holds, as rows of the list: as fresh as any
    // (Fresh) or while fresher ones are read; the current product stays.
    void showProducts(const std::shared_ptr<const products::ProductTable> &table, bool fresh);
    // A read of the products ended: with the products it read, or why not.
    void takeProducts();
    void productsNotRead(const QString &reason);
    // The products written and removed since the shown table was read,
    // put in the list (a search's first step); why not, where not read.
    void followWrites();
    // After a cell of the quick edit was written, once its editor is gone.
    void followOwnWrite();
    QWidget *buildSearchRow();
    QWidget *buildButtons();
    void showEditorForAdding();
    void backToList();
    void applyGridFilter();
    void refreshGroupChoices();
    void onGridClicked(int column);
    void typeSearchKey(int index, const QString &caption);
    void printLabel(products::ListLabel kind);
    bool searchKeyboardOn() const;
    QWidget *searchKeyboard();

    // The screen that sent a missing code, and whether this one was shown then.
    void handBack();
    QPointer<QWidget> m_caller;
    bool m_shownBeforeCaller = false;
    kisiekle2 *m_editor = nullptr;
    fiyatdegistirmeframe *m_priceFrame = nullptr;
    QWidget *vkFs;  // the list's frame
    grid::ui::ListGrid *TDBGrid1;
    QLineEdit *arabarkod;
    QLineEdit *ara;
    QLineEdit *arama;
    QComboBox *grubu = nullptr;
    QComboBox *birim = nullptr;
    QWidget *klavyemfrmae = nullptr;
    CandyButton *htmlkaydet = nullptr;
    CandyButton *vkCommand3 = nullptr;
    int m_searchColumn = 1;  // the column last clicked
    bool m_quickEdit = false;
    bool m_unread = true;  // not read yet, or unloaded: the rows are read when it shows
    // The products the list shows, when they are the program's table.
    std::shared_ptr<const products::ProductTable> m_shownTable;
    bool m_tablePending = false;  // read during quick edit: shown after it
    bool m_productsAsked = false;  // by reload(), and not in yet
    QVBoxLayout *m_root;
};
