/*
 * Drives a button widget with simulated mouse, key and property changes, then checks its signals,
 * its drawing state and the pixels it paints. QtTest runs init before every test and data row and
 * cleanup after it, so each starts from a fresh window holding a line edit and the button.
 * Addresses with the https scheme go to a catcher object instead of the desktop. Hover, focus and
 * shortcuts need an exposed, active window, which init waits for. The screenshot test hides that
 * window and works on a sheet of buttons of its own.
 */
#include "core/controls/button_xp.h"
#include "core/olecolor.h"
#include "support/screensupport.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace olecolor;

namespace {

// Counts the addresses the desktop would have opened.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices finds this slot by the text "open" given in init, so a rename or a changed
    // argument compiles and fails only at run time.
    void open(const QUrl &url) { opened.append(url); }
};

}  // namespace

class tst_button_xp : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void statesChangeTheFace_data();
    void statesChangeTheFace();
    void rightButtonGivesNoClick();
    void doubleClickIsTwoClicks();
    void pressDraggedOutsideShowsReleasedAndGivesNoClick();
    void spaceKeyClicksOnceAndOpensTheAddressOnce();
    void accessKeyClicksWithoutSound();
    void propertiesThatChangeOthers();
    void looksForTheEye();
    void keptFaceFollowsEveryChange_data();
    void keptFaceFollowsEveryChange();

private:
    // The button becomes a child of m_window, which deletes it. One made after the window is shown
    // stays hidden until show(), though grab() can still paint it.
    Button_XP *makeButton(const QString &caption = QString());
    Colour pixel(int x, int y);
    void hover(QPoint inside);
    void leave();

    QWidget *m_window = nullptr;
    // Valid from init to cleanup: it goes with its parent m_window.
    Button_XP *m_button = nullptr;
    // Lives as long as the test object, so it outlasts each registration as a handler. Its list is
    // shared by the tests, which is why init empties it.
    UrlCatcher m_urls;
};

void tst_button_xp::init()
{
    m_window = new QWidget;
    // Leaves room for the button at (20, 20), a second one below it at y = 60, and a free corner
    // at (290, 110) where leave() parks the pointer.
    m_window->resize(300, 120);
    // Takes the first focus, so the button starts without it.
    new QLineEdit(m_window);
    m_button = makeButton();
    m_button->setGeometry(20, 20, 120, 30);
    m_window->show();
    // A failed check here makes QtTest skip the test function itself, so no test runs against a
    // window that can't take events.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_urls.opened.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
}

void tst_button_xp::cleanup()
{
    // The handler is global to the application, so it is taken back after each test rather than
    // left for the next one.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    delete m_window;
    m_window = nullptr;
}

Button_XP *tst_button_xp::makeButton(const QString &caption)
{
    auto *button = new Button_XP(QStringLiteral("raporal"), m_window);
    button->setCaption(caption);
    button->setButtonStyle(3);
    button->setBackColor(16761087);
    button->setForeColor(16711680);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSizeF(8.25);
    button->setFont(font);
    return button;
}

// Qt drops a move to where the pointer already is, so every hover starts outside.
void tst_button_xp::hover(QPoint inside)
{
    leave();
    QTest::mouseMove(m_button, inside);
}

void tst_button_xp::leave()
{
    QTest::mouseMove(m_window, QPoint(290, 110));
}

Colour tst_button_xp::pixel(int x, int y)
{
    // Renders the widget afresh, so the current state is painted even if no paint event has come
    // yet. The coordinates are device pixels and match the widget's own at a device pixel ratio of
    // 1.
    return FromQColor(m_button->grab().toImage().pixelColor(x, y));
}

void tst_button_xp::statesChangeTheFace_data()
{
    // The left rim (1, H/2) of the XP face tells the state apart.
    const Colour q = Rgb(255, 240, 255);
    QTest::addColumn<QString>("action");
    QTest::addColumn<Colour>("rim");
    QTest::newRow("resting") << QStringLiteral("none") << Shift(q, -5);
    QTest::newRow("hover") << QStringLiteral("hover") << Rgb(225, 153, 71);
    QTest::newRow("focus") << QStringLiteral("focus") << Rgb(140, 170, 230);
    // Expects the same colour as plain hover: when both states hold, hover wins over focus.
    QTest::newRow("hover over focus") << QStringLiteral("focus+hover") << Rgb(225, 153, 71);
    QTest::newRow("pressed") << QStringLiteral("press") << Shift(Shift(q, -32), -32);
    QTest::newRow("disabled") << QStringLiteral("disable") << Shift(q, -24);
    // Expects the resting colour again, which shows that hover leaves nothing behind.
    QTest::newRow("hover then leave") << QStringLiteral("hover+leave") << Shift(q, -5);
}

void tst_button_xp::statesChangeTheFace()
{
    QFETCH(QString, action);
    QFETCH(Colour, rim);
    const QPoint inside(60, 15);
    // The action is searched for words, so "focus+hover" runs this block and then the hover one,
    // and "hover+leave" runs hover and then leave. The order of the blocks is the order of the
    // steps; "none" matches nothing.
    if (action.contains(QLatin1String("focus"))) {
        m_button->setFocus();
        QTRY_VERIFY(m_button->hasFocus());
    }
    if (action.contains(QLatin1String("hover")))
        hover(inside);
    if (action.contains(QLatin1String("leave")))
        QTest::mouseMove(m_window, QPoint(250, 100));
    if (action == QLatin1String("press"))
        QTest::mousePress(m_button, Qt::LeftButton, {}, inside);
    if (action == QLatin1String("disable"))
        m_button->setEnabled(false);
    QCOMPARE(pixel(1, 15), rim);
}

void tst_button_xp::rightButtonGivesNoClick()
{
    QSignalSpy clicks(m_button, &Button_XP::Click);
    QSignalSpy downs(m_button, &Button_XP::MouseDown);
    QSignalSpy ups(m_button, &Button_XP::MouseUp);
    QTest::mousePress(m_button, Qt::RightButton, {}, QPoint(10, 10));
    // Has to be checked between press and release, as only a held button could show as pressed.
    QVERIFY(!m_button->drawingState().pressed);
    QTest::mouseRelease(m_button, Qt::RightButton, {}, QPoint(10, 10));
    QCOMPARE(downs.count(), 1);
    QCOMPARE(ups.count(), 1);
    QCOMPARE(clicks.count(), 0);
}

void tst_button_xp::doubleClickIsTwoClicks()
{
    // One list shared by three signals keeps their order relative to each other, which separate
    // spies would not tell.
    QStringList events;
    connect(m_button, &Button_XP::MouseDown, this, [&] { events << QStringLiteral("down"); });
    connect(m_button, &Button_XP::Click, this, [&] { events << QStringLiteral("click"); });
    connect(m_button, &Button_XP::MouseUp, this, [&] { events << QStringLiteral("up"); });
    // What the window system sends for a double click.
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    // The second press arrives as a double-click event in place of a press. The button has to
    // treat it as a press, or the second "down" would be missing from the list.
    QTest::mouseDClick(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(events, QStringList({"down", "click", "up", "down", "click", "up"}));
}

void tst_button_xp::pressDraggedOutsideShowsReleasedAndGivesNoClick()
{
    QSignalSpy clicks(m_button, &Button_XP::Click);
    QSignalSpy outs(m_button, &Button_XP::MouseOut);
    QSignalSpy ups(m_button, &Button_XP::MouseUp);
    // The pointer must be inside first, so that the drag has something to leave and MouseOut can
    // be given.
    hover(QPoint(10, 10));
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(m_button->drawingState().pressed);

    // Built by hand to carry a held left button and a point outside: x = 200 on a button 120 wide.
    // It goes straight to the button, as a widget that was pressed keeps getting the moves of a
    // drag.
    QMouseEvent drag(QEvent::MouseMove, QPointF(200, 10), m_button->mapToGlobal(QPointF(200, 10)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_button, &drag);
    QCOMPARE(outs.count(), 1);
    QVERIFY(!m_button->drawingState().pressed);
    QVERIFY(!m_button->drawingState().hover);

    // Released outside, the button still reports MouseUp but gives no Click.
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(200, 10));
    QCOMPARE(ups.count(), 1);
    QCOMPARE(clicks.count(), 0);
}

void tst_button_xp::spaceKeyClicksOnceAndOpensTheAddressOnce()
{
    m_button->setURL(QStringLiteral("https://example.com/rapor"));
    m_button->setFocus();
    QTRY_VERIFY(m_button->hasFocus());
    QSignalSpy clicks(m_button, &Button_XP::Click);
    QSignalSpy keyDowns(m_button, &Button_XP::KeyDown);

    // A held space key shows the face as both pressed and hovered, though the pointer is not used
    // here.
    QTest::keyPress(m_button, Qt::Key_Space);
    QVERIFY(m_button->drawingState().pressed);
    QVERIFY(m_button->drawingState().hover);
    // Key repeat: more presses, and release/press pairs marked as repeats.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    // The release half of a key repeat must not count as letting go, or holding the key would
    // click again and again.
    QApplication::sendEvent(m_button, &repeatUp);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(m_button, &repeatDown);
    QCOMPARE(clicks.count(), 0);
    // One real press and one repeat: repeats still give KeyDown while the click waits for the real
    // release.
    QCOMPARE(keyDowns.count(), 2);

    QTest::keyRelease(m_button, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(m_urls.opened, QList<QUrl>({QUrl(QStringLiteral("https://example.com/rapor"))}));
    QVERIFY(!m_button->drawingState().pressed);

    m_button->setURL(QStringLiteral("file:///etc/passwd"));
    // A full press and release: the click count goes from 1 to 2, while the list of caught
    // addresses stays at one.
    QTest::keyClick(m_button, Qt::Key_Space);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(m_urls.opened.size(), 1);
}

void tst_button_xp::accessKeyClicksWithoutSound()
{
    m_button->setCaption(QStringLiteral("&Rapor"));
    QSignalSpy clicks(m_button, &Button_XP::Click);
    // Sent to the window, not to the button, so the click has to come through the access key that
    // "&R" sets up.
    QTest::keyClick(m_window, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(clicks.count(), 1);

    // A doubled "&&" stands for a plain ampersand and marks no letter. The key set by the earlier
    // caption must be gone too, so the count stays at 1.
    m_button->setCaption(QStringLiteral("RAPOR && YAZDIR"));
    QTest::keyClick(m_window, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(clicks.count(), 1);

    m_button->setCaption(QStringLiteral("&Rapor"));
    m_button->setEnabled(false);
    QTest::keyClick(m_window, Qt::Key_R, Qt::AltModifier);
    QCOMPARE(clicks.count(), 1);
}

void tst_button_xp::propertiesThatChangeOthers()
{
    m_button->setButtonStyle(2);
    m_button->setTransparentBG(true);
    // Going to style 3 switches off the transparency that was set under style 2.
    m_button->setButtonStyle(3);
    QVERIFY(!m_button->TransparentBG());

    m_button->resize(6, 40);
    // The width of 6 is raised to the least width, 10; the height of 40 is kept.
    QCOMPARE(m_button->size(), QSize(10, 40));

    m_button->setPictureSize(2);
    QCOMPARE(QSize(m_button->PictureWidth(), m_button->PictureHeight()), QSize(32, 32));
    // Setting a picture replaces the chosen 32 x 32 with the picture's own size. Size 5 then keeps
    // 48 x 24, and size 0 makes it 16 x 16. Each check builds on the state the last one left.
    m_button->setPicture(QImage(48, 24, QImage::Format_RGB32));
    QCOMPARE(QSize(m_button->PictureWidth(), m_button->PictureHeight()), QSize(48, 24));
    m_button->setPictureSize(5);
    QCOMPARE(QSize(m_button->PictureWidth(), m_button->PictureHeight()), QSize(48, 24));
    m_button->setPictureSize(0);
    QCOMPARE(QSize(m_button->PictureWidth(), m_button->PictureHeight()), QSize(16, 16));

    QImage hover(16, 16, QImage::Format_RGB32);
    hover.fill(Qt::green);
    m_button->setPictureHover(hover);
    // The button is still 10 wide from the check above, so the point (30, 10) would lie outside it
    // without this.
    m_button->resize(120, 30);
    // The local image named hover hides the method, hence this->.
    this->hover(QPoint(30, 10));
    QCOMPARE(m_button->Picture(), hover);
    leave();
    // Picture() is back to the first image at its full 48 x 24, although the drawn size is now 16
    // x 16. Only the size is compared because that image was never filled and its pixels are
    // undefined.
    QCOMPARE(m_button->Picture().size(), QSize(48, 24));
}

// Grabs every look, to be looked at by eye.
void tst_button_xp::looksForTheEye()
{
    DALVEX_SCREENSHOT_TEST();

    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Qt::black);  // black is the mask colour
    // Leaves a black border 4 pixels wide around a 16 x 16 square of diagonal stripes, so masking
    // shows at the edges.
    for (int i = 4; i < 20; ++i) {
        for (int j = 4; j < 20; ++j)
            picture.setPixelColor(i, j, (i + j) % 8 < 4 ? QColor(30, 120, 200) : QColor(240, 180, 0));
    }

    m_window->hide();
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    sheet.resize(760, 420);
    // Takes the first focus away from the buttons.
    (new QLineEdit(&sheet))->setGeometry(0, 400, 10, 10);
    struct Row {
        int style;
        const char *caption;
        bool withPicture;
    };
    const QList<Row> rows = {{3, "RAPOR AL", false}, {3, "&Rapor", true}, {2, "YAZDIR", true},
                             {0, "SAAT", false},     {1, "DAK.", true},   {4, "Uzun bir başlık satırı sarılır", false}};
    const QStringList states = {QStringLiteral("normal"), QStringLiteral("hover"), QStringLiteral("pressed"),
                                QStringLiteral("focus"), QStringLiteral("disabled")};
    QList<Button_XP *> made;
    for (int r = 0; r < rows.size(); ++r) {
        for (int s = 0; s < states.size(); ++s) {
            auto *button = new Button_XP(QStringLiteral("b"), &sheet);
            button->setButtonStyle(rows[r].style);
            button->setCaption(QString::fromUtf8(rows[r].caption));
            if (rows[r].style == 3) {
                button->setBackColor(16761087);
                button->setForeColor(16711680);
            }
            if (rows[r].withPicture) {
                button->setPicture(picture);
                // Must follow setPicture, which resets the size to the picture's own 24 x 24.
                button->setPictureSize(0);
            }
            if (rows[r].style == 0 || rows[r].style == 1)
                button->setBEVEL(2);
            // Columns step by 148 and rows by 66, which leaves gaps of 10. The last button ends at
            // (740, 396), inside the sheet and above the line edit at y = 400.
            button->setGeometry(10 + s * 148, 10 + r * 66, 138, 56);
            made << button;
        }
    }
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    sheet.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    // Put together from single grabs, since pointer, press and focus belong to one button at a
    // time and one grab of the sheet could not show every state.
    QImage overview(sheet.size(), QImage::Format_RGB32);
    overview.fill(sheet.palette().window().color());
    QPainter painter(&overview);
    for (int r = 0; r < rows.size(); ++r) {
        for (int s = 0; s < states.size(); ++s) {
            // The list was filled row by row: row 2, state 1 is entry 2 * 5 + 1 = 11.
            Button_XP *button = made[r * states.size() + s];
            const QString state = states[s];
            if (state == QLatin1String("hover"))
                QTest::mouseMove(button, QPoint(20, 20));
            if (state == QLatin1String("pressed"))
                QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
            if (state == QLatin1String("focus"))
                button->setFocus();
            if (state == QLatin1String("disabled"))
                button->setEnabled(false);
            // The row number is part of the name because two rows use style 3 and would otherwise
            // share file names.
            const QString name = QStringLiteral("button_xp_style%1_%2_%3")
                                     .arg(rows[r].style)
                                     .arg(r)
                                     .arg(state);
            const QPixmap shot = button->grab();
            painter.drawPixmap(button->pos(), shot);
            QVERIFY(testsupport::saveScreenshot(shot.scaled(button->size() * 3).toImage(), name));
            // The state is undone only after the grab. The point lies outside the 138 x 56 button,
            // so the release gives no click.
            if (state == QLatin1String("pressed"))
                QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 200));
            if (state == QLatin1String("hover"))
                QTest::mouseMove(&sheet, QPoint(755, 415));
        }
    }
    painter.end();
    QVERIFY(testsupport::saveScreenshot(overview, QStringLiteral("button_xp_sheet")));
}

using ButtonChange = std::function<void(Button_XP *)>;
// Lets QVariant hold the function, which test data columns need. It has to stand at global scope,
// before the first use of the type in a column.
Q_DECLARE_METATYPE(ButtonChange)

void tst_button_xp::keptFaceFollowsEveryChange_data()
{
    QTest::addColumn<ButtonChange>("change");
    QTest::newRow("size") << ButtonChange([](Button_XP *b) { b->resize(160, 44); });
    QTest::newRow("style") << ButtonChange([](Button_XP *b) { b->setButtonStyle(0); });
    QTest::newRow("caption") << ButtonChange([](Button_XP *b) { b->setCaption(QStringLiteral("RAPOR")); });
    QTest::newRow("back colour") << ButtonChange([](Button_XP *b) { b->setBackColor(Rgb(20, 120, 20)); });
    QTest::newRow("disabled") << ButtonChange([](Button_XP *b) { b->setEnabled(false); });
    QTest::newRow("font") << ButtonChange([](Button_XP *b) {
        QFont font = b->font();
        font.setPointSizeF(14);
        b->setFont(font);
    });
}

// A button that painted its face and then changed looks exactly like a new
// button made with the change: no kept face outlives what it was painted from.
void tst_button_xp::keptFaceFollowsEveryChange()
{
    QFETCH(ButtonChange, change);
    m_button->setCaption(QStringLiteral("AL"));
    const QImage before = m_button->grab().toImage();
    change(m_button);
    const QImage after = m_button->grab().toImage();

    Button_XP *fresh = makeButton(QStringLiteral("AL"));
    // Same size as the shared button, since the images are compared whole; only the place differs.
    fresh->setGeometry(20, 60, 120, 30);
    change(fresh);
    QCOMPARE(after, fresh->grab().toImage());
    // Guards the comparison above: a change that altered nothing visible would pass it without
    // proving anything.
    QVERIFY(after != before);
}

QTEST_MAIN(tst_button_xp)
#include "tst_button_xp.moc"
