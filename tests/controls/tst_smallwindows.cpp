/*
 * Sends Qt events to the fading call message, the drag handles, the file dialog wrapper and the
 * balloon tips, then reads back their state. The tests share no fixture; each one builds its own
 * widgets. Messages and balloons come back from static functions as plain pointers, so a test
 * closes or destroys them itself, or holds a QPointer when the object is expected to delete
 * itself. The handle tests work with a 40 x 20 target at (100,50) and 6-pixel handles, and their
 * expected positions follow from those numbers.
 */
#include "core/controls/jdialog.h"
#include "core/controls/messagefade.h"
#include "core/controls/modballoon.h"
#include "core/controls/moveclass.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

class tst_smallwindows : public QObject {
    Q_OBJECT

private slots:
    void messageShowsBottomRightWithoutFocus();
    void closeLabelFadesOutAndTextAsksForTheOrderScreen();
    void nextMessageReplacesTheShownOne();
    void handlesShowThenHide();
    void moveHandleCentresTheTargetOnThePointer();
    void sizeHandleResizes();
    void dialogWrapperStartsWithOneEmptyFile();
    void balloonShowsOnTooltipAndHidesOnClick();
    void editBalloonGoesAwayOnTyping();
};

// The offscreen platform activates every window it shows, so only the
// window's request not to take the focus can be checked here.
void tst_smallwindows::messageShowsBottomRightWithoutFocus()
{
    MessageFade *message = MessageFade::ShowMessage(QStringLiteral("GELEN ARAMA"), QStringLiteral("14:05"),
                                                    QStringLiteral("AYŞE YILMAZ"), QStringLiteral("0532 000 00 00"));
    QVERIFY(QTest::qWaitForWindowExposed(message));
    const Qt::WindowFlags flags = message->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    QVERIFY(flags.testFlag(Qt::Tool));
    QVERIFY(message->testAttribute(Qt::WA_ShowWithoutActivating));
    // The fade starts from fully transparent, so a message that has just appeared still has
    // opacity zero.
    QCOMPARE(message->windowOpacity(), 0.0);
    const QRect area = message->screen()->availableGeometry();
    // QRect::bottomRight() is one pixel short of the true edge on both sides of the comparison, so
    // the two agree when the window touches the corner of the usable area.
    QCOMPARE(message->geometry().bottomRight(), area.bottomRight());
    QCOMPARE(message->focusPolicy(), Qt::NoFocus);
    QCOMPARE(message->timeline().phase(), FadeTimeline::Phase::FadingIn);
    message->close();
}

void tst_smallwindows::closeLabelFadesOutAndTextAsksForTheOrderScreen()
{
    MessageFade *message = MessageFade::ShowMessage(QStringLiteral("GELEN ARAMA"), QStringLiteral("14:05"),
                                                    QStringLiteral("AYŞE YILMAZ"), QStringLiteral("0532"));
    QVERIFY(QTest::qWaitForWindowExposed(message));
    QSignalSpy asked(message, &MessageFade::textClicked);

    // Press and release are sent separately because the label is white only while the button is
    // held; the fade-out has begun once it is released.
    QTest::mousePress(message->lClose, Qt::LeftButton);
    QCOMPARE(message->lClose->palette().color(QPalette::WindowText), QColor(Qt::white));
    QTest::mouseRelease(message->lClose, Qt::LeftButton);
    QCOMPARE(message->lClose->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(message->timeline().phase(), FadeTimeline::Phase::FadingOut);
    QCOMPARE(asked.count(), 0);

    // The message is already fading out here, and its text must still answer a click.
    QTest::mouseClick(message->lDescription, Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    message->close();
}

void tst_smallwindows::nextMessageReplacesTheShownOne()
{
    // The QPointer turns null when the first message is deleted, which makes its disappearance
    // testable without touching a dead object.
    QPointer<MessageFade> first = MessageFade::ShowMessage(QStringLiteral("A"), {}, {}, {});
    first->StartFadeOut();
    MessageFade *second = MessageFade::ShowMessage(QStringLiteral("B"), {}, {}, {});
    QTRY_VERIFY(first.isNull());
    QCOMPARE(second->lTitle->text(), QStringLiteral("B"));
    // The first message was already fading out, so this shows that the second starts a timeline of
    // its own at level 0 and does not carry on the old one.
    QCOMPARE(second->timeline().level(), 0);
    QCOMPARE(second->timeline().phase(), FadeTimeline::Phase::FadingIn);
    second->close();
}

void tst_smallwindows::handlesShowThenHide()
{
    QWidget screen;
    screen.resize(400, 300);
    auto *target = new QLabel(QStringLiteral("hedef"), &screen);
    target->setGeometry(100, 50, 40, 20);
    MoveClass mover;
    mover.doinitial(&screen, false, 6, Qt::blue);
    screen.show();

    mover.showHide_handles(target);
    QVERIFY(mover.Handle(0)->isVisible());
    // Handles sit just outside the target: 100 - 6 = 94 and 50 - 6 = 44 for the top left, 100 + 40
    // = 140 and 50 + 20 = 70 for the bottom right. The move handle is centred inside: 100 + (40 -
    // 6) / 2 = 117 and 50 + (20 - 6) / 2 = 57.
    QCOMPARE(mover.Handle(0)->pos(), QPoint(94, 44));
    QCOMPARE(mover.Handle(4)->pos(), QPoint(140, 70));
    QCOMPARE(mover.MovePB()->pos(), QPoint(117, 57));
    QCOMPARE(mover.Handle(3)->cursor().shape(), Qt::SizeHorCursor);

    // A second call with the same target works as a toggle and hides the handles again.
    mover.showHide_handles(target);
    for (int i = 0; i < 8; ++i)
        QVERIFY(!mover.Handle(i)->isVisible());
    QVERIFY(!mover.MovePB()->isVisible());
}

void tst_smallwindows::moveHandleCentresTheTargetOnThePointer()
{
    QWidget screen;
    screen.resize(400, 300);
    auto *target = new QLabel(QStringLiteral("hedef"), &screen);
    target->setGeometry(100, 50, 40, 20);
    MoveClass mover;
    mover.doinitial(&screen, false, 6, Qt::blue);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    mover.showHide_handles(target);

    QWidget *handle = mover.MovePB();
    // The move handle is at (117,57), so a press at (3,3) inside it is screen point (120,60),
    // exactly the centre of the target. The other handles disappear for the length of the drag.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(!mover.Handle(0)->isVisible());
    // The press point itself moves nothing.
    QTest::mouseMove(&screen, QPoint(120, 60));
    QCOMPARE(target->pos(), QPoint(100, 50));
    QTest::mouseMove(&screen, QPoint(200, 150));
    // The target is centred on the pointer: 200 - 40 / 2 = 180 and 150 - 20 / 2 = 140. Its size
    // stays the same.
    QCOMPARE(target->geometry(), QRect(180, 140, 40, 20));
    QTest::mouseRelease(&screen, Qt::LeftButton, {}, QPoint(200, 150));
    QVERIFY(mover.Handle(0)->isVisible());
    // The handles come back around the new place, 180 - 6 = 174 and 140 - 6 = 134.
    QCOMPARE(mover.Handle(0)->pos(), QPoint(174, 134));
}

void tst_smallwindows::sizeHandleResizes()
{
    QWidget screen;
    screen.resize(400, 300);
    auto *target = new QLabel(QStringLiteral("hedef"), &screen);
    target->setGeometry(100, 50, 40, 20);
    MoveClass mover;
    mover.doinitial(&screen, true, 6, Qt::blue);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    mover.showHide_handles(target);

    QWidget *bottomRight = mover.Handle(4);
    QTest::mousePress(bottomRight, Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(mover.isSizing());
    // The handle is at (140,70) and was pressed at (141,71). The pointer goes to (171,81), a
    // distance of 30 and 10, so the size grows from 40 x 20 to 70 x 30 while the top left corner
    // stays put.
    QTest::mouseMove(&screen, bottomRight->pos() + QPoint(31, 11));
    QCOMPARE(target->geometry(), QRect(100, 50, 70, 30));
    // Handles follow while sizing when asked to.
    QCOMPARE(mover.Handle(4)->pos(), QPoint(170, 80));
    QTest::mouseRelease(&screen, Qt::LeftButton, {}, bottomRight->pos());
    QVERIFY(!mover.isSizing());
}

void tst_smallwindows::dialogWrapperStartsWithOneEmptyFile()
{
    QWidget owner;
    JDialog dialog(&owner);
    // The list starts with one empty entry, not with none. Reading past its end gives an empty
    // string.
    QCOMPARE(dialog.SelectedFileCount(), 1);
    QCOMPARE(dialog.SelectedFile(0), QString());
    QCOMPARE(dialog.SelectedFile(7), QString());
    dialog.setSelectedFile(0, QStringLiteral("/tmp/a.txt"));
    // Writing to an index past the end is ignored: the count stays 1 and the list does not grow.
    dialog.setSelectedFile(3, QStringLiteral("/tmp/b.txt"));
    QCOMPARE(dialog.SelectedFileCount(), 1);
    QCOMPARE(dialog.SelectedFile(0), QStringLiteral("/tmp/a.txt"));
    dialog.ClearSelectedFiles();
    QCOMPARE(dialog.SelectedFile(0), QString());
    QCOMPARE(dialog.Filter(), QStringLiteral("Todos los archivos (*.*)|*.*"));
    // Blanks are trimmed and the leading dot is added.
    dialog.setDefExt(QStringLiteral(" txt "));
    QCOMPARE(dialog.DefExt(), QStringLiteral(".txt"));
    QCOMPARE(JDialog::GetSpecialFolder(0x28), QDir::homePath());
    // An unknown folder number gives an empty string.
    QCOMPARE(JDialog::GetSpecialFolder(12345), QString());
}

void tst_smallwindows::balloonShowsOnTooltipAndHidesOnClick()
{
    QWidget screen;
    auto *edit = new QLineEdit(&screen);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    // The colour arrives as decimal text with red in the lowest byte, so 255 becomes pure red.
    BalloonTip *tip = modBalloon::AddBalloonTip(edit, QStringLiteral("Barkodu okutun"), true,
                                                QStringLiteral("Bilgi"), modBalloon::Information,
                                                QStringLiteral("255"), QString());
    QVERIFY(!tip->isVisible());
    // The tooltip event is sent by hand, which avoids waiting for the hover delay.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &help);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->palette().color(QPalette::ToolTipBase), QColor(255, 0, 0));
    // A click only hides this balloon. The object lives on, as the next check relies on, until
    // DestroyTooltip().
    QTest::mouseClick(edit, Qt::LeftButton);
    QVERIFY(!tip->isVisible());
    modBalloon::DestroyTooltip(tip);
}

void tst_smallwindows::editBalloonGoesAwayOnTyping()
{
    QWidget screen;
    auto *edit = new QLineEdit(&screen);
    screen.show();
    // Waits for an active window, not just an exposed one, because setFocus() gives real keyboard
    // focus only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    edit->setFocus();
    // Unlike the tooltip balloon, this one shows at once and is deleted after the first key, so it
    // is held in a QPointer and not destroyed here.
    QPointer<BalloonTip> tip = modBalloon::ShowEditBalloon(edit, QStringLiteral("Uyarı"),
                                                           QStringLiteral("Sadece rakam"), modBalloon::Warning);
    QVERIFY(tip->isVisible());
    QTest::keyClick(edit, Qt::Key_5);
    QTRY_VERIFY(tip.isNull());
}

QTEST_MAIN(tst_smallwindows)
#include "tst_smallwindows.moc"
