#include "core/ui/userchange.h"

#include "core/currentuser.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace userchange {

namespace {
const char *const kStays = "dalvex_keepAcrossUsers";
}

void keepAcrossUsers(QWidget *window)
{
    window->setProperty(kStays, true);
}

void closeScreensOfUser()
{
    QList<QPointer<QWidget>> open;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && !window->property(kStays).toBool())
            open << window;
    }
    for (const QPointer<QWidget> &window : std::as_const(open)) {
        if (window && !window->close() && window)
            window->hide();
    }
}

void install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(&signin::currentUser(), &signin::CurrentUser::signedOut, &signin::currentUser(),
                     &closeScreensOfUser);
}

}  // namespace userchange
