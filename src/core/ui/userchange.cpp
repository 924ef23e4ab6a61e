/*
 * Finds the program's top-level windows at a change of user and either asks them for running work
 * or closes them. Marks set on the windows as dynamic properties decide which stay open and which
 * registry screens stay loaded. The closing hangs on the signedOut signal and does not itself ask
 * about running work, so readyForChange has to be called before signing out.
 */
#include "core/ui/userchange.h"

#include "core/currentuser.h"
#include "core/ui/msgbox.h"
#include "core/ui/screens.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace userchange {

namespace {

const char *const kStays = "dalvex_keepAcrossUsers";
const char *const kKeptLoaded = "dalvex_keepLoaded";
bool g_underway = false;

// A window never marked has no such property, which reads as false: closing is the default.
bool stays(const QWidget *window)
{
    return window->property(kStays).toBool();
}

bool unloads(const QWidget *window)
{
    return screens::isMade(window) && !window->property(kKeptLoaded).toBool();
}

}  // namespace

void keepAcrossUsers(QWidget *window)
{
    window->setProperty(kStays, true);
}

void keepLoaded(QWidget *screen)
{
    screen->setProperty(kKeptLoaded, true);
}

bool readyForChange(QWidget *from)
{
    QStringList running;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        // Hidden windows are asked too, but not widgets embedded in another window.
        const auto *work = dynamic_cast<const WorkUnderWay *>(window);
        if (work && !work->workUnderWay().isEmpty())
            running << work->workUnderWay();
    }
    if (running.isEmpty())
        return true;
    msgbox::show(from, QMessageBox::Warning, QStringLiteral("KULLANICI DEĞİŞTİR"),
                 kCannotChangeUser + QLatin1Char('\n') + running.join(QLatin1Char('\n')));
    return false;
}

void closeScreensOfUser()
{
    // Guarded pointers, because closing one window may delete another on the list.
    QList<QPointer<QWidget>> leaving;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!stays(window) && (window->isVisible() || unloads(window)))
            leaving << window;
    }
    g_underway = true;
    for (const QPointer<QWidget> &window : std::as_const(leaving)) {
        if (!window)
            continue;
        if (!window->close()) {
            // The refusing window is hidden but not unloaded.
            if (window)
                window->hide();
            continue;
        }
        if (window && unloads(window)) {
            // Deletion waits for the event loop, so the registry is told first.
            screens::markUnloaded(window);
            window->deleteLater();
        }
    }
    g_underway = false;
}

bool underway()
{
    return g_underway;
}

void install()
{
    // A second connection would run the closing twice per sign-out.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QObject::connect(&signin::currentUser(), &signin::CurrentUser::signedOut, &signin::currentUser(),
                     &closeScreensOfUser);
}

}  // namespace userchange
