#include "platform/report/ui/queueprint.h"

#include <QMessageBox>

namespace report::ui {

bool printOnQueue(QWidget *parent, const PreparedReport &pages, const QString &what, const QString &queue)
{
    QString error;
    if (printer().printOn(pages, queue, what, &error) == PrintOutcome::Printed)
        return true;
    QMessageBox::warning(parent, what, notPrinted(what, error));
    return false;
}

}  // namespace report::ui
