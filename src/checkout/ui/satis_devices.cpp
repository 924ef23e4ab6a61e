// The sales screen's device links: the scale panel and its keys, the
// keypad, the staff quick switch, the pole display's line writer and the
// cash drawer. The scale's rules live in the panel; the port behind it is
// the devices port's.
#include "checkout/ui/satis.h"

#include "checkout/ports.h"
#include "checkout/saleentry.h"
#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "checkout/salesscreenrules.h"
#include "checkout/ui/scalepanelframe.h"
#include "checkout/ui/touchparts.h"
#include "core/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/outsideprogram.h"
#include "core/settingskeys.h"
#include "core/ui/warning.h"
#include "devices/poledisplay.h"
#include "devices/scalelink.h"
#include "devices/scalepanel.h"

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

const QString kPasswordPrompt = QStringLiteral("%1 için şifrenizi giriniz");
const QString kWrongPassword = QStringLiteral("Şifre yanlış. Kullanıcı değiştirilmedi.");
const QString kWaitBeforeTrying = QStringLiteral("Çok sayıda yanlış şifre girildi. Biraz bekleyip yeniden deneyin.");
const QString kAddWeighedLine = QStringLiteral("EKLE");

// The picture of free unit-price entry: a key that says what its press
// does, the weighing at the typed price added to the sale.
QPixmap freePricePicture(QSize size)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 2));
    painter.setBrush(QColor(0x2e, 0x7d, 0x32));
    painter.drawRoundedRect(QRectF(picture.rect()).adjusted(1, 1, -1, -1), 6, 6);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(qMax(8, size.height() / 3));
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(kAddWeighedLine) > size.width() - 4)
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, kAddWeighedLine);
    return picture;
}

checkout::ui::ScalePanelFrame::ScaleLamp lampOf(devices::ScaleState state)
{
    using Lamp = checkout::ui::ScalePanelFrame::ScaleLamp;
    switch (state) {
    case devices::ScaleState::Waiting:
        return Lamp::Waiting;
    case devices::ScaleState::Answering:
        return Lamp::Answering;
    case devices::ScaleState::Silent:
        break;
    }
    return Lamp::NotAnswering;
}

}  // namespace

void satis::connectDevices()
{
    using checkout::ui::ScalePanelFrame;
    checkout::devices().attachSalesScreen(m_session, *m_scalePanel);
    // A weighed line goes in after the handler that asked for it has ended,
    // so the scale's reading never re-enters a line being added.
    connect(m_scalePanel, &devices::ScalePanel::lineRequested, this, &satis::takeScaleLine, Qt::QueuedConnection);
    connect(m_scalePanel, &devices::ScalePanel::displaysChanged, this, &satis::showWeighedProduct);
    connect(m_scalePanel, &devices::ScalePanel::scaleStateChanged, toplamtutarframesi,
            [this](devices::ScaleState state) { toplamtutarframesi->showScaleLamp(lampOf(state)); });
    connect(m_scalePanel, &devices::ScalePanel::scaleFailed, this,
            [this](const QString &message) { modulegeneral::ShowWarning(message, this); });
    connect(&m_session, &checkout::SaleSession::totalsChanged, this,
            [this] { m_scalePanel->setSaleTotalZero(m_session.totals().net.isZero()); });

    connect(toplamtutarframesi, &ScalePanelFrame::tareClicked, this, &satis::pressTare);
    connect(toplamtutarframesi, &ScalePanelFrame::mixedModeClicked, this, &satis::pressMixedMode);
    connect(toplamtutarframesi, &ScalePanelFrame::thirdPriceClicked, this, &satis::toggleThirdPrice);
    connect(toplamtutarframesi, &ScalePanelFrame::barcodeFocusRequested, this, &satis::focusBarcode);
    checkout::ui::hookEvents(satilanresim, [this] { confirmWeighing(); }, {});
    satilanresim->setCursor(Qt::PointingHandCursor);
    satilanresim->setToolTip(QStringLiteral("Tartılan ürünü satışa ekler"));

    connect(kasaac, &CandyButton::clicked, this, &satis::openDrawer);

    connect(&m_session, &checkout::SaleSession::lineEntered, this, [this](int index, Quantity quantityAdded) {
        const checkout::SaleLine &line = m_session.line(index);
        checkout::pole::showLineAdded(line.name, line.price1, quantityAdded.text(), m_session.totals().net,
                                      ::devices::pole::kLineChangeDelayMs);
    });
}

// At every sign-in: the scale of the settings, its lamp red when its port
// did not open and green only once the scale answers. The first sign-in
// after the screen loaded tares the scale as soon as its port is open.
void satis::startScale()
{
    using Lamp = checkout::ui::ScalePanelFrame::ScaleLamp;
    const devices::ScaleLinkConfig config = devices::ScaleLinkConfig::fromSettings();
    if (!config.hasScale())
        toplamtutarframesi->showScaleLamp(Lamp::NoScale);
    else
        toplamtutarframesi->showScaleLamp(checkout::devices().openScale(config) ? Lamp::Waiting
                                                                                : Lamp::NotAnswering);
    if (m_loadTarePending) {
        m_loadTarePending = false;
        if (signin::currentUser().TareReset())
            checkout::devices().tareScaleOnceOpen();
    }
}

void satis::confirmWeighing()
{
    const QString refusal = m_scalePanel->confirmWeighing(adet->text());
    if (!refusal.isEmpty())
        modulegeneral::ShowWarning(refusal, this);
    focusBarcode();
}

void satis::takeScaleLine(const devices::ScaleSaleLine &line)
{
    barkod->setText(line.code);
    adet->setText(line.quantityText);
    checkout::EntryOptions options = entryOptions();
    options.freeUnitPrice = line.unitPrice;
    enterLine(line.code, checkout::entryQuantity(line.quantityText), options);
}

// The product being weighed: its name, and the empty picture once nothing is.
void satis::showWeighedProduct()
{
    satilanurun->setText(m_scalePanel->productName());
    switch (m_scalePanel->picture()) {
    case devices::PanelPicture::Product:
        break;
    case devices::PanelPicture::Empty:
        satilanresim->setPixmap(m_defaultPicture);
        break;
    case devices::PanelPicture::FreePrice:
        satilanresim->setPixmap(freePricePicture(satilanresim->size()));
        break;
    }
}

void satis::pressTare()
{
    if (m_scalePanel->pressTare(adet->text()))
        adet->clear();
}

void satis::pressMixedMode()
{
    if (const std::optional<QString> code = m_scalePanel->pressMixedMode(adet->text()))
        switchStaff(*code);
}

// The staff quick switch: the user of the code signs in with their own
// password, and their role and permissions apply at once.
void satis::switchStaff(const QString &code)
{
    adet->clear();
    connection::EnsureOpen();
    const std::optional<signin::User> user = signin::findByStaffCode(connection::Db(), code);
    if (!user) {
        focusBarcode();
        return;
    }
    bool entered = false;
    const QString password = QInputDialog::getText(this, modulegeneral::ProgramTitle(), kPasswordPrompt.arg(user->ad),
                                                   QLineEdit::Password, {}, &entered);
    if (entered) {
        const signin::Attempt attempt = m_staffGate.switchTo(connection::Db(), *user, password);
        switch (attempt.outcome) {
        case signin::Outcome::SignedIn:
            // The sign-in has closed the screens of the user before and put
            // this user's name and role on the till.
            checkout::orderScreen().recallHeldSalesOfStaff(attempt.user.ad);
            break;
        case signin::Outcome::NoUser:
            modulegeneral::ShowWarning(kWrongPassword, this);
            break;
        case signin::Outcome::Waiting:
            modulegeneral::ShowWarning(kWaitBeforeTrying, this);
            break;
        }
    }
    focusBarcode();
}

void satis::pressKeypadKey(const QString &caption)
{
    const QString key = caption == checkout::ui::kDeleteKey ? devices::kClearKey : caption;
    const QString typed = m_scalePanel->pressKey(key, adet->text());
    if (typed.size() > checkout::ui::kQuantityBoxLength)
        refuseLongQuantity();
    else
        adet->setText(typed);
    focusBarcode();
}

// New lines take the third price, or no longer do.
void satis::toggleThirdPrice()
{
    checkout::SaleHeader header = m_session.header();
    header.discountToggle = !header.discountToggle;
    m_session.setHeader(header);
}

void satis::openDrawer()
{
    // The key is pressed on purpose: a drawer that does not open says why.
    QString error;
    if (!outsideprogram::start(settings::key::CashDrawerProgram, {}, &error))
        modulegeneral::ShowWarning(QStringLiteral("Para çekmecesi açılamadı: %1").arg(error), this);
    focusBarcode();
}
