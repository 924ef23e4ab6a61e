/*
 * Shows the totals of a period and lets the user print, export or mail them. The figures come
 * through compute(), which fills m_totals and the boxes and tells m_reads whether the reading
 * succeeded. It runs when the screen is built, when the period changes, when the window becomes
 * active and before a mail. Printing, export and mail then work from m_totals and do nothing
 * unless m_reads says the figures were read.
 */
#include "cash/dayend/ui/zparogu.h"

#include "cash/dayend/reporttexts.h"
#include "cash/dayend/ui/reportscreen.h"
#include "cash/ui/cashui.h"
#include "core/db/connection.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readstate.h"
#include "platform/programfolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace dayend = cash::dayend;

// The base class has already made period and m_mail when this body runs. The closing compute()
// needs m_reads and the boxes in m_figures, so it must stay after both are set up.
zparogu::zparogu(QWidget *parent)
    : DayEndScreen(QStringLiteral("zparogu"), QStringLiteral("RAPORLAR TOPLAMI"), QSize(900, 680), parent)
{
    auto *back = namedwidgets::touchButton(QStringLiteral("Image2"), QStringLiteral("◀ ÖNCEKİ GÜN"), this,
                                           cash::ui::kKey.withPoints(10));
    auto *forward = namedwidgets::touchButton(QStringLiteral("Image1"), QStringLiteral("SONRAKİ GÜN ▶"), this,
                                              cash::ui::kKey.withPoints(10));
    Command3 = namedwidgets::touchButton(QStringLiteral("Command3"), QStringLiteral("RAPOR AL"), this,
                                         cash::ui::kKey.withPoints(10));
    Command1 = namedwidgets::touchButton(QStringLiteral("Command1"), QStringLiteral("RAPOR YAZDIR"), this,
                                         cash::ui::kKey.withPoints(10));
    Command2 = namedwidgets::touchButton(QStringLiteral("Command2"), QStringLiteral("EXCEL KAYDET"), this,
                                         cash::ui::kKey.withPoints(10));
    Command4 = namedwidgets::touchButton(QStringLiteral("Command4"), QStringLiteral("MAİL GÖNDER"), this,
                                         cash::ui::kKey.withPoints(10));
    auto *cmdClose = namedwidgets::touchButton(QStringLiteral("cmdClose"), QStringLiteral("KAPAT"), this,
                                               cash::ui::kKey.withPoints(10));

    QGroupBox *figures = cash::ui::panel(QStringLiteral("rakamlar"), QStringLiteral("RAPORLAR TOPLAMI"), this);
    m_reads = new readstate::ReadState(figures);
    auto *grid = new QGridLayout(figures);
    // The first text of a pair is the key by which compute() finds the box. A name changed here
    // alone makes value() return null there, and setText is then called on a null pointer.
    const QList<QPair<QString, QString>> boxes{
        {QStringLiteral("nakit"), QStringLiteral("NAKİT SATIŞ")},
        {QStringLiteral("pos"), QStringLiteral("POS SATIŞ")},
        {QStringLiteral("veresiye"), QStringLiteral("VERESİYE")},
        {QStringLiteral("toplam"), QStringLiteral("TOPLAM SATIŞ")},
        {QStringLiteral("isk"), QStringLiteral("İSKONTO")},
        {QStringLiteral("tahsilat"), QStringLiteral("NET TAHSİLAT")},
        {QStringLiteral("ilk"), QStringLiteral("İLK SATIŞ TARİHİ")},
        {QStringLiteral("son"), QStringLiteral("SON SATIŞ TARİHİ")},
        {QStringLiteral("adisyon"), QStringLiteral("TOPLAM FİŞ")},
        {QStringLiteral("kar1"), QStringLiteral("NORMAL KAR")},
        {QStringLiteral("cc"), QStringLiteral("TOPLAM MASRAF")},
        {QStringLiteral("dd"), QStringLiteral("TOPLAM ALIŞ")},
        {QStringLiteral("netkar"), QStringLiteral("NET KAR")}};
    const dayend::ui::FigureRows rows = dayend::ui::addFigureRows(grid, boxes, figures);
    m_figures = rows.boxes;
    veresiyeLabel = rows.captions.value(QStringLiteral("veresiye"));
    // The note goes in the row after the last figure: 13 boxes fill rows 0 to 12, the note stands
    // in row 13, and row 14 takes the spare height.
    grid->addWidget(cash::ui::label(QStringLiteral("İSKONTO VE MASRAF DÜŞÜNCE"), figures), boxes.size(), 1);
    grid->setRowStretch(int(boxes.size()) + 1, 1);

    // Cash sales shown without a credit part: the credit box is hidden, but
    // still computed, printed and mailed.
    if (settings::Store::instance().text(settings::key::TradeCode) == QLatin1String("C")) {
        veresiyeLabel->hide();
        m_figures.value(QStringLiteral("veresiye"))->hide();
    }

    auto *top = new QHBoxLayout;
    top->addWidget(period);
    top->addStretch(1);
    auto *side = new QVBoxLayout;
    auto *arrows = new QHBoxLayout;
    arrows->addWidget(back);
    arrows->addWidget(forward);
    side->addLayout(arrows);
    for (CandyButton *command : {Command3, Command1, Command2, Command4, cmdClose})
        side->addWidget(command);
    side->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(side, 0);
    columns->addWidget(figures, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 4, 8, 8);
    root->addLayout(top);
    root->addLayout(columns, 1);

    // A QHash iterator yields the value, so this passes the boxes themselves, in no particular
    // order. The boxes and the three output buttons are registered before the first compute(), so
    // that its outcome reaches them.
    m_reads->addFigures({m_figures.cbegin(), m_figures.cend()});
    m_reads->addOutputs({Command1, Command2, Command4});
    m_reads->setReadAgain([this] { compute(); });
    connect(Command3, &CandyButton::clicked, this, &zparogu::compute);
    connect(Command1, &CandyButton::clicked, this, &zparogu::print);
    connect(Command2, &CandyButton::clicked, this, &zparogu::exportSheet);
    connect(Command4, &CandyButton::clicked, this, &zparogu::sendMail);
    connect(cmdClose, &CandyButton::clicked, this, &QWidget::close);
    connect(back, &CandyButton::clicked, this, [this] { shiftDays(-1); });
    connect(forward, &CandyButton::clicked, this, [this] { shiftDays(1); });
    connect(period, &PeriodSelector::changed, this, &zparogu::compute);
    connect(m_mail, &dayend::MailBatch::finished, this, [this](bool ok, const QString &failure) {
        // sendMail() switched the button off. The figures may have been read again while the mail
        // was out, so it comes back on only if the latest reading succeeded.
        Command4->setEnabled(m_reads->isRead());
        tellMailEnded(ok, failure);
    });
    compute();
}

// A reading starts with reading() and ends in either failed() or read(), so m_reads is not left
// between the two.
void zparogu::compute()
{
    m_reads->reading();
    QString error;
    const std::optional<dayend::Totals> totals = dayend::computeTotals(connection::Db(), currentPeriod(), &error);
    if (!totals) {
        // The previous period's totals are dropped, because shown() and reportText() hand out
        // m_totals without asking m_reads.
        m_totals = dayend::Totals{};
        m_reads->failed(error);
        return;
    }
    m_totals = *totals;
    const dayend::Totals &t = m_totals;
    const QList<QPair<QString, Money>> amounts{{QStringLiteral("nakit"), t.nakit}, {QStringLiteral("pos"), t.pos},
                                               {QStringLiteral("veresiye"), t.veresiye},
                                               {QStringLiteral("toplam"), t.toplam},
                                               {QStringLiteral("isk"), t.isk},
                                               {QStringLiteral("tahsilat"), t.tahsilat},
                                               {QStringLiteral("kar1"), t.kar1},
                                               {QStringLiteral("cc"), t.cc},
                                               {QStringLiteral("dd"), t.dd}};
    for (const auto &[name, amount] : amounts)
        m_figures.value(name)->setText(amount.text());
    // The net profit is worked out by Totals when asked for. It stands outside the list with the
    // two moments and the receipt count, which are not Money fields.
    m_figures.value(QStringLiteral("netkar"))->setText(t.netkar().text());
    m_figures.value(QStringLiteral("ilk"))->setText(dayend::momentText(t.ilk));
    m_figures.value(QStringLiteral("son"))->setText(dayend::momentText(t.son));
    m_figures.value(QStringLiteral("adisyon"))->setText(QString::number(t.adisyon));
    // Reported last, when every box already holds its new text.
    m_reads->read();
}

// Moves both ends by the same number of days, so the length of the period stays: 1 to 3 May
// shifted by 1 becomes 2 to 4 May.
void zparogu::shiftDays(int days)
{
    period->setDates(period->firstDate().addDays(days), period->lastDate().addDays(days));
    compute();
}

// Joins the totals last read with the period the selector shows now. The two agree because a
// change of the selector runs compute(); code that changes the period by another way must compute
// before asking for the text.
QString zparogu::reportText() const
{
    return dayend::totalsText(m_totals, currentPeriod());
}

void zparogu::print()
{
    if (m_reads->isRead())
        dayend::ui::printPlainText(this, reportText(), windowTitle());
}

void zparogu::exportSheet()
{
    if (!m_reads->isRead())
        return;
    // The wait cursor covers the writing alone and is taken off before a warning or the finished
    // sheet appears.
    setCursor(Qt::WaitCursor);
    const spreadsheet::WriteResult written = spreadsheet::writeTable(
        QDir(platform::desktopFolder()).filePath(QStringLiteral("Z RAPORU.xls")), dayend::totalsSheet(m_totals));
    unsetCursor();
    if (!written.ok) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"), written.error);
        return;
    }
    // Opens the path the writer reports back, not the one it was asked for.
    QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
}

void zparogu::sendMail()
{
    // The disabled button is not enough to keep a second batch out: this method is public, and
    // Command4 is also among the outputs m_reads looks after, which compute() can update while a
    // mail is out.
    if (m_mail->isRunning())
        return;
    // The figures are read afresh, so the mail carries the state at sending and not what was on
    // the screen before. If that reading fails, nothing is sent.
    compute();
    if (!m_reads->isRead())
        return;
    const dayend::MailSettings settings = dayend::readMailSettings();
    // Without a sender, a password or a manager the method ends with no message; a manager's
    // address that is filled in but malformed gets a warning.
    if (settings.sender.isEmpty() || settings.server.password.isEmpty() || settings.manager.isEmpty())
        return;
    if (!mail::isValidAddress(settings.manager)) {
        dayend::ui::tellFailed(this, dayend::kNoRecipient);
        return;
    }
    // The subject and body are built into the message here, so a later compute() does not change a
    // mail already under way.
    const mail::Message message{{QString(), settings.sender},
                                {settings.manager, settings.manager},
                                dayend::totalsMailSubject(currentPeriod()),
                                reportText(),
                                {}};
    // Switched off before the start, so that the finished handler, however soon it comes, has the
    // last word on the button.
    Command4->setEnabled(false);
    m_mail->start(settings.server, {{1, message}});
}

// Coming back to the window reads the totals again, since sales may have been made meanwhile. The
// event still goes on to the base class.
bool zparogu::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        compute();
    return DayEndScreen::event(event);
}

