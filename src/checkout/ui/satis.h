#pragma once

#include "core/signin.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

class CandyButton;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTabBar;
class QTableView;
class QTcpSocket;
class QTimer;

namespace checkout {
class SaleSession;
struct RoleButtons;
namespace ui {
class SaleGridModel;
}
}  // namespace checkout

// The sales screen: a touch till over the sale in progress. It is created
// once, shown by every sign-in and only hidden for a change of user.
class satis : public QWidget, public signin::SalesScreenPort {
    Q_OBJECT
public:
    explicit satis(checkout::SaleSession &session, QWidget *parent = nullptr);
    satis();
    ~satis() override;

    checkout::SaleSession &session() { return m_session; }

    void showSignedIn(const signin::User &user) override;
    void hideForUserChange() override;

    // Writes the code of `barkod` into the entry row after 10 ms.
    QTimer *const sonagec;
    // Puts the focus back into `barkod` after the interval it is started with.
    QTimer *const gec;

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
    void connectFeed();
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
    QTcpSocket *alici = nullptr;
};

namespace checkout::ui {

// The program's one sales screen, as the sign-in sees it; created on first use.
signin::SalesScreenPort &salesScreenPort();

}  // namespace checkout::ui
