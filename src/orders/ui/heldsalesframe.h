#pragma once

#include "platform/money.h"

#include <QFrame>
#include <QList>

class CandyButton;
class ElidedLabel;
class QLabel;
class QTableWidget;
class QTimer;

namespace checkout {
class SaleSession;
}
namespace orders::held {
struct HeldSale;
}
namespace orders::prints {
class SlipPrinter;
}

namespace orders::ui {

// The held-sales frame `bekletmeframe` over the whole sales screen. With a
// sale on the screen it holds it ("SATIŞI BEKLET", with or without the
// slip); with an empty sale it lists the nine newest held sales, previews the
// chosen one and brings it back ("EKRANA AL").
class HeldSalesFrame : public QFrame {
    Q_OBJECT
public:
    HeldSalesFrame(checkout::SaleSession &sale, QWidget *salesScreen);

    // The hold button `beklet` and F6; refused while the sale is a table or
    // an order.
    void open();

    CandyButton *bekletmeyap = nullptr;
    CandyButton *bekletmeyapyaz = nullptr;
    CandyButton *bekletmeekranaal = nullptr;
    CandyButton *bekletmekapat = nullptr;
    QList<CandyButton *> bekleyen;
    QTableWidget *bekletmegridi = nullptr;
    orders::prints::SlipPrinter *const slips;  // its timer is `bekletmeyazidr`

signals:
    // The frame closed: the barcode box takes the focus.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openHoldMode();
    void openListMode();
    void choose(int index);
    void hold(bool printSlip);
    void tellSlipNotPrinted(const QString &reason);
    void recallToScreen();
    void close();
    void showPreview(const orders::held::HeldSale &held);
    void clearPreview();
    void showFigures(const QString &staff, Money subtotal, Money discount, Money total);
    void coverScreen();

    checkout::SaleSession &m_sale;
    QList<int> m_listedKeys;  // bekleyenfisno
    int m_chosenKey = 0;      // bekleyenfisnosu; 0 when none is chosen
    ElidedLabel *bekletaratoplam = nullptr;
    ElidedLabel *bekletindirim = nullptr;
    ElidedLabel *beklettoplam = nullptr;
    ElidedLabel *bekleyenmusteriadi = nullptr;
    QLabel *uyariyazissi = nullptr;
    QTimer *urarikapat = nullptr;
};

}  // namespace orders::ui
