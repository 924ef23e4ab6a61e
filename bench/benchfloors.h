#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// What a figure is held against: the least the machine takes for the same
// kind of work, measured in the same minutes as the figure (an appended
// write waited for by the disk, a bare Qt window started), and the load of
// the machine while they ran. A figure is told as its ratio to its floor.
namespace benchfloors {

// The middle of the times taken; 0 for none.
inline double median(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + std::ptrdiff_t(times.size() / 2), times.end());
    return times[times.size() / 2];
}

// The machine's load over the last minute; -1 where it cannot be read.
inline double loadAverage()
{
    double load[1] = {-1};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Counters `<figure>_ms`, `<floor>_ms`, `ratio` and `load_average`, from the
// medians of the times taken; the benchmark's own time is the figure's.
inline void report(benchmark::State &state, const std::string &figureName, const std::vector<double> &figure,
                   const std::string &floorName, const std::vector<double> &floor)
{
    const double figureMs = median(figure);
    const double floorMs = median(floor);
    state.counters[figureName + "_ms"] = figureMs;
    state.counters[floorName + "_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0 ? figureMs / floorMs : 0;
    state.counters["load_average"] = loadAverage();
}

// A file appended to, each append waited for by the disk (fdatasync): what
// a committed transaction costs at the least. On the file system of the
// path given, which it removes at the end.
class AppendedSync {
public:
    explicit AppendedSync(const QString &path) : m_path(QFile::encodeName(path))
    {
        m_file = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    }
    ~AppendedSync()
    {
        if (m_file >= 0) {
            ::close(m_file);
            ::unlink(m_path.constData());
        }
    }
    AppendedSync(const AppendedSync &) = delete;
    AppendedSync &operator=(const AppendedSync &) = delete;

    bool isOpen() const { return m_file >= 0; }

    // One page appended and on the disk: its milliseconds, or -1.
    double ms()
    {
        static const QByteArray page(4096, 'x');
        QElapsedTimer clock;
        clock.start();
        if (::write(m_file, page.constData(), size_t(page.size())) != page.size() || ::fdatasync(m_file) != 0)
            return -1;
        return double(clock.nsecsElapsed()) / 1e6;
    }

private:
    QByteArray m_path;
    int m_file = -1;
};

}  // namespace benchfloors
