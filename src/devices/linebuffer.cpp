/*
 * Cuts a byte stream into lines and carries an unfinished one over to the next take(). While
 * m_dropping is set, bytes are discarded up to the next line end, yet m_started and m_since still
 * time that line.
 */
#include "devices/linebuffer.h"

namespace devices {

LineBuffer::LineBuffer(qsizetype longestLine, bool startSeen, bool keepOverlong)
    : m_longest(longestLine), m_keepOverlong(keepOverlong)
{
    restart(startSeen);
}

void LineBuffer::restart(bool startSeen)
{
    m_pending.clear();
    m_dropping = !startSeen;
    m_started = false;
}

bool LineBuffer::isOverdue() const
{
    return m_timeLimit && m_started && m_since.hasExpired(m_timeLimit->count());
}

QList<QByteArray> LineBuffer::take(const QByteArray &bytes)
{
    // The new bytes are then read as the start of a fresh line.
    if (isOverdue())
        restart(true);
    QList<QByteArray> lines;
    for (const char byte : bytes) {
        if (byte != '\r' && byte != '\n') {
            if (!m_started) {
                m_started = true;
                m_since.start();
            }
            if (m_dropping)
                continue;
            // A sender that never ends its line cannot fill the memory.
            if (m_pending.size() <= m_longest)
                m_pending += byte;
            // With a limit of 5, the sixth byte drops the line; under keepOverlong those six bytes
            // stay and later ones are ignored.
            if (m_pending.size() > m_longest && !m_keepOverlong) {
                m_pending.clear();
                m_dropping = true;
            }
            continue;
        }
        // The LF of a CR LF pair finds nothing pending and adds no line.
        if (!m_dropping && !m_pending.isEmpty())
            lines.append(m_pending);
        m_pending.clear();
        m_dropping = false;
        m_started = false;
    }
    return lines;
}

}  // namespace devices
