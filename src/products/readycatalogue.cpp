#include "products/readycatalogue.h"

#include "core/database.h"
#include "core/sifreleme.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace products {

namespace {

std::optional<QString> storedName(const QString &connectionName, const QString &file, const QString &barcode)
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    database.setDatabaseName(file);
    database.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!database.open())
        return std::nullopt;
    QSqlQuery query(database);
    query.setForwardOnly(true);
    const db::Dialect dialect = db::Dialect::of(database);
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
    const QString connectionName = QStringLiteral("dalvex_catalogue_") + QUuid::createUuid().toString(QUuid::Id128);
    const std::optional<QString> stored = storedName(connectionName, file, trimmed);
    QSqlDatabase::removeDatabase(connectionName);
    if (!stored)
        return std::nullopt;
    return sifreleme::Decipher(*stored);
}

}  // namespace products
