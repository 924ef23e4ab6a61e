/*
 * Drives the new-customer form and the customer picker the way a user does, by clicks and typed
 * keys, against a database opened in a temporary program folder. init() gives each test a fresh
 * folder, an open database, loaded settings and a message catcher, and cleanup() takes them down
 * in reverse, the folder last. The picker is one shared instance that open() prepares again, while
 * each form is created by the test that uses it. Results are read from the widgets, from the
 * caught messages and by SQL.
 */
#include "accounts/customers.h"
#include "accounts/ui/musteriek.h"
#include "accounts/ui/musterilistesi.h"
#include "core/db/connection.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "core/settingsstore.h"
#include "core/ui/screens.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"
#include "support/refusalsaid.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// A failing QVERIFY leaves only this helper, not the test that called it; the test then goes on
// with a customer too few and fails at its row counts as well.
void addCustomer(const QString &name, const QString &phone)
{
    accounts::CustomerEntry entry;
    entry.firstName = name;
    entry.phone = phone;
    QSqlDatabase database = connection::Db();
    QVERIFY(accounts::addCustomer(database, entry).ok());
}

// The keys looked up here share one object name, so the caption tells them apart. A caption that
// is not found ends the whole run through qFatal, so callers can click the result without a null
// check.
CandyButton *key(QWidget *screen, const QString &caption)
{
    for (CandyButton *each : screen->findChildren<CandyButton *>(QStringLiteral("vkCommand1"))) {
        if (each->text() == caption)
            return each;
    }
    qFatal("no key %s", qPrintable(caption));
}

}  // namespace

class tst_accountscreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::TempProgramFolder> m_folder;
    std::unique_ptr<testsupport::MessageCatcher> m_messages;

private slots:
    void init()
    {
        // The folder has to stand before OpenDatabase() runs, because the database is opened for
        // the current program folder.
        m_folder = std::make_unique<testsupport::TempProgramFolder>();
        QVERIFY2(m_folder->isValid(), qPrintable(m_folder->error()));
        connection::OpenDatabase();
        QVERIFY(connection::IsOpen());
        // The store is one instance for the whole process, so it is loaded again for each test
        // once the new folder is in place.
        settings::Store::instance().load();
        m_messages = std::make_unique<testsupport::MessageCatcher>();
    }

    void cleanup()
    {
        // The picker outlives the test that opened it, so it is hidden before the database behind
        // its rows is closed.
        screens::get<musterilistesi>().hide();
        m_messages.reset();
        // The connection is closed before the folder object goes, so that nothing still holds the
        // database when its folder is dropped.
        connection::CloseDatabase();
        m_folder.reset();
    }

    // A click into a box brings the keyboard for it; its Enter puts the
    // text there and moves the cursor on.
    void keyboardCodes_data()
    {
        // "box" and "focusAfter" are object names, and "code" is what the keyboard must show as
        // its target. Only the first name and the surname pass the cursor to another box; the
        // other five rows expect it to stay.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("focusAfter");
        QTest::newRow("first name") << "txtLName" << "13" << "txtFName";
        QTest::newRow("surname") << "txtFName" << "14" << "txtCourse";
        QTest::newRow("telephone") << "txtCourse" << "15" << "txtCourse";
        QTest::newRow("address") << "adres" << "16" << "adres";
        QTest::newRow("card") << "musterikart" << "17" << "musterikart";
        QTest::newRow("limit") << "Text2" << "18" << "Text2";
        QTest::newRow("opening debt") << "ilkborcu" << "19" << "ilkborcu";
    }

    void keyboardCodes()
    {
        QFETCH(QString, box);
        QFETCH(QString, code);
        QFETCH(QString, focusAfter);
        auto *screen = new musteriek;
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        // The keyboard runs modally: it is typed on from a timer.
        QString shownFor;
        QTimer typist;
        // mouseClick() below does not return while the keyboard is open, so this repeating timer
        // does the typing. Ticks that come before the keyboard is visible do nothing. The code is
        // read before Enter is clicked, since Enter closes the keyboard.
        connect(&typist, &QTimer::timeout, [&shownFor] {
            auto *keyboard = qobject_cast<klavyeyeni *>(QApplication::activeModalWidget());
            if (!keyboard || !keyboard->isVisible())
                return;
            shownFor = keyboard->nereye->text();
            keyboard->yazilan->setText("12,5");
            keyboard->vkCommand1(klavye::KeyEnter)->click();
        });
        typist.start(10);
        QTest::mouseClick(screen->findChild<QLineEdit *>(box), Qt::LeftButton);
        QTRY_COMPARE(shownFor, code);
        // The box is compared only after the modal keyboard is gone, and the focus is waited for,
        // since it may move later than the text.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(screen->findChild<QLineEdit *>(box)->text(), QString("12,5"));
        QTRY_COMPARE(screen->focusWidget(), screen->findChild<QLineEdit *>(focusAfter));
        screen->close();
    }

    void addingKeepsLimitCardAndPriceList()
    {
        auto *screen = new musteriek;
        // Becomes null when the screen is destroyed, which is how the last check sees that the
        // "geri" key deletes it.
        QPointer<musteriek> alive(screen);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        QCOMPARE(screen->ilkborcu->text(), QString("0"));
        QCOMPARE(screen->Text2->text(), QString("500"));
        // Keys the boxes do not read are kept as typed, to be mended.
        screen->ilkborcu->clear();
        QTest::keyClicks(screen->ilkborcu, "12a,5-");
        QCOMPARE(screen->ilkborcu->text(), QString("12a,5-"));
        screen->ilkborcu->setText("12,5");
        screen->Text2->clear();
        QTest::keyClicks(screen->Text2, "-7x50");
        QCOMPARE(screen->Text2->text(), QString("-7x50"));
        screen->Text2->setText("-750");

        // The debt and the limit are already valid here, so the message can only be about the
        // empty name.
        screen->addCustomer();
        QCOMPARE(m_messages->lastText(), QString("Müşteri adı giriniz!"));
        testsupport::typeText(screen->txtLName, "Çağrı");
        screen->txtCourse->setText("0532");
        screen->musterikart->setText("KDV 9");
        screen->fiyatgrubu->setChecked(true);
        // An opening debt the amount cannot hold is refused as typed.
        screen->ilkborcu->clear();
        // Fifteen digits: the refusal must leave the text in the box and no row in musteriler, so
        // the user can correct it and save again.
        testsupport::typeText(screen->ilkborcu, "123456789012345");
        screen->addCustomer();
        QCOMPARE_SAID(m_messages->lastText(), QString("Eski borç rakam olmalıdır ÖRNEK : 45,60"));
        QCOMPARE(screen->ilkborcu->text(), QString("123456789012345"));
        QCOMPARE(testsupport::rows("SELECT COUNT(*) FROM musteriler").value(0).value(0).toInt(), 0);
        screen->ilkborcu->setText("12,5");
        screen->addCustomer();
        QCOMPARE(m_messages->messages.last().title, QString(" "));
        QCOMPARE(m_messages->lastText(), QString("Yeni müşteri başarıyla eklendi"));
        // After a save the personal boxes are emptied and the opening debt returns to "0", while
        // the limit, the card and the price list tick stay for the next customer.
        for (QLineEdit *emptied : {screen->txtLName, screen->txtFName, screen->txtCourse, screen->adres})
            QVERIFY(emptied->text().isEmpty());
        QCOMPARE(screen->ilkborcu->text(), QString("0"));
        QCOMPARE(screen->Text2->text(), QString("-750"));
        QCOMPARE(screen->musterikart->text(), QString("KDV 9"));
        QVERIFY(screen->fiyatgrubu->isChecked());

        QSqlQuery stored(connection::Db());
        // "limit" is quoted because it is an SQL keyword. The typed "12,5" must arrive as 12.5,
        // and the ticked price list box as the text "2".
        QVERIFY(stored.exec("SELECT ad, ilkborcu, \"limit\", fiyatgrubu FROM musteriler") && stored.next());
        QCOMPARE(stored.value(0).toString(), QString("Çağrı"));
        QCOMPARE(stored.value(1).toDouble(), 12.5);
        QCOMPARE(stored.value(2).toDouble(), -750.0);
        QCOMPARE(stored.value(3).toString(), QString("2"));

        screen->findChild<CandyButton *>("geri")->click();
        QTRY_VERIFY(!alive);
    }

    void pickerKeysAndChoices()
    {
        addCustomer("IŞIL", "0532");
        addCustomer("İLKER", "0533");
        musterilistesi &picker = musterilistesi::open(accounts::picker::mode::Sale, false);
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.DGCustomer->model()->rowCount(), 2);

        key(&picker, "I")->click();
        QCOMPARE(picker.txtSearch->text(), QString("I"));
        // This customer has no surname; the two spaces after the first name belong to the expected
        // caption.
        QCOMPARE(picker.musteriad->text(), QString("IŞIL  "));
        // The space key adds one character and the arrow key takes it off again, so the search is
        // back at "I". "SİL" then empties it whole.
        key(&picker, "BOŞLUK")->click();
        key(&picker, "<-----")->click();
        QCOMPARE(picker.txtSearch->text(), QString("I"));
        QCOMPARE(picker.DGCustomer->model()->rowCount(), 1);
        key(&picker, "SİL")->click();
        QCOMPARE(picker.txtSearch->text(), QString());
        QCOMPARE(picker.DGCustomer->model()->rowCount(), 2);
        testsupport::typeText(picker.Text1, "x");
        QCOMPARE(picker.DGCustomer->model()->rowCount(), 0);

        // The two buy-back boxes exclude each other: ticking the second must untick the first.
        picker.urunalimi->click();
        picker.nakiturunalimi->click();
        QVERIFY(!picker.urunalimi->isChecked());
        QCOMPARE(picker.islem->text(), QString("NAKİT ÜRÜN ALIMI"));
        QCOMPARE(picker.picker().choices().buyBack, accounts::BuyBack::ForCash);
        picker.satisturu->setCurrentIndex(1);
        QVERIFY(picker.picker().choices().paysNow);

        // Every opening starts without a choice, on "HESABA EKLE".
        picker.close();
        musterilistesi::open(accounts::picker::mode::Sale, false);
        QVERIFY(!picker.nakiturunalimi->isChecked());
        QCOMPARE(picker.picker().choices().buyBack, accounts::BuyBack::None);
        QCOMPARE(picker.satisturu->currentIndex(), 0);
        QVERIFY(!picker.picker().choices().paysNow);
        QVERIFY(picker.Text1->text().isEmpty());
        QCOMPARE(picker.DGCustomer->model()->rowCount(), 2);
    }

    // The order screen's mode hands the telephone over and only hides the
    // picker, which keeps its search.
    void orderScreenMode()
    {
        addCustomer("IŞIL", "0532");
        addCustomer("İLKER", "0533");
        QStringList handed;
        // The handler writes into the local list, so it is replaced by an empty one at the end of
        // the test, before that list goes out of scope.
        accounts::picker::registerTarget(accounts::picker::mode::OrderCaller,
                                         [&handed](const accounts::Customer &chosen) { handed << chosen.phone; });
        musterilistesi &picker = musterilistesi::open(accounts::picker::mode::OrderCaller, true);
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // Both names contain an L, so the lower-case letter keeps both rows, and row 1 is the
        // customer with 0533.
        testsupport::typeText(picker.txtSearch, "l");
        QCOMPARE(picker.DGCustomer->model()->rowCount(), 2);
        picker.DGCustomer->setCurrentIndex(picker.DGCustomer->model()->index(1, 0));
        picker.sec->click();
        QCOMPARE(handed, QStringList{"0533"});
        QVERIFY(picker.isHidden());
        musterilistesi::open(accounts::picker::mode::OrderCaller, true);
        QCOMPARE(picker.txtSearch->text(), QString("l"));
        accounts::picker::registerTarget(accounts::picker::mode::OrderCaller, {});
    }
};

// The tests show widgets, so a full QApplication is needed. The moc include after it is required
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_accountscreens)
#include "tst_accountscreens.moc"
