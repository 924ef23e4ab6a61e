#pragma once

#include "core/db/database.h"
#include "core/db/statements.h"
#include "platform/money.h"
#include "support/testsupport.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

// What the price and label tests share: products written in bulk, prices
// read back, and a database that refuses one write on purpose.
namespace pricingfixture {

// The code of the n-th product that addProducts writes.
inline QString code(int n)
{
    return QStringLiteral("869%1").arg(n, 10, 10, QLatin1Char('0'));
}

// Products 1 … count, code(n), sale price n + 0,50 (n × 2 for satis2 and
// satis3), cost n, group "GRUP" + n % 3, supplier "FİRMA" + n % 2.
inline bool addProducts(const QSqlDatabase &database, int count, int from = 1)
{
    QList<QVariantList> rows;
    for (int n = from; n < from + count; ++n)
        rows.append({code(n), QStringLiteral("ÜRÜN %1").arg(n), QStringLiteral("GRUP%1").arg(n % 3), double(n),
                     n + 0.5, n * 2.0, n * 2.0, 7.0, 10.0, QStringLiteral("ADET"), QStringLiteral("FİRMA%1").arg(n % 2),
                     QStringLiteral("Türkiye")});
    // One transaction: on SQLite each row alone would wait for the disk.
    QSqlDatabase db = database;
    if (!db.transaction())
        return false;
    if (!db::insertRows(db, QStringLiteral("urunler"),
                        {"barkod", "urun", "grub", "gelis", "satis", "satis2", "satis3", "satis4", "stok", "a",
                         "tedarikci", "ulke"},
                        rows)) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// A price column of the first product with the code.
inline Money price(const QSqlDatabase &database, const QString &code, const QString &column = QStringLiteral("satis"))
{
    const QList<QVariantList> found = testsupport::rows(
        QStringLiteral("SELECT %1 FROM urunler WHERE barkod = ? ORDER BY no").arg(column), {code}, database);
    return found.isEmpty() ? Money::fromKurus(-1) : Money::fromStored(found.first().value(0).toDouble());
}

inline int count(const QSqlDatabase &database, const QString &table)
{
    return testsupport::rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), {}, database).value(0).value(0).toInt();
}

// Makes every `event` (INSERT, UPDATE or DELETE) on the table fail where
// the condition on NEW (or OLD) holds, as a database refusing a write would;
// `name` drops it again with stopFailing.
// A statement of the schema (the server prepares no DDL).
inline bool define(const QSqlDatabase &database, const QString &sql)
{
    QSqlQuery query(database);
    if (query.exec(sql))
        return true;
    qWarning() << sql << query.lastError().text();
    return false;
}

inline bool failWhen(const QSqlDatabase &database, const QString &name, const QString &table, const QString &event,
                     const QString &condition)
{
    if (db::engineOf(database) == db::Engine::Sqlite)
        return define(database, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, "
                                               "'deneme hatası'); END")
                                    .arg(name, event, table, condition));
    return define(database, QStringLiteral("CREATE FUNCTION %1() RETURNS trigger AS $$ BEGIN IF %2 THEN RAISE EXCEPTION "
                                           "'deneme hatası'; END IF; RETURN COALESCE(NEW, OLD); END $$ LANGUAGE plpgsql")
                                .arg(name, condition))
           && define(database, QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                                   .arg(name, event, table));
}

inline bool stopFailing(const QSqlDatabase &database, const QString &name, const QString &table)
{
    if (db::engineOf(database) == db::Engine::Sqlite)
        return define(database, QStringLiteral("DROP TRIGGER %1").arg(name));
    return define(database, QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table))
           && define(database, QStringLiteral("DROP FUNCTION %1()").arg(name));
}

}  // namespace pricingfixture
