/*
 * Checks that the texts, numbers, names and calendar supplied by Qt come out in Turkish although
 * the machine's own locale is English. The first slot pins that premise: on a Turkish machine the
 * other slots could pass without the application having been set up.
 */
#include "platform/turkishlocale.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QLocale>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

// The test runs with an English machine locale (see CMakeLists.txt); its
// application was made Turkish at start-up as the program's is.
class tst_turkishlocale : public QObject {
    Q_OBJECT

private slots:
    void theMachineSpeaksEnglish() { QCOMPARE(QLocale::system().language(), QLocale::English); }

    void questionBoxesSayEvetHayir()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Soru"), QStringLiteral("Silinsin mi?"),
                        QMessageBox::Yes | QMessageBox::No);
        // The ampersand in a button's text only marks its shortcut letter, so it is removed before
        // the words are compared.
        QCOMPARE(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Evet"));
        QCOMPARE(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Hayır"));
    }

    void numbersAndNamesAreTurkish()
    {
        QCOMPARE(QLocale().toString(12.5), QStringLiteral("12,5"));
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1.234,50"));
        QCOMPARE(QLocale().monthName(3), QStringLiteral("Mart"));
        QCOMPARE(QLocale().dayName(1), QStringLiteral("Pazartesi"));
    }

    void calendarsAreTurkish()
    {
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2024, 8, 30));
        calendar.setCurrentPage(2024, 8);
        QCOMPARE(calendar.firstDayOfWeek(), Qt::Monday);
        auto *month = calendar.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
        // The button is looked up by an object name internal to Qt; should that name change, this
        // check fails before the null pointer is used.
        QVERIFY(month);
        QCOMPARE(month->text(), QStringLiteral("Ağustos"));
    }
};

QTEST_MAIN(tst_turkishlocale)
#include "tst_turkishlocale.moc"
