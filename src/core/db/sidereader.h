#pragma once

#include "platform/scopedconnection.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <deque>
#include <memory>

struct pg_conn;

namespace db {

// Reads sent on a server connection of their own, opened like another, so
// that the server answers them while the connection they serve writes:
// each goes at once, and its rows are read when they are needed, in the
// order sent. For the reads ahead of a long write (core/db/longwrite.h),
// which lock nothing. For core/db only.
// One read of a SideReader.
struct SideRead {
    QList<QVariantList> rows;  // each as its values: text, NULL as a null value
    bool answered = false;
    bool failed = false;
};

class SideReader {
public:

    // A connection like `database`'s; isOpen() tells whether it opened.
    explicit SideReader(const QSqlDatabase &database);
    ~SideReader();
    SideReader(const SideReader &) = delete;
    SideReader &operator=(const SideReader &) = delete;

    bool isOpen() const { return m_server != nullptr; }
    // Sends the statement; false (and the read failed) when it could not go.
    bool send(const QString &sql, const QVariantList &values, const std::shared_ptr<SideRead> &read);
    // Reads the answers up to the read's own.
    void waitFor(const SideRead &read);

private:
    void answerNext();

    platform::ScopedConnection m_connection;
    pg_conn *m_server = nullptr;
    std::deque<std::shared_ptr<SideRead>> m_sent;
};

}  // namespace db
