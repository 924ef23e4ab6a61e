#pragma once

#include <QFrame>
#include <QList>

#include <functional>

class CandyButton;
class QLabel;

namespace checkout {
class SaleSession;
struct OrderContext;
}

namespace orders::ui {

// A table or a delivery order is being taken: its frame stands where the
// first four payment buttons are.
bool orderFrameShows(const checkout::OrderContext &order);

// The table frame `masaframe` of the sales screen: shown while a table of the
// map is on the sale and its bill not yet taken, in place of the first four
// payment buttons. It sends the order to the kitchens ("GÖNDER"), drops the edits
// ("VAZGEÇ"), cancels the table ("MASA İPTAL") or takes the bill ("HESAP AL").
// It also keeps the waiter buttons, wherever the screen shows them.
class TableFrame : public QFrame {
    Q_OBJECT
public:
    struct Parts {
        QList<CandyButton *> waiters;         // garson(0..3)
        QList<CandyButton *> paymentButtons;  // satisturu1(0..3), hidden while the frame shows
        std::function<int()> waiterCount;     // WaiterCount of the sales screen
    };

    TableFrame(checkout::SaleSession &sale, const Parts &parts, QWidget *parent);

    CandyButton *masakaydet = nullptr;
    CandyButton *masaiptal = nullptr;
    CandyButton *masakapat = nullptr;
    CandyButton *masahesapal = nullptr;
    // The table's captions ("MASA", its name, "GARSON  SEÇ"), for the screen
    // to place beside the waiter buttons; shown with the frame.
    QWidget *masabilgisi = nullptr;

signals:
    // A button ended its work: the barcode box takes the focus.
    void done();

private:
    void follow();
    void showWaiters();
    void chooseWaiter(int index);
    void send();
    void dropEdits();
    void cancelTable();
    void takeBill();

    checkout::SaleSession &m_sale;
    Parts m_parts;
    QLabel *siparisturu2 = nullptr;
    QLabel *masanumarasiyazi = nullptr;
    QString m_shownTable;
};

}  // namespace orders::ui
