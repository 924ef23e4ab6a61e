#pragma once

#include "orders/callerid.h"
#include "orders/phonefeed.h"
#include "orders/tablemap.h"

#include "core/ui/elidedlabel.h"

#include <QLabel>
#include <QList>
#include <QWidget>

#include <memory>

class CandyButton;
class QComboBox;
class QLineEdit;
class QStackedWidget;
class QTabBar;

namespace checkout {
class SaleSession;
}
namespace orders::prints {
class SlipPrinter;
}
namespace orders::ui {
class CallLogPage;
class WaitingOrdersPage;
}

namespace orders::ui {

// A table box `masa(n)` of the map: shows the table's name, or the summary
// of its open order, and reports presses of any mouse button. Its place is
// its share of the map's row; a long line ends with "…".
class TableBox : public ElidedLabel {
    Q_OBJECT
public:
    TableBox(int table, QWidget *parent);
    int table() const { return m_table; }
    // The box's text as the order keeps it, lines separated by CR LF.
    QString boxText() const { return m_text; }
    void setBoxText(const QString &text);

signals:
    void pressed(int table, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_table;
    QString m_text;
};

}  // namespace orders::ui

// The order screen ("PAKER SERVİS"): the waiting delivery and takeaway
// orders, the table map and the call log on four pages. It is loaded hidden
// once the sales screen has been activated twice and stays loaded, so that
// its phone feeds (the caller-ID device and the phone-number listener) log
// every incoming call while the cashier sells; each call is announced with
// a fading message and a sound.
//
// From the map a table's order goes onto the sales screen, moves to a free
// table, merges into another, or gets its bill; tables and regions are
// renamed on the screen's own keyboard.
class paketservis : public QWidget {
    Q_OBJECT
public:
    enum Page { DeliveryPage = 0, TakeawayPage = 1, TablePage = 2, CallPage = 3 };
    enum class MapMode { Normal = 0, Move = 1, Merge = 2, Bill = 3 };

    explicit paketservis(checkout::SaleSession &sale, QWidget *parent = nullptr);
    paketservis();
    ~paketservis() override;

    // RefreshTableMap: every box and region caption afresh.
    void RefreshTableMap();
    // Selects a page and loads it, as the user's page change does.
    void showPage(int page);
    // Shows the screen over the whole display, in front.
    void showOnTop();

    // Starts the caller-ID device of the settings, its status check and the
    // phone-number listener; once per run, later calls do nothing.
    void startPhoneFeeds();
    // The same with the source and the listener's address given.
    void startPhoneFeeds(std::unique_ptr<orders::callerid::Source> source,
                         const orders::phone::ListenerConfig &listener);
    // RestartListener: listens afresh on the address of the feeds.
    void RestartListener();
    orders::phone::Listener &listener() { return *verici; }
    orders::callerid::StatusPoll *callerIdPoll() const { return m_poll; }

    MapMode mapMode() const { return m_mode; }
    orders::ui::TableBox *tableBox(int table) const { return masa.at(table); }

    QTabBar *siparistibi = nullptr;
    QTabBar *masaframe = nullptr;   // the five regions
    QList<orders::ui::TableBox *> masa;
    CandyButton *masahazirla = nullptr;   // "SATŞ EKRANINA AL"
    CandyButton *masakatar = nullptr;     // "MASA AKTAR"
    CandyButton *masabirlstir = nullptr;  // "MASA BİRLEŞTİR"
    CandyButton *yazdir = nullptr;        // "ADİSYON YAZ"
    CandyButton *kapat = nullptr;         // "GERİ"
    QWidget *klavyeframe = nullptr;
    QLabel *klavyebaslik = nullptr;
    QComboBox *masaadi = nullptr;
    CandyButton *yenimusteri = nullptr;          // "KAYDET"
    CandyButton *urunislemlerivazgec = nullptr;  // "KAPAT"
    orders::prints::SlipPrinter *const bills;    // its timer is `yazdirzamanalam`

    orders::ui::WaitingOrdersPage *paketler = nullptr;  // "PAKET SERVİS"
    orders::ui::WaitingOrdersPage *gelaller = nullptr;  // "GEL AL SERVİS"
    orders::ui::CallLogPage *arayanlar = nullptr;       // "ARAYANLAR"
    // The call writer's box: a number of 7 or more characters written into
    // it is logged as a call. Both feeds and the customer picker write it.
    QLineEdit *arayantelefon = nullptr;
    QLabel *sonarayan = nullptr;  // the last number received
    QLabel *telefon = nullptr;    // the caller-ID device's state
    QLabel *dinleyici = nullptr;  // the phone-number listener's state

signals:
    // A table's order went onto the sales screen.
    void tableLoaded(int table);
    // The call writer logged a call (or failed to store it, and said so).
    void callLogged(const QString &number);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildStatusBar();
    void connectFeeds();
    void activate();
    void takeFeedNumber(const QString &number);
    void writeCall(const QString &number);
    void showCallerIdState(bool connected);
    QWidget *buildMapPage();
    QWidget *buildKeyboard();
    void onBoxPressed(int table, Qt::MouseButton button);
    void onTableClicked(int table);
    void onRegionPressed(Qt::MouseButton button);
    void startMode(MapMode mode, CandyButton *button);
    void moveTo(int table);
    void mergeInto(int table);
    void printBill(int table);
    void endBillMode();
    void loadPressedTable();
    void openKeyboard(const QString &caption, bool show);
    void typeKey(const QString &caption);
    void saveName();
    void paint(CandyButton *button, int red, int green, int blue);

    checkout::SaleSession &m_sale;
    QStackedWidget *m_pages = nullptr;
    orders::phone::Listener *const verici;
    orders::phone::ListenerConfig m_listenerConfig;
    std::unique_ptr<orders::callerid::Source> CIDv51;
    orders::callerid::StatusPoll *m_poll = nullptr;
    QStackedWidget *m_regions = nullptr;
    MapMode m_mode = MapMode::Normal;
    int m_source = -1;
    int m_target = -1;
    int m_pressedTable = -1;
};
