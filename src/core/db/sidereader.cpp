/*
 * Runs reads on a cloned server connection in libpq's pipeline mode, several on their way at once.
 * m_server is set only when the clone opened and entered that mode; without it send() fails the
 * read at once. send() appends to m_sent and answerNext() takes from its front, as the server
 * answers in the order sent.
 */
#include "core/db/sidereader.h"

#include "core/db/database.h"
#include "core/db/enginehandles.h"

#include <string>
#include <vector>

namespace db {

SideReader::SideReader(const QSqlDatabase &database) : m_connection(platform::ScopedConnection::cloneOf(database.connectionName()))
{
    if (!m_connection.open())
        return;
    PGconn *server = serverHandle(m_connection.database());
    if (!server)
        return;
    takeDriverLeftovers(server);
    if (PQenterPipelineMode(server))
        m_server = server;
}

SideReader::~SideReader()
{
    // libpq will not leave pipeline mode with answers pending; on a broken connection answerNext()
    // just pops the read, so the loop still ends.
    while (!m_sent.empty())
        answerNext();
    if (m_server && PQstatus(m_server) != CONNECTION_BAD)
        PQexitPipelineMode(m_server);
}

bool SideReader::send(const QString &sql, const QVariantList &values, const std::shared_ptr<SideRead> &read)
{
    if (!m_server || PQstatus(m_server) == CONNECTION_BAD) {
        read->answered = read->failed = true;
        return false;
    }
    std::vector<std::string> texts;
    std::vector<const char *> pointers;
    texts.reserve(size_t(values.size()));
    for (const QVariant &value : values)
        texts.push_back(isNullValue(value) ? std::string() : serverText(value));
    for (qsizetype i = 0; i < values.size(); ++i)
        pointers.push_back(isNullValue(values[i]) ? nullptr : texts[size_t(i)].c_str());
    const QByteArray text = serverMarks(sql);
    // Each read gets a sync of its own: after an error the server skips only up to the next sync,
    // so the reads behind a failed one still run.
    if (!PQsendQueryParams(m_server, text.constData(), int(pointers.size()), nullptr, pointers.data(), nullptr,
                           nullptr, 0)
        || PQpipelineSync(m_server) != 1) {
        read->answered = read->failed = true;
        return false;
    }
    m_sent.push_back(read);
    return true;
}

void SideReader::waitFor(const SideRead &read)
{
    // With A, B and C sent, waiting for B reads A and B and leaves C.
    while (!read.answered && !m_sent.empty())
        answerNext();
}

// The answer of the read sent first: its result, the end of it, the sync.
void SideReader::answerNext()
{
    const std::shared_ptr<SideRead> read = m_sent.front();
    m_sent.pop_front();
    read->answered = true;
    // Failed until rows arrive: a lost connection or an answer without a row set leaves it so.
    read->failed = true;
    if (PQstatus(m_server) == CONNECTION_BAD)
        return;
    if (PGresult *result = PQgetResult(m_server)) {
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            read->failed = false;
            appendServerRows(result, &read->rows);
        }
        PQclear(result);
    }
    while (PQstatus(m_server) != CONNECTION_BAD)
        if (PGresult *result = PQgetResult(m_server))
            PQclear(result);
        else
            break;
    while (PQstatus(m_server) != CONNECTION_BAD)
        if (PGresult *result = PQgetResult(m_server)) {
            const bool sync = PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (sync)
                break;
        } else {
            break;
        }
}

}  // namespace db
