/*
 * Keeps one list of sale lines in step with the chosen period. A change of period, a quick period
 * or a payment button ends in refresh(), which starts a background read, and the summary label is
 * written again whenever the grid counts its footers. The constructor does not read the lines: the
 * base class calls refresh() when the window is first shown. The quick totals write to the same
 * label but come from a query of their own, not from the rows of the list. Printing and export
 * work on the grid, while the analysis report is handed the dates of the period.
 */
#include "reports/ui/raporlaryeni.h"

#include "cash/dayend/dayend.h"
#include "core/db/connection.h"
#include "core/readfailure.h"
#include "core/controls/keyboardtargets.h"
#include "core/controls/klavyeyeni.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "platform/turkishtext.h"
#include "products/productgroups.h"
#include "reports/salelinereport.h"
#include "reports/ui/raporgrafik.h"
#include "reports/ui/raporozel.h"
#include "reports/ui/reportrows.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace salelines = reports::salelines;

namespace {

// The on-screen keyboard's code for the product-name filter.
const QString kKeyboardTarget = QStringLiteral("24");
const QString kKeyboardOff = QStringLiteral("KLAVYE PASİF");
const QString kKeyboardOn = QStringLiteral("KLAVYE AKTİF");

}  // namespace

// The period selector is declared before the quick periods in the class, so it is already built
// when its pointer is handed to them. Members are initialised in declaration order, and moving
// either field would pass on a pointer that is not yet set.
raporlaryeni::raporlaryeni(QWidget *parent)
    : ReportWindow(QStringLiteral("raporlaryeni"), QStringLiteral("Raporlar"), parent)
    , period(new PeriodSelector(PeriodSelector::Times::Shown, this))
    , periods(new reports::ui::QuickPeriods(period, this))
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("raporlaryeni.TDBGrid1"), salelines::columns(), this))
    , sonuc(reports::ui::label(QString(), this))
    , zaman(reports::ui::label(QString(), this))
    , gunum(reports::ui::label(QString(), this))
    , saatoo(reports::ui::label(QString(), this))
    , m_clock(new QTimer(this))
{
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setTitle(salelines::kPrintTitle);
    sonuc->setObjectName(QStringLiteral("sonuc"));
    zaman->setObjectName(QStringLiteral("zaman"));
    gunum->setObjectName(QStringLiteral("gunum"));
    saatoo->setObjectName(QStringLiteral("saatoo"));

    reports::ui::layOutSalesReport(this, buildHeader(), TDBGrid1, sonuc, buildCommands());
    resize(1366, 768);

    // The choices are filled before the signals below are connected, so setting up the filters
    // cannot start a read through them.
    fillChoices();
    connect(period, &PeriodSelector::changed, this, &raporlaryeni::refresh);
    connect(periods, &reports::ui::QuickPeriods::chosen, this, &raporlaryeni::refresh);
    // The summary line is counted with the footers, so the two never tell
    // different lists apart.
    TDBGrid1->addSummary({sonuc}, [this] { showTotals(); });
    // A click on the list opens the keyboard only while the toggle is on. The flag is looked up at
    // each click, so toggleKeyboard() needs no connecting or disconnecting.
    connect(TDBGrid1->view(), &QTableView::clicked, this, [this] {
        if (m_keyboard)
            klavyeyeni::ShowFor(kKeyboardTarget, this);
    });
    // Text arriving for this keyboard code goes straight into the product column's filter. The
    // code must be the same one given to ShowFor() above, or the typed text would not reach this
    // list.
    klavye::TargetRegistry::shared().add(kKeyboardTarget, this, [this](const QString &text) {
        TDBGrid1->setFilterText(salelines::ProductColumn, text);
    });

    const QDate today = QDate::currentDate();
    zaman->setText(trtext::formatDate(today));
    gunum->setText(QLocale().dayName(today.dayOfWeek()));
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &raporlaryeni::tick);
    m_clock->start();
    // The first timeout comes a second after the start, so the time is written once by hand to
    // keep the label from opening blank.
    tick();
}

raporlaryeni *raporlaryeni::open(QWidget *from)
{
    return reports::ui::openPermitted<raporlaryeni>(from);
}

// The period on top; the quick periods, the clock and the payment buttons
// under it.
QWidget *raporlaryeni::buildHeader()
{
    auto *header = new QWidget(this);
    auto *rows = new QVBoxLayout(header);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->addWidget(period);
    top->addStretch(1);
    rows->addLayout(top);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(periods);
    bottom->addStretch(1);
    auto *clock = new QHBoxLayout;
    clock->setSpacing(12);
    clock->addWidget(zaman);
    clock->addWidget(gunum);
    clock->addWidget(saatoo);
    bottom->addLayout(clock);
    bottom->addSpacing(12);
    // Each entry holds the object name, then the caption, then the payment text that is put into
    // the filter. Caption and filter text are kept apart because they need not be equal, as with
    // TÜMÜ.
    const QList<QPair<QString, QPair<QString, QString>>> buttons{
        {QStringLiteral("tumu"), {QStringLiteral("TÜMÜ"), QString()}},
        {QStringLiteral("islemde"), {QStringLiteral("PEŞİN"), QStringLiteral("PEŞİN")}},
        {QStringLiteral("bitenler"), {QStringLiteral("POS"), QStringLiteral("POS")}},
        {QStringLiteral("teslimedilenler"), {QStringLiteral("VERESİYE"), QStringLiteral("VERESİYE")}}};
    for (const auto &[name, choice] : buttons) {
        CandyButton *button = namedwidgets::touchButton(name, choice.first, header, reports::ui::kKey.withPoints(9));
        button->setMinimumWidth(90);
        // The payment text is copied into the handler. The list of buttons is local to this method
        // and is gone by the time a key is pressed, so a reference to it would dangle.
        connect(button, &CandyButton::clicked, this, [this, payment = choice.second] { choosePayment(payment); });
        bottom->addWidget(button);
    }
    rows->addLayout(bottom);
    return header;
}

QWidget *raporlaryeni::buildCommands()
{
    const reports::ui::KeyRow keys(this, 9);
    keys.layout()->setSpacing(4);
    // What works on the rows waits for them to be read.
    TDBGrid1->enableWithEveryRow(
        keys.add(QStringLiteral("alttoplam"), QStringLiteral("ALT TOPLAM"), [this] { showTotals(); }));
    // This key does not wait for the rows as the one before it does: showQuickTotals() asks the
    // database and needs nothing from the list.
    keys.add(QStringLiteral("vkCommand2"), QStringLiteral("ALT TOPLAM (hızlı)"), [this] { showQuickTotals(); });
    vkCommand3 = keys.add(QStringLiteral("vkCommand3"), kKeyboardOff, [this] { toggleKeyboard(); });
    for (CandyButton *onRows :
         {keys.add(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), [this] { print(); }),
          keys.add(QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"), [this] { exportList(); })})
        TDBGrid1->enableWithEveryRow(onRows);
    keys.add(QStringLiteral("vkCommand1"), QStringLiteral("ANALİZ RAPORU"), [this] { openAnalysis(); });
    keys.add(QStringLiteral("grafikraporgoster"), QStringLiteral("GRAFİK RAPORLARI"),
             [this] { raporgrafik::open(raporgrafik::Preset::AsLeft, this); });
    keys.add(QStringLiteral("kapat"), QStringLiteral("KAPAT"), [this] { close(); });
    return keys.widget();
}

void raporlaryeni::fillChoices()
{
    connection::EnsureOpen();
    const QSqlDatabase database = connection::Db();
    // A blank entry is put before the group names, and likewise before the cashiers below. The
    // payment and sale kinds are passed just as their own functions give them. Each call returns
    // the combo box it made the choice with, which is kept in a public field and named for lookup.
    grup = TDBGrid1->setFilterChoices(salelines::GroupColumn,
                                      QStringList{QString()} + products::groups::names(database));
    satisiyapan = TDBGrid1->setFilterChoices(salelines::UserColumn,
                                             QStringList{QString()} + cash::dayend::cashiers(database));
    odemesi = TDBGrid1->setFilterChoices(salelines::PaymentColumn, salelines::paymentChoices(reports::mealCardNames()));
    turne = TDBGrid1->setFilterChoices(salelines::SaleKindColumn, salelines::saleKindChoices());
    grup->setObjectName(QStringLiteral("grup"));
    satisiyapan->setObjectName(QStringLiteral("satisiyapan"));
    odemesi->setObjectName(QStringLiteral("odemesi"));
    turne->setObjectName(QStringLiteral("turne"));
}

void raporlaryeni::refresh()
{
    // The connection is opened before Db() is handed to the model. The read runs in the
    // background, so the rows are not there yet when this returns; code that needs them has to
    // wait for the grid, as the summary and the gated keys do.
    connection::EnsureOpen();
    const db::MomentRange range(period->from(), period->to());
    TDBGrid1->model()->loadInBackground(connection::Db(), salelines::listSql(), salelines::listValues(range));
}

void raporlaryeni::showTotals()
{
    // Counts over rows(), the same source print() checks for being empty, rather than over the
    // model that refresh() loads.
    sonuc->setText(salelines::summaryText(salelines::totalsOf(*TDBGrid1->rows())));
}

void raporlaryeni::showQuickTotals()
{
    // Only the period goes into this query. The group, user, payment and product filters of the
    // list are not passed, so the figures can differ from those of showTotals(). On failure the
    // label shows the reason instead, and the next footer count replaces either text.
    connection::EnsureOpen();
    QString error;
    const auto totals =
        salelines::quickTotals(connection::Db(), db::MomentRange(period->from(), period->to()), &error);
    sonuc->setText(totals ? salelines::quickTotalsText(*totals) : core::ReadFailure::of(error).sentence());
}

void raporlaryeni::choosePayment(const QString &payment)
{
    // The filter is set before the read is started, so the lines that arrive meet the new payment
    // choice. The column is also brought into view, so that the user sees which filter the key has
    // changed.
    TDBGrid1->setFilterText(salelines::PaymentColumn, payment);
    TDBGrid1->bringIntoView(salelines::PaymentColumn);
    refresh();
}

void raporlaryeni::print()
{
    // With no rows to print the user gets a message and the preview is not opened.
    if (TDBGrid1->rows()->rowCount() == 0) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), salelines::kNothingShown);
        return;
    }
    TDBGrid1->showPrintPreview();
}

void raporlaryeni::exportList()
{
    // The file goes to the desktop folder under a fixed name. The result carries both success and
    // failure, and tellWritten() turns it into a message or a warning.
    const auto written = TDBGrid1->exportTo(QDir(platform::desktopFolder()).filePath(salelines::kExportName));
    reports::ui::tellWritten(this, written, QStringLiteral("  "), salelines::kExported);
}

void raporlaryeni::openAnalysis()
{
    // Only the two dates are passed on, without the times. A period from 08:00 on the 1st to 02:00
    // on the 2nd opens the analysis for the 1st and the 2nd.
    raporozel::openWith(this, period->firstDate(), period->lastDate());
}

void raporlaryeni::toggleKeyboard()
{
    // Changes only what the next click on the list does and what the key says; the keyboard itself
    // is neither opened nor closed here.
    m_keyboard = !m_keyboard;
    vkCommand3->setText(m_keyboard ? kKeyboardOn : kKeyboardOff);
}

void raporlaryeni::tick()
{
    saatoo->setText(trtext::formatTime(QTime::currentTime()));
}
