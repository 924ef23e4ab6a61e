/*
 * Goes through the kitchen sends left unsettled one by one and, as the answer says, sends each
 * again or marks it as having reached the kitchen.
 */
#include "orders/ui/leftsends.h"

#include "core/db/connection.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "orders/kitchen.h"

namespace orders::ui {

void settleLeftSends(QWidget *parent)
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    const std::optional<QList<kitchen::LeftSend>> left = kitchen::leftSends(database, &error);
    // A database that does not answer now is told by the road that follows.
    if (!left) {
        // Only logged, so that the waiter does not get two messages about one database.
        qWarning("%s", qUtf8Printable(error));
        return;
    }
    for (const kitchen::LeftSend &send : *left) {
        // Either answer writes to the database, and a failure is told without stopping the
        // questions about the remaining sends.
        if (msgbox::ask(parent, QMessageBox::Question, modulegeneral::ProgramTitle(), kitchen::leftSendQuestion(send),
                        QMessageBox::No)) {
            modulegeneral::WarnUnlessDone(kitchen::sendAgain(database, send).result, parent);
        } else {
            modulegeneral::WarnUnlessDone(kitchen::markReached(database, send), parent);
        }
    }
}

}  // namespace orders::ui
