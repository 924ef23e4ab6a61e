#pragma once

#include <QFrame>
#include <QList>

#include <functional>

class CandyButton;
class QLabel;

namespace checkout {
class SaleSession;
}
namespace orders::prints {
class SlipPrinter;
}

namespace orders::ui {

// The delivery frame `paketframe` of the sales screen: shown while a
// delivery or takeaway order is being taken, in place of the first four
// payment buttons. "  GÖNDER" saves the order as waiting, prints its ticket
// and sends its kitchen lines; "İPTAL" drops the edits. It also keeps the
// courier buttons, hidden for a takeaway order.
class DeliveryFrame : public QFrame {
    Q_OBJECT
public:
    struct Parts {
        QList<CandyButton *> couriers;        // motorcu(0..3)
        QList<CandyButton *> paymentButtons;  // satisturu1(0..3), hidden while the frame shows
        std::function<int()> courierCount;    // CourierCount of the sales screen
        std::function<QString()> userName;    // kullanici: who takes the order
    };

    DeliveryFrame(checkout::SaleSession &sale, const Parts &parts, QWidget *parent);

    CandyButton *paketkaydet = nullptr;
    CandyButton *paketiptal = nullptr;
    // The order's captions (kind, customer, "KURYE SEÇ"), for the screen to
    // place beside the courier buttons; shown with the frame.
    QWidget *paketbilgisi = nullptr;
    // Prints the ticket 400 ms after the save: timer `siparisfastyaz`.
    orders::prints::SlipPrinter *const tickets;

signals:
    // A button ended its work: the barcode box takes the focus.
    void done();

private:
    void follow();
    void chooseCourier(int index);
    void save();
    // Fills the scratch tables with the ticket of the order on the sale.
    bool fillTicket();
    void dropEdits();

    checkout::SaleSession &m_sale;
    Parts m_parts;
    QLabel *siparisturu = nullptr;
    QLabel *paketmusterisi = nullptr;
    QLabel *kuryesec = nullptr;  // "KURYE SEÇ", for a delivery
};

}  // namespace orders::ui
