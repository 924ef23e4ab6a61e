#pragma once

#include "devices/linebuffer.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

namespace devices {
class SerialLink;
}

// The caller-ID device: it reports the number of each incoming call. The
// order screen asks the device 2 s after it has loaded, and then every
// minute, whether it is connected, and shows the answer.
namespace orders::callerid {

inline const QString kActive = QStringLiteral("CALLER ID AKTİF");
inline const QString kPassive = QStringLiteral("CALLER ID PASİF");
inline constexpr int kFirstCheckMs = 2000;
inline constexpr int kCheckEveryMs = 60000;

// A device that reports incoming calls.
class Source : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Whether a device is connected now; a source may try to reach its
    // device again here.
    virtual bool isConnected() = 0;

signals:
    void incomingCall(const QString &number);
};

// No device configured: never connected, never rings.
class NoDevice : public Source {
    Q_OBJECT
public:
    using Source::Source;
    bool isConnected() override { return false; }
};

// The number in one line a device reports: a modem's "NMBR = 05321234567"
// (the other lines of its report carry no number), or a line of the number
// alone; either read by the one number rule of the phone feeds
// (phone::telephoneNumber). Nothing for other lines.
std::optional<QString> numberFromLine(const QByteArray &line);

// A caller-ID modem or box on a serial port, reporting one line per item;
// a line not ended within the phone feeds' time limit is no call.
// The port opens when the source is made and again at each check while it
// is closed; once open, the switch-on command of the settings is sent.
class SerialSource : public Source {
    Q_OBJECT
public:
    SerialSource(const QString &devicePath, const QString &switchOnCommand, QObject *parent = nullptr);
    bool isConnected() override;

private:
    bool open();
    void readLines();

    devices::SerialLink *const m_link;
    QString m_path;
    QByteArray m_command;
    devices::LineBuffer m_lines;
};

// The source the settings name: the serial caller ID of `calleridportu`,
// or no device.
std::unique_ptr<Source> sourceFromSettings(QObject *parent = nullptr);

// `Timer1`: checks the source 2 s after start, then every 60 s.
class StatusPoll : public QObject {
    Q_OBJECT
public:
    explicit StatusPoll(Source &source, QObject *parent = nullptr);
    void start();

    QTimer *const Timer1;

signals:
    void checked(bool connected);

private:
    void check();

    Source &m_source;
};

}  // namespace orders::callerid
