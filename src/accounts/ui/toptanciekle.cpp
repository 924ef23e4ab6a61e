/*
 * Builds the form for entering a new supplier and stores what was typed through
 * accounts::suppliers. The constructor creates the boxes first, then hands their layout, the
 * button row and a table of box names to build in the base class. addSupplier fills in two
 * defaults, stores the texts and, on success, empties the boxes and emits supplierAdded for
 * whoever opened the form. The form opens plainly through open, or application-modal through
 * openModal, and showSupplierList replaces it with the supplier list.
 */
#include "accounts/ui/toptanciekle.h"

#include "accounts/suppliers.h"
#include "accounts/ui/toptancihesabi.h"
#include "core/db/connection.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace suppliers = accounts::suppliers;

constexpr int kTextLength = 100;
constexpr int kAddressLength = 250;
const QString kWebPrefix = QStringLiteral("www.");

}  // namespace

toptanciekle::toptanciekle(QWidget *parent)
    : AccountEntryForm(QStringLiteral("toptanciekle"), QStringLiteral("Toptancı ekle"), parent)
    , txtLName(makeBox(QStringLiteral("txtLName"), kTextLength))
    , txtFName(makeBox(QStringLiteral("txtFName"), kTextLength))
    , txtCourse(makeBox(QStringLiteral("txtCourse"), kTextLength))
    , fax(makeBox(QStringLiteral("fax"), kTextLength))
    , adres(makeBox(QStringLiteral("adres"), kAddressLength))
    , mail(makeBox(QStringLiteral("mail"), kTextLength))
    , site(makeBox(QStringLiteral("site"), kTextLength, kWebPrefix))
    , ilkborcu(makeAmountBox(QStringLiteral("ilkborcu"), QStringLiteral("0")))
    , Text1(makeBox(QStringLiteral("Text1"), kTextLength))
{
    look::use(this, QStringLiteral("supplier"));
    // buildBoxes gives this box no row; it only carries the number addSupplier writes after a
    // successful store.
    Text1->hide();
    // C++ leaves the order of buildBoxes and buildButtons open here, so neither may rely on the
    // other having run. The names in the table repeat those given to makeBox and makeAmountBox;
    // rename a box in both places.
    build(buildBoxes(), buildButtons(),
          {{QStringLiteral("5"), QStringLiteral("txtLName"), QStringLiteral("txtFName")},
           {QStringLiteral("6"), QStringLiteral("txtFName"), QStringLiteral("txtCourse")},
           {QStringLiteral("7"), QStringLiteral("txtCourse"), QStringLiteral("txtCourse")},
           {QStringLiteral("8"), QStringLiteral("fax"), QStringLiteral("fax")},
           {QStringLiteral("9"), QStringLiteral("adres"), QStringLiteral("mail")},
           {QStringLiteral("10"), QStringLiteral("mail"), QStringLiteral("site")},
           {QStringLiteral("11"), QStringLiteral("site"), QStringLiteral("ilkborcu")},
           {QStringLiteral("12"), QStringLiteral("ilkborcu"), QStringLiteral("ilkborcu")}},
          txtLName);
}

toptanciekle &toptanciekle::open()
{
    return *screens::show<toptanciekle>();
}

toptanciekle &toptanciekle::openModal()
{
    toptanciekle &screen = screens::get<toptanciekle>();
    // Qt applies a changed modality only when a window is next shown, so it is set while the form
    // is hidden. A form already on screen keeps the modality it has and is just brought to the
    // front.
    if (!screen.isVisible())
        screen.setWindowModality(Qt::ApplicationModal);
    screen.show();
    screen.raise();
    screen.activateWindow();
    return screen;
}

QWidget *toptanciekle::buildBoxes()
{
    auto *frame = new QGroupBox(QStringLiteral("TOPTANCI EKLE"), this);
    auto *grid = new QGridLayout(frame);
    addRow(grid, 0, QStringLiteral("Firma adı"), txtLName);
    addRow(grid, 1, QStringLiteral("Yetkili"), txtFName);
    addRow(grid, 2, QStringLiteral("Telefonu"), txtCourse);
    addRow(grid, 3, QStringLiteral("Fax"), fax);
    addRow(grid, 4, QStringLiteral("Adres"), adres);
    addRow(grid, 5, QStringLiteral("Mail"), mail);
    addRow(grid, 6, QStringLiteral("Site"), site);
    addRow(grid, 7, QStringLiteral("Varsa eski borcunuz"), ilkborcu, QStringLiteral("T.L."));
    grid->setColumnStretch(1, 1);
    return frame;
}

QWidget *toptanciekle::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *close = namedwidgets::button(QStringLiteral("cmdClose"), QStringLiteral("&KAPAT"), row);
    QPushButton *accounts = namedwidgets::button(QStringLiteral("Command2"), QStringLiteral("&TOPTANCI HESAPLARI"), row);
    QPushButton *add = namedwidgets::button(QStringLiteral("cmdOk"), QStringLiteral("&TOPTANCI EKLE"), row);
    layout->addWidget(close);
    layout->addWidget(accounts);
    layout->addStretch(1);
    layout->addWidget(add);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(accounts, &QPushButton::clicked, this, &toptanciekle::showSupplierList);
    connect(add, &QPushButton::clicked, this, &toptanciekle::addSupplier);
    return row;
}

void toptanciekle::addSupplier()
{
    // The debt is passed on as text, so an empty box is stored as "0". Both defaults are written
    // into the boxes themselves, where the user sees them if storing fails.
    if (ilkborcu->text().isEmpty())
        ilkborcu->setText(QStringLiteral("0"));
    if (txtFName->text().isEmpty())
        txtFName->setText(QStringLiteral(" "));
    // The values are matched by position: firm, contact, telephone, fax, address, mail, site. A
    // changed order would put texts into the wrong fields without a compile error.
    const suppliers::Details details{txtLName->text(), txtFName->text(), txtCourse->text(), fax->text(),
                                     adres->text(), mail->text(), site->text()};
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result outcome = suppliers::addSupplier(database, details, ilkborcu->text());
    if (outcome.ok())
        Text1->setText(QString::number(outcome.key()));
    // Stopping here keeps the typed texts for another try and sends no signal.
    if (!tell(outcome))
        return;
    // Text1 is not in this list, so the new number can still be read after the boxes are emptied.
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{txtLName, txtFName, txtCourse, fax, adres, mail, site, ilkborcu})
        box->clear();
    emit supplierAdded(outcome.key());
}

void toptanciekle::showSupplierList()
{
    // Closing deletes the form, so nothing of this object is used after this call; openModal is
    // static and needs no instance.
    close();
    toptancihesabi::openModal();
}
