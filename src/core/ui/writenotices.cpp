/*
 * Watches a window through an event filter and, when the program shows it, takes the signed-in
 * user's notices for that screen and puts each in its own warning box.
 */
#include "core/ui/writenotices.h"

#include "core/currentuser.h"
#include "core/db/connection.h"
#include "core/db/writenotices.h"
#include "core/ui/msgbox.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace writenotices {

namespace {

class TellOnOpen : public QObject {
public:
    TellOnOpen(QWidget *window, const QString &screen) : QObject(window), m_window(window), m_screen(screen)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Spontaneous shows come from the window system, as when a minimized window is restored,
        // and tell nothing. The zero timer lets the show event finish before a box opens, and its
        // context `this` drops the call if the window is destroyed first.
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous())
            QTimer::singleShot(0, this, [this] { tell(); });
        return false;
    }

private:
    void tell()
    {
        connection::EnsureOpen();
        for (const QString &notice :
             db::notices::take(connection::Db(), signin::currentUser().CurrentUserName(), m_screen))
            msgbox::show(m_window, QMessageBox::Warning, QStringLiteral("UYARI"), notice);
    }

    QWidget *m_window;
    QString m_screen;
};

}  // namespace

void tellOnOpen(QWidget *window, const QString &screen)
{
    new TellOnOpen(window, screen);
}

}  // namespace writenotices
