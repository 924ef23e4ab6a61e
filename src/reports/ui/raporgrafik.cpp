/*
 * Draws one of several reports, picked by the index of grafikraporturu. refresh() empties the
 * bars, asks charts::targetOf() where the report belongs and hands over: showRanked() rebuilds the
 * list and draws its first rows, showSeries() fills the month or day boxes and draws those, and
 * showDetail() sends a table to the viewer. The first two end in drawBars(), the third in
 * drawDetailChart() once its rows have come. A change of period, user or limit takes effect when
 * refresh() next runs. Other screens come in through open() and openMonthlyBetween(), which set
 * the choices first.
 */
#include "reports/ui/raporgrafik.h"

#include "cash/dayend/dayend.h"
#include "core/ui/elidedbox.h"
#include "core/charts/fusionchart.h"
#include "core/ui/readstate.h"
#include "core/charts/ucchartbar.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridmodel.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/screenrights.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "reports/ui/chartperiod.h"
#include "reports/ui/raporgrafikgenel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace charts = reports::charts;
using charts::ReportType;

namespace {

constexpr quint32 kBarColour = 16747793;
const QString kCaption = QStringLiteral("VORLAK YAZILIM BİLİŞİM TEKNOLOJİLERİ");
// The years in buyil and buyil2. The constructor preselects the current one by its text, which
// works for a listed year only.
constexpr int kFirstYear = 2010;
constexpr int kLastYear = 2030;

QComboBox *combo(const QString &name, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QStringList years()
{
    QStringList items;
    for (int year = kFirstYear; year <= kLastYear; ++year)
        items << QString::number(year);
    return items;
}

QLineEdit *figureBox(const QString &name, QWidget *parent)
{
    auto *box = new ElidedBox(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(60);
    return box;
}

// The guise each preset opens in: the menu's cash summary and analyses ask
// for their own permissions, a chart opened from a report for the reports'.
QString guise(raporgrafik::Preset preset)
{
    // A preset with no case of its own falls to the reports' name at the end, so one that needs
    // another permission has to be listed here.
    switch (preset) {
    case raporgrafik::Preset::CashSummary:
        return screenrights::kChartCashSummary;
    case raporgrafik::Preset::Yearly:
    case raporgrafik::Preset::Monthly:
        return screenrights::kChartAnalysis;
    case raporgrafik::Preset::AsLeft:
        break;
    }
    return QStringLiteral("raporgrafik");
}

}  // namespace

raporgrafik::raporgrafik(QWidget *parent)
    : ReportWindow(QStringLiteral("raporgrafik"), QStringLiteral("RAPOR"), parent)
    , grafikraporturu(combo(QStringLiteral("grafikraporturu"), charts::reportTypeTexts(), this))
    , period(new reports::ui::ChartPeriod(this))
    , grub(combo(QStringLiteral("grub"), {QStringLiteral("Tümü")}, this))
    , grafiksurunsatisi(combo(QStringLiteral("grafiksurunsatisi"), charts::chartLimitTexts(), this))
    , grafikturu(combo(QStringLiteral("grafikturu"), charts::chartKindTexts(), this))
    , toplami(reports::ui::label(QString(), this))
    , ucChartBar1(new ucChartBar(this))
    , ayframesi(new QGroupBox(QStringLiteral("AYLARA GÖRE RAPOR"), this))
    , buyil(combo(QStringLiteral("buyil"), years(), ayframesi))
    , gunframesi(new QGroupBox(QStringLiteral("GÜNLÜK SATIŞ RAPORU "), this))
    , buyil2(combo(QStringLiteral("buyil2"), years(), gunframesi))
    , ay(combo(QStringLiteral("ay"), charts::monthNames(), gunframesi))
    , buay(figureBox(QStringLiteral("buay"), gunframesi))
{
    toplami->setObjectName(QStringLiteral("toplami"));
    ucChartBar1->setObjectName(QStringLiteral("ucChartBar1"));
    ayframesi->setObjectName(QStringLiteral("ayframesi"));
    gunframesi->setObjectName(QStringLiteral("gunframesi"));
    ChartBarLook look = ucChartBar1->look();
    look.Title = QStringLiteral("SATIŞ RAPORLARI");
    look.LegendVisible = false;
    look.AxisXVisible = true;
    look.AxisYVisible = true;
    look.ChartOrientation = 0;
    look.VerticalLines = true;
    look.HorizontalLines = true;
    look.ChartStyle = 0;
    look.LabelsVisible = true;
    look.LabelsPositions = 3;
    ucChartBar1->setLook(look);
    ucChartBar1->setMinimumSize(300, 250);

    // The order matters from here: the boxes have to exist before they go into figures, and
    // m_reads before buildChoices(), which makes the first list through newList() and has m_reads
    // follow it.
    buildMonths();
    buildDays();
    m_reads = new readstate::ReadState(ucChartBar1);
    QList<QWidget *> figures{toplami};
    for (QLineEdit *box : aylar + gunler)
        figures << box;
    m_reads->addFigures(figures);
    m_reads->setReadAgain([this] { refresh(); });
    auto *top = new QHBoxLayout;
    top->addWidget(buildChoices());
    top->addWidget(ucChartBar1, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addLayout(top, 1);
    root->addWidget(ayframesi);
    root->addWidget(gunframesi);
    showFrames(false, false);
    resize(1366, 768);

    // Load: today's dates, all time, five bars, this year and month, the
    // best sellers; the kind of the viewer's chart is left to be picked.
    period->setDates(QDate::currentDate(), QDate::currentDate());
    grafikturu->setCurrentIndex(-1);
    const QDate today = QDate::currentDate();
    buyil->setCurrentText(QString::number(today.year()));
    buyil2->setCurrentText(QString::number(today.year()));
    // The box counts months from 0, the calendar from 1: March is 3 and sits at index 2.
    ay->setCurrentIndex(today.month() - 1);
    // Written by hand, as the connection that keeps buay in step with ay is made further down.
    buay->setText(QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')));
    connection::EnsureOpen();
    screenfit::keepChoiceWithinRoom(grub);
    // The users come after "Tümü", which holds index 0; showRanked() takes that index to mean no
    // name.
    grub->addItems(cash::dayend::cashiers(connection::Db()));

    connect(grafikraporturu, &QComboBox::activated, this, [this](int type) { chooseReport(ReportType(type)); });
    // Sent for changes by code as well as by the user, so buay stays in step with ay: index 2
    // gives "03". showSeries() reads the month from buay.
    connect(ay, &QComboBox::currentIndexChanged, this, [this](int month) {
        buay->setText(QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0')));
    });
    connect(ay, &QComboBox::activated, this, &raporgrafik::emptyLastDays);
    connect(buyil2, &QComboBox::activated, this, &raporgrafik::emptyLastDays);
}

QWidget *raporgrafik::buildChoices()
{
    auto *panel = new QWidget(this);
    panel->setFixedWidth(400);
    auto *form = new QGridLayout;
    int row = 0;
    const auto add = [&](const QString &caption, QWidget *control) {
        form->addWidget(reports::ui::label(caption, panel), row, 0);
        form->addWidget(control, row++, 1);
    };
    add(QStringLiteral("Rapor türü"), grafikraporturu);
    form->addWidget(period, row++, 0, 1, 2);
    add(QStringLiteral("Kullanıcı Bazlı"), grub);
    add(QStringLiteral("Grafik limiti"), grafiksurunsatisi);
    add(QStringLiteral("Grafik türü"), grafikturu);
    form->setColumnStretch(1, 1);

    auto *commands = new QHBoxLayout;
    CandyButton *show = namedwidgets::touchButton(QStringLiteral("grafikraporgoster"), QStringLiteral("  GÖSTER"),
                                                  panel, reports::ui::kKey);
    CandyButton *close = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), panel,
                                                   reports::ui::kKey);
    connect(show, &CandyButton::clicked, this, &raporgrafik::refresh);
    connect(close, &CandyButton::clicked, this, &QWidget::close);
    commands->addWidget(show);
    commands->addWidget(close);

    auto *list = new QGroupBox(QStringLiteral("GRAFİK VERİLERİ"), panel);
    m_listLayout = new QVBoxLayout(list);
    m_listLayout->setContentsMargins(4, 4, 4, 4);
    // A first list, so that grafikdata is there before a report is run: showSeries() and
    // showDetail() empty it without a test. It goes into m_listLayout, which has to be made first.
    newList(charts::rankedColumns(ReportType::BestSelling));

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(form);
    layout->addLayout(commands);
    layout->addWidget(list, 1);
    layout->addWidget(toplami);
    return panel;
}

void raporgrafik::buildMonths()
{
    auto *boxes = new QGridLayout(ayframesi);
    boxes->addWidget(reports::ui::label(QStringLiteral("Yıl Seçin"), ayframesi), 0, 0);
    boxes->addWidget(buyil, 1, 0);
    const QStringList months = charts::monthNames();
    for (int month = 0; month < 12; ++month) {
        QLineEdit *box = figureBox(QStringLiteral("aylar_%1").arg(month), ayframesi);
        aylar << box;
        // Two bands of six months, a label above its box, beside the year in column 0. August,
        // month 7 here, gives 7 / 6 * 2 = 2 and 1 + 7 % 6 = 2: its label stands in row 2, column
        // 2, its box in row 3.
        const int row = month / 6 * 2;
        boxes->addWidget(reports::ui::label(months[month], ayframesi), row, 1 + month % 6);
        boxes->addWidget(box, row + 1, 1 + month % 6);
    }
}

void raporgrafik::buildDays()
{
    auto *boxes = new QGridLayout(gunframesi);
    boxes->setVerticalSpacing(1);
    boxes->addWidget(reports::ui::label(QStringLiteral("Yıl Seçin"), gunframesi), 0, 0);
    boxes->addWidget(buyil2, 1, 0);
    boxes->addWidget(reports::ui::label(QStringLiteral("Ay Seçin"), gunframesi), 2, 0);
    auto *month = new QHBoxLayout;
    month->addWidget(ay, 1);
    buay->setMinimumWidth(32);
    buay->setMaximumWidth(40);
    month->addWidget(buay);
    boxes->addLayout(month, 3, 0);
    constexpr int kPerRow = 11;
    for (int day = 1; day <= 31; ++day) {
        QLineEdit *box = figureBox(QStringLiteral("gunler_%1").arg(day), gunframesi);
        box->setMinimumWidth(50);
        // Day 1 lies at index 0, though its box is called gunler_1.
        gunler << box;
        // Eleven days to a band, two grid rows to a band. Day 12 gives 11 / 11 * 2 = 2 and 1 + 11
        // % 11 = 1, so it opens the second band; day 31 gives row 4 and column 1 + 30 % 11 = 9.
        const int row = (day - 1) / kPerRow * 2;
        const int column = 1 + (day - 1) % kPerRow;
        boxes->addWidget(reports::ui::label(QStringLiteral("%1.gün").arg(day), gunframesi), row, column);
        boxes->addWidget(box, row + 1, column);
    }
}

// Asks for the preset's permission before the screen is fetched, and applies the preset before the
// report is read. AsLeft changes no choice and asks for no read here.
raporgrafik *raporgrafik::open(Preset preset, QWidget *from)
{
    if (!screens::permitted(guise(preset), from))
        return nullptr;
    raporgrafik &screen = screens::get<raporgrafik>();
    const bool shown = screen.isVisible();
    screen.applyPreset(preset);
    // A screen not shown yet reads its report as it is shown.
    if (shown && preset != Preset::AsLeft)
        screen.refresh();
    screen.showInFront();
    return &screen;
}

raporgrafik *raporgrafik::openMonthlyBetween(const QDate &first, const QDate &last, QWidget *from)
{
    if (!screens::permitted<raporgrafik>(from))
        return nullptr;
    raporgrafik &screen = screens::get<raporgrafik>();
    const bool shown = screen.isVisible();
    screen.period->setDates(first, last);
    // Shows the frame for the dates, so the hide() below has to come after it.
    screen.period->choose(charts::kBetweenDates);
    // The dates are given: the frame to enter them stays hidden.
    screen.period->grafiktakvimframsei->hide();
    screen.grafikraporturu->setCurrentIndex(int(ReportType::MonthlySales));
    if (shown)
        screen.refresh();
    screen.showInFront();
    return &screen;
}

raporgrafikgenel *raporgrafik::viewer() const
{
    return m_viewer;
}

// Sets the choices without reading: setCurrentIndex() does not send activated, and this screen
// does not listen to the period, so the caller decides on a refresh.
void raporgrafik::applyPreset(Preset preset)
{
    if (preset == Preset::AsLeft)
        return;
    const QDate today = QDate::currentDate();
    period->setDates(today, today);
    // A frame left open by an earlier pick would otherwise stay for Yearly and Monthly, which
    // choose no range.
    period->grafiktakvimframsei->hide();
    switch (preset) {
    case Preset::CashSummary:
        period->choose(charts::kToday);
        grafikraporturu->setCurrentIndex(int(ReportType::PaymentKinds));
        break;
    case Preset::Yearly:
        grafikraporturu->setCurrentIndex(int(ReportType::MonthlySales));
        break;
    case Preset::Monthly:
        grafikraporturu->setCurrentIndex(int(ReportType::DailySales));
        break;
    case Preset::AsLeft:
        break;
    }
}

// The index is set first, since refresh() reads the report from the box. Setting it does not send
// activated, so the handler that leads here is not called again.
void raporgrafik::chooseReport(ReportType type)
{
    grafikraporturu->setCurrentIndex(int(type));
    refresh();
}

// Empties the boxes of days 29 to 31, indexes 28 to 30, when the user picks another month or year,
// as the new month may be shorter. It reads nothing; the figures come with the next refresh().
void raporgrafik::emptyLastDays()
{
    for (int day = 29; day <= 31; ++day)
        gunler[day - 1]->clear();
}

// Makes a new list for the columns, which go in through its constructor. The list before is
// destroyed, so a pointer to it must not be used after this call. The new one has its own model,
// which m_reads has to be told to follow. The title is the text of the report chosen, so that
// choice has to be made first.
grid::ui::ListGrid *raporgrafik::newList(const grid::Columns &columns)
{
    delete grafikdata;
    grafikdata = new grid::ui::ListGrid(QStringLiteral("raporgrafik.grafikdata"), columns, this);
    grafikdata->setObjectName(QStringLiteral("grafikdata"));
    grafikdata->setFilterRowVisible(false);
    grafikdata->setTitle(grafikraporturu->currentText());
    m_listLayout->addWidget(grafikdata);
    grafikdata->show();
    m_reads->follow(grafikdata->model());
    return grafikdata;
}

void raporgrafik::showFrames(bool months, bool days)
{
    ayframesi->setVisible(months);
    gunframesi->setVisible(days);
}

void raporgrafik::refresh()
{
    connection::EnsureOpen();
    // The bars and their labels both go: a report that draws none (a detail
    // report, an empty result) leaves no other report's labels behind.
    ucChartBar1->Clear();
    ucChartBar1->AddAxisItems({}, false, 0, 1);
    ucChartBar1->Refresh();
    // With nothing chosen the index is -1, which is taken as 0, the first report.
    const auto type = ReportType(std::max(0, grafikraporturu->currentIndex()));
    switch (charts::targetOf(type)) {
    case charts::Target::Ranked:
        showRanked(type);
        break;
    case charts::Target::Months:
    case charts::Target::Days:
        showSeries(type);
        break;
    case charts::Target::Viewer:
        showDetail(type);
        break;
    }
}

// Column 0 of the rows gives the bar's label and column 1 its figure, which the total uses too.
// The list and the total cover the whole result, the bars as many rows from the top as
// chartCount() allows. A failed read returns before the total is written; an empty one writes it
// and draws no bars.
void raporgrafik::showRanked(ReportType type)
{
    showFrames(false, false);
    grid::ui::ListGrid *list = newList(charts::rankedColumns(type));
    // Index 0 is "Tümü" and goes to the query as an empty name.
    const charts::Query query =
        charts::rankedQuery(type, period->days(), grub->currentIndex() > 0 ? grub->currentText() : QString());
    m_reads->read();
    list->model()->load(connection::Db(), query.sql, query.values);
    const grid::GridModel &rows = *list->model();
    if (rows.stage() != core::ReadStage::Read)
        return;
    toplami->setText(charts::totalLine(rows, 1));
    if (rows.rowCount() == 0)
        return;
    QStringList labels;
    QList<double> values;
    for (int row = 0; row < charts::chartCount(grafiksurunsatisi->currentIndex(), rows.rowCount()); ++row) {
        labels << rows.text(row, 0);
        values << rows.number(row, 1);
    }
    drawBars(type, labels, values);
}

// The months of the year, or the days of the month, in their boxes and as
// bars; the total is theirs.
void raporgrafik::showSeries(ReportType type)
{
    const bool months = charts::targetOf(type) == charts::Target::Months;
    showFrames(months, !months);
    grafikdata->model()->setRows({});
    // These figures come by no model that m_reads follows, so their start, failure and end are
    // told to it by hand.
    m_reads->reading();
    QString error;
    const auto figures = months ? charts::monthlyFigures(connection::Db(), type, buyil->currentText().toInt(), &error)
                                : charts::dailyFigures(connection::Db(), buyil2->currentText().toInt(),
                                                       buay->text().toInt(), &error);
    if (!figures) {
        m_reads->failed(error);
        return;
    }
    const charts::Series &shown = *figures;
    const QList<QLineEdit *> &boxes = months ? aylar : gunler;
    QStringList labels;
    QList<double> values;
    // Runs over the boxes, 12 or 31, and not over the figures, so each box is written and gets a
    // bar however many entries the series holds.
    for (int index = 0; index < boxes.size(); ++index) {
        boxes[index]->setText(charts::boxText(shown.value(index)));
        labels << (months ? charts::monthLabels().value(index) : QString::number(index + 1));
        // Taken from the text just written, so a bar stands for the figure its box shows.
        values << charts::chartValue(boxes[index]->text());
    }
    toplami->setText(charts::totalLine(shown));
    drawBars(type, labels, values);
    m_reads->read();
}

// The table goes to the viewer, read in the background; its chart follows
// once the rows are in. This screen's chart stays empty.
void raporgrafik::showDetail(ReportType type)
{
    showFrames(false, false);
    grafikdata->model()->setRows({});
    m_reads->read();
    toplami->setText(charts::totalLine(charts::Series()));
    // Made at the first detail report, with this screen as its parent, and used again for those
    // after.
    if (!m_viewer)
        m_viewer = new raporgrafikgenel(this);
    grid::ui::ListGrid *table = m_viewer->newTable(charts::detailColumns(type), grafikraporturu->currentText());
    // The chart of the rows before goes with them; the table says why its
    // rows could not be read.
    m_viewer->FusionChart1->SetChartFile(QString());
    // Fixed now, as the rows come later and the user may have changed the period by then. The kind
    // of chart and the limit are read in drawDetailChart(), when the rows are in.
    const QString subtitle = period->subtitle();
    // Connected before the read starts, so its end can't be missed. A failed read draws nothing.
    connect(table->model(), &grid::GridModel::loaded, this, [this, type, table, subtitle](bool ok) {
        if (ok)
            drawDetailChart(type, table, subtitle);
    });
    const charts::Query query = charts::detailQuery(type, period->days());
    table->model()->loadInBackground(connection::Db(), query.sql, query.values);
    m_viewer->showInFront();
}

void raporgrafik::drawDetailChart(ReportType type, grid::ui::ListGrid *table, const QString &subtitle)
{
    const grid::GridModel &rows = *table->model();
    // grafikturu starts at -1, so until a kind is picked the table comes without a chart.
    if (rows.rowCount() == 0 || grafikturu->currentIndex() < 0)
        return;
    QList<charts::ChartPoint> points;
    for (int row = 0; row < charts::chartCount(grafiksurunsatisi->currentIndex(), rows.rowCount()); ++row)
        points.append({rows.text(row, charts::kDetailLabelColumn),
                       charts::numberText(rows.number(row, charts::kDetailValueColumn))});
    FusionChart *chart = m_viewer->FusionChart1;
    chart->SetChartFile(platform::programFolder().filePath(charts::movieFor(grafikturu->currentIndex())));
    chart->SetDataXML(charts::chartXml(charts::reportTypeTexts().value(int(type)), subtitle, charts::unitOf(type), points));
    setWindowTitle(kCaption);
}

// labels and values have to be of one length, a bar to each pair; the callers fill both in one
// loop. This adds a series and removes none, so it counts on refresh() having cleared the bars.
void raporgrafik::drawBars(ReportType type, const QStringList &labels, const QList<double> &values)
{
    ChartBarLook look = ucChartBar1->look();
    look.LabelsFormats = QStringLiteral("{V}") + charts::unitOf(type);
    ucChartBar1->setLook(look);
    ucChartBar1->AddAxisItems(labels, false, 0, 1);
    ucChartBar1->AddSerie(QStringLiteral("TOP"), kBarColour, values);
    ucChartBar1->Refresh();
    setWindowTitle(kCaption);
}
