/*
 * Drives one serial scale from timers and port signals. A poll runs from poll() through an
 * optional request and wait to readLines(), and ends in finishPoll(), which times the next one.
 * Tare and zero are written at once and get one retry in the next poll, while the other commands
 * pass through the queue in m_steps, which keeps their pauses. Both start() and open() begin with
 * stop(), so no wait, retry or queued write of an earlier configuration survives.
 */
#include "devices/scalelink.h"

#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "devices/scalenumbers.h"

#include <algorithm>

namespace devices {

namespace {

const QString kRetryNote = QStringLiteral(" Bir sonraki okumada yeniden denenecek.");

// Any command but Zero is named as a tare. That holds because only commands accepted by
// readsAfterwards() are reported by name.
QString commandName(scale::Command command)
{
    return command == scale::Command::Zero ? QStringLiteral("Sıfırlama") : QStringLiteral("Dara");
}

}  // namespace

ScaleLinkConfig ScaleLinkConfig::fromSettings()
{
    ScaleLinkConfig config;
    // A negative position becomes model 0. There is no upper limit here; modelRow() answers a
    // position past the list with an empty row.
    config.model = qMax(0, settings::position(settings::key::ScaleModel));
    // Position 0 leaves the port number empty, which hasScale() takes as no scale.
    if (settings::position(settings::key::ScalePort) > 0)
        config.portNumber = settings::value(settings::key::ScalePort).trimmed();
    const double speed = scalenumbers::leadingNumber(settings::value(settings::key::ScaleBaudRate));
    config.settingsText = QString::number(static_cast<qint64>(speed)) + QStringLiteral(",N,8,1");
    return config;
}

ScaleLink::ScaleLink(QObject *parent) : QObject(parent)
{
    m_pollTimer.setSingleShot(true);
    m_waitTimer.setSingleShot(true);
    m_stepTimer.setSingleShot(true);
    // A coarse timer may end a pause up to 5 % early; the scale needs all of it.
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    m_silenceTimer.setSingleShot(true);
    connect(&m_pollTimer, &QTimer::timeout, this, &ScaleLink::poll);
    connect(&m_silenceTimer, &QTimer::timeout, this, [this] { showLamp(ScaleState::Silent); });
    connect(&m_waitTimer, &QTimer::timeout, this, &ScaleLink::onWaitOver);
    connect(&m_stepTimer, &QTimer::timeout, this, &ScaleLink::writeQueuedSteps);
    connect(&m_port, &SerialLink::readyRead, this, &ScaleLink::onReadyRead);
    connect(&m_port, &SerialLink::written, this, &ScaleLink::onWritten);
    connect(&m_port, &SerialLink::closedByError, this, &ScaleLink::onPortLost);
}

bool ScaleLink::start(const ScaleLinkConfig &config)
{
    // This must come before m_running is set, because open() calls stop(), which clears it. A port
    // that failed to open still gets the timer below, since poll() is what tries it again.
    const bool open = this->open(config);
    if (!m_config.hasScale())
        return false;
    m_running = true;
    m_pollTimer.start(scale::modelRow(m_config.model).pollMs);
    return open;
}

bool ScaleLink::open(const ScaleLinkConfig &config)
{
    stop();
    m_config = config;
    if (!m_config.hasScale())
        return false;
    const bool open = openPort();
    if (!open)
        report(QStringLiteral("Terazi bağlantısı kurulamadı: ") + m_port.errorText()
                    + QStringLiteral(" Her okumada yeniden denenecek."));
    return open;
}

// The port is closed before portStateChanged(), which looks at it to stop the silence watch and
// show the silent lamp. A poll cut short here emits no pollFinished(). The messages in m_reported
// stay, so a restart alone does not repeat them.
void ScaleLink::stop()
{
    m_running = false;
    m_pollTimer.stop();
    m_waitTimer.stop();
    m_stepTimer.stop();
    m_steps.clear();
    m_pauseAfterWrite = false;
    m_retry.reset();
    m_tareOnOpen = false;
    m_waiting = false;
    m_tickRunning = false;
    m_port.close();
    portStateChanged();
}

bool ScaleLink::openPort()
{
    // Settings text that cannot be parsed falls back to the defaults of SerialSettings.
    const SerialSettings line = parseSerialSettings(m_config.settingsText).value_or(SerialSettings{});
    const bool open = m_port.open(serialDevicePath(m_config.portNumber), line);
    if (open)
        m_reported.clear();
    portStateChanged();
    if (open && m_tareOnOpen) {
        // Cleared before the tare is run, so one request gives one tare however often the port is
        // opened again.
        m_tareOnOpen = false;
        run(scale::Command::AfterSaleTare);
    }
    return open;
}

void ScaleLink::portStateChanged()
{
    // Whatever was kept belongs to the port as it was.
    m_frames.restart(m_config.model);
    if (!m_port.isOpen()) {
        m_silenceTimer.stop();
        showLamp(ScaleState::Silent);
        return;
    }
    // The limit counts from the opening, so a port that never brings a frame turns from Waiting to
    // Silent after 3000 ms by default.
    m_silenceTimer.start(m_silenceLimitMs);
    showLamp(ScaleState::Waiting);
}

void ScaleLink::frameHeard()
{
    m_silenceTimer.start(m_silenceLimitMs);
    showLamp(ScaleState::Answering);
}

void ScaleLink::setSilenceLimitMs(int milliseconds)
{
    m_silenceLimitMs = milliseconds;
    // A running watch starts over from now with the new limit; otherwise the value is only kept
    // for the next start.
    if (m_silenceTimer.isActive())
        m_silenceTimer.start(milliseconds);
}

void ScaleLink::showLamp(ScaleState state)
{
    if (m_shownState == state)
        return;
    m_shownState = state;
    emit stateChanged(state);
}

void ScaleLink::report(const QString &message)
{
    // Until the port opens again each message is said once: the zero that a
    // negative weight asks for at every poll would repeat it.
    if (m_reported.contains(message))
        return;
    m_reported.insert(message);
    emit failed(message);
}

void ScaleLink::poll()
{
    // A poll still waiting for its bytes turns this call into nothing, without a second request or
    // a pollFinished().
    if (!m_config.hasScale() || m_tickRunning)
        return;
    m_tickRunning = true;
    if (!m_port.isOpen())
        openPort();
    // The retry comes after the port has had its chance to open. m_retry is emptied first, so a
    // command that fails again is reported and dropped.
    if (m_retry) {
        const scale::Command retried = *m_retry;
        m_retry.reset();
        if (!sendNow(retried))
            report(commandName(retried) + QStringLiteral(" yeniden denendi, teraziye yine ulaşılamadı."));
    }
    const scale::ModelRow &model = scale::modelRow(m_config.model);
    // A model that is not polled leaves only here, so its timer still reopens a lost port and
    // carries out the retry.
    if (!m_port.isOpen() || !model.polled) {
        finishPoll();
        return;
    }
    m_port.write(model.request);
    // Without a wait count the read follows the request at once, so the answer to this request may
    // only be read by the next poll.
    if (!model.waitCount) {
        readLines();
        finishPoll();
        return;
    }
    if (bufferedMoreThan(*model.waitCount) && readLines()) {
        finishPoll();
        return;
    }
    m_waiting = true;
    m_waitTimer.start(m_waitLimitMs);
}

bool ScaleLink::bufferedMoreThan(int count) const
{
    // The kept piece of a line counts too, and the limit must be exceeded: with a count of 16, 5
    // kept and 11 new bytes are not enough, 5 and 12 are.
    return m_frames.pendingSize() + m_port.bytesAvailable() > count;
}

void ScaleLink::onReadyRead()
{
    // A waiting poll ends once a whole line has come.
    if (!m_waiting)
        return;
    const std::optional<int> wait = scale::modelRow(m_config.model).waitCount;
    if ((wait && !bufferedMoreThan(*wait)) || !readLines())
        return;
    m_waiting = false;
    m_waitTimer.stop();
    finishPoll();
}

void ScaleLink::onWaitOver()
{
    // No whole line in time: this poll ends without a reading, keeping
    // whatever piece has come.
    if (!m_waiting)
        return;
    m_waiting = false;
    finishPoll();
}

void ScaleLink::finishPoll()
{
    // Cleared before the signal so that a slot may call poll() again. Such a slot may also have
    // stopped the link or already armed the timer, hence both checks after the signal.
    m_tickRunning = false;
    emit pollFinished();
    if (m_running && !m_pollTimer.isActive())
        m_pollTimer.start(scale::modelRow(m_config.model).pollMs);
}

bool ScaleLink::readLines()
{
    // Every whole line is news for the display; only a frame shows that the
    // scale answers. A piece of a line changes nothing.
    const QList<scale::Reading> readings = m_frames.take(m_port.readAll());
    if (readings.isEmpty())
        return false;
    // The lamp is updated before read() is emitted, so a slot showing the weight finds the state
    // already Answering. Of several lines only the newest is handed on, but a frame among the
    // older ones still counts as an answer.
    if (std::any_of(readings.cbegin(), readings.cend(), [](const scale::Reading &r) { return r.isFrame(); }))
        frameHeard();
    emit read(readings.last());
    return true;
}

void ScaleLink::readReply()
{
    if (m_port.isOpen() && scale::modelRow(m_config.model).replyLayout)
        readLines();
}

void ScaleLink::tareOnceOpen()
{
    if (m_port.isOpen())
        run(scale::Command::AfterSaleTare);
    else if (m_config.hasScale())
        m_tareOnOpen = true;
}

void ScaleLink::run(scale::Command command)
{
    if (!m_config.hasScale())
        return;
    if (scale::readsAfterwards(command)) {
        if (!sendNow(command)) {
            // There is room for one command only: a later failure replaces an earlier one.
            m_retry = command;
            reportCommandFailure(command);
        }
        return;
    }
    if (m_port.isOpen())
        queueSteps(scale::commandSteps(m_config.model, command));
}

bool ScaleLink::sendNow(scale::Command command)
{
    if (!m_port.isOpen())
        return false;
    // Pauses are not looked at here. No tare or zero in the model table has one; a pause added
    // there would be ignored.
    for (const scale::CommandStep &step : scale::commandSteps(m_config.model, command)) {
        if (!m_port.write(step.bytes))
            return false;
    }
    readReply();
    return true;
}

void ScaleLink::reportCommandFailure(scale::Command command)
{
    report(commandName(command) + QStringLiteral(" teraziye gönderilemedi: terazi bağlantısı yok.") + kRetryNote);
}

void ScaleLink::queueSteps(const QList<scale::CommandStep> &steps)
{
    m_steps += steps;
    // While a pause is running the new steps only join the queue, so they cannot overtake the
    // write that is waiting.
    if (!m_stepTimer.isActive())
        writeQueuedSteps();
}

void ScaleLink::writeQueuedSteps()
{
    // A pause between two writes is a timer, never a blocking wait, and it
    // starts once the bytes before it have gone to the port.
    while (!m_steps.isEmpty()) {
        scale::CommandStep &next = m_steps.first();
        if (next.pauseBeforeMs > 0) {
            if (!m_port.allWritten()) {
                m_pauseAfterWrite = true;
                return;
            }
            m_stepTimer.start(next.pauseBeforeMs);
            // Marks the pause as served. For the steps {KEY17, 0} and {KEY17, 500} the first is
            // written, the timer runs 500 ms, and its timeout finds 0 here and writes the second
            // instead of pausing again.
            next.pauseBeforeMs = 0;
            return;
        }
        m_port.write(next.bytes);
        m_steps.removeFirst();
    }
}

void ScaleLink::onWritten()
{
    // Poll requests end up here as well; the flag tells whether a queued step is waiting. It is
    // cleared first because writeQueuedSteps() sets it again if bytes are still on their way.
    if (!m_pauseAfterWrite)
        return;
    m_pauseAfterWrite = false;
    writeQueuedSteps();
}

void ScaleLink::onPortLost(const QString &reason)
{
    // Queued steps are dropped, not kept for the reopened port. A pending retry and a tare asked
    // for at opening are left standing.
    m_steps.clear();
    m_pauseAfterWrite = false;
    m_stepTimer.stop();
    portStateChanged();
    report(QStringLiteral("Terazi bağlantısı koptu: ") + reason + QStringLiteral(" Her okumada yeniden denenecek."));
    // A waiting poll has to be finished here, or m_tickRunning would block later polls until the
    // wait limit had passed.
    if (m_waiting) {
        m_waiting = false;
        m_waitTimer.stop();
        finishPoll();
    }
}

}  // namespace devices
