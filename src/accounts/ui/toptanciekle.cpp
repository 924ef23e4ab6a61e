#include "accounts/ui/toptanciekle.h"

#include "accounts/suppliers.h"
#include "accounts/ui/supplierstyle.h"
#include "accounts/ui/toptancihesabi.h"
#include "core/connection.h"
#include "core/controls/klavyeyeni.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

namespace suppliers = accounts::suppliers;

// The keyboard's target code of each box and where the cursor goes after it.
struct KeyboardBox {
    const char *code;
    const char *box;
    const char *focusAfter;
};
constexpr KeyboardBox kKeyboardBoxes[] = {
    {"5", "txtLName", "txtFName"}, {"6", "txtFName", "txtCourse"}, {"7", "txtCourse", "txtCourse"},
    {"8", "fax", "fax"},           {"9", "adres", "mail"},         {"10", "mail", "site"},
    {"11", "site", "ilkborcu"},    {"12", "ilkborcu", "ilkborcu"},
};

constexpr int kTextLength = 100;
constexpr int kAddressLength = 250;
constexpr int kAmountLength = 15;
const QString kWebPrefix = QStringLiteral("www.");

QLineEdit *makeBox(const QString &name, int maxLength, QWidget *parent, const QString &text = QString())
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

}  // namespace

toptanciekle::toptanciekle(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , txtLName(makeBox(QStringLiteral("txtLName"), kTextLength, this))
    , txtFName(makeBox(QStringLiteral("txtFName"), kTextLength, this))
    , txtCourse(makeBox(QStringLiteral("txtCourse"), kTextLength, this))
    , fax(makeBox(QStringLiteral("fax"), kTextLength, this))
    , adres(makeBox(QStringLiteral("adres"), kAddressLength, this))
    , mail(makeBox(QStringLiteral("mail"), kTextLength, this))
    , site(makeBox(QStringLiteral("site"), kTextLength, this, kWebPrefix))
    , ilkborcu(makeBox(QStringLiteral("ilkborcu"), kAmountLength, this, QStringLiteral("0")))
    , Text1(makeBox(QStringLiteral("Text1"), kTextLength, this))
{
    setObjectName(QStringLiteral("toptanciekle"));
    setWindowTitle(QStringLiteral("Toptancı ekle"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(supplierstyle::sheet(objectName()));
    Text1->hide();
    // Typed keys other than the digits and the comma are dropped.
    ilkborcu->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), ilkborcu));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    root->addWidget(buildBoxes());
    root->addWidget(buildButtons());

    QList<klavye::BoxTarget> boxes;
    for (const KeyboardBox &box : kKeyboardBoxes)
        boxes.append({QLatin1String(box.code), QLatin1String(box.box), QLatin1String(box.focusAfter)});
    klavyeyeni::RegisterBoxes(this, boxes);
    // The screen opens at the top left corner of the desktop.
    if (QScreen *shownOn = screen())
        move(shownOn->availableGeometry().topLeft());
}

toptanciekle &toptanciekle::open()
{
    return screens::show<toptanciekle>();
}

toptanciekle &toptanciekle::openModal()
{
    toptanciekle &screen = screens::get<toptanciekle>();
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
    const auto row = [&](int at, const QString &caption, QLineEdit *box) {
        grid->addWidget(new QLabel(caption, frame), at, 0);
        grid->addWidget(box, at, 1, 1, 2);
        box->installEventFilter(this);
    };
    row(0, QStringLiteral("Firma adı"), txtLName);
    row(1, QStringLiteral("Yetkili"), txtFName);
    row(2, QStringLiteral("Telefonu"), txtCourse);
    row(3, QStringLiteral("Fax"), fax);
    row(4, QStringLiteral("Adres"), adres);
    row(5, QStringLiteral("Mail"), mail);
    row(6, QStringLiteral("Site"), site);
    grid->addWidget(new QLabel(QStringLiteral("Varsa eski borcunuz"), frame), 7, 0);
    grid->addWidget(ilkborcu, 7, 1);
    grid->addWidget(new QLabel(QStringLiteral("T.L."), frame), 7, 2);
    ilkborcu->installEventFilter(this);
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
    if (ilkborcu->text().isEmpty())
        ilkborcu->setText(QStringLiteral("0"));
    if (txtFName->text().isEmpty())
        txtFName->setText(QStringLiteral(" "));
    const suppliers::Details details{txtLName->text(), txtFName->text(), txtCourse->text(), fax->text(),
                                     adres->text(), mail->text(), site->text()};
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const books::Result outcome = suppliers::addSupplier(database, details, ilkborcu->text());
    if (outcome.hasFailed()) {
        modulegeneral::ShowWarning(outcome.message(), this);
        return;
    }
    if (outcome.ok())
        Text1->setText(QString::number(outcome.key()));
    msgbox::show(this, QMessageBox::Information, outcome.title(), outcome.message());
    if (!outcome.ok())
        return;
    for (QLineEdit *box : {txtLName, txtFName, txtCourse, fax, adres, mail, site, ilkborcu})
        box->clear();
    emit supplierAdded(outcome.key());
}

void toptanciekle::showSupplierList()
{
    close();
    toptancihesabi::openModal();
}

bool toptanciekle::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        txtLName->setFocus();
    return QWidget::event(event);
}

bool toptanciekle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (const KeyboardBox &box : kKeyboardBoxes) {
            if (watched->objectName() == QLatin1String(box.box)) {
                // After the press is handled, so the keyboard's own loop
                // does not run inside it.
                QTimer::singleShot(0, this, [this, code = QString::fromLatin1(box.code)] {
                    klavyeyeni::ShowFor(code, this);
                });
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
