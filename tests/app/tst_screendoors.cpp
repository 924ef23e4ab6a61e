#include "accounts/ui/alisyeni.h"
#include "accounts/ui/salesscreens.h"
#include "cash/ui/bookviewers.h"
#include "cash/ui/kasa2021.h"
#include "cash/ui/kasahesabi.h"
#include "checkout/checkoutfixture.h"
#include "core/screenrights.h"
#include "core/ui/anamenu.h"
#include "core/ui/nerdenbaslamaliyim.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "core/ui/userchange.h"
#include "products/ui/stokeklemenu.h"
#include "products/ui/stokhesaplar.h"
#include "products/ui/urunislemleri.h"
#include "products/ui/urunlistesiyeni.h"
#include "reports/ui/raporlar.h"
#include "staff/ui/personelistesi.h"
#include "support/messagecatcher.h"
#include "support/screensupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <functional>

using checkoutfixture::addProduct;

namespace {

constexpr int kMoney = 4;
constexpr int kProducts = 8;

// Every flag but the money and the products ones.
const std::initializer_list<int> kWithout4And8{1, 2, 3, 5, 6, 7, 9, 10};
const std::initializer_list<int> kEveryFlag{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// The window of that screen class while it is shown; none otherwise.
QWidget *shown(const QString &screen)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && QLatin1String(window->metaObject()->className()) == screen)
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

}  // namespace

// The doors into the screens. Every way the program offers into a money,
// purchase or staff screen (main menu, reports menu and cash menu,
// getting-started page, sales screen), taken by users whose flags forbid
// it: the screen's own permission keeps it shut, whatever the route, and
// the button that leads there is greyed. A change of user leaves nothing
// typed under the user before for the next one.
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

    // What the program registers for the places these routes pass
    // (src/app/main.cpp): each opener only opens its screen.
    static void registerOpeners()
    {
        mainmenu::setOpener(QStringLiteral("vkCommand1"), [] { urunlistesiyeni::openFromMainMenu(); });
        mainmenu::setOpener(QStringLiteral("vkCommand3"), [] { screens::show<kasa2021>(); });
        mainmenu::setOpener(QStringLiteral("vkCommand7"), [] { urunislemleri::open(); });
        mainmenu::setOpener(QStringLiteral("vkCommand8"), [] { personelistesi::open(); });
        mainmenu::setOpener(QStringLiteral("vkCommand19"), [] { alisyeni::open(); });
        mainmenu::setOpener(QStringLiteral("vkCommand21"), [] { screens::show<kasanakit>(); });
        mainmenu::setOpener(QStringLiteral("vkCommand22"), [] { screens::show<kasabanka>(); });
        mainmenu::setOpener(QStringLiteral("vkCommand26"), [] { screens::show<kasapos>(); });
        screenopeners::set(QStringLiteral("raporlar/vkCommand7"), [] { screens::show<kasahesabi>(); });
        kasahesabi::setOpener(QStringLiteral("vkCommand3"), [] { alisyeni::open(); });
        screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command2"), [] { urunlistesiyeni::showScreen(); });
        screenopeners::set(QStringLiteral("nerdenbaslamaliyim/cmdenter"), [] { stokeklemenu::open(); });
        screenopeners::set(QStringLiteral("nerdenbaslamaliyim/Command8"), [] { stokhesaplar::open(); });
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
             [](tst_screendoors &t, testsupport::MessageCatcher &messages) { t.purchaseMode(messages); }}};
        return all;
    }

private slots:
    void initTestCase()
    {
        registerOpeners();
        userchange::install();
    }

    void init()
    {
        QVERIFY2(setUpSales(), qPrintable(setUpError()));
        checkout::installAccountScreens(std::make_unique<accounts::ui::SalesAccountScreens>());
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
            {QStringLiteral("sales screen purchase mode"), QStringLiteral("alisyeni"), kProducts}};
        const QList<std::tuple<QString, QString, bool>> users{
            {QStringLiteral("manager without 4 and 8"), QStringLiteral("Yönetici"), false},
            {QStringLiteral("staff without 4 and 8"), QStringLiteral("Personel"), false},
            {QStringLiteral("manager with every flag"), QStringLiteral("Yönetici"), true}};
        for (const auto &[route, screen, permission] : ways) {
            for (const auto &[user, role, everyFlag] : users)
                QTest::newRow(qPrintable(route + QStringLiteral(", ") + user))
                    << route << screen << permission << role << everyFlag;
        }
    }

    void rightsAtEveryRoute()
    {
        QFETCH(QString, route);
        QFETCH(QString, guarded);
        QFETCH(int, permission);
        QFETCH(QString, role);
        QFETCH(bool, everyFlag);
        QCOMPARE(screenrights::permissionOf(guarded), permission);
        signIn(QStringLiteral("AYŞE"), role, everyFlag ? kEveryFlag : kWithout4And8);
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
};

QTEST_MAIN(tst_screendoors)
#include "tst_screendoors.moc"
