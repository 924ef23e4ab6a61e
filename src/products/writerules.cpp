#include "products/writerules.h"

#include "core/currentuser.h"

namespace products {

namespace {
constexpr int kProductsPermission = 8;
}  // namespace

bool mayChangeProducts()
{
    const signin::CurrentUser &user = signin::currentUser();
    return user.Yetki(kProductsPermission) || user.IsManager();
}

QString notANumber(const QString &box)
{
    return QStringLiteral("%1 alanına geçerli bir sayı girin").arg(box);
}

}  // namespace products
