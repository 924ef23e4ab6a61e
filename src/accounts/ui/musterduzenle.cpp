/*
 * Shows one customer's card, where details are edited, payments and cash given are booked, and a
 * statement is opened. Customer data comes in through readWithBalance(), which brings the stored
 * balance up to the ledger before reading the customer, and showBalance() then spreads the balance
 * over the boxes. m_reads follows whether that read worked, and m_shownBalance keeps the balance
 * last read for comparison on saving. Bookings that succeed either reload the card or close it.
 * Activating the window refreshes the balance without touching the other details.
 */
#include "accounts/ui/musterduzenle.h"

#include "accounts/customeraccount.h"
#include "accounts/customerpayments.h"
#include "accounts/customers.h"
#include "accounts/ui/digitpad.h"
#include "accounts/ui/musterihareketler2.h"
#include "accounts/ui/menuparts.h"
#include "books/ledger.h"
#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/ui/readstate.h"
#include "core/ui/figurebox.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "devices/ui/smstekligonder.h"
#include "platform/report/report.h"
#include "platform/turkishtext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace payments = accounts::payments;

const QString kBalancePattern = QStringLiteral("###,###,##0.00");
const QString kSaveHint = QStringLiteral("Güncelle butonuna basarak kaydedin");
const QString kTelephoneMissing = QStringLiteral("Müşteri telefonuu giriniz");
const QString kTitle = QStringLiteral("   ");

// The card now open, shared by every call of openFor(). The QPointer turns null when the card is
// deleted, so a closed card leaves no dangling pointer behind.
QPointer<musterduzenle> &openCard()
{
    static QPointer<musterduzenle> card;
    return card;
}

// The length limit holds for text set by code as well as for typing: a box made with 30 keeps the
// first 30 characters of a longer value.
QLineEdit *makeBox(const QString &name, int maxLength, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

// A box for figures the card shows but does not let anyone type; code can still set its text.
QLineEdit *shownBox(const QString &name, QWidget *parent)
{
    auto *box = new ElidedBox(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QDateEdit *dateBox(const QString &name, const QDate &date, QWidget *parent)
{
    auto *box = new QDateEdit(date, parent);
    box->setObjectName(name);
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    return box;
}

QString balanceText(Money amount)
{
    return amount.text(kBalancePattern);
}

// Only a failed result is shown as a warning. Success and a refusal that is not a failure both
// come as an information message with the result's own text.
void tell(QWidget *parent, const core::Result &outcome)
{
    if (outcome.hasFailed())
        modulegeneral::ShowWarning(outcome.message(), parent);
    else
        msgbox::show(parent, QMessageBox::Information, kTitle, outcome.message());
}

}  // namespace

// The boxes are created first, as children of the card, and the build methods then move them into
// their groups. The report dates start as the last 30 days up to today, and the pad starts on
// odemesi so that a key pressed before any box was touched has somewhere to go.
musterduzenle::musterduzenle(int customerNo, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , Text1(shownBox(QStringLiteral("Text1"), this))
    , txtLName(makeBox(QStringLiteral("txtLName"), 100, this))
    , txtFName(makeBox(QStringLiteral("txtFName"), 100, this))
    , txtCourse(makeBox(QStringLiteral("txtCourse"), 30, this))
    , adres(makeBox(QStringLiteral("adres"), 250, this))
    // A credit limit below zero is taken as on the add screen.
    , Text2((new FigureBox(FigureBox::Kind::Money, QStringLiteral("Text2"), this))->belowZero())
    , txtAmount((new FigureBox(FigureBox::Kind::Money, QStringLiteral("txtAmount"), this))->belowZero())
    , musterikart(makeBox(QStringLiteral("musterikart"), 50, this))
    , vergidairesi(makeBox(QStringLiteral("vergidairesi"), 50, this))
    , vergino(makeBox(QStringLiteral("vergino"), 30, this))
    , stopaj((new FigureBox(FigureBox::Kind::Count, QStringLiteral("stopaj"), this))
                 ->listKeys(QStringLiteral("0123456789")))
    , Puan((new FigureBox(FigureBox::Kind::Quantity, QStringLiteral("Puan"), this))
               ->listKeys(figurebox::kDigitsAndComma))
    , fiyatgrubu(new QCheckBox(QStringLiteral("2.Fiyat Geçerli olsun"), this))
    , toplamborcu(shownBox(QStringLiteral("toplamborcu"), this))
    , tumodemeleri(shownBox(QStringLiteral("tumodemeleri"), this))
    , odemesi(new FigureBox(FigureBox::Kind::Money, QStringLiteral("odemesi"), this))
    , odemeturu(new QComboBox(this))
    , aciklama1(makeBox(QStringLiteral("aciklama1"), 100, this))
    , toplamverilen(new FigureBox(FigureBox::Kind::Money, QStringLiteral("toplamverilen"), this))
    , Text3(makeBox(QStringLiteral("Text3"), 100, this))
    , DTPicker3(dateBox(QStringLiteral("DTPicker3"), QDate::currentDate().addDays(-30), this))
    , DTPicker4(dateBox(QStringLiteral("DTPicker4"), QDate::currentDate(), this))
    , m_no(customerNo)
    , m_padTarget(odemesi)
{
    setObjectName(QStringLiteral("musterduzenle"));
    setWindowTitle(QStringLiteral("Müşteri düzenle"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    Text1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    fiyatgrubu->setObjectName(QStringLiteral("fiyatgrubu"));
    odemeturu->setObjectName(QStringLiteral("odemeturu"));
    // confirmPayment() reads the choice by its position, so the order of these texts matters.
    odemeturu->addItems(payments::methodTexts());
    // Only these two amounts can become the pad's target; the filter sees their focus and mouse
    // events.
    for (QLineEdit *box : {odemesi, toplamverilen})
        box->installEventFilter(this);

    auto *frame = new QGroupBox(QStringLiteral("MÜŞTERİ HESAP DÜZENLEME"), this);
    auto *columns = new QHBoxLayout(frame);
    auto *left = new QVBoxLayout;
    left->addWidget(buildDetails());
    left->addWidget(buildReport());
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(buildPayment());
    right->addWidget(buildCashGiven());
    auto *money = new QHBoxLayout;
    money->addLayout(right, 3);
    // The lambda reads m_padTarget at each press, so the pad follows later changes made by
    // eventFilter().
    money->addWidget(digitpad::make(frame, [this] { return m_padTarget; }), 2);
    auto *side = new QVBoxLayout;
    side->addLayout(money);
    side->addStretch(1);
    columns->addLayout(left, 1);
    columns->addLayout(side, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(frame, 1);
    root->addWidget(buildButtons());
    // A card not read shows no balance and cannot be saved over the
    // customer: the boxes it would write are not the customer's.
    m_reads = new readstate::ReadState(frame);
    // buildButtons() has to run before this, because cmdUpdate is looked up by its object name.
    // loadCustomer() has to come after, because it reports to m_reads from its first line.
    m_reads->addFigures({txtAmount, toplamborcu, tumodemeleri});
    m_reads->addOutputs({findChild<QPushButton *>(QStringLiteral("cmdUpdate"))});
    m_reads->setReadAgain([this] { loadCustomer(); });
    loadCustomer();
    // Done last, so that the size hint covers the finished layout.
    menuparts::fitToScreen(this);
}

// Keeps one card open at a time: an earlier one is closed, which also deletes it through
// WA_DeleteOnClose, before the new one takes its place. The returned reference is good only while
// the card lives, so callers should connect to it at once and not keep it.
musterduzenle &musterduzenle::openFor(int customerNo)
{
    if (QPointer<musterduzenle> &open = openCard())
        open->close();
    auto *card = new musterduzenle(customerNo);
    openCard() = card;
    // Modality takes effect when a window is shown, so it is set before show().
    card->setWindowModality(Qt::ApplicationModal);
    card->show();
    card->raise();
    card->activateWindow();
    return *card;
}

QWidget *musterduzenle::buildDetails()
{
    auto *box = new QGroupBox(QStringLiteral("MÜŞTERİ BİLGİLERİ"), this);
    auto *grid = new QGridLayout(box);
    const QList<QPair<QString, QWidget *>> rows{
        {QStringLiteral("No"), Text1},
        {QStringLiteral("Müşteri adı"), txtLName},
        {QStringLiteral("Soyadı"), txtFName},
        {QStringLiteral("Telefonu"), txtCourse},
        {QStringLiteral("Adresi"), adres},
        {QStringLiteral("Limit T.L."), Text2},
        {QStringLiteral("Borcu T.L."), txtAmount},
        {QStringLiteral("Müşterinin kartı varsa okutun"), musterikart},
        {QStringLiteral("Vergi Dairesi"), vergidairesi},
        {QStringLiteral("Vergi No"), vergino},
        {QStringLiteral("Stopaj"), stopaj},
        {QStringLiteral("Puan"), Puan}};
    // The list's order is the order on screen: the 12 pairs fill rows 0 to 11, and the check box,
    // which carries its own caption, goes into row 12 below them.
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(new QLabel(rows[row].first, box), row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }
    grid->addWidget(fiyatgrubu, int(rows.size()), 1);
    return box;
}

QWidget *musterduzenle::buildPayment()
{
    auto *box = new QGroupBox(QStringLiteral("MÜŞTERİ ÖDEMESİ"), this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Borcu"), box), 0, 0);
    grid->addWidget(toplamborcu, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tüm ödemeleri"), box), 1, 0);
    grid->addWidget(tumodemeleri, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ödediği tutar"), box), 2, 0);
    grid->addWidget(odemesi, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ödeme türü"), box), 3, 0);
    grid->addWidget(odemeturu, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Açıklama"), box), 4, 0);
    grid->addWidget(aciklama1, 4, 1);
    QPushButton *confirm = namedwidgets::button(QStringLiteral("Command5"), QStringLiteral("ÖDEMEYİ ONAYLA"), box);
    QPushButton *confirmPrint =
        namedwidgets::button(QStringLiteral("Command8"), QStringLiteral("ÖDEMEYİ ONAYLA ve YAZDIR"), box);
    grid->addWidget(confirm, 5, 0, 1, 2);
    grid->addWidget(confirmPrint, 6, 0, 1, 2);
    // Both buttons run the same booking; the flag decides what follows it, a reload of the card or
    // a receipt and closing.
    connect(confirm, &QPushButton::clicked, this, [this] { confirmPayment(false); });
    connect(confirmPrint, &QPushButton::clicked, this, [this] { confirmPayment(true); });
    return box;
}

QWidget *musterduzenle::buildCashGiven()
{
    auto *box = new QGroupBox(QStringLiteral("MÜŞTERİ BAKİYE EKLE"), this);
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Tutar"), box), 0, 0);
    grid->addWidget(toplamverilen, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Açıklama"), box), 1, 0);
    grid->addWidget(Text3, 1, 1);
    QPushButton *confirm = namedwidgets::button(QStringLiteral("Command9"), QStringLiteral(" ONAYLA"), box);
    grid->addWidget(confirm, 2, 0, 1, 2);
    connect(confirm, &QPushButton::clicked, this, &musterduzenle::confirmCashGiven);
    return box;
}

QWidget *musterduzenle::buildReport()
{
    auto *box = new QGroupBox(QStringLiteral("MÜŞTERİ ÖDEME BİLGİSİ"), this);
    // The dates one under the other, so the card's columns fit 1024 px.
    auto *grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("İlk tarih"), box), 0, 0);
    grid->addWidget(DTPicker3, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Son tarih"), box), 1, 0);
    grid->addWidget(DTPicker4, 1, 1);
    QPushButton *report = namedwidgets::button(QStringLiteral("Command10"), QStringLiteral("&Rapor"), box);
    grid->addWidget(report, 1, 2);
    grid->setColumnStretch(3, 1);
    connect(report, &QPushButton::clicked, this, &musterduzenle::paymentReport);
    return box;
}

QWidget *musterduzenle::buildButtons()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Makes a button, puts it at the end of the row and returns it for connecting, so the order of
    // the calls below is the order on screen.
    const auto add = [row, layout](const QString &name, const QString &caption) {
        QPushButton *button = namedwidgets::button(name, caption, row);
        layout->addWidget(button);
        return button;
    };
    connect(add(QStringLiteral("cmdUpdate"), QStringLiteral("Güncelle")), &QPushButton::clicked, this,
            &musterduzenle::saveDetails);
    connect(add(QStringLiteral("Command1"), QStringLiteral("HESAP BAKIMI")), &QPushButton::clicked, this,
            &musterduzenle::maintainBalance);
    connect(add(QStringLiteral("Command2"), QStringLiteral("BORCU YENİLE")), &QPushButton::clicked, this,
            &musterduzenle::showLedgerBalance);
    connect(add(QStringLiteral("Command3"), QStringLiteral("SMS GÖNDER")), &QPushButton::clicked, this,
            &musterduzenle::sendSms);
    // This one only emits a signal for the owner of the list; the card itself is not read again.
    connect(add(QStringLiteral("cmdRefresh"), QStringLiteral("&YENİLE")), &QPushButton::clicked, this,
            &musterduzenle::listRefreshAsked);
    layout->addStretch(1);
    connect(add(QStringLiteral("geri"), QStringLiteral("GERİ")), &QPushButton::clicked, this, &QWidget::close);
    connect(add(QStringLiteral("cmdClose"), QStringLiteral("KAPAT")), &QPushButton::clicked, this, &QWidget::close);
    return row;
}

// Reads the customer and fills the whole card, replacing anything typed into the details but not
// saved. The amount and note boxes of the two bookings are not touched, so their methods clear
// them themselves.
void musterduzenle::loadCustomer()
{
    m_reads->reading();
    Text1->setText(QString::number(m_no));
    const std::optional<accounts::Customer> customer = readWithBalance(false);
    // readWithBalance() has already reported the failure to m_reads; the boxes keep what they
    // held.
    if (!customer)
        return;
    txtLName->setText(customer->firstName);
    txtFName->setText(customer->surname);
    txtCourse->setText(customer->phone);
    adres->setText(customer->address);
    Text2->setText(customer->limit.plainText());
    musterikart->setText(customer->cardNumber);
    // The price group is stored as text, and only "2" ticks the box; any other value counts as the
    // first price list.
    fiyatgrubu->setChecked(customer->priceGroup == QLatin1String("2"));
    Puan->setText(trtext::formatNumber(customer->points, QStringLiteral("0.##")));
    vergidairesi->setText(customer->taxOffice);
    vergino->setText(customer->taxNumber);
    // An empty withholding is shown as 0.
    stopaj->setText(customer->withholding.isEmpty() ? QStringLiteral("0") : customer->withholding);
    // This also marks the card as read, which makes the figures and the save button usable again
    // after reading() above.
    showBalance(customer->balance);
    tumodemeleri->setText(balanceText(customer->paid));
    odemeturu->setCurrentIndex(0);
}

// The refresh for when someone asked for it: the button, and the closing of the statement. Unlike
// the refresh on window activation, it asks for a message on failure.
void musterduzenle::maintainBalance()
{
    refreshBalance(true);
}

// Brings only the balance and the payments total up to date, so details being typed survive. That
// needs a card whose details were read once; until then it falls back to the full load, which
// tells a failure on the card without a message.
void musterduzenle::refreshBalance(bool tellFailure)
{
    // A card never read reads it all.
    if (m_reads->stage() != core::ReadStage::Read) {
        loadCustomer();
        return;
    }
    const std::optional<accounts::Customer> customer = readWithBalance(tellFailure);
    if (!customer)
        return;
    showBalance(customer->balance);
    tumodemeleri->setText(balanceText(customer->paid));
}

// The customer with the balance brought up to the ledger; where either
// could not be read, the card says why (and a message too, if asked).
std::optional<accounts::Customer> musterduzenle::readWithBalance(bool tellFailure)
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // The stored balance is brought up to the ledger before the customer is read, so the customer
    // found below carries the new figure. In the other order the card would show the balance from
    // before.
    const core::Result maintained = books::ledger::maintainCache(database, books::ledger::customers(), m_no).result;
    if (!maintained.ok()) {
        if (tellFailure)
            modulegeneral::WarnUnlessDone(maintained, this);
        // A failure is described by the driver's text; a result that is merely not ok has its
        // reason in the message.
        m_reads->failed(maintained.hasFailed() ? maintained.driverText() : maintained.message());
        return std::nullopt;
    }
    QString error;
    std::optional<accounts::Customer> customer = accounts::findCustomer(database, QString::number(m_no), &error);
    if (!customer)
        m_reads->failed(error);
    return customer;
}

// The one place that takes over a balance just read. It keeps the amount for saveDetails(), writes
// the same text into both balance boxes, passes it to the statement screen under this customer's
// number, and marks the card as read.
void musterduzenle::showBalance(Money balance)
{
    m_shownBalance = balance;
    const QString text = balanceText(balance);
    txtAmount->setText(text);
    toplamborcu->setText(text);
    musterihareketler2::showBalanceOf(m_no, text);
    m_reads->read();
}

// Collects the boxes as typed and leaves judging the texts to accounts::saveDetails(). The typed
// balance travels with the one last read: with 100 read and 80 typed, details carries the text for
// 80 and a shownBalance of 100.
void musterduzenle::saveDetails()
{
    accounts::CardDetails details;
    details.firstName = txtLName->text();
    details.surname = txtFName->text();
    details.phone = txtCourse->text();
    details.address = adres->text();
    details.limit = Text2->text();
    details.balance = txtAmount->text();
    details.cardNumber = musterikart->text();
    details.taxOffice = vergidairesi->text();
    details.taxNumber = vergino->text();
    details.withholding = stopaj->text();
    details.points = Puan->text();
    details.secondPriceList = fiyatgrubu->isChecked();
    details.shownBalance = m_shownBalance;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result outcome = accounts::saveDetails(database, m_no, details);
    tell(this, outcome);
    // A saved card closes. If the result says the balance moved, the current one is read,
    // replacing the typed balance while the other details stay for another try. After any other
    // result the card is left as it is.
    if (outcome.ok())
        close();
    else if (outcome.message() == accounts::kBalanceMoved)
        refreshBalance(false);
}

// Sums the ledger and puts the result into the two balance boxes without saving it; the message
// tells the user to press the update button. m_shownBalance is left alone here, so it still holds
// the last balance read through showBalance().
void musterduzenle::showLedgerBalance()
{
    connection::EnsureOpen();
    QString error;
    const std::optional<books::ledger::Sums> sums =
        books::ledger::sums(connection::Db(), books::ledger::customers(), QString::number(m_no), &error);
    if (!sums) {
        m_reads->failed(error);
        return;
    }
    txtAmount->setText(balanceText(sums->balance()));
    toplamborcu->setText(balanceText(sums->balance()));
    msgbox::show(this, QMessageBox::Information, kTitle, kSaveHint);
}

// Books a payment in steps: read the amount, ask, book, then reload or print. An amount that
// cannot be read ends it before the question, and nothing is written until the question is
// answered with yes.
void musterduzenle::confirmPayment(bool withReceipt)
{
    const std::optional<Money> amount = figurebox::readMoney(odemesi, payments::kAmountNotNumber, kTitle);
    if (!amount)
        return;
    if (!figurebox::confirm(this, payments::kPaymentQuestionTitle, payments::kPaymentQuestion, *amount)) {
        // Declining the plain payment reloads the card, which drops unsaved details; declining the
        // one with a receipt leaves the card untouched.
        if (!withReceipt)
            loadCustomer();
        return;
    }
    const payments::Payer payer{m_no, txtLName->text(), txtFName->text()};
    payments::Movement payment;
    // The second entry of the list is card; any other position, including no selection, counts as
    // cash.
    payment.method = odemeturu->currentIndex() == 1 ? payments::Method::Card : payments::Method::Cash;
    payment.amount = *amount;
    payment.note = aciklama1->text();
    payment.user = signin::currentUser().CurrentUserName();
    payment.at = QDateTime::currentDateTime();
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const payments::Booked booked = payments::takePayment(database, payer, payment);
    tell(this, booked.result);
    // On failure the amount and note stay in their boxes, so the payment can be tried again
    // without retyping.
    if (!booked.result.ok())
        return;
    // Emptied as soon as the booking is done, so that pressing again cannot book the same amount
    // twice. The receipt below does not need the boxes: payment holds its own copies.
    odemesi->clear();
    aciklama1->clear();
    if (!withReceipt) {
        loadCustomer();
        return;
    }
    report::Report receipt;
    // The receipt is filled from the booking just made, not from a new read of the customer.
    receipt.setDataSet(QStringLiteral("zgecicifisbilgileri"), payments::receiptData(payer, payment, booked));
    if (receipt.loadFromFile(payments::kReceiptTemplate) && receipt.prepare()) {
        grid::ui::GridPrintDialog dialog(receipt.prepared(), QStringLiteral("TAHSİLAT MAKBUZU"), this);
        dialog.exec();
    } else {
        // The payment stays booked.
        modulegeneral::ShowWarning(receipt.errorString(), this);
    }
    // Reached whether or not the receipt could be prepared, so this path always ends with the card
    // closed.
    close();
}

// Books cash handed to the customer. It asks no question first, so a readable amount is booked at
// once.
void musterduzenle::confirmCashGiven()
{
    // An empty box gets its own message here, before readMoney() would treat it as a bad number.
    if (toplamverilen->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, kTitle, payments::kCashAmountMissing);
        return;
    }
    const std::optional<Money> amount =
        figurebox::readMoney(toplamverilen, payments::kCashAmountNotNumber, kTitle);
    if (!amount)
        return;
    payments::Movement given;
    given.amount = *amount;
    given.note = Text3->text();
    given.user = signin::currentUser().CurrentUserName();
    given.at = QDateTime::currentDateTime();
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const payments::Booked booked =
        payments::giveCash(database, {m_no, txtLName->text(), txtFName->text()}, given);
    tell(this, booked.result);
    if (!booked.result.ok())
        return;
    // Cleared only after a successful booking; the reload then shows the new balance but would not
    // empty these boxes itself.
    toplamverilen->clear();
    Text3->clear();
    loadCustomer();
}

// Writes the running balances for the chosen days first and opens the statement only when that
// worked.
void musterduzenle::paymentReport()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result written = accounts::writeRunningBalances(database, QString::number(m_no),
                                                                db::DayRange(DTPicker3->date(), DTPicker4->date()));
    // The report could not read the account's rows: said as a read, with
    // the choice to read again.
    if (written.hasFailed()) {
        // Trying again starts the whole method over, so the dates are taken from their boxes anew.
        // Each further failure asks again until the user declines.
        if (readstate::askReadAgain(this, written.driverText(), core::kFiguresUnread))
            paymentReport();
        return;
    }
    // A result that is neither done nor failed ends here with a warning, and no statement opens.
    if (!modulegeneral::WarnUnlessDone(written, this))
        return;
    musterihareketler2 &statement = musterihareketler2::openFor(
        m_no, trtext::isolated(txtLName->text()) + QStringLiteral("  ") + trtext::isolated(txtFName->text()), txtAmount->text());
    // Rows may have been changed in the statement, so its closing brings the balance up to date.
    // With the card as receiver, Qt drops the connection if the card goes first.
    connect(&statement, &musterihareketler2::closed, this, &musterduzenle::maintainBalance);
}

// A number of blanks alone counts as missing and puts the cursor into the telephone box. Otherwise
// the text is passed on exactly as it stands in the box, saved or not.
void musterduzenle::sendSms()
{
    if (txtCourse->text().trimmed().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, kTitle, kTelephoneMissing);
        txtCourse->setFocus();
        return;
    }
    smstekligonder::openForNumber(txtCourse->text());
}

// Remembers which amount box was last entered or pressed. Moving on to another box does not change
// that: after odemesi and then adres, a pad key still types into odemesi. The event is passed on,
// so the boxes react as usual.
bool musterduzenle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        if (watched == odemesi || watched == toplamverilen)
            m_padTarget = static_cast<QLineEdit *>(watched);
    }
    return QWidget::eventFilter(watched, event);
}

bool musterduzenle::event(QEvent *event)
{
    // Every return to the card shows the ledger's balance again; the typed
    // details stay as they are. A failure is told by the buttons only: a
    // warning here would come back with every return to the card.
    if (event->type() == QEvent::WindowActivate && isVisible())
        refreshBalance(false);
    return QWidget::event(event);
}

// The signal goes out after the base class has handled the event. The card still exists then,
// since WA_DeleteOnClose deletes it later, so receivers may still read from it.
void musterduzenle::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit closed();
}
