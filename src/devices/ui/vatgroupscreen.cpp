/*
 * Shows the VAT groups of a serial cash register or an EFT-POS terminal and sends test frames or
 * the group sequence to the device. The chosen Device decides the names, the frame prefix, the
 * first test frame and whether the sequence can be started. The boxes are the only store of the
 * values: the GroupSender calls back into group() when a group's turn comes, and its signals
 * report in the status line. Rates and codes are filled from the settings when the window is
 * built, and edits are not written back.
 */
#include "devices/ui/vatgroupscreen.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/namedwidgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace devices::ui {

namespace {

// Also cuts a longer value from the settings when the box is built, since the limit is set after
// the text.
constexpr int kBoxLength = 20;

// Makes the closing carriage return visible in the status line: "2910004013400\r" is shown as
// 2910004013400<CR>. Only for display; the bytes sent are not changed.
QString shownFrame(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes).replace(QLatin1Char('\r'), QStringLiteral("<CR>"));
}

}  // namespace

// Keeps one window for each device. Closing destroys the window, which sets its QPointer to null,
// so the next call builds a new one with the settings of that moment. The array is indexed by the
// enum's value (Register 0, Terminal 1), so a further Device needs a larger array.
VatGroupScreen &VatGroupScreen::open(Device device)
{
    static QPointer<VatGroupScreen> screens[2];
    QPointer<VatGroupScreen> &screen = screens[static_cast<int>(device)];
    if (!screen)
        screen = new VatGroupScreen(device);
    screen->show();
    screen->raise();
    screen->activateWindow();
    return *screen;
}

VatGroupScreen::VatGroupScreen(Device device, QWidget *parent) : QWidget(parent, Qt::Window), m_device(device)
{
    const bool terminal = device == Device::Terminal;
    setObjectName(terminal ? QStringLiteral("profiloeftpos") : QStringLiteral("teknokasa"));
    setWindowTitle(terminal ? QStringLiteral("PROFİLO EFT-POS") : QStringLiteral("TEKNO KASA"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The sender is a child of the window: closing the window ends a running sequence, and the
    // callback cannot outlive the boxes it reads.
    m_sender = new vatgroups::GroupSender(terminal ? vatgroups::kTerminalPrefix : vatgroups::kRegisterPrefix,
                                          [this](int number) { return group(number); }, this);

    auto *frame = new QGroupBox(QStringLiteral("KDV GRUPLARI"), this);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("KDV oranı"), frame), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Departman kodu"), frame), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Toplam"), frame), 0, 3);
    const auto box = [frame](const QString &name, const QString &text) {
        auto *edit = new QLineEdit(text, frame);
        edit->setObjectName(name);
        edit->setMaxLength(kBoxLength);
        return edit;
    };
    // Group n stands in grid row n, below the headings in row 0, and at index n - 1 of the three
    // lists; group() relies on this order.
    for (int n = 1; n <= vatgroups::kGroups; ++n) {
        grid->addWidget(new QLabel(QStringLiteral("%1. grup").arg(n), frame), n, 0);
        kdvorani << box(QStringLiteral("kdvorani%1").arg(n), ayarmodul::ReadProgramSetting(settings::key::VatRate(n)));
        kdvbarkodu << box(QStringLiteral("kdvbarkodu%1").arg(n),
                          ayarmodul::ReadProgramSetting(settings::key::VatRegisterCode(n)));
        // A total of "0" makes the sender skip the group, so a newly opened window sends nothing
        // until a total is typed.
        kdvtoplam << box(QStringLiteral("kdv%1toplam").arg(n), QStringLiteral("0"));
        grid->addWidget(kdvorani.last(), n, 1);
        grid->addWidget(kdvbarkodu.last(), n, 2);
        grid->addWidget(kdvtoplam.last(), n, 3);
    }
    grid->addWidget(new QLabel(QStringLiteral("5 hane olmalı"), frame), vatgroups::kGroups + 1, 2);

    durum = new QLabel(this);
    durum->setObjectName(QStringLiteral("durum"));
    durum->setWordWrap(true);

    auto *buttons = new QHBoxLayout;
    const auto add = [this, buttons](const QString &name, const QString &caption) {
        QPushButton *button = namedwidgets::button(name, caption, this);
        buttons->addWidget(button);
        return button;
    };
    const QByteArray testFrame = terminal ? vatgroups::kTerminalTestFrame : vatgroups::kRegisterTestFrame;
    // The frame is captured by value because testFrame is gone once the constructor ends.
    connect(add(QStringLiteral("Command1"), QStringLiteral("Command1")), &QPushButton::clicked, this,
            [this, testFrame] { sendTest(testFrame, 1); });
    connect(add(QStringLiteral("Command2"), QStringLiteral("Command2")), &QPushButton::clicked, this,
            [this] { sendTest(vatgroups::kRegisterTestFrame, vatgroups::kRepeatedTests); });
    if (terminal) {
        connect(add(QStringLiteral("Command3"), QStringLiteral("Command3")), &QPushButton::clicked, this,
                &VatGroupScreen::startSequence);
    } else {
        // The register's "yazdır" has no action: kept, but not offered.
        add(QStringLiteral("yazarkasayagonder"), QStringLiteral("yazdır"))->hide();
    }
    buttons->addStretch(1);
    QPushButton *closeButton = add(QStringLiteral("kapat"), QStringLiteral("KAPAT"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    // Reports each frame as it goes out. A later message replaces the earlier one, so after a
    // sequence the line shows the last group sent or lost.
    connect(m_sender, &vatgroups::GroupSender::frameSent, this, [this](int number, const QByteArray &bytes) {
        durum->setText(QStringLiteral("%1. grup gönderildi: %2").arg(number).arg(shownFrame(bytes)));
    });
    connect(m_sender, &vatgroups::GroupSender::frameLost, this, [this](int number, const QString &reason) {
        durum->setText(QStringLiteral("%1. grup gönderilemedi: %2").arg(number).arg(reason));
    });

    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);
    root->addWidget(durum);
    root->addLayout(buttons);
}

// Takes group numbers from 1 to 8; QList::at() does not accept an index outside the list. The
// texts are read as they stand at the call, so an edit made during the sequence still counts for
// groups not yet sent.
vatgroups::Group VatGroupScreen::group(int number) const
{
    return {kdvorani.at(number - 1)->text(), kdvbarkodu.at(number - 1)->text(), kdvtoplam.at(number - 1)->text()};
}

// Runs on the window's own thread and returns when all the frames are written or the first one
// fails, so the window does not react meanwhile.
void VatGroupScreen::sendTest(const QByteArray &bytes, int times)
{
    const core::Result sent = m_sender->sendTest(bytes, times);
    if (sent.ok())
        durum->setText(QStringLiteral("Port %1: %2 gönderildi.").arg(vatgroups::kTestPort).arg(shownFrame(bytes)));
    else
        durum->setText(sent.message());
}

// The port is read from the settings at each start. A text that is not a number leaves the sender
// on its previous port.
void VatGroupScreen::startSequence()
{
    m_sender->setPortText(settings::value(settings::key::CashRegisterPort));
    m_sender->start();
}

// Escape closes and thereby destroys the window, the same as the close button.
void VatGroupScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace devices::ui
