/*
 * Turns a scale file's result into at most one message box, and returns false also for a result
 * that neither failed nor succeeded.
 */
#include "devices/ui/scalefilemessage.h"

#include "core/result.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"

namespace devices::ui {

bool tellScaleFile(QWidget *parent, const core::Result &written)
{
    if (written.hasFailed())
        modulegeneral::ShowWarning(written.message(), parent);
    else if (!written.message().isEmpty())
        msgbox::show(parent, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), written.message());
    return written.ok();
}

}  // namespace devices::ui
