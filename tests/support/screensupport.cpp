#include "support/screensupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

namespace testsupport {

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QCoreApplication::sendEvent(widget, &release);
    }
}

void doubleTap(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

bool screenshotsWanted()
{
    return qEnvironmentVariable("DALVEX_SCREENSHOTS") == QLatin1String("1");
}

QString screenshotFolder()
{
    static const QString folder = [] {
        QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("dalvex-screenshots-%1-XXXXXX")
                                                    .arg(QCoreApplication::applicationName())));
        if (!dir.isValid())
            return QString();
        dir.setAutoRemove(false);
        qInfo("screenshots in %s", qPrintable(dir.path()));
        return dir.path();
    }();
    return folder;
}

bool saveScreenshot(QWidget *widget, const QString &name)
{
    return !screenshotsWanted() || saveScreenshot(widget->grab().toImage(), name);
}

bool saveScreenshot(const QImage &image, const QString &name)
{
    if (!screenshotsWanted())
        return true;
    const QString folder = screenshotFolder();
    return !folder.isEmpty() && image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

}  // namespace testsupport
