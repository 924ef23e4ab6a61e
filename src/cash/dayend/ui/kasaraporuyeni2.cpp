/*
 * Shows the sales report of a period and hands it on as print, SMS or mail. compute() reads a
 * whole report and passes it to display(), which stores it in m_report and fills boxes and lists;
 * a failed reading goes to showUnread() instead. Printing, SMS and mail take their text from
 * m_report and stop unless m_reads says it was read. The constructor runs the build methods first,
 * since the later steps use the widgets they create, then repairs receipts and computes. When the
 * window is activated again, refreshGrids() rereads products and expenses alone.
 */
#include "cash/dayend/ui/kasaraporuyeni2.h"

#include "cash/dayend/rebalance.h"
#include "cash/dayend/reporttexts.h"
#include "cash/dayend/ui/kasaraporuyeni.h"
#include "cash/dayend/ui/reportscreen.h"
#include "cash/dayend/ui/zparogu.h"
#include "cash/ports.h"
#include "cash/ui/cashui.h"
#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readstate.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace dayend = cash::dayend;

namespace {

const QString kAll = QStringLiteral("TÜMÜ");
// Names of the meal card boxes. Position links them to the rest: box i shows r.mealCards[i] and is
// captioned with m_cardNames[i], so the list needs kMealCards entries in that order.
const QStringList kCardBoxes{QStringLiteral("multinet"), QStringLiteral("setcart"), QStringLiteral("sodexo"),
                             QStringLiteral("ticket"), QStringLiteral("winwin")};

// display() appends name, quantity and total in this order, and sizeColumns() sets the widths by
// index, so a column added or moved here touches both.
grid::Columns productColumns()
{
    using grid::ValueKind;
    return {grid::Column("urun2", "ÜRÜN ADI", ValueKind::Text, 200), grid::Column("a", "ADET", ValueKind::Quantity, 70),
            grid::Column("toplam", "TUTTAR", ValueKind::Money, 90).formatted("#,##0.00")};
}

grid::Columns expenseColumns()
{
    using grid::ValueKind;
    return {grid::Column("aciklama", "AÇIKLAMA", ValueKind::Text, 200),
            grid::Column("gelen", "TUTAR", ValueKind::Money, 90).formatted("#,##0.00")};
}

grid::Columns paymentColumns()
{
    using grid::ValueKind;
    return {grid::Column("tur", "TÜR", ValueKind::Text, 80), grid::Column("firma", "FİRMA", ValueKind::Text, 160),
            grid::Column("hesap", "HESAP", ValueKind::Text, 70),
            grid::Column("tutar", "TUTAR", ValueKind::Money, 80).formatted("###0.00")};
}

// The grid gets the name with the screen in front, the widget the bare name. headed() builds the
// name of its panel from the bare one, so it has to be set here first.
grid::ui::ListGrid *reportGrid(const QString &name, grid::Columns columns, QWidget *parent)
{
    auto *list = new grid::ui::ListGrid(QStringLiteral("kasaraporuyeni2.") + name, std::move(columns), parent);
    list->setObjectName(name);
    list->setFooterVisible(false);
    return list;
}

// Putting content into the layout makes the new panel its parent, whatever parent it was created
// with. For grafikdata the panel is named grafikdata_baslik.
QWidget *headed(const QString &heading, QWidget *content, QWidget *parent)
{
    QGroupBox *box = cash::ui::panel(content->objectName() + QStringLiteral("_baslik"), heading, parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 8, 4, 4);
    layout->addWidget(content);
    return box;
}

}  // namespace

void kasaraporuyeni2::openChecked(QWidget *from)
{
    screens::show<kasaraporuyeni2>(from);
}

kasaraporuyeni2::kasaraporuyeni2(QWidget *parent)
    : DayEndScreen(QStringLiteral("kasaraporuyeni2"), QStringLiteral("GENEL  SATIŞ RAPORU"), QSize(1000, 730), parent)
    , m_reads(new readstate::ReadState(this))
{
    connect(period, &PeriodSelector::changed, this, &kasaraporuyeni2::compute);
    auto *choices = new QHBoxLayout;
    choices->addWidget(period);
    choices->addStretch(1);
    QGroupBox *controls = buildControls();
    QGroupBox *figures = buildFigures();
    QVBoxLayout *lists = buildLists();

    auto *columns = new QHBoxLayout;
    columns->addWidget(controls, 0);
    columns->addWidget(figures, 0);
    columns->addLayout(lists, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 4, 8, 8);
    root->addLayout(choices);
    root->addLayout(columns, 1);
    buildMailWait();
    m_reads->addFigures({m_figures.cbegin(), m_figures.cend()});
    m_reads->addOutputs({Command1, Command6, Command2});
    m_reads->setReadAgain([this] { compute(); });

    // Opening: the cashiers, the receipts' repair, the report.
    screenfit::keepChoiceWithinRoom(satisiyapan);
    satisiyapan->addItem(kAll);
    satisiyapan->addItems(dayend::cashiers(connection::Db()));
    // activated fires for a choice by the user and not for changes made in code, so filling the
    // box starts no computation.
    connect(satisiyapan, &QComboBox::activated, this, &kasaraporuyeni2::compute);
    QSqlDatabase database = connection::Db();
    // Has to come before compute(), which would otherwise report the payment split as it was
    // before the repair. The box stands at index 0 here, so cashier() passes a null string, as for
    // all cashiers.
    dayend::rebalanceReceipts(database, QDate::currentDate(), cashier(), cash::ui::userName(),
                              QDateTime::currentDateTime());
    compute();
    // Until here event() ignores activations, so that no refresh runs on a half built screen or
    // beside the first report.
    m_opening = false;
}

// The cashier, whether the products are printed, and the commands.
QGroupBox *kasaraporuyeni2::buildControls()
{
    satisiyapan = new QComboBox(this);
    satisiyapan->setObjectName(QStringLiteral("satisiyapan"));
    urunlerdahil = new QCheckBox(QStringLiteral("SATILAN ÜRÜNLERİDE YAZDIR"), this);
    urunlerdahil->setObjectName(QStringLiteral("urunlerdahil"));
    const auto key = [this](const QString &name, const QString &caption) {
        return namedwidgets::touchButton(name, caption, this, cash::ui::kKey.withPoints(10));
    };
    Command3 = key(QStringLiteral("Command3"), QStringLiteral("RAPOR AL"));
    Command1 = key(QStringLiteral("Command1"), QStringLiteral("RAPOR YAZDIR"));
    Command6 = key(QStringLiteral("Command6"), QStringLiteral("MAİL GÖNDER"));
    Command2 = key(QStringLiteral("Command2"), QStringLiteral("SMS GÖNDER"));
    CandyButton *totals = key(QStringLiteral("raporlartoplami"), QStringLiteral("RAPORLAR TOPLAMI"));
    CandyButton *cashierReport = key(QStringLiteral("kasaraporu"), QStringLiteral("KASA RAPORU"));
    CandyButton *cmdClose = key(QStringLiteral("cmdClose"), QStringLiteral("KAPAT"));
    connect(Command3, &CandyButton::clicked, this, &kasaraporuyeni2::compute);
    connect(Command1, &CandyButton::clicked, this, &kasaraporuyeni2::print);
    connect(Command6, &CandyButton::clicked, this, &kasaraporuyeni2::sendMail);
    // The text goes to the SMS screen, where the user adds the number.
    connect(Command2, &CandyButton::clicked, this, [this] {
        const QString text = composeSms();
        if (text.isEmpty())
            return;
        // When the SMS screen does not take the text over, it is shown in a message box instead of
        // being lost.
        if (!cash::sms().composeSms(text))
            msgbox::show(this, QMessageBox::Information, QStringLiteral("SMS"), text);
    });
    connect(totals, &CandyButton::clicked, this, [this] { screens::show<zparogu>(this); });
    connect(cashierReport, &CandyButton::clicked, this, [this] { screens::show<kasaraporuyeni>(this); });
    screens::gate(totals, QStringLiteral("zparogu"));
    screens::gate(cashierReport, QStringLiteral("kasaraporuyeni"));
    connect(cmdClose, &CandyButton::clicked, this, &QWidget::close);

    QGroupBox *controls = cash::ui::panel(QStringLiteral("secim"), QStringLiteral("GENEL  KASA RAPORU"), this);
    auto *controlLayout = new QVBoxLayout(controls);
    controlLayout->addWidget(cash::ui::label(QStringLiteral("KULLANICI BAZLI RAPOR"), controls));
    controlLayout->addWidget(satisiyapan);
    controlLayout->addWidget(urunlerdahil);
    for (CandyButton *command : {Command3, Command1, Command6, Command2, totals, cashierReport, cmdClose})
        controlLayout->addWidget(command);
    controlLayout->addStretch(1);
    controls->setFixedWidth(225);
    return controls;
}

// The day's figures, one captioned box each; a meal card without a name
// shows none.
QGroupBox *kasaraporuyeni2::buildFigures()
{
    QGroupBox *figures = cash::ui::panel(QStringLiteral("rakamlar"), QStringLiteral("KASA"), this);
    auto *figureGrid = new QGridLayout(figures);
    m_cardNames.clear();
    // Cards are numbered from 1 in the settings and from 0 in the list: the name of card 1 is
    // m_cardNames[0].
    for (int card = 1; card <= dayend::kMealCards; ++card)
        m_cardNames << ayarmodul::ReadProgramSetting(settings::key::MealCard(card));
    // The first of each pair is the key under which display() finds the box, so a renamed key has
    // to change there too. The names son and ilk run against their captions: son is the first sale
    // and ilk the last, and display() fills them that way.
    const QList<QPair<QString, QString>> boxes{
        {QStringLiteral("nakit"), QStringLiteral("NAKİT SATIŞ")},
        {QStringLiteral("pos"), QStringLiteral("POS SATIŞ")},
        {QStringLiteral("veresiye"), QStringLiteral("VERESİYE")},
        {QStringLiteral("yemektoplam"), QStringLiteral("DİĞER")},
        {QStringLiteral("toplam"), QStringLiteral(" TOPLAM SATIŞ")},
        {QStringLiteral("isk"), QStringLiteral("İSKONTOLAR")},
        {kCardBoxes[0], m_cardNames[0]},
        {kCardBoxes[1], m_cardNames[1]},
        {kCardBoxes[2], m_cardNames[2]},
        {kCardBoxes[3], m_cardNames[3]},
        {kCardBoxes[4], m_cardNames[4]},
        {QStringLiteral("son"), QStringLiteral("İLK SATIŞ TARİHİ")},
        {QStringLiteral("ilk"), QStringLiteral("SON SATIŞ TARİHİ")},
        {QStringLiteral("adisyon"), QStringLiteral("TOPLAM MÜŞTERİ")},
        {QStringLiteral("kisi"), QStringLiteral("TOPLAM KİŞİ")},
        {QStringLiteral("kar"), QStringLiteral("KAZANÇ")},
        {QStringLiteral("isk2"), QStringLiteral("YAPILAN İNDİRM")},
        {QStringLiteral("gider"), QStringLiteral("GİDERLER")},
        {QStringLiteral("netkar"), QStringLiteral("NET KAZANÇ")}};
    const dayend::ui::FigureRows rows = dayend::ui::addFigureRows(figureGrid, boxes, figures);
    m_figures = rows.boxes;
    // A meal card that is not set up has no name and takes no payment: no
    // figure without a caption. "DİĞER" still sums every card.
    for (int card = 0; card < dayend::kMealCards; ++card) {
        // A name of blanks alone counts as no name. Caption and box are hidden, not removed,
        // because display() still writes to every card's box.
        const bool unnamed = m_cardNames.at(card).trimmed().isEmpty();
        rows.captions.value(kCardBoxes[card])->setHidden(unnamed);
        m_figures.value(kCardBoxes[card])->setHidden(unnamed);
    }
    for (const QString &moment : {QStringLiteral("son"), QStringLiteral("ilk")})
        m_figures.value(moment)->setMinimumWidth(185);

    return figures;
}

// The products sold, the expenses and the account payments.
QVBoxLayout *kasaraporuyeni2::buildLists()
{
    grafikdata = reportGrid(QStringLiteral("grafikdata"), productColumns(), this);
    grafikdata2 = reportGrid(QStringLiteral("grafikdata2"), expenseColumns(), this);
    satisekrani1 = reportGrid(QStringLiteral("satisekrani1"), paymentColumns(), this);
    auto *lists = new QVBoxLayout;
    // The spare height is shared 3:2:2, so of 700 pixels the products get about 300 and the other
    // two about 200 each.
    lists->addWidget(headed(QStringLiteral("SATILAN ÜRÜNLER"), grafikdata, this), 3);
    lists->addWidget(headed(QStringLiteral("GİDERLER"), grafikdata2, this), 2);
    lists->addWidget(headed(QStringLiteral("MÜŞTERİ VE TOPTANCI ÖDEMESİ"), satisekrani1, this), 2);

    return lists;
}

// The waiting frame of the mail, over the whole screen.
void kasaraporuyeni2::buildMailWait()
{
    // Not part of a layout: sendMail() and resizeEvent() set its geometry by hand to cover the
    // screen.
    bekle = new QFrame(this);
    bekle->setObjectName(QStringLiteral("bekle"));
    auto *waitLayout = new QVBoxLayout(bekle);
    auto *waitText = new QLabel(QStringLiteral(" MAİL GÖNDERİLENE KADAR BEKLEYİNİZ"), bekle);
    waitText->setObjectName(QStringLiteral("Label3"));
    say = new QLabel(QStringLiteral("0"), bekle);
    say->setObjectName(QStringLiteral("say"));
    for (QLabel *text : {waitText, say}) {
        text->setAlignment(Qt::AlignCenter);
        waitLayout->addWidget(text);
    }
    bekle->hide();

    // Shows the address and its place while a mail is going out, such as the address followed by
    // -2 for place 2; placeDone then leaves the bare number.
    connect(m_mail, &dayend::MailBatch::sending, this,
            [this](int place, const QString &address) { say->setText(address + QLatin1Char('-') + QString::number(place)); });
    connect(m_mail, &dayend::MailBatch::placeDone, this, [this](int place) { say->setText(QString::number(place)); });
    connect(m_mail, &dayend::MailBatch::finished, this,
            [this](bool ok, const QString &failure) { finishMail(ok, failure); });
}

QString kasaraporuyeni2::cashier() const
{
    return satisiyapan->currentIndex() > 0 ? satisiyapan->currentText() : QString();
}

void kasaraporuyeni2::compute()
{
    m_reads->reading();
    QString error;
    const std::optional<dayend::Report> report = dayend::compute(connection::Db(), currentPeriod(), cashier(), &error);
    if (!report) {
        showUnread(error);
        return;
    }
    // display() comes before read(): print and mail accept the report from read() on, so m_report
    // has to be in place.
    display(*report);
    m_reads->read();
}

// Nothing of the period is shown: no figure, no product, expense or payment.
void kasaraporuyeni2::showUnread(const QString &driverText)
{
    // An empty report replaces the old one so that shown() and the text methods cannot bring back
    // earlier figures. The boxes are not touched here; they were registered with m_reads, which is
    // told of the failure last.
    m_report = dayend::Report{};
    for (grid::ui::ListGrid *list : {grafikdata, grafikdata2, satisekrani1})
        list->model()->setRows({});
    m_reads->failed(driverText);
}

void kasaraporuyeni2::display(const dayend::Report &report)
{
    m_report = report;
    const dayend::ReceiptTotals &r = report.receipts;
    // With no receipts the sums below are written as a plain 0 instead of the amount's own text.
    // kar, gider and netkar are not covered by it and show their amount text in that case too.
    const bool any = r.adisyon > 0;
    const auto receiptFigure = [any](Money amount) { return any ? amount.text() : QStringLiteral("0"); };
    const QList<QPair<QString, Money>> fromReceipts{
        {QStringLiteral("nakit"), r.nakit},       {QStringLiteral("pos"), r.pos},
        {QStringLiteral("veresiye"), r.veresiye}, {QStringLiteral("yemektoplam"), r.yemektoplam},
        {QStringLiteral("toplam"), r.toplam()},   {QStringLiteral("isk"), r.isk},
        {QStringLiteral("isk2"), r.isk}};
    for (const auto &[name, amount] : fromReceipts)
        m_figures.value(name)->setText(receiptFigure(amount));
    for (int card = 0; card < dayend::kMealCards; ++card)
        m_figures.value(kCardBoxes[card])->setText(receiptFigure(r.mealCards[card]));
    m_figures.value(QStringLiteral("son"))->setText(dayend::momentText(r.earliest));
    m_figures.value(QStringLiteral("ilk"))->setText(dayend::momentText(r.latest));
    m_figures.value(QStringLiteral("adisyon"))->setText(QString::number(r.adisyon));
    m_figures.value(QStringLiteral("kisi"))->setText(QStringLiteral("0"));
    m_figures.value(QStringLiteral("kar"))->setText(report.kar.text());
    m_figures.value(QStringLiteral("gider"))->setText(report.gider.text());
    m_figures.value(QStringLiteral("netkar"))->setText(report.netkar().text());

    QList<QVariantList> products;
    for (const dayend::ProductSold &product : report.products)
        products.append({product.name, QVariant::fromValue(product.quantity), QVariant::fromValue(product.total)});
    grafikdata->model()->setRows(products);
    QList<QVariantList> expenseRows;
    for (const dayend::ExpenseRow &expense : report.expenses)
        expenseRows.append({expense.note, QVariant::fromValue(expense.amount)});
    grafikdata2->model()->setRows(expenseRows);
    QList<QVariantList> paymentRows;
    for (const dayend::PaymentRow &payment : report.payments)
        paymentRows.append({payment.kind, payment.party, payment.account, QVariant::fromValue(payment.amount)});
    satisekrani1->model()->setRows(paymentRows);
}

// The products sold and the expenses may have changed while another screen
// was in front.
void kasaraporuyeni2::refreshGrids()
{
    // A report not read stays as it is until read again.
    if (!m_reads->isRead())
        return;
    const dayend::Period shownPeriod = currentPeriod();
    const QSqlDatabase database = connection::Db();
    QString error;
    auto products = dayend::productsSold(database, shownPeriod, &error);
    // The expenses are read only after the products succeeded, so error keeps the first failure.
    // Either failure blanks the whole report, not just these two lists.
    auto expenseRows = products ? dayend::expenses(database, shownPeriod, &error) : std::nullopt;
    if (!products || !expenseRows) {
        showUnread(error);
        return;
    }
    // Receipt totals, kar and payments are carried over from the last full reading; the lines
    // below replace products, expenses and the expense sum.
    dayend::Report refreshed = m_report;
    refreshed.products = *products;
    refreshed.expenses = *expenseRows;
    // The copy still holds the old sum, so it starts again from zero. With 150 carried over and
    // rows of 100 and 80 now, the result is 180; without the reset it would be 330.
    refreshed.gider = Money();
    for (const dayend::ExpenseRow &row : std::as_const(refreshed.expenses))
        refreshed.gider += row.amount;
    display(refreshed);
}

QString kasaraporuyeni2::printedText() const
{
    return dayend::printedText(m_report, currentPeriod(), urunlerdahil->isChecked());
}

void kasaraporuyeni2::print()
{
    if (m_reads->isRead())
        dayend::ui::printPlainText(this, printedText(), windowTitle());
}

QString kasaraporuyeni2::composeSms()
{
    compute();
    return m_reads->isRead() ? dayend::smsText(m_report, currentPeriod()) : QString();
}

void kasaraporuyeni2::sendMail()
{
    // One batch at a time: a second press while mails are going out does nothing, nor does one
    // without a report read.
    if (m_mail->isRunning() || !m_reads->isRead())
        return;
    const dayend::MailSettings settings = dayend::readMailSettings();
    const QList<dayend::Recipient> recipients = dayend::recipients(settings.managerPlaces);
    if (recipients.isEmpty()) {
        dayend::ui::tellFailed(this, dayend::kNoRecipient);
        return;
    }
    say->setText(QStringLiteral("0"));
    // Set here because resizeEvent() follows the size only while the frame is visible, so its
    // geometry may be from an earlier size.
    bekle->setGeometry(rect());
    bekle->raise();
    bekle->show();

    // The attachment shows the figures of the press; the body fresh ones.
    QSqlDatabase database = connection::Db();
    // Stays empty when the rows could not be written or the export gave nothing; that alone does
    // not stop the mail.
    std::optional<QByteArray> attachment;
    QString attachmentProblem;
    // Has to run before compute() below, which overwrites m_report with the fresh figures.
    if (dayend::writeScratchRows(database, m_report))
        attachment = dayend::exportAttachment(database, &attachmentProblem);
    // Refused where a kasa.html of the shop's is in its place: the mail goes without it.
    if (!attachmentProblem.isEmpty())
        dayend::ui::tellFailed(this, QStringLiteral("Kasa raporu mailin ekine yazılamadı; mail eksiz gidiyor.\n")
                                         + attachmentProblem);
    compute();
    // No mail without a readable report. The frame has to be hidden here, since finishMail() runs
    // only once a batch has ended.
    if (!m_reads->isRead()) {
        bekle->hide();
        return;
    }
    const dayend::Period shownPeriod = currentPeriod();
    const QString body = dayend::mailBody(m_report, shownPeriod, m_cardNames);
    const QString subject = dayend::mailSubject(shownPeriod);
    const QString business = settings::Store::instance().text(settings::key::BusinessName);
    // One message per recipient: subject, body and attachment are the same, the address differs.
    // The recipient's place travels along with the message.
    QList<dayend::MailBatch::Outgoing> outgoing;
    for (const dayend::Recipient &recipient : recipients)
        outgoing.append({recipient.place, dayend::managerMessage(settings.sender, business, recipient.address, subject,
                                                                 body, attachment)});
    // The frame stays up after this call until the batch signals finished, which runs
    // finishMail().
    m_mail->start(settings.server, outgoing, m_mailPause);
}

void kasaraporuyeni2::finishMail(bool ok, const QString &failure)
{
    bekle->hide();
    tellMailEnded(ok, failure);
}

bool kasaraporuyeni2::event(QEvent *event)
{
    // Coming back from another window lands here, a message box of this screen included. The base
    // class still gets the event.
    if (event->type() == QEvent::WindowActivate && !m_opening)
        refreshGrids();
    return DayEndScreen::event(event);
}

void kasaraporuyeni2::resizeEvent(QResizeEvent *event)
{
    DayEndScreen::resizeEvent(event);
    if (bekle->isVisible())
        bekle->setGeometry(rect());
    // The grids have their new widths once the layout has run.
    QMetaObject::invokeMethod(this, &kasaraporuyeni2::sizeColumns, Qt::QueuedConnection);
}

void kasaraporuyeni2::sizeColumns()
{
    // Reads the width at the time it runs, so several queued calls after quick resizes end with
    // the same result. Whole number division: 600 gives 300, 100 and 150, which leaves 50 free.
    const int products = grafikdata->view()->viewport()->width();
    grafikdata->view()->setColumnWidth(0, products / 2);
    grafikdata->view()->setColumnWidth(1, products / 6);
    grafikdata->view()->setColumnWidth(2, products / 4);
    // Two thirds are used: 400 gives 200 and 66, the sixth being rounded down from 66.67.
    const int expenses = grafikdata2->view()->viewport()->width();
    grafikdata2->view()->setColumnWidth(0, expenses / 2);
    grafikdata2->view()->setColumnWidth(1, expenses / 6);
}

