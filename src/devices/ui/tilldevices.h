#pragma once

#include "checkout/ports.h"
#include "devices/poledisplay.h"
#include "devices/registerhandoff.h"
#include "devices/scalelink.h"
#include "devices/ui/monitorarka.h"

#include <QObject>
#include <QPointer>

namespace devices::ui {

// The device links of the till behind the sales screen's devices port: the
// scale's port and poll, the pole display and the customer screen on the
// second monitor. The program installs one for its run.
class TillDevices : public QObject, public checkout::DevicesPort {
    Q_OBJECT
public:
    explicit TillDevices(QObject *parent = nullptr);
    ~TillDevices() override;

    bool openScale(const ScaleLinkConfig &config) override;
    void attachSalesScreen(checkout::SaleSession &sale, ScalePanel &panel) override;
    void zeroScale() override;
    void tareScale() override;
    void tareScaleOnceOpen() override;
    void showOnPoleDisplay(const pole::Lines &lines, int delayMs) override;
    void showSecondLineOnPoleDisplay(const QString &second, int delayMs) override;
    void placeCustomerScreen() override;
    void showWeighedProduct(const QString &picturePath, const QString &description) override;
    core::Result handOffToRegister(const checkout::SaleSession &sale) override;
    core::Result finishRegisterHandOff(bool posted) override;

    ScaleLink &scale() { return m_scale; }
    PoleDisplay &poleDisplay() { return m_pole; }
    // The customer screen while it is shown.
    monitorarka *customerScreen() const { return m_customerScreen; }

private:
    cashregister::RegisterHandOff m_register;
    ScaleLink m_scale;
    PoleDisplay m_pole;
    checkout::SaleSession *m_sale = nullptr;
    ScalePanel *m_panel = nullptr;
    QPointer<monitorarka> m_customerScreen;
};

}  // namespace devices::ui
