#pragma once

#include "accounts/supplierorders.h"
#include "core/ui/figurebox.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTextEdit;

namespace grid::ui {
class ColumnFitter;
class ListGrid;
}

// "SİPARİŞ TAKİP": orders to suppliers. Tab 0 lists the orders of a period
// by state and supplier, tab 1 shows one order's lines with their edits and
// print, tab 2 enters a new order line by line. Closing deletes it.
class siparistakip : public QWidget {
    Q_OBJECT
public:
    enum Tab { ListTab, DetailTab, EntryTab };
    enum EntryColumn { FixedColumn, BarcodeColumn, NameColumn, QuantityColumn, BuyPriceColumn, SalePriceColumn,
                       StockColumn, CriticalColumn, SupplierColumn, SupplierNoColumn, kEntryColumns };

    explicit siparistakip(QWidget *parent = nullptr);

    // The main menu's "SİPARİŞ OLUŞTUR".
    static siparistakip &open();

    // ---- entry
    void ClearEntryGrid();
    void ResetEntry();
    void RecalcTotals();
    // Enter on the code cell: the product of the entry box's code.
    void LookUpBarcode();
    // The order product picker's hand-off: the code as if typed and
    // confirmed in the entry box.
    void typePickedCode(const QString &code);
    // The picker's "all": rows appended before the entry row, nothing
    // recomputed.
    void appendLines(const QList<accounts::orders::OrderLine> &lines);
    QList<accounts::orders::OrderLine> enteredLines() const;
    void setCurrentCell(int row, int column);
    // "X" and "SATIR SİL  (F2)".
    void removeCurrentLine();
    void cancelEntry();
    void saveOrder();
    void printEntry();

    // ---- list and detail
    void ReloadOrderList();
    void LoadOrderLines();
    void editOrderHeader();
    void saveOrderHeader();
    void cancelOrder();
    void editOrderLine();
    void saveOrderLine();
    void removeOrderLine();
    void printOrder();

    QTabWidget *const XTab1;
    // Entry.
    QLineEdit *const toptancisec;
    QLineEdit *const firmarakam;
    QDateEdit *const faturatarihi;
    QTableWidget *const satisekrani1;
    FigureBox *const barkodokut1;
    QPushButton *const listedensil;
    QTextEdit *const aciklama;
    QLabel *const toplamagirlik;
    QLabel *const toplamkoli;
    // List.
    grid::ui::ListGrid *const TDBGrid1;
    QDateEdit *const ilktarih1;
    QDateEdit *const ilktarih2;
    QComboBox *const durum;
    QComboBox *const satan;
    QFrame *const satislarim;
    QGroupBox *const kisiekle;
    QComboBox *const durumu2;
    QTextEdit *const siparisnotu;
    QLineEdit *const sutun1;
    // Detail.
    QLabel *const siparistarihi;
    QLabel *const musteriadi;
    QLabel *const durumu;
    QLabel *const sondegisiklik;
    QLabel *const genelnot;
    QLabel *const toplamtutar;
    QLabel *const toplammiktar;
    grid::ui::ListGrid *const TDBGrid2;
    QGroupBox *const kisiekle2;
    QLabel *const siparismiktar;
    FigureBox *const gidenmiktar;
    QTextEdit *const urunnotu;
    QLineEdit *const sutun2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildListTab();
    QHBoxLayout *buildPeriodRow(QWidget *tab);
    void buildHeaderFrame();
    QHBoxLayout *buildListCommands(QWidget *tab);
    QWidget *buildDetailTab();
    QWidget *buildEntryTab();
    void setRange(const QDate &first, const QDate &last);
    void placeEntryBox();
    void onCurrentCellChanged(int row, int column);
    void onEntryEdited(const QString &text);
    bool onEntryKey(QKeyEvent *event);
    bool holdsProduct(int row) const;
    int entryRow() const;
    void writeLine(int row, const accounts::orders::OrderLine &line);
    void hideHeaderFrame();
    void hideLineFrame();
    // Says how a change of a saved order or line went; true when done.
    bool tellChange(const core::Result &result);
    QString businessName() const;

    bool m_placing = false;
    grid::ui::ColumnFitter *m_lineColumns = nullptr;
};
