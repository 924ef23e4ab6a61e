#include "core/ui/warning.h"

#include <QMessageBox>

namespace modulegeneral {

QString ProgramTitle()
{
    return QStringLiteral("DALVEXPOS TERAZİ");
}

void ShowWarning(const QString &prompt, QWidget *parent)
{
    QMessageBox::warning(parent, ProgramTitle(), prompt);
}

}  // namespace modulegeneral
