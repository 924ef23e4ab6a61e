#pragma once

#include "checkout/splitpayment.h"
#include "core/signin.h"
#include "core/ui/figurebox.h"
#include "core/ui/userchange.h"
#include "platform/money.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <memory>

class CandyButton;
class ElidedLabel;
class QComboBox;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPoint;
class QTableView;
class QTimer;

namespace checkout {
class SaleSession;
struct RoleButtons;
class LabelPrinter;
struct Scan;
struct Entry;
struct EntryOptions;
enum class PaymentTab;
struct Editor;
struct PostingAnswer;
namespace ui {
class SaleGridModel;
class ScalePanelFrame;
class ChangeFrame;
class LineEditFrame;
class DiscountFrame;
class ReturnFrame;
class MissingProductFrame;
class OrderFrames;
class PaymentKeys;
class PostingEntry;
class SaleDevices;
class QuickKeyPages;
}
}  // namespace checkout

namespace devices {
class SalesFeed;
class ScalePanel;
struct ScaleSaleLine;
}

// The sales screen: a touch till over the sale in progress. It is created
// once, shown by every sign-in and only hidden for a change of user, which
// waits while the sale on it is unfinished: it is the work of the user who
// made it, and is never posted under another.
class satis : public QWidget, public signin::SalesScreenPort, public userchange::WorkUnderWay {
    Q_OBJECT
public:
    explicit satis(checkout::SaleSession &session, QWidget *parent = nullptr);
    satis();
    ~satis() override;

    checkout::SaleSession &session() { return m_session; }
    devices::SalesFeed &feed() { return *alici; }
    devices::ScalePanel &scalePanel() { return *m_scalePanel; }

    // Couriers and waiters on the staff buttons, for the order screens.
    int CourierCount() const { return m_courierCount; }
    QString FirstCourier() const { return m_firstCourier; }
    int WaiterCount() const { return m_waiterCount; }
    QString FirstWaiter() const { return m_firstWaiter; }
    // Activations since the screen was made; the second one preloads the
    // order screen.
    int SalesScreenActivations() const { return m_activations; }

    void showSignedIn(const signin::User &user) override;

    // The signed-in cashier as the posting stamps it.
    QString cashierName() const;
    // Posts the sale with the split-payment screen's parts (one of them the
    // whole amount, or several), as every posting is posted; a refusal or a
    // failure is told on `screen`, and the sale stays (a table changed on
    // another till is loaded afresh).
    checkout::PostingAnswer postSplit(const checkout::split::Parts &parts, const checkout::split::Customer &customer,
                                      bool print, Money given, Money change, QWidget *screen);
    void hideForUserChange() override;
    QString workUnderWay() const override;

    // Writes the code of `barkod` into the entry row after 10 ms.
    QTimer *const sonagec;
    // Puts the focus back into `barkod` after the interval it is started with.
    QTimer *const gec;

    // ---- barcode entry (satis_barcode.cpp)
    // Merges the code into its line or adds the product on top, then clears
    // the entry; a code the product master does not know opens the frame
    // for missing products. The quick-sale keys and the scale panel enter
    // their products through it too.
    void AddSaleLine(const QString &code, Quantity quantity);

signals:
    // Two or more characters that are not a number: the product picker,
    // filtered by the text, adding to the sale.
    void productSearchRequested(const QString &text);
    // F10: the cash report screen.
    void cashReportRequested();
    // Alt+S with permission 10: the past-sale screen.
    void pastSalesRequested();
    // A product without price 1 was added: the line-edit frame asks its price.
    void priceRequested(int lineIndex);
    // ---- end of barcode entry

    // ---- commands (satis_commands.cpp)
signals:
    // An exit answered with Yes: the program ends at once, saving nothing.
    void programEndRequested();
    // ---- end of commands

    // ---- line edits (the line-edit frame)
signals:
    // The product's new price was stored: the quick label screen prints its
    // label (modal; the line is changed when it returns).
    void quickLabelRequested(const QString &barcode);
    // ---- end of line edits

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

public slots:
    // After a print job, and wherever the cashier is to go on scanning.
    void focusBarcode();

private:
    // What the focus-back timers run: the barcode box, unless the change
    // frame is open (F7 sent the cashier to its amount box since).
    void returnFocusToBarcode();
    void buildUi();
    QFrame *buildTopBar();
    QWidget *buildSalePanel();
    QWidget *buildLinePanel();
    QWidget *buildTotalsStrip();
    QWidget *buildStaffRow();
    QWidget *buildKeypadAndActions();
    void buildFrames();
    void connectFrames();
    // The order button.
    void connectOrders();

    void load();
    void fillStaffButtons(const QList<CandyButton *> &buttons, const QString &roleText, int *count,
                          QString *first);
    void onActivated();

    void applySignedInUser();
    void applyRole(const checkout::RoleButtons &buttons);
    void applyPostingPermission();

    // The parts of the screen by job, each with its own state: the screen
    // lays them out and connects them.
    void connectPayment();
    void connectQuickKeys();
    void connectDevices();
    // The posting keys, the change frame's and the register's.
    void connectPosting();
    checkout::ui::PaymentKeys *m_paymentKeys = nullptr;
    checkout::ui::QuickKeyPages *m_quickKeys = nullptr;
    checkout::ui::SaleDevices *m_devices = nullptr;
    checkout::ui::PostingEntry *m_posting = nullptr;
    // The held-sales frame `bekletmeframe`, the table frame `masaframe` and
    // the delivery frame `paketframe`; none without the orders' screens.
    std::unique_ptr<checkout::ui::OrderFrames> m_orderFrames;

    // The product being weighed: its name, and the empty picture once nothing is.
    void showWeighedProduct();

    void showTotals();
    void showHeader();
    // The panel of the last added or clicked line follows that line until
    // it is removed or the sale ends.
    void showLinePanel(int line);
    void clearLinePanel();
    void followPanelLine(int changedLine, int step);
    void showReceiptNumber(int number);
    void showTodaysCount(int count);
    void showTodaysCountUnread(const QString &driverText);
    void countTodayAgain();
    void resetControls();
    void fitColumns();
    // The line panel; a click on a line's quantity or price opens the
    // line-edit frame, unless terazikodu is 16.
    void onGridClicked(const QModelIndex &index);
    void moveEntryToGrid();
    // Where the floating frames open: over the grid.
    QPoint gridTopLeft() const;

    checkout::SaleSession &m_session;
    checkout::ui::SaleGridModel *m_gridModel = nullptr;
    QPixmap m_defaultPicture;  // temresmi

    // Top bar.
    QLineEdit *kullanici = nullptr;
    ElidedLabel *musteriadi2 = nullptr;
    QComboBox *fisnumarasi = nullptr;
    QLineEdit *fisnogunluk = nullptr;
    QLineEdit *kayanyazitext = nullptr;
    QLineEdit *vakit = nullptr;
    CandyButton *menu = nullptr;
    CandyButton *kullanicidegis = nullptr;
    CandyButton *ufalt = nullptr;
    CandyButton *cikma = nullptr;

    // Entry, grid and line panel.
    QLineEdit *barkod = nullptr;
    FigureBox *adet = nullptr;
    CandyButton *urunbul = nullptr;
    QTableView *satisekrani1 = nullptr;
    QLabel *satilanresim = nullptr;
    ElidedLabel *satilanurun = nullptr;
    ElidedLabel *satilanurun2 = nullptr;
    QLineEdit *urunbarkodu = nullptr;
    QLineEdit *urunadi = nullptr;
    QLineEdit *urunagiirligi = nullptr;
    QLineEdit *urunfiyati = nullptr;
    QLineEdit *aciklama = nullptr;
    QLabel *toplamnedir = nullptr;
    QLabel *uruniskontotoplami = nullptr;
    QLabel *geneliskoto = nullptr;
    QLabel *netim = nullptr;

    // Couriers and waiters.
    QList<CandyButton *> motorcu;
    QList<CandyButton *> garson;

    // Keypad and commands.
    QList<CandyButton *> tus;
    QGridLayout *m_actionGrid = nullptr;
    CandyButton *kaydet = nullptr;
    CandyButton *nakit = nullptr;
    CandyButton *kaydetveyazarkasa = nullptr;
    CandyButton *paraustu = nullptr;
    CandyButton *satisiptal = nullptr;
    CandyButton *vkCommand8 = nullptr;
    CandyButton *beklet = nullptr;
    CandyButton *servis = nullptr;
    CandyButton *fiyatgor = nullptr;
    CandyButton *kasaac = nullptr;
    CandyButton *lkontor = nullptr;
    CandyButton *vkCommand9 = nullptr;

    // The frames over the screen, and the covers of start-up and of long jobs.
    checkout::ui::ScalePanelFrame *toplamtutarframesi = nullptr;
    checkout::ui::ChangeFrame *paraustuframesi = nullptr;
    checkout::ui::LineEditFrame *urunislemleri = nullptr;
    checkout::ui::DiscountFrame *iskontoframesi = nullptr;
    checkout::ui::ReturnFrame *iadesecenekleri = nullptr;
    checkout::ui::MissingProductFrame *urunbulunamadiframesi = nullptr;  // "urunbulunamadıframesi"
    QLabel *perde = nullptr;
    QWidget *m_orderCaptions = nullptr;  // where an order's captions stand beside the staff buttons
    QFrame *uyari = nullptr;

    QTimer *zaman = nullptr;
    QTimer *uyarikapat = nullptr;
    QTimer *urarikapat = nullptr;
    devices::SalesFeed *const alici;  // the sales-event feed
    // The scale panel's state and rules; `toplamtutarframesi` shows them.
    devices::ScalePanel *const m_scalePanel;

    int m_courierCount = 0;
    QString m_firstCourier;
    int m_waiterCount = 0;
    QString m_firstWaiter;
    int m_activations = 0;
    bool m_kitchenSendsChecked = false;
    // Why today's receipts are not counted; empty while they are.
    QString m_todaysCountUnread;
    int m_panelLine = -1;  // the line the line panel shows; -1 none

    // ---- barcode entry (satis_barcode.cpp)
    void connectBarcodeEntry();
    bool onBarcodeKey(QKeyEvent *event);
    void enterBarcode();
    void enterQueued(const checkout::Scan &scan);
    // False, saying why, while a free price is typed that is no amount above 0.
    bool freePriceReady();
    // The quantity box as a new line takes it; empty, saying why and with
    // both boxes kept, for a figure finer than a thousandth.
    std::optional<Quantity> typedQuantity();
    checkout::EntryOptions entryOptions() const;
    void enterLine(const QString &code, Quantity quantity, const checkout::EntryOptions &options);
    void showEnteredLine(const checkout::Entry &entry);
    void clearEntry();
    void switchPaymentTab(checkout::PaymentTab tab);
    void takeTenPercentOff();
    void stepNewestQuantity(int step);
    void takePickedProduct(const QString &picked);
    void showProductMissing(const QString &code);
    void takeScaleLine(const devices::ScaleSaleLine &line);
    // A named quick-sale key: piece goods as if scanned, weighed goods onto
    // the scale panel.
    void SellQuickKey(int page, int key);
    // ---- end of barcode entry

    // ---- commands (satis_commands.cpp)
    void connectCommands();
    void openProductPicker(const QString &nameFilter);
    void endProgramFromExitButton();
    void endProgramFromCloseButton();
    void toggleWindowSize();
    void showShortcutHelp();
    void openPastSales();
    // ---- end of commands

    // ---- label printing (satis_printing.cpp)
    void connectPrinting();
    void printLabel();
    checkout::LabelPrinter *m_labelPrinter = nullptr;
    // ---- end of printing

    // ---- purchase mode (satis_purchase.cpp)
    void connectPurchaseMode();
    // Held four ticks of `sayamaybaslazamnal`: offers the purchase mode.
    void AskPurchaseMode();
    // "ALIŞ EKRANINA AL": the lines go to the purchase invoice.
    void handOverToPurchase();
    // A change of user ends the purchase mode and drops its lines.
    void dropPurchaseDraft();
    QLineEdit *sayamaybasla = nullptr;  // hidden hold counter
    QTimer *sayamaybaslazamnal = nullptr;
    // ---- end of purchase mode

    // ---- customer account (satis_account.cpp)
    void connectAccount();
    // The customer picker for the sale; the account button's is modal.
    void openCustomerPicker(bool modal);
    // On the account tab: refused without lines, the picker again without a customer.
    void checkAccountTab();
    // Timer2: the account posting the picker started.
    void postOnAccount();
    QTimer *Timer2 = nullptr;
    // ---- end of customer account

    // ---- line steps, the quantity box and cancellation (satis_lines.cpp)
    void connectLines();
    // The keypad's + and − on a line; − on a line of 1 removes it.
    void stepLineQuantity(int line, int step);
    bool onQuantityKey(QKeyEvent *event);
    // "Adet mikarı 7 haneden fazla olamaz": the quantity box is emptied.
    void refuseLongQuantity();
    void cancelSale();
    void sendFeed(const QString &line);
    checkout::Editor editor() const;
    // ---- end of line steps
};

namespace checkout::ui {

// The program's one sales screen, as the sign-in sees it; created on first use.
signin::SalesScreenPort &salesScreenPort();

}  // namespace checkout::ui
