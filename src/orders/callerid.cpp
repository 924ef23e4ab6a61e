/*
 * Turns the lines arriving on a serial port into incomingCall signals. The settings choose between
 * a serial source and one without a device; the serial source gathers bytes in a line buffer and
 * emits each line that holds a number. StatusPoll does more than report: its regular isConnected
 * call is also what reopens a closed port.
 */
#include "orders/callerid.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "devices/serialport.h"
#include "orders/phonefeed.h"

namespace orders::callerid {

namespace {

constexpr int kLongestLine = 256;
const QByteArray kNumberItem = QByteArrayLiteral("NMBR");
const QString kNoCommand = QStringLiteral("YOK");
const QString kDefaultCommand = QStringLiteral("AT+VCID=1");

}  // namespace

std::optional<QString> numberFromLine(const QByteArray &line)
{
    QByteArray text = line.trimmed();
    // The item name matches in upper or lower case, and only the text after the equals sign goes
    // on to the number rule. An item without that sign gives nothing.
    if (text.toUpper().startsWith(kNumberItem)) {
        const qsizetype equals = text.indexOf('=');
        if (equals < 0)
            return std::nullopt;
        text = text.mid(equals + 1);
    }
    return phone::telephoneNumber(text);
}

SerialSource::SerialSource(const QString &devicePath, const QString &switchOnCommand, QObject *parent)
    : Source(parent)
    , m_link(new devices::SerialLink(this))
    , m_path(devicePath)
    , m_command(switchOnCommand.toLatin1())
    , m_lines(kLongestLine)
{
    // A piece the device never ended is no call: one older than the TCP
    // feed's limit on a line is dropped, not joined to the next report.
    m_lines.setTimeLimit(std::chrono::milliseconds(phone::kReadTimeoutMs));
    // Connected before the first open, so the slot is in place when the device answers the
    // switch-on command.
    connect(m_link, &devices::SerialLink::readyRead, this, &SerialSource::readLines);
    open();
}

bool SerialSource::isConnected()
{
    // An open port ends the test here, so the switch-on command is not sent again at each check.
    return m_link->isOpen() || open();
}

bool SerialSource::open()
{
    if (m_path.isEmpty() || !m_link->open(m_path, devices::SerialSettings{}))
        return false;
    m_lines.restart(true);
    if (!m_command.isEmpty())
        m_link->write(m_command + '\r');
    return true;
}

void SerialSource::readLines()
{
    for (const QByteArray &line : m_lines.take(m_link->readAll())) {
        if (const std::optional<QString> number = numberFromLine(line))
            emit incomingCall(*number);
    }
}

std::unique_ptr<Source> sourceFromSettings(QObject *parent)
{
    const QString path = devices::serialDevicePath(ayarmodul::ReadProgramSetting(settings::key::CallerIdPort));
    if (path.isEmpty())
        return std::make_unique<NoDevice>(parent);
    QString command = ayarmodul::ReadProgramSetting(settings::key::CallerIdCommand).trimmed();
    // Three cases: an empty setting sends the default command, "YOK" sends nothing, and other text
    // is sent as it stands.
    if (command.isEmpty())
        command = kDefaultCommand;
    else if (command == kNoCommand)
        command.clear();
    return std::make_unique<SerialSource>(path, command, parent);
}

StatusPoll::StatusPoll(Source &source, QObject *parent)
    : QObject(parent)
    , Timer1(new QTimer(this))
    , m_source(source)
{
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &StatusPoll::check);
}

void StatusPoll::start()
{
    Timer1->start(kFirstCheckMs);
}

void StatusPoll::check()
{
    emit checked(m_source.isConnected());
    // The timer was started with the 2 s interval; from the first check on it runs at 60 s.
    Timer1->setInterval(kCheckEveryMs);
}

}  // namespace orders::callerid
