#pragma once

#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "support/testsupport.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>

// What the supplier and purchase tests share: a fresh program folder with
// its database open, and rows put straight into its tables.
namespace accountsfixture {

class AccountsFolder {
public:
    // From init(); false when the folder or its database could not be made.
    // The screens' tests work as a cashier signed in.
    bool setUpAccounts(bool cashierSignedIn = false)
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        connection::OpenDatabase();
        if (cashierSignedIn)
            testsupport::signInUser({}, signin::Role::Staff, QStringLiteral("AYŞE"));
        return m_folder->isValid() && connection::IsOpen();
    }

    // From cleanup().
    void tearDownAccounts()
    {
        signin::currentUser().signOut();
        connection::CloseDatabase();
        m_folder.reset();
    }

    testsupport::TempProgramFolder &folder() const { return *m_folder; }

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
};

inline bool run(const QString &sql, const QVariantList &values = {}, QSqlDatabase database = connection::Db())
{
    QSqlQuery query(database);
    if (db::exec(query, sql, values))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    return false;
}

inline QVariant scalar(const QString &sql, const QVariantList &values = {}, QSqlDatabase database = connection::Db())
{
    return testsupport::rows(sql, values, database).value(0).value(0);
}

// A supplier row with its cached figures; its number.
inline int addSupplierRow(const QString &name, double balance = 0, double bought = 0, double paid = 0,
                          QSqlDatabase database = connection::Db())
{
    QSqlQuery query(database);
    if (!db::exec(query,
                  QStringLiteral("INSERT INTO toptanci (firma, yetkili, tel1, borcun, aldiklarin, ödemelerin)"
                                 " VALUES (?, 'YETKİLİ', '0212', ?, ?, ?) RETURNING no"),
                  {name, balance, bought, paid})
        || !query.next()) {
        qWarning("supplier: %s", qPrintable(query.lastError().text()));
        return 0;
    }
    return query.value(0).toInt();
}

// A ledger row of the supplier.
inline bool addLedgerRow(int supplier, const QString &kind, double bought, double paid, double debt = 0,
                         QSqlDatabase database = connection::Db())
{
    return run(QStringLiteral("INSERT INTO toptanciislemleri (tarih, firmano, firmadi, islem, aldiklarin, odemelerin,"
                              " borcun) VALUES ('2024-01-01 10:00:00', ?, 'X', ?, ?, ?, ?)"),
               {QString::number(supplier), kind, bought, paid, debt}, database);
}

// A product row; stock2 follows stock.
struct Product {
    QString barcode;
    QString name;
    double cost = 0;   // gelis, VAT included
    double vat = 18;
    double price = 0;  // satis, satis2, satis3
    double stock = 10;
    QString group = QStringLiteral("GIDA");
};

inline bool addProduct(const Product &product, QSqlDatabase database = connection::Db())
{
    return db::appendRow(database, QStringLiteral("urunler"),
                         {{QStringLiteral("barkod"), product.barcode},
                          {QStringLiteral("urun"), product.name},
                          {QStringLiteral("grub"), product.group},
                          {QStringLiteral("gelis"), product.cost},
                          {QStringLiteral("satis"), product.price},
                          {QStringLiteral("satis2"), product.price},
                          {QStringLiteral("satis3"), product.price},
                          {QStringLiteral("satis4"), 99.0},
                          {QStringLiteral("stok"), product.stock},
                          {QStringLiteral("STOK2"), product.stock},
                          {QStringLiteral("kdv"), product.vat},
                          {QStringLiteral("a"), QStringLiteral("ADET")}});
}

}  // namespace accountsfixture
