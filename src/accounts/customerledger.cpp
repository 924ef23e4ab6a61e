#include "accounts/customerledger.h"

#include "core/database.h"
#include "core/statements.h"

#include <QSqlError>

namespace accounts::ledger {

bool addPoints(QSqlDatabase &database, int customerNo, double points, QString *error)
{
    db::Statement statement(database, QStringLiteral("UPDATE musteriler SET kar = COALESCE(kar, 0) + ? WHERE no = ?"));
    if (statement.exec({points, customerNo}))
        return true;
    if (error)
        *error = statement.query().lastError().text();
    return false;
}

}  // namespace accounts::ledger
