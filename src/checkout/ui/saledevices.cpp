/*
 * Connects the scale panel, keypad, staff switch, scan queue, cash drawer and pole display to the
 * sales screen and its sale. Key presses go with the quantity box's text to the panel, whose
 * answer decides whether the box is cleared, a warning is shown or a staff change begins. Readings
 * and state changes come back as signals. connectToScreen() must run before startScale(), which
 * uses the frame stored there.
 */
#include "checkout/ui/saledevices.h"

#include "checkout/ports.h"
#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "checkout/scanqueue.h"
#include "checkout/ui/scalepanelframe.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/outsideprogram.h"
#include "core/settingskeys.h"
#include "core/ui/screenfit.h"
#include "core/ui/userchange.h"
#include "core/ui/warning.h"
#include "devices/poledisplay.h"
#include "devices/scalelink.h"
#include "devices/scalepanel.h"
#include "platform/turkishtext.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>

namespace checkout::ui {

namespace {

const QString kPasswordPrompt = QStringLiteral("%1 için şifrenizi giriniz");
constexpr int kPromptWidth = 420;
const QString kWrongPassword = QStringLiteral("Şifre yanlış. Kullanıcı değiştirilmedi.");
const QString kWaitBeforeTrying = QStringLiteral("Çok sayıda yanlış şifre girildi. Biraz bekleyip yeniden deneyin.");

// The question of the password, in a box of its own width whatever the
// name: a long name ends with "…".
QString passwordPrompt(const QString &name, const QFontMetrics &metrics)
{
    // The fixed words are measured with an empty name, and the name gets what is left: of 420 with
    // 250 taken by the words, 170 remain before it is cut.
    const int room = screenfit::scaled(kPromptWidth) - metrics.horizontalAdvance(kPasswordPrompt.arg(QString()));
    return kPasswordPrompt.arg(trtext::isolated(metrics.elidedText(name, Qt::ElideRight, room)));
}

ScalePanelFrame::ScaleLamp lampOf(::devices::ScaleState state)
{
    using Lamp = ScalePanelFrame::ScaleLamp;
    switch (state) {
    case ::devices::ScaleState::Waiting:
        return Lamp::Waiting;
    case ::devices::ScaleState::Answering:
        return Lamp::Answering;
    case ::devices::ScaleState::Silent:
        break;
    }
    // Silent ends up here too. With no default in the switch, the compiler can point out a newly
    // added state.
    return Lamp::NotAnswering;
}

}  // namespace

SaleDevices::SaleDevices(SaleSession &sale, ::devices::ScalePanel &panel, QLineEdit *quantityBox, QWidget *screen)
    : QObject(screen)
    , m_sale(sale)
    , m_panel(panel)
    , m_quantityBox(quantityBox)
    , m_screen(screen)
    , m_scanQueue(new ScanQueue(this))
{
    connect(m_scanQueue, &ScanQueue::due, this, &SaleDevices::scanDue);
}

void SaleDevices::connectToScreen(ScalePanelFrame *frame, QLabel *picture, QAbstractButton *drawerKey)
{
    using ::devices::ScalePanel;
    m_frame = frame;
    devices().attachSalesScreen(m_sale, m_panel);
    // A weighed line goes in after the handler that asked for it has ended,
    // so the scale's reading never re-enters a line being added.
    connect(&m_panel, &ScalePanel::lineRequested, this, &SaleDevices::lineRequested, Qt::QueuedConnection);
    connect(&m_panel, &ScalePanel::displaysChanged, this, &SaleDevices::weighedProductChanged);
    connect(&m_panel, &ScalePanel::scaleStateChanged, frame,
            [frame](::devices::ScaleState state) { frame->showScaleLamp(lampOf(state)); });
    // Both signals carry just a message, so one handler serves them.
    for (const auto told : {&ScalePanel::scaleFailed, &ScalePanel::refused})
        connect(&m_panel, told, this, [this](const QString &message) { modulegeneral::ShowWarning(message, m_screen); });
    // The panel is told after each change of the totals whether the sale stands at zero.
    connect(&m_sale, &SaleSession::totalsChanged, this,
            [this] { m_panel.setSaleTotalZero(m_sale.totals().net.isZero()); });

    connect(frame, &ScalePanelFrame::tareClicked, this, &SaleDevices::pressTare);
    connect(frame, &ScalePanelFrame::mixedModeClicked, this, &SaleDevices::pressMixedMode);
    connect(frame, &ScalePanelFrame::thirdPriceClicked, this, &SaleDevices::toggleThirdPrice);
    connect(frame, &ScalePanelFrame::barcodeFocusRequested, this, &SaleDevices::barcodeFocusRequested);
    // A QLabel has no clicked signal, so the press is caught through an event hook.
    hookEvents(picture, [this] { confirmWeighing(); }, {});
    picture->setCursor(Qt::PointingHandCursor);
    picture->setToolTip(QStringLiteral("Tartılan ürünü satışa ekler"));

    connect(drawerKey, &QAbstractButton::clicked, this, &SaleDevices::openDrawer);

    connect(&m_sale, &SaleSession::lineEntered, this, [this](int index, Quantity quantityAdded) {
        // The pole gets the quantity just added, as the signal gives it, beside the net total of
        // the whole sale.
        const SaleLine &line = m_sale.line(index);
        pole::showLineAdded(line.name, line.price1, quantityAdded.text(), m_sale.totals().net,
                            ::devices::pole::kLineChangeDelayMs);
    });
}

void SaleDevices::zeroScale()
{
    devices().zeroScale();
    // Remembered here and used up by the next startScale(), so later sign-ins do not tare again
    // until the screen zeroes the scale once more.
    m_tarePending = true;
}

// The first sign-in after the screen loaded tares the scale as soon as its
// port is open.
void SaleDevices::startScale()
{
    using Lamp = ScalePanelFrame::ScaleLamp;
    const ::devices::ScaleLinkConfig config = ::devices::ScaleLinkConfig::fromSettings();
    if (!config.hasScale())
        m_frame->showScaleLamp(Lamp::NoScale);
    else
        m_frame->showScaleLamp(devices().openScale(config) ? Lamp::Waiting : Lamp::NotAnswering);
    if (m_tarePending) {
        // Cleared before the user's setting is looked at, so a first user without the tare setting
        // uses it up as well.
        m_tarePending = false;
        if (signin::currentUser().TareReset())
            devices().tareScaleOnceOpen();
    }
}

void SaleDevices::queueScan(const Scan &scan)
{
    m_scanQueue->push(scan);
}

void SaleDevices::confirmWeighing()
{
    // An empty answer means nothing was refused; the weighed line itself arrives separately
    // through lineRequested.
    const QString refusal = m_panel.confirmWeighing(m_quantityBox->text());
    if (!refusal.isEmpty())
        modulegeneral::ShowWarning(refusal, m_screen);
    emit barcodeFocusRequested();
}

void SaleDevices::pressTare()
{
    const ::devices::TarePress press = m_panel.pressTare(m_quantityBox->text());
    // A number taken as fixed tare is removed from the box so that it is not read again as a
    // quantity. After a refusal it stays.
    if (press.fixedTareTaken)
        m_quantityBox->clear();
    else if (!press.refusal.isEmpty())
        modulegeneral::ShowWarning(press.refusal, m_screen);
}

void SaleDevices::pressMixedMode()
{
    // A returned code means a staff change was asked for; without one there is nothing left to do
    // here.
    if (const std::optional<QString> code = m_panel.pressMixedMode(m_quantityBox->text()))
        switchStaff(*code);
}

void SaleDevices::switchStaff(const QString &code)
{
    // Emptied before any check, so the staff code does not stay behind as a quantity, whether the
    // change succeeds or not.
    m_quantityBox->clear();
    connection::EnsureOpen();
    const std::optional<signin::User> user = signin::findByStaffCode(connection::Db(), code);
    // An unknown code ends without a message; only the focus goes back.
    if (!user || !userchange::readyForChange(m_screen)) {
        emit barcodeFocusRequested();
        return;
    }
    QInputDialog asked(m_screen);
    asked.setWindowTitle(modulegeneral::ProgramTitle());
    asked.setTextEchoMode(QLineEdit::Password);
    asked.setLabelText(passwordPrompt(user->ad, asked.fontMetrics()));
    // Cancelling the question skips the sign-in and leaves the current user in place.
    if (asked.exec() == QDialog::Accepted) {
        const QString password = asked.textValue();
        const signin::Attempt attempt = m_staffGate.switchTo(connection::Db(), *user, password);
        switch (attempt.outcome) {
        case signin::Outcome::SignedIn:
            // The sign-in has closed the screens of the user before and put
            // this user's name and role on the till.
            orderScreen().recallHeldSalesOfStaff(attempt.user.ad);
            break;
        case signin::Outcome::NoUser:
            modulegeneral::ShowWarning(kWrongPassword, m_screen);
            break;
        case signin::Outcome::Waiting:
            modulegeneral::ShowWarning(kWaitBeforeTrying, m_screen);
            break;
        }
    }
    emit barcodeFocusRequested();
}

void SaleDevices::pressKeypadKey(const QString &caption)
{
    // The keypad's delete caption is translated to the key the panel knows as clear.
    const QString key = caption == kDeleteKey ? ::devices::kClearKey : caption;
    // The panel returns the whole new text of the box, not just the added character.
    const QString typed = m_panel.pressKey(key, m_quantityBox->text());
    // A text over the limit is dropped and the box keeps what it had; a text of exactly the limit
    // is accepted.
    if (typed.size() > kQuantityBoxLength)
        emit quantityTooLong();
    else
        m_quantityBox->setText(typed);
    emit barcodeFocusRequested();
}

void SaleDevices::toggleThirdPrice()
{
    // Works on a copy and writes it back whole, so the other header fields keep their values and
    // the change goes through the session.
    SaleHeader header = m_sale.header();
    header.discountToggle = !header.discountToggle;
    m_sale.setHeader(header);
}

void SaleDevices::openDrawer()
{
    // The key is pressed on purpose: a drawer that does not open says why.
    QString error;
    if (!outsideprogram::start(settings::key::CashDrawerProgram, {}, &error))
        modulegeneral::ShowWarning(QStringLiteral("Para çekmecesi açılamadı: %1").arg(error), m_screen);
    emit barcodeFocusRequested();
}

}  // namespace checkout::ui
