/*
 * Puts warnings in a message box under one fixed title; the form taking a Result shows its message
 * only on failure and returns ok() for the caller's branch.
 */
#include "core/ui/warning.h"

#include "core/result.h"
#include "core/ui/msgbox.h"

namespace modulegeneral {

QString ProgramTitle()
{
    return QStringLiteral("DALVEXPOS TERAZİ");
}

void ShowWarning(const QString &prompt, QWidget *parent)
{
    msgbox::show(parent, QMessageBox::Warning, ProgramTitle(), prompt);
}

bool WarnUnlessDone(const core::Result &result, QWidget *parent)
{
    if (!result.ok())
        ShowWarning(result.message(), parent);
    return result.ok();
}

}  // namespace modulegeneral
