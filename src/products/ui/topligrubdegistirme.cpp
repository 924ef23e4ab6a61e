/*
 * Moves all products of one group name to another group and gives them the VAT in the box.
 * Choosing a target fills in that group's VAT, which can still be changed by hand. changeAll asks
 * first, then passes the three texts to groups::regroup and shows how many products were examined
 * and how many changed.
 */
#include "products/ui/topligrubdegistirme.h"

#include "core/db/connection.h"
#include "core/controls/button_xp.h"
#include "core/glossy/candybutton.h"
#include "core/ui/figurebox.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/writenotices.h"
#include "products/productgroups.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

namespace groups = products::groups;

}  // namespace

topligrubdegistirme::topligrubdegistirme(QWidget *parent)
    : QWidget(parent)
    , greubsec(new QComboBox(this))
    , eski(new QLineEdit(this))
    , kdvrakam(new FigureBox(FigureBox::Kind::Percent, QStringLiteral("kdvrakam"), this, 6))
    , say(new QLabel(QStringLiteral("0"), this))
    , say1(new QLabel(QStringLiteral("0"), this))
{
    setObjectName(QStringLiteral("toplıgrubdegistirme"));
    setWindowTitle(QStringLiteral("Toplu grub adı değiştirme"));
    writenotices::tellOnOpen(this, groups::kRegroupKind);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    resize(640, 420);

    greubsec->setObjectName(QStringLiteral("greubsec"));
    // Editable, so the target may also be a name that is not in the list. NoInsert keeps such
    // typed names from being added to the choices.
    greubsec->setEditable(true);
    greubsec->setInsertPolicy(QComboBox::NoInsert);
    greubsec->lineEdit()->setPlaceholderText(QStringLiteral("Ürün grubu seçiniz"));
    screenfit::keepChoiceWithinRoom(greubsec);
    greubsec->addItems(groups::names(connection::Db()));
    // Adding the names selects the first one. Index -1 undoes that, so the text is empty, the
    // placeholder shows and no target is taken by accident.
    greubsec->setCurrentIndex(-1);
    eski->setObjectName(QStringLiteral("eski"));
    // Stands until a group is chosen; chooseTarget then puts that group's own rate in its place.
    kdvrakam->setText(groups::kDefaultVat);
    say->setObjectName(QStringLiteral("say"));
    say1->setObjectName(QStringLiteral("say1"));
    // activated comes only from a choice by the user, not from setCurrentIndex, so the default VAT
    // set above is not overwritten while the window is built.
    connect(greubsec, &QComboBox::activated, this, &topligrubdegistirme::chooseTarget);

    auto *Button_XP1 = new Button_XP(QStringLiteral("Button_XP1"), this);
    Button_XP1->setObjectName(QStringLiteral("Button_XP1"));
    Button_XP1->setCaption(QStringLiteral("TÜM GRUP ADINI DEĞİŞTİR"));
    Button_XP1->setButtonStyle(3);
    Button_XP1->setMinimumHeight(48);
    connect(Button_XP1, &Button_XP::Click, this, &topligrubdegistirme::changeAll);
    CandyButton *vkCommand1 = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("GERİ"), this);
    vkCommand1->setMinimumHeight(48);
    connect(vkCommand1, &QAbstractButton::clicked, this, &QWidget::close);

    auto *frame = new QGroupBox(QStringLiteral("TOPLU GRUP ADINI DEĞİŞTİRME"), this);
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(14, 18, 14, 14);
    grid->setVerticalSpacing(8);
    grid->addWidget(new QLabel(QStringLiteral("ESKİ ÜRÜN GRUP ADINI GİRİN"), frame), 0, 0, 1, 2);
    grid->addWidget(eski, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("ÜRÜN GURUBU SEÇ"), frame), 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("KDV"), frame), 2, 1);
    grid->addWidget(greubsec, 3, 0);
    grid->addWidget(kdvrakam, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("ÜRÜN SAYISI"), frame), 4, 0);
    grid->addWidget(new QLabel(QStringLiteral("DEĞİŞEN"), frame), 4, 1);
    grid->addWidget(say, 5, 0);
    grid->addWidget(say1, 5, 1);
    grid->addWidget(Button_XP1, 6, 0);
    grid->addWidget(vkCommand1, 6, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    // Row 7 holds nothing and takes the spare height, which keeps the rows above together.
    grid->setRowStretch(7, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    root->addWidget(frame);
}

topligrubdegistirme &topligrubdegistirme::open()
{
    // The reference is valid only while the window is open, as closing deletes it.
    return *screens::show<topligrubdegistirme>();
}

void topligrubdegistirme::chooseTarget()
{
    // Replaces whatever is in the VAT box, so a rate typed by hand has to be entered after the
    // group is chosen.
    kdvrakam->setText(groups::vatOf(connection::Db(), greubsec->currentText()));
}

void topligrubdegistirme::changeAll()
{
    // The change covers a whole group at once, so nothing is touched before the question is
    // answered with yes. A no leaves the counts of the last run in place.
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral(" "), QStringLiteral("Tüm ürün grup adları değişsinmi .??")))
        return;
    // Reset before the work, so a failed run shows 0 and 0 and not the counts of the run before.
    say->setText(QStringLiteral("0"));
    say1->setText(QStringLiteral("0"));
    // The texts go in as they stand in the boxes. The rate sent is the one on screen, whether it
    // came from the group or was typed.
    const groups::Regrouped result =
        groups::regroup(connection::Db(), eski->text(), greubsec->currentText(), kdvrakam->text());
    if (!result.result.ok()) {
        msgbox::show(this, QMessageBox::Critical, QString(), result.result.message());
        return;
    }
    // The two counts can differ: 12 examined with 9 changed shows 12 and 9.
    say->setText(QString::number(result.examined));
    say1->setText(QString::number(result.changed));
    // No product was found under the old name. Both counts stay 0 and the closing message, which
    // speaks of groups put in order, is left out. With products examined it appears even if none
    // of them changed.
    if (result.examined == 0)
        return;
    msgbox::show(this, QMessageBox::NoIcon, QString(),
                 QStringLiteral("Ürün grupları düzenlendi.Ürün listenizi Ayarlardan düzenle menüsünden yenileyin"));
}
