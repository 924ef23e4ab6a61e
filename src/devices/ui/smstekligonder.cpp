/*
 * Builds the single-message SMS window and drives one send through the gateway. The static open
 * functions all go through showInFront() and then fill the number box, the list or the message.
 * send() checks recipients, account and host in that order, folds the text and posts it; the
 * outcome arrives later through the gateway's finished signal in finishSend(). m_dealerPhone
 * carries the account's phone from send() to the decoding of the reply, and the disabled send
 * button marks the time between the two.
 */
#include "devices/ui/smstekligonder.h"

#include "core/ui/elidedbox.h"
#include "core/metinmodul.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "devices/smsgateway.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace sms = devices::sms;

// openForAll() puts this text in the number box in place of a number, and send() hands it to
// sms::recipientNumbers as it stands, together with the list.
const QString kAllCustomers = QStringLiteral("TÜM MÜŞTERİLER");
const QString kTitle = QStringLiteral("SMS GÖNDER");

}  // namespace

smstekligonder::smstekligonder(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , numara(new QLineEdit(this))
    , numaralar(new QListWidget(this))
    , mesaj(new QPlainTextEdit(this))
    , firmaadi(new ElidedBox(this))
    , durum(new QLabel(this))
    , smsgonder(namedwidgets::button(QStringLiteral("smsgonder"), kTitle, this))
    , kapat(namedwidgets::button(QStringLiteral("kapat"), QStringLiteral("KAPAT"), this))
    , m_gateway(new sms::Gateway(this))
{
    setObjectName(QStringLiteral("smstekligonder"));
    setWindowTitle(kTitle);
    // Closing destroys the window with its number list and its gateway child, so a reference
    // returned by an open function must not be kept past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(560, 520);
    numara->setObjectName(QStringLiteral("numara"));
    numara->setMaxLength(4000);
    numaralar->setObjectName(QStringLiteral("numaralar"));
    mesaj->setObjectName(QStringLiteral("mesaj"));
    firmaadi->setObjectName(QStringLiteral("firmaadi"));
    firmaadi->setReadOnly(true);
    durum->setObjectName(QStringLiteral("durum"));
    durum->setWordWrap(true);

    // The sender title is read once here, for display only; send() reads the account again.
    const sms::Account account = sms::accountFromSettings();
    firmaadi->setText(account.sender);
    m_dealerPhone = account.dealerPhone;

    auto *frame = new QGroupBox(kTitle, this);
    auto *grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("SMS BAŞLIK"), frame), 0, 0);
    grid->addWidget(firmaadi, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Telefon"), frame), 1, 0);
    grid->addWidget(numara, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Örnek :  5321234567"), frame), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Numaralar"), frame), 3, 0, Qt::AlignTop);
    grid->addWidget(numaralar, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Mesaj"), frame), 4, 0, Qt::AlignTop);
    grid->addWidget(mesaj, 4, 1);
    grid->addWidget(durum, 5, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(smsgonder);
    buttons->addWidget(kapat);
    grid->addLayout(buttons, 6, 0, 1, 2);
    // The number list and the message box share the extra height equally when the window grows;
    // the other rows keep their own height.
    grid->setRowStretch(3, 1);
    grid->setRowStretch(4, 1);
    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);

    connect(smsgonder, &QPushButton::clicked, this, &smstekligonder::send);
    connect(kapat, &QPushButton::clicked, this, &QWidget::close);
    connect(m_gateway, &sms::Gateway::finished, this, &smstekligonder::finishSend);
    move(0, 0);
}

// Shared by all the open functions. A window that is already visible keeps the modality it was
// shown with and is only brought to the front.
smstekligonder &smstekligonder::showInFront()
{
    smstekligonder &screen = screens::get<smstekligonder>();
    // Opened from a modal window (the account card) it must be modal too to
    // take input; a window takes a new modality only while hidden.
    if (!screen.isVisible())
        screen.setWindowModality(QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal);
    screen.show();
    screen.raise();
    screen.activateWindow();
    return screen;
}

smstekligonder &smstekligonder::openForNumber(const QString &number)
{
    smstekligonder &screen = showInFront();
    screen.numara->setText(number);
    screen.mesaj->clear();
    return screen;
}

smstekligonder &smstekligonder::openForAll(const QStringList &numbers)
{
    smstekligonder &screen = showInFront();
    screen.numaralar->addItems(numbers);
    screen.numara->setText(kAllCustomers);
    screen.mesaj->clear();
    return screen;
}

// Leaves the number box as it is and puts the cursor there, since the number is what the user
// still has to give.
smstekligonder &smstekligonder::openWithText(const QString &text)
{
    smstekligonder &screen = showInFront();
    screen.mesaj->setPlainText(text);
    screen.numara->setFocus();
    return screen;
}

void smstekligonder::send()
{
    // One request at a time: a second call before the reply has come does nothing, also when
    // send() is called from code and not by the button.
    if (m_gateway->isBusy())
        return;
    QStringList listed;
    for (int row = 0; row < numaralar->count(); ++row)
        listed << numaralar->item(row)->text();
    const QStringList numbers = sms::recipientNumbers(numara->text(), listed);
    if (numbers.isEmpty()) {
        tell(sms::kNumberMissing);
        numara->setFocus();
        return;
    }
    // Read anew for each send, so settings changed while the window is open count. The phone is
    // stored because finishSend() needs it when the reply comes, after this local is gone.
    const sms::Account account = sms::accountFromSettings();
    m_dealerPhone = account.dealerPhone;
    if (account.user.isEmpty()) {
        tell(sms::kNoAccount);
        return;
    }
    if (!sms::hostUrl(account.host).isValid()) {
        tell(sms::kNoHost);
        return;
    }
    // The folded text goes back into the box, so the user sees exactly what is sent. This happens
    // only after every check has passed; a refused send leaves the message untouched.
    const QString folded = metinmodul::FoldToAscii(mesaj->toPlainText());
    mesaj->setPlainText(folded);
    // When the gateway does not take the request, the button stays enabled and the status line
    // keeps its text, because no finishSend() would follow to restore them.
    if (!m_gateway->post(sms::sendUrl(account, folded, numbers)))
        return;
    smsgonder->setEnabled(false);
    durum->setText(sms::kSending);
}

void smstekligonder::finishSend(sms::Gateway::Outcome outcome, const QString &replyText)
{
    // Comes before the outcome is looked at, so that the user can try again after any result,
    // failures included.
    smsgonder->setEnabled(true);
    if (outcome != sms::Gateway::Outcome::Answered) {
        // A missing answer is told apart from an unreachable provider: in the first case the
        // message may have gone out, and sending again could deliver it twice.
        const QString text = outcome == sms::Gateway::Outcome::NoAnswer ? sms::kMaybeSent : sms::kUnreachable;
        durum->setText(text);
        tell(text);
        return;
    }
    const sms::Reply reply = sms::decodeReply(replyText, m_dealerPhone);
    const QString text = sms::replyText(reply);
    durum->setText(text);
    // The list is emptied only when the decoded reply says the message was sent. After a refusal
    // or a lost answer it stays for another try.
    if (reply.sent)
        numaralar->clear();
    tell(text);
}

void smstekligonder::tell(const QString &text)
{
    msgbox::show(this, QMessageBox::NoIcon, kTitle, text);
}
