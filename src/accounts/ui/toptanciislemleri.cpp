/*
 * Shows a supplier menu of four buttons in a two-by-two grid and sends the user on from there.
 * Adding a supplier and the supplier list replace the menu: each opens its own window and then
 * closes this one. The debt list only opens a print preview, so the menu stays for the next
 * choice. The window deletes itself on closing, so no pointer to it should be kept after that.
 */
#include "accounts/ui/toptanciislemleri.h"

#include "accounts/ui/menuparts.h"
#include "accounts/ui/toptanciekle.h"
#include "accounts/ui/toptancihesabi.h"
#include "core/glossy/candybutton.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

const QString kDebtTemplate = QStringLiteral("toptanci.fr3");

}  // namespace

toptanciislemleri::toptanciislemleri(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("toptanciislemleri"));
    setWindowTitle(QStringLiteral("TOPTANCI İŞLEMLERİ"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A plain QWidget subclass does not paint a style sheet background by itself; this attribute
    // makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));

    auto *frame = new QGroupBox(QStringLiteral("TOPTANCI İŞLEMLERİ"), this);
    auto *grid = new QGridLayout(frame);
    CandyButton *add = namedwidgets::touchButton(QStringLiteral("Command2"), QStringLiteral("TOPTANCI  EKLE"), frame,
                                                 menuparts::kMenuKey);
    CandyButton *accounts = namedwidgets::touchButton(QStringLiteral("Command3"), QStringLiteral("TOPTANCI HESAPLARI"),
                                                      frame, menuparts::kMenuKey);
    CandyButton *debts = namedwidgets::touchButton(QStringLiteral("Command4"), QStringLiteral(" TOPTANCI BORCUNUZ"),
                                                   frame, menuparts::kMenuKey);
    CandyButton *back = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), frame,
                                                  menuparts::kMenuKey);
    grid->addWidget(add, 0, 0);
    grid->addWidget(accounts, 0, 1);
    grid->addWidget(debts, 1, 0);
    grid->addWidget(back, 1, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->addWidget(frame);

    // The next screen is opened before the menu closes, so there is no moment between the two
    // without a window. Closing inside the handler is possible because Qt deletes a
    // WA_DeleteOnClose widget later, from the event loop, and not while its button's signal is
    // still running.
    connect(add, &CandyButton::clicked, this, [this] {
        toptanciekle::open();
        close();
    });
    connect(accounts, &CandyButton::clicked, this, [this] {
        toptancihesabi::open();
        close();
    });
    connect(debts, &CandyButton::clicked, this, &toptanciislemleri::previewDebts);
    connect(back, &CandyButton::clicked, this, &QWidget::close);
}

toptanciislemleri &toptanciislemleri::open()
{
    return *screens::show<toptanciislemleri>();
}

void toptanciislemleri::previewDebts()
{
    // The menu's own window title goes along with the template, so changing the title in the
    // constructor changes what the preview is given too.
    menuparts::previewTemplate(kDebtTemplate, windowTitle(), this);
}
