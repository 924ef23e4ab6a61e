/*
 * Prepares a report template on the open database and previews it, and sizes windows to stay
 * within the screen.
 */
#include "accounts/ui/menuparts.h"

#include "core/db/connection.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "platform/report/report.h"


namespace menuparts {

void previewTemplate(const QString &fileName, const QString &title, QWidget *parent)
{
    connection::EnsureOpen();
    report::Report list;
    list.setDatabase(connection::Db());
    // prepare() runs only once the file has loaded; one warning serves either failure.
    if (!list.loadFromFile(fileName) || !list.prepare()) {
        modulegeneral::ShowWarning(list.errorString(), parent);
        return;
    }
    // exec() waits here, so the local report lives as long as the preview of its pages.
    grid::ui::GridPrintDialog preview(list.prepared(), title, parent);
    preview.exec();
}

void fitToScreen(QWidget *window)
{
    // A window not sized by its code yet is shown at its layout's size.
    const QSize wanted = window->testAttribute(Qt::WA_Resized) ? window->size() : window->sizeHint();
    window->resize(screenfit::bounded(wanted));
}

}  // namespace menuparts
