#pragma once

#include "devices/scalemodels.h"
#include "devices/serialport.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <optional>

// The live link to the serial scale beside the till: opens its port, polls
// it on a timer by the model's rules and hands each reading on. A poll
// never nests the event loop: a model that waits for its bytes ends its
// poll when they have come or when the wait limit (about a second) has
// passed, and the next poll is timed from there, so polls never overlap.
namespace devices {

// Polls in a row that hear nothing from an open port before the scale counts
// as silent (unplugged, switched off): its lamp turns red and its last weight
// is no longer shown. Three seconds at the usual poll.
inline constexpr int kSilentPolls = 10;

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
    // closed, as a closed port would swallow them.
    void run(scale::Command command);

    // Everything buffered, as the reply of the scale (after a line is added).
    void readReply();

    // How long a waiting model's poll waits for its bytes.
    void setWaitLimitMs(int milliseconds) { m_waitLimitMs = milliseconds; }

signals:
    // The text read for the reply boxes (model 0, and what tare, zero and a
    // line add read), trimmed.
    void replyRead(const QString &reply);
    // A new text for the live-weight box.
    void liveWeightRead(const QString &weight);
    // A new caption for the net-weight display.
    void netRead(const QString &net);
    // A poll has ended, with or without a reading.
    void pollFinished();
    // Green only while the port is really open and the scale answers (not
    // silent for kSilentPolls polls in a row).
    void stateChanged(bool answering);
    // What went wrong, in Turkish, for the cashier.
    void failed(const QString &message);

private:
    bool openPort();
    void portStateChanged();
    // After a poll that read the port: whether anything came.
    void noteHeard(bool heard);
    void showLamp();
    void report(const QString &message);
    void finishPoll();
    void readPoll();
    void readBlankSeparated();
    void onReadyRead();
    void onWaitOver();
    void onPortLost(const QString &reason);
    bool sendNow(scale::Command command);
    void reportCommandFailure(scale::Command command);
    void queueSteps(const QList<scale::CommandStep> &steps);
    void writeQueuedSteps();
    QString readText();

    ScaleLinkConfig m_config;
    SerialLink m_port;
    QTimer m_pollTimer;
    QTimer m_waitTimer;
    QTimer m_stepTimer;
    QList<scale::CommandStep> m_steps;
    std::optional<scale::Command> m_retry;
    int m_waitLimitMs = 1000;
    bool m_running = false;
    bool m_tickRunning = false;
    bool m_waiting = false;
    bool m_shownOpen = false;
    int m_silentPolls = 0;
    QSet<QString> m_reported;
};

}  // namespace devices
