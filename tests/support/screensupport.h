#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QImage;
class QSize;

// Helpers of the tests that drive screens.
namespace testsupport {

// Types text into a widget as key events that carry the text, one per
// character: QTest::keyClicks cannot type Turkish letters.
void typeText(QWidget *widget, const QString &text);

// The top-level windows shown now, in the application's order.
QList<QWidget *> shownWindows();

// The shown top-level windows of that type; the first of them.
template <typename Window>
QList<Window *> shownWindowsOf()
{
    QList<Window *> found;
    for (QWidget *window : shownWindows()) {
        if (auto *one = qobject_cast<Window *>(window))
            found << one;
    }
    return found;
}
template <typename Window>
Window *shownWindow()
{
    return shownWindowsOf<Window>().value(0);
}

// The shown top-level window of that object name; none when none is.
QWidget *shownWindow(const QString &objectName);

// Deletes every window a test left behind. Popups of combo boxes are
// windows too: their owners delete them.
void deleteWindows();

// For a test that runs the program's main(), called as its application is
// made: `then` runs once `ready` holds (the program has put itself together
// and its event loop runs), the message boxes on the way answered.
void onceRunning(std::function<bool()> ready, std::function<void()> then);

// Clicks the window's button of that object name; a test failure when the
// window has none.
void click(QWidget *window, const QString &button);

// A right click in the middle of the widget as the mouse gives it: the
// entries of the menu that opens (none when none does); the entry named
// `choose` is chosen, else the menu is closed.
QStringList rightClickMenu(QWidget *widget, const QString &choose = QString());

// Two quick taps in the middle of the widget, the second sent as the
// window system may send it: a double click without a press of its own.
void doubleTap(QWidget *widget);

// A message's text as it was written: without the unseen breaks a long
// word (a path) was given to fit its window.
QString withoutBreaks(QString shown);

// The visible controls of a window that do not fit a display of that size,
// the window taken as its opener showed it (one not shown does not fit).
// What does not fit: the window larger than the size or past the display's
// edge, a control reaching past the window's edge, a caption, a choice, a
// shown value or a number in a box wider or taller than its room, a
// wrapped text taller than its label, a grid column narrower than its
// header (measured bold), a cell of a grid's rows in sight whose text is
// cut, lies under a control or stands under no caption, a figure of a row
// further down wider than its column, a box (typed into or not) showing
// the end of a text wider than it instead of its start. A name that a
// control of data ("elidesData") or a list ends with "…" is no cut; a
// figure always is. Each as "name: what"; empty when all fit.
QStringList unfittedControls(QWidget *window, const QSize &size);

// A window as a shop shows it: its size, where each shown key lies and what
// each plain control shows (a label, a frame's title, a key's caption, a
// box's or a choice's text that is not a data control's), which of those are
// read-only boxes, and each control's name, each by the control's place
// among the window's controls.
struct WindowPicture {
    QSize size;
    QHash<QString, QRect> keys;
    QHash<QString, QString> plainTexts;
    QSet<QString> plainBoxes;
    QHash<QString, QString> names;
};
WindowPicture pictureOf(const QWidget *window);

// What the window, showing data, does that its picture on the empty shop
// does not: the window is of another size, a key stands elsewhere, a plain
// control shows data (a text `isData` tells, that it did not show empty),
// a read-only box is no data box. Each as "name: what"; empty when none.
QStringList heldAgainst(const WindowPicture &empty, const WindowPicture &shown,
                        const std::function<bool(const QString &)> &isData);
QStringList heldAgainst(const WindowPicture &empty, const QWidget *window,
                        const std::function<bool(const QString &)> &isData);

// The texts drawn over one another, of texts with the boxes they were
// drawn in, as "one / other"; empty when each stands apart.
QStringList overlappingTexts(const QList<QPair<QString, QRectF>> &texts);

// The rows of a data table of the display sizes the screens must fit:
// 1024 × 768 and 1366 × 768, in a column "size".
void addScreenSizeRows();

// Pictures for a person to look at are taken only when the environment
// variable DALVEX_SCREENSHOTS is 1. They go into one temporary folder per
// test program, made on first use; its path is logged.
bool screenshotsWanted();
QString screenshotFolder();

// Saves the widget's (or the image's) picture as name.png in that folder.
// True when it was saved or no picture is wanted.
bool saveScreenshot(QWidget *widget, const QString &name);
bool saveScreenshot(const QImage &image, const QString &name);

// The window as a reshaping of its code must leave it: each widget depth
// first in its parent's order, one line each with its class, object name,
// geometry, whether it is hidden and what it shows; then the tab order. Two
// builds of one screen compare their trees line by line.
QStringList widgetTree(const QWidget *window);
// Saves the tree as name.txt beside the pictures, when pictures are wanted.
bool saveWidgetTree(const QWidget *window, const QString &name);

}  // namespace testsupport

// Skips a test whose only purpose is a picture when none is wanted.
#define DALVEX_SCREENSHOT_TEST()                                                  \
    do {                                                                          \
        if (!testsupport::screenshotsWanted())                                    \
            QSKIP("set DALVEX_SCREENSHOTS=1 to take the pictures");               \
    } while (false)
