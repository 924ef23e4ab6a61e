#pragma once

#include "core/signin.h"
#include "platform/money.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

class CandyButton;
class QBoxLayout;
class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTabBar;
class QTableView;
class QTimer;

namespace checkout {
class SaleSession;
struct RoleButtons;
class ScanQueue;
class LabelPrinter;
struct Scan;
struct Entry;
struct EntryOptions;
enum class PaymentTab;
struct ChangeFigures;
struct Editor;
namespace ui {
class SaleGridModel;
}
}  // namespace checkout

namespace devices {
class SalesFeed;
}

// The sales screen: a touch till over the sale in progress. It is created
// once, shown by every sign-in and only hidden for a change of user.
class satis : public QWidget, public signin::SalesScreenPort {
    Q_OBJECT
public:
    explicit satis(checkout::SaleSession &session, QWidget *parent = nullptr);
    satis();
    ~satis() override;

    checkout::SaleSession &session() { return m_session; }
    devices::SalesFeed &feed() { return *alici; }

    // Couriers and waiters on the staff buttons, for the order screens.
    int CourierCount() const { return m_courierCount; }
    QString FirstCourier() const { return m_firstCourier; }
    int WaiterCount() const { return m_waiterCount; }
    QString FirstWaiter() const { return m_firstWaiter; }
    // Activations since the screen was made; the second one preloads the
    // order screen.
    int SalesScreenActivations() const { return m_activations; }

    void showSignedIn(const signin::User &user) override;
    void hideForUserChange() override;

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

    // ---- payment, line edits and returns (satis_payment.cpp)
signals:
    // The product's new price was stored: the quick label screen prints its
    // label (modal; the line is changed when it returns).
    void quickLabelRequested(const QString &barcode);
    // ---- end of payment

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QFrame *buildTopBar();
    QWidget *buildSalePanel();
    QWidget *buildLinePanel();
    QWidget *buildTotalsStrip();
    QWidget *buildQuickKeys();
    QWidget *buildStaffRow();
    QWidget *buildTotalFrame();
    QWidget *buildPaymentRow();
    QWidget *buildKeypadAndActions();
    void buildHiddenFrames();

    void load();
    void useMarketLayout();
    void applyScaleModel();
    void fillStaffButtons(const QList<CandyButton *> &buttons, const QString &roleText, int *count,
                          QString *first);
    void onActivated();

    void applyRole(const checkout::RoleButtons &buttons);
    void applyPostingPermission();
    void startScale();
    void setScaleStatus(bool open);

    void showTotals();
    void showHeader();
    void showReceiptNumber(int number);
    void showTodaysCount(int count);
    void resetControls();
    void applyColumnWidths();
    void onGridClicked(const QModelIndex &index);
    void moveEntryToGrid();
    void focusBarcode();

    checkout::SaleSession &m_session;
    checkout::ui::SaleGridModel *m_gridModel = nullptr;
    QPixmap m_defaultPicture;  // temresmi

    // Top bar.
    QLineEdit *kullanici = nullptr;
    QLabel *musteriadi2 = nullptr;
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
    QLineEdit *adet = nullptr;
    CandyButton *urunbul = nullptr;
    QTableView *satisekrani1 = nullptr;
    QLabel *satilanresim = nullptr;
    QLabel *satilanurun = nullptr;
    QLabel *satilanurun2 = nullptr;
    QLineEdit *urunbarkodu = nullptr;
    QLineEdit *urunadi = nullptr;
    QLineEdit *urunagiirligi = nullptr;
    QLineEdit *urunfiyati = nullptr;
    QLineEdit *aciklama = nullptr;
    QLabel *toplamnedir = nullptr;
    QLabel *uruniskontotoplami = nullptr;
    QLabel *geneliskoto = nullptr;
    QLabel *netim = nullptr;

    // Quick keys, couriers and waiters.
    QList<CandyButton *> hizliayar;
    QList<CandyButton *> hizlitus1;
    QList<CandyButton *> motorcu;
    QList<CandyButton *> garson;

    // Total and scale panel.
    QFrame *toplamtutarframesi = nullptr;
    QLabel *genelToplamEtiketi = nullptr;
    CandyButton *toplam = nullptr;
    QList<QWidget *> m_scaleFigures;  // hidden in the market module
    CandyButton *birimfiyat = nullptr;
    CandyButton *net = nullptr;
    CandyButton *sabitdara = nullptr;
    CandyButton *terazitoplam = nullptr;
    CandyButton *sifirlama = nullptr;
    CandyButton *dara = nullptr;
    CandyButton *serbestsatis = nullptr;
    CandyButton *karisikmod = nullptr;
    QFrame *comdurumu = nullptr;

    // Payment type.
    QTabBar *satisturu = nullptr;
    QList<CandyButton *> satisturu1;
    QComboBox *iadeturu = nullptr;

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

    // Change frame and the covers of start-up and of long jobs.
    QFrame *paraustuframesi = nullptr;
    CandyButton *kaydet2 = nullptr;
    CandyButton *kaydetveyazarkasa2 = nullptr;
    CandyButton *paraustuyazdir = nullptr;
    CandyButton *paraustukapat = nullptr;
    QList<CandyButton *> yemekkarti;
    QLabel *perde = nullptr;
    QFrame *uyari = nullptr;

    QTimer *zaman = nullptr;
    QTimer *uyarikapat = nullptr;
    QTimer *urarikapat = nullptr;
    devices::SalesFeed *const alici;  // the sales-event feed

    int m_courierCount = 0;
    QString m_firstCourier;
    int m_waiterCount = 0;
    QString m_firstWaiter;
    int m_activations = 0;

    // ---- barcode entry (satis_barcode.cpp)
    void connectBarcodeEntry();
    void buildMissingProductFrame();
    bool onBarcodeKey(QKeyEvent *event);
    void enterBarcode();
    void enterQueued(const checkout::Scan &scan);
    checkout::EntryOptions entryOptions() const;
    void showEnteredLine(const checkout::Entry &entry);
    void clearEntry();
    void switchPaymentTab(checkout::PaymentTab tab);
    void takeTenPercentOff();
    void stepNewestQuantity(double step);
    void takePickedProduct(const QString &picked);
    void showProductMissing(const QString &code);
    void fillNameFromCatalogue();
    bool onMissingProductKey(QObject *box, QKeyEvent *event);
    void quickAddProduct();
    void closeMissingProduct();

    checkout::ScanQueue *m_scanQueue = nullptr;  // tartiliurunlistesi and its timer karekodlarısat
    QFrame *urunbulunamadiframesi = nullptr;     // "urunbulunamadıframesi"
    QLineEdit *bulunulamayaurun = nullptr;
    QLineEdit *yeniurunadi = nullptr;            // the frame's "urunadi"
    QLineEdit *urunsatisi = nullptr;
    QList<CandyButton *> bununamayanurunfiyat;
    CandyButton *urunbuunamadibeklet = nullptr;
    CandyButton *urunbuunamadikaydet = nullptr;
    CandyButton *urunbulunamadikapat = nullptr;
    CandyButton *klavye1 = nullptr;
    QTimer *hazirurunlerdenbul = nullptr;
    // ---- end of barcode entry

    // ---- commands (satis_commands.cpp)
    void connectCommands();
    void openProductPicker(const QString &nameFilter);
    void endProgramFromExitButton();
    void endProgramFromCloseButton();
    void toggleWindowSize();
    void showShortcutHelp();
    void openPastSales();
    CandyButton *vkCommand9 = nullptr;
    // ---- end of commands

    // ---- receipt and label printing (satis_printing.cpp)
    void connectPrinting();
    void printLabel();
    checkout::LabelPrinter *m_labelPrinter = nullptr;
    // ---- end of printing

    // ---- posting (satis_posting.cpp)
    void connectPosting();
    // "KAY DET" and F3.
    void postFromSaveButton();
    // "KAYDET" of the change frame: refused while the customer gave too little.
    void postFromChangeFrame();
    // "KAYDET YAZDIR" and F5: nothing on an empty sale.
    void postAndPrint();
    void postSale(bool print);
    // The chosen meal-card button (MealCardIndex); the meal-card buttons set it.
    int m_mealCardIndex = 0;
    // ---- end of posting

    // ---- payment, line edits and returns (satis_payment.cpp)
    void connectPayment();
    QBoxLayout *buildPaymentParts(QWidget *panel);
    void buildPaymentFrames();
    void buildChangeFrame();
    void buildLineEditFrame();
    void buildDiscountFrame();
    void buildReturnFrame();
    void showPaymentParts();
    void choosePayment(int index);
    void toggleChangeFrame();
    void ShowChangeOnDisplay();
    void printFromChangeFrame();
    void closeChangeFrame();
    void clearChangeFrame();
    // The change frame's figures; false, with the message shown, when they
    // refuse a posting (not a number, or too little money).
    checkout::ChangeFigures changeFrameFigures() const;
    bool changeFrameAccepts();
    void chooseMealCard(int index);
    void onGridCellClicked(const QModelIndex &index);
    void openLineEdit(int line, bool askPrice);
    void selectLineEditBox(int mode);
    void applyLineEdit();
    void changePriceForGood(bool printLabel);
    void addVariant(const QString &variant);
    void removeEditedLine();
    void closeLineEdit();
    // The keypad's + and − on a line; − on a line of 1 removes it.
    void stepLineQuantity(int line, int step);
    bool onQuantityKey(QKeyEvent *event);
    void openDiscountFrame();
    void selectDiscountBox(int mode);
    void confirmDiscount();
    void roundAmountToPay(bool toTenLira);
    void closeDiscountFrame();
    void chooseReturnMethod(int index);
    void cancelSale();
    void showAmountToPayOnPole(int delayMs);
    void sendFeed(const QString &line);
    checkout::Editor editor() const;

    QLineEdit *nakitmiktari = nullptr;
    QLineEdit *posmiktari = nullptr;

    QLineEdit *verilen = nullptr;
    CandyButton *toplam1 = nullptr;
    CandyButton *paraustuetiketi = nullptr;  // "paraüstü"
    QList<CandyButton *> paramgir;
    QList<CandyButton *> para;
    QLabel *secilenkart = nullptr;

    QFrame *urunislemleri = nullptr;
    QLabel *urununadi = nullptr;
    int m_editedLine = -1;    // satir
    int m_lineEditMode = 1;   // LineEditMode: 1 quantity, 2 price
    QLineEdit *adetdegis = nullptr;
    QLineEdit *fiyatdegis = nullptr;
    QList<CandyButton *> duzenlemetusu;
    QList<CandyButton *> urun;
    CandyButton *satiskalici = nullptr;
    CandyButton *vkCommand7 = nullptr;
    CandyButton *urunsil = nullptr;
    CandyButton *urunislemlerikapat = nullptr;

    QFrame *iskontoframesi = nullptr;
    QLabel *baa = nullptr;
    QLineEdit *iskontotutar = nullptr;
    QLineEdit *iskmikari = nullptr;
    int m_discountEntryMode = 1;  // DiscountEntryMode: 1 amount, 2 percent
    QList<CandyButton *> iskontotustakimi;
    CandyButton *vkCommand5 = nullptr;
    CandyButton *vkCommand4 = nullptr;
    CandyButton *vkCommand6 = nullptr;
    CandyButton *vkCommand3 = nullptr;
    CandyButton *vkCommand1 = nullptr;
    CandyButton *iskkapat = nullptr;

    QFrame *iadesecenekleri = nullptr;
    QDateEdit *iadetarihi = nullptr;
    CandyButton *iadesecenekikapat = nullptr;
    // ---- end of payment
};

namespace checkout::ui {

// The program's one sales screen, as the sign-in sees it; created on first use.
signin::SalesScreenPort &salesScreenPort();

}  // namespace checkout::ui
