/*
 * Drives the user screens through their own widgets: the tests find buttons by caption and boxes
 * by object name, click and type, then check the messages, the list and the stored rows. Tests
 * that open a screen first build a UsersDatabase on SQLite; it starts with one manager, so the
 * manager is row 0 of the list and a user added by the test is row 1. The database is declared
 * before the test's own screens and so outlives them. MessageCatcher collects the message boxes
 * and can answer their questions.
 */
#include "core/currentuser.h"
#include "core/passwordhash.h"
#include "core/ui/frmaccount.h"
#include "core/ui/frmaddaccount.h"
#include "core/ui/frmeditaccount.h"
#include "core/ui/frmlogin.h"
#include "core/ui/kullaniciislemleri.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/users.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "usersdatabase.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QtTest>

namespace {

// Counts the requests to hide, so a test can tell that a change of user hides the sales screen
// exactly once; a sign-in is ignored.
class FakeSalesScreen : public signin::SalesScreenPort {
public:
    void showSignedIn(const signin::User &) override {}
    void hideForUserChange() override { ++hidden; }
    int hidden = 0;
};

// The caption must match letter for letter, Turkish letters included; null when no button has it.
// The search goes through nested widgets too, and the first match wins.
QAbstractButton *byText(QWidget *screen, const QString &text)
{
    for (QAbstractButton *button : screen->findChildren<QAbstractButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QLineEdit *box(QWidget *screen, const QString &name)
{
    return screen->findChild<QLineEdit *>(name);
}

QComboBox *combo(QWidget *screen, const QString &name)
{
    return screen->findChild<QComboBox *>(name);
}

QTableView *grid(FrmAccount &list)
{
    return list.findChild<QTableView *>("grid");
}

void selectRow(FrmAccount &list, int row)
{
    grid(list)->setCurrentIndex(grid(list)->model()->index(row, 1));
}

QString cell(FrmAccount &list, int row, int column)
{
    return grid(list)->model()->index(row, column).data().toString();
}

// Only the login name and password vary, and the password goes into both boxes. addFromTheList
// relies on the fixed choices: index 4 of txtmiddle appears in the list as "05", and the ticked
// yetki3 becomes Yetki(3) after sign-in.
void fillNewUser(QWidget *screen, const QString &name, const QString &password)
{
    testsupport::typeText(box(screen, "txtname"), name);
    testsupport::typeText(box(screen, "txtsurname"), "VELİ");
    testsupport::typeText(box(screen, "txtusername"), "KAYA");
    testsupport::typeText(box(screen, "txtpassword"), password);
    testsupport::typeText(box(screen, "txtconfirm"), password);
    combo(screen, "cboposition")->setCurrentIndex(1);
    combo(screen, "txtmiddle")->setCurrentIndex(4);
    screen->findChild<QCheckBox *>("yetki3")->setChecked(true);
}

}  // namespace

class tst_userscreens : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so the user that
    // addFromTheList signs in does not carry over into the next test.
    void init()
    {
        testsupport::signInUser({9});
    }

    // The screens reached through screens::get are shared, so the test can check what the menu
    // opened and must put each one away again.
    void userOperationsMenu()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        FakeSalesScreen sales;
        screens::get<frmlogin>().setSalesScreen(&sales);
        kullaniciislemleri operations;
        const QStringList captions{"KULLANICI DEĞİŞTİR", "KULLANICI EKLE", "GERİ"};
        for (const QString &caption : captions)
            QVERIFY2(byText(&operations, caption), qPrintable(caption));

        operations.show();
        byText(&operations, "KULLANICI DEĞİŞTİR")->click();
        QCOMPARE(sales.hidden, 1);
        QVERIFY(screens::get<frmlogin>().isVisible());
        QVERIFY(!operations.isVisible());
        screens::get<frmlogin>().hide();

        operations.show();
        byText(&operations, "KULLANICI EKLE")->click();
        QVERIFY(screens::get<FrmAccount>().isVisible());
        QVERIFY(!operations.isVisible());
        screens::get<FrmAccount>().close();
        // The shared login screen still points at `sales`, a local of this test, so the pointer is
        // taken back before it goes out of scope.
        screens::get<frmlogin>().setSalesScreen(nullptr);
    }

    // On a 1024 × 768 display the list keeps every column in sight.
    void listFitsTheScreen()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        // The size is a shared setting: it is set before the list is built and cleared once the
        // list is shown, so later screens do not inherit it.
        screenfit::setAvailableSize({1024, 768});
        FrmAccount list;
        list.show();
        screenfit::setAvailableSize({});
        QVERIFY(list.width() <= 1024 && list.height() <= 768);
        // Without a lower bound, a list shrunk to nothing would pass too.
        QVERIFY(list.width() >= 600);
        QVERIFY(grid(list)->horizontalHeader()->length() <= grid(list)->viewport()->width());
    }

    void addFromTheList()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        FrmAccount list;
        list.show();
        QCOMPARE(grid(list)->model()->rowCount(), 1);
        QVERIFY(grid(list)->isColumnHidden(users::AccountList::KeyColumn));
        testsupport::MessageCatcher catcher;

        byText(&list, "Ekle")->click();
        QPointer<FrmAddAccount> add = list.findChild<FrmAddAccount *>();
        QVERIFY(add && add->isVisible());
        QCOMPARE(add->windowTitle(), QString("Kullanıcı ekle"));
        QCOMPARE(box(add, "txtpassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(add->findChild<QCheckBox *>("yetki9")->text(), QString("KLLANICI İŞLEMLERİ"));
        fillNewUser(add, "veli", "7777");
        byText(add, "Kaydet")->click();
        QCOMPARE(catcher.lastText(), QString("Kullanıcı kaydedildi"));
        QCOMPARE(catcher.messages.last().icon, QMessageBox::Information);
        // The QPointer turns null once the screen is deleted, which may need the event loop, so
        // this waits. The old screen must be gone before the next findChild, which could otherwise
        // return it.
        QTRY_VERIFY(!add);
        QCOMPARE(grid(list)->model()->rowCount(), 2);
        QCOMPARE(cell(list, 1, 1), QString("veli"));
        QCOMPARE(cell(list, 1, 4), QString("05"));

        signin::Gate gate;
        // Signing in takes the password alone and makes this user the current one, with right 3 as
        // ticked and right 9 missing.
        const signin::Attempt attempt = gate.signIn(database.db(), "7777");
        QCOMPARE(attempt.user.role, signin::Role::Staff);
        QCOMPARE(signin::currentUser().Yetki(3), true);
        QCOMPARE(signin::currentUser().Yetki(9), false);

        // A taken login name empties the boxes; the screen stays.
        testsupport::signInUser({9});
        byText(&list, "Ekle")->click();
        add = list.findChild<FrmAddAccount *>();
        // VELİ is veli in Turkish capitals, so a name that differs only in case counts as taken.
        // The password is a new one, which leaves the login name as the clash.
        fillNewUser(add, "VELİ", "8888");
        byText(add, "Kaydet")->click();
        QCOMPARE(catcher.lastText(), QString("Kullanıcı adı zaten alınmış!"));
        for (const char *name : {"txtname", "txtsurname", "txtusername", "txtpassword", "txtconfirm"})
            QVERIFY2(box(add, name)->text().isEmpty(), name);
        QCOMPARE(combo(add, "txtmiddle")->currentIndex(), -1);
        QVERIFY(add->isVisible());
        byText(add, "Kapat")->click();
        QTRY_VERIFY(!add);
        QCOMPARE(database.userCount(), 2);
    }

    // The login, first and last name take no more characters than a sale
    // keeps of its cashier, on the add screen and the edit screen alike.
    void namesHoldWhatASaleKeeps_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("add") << false;
        QTest::newRow("edit") << true;
    }

    void namesHoldWhatASaleKeeps()
    {
        QFETCH(bool, editing);
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        database.addUser("veli", "VELİ", "Garson", passwordhash::hash("7777"));
        FrmAccount list;
        list.show();
        selectRow(list, 1);
        byText(&list, editing ? "Düzenle" : "Ekle")->click();
        QWidget *form = editing ? static_cast<QWidget *>(list.findChild<frmEditAccount *>())
                                : list.findChild<FrmAddAccount *>();
        QVERIFY(form);
        // Six letters ten times make 60 characters. Each takes two bytes in UTF-8, so a limit
        // counted in bytes could cut the text too early and fail the comparison.
        const QString typed = QString("ĞÜŞİÖÇ").repeated(10);
        for (const char *name : {"txtname", "txtsurname", "txtusername"}) {
            box(form, name)->clear();
            testsupport::typeText(box(form, name), typed);
            QCOMPARE(box(form, name)->text(), typed.left(users::kNameLength));
        }
    }

    // An empty login name is refused with the screen left open; a valid change is saved, and the
    // untouched password box leaves the stored hash as it was.
    void editFromTheList()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        const QString stored = passwordhash::hash("7777");
        const int no = database.addUser("veli", "VELİ", "Garson", stored);
        FrmAccount list;
        list.show();
        testsupport::MessageCatcher catcher;
        selectRow(list, 1);

        byText(&list, "Düzenle")->click();
        QPointer<frmEditAccount> edit = list.findChild<frmEditAccount *>();
        QVERIFY(edit && edit->isVisible());
        QCOMPARE(box(edit, "txtname")->text(), QString("veli"));
        QCOMPARE(box(edit, "txtsurname")->text(), QString("VELİ"));
        QVERIFY(box(edit, "txtpassword")->text().isEmpty());
        QCOMPARE(combo(edit, "cboposition")->currentText(), QString("Garson"));
        QCOMPARE(combo(edit, "txtmiddle")->currentText(), QString("02"));

        box(edit, "txtname")->clear();
        byText(edit, "Güncelle")->click();
        QCOMPARE(catcher.lastText(), QString("Kullanıcı adı kısmını boş bırakmayın"));
        QCOMPARE(catcher.messages.last().title, QString("Dikkat"));
        QVERIFY(edit->isVisible());

        testsupport::typeText(box(edit, "txtname"), "veli2");
        combo(edit, "cboposition")->setCurrentIndex(0);
        byText(edit, "Güncelle")->click();
        QCOMPARE(catcher.lastText(), QString("Güncellendi"));
        QTRY_VERIFY(!edit);
        QCOMPARE(cell(list, 1, 1), QString("veli2"));
        QCOMPARE(cell(list, 1, 5), QString("Yönetici"));
        QCOMPARE(database.storedPassword(no), stored);
    }

    // Three outcomes in turn: a manager's account is refused, an answer of No keeps the row, and a
    // confirmed delete removes it from table and list.
    void deleteFromTheList()
    {
        UsersDatabase database("sqlite");
        REQUIRE_USERS_DATABASE(database);
        database.addUser("veli", "VELİ", "Personel", passwordhash::hash("7777"));
        FrmAccount list;
        list.show();
        testsupport::MessageCatcher catcher;

        selectRow(list, 0);
        byText(&list, "Sil")->click();
        QVERIFY(catcher.lastText().startsWith("Yetkisi Yönetici olan hesabı"));
        QCOMPARE(catcher.messages.last().icon, QMessageBox::Critical);
        QCOMPARE(database.userCount(), 2);

        selectRow(list, 1);
        // Just one answer is queued, and it serves the first question; the next click on Sil runs
        // with the queue empty and the delete goes through.
        catcher.queueAnswers({QMessageBox::No});
        byText(&list, "Sil")->click();
        QCOMPARE(catcher.lastText(), QString("Bu kaydı silmek istediğinizden emin misiniz?"));
        QCOMPARE(database.userCount(), 2);

        byText(&list, "Sil")->click();
        QCOMPARE(catcher.lastText(), QString("Kayıt başarıyla silindi."));
        QCOMPARE(catcher.messages.last().title, QString("Silindi"));
        QCOMPARE(database.userCount(), 1);
        QCOMPARE(grid(list)->model()->rowCount(), 1);
    }
};

// Widgets need the QApplication that this macro creates; the guiless variant would not do.
QTEST_MAIN(tst_userscreens)
#include "tst_userscreens.moc"
