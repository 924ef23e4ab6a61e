/*
 * Builds a password box and two grids of buttons, and wires their clicks to the managerpanel
 * functions and to signals. Each click first checks that a manager is signed in at that moment.
 * The main buttons then also need the code in `sif`, while the buttons inside `silmekeran` do not
 * read it: that group stays hidden until Command18, itself behind the code, has copied the
 * database. Work that belongs to the surrounding screen, such as quitting, leaves as a signal, and
 * a sign-out locks the panel again.
 */
#include "core/ui/managerpanelframe.h"

#include "core/backup.h"
#include "core/currentuser.h"
#include "core/settingsstore.h"
#include "core/sifreleme.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namedwidgets::button;

namespace {

constexpr int kButtonsPerRow = 5;

void inform(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::Information, modulegeneral::ProgramTitle(), text);
}

// Fills the grid row by row in list order, so the order of the list is the order on the screen:
// with five to a row, the button at index 7 lands in row 1, column 2.
void placeInGrid(QGridLayout *grid, const QList<QPushButton *> &buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
        grid->addWidget(buttons[i], i / kButtonsPerRow, i % kButtonsPerRow);
}

}  // namespace

ManagerPanelFrame::ManagerPanelFrame(QWidget *parent)
    : QGroupBox(QStringLiteral("YÖNETİCİ ŞİFRESİ GİRİN"), parent)
{
    setObjectName(QStringLiteral("Frame1"));
    sif = new QLineEdit(this);
    sif->setObjectName(QStringLiteral("sif"));
    sif->setEchoMode(QLineEdit::Password);
    sif->setMaximumWidth(220);

    Command17 = button(QStringLiteral("Command17"), QStringLiteral("İŞYERİ ADI DEĞİŞTİR"), this);
    Command18 = button(QStringLiteral("Command18"), QStringLiteral("SİLME EKRANI"), this);
    Command19 = button(QStringLiteral("Command19"), QStringLiteral("SİPARİŞ AÇIK"), this);
    Command22 = button(QStringLiteral("Command22"), QStringLiteral("SİPARİŞ KAPALI"), this);
    Command23 = button(QStringLiteral("Command23"), QStringLiteral("MASA AÇIK"), this);
    Command24 = button(QStringLiteral("Command24"), QStringLiteral("MASA  KAPALI"), this);
    Command20 = button(QStringLiteral("Command20"), QStringLiteral("TERAZİ MODULU"), this);
    Command21 = button(QStringLiteral("Command21"), QStringLiteral("MARKET MODULU"), this);
    Command26 = button(QStringLiteral("Command26"), QStringLiteral("REÇETE AÇIK"), this);
    Command25 = button(QStringLiteral("Command25"), QStringLiteral("REÇETE KAPALI"), this);

    silmekeran = new QGroupBox(QStringLiteral("SİLME EKRANI"), this);
    silmekeran->setObjectName(QStringLiteral("silmekeran"));
    Command8 = button(QStringLiteral("Command8"), QStringLiteral("SATIIŞLARI SİL"), silmekeran);
    Command9 = button(QStringLiteral("Command9"), QStringLiteral("KASALARI SİL"), silmekeran);
    Command10 = button(QStringLiteral("Command10"), QStringLiteral("MÜŞTERİ SİL"), silmekeran);
    Command11 = button(QStringLiteral("Command11"), QStringLiteral("TOPTANCI SİL"), silmekeran);
    Command12 = button(QStringLiteral("Command12"), QStringLiteral("ÜRÜN ADI  SİL"), silmekeran);
    Command13 = button(QStringLiteral("Command13"), QStringLiteral("GELİR * GİDER"), silmekeran);
    Command14 = button(QStringLiteral("Command14"), QStringLiteral("BEKLETME"), silmekeran);
    Command16 = button(QStringLiteral("Command16"), QStringLiteral("MASA-SİPARİS-TELEFON  SİL"), silmekeran);
    Command27 = button(QStringLiteral("Command27"), QStringLiteral("ŞÜPHELİ SİL"), silmekeran);
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("STOK MİKTARLARINI 0 YAP"), silmekeran);

    auto *deletions = new QGridLayout(silmekeran);
    placeInGrid(deletions, {Command8, Command9, Command10, Command11, Command12, Command13, Command14, Command16,
                            Command27, Command1});
    // Stays closed until copyDatabaseForDeletion() shows it.
    silmekeran->hide();

    auto *buttons = new QGridLayout;
    placeInGrid(buttons, {Command17, Command18, Command19, Command22, Command23, Command24, Command20, Command21,
                          Command26, Command25});
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sif);
    layout->addLayout(buttons);
    layout->addWidget(silmekeran);

    using managerpanel::Deletion;
    using managerpanel::ShopMode;
    guarded(Command17, [this] { changeBusinessName(); });
    guarded(Command18, [this] { copyDatabaseForDeletion(); });
    guarded(Command19, [this] { chooseShopMode(ShopMode::Orders); });
    // Command22 and Command24 lead to the same mode: closing orders and closing tables are one
    // choice, Closed.
    guarded(Command22, [this] { chooseShopMode(ShopMode::Closed); });
    guarded(Command23, [this] { chooseShopMode(ShopMode::Tables); });
    guarded(Command24, [this] { chooseShopMode(ShopMode::Closed); });
    guarded(Command20, [this] { setModule(managerpanel::Module::Scale); });
    guarded(Command21, [this] { setModule(managerpanel::Module::Market); });
    // The recipe switches emit no signal, so the panel stays as it is after them, unlike the
    // module buttons, which ask to quit.
    guarded(Command26, [] { managerpanel::setRecipes(true); });
    guarded(Command25, [] { managerpanel::setRecipes(false); });

    deletion(Command8, Deletion::Sales);
    deletion(Command9, Deletion::CashBooks);
    deletion(Command10, Deletion::Customers);
    deletion(Command11, Deletion::Suppliers);
    deletion(Command12, Deletion::Products);
    deletion(Command13, Deletion::IncomeExpense);
    deletion(Command14, Deletion::HeldSales);
    deletion(Command16, Deletion::Orders);
    deletion(Command27, Deletion::Suspicious);
    // Does not go through deletion(): the zeroing is left to whoever receives the signal, and just
    // the manager check is made here.
    connect(Command1, &QPushButton::clicked, this, [this] {
        if (managerSignedIn())
            emit zeroAllStockRequested();
    });
    connect(&signin::currentUser(), &signin::CurrentUser::signedOut, this, &ManagerPanelFrame::lock);
}

void ManagerPanelFrame::openForCode()
{
    show();
    sif->setFocus(Qt::ShortcutFocusReason);
}

// Clearing the code matters as much as hiding: a code left in the box would still open the guarded
// buttons when the panel is shown next.
void ManagerPanelFrame::lock()
{
    sif->clear();
    silmekeran->hide();
    hide();
}

// Asks for the user at each call and remembers nothing. On a refusal it has already warned and
// locked the panel, so a caller simply returns.
bool ManagerPanelFrame::managerSignedIn()
{
    if (signin::currentUser().IsManager())
        return true;
    modulegeneral::ShowWarning(managerpanel::kManagerOnly, this);
    lock();
    return false;
}

void ManagerPanelFrame::guarded(QPushButton *button, const std::function<void()> &action)
{
    // The action is captured by copy, because the reference points to a temporary made for the
    // call in the constructor and gone long before a click.
    connect(button, &QPushButton::clicked, this, [this, action] {
        if (!managerSignedIn())
            return;
        // The box is read at the click and not cleared afterwards, so one typed code serves
        // several buttons until lock() or the database copy empties it.
        if (managerpanel::isAccessCode(sif->text())) {
            action();
            return;
        }
        modulegeneral::ShowWarning(
            QStringLiteral("Yetkisiz Giriş  !  Verilerin kalıcı olarak silinmemesi için yanlış şifre girmeyiniz"), this);
        emit quitRequested();
    });
}

void ManagerPanelFrame::chooseShopMode(managerpanel::ShopMode mode)
{
    // The namespace must be written out: the bare name would find this method and call it without
    // end. The same holds in setModule().
    managerpanel::chooseShopMode(mode);
    emit shopModeChosen();
}

void ManagerPanelFrame::setModule(managerpanel::Module module)
{
    managerpanel::setModule(module);
    emit quitRequested();
}

void ManagerPanelFrame::changeBusinessName()
{
    // The name is read from the settings store, not from a control of this panel, and written back
    // through writeBusinessName(), which refuses one that is too long. On a refusal nothing quits,
    // so the name can be corrected.
    settings::Store &store = settings::Store::instance();
    if (!store.writeBusinessName(store.text(settings::key::BusinessName))) {
        modulegeneral::ShowWarning(QStringLiteral("Firma ünvanı en fazla %1 karakter olabilir.")
                                       .arg(sifreleme::kLongestPlainText),
                                   this);
        return;
    }
    inform(this, QStringLiteral("Firma Ünvanı Değişti."));
    emit quitRequested();
}

// The deletion screen opens, inside the panel, only after a copy of the
// database that passed its check.
void ManagerPanelFrame::copyDatabaseForDeletion()
{
    // One moment serves both calls, so the path shown to the user is worked out from the same time
    // as the copy. Asking the clock twice could give two different times.
    const QDateTime now = QDateTime::currentDateTime();
    const QString target = backup::deletionCopyPath(now);
    const core::Result copied = backup::copyBeforeDeletion(now);
    if (!copied.ok()) {
        modulegeneral::ShowWarning(copied.message() + QStringLiteral("\n\nSilme ekranı açılmadı."), this);
        return;
    }
    inform(this, QStringLiteral("VERİTABANI ") + target + QStringLiteral(" DİZİNE YEDEKLENDİ "));
    // The code has done its work, and the other main buttons need it typed again. The deletion
    // buttons go on working without it.
    sif->clear();
    silmekeran->show();
}

void ManagerPanelFrame::deletion(QPushButton *button, managerpanel::Deletion deletion)
{
    // The group stays open after a deletion, so several can follow one copy of the database. The
    // outcome's message is shown as information when WarnUnlessDone() returns true.
    connect(button, &QPushButton::clicked, this, [this, deletion] {
        if (!managerSignedIn())
            return;
        const core::Result outcome = managerpanel::runDeletion(deletion);
        if (modulegeneral::WarnUnlessDone(outcome, this))
            inform(this, outcome.message());
    });
}
