/*
 * Shows products sold, current stock and an analysis built from the sold list. Opening the window
 * reads the stock once, while the sold products are read by refresh() for the chosen days. The
 * analysis needs that sold list to be read, so analyse() comes after it, either by key or through
 * the analysis list's own read-again handler. Its rows are kept in a field together with a flag,
 * and print() works from those.
 */
#include "reports/ui/raporozel.h"

#include "core/db/connection.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "reports/ui/reportrows.h"

#include <QHBoxLayout>

namespace analysis = reports::analysis;

namespace {

// Puts this screen's name before each list's name, so the first list gets the key
// "raporozel.TDBGrid1".
grid::ui::ListGrid *list(const QString &name, grid::Columns columns, QWidget *parent)
{
    return reports::ui::plainList(QStringLiteral("raporozel"), name, std::move(columns), parent);
}

}  // namespace

raporozel::raporozel(QWidget *parent)
    : ReportWindow(QStringLiteral("raporozel"), QStringLiteral("Analiz Raporları"), parent)
    , period(reports::ui::dayPeriod(this))
    , TDBGrid1(list(QStringLiteral("TDBGrid1"), analysis::soldColumns(), this))
    , TDBGrid2(list(QStringLiteral("TDBGrid2"), analysis::stockColumns(), this))
    , satisekrani1(list(QStringLiteral("satisekrani1"), analysis::analysisColumns(), this))
{
    TDBGrid1->setFooterVisible(true);
    TDBGrid2->setFooterVisible(false);
    satisekrani1->setFooterVisible(false);
    satisekrani1->setTitle(QStringLiteral("SATIŞ ANALİZ RAPORU"));
    // The analysis is of the products sold: where they are not read, they
    // are read first.
    satisekrani1->setReadAgain([this] {
        grid::GridModel *sold = TDBGrid1->model();
        if (sold->stage() == core::ReadStage::Read) {
            analyse();
            return;
        }
        // The sold list is still unread, so the analysis waits for its next result. The connection
        // lasts for one signal only, or each later load would run the analysis again. A failed
        // read uses it up without analysing.
        connect(sold, &grid::GridModel::loaded, this, [this](bool ok) {
            if (ok)
                analyse();
        }, Qt::SingleShotConnection);
        // A read is started here only after a failed one; in the other stages the handler just
        // waits. It is connected first, so the result of this read cannot be missed.
        if (sold->stage() == core::ReadStage::Failed)
            sold->readAgain();
    });
    // Every figure and code stays in sight; the names take what is left.
    satisekrani1->setFillColumn(analysis::AnalysisNameColumn);
    TDBGrid1->setFillColumn(analysis::SoldNameColumn);
    TDBGrid2->setFillColumn(analysis::StockNameColumn);

    // The first two lists share a row at 5 to 3, about five eighths and three eighths of its
    // width. The last is marked as below and gets a row to itself.
    QHBoxLayout *header = reports::ui::layOutFramed(
        this, QStringLiteral("SATIŞ ANALİZ RAPORU"),
        {{QStringLiteral("satilanlar"), QStringLiteral("ÜRÜNLER SATILAN"), TDBGrid1, 5},
         {QStringLiteral("mevcutstok"), QStringLiteral("MEVCUT STOK"), TDBGrid2, 3},
         {QStringLiteral("sonsurum"), QStringLiteral("SATILANJ ÜRÜNLERİN SON SURUMU"), satisekrani1, 5, true}});
    header->addWidget(period);
    header->addStretch(1);
    const reports::ui::KeyRow keys(header, this, 10, 120);
    // The analysis takes every product sold: it waits for the whole list.
    TDBGrid1->enableWithEveryRow(keys.add(QStringLiteral("vkCommand1"), QStringLiteral("HESAPLA"), [this] { analyse(); }));
    TDBGrid1->enableWithEveryRow(keys.add(QStringLiteral("vkCommand2"), QStringLiteral("YAZDIR"), [this] { print(); }));
    keys.add(QStringLiteral("kapat"), QStringLiteral("KAPAT"), [this] { close(); });
    resize(1366, 768);

    connect(period, &PeriodSelector::changed, this, &raporozel::refresh);
    // The footer texts are worked out from the sold model both when a read starts and when it
    // ends, so the footers follow the model's state during the read as well as its result.
    const auto showSoldFooters = [this] {
        const QHash<int, QString> texts = analysis::soldFooterTexts(*TDBGrid1->model());
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            TDBGrid1->rows()->setFooterText(it.key(), it.value());
    };
    connect(TDBGrid1->model(), &grid::GridModel::loadingStarted, this, showSoldFooters);
    connect(TDBGrid1->model(), &grid::GridModel::loaded, this, showSoldFooters);
    // The stock as it is when the screen opens.
    connection::EnsureOpen();
    // This is the only read of the stock list; refresh() reads the sold products alone, so
    // changing the days leaves the stock as it is.
    TDBGrid2->model()->loadInBackground(connection::Db(), analysis::stockSql());
}

raporozel *raporozel::openWith(QWidget *from, const QDate &first, const QDate &last)
{
    if (!screens::permitted<raporozel>(from))
        return nullptr;
    raporozel &report = screens::get<raporozel>();
    // Visibility is noted before showInFront(), which would make it true in any case. A hidden
    // window reads itself on being shown, with the dates already set; one already visible may get
    // no such event, so it is refreshed explicitly.
    const bool shown = report.isVisible();
    report.period->setDates(first, last);
    report.showInFront();
    if (shown)
        report.refresh();
    return &report;
}

void raporozel::refresh()
{
    connection::EnsureOpen();
    const db::DayRange days(period->firstDate(), period->lastDate());
    // The statement and its values are built from the same range of days, so that they belong
    // together.
    TDBGrid1->model()->loadInBackground(connection::Db(), analysis::soldSql(connection::Db(), days),
                                        analysis::soldValues(days));
}

void raporozel::analyse()
{
    connection::EnsureOpen();
    QString error;
    // Works from the rows now in the sold model, not from a fresh read of them. If it fails, the
    // kept rows and the flag are cleared and the list shows the error, so print() cannot use an
    // earlier result.
    const auto rows = analysis::analyse(connection::Db(), *TDBGrid1->model(), &error);
    if (!rows) {
        m_rows.clear();
        m_analysed = false;
        satisekrani1->model()->setUnread(error);
        return;
    }
    m_rows = *rows;
    m_analysed = true;
    satisekrani1->model()->setRows(analysis::analysisRows(m_rows));
}

void raporozel::print()
{
    // Makes the analysis if there is none yet. The second check ends the method when that attempt
    // failed; analyse() has by then put the error in the list.
    if (!m_analysed)
        analyse();
    if (!m_analysed)
        return;
    reports::ui::printText(this, analysis::printout(period->firstDate(), period->lastDate(), m_rows),
                           windowTitle());
}
