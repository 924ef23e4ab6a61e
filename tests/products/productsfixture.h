#pragma once

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/sifreleme.h"
#include "support/testsupport.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

// What the product tests share: a fresh program folder with its database
// open, and a user who may change products.
namespace productsfixture {

class ProductsFolder {
public:
    // From init(); false when the folder or its database could not be made.
    bool setUpProducts()
    {
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        connection::OpenDatabase();
        mayChangeProducts(true);
        return m_folder->isValid() && connection::IsOpen();
    }

    // From cleanup().
    void tearDownProducts()
    {
        signin::currentUser().signOut();
        connection::CloseDatabase();
        m_folder.reset();
    }

    testsupport::TempProgramFolder &folder() const { return *m_folder; }

    // A row of the ready-products catalogue barcode.data, its name stored as given.
    bool addCatalogueRow(const QString &barcode, const QString &storedName) const
    {
        platform::ScopedConnection catalogue =
            platform::ScopedConnection::sqliteFile(m_folder->filePath(QStringLiteral("barcode.data")));
        return catalogue.isOpen()
               && db::appendRow(catalogue.database(), QStringLiteral("urunler_hazir"),
                                {{QStringLiteral("barkod"), barcode}, {QStringLiteral("urun"), storedName}});
    }

    // Signs in a staff user with or without the products permission (8).
    static void mayChangeProducts(bool may)
    {
        testsupport::signInUser(may ? std::initializer_list<int>{kProductsPermission} : std::initializer_list<int>{});
    }

private:
    static constexpr int kProductsPermission = 8;
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
};

// The text as the catalogue stores a name: enciphered.
inline QString enciphered(const QString &plain)
{
    if (!sifreleme::AcquireContext())
        return {};
    const QString cipher = sifreleme::EncryptText(plain).value_or(QString());
    sifreleme::ReleaseContext();
    return cipher;
}

inline QString setting(const QString &key)
{
    return ayarmodul::ReadSetting(QStringLiteral("ayar"), key, ayarmodul::SettingsFile());
}

inline void setSetting(const QString &key, const QString &value)
{
    ayarmodul::WriteSetting(QStringLiteral("ayar"), key, value, ayarmodul::SettingsFile());
}

// The first row the query gives; empty when none.
inline QVariantList firstRow(const QString &sql, const QVariantList &values = {},
                             QSqlDatabase database = connection::Db())
{
    return testsupport::rows(sql, values, database).value(0);
}

}  // namespace productsfixture
