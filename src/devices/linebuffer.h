#pragma once

#include <QByteArray>
#include <QList>

// What a device or a peer sends, gathered into whole lines: a line is acted
// on only once its line end (CR or LF) has come, and what follows the last
// line end waits for the next bytes. A line longer than a sender may send is
// dropped whole (or, where asked, handed on cut after one byte too many),
// and so is a first line whose start was not seen (the tail of one sent
// before the reading began).
namespace devices {

class LineBuffer {
public:
    // `startSeen`: the first byte to come starts a line (a reply to our own
    // request, a fresh connection).
    // `keepOverlong`: a line longer than `longestLine` is handed on, cut
    // after its first longestLine + 1 bytes, for a reader to whom every
    // whole line is news; otherwise it is dropped.
    explicit LineBuffer(qsizetype longestLine, bool startSeen = true, bool keepOverlong = false);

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
    qsizetype m_longest;
    bool m_keepOverlong;
    QByteArray m_pending;
    bool m_dropping = false;
};

}  // namespace devices
