#include "checkout/checkoutfixture.h"
#include "core/currentuser.h"
#include "core/ui/escapeclose.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "everyscreen.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QHash>
#include <QPointer>
#include <QtTest>

namespace {

// Screens known not to fit yet, by row, with what is still wrong: each is
// expected to fail until it is mended (and then must leave this list).
const QHash<QString, QString> kNotFittedYet{};

}  // namespace

// Every screen of the program opened at each display size it must fit.
class tst_screenfit : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        signin::User manager;
        manager.kullanici = QStringLiteral("ayşe");
        manager.ad = QStringLiteral("AYŞE KAYA");
        manager.roleText = QStringLiteral("Yönetici");
        manager.role = signin::roleOf(manager.roleText);
        manager.flags.fill(true);
        signin::currentUser().signIn(manager);
    }

    void cleanup()
    {
        screenfit::setAvailableSize({});
        tearDownSales();
    }

    // No window larger than the display, no control past its window's
    // edge, no caption, number or grid header cut.
    void everyScreenFits_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("screen");
        for (const QSize size : {QSize(1024, 768), QSize(1366, 768)}) {
            for (int index = 0; index < everyscreen::all().size(); ++index) {
                const QString row = QStringLiteral("%1 at %2×%3")
                                        .arg(everyscreen::all().at(index).name)
                                        .arg(size.width())
                                        .arg(size.height());
                QTest::newRow(qPrintable(row)) << size << index;
            }
        }
    }

    void everyScreenFits()
    {
        QFETCH(QSize, size);
        QFETCH(int, screen);
        screenfit::setAvailableSize(size);
        // The program builds its screens at its display's size: one kept
        // from a row of another size is made anew.
        for (QWidget *kept : QApplication::topLevelWidgets()) {
            if (screens::isMade(kept))
                screens::markUnloaded(kept);
        }
        const testsupport::MessageCatcher messages;
        const QPointer<QWidget> window = everyscreen::all().at(screen).open();
        QVERIFY(window);
        const QStringList unfitted = testsupport::unfittedControls(window, size);
        QVERIFY(testsupport::saveScreenshot(
            window, QStringLiteral("%1-%2").arg(everyscreen::all().at(screen).name).arg(size.width())));
        // The next size makes the screen anew, in its own type and sizes.
        // Hidden first, as a close does: what its controls do as they lose
        // the focus needs the whole window.
        window->hide();
        delete window;
        if (const auto known = kNotFittedYet.constFind(QString::fromUtf8(QTest::currentDataTag()));
            known != kNotFittedYet.constEnd())
            QEXPECT_FAIL("", qPrintable(known.value()), Abort);
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
    }

    // Escape closes every window but the sales screen and the sign-in,
    // whichever control has the focus when the window opens.
    void everyScreenClosesWithEscape_data()
    {
        QTest::addColumn<int>("screen");
        for (int index = 0; index < everyscreen::all().size(); ++index)
            QTest::newRow(qPrintable(everyscreen::all().at(index).name)) << index;
    }

    void everyScreenClosesWithEscape()
    {
        QFETCH(int, screen);
        const QString name = everyscreen::all().at(screen).name;
        escapeclose::install();
        const testsupport::MessageCatcher messages;  // says yes where closing asks first
        const QPointer<QWidget> window = everyscreen::all().at(screen).open();
        QVERIFY(window);
        window->show();
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window.data(), Qt::Key_Escape);
        const bool open = window && window->isVisible();
        if (window)
            window->hide();
        delete window;
        const bool staysOpen = name == QStringLiteral("satis") || name == QStringLiteral("frmlogin");
        QCOMPARE(open, staysOpen);
    }
};

QTEST_MAIN(tst_screenfit)
#include "tst_screenfit.moc"
