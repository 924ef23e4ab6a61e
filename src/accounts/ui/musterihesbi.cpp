#include "accounts/ui/musterihesbi.h"

#include "accounts/customeraccount.h"
#include "accounts/ui/accountlist.h"
#include "accounts/ui/musterduzenle.h"
#include "accounts/ui/supplierstyle.h"
#include "core/connection.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "devices/smsgateway.h"
#include "devices/ui/smstekligonder.h"
#include "platform/report/report.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

namespace sms = devices::sms;

enum Column { NoColumn, NameColumn, SurnameColumn, PhoneColumn, BalanceColumn, LimitColumn, PointsColumn };

const QString kByName = QStringLiteral("ADINA GÖRE ARA");
const QString kNotFound = QStringLiteral("KAYIT BULUNAMADI!");
const QString kListTemplate = QStringLiteral("musteri.fr3");
const QString kSelect = QStringLiteral("SELECT no, ad, soyad, telefon, toplamborcu, \"limit\", kar FROM musteriler");

grid::Columns customerColumns()
{
    using grid::ValueKind;
    const QString amount = QStringLiteral("#,##0.00");
    return {
        grid::Column(QStringLiteral("no"), QStringLiteral("No"), ValueKind::Number, 60),
        grid::Column(QStringLiteral("ad"), QStringLiteral("Müşteri adı"), ValueKind::Text, 190),
        grid::Column(QStringLiteral("soyad"), QStringLiteral("Müşteri soyadı"), ValueKind::Text, 150),
        grid::Column(QStringLiteral("telefon"), QStringLiteral("Telefonu"), ValueKind::Text, 140),
        grid::Column(QStringLiteral("toplamborcu"), QStringLiteral("Borcu"), ValueKind::Money, 120).formatted(amount),
        grid::Column(QStringLiteral("limit"), QStringLiteral("Limiti"), ValueKind::Money, 100).formatted(amount),
        grid::Column(QStringLiteral("kar"), QStringLiteral("PUAN"), ValueKind::Number, 80),
    };
}

}  // namespace

musterihesbi::musterihesbi(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , DataGrid1(new grid::ui::ListGrid(QStringLiteral("musterihesbi.DataGrid1"), customerColumns(), this))
    , topl(new QLabel(this))
    , lblNo(new QLabel(this))
    , txtName(new QLineEdit(this))
    , Text1(new QLineEdit(this))
    , cmbSelect(new QComboBox(this))
    , Option1(new QRadioButton(QStringLiteral("Tüm müşteri hesapları"), this))
    , Option2(new QRadioButton(QStringLiteral("Borcu olanların hesapları"), this))
    , m_gateway(new sms::Gateway(this))
{
    setObjectName(QStringLiteral("musterihesbi"));
    setWindowTitle(QStringLiteral("Müşteri listesi"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(supplierstyle::sheet(objectName()));
    resize(1000, 680);

    topl->setObjectName(QStringLiteral("topl"));
    lblNo->setObjectName(QStringLiteral("lblNo"));
    txtName->setObjectName(QStringLiteral("txtName"));
    Text1->setObjectName(QStringLiteral("Text1"));
    txtName->setMaxLength(50);
    Text1->setMaxLength(30);
    cmbSelect->setObjectName(QStringLiteral("cmbSelect"));
    cmbSelect->addItem(kByName);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setTitle(QStringLiteral("MÜŞTERİ HESAPLARI"));
    connect(DataGrid1, &grid::ui::ListGrid::activated, this, &musterihesbi::openAccount);
    connect(Option1, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen && !m_allCustomers) {
            m_allCustomers = true;
            reload();
        }
    });
    connect(m_gateway, &sms::Gateway::finished, this, &musterihesbi::showBalanceReply);

    auto *frame = new QGroupBox(QStringLiteral("MÜŞTERİ HESAPLARI"), this);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(buildSearchRow());
    inner->addWidget(DataGrid1, 1);
    auto *totals = new QHBoxLayout;
    totals->addWidget(Option1);
    totals->addWidget(Option2);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Toplam Alacak :"), frame));
    totals->addWidget(topl);
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("Müşteri Sayısı:"), frame));
    totals->addWidget(lblNo);
    inner->addLayout(totals);
    inner->addWidget(buildButtons());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(frame);

    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    if (!accounts::convertOlderOpeningRows(database, &error))
        modulegeneral::ShowWarning(error, this);
    reload();
}

musterihesbi &musterihesbi::open()
{
    return screens::show<musterihesbi>();
}

QWidget *musterihesbi::buildSearchRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *byName = namedwidgets::button(QStringLiteral("Command6"), QStringLiteral("MÜŞTERİ ARA"), row);
    QPushButton *byPhone = namedwidgets::button(QStringLiteral("Command9"), QStringLiteral("TELEFONDAN ARA"), row);
    layout->addWidget(cmbSelect);
    layout->addWidget(txtName, 2);
    layout->addWidget(byName);
    layout->addSpacing(12);
    layout->addWidget(Text1, 1);
    layout->addWidget(byPhone);
    connect(byName, &QPushButton::clicked, this, &musterihesbi::searchByName);
    connect(txtName, &QLineEdit::returnPressed, this, &musterihesbi::searchByName);
    connect(byPhone, &QPushButton::clicked, this, &musterihesbi::searchByTelephone);
    connect(Text1, &QLineEdit::returnPressed, this, &musterihesbi::searchByTelephone);
    return row;
}

QWidget *musterihesbi::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    first->addWidget(accountlist::moveButtons(DataGrid1, panel));
    first->addStretch(1);
    const auto add = [panel](QHBoxLayout *row, const QString &name, const QString &caption) {
        QPushButton *button = namedwidgets::button(name, caption, panel);
        row->addWidget(button);
        return button;
    };
    connect(add(first, QStringLiteral("cmdEdit"), QStringLiteral("HESABA BAK")), &QPushButton::clicked, this,
            &musterihesbi::openAccount);
    connect(add(first, QStringLiteral("cmdRefresh"), QStringLiteral("&YENİLE")), &QPushButton::clicked, this,
            &musterihesbi::reload);
    connect(add(first, QStringLiteral("cmdDelete"), QStringLiteral("&SİL")), &QPushButton::clicked, this,
            &musterihesbi::deleteCustomer);
    auto *second = new QHBoxLayout;
    connect(add(second, QStringLiteral("cmdSearch"), QStringLiteral("RAPOR AL")), &QPushButton::clicked, this,
            &musterihesbi::showDebtList);
    connect(add(second, QStringLiteral("yazdir"), QStringLiteral("YAZDIR")), &QPushButton::clicked, this,
            &musterihesbi::printList);
    connect(add(second, QStringLiteral("smsal"), QStringLiteral("SMS AL")), &QPushButton::clicked, this,
            &musterihesbi::openSmsSite);
    connect(add(second, QStringLiteral("kalansms"), QStringLiteral("KALAN SMS")), &QPushButton::clicked, this,
            &musterihesbi::askSmsBalance);
    connect(add(second, QStringLiteral("toplusms"), QStringLiteral("TOPLU SMS GÖNDER")), &QPushButton::clicked,
            this, &musterihesbi::sendSmsToAll);
    second->addStretch(1);
    connect(add(second, QStringLiteral("geri"), QStringLiteral("GERİ")), &QPushButton::clicked, this,
            &QWidget::close);
    connect(add(second, QStringLiteral("cmdClose"), QStringLiteral("&KAPAT")), &QPushButton::clicked, this,
            &QWidget::close);
    rows->addLayout(first);
    rows->addLayout(second);
    return panel;
}

void musterihesbi::reload()
{
    load(true);
}

void musterihesbi::load(bool tellFailure)
{
    const int kept = currentCustomer();
    connection::EnsureOpen();
    const QSqlDatabase database = connection::Db();
    QString error;
    const std::optional<Money> total = accounts::totalReceivables(database, &error);
    topl->setText(total ? total->plainText() : QString());
    grid::GridModel *model = DataGrid1->model();
    const QString sql = kSelect + (m_allCustomers ? QString() : QStringLiteral(" WHERE \"limit\" > 0"))
                        + QStringLiteral(" ORDER BY ad");
    if (!model->load(database, sql, {}, &error) && tellFailure)
        modulegeneral::ShowWarning(error, this);
    lblNo->setText(QString::number(model->rowCount()));
    accountlist::keepCurrent(DataGrid1, NoColumn, kept);
}

int musterihesbi::currentCustomer() const
{
    const int row = DataGrid1->currentRow();
    return row < 0 ? 0 : int(DataGrid1->model()->number(row, NoColumn));
}

void musterihesbi::openAccount()
{
    const int no = currentCustomer();
    if (no == 0)
        return;
    musterduzenle &card = musterduzenle::openFor(no);
    connect(&card, &musterduzenle::closed, this, &musterihesbi::reload, Qt::UniqueConnection);
    connect(&card, &musterduzenle::listRefreshAsked, this, &musterihesbi::reload, Qt::UniqueConnection);
}

void musterihesbi::deleteCustomer()
{
    const int row = DataGrid1->currentRow();
    if (row < 0)
        return;
    if (!DataGrid1->model()->money(row, BalanceColumn).isZero()) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral(" "), accounts::kHasBalance);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Question, QStringLiteral(" "), accounts::kDeleteQuestion))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const books::Result outcome = accounts::deleteCustomer(database, currentCustomer());
    if (outcome.hasFailed())
        modulegeneral::ShowWarning(outcome.message(), this);
    else
        msgbox::show(this, QMessageBox::Information, QStringLiteral(" "), outcome.message());
    const int shown = accountlist::shownPosition(DataGrid1);
    reload();
    accountlist::goToPosition(DataGrid1, shown);
}

void musterihesbi::searchByName()
{
    search(txtName, NameColumn);
}

void musterihesbi::searchByTelephone()
{
    search(Text1, PhoneColumn);
}

void musterihesbi::search(QLineEdit *box, int column)
{
    const QString text = box->text();
    if (text.isEmpty() || cmbSelect->currentText() != kByName)
        return;
    if (!accountlist::goToPrefix(DataGrid1, column, text)) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), kNotFound);
        reload();
    }
    box->clear();
}

void musterihesbi::showDebtList()
{
    previewList(!Option1->isChecked());
}

void musterihesbi::printList()
{
    previewList(false);
}

void musterihesbi::previewList(bool onlyOwing)
{
    connection::EnsureOpen();
    QSqlQuery query(connection::Db());
    QString error;
    std::optional<report::DataTable> customers;
    if (db::exec(query, QStringLiteral("SELECT * FROM musteriler") + (onlyOwing ? QStringLiteral(" WHERE toplamborcu > 0")
                                                                                 : QString())
                            + QStringLiteral(" ORDER BY no")))
        customers = report::readQuery(query, &error);
    else
        error = query.lastError().text();
    report::Report list;
    if (!customers || !list.loadFromFile(kListTemplate)) {
        modulegeneral::ShowWarning(customers ? list.errorString() : error, this);
        return;
    }
    list.setDataSet(QStringLiteral("musteriler"), *customers);
    if (!list.prepare()) {
        modulegeneral::ShowWarning(list.errorString(), this);
        return;
    }
    grid::ui::GridPrintDialog preview(list.prepared(), windowTitle(), this);
    preview.exec();
}

void musterihesbi::askSmsBalance()
{
    const sms::Account account = sms::accountFromSettings();
    if (account.user.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, windowTitle(), sms::kNoAccount);
        openSmsSite();
        return;
    }
    if (!sms::hostUrl(account.host).isValid()) {
        msgbox::show(this, QMessageBox::NoIcon, windowTitle(), sms::kNoHost);
        return;
    }
    m_gateway->post(sms::balanceUrl(account));
}

void musterihesbi::showBalanceReply(bool reached, const QString &page)
{
    const QStringList lines = sms::balanceLines(page);
    if (!reached)
        msgbox::show(this, QMessageBox::Warning, windowTitle(), sms::kUnreachable);
    else if (!lines.isEmpty())
        msgbox::show(this, QMessageBox::Information, windowTitle(), lines.join(QLatin1Char('\n')));
    else
        msgbox::show(this, QMessageBox::Warning, windowTitle(),
                     sms::replyText(sms::decodeReply(page, sms::accountFromSettings().dealerPhone)));
}

void musterihesbi::openSmsSite()
{
    const QUrl site = sms::hostUrl(sms::accountFromSettings().host);
    if (!site.isValid()) {
        msgbox::show(this, QMessageBox::NoIcon, windowTitle(), sms::kNoHost);
        return;
    }
    QDesktopServices::openUrl(site);
}

void musterihesbi::sendSmsToAll()
{
    connection::EnsureOpen();
    bool anyCustomer = false;
    QString error;
    const std::optional<QStringList> telephones = accounts::customerTelephones(connection::Db(), &anyCustomer, &error);
    if (!telephones) {
        modulegeneral::ShowWarning(error, this);
        return;
    }
    if (!anyCustomer) {
        msgbox::show(this, QMessageBox::NoIcon, windowTitle(), accounts::kNoCustomers);
        return;
    }
    if (telephones->isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, windowTitle(), accounts::kNoTelephones);
        return;
    }
    smstekligonder::openForAll(*telephones);
}

bool musterihesbi::event(QEvent *event)
{
    // A failure is not told here: the warning would come back with every
    // return to the list.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        load(false);
        txtName->setFocus();
    }
    return QWidget::event(event);
}
