/*
 * Shows the entry form for a new customer and hands what was typed to accounts::addCustomer. The
 * constructor makes the input boxes, then passes them with the button row to the base form's
 * build(). Command1 stores the entry and readies the form for the next customer, so several can be
 * entered one after another. The other three buttons close the form, and an accepted close emits
 * closed().
 */
#include "accounts/ui/musteriek.h"

#include "accounts/customers.h"
#include "accounts/ui/musterihesbi.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/figurebox.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kNameLength = 100;
constexpr int kPhoneLength = 30;
constexpr int kAddressLength = 250;
constexpr int kCardLength = 100;

}  // namespace

// The boxes are const pointers, so they can only be set in this initialiser list; buildBoxes and
// addCustomer rely on them being there.
musteriek::musteriek(QWidget *parent)
    : AccountEntryForm(QStringLiteral("musteriek"), QStringLiteral("Müşteri ekle"), parent)
    , txtLName(makeBox(QStringLiteral("txtLName"), kNameLength))
    , txtFName(makeBox(QStringLiteral("txtFName"), kNameLength))
    , txtCourse(makeBox(QStringLiteral("txtCourse"), kPhoneLength))
    , adres(makeBox(QStringLiteral("adres"), kAddressLength))
    , ilkborcu(makeAmountBox(QStringLiteral("ilkborcu"), QStringLiteral("0")))
    , Text2(makeAmountBox(QStringLiteral("Text2"), QString())->belowZero())
    , musterikart(makeBox(QStringLiteral("musterikart"), kCardLength))
    , fiyatgrubu(new QCheckBox(QStringLiteral("2.Fiyat Geçerli olsun"), this))
{
    look::use(this, QStringLiteral("page"));
    fiyatgrubu->setObjectName(QStringLiteral("fiyatgrubu"));
    // Set once per form: addCustomer never puts 500 back, so a limit typed for one customer is
    // offered for the next.
    Text2->setText(QStringLiteral("500"));
    // Both rows are built as arguments, before build() itself runs. Their order between themselves
    // is not fixed, so neither may depend on the other.
    build(buildBoxes(), buildButtons(),
          {{QStringLiteral("13"), QStringLiteral("txtLName"), QStringLiteral("txtFName")},
           {QStringLiteral("14"), QStringLiteral("txtFName"), QStringLiteral("txtCourse")},
           {QStringLiteral("15"), QStringLiteral("txtCourse"), QStringLiteral("txtCourse")},
           {QStringLiteral("16"), QStringLiteral("adres"), QStringLiteral("adres")},
           {QStringLiteral("17"), QStringLiteral("musterikart"), QStringLiteral("musterikart")},
           {QStringLiteral("18"), QStringLiteral("Text2"), QStringLiteral("Text2")},
           {QStringLiteral("19"), QStringLiteral("ilkborcu"), QStringLiteral("ilkborcu")}},
          txtLName);
}

QWidget *musteriek::buildBoxes()
{
    auto *frame = new QGroupBox(QStringLiteral("MÜŞTERİ EKLE"), this);
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    addRow(grid, 0, QStringLiteral("Müşteri adı"), txtLName);
    addRow(grid, 1, QStringLiteral("soyadı"), txtFName);
    addRow(grid, 2, QStringLiteral("Telefonu"), txtCourse);
    addRow(grid, 3, QStringLiteral("Adres"), adres);
    addRow(grid, 4, QStringLiteral("Varsa eski borcu"), ilkborcu, QStringLiteral("T.L."), QStringLiteral("(ör:  12,50)"));
    addRow(grid, 5, QStringLiteral("Limit"), Text2, QStringLiteral("T.L."), QStringLiteral("(ör: 500)"));
    addRow(grid, 6, QStringLiteral("M.Kartı Vergi Diresei ve no"), musterikart);
    addRow(grid, 7, QStringLiteral("Fiyat Grubu"), fiyatgrubu);
    // The box column and the last column share the spare width equally; captions and units keep
    // their natural width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

QWidget *musteriek::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *add = namedwidgets::button(QStringLiteral("Command1"), QStringLiteral("&MÜŞTERİ EKLE"), row);
    QPushButton *accounts = namedwidgets::button(QStringLiteral("Command3"), QStringLiteral("&MÜŞTERİ HESAPLARI"), row);
    QPushButton *close = namedwidgets::button(QStringLiteral("Command2"), QStringLiteral("&KAPAT"), row);
    CandyButton *back = namedwidgets::touchButton(QStringLiteral("geri"), QStringLiteral("GERİ"), row);
    back->setMinimumSize(110, 44);
    layout->addWidget(add);
    layout->addWidget(accounts);
    layout->addStretch(1);
    layout->addWidget(close);
    layout->addWidget(back);
    connect(add, &QPushButton::clicked, this, &musteriek::addCustomer);
    connect(accounts, &QPushButton::clicked, this, &musteriek::showCustomerList);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

// Copies the boxes into a CustomerEntry and stores it. The debt and the limit go over as typed
// text, so turning them into amounts is left to accounts::addCustomer.
void musteriek::addCustomer()
{
    accounts::CustomerEntry entry;
    entry.firstName = txtLName->text();
    entry.surname = txtFName->text();
    entry.phone = txtCourse->text();
    entry.address = adres->text();
    entry.openingDebt = ilkborcu->text();
    entry.limit = Text2->text();
    entry.cardNumber = musterikart->text();
    entry.secondPriceList = fiyatgrubu->isChecked();

    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // When tell() returns false the boxes keep their contents, so the user can correct the entry
    // and press the button again.
    if (!tell(accounts::addCustomer(database, entry)))
        return;
    for (QLineEdit *box : {txtLName, txtFName, txtCourse, adres})
        box->clear();
    ilkborcu->setText(QStringLiteral("0"));
    txtLName->setFocus();
}

void musteriek::showCustomerList()
{
    musterihesbi::open();
    close();
}

// The base class decides first whether the close goes ahead; closed() is held back if the event
// was ignored, because the form is then still on the screen.
void musteriek::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
