#pragma once

#include "devices/registersale.h"
#include "platform/programfolder.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The outboxes through which a sale reaches the payment terminal's bridge
// program ("Paycell.mdb": tables fis and fisdetayi) and the e-archive
// invoice program ("fatura.mdb": tables efatura and efaturaurunler). Both
// are SQLite files in the program folder, made with their tables when
// missing. A sale's header and lines are written in one transaction.
namespace devices::cashregister {

inline const QString kTerminalOutboxFile = platform::TerminalOutboxFileName;
inline const QString kEArchiveOutboxFile = platform::EArchiveOutboxFileName;

// Writes the sale for the payment terminal. Its order code is the time
// `now` as yyyyMMddHHmmss, moved on by a second while the outbox holds it
// already, so no two sales share one. Nothing, with a Turkish reason, when
// nothing was written.
std::optional<QString> writeTerminalOutbox(const QString &path, const Sale &sale, const QDateTime &now,
                                           const QString &serialNumber, QString *error);
// Takes back a sale the bridge has not sent yet.
bool withdrawTerminalOutbox(const QString &path, const QString &orderCode, QString *error);

// Writes the sale as an e-archive invoice of a walk-in customer; its
// number is the time `now` as ddMMyyyyHHmmss, unique as the order code.
// The new header's id, or nothing with a Turkish reason.
std::optional<qint64> writeEArchiveOutbox(const QString &path, const Sale &sale, const QDateTime &now,
                                          QString *error);
// Takes back an invoice the e-archive program has not made yet.
bool withdrawEArchiveOutbox(const QString &path, qint64 id, QString *error);

}  // namespace devices::cashregister
