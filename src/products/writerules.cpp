#include "products/writerules.h"

#include "core/connection.h"

namespace products {

namespace {
constexpr int kProductsFlag = 7;  // yetki8
}  // namespace

bool mayChangeProducts()
{
    return connection::Yetki[kProductsFlag] || connection::IsManager == 1;
}

QString saveFailed(const QString &reason)
{
    return QStringLiteral("Kayıt yapılamadı:\n") + reason;
}

}  // namespace products
