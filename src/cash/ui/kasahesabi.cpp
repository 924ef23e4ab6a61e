/*
 * Turns one table of commands into a column of buttons and shows two stock lists in a single grid
 * beside it. A button opens a screen directly, starts a list, or runs a function looked up by the
 * button's name. Those functions sit in a registry shared by all instances of the screen and are
 * looked up at the click, so they may be set before or after the screen is built. Both lists pass
 * through list(), which loads the grid in the background.
 */
#include "cash/ui/kasahesabi.h"

#include "cash/stockalerts.h"
#include "cash/ui/cashui.h"
#include "cash/ui/kasa2021.h"
#include "cash/ui/tillscreens.h"
#include "core/db/connection.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/anamenu.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

namespace {

namespace alerts = cash::stockalerts;

// A static inside a function is created on first use, so an opener can be registered from any
// start-up code without depending on the order in which source files are initialised.
QHash<QString, kasahesabi::Opener> &openers()
{
    static QHash<QString, kasahesabi::Opener> registered;
    return registered;
}

// The grid gets these columns once and both alerts load into it, so a change here shows in the
// expired list and in the critical one.
grid::Columns columns()
{
    using grid::ValueKind;
    return {grid::Column("barkod", "BARKOD", ValueKind::Text, 140),
            grid::Column("urun", "Ürün adı", ValueKind::Text, 300),
            grid::Column("stok", "Mevcut stok", ValueKind::Quantity, 100),
            grid::Column("kritikstok", "Kritik stok", ValueKind::Quantity, 100),
            grid::Column("sontarih", "SON KUL. TARİHİ", ValueKind::Date, 120)};
}

}  // namespace

// A second call for the same button replaces its opener, and an empty function removes it: after
// setOpener("vkCommand9", {}) the button is back to the notice that the screen is not ready.
void kasahesabi::setOpener(const QString &buttonName, Opener opener)
{
    if (opener)
        openers().insert(buttonName, std::move(opener));
    else
        openers().remove(buttonName);
}

// An opener found here can be called, because setOpener() does not store empty functions.
bool kasahesabi::hasOpener(const QString &buttonName)
{
    return openers().contains(buttonName);
}

kasahesabi::kasahesabi(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kasahesabi"));
    setWindowTitle(QStringLiteral("KASA HESABI"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("cash"));
    resize(1000, 680);

    QGroupBox *buttons = cash::ui::panel(QStringLiteral("menu"), QStringLiteral("KASA HESABI"), this);
    auto *buttonGrid = new QGridLayout(buttons);
    // The inner function copies the name because it runs long after the constructor has returned;
    // a reference would then point at nothing.
    const auto external = [this](const QString &name) {
        return [this, name] {
            const auto found = openers().constFind(name);
            if (found == openers().constEnd())
                mainmenu::showNotReady(this);
            else
                found.value()();
        };
    };
    // Each with the screen it opens where that screen asks for a permission.
    const QList<std::tuple<QString, QString, std::function<void()>, QString>> commands{
        {QStringLiteral("cmdenter"), QStringLiteral("KASA EKLE"),
         [this] { kasaekleyeni::openFor(cash::till::CashMove::Add, this); }, QStringLiteral("kasaekleyeni")},
        {QStringLiteral("Command1"), QStringLiteral("KASA ÇIKAR"),
         [this] { kasaekleyeni::openFor(cash::till::CashMove::TakeOut, this); }, QStringLiteral("kasaekleyeni")},
        {QStringLiteral("Command3"), QStringLiteral("KASA RAPORU"), [this] { screens::show<kasa2021>(this); },
         QStringLiteral("kasa2021")},
        {QStringLiteral("vkCommand9"), QStringLiteral("Z RAPORU"), external(QStringLiteral("vkCommand9")),
         QStringLiteral("kasaraporuyeni2")},
        {QStringLiteral("vkCommand4"), QStringLiteral("KASA TESLİM ET"),
         [this] { kasateslimal::openFor(cash::till::HandOverMode::HandOver, this); }, QStringLiteral("kasateslimal")},
        {QStringLiteral("vkCommand5"), QStringLiteral("KASA TESLİM AL"),
         [this] { kasateslimal::openFor(cash::till::HandOverMode::TakeOver, this); }, QStringLiteral("kasateslimal")},
        {QStringLiteral("vkCommand8"), QStringLiteral("SON KULANMA TARİHİ GELENLER"), [this] { listExpired(); }, {}},
        {QStringLiteral("vkCommand7"), QStringLiteral("KRİTİK STOKTA OLANLAR"), [this] { listCritical(); }, {}},
        {QStringLiteral("vkCommand6"), QStringLiteral("TOPTANCI HESAPLARI"), external(QStringLiteral("vkCommand6")), {}},
        {QStringLiteral("vkCommand3"), QStringLiteral("ALIŞ FATURASI"), external(QStringLiteral("vkCommand3")),
         QStringLiteral("alisyeni")},
        {QStringLiteral("vkCommand2"), QStringLiteral("MÜŞTERİ HESAPLARI"), external(QStringLiteral("vkCommand2")), {}},
        {QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), [this] { close(); }, {}}};
    // The position in the table is the row of the button, so reordering the table reorders the
    // menu.
    for (int i = 0; i < commands.size(); ++i) {
        const auto &[name, caption, action, screen] = commands[i];
        CandyButton *button = namedwidgets::touchButton(name, caption, buttons, cash::ui::kKey.withPoints(9));
        button->setMinimumHeight(42);
        connect(button, &CandyButton::clicked, this, action);
        // An empty screen name leaves the button ungated. That holds for the two stock lists, the
        // wholesaler and customer accounts, and GERİ.
        if (!screen.isEmpty())
            screens::gate(button, screen);
        buttonGrid->addWidget(button, i, 0);
    }

    period = new PeriodSelector(PeriodSelector::Times::Hidden, this);
    period->setCaptions(QStringLiteral("İLK TARİH"), QStringLiteral("SON TARİH"));
    // The selector only displays a range here: it cannot be edited, and nothing on this screen
    // listens for a change of its dates.
    period->setEnabled(false);
    TDBGrid1 = new grid::ui::ListGrid(QStringLiteral("kasahesabi.TDBGrid1"), columns(), this);
    TDBGrid1->setFooterVisible(false);
    say = new QLabel(this);
    say->setObjectName(QStringLiteral("say"));
    TDBGrid1->addSummary({say}, [this] { say->setText(QString::number(TDBGrid1->model()->rowCount())); });

    auto *listColumn = new QVBoxLayout;
    auto *listHeader = new QHBoxLayout;
    listHeader->addWidget(period);
    listHeader->addStretch(1);
    listHeader->addWidget(cash::ui::label(QStringLiteral("ÜRÜN SAYISI"), this));
    listHeader->addWidget(say);
    listColumn->addLayout(listHeader);
    listColumn->addWidget(TDBGrid1, 1);
    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    buttons->setFixedWidth(290);
    root->addWidget(buttons);
    root->addLayout(listColumn, 1);
}

// The dates are for show: on 15 March the selector reads 1 January 2010 to 14 March. The query
// does not take them from there; list() gives it today's date.
void kasahesabi::listExpired()
{
    period->setDates(QDate(2010, 1, 1), QDate::currentDate().addDays(-1));
    list(int(alerts::Alert::Expired));
}

void kasahesabi::listCritical()
{
    list(int(alerts::Alert::Critical));
}

// The header does not know the alert type, so it travels as an int and is cast back; callers must
// pass a value of alerts::Alert. The rows arrive in the background, so code after this call cannot
// count on them.
void kasahesabi::list(int alert)
{
    const auto kind = alerts::Alert(alert);
    TDBGrid1->model()->loadInBackground(connection::Db(), alerts::sql(kind),
                                        alerts::values(kind, QDate::currentDate()));
}
