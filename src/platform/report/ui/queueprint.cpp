/*
 * Sends prepared pages to the shared printer and turns its outcome into a yes or no, showing a
 * warning box when printing failed. The two functions differ in whether the user picks the
 * printer.
 */
#include "platform/report/ui/queueprint.h"

#include "core/ui/msgbox.h"

namespace report::ui {

bool printOnQueue(QWidget *parent, const PreparedReport &pages, const QString &what, const QString &queue)
{
    QString error;
    if (printer().printOn(pages, queue, what, &error) == PrintOutcome::Printed)
        return true;
    msgbox::show(parent, QMessageBox::Warning, what, notPrinted(what, error));
    return false;
}

bool printWithDialog(QWidget *parent, const PreparedReport &pages, const QString &what, const QString &queue)
{
    QString error;
    const PrintOutcome outcome = printer().printChosen(pages, what, queue, &error);
    // A cancel gives false without a message, so callers cannot tell it from a failure by the
    // result.
    if (outcome != PrintOutcome::Printed && outcome != PrintOutcome::Cancelled)
        msgbox::show(parent, QMessageBox::Warning, what, notPrinted(what, error));
    return outcome == PrintOutcome::Printed;
}

}  // namespace report::ui
