#include "core/ui/warning.h"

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

}  // namespace modulegeneral
