// The order screen's phone feeds: the caller-ID device with its status
// check, the phone-number listener, and the call writer that logs each
// number, announces it and rings.

#include "accounts/customerpicker.h"
#include "accounts/ui/musterilistesi.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/controls/messagefade.h"
#include "core/ui/look.h"
#include "orders/calllog.h"
#include "orders/ui/calllogpage.h"
#include "orders/ui/paketservis.h"
#include "platform/turkishtext.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

namespace {

const QString kToastTitle = QStringLiteral("DALVEX POS");
const QString kRingSound = QStringLiteral("telefon.wav");

}  // namespace

QWidget *paketservis::buildStatusBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    telefon = checkout::ui::namedLabel(QStringLiteral("-"), QStringLiteral("telefon"), bar);
    dinleyici = checkout::ui::namedLabel(QString(), QStringLiteral("dinleyici"), bar);
    sonarayan = checkout::ui::namedLabel(QString(), QStringLiteral("sonarayan"), bar);
    arayantelefon = new QLineEdit(bar);
    arayantelefon->setObjectName(QStringLiteral("arayantelefon"));
    arayantelefon->setMaxLength(orders::phone::kLongestInput);
    arayantelefon->hide();
    row->addWidget(telefon);
    row->addWidget(dinleyici);
    row->addStretch(1);
    row->addWidget(sonarayan);
    return bar;
}

void paketservis::connectFeeds()
{
    connect(arayantelefon, &QLineEdit::textChanged, this, &paketservis::writeCall);
    connect(verici, &orders::phone::Listener::numberReceived, this, &paketservis::takeFeedNumber);
    // "ARAMA EKLE": the customer picker logs a call for the chosen customer.
    connect(arayanlar, &orders::ui::CallLogPage::manualCallRequested, this,
            [] { musterilistesi::open(accounts::picker::mode::OrderCaller, true); });
    QPointer<paketservis> self(this);
    accounts::picker::registerTarget(accounts::picker::mode::OrderCaller, [self](const accounts::Customer &customer) {
        if (self)
            self->arayantelefon->setText(customer.phone);
    });
}

void paketservis::startPhoneFeeds()
{
    if (m_poll)
        return;
    startPhoneFeeds(orders::callerid::sourceFromSettings(), orders::phone::listenerConfig());
}

void paketservis::startPhoneFeeds(std::unique_ptr<orders::callerid::Source> source,
                                  const orders::phone::ListenerConfig &listener)
{
    delete m_poll;
    CIDv51 = std::move(source);
    m_poll = new orders::callerid::StatusPoll(*CIDv51, this);
    connect(m_poll, &orders::callerid::StatusPoll::checked, this, &paketservis::showCallerIdState);
    connect(CIDv51.get(), &orders::callerid::Source::incomingCall, this, &paketservis::takeFeedNumber);
    m_poll->start();
    m_listenerConfig = listener;
    RestartListener();
}

void paketservis::RestartListener()
{
    const bool listening = verici->start(m_listenerConfig);
    const QString where = m_listenerConfig.address.toString() + QLatin1Char(':') + QString::number(verici->port());
    dinleyici->setText(listening ? QStringLiteral("TELEFON HATTI DİNLENİYOR (%1)").arg(where)
                                 : QStringLiteral("TELEFON HATTI AÇILAMADI: %1").arg(verici->errorString()));
    look::mark(dinleyici, "acik", listening);
}

void paketservis::showCallerIdState(bool connected)
{
    telefon->setText(connected ? orders::callerid::kActive : orders::callerid::kPassive);
    look::mark(telefon, "aktif", connected);
    // A listener whose port was taken tries again with every check.
    if (!verici->isListening())
        RestartListener();
}

void paketservis::takeFeedNumber(const QString &number)
{
    sonarayan->setText(number);
    arayantelefon->setText(number);
}

// The call writer: a number of 7 or more characters is logged, announced
// and rung; the box is emptied again, which writes nothing.
void paketservis::writeCall(const QString &number)
{
    if (!orders::calls::isLoggable(number))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const QDateTime now = QDateTime::currentDateTime();
    const orders::calls::Logged logged =
        orders::calls::logCall(database, number, orders::calls::staffOf(database), now);
    // A call that could not be stored is still announced, and says so
    // without stopping the till.
    const QString title = logged.result.ok() ? kToastTitle : kToastTitle + QStringLiteral(" - ARAMA KAYDEDİLEMEDİ");
    MessageFade *message = MessageFade::ShowMessage(
        title, QStringLiteral("Arama Zamanı ") + trtext::formatTime(now.time()).left(5), logged.notice, number);
    if (!logged.result.ok())
        message->setToolTip(logged.result.message());
    connect(message, &MessageFade::textClicked, this, &paketservis::showOnTop);
    arayantelefon->clear();
    checkout::ui::playSound(kRingSound, this);
    emit callLogged(number);
}
