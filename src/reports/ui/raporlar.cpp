/*
 * Shows a grid of report buttons built from one table of entries, and repairs receipts once while
 * the window is constructed. A click goes to press, which finds the entry by name and either calls
 * the opener stored in it or asks screenopeners for one registered under that name. The entry also
 * says whether the menu closes once the report has been asked for.
 */
#include "reports/ui/raporlar.h"

#include "cash/dayend/rebalance.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "reports/ui/genelrapor.h"
#include "reports/ui/raporgirrcik.h"
#include "reports/ui/raporlarrestarant.h"
#include "reports/ui/raporlaryeni.h"
#include "reports/ui/reportwindow.h"
#include "reports/ui/supheliraporlar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kColumns = 3;

// An empty own is a valid state, not an omission: press then looks up the opener by the button's
// name.
struct Entry {
    QString name;
    QString caption;
    std::function<void(QWidget *)> own;  // a report of this menu; else the program's place
    bool closes;
};

// The name serves as the button's name, as the key press searches by and as the last part of the
// registered opener's path, so changing one here means changing its registration too. The order of
// the list is the order of the buttons, row by row. The list is built on the first call and shared
// afterwards.
const QList<Entry> &entries()
{
    static const QList<Entry> all{
        {QStringLiteral("Command2"), QStringLiteral("ÜRÜN BAZLI SATIŞ RAPORU"), &raporlaryeni::open, true},
        {QStringLiteral("vkCommand10"), QStringLiteral("FİŞ BAZLI SATIŞ"), &raporlarrestarant::open, false},
        {QStringLiteral("vkCommand5"), QStringLiteral("GENEL RAPORLAR"), &genelrapor::open, false},
        {QStringLiteral("vkCommand8"), QStringLiteral("ŞÜPHELİ İŞLEM RAPORU"), &supheliraporlar::open, false},
        {QStringLiteral("vkCommand11"), QStringLiteral("STOK GİRİŞ ÇIKIŞ RAPORU"), &raporgirrcik::open, false},
        {QStringLiteral("vkCommand9"), QStringLiteral("RAPORLAR TOPLAMI"), {}, false},
        {QStringLiteral("vkCommand7"), QStringLiteral("KASA RAPORU"), {}, true},
        {QStringLiteral("ss"), QStringLiteral("FİŞ BAZINDA RAPOR"), {}, true},
        {QStringLiteral("vkCommand2"), QStringLiteral("STOK RAPORU"), {}, true},
        {QStringLiteral("vkCommand6"), QStringLiteral("KRİTİK STOK RAPORU"), {}, false},
        {QStringLiteral("Command4"), QStringLiteral("AZ KALAN ÜRÜN RAPORU"), {}, true},
        {QStringLiteral("vkCommand4"), QStringLiteral("SON KULLANMA TARİHİ GEÇENLER"), {}, true},
        {QStringLiteral("vkCommand3"), QStringLiteral("ALIŞ RAPORU"), {}, false}};
    return all;
}

}  // namespace

raporlar::raporlar(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("raporlar"));
    setWindowTitle(QStringLiteral("RAPORLAR"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("report"));

    auto *frame = new QGroupBox(QStringLiteral("RAPORLAR"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *grid = new QGridLayout(frame);
    grid->setSpacing(8);
    int index = 0;
    for (const Entry &entry : entries()) {
        CandyButton *command = namedwidgets::touchButton(entry.name, entry.caption, frame,
                                                         reports::ui::kKey.withPoints(11));
        command->setMinimumSize(screenfit::scaled(250), screenfit::scaled(64));
        // The ignored horizontal policy keeps a long caption from widening its grid column; the
        // minimum width set above still holds.
        command->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        // The name and the closing flag are captured by value, so the handler does not refer to
        // the loop's variable after the loop has moved on.
        connect(command, &CandyButton::clicked, this,
                [this, name = entry.name, closes = entry.closes] { press(name, closes); });
        grid->addWidget(command, index / kColumns, index % kColumns);
        ++index;
    }
    CandyButton *back = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), frame,
                                                  reports::ui::kKey.withPoints(11));
    back->setMinimumHeight(screenfit::scaled(64));
    connect(back, &CandyButton::clicked, this, &QWidget::close);
    // The back button follows the last entry and takes what is left of its row. With 13 entries
    // index is 13, so it goes to row 4, column 1 and spans 2 columns. Were the last row full,
    // index % kColumns would be 0 and it would span a new row of 3.
    grid->addWidget(back, index / kColumns, index % kColumns, 1, kColumns - index % kColumns);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->addWidget(frame);
    resize(900, 560);

    // Before the menu is first drawn: the reports add up these parts. A
    // repair that fails changes nothing and keeps nobody from the reports.
    QSqlDatabase database = connection::Db();
    QString error;
    // A failure is only logged and the constructor goes on, so the window still opens. The call
    // runs for every new menu window, not for every report opened from it.
    if (!cash::dayend::rebalanceReceipts(database, QDate::currentDate(), QString(),
                                         signin::currentUser().CurrentUserName(), QDateTime::currentDateTime(), &error))
        qWarning("receipts not repaired: %s", qPrintable(error));
}

raporlar *raporlar::open(QWidget *from)
{
    return screens::show<raporlar>(from);
}

// The search goes by object name through all the children, and gives null when no button has that
// name.
CandyButton *raporlar::button(const QString &name) const
{
    return findChild<CandyButton *>(name);
}

void raporlar::press(const QString &name, bool closes)
{
    for (const Entry &entry : entries()) {
        if (entry.name != name)
            continue;
        if (entry.own) {
            entry.own(this);
        } else if (!screenopeners::run(QStringLiteral("raporlar/") + name)) {
            // Without a registered opener the menu stays open, even for an entry marked to close
            // it, so the user can pick something else.
            screenopeners::showNotReady(this);
            return;
        }
        break;
    }
    // Closing also deletes the window, as WA_DeleteOnClose is set, so it comes last and nothing
    // after it may use the menu.
    if (closes)
        close();
}
