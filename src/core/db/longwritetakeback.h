#pragma once

#include "core/db/lockpacer.h"
#include "core/db/longwrite.h"
#include "core/db/writenotices.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// Taking a long write (core/db/longwrite.h) back from its undo rows
// (core/db/longwriteundo.h), and removing them once it is finished. For
// core/db only.
namespace db::undo {

// Keys whose values a take-back put back, by table.
using PutBack = QHash<QString, QList<qint64>>;
// Why a write taken back was cut off; none where it took itself back.
using CutOff = std::optional<notices::Cause>;

// The keepers of copies (LongWrite::keepCopies), by name.
bool registerCopyKeeper(const QString &name, LongWrite::CopyKeeper keeper);

// Takes a write back: the rows it added removed, its values put back where
// their stamps are still the ones it left, then the copies other writes made
// of them mended and its journal row dropped; a write taken back cut off
// (`cutOff`: why) also appends the rows it asked to leave.
// On the server its values go back in one transaction, seen whole; on
// SQLite, whose one write lock would keep every sale waiting, in paced
// steps. The keys whose values each committed transaction put back go to
// `putBack`.
bool takeBackWrite(QSqlDatabase &database, qint64 write, const CutOff &cutOff, LockPacer &pacer, QString *error,
                   const std::function<void(const PutBack &)> &putBack = {});

// The undo rows of a finished write, removed a batch at a time, paced like
// the steps, so that the write lock is never held long; what is left over
// goes at the next LongWrite::recover(). While another write is
// unfinished, the values this write replaced and the copies it made stay:
// should that write be taken back, they tell which of its copies to mend.
void removeUndoRows(QSqlDatabase &database, qint64 write, LockPacer &pacer);

}  // namespace db::undo
