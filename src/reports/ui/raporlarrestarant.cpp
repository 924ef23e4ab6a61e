/*
 * Lists the receipts of a chosen period in an upper grid and the lines of the current receipt in a
 * lower one, with totals in the footer and in a summary label. A change of period starts refresh,
 * which loads the upper grid in the background. The grid's summary callback then runs showTotals,
 * which adds up the rows and picks the last one. That choice leads to showLines, which fills the
 * lower grid. Printing uses the totals showTotals left in m_totals.
 */
#include "reports/ui/raporlarrestarant.h"

#include "cash/dayend/dayend.h"
#include "core/db/connection.h"
#include "core/ui/readstate.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "reports/ui/raporgrafik.h"
#include "reports/ui/reportrows.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>

namespace receipts = reports::receipts;

raporlarrestarant::raporlarrestarant(QWidget *parent)
    : ReportWindow(QStringLiteral("raporlarrestarant"), QStringLiteral("GENEL RAPORLAR"), parent)
    , period(new PeriodSelector(PeriodSelector::Times::Shown, this))
    , periods(new reports::ui::QuickPeriods(period, this))
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("raporlarrestarant.TDBGrid1"),
                                      receipts::columns(reports::mealCardNames()), this))
    , TDBGrid2(new grid::ui::ListGrid(QStringLiteral("raporlarrestarant.TDBGrid2"),
                                      receipts::lineColumns(reports::mealCardNames()), this))
    , sonuc(reports::ui::label(QString(), this))
{
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setTitle(QStringLiteral(" genel Raporu"));
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    TDBGrid2->setFilterRowVisible(false);
    TDBGrid2->setFooterVisible(false);
    sonuc->setObjectName(QStringLiteral("sonuc"));
    // A meal card that is not set up has no name and no payments: no
    // column without a caption. Its sum still counts in the summary.
    const QStringList mealCards = reports::mealCardNames();
    // The meal card columns lie side by side from FirstMealCardColumn in the order of the names,
    // so card 2 is at FirstMealCardColumn + 2. Reordering the columns must keep that block
    // together.
    for (int card = 0; card < mealCards.size(); ++card)
        TDBGrid1->setColumnHidden(receipts::FirstMealCardColumn + card, mealCards.at(card).trimmed().isEmpty());

    auto *header = new QWidget(this);
    auto *periodRow = new QHBoxLayout(header);
    periodRow->setContentsMargins(0, 0, 0, 0);
    periodRow->addWidget(periods);
    periodRow->addWidget(period);
    periodRow->addStretch(1);
    auto *grids = new QSplitter(Qt::Vertical, this);
    grids->setObjectName(QStringLiteral("bolucu"));
    grids->addWidget(TDBGrid1);
    grids->addWidget(TDBGrid2);
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 1);
    reports::ui::layOutSalesReport(this, header, grids, sonuc, buildCommands());
    resize(1366, 768);

    // The cashiers' names are read from the database on the next line, so the connection has to be
    // open by then.
    connection::EnsureOpen();
    // An empty choice is put ahead of the cashiers, so the list is not limited to names.
    satisiyapan = TDBGrid1->setFilterChoices(receipts::UserColumn,
                                             QStringList{QString()} + cash::dayend::cashiers(connection::Db()));
    satisiyapan->setObjectName(QStringLiteral("satisiyapan"));
    connect(period, &PeriodSelector::changed, this, &raporlarrestarant::refresh);
    connect(periods, &reports::ui::QuickPeriods::chosen, this, &raporlarrestarant::refresh);
    // The signal carries the row of the model, not its place in the sorted or filtered view;
    // showLines reads the model with it directly.
    connect(TDBGrid1, &grid::ui::ListGrid::currentRowChanged, this, &raporlarrestarant::showLines);
    // The totals are the rows': none of rows not read, which say why.
    TDBGrid1->addSummary({sonuc}, [this] { showTotals(); });
}

raporlarrestarant *raporlarrestarant::open(QWidget *from)
{
    return reports::ui::openPermitted<raporlarrestarant>(from);
}

QWidget *raporlarrestarant::buildCommands()
{
    const reports::ui::KeyRow keys(this);
    // What works on the rows waits for them to be read.
    for (CandyButton *onRows :
         {keys.add(QStringLiteral("alttoplam"), QStringLiteral("ALT TOPLAM"), [this] { showTotals(); }),
          keys.add(QStringLiteral("vkCommand1"), QStringLiteral("FİŞ YAZICI YAZDIR"), [this] { printSummary(); }),
          keys.add(QStringLiteral("yazdir"), QStringLiteral("EXCEL AKTAR"), [this] { exportList(); })})
        TDBGrid1->enableWithEveryRow(onRows);
    // This key is not tied to the rows, because the chart gets only the two dates and reads its
    // own figures.
    keys.add(QStringLiteral("grafikraporgoster"), QStringLiteral("GRAFİK RAPORLARI"),
             [this] { raporgrafik::openMonthlyBetween(period->firstDate(), period->lastDate(), this); });
    keys.add(QStringLiteral("kapat"), QStringLiteral("KAPAT"), [this] { close(); });
    return keys.widget();
}

void raporlarrestarant::refresh()
{
    connection::EnsureOpen();
    // The call returns before the rows are there, so nothing that needs them may follow it here;
    // the totals come from the summary callback. The range takes from() and to(), which carry the
    // times the selector shows, whereas the chart and the printed summary get dates only.
    TDBGrid1->model()->loadInBackground(connection::Db(), receipts::listSql(),
                                        receipts::listValues(db::MomentRange(period->from(), period->to())));
}

void raporlarrestarant::showTotals()
{
    // The sum is taken over rows(), the proxy the grid shows, so a filter on the list narrows the
    // totals as well. They are kept in m_totals for the printed summary.
    m_totals = receipts::totalsOf(*TDBGrid1->rows());
    TDBGrid1->rows()->setFooterText(receipts::TotalColumn, receipts::totalText(m_totals));
    TDBGrid1->rows()->setFooterText(receipts::GuestsColumn, receipts::guestsText(m_totals.guests));
    sonuc->setText(receipts::summaryText(m_totals));
    const int shown = TDBGrid1->rows()->rowCount();
    // The last shown row is turned into its model row before it is made current: with 5 rows
    // shown, proxy row 4 is looked up, which sorting may have placed anywhere in the model.
    if (shown > 0)
        TDBGrid1->setCurrentRow(TDBGrid1->rows()->sourceRow(shown - 1));
    else
        showLines(-1);
}

void raporlarrestarant::printSummary()
{
    // m_totals may still hold the sums of an earlier reading, so nothing is printed unless the
    // present rows have been read.
    if (!TDBGrid1->reads()->isRead())
        return;
    reports::ui::printText(this, receipts::printerSummary(m_totals, period->firstDate(), period->lastDate()),
                           windowTitle(), reports::ui::Paper::ReceiptRoll);
}

void raporlarrestarant::exportList()
{
    const auto written = TDBGrid1->exportTo(QDir(platform::desktopFolder()).filePath(receipts::kExportName));
    reports::ui::tellWritten(this, written, QStringLiteral("  "), receipts::kExported);
}

void raporlarrestarant::showLines(int receiptRow)
{
    // The receipt number comes out of the model as a floating point value and is rounded to a
    // whole one before it becomes text. Without that, QString::number would keep six significant
    // digits and turn 1234567 into 1.23457e+06, which matches no receipt.
    const QString number = receiptRow < 0 ? QString()
                                          : QString::number(qRound64(TDBGrid1->model()->number(receiptRow,
                                                                                                 receipts::NumberColumn)));
    // Choosing the same receipt again does not query the database while its lines are on show. An
    // empty lower grid is read again even for the same number.
    if (number == m_linesOf && TDBGrid2->model()->rowCount() > 0)
        return;
    m_linesOf = number;
    if (number.isEmpty()) {
        TDBGrid2->model()->setRows({});
        return;
    }
    connection::EnsureOpen();
    TDBGrid2->model()->load(connection::Db(), receipts::linesSql(), receipts::linesValues(number));
}
