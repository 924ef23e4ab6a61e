#pragma once

#include "platform/money.h"

#include <QFrame>
#include <QList>

class CandyButton;

namespace devices {
class ScalePanel;
}

namespace checkout::ui {

// The total and scale panel `toplamtutarframesi`: the grand total, the
// scale's unit price, weight, fixed tare and amount, its keys and the port
// lamp. It shows the scale panel's state and hands it the keys that need
// nothing of the sales screen; the market module shows the total alone,
// larger.
class ScalePanelFrame : public QFrame {
    Q_OBJECT
public:
    ScalePanelFrame(devices::ScalePanel &panel, QWidget *parent);

    void showTotal(Money total);
    // The port lamp: grey without a scale and until the scale first
    // answers, green while it answers, red while a scale is set but its port
    // is closed or it keeps silent.
    enum class ScaleLamp { NoScale, Answering, NotAnswering, Waiting };
    void showScaleLamp(ScaleLamp lamp);

    void useMarketLayout();
    // The keys the chosen scale model has.
    void applyScaleModel(int model);

signals:
    void totalClicked();
    // The keys that read the quantity box of the screen.
    void tareClicked();
    void mixedModeClicked();
    // The amount display switches the third price for new lines.
    void thirdPriceClicked();
    // After every key and display: the cashier goes on scanning.
    void barcodeFocusRequested();

private:
    void showPanel();
    // False, said, while no scale is set up.
    bool scaleSetUp();

    devices::ScalePanel &m_panel;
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
    ScaleLamp m_lamp = ScaleLamp::NoScale;
};

}  // namespace checkout::ui
