/*
 * Builds the frames for the VAT groups and sends them over a serial line. start() arms a
 * single-shot timer, and each runGroup() does one step and arms it again until group 8 is done, so
 * the event loop runs between frames. sendOn() opens and closes the port for each frame; the
 * sequence and sendTest() share it and its one link.
 */
#include "devices/vatgroupframes.h"

#include "devices/scalefields.h"

namespace devices::vatgroups {

namespace {

constexpr int kStartDelayMs = 100;
constexpr int kSkipDelayMs = 10;
constexpr int kSentDelayMs = 1000;
constexpr int kWriteWaitMs = 1000;

}  // namespace

// Nothing separates the fields, so a code of another length shifts the total. With prefix 29, code
// 10004 and total 1250 the frame is 291000412500 and a carriage return.
QByteArray frame(const QByteArray &prefix, const Group &group)
{
    return prefix + scalefields::fileBytes(group.code + group.total) + QByteArray("0\r");
}

GroupSender::GroupSender(QByteArray prefix, std::function<Group(int)> group, QObject *parent)
    : QObject(parent), m_prefix(std::move(prefix)), m_group(std::move(group))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &GroupSender::runGroup);
}

void GroupSender::setPortText(const QString &portNumber)
{
    bool numeric = false;
    const int number = portNumber.trimmed().toInt(&numeric);
    if (numeric)
        m_port = number;
}

void GroupSender::start()
{
    m_next = 0;
    m_timer.start(kStartDelayMs);
}

// Step 0 prepares the port; steps 1 to 8 send their group.
void GroupSender::runGroup()
{
    if (m_next == 0) {
        m_link.close();
        m_next = 1;
        m_timer.start(kSkipDelayMs);
        return;
    }
    // Counts on before the group is read. If only groups 2 and 5 are filled, group 2 goes out
    // about 120 ms after start(), groups 3 and 4 pass in 10 ms steps after a one-second pause, and
    // group 5 follows at about 1140 ms, writing time not counted.
    const int current = m_next++;
    const Group group = m_group(current);
    int delay = kSkipDelayMs;
    if (!group.isSkipped()) {
        const QByteArray bytes = frame(m_prefix, group);
        QString error;
        if (sendOn(m_port, bytes, &error))
            emit frameSent(current, bytes);
        else
            emit frameLost(current, error);
        // A lost frame waits the full second too.
        delay = kSentDelayMs;
    }
    if (current < kGroups)
        m_timer.start(delay);
    else
        emit finished();
}

core::Result GroupSender::sendTest(const QByteArray &bytes, int times)
{
    m_link.close();
    QString error;
    // Stops at the first failure, so fewer frames than asked may have gone out.
    for (int i = 0; i < times; ++i) {
        if (!sendOn(kTestPort, bytes, &error))
            return core::Result::failedAs(QStringLiteral("Test gönderilemedi: ") + error);
    }
    return core::Result::done();
}

bool GroupSender::sendOn(int port, const QByteArray &bytes, QString *error)
{
    // The steps run in order and the first failure skips the rest. The settings are dereferenced
    // unchecked, so kLineSettings must stay a text that parses.
    const bool sent = m_link.open(serialDevicePath(QString::number(port)), *parseSerialSettings(kLineSettings))
                      && m_link.write(bytes) && m_link.flush(kWriteWaitMs);
    if (!sent)
        *error = m_link.errorText().isEmpty() ? QStringLiteral("Port %1 yazılamadı.").arg(port) : m_link.errorText();
    m_link.close();
    return sent;
}

}  // namespace devices::vatgroups
