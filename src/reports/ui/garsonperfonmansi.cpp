/*
 * Shows staff sales in one of two forms, picked by the index of grafikraporturu: a ranked list
 * over the period's days, or twelve months of sales and profit for one name and one year.
 * refresh() opens the connection and hands over to showSellers() or showMonths(), which fill the
 * list or the boxes and then give the chart its file and data. m_reads follows the list's model,
 * while the months, read without a model, are reported to it by hand.
 */
#include "reports/ui/garsonperfonmansi.h"

#include "cash/dayend/dayend.h"
#include "core/ui/elidedbox.h"
#include "core/charts/fusionchart.h"
#include "core/ui/readstate.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridmodel.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "reports/staffperformance.h"
#include "reports/ui/chartperiod.h"
#include "reports/ui/reportrows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace staff = reports::staffperformance;
namespace charts = reports::charts;

namespace {

// Indexes of grafikraporturu, so they have to follow the order of staff::kindTexts().
constexpr int kSellers = 0;
constexpr int kMonths = 1;
// The years offered in buyil. setCurrentText picks a listed text only, as the box is not editable,
// so the current year has to lie within these bounds to be preselected.
constexpr int kFirstYear = 2010;
constexpr int kLastYear = 2030;

}  // namespace

garsonperfonmansi::garsonperfonmansi(QWidget *parent)
    : ReportWindow(QStringLiteral("garsonperfonmansi"), QStringLiteral("Personel Perfonmansı"), parent)
    , grafikraporturu(new QComboBox(this))
    , period(new reports::ui::ChartPeriod(this))
    , satisiyapan(new QComboBox(this))
    , yilyazi(reports::ui::label(QStringLiteral("Yıl Seçin"), this))
    , buyil(new QComboBox(this))
    , grafikdata(new grid::ui::ListGrid(QStringLiteral("garsonperfonmansi.grafikdata"), staff::columns(), this))
    , verivarmi(reports::ui::label(staff::kNoData, this))
    , ayframesi(new QGroupBox(QStringLiteral("AYLARA GÖRE RAPOR"), this))
    , FusionChart1(new FusionChart(this))
{
    grafikraporturu->setObjectName(QStringLiteral("grafikraporturu"));
    grafikraporturu->addItems(staff::kindTexts());
    satisiyapan->setObjectName(QStringLiteral("satisiyapan"));
    yilyazi->setObjectName(QStringLiteral("yilyazi"));
    buyil->setObjectName(QStringLiteral("buyil"));
    for (int year = kFirstYear; year <= kLastYear; ++year)
        buyil->addItem(QString::number(year));
    grafikdata->setObjectName(QStringLiteral("grafikdata"));
    grafikdata->setFilterRowVisible(false);
    grafikdata->setTitle(staff::kindTexts().first());
    verivarmi->setObjectName(QStringLiteral("verivarmi"));
    verivarmi->setAlignment(Qt::AlignCenter);
    verivarmi->setProperty("class", QStringLiteral("warning"));
    ayframesi->setObjectName(QStringLiteral("ayframesi"));
    FusionChart1->setObjectName(QStringLiteral("FusionChart1"));
    FusionChart1->setMinimumSize(360, 300);
    // aylar is empty until this has run, and addFigures below takes its boxes.
    buildMonths();

    auto *frame = new QGroupBox(QStringLiteral("Personel Perfonmansı"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *inFrame = new QHBoxLayout(frame);
    // buildChoices() also sets m_print, so it has to run before addOutputs takes that pointer.
    inFrame->addWidget(buildChoices());
    inFrame->addWidget(FusionChart1, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(frame);
    resize(1366, 768);
    m_reads = new readstate::ReadState(FusionChart1);
    m_reads->follow(grafikdata->model());
    m_reads->addFigures({aylar.cbegin(), aylar.cend()});
    m_reads->addOutputs({m_print});
    m_reads->setReadAgain([this] { refresh(); });

    // Load: today's sellers; this year; nobody chosen for the months.
    period->setDates(QDate::currentDate(), QDate::currentDate());
    period->choose(charts::kToday);
    buyil->setCurrentText(QString::number(QDate::currentDate().year()));
    connection::EnsureOpen();
    screenfit::keepChoiceWithinRoom(satisiyapan);
    // An empty entry comes first, so nobody is chosen at the start and the users begin at index 1,
    // the one chooseKind() picks for the months.
    satisiyapan->addItem(QString());
    satisiyapan->addItems(cash::dayend::cashiers(connection::Db()));
    chooseKind(kSellers);

    connect(grafikraporturu, &QComboBox::activated, this, [this](int kind) {
        chooseKind(kind);
        refresh();
    });
    // A pick of two dates waits: the dates are still to be entered, and confirmed brings the
    // refresh.
    connect(period, &reports::ui::ChartPeriod::picked, this, [this](int range) {
        if (range != charts::kBetweenDates)
            refresh();
    });
    connect(period, &reports::ui::ChartPeriod::confirmed, this, &garsonperfonmansi::refresh);
    connect(satisiyapan, &QComboBox::activated, this, &garsonperfonmansi::refresh);
    connect(buyil, &QComboBox::activated, this, &garsonperfonmansi::refresh);
}

QWidget *garsonperfonmansi::buildChoices()
{
    auto *panel = new QWidget(this);
    panel->setFixedWidth(480);
    auto *form = new QGridLayout;
    form->addWidget(reports::ui::label(QStringLiteral("Rapor türü"), panel), 0, 0);
    form->addWidget(grafikraporturu, 0, 1);
    form->addWidget(period, 1, 0, 1, 2);
    form->addWidget(reports::ui::label(QStringLiteral("PERSONEL BAZLI RAPOR"), panel), 2, 0);
    form->addWidget(satisiyapan, 2, 1);
    form->addWidget(yilyazi, 3, 0);
    form->addWidget(buyil, 3, 1);
    form->setColumnStretch(1, 1);

    auto *commands = new QHBoxLayout;
    const reports::ui::KeyRow keys(commands, panel);
    keys.add(QStringLiteral("grafikraporgoster"), QStringLiteral("  GÖSTER"), [this] { refresh(); });
    m_print = keys.add(QStringLiteral("raporyazdir"), QStringLiteral("   YAZDIR"), [this] { FusionChart1->PrintChart(); });
    keys.add(QStringLiteral("kapat"), QStringLiteral("KAPAT"), [this] { close(); });

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addWidget(grafikdata, 1);
    layout->addWidget(verivarmi);
    layout->addWidget(ayframesi);
    layout->addLayout(commands);
    return panel;
}

// Fills aylar with 24 boxes and sets them in two columns that run opposite ways: sales down from
// index 0, profit down from index 23. January stands at 0 and 23, December at 11 and 12.
// showMonths() writes by the same two formulas, so a change here has to be made there too.
void garsonperfonmansi::buildMonths()
{
    for (int index = 0; index < 24; ++index) {
        auto *box = new ElidedBox(ayframesi);
        box->setObjectName(QStringLiteral("aylar_%1").arg(index));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        aylar << box;
    }
    auto *table = new QGridLayout(ayframesi);
    table->setVerticalSpacing(1);
    table->addWidget(reports::ui::label(QStringLiteral("SATIŞ"), ayframesi), 0, 1);
    table->addWidget(reports::ui::label(QStringLiteral("SATIŞIN KAZANCI"), ayframesi), 0, 2);
    const QStringList months = charts::monthNames();
    for (int month = 1; month <= 12; ++month) {
        table->addWidget(reports::ui::label(months[month - 1], ayframesi), month, 0);
        table->addWidget(aylar[month - 1], month, 1);
        table->addWidget(aylar[24 - month], month, 2);
    }
}

garsonperfonmansi *garsonperfonmansi::open(QWidget *from)
{
    if (!screens::permitted<garsonperfonmansi>(from))
        return nullptr;
    garsonperfonmansi &screen = screens::get<garsonperfonmansi>();
    const bool shown = screen.isVisible();
    screen.period->setDates(QDate::currentDate(), QDate::currentDate());
    screen.period->choose(charts::kToday);
    // Tested with the state from before showInFront(): a screen already up has its report read
    // again for today's dates.
    if (shown)
        screen.refresh();
    screen.showInFront();
    return &screen;
}

// The second kind picks the first user at once; the year is asked only
// for it.
void garsonperfonmansi::chooseKind(int kind)
{
    // setCurrentIndex does not send activated, so the handler that calls this is not set off
    // again.
    grafikraporturu->setCurrentIndex(kind);
    const bool months = kind == kMonths;
    yilyazi->setVisible(months);
    buyil->setVisible(months);
    if (months) {
        satisiyapan->setFocus();
        // Index 0 is the empty entry; with no users the count is 1 and the choice stays as it is.
        // A name chosen before gives way to the first one.
        if (satisiyapan->count() > 1)
            satisiyapan->setCurrentIndex(1);
    }
}

void garsonperfonmansi::refresh()
{
    connection::EnsureOpen();
    if (grafikraporturu->currentIndex() == kMonths)
        showMonths();
    else
        showSellers();
}

// The query is loaded into the list's model and the chart is made from the rows found there, so
// list and chart agree. The stage is tested right after load(): on anything but Read the chart
// gets its file and no data. A read with no rows goes on, shows verivarmi and hands the chart an
// empty list of sellers.
void garsonperfonmansi::showSellers()
{
    ayframesi->hide();
    const charts::Query query = staff::rankedQuery(period->days());
    m_reads->read();
    grid::GridModel *rows = grafikdata->model();
    rows->load(connection::Db(), query.sql, query.values);
    // Sellers not read are not "nobody sold", and no chart of them.
    verivarmi->setVisible(rows->stage() == core::ReadStage::Read && rows->rowCount() == 0);
    if (rows->stage() != core::ReadStage::Read) {
        FusionChart1->SetChartFile(platform::programFolder().filePath(charts::movieFor(0)));
        return;
    }
    QList<staff::Seller> sellers;
    for (int row = 0; row < rows->rowCount(); ++row)
        sellers.append({rows->text(row, staff::UserColumn), rows->money(row, staff::SalesColumn)});
    FusionChart1->SetChartFile(platform::programFolder().filePath(charts::movieFor(0)));
    FusionChart1->SetDataXML(staff::rankedChartXml(period->subtitle(), sellers));
}

// Reads without a grid model, so it reports to m_reads itself: reading() at the start, then
// failed() with the reason or read() at the end. On failure the boxes are not written here and the
// chart gets its file without data.
void garsonperfonmansi::showMonths()
{
    ayframesi->show();
    verivarmi->hide();
    m_reads->reading();
    QString error;
    const int year = buyil->currentText().toInt();
    const auto months = staff::months(connection::Db(), satisiyapan->currentText(), year, &error);
    if (!months) {
        FusionChart1->SetChartFile(platform::programFolder().filePath(charts::movieFor(0)));
        m_reads->failed(error);
        return;
    }
    const QList<staff::Month> &shown = *months;
    for (int month = 1; month <= 12; ++month) {
        // months has to hold twelve entries, January first, since they are indexed without a
        // check. For March, entry 2 gives its sales to aylar[2] and its profit to aylar[21].
        aylar[month - 1]->setText(shown[month - 1].salesText());
        aylar[24 - month]->setText(shown[month - 1].profitText());
    }
    FusionChart1->SetChartFile(platform::programFolder().filePath(charts::movieFor(0)));
    FusionChart1->SetDataXML(staff::monthChartXml(buyil->currentText(), shown));
    // Told last, once the boxes and the chart hold the new figures.
    m_reads->read();
}
