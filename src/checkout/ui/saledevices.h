#pragma once

#include "core/signin.h"

#include <QObject>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace checkout {
class SaleSession;
class ScanQueue;
struct Scan;
}  // namespace checkout

namespace devices {
class ScalePanel;
struct ScaleSaleLine;
}  // namespace devices

namespace checkout::ui {

class ScalePanelFrame;

// The devices as they touch the sales screen: the scale and its panel's
// keys, the keypad into the quantity box, the staff quick switch on the
// scale panel's code, the queue of scale and count codes, the cash drawer
// and the pole display's line writer. The scale's rules live in the panel;
// the port behind it is the devices port's.
class SaleDevices : public QObject {
    Q_OBJECT
public:
    // `quantityBox`: `adet`, where the keypad types and the scale keys read.
    SaleDevices(SaleSession &sale, devices::ScalePanel &panel, QLineEdit *quantityBox, QWidget *screen);

    // `frame` shows the panel, a press on `picture` confirms the weighing,
    // `drawerKey` opens the drawer.
    void connectToScreen(ScalePanelFrame *frame, QLabel *picture, QAbstractButton *drawerKey);
    // The screen's load zeroes the scale; the first sign-in after it tares it.
    void zeroScale();
    // At every sign-in: the scale of the settings, its lamp red when its port
    // did not open and green only once the scale answers.
    void startScale();
    // A keypad key into the quantity box.
    void pressKeypadKey(const QString &caption);
    // A scale or count code waits its turn.
    void queueScan(const Scan &scan);

signals:
    // A weighed line for the sale, after the handler that asked for it has ended.
    void lineRequested(const devices::ScaleSaleLine &line);
    // The product being weighed changed.
    void weighedProductChanged();
    // A queued code's turn came.
    void scanDue(const Scan &scan);
    // The keypad typed more than the quantity box holds.
    void quantityTooLong();
    void barcodeFocusRequested();

private:
    void confirmWeighing();
    void pressTare();
    void pressMixedMode();
    // The staff quick switch: the user of the code signs in with their own
    // password, and their role and permissions apply at once.
    void switchStaff(const QString &code);
    // New lines take the third price, or no longer do.
    void toggleThirdPrice();
    void openDrawer();

    SaleSession &m_sale;
    devices::ScalePanel &m_panel;
    QLineEdit *const m_quantityBox;
    QWidget *const m_screen;
    ScalePanelFrame *m_frame = nullptr;
    ScanQueue *const m_scanQueue;  // tartiliurunlistesi and its timer karekodlarısat
    signin::Gate m_staffGate;
    bool m_tarePending = false;  // the tare after the load waits for the first sign-in
};

}  // namespace checkout::ui
