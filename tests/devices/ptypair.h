#pragma once

#include "core/ayarmodul.h"
#include "core/settingskeys.h"

#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

// The pseudo-terminal pair of the test services. The program's side (A) is
// reached as a serial port number through links in a temporary folder that
// the serial-device setting points at; the test plays the device on side B.
class PtyPair {
public:
    explicit PtyPair(const QString &settingsFile)
        : m_a(qEnvironmentVariable("DALVEX_TEST_PTY_A")), m_b(qEnvironmentVariable("DALVEX_TEST_PTY_B"))
    {
        ayarmodul::WriteSetting(QStringLiteral("ayar"), settings::key::SerialDevicePrefix, prefix(), settingsFile);
    }

    bool isAvailable() const
    {
        return !m_a.isEmpty() && !m_b.isEmpty() && QFile::exists(m_a) && QFile::exists(m_b) && m_links.isValid();
    }

    // Port `number` of the settings leads to side A from now on.
    bool connectPort(int number) const
    {
        const QString link = m_links.filePath(QStringLiteral("tty%1").arg(number - 1));
        QFile::remove(link);
        return QFile::link(m_a, link);
    }

    void disconnectPort(int number) const { QFile::remove(m_links.filePath(QStringLiteral("tty%1").arg(number - 1))); }

    // The device's side, opened afresh with nothing buffered.
    bool openDevice()
    {
        m_device.close();
        m_device.setPortName(m_b);
        if (!m_device.open(QIODevice::ReadWrite))
            return false;
        m_device.clear();
        m_received.clear();
        return true;
    }
    void closeDevice() { m_device.close(); }

    // The scale or display sends bytes to the program.
    void send(const QByteArray &bytes)
    {
        m_device.write(bytes);
        m_device.flush();
    }

    // Waits until `count` bytes have come from the program, then takes them.
    QByteArray receive(qsizetype count, int timeoutMs = 5000)
    {
        // What has not come in time fails the caller's comparison.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                m_received += m_device.readAll();
                return m_received.size() >= count;
            },
            timeoutMs));
        const QByteArray taken = m_received.left(count);
        m_received.remove(0, taken.size());
        return taken;
    }

    // Forgets what the program has sent so far.
    void dropReceived()
    {
        QCoreApplication::processEvents();
        m_device.readAll();
        m_received.clear();
    }

    // Waits until the program has sent `bytes` among whatever else it sends
    // (a polled scale is asked for its weight all the time); takes what came
    // up to their end.
    bool receiveIncluding(const QByteArray &bytes, int timeoutMs = 5000)
    {
        const bool found = QTest::qWaitFor(
            [&] {
                m_received += m_device.readAll();
                return m_received.contains(bytes);
            },
            timeoutMs);
        if (found)
            m_received.remove(0, m_received.indexOf(bytes) + bytes.size());
        return found;
    }

private:
    QString prefix() const { return m_links.filePath(QStringLiteral("tty")); }

    QString m_a;
    QString m_b;
    QTemporaryDir m_links;
    QSerialPort m_device;
    QByteArray m_received;
};
