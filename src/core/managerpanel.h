#pragma once

#include "core/result.h"
#include "core/settingschoices.h"

#include <QString>
#include <QStringList>

// Rules of the manager panel: the access code, the mode switches, the bulk
// deletions and the product walks. The panel's widgets only call these.
namespace managerpanel {

// The access code every panel button asks for, compared exactly.
QString accessCode();
bool isAccessCode(const QString &typed);

// Recipe switch: into the store and the settings file at once.
void setRecipes(bool on);

// Shop mode: into the store only; the settings screen's save writes it.
using settings::ShopMode;
void chooseShopMode(ShopMode mode);

// Scale or market module: into the settings file, for the next start.
using settings::Module;
void setModule(Module module);

enum class Deletion {
    Sales,
    CashBooks,
    Customers,
    Suppliers,
    Products,
    IncomeExpense,
    HeldSales,
    Orders,
    Suspicious,
};

// The tables a deletion empties, in order.
const QStringList &tablesOf(Deletion deletion);

inline const QString kManagerOnly = QStringLiteral("Bu işlem için yönetici olarak giriş yapın.");

// Empties the deletion's tables in one transaction on the shared connection:
// all of them or none. Done with "silindi"; a failure names the table.
// Only for a manager signed in now.
core::Result runDeletion(Deletion deletion);

enum class ProductWalk {
    ZeroAllStock,       // stok, STOK2 and kritikstok of every product to 0
    ZeroNegativeStock,  // the same where stok is below 0
    ScaleCodesFrom270,  // barcodes beginning with 270 become their 4-digit scale code
};

struct WalkAnswer {
    core::Result result = core::Result::done();
    int walked = 0;  // products walked, changed or not
};

WalkAnswer runWalk(ProductWalk walk);

}  // namespace managerpanel
