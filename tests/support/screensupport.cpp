#include "support/screensupport.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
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

void deleteWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->parentWidget())
            windows << window;
    }
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
}

void click(QWidget *window, const QString &button)
{
    auto *pressed = window->findChild<QAbstractButton *>(button);
    QVERIFY2(pressed, qPrintable(button));
    pressed->click();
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

void addScreenSizeRows()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1024 × 768") << QSize(1024, 768);
    QTest::newRow("1366 × 768") << QSize(1366, 768);
}

namespace {

// What a scroll area shows may reach past the window: it scrolls.
bool scrolls(const QWidget *control, const QWidget *window)
{
    for (const QWidget *up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
        if (area && area->viewport() == up)
            return true;
    }
    return false;
}

}  // namespace

QStringList unfittedControls(QWidget *window, const QSize &size)
{
    window->showNormal();
    window->resize(size);
    QCoreApplication::processEvents();
    QStringList unfitted;
    if (window->width() > size.width() || window->height() > size.height())
        unfitted << QStringLiteral("the window: %1×%2").arg(window->width()).arg(window->height());
    const QRect inside(QPoint(0, 0), window->size());
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisibleTo(window) || control->isWindow() || control->width() <= 0 || scrolls(control, window))
            continue;
        const QString name = control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                              : control->objectName();
        const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!inside.contains(at))
            unfitted << QStringLiteral("%1: outside the window at %2,%3 %4×%5")
                            .arg(name)
                            .arg(at.x())
                            .arg(at.y())
                            .arg(at.width())
                            .arg(at.height());
        QString text;
        int room = 0;
        if (const auto *button = qobject_cast<QAbstractButton *>(control)) {
            text = button->text();
            room = button->width();
        } else if (const auto *label = qobject_cast<QLabel *>(control); label && !label->wordWrap()) {
            text = label->text();
            room = label->contentsRect().width();
        }
        if (text.isEmpty() || Qt::mightBeRichText(text))
            continue;
        const QSize needed = control->fontMetrics().size(Qt::TextShowMnemonic, text);
        if (needed.width() > room || needed.height() > control->height())
            unfitted << QStringLiteral("%1: \"%2\" needs %3×%4 in %5×%6")
                            .arg(name, text)
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(room)
                            .arg(control->height());
    }
    return unfitted;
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
