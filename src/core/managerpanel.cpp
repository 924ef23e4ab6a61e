/*
 * Reads the code asked for at the panel's buttons, writes the panel's mode switches to the
 * settings store or file, and runs bulk changes on the shared database connection. Deletions and
 * product walks follow one pattern: require a manager, open the connection, work inside a
 * transaction, and turn a failure into a core::Result that pairs the database's own reason with a
 * Turkish lead. tablesOf() feeds the deleting, the commit error text and the statistics, while
 * walkStatement() supplies a walk's SQL together with its bound values.
 */
#include "core/managerpanel.h"

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/db/database.h"
#include "core/db/statements.h"
#include "core/settingsstore.h"

#include <QSqlError>
#include <QSqlQuery>

namespace managerpanel {

namespace {

const QString kDefaultAccessCode = QStringLiteral("802846kq");

// The sales and suspicious-sales deletions leave the shared connection
// closed; screens reopen it when they next use the database.
bool closesConnection(Deletion deletion)
{
    return deletion == Deletion::Sales || deletion == Deletion::Suspicious;
}

const QString kWalkNotWritten = QStringLiteral("urunler tablosu değiştirilemedi.");

// LastOpenError() tells of the latest attempt to open, so this belongs directly after a failed
// EnsureOpen().
core::Result openFailure()
{
    return core::Result::failed(connection::LastOpenError(), QStringLiteral("Veritabanı açılamadı."));
}

// The values bind to the question marks by position, so their number and order must match the SQL.
struct Statement {
    QString sql;
    QVariantList values;
};

Statement walkStatement(ProductWalk walk)
{
    switch (walk) {
    case ProductWalk::ZeroAllStock:
        return {QStringLiteral("UPDATE urunler SET stok = ?, STOK2 = ?, kritikstok = ?"), {0, 0, 0}};
    case ProductWalk::ZeroNegativeStock:
        // The first three zeros are the new column values; the fourth is the limit in the WHERE
        // clause. A product with stok -3 is reset, one with stok 0 keeps its kritikstok.
        return {QStringLiteral("UPDATE urunler SET stok = ?, STOK2 = ?, kritikstok = ? WHERE stok < ?"),
                {0, 0, 0, 0}};
    case ProductWalk::ScaleCodesFrom270:
        // substr counts from 1, so this skips the three characters 270 and keeps the next four:
        // 2701234000005 becomes 1234.
        return {QStringLiteral("UPDATE urunler SET barkod = substr(barkod, 4, 4) WHERE barkod LIKE ?"),
                {QStringLiteral("270%")}};
    }
    // Reached only by a value outside the enum. Without a default case the compiler can warn when
    // a new walk has no statement here.
    return {};
}

}  // namespace

QString accessCode()
{
    const QString stored = ayarmodul::ReadProgramSetting(settings::key::ManagerAccessCode);
    return stored.isEmpty() ? kDefaultAccessCode : stored;
}

bool isAccessCode(const QString &typed)
{
    return typed == accessCode();
}

void setRecipes(bool on)
{
    // The text is made once and used for both writes, so the running program and the settings file
    // hold the same value.
    const QString value = settings::recipeSwitchText(on);
    settings::Store::instance().setText(settings::key::RecipeSwitch, value);
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::RecipeSwitch, value, ayarmodul::SettingsFile());
}

void chooseShopMode(ShopMode mode)
{
    // The enumerator's number is what gets stored, so reordering ShopMode would change the meaning
    // of positions already saved.
    settings::Store::instance().setPosition(settings::key::ShopMode, static_cast<int>(mode));
}

void setModule(Module module)
{
    // The store is left alone here, unlike in setRecipes(), so the running program's stored value
    // does not change.
    ayarmodul::WriteSetting(settings::section::Ayar, settings::key::ScaleOrMarketModule,
                            settings::moduleText(module),
                            ayarmodul::SettingsFile());
}

const QStringList &tablesOf(Deletion deletion)
{
    // The lists are static because a reference is returned; they stay valid until the program
    // ends.
    static const QStringList sales{QStringLiteral("fisno"), QStringLiteral("satislar")};
    static const QStringList cashBooks{QStringLiteral("kasadefteri"), QStringLiteral("kredikarti"),
                                       QStringLiteral("kasa"),        QStringLiteral("pos"),
                                       QStringLiteral("bankapos"),    QStringLiteral("banka")};
    static const QStringList customers{QStringLiteral("musteriler"), QStringLiteral("musteriislemler")};
    static const QStringList suppliers{QStringLiteral("toptanci"), QStringLiteral("toptanciislemleri")};
    static const QStringList products{QStringLiteral("urunler"), QStringLiteral("stokhareketleri")};
    static const QStringList incomeExpense{QStringLiteral("gelir"), QStringLiteral("gider")};
    static const QStringList heldSales{QStringLiteral("bekleyensatis"), QStringLiteral("bekleyengenel")};
    static const QStringList orders{QStringLiteral("telefon"), QStringLiteral("gelal"), QStringLiteral("paket"),
                                    QStringLiteral("masalar")};
    static const QStringList suspicious{QStringLiteral("suphelisatislar")};
    switch (deletion) {
    case Deletion::Sales: return sales;
    case Deletion::CashBooks: return cashBooks;
    case Deletion::Customers: return customers;
    case Deletion::Suppliers: return suppliers;
    case Deletion::Products: return products;
    case Deletion::IncomeExpense: return incomeExpense;
    case Deletion::HeldSales: return heldSales;
    case Deletion::Orders: return orders;
    case Deletion::Suspicious: return suspicious;
    }
    return suspicious;
}

core::Result runDeletion(Deletion deletion)
{
    // The role is checked before the database is touched, so a refused call neither opens nor
    // closes the connection.
    if (!signin::currentUser().IsManager())
        return core::Result::refused(kManagerOnly);
    if (!connection::EnsureOpen())
        return openFailure();
    {
        // This block ends before CloseDatabase() is called, so the database handle, the
        // transaction and the query are destroyed first. Qt expects no handle or query to be in
        // use when a connection is taken down.
        QSqlDatabase database = connection::Db();
        db::Transaction transaction(database);
        if (!transaction.isActive())
            return core::Result::failed(database.lastError().text(), QStringLiteral("Silme başlatılamadı."));
        QSqlQuery query(database);
        for (const QString &table : tablesOf(deletion)) {
            // Table names come from the fixed lists above, never from input.
            if (!db::exec(query, QStringLiteral("DELETE FROM ") + table)) {
                const QString lead = QStringLiteral("%1 tablosu silinemedi; hiçbir kayıt silinmedi.").arg(table);
                // Leaving here skips the commit, and the lead's promise that no record was deleted
                // rests on that, even when earlier tables in the list were already emptied.
                return core::Result::failed(query.lastError().text(), lead);
            }
        }
        // Resets the last statement so that none is still active when the commit runs.
        query.finish();
        if (!transaction.commit()) {
            return core::Result::failed(transaction.error(), QStringLiteral("%1 silinemedi; hiçbir kayıt silinmedi.")
                                                                 .arg(tablesOf(deletion).join(QStringLiteral(", "))));
        }
        // Statistics of the full tables would send lookups the long way.
        db::analyze(database, tablesOf(deletion));
    }
    // Only a successful deletion gets this far; after a failure the connection stays open, even
    // for the two deletions that normally close it.
    if (closesConnection(deletion))
        connection::CloseDatabase();
    return core::Result::done(QStringLiteral("silindi"));
}

WalkAnswer runWalk(ProductWalk walk)
{
    if (!signin::currentUser().IsManager())
        return {core::Result::refused(kManagerOnly)};
    if (!connection::EnsureOpen())
        return {openFailure()};
    QSqlDatabase database = connection::Db();
    // The count and the update share one transaction, so the number reported belongs to the same
    // state of the table that was changed.
    db::Transaction transaction(database, db::Begin::ForWriting);
    QSqlQuery query(database);
    if (!db::exec(query, QStringLiteral("SELECT COUNT(*) FROM urunler")) || !query.next())
        return {core::Result::failed(query.lastError().text(), QStringLiteral("urunler tablosu açılamadı."))};
    // Copied out now, because the same query object runs the update next and loses this row. It
    // counts the whole table: with 500 products and 3 below zero, ZeroNegativeStock still answers
    // 500.
    const int walked = query.value(0).toInt();
    const Statement change = walkStatement(walk);
    if (!db::exec(query, change.sql, change.values))
        return {core::Result::failed(query.lastError().text(), kWalkNotWritten)};
    query.finish();
    if (!transaction.commit())
        return {core::Result::failed(transaction.error(), kWalkNotWritten)};
    // The count is handed over only after the commit; the failure returns above leave walked at 0.
    return {core::Result::done(), walked};
}

}  // namespace managerpanel
