#include "products/quickkeys.h"

#include "core/database.h"
#include "products/productrecord.h"
#include "products/writerules.h"

#include <QSqlError>
#include <QSqlQuery>

namespace products::quickkeys {

namespace {

const QString kClearedCode = QStringLiteral("0");
// Stands for a page's letter while two pages exchange their keys, so that
// no key is ever held twice.
const QString kMovingLetter = QStringLiteral("#");

bool validPage(int page)
{
    return page >= 0 && page < kPages;
}

Outcome refused(const QString &message)
{
    return {false, message};
}

Outcome failed(const QSqlQuery &query)
{
    return {false, saveFailed(query.lastError().text())};
}

// Moves every key of the page with letter `from` to the letter `to`.
bool moveKeys(QSqlQuery &query, const QString &from, const QString &to)
{
    return db::exec(query,
                    QStringLiteral("UPDATE hizlisatis SET hizlisatisno = CAST(? AS TEXT) || SUBSTR(hizlisatisno, 2)"
                                   " WHERE SUBSTR(hizlisatisno, 1, 1) = ?"),
                    {to, from});
}

std::optional<QString> pageCaption(QSqlQuery &query, int page)
{
    if (!db::exec(query, QStringLiteral("SELECT hizlibaslik FROM hizlikategori WHERE hizlisatisno = ?"),
                  {pageLetters().at(page)}))
        return std::nullopt;
    return query.next() ? query.value(0).toString() : QString();
}

}  // namespace

const QStringList &pageLetters()
{
    static const QStringList letters{"a", "b", "c", "d", "e", "f", "g", "h", "k", "l", "m", "n"};
    return letters;
}

QString slotKey(int page, int keyNumber)
{
    return pageLetters().value(page) + QString::number(keyNumber);
}

KeyContent clearedKey()
{
    return {kClearedCode, kNoPicture, kNoPicture, false};
}

bool writeKey(QSqlDatabase &database, int page, int keyNumber, const KeyContent &content, QString *error)
{
    QSqlQuery query(database);
    if (db::exec(query,
                 QStringLiteral("UPDATE hizlisatis SET hizlibarkod = ?, hizliurunadi = ?, resimyolu = ?, gorunen = ?"
                                " WHERE hizlisatisno = ?"),
                 {content.code, content.caption, content.picture, content.showPicture ? 1 : 0,
                  slotKey(page, keyNumber)}))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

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
    for (int page = 0; page < kPages; ++page)
        captions.append(pageCaption(query, page).value_or(QString()));
    return captions;
}

QList<KeyView> pageKeys(const QSqlDatabase &database, int page)
{
    QList<KeyView> keys(kKeysPerPage);
    if (!validPage(page))
        return keys;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query,
                  QStringLiteral("SELECT hizlisatisno, hizliurunadi FROM hizlisatis WHERE SUBSTR(hizlisatisno, 1, 1) = ?"),
                  {pageLetters().at(page)}))
        return keys;
    while (query.next()) {
        bool ok = false;
        const int number = query.value(0).toString().mid(1).toInt(&ok);
        if (!ok || number < 1 || number > kKeysPerPage)
            continue;
        const QString caption = query.value(1).toString();
        keys[number - 1] = {true, caption == kNoPicture ? QString() : caption};
    }
    return keys;
}

Outcome assign(QSqlDatabase database, int page, int keyNumber, const QString &code, const QString &name,
               bool hasPicture)
{
    if (!mayChangeProducts())
        return refused(kNoProductPermission);
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return refused(QStringLiteral("BOŞ BARKOD ATAMA OLMAZ"));
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query,
                  db::Dialect::of(database).firstByKey(
                      QStringLiteral("SELECT hizlisatisno FROM hizlisatis WHERE hizlibarkod = ?"),
                      QStringLiteral("hizlisatisno")),
                  {trimmed}))
        return failed(query);
    if (query.next())
        return refused(QStringLiteral("Bu ürün Atanmıştır "));
    QString error;
    if (!validPage(page)
        || !writeKey(database, page, keyNumber,
                     {trimmed, name.left(kCaptionLength), trimmed + QStringLiteral(".jpg"), hasPicture}, &error))
        return {false, saveFailed(error)};
    return {true, {}};
}

Outcome clear(QSqlDatabase database, int page, int keyNumber)
{
    if (!mayChangeProducts())
        return refused(kNoProductPermission);
    QString error;
    if (!validPage(page) || !writeKey(database, page, keyNumber, clearedKey(), &error))
        return {false, saveFailed(error)};
    return {true, {}};
}

Outcome renamePage(QSqlDatabase database, int page, const QString &caption)
{
    if (!mayChangeProducts())
        return refused(kNoProductPermission);
    if (!validPage(page))
        return refused({});
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("UPDATE hizlikategori SET hizlibaslik = ? WHERE hizlisatisno = ?"),
                  {caption, pageLetters().at(page)}))
        return failed(query);
    return {true, {}};
}

Outcome exchangePages(QSqlDatabase database, int source, int target)
{
    if (!mayChangeProducts())
        return refused(kNoProductPermission);
    if (source == target)
        return refused(QStringLiteral("İki kategoride aynı olmamalı"));
    if (!validPage(source) || !validPage(target))
        return refused({});
    const QString from = pageLetters().at(source);
    const QString to = pageLetters().at(target);
    // The captions read are the captions exchanged.
    db::Transaction transaction(database, db::Begin::ForWriting);
    if (!transaction.isActive())
        return {false, saveFailed(transaction.error())};
    QString lockError;
    if (!db::Dialect::of(database).lockTable(database, QStringLiteral("hizlikategori"), &lockError))
        return {false, saveFailed(lockError)};
    QSqlQuery query(database);
    const std::optional<QString> sourceCaption = pageCaption(query, source);
    const std::optional<QString> targetCaption = pageCaption(query, target);
    if (!sourceCaption || !targetCaption)
        return failed(query);
    const QString setCaption = QStringLiteral("UPDATE hizlikategori SET hizlibaslik = ? WHERE hizlisatisno = ?");
    if (!db::exec(query, setCaption, {targetCaption->trimmed().left(kPageCaptionLength), from})
        || !db::exec(query, setCaption, {sourceCaption->trimmed().left(kPageCaptionLength), to})
        || !moveKeys(query, from, kMovingLetter) || !moveKeys(query, to, from) || !moveKeys(query, kMovingLetter, to))
        return failed(query);
    if (!transaction.commit())
        return {false, saveFailed(transaction.error())};
    return {true, {}};
}

}  // namespace products::quickkeys
