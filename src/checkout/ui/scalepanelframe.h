#pragma once

#include "platform/money.h"

#include <QFrame>
#include <QList>

class CandyButton;
class QLabel;

namespace checkout::ui {

// The total and scale panel `toplamtutarframesi`: the grand total, the
// scale's unit price, weight, fixed tare and amount, its keys and the port
// lamp. The market module shows the total alone, larger.
class ScalePanelFrame : public QFrame {
    Q_OBJECT
public:
    explicit ScalePanelFrame(QWidget *parent);

    void showTotal(Money total);
    // The unit price the panel shows: a weighed product's, or one typed
    // for a free-price line.
    void showUnitPrice(Money price);
    std::optional<Money> unitPrice() const;
    void setMixedMode(bool on);
    void setScaleOpen(bool open);

    void useMarketLayout();
    // The keys the chosen scale model has.
    void applyScaleModel(int model);

    // The displays after a line was added, after the entry was cleared and
    // after the sale was reset.
    void clearAfterLine();
    void clearTare();
    void clearForNewSale();

signals:
    void totalClicked();

private:
    QLabel *genelToplamEtiketi = nullptr;
    CandyButton *toplam = nullptr;
    QFrame *comdurumu = nullptr;
    CandyButton *birimfiyat = nullptr;
    CandyButton *net = nullptr;
    CandyButton *sabitdara = nullptr;
    CandyButton *terazitoplam = nullptr;
    CandyButton *sifirlama = nullptr;
    CandyButton *dara = nullptr;
    CandyButton *serbestsatis = nullptr;
    CandyButton *karisikmod = nullptr;
    QList<QWidget *> m_scaleFigures;  // hidden in the market module
};

}  // namespace checkout::ui
