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
}

QList<QByteArray> LineBuffer::take(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (const char byte : bytes) {
        if (byte != '\r' && byte != '\n') {
            if (m_dropping)
                continue;
            // A sender that never ends its line cannot fill the memory.
            if (m_pending.size() <= m_longest)
                m_pending += byte;
            if (m_pending.size() > m_longest && !m_keepOverlong) {
                m_pending.clear();
                m_dropping = true;
            }
            continue;
        }
        if (!m_dropping && !m_pending.isEmpty())
            lines.append(m_pending);
        m_pending.clear();
        m_dropping = false;
    }
    return lines;
}

}  // namespace devices
