/*
 * Answers what product writes ask in common: whether the user may change products, which finishers
 * complete long changes, and how a bad number is refused.
 */
#include "products/writerules.h"

#include "core/currentuser.h"
#include "products/excelimport.h"
#include "products/productgroups.h"
#include "products/stockcount.h"
#include "products/stockreports.h"

namespace products {

namespace {
constexpr int kProductsPermission = 8;
}  // namespace

bool mayChangeProducts()
{
    const signin::CurrentUser &user = signin::currentUser();
    // Either one is enough: a manager passes without the permission.
    return user.Yetki(kProductsPermission) || user.IsManager();
}

QList<db::bulk::Finisher> longChangeFinishers()
{
    return excelimport::finishers() + groups::finishers() + stockreports::finishers() + stockcount::finishers();
}

QString notANumber(const QString &box)
{
    return QStringLiteral("%1 alanına geçerli bir sayı girin").arg(box);
}

}  // namespace products
