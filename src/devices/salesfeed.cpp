#include "devices/salesfeed.h"

#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "devices/devicetext.h"
#include "platform/codepage1254.h"
#include "platform/turkishtext.h"

namespace devices {

namespace {

const QString kOn = QStringLiteral("var");
const QString kOff = QStringLiteral("yok");
const QString kProductWord = QStringLiteral("Dalvexpos : ");

}  // namespace

FeedAddress feedAddress(const QString &hostSetting, const QString &portSetting)
{
    constexpr int kShortestHost = 6;
    FeedAddress address;
    address.host = hostSetting.trimmed();
    bool numeric = false;
    portSetting.trimmed().toUShort(&numeric);
    address.port = numeric ? portSetting.trimmed() : QStringLiteral("80");
    address.enabled = hostSetting.size() >= kShortestHost;
    return address;
}

namespace feed {

QString eventLine(const QDateTime &at, const QString &event)
{
    return QStringLiteral("TARİH=") + trtext::formatDate(at.date()) + QStringLiteral("=SAAT=")
         + trtext::formatTime(at.time()) + event;
}

QString productLine(const QDateTime &at, const QString &code, const QString &name, const QString &quantityText,
                    Money price, Money amount)
{
    return eventLine(at, QStringLiteral("=BARKOD=") + deviceText(code.trimmed()) + QStringLiteral("=ÜRÜN=")
                             + deviceText(name.trimmed()) + QStringLiteral("=ADET=") + deviceText(quantityText)
                             + QStringLiteral("=FİYAT=") + price.text() + QStringLiteral("=TOPLAM=") + amount.text()
                             + QStringLiteral("="));
}

QByteArray frame(const QString &line)
{
    return cp1254::encode(kProductWord + line) + "\r\n";
}

}  // namespace feed

SalesFeed::SalesFeed(QObject *parent) : QObject(parent) {}

void SalesFeed::start()
{
    start(settings::value(settings::key::FeedHost), settings::value(settings::key::FeedPort));
}

void SalesFeed::start(const QString &hostSetting, const QString &portSetting)
{
    const FeedAddress address = feedAddress(hostSetting, portSetting);
    m_host = hostSetting;
    m_port = address.port;
    if (!address.enabled) {
        m_state = kOff;
        return;
    }
    // Connecting runs in the background; only a line sent once it stands
    // goes out, so the opening line rarely does.
    m_socket.abort();
    m_socket.connectToHost(address.host, address.port.toUShort());
    m_state = kOn;
    send(feed::kOpened);
}

void SalesFeed::close()
{
    m_socket.abort();
}

void SalesFeed::send(const QString &line)
{
    m_pending = line;
    if (m_state != kOn || !isConnected())
        return;
    if (m_socket.write(feed::frame(m_pending)) < 0)
        return;
    m_pending.clear();
}

}  // namespace devices
