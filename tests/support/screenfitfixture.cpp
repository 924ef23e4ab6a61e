/*
 * Measures the screens of a family on the running display: whether controls fit, keys keep their
 * places and Escape closes what it should. initTestCase() prepares four shop folders once (longest
 * values, ordinary values, no records, 500 rows), and init() opens the first of them for each
 * test. A test fetches a screen's index, opens that screen through everyscreen::whileOpen() and
 * looks at it in the callback, while a MessageCatcher answers its boxes. The callbacks gather
 * faults in lists, which are judged after the callback has returned. Windows are held in
 * QPointers, as one may close while events run.
 */
#include "support/screenfitfixture.h"

#include "core/currentuser.h"
#include "core/db/connection.h"
#include "core/ui/escapeclose.h"
#include "core/ui/screenfit.h"
#include "support/longestday.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/shopday.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// Opens the control's drop-down, as a touch on its arrow does: a choice
// list, or a date box's calendar.
bool dropDown(QWidget *control)
{
    // An empty choice list is passed over: Qt opens no popup for a box without items.
    if (auto *choice = qobject_cast<QComboBox *>(control); choice && choice->count() > 0) {
        choice->showPopup();
        return true;
    }
    if (auto *date = qobject_cast<QDateTimeEdit *>(control); date && date->calendarPopup()) {
        // The click lands 6 px inside the right edge at half height, where the arrow is: a box of
        // 120×30 is clicked at 114,15. True says only that the click was made; the caller still
        // asks for the active popup.
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
        return true;
    }
    return false;
}

// The controls of the window that carry a style sheet of their own, by class
// and name: the program's one sheet draws every screen, the list grid too. A
// text fitted to its room takes the type size it was fitted to.
QStringList ownStyleSheets(const QWidget *window)
{
    QStringList own;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        if (control->styleSheet().isEmpty() || control->property("fitBaseFont").isValid())
            continue;
        own << QStringLiteral("%1 %2: %3")
                   .arg(QString::fromLatin1(control->metaObject()->className()), control->objectName(),
                        control->styleSheet());
    }
    return own;
}

// The window shown and its lists read, as the user sees it; false when it
// closed meanwhile.
bool settled(const QPointer<QWidget> &shown)
{
    // The wait also ends when the window goes, so that a closed window does not cost the whole
    // timeout; the last test then tells the two endings apart. Lists that are not read before the
    // timeout give false as well.
    return shown && shown->isVisible() && QTest::qWaitFor([&] { return !shown || everyscreen::listsRead(shown); })
           && shown;
}

// A window that shows a list: a table or a tree of rows in it.
bool showsAList(const QWidget *window)
{
    const QList<QAbstractItemView *> views = window->findChildren<QAbstractItemView *>();
    return std::any_of(views.cbegin(), views.cend(), [window](const QAbstractItemView *view) {
        // isVisibleTo() leaves out a view on a hidden page or in a closed popup, and a view
        // without a model has no rows to show.
        return view->isVisibleTo(window) && !view->isWindow() && view->model();
    });
}

// A choice's open list, however long a choice: as wide as its box or a
// bounded width (a third of the display), never past its window's right
// edge, its rows ending a long choice with "…" after its start.
QStringList openListFaults(const QComboBox *choice, const QWidget *list)
{
    QStringList faults;
    const QString name = choice->objectName();
    const QWidget *window = choice->window();
    // The first pixel past the window: for a window at 0 and 1024 wide this is 1024.
    // QRect::right() is the last pixel inside a list, so a right() of 1023 passes and 1024 is a
    // fault; the message adds 1 to compare like with like. A list no wider than its box is not
    // held to this edge.
    const int windowRight = window->mapToGlobal(QPoint(window->width(), 0)).x();
    if (list->width() > choice->width() && list->geometry().right() >= windowRight)
        faults << QStringLiteral("%1's list reaches %2, past its window's edge at %3")
                      .arg(name)
                      .arg(list->geometry().right() + 1)
                      .arg(windowRight);
    // On a display 1024 wide a third is 341: a box of 200 may open a list of up to 341, a box of
    // 400 one of up to 400.
    const int bound = std::max(choice->width(), QGuiApplication::primaryScreen()->size().width() / 3);
    if (list->width() > bound)
        faults << QStringLiteral("%1's list is %2 px wide for a box of %3").arg(name).arg(list->width()).arg(choice->width());
    // QComboMenuDelegate draws the rows as menu items, where the view's elide mode has no say, so
    // the right mode alone is not enough.
    if (choice->view()->textElideMode() != Qt::ElideRight || choice->itemDelegate()->inherits("QComboMenuDelegate"))
        faults << QStringLiteral("%1's list cuts a long choice elsewhere than at its end").arg(name);
    return faults;
}

// Puts the state in front of each fault, so that lists from several states can be joined in one
// message. No faults give an empty list, which keeps the callers' isEmpty() checks true.
QStringList headed(const QString &state, const QStringList &faults)
{
    QStringList told;
    for (const QString &fault : faults)
        told << state + QStringLiteral(": ") + fault;
    return told;
}

}  // namespace

ScreenFitFixture::ScreenFitFixture(const QList<everyscreen::Screen> &family)
    : m_family(family)
{
}

// The room left to windows, without the desktop's own bars. Without a display the size is empty,
// which initTestCase() turns down before anything is measured.
QSize ScreenFitFixture::displaySize()
{
    const QScreen *display = QGuiApplication::primaryScreen();
    return display ? display->availableGeometry().size() : QSize();
}

// Places are in display coordinates, so a window that moves as a whole moves its keys too.
// Disabled keys count; hidden ones do not. The pointers serve as identities and may outlive their
// keys.
QHash<const QAbstractButton *, QRect> ScreenFitFixture::keyPlaces(const QWidget *window)
{
    QHash<const QAbstractButton *, QRect> places;
    for (const QAbstractButton *key : window->findChildren<QAbstractButton *>()) {
        if (key->isVisibleTo(window))
            places.insert(key, QRect(key->mapToGlobal(QPoint()), key->size()));
    }
    return places;
}

// Compares only keys shown both before and now: one that has appeared or gone since is no fault. A
// key that kept its place is still told of when the window no longer holds all of it, as after the
// window shrinks.
QStringList ScreenFitFixture::movedKeys(const QHash<const QAbstractButton *, QRect> &before, const QWidget *window)
{
    QStringList moved;
    const QHash<const QAbstractButton *, QRect> after = keyPlaces(window);
    const QRect inside(window->mapToGlobal(QPoint()), window->size());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        // This comes before the key is dereferenced: a key missing from `after` may have been
        // deleted, while one found there is a live child of the window.
        if (!after.contains(it.key()))
            continue;
        const QRect now = after.value(it.key());
        if (now != it.value() || !inside.contains(now))
            moved << QStringLiteral("%1 \"%2\" %3,%4 %5×%6 → %7,%8 %9×%10")
                         .arg(it.key()->objectName(), it.key()->text())
                         .arg(it.value().x())
                         .arg(it.value().y())
                         .arg(it.value().width())
                         .arg(it.value().height())
                         .arg(now.x())
                         .arg(now.y())
                         .arg(now.width())
                         .arg(now.height());
    }
    return moved;
}

// Changes the shop in the middle of a test. Windows are released before the sales set-up beneath
// them is torn down, as in cleanup(), and the user signs in only once the new shop stands. On
// false nobody is signed in here and the callers report setUpError().
bool ScreenFitFixture::openShop(const QString &shop, const signin::User &user)
{
    releaseWindows();
    tearDownSales();
    if (!setUpSales(shop))
        return false;
    signin::currentUser().signIn(user);
    return true;
}

// Waits for `window` and pictures it, but measures only `checked`, which may be a part of it. The
// picture is saved before the verdict, so a window that does not fit has one too. A failed QVERIFY
// returns from this function alone; the calling test runs on unless it looks at
// QTest::currentTestFailed().
void ScreenFitFixture::verifyFits(QWidget *window, QWidget *checked, const QString &picture)
{
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    QVERIFY(QTest::qWaitFor([&] { return everyscreen::listsRead(window); }));
    const QStringList unfitted = testsupport::unfittedControls(checked, displaySize());
    QVERIFY(testsupport::saveScreenshot(window, QStringLiteral("%1 %2").arg(picture).arg(displaySize().width())));
    QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
}

// Presses each shown, enabled key marked "showsPart" and tells whether the window kept its size,
// its controls fit and its keys stayed. The key is pressed a second time afterwards: the next key
// is measured from whatever that press leaves, so it has to undo the first.
QStringList ScreenFitFixture::partsShownInPlace(QWidget *window, const QSize &size)
{
    QStringList faults;
    for (const QPointer<QAbstractButton> key : window->findChildren<QAbstractButton *>()) {
        if (!key || !key->property("showsPart").toBool() || !key->isVisibleTo(window) || !key->isEnabled())
            continue;
        const QSize before = window->size();
        const QHash<const QAbstractButton *, QRect> places = keyPlaces(window);
        key->click();
        // Layouts place their controls when a posted LayoutRequest arrives. Without delivering it
        // here the old places would be measured and a moved key missed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The caption is read after the press, so a key that changes its text is named by the new
        // one.
        const QString state = QStringLiteral("%1 \"%2\" pressed").arg(key->objectName(), key->text());
        if (window->size() != before)
            faults << QStringLiteral("%1: the window %2×%3 → %4×%5")
                          .arg(state)
                          .arg(before.width())
                          .arg(before.height())
                          .arg(window->width())
                          .arg(window->height());
        faults << headed(state, testsupport::unfittedControls(window, size));
        faults << headed(state, movedKeys(places, window));
        if (key)
            key->click();
    }
    return faults;
}

// Tells what the screen's own state moves. The screen is opened from a copy without its state,
// measured, and only then put into that state by hand; opened the usual way there would be no
// "before". A screen without a state gives no faults. Boxes are answered here but not measured.
QStringList ScreenFitFixture::keysMovedByState(const everyscreen::Screen &screen)
{
    if (!screen.state)
        return {};
    everyscreen::Screen asOpened = screen;
    asOpened.state = {};
    QStringList moved;
    testsupport::MessageCatcher messages;
    messages.queueAnswers(screen.answers);
    everyscreen::whileOpen(asOpened, [&](QWidget *window) {
        const QPointer<QWidget> shown = window;
        if (!settled(shown))
            return;
        QCoreApplication::processEvents();
        const QHash<const QAbstractButton *, QRect> before = keyPlaces(shown);
        const QSize size = shown->size();
        screen.state(shown);
        // A window that the state closed, or whose lists are not read in time, is left uncompared.
        if (!settled(shown))
            return;
        // Layout requests first, then whatever else is waiting, so that the size and the places
        // below are the final ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        if (shown->size() != size)
            moved << QStringLiteral("the window %1×%2 → %3×%4")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(shown->width())
                         .arg(shown->height());
        moved << movedKeys(before, shown);
    });
    return headed(QStringLiteral("what the user did"), moved);
}

// Each shop is set up, filled, kept in its folder and torn down before the next, so no sales
// set-up is left open when init() runs for the first test.
void ScreenFitFixture::initTestCase()
{
    const QSize size = displaySize();
    QVERIFY2(size == QSize(1024, 768) || size == QSize(1366, 768),
             qPrintable(QStringLiteral("a display of 1024×768 or 1366×768 is needed, not %1×%2")
                            .arg(size.width())
                            .arg(size.height())));
    // The shop is filled once, an ordinary day with the longest values
    // beside it; each test starts from a copy. The same shop with short
    // values in those records shows where every key stands and what every
    // plain control shows while no long value is shown.
    const auto fillShop = [this](QTemporaryDir &shop, const longestday::Values &values) {
        QVERIFY(shop.isValid());
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        QString error;
        // The ordinary day goes in first and the long records beside it; the second fill is not
        // tried when the first fails, so `error` belongs to the one that failed.
        QVERIFY2(shopday::fill(connection::Db(), &error) && longestday::fill(connection::Db(), values, &error),
                 qPrintable(error));
        // Before keepShop(): these names stand in the settings file, not in the database, and have
        // to be written when the shop is kept.
        longestday::nameTablesAndRegions(values);
        QVERIFY2(keepShop(shop.path(), &error), qPrintable(error));
        tearDownSales();
    };
    fillShop(m_shop, longestday::longest());
    fillShop(m_ordinaryShop, longestday::ordinary());
    // A shop with no records: every list and search finds nothing. The same
    // shop of the longest data with 500 rows in every table of records.
    QVERIFY(m_emptyShop.isValid() && m_fullShop.isValid());
    QString error;
    QVERIFY2(setUpSales(), qPrintable(setUpError()));
    QVERIFY2(keepShop(m_emptyShop.path(), &error), qPrintable(error));
    tearDownSales();
    // Starts from the kept shop of the longest values, so m_shop must have been filled by now.
    QVERIFY2(setUpSales(m_shop.path()), qPrintable(setUpError()));
    QVERIFY2(longestday::copyRowsUpTo(connection::Db(), longestday::kManyRows, &error), qPrintable(error));
    QVERIFY2(keepShop(m_fullShop.path(), &error), qPrintable(error));
    tearDownSales();
}

void ScreenFitFixture::init()
{
    QVERIFY2(setUpSales(m_shop.path()), qPrintable(setUpError()));
    // The user of the longest names: every screen that shows the user shows
    // them.
    signin::currentUser().signIn(longestday::cashier());
}

// Qt Test calls this after a failed test too, so the next one does not inherit its windows or its
// shop. It closes whichever shop is open, the one from init() or a later one from openShop().
void ScreenFitFixture::cleanup()
{
    releaseWindows();
    tearDownSales();
}

// The data is the screen's place in m_family and the row's tag its name, so one screen can be run
// by name. The tests look the index up in the same list, which must keep its order between the
// two.
void ScreenFitFixture::addScreenRows()
{
    QTest::addColumn<int>("screen");
    for (int index = 0; index < m_family.size(); ++index)
        QTest::newRow(qPrintable(m_family.at(index).name)) << index;
}

void ScreenFitFixture::everyScreenFits_data()
{
    addScreenRows();
}

// Opens the screen twice, on the longest values and on the ordinary ones, and holds the two
// pictures against each other. Faults of fit are judged only at the end, so one run tells both
// what does not fit and what differs.
void ScreenFitFixture::everyScreenFits()
{
    QFETCH(int, screen);
    const everyscreen::Screen &opened = m_family.at(screen);
    const QSize size = displaySize();
    // First on the shop of the longest data, opened for each test.
    bool open = false;
    QStringList unfitted;
    QStringList ownSheets;
    bool pictured = true;
    std::optional<testsupport::WindowPicture> longest;
    {
        // The block ends this catcher before the second opening makes its own, so two never answer
        // the same box.
        testsupport::MessageCatcher messages;
        messages.checkFitOn(size);
        messages.queueAnswers(opened.answers);
        everyscreen::whileOpen(opened, [&](QWidget *window) {
            const QPointer<QWidget> shown = window;
            open = shown && shown->isVisible();
            if (!open)
                return;
            if (!settled(shown)) {
                unfitted << QStringLiteral("its lists are never read");
                return;
            }
            unfitted = testsupport::unfittedControls(shown, size);
            // Taken before partsShownInPlace() presses any key, so that it shows the same state as
            // the ordinary picture.
            longest = testsupport::pictureOf(shown);
            unfitted << partsShownInPlace(shown, size);
            ownSheets = ownStyleSheets(shown);
            const QString picture = QStringLiteral("%1-%2").arg(opened.name).arg(size.width());
            pictured = testsupport::saveScreenshot(shown, picture) && testsupport::saveWidgetTree(shown, picture);
        });
        // Read after whileOpen() has returned, so that boxes shown while the window closes count
        // as well.
        unfitted << messages.unfitted;
    }
    QVERIFY2(open, "its opener showed no window");
    QVERIFY(pictured);
    QVERIFY2(ownSheets.isEmpty(), qPrintable(ownSheets.join(QLatin1Char('\n'))));
    // Then on the ordinary shop: the window as it is without long data,
    // where every key stands and what every plain control shows.
    QVERIFY2(openShop(m_ordinaryShop.path(), longestday::cashier(longestday::ordinary())), qPrintable(setUpError()));
    std::optional<testsupport::WindowPicture> ordinary;
    {
        testsupport::MessageCatcher answered;
        answered.queueAnswers(opened.answers);
        everyscreen::whileOpen(opened, [&](QWidget *window) {
            const QPointer<QWidget> shown = window;
            if (!settled(shown))
                return;
            ordinary = testsupport::pictureOf(shown);
            const QString picture = QStringLiteral("%1-%2 ordinary").arg(opened.name).arg(size.width());
            testsupport::saveScreenshot(shown, picture);
            testsupport::saveWidgetTree(shown, picture);
        });
    }
    QVERIFY2(ordinary, "the window did not open on the ordinary shop");
    // `longest` is missing only when the lists were never read, and `unfitted` already says so.
    if (longest)
        unfitted << testsupport::heldAgainst(*ordinary, *longest, longestday::holdsLongestData);
    QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
}

void ScreenFitFixture::everyListFitsEmptyAndFull_data()
{
    addScreenRows();
}

// Measures the screen on the shop without records and, if it shows a list there, on the one with
// 500 rows. The two pictures are then compared: the number of rows should not shift the controls
// around a list.
void ScreenFitFixture::everyListFitsEmptyAndFull()
{
    QFETCH(int, screen);
    const everyscreen::Screen &opened = m_family.at(screen);
    const QSize size = displaySize();
    // What the window shows on a shop of that folder, measured.
    const auto measured = [&](const QString &shop, const QString &state, bool *list) {
        std::optional<testsupport::WindowPicture> picture;
        QStringList unfitted;
        if (!openShop(shop, longestday::cashier())) {
            unfitted << state + QStringLiteral(": the shop did not open: ") + setUpError();
            return std::pair(picture, unfitted);
        }
        testsupport::MessageCatcher messages;
        messages.checkFitOn(size);
        messages.queueAnswers(opened.answers);
        everyscreen::whileOpen(opened, [&](QWidget *window) {
            const QPointer<QWidget> shown = window;
            if (!shown || !shown->isVisible())
                return;
            if (!settled(shown)) {
                unfitted << state + QStringLiteral(": its lists are never read");
                return;
            }
            if (list)
                *list = showsAList(shown);
            unfitted << headed(state, testsupport::unfittedControls(shown, size));
            picture = testsupport::pictureOf(shown);
            const QString name = QStringLiteral("%1-%2 %3").arg(opened.name).arg(size.width()).arg(state);
            testsupport::saveScreenshot(shown, name);
            testsupport::saveWidgetTree(shown, name);
        });
        unfitted << headed(state, messages.unfitted);
        return std::pair(picture, unfitted);
    };
    bool list = false;
    const auto [empty, unfittedEmpty] = measured(m_emptyShop.path(), QStringLiteral("nothing found"), &list);
    // Judged before the test may end below, so a screen without a list is still measured on the
    // empty shop.
    QVERIFY2(unfittedEmpty.isEmpty(), qPrintable(unfittedEmpty.join(QLatin1Char('\n'))));
    if (!empty || !list)
        return;
    auto [full, unfitted] = measured(m_fullShop.path(), QStringLiteral("500 rows"), nullptr);
    QVERIFY2(full, "the window did not open on the shop of 500 rows");
    // Runs on the full shop that measured() left open. The headings add up, as in "500 rows: what
    // the user did: …".
    unfitted << headed(QStringLiteral("500 rows"), keysMovedByState(opened));
    unfitted << headed(QStringLiteral("500 rows"), testsupport::heldAgainst(*empty, *full, longestday::holdsLongestData));
    QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
}

void ScreenFitFixture::everyScreenClosesWithEscape_data()
{
    addScreenRows();
}

// Presses Escape until the window closes, at most three times, and compares the outcome with the
// screens meant to stay. It fails both ways: a screen that should close and stays, and one that
// should stay and closes.
void ScreenFitFixture::everyScreenClosesWithEscape()
{
    QFETCH(int, screen);
    const everyscreen::Screen &opened = m_family.at(screen);
    escapeclose::install();
    testsupport::MessageCatcher messages;  // says yes where closing asks first
    messages.queueAnswers(opened.answers);
    bool shown = false;
    bool staysOpen = true;
    everyscreen::whileOpen(opened, [&](QWidget *window) {
        const QPointer<QWidget> open = window;
        shown = open && open->isVisible();
        if (!shown)
            return;
        // A frame open over the window (the product list's form) closes
        // first, as its own close key does; the next Escape the window.
        constexpr int kMostFrames = 3;
        // The key goes to the focused control, as from a keyboard, or to the window if none has
        // focus. With one frame over the window the first press closes the frame, the second the
        // window, and the third is not sent.
        for (int press = 0; press < kMostFrames && open && open->isVisible(); ++press)
            QTest::keyClick(open->focusWidget() ? open->focusWidget() : open.data(), Qt::Key_Escape);
        staysOpen = open && open->isVisible();
    });
    QVERIFY2(shown, "its opener showed no window");
    // The product list in quick edit has its KAPAT key off until the mode closes.
    const bool kept = opened.name == QStringLiteral("satis") || opened.name.startsWith(QStringLiteral("satis ("))
                      || opened.name == QStringLiteral("frmlogin")
                      || opened.name == QStringLiteral("urunlistesiyeni (quick edit)");
    QCOMPARE(staysOpen, kept);
}

void ScreenFitFixture::escapeClosesAnOpenDropDownOnly_data()
{
    addScreenRows();
}

// Opens each drop-down of the screen in turn and presses Escape once: the list must close and the
// window stay. Faults are gathered over all controls tried, so one run names each drop-down at
// fault.
void ScreenFitFixture::escapeClosesAnOpenDropDownOnly()
{
    QFETCH(int, screen);
    const everyscreen::Screen &opened = m_family.at(screen);
    escapeclose::install();
    testsupport::MessageCatcher messages;
    messages.queueAnswers(opened.answers);
    bool shown = false;
    QStringList faults;
    everyscreen::whileOpen(opened, [&](QWidget *window) {
        const QPointer<QWidget> open = window;
        shown = open && open->isVisible();
        if (!shown)
            return;
        // In front, as the user works in it: its window-wide keys are live.
        // A screen that closes by itself (the catalogue download without its
        // service) leaves no drop-down to try.
        open->activateWindow();
        // A window that closed by itself ends the wait at once and is no fault; one still open but
        // not in front after the timeout is.
        if (!QTest::qWaitFor([&] { return !open || open->isActiveWindow(); })) {
            faults << QStringLiteral("the window never came to the front");
            return;
        }
        if (!open)
            return;
        for (const QPointer<QWidget> control : open->findChildren<QWidget *>()) {
            if (!open || !open->isVisible())
                break;
            // Asked of each control when its turn comes, as an earlier drop-down may have hidden
            // or disabled it. dropDown() stands last because it acts: it opens the popup.
            if (!control || !control->isVisible() || !control->isEnabled() || !dropDown(control))
                continue;
            QWidget *list = QApplication::activePopupWidget();
            if (!list)
                continue;
            // Read before the key is pressed: if Escape closes the window, the control may be gone
            // with it.
            const QString name = control->objectName();
            if (const auto *choice = qobject_cast<QComboBox *>(control))
                faults << openListFaults(choice, list);
            QTest::keyClick(list->focusWidget() ? list->focusWidget() : list, Qt::Key_Escape);
            // The window is asked about first, since a closed one is the graver outcome; the loop
            // then stops at its next turn.
            if (!open || !open->isVisible())
                faults << QStringLiteral("%1 closed the window").arg(name);
            else if (QApplication::activePopupWidget())
                faults << QStringLiteral("%1 stayed open").arg(name);
        }
    });
    QVERIFY2(shown, "its opener showed no window");
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}
