#pragma once

#include "core/result.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The quick-sale keys of the sales screen: 12 pages (`hizlikategori`, one
// row per page letter with its caption) of 36 keys (`hizlisatis`, one row
// per page letter and key number holding a product code, a caption and a
// picture flag). The rows are shipped with the database and only updated.
namespace products::quickkeys {

inline constexpr int kPages = 12;
inline constexpr int kKeysPerPage = 36;
inline constexpr int kCaptionLength = 40;      // a key's caption as the product screen writes it
inline constexpr int kPageCaptionLength = 50;  // a page caption as an exchange writes it

// "a" … "n" without "i" and "j"; page n (0-based) has letter n.
const QStringList &pageLetters();

// The key of a slot: page letter followed by the key number, "a1" … "n36".
QString slotKey(int page, int keyNumber);

// What a key holds; a cleared key holds "0", "boş", "boş" and false.
struct KeyContent {
    QString code;
    QString caption;
    QString picture;  // the code followed by ".jpg"
    bool showPicture = false;
};
KeyContent clearedKey();

// The one writer of a key slot: false, with the reason, when the database
// refused; true also when the slot has no row, which is then left missing.
bool writeKey(QSqlDatabase &database, int page, int keyNumber, const KeyContent &content, QString *error = nullptr);
// Clears every key that holds the code.
bool clearKeysOf(QSqlDatabase &database, const QString &code, QString *error = nullptr);

// The page captions in page order; empty for a missing row.
QStringList pageCaptions(const QSqlDatabase &database);

// A key as the screens show it.
struct KeyView {
    bool exists = false;  // whether the slot has a row
    QString caption;      // empty for a cleared key ("boş") or a missing row
    QString code;         // "0" on a cleared key
    QString picture;      // the picture file's name in "resim", or "boş"
    bool showPicture = false;
    bool isFree() const { return caption.isEmpty(); }
};
// The 36 keys of a page, key 1 first, read with one query.
QList<KeyView> pageKeys(const QSqlDatabase &database, int page);
// One key; a view that does not exist when the slot has no row or the
// query failed.
KeyView readKey(const QSqlDatabase &database, int page, int keyNumber);

// The one writer of a page caption, unchecked; false, with the reason, when
// the database refused.
bool writePageCaption(QSqlDatabase &database, int page, const QString &caption, QString *error = nullptr);

// The layout editor's writes: refused for a user who may not change
// products; a failure leads with "Kayıt yapılamadı:".
// A product onto a key: its trimmed code, the first 40 characters of its
// name, and whether it has a picture. Refused for an empty code and for a
// code some key of any page already holds.
core::Result assign(QSqlDatabase database, int page, int keyNumber, const QString &code, const QString &name,
                    bool hasPicture);
core::Result clear(QSqlDatabase database, int page, int keyNumber);
core::Result renamePage(QSqlDatabase database, int page, const QString &caption);
// Pages `source` and `target` change places with their captions (trimmed,
// 50 characters at most) and all their keys. Refused for one page twice.
core::Result exchangePages(QSqlDatabase database, int source, int target);

}  // namespace products::quickkeys
