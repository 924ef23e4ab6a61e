/*
 * Keeps two marks, made and unloaded, as dynamic properties on the screens themselves. What a user
 * may open comes from screenrights: gate() sets a button's state beforehand, and permitted()
 * decides anew when a screen is asked for. A refusal is said in a message box.
 */
#include "core/ui/screens.h"

#include "core/screenrights.h"
#include "core/ui/msgbox.h"

#include <QApplication>
#include <QEvent>

namespace screens {

namespace {
const char *const kScreen = "dalvex_screen";
const char *const kUnloaded = "dalvex_unloaded";
}  // namespace

void markUnloaded(QWidget *screen)
{
    screen->setProperty(kUnloaded, true);
}

bool isUnloaded(const QWidget *screen)
{
    return screen->property(kUnloaded).toBool();
}

void markMade(QWidget *screen)
{
    screen->setProperty(kScreen, true);
}

bool isMade(const QWidget *window)
{
    return window->property(kScreen).toBool();
}

namespace {

class ButtonGate : public QObject {
public:
    ButtonGate(QWidget *button, QString screen)
        : QObject(button)
        , m_button(button)
        , m_screen(std::move(screen))
    {
        // The window is taken once, here: the button must already sit in its final window, or the
        // filter stays on the old one. As the button's child, the gate goes with it.
        button->window()->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() { m_button->setEnabled(screenrights::mayOpen(m_screen)); }

    QWidget *m_button;
    QString m_screen;
};

}  // namespace

void gate(QWidget *button, const QString &screen)
{
    new ButtonGate(button, screen);
}

bool permitted(const QString &name, QWidget *from)
{
    if (screenrights::mayOpen(name))
        return true;
    msgbox::show(from ? from : QApplication::activeWindow(), QMessageBox::Warning, QStringLiteral("Dikkat"),
                 screenrights::refusal(name));
    return false;
}

}  // namespace screens
