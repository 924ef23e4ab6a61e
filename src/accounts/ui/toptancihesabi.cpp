#include "accounts/ui/toptancihesabi.h"

#include "accounts/suppliers.h"
#include "accounts/ui/accountlist.h"
#include "accounts/ui/supplierstyle.h"
#include "accounts/ui/tedarikcibul.h"
#include "accounts/ui/toptanciduzenle2.h"
#include "accounts/ui/toptanciislemleri.h"
#include "accounts/ui/toptancirapor.h"
#include "core/connection.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

namespace suppliers = accounts::suppliers;

enum Column { NoColumn, NameColumn, ContactColumn, PhoneColumn, BalanceColumn, BoughtColumn, PaidColumn };

const QString kByName = QStringLiteral("ADINA GÖRE ARA");
const QString kBySurname = QStringLiteral("SOYADINA GÖRE ARA");
const QString kNotFound = QStringLiteral("KAYIT BULUNAMADI!");
const QString kTotalPattern = QStringLiteral("###,###,##0.00");

grid::Columns supplierColumns()
{
    using grid::ValueKind;
    const QString amount = QStringLiteral("#,##0.00 TL");
    return {
        grid::Column(QStringLiteral("no"), QStringLiteral("No"), ValueKind::Number, 60),
        grid::Column(QStringLiteral("firma"), QStringLiteral("FİRMA"), ValueKind::Text, 220),
        grid::Column(QStringLiteral("yetkili"), QStringLiteral("YETKİLİ"), ValueKind::Text, 150),
        grid::Column(QStringLiteral("tel1"), QStringLiteral("TELEFON"), ValueKind::Text, 120),
        grid::Column(QStringLiteral("borcun"), QStringLiteral("BORCUN"), ValueKind::Money, 130).formatted(amount),
        grid::Column(QStringLiteral("aldiklarin"), QStringLiteral("ALDIKLARIN"), ValueKind::Money, 130).formatted(amount),
        grid::Column(QStringLiteral("ödemelerin"), QStringLiteral("ÖDEMELERİN"), ValueKind::Money, 130).formatted(amount),
    };
}

QLineEdit *totalBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

}  // namespace

toptancihesabi::toptancihesabi(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , DataGrid1(new grid::ui::ListGrid(QStringLiteral("toptancihesabı.DataGrid1"), supplierColumns(), this))
    , lblNo(new QLabel(this))
    , Text12(totalBox(QStringLiteral("Text12"), this))
    , Text1(totalBox(QStringLiteral("Text1"), this))
    , Text2(totalBox(QStringLiteral("Text2"), this))
    , txtName(new QLineEdit(this))
    , cmbSelect(new QComboBox(this))
    , Option1(new QRadioButton(QStringLiteral("Tüm müşteri hesapları"), this))
    , Option2(new QRadioButton(QStringLiteral("Borcu olanların hesapları"), this))
{
    setObjectName(QStringLiteral("toptancihesabı"));
    setWindowTitle(QStringLiteral("Toptancı listesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(supplierstyle::sheet(QStringLiteral("toptancihesabi")));
    resize(1000, 680);

    lblNo->setObjectName(QStringLiteral("lblNo"));
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(50);
    cmbSelect->setObjectName(QStringLiteral("cmbSelect"));
    cmbSelect->addItems({kByName, kBySurname});
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    Option1->setChecked(true);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setTitle(QStringLiteral("TOPTANCI HESAPLARI"));
    connect(DataGrid1, &grid::ui::ListGrid::activated, this, &toptancihesabi::openAccount);

    auto *frame = new QGroupBox(QStringLiteral("TOPTANCI İŞLEMLERİ"), this);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(buildSearchRow());
    inner->addWidget(DataGrid1, 1);
    inner->addWidget(buildTotals());
    inner->addWidget(buildButtons());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(frame);

    // New suppliers' opening rows become carried-over debts before the list
    // shows their balances.
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    if (!suppliers::carryOverOpeningRows(database, &error))
        modulegeneral::ShowWarning(error, this);
    reload();
}

toptancihesabi &toptancihesabi::open()
{
    return screens::show<toptancihesabi>();
}

toptancihesabi &toptancihesabi::openModal()
{
    toptancihesabi &list = screens::get<toptancihesabi>();
    if (!list.isVisible())
        list.setWindowModality(Qt::ApplicationModal);
    list.show();
    list.raise();
    list.activateWindow();
    return list;
}

QWidget *toptancihesabi::buildSearchRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *search = namedwidgets::button(QStringLiteral("Command6"), QStringLiteral("TOPTANCI ARA"), row);
    QPushButton *picker = namedwidgets::button(QStringLiteral("Command9"), QStringLiteral("TOPTANCI ARA"), row);
    layout->addWidget(cmbSelect);
    layout->addWidget(txtName, 1);
    layout->addWidget(search);
    layout->addSpacing(12);
    layout->addWidget(picker);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Toptancı sayısı:"), row));
    layout->addWidget(lblNo);
    connect(search, &QPushButton::clicked, this, &toptancihesabi::searchByName);
    connect(txtName, &QLineEdit::returnPressed, this, &toptancihesabi::searchByName);
    connect(picker, &QPushButton::clicked, this, [] { tedarikcibul::open(QStringLiteral("6"), true); });
    return row;
}

QWidget *toptancihesabi::buildTotals()
{
    auto *row = new QWidget(this);
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<QPushButton *, QLineEdit *>> totals{
        {namedwidgets::button(QStringLiteral("Command5"), QStringLiteral("Borçlarımın toplamı"), row), Text12},
        {namedwidgets::button(QStringLiteral("Command7"), QStringLiteral("Tüm aldıklarım"), row), Text1},
        {namedwidgets::button(QStringLiteral("Command8"), QStringLiteral("Tüm ödemelerim"), row), Text2}};
    int column = 0;
    for (const auto &[button, box] : totals) {
        layout->addWidget(button, 0, column);
        layout->addWidget(box, 0, column + 1);
        layout->addWidget(new QLabel(QStringLiteral("T.L."), row), 0, column + 2);
        column += 3;
        connect(button, &QPushButton::clicked, this, &toptancihesabi::showTotals);
    }
    layout->addWidget(Option1, 1, 0, 1, 3);
    layout->addWidget(Option2, 1, 3, 1, 3);
    return row;
}

QWidget *toptancihesabi::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(accountlist::moveButtons(DataGrid1, row));
    layout->addStretch(1);
    const QList<QPair<QString, QString>> buttons{
        {QStringLiteral("cmdEdit"), QStringLiteral("&HESABA BAK")}, {QStringLiteral("cmdDelete"), QStringLiteral("&SİL")},
        {QStringLiteral("cmdRefresh"), QStringLiteral("&YENİLE")},  {QStringLiteral("cmdSearch"), QStringLiteral("RAPOR AL")},
        {QStringLiteral("vkCommand1"), QStringLiteral("GERİ")},     {QStringLiteral("cmdClose"), QStringLiteral("&KAPAT")}};
    QList<QPushButton *> made;
    for (const auto &[name, caption] : buttons) {
        made << namedwidgets::button(name, caption, row);
        layout->addWidget(made.last());
    }
    connect(made[0], &QPushButton::clicked, this, &toptancihesabi::openAccount);
    connect(made[1], &QPushButton::clicked, this, &toptancihesabi::deleteSupplier);
    connect(made[2], &QPushButton::clicked, this, &toptancihesabi::reload);
    connect(made[3], &QPushButton::clicked, this, &toptancihesabi::openReport);
    connect(made[4], &QPushButton::clicked, this, [this] {
        toptanciislemleri::open();
        close();
    });
    connect(made[5], &QPushButton::clicked, this, &QWidget::close);
    return row;
}

void toptancihesabi::reload()
{
    const int kept = currentSupplier();
    connection::EnsureOpen();
    QString error;
    grid::GridModel *model = DataGrid1->model();
    if (!model->load(connection::Db(),
                     QStringLiteral("SELECT no, firma, yetkili, tel1, borcun, aldiklarin, ödemelerin FROM toptanci"),
                     {}, &error))
        modulegeneral::ShowWarning(error, this);
    DataGrid1->rows()->sortBy(NameColumn, Qt::AscendingOrder);
    lblNo->setText(QString::number(model->rowCount()));
    accountlist::keepCurrent(DataGrid1, NoColumn, kept);
}

int toptancihesabi::currentSupplier() const
{
    const int row = DataGrid1->currentRow();
    return row < 0 ? 0 : int(DataGrid1->model()->number(row, NoColumn));
}

void toptancihesabi::openAccount()
{
    const int no = currentSupplier();
    if (no == 0)
        return;
    toptanciduzenle2 &card = toptanciduzenle2::openFor(no);
    connect(&card, &toptanciduzenle2::closed, this, &toptancihesabi::reload, Qt::UniqueConnection);
}

void toptancihesabi::deleteSupplier()
{
    const int row = DataGrid1->currentRow();
    if (row < 0)
        return;
    if (!DataGrid1->model()->money(row, BalanceColumn).isZero()) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral(" "), suppliers::kHasBalance);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Question, QStringLiteral("  "), suppliers::kDeleteQuestion))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const suppliers::Outcome outcome = suppliers::deleteSupplier(database, currentSupplier());
    if (outcome.status == suppliers::Outcome::Status::Failed)
        modulegeneral::ShowWarning(outcome.text, this);
    else
        msgbox::show(this, QMessageBox::Information, outcome.title, outcome.text);
    // The next supplier becomes the current one.
    const int shown = accountlist::shownPosition(DataGrid1);
    reload();
    accountlist::goToPosition(DataGrid1, shown);
}

void toptancihesabi::searchByName()
{
    const QString text = txtName->text();
    if (text.isEmpty())
        return;
    if (cmbSelect->currentText() == kByName && !accountlist::goToPrefix(DataGrid1, NameColumn, text)) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), kNotFound);
        reload();
    }
    txtName->clear();
}

void toptancihesabi::showTotals()
{
    const QObject *pressed = sender();
    const QHash<QString, QPair<int, QLineEdit *>> targets{{QStringLiteral("Command5"), {BalanceColumn, Text12}},
                                                          {QStringLiteral("Command7"), {BoughtColumn, Text1}},
                                                          {QStringLiteral("Command8"), {PaidColumn, Text2}}};
    const QList<QPair<int, QLineEdit *>> wanted =
        pressed ? QList<QPair<int, QLineEdit *>>{targets.value(pressed->objectName())} : targets.values();
    grid::GridModel *model = DataGrid1->model();
    for (const auto &[column, box] : wanted) {
        if (!box)
            continue;
        Money sum;
        for (int row = 0; row < model->rowCount(); ++row)
            sum += model->money(row, column);
        box->setText(trtext::formatScaled(sum.kurus(), 2, kTotalPattern));
    }
}

void toptancihesabi::openReport()
{
    toptancirapor::openFor(Option2->isChecked());
}

bool toptancihesabi::event(QEvent *event)
{
    // Changes made on the account card show as soon as the list is in use again.
    if (event->type() == QEvent::WindowActivate && isVisible())
        reload();
    return QWidget::event(event);
}
