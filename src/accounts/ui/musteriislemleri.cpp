/*
 * Builds the customer menu as a two-column grid of touch buttons and connects each to its task.
 * The buttons for the customer list and for adding a customer close the menu after opening the
 * next screen; those for unpaid customers and for the printed balances leave it open. Closing
 * deletes the window, so a reference from open() must not be kept past that.
 */
#include "accounts/ui/musteriislemleri.h"

#include "accounts/ui/menuparts.h"
#include "accounts/ui/musteriek.h"
#include "accounts/ui/musterihesbi.h"
#include "accounts/ui/musteriodemegunu.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

musteriislemleri::musteriislemleri(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("musteriislemleri"));
    setWindowTitle(QStringLiteral("MÜŞTERİ İŞLEMLERİ"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));

    auto *frame = new QGroupBox(QStringLiteral("MÜŞTERİ İŞLEMLERİ"), this);
    auto *grid = new QGridLayout(frame);
    CandyButton *unpaid =
        namedwidgets::touchButton(QStringLiteral("Command1"), QStringLiteral("ÖDEME YAPMAYAN MÜŞTERİLER"), frame,
                                  menuparts::kMenuKey);
    CandyButton *accounts = namedwidgets::touchButton(QStringLiteral("Command3"), QStringLiteral("MÜŞTERİ HESAPLARI"),
                                                      frame, menuparts::kMenuKey);
    CandyButton *add = namedwidgets::touchButton(QStringLiteral("Command2"), QStringLiteral("CARİ MÜŞTERİ EKLE"), frame,
                                                 menuparts::kMenuKey);
    CandyButton *debts = namedwidgets::touchButton(QStringLiteral("Command4"), QStringLiteral("TÜM MÜŞTERİ BORÇLARI"),
                                                   frame, menuparts::kMenuKey);
    CandyButton *back = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), frame,
                                                  menuparts::kMenuKey);
    grid->addWidget(unpaid, 0, 0);
    grid->addWidget(accounts, 0, 1);
    grid->addWidget(add, 1, 0);
    grid->addWidget(debts, 1, 1);
    // Spans both columns: row 2, column 0, one row high and two columns wide.
    grid->addWidget(back, 2, 0, 1, 2);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->addWidget(frame);

    connect(unpaid, &CandyButton::clicked, this, [] { screens::show<musteriodemegunu>(); });
    // The next screen is opened first and close() comes last, because WA_DeleteOnClose has the
    // menu destroyed after it. The add button keeps the same order.
    connect(accounts, &CandyButton::clicked, this, [this] {
        musterihesbi::open();
        close();
    });
    connect(add, &CandyButton::clicked, this, [this] {
        screens::show<musteriek>();
        close();
    });
    // The menu passes itself and its title to the preview, so unlike the two buttons above it does
    // not close.
    connect(debts, &CandyButton::clicked, this,
            [this] { menuparts::previewTemplate(QStringLiteral("musteri.fr3"), windowTitle(), this); });
    connect(back, &CandyButton::clicked, this, &QWidget::close);
}

musteriislemleri &musteriislemleri::open()
{
    return *screens::show<musteriislemleri>();
}
