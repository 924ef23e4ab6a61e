/*
 * Reads and writes the quick-sale key slots and page captions through SQL, turning a page index
 * and key number into the text key under which a row is stored. The reading functions return blank
 * entries when a query fails, so callers get a list of the expected length. The plain writers
 * check no permission; assign, clear, renamePage and exchangePages add the permission and input
 * checks on top and answer with a core::Result. Exchanging two pages runs several updates that
 * depend on each other's order, so it works inside one transaction.
 */
#include "products/quickkeys.h"

#include "core/db/database.h"
#include "products/productrecord.h"
#include "products/writerules.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::quickkeys {

namespace {

// The code is text like a real one, so a search by code for "0" matches the cleared keys too.
const QString kClearedCode = QStringLiteral("0");
// Stands for a page's letter while two pages exchange their keys, so that
// no key is ever held twice.
const QString kMovingLetter = QStringLiteral("#");

// Has to run before pageLetters().at(), which needs an index inside the list.
bool validPage(int page)
{
    return page >= 0 && page < kPages;
}

core::Result failed(const QString &reason)
{
    return core::Result::failed(reason, kNotSaved);
}

// Moves every key of the page with letter `from` to the letter `to`.
bool moveKeys(QSqlQuery &query, const QString &from, const QString &to)
{
    // SUBSTR from position 2 keeps the key number while the letter changes: from "a" to "#", the
    // row "a12" becomes "#12". The cast gives the bound letter a text type of its own in the
    // concatenation.
    return db::exec(query,
                    QStringLiteral("UPDATE hizlisatis SET hizlisatisno = CAST(? AS TEXT) || SUBSTR(hizlisatisno, 2)"
                                   " WHERE SUBSTR(hizlisatisno, 1, 1) = ?"),
                    {to, from});
}

// Keeps two cases apart: nullopt when the query failed, an empty string when the page has no row.
// exchangePages stops on the first and carries on with the second.
std::optional<QString> pageCaption(QSqlQuery &query, int page)
{
    if (!db::exec(query, QStringLiteral("SELECT hizlibaslik FROM hizlikategori WHERE hizlisatisno = ?"),
                  {pageLetters().at(page)}))
        return std::nullopt;
    return query.next() ? query.value(0).toString() : QString();
}

// A key row read as hizlisatisno, hizliurunadi, hizlibarkod, resimyolu, gorunen.
KeyView viewOf(const QSqlQuery &query)
{
    // The column positions are shared by the SELECTs in pageKeys and readKey, so all three must
    // change together. The word that marks a missing picture is also the caption of a cleared key;
    // turning it into an empty caption is what makes isFree() true.
    const QString caption = query.value(1).toString();
    return {true, caption == kNoPicture ? QString() : caption, query.value(2).toString(), query.value(3).toString(),
            query.value(4).toInt() != 0};
}

}  // namespace

const QStringList &pageLetters()
{
    // The position in this list ties a page index to its stored rows: index 7 is "h" and index 8
    // is "k". Reordering the letters would show existing keys on other pages.
    static const QStringList letters{"a", "b", "c", "d", "e", "f", "g", "h", "k", "l", "m", "n"};
    return letters;
}

QString slotKey(int page, int keyNumber)
{
    // value() gives an empty string for a page out of range, so the result then has no letter;
    // callers check the page first where that matters. Page 8 with key 5 gives "k5".
    return pageLetters().value(page) + QString::number(keyNumber);
}

KeyContent clearedKey()
{
    return {kClearedCode, kNoPicture, kNoPicture, false};
}

// Overwrites all four fields of the slot, so the caller passes the complete content and not just
// what changed.
bool writeKey(QSqlDatabase &database, int page, int keyNumber, const KeyContent &content, QString *error)
{
    QSqlQuery query(database);
    if (db::exec(query,
                 QStringLiteral("UPDATE hizlisatis SET hizlibarkod = ?, hizliurunadi = ?, resimyolu = ?, gorunen = ?"
                                " WHERE hizlisatisno = ?"),
                 {content.code, content.caption, content.picture, content.showPicture ? 1 : 0,
                  slotKey(page, keyNumber)}))
        return true;
    // The error is touched only on failure; after a success it still holds what the caller had in
    // it.
    if (error)
        *error = query.lastError().text();
    return false;
}

// Finds the keys by content instead of by slot, on whichever page they are. The code is compared
// exactly as passed, while assign stores it trimmed, so pass the trimmed form.
bool clearKeysOf(QSqlDatabase &database, const QString &code, QString *error)
{
    const KeyContent cleared = clearedKey();
    QSqlQuery query(database);
    if (db::exec(query,
                 QStringLiteral("UPDATE hizlisatis SET hizlibarkod = ?, hizliurunadi = ?, resimyolu = ?, gorunen = ?"
                                " WHERE hizlibarkod = ?"),
                 {cleared.code, cleared.caption, cleared.picture, 0, code}))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

QStringList pageCaptions(const QSqlDatabase &database)
{
    QStringList captions;
    QSqlQuery query(database);
    // A failed query and a missing row both append an empty caption, which keeps list position and
    // page index in step.
    for (int page = 0; page < kPages; ++page)
        captions.append(pageCaption(query, page).value_or(QString()));
    return captions;
}

QList<KeyView> pageKeys(const QSqlDatabase &database, int page)
{
    // Filled with default views first, so that index 0 to 35 can be read even after a bad page, a
    // failed query or for slots without a row; those views have exists set to false.
    QList<KeyView> keys(kKeysPerPage);
    if (!validPage(page))
        return keys;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query,
                  QStringLiteral("SELECT hizlisatisno, hizliurunadi, hizlibarkod, resimyolu, gorunen FROM hizlisatis"
                                 " WHERE SUBSTR(hizlisatisno, 1, 1) = ?"),
                  {pageLetters().at(page)}))
        return keys;
    // The query has no ORDER BY: the place in the list comes from the number in the key, not from
    // the order of the rows.
    while (query.next()) {
        bool ok = false;
        // Drops the page letter and reads the rest: "a7" gives 7 and goes to index 6. A key such
        // as "a" or "a40" is skipped, which keeps the index inside the list.
        const int number = query.value(0).toString().mid(1).toInt(&ok);
        if (!ok || number < 1 || number > kKeysPerPage)
            continue;
        keys[number - 1] = viewOf(query);
    }
    return keys;
}

KeyView readKey(const QSqlDatabase &database, int page, int keyNumber)
{
    // Only the page is checked here; a key number out of range simply finds no row and ends in the
    // same default view.
    if (!validPage(page))
        return {};
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query,
                  QStringLiteral("SELECT hizlisatisno, hizliurunadi, hizlibarkod, resimyolu, gorunen FROM hizlisatis"
                                 " WHERE hizlisatisno = ?"),
                  {slotKey(page, keyNumber)})
        || !query.next())
        return {};
    return viewOf(query);
}

bool writePageCaption(QSqlDatabase &database, int page, const QString &caption, QString *error)
{
    QSqlQuery query(database);
    // The page test stands first in the condition so that at() is not reached with an index
    // outside the list.
    if (validPage(page)
        && db::exec(query, QStringLiteral("UPDATE hizlikategori SET hizlibaslik = ? WHERE hizlisatisno = ?"),
                    {caption, pageLetters().at(page)}))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

// The checks run from permission to code to duplicate, and nothing is written until they have
// passed.
core::Result assign(QSqlDatabase database, int page, int keyNumber, const QString &code, const QString &name,
                    bool hasPicture)
{
    if (!mayChangeProducts())
        return core::Result::refused(kNoProductPermission);
    // The trimmed form is used for the duplicate search, the stored code and the picture name
    // alike, so a code typed with spaces cannot pass as a different one.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return core::Result::refused(QStringLiteral("BOŞ BARKOD ATAMA OLMAZ"));
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query,
                  db::Dialect::of(database).firstByKey(
                      QStringLiteral("SELECT hizlisatisno FROM hizlisatis WHERE hizlibarkod = ?"),
                      QStringLiteral("hizlisatisno")),
                  {trimmed}))
        return failed(query.lastError().text());
    // One row is enough to refuse, even if it is the very slot being assigned: to change the name
    // or picture of a key, it has to be cleared first.
    if (query.next())
        return core::Result::refused(QStringLiteral("Bu ürün Atanmıştır "));
    QString error;
    // The picture name is stored whether or not there is a picture; only the flag tells them
    // apart. Code "123" stores "123.jpg" in both cases.
    if (!validPage(page)
        || !writeKey(database, page, keyNumber,
                     {trimmed, trtext::cutToLength(name, kCaptionLength), trimmed + QStringLiteral(".jpg"), hasPicture},
                     &error))
        return failed(error);
    return core::Result::done();
}

// Does not look at what the key holds, so clearing a key that is already free succeeds as well.
core::Result clear(QSqlDatabase database, int page, int keyNumber)
{
    if (!mayChangeProducts())
        return core::Result::refused(kNoProductPermission);
    QString error;
    if (!validPage(page) || !writeKey(database, page, keyNumber, clearedKey(), &error))
        return failed(error);
    return core::Result::done();
}

core::Result renamePage(QSqlDatabase database, int page, const QString &caption)
{
    if (!mayChangeProducts())
        return core::Result::refused(kNoProductPermission);
    // Refused with an empty message, so the caller has no text to show in this case.
    if (!validPage(page))
        return core::Result::refused({});
    QString error;
    // The caption goes in as passed; the trimming and the 50-character limit are applied only by
    // exchangePages.
    if (!writePageCaption(database, page, caption, &error))
        return failed(error);
    return core::Result::done();
}

core::Result exchangePages(QSqlDatabase database, int source, int target)
{
    if (!mayChangeProducts())
        return core::Result::refused(kNoProductPermission);
    // Compared before the range check, so the same index given twice gets this message even when
    // it is not a page.
    if (source == target)
        return core::Result::refused(QStringLiteral("İki kategoride aynı olmamalı"));
    if (!validPage(source) || !validPage(target))
        return core::Result::refused({});
    const QString from = pageLetters().at(source);
    const QString to = pageLetters().at(target);
    // The captions read are the captions exchanged.
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return failed(transaction.error());
    QString lockError;
    // The lock is taken before the captions are read, so that another connection cannot change
    // them between the reading and the writing.
    if (!db::Dialect::of(database).lockTable(database, QStringLiteral("hizlikategori"), &lockError))
        return failed(lockError);
    QSqlQuery query(database);
    // Both captions are read before either is written. Reading the second one after the first
    // update could return a caption already replaced.
    const std::optional<QString> sourceCaption = pageCaption(query, source);
    const std::optional<QString> targetCaption = pageCaption(query, target);
    if (!sourceCaption || !targetCaption)
        return failed(query.lastError().text());
    const QString setCaption = QStringLiteral("UPDATE hizlikategori SET hizlibaslik = ? WHERE hizlisatisno = ?");
    // The captions cross over first, then the keys move in three steps. For pages "a" and "c",
    // "a5" becomes "#5", "c5" becomes "a5" and "#5" becomes "c5". Moving "a" straight to "c" would
    // mix both pages under one letter. The first failing statement stops the chain and the
    // function returns without a commit.
    if (!db::exec(query, setCaption, {trtext::cutToLength(targetCaption->trimmed(), kPageCaptionLength), from})
        || !db::exec(query, setCaption, {trtext::cutToLength(sourceCaption->trimmed(), kPageCaptionLength), to})
        || !moveKeys(query, from, kMovingLetter) || !moveKeys(query, to, from) || !moveKeys(query, kMovingLetter, to))
        return failed(query.lastError().text());
    if (!transaction.commit())
        return failed(transaction.error());
    return core::Result::done();
}

}  // namespace products::quickkeys
