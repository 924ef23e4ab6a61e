#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>

#include <chrono>
#include <optional>

// What a device or a peer sends, gathered into whole lines: a line is acted
// on only once its line end (CR or LF) has come, and what follows the last
// line end waits for the next bytes. A line longer than a sender may send is
// dropped whole (or, where asked, handed on cut after one byte too many),
// and so is a first line whose start was not seen (the tail of one sent
// before the reading began). A sender with a time limit on a line has a
// piece older than that dropped when the next bytes come, rather than
// joined to them.
namespace devices {

class LineBuffer {
public:
    // `startSeen`: the first byte to come starts a line (a reply to our own
    // request, a fresh connection).
    // `keepOverlong`: a line longer than `longestLine` is handed on, cut
    // after its first longestLine + 1 bytes, for a reader to whom every
    // whole line is news; otherwise it is dropped.
    explicit LineBuffer(qsizetype longestLine, bool startSeen = true, bool keepOverlong = false);

    // A line must end within `limit` of its first byte.
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    // Everything kept is forgotten; the next line starts as `startSeen` says.
    void restart(bool startSeen);

    // The lines the bytes complete, oldest first, without their line ends;
    // empty lines are left out.
    QList<QByteArray> take(const QByteArray &bytes);

    // What has come since the last line end (a line not yet ended).
    const QByteArray &rest() const { return m_pending; }
    // The line under way is being dropped: too long, or its start not seen.
    bool isDropping() const { return m_dropping; }

private:
    // Whether a line is under way (kept or dropped) that began longer ago
    // than the time limit allows.
    bool isOverdue() const;

    qsizetype m_longest;
    bool m_keepOverlong;
    QByteArray m_pending;
    bool m_dropping = false;
    bool m_started = false;  // bytes of the line under way have come
    std::optional<std::chrono::milliseconds> m_timeLimit;
    QElapsedTimer m_since;  // the first byte of the line under way
};

}  // namespace devices
