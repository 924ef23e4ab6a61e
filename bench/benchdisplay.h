#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <csignal>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// The display server the screen benchmarks draw on, as the till draws on
// the cashier's screen: the one DISPLAY names, or else an Xvfb of the
// benchmark's own at 1366 × 768 for the run. With QT_QPA_PLATFORM set the
// benchmark draws where it says (offscreen: on no server at all).
namespace benchdisplay {

class Display {
public:
    Display()
    {
        if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            return;
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (!qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
#ifdef Q_OS_LINUX
        startServer();
#else
        m_error = QStringLiteral("no DISPLAY: set it, or QT_QPA_PLATFORM=offscreen");
#endif
    }

    ~Display()
    {
#ifdef Q_OS_LINUX
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
        }
#endif
    }

    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    // Empty when the benchmarks have a display to draw on.
    QString error() const { return m_error; }

private:
#ifdef Q_OS_LINUX
    // Xvfb picks a free display number and writes it to the pipe once it
    // takes connections.
    void startServer()
    {
        int ready[2];
        if (::pipe(ready) != 0) {
            m_error = QStringLiteral("no pipe for Xvfb");
            return;
        }
        m_server = ::fork();
        if (m_server == 0) {
            ::close(ready[0]);
            // Ends with the benchmark, however the benchmark ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const QByteArray fd = QByteArray::number(ready[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1366x768x24", "-nolisten", "tcp",
                     static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        QByteArray number;
        constexpr int kWaitMs = 10000;
        pollfd wait{ready[0], POLLIN, 0};
        char ch = 0;
        while (m_server > 0 && ::poll(&wait, 1, kWaitMs) > 0 && ::read(ready[0], &ch, 1) == 1 && ch != '\n')
            number += ch;
        ::close(ready[0]);
        if (m_server < 0 || number.isEmpty()) {
            m_error = QStringLiteral("Xvfb did not start (is it installed?): set DISPLAY, or QT_QPA_PLATFORM=offscreen");
            return;
        }
        qputenv("DISPLAY", ":" + number);
    }

    pid_t m_server = 0;
#endif
    QString m_error;
};

}  // namespace benchdisplay
