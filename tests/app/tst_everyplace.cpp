// Every button that opens a screen of another part of the program finds
// what it opens in the program as it is put together: none says that its
// screen is not ready. The program starts as a shop starts it, on a fresh
// program folder; once its event loop runs, the buttons of every screen that
// opens other parts' screens are walked, and the program ends with the count
// of buttons that open nothing.

#include "cash/ports.h"
#include "cash/ui/kasahesabi.h"
#include "core/ui/anamenu.h"
#include "core/ui/frmlogin.h"
#include "core/ui/nerdenbaslamaliyim.h"
#include "core/ui/screenopeners.h"
#include "core/ui/servis.h"
#include "products/ports.h"
#include "products/ui/urunislemleri.h"
#include "reports/ui/raporlar.h"
#include "support/screensupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <typeinfo>

int dalvexProgramMain(int argc, char *argv[]);

namespace {

QStringList g_missing;

// A screen whose buttons open other parts' screens by place: inside its
// group of buttons, those that do something of the screen's own are named;
// every other button is a place, "<prefix><button>", that the program must
// have taken.
struct Menu {
    QString screen;
    std::function<QWidget *()> make;
    QString group;
    QString prefix;
    QStringList ownButtons;
    std::function<bool(const QString &)> opens = [](const QString &place) { return screenopeners::has(place); };
};

QList<Menu> menus()
{
    return {
        {QStringLiteral("anamenu"), [] { return new anamenu; }, QStringLiteral("ANA MENÜ"), QString(),
         {QStringLiteral("vkCommand11"), QStringLiteral("vkCommand12"), QStringLiteral("vkCommand18"),
          QStringLiteral("vkCommand20"), QStringLiteral("vkCommand28"), QStringLiteral("vkCommand29")}},
        {QStringLiteral("urunislemleri"), [] { return new urunislemleri; }, QStringLiteral("ÜRÜN İŞLEMLERİ"),
         QStringLiteral("urunislemleri/"),
         {QStringLiteral("cmdenter"), QStringLiteral("Command3"), QStringLiteral("vkCommand8"),
          QStringLiteral("hazirurunal"), QStringLiteral("vkCommand1")}},
        {QStringLiteral("raporlar"), [] { return new raporlar; }, QStringLiteral("RAPORLAR"), QStringLiteral("raporlar/"),
         {QStringLiteral("Command2"), QStringLiteral("vkCommand10"), QStringLiteral("vkCommand5"),
          QStringLiteral("vkCommand8"), QStringLiteral("vkCommand11"), QStringLiteral("vkCommand1")}},
        {QStringLiteral("nerdenbaslamaliyim"), [] { return new nerdenbaslamaliyim; },
         QStringLiteral("NEREDEN BAŞLAMALIYIM"), QStringLiteral("nerdenbaslamaliyim/"),
         {QStringLiteral("Command1"), QStringLiteral("Command4"), QStringLiteral("vkCommand1")}},
        {QStringLiteral("servis"), [] { return new servis; }, QStringLiteral("TERAZİ VE YAZARKASA AKTARIM"),
         QStringLiteral("servis/"), {}},
        {QStringLiteral("kasahesabi"), [] { return new kasahesabi; }, QStringLiteral("KASA HESABI"), QString(),
         {QStringLiteral("cmdenter"), QStringLiteral("Command1"), QStringLiteral("Command3"),
          QStringLiteral("vkCommand4"), QStringLiteral("vkCommand5"), QStringLiteral("vkCommand8"),
          QStringLiteral("vkCommand7"), QStringLiteral("vkCommand1")},
         [](const QString &button) { return kasahesabi::hasOpener(button); }},
    };
}

void walkMenu(const Menu &menu)
{
    std::unique_ptr<QWidget> screen(menu.make());
    QGroupBox *buttons = nullptr;
    for (QGroupBox *group : screen->findChildren<QGroupBox *>())
        if (group->title() == menu.group)
            buttons = group;
    if (!buttons) {
        g_missing << menu.screen + QStringLiteral(": no group ") + menu.group;
        return;
    }
    int places = 0;
    for (QAbstractButton *button : buttons->findChildren<QAbstractButton *>()) {
        const QString name = button->objectName();
        if (name.isEmpty() || menu.ownButtons.contains(name))
            continue;
        ++places;
        if (!menu.opens(menu.prefix + name))
            g_missing << menu.screen + QStringLiteral(": ") + name + QStringLiteral(" \"") + button->text()
                             + QStringLiteral("\" opens nothing");
    }
    if (places == 0)
        g_missing << menu.screen + QStringLiteral(": no button found");
}

// Buttons of other screens that open a single place, and the ports whose
// absence would leave a button with nothing to open.
void checkTheRest()
{
    for (const QString &place : {QStringLiteral("satis/fiyatgor"), QStringLiteral("ayarlar/yazarkasatest"),
                                 QStringLiteral("ayarlar/Command4"), QStringLiteral("musterihesbi/cmdSearch")})
        if (!screenopeners::has(place))
            g_missing << place + QStringLiteral(" opens nothing");
    if (!products::labels().printsLabels())
        g_missing << QStringLiteral("the product screens' label buttons print nothing");
    if (!products::devices().writesScaleFiles())
        g_missing << QStringLiteral("the product list's scale file buttons write nothing");
    if (typeid(cash::sms()) == typeid(cash::SmsPort))
        g_missing << QStringLiteral("the day-end report's SMS GÖNDER has no SMS screen");
}

void walk()
{
    for (const Menu &menu : menus())
        walkMenu(menu);
    checkTheRest();
    for (const QString &missing : std::as_const(g_missing))
        std::fprintf(stderr, "FAIL: %s\n", qPrintable(missing));
    if (g_missing.isEmpty())
        std::fprintf(stdout, "PASS: every button opens what it names\n");
    QCoreApplication::exit(g_missing.isEmpty() ? 0 : 1);
}

// Runs as the program's application is made. The walk starts once the
// sign-in screen shows: by then the program has put itself together and its
// event loop runs. Messages on the way are answered.
void walkOnceRunning()
{
    testsupport::onceRunning([] { return testsupport::shownWindow<frmlogin>() != nullptr; }, walk);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(walkOnceRunning)

int main(int, char *[])
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    QByteArray program("tst_everyplace");
    QByteArray dirFlag("--dir");
    QByteArray dir = folder.path().toLocal8Bit();
    char *arguments[] = {program.data(), dirFlag.data(), dir.data(), nullptr};
    return dalvexProgramMain(3, arguments);
}
