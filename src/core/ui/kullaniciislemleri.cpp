/*
 * A small menu that leads to other screens and then closes itself. Changing the user goes to the
 * sign-in screen's changeUser, and "KULLANICI EKLE" opens the user list, from which a user can be
 * added.
 */
#include "core/ui/kullaniciislemleri.h"

#include "core/ui/frmaccount.h"
#include "core/ui/frmlogin.h"
#include "core/ui/screens.h"

#include <QPushButton>
#include <QVBoxLayout>

kullaniciislemleri::kullaniciislemleri(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kullaniciislemleri"));
    setWindowTitle(QStringLiteral("KULLANICI İŞLEMLERİ"));

    auto *changeUser = new QPushButton(QStringLiteral("KULLANICI DEĞİŞTİR"), this);
    auto *addUser = new QPushButton(QStringLiteral("KULLANICI EKLE"), this);
    auto *back = new QPushButton(QStringLiteral("GERİ"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(changeUser);
    layout->addWidget(addUser);
    layout->addWidget(back);

    connect(changeUser, &QPushButton::clicked, this, [this] {
        // changeUser may turn the change down; the menu closes in either case.
        screens::get<frmlogin>().changeUser();
        close();
    });
    connect(addUser, &QPushButton::clicked, this, [this] {
        screens::show<FrmAccount>();
        close();
    });
    connect(back, &QPushButton::clicked, this, &QWidget::close);
}
