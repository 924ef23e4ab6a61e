/*
 * Turns the settings' texts into a device path and line parameters, and runs one QSerialPort with
 * them. serialDevicePath() and parseSerialSettings() supply what SerialLink::open() takes; bytes
 * then pass through write() and readAll(). Errors signalled by the port and refused writes meet in
 * fail(), which closes the port and announces it once. The last reason stays in m_errorText until
 * the next open().
 */
#include "devices/serialport.h"

#include "core/ayarmodul.h"
#include "core/settingskeys.h"
#include "platform/shopfiles.h"

#include <QStringList>

namespace devices {

namespace {

constexpr int kLowestPort = 1;
constexpr int kHighestPort = 20;

// Matches capital letters only; the parser trims and upper-cases its part first, so "n" works as
// well.
std::optional<QSerialPort::Parity> parityOf(const QString &letter)
{
    if (letter == QLatin1String("N"))
        return QSerialPort::NoParity;
    if (letter == QLatin1String("E"))
        return QSerialPort::EvenParity;
    if (letter == QLatin1String("O"))
        return QSerialPort::OddParity;
    if (letter == QLatin1String("M"))
        return QSerialPort::MarkParity;
    if (letter == QLatin1String("S"))
        return QSerialPort::SpaceParity;
    return std::nullopt;
}

std::optional<QSerialPort::StopBits> stopBitsOf(const QString &text)
{
    if (text == QLatin1String("1"))
        return QSerialPort::OneStop;
    if (text == QLatin1String("1.5") || text == QLatin1String("1,5"))
        return QSerialPort::OneAndHalfStop;
    if (text == QLatin1String("2"))
        return QSerialPort::TwoStop;
    return std::nullopt;
}

}  // namespace

std::optional<SerialSettings> parseSerialSettings(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    // "1,5" stop bits arrive as two parts.
    if (parts.size() != 4 && parts.size() != 5)
        return std::nullopt;
    bool numeric = false;
    // toInt() clears the flag for text that is no number and for one too large for the type. The
    // same flag serves the data bits below, so it is tested before it is used again.
    const qint32 baud = parts[0].trimmed().toInt(&numeric);
    if (!numeric || baud <= 0)
        return std::nullopt;
    const std::optional<QSerialPort::Parity> parity = parityOf(parts[1].trimmed().toUpper());
    const int dataBits = parts[2].trimmed().toInt(&numeric);
    if (!parity || !numeric || dataBits < 5 || dataBits > 8)
        return std::nullopt;
    // "9600,N,8,1,5" splits into five parts, and joining the last two restores "1,5". With four
    // parts the join returns the single one. A stray fifth part, as in "9600,N,8,1,7", gives "1,7"
    // and is rejected.
    const QString stopText = parts.mid(3).join(QLatin1Char(',')).trimmed();
    const std::optional<QSerialPort::StopBits> stopBits = stopBitsOf(stopText);
    if (!stopBits)
        return std::nullopt;
    SerialSettings settings;
    settings.baudRate = baud;
    settings.parity = *parity;
    // The cast holds because the range was checked above and Qt's DataBits values are the numbers
    // 5 to 8 themselves.
    settings.dataBits = static_cast<QSerialPort::DataBits>(dataBits);
    settings.stopBits = *stopBits;
    return settings;
}

QString serialDevicePath(const QString &portNumber)
{
    bool numeric = false;
    const int port = portNumber.trimmed().toInt(&numeric);
    // The empty path returned here is what open() reports as an invalid port number.
    if (!numeric || port < kLowestPort || port > kHighestPort)
        return {};
    const QString prefix = ayarmodul::ReadProgramSetting(settings::key::SerialDevicePrefix).trimmed();
#ifdef Q_OS_WIN
    if (prefix.isEmpty())
        return QStringLiteral("COM%1").arg(port);
#endif
    // Device names count from zero: port 3 is /dev/ttyS2, or /dev/ttyUSB2 with the prefix
    // "/dev/ttyUSB". A prefix set on Windows also comes this way, past the COM names.
    return (prefix.isEmpty() ? QStringLiteral("/dev/ttyS") : prefix) + QString::number(port - 1);
}

SerialLink::SerialLink(QObject *parent) : QObject(parent)
{
    connect(&m_port, &QSerialPort::readyRead, this, &SerialLink::readyRead);
    // The port reports each portion it has sent, so written() waits until the buffer is empty.
    connect(&m_port, &QSerialPort::bytesWritten, this, [this] {
        if (m_port.bytesToWrite() == 0)
            emit written();
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, &SerialLink::onError);
}

bool SerialLink::open(const QString &path, const SerialSettings &settings)
{
    close();
    // Set before the checks, so path() names the device last tried even when it did not open.
    m_path = path;
    m_errorText.clear();
    if (path.isEmpty()) {
        m_errorText = QStringLiteral("Seri port numarası geçersiz.");
        return false;
    }
    // The port's folder is a setting: it may name one of the shop's files.
    if (const platform::shopfiles::Checked port = platform::shopfiles::toWrite(path); !port) {
        m_errorText = port.refusal();
        return false;
    }
    m_port.setPortName(path);
    m_port.setBaudRate(settings.baudRate);
    m_port.setParity(settings.parity);
    m_port.setDataBits(settings.dataBits);
    m_port.setStopBits(settings.stopBits);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (m_port.open(QIODevice::ReadWrite)) {
        // What came before the open belongs to no request of ours.
        m_port.clear();
        return true;
    }
    // The error has to be read before clearError() below resets it. Error signals raised by a
    // failed open reach fail(), which ignores them because the port is not open; the caller learns
    // of it from the return value alone.
    switch (m_port.error()) {
    case QSerialPort::DeviceNotFoundError:
        m_errorText = QStringLiteral("%1 bulunamadı.").arg(path);
        break;
    case QSerialPort::PermissionError:
        m_errorText = QStringLiteral("%1 açılamadı: izin yok ya da başka bir program kullanıyor.").arg(path);
        break;
    default:
        m_errorText = QStringLiteral("%1 açılamadı.").arg(path);
        break;
    }
    m_port.clearError();
    return false;
}

void SerialLink::close()
{
    if (m_port.isOpen())
        m_port.close();
}

bool SerialLink::isOpen() const
{
    return m_port.isOpen();
}

bool SerialLink::write(const QByteArray &bytes)
{
    if (!m_port.isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    // A short count or -1 is a failure. flush() starts sending what the buffer holds without
    // waiting for it to finish.
    if (m_port.write(bytes) == bytes.size()) {
        m_port.flush();
        return true;
    }
    // If the port's own error signal has already closed it, this call does nothing, so
    // closedByError() is not emitted twice.
    fail(QStringLiteral("%1 yazılamadı.").arg(m_path));
    return false;
}

bool SerialLink::allWritten() const
{
    // A closed port counts as having nothing left to send, whereas flush() returns false for one.
    return !m_port.isOpen() || m_port.bytesToWrite() == 0;
}

bool SerialLink::flush(int timeoutMs)
{
    while (m_port.isOpen() && m_port.bytesToWrite() > 0) {
        // The limit applies to each wait, not to the whole call: with 100 ms and three waits it
        // can take up to 300 ms. An error during a wait may close the port, which is why the loop
        // and the return both test isOpen().
        if (!m_port.waitForBytesWritten(timeoutMs))
            return false;
    }
    return m_port.isOpen();
}

qint64 SerialLink::bytesAvailable() const
{
    return m_port.isOpen() ? m_port.bytesAvailable() : 0;
}

QByteArray SerialLink::readAll()
{
    return m_port.isOpen() ? m_port.readAll() : QByteArray();
}

void SerialLink::onError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::ResourceError:
        fail(QStringLiteral("%1 bağlantısı koptu.").arg(m_path));
        break;
    case QSerialPort::WriteError:
        fail(QStringLiteral("%1 yazılamadı.").arg(m_path));
        break;
    case QSerialPort::ReadError:
        fail(QStringLiteral("%1 okunamadı.").arg(m_path));
        break;
    // Other errors leave the link open. Among them is the timeout raised when a wait in flush()
    // runs out, so a slow device is not taken for a lost one.
    default:
        break;
    }
}

void SerialLink::fail(const QString &reason)
{
    if (!m_port.isOpen())
        return;
    m_errorText = reason;
    m_port.clearError();
    m_port.close();
    // Emitted last, when the port is already closed and the reason stored, so a receiver may call
    // open() again from its slot.
    emit closedByError(reason);
}

}  // namespace devices
