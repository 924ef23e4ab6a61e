#include "accounts/ui/alisyeni.h"
#include "accounts/ui/salesscreens.h"
#include "app/openers.h"
#include "cash/dayend/ui/kasaraporuyeni2.h"
#include "checkout/checkoutfixture.h"
#include "core/ayarmodul.h"
#include "core/db/database.h"
#include "core/screenrights.h"
#include "core/settingskeys.h"
#include "core/ui/anamenu.h"
#include "core/ui/frmlogin.h"
#include "core/ui/nerdenbaslamaliyim.h"
#include "core/ui/screens.h"
#include "core/ui/userchange.h"
#include "products/ports.h"
#include "products/ui/kritikstokraporu.h"
#include "products/ui/urunlistesiyeni.h"
#include "reports/ui/raporlar.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTcpServer>
#include <QtTest>

#include <functional>

using checkoutfixture::addProduct;

namespace {

constexpr int kMoney = 4;
constexpr int kProducts = 8;

// Every flag but the money and the products ones.
const QList<int> kWithout4And8{1, 2, 3, 5, 6, 7, 9, 10};
const QList<int> kEveryFlag{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The window of that screen class while it is shown; none otherwise.
QWidget *shown(const QString &screen)
{
    for (QWidget *window : testsupport::shownWindows()) {
        if (QLatin1String(window->metaObject()->className()) == screen)
            return window;
    }
    return nullptr;
}

template <typename Button = QAbstractButton>
Button *buttonOf(const QString &screen, const QString &name)
{
    QWidget *window = shown(screen);
    return window ? window->findChild<Button *>(name) : nullptr;
}

// The product screens' scale files, counted.
struct CountedScaleFiles : products::DevicesPort {
    int written = 0;
    void writeScaleFiles() override { ++written; }
};

}  // namespace

// The doors into the screens, through the openers the program registers.
// Every way the program offers into a money, purchase or staff screen (main
// menu, reports menu and cash menu, getting-started page, sales screen and
// its day-end report), taken by users whose flags forbid it: the screen's
// own permission keeps it shut, whatever the route, and the button that
// leads there is greyed. A change of user leaves nothing typed under the
// user before for the next one, and waits for work that cannot stop.
class tst_screendoors : public QObject, private checkoutfixture::SalesFixture {
    Q_OBJECT

private:
    bool m_pressedEnabled = false;

    // The last step of a route: the button is pressed even when greyed, so
    // that the screen's own door is what is tried.
    void press(QAbstractButton *button)
    {
        QVERIFY(button);
        m_pressedEnabled = button->isEnabled();
        emit button->clicked();
    }

    void mainMenu(int number)
    {
        anamenu *menu = screens::show<anamenu>();
        QVERIFY(menu);
        press(menu->vkCommand(number));
    }

    void cashMenu(const QString &button)
    {
        raporlar *reports = raporlar::open();
        QVERIFY(reports);
        reports->button(QStringLiteral("vkCommand7"))->click();
        QVERIFY2(shown(QStringLiteral("kasahesabi")), "KASA RAPORU opens the cash menu");
        press(buttonOf(QStringLiteral("kasahesabi"), button));
    }

    void gettingStarted(const QString &button)
    {
        QVERIFY(screens::show<nerdenbaslamaliyim>());
        press(buttonOf(QStringLiteral("nerdenbaslamaliyim"), button));
    }

    // A key of the day-end report, reached by `open`.
    void dayEnd(const std::function<void()> &open, const QString &key)
    {
        open();
        QVERIFY2(shown(QStringLiteral("kasaraporuyeni2")), "the day-end report opens");
        press(buttonOf(QStringLiteral("kasaraporuyeni2"), key));
    }

    // Held four ticks, the label key offers the purchase mode, whose lines
    // go to the purchase invoice; a user who may not open it gets no mode.
    void purchaseMode(testsupport::MessageCatcher &messages)
    {
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .cost = 7.5}));
        messages.queueAnswers({QMessageBox::Yes});
        child<QLineEdit>(QStringLiteral("sayamaybasla"))->setText(QStringLiteral("4"));
        if (button(QStringLiteral("lkontor"))->text() != QStringLiteral("ALIŞ EKRANINA AL"))
            return;
        testsupport::typeText(child<QLineEdit>(QStringLiteral("barkod")), QStringLiteral("111"));
        QTest::keyClick(child<QLineEdit>(QStringLiteral("barkod")), Qt::Key_Return);
        press(button(QStringLiteral("lkontor")));
    }

    // A silent mail server holds the day-end report's mail under way.
    kasaraporuyeni2 *dayEndMailingTo(const QTcpServer &silent)
    {
        const auto write = [](const QString &key, const QString &value) {
            ayarmodul::WriteSetting(settings::section::Ayar, key, value, ayarmodul::SettingsFile());
        };
        write(settings::key::MailHost, QStringLiteral("127.0.0.1"));
        write(settings::key::MailPort, QString::number(silent.serverPort()));
        write(settings::key::MailSecurity, QStringLiteral("YOK"));
        write(settings::key::MailSender, QStringLiteral("kasa@ornek.com"));
        write(settings::key::CashReportMail(1), QStringLiteral("mudur@ornek.com"));
        kasaraporuyeni2 *report = screens::show<kasaraporuyeni2>();
        if (!report)
            return nullptr;
        report->setMailPause(0);
        report->Command6->click();
        return report->mailBatch()->isRunning() ? report : nullptr;
    }

    using Route = std::function<void(tst_screendoors &, testsupport::MessageCatcher &)>;

    static const QHash<QString, Route> &routes()
    {
        const auto menu = [](int number) { return [number](tst_screendoors &t, auto &) { t.mainMenu(number); }; };
        const auto cash = [](const char *button) {
            return [button](tst_screendoors &t, auto &) { t.cashMenu(QLatin1String(button)); };
        };
        const auto start = [](const char *button) {
            return [button](tst_screendoors &t, auto &) { t.gettingStarted(QLatin1String(button)); };
        };
        // The day-end report's keys, from F10 on the sales screen, the main
        // menu's "GÜN SONU KASA RAPORU" and the cash menu's "Z RAPORU".
        const auto f10 = [](const char *key) {
            return [key](tst_screendoors &t, auto &) {
                t.dayEnd([&t] { QTest::keyClick(t.child<QLineEdit>(QStringLiteral("barkod")), Qt::Key_F10); },
                         QLatin1String(key));
            };
        };
        const auto menuDayEnd = [](const char *key) {
            return [key](tst_screendoors &t, auto &) { t.dayEnd([&t] { t.mainMenu(30); }, QLatin1String(key)); };
        };
        const auto cashDayEnd = [](const char *key) {
            return [key](tst_screendoors &t, auto &) {
                t.dayEnd([&t] { t.cashMenu(QStringLiteral("vkCommand9")); }, QLatin1String(key));
            };
        };
        static const QHash<QString, Route> all{
            {QStringLiteral("main menu KASA ÖZET"), menu(3)},
            {QStringLiteral("main menu NAKİT"), menu(21)},
            {QStringLiteral("main menu BANKA KARTI"), menu(22)},
            {QStringLiteral("main menu POS"), menu(26)},
            {QStringLiteral("main menu PERSONEL İŞLEMLERİ"), menu(8)},
            {QStringLiteral("main menu ALIŞ FATURASI"), menu(19)},
            {QStringLiteral("main menu ÜRÜN TANITIM"), menu(1)},
            {QStringLiteral("main menu ÜRÜN İŞLEMLERİ"), menu(7)},
            {QStringLiteral("cash menu KASA RAPORU"), cash("Command3")},
            {QStringLiteral("cash menu KASA EKLE"), cash("cmdenter")},
            {QStringLiteral("cash menu KASA ÇIKAR"), cash("Command1")},
            {QStringLiteral("cash menu KASA TESLİM ET"), cash("vkCommand4")},
            {QStringLiteral("cash menu KASA TESLİM AL"), cash("vkCommand5")},
            {QStringLiteral("cash menu ALIŞ FATURASI"), cash("vkCommand3")},
            {QStringLiteral("getting started ÖNCE ÜRÜNLERİNİZİ KAYDEDİN"), start("Command2")},
            {QStringLiteral("getting started ALDIĞINIZ ÜRÜNLERİ EKLEYİN"), start("cmdenter")},
            {QStringLiteral("getting started ALIŞ- SATIŞ VE KâRINIZA BAKIN"), start("Command8")},
            {QStringLiteral("sales screen purchase mode"),
             [](tst_screendoors &t, testsupport::MessageCatcher &messages) { t.purchaseMode(messages); }},
            {QStringLiteral("F10 RAPORLAR TOPLAMI"), f10("raporlartoplami")},
            {QStringLiteral("F10 KASA RAPORU"), f10("kasaraporu")},
            {QStringLiteral("GÜN SONU KASA RAPORU, RAPORLAR TOPLAMI"), menuDayEnd("raporlartoplami")},
            {QStringLiteral("GÜN SONU KASA RAPORU, KASA RAPORU"), menuDayEnd("kasaraporu")},
            {QStringLiteral("Z RAPORU, RAPORLAR TOPLAMI"), cashDayEnd("raporlartoplami")},
            {QStringLiteral("Z RAPORU, KASA RAPORU"), cashDayEnd("kasaraporu")}};
        return all;
    }

private slots:
    void initTestCase()
    {
        programopeners::registerAll([this]() -> satis & { return screen(); });
        userchange::install();
    }

    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        checkout::installAccountScreens(std::make_unique<accounts::ui::SalesAccountScreens>());
        programopeners::hookSalesScreen(screen());
        m_pressedEnabled = false;
    }

    void cleanup()
    {
        // The door unloads what the user opened; the sales screen stays.
        signin::currentUser().signOut();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        tearDownSales();
        checkout::installAccountScreens(nullptr);
    }

    void rightsAtEveryRoute_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("guarded");
        QTest::addColumn<int>("permission");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<bool>("everyFlag");
        const QList<std::tuple<QString, QString, int>> ways{
            {QStringLiteral("main menu KASA ÖZET"), QStringLiteral("kasa2021"), kMoney},
            {QStringLiteral("main menu NAKİT"), QStringLiteral("kasanakit"), kMoney},
            {QStringLiteral("main menu BANKA KARTI"), QStringLiteral("kasabanka"), kMoney},
            {QStringLiteral("main menu POS"), QStringLiteral("kasapos"), kMoney},
            {QStringLiteral("main menu PERSONEL İŞLEMLERİ"), QStringLiteral("personelistesi"), kMoney},
            {QStringLiteral("main menu ALIŞ FATURASI"), QStringLiteral("alisyeni"), kProducts},
            {QStringLiteral("main menu ÜRÜN TANITIM"), QStringLiteral("urunlistesiyeni"), kProducts},
            {QStringLiteral("main menu ÜRÜN İŞLEMLERİ"), QStringLiteral("urunislemleri"), kProducts},
            {QStringLiteral("cash menu KASA RAPORU"), QStringLiteral("kasa2021"), kMoney},
            {QStringLiteral("cash menu KASA EKLE"), QStringLiteral("kasaekleyeni"), kMoney},
            {QStringLiteral("cash menu KASA ÇIKAR"), QStringLiteral("kasaekleyeni"), kMoney},
            {QStringLiteral("cash menu KASA TESLİM ET"), QStringLiteral("kasateslimal"), kMoney},
            {QStringLiteral("cash menu KASA TESLİM AL"), QStringLiteral("kasateslimal"), kMoney},
            {QStringLiteral("cash menu ALIŞ FATURASI"), QStringLiteral("alisyeni"), kProducts},
            {QStringLiteral("getting started ÖNCE ÜRÜNLERİNİZİ KAYDEDİN"), QStringLiteral("urunlistesiyeni"), kProducts},
            {QStringLiteral("getting started ALDIĞINIZ ÜRÜNLERİ EKLEYİN"), QStringLiteral("stokeklemenu"), kProducts},
            {QStringLiteral("getting started ALIŞ- SATIŞ VE KâRINIZA BAKIN"), QStringLiteral("stokhesaplar"), kProducts},
            {QStringLiteral("sales screen purchase mode"), QStringLiteral("alisyeni"), kProducts},
            {QStringLiteral("F10 RAPORLAR TOPLAMI"), QStringLiteral("zparogu"), kMoney},
            {QStringLiteral("F10 KASA RAPORU"), QStringLiteral("kasaraporuyeni"), kMoney},
            {QStringLiteral("GÜN SONU KASA RAPORU, RAPORLAR TOPLAMI"), QStringLiteral("zparogu"), kMoney},
            {QStringLiteral("GÜN SONU KASA RAPORU, KASA RAPORU"), QStringLiteral("kasaraporuyeni"), kMoney},
            {QStringLiteral("Z RAPORU, RAPORLAR TOPLAMI"), QStringLiteral("zparogu"), kMoney},
            {QStringLiteral("Z RAPORU, KASA RAPORU"), QStringLiteral("kasaraporuyeni"), kMoney}};
        const QList<std::tuple<QString, QString, QList<int>, bool>> users{
            {QStringLiteral("manager without 4 and 8"), QStringLiteral("Yönetici"), kWithout4And8, false},
            {QStringLiteral("staff without 4 and 8"), QStringLiteral("Personel"), kWithout4And8, false},
            {QStringLiteral("manager with every flag"), QStringLiteral("Yönetici"), kEveryFlag, true}};
        for (const auto &[route, screen, permission] : ways) {
            for (const auto &[user, role, flags, everyFlag] : users)
                QTest::newRow(qPrintable(route + QStringLiteral(", ") + user))
                    << route << screen << permission << role << flags << everyFlag;
            // F10 is the cashier's: one without any flag gets the day-end
            // report, none of its money reports.
            if (route.startsWith(QStringLiteral("F10")))
                QTest::newRow(qPrintable(route + QStringLiteral(", cashier without any flag")))
                    << route << screen << permission << QStringLiteral("Personel") << QList<int>() << false;
        }
    }

    void rightsAtEveryRoute()
    {
        QFETCH(QString, route);
        QFETCH(QString, guarded);
        QFETCH(int, permission);
        QFETCH(QString, role);
        QFETCH(QList<int>, flags);
        QFETCH(bool, everyFlag);
        QCOMPARE(screenrights::permissionOf(guarded), permission);
        signIn(QStringLiteral("AYŞE"), role, flags);
        screen().show();
        testsupport::MessageCatcher messages;
        routes().value(route)(*this, messages);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_pressedEnabled, everyFlag);
        QCOMPARE(shown(guarded) != nullptr, everyFlag);
        if (!everyFlag)
            QCOMPARE(messages.lastText(), screenrights::refusal(guarded));
    }

    // A change of user closes what the user before left open, and what a
    // screen held unsaved, shown or hidden, does not come back for the next
    // user: the purchase invoice's typed line, the sales screen's purchase
    // mode and its lines.
    void aChangeOfUserDropsWhatWasLeftUnsaved_data()
    {
        QTest::addColumn<bool>("invoiceShown");
        QTest::newRow("invoice shown") << true;
        QTest::newRow("invoice hidden behind the product picker") << false;
    }

    void aChangeOfUserDropsWhatWasLeftUnsaved()
    {
        QFETCH(bool, invoiceShown);
        QVERIFY(addProduct({.barcode = "111", .name = "ELMA", .price1 = 10, .cost = 7.5}));
        signIn(QStringLiteral("VELİ"), QStringLiteral("Yönetici"), kEveryFlag);
        screen().show();
        testsupport::MessageCatcher messages;
        messages.queueAnswers({QMessageBox::Yes});
        child<QLineEdit>(QStringLiteral("sayamaybasla"))->setText(QStringLiteral("4"));
        testsupport::typeText(child<QLineEdit>(QStringLiteral("barkod")), QStringLiteral("111"));
        QTest::keyClick(child<QLineEdit>(QStringLiteral("barkod")), Qt::Key_Return);
        QCOMPARE(sale().lineCount(), 1);

        alisyeni *invoice = alisyeni::open();
        QVERIFY(invoice);
        testsupport::typeText(invoice->barkodokut1, QStringLiteral("111"));
        QTest::keyClick(invoice->barkodokut1, Qt::Key_Return);
        QCOMPARE(invoice->entry().grid().lineCount(), 1);
        if (!invoiceShown)
            invoice->hide();

        signIn(QStringLiteral("AYŞE"), QStringLiteral("Personel"));
        QVERIFY(!shown(QStringLiteral("alisyeni")));
        QVERIFY(sale().isEmpty());
        QCOMPARE(button(QStringLiteral("lkontor"))->text(), QStringLiteral("ETİKET YAZDIR"));

        signIn(QStringLiteral("VELİ"), QStringLiteral("Yönetici"), kEveryFlag);
        invoice = alisyeni::open();
        QVERIFY(invoice);
        QCOMPARE(invoice->entry().grid().lineCount(), 0);
    }

    // Each key of the reports menu opens the screen it names, with the
    // stock list's selection where the key chooses one, and leaves the menu
    // open or closes it.
    void reportsMenuKeysOpenTheirScreens_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("menuStays");
        const QString keep;
        QTest::newRow("ÜRÜN BAZLI SATIŞ RAPORU") << "Command2" << "raporlaryeni" << keep << false;
        QTest::newRow("FİŞ BAZLI SATIŞ") << "vkCommand10" << "raporlarrestarant" << keep << true;
        QTest::newRow("GENEL RAPORLAR") << "vkCommand5" << "genelrapor" << keep << true;
        QTest::newRow("ŞÜPHELİ İŞLEM RAPORU") << "vkCommand8" << "supheliraporlar" << keep << true;
        QTest::newRow("STOK GİRİŞ ÇIKIŞ RAPORU") << "vkCommand11" << "raporgirrcik" << keep << true;
        QTest::newRow("RAPORLAR TOPLAMI") << "vkCommand9" << "kasaraporuyeni2" << keep << true;
        QTest::newRow("KASA RAPORU") << "vkCommand7" << "kasahesabi" << keep << false;
        QTest::newRow("FİŞ BAZINDA RAPOR") << "ss" << "frm_stok_hareket2" << keep << false;
        QTest::newRow("STOK RAPORU") << "vkCommand2" << "stoklistesi" << keep << false;
        // The stock report under its own caption, on the whole stock when
        // it is first opened.
        QTest::newRow("KRİTİK STOK RAPORU") << "vkCommand6" << "kritikstokraporu" << "TÜM STOKLAR" << true;
        QTest::newRow("AZ KALAN ÜRÜN RAPORU") << "Command4" << "kritikstokraporu" << "KRİTİK STOKLAR" << false;
        QTest::newRow("SON KULLANMA TARİHİ GEÇENLER")
            << "vkCommand4" << "kritikstokraporu" << "SON TARİHİ GEÇENLER" << false;
        QTest::newRow("ALIŞ RAPORU") << "vkCommand3" << "alisraporu" << keep << true;
    }

    void reportsMenuKeysOpenTheirScreens()
    {
        QFETCH(QString, key);
        QFETCH(QString, screen);
        QFETCH(QString, selection);
        QFETCH(bool, menuStays);
        signIn(QStringLiteral("VELİ"), QStringLiteral("Yönetici"), kEveryFlag);
        const testsupport::MessageCatcher messages;
        raporlar *reports = raporlar::open();
        QVERIFY(reports);
        reports->button(key)->click();
        QVERIFY2(shown(screen), qPrintable(screen + QStringLiteral(" is not shown")));
        if (!selection.isEmpty())
            QCOMPARE(qobject_cast<kritikstokraporu *>(shown(screen))->stokturu->currentText(), selection);
        QCOMPARE(shown(QStringLiteral("raporlar")) != nullptr, menuStays);
        QVERIFY(messages.messages.isEmpty());
    }

    // Work that can be neither finished for the user who leaves nor cut off
    // (here the day-end report's mail) keeps the user until it has ended,
    // at "KULLANICI DEĞİŞTİR" and at the staff switch of the scale panel
    // alike; the refusal says what runs.
    void aChangeOfUserWaitsForWorkUnderWay()
    {
        QVERIFY(checkoutfixture::addUser(QStringLiteral("MEHMET"), QStringLiteral("Personel")));
        QSqlDatabase database = connection::Db();
        QSqlQuery staffCode(database);
        QVERIFY(db::exec(staffCode, QStringLiteral("UPDATE yetki SET gorevi = ? WHERE ad = ?"),
                         {QStringLiteral("05"), QStringLiteral("MEHMET")}));
        signIn(QStringLiteral("VELİ"), QStringLiteral("Yönetici"), kEveryFlag);
        screen().show();
        testsupport::MessageCatcher messages;
        auto silent = std::make_unique<QTcpServer>();
        QVERIFY(silent->listen(QHostAddress::LocalHost));
        QPointer<kasaraporuyeni2> report = dayEndMailingTo(*silent);
        QVERIFY2(report, "the mail is under way");

        screens::get<frmlogin>().changeUser();
        QVERIFY(signin::currentUser().isSignedIn());
        QVERIFY(report && report->isVisible());
        QCOMPARE(messages.lastText(), userchange::kCannotChangeUser + QStringLiteral("\nGENEL  SATIŞ RAPORU: mail gönderiliyor."));

        messages.messages.clear();
        child<QLineEdit>(QStringLiteral("adet"))->setText(QStringLiteral("5"));
        button(QStringLiteral("karisikmod"))->click();
        QCOMPARE(signin::currentUser().CurrentUserName(), QStringLiteral("VELİ"));
        QVERIFY(messages.lastText().startsWith(userchange::kCannotChangeUser));

        // The server goes: the mail fails, says so, and the user may change.
        silent.reset();
        QTRY_VERIFY_WITH_TIMEOUT(!report->mailBatch()->isRunning(), 20000);
        screens::get<frmlogin>().changeUser();
        QVERIFY(!signin::currentUser().isSignedIn());
        QVERIFY(!shown(QStringLiteral("kasaraporuyeni2")));
    }

    // The product list's quick edit is a mode of the user who opened it: a
    // change of user switches it off for them (the scale files written, as
    // its key does) and the list goes, never hidden in quick edit for the
    // next user.
    void aChangeOfUserEndsQuickEdit()
    {
        auto counted = std::make_unique<CountedScaleFiles>();
        CountedScaleFiles *scaleFiles = counted.get();
        products::installDevices(std::move(counted));
        signIn(QStringLiteral("VELİ"), QStringLiteral("Yönetici"), kEveryFlag);
        const testsupport::MessageCatcher messages;
        QVERIFY(urunlistesiyeni::showScreen());
        urunlistesiyeni &list = urunlistesiyeni::screen();
        list.startQuickEdit();
        QVERIFY(list.isQuickEditing());

        screens::get<frmlogin>().changeUser();
        QVERIFY(!signin::currentUser().isSignedIn());
        QVERIFY(!shown(QStringLiteral("urunlistesiyeni")));
        QCOMPARE(scaleFiles->written, 1);

        signIn(QStringLiteral("VELİ"), QStringLiteral("Yönetici"), kEveryFlag);
        QVERIFY(urunlistesiyeni::showScreen());
        QVERIFY(!urunlistesiyeni::screen().isQuickEditing());
        products::installDevices(nullptr);
    }
};

QTEST_MAIN(tst_screendoors)
#include "tst_screendoors.moc"
