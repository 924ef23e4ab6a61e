/*
 * Builds a page of large keys in a one-column grid and ties each to what it opens. The constructor
 * does all the wiring: the leads of a local table go through open(), which looks up a registered
 * opener by the key's name, while the backup key shows its screen directly. Both ways close the
 * page only after the other screen was asked for, so a lead without an opener leaves the user
 * where he was.
 */
#include "core/ui/nerdenbaslamaliyim.h"

#include "core/glossy/candybutton.h"
#include "core/ui/frmbackup.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

// Ignored lets the layout set a key's width instead of its caption, though never below 560;
// Expanding shares the spare height among the keys.
const namedwidgets::KeyLook kLeadKey{.points = 12,
                                     .least = {560, 52},
                                     .growth = QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding)};

// Key n stands in row n / kColumns, column n % kColumns: with 1, key 3 is in row 3, column 0; with
// 2 it would be in row 1, column 1.
constexpr int kColumns = 1;

}  // namespace

nerdenbaslamaliyim::nerdenbaslamaliyim(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nerdenbaslamaliyim"));
    setWindowTitle(QStringLiteral("NEREDEN BAŞLAMALIYIM"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));

    auto *frame = new QGroupBox(QStringLiteral("NEREDEN BAŞLAMALIYIM"), this);
    frame->setObjectName(QStringLiteral("nerdenbaslamaliyimframe"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(16, 20, 16, 16);
    grid->setSpacing(12);
    auto *root = new QVBoxLayout(this);
    root->addWidget(frame);

    // Screens of other subsystems, opened through what the program registers,
    // each with its screen where that screen asks for a permission.
    const struct {
        // Both the key's object name and the end of the name its opener is registered under, so
        // the two change together.
        QString name;
        QString caption;
        // Empty where the key is not gated.
        QString screen;
    } leads[] = {{QStringLiteral("Command2"), QStringLiteral("ÖNCE ÜRÜNLERİNİZİ KAYDEDİN"),
                  QStringLiteral("urunlistesiyeni")},
                 {QStringLiteral("cmdenter"), QStringLiteral("ALDIĞINIZ ÜRÜNLERİ EKLEYİN"), QStringLiteral("stokeklemenu")},
                 {QStringLiteral("Command8"), QStringLiteral("ÜRÜNLERİNİZİN ALIŞ- SATIŞ VE KâRINIZA BAKIN"),
                  QStringLiteral("stokhesaplar")},
                 {QStringLiteral("Command7"), QStringLiteral("MÜŞTERİLERDEN ALACAKLARINIZA BAKIN"), {}},
                 {QStringLiteral("Command10"), QStringLiteral("TOPTANCILARA OLAN BORÇLARINIZA BAKIN"), {}},
                 {QStringLiteral("Command6"), QStringLiteral("GÜNLÜK CİRONUZA BAKIN"), QStringLiteral("raporlaryeni")}};
    // Counts on past the loop: the six leads take rows 0 to 5, and the backup key follows in row
    // 6.
    int index = 0;
    for (const auto &lead : leads) {
        CandyButton *button = namedwidgets::touchButton(lead.name, lead.caption, this, kLeadKey);
        // The name is copied into the handler, since the table is gone once the constructor
        // returns.
        connect(button, &QAbstractButton::clicked, this, [this, name = lead.name] { open(name); });
        if (!lead.screen.isEmpty())
            screens::gate(button, lead.screen);
        grid->addWidget(button, index / kColumns, index % kColumns);
        ++index;
    }
    CandyButton *backup = namedwidgets::touchButton(QStringLiteral("Command1"), QStringLiteral("PROGRAMI YEDEKLEYİN"),
                                                    this, kLeadKey);
    connect(backup, &QAbstractButton::clicked, this, &nerdenbaslamaliyim::openBackup);
    grid->addWidget(backup, index / kColumns, index % kColumns);
    ++index;
    // Leads nowhere, as it always has.
    grid->addWidget(namedwidgets::touchButton(QStringLiteral("Command4"), QStringLiteral("AZ KALAN ÜRÜNLERİNİZE BAKIN"),
                                              this, kLeadKey),
                    index / kColumns, index % kColumns);
    ++index;
    CandyButton *back = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), this, kLeadKey);
    connect(back, &QAbstractButton::clicked, this, &QWidget::close);
    grid->addWidget(back, index / kColumns, 0, 1, kColumns);
    resize(760, 680);
}


void nerdenbaslamaliyim::open(const QString &buttonName)
{
    // The key Command7 asks for "nerdenbaslamaliyim/Command7"; false means that nothing was
    // opened, and the page must then stay.
    if (!screenopeners::run(QStringLiteral("nerdenbaslamaliyim/") + buttonName)) {
        screenopeners::showNotReady(this);
        return;
    }
    close();
}

void nerdenbaslamaliyim::openBackup()
{
    screens::show<frmBackUp>();
    close();
}
