#include "reports/ui/raporlarrestarant.h"

#include "cash/dayend/dayend.h"
#include "core/connection.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "reports/ui/raporgrafik.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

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
    sonuc->setWordWrap(true);

    auto *frame = new QGroupBox(QStringLiteral("SATIŞ RAPORLARI"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *header = new QHBoxLayout;
    header->addWidget(periods);
    header->addWidget(period);
    header->addStretch(1);
    auto *grids = new QSplitter(Qt::Vertical, frame);
    grids->setObjectName(QStringLiteral("bolucu"));
    grids->addWidget(TDBGrid1);
    grids->addWidget(TDBGrid2);
    grids->setStretchFactor(0, 3);
    grids->setStretchFactor(1, 1);
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->setContentsMargins(6, 6, 6, 6);
    inFrame->addLayout(header);
    inFrame->addWidget(grids, 1);
    inFrame->addWidget(sonuc);
    inFrame->addWidget(buildCommands());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(frame);
    resize(1366, 768);

    connection::EnsureOpen();
    satisiyapan = TDBGrid1->setFilterChoices(receipts::UserColumn,
                                             QStringList{QString()} + cash::dayend::cashiers(connection::Db()));
    satisiyapan->setObjectName(QStringLiteral("satisiyapan"));
    connect(period, &PeriodSelector::changed, this, &raporlarrestarant::refresh);
    connect(periods, &reports::ui::QuickPeriods::chosen, this, &raporlarrestarant::refresh);
    connect(TDBGrid1, &grid::ui::ListGrid::currentRowChanged, this, &raporlarrestarant::showLines);
    connect(TDBGrid1->model(), &grid::GridModel::loaded, this, [this](bool ok, const QString &error) {
        if (!ok)
            modulegeneral::ShowWarning(error, this);
        showTotals();
    });
}

raporlarrestarant *raporlarrestarant::open(QWidget *from)
{
    return reports::ui::openPermitted<raporlarrestarant>(from);
}

QWidget *raporlarrestarant::buildCommands()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString &name, const QString &caption, const std::function<void()> &action) {
        return reports::ui::addKey(layout, row, name, caption, action);
    };
    QList<CandyButton *> onRows{
        add(QStringLiteral("alttoplam"), QStringLiteral("ALT TOPLAM"), [this] { showTotals(); }),
        add(QStringLiteral("vkCommand1"), QStringLiteral("FİŞ YAZICI YAZDIR"), [this] { printSummary(); }),
        add(QStringLiteral("yazdir"), QStringLiteral("EXCEL AKTAR"), [this] { exportList(); })};
    add(QStringLiteral("grafikraporgoster"), QStringLiteral("GRAFİK RAPORLARI"),
        [this] { raporgrafik::openMonthlyBetween(period->firstDate(), period->lastDate(), this); });
    add(QStringLiteral("kapat"), QStringLiteral("KAPAT"), [this] { close(); });
    grid::GridModel *model = TDBGrid1->model();
    for (CandyButton *command : onRows) {
        connect(model, &grid::GridModel::loadingStarted, command, [command] { command->setEnabled(false); });
        connect(model, &grid::GridModel::loaded, command, [command] { command->setEnabled(true); });
    }
    return row;
}

void raporlarrestarant::refresh()
{
    connection::EnsureOpen();
    TDBGrid1->model()->loadInBackground(connection::Db(), receipts::listSql(),
                                        receipts::listValues(db::MomentRange(period->from(), period->to())));
}

void raporlarrestarant::showTotals()
{
    m_totals = receipts::totalsOf(*TDBGrid1->rows());
    TDBGrid1->rows()->setFooterText(receipts::TotalColumn, receipts::totalText(m_totals));
    TDBGrid1->rows()->setFooterText(receipts::GuestsColumn, receipts::guestsText(m_totals.guests));
    sonuc->setText(receipts::summaryText(m_totals));
    const int shown = TDBGrid1->rows()->rowCount();
    if (shown > 0)
        TDBGrid1->setCurrentRow(TDBGrid1->rows()->sourceRow(shown - 1));
    else
        showLines(-1);
}

void raporlarrestarant::printSummary()
{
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
    const QString number = receiptRow < 0 ? QString()
                                          : QString::number(qRound64(TDBGrid1->model()->number(receiptRow,
                                                                                                 receipts::NumberColumn)));
    if (number == m_linesOf && TDBGrid2->model()->rowCount() > 0)
        return;
    m_linesOf = number;
    if (number.isEmpty()) {
        TDBGrid2->model()->setRows({});
        return;
    }
    connection::EnsureOpen();
    QString error;
    if (!TDBGrid2->model()->load(connection::Db(), receipts::linesSql(), receipts::linesValues(number), &error))
        modulegeneral::ShowWarning(error, this);
}
