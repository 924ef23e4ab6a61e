/*
 * Builds the product menu, a grid of touch buttons that each open a screen. Some buttons call a
 * screen class directly, others go through openPlace, which looks up an opener by the button's
 * name. Both ways can close the menu afterwards, and closing destroys it. The recipe button also
 * depends on a setting: showEvent reads it and greys the button, and eventFilter answers touches
 * on the greyed button.
 */
#include "products/ui/urunislemleri.h"

#include "core/ayarmodul.h"
#include "core/glossy/candybutton.h"
#include "core/settingskeys.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "products/ui/alimyapp.h"
#include "products/ui/grub.h"
#include "products/ui/hizligiris.h"
#include "products/ui/urunlistesiyeni.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <functional>

namespace {

// Buttons fill the grid row by row in the order they are added. vkCommand3 is the sixth, so its
// index 5 gives row 5 / 3 = 1 and column 5 % 3 = 2.
constexpr int kColumns = 3;
// Used both as the button's tooltip and as the message on touch, as a tooltip needs a hovering
// pointer.
const QString kRecipesOff = QStringLiteral(
    "Üretim reçeteleri kapalı. Açmak için AYARLAR ekranında işletme adı kutusunda F2'ye basıp yönetici panelinden "
    "\"REÇETE AÇIK\" seçin.");

const namedwidgets::KeyLook kMenuKey{.points = 12, .fitted = true, .least = {220, 72}};

}  // namespace

urunislemleri::urunislemleri(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("urunislemleri"));
    setWindowTitle(QStringLiteral("ÜRÜN İŞLEMLERİ"));
    // The menu is destroyed once closed, so a pointer from open() must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    // A QWidget subclass does not paint a style sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));

    auto *frame = new QGroupBox(QStringLiteral("ÜRÜN İŞLEMLERİ"), this);
    frame->setObjectName(QStringLiteral("urunislemleriframe"));
    auto *grid = new QGridLayout(frame);
    grid->setSpacing(10);
    int placed = 0;
    // Captures by reference, which holds only because it is called within this constructor. The
    // action outlives it and must carry its own copies.
    const auto add = [&](const QString &name, const QString &caption, std::function<void()> action) {
        CandyButton *button = namedwidgets::touchButton(name, caption, frame, kMenuKey);
        grid->addWidget(button, placed / kColumns, placed % kColumns);
        ++placed;
        connect(button, &CandyButton::clicked, this, std::move(action));
        return button;
    };
    // The name is captured by value because the click comes long after the constructor has
    // returned. It is also part of the look-up key in openPlace, so renaming it here changes which
    // opener is found.
    const auto place = [this](const QString &name, bool closesMenu) {
        return [this, name, closesMenu] { openPlace(name, closesMenu); };
    };
    // The screen is shown first and close() comes last, since nothing may rely on the menu once it
    // is closed.
    const auto ownScreen = [this](std::function<void()> show, bool closesMenu) {
        return [this, show = std::move(show), closesMenu] {
            show();
            if (closesMenu)
                close();
        };
    };

    add(QStringLiteral("cmdenter"), QStringLiteral("ÜRÜN LİSTESİ"), ownScreen([] { urunlistesiyeni::showScreen(); }, true));
    add(QStringLiteral("Command2"), QStringLiteral("STOK EKLE"), place(QStringLiteral("Command2"), true));
    add(QStringLiteral("Command3"), QStringLiteral("ÜRÜN GRUBU EKLE"), ownScreen([] { grub::open(); }, true));
    add(QStringLiteral("Command4"), QStringLiteral("SATIŞ DÜZENLE"), place(QStringLiteral("Command4"), true));
    add(QStringLiteral("vkCommand2"), QStringLiteral("ALIŞ FATURASI"), place(QStringLiteral("vkCommand2"), false));
    // The one button kept as a member, since showEvent and eventFilter need it later.
    vkCommand3 = add(QStringLiteral("vkCommand3"), QStringLiteral("ÜRETİM REÇETESİ HAZIRLA"),
                     place(QStringLiteral("vkCommand3"), false));
    // Greyed while recipes are off; a touch on it says which setting turns them on.
    vkCommand3->installEventFilter(this);
    add(QStringLiteral("vkCommand4"), QStringLiteral("MAĞAZA EXCELDEN ÜRÜNLERİ AL"), place(QStringLiteral("vkCommand4"), false));
    add(QStringLiteral("vkCommand5"), QStringLiteral("EXCELDEN ÜRÜNLERİ AL"), place(QStringLiteral("vkCommand5"), false));
    add(QStringLiteral("vkCommand6"), QStringLiteral("SAYIM YAP"), place(QStringLiteral("vkCommand6"), false));
    add(QStringLiteral("vkCommand11"), QStringLiteral("SAYIM HIZLI"), place(QStringLiteral("vkCommand11"), false));
    add(QStringLiteral("vkCommand13"), QStringLiteral("SAYIM EXCELDEN AL"), place(QStringLiteral("vkCommand13"), false));
    add(QStringLiteral("vkCommand8"), QStringLiteral("HIZLI KAYIT"), ownScreen([] { hizligiris::open(); }, false));
    add(QStringLiteral("vkCommand7"), QStringLiteral("TOPLU FİYAT ETİKET"), place(QStringLiteral("vkCommand7"), false));
    add(QStringLiteral("vkCommand9"), QStringLiteral("TOPLU FİYAT DEĞİŞTİRME"), place(QStringLiteral("vkCommand9"), false));
    add(QStringLiteral("vkCommand10"), QStringLiteral("HIZLI ETİKET"), place(QStringLiteral("vkCommand10"), false));
    add(QStringLiteral("vkCommand12"), QStringLiteral("SERİ  ETİKET YAZDIR"), place(QStringLiteral("vkCommand12"), false));
    add(QStringLiteral("vkCommand14"), QStringLiteral("KAMPANYA"), place(QStringLiteral("vkCommand14"), false));
    add(QStringLiteral("hazirurunal"), QStringLiteral("HAZIR ÜRÜN BULUTTAN AL"), ownScreen([] { alimyapp::open(); }, false));
    add(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), [this] { close(); });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->addWidget(frame);
}

urunislemleri *urunislemleri::open(QWidget *from)
{
    return screens::show<urunislemleri>(from);
}

// The setting is read at each showing, so a change made elsewhere counts the next time the menu is
// shown. Only "E" turns recipes on; an empty or other value leaves the button grey.
void urunislemleri::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    const bool recipesOn = ayarmodul::ReadProgramSetting(settings::key::RecipeSwitch) == QLatin1String("E");
    vkCommand3->setEnabled(recipesOn);
    vkCommand3->setToolTip(recipesOn ? QString() : kRecipesOff);
}

// A disabled button sends no clicked signal, but an event filter still sees its mouse events.
// Waiting for the release gives one message per touch, and an enabled button passes through
// untouched.
bool urunislemleri::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == vkCommand3 && !vkCommand3->isEnabled() && event->type() == QEvent::MouseButtonRelease) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral("ÜRETİM REÇETESİ"), kRecipesOff);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// For vkCommand3 the key is "urunislemleri/vkCommand3". If run reports false, the notice is shown
// and the menu stays open even when closesMenu is true, so the user can choose something else.
void urunislemleri::openPlace(const QString &buttonName, bool closesMenu)
{
    if (!screenopeners::run(QStringLiteral("urunislemleri/") + buttonName)) {
        screenopeners::showNotReady(this);
        return;
    }
    if (closesMenu)
        close();
}
