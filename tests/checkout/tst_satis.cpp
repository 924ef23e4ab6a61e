/*
 * Runs the whole sales screen against test devices that record their calls, and checks what a
 * sign-in, a reset, a setting or a window event leaves on it. A test first writes its users, rows
 * and settings, then reaches the screen through signIn(), screen(), button() or child() and
 * compares the widgets with the sale and the recorded calls. That order matters, because the
 * courier buttons, the receipt number and the feed, among others, are filled as the screen loads.
 * setUpSales() and tearDownSales() frame each test.
 */
#include "checkout/payment.h"
#include "checkout/salepole.h"
#include "checkoutfixture.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/db/database.h"
#include "core/settingsstore.h"
#include "core/ui/anamenu.h"
#include "core/ui/ayarlar.h"
#include "core/ui/frmlogin.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "products/quickkeys.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"
#include "support/testsupport.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QSqlQuery>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>

using checkoutfixture::addUser;
using checkoutfixture::saleLine;

// QObject stands first among the bases because moc requires it; the fixture is a private base
// whose helpers are called here as plain members.
class tst_satis : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    static settings::Store &store() { return settings::Store::instance(); }

    // Buttons whose enabled state follows the role's right to post a sale. The list is walked
    // after the sign-in and again after a reset, which must not enable them for a no-sale role.
    QStringList saveButtons() const
    {
        return {"kaydet", "kaydet2", "paraustu", "nakit", "kaydetveyazarkasa", "kaydetveyazarkasa2"};
    }

private slots:
    // Runs before each data row as well as each plain test; when it fails, Qt Test leaves out that
    // test's body.
    void init() { QVERIFY2(setUpSales(), qPrintable(setUpError())); }

    void cleanup() { tearDownSales(); }

    // The earlier role in each row leaves at least one button in the opposite state, so a button
    // that the second sign-in forgets to set shows up. In the first row the saves go from disabled
    // to enabled and the menu from hidden to shown.
    void everySignInSetsEveryRoleButton_data()
    {
        QTest::addColumn<QString>("previousRole");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("savesEnabled");
        QTest::newRow("manager after no-sale staff") << "Personel-SatisYok" << "Yönetici" << true << true;
        QTest::newRow("waiter after manager") << "Yönetici" << "Garson" << false << true;
        QTest::newRow("courier after no-sale staff") << "Personel-SatisYok" << "Paketci" << false << true;
        QTest::newRow("staff after manager") << "Yönetici" << "Personel" << false << true;
        QTest::newRow("no-sale staff after manager") << "Yönetici" << "Personel-SatisYok" << false << false;
        QTest::newRow("manager after waiter") << "Garson" << "Yönetici" << true << true;
    }

    void everySignInSetsEveryRoleButton()
    {
        QFETCH(QString, previousRole);
        QFETCH(QString, role);
        QFETCH(bool, manager);
        QFETCH(bool, savesEnabled);
        signIn("ÖNCEKİ", previousRole);
        signIn("ŞÜKRÜ", role);

        QVERIFY(screen().isVisible());
        QCOMPARE(child<QLineEdit>("kullanici")->text(), QString("ŞÜKRÜ"));
        // isHidden() reads the button's own flag and so does not depend on whether the window
        // around it is shown.
        QCOMPARE(!button("menu")->isHidden(), manager);
        QCOMPARE(!button("vkCommand8")->isHidden(), manager);
        QCOMPARE(!button("kullanicidegis")->isHidden(), !manager);
        QVERIFY(!button("satisiptal")->isHidden());
        for (const QString &name : saveButtons())
            QVERIFY2(button(name)->isEnabled() == savesEnabled, qPrintable(name));
        QCOMPARE(signin::currentUser().IsManager(), manager);
        QCOMPARE(signin::currentUser().NoSaleRole(), !savesEnabled);
        QCOMPARE(checkout::SaleSession::canPost(), savesEnabled);

        // The reset after a sale keeps the role's posting right.
        sale().ResetSaleScreen();
        for (const QString &name : saveButtons())
            QVERIFY2(button(name)->isEnabled() == savesEnabled, qPrintable(name));
    }

    // The opens column is the answer the test devices give, and tried says whether an open call is
    // expected at all. The first two rows leave opens at true, so an unwanted attempt would
    // succeed and be seen in the recorded calls.
    void scaleAtSignIn_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("tried");
        QTest::newRow("no port set means no scale") << "" << 0 << true << false;
        QTest::newRow("port KAPALI") << "KAPALI" << 0 << true << false;
        QTest::newRow("port fails to open") << "3" << 1 << false << true;
        QTest::newRow("port opens") << "3" << 0 << true << true;
    }

    void scaleAtSignIn()
    {
        QFETCH(QString, port);
        QFETCH(int, model);
        QFETCH(bool, opens);
        QFETCH(bool, tried);
        QVERIFY(store().setText(settings::key::ScalePort, port));
        QVERIFY(store().setPosition(settings::key::ScaleModel, model));
        QVERIFY(store().setText(settings::key::ScaleBaudRate, "9600"));
        // Set before signIn(), since the sign-in is what opens the port.
        devices().opens = opens;
        signIn("ALİ", "Personel");
        QCOMPARE(devices().openCalls.isEmpty(), !tried);
        // Three states are told apart: "yok" when no port was tried, "bekliyor" when it opened and
        // "sessiz" when it did not.
        QCOMPARE(child<QFrame>("comdurumu")->property("durum").toString(),
                 QString(!tried ? "yok" : opens ? "bekliyor" : "sessiz"));
        if (tried) {
            QCOMPARE(devices().openCalls.first().portNumber, QString("3"));
            // Only 9600 was stored; the opening code adds the parity, data bits and stop bit.
            QCOMPARE(devices().openCalls.first().settingsText, QString("9600,N,8,1"));
            QCOMPARE(devices().openCalls.first().model, model);
        }
    }

    // The sales screen is built before the sign-in greets on the pole
    // display; the business name and the thanks follow each sign-in.
    void signInPutsTheThanksOnThePole()
    {
        QVERIFY(store().setText(settings::key::PoleDisplayPort, "1"));
        QVERIFY(store().setText(settings::key::BusinessName, "DALVEX BAKKAL"));
        QVERIFY(store().setText(settings::key::Owner, "ALİ VELİ"));
        // Builds the screen first, so that the greeting below is the last thing on the pole before
        // the sign-in replaces its second line.
        screen();
        checkout::pole::showGreeting();
        QCOMPARE(devices().pole, (QStringList{"DALVEX BAKKAL", "ALİ VELİ", "100"}));
        signIn("ALİ", "Personel");
        QCOMPARE(devices().pole, (QStringList{"DALVEX BAKKAL", "TESEKKUR EDERIZ", "100"}));
    }

    // A staff code typed before MOD switches the till to that user once they
    // give their own password; their role applies at once.
    void staffCodeSwitchesUserWithTheirPassword()
    {
        QVERIFY(addUser("VELİ", "Yönetici"));
        QSqlQuery query(connection::Db());
        // The staff code lives in the gorevi column. It is stored as "05" and typed below as "5",
        // and the two must still match.
        QVERIFY(db::exec(query, "UPDATE yetki SET gorevi = ? WHERE ad = ?", {"05", "VELİ"}));
        signIn("ALİ", "Personel");
        QVERIFY(button("menu")->isHidden());

        const auto switchWith = [this](const QString &code, const QString &password) {
            // The click below blocks inside the password dialog, so the answer is queued
            // beforehand and runs in the dialog's own event loop. The password is captured by
            // value because the timer can fire after this call has returned; with no dialog open
            // it finds nothing to answer.
            QTimer::singleShot(0, [password] {
                if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                    dialog->setTextValue(password);
                    dialog->accept();
                }
            });
            child<QLineEdit>("adet")->setText(code);
            button("karisikmod")->click();
        };
        testsupport::MessageCatcher messages;
        // The signed-in user's password does not do: the owner of the code must give their own,
        // and a refusal leaves both the session and the name box as they were.
        switchWith("5", "ALİ1");
        QCOMPARE(messages.lastText(), QString("Şifre yanlış. Kullanıcı değiştirilmedi."));
        QCOMPARE(signin::currentUser().CurrentUserName(), QString("ALİ"));
        QCOMPARE(child<QLineEdit>("kullanici")->text(), QString("ALİ"));

        // The timer queued here may fire in the next dialog instead; both calls carry VELİ1, so
        // the answer there is the same.
        switchWith("07", "VELİ1");  // nobody has this code: nothing is asked
        QCOMPARE(signin::currentUser().CurrentUserName(), QString("ALİ"));

        switchWith("5", "VELİ1");
        QCOMPARE(signin::currentUser().CurrentUserName(), QString("VELİ"));
        QVERIFY(signin::currentUser().IsManager());
        QCOMPARE(child<QLineEdit>("kullanici")->text(), QString("VELİ"));
        QVERIFY(!button("menu")->isHidden());
        // The box must be empty again, or the code 5 would count as the quantity of the next
        // product.
        QVERIFY(child<QLineEdit>("adet")->text().isEmpty());
        QCOMPARE(button("karisikmod")->text(), QString("MOD"));
    }

    // A manager left the main menu and the settings open; a staff member
    // switches in by their code: every screen of the manager is closed and
    // the till shows the staff member's role.
    void staffSwitchLeavesNoScreenOfTheManager()
    {
        QVERIFY(addUser("AYŞE", "Personel"));
        QSqlQuery query(connection::Db());
        QVERIFY(db::exec(query, "UPDATE yetki SET gorevi = ? WHERE ad = ?", {"07", "AYŞE"}));
        screens::get<frmlogin>();  // made first, as the program does
        signIn("VELİ", "Yönetici");
        screens::show<anamenu>();
        screens::show<ayarlar>();
        // Both windows must really be open first, or the check that they were closed would prove
        // nothing.
        QVERIFY(screens::get<anamenu>().isVisible() && screens::get<ayarlar>().isVisible());

        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget())) {
                dialog->setTextValue("AYŞE1");
                dialog->accept();
            }
        });
        child<QLineEdit>("adet")->setText("7");
        button("karisikmod")->click();

        QCOMPARE(signin::currentUser().CurrentUserName(), QString("AYŞE"));
        QVERIFY(!signin::currentUser().IsManager());
        // Compares the full list of shown windows, so another window left open fails the test too,
        // not just the two opened above.
        QCOMPARE(testsupport::shownWindows(), QList<QWidget *>{&screen()});
        QCOMPARE(child<QLineEdit>("kullanici")->text(), QString("AYŞE"));
        QVERIFY(button("menu")->isHidden());
        QVERIFY(button("vkCommand8")->isHidden());
    }

    // KASA AÇ starts the drawer program, whatever the automatic opening.
    void drawerButtonStartsTheDrawerProgram()
    {
        const QString marker = installDrawerProgram();
        QVERIFY(!marker.isEmpty());
        signIn("ALİ", "Personel");
        button("kasaac")->click();
        // The program runs as a separate process, so its marker file is polled for rather than
        // checked once.
        QTRY_VERIFY(QFile::exists(marker));
    }

    // With no drawer program set, the key says so instead of doing nothing.
    void drawerButtonWithoutADrawerSaysWhy()
    {
        signIn("ALİ", "Personel");
        testsupport::MessageCatcher messages;
        button("kasaac")->click();
        QTRY_VERIFY(messages.lastText().startsWith(QStringLiteral("Para çekmecesi açılamadı: ")));
    }

    void closingIsRefusedWhileTheTotalIsNotZero()
    {
        signIn("ALİ", "Personel");
        // saleLine takes the unit price in kuruş: 2 × 250 = 500, shown as 5,00.
        sale().insertLineAtTop(saleLine("869", "SU", 2, 250));
        sale().RecalculateTotals();
        QCOMPARE(button("toplam")->text(), QString("5,00"));
        testsupport::MessageCatcher messages;
        // QWidget::close() returns false when the window refuses its close event.
        QVERIFY(!screen().close());
        QVERIFY(screen().isVisible());
        QCOMPARE(messages.lastText(), QString("SATIŞTA BİTMEMİŞ İŞLEMİNİZ BULUNMAKTADIR.ÖNCE SATIŞI KAYDEDİN"));

        sale().ResetSaleScreen();
        QCOMPARE(button("toplam")->text(), QString("0,00"));
        QVERIFY(screen().close());
    }

    void startUpFillsStaffReceiptNumberAndNames()
    {
        for (const QString &name : QStringList{"ALİ", "VELİ", "AYŞE"})
            QVERIFY(addUser(name, "Paketci"));
        QVERIFY(addUser("GÜL", "Garson"));
        QSqlDatabase database = connection::Db();
        // Two receipts dated today give a count of 2 for the day, and the next number offered is
        // the highest plus one, 43.
        for (int number : {41, 42})
            QVERIFY(db::appendRow(database, "fisno", {{"fisno", number}, {"tarih", db::toDb(QDate::currentDate())}}));
        // The setting names count meal cards from 1 and the buttons count from 0, so yemekkarti2
        // fills button 1.
        ayarmodul::WriteSetting("ayar", "yemekkarti2", "TICKET", ayarmodul::SettingsFile());
        store().writeBusinessName("ÇİÇEK MARKET");
        // Two values the feed cannot use: the host abc is too short, so the feed stays off with
        // its text kept, and a port that is no number falls back to 80.
        store().setText(settings::key::FeedHost, "abc");
        store().setText(settings::key::FeedPort, "yok");

        screen();
        QCOMPARE(screen().CourierCount(), 3);
        QCOMPARE(screen().FirstCourier(), QString("ALİ"));
        // Button indexes start at 0: with three couriers, 2 is the last in use and 3 stays hidden.
        QCOMPARE(button("motorcu", 2)->text(), QString("AYŞE"));
        QVERIFY(!button("motorcu", 2)->isHidden());
        QVERIFY(button("motorcu", 3)->isHidden());
        QCOMPARE(screen().WaiterCount(), 1);
        QCOMPARE(screen().FirstWaiter(), QString("GÜL"));
        QVERIFY(!button("garson", 0)->isHidden());
        QVERIFY(button("garson", 1)->isHidden());
        QCOMPARE(child<QComboBox>("fisnumarasi")->currentText(), QString("43"));
        QCOMPARE(child<QLineEdit>("fisnogunluk")->text(), QString("Bugün 2 İşlem"));
        QCOMPARE(button("yemekkarti", 1)->text(), QString("TICKET"));
        // Only the meal cards the shop set up are there to press.
        QVERIFY(!button("yemekkarti", 1)->isHidden());
        for (int card : {0, 2, 3, 4})
            QVERIFY(button("yemekkarti", card)->isHidden());
        QCOMPARE(child<QLineEdit>("kayanyazitext")->text(), QString("ÇİÇEK MARKET"));
        QCOMPARE(sale().header().order.SaleKind, QString("PERAKENDE"));
        QCOMPARE(devices().zeroCalls, 1);
        QCOMPARE(screen().feed().state(), QString("yok"));
        QCOMPARE(screen().feed().host(), QString("abc"));
        QCOMPARE(screen().feed().port(), QString("80"));
        QVERIFY(screen().feed().pendingLine().isEmpty());

        // A reset brings back only the buttons that have a courier.
        sale().ResetSaleScreen();
        QVERIFY(!button("motorcu", 0)->isHidden());
        QVERIFY(button("motorcu", 3)->isHidden());
    }

    // The after-sale tare runs once after the screen has loaded, at the
    // first sign-in, when the settings ask for it; the devices send it once
    // the scale's port is open.
    void loadTaresTheScaleOnceWhenAsked()
    {
        ayarmodul::WriteSetting(settings::section::Ayar, settings::key::TareAfterSale, "EVET", folder().settingsFile());
        screen();
        QCOMPARE(devices().tareOnceOpenCalls, 0);
        signIn("ALİ", "Personel");
        QCOMPARE(devices().tareOnceOpenCalls, 1);
        signIn("VELİ", "Personel");
        QCOMPARE(devices().tareOnceOpenCalls, 1);
        QCOMPARE(devices().tareCalls, 0);
    }

    void feedConnectsForALongEnoughHost()
    {
        store().setText(settings::key::FeedHost, "127.0.0.1");
        store().setText(settings::key::FeedPort, "1");
        screen();
        // "var" says that a usable host is set, not that anyone answered; the test waits for no
        // connection.
        QCOMPARE(screen().feed().state(), QString("var"));
        // Announced at once; it goes out only if the connection already stands.
        QCOMPARE(screen().feed().pendingLine(), QString("TAZILIM AÇILDI"));
    }

    // The two rows switch both settings together: an empty modul shows the scale panel and 1 hides
    // it, while the port KAPALI takes away the register buttons.
    void layoutByModuleAndRegister_data()
    {
        QTest::addColumn<QString>("modul");
        QTest::addColumn<QString>("registerPort");
        QTest::addColumn<bool>("scalePanel");
        QTest::addColumn<bool>("registerButtons");
        QTest::newRow("scale module with register") << "" << "1" << true << true;
        QTest::newRow("market module, no register") << "1" << "KAPALI" << false << false;
    }

    void layoutByModuleAndRegister()
    {
        QFETCH(QString, modul);
        QFETCH(QString, registerPort);
        QFETCH(bool, scalePanel);
        QFETCH(bool, registerButtons);
        ayarmodul::WriteSetting("ayar", "modul", modul, ayarmodul::SettingsFile());
        store().setText(settings::key::CashRegisterPort, registerPort);
        for (const QString &name : QStringList{"birimfiyat", "net", "sabitdara", "terazitoplam"})
            QCOMPARE(!button(name)->isHidden(), scalePanel);
        // Without the scale panel the total has more room, and its fitted type grows from 40 to 64
        // points.
        QCOMPARE(button("toplam")->property("fittedPoints").toInt(), scalePanel ? 40 : 64);
        QCOMPARE(!button("kaydetveyazarkasa")->isHidden(), registerButtons);
        QCOMPARE(!button("kaydetveyazarkasa2")->isHidden(), registerButtons);
    }

    // Nothing cut or past the edge on a small or a wide display, with a
    // long total, whichever panel the module shows.
    void fitsTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("modul");
        QTest::newRow("1024 × 768, scale panel") << QSize(1024, 768) << "";
        QTest::newRow("1024 × 768, market total") << QSize(1024, 768) << "1";
        QTest::newRow("1366 × 768, scale panel") << QSize(1366, 768) << "";
        QTest::newRow("1366 × 768, market total") << QSize(1366, 768) << "1";
    }

    void fitsTheScreen()
    {
        QFETCH(QSize, size);
        QFETCH(QString, modul);
        // Given before signIn() builds the screen, so the layout is made for this size.
        screenfit::setAvailableSize(size);
        ayarmodul::WriteSetting("ayar", "modul", modul, ayarmodul::SettingsFile());
        signIn("AYŞE KAYA", "Yönetici");
        // 1000 × 12.345,67 makes a total of 12.345.670,00, wide enough to show up a box that cuts
        // its text.
        sale().insertLineAtTop(saleLine("8690001", "EKMEK 350 GR", 1000, 1234567));
        sale().RecalculateTotals();
        checkout::chooseMealCard(sale(), "MULTİNET");
        QTRY_VERIFY(!child<QLabel>("perde")->isVisible());
        const QStringList unfitted = testsupport::unfittedControls(&screen(), size);
        // Put back before the check, because a failing QVERIFY2 returns at once and the chosen
        // size would reach later tests.
        screenfit::setAvailableSize({});
        QVERIFY2(unfitted.isEmpty(), qPrintable(unfitted.join(QLatin1Char('\n'))));
    }

    // Three activations with orders on must end in a single preload, so a later one does not load
    // again. With KAPALI the activations are not even counted.
    void secondActivationPreloadsTheOrderScreen_data()
    {
        QTest::addColumn<QString>("shopMode");
        QTest::addColumn<int>("activations");
        QTest::addColumn<int>("preloads");
        QTest::newRow("orders on") << "MASA" << 3 << 1;
        QTest::newRow("shop mode KAPALI") << "KAPALI" << 0 << 0;
    }

    void secondActivationPreloadsTheOrderScreen()
    {
        QFETCH(QString, shopMode);
        QFETCH(int, activations);
        QFETCH(int, preloads);
        store().setText(settings::key::ShopMode, shopMode);
        for (int i = 0; i < 3; ++i) {
            // sendEvent() delivers on the spot, so no turn of the event loop is needed before the
            // counts are read.
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(&screen(), &activate);
        }
        QCOMPARE(screen().SalesScreenActivations(), activations);
        QCOMPARE(orders().preloads, preloads);
        QCOMPARE(button("servis")->isEnabled(), preloads > 0);
    }

    void gridShowsTheSessionNewestFirst()
    {
        auto *grid = child<QTableView>("satisekrani1");
        QAbstractItemModel *model = grid->model();
        // Watches the model for the rest of the test and fails it when a change is announced
        // wrongly, for instance rows that vanish without the removal signals.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // An empty sale still has one row, the entry row, which stays last. The row count is
        // therefore lines plus one: 4 rows for the 3 lines below.
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->columnCount(), 23);
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QString("ÜRÜN ADI"));
        sale().insertLineAtTop(saleLine("1", "EKMEK", 1, 1000));
        sale().insertLineAtTop(saleLine("2", "PEYNİR", 1.25, 24990));
        // appendLine puts ÇAY under the other lines but above the entry row: PEYNİR 0, EKMEK 1,
        // ÇAY 2, entry row 3.
        sale().appendLine(saleLine("3", "ÇAY", 2, 1500));
        sale().RecalculateTotals();
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->index(0, 2).data().toString(), QString("PEYNİR"));
        QCOMPARE(model->index(0, 3).data().toString(), QString("1,25"));
        QCOMPARE(model->index(0, 4).data().toString(), QString("249,90"));
        // 1,25 × 249,90 = 312,375, shown as 312,38. With 10,00 for EKMEK and 30,00 for ÇAY the
        // total is 352,38.
        QCOMPARE(model->index(0, 5).data().toString(), QString("312,38"));
        QCOMPARE(model->index(2, 2).data().toString(), QString("ÇAY"));
        QCOMPARE(button("beklet")->text(), QString("BEK LET"));
        QCOMPARE(button("toplam")->text(), QString("352,38"));

        // The entry-row timer moves the typed code into the entry row.
        testsupport::typeText(child<QLineEdit>("barkod"), "2800123");
        // The timer fires from the event loop, so the move is waited for. A code in the entry row
        // is not a line yet, which is why the line count stays at 3.
        screen().sonagec->start();
        QTRY_COMPARE(sale().entryCode(), QString("2800123"));
        QVERIFY(child<QLineEdit>("barkod")->text().isEmpty());
        QCOMPARE(model->index(3, 1).data().toString(), QString("2800123"));
        QCOMPARE(sale().lineCount(), 3);

        sale().removeLine(1);
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(model->index(1, 2).data().toString(), QString("ÇAY"));
        sale().ResetSaleScreen();
        QCOMPARE(model->rowCount(), 1);

        // A line total reads as every money figure does, with its thousands.
        sale().insertLineAtTop(saleLine("5", "TELEVİZYON", 1, 999999999));
        sale().RecalculateTotals();
        QCOMPARE(model->index(0, 5).data().toString(), QString("9.999.999,99"));
    }

    void screenshot()
    {
        DALVEX_SCREENSHOT_TEST();
        for (const QString &name : QStringList{"ALİ", "VELİ"})
            QVERIFY(addUser(name, "Paketci"));
        QVERIFY(addUser("GÜL", "Garson"));
        store().writeBusinessName("ÇİÇEK MARKET");
        QSqlDatabase database = connection::Db();
        const QStringList pages{"MANAV", "FIRIN", "İÇECEK", "KAHVALTI", "ŞARKÜTERİ", "TEMİZLİK"};
        for (int page = 0; page < pages.size(); ++page)
            QVERIFY(products::quickkeys::writePageCaption(database, page, pages[page]));
        const QStringList keys{"DOMATES", "SALATALIK", "MUZ", "ELMA", "PATATES", "SOĞAN", "LİMON", "MARUL",
                               "PORTAKAL", "ÇİLEK", "KİRAZ", "ÜZÜM", "BİBER", "PATLICAN", "HAVUÇ", "ISPANAK"};
        // Pages count from 0 but keys from 1, hence key + 1.
        for (int key = 0; key < keys.size(); ++key)
            QVERIFY(products::quickkeys::writeKey(database, 0, key + 1, {"869" + QString::number(key), keys[key], "boş", false}));
        signIn("AYŞE KAYA", "Yönetici");
        sale().insertLineAtTop(saleLine("8690001", "EKMEK 350 GR", 2, 1000));
        sale().insertLineAtTop(saleLine("8690002", "BEYAZ PEYNİR KG", 0.745, 24990));
        sale().insertLineAtTop(saleLine("8690003", "ÇAY 1000 GR", 1, 18950));
        sale().insertLineAtTop(saleLine("8690004", "SÜT 1 LT", 3, 3475));
        sale().RecalculateTotals();
        screen().resize(1280, 800);
        // Waits until the perde label is gone, or it would be in the picture.
        QTRY_VERIFY(!child<QLabel>("perde")->isVisible());
        QVERIFY(testsupport::saveScreenshot(&screen(), "satis"));
    }
};

// Widgets need a QApplication, which this macro creates once for all the tests of the class.
QTEST_MAIN(tst_satis)
#include "tst_satis.moc"
