#include "accounts/ui/musteriek.h"

#include "accounts/customers.h"
#include "accounts/ui/musterihesbi.h"
#include "core/connection.h"
#include "core/controls/klavyeyeni.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"

#include <QCheckBox>
#include <QCloseEvent>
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

// The keyboard's target code of each box and where the cursor goes after it.
struct KeyboardBox {
    const char *code;
    const char *box;
    const char *focusAfter;
};
constexpr KeyboardBox kKeyboardBoxes[] = {
    {"13", "txtLName", "txtFName"}, {"14", "txtFName", "txtCourse"},  {"15", "txtCourse", "txtCourse"},
    {"16", "adres", "adres"},       {"17", "musterikart", "musterikart"}, {"18", "Text2", "Text2"},
    {"19", "ilkborcu", "ilkborcu"},
};

constexpr int kNameLength = 100;
constexpr int kPhoneLength = 30;
constexpr int kAddressLength = 250;
constexpr int kCardLength = 100;
constexpr int kAmountLength = 15;

const char *const kStyle = R"(
musteriek { background: #e7edf5; }
QGroupBox { font-weight: bold; font-size: 13pt; color: #1d3557; border: 2px solid #1d3557; border-radius: 6px;
            margin-top: 14px; padding: 10px; }
QGroupBox::title { subcontrol-origin: margin; left: 12px; padding: 0 6px; }
QLabel { font-size: 11pt; color: #1d3557; }
QLabel[hint="true"] { color: #5a6b80; font-size: 10pt; }
QLineEdit { font-size: 13pt; padding: 3px; border: 1px solid #1d3557; border-radius: 3px; background: white; }
QCheckBox { font-size: 11pt; }
QPushButton { font-size: 11pt; font-weight: bold; padding: 6px 14px; }
)";

QLineEdit *makeBox(const QString &name, int maxLength, QWidget *parent, const QString &text = QString())
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

QLabel *hint(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("hint", true);
    return label;
}

}  // namespace

musteriek::musteriek(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , txtLName(makeBox(QStringLiteral("txtLName"), kNameLength, this))
    , txtFName(makeBox(QStringLiteral("txtFName"), kNameLength, this))
    , txtCourse(makeBox(QStringLiteral("txtCourse"), kPhoneLength, this))
    , adres(makeBox(QStringLiteral("adres"), kAddressLength, this))
    , ilkborcu(makeBox(QStringLiteral("ilkborcu"), kAmountLength, this, QStringLiteral("0")))
    , Text2(makeBox(QStringLiteral("Text2"), kAmountLength, this, QStringLiteral("500")))
    , musterikart(makeBox(QStringLiteral("musterikart"), kCardLength, this))
    , fiyatgrubu(new QCheckBox(QStringLiteral("2.Fiyat Geçerli olsun"), this))
{
    setObjectName(QStringLiteral("musteriek"));
    setWindowTitle(QStringLiteral("Müşteri ekle"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1String(kStyle));
    fiyatgrubu->setObjectName(QStringLiteral("fiyatgrubu"));

    // Typed keys other than these are dropped.
    ilkborcu->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), ilkborcu));
    Text2->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,\\-]*")), Text2));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 10, 10, 10);
    root->addWidget(buildBoxes());
    root->addWidget(buildButtons());

    registerKeyboardBoxes();
    // The screen opens at the top left corner of the desktop.
    if (QScreen *shownOn = screen())
        move(shownOn->availableGeometry().topLeft());
}

QWidget *musteriek::buildBoxes()
{
    auto *frame = new QGroupBox(QStringLiteral("MÜŞTERİ EKLE"), this);
    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    const auto label = [frame](const QString &text) { return new QLabel(text, frame); };
    grid->addWidget(label(QStringLiteral("Müşteri adı")), 0, 0);
    grid->addWidget(txtLName, 0, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("soyadı")), 1, 0);
    grid->addWidget(txtFName, 1, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Telefonu")), 2, 0);
    grid->addWidget(txtCourse, 2, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Adres")), 3, 0);
    grid->addWidget(adres, 3, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Varsa eski borcu")), 4, 0);
    grid->addWidget(ilkborcu, 4, 1);
    grid->addWidget(label(QStringLiteral("T.L.")), 4, 2);
    grid->addWidget(hint(QStringLiteral("(ör:  12,50)"), frame), 4, 3);
    grid->addWidget(label(QStringLiteral("Limit")), 5, 0);
    grid->addWidget(Text2, 5, 1);
    grid->addWidget(label(QStringLiteral("T.L.")), 5, 2);
    grid->addWidget(hint(QStringLiteral("(ör: 500)"), frame), 5, 3);
    grid->addWidget(label(QStringLiteral("M.Kartı Vergi Diresei ve no")), 6, 0);
    grid->addWidget(musterikart, 6, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Fiyat Grubu")), 7, 0);
    grid->addWidget(fiyatgrubu, 7, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    for (QLineEdit *box : {txtLName, txtFName, txtCourse, adres, ilkborcu, Text2, musterikart})
        box->installEventFilter(this);
    return frame;
}

QWidget *musteriek::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_add = namedwidgets::button(QStringLiteral("Command1"), QStringLiteral("&MÜŞTERİ EKLE"), row);
    m_accounts = namedwidgets::button(QStringLiteral("Command3"), QStringLiteral("&MÜŞTERİ HESAPLARI"), row);
    m_close = namedwidgets::button(QStringLiteral("Command2"), QStringLiteral("&KAPAT"), row);
    m_back = namedwidgets::touchButton(QStringLiteral("geri"), QStringLiteral("GERİ"), row);
    m_back->setMinimumSize(110, 44);
    layout->addWidget(m_add);
    layout->addWidget(m_accounts);
    layout->addStretch(1);
    layout->addWidget(m_close);
    layout->addWidget(m_back);
    connect(m_add, &QPushButton::clicked, this, &musteriek::addCustomer);
    connect(m_accounts, &QPushButton::clicked, this, &musteriek::showCustomerList);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_back, &QPushButton::clicked, this, &QWidget::close);
    return row;
}

void musteriek::registerKeyboardBoxes()
{
    QList<klavye::BoxTarget> boxes;
    for (const KeyboardBox &box : kKeyboardBoxes)
        boxes.append({QLatin1String(box.code), QLatin1String(box.box), QLatin1String(box.focusAfter)});
    klavyeyeni::RegisterBoxes(this, boxes);
}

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
    const books::Result result = accounts::addCustomer(database, entry);
    if (result.hasFailed()) {
        modulegeneral::ShowWarning(result.message(), this);
        return;
    }
    msgbox::show(this, QMessageBox::Information, result.title(), result.message());
    if (!result.ok())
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

bool musteriek::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        txtLName->setFocus();
    return QWidget::event(event);
}

bool musteriek::eventFilter(QObject *watched, QEvent *event)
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

void musteriek::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
