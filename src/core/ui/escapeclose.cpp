#include "core/ui/escapeclose.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

namespace escapeclose {

namespace {

const char *const kKeepOpenProperty = "keepsOpenOnEscape";

// An application filter sees a key press at every widget it passes on its
// way up to the window, after the controls below have let it go.
class EscapeCloser : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *window = static_cast<QWidget *>(watched);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || !window->isWindow()
            || qobject_cast<QDialog *>(window) || window->windowType() == Qt::Popup
            || window->property(kKeepOpenProperty).toBool())
            return false;
        window->close();
        return true;
    }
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
