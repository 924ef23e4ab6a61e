#include "cash/dayend/ui/reportscreen.h"

#include "core/controls/periodselector.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/ui/warning.h"
#include "core/ui/msgbox.h"
#include "platform/report/plaintext.h"

namespace cash::dayend::ui {

Period periodOf(const PeriodSelector *selector)
{
    return {selector->firstDate(), selector->lastDate(), selector->startTime(), selector->endTime()};
}

void printPlainText(QWidget *parent, const QString &text, const QString &title)
{
    grid::ui::GridPrintDialog dialog(report::plainTextReport(text), title, parent);
    dialog.exec();
}

void tellDone(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::Information, QStringLiteral("Tamamlandı"), text);
}

void tellFailed(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::Warning, modulegeneral::ProgramTitle(), text);
}

}  // namespace cash::dayend::ui
