/*
 * Checks rules that need no window: a fade timeline, a keyboard's keys and the targets of its
 * text, file dialog strings, and the geometry of resize handles. Each test builds its own objects
 * and shares nothing with the others. The timeline is moved by calling tick() by hand, so no real
 * time passes and every step can be compared exactly. The registry tests end a screen's life with
 * an inner scope to see what remains afterwards.
 */
#include "core/controls/fadetimeline.h"
#include "core/controls/jdialogrules.h"
#include "core/controls/keyboardtargets.h"
#include "core/controls/movehandles.h"

#include <QtTest>

namespace {

using Phase = FadeTimeline::Phase;

// Feeds the keys one by one, each press starting from the text the last one returned. The action
// in the result is dropped, so this suits keys that edit, not those that close.
QString typeKeys(const QList<int> &keys, QString typed = QString())
{
    for (int key : keys)
        typed = klavye::PressKey(key, typed).text;
    return typed;
}

}  // namespace

class tst_controlrules : public QObject {
    Q_OBJECT

private slots:
    void fadeInShowsTwentyStepsThenHolds();
    void fadeOutFromFullHidesOnTheFifteenthTick();
    void clickDuringFadeInFadesOutFromThere();
    void keysEditTheText();
    void keysThatClose();
    void registryRoutesByCodeText();
    void registryForgetsDestroyedScreens();
    void checksRefuseBeforeDelivery();
    void nameFilters_data();
    void nameFilters();
    void defaultExtension();
    void folderFromPath();
    void handlePlaces();
    void dragResizesAndMoves();
};

void tst_controlrules::fadeInShowsTwentyStepsThenHolds()
{
    FadeTimeline fade;
    QCOMPARE(fade.opacity(), 0);
    QVERIFY(fade.fadeTimerRunning());
    QVERIFY(!fade.holdTimerRunning());
    QList<int> shown;
    // A tick shows the current level and then raises it by 20, so the first one still shows 0.
    // After 13 ticks 240 is shown and the level is 260; the fourteenth finds it past 255, shows
    // 255 and starts the hold.
    for (int tick = 0; tick < 13; ++tick) {
        fade.tick();
        shown.append(fade.opacity());
    }
    QCOMPARE(shown, QList<int>({0, 20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240}));
    QCOMPARE(fade.phase(), Phase::FadingIn);
    QCOMPARE(fade.level(), 260);
    fade.tick();
    QCOMPARE(fade.opacity(), 255);
    QCOMPARE(fade.phase(), Phase::Holding);
    QVERIFY(!fade.fadeTimerRunning());
    QVERIFY(fade.holdTimerRunning());
}

void tst_controlrules::fadeOutFromFullHidesOnTheFifteenthTick()
{
    FadeTimeline fade;
    while (fade.phase() == Phase::FadingIn)
        fade.tick();
    // Also ends the hold: the hold timer must stop, or it could fire in the middle of the fade.
    fade.startFadeOut();
    QVERIFY(!fade.holdTimerRunning());
    fade.tick();
    QCOMPARE(fade.opacity(), 255);  // level 260 is out of range: no change
    QList<int> shown;
    // The first tick only brought the level from 260 to 240. These 13 ticks show 240 down to 0.
    for (int tick = 2; tick <= 14; ++tick) {
        fade.tick();
        shown.append(fade.opacity());
    }
    QCOMPARE(shown, QList<int>({240, 220, 200, 180, 160, 140, 120, 100, 80, 60, 40, 20, 0}));
    // Opacity 0 does not yet mean hidden: that takes one more tick, the fifteenth.
    QVERIFY(fade.visible());
    fade.tick();
    QCOMPARE(fade.phase(), Phase::Hidden);
    QVERIFY(!fade.visible());
    QVERIFY(!fade.fadeTimerRunning());
}

void tst_controlrules::clickDuringFadeInFadesOutFromThere()
{
    FadeTimeline fade;
    // Stops after five ticks with the level at 100, while the opacity last shown is 80.
    while (fade.level() < 100)
        fade.tick();
    fade.startFadeOut();
    QList<int> shown;
    while (fade.visible()) {
        fade.tick();
        shown.append(fade.opacity());
    }
    // Starts from the level 100, not from the 80 on show. The second 0 is the tick that hides: it
    // leaves the opacity alone, and the loop records it before it checks visible() again.
    QCOMPARE(shown, QList<int>({100, 80, 60, 40, 20, 0, 0}));
}

void tst_controlrules::keysEditTheText()
{
    // A, L, İ, BOŞLUK, V
    QCOMPARE(typeKeys({63, 60, 41, klavye::KeySpace, 54}), QStringLiteral("ALİ V"));
    QCOMPARE(typeKeys({66, 41}), QStringLiteral("Iİ"));
    // Backspace on an empty text leaves it empty.
    QCOMPARE(typeKeys({klavye::KeyBackspace}), QString());
    QCOMPARE(typeKeys({klavye::KeyBackspace}, QStringLiteral("12,5")), QStringLiteral("12,"));
    QCOMPARE(typeKeys({klavye::KeyClear}, QStringLiteral("ŞEKER")), QString());
    QCOMPARE(typeKeys({8, 14, 11, 62, 6}), QStringLiteral("1,0.*"));
    QCOMPARE(klavye::KeyIndexes().size(), 52);
    // An index without a caption gives an empty string.
    QCOMPARE(klavye::KeyCaption(20), QString());
}

void tst_controlrules::keysThatClose()
{
    const klavye::KeyResult close = klavye::PressKey(klavye::KeyClose, QStringLiteral("AB"));
    QCOMPARE(close.action, klavye::KeyAction::Close);
    const klavye::KeyResult enter = klavye::PressKey(klavye::KeyEnter, QStringLiteral("AB"));
    QCOMPARE(enter.action, klavye::KeyAction::Enter);
    // Enter hands back the typed text unchanged, so the caller can deliver it.
    QCOMPARE(enter.text, QStringLiteral("AB"));
}

void tst_controlrules::registryRoutesByCodeText()
{
    klavye::TargetRegistry registry;
    QObject screen;
    QStringList received;
    registry.add(QStringLiteral("5"), &screen, [&](const QString &text) { received << "5:" + text; });
    registry.add(QStringLiteral("24"), &screen, [&](const QString &text) { received << "24:" + text; });

    QVERIFY(registry.deliver(QStringLiteral("5"), QStringLiteral("ALİ")));
    QVERIFY(registry.deliver(QStringLiteral("24"), QStringLiteral("SÜT")));
    // Codes are compared as text, not as numbers: "05" does not reach the target "5". With no
    // target, deliver returns false and calls nothing.
    QVERIFY(!registry.deliver(QStringLiteral("05"), QStringLiteral("x")));
    QVERIFY(!registry.deliver(QStringLiteral("3"), QStringLiteral("x")));
    QCOMPARE(received, QStringList({QStringLiteral("5:ALİ"), QStringLiteral("24:SÜT")}));

    // Adding a code that is already there puts the new handler in charge of it.
    registry.add(QStringLiteral("5"), &screen, [&](const QString &text) { received << "new:" + text; });
    QVERIFY(registry.deliver(QStringLiteral("5"), QStringLiteral("B")));
    QCOMPARE(received.last(), QStringLiteral("new:B"));
}

void tst_controlrules::registryForgetsDestroyedScreens()
{
    klavye::TargetRegistry registry;
    int calls = 0;
    {
        // Destroyed at the closing brace while the registry lives on. The handler must go with it,
        // since a real one would reach into a screen that is gone.
        QObject screen;
        registry.add(QStringLiteral("13"), &screen, [&](const QString &) { ++calls; });
    }
    QVERIFY(!registry.deliver(QStringLiteral("13"), QStringLiteral("A")));
    QCOMPARE(calls, 0);
}

void tst_controlrules::checksRefuseBeforeDelivery()
{
    klavye::TargetRegistry registry;
    QStringList received;
    {
        QObject screen;
        // The last argument is the check: it returns the reason for a refusal, or nullopt to
        // accept the text.
        registry.add(
            QStringLiteral("22"), &screen, [&](const QString &text) { received << text; },
            [](const QString &text) {
                return text == QLatin1String("F1") ? std::optional<QString>(QStringLiteral("kullanıldı"))
                                                   : std::nullopt;
            });
        // Asking for the refusal delivers nothing, which the final comparison confirms: F1 never
        // reaches the list.
        QCOMPARE(registry.refusal(QStringLiteral("22"), QStringLiteral("F1")), std::optional<QString>("kullanıldı"));
        QCOMPARE(registry.refusal(QStringLiteral("22"), QStringLiteral("F2")), std::nullopt);
        QVERIFY(registry.deliver(QStringLiteral("22"), QStringLiteral("F2")));
        // A box without a check takes any text.
        registry.add(QStringLiteral("23"), &screen, [&](const QString &text) { received << text; });
        QCOMPARE(registry.refusal(QStringLiteral("23"), QStringLiteral("F1")), std::nullopt);
    }
    // The check goes with the screen that registered it.
    QCOMPARE(registry.refusal(QStringLiteral("22"), QStringLiteral("F1")), std::nullopt);
    QCOMPARE(received, QStringList{QStringLiteral("F2")});
}

void tst_controlrules::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("default") << QStringLiteral("Todos los archivos (*.*)|*.*")
                             << QStringList{QStringLiteral("Todos los archivos (*)")};
    // Descriptions and patterns alternate between the bars. Semicolons between patterns become
    // spaces, the form Qt's file dialog takes.
    QTest::newRow("two types, several patterns")
        << QStringLiteral("Resimler|*.jpg;*.png|Metin|*.txt")
        << QStringList{QStringLiteral("Resimler (*.jpg *.png)"), QStringLiteral("Metin (*.txt)")};
    QTest::newRow("colon cuts the description")
        << QStringLiteral("Tablo: Excel|*.xls")
        << QStringList{QStringLiteral("Tablo (Excel)")};
    // No filter gives an empty list, not a list with one empty entry.
    QTest::newRow("empty") << QString() << QStringList();
}

void tst_controlrules::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(jdialog::NameFilters(filter), expected);
}

void tst_controlrules::defaultExtension()
{
    QCOMPARE(jdialog::NormalizeDefExt(QStringLiteral("  txt ")), QStringLiteral(".txt"));
    QCOMPARE(jdialog::NormalizeDefExt(QStringLiteral(".csv")), QStringLiteral(".csv"));
    // Blanks alone give an empty string rather than a lone dot.
    QCOMPARE(jdialog::NormalizeDefExt(QStringLiteral("   ")), QString());
}

void tst_controlrules::folderFromPath()
{
    // The folder keeps its last separator, and both kinds of slash count. A bare file name has no
    // folder and gives an empty string.
    QCOMPARE(jdialog::GetFolderFromPath(QStringLiteral("/home/kasa/fis.txt")), QStringLiteral("/home/kasa/"));
    QCOMPARE(jdialog::GetFolderFromPath(QStringLiteral("C:\\Belgeler\\a.xls")), QStringLiteral("C:\\Belgeler\\"));
    QCOMPARE(jdialog::GetFolderFromPath(QStringLiteral("fis.txt")), QString());
    QCOMPARE(jdialog::GetFolderFromPath(QString()), QString());
    QCOMPARE(jdialog::WithTrailingSeparator(QStringLiteral("/tmp")), QStringLiteral("/tmp/"));
}

void tst_controlrules::handlePlaces()
{
    // Target (100, 50) 40 x 21, handles of 5: half a handle rounds 2.5 to 2.
    const std::array<QPoint, 9> places = movehandles::HandlePositions(QRect(100, 50, 40, 21), 5);
    // Places 0 to 7 run clockwise from the top left corner, outside the target: 100 - 5 = 95 and
    // 50 - 5 = 45. The middle ones start at 100 + 20 - 2 = 118.
    QCOMPARE(places[0], QPoint(95, 45));
    QCOMPARE(places[1], QPoint(118, 45));
    QCOMPARE(places[2], QPoint(140, 45));
    QCOMPARE(places[3], QPoint(140, 58));  // 50 + 10.5 - 2 = 58.5, to even
    QCOMPARE(places[4], QPoint(140, 71));
    QCOMPARE(places[5], QPoint(118, 71));
    QCOMPARE(places[6], QPoint(95, 71));
    QCOMPARE(places[7], QPoint(95, 58));
    QCOMPARE(places[movehandles::MoveHandle], QPoint(118, 58));
}

void tst_controlrules::dragResizesAndMoves()
{
    const QRect start(100, 50, 40, 20);
    // The corner opposite the dragged one stays put: right edge 90 + 50 = 140 and bottom edge 45 +
    // 25 = 70, as at the start.
    QCOMPARE(movehandles::Resized(start, 0, QPoint(-10, -5)), QRect(90, 45, 50, 25));
    // A side handle follows one axis, so the 99 downwards is ignored.
    QCOMPARE(movehandles::Resized(start, 3, QPoint(7, 99)), QRect(100, 50, 47, 20));
    QCOMPARE(movehandles::Resized(start, 6, QPoint(5, 5)), QRect(105, 50, 35, 25));
    // Dragged far past the top edge, the height stops at 1 instead of turning negative, and the
    // top stays at 50.
    QCOMPARE(movehandles::Resized(start, 5, QPoint(0, -100)), QRect(100, 50, 40, 1));
    QCOMPARE(movehandles::Resized(start, movehandles::MoveHandle, QPoint(3, 4)), QRect(103, 54, 40, 20));
    // Half of 41 is 20.5, so the left edge of 179.5 is expected to come out as 180.
    QCOMPARE(movehandles::CentredOn(QPoint(200, 100), QSize(41, 20)), QPoint(180, 90));
}

QTEST_MAIN(tst_controlrules)
#include "tst_controlrules.moc"
