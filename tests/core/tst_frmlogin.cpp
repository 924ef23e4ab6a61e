/*
 * Drives the real sign-in screen through its widgets, found by object name, and watches the
 * effects from outside. A fake sales screen records when it is told to show or hide, a message
 * catcher collects the message boxes, and signal spies count requests to end the program. Each
 * test builds its own UsersDatabase first, because the screen takes its users, settings, logo and
 * outside programs from there. Settings that shape the screen's look are written before the screen
 * is constructed, while program paths may change under an open one.
 */
#include "core/ayarmodul.h"
#include "core/currentuser.h"
#include "core/passwordhash.h"
#include "core/ui/frmabout.h"
#include "core/ui/frmlogin.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "usersdatabase.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// Stands in for the sales screen and only records. A test reads from shown who was handed over and
// how often, and from hidden how many times a user change sent the screen away. It must outlive
// the calls of the login it is given to, so the tests declare it before the login.
class FakeSalesScreen : public signin::SalesScreenPort {
public:
    void showSignedIn(const signin::User &user) override { shown.append(user); }
    void hideForUserChange() override { ++hidden; }
    QList<signin::User> shown;
    int hidden = 0;
};

// Looks the box up by object name, so renaming it in the form turns the result into null and the
// tests fail here.
QLineEdit *passwordBox(frmlogin &login)
{
    return login.findChild<QLineEdit *>("txtpassword");
}

// Searches all descendants of the screen and gives null when no button has that name;
// keypadHasElevenKeys relies on the null.
QAbstractButton *button(QWidget &screen, const QString &name)
{
    return screen.findChild<QAbstractButton *>(name);
}

// Finds a keypad button by its visible caption, because the object names carry a position and not
// the digit. Callers click the result directly, so the caption has to exist on the keypad.
QAbstractButton *key(frmlogin &login, const QString &caption)
{
    for (QAbstractButton *candidate : login.findChild<QWidget *>("vkCommand1")->findChildren<QAbstractButton *>()) {
        if (candidate->text() == caption)
            return candidate;
    }
    return nullptr;
}

// One click per character, looked up afresh each time, so the string may hold only captions of a
// single character that the keypad has.
void typeOnKeypad(frmlogin &login, const QString &digits)
{
    for (const QChar digit : digits)
        key(login, digit)->click();
}

// An executable that leaves a file behind when it runs.
QString writeProgram(const UsersDatabase &database, const QString &name)
{
    const QString path = database.folder().filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The shell puts the script's own path in $0, so program.sh leaves program.sh.started beside
    // itself. That marker is what outsidePrograms waits for.
    file.write("#!/bin/sh\ntouch \"$0.started\"\n");
    file.close();
    // A newly written file is not executable, and the system would refuse to start it without this
    // bit.
    file.setPermissions(file.permissions() | QFile::ExeOwner);
    return path;
}

}  // namespace

class tst_frmlogin : public QObject {
    Q_OBJECT

private slots:
    // The keypad is tried on one engine only; the server row repeats the keyboard path to check
    // sign-in against the other database.
    void signsInByKeyboardAndKeypad_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("keypad");
        QTest::newRow("keyboard") << "sqlite" << false;
        QTest::newRow("keypad") << "sqlite" << true;
        QTest::newRow("keyboard, server") << "postgres" << false;
    }

    // Follows one user through a whole round: password in, sales screen shown once with that user,
    // then changeUser back to an empty sign-in screen.
    void signsInByKeyboardAndKeypad()
    {
        QFETCH(QString, engine);
        QFETCH(bool, keypad);
        UsersDatabase database(engine);
        REQUIRE_USERS_DATABASE(database);
        // The table receives the hash while the test enters the plain digits, so sign-in works
        // only if the screen verifies against the hash.
        const int no = database.addUser("ayse", "AYŞE", "Personel", passwordhash::hash("2468"));
        FakeSalesScreen sales;
        frmlogin login;
        login.setSalesScreen(&sales);
        login.show();

        // Shows that SİL removes one digit and not the whole entry: 24 shrinks to 2, and 468
        // completes the password. Had it cleared everything, 468 alone would be refused.
        if (keypad) {
            typeOnKeypad(login, "24");
            key(login, "SİL")->click();
            typeOnKeypad(login, "468");
            button(login, "cmdenter")->click();
        } else {
            testsupport::typeText(passwordBox(login), "2468");
            QTest::keyClick(passwordBox(login), Qt::Key_Return);
        }

        QCOMPARE(sales.shown.size(), 1);
        QCOMPARE(sales.shown[0].no, no);
        QCOMPARE(sales.shown[0].ad, QString("AYŞE"));
        QCOMPARE(sales.shown[0].role, signin::Role::Staff);
        QCOMPARE(signin::currentUser().CurrentUserName(), QString("AYŞE"));
        // The login is hidden, not destroyed, and is used again for the next user, so the password
        // must not stay in its box.
        QVERIFY(!login.isVisible());
        QVERIFY(passwordBox(login)->text().isEmpty());

        // Changing user reverses the sign-in: the sales screen is hidden once, the current user is
        // emptied and the login comes back.
        login.changeUser();
        QCOMPARE(sales.hidden, 1);
        QVERIFY(!signin::currentUser().isSignedIn());
        QCOMPARE(signin::currentUser().CurrentUserName(), QString());
        QVERIFY(login.isVisible());
    }

    // Signing in starts the pocket-till transfer program when it is in use;
    // changing user forgets the role at once and closes every screen the
    // previous user opened.
    void signInStartsTransferAndChangingUserClosesScreens()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        const QString log = database.folder().filePath("started.log");
        const QString settings = database.folder().settingsFile();
        // Both settings are in the file before the login exists: the switch that turns the
        // transfer on, and the path of a script that logs its start.
        ayarmodul::WriteSetting("ayar", "kasamodulu", "1", settings);
        ayarmodul::WriteSetting("ayar", "transferprogrami",
                                testsupport::writeArgumentLogger(database.folder().filePath("transfer.sh"), log),
                                settings);
        FakeSalesScreen sales;
        frmlogin login;
        login.setSalesScreen(&sales);
        login.show();
        testsupport::typeText(passwordBox(login), database.managerPassword());
        QTest::keyClick(passwordBox(login), Qt::Key_Return);
        QCOMPARE(sales.shown.size(), 1);
        QVERIFY(signin::currentUser().IsManager());
        // The program runs as a separate process, so its log may appear some time after the
        // sign-in has finished.
        QTRY_VERIFY(QFile::exists(log));

        // A window without a parent, opened after sign-in, plays a screen left open by the
        // previous user. The login has no link to it, yet changeUser must close it.
        QWidget menu;
        menu.show();
        // Starts as true so that the check below also fails when signedOut is never emitted. The
        // slot records the role at the moment of the signal, which must already be gone while
        // screens are closing.
        bool managerWhileClosing = true;
        // Using menu as the context ends the connection together with it; the current user object
        // goes on being used by later tests.
        QObject::connect(&signin::currentUser(), &signin::CurrentUser::signedOut, &menu,
                         [&] { managerWhileClosing = signin::currentUser().IsManager(); });
        login.changeUser();
        QVERIFY(!managerWhileClosing);
        QVERIFY(!signin::currentUser().IsManager());
        QVERIFY(!menu.isVisible());
        QCOMPARE(sales.hidden, 1);
        QVERIFY(login.isVisible());
    }

    // Makes three wrong attempts, checks the message and the short lock, and then signs in
    // properly to prove that the lock leaves nothing behind.
    void wrongPasswordsAreToldAndSlowed()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        FakeSalesScreen sales;
        frmlogin login;
        login.setSalesScreen(&sales);
        login.show();
        testsupport::MessageCatcher catcher;

        // Each attempt must bring exactly one message box. Sizes of 1, 2 and 3 also show that the
        // first two failures leave the entry open, since a disabled button would ignore the click.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            testsupport::typeText(passwordBox(login), "0000");
            button(login, "cmdenter")->click();
            QCOMPARE(catcher.messages.size(), attempt);
        }
        const testsupport::MessageCatcher::Message message = catcher.messages.last();
        QCOMPARE(message.text, QString("Kayıtlı kullanıcı yok."));
        QCOMPARE(message.title, QString("    "));
        QCOMPARE(message.icon, QMessageBox::Critical);
        QVERIFY(passwordBox(login)->text().isEmpty());
        QVERIFY(sales.shown.isEmpty());

        // The third wrong password closes the entry for a second, without blocking.
        QVERIFY(!passwordBox(login)->isEnabled());
        QVERIFY(!button(login, "cmdenter")->isEnabled());
        QVERIFY(!key(login, "1")->isEnabled());
        auto *prompt = login.findChild<QLabel *>("Label1");
        QCOMPARE(prompt->text(), QString("YANLIŞ ŞİFRE: 1 SANİYE BEKLEYİN"));
        // The lock is announced as one second; five leave room for a slow machine. The retry keeps
        // the event loop running, which the screen needs to open the entry again.
        QTRY_VERIFY_WITH_TIMEOUT(passwordBox(login)->isEnabled(), 5000);
        QVERIFY(button(login, "cmdenter")->isEnabled());
        QCOMPARE(prompt->text(), QString("ŞİFRENİZİ GİRİNİZ"));

        testsupport::typeText(passwordBox(login), database.managerPassword());
        button(login, "cmdenter")->click();
        QCOMPARE(sales.shown.size(), 1);
    }

    // Checks the keypad's fixed layout, where the number in a button's name is its position and
    // not its digit: vkCommand1_0 shows 9 and vkCommand1_9 shows 0.
    void keypadHasElevenKeys()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        frmlogin login;
        // Twelve positions but eleven keys: position 8 has no button, so the lookup gives null,
        // which the loop turns into an empty caption.
        const QStringList captions{"9", "8", "4", "7", "3", "2", "1", "5", "", "0", "SİL", "6"};
        QCOMPARE(login.findChild<QWidget *>("vkCommand1")->findChildren<QAbstractButton *>().size(), 11);
        for (int index = 0; index < captions.size(); ++index) {
            auto *found = button(login, QStringLiteral("vkCommand1_%1").arg(index));
            QCOMPARE(found ? found->text() : QString(), captions[index]);
        }
        QCOMPARE(passwordBox(login)->echoMode(), QLineEdit::Password);
        QCOMPARE(button(login, "cmdenter")->text(), QString("GİRİŞ"));
        QCOMPARE(button(login, "cmdclose")->text(), QString("KAPAT"));
    }

    // Builds the login twice, in two setups, because the version text is settled at construction:
    // it is compared before show() is called.
    void versionLabelAndLogo()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        // The dots of the application version come out as dashes on both screens, 7.1.6 as 7-1-6.
        QCoreApplication::setApplicationVersion("7.1.6");
        {
            frmlogin login;
            QCOMPARE(login.findChild<QLabel *>("ver")->text(), QString("Versiyon: 7-1-6"));
            login.show();
            QVERIFY(login.findChild<QLabel *>("logo1")->pixmap().isNull());
            // The about screen spells the version as the sign-in does.
            frmAbout about;
            about.show();
            QCOMPARE(about.surum->text(), QString("Versiyon: 7-1-6"));
        }
        // With this value the label gains the SQL prefix. It is written after the first login is
        // gone and before the second is built.
        ayarmodul::WriteSetting("ayar", "veritabani", "2", database.folder().settingsFile());
        // A tiny picture is enough, since the test only asks whether the label holds a pixmap at
        // all.
        QImage logo(8, 8, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(database.folder().filePath("logo.jpg"), "JPG"));
        frmlogin login;
        QCOMPARE(login.findChild<QLabel *>("ver")->text(), QString("SQL Versiyon: 7-1-6"));
        login.show();
        QVERIFY(!login.findChild<QLabel *>("logo1")->pixmap().isNull());
    }

    // Pairs each button with the settings key that holds its program's path, so both buttons go
    // through the same checks.
    void outsidePrograms_data()
    {
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("key");
        QTest::newRow("remote support") << "destekprograminiac" << "destekprogrami";
        QTest::newRow("updater") << "yazilimguncelle" << "guncellemeprogrami";
    }

    // Clicks the button with three unusable paths and then a working one. Failures must give one
    // critical message each and never ask for the program's end.
    void outsidePrograms()
    {
        QFETCH(QString, buttonName);
        QFETCH(QString, key);
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        const QString settings = database.folder().settingsFile();
        frmlogin login;
        QSignalSpy ends(&login, &frmlogin::programEndRequested);
        login.show();
        testsupport::MessageCatcher catcher;

        // Not configured, relative, missing: told, and the screen stays.
        for (const QString &path : {QString(), QString("guncelle.sh"), database.folder().filePath("yok.sh")}) {
            // The path changes while the screen is already open, so the click has to use the
            // current setting and not one remembered from construction.
            ayarmodul::WriteSetting("ayar", key, path, settings);
            const int before = catcher.messages.size();
            button(login, buttonName)->click();
            QCOMPARE(catcher.messages.size(), before + 1);
            QCOMPARE(catcher.messages.last().icon, QMessageBox::Critical);
            QVERIFY(catcher.lastText().contains("açılamadı"));
            QVERIFY(login.isVisible());
        }
        QCOMPARE(ends.size(), 0);

        const QString program = writeProgram(database, "program.sh");
        ayarmodul::WriteSetting("ayar", key, program, settings);
        const int before = catcher.messages.size();
        button(login, buttonName)->click();
        // Starting is asynchronous; the marker file proves that the script really ran, which the
        // absence of a message alone would not.
        QTRY_VERIFY(QFile::exists(program + ".started"));
        QCOMPARE(catcher.messages.size(), before);
        // Only the updater asks the program to end after starting; remote support leaves it
        // running.
        QCOMPARE(ends.size(), buttonName == "yazilimguncelle" ? 1 : 0);
    }

    // Clicks close twice, first refusing and then going through with it, and counts the end
    // requests after each.
    void closeAsksFirst()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        frmlogin login;
        QSignalSpy ends(&login, &frmlogin::programEndRequested);
        login.show();
        testsupport::MessageCatcher catcher;
        // Only one answer is queued. The second click finds the queue used up and gets the
        // catcher's own default, which lets the closing go on.
        catcher.queueAnswers({QMessageBox::No});
        button(login, "cmdclose")->click();
        QCOMPARE(catcher.messages.size(), 1);
        QCOMPARE(catcher.messages[0].text, QString("PROGRAMI KAPATMAK İSTEDİĞİNİZE EMİNMİSİNİZ  ?  "));
        QCOMPARE(catcher.messages[0].title, QString("Program kapatılsınmı"));
        QCOMPARE(catcher.messages[0].icon, QMessageBox::Warning);
        QVERIFY(login.isVisible());
        QCOMPARE(ends.size(), 0);

        button(login, "cmdclose")->click();
        // One question from the first click, then a question and the backup reminder from the
        // second, makes three; the reminder is therefore at index 2.
        QCOMPARE(catcher.messages.size(), 3);
        QCOMPARE(catcher.messages[2].text, QString("PROGRAMI YEDEKLEMEYİ UNUTMAYIN "));
        QCOMPARE(catcher.messages[2].icon, QMessageBox::Information);
        QCOMPARE(ends.size(), 1);
    }
};

// The screens are widgets, so the tests need this macro's full application object.
QTEST_MAIN(tst_frmlogin)
#include "tst_frmlogin.moc"
