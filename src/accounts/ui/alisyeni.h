#pragma once

#include "accounts/purchaseinvoice.h"
#include "core/ui/figurebox.h"
#include "platform/spreadsheet/sheet.h"

#include <QList>
#include <QWidget>

class CandyButton;
class InvoiceGridModel;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

// "ALIŞ FATURASI": a supplier's invoice entered line by line, as a purchase,
// a return of goods or a plain setting of stock levels, then saved into the
// supplier's account, the products, the purchase lines and the money books.
// Typing always goes into the entry box laid over the grid's current cell.
// "GERİ" and Escape put it away; an unsaved invoice's lines are dropped
// then, after a question, so they never come back on a later opening.
class alisyeni : public QWidget {
    Q_OBJECT
public:
    explicit alisyeni(QWidget *parent = nullptr);

    // Shows it in front (the menus' "ALIŞ FATURASI"); nothing, with the
    // refusal over `from`, without the products permission.
    static alisyeni *open(QWidget *from = nullptr);

    accounts::purchases::InvoiceEntry &entry() { return m_entry; }

    // Lines of another screen (the sales screen's purchase mode): entered
    // through the invoice's own line fill when `alisekranaal` fires.
    void takeIncomingLines(const QList<accounts::purchases::IncomingLine> &lines);
    // The supplier picker's choice.
    void chooseSupplier(int no, const QString &name, const QString &balance);

    void Recalculate();
    void ResetInvoice();
    // The Enter procedure of the entry box.
    void enterEntryBox();
    // "KAYDET": the checks, the question, then the save.
    void save();
    // "İPTAL ET".
    void cancelInvoice();
    // "GERİ" and Escape: asks first when lines would be lost, which are
    // then dropped with the rest of the invoice.
    void leave();
    // "X", and with `fromKey` F2 and "SATIR SİL  (F2)".
    void deleteRow(bool fromKey);
    // "TOPLU ÜRÜN AKTAR".
    void openBulkPicker();
    // "EXCELL AL": lines from a spreadsheet file, read with a progress
    // window that can cancel it.
    void importSheet();
    void importSheetFile(const QString &path);
    // "YAZDIR (F11)": the plain-text printout on the default printer.
    void printInvoice();
    QString printoutText() const;

    // Header.
    QLineEdit *const toptancisec;   // the chosen supplier's name; a click opens the picker
    QLabel *const toptancisec2;
    QLineEdit *const firmarakam;    // hidden: the supplier's number
    QLabel *const eskiborcun;
    QLineEdit *const faturano;
    QDateEdit *const faturatarihi;
    QComboBox *const faturatipi;
    QComboBox *const stokyenile;
    QComboBox *const iskontosec;
    // Lines.
    QTableView *const satisekrani1;
    FigureBox *const barkodokut1;   // the entry box
    QPushButton *const listedensil; // "X"
    // Totals and payment.
    QLabel *const aratoplam;
    QLabel *const iskontolartoplamii;
    QComboBox *const faturaaltiiskonto;
    QLabel *const faturaltiiskonto;
    QLabel *const kdvtutari;
    QLabel *const geneltoplam;
    QComboBox *const odemeturu;
    FigureBox *const odenen;
    CandyButton *const tumunuode;
    QTimer *const urunbulsat;
    QTimer *const alisekranaal;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void fitColumns();

private:
    void takeSheetLines(const spreadsheet::Sheet &sheet);
    QWidget *buildHeader();
    QWidget *buildLines();
    QWidget *buildTotals();
    QWidget *buildButtons();
    void connectHeader();
    void registerKeyboardBoxes();

    // The view follows the entry's current cell; a cell that takes typing
    // gets the entry box over it.
    void showGrid();
    void onCellChosen(const QModelIndex &index);
    void placeEntryBox();
    void takeTypingOfCurrentCell();
    void placeDeleteButton();
    bool cellTakesTyping(int column) const;
    void moveCell(int rows, int columns);
    bool onEntryKey(QKeyEvent *event);
    void onEntryEdited(const QString &text);
    void showTotals();
    void showBottomDiscount();
    void onBasisChosen(int index);
    void onModeChosen(int index);
    void onBottomDiscountChanged(const QString &text);
    void onLineDiscountChanged(const QString &text);
    void openProductPicker();
    void openSupplierPicker(bool modal);
    void enterPickedCode(const QString &code);
    void takeQueuedLines();
    void handleUnknownCode(const QString &code);

    accounts::purchases::InvoiceEntry m_entry;
    InvoiceGridModel *m_model;
    QList<accounts::purchases::IncomingLine> m_incoming;  // satisekrani2
    QLabel *m_vatLabel = nullptr;
    QLabel *m_bottomDiscountLabel = nullptr;
    QLabel *m_paidLabel = nullptr;
    bool m_syncing = false;
};
