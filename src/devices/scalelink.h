#pragma once

#include "devices/scalemodels.h"
#include "devices/scalestate.h"
#include "devices/serialport.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <optional>

// The live link to the serial scale beside the till: opens its port, polls
// it on a timer by the model's rules and hands on the reading of the last
// whole line of each read; the bytes of a line not yet ended wait for the
// next read, and a poll that completes no line changes nothing. A poll never
// nests the event loop: a model that waits for its bytes ends its poll when
// a whole line has come or when the wait limit (about a second) has passed,
// and the next poll is timed from there, so polls never overlap.
namespace devices {

// Time without a whole frame from an open port before the scale counts as
// silent (unplugged, switched off, sending garbage): its lamp turns red and
// its last weight is no longer shown. Timed from the last whole frame (or
// the opening), whatever the model and however long its polls last.
inline constexpr int kSilenceLimitMs = 3000;

// The scale as the settings describe it.
struct ScaleLinkConfig {
    int model = 0;           // position in the model list, 0 .. 22
    QString portNumber;      // "1" .. "20"; empty = no scale
    QString settingsText;    // "9600,N,8,1"

    bool hasScale() const { return !portNumber.isEmpty(); }
    // From the live settings: no scale while the port list shows "KAPALI";
    // the line settings are the leading number of the speed and ",N,8,1".
    static ScaleLinkConfig fromSettings();
};

class ScaleLink : public QObject {
    Q_OBJECT
public:
    explicit ScaleLink(QObject *parent = nullptr);

    // Takes the configuration, opens the port and starts the poll. Without a
    // scale nothing is opened, polled or written. A port that does not open
    // is reported and tried again at every poll. True when it opened.
    bool start(const ScaleLinkConfig &config);
    // The same without the timer: polls run only when asked for.
    bool open(const ScaleLinkConfig &config);
    void stop();

    const ScaleLinkConfig &config() const { return m_config; }
    bool isOpen() const { return m_port.isOpen(); }
    QString devicePath() const { return m_port.path(); }
    qint64 bytesBuffered() const { return m_port.bytesAvailable(); }
    bool isPolling() const { return m_tickRunning; }

    // One poll now; the timer runs it at the model's interval.
    void poll();

    // Writes the model's bytes for the command. Tare and zero then read the
    // port into the reply boxes; when they cannot reach the scale they are
    // reported and tried once more at the next poll, after the port has
    // been opened again. The other commands are skipped while the port is
    // closed, as a closed port would swallow them. A pause between two
    // writes is timed from the moment the first has gone to the port.
    void run(scale::Command command);
    // The after-sale tare now, or as soon as the port opens (the tare of the
    // till's start, asked for before the port is open).
    void tareOnceOpen();

    // The reply of a scale read through the reply boxes (after a tare, a
    // zero or an added line): its last whole line, if one has come. A
    // streaming scale's lines are left for the poll.
    void readReply();

    // How long a waiting model's poll waits for its bytes.
    void setWaitLimitMs(int milliseconds) { m_waitLimitMs = milliseconds; }
    // How long the scale may send no whole frame before it counts as silent.
    void setSilenceLimitMs(int milliseconds);
    ScaleState state() const { return m_shownState; }
    // Whether the scale sends its weight at every poll; the others answer a
    // command only, and their weight stands until the next reply.
    bool streamsWeight() const { return scale::modelRow(m_config.model).polled; }

signals:
    // The last whole line a read brought: a weight, or why there is none.
    void read(const devices::scale::Reading &reading);
    // A poll has ended, with or without a reading.
    void pollFinished();
    // Green only once the scale has sent a whole frame through the open
    // port, and only until it has sent none for the silence limit.
    void stateChanged(devices::ScaleState state);
    // What went wrong, in Turkish, for the cashier.
    void failed(const QString &message);

private:
    bool openPort();
    void portStateChanged();
    void frameHeard();
    void showLamp(ScaleState state);
    void report(const QString &message);
    void finishPoll();
    // Reads the port into lines; true when a whole line came.
    bool readLines();
    bool bufferedMoreThan(int count) const;
    void onReadyRead();
    void onWaitOver();
    void onPortLost(const QString &reason);
    bool sendNow(scale::Command command);
    void reportCommandFailure(scale::Command command);
    void queueSteps(const QList<scale::CommandStep> &steps);
    void writeQueuedSteps();
    void onWritten();

    ScaleLinkConfig m_config;
    SerialLink m_port;
    scale::FrameReader m_frames;
    QTimer m_pollTimer;
    QTimer m_waitTimer;
    QTimer m_stepTimer;
    QTimer m_silenceTimer;
    QList<scale::CommandStep> m_steps;
    bool m_pauseAfterWrite = false;  // the next pause starts once the bytes are out
    std::optional<scale::Command> m_retry;
    bool m_tareOnOpen = false;
    int m_waitLimitMs = 1000;
    int m_silenceLimitMs = kSilenceLimitMs;
    bool m_running = false;
    bool m_tickRunning = false;
    bool m_waiting = false;
    ScaleState m_shownState = ScaleState::Silent;
    QSet<QString> m_reported;
};

}  // namespace devices
