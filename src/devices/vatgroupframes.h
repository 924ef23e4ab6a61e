#pragma once

#include "core/result.h"
#include "devices/serialport.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// Sale totals per VAT group, sent to a serial cash register (frames that
// begin with "29") or an EFT-POS terminal ("27"): one short frame per
// group, the port opened for each frame and closed again, one second
// between two frames. No answer is read.
namespace devices::vatgroups {

inline constexpr int kGroups = 8;
inline const QByteArray kRegisterPrefix = "29";
inline const QByteArray kTerminalPrefix = "27";
inline const QString kLineSettings = QStringLiteral("9600,N,8,1");

// The fixed test frames, and the port they go to.
inline constexpr int kTestPort = 3;
inline const QByteArray kRegisterTestFrame = "2910004013400\r";
inline const QByteArray kTerminalTestFrame = "2700002003400\r";
inline constexpr int kRepeatedTests = 10;

// A group as its three boxes hold it.
struct Group {
    QString rate;   // empty: the group is not used
    QString code;   // the device's department code
    QString total;  // the text to send
    // A group without a rate, or whose total is exactly "0", sends nothing.
    bool isSkipped() const { return rate.isEmpty() || total == QLatin1String("0"); }
};

// Prefix, department code and total as they stand, "0", carriage return;
// one byte a character in the Turkish code page.
QByteArray frame(const QByteArray &prefix, const Group &group);

// The sequence over groups 1 to 8, and the test frames, on one port.
class GroupSender : public QObject {
    Q_OBJECT
public:
    // `group(n)` reads group n (1 to 8) at the moment it is sent.
    GroupSender(QByteArray prefix, std::function<Group(int)> group, QObject *parent = nullptr);

    // The port number of the sequence: a number text sets it, any other
    // text ("KAPALI") keeps the one used last (port 1 at first).
    void setPortText(const QString &portNumber);
    int portNumber() const { return m_port; }

    // Starts the sequence 100 ms from now; a running one starts again.
    void start();
    bool isRunning() const { return m_timer.isActive(); }

    // A frame on the test port; failed with why when the port did not open
    // or refused the bytes.
    core::Result sendTest(const QByteArray &bytes, int times);

signals:
    void frameSent(int group, const QByteArray &bytes);
    // A frame lost because the port did not open; the sequence goes on.
    void frameLost(int group, const QString &reason);
    void finished();

private:
    void runGroup();
    bool sendOn(int port, const QByteArray &bytes, QString *error);

    QByteArray m_prefix;
    std::function<Group(int)> m_group;
    int m_port = 1;
    int m_next = 1;
    QTimer m_timer;
    SerialLink m_link;
};

}  // namespace devices::vatgroups
