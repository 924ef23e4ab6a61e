#include "accounts/ui/musteriislemleri.h"

#include "accounts/ui/menuparts.h"
#include "accounts/ui/musteriek.h"
#include "accounts/ui/musterihesbi.h"
#include "accounts/ui/musteriodemegunu.h"
#include "accounts/ui/supplierstyle.h"
#include "core/glossy/candybutton.h"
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
    setStyleSheet(supplierstyle::sheet(objectName()));

    auto *frame = new QGroupBox(QStringLiteral("MÜŞTERİ İŞLEMLERİ"), this);
    auto *grid = new QGridLayout(frame);
    CandyButton *unpaid =
        menuparts::menuButton(QStringLiteral("Command1"), QStringLiteral("ÖDEME YAPMAYAN MÜŞTERİLER"), frame);
    CandyButton *accounts = menuparts::menuButton(QStringLiteral("Command3"), QStringLiteral("MÜŞTERİ HESAPLARI"), frame);
    CandyButton *add = menuparts::menuButton(QStringLiteral("Command2"), QStringLiteral("CARİ MÜŞTERİ EKLE"), frame);
    CandyButton *debts = menuparts::menuButton(QStringLiteral("Command4"), QStringLiteral("TÜM MÜŞTERİ BORÇLARI"), frame);
    CandyButton *back = menuparts::menuButton(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), frame);
    grid->addWidget(unpaid, 0, 0);
    grid->addWidget(accounts, 0, 1);
    grid->addWidget(add, 1, 0);
    grid->addWidget(debts, 1, 1);
    grid->addWidget(back, 2, 0, 1, 2);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->addWidget(frame);

    connect(unpaid, &CandyButton::clicked, this, [] { screens::show<musteriodemegunu>(); });
    connect(accounts, &CandyButton::clicked, this, [this] {
        musterihesbi::open();
        close();
    });
    connect(add, &CandyButton::clicked, this, [this] {
        screens::show<musteriek>();
        close();
    });
    connect(debts, &CandyButton::clicked, this,
            [this] { menuparts::previewTemplate(QStringLiteral("musteri.fr3"), windowTitle(), this); });
    connect(back, &CandyButton::clicked, this, &QWidget::close);
}

musteriislemleri &musteriislemleri::open()
{
    return *screens::show<musteriislemleri>();
}
