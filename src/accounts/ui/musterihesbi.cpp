/*
 * Shows the customers as an account list on top of AccountListScreen, with a telephone search, a
 * receivables total, a printed list and the SMS tasks. The constructor hands three panels to
 * build(), converts older opening rows and then reads the list. The overrides listSql(), loaded(),
 * openCard() and deleteRecord() supply what is particular to customers. The SMS balance is asked
 * for in askSmsBalance() and answered later in showBalanceReply(), through the gateway's finished
 * signal.
 */
#include "accounts/ui/musterihesbi.h"

#include "accounts/customeraccount.h"
#include "accounts/ui/musterduzenle.h"
#include "core/db/connection.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/readstate.h"
#include "core/result.h"
#include "core/ui/figurelabel.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenopeners.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "devices/smsgateway.h"
#include "devices/ui/smstekligonder.h"
#include "platform/report/report.h"

#include <QDesktopServices>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

namespace sms = devices::sms;

// The list while it is open.
QPointer<musterihesbi> &openList()
{
    // A QPointer turns null by itself when the screen is destroyed, so allAccountsChosen() can
    // test it at any time.
    static QPointer<musterihesbi> list;
    return list;
}

const QString kListTemplate = QStringLiteral("musteri.fr3");
// The receivables of all customers: room for "123.456.789,00".
constexpr int kTotalDigits = 11;
// The order matches the Column enum: no is field 0, ad 1, telefon 3 as PhoneColumn and toplamborcu
// 4 as BalanceColumn. A field added in the middle shifts the later ones, so the enum and
// customerColumns() must change with it. limit is quoted because it is an SQL keyword.
const QString kSelect = QStringLiteral("SELECT no, ad, soyad, telefon, toplamborcu, \"limit\", kar FROM musteriler");

grid::Columns customerColumns()
{
    using Kind = grid::ValueKind;
    return {{"ad", "Müşteri adı", Kind::Text, 190}, {"soyad", "Müşteri soyadı", Kind::Text, 150},
            {"telefon", "Telefonu", Kind::Text, 140}, {"toplamborcu", "Borcu", Kind::Money, 120},
            {"limit", "Limiti", Kind::Money, 100}, {"kar", "PUAN", Kind::Number, 80}};
}

}  // namespace

musterihesbi::musterihesbi(QWidget *parent)
    : AccountListScreen({QStringLiteral("musterihesbi"), QStringLiteral("Müşteri listesi"),
                         QStringLiteral("musterihesbi.DataGrid1"), customerColumns(), QStringLiteral("#,##0.00"),
                         QStringLiteral("MÜŞTERİ HESAPLARI"), QStringLiteral("MÜŞTERİ HESAPLARI"), {},
                         BalanceColumn, -1, accounts::kHasBalance, accounts::kDeleteQuestion, QStringLiteral(" ")},
                        parent)
    , topl(new FigureLabel({}, kTotalDigits, FigureLabel::kLongestTotal, this))
    , Text1(new QLineEdit(this))
    , m_gateway(new sms::Gateway(this))
{
    openList() = this;
    topl->setObjectName(QStringLiteral("topl"));
    DataGrid1->reads()->addFigures({topl});
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(30);
    // toggled is also sent when the button is switched off, which chosen filters out. The first
    // choice widens the query and reads again; later ones find m_allCustomers already true and
    // cause no further read here.
    connect(Option1, &QRadioButton::toggled, this, [this](bool chosen) {
        if (chosen && !m_allCustomers) {
            m_allCustomers = true;
            reload();
        }
    });
    connect(m_gateway, &sms::Gateway::finished, this, &musterihesbi::showBalanceReply);
    build(buildSearchRow(), buildFooter(), buildButtons());

    // The conversion runs before the first reload(), so the list is read after it. If it fails,
    // the user sees the error and the list is read all the same.
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    if (!accounts::convertOlderOpeningRows(database, &error))
        modulegeneral::ShowWarning(error, this);
    reload();
}

musterihesbi &musterihesbi::open()
{
    return *screens::show<musterihesbi>();
}

QWidget *musterihesbi::buildSearchRow()
{
    auto *row = new QWidget(this);
    QHBoxLayout *layout = nameSearch(row, QStringLiteral("MÜŞTERİ ARA"), 2);
    QPushButton *byPhone = button(QStringLiteral("Command9"), QStringLiteral("TELEFONDAN ARA"), row);
    layout->addWidget(Text1, 1);
    layout->addWidget(byPhone);
    connect(byPhone, &QPushButton::clicked, this, &musterihesbi::searchByTelephone);
    connect(Text1, &QLineEdit::returnPressed, this, &musterihesbi::searchByTelephone);
    return row;
}

QWidget *musterihesbi::buildFooter()
{
    auto *row = new QWidget(this);
    auto *totals = new QHBoxLayout(row);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->addWidget(Option1);
    totals->addWidget(Option2);
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Toplam Alacak :"), row));
    totals->addWidget(topl);
    totals->addSpacing(16);
    totals->addWidget(new QLabel(QStringLiteral("Müşteri Sayısı:"), row));
    totals->addWidget(lblNo);
    return row;
}

QWidget *musterihesbi::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    first->addWidget(moveButtons(panel));
    first->addStretch(1);
    // Adds a named button to the end of the given row and returns it, so that connect() can take
    // it directly.
    const auto add = [this, panel](QHBoxLayout *row, const QString &name, const QString &caption) {
        QPushButton *made = button(name, caption, panel);
        row->addWidget(made);
        return made;
    };
    connect(add(first, QStringLiteral("cmdEdit"), QStringLiteral("HESABA BAK")), &QPushButton::clicked, this,
            &musterihesbi::openAccount);
    connect(add(first, QStringLiteral("cmdRefresh"), QStringLiteral("&YENİLE")), &QPushButton::clicked, this,
            &musterihesbi::reload);
    connect(add(first, QStringLiteral("cmdDelete"), QStringLiteral("&SİL")), &QPushButton::clicked, this,
            &musterihesbi::deleteAccount);
    auto *second = new QHBoxLayout;
    connect(add(second, QStringLiteral("cmdSearch"), QStringLiteral("RAPOR AL")), &QPushButton::clicked, this,
            &musterihesbi::showDebtList);
    QPushButton *print = add(second, QStringLiteral("yazdir"), QStringLiteral("YAZDIR"));
    connect(print, &QPushButton::clicked, this, &musterihesbi::printList);
    DataGrid1->reads()->addOutputs({print});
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

// With m_allCustomers false the statement ends in WHERE "limit" > 0 ORDER BY ad; with it true the
// WHERE part is empty. A customer whose limit is 0 or null therefore appears only once Option1 has
// been chosen. Each part begins with its own space to keep the words apart.
QString musterihesbi::listSql() const
{
    return kSelect + (m_allCustomers ? QString() : QStringLiteral(" WHERE \"limit\" > 0")) + QStringLiteral(" ORDER BY ad");
}

// The total is fetched separately and is not told of m_allCustomers. On failure topl keeps its
// earlier text and false goes back to the caller along with the error.
bool musterihesbi::loaded(QString *error)
{
    const std::optional<Money> total = accounts::totalReceivables(connection::Db(), error);
    if (total)
        topl->setText(total->text());
    return total.has_value();
}

// openFor() may return a card that was connected before. Qt::UniqueConnection refuses the repeat;
// without it a card opened three times would reload the list three times for one signal. It needs
// a member function as the slot, not a lambda.
void musterihesbi::openCard(int no)
{
    musterduzenle &card = musterduzenle::openFor(no);
    connect(&card, &musterduzenle::closed, this, &musterihesbi::reload, Qt::UniqueConnection);
    connect(&card, &musterduzenle::listRefreshAsked, this, &musterihesbi::reload, Qt::UniqueConnection);
}

core::Result musterihesbi::deleteRecord(QSqlDatabase &database, int no)
{
    return accounts::deleteCustomer(database, no);
}

void musterihesbi::searchByTelephone()
{
    searchFrom(Text1, PhoneColumn);
}

void musterihesbi::showDebtList()
{
    if (!screenopeners::run(QStringLiteral("musterihesbi/cmdSearch")))
        screenopeners::showNotReady(this);
}

// Reads the radio button and not m_allCustomers, since that flag stays true once set. With no list
// open the pointer is null and the answer is false.
bool musterihesbi::allAccountsChosen()
{
    const musterihesbi *shown = openList();
    return shown && shown->Option1->isChecked();
}

// Prints every row of musteriler by number, whatever the screen is filtered to. The rows are read
// first, then the template is loaded, the data attached and the report prepared; each failing step
// warns and returns before the preview.
void musterihesbi::printList()
{
    connection::EnsureOpen();
    QSqlQuery query(connection::Db());
    QString error;
    std::optional<report::DataTable> customers;
    if (db::exec(query, QStringLiteral("SELECT * FROM musteriler ORDER BY no")))
        customers = report::readQuery(query, &error);
    else
        error = query.lastError().text();
    report::Report list;
    // No value here means either that the query failed, with the text from lastError(), or that
    // readQuery() could not read the rows and filled error itself.
    if (!customers) {
        modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Müşteriler okunamadı.")), this);
        return;
    }
    if (!list.loadFromFile(kListTemplate)) {
        modulegeneral::ShowWarning(list.errorString(), this);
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

// Sends the request and returns; the reply arrives in showBalanceReply(). Without a user name the
// site is opened after the message, and if the host is not valid either, openSmsSite() shows its
// own message as well.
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

// The balance lines alone: the page is no reply to a send, so a status
// code in it says nothing of messages.
void musterihesbi::showBalanceReply(sms::Gateway::Outcome outcome, const QString &page)
{
    const QStringList lines = sms::balanceLines(page);
    // The outcome is tested before the lines, so lines found in a page that does not count as
    // answered are not shown.
    if (outcome != sms::Gateway::Outcome::Answered)
        msgbox::show(this, QMessageBox::Warning, windowTitle(), sms::kBalanceUnreachable);
    else if (!lines.isEmpty())
        msgbox::show(this, QMessageBox::Information, windowTitle(), lines.join(QLatin1Char('\n')));
    else
        msgbox::show(this, QMessageBox::Warning, windowTitle(), sms::kNoBalance);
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

// Three results are told apart: no value means the read failed, anyCustomer false means there are
// no customers, and an empty list means that no customer gave a telephone. anyCustomer is tested
// before the list, because the list is empty without customers too.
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
