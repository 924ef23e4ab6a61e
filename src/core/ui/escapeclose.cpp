#include "core/ui/escapeclose.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace escapeclose {

namespace {

const char *const kKeepOpenProperty = "keepsOpenOnEscape";

// An application filter sees a key press at every widget it passes on its
// way up to the window, after the controls below have let it go. At the
// window, the window's own Escape goes first (a frame it closes, a question
// it asks); only what the window lets go closes it.
class EscapeCloser : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_windowFirst || event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *window = static_cast<QWidget *>(watched);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !window->isWindow()
            || qobject_cast<QDialog *>(window) || window->windowType() == Qt::Popup
            || window->property(kKeepOpenProperty).toBool())
            return false;
        QKeyEvent own(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
        const QPointer<QWidget> alive(window);
        m_windowFirst = true;
        QCoreApplication::sendEvent(window, &own);
        m_windowFirst = false;
        if (!own.isAccepted() && alive)
            window->close();
        return true;
    }

private:
    bool m_windowFirst = false;
};

}  // namespace

void install()
{
    static EscapeCloser *const closer = [] {
        auto *made = new EscapeCloser;
        made->setParent(qApp);
        qApp->installEventFilter(made);
        return made;
    }();
    Q_UNUSED(closer);
}

void keepOpen(QWidget *window)
{
    window->setProperty(kKeepOpenProperty, true);
}

}  // namespace escapeclose
