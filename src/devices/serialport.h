#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include <optional>

// The serial ports of the scale and the pole display. The settings name a
// port by its number "1" .. "20"; the device behind a number comes from the
// setting `seriportyolu` (section "ayar"): a path prefix to which the port
// number minus one is appended, so "/dev/ttyUSB" makes port 1 /dev/ttyUSB0.
// Without the setting it is /dev/ttyS on Linux and COM (with the port
// number itself: COM1) on Windows.
namespace devices {

// Line settings as the settings write them: "9600,N,8,1" is speed,
// parity (N, E, O, M, S), data bits (5 .. 8) and stop bits (1, 1.5, 2).
struct SerialSettings {
    qint32 baudRate = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    bool operator==(const SerialSettings &) const = default;
};

// Empty when the text is not of that form.
std::optional<SerialSettings> parseSerialSettings(const QString &text);

// The device of a port number text; empty for "KAPALI", blanks or a text
// that is no port number from 1 to 20.
QString serialDevicePath(const QString &portNumber);

// One serial port whose state the caller can see: open() tells whether it
// really opened, and a port that fails later (a cable pulled, a write
// refused) closes itself and says so through closedByError().
class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject *parent = nullptr);

    // Opens the device at `path` with the settings; an open port is closed
    // first. False, with errorText() in Turkish, when it did not open.
    bool open(const QString &path, const SerialSettings &settings);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    QString errorText() const { return m_errorText; }

    // Hands the bytes to the port at once; false when the port is not open
    // or refused them.
    bool write(const QByteArray &bytes);
    // Whether everything written has gone to the port (written() follows
    // when it has).
    bool allWritten() const;
    // Waits until everything written has gone to the device; false when the
    // port is closed or the time ran out.
    bool flush(int timeoutMs);
    qint64 bytesAvailable() const;
    // Everything buffered; empty when nothing is or the port is closed.
    QByteArray readAll();

signals:
    void readyRead();
    void written();
    void closedByError(const QString &errorText);

private:
    void onError(QSerialPort::SerialPortError error);
    void fail(const QString &reason);

    QSerialPort m_port;
    QString m_path;
    QString m_errorText;
};

}  // namespace devices
