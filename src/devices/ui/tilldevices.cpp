/*
 * Connects the sales screen to the scale, the pole display, the customer screen and the cash
 * register, mostly by passing calls on to the member that owns the device. attachSalesScreen() has
 * to come before placeCustomerScreen(), which needs the stored sale. The sale and the panel are
 * borrowed, not owned. A hand-off to the register has two steps, handOffToRegister() and then
 * finishRegisterHandOff(), which is told whether the sale was posted.
 */
#include "devices/ui/tilldevices.h"

#include "checkout/salesession.h"
#include "core/currentuser.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/warning.h"
#include "devices/customerscreen.h"
#include "devices/scalepanel.h"
#include "devices/ui/monitorarka.h"

namespace devices::ui {

TillDevices::TillDevices(QObject *parent) : QObject(parent)
{
    connect(&m_pole, &PoleDisplay::failed, this, [](const QString &message) { modulegeneral::ShowWarning(message); });
}

// The customer screen is a window of its own, deleted here by hand. If it is already gone, the
// QPointer is null and the delete does nothing.
TillDevices::~TillDevices()
{
    delete m_customerScreen;
}

bool TillDevices::openScale(const ScaleLinkConfig &config)
{
    return m_scale.start(config);
}

void TillDevices::attachSalesScreen(checkout::SaleSession &sale, ScalePanel &panel)
{
    m_sale = &sale;
    m_panel = &panel;
    // The panel and the total source below work on references, so the sale must outlive its use by
    // the pole display. The total is computed when it is asked for and not stored here.
    panel.attach(m_scale);
    // The numeric display always shows the sale's grand total.
    m_pole.setTotalSource([&sale] { return sale.totals().net; });
}

void TillDevices::zeroScale()
{
    m_scale.run(scale::Command::Zero);
}

void TillDevices::tareScale()
{
    if (m_scale.isOpen())
        m_scale.run(scale::Command::AfterSaleTare);
}

void TillDevices::tareScaleOnceOpen()
{
    m_scale.tareOnceOpen();
}

void TillDevices::showOnPoleDisplay(const pole::Lines &lines, int delayMs)
{
    m_pole.show(lines, delayMs);
}

void TillDevices::showSecondLineOnPoleDisplay(const QString &second, int delayMs)
{
    m_pole.showSecondLine(second, delayMs);
}

// Does nothing when the settings give no monitor or no sale is attached yet. The screen is created
// on the first successful call; later calls only move it to the monitor now set, or make a new one
// if it was destroyed meanwhile.
void TillDevices::placeCustomerScreen()
{
    const std::optional<mdlMonitors::MonitorRecord> monitor =
        customerscreen::monitorAtSignIn(settings::value(settings::key::SecondScreen));
    if (!monitor || !m_sale)
        return;
    if (!m_customerScreen)
        m_customerScreen = new monitorarka(*m_sale, m_panel);
    m_customerScreen->showOn(*monitor);
}

void TillDevices::showWeighedProduct(const QString &picturePath, const QString &description)
{
    if (m_customerScreen)
        m_customerScreen->showWeighedProduct(picturePath, description);
}

// Copies the sale into the register's own structure, so the hand-off works on a snapshot taken
// now, with the present settings and time.
core::Result TillDevices::handOffToRegister(const checkout::SaleSession &sale)
{
    cashregister::Sale handed;
    for (const checkout::SaleLine &line : sale.lines())
        handed.lines << cashregister::Line{line.barcode, line.name,      line.quantity,
                                           line.unitPrice, line.productNo, line.vatRate};
    // A plain number cast: the values of paymentTab and cashregister::Tab have to stay in step.
    handed.tab = static_cast<cashregister::Tab>(sale.header().paymentTab);
    handed.total = sale.totals().net;
    handed.todaysReceiptCount = sale.todaysReceiptCount();
    return m_register.handOff(handed, cashregister::settingsNow(), QDateTime::currentDateTime());
}

core::Result TillDevices::finishRegisterHandOff(bool posted)
{
    return m_register.finish(posted);
}

}  // namespace devices::ui
