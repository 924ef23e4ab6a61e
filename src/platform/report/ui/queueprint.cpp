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

bool printWithDialog(QWidget *parent, const PreparedReport &pages, const QString &what, const QString &queue)
{
    QString error;
    const PrintOutcome outcome = printer().printChosen(pages, what, queue, &error);
    if (outcome != PrintOutcome::Printed && outcome != PrintOutcome::Cancelled)
        QMessageBox::warning(parent, what, notPrinted(what, error));
    return outcome == PrintOutcome::Printed;
}

}  // namespace report::ui
