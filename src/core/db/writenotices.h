#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the user who started a long write (core/db/longwrite.h,
// core/db/bulkchange.h) is told when another till made it whole after its
// program ended midway, or its own program did on its way out with no
// screen left to say so: taken back, completed, or dropped while it was
// still being prepared. Each notice names the screen of its write and is
// shown once, where its user next opens that screen (core/ui/writenotices.h).
namespace db::notices {

// The screen of the price writes: the bulk price screen, the simple price
// editor and the quick price change tell them alike.
inline const QString kPriceWrites = QStringLiteral("fiyat");

// Where a notice names the till that made the write whole (its computer's
// name), written before that till is known: this program started again, or
// another one.
inline const QString kTakingTill = QStringLiteral("{geri-alan-kasa}");

// Why a write was cut off, as far as the till that makes it whole knows:
// its own program on its way out knows it is ending; another till (or this
// one started again) finds only that nobody runs the write any more, which
// a killed program, a lost connection or a full disk leave alike.
enum class Cause { Unknown, ProgramEnded };
// Where a notice says why its write was cut off, written before that is
// known: "… program kapatıldığı için tamamlanamadı", "… yarıda kesildiği
// için tamamlanamadı".
inline const QString kCause = QStringLiteral("{neden}");
QString because(Cause cause);

// The text with kTakingTill replaced by the name of this till, and kCause
// by the cause.
QString byThisTill(QString text, Cause cause);

// When a write started, as its notice says it: "09.03.2026 14:05".
QString moment(const QDateTime &at);

// The table of the notices and its columns (kullanici, ekran, metin), for a
// write that leaves its notice as a row of its own (LongWrite::Step::leaveWhenCutOff).
const QString &table();
const QStringList &columns();

// Leaves the user a notice for the screen, in the caller's transaction;
// kTakingTill becomes this till's name, kCause the cause. False with *error.
bool leave(QSqlDatabase &database, const QString &user, const QString &screen, const QString &text, Cause cause,
           QString *error);

// The user's notices for the screen, oldest first, removed as they are
// read: each is told once. Empty when there are none or they could not be
// read.
QStringList take(QSqlDatabase database, const QString &user, const QString &screen);

}  // namespace db::notices
