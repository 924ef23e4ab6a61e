#pragma once

#include "platform/money.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTcpSocket>

// The sales-event feed: a one-way TCP text stream with one line per event
// of the sales screen (opened, line added, line removed, sale cancelled,
// sale posted), so that another program can watch the till live.
namespace devices {

// Where the feed connects; `enabled` only for a host text longer than 5
// characters. A port that is not a number means "80".
struct FeedAddress {
    QString host;
    QString port;
    bool enabled = false;
};
FeedAddress feedAddress(const QString &hostSetting, const QString &portSetting);

namespace feed {

inline const QString kOpened = QStringLiteral("TAZILIM AÇILDI");
inline const QString kLineRemoved = QStringLiteral(" ÜRÜN LİSTEDEN ÇIKARILDI ");
inline const QString kSaleCancelled = QStringLiteral(" SATIŞ İPTAL EDİLDİ ");
inline const QString kSalePosted = QStringLiteral(" KAYIT YAPILDI ");

// "TARİH=" date "=SAAT=" time, then the event text.
QString eventLine(const QDateTime &at, const QString &event);
// "TARİH=…=SAAT=…=BARKOD=…=ÜRÜN=…=ADET=…=FİYAT=…=TOPLAM=…=" for a product
// entered with the quantity text; code and name cannot break the line.
QString productLine(const QDateTime &at, const QString &code, const QString &name, const QString &quantityText,
                    Money price, Money amount);
// The bytes sent for a line: "Dalvexpos : ", the line, CR LF, in code page 1254.
QByteArray frame(const QString &line);

}  // namespace feed

// The feed connection of the sales screen. It connects once, when started;
// each line sent replaces the pending one and goes out only while the
// connection stands, so lines that cannot be sent are not queued.
class SalesFeed : public QObject {
    Q_OBJECT
public:
    explicit SalesFeed(QObject *parent = nullptr);

    // Starts connecting to the host and port of the settings and sends the
    // opening line; with no usable host the feed stays off.
    void start();
    void start(const QString &hostSetting, const QString &portSetting);
    void close();

    // Makes the text the pending line and sends it when connected.
    void send(const QString &line);

    QString host() const { return m_host; }
    QString port() const { return m_port; }
    // "var" once the connection was started, "yok" without a host.
    QString state() const { return m_state; }
    // The line not sent yet; empty after a send.
    QString pendingLine() const { return m_pending; }
    bool isConnected() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    QTcpSocket m_socket;
    QString m_host;
    QString m_port;
    QString m_state;
    QString m_pending;
};

}  // namespace devices
