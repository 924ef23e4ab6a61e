/*
 * Looks a barcode up in a separate SQLite file and deciphers the name found there.
 * lookUpReadyProduct checks its input first, and only then does storedName open the file, read one
 * row and let the connection go again.
 */
#include "products/readycatalogue.h"

#include "core/db/database.h"
#include "core/sifreleme.h"
#include "platform/programfolder.h"
#include "platform/scopedconnection.h"

#include <QFileInfo>
#include <QSqlQuery>

namespace products {

namespace {

// A file that does not open, a failed query and an unknown barcode all end in nullopt; the caller
// cannot tell them apart.
std::optional<QString> storedName(const QString &file, const QString &barcode)
{
    const platform::ScopedConnection catalogue =
        platform::ScopedConnection::sqliteFile(file, QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!catalogue.isOpen())
        return std::nullopt;
    QSqlQuery query(catalogue.database());
    query.setForwardOnly(true);
    const db::Dialect dialect = db::Dialect::of(catalogue.database());
    // Where a barcode has several rows, insertion order decides which one answers.
    const QString findName = dialect.firstByKey(QStringLiteral("SELECT urun FROM urunler_hazir WHERE barkod = ?"),
                                                dialect.insertionOrder());
    if (!db::exec(query, findName, {barcode}) || !query.next())
        return std::nullopt;
    return query.value(0).toString();
}

}  // namespace

QString readyCatalogueFile()
{
    return platform::programFolder().filePath(platform::CatalogueFileName);
}

std::optional<QString> lookUpReadyProduct(const QString &barcode, const QString &file)
{
    const QString trimmed = barcode.trimmed();
    // The driver would create a missing file; a missing catalogue stays missing.
    if (trimmed.isEmpty() || !QFileInfo(file).isFile())
        return std::nullopt;
    const std::optional<QString> stored = storedName(file, trimmed);
    if (!stored)
        return std::nullopt;
    return sifreleme::Decipher(*stored);
}

}  // namespace products
