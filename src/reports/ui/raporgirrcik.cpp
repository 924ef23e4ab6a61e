/*
 * Reads the sales and the purchases of a range of days into two lists and, on demand, works out a
 * status from them. The status needs both reads, so compute() either makes it at once or leaves a
 * note in m_recompute, and the stageChanged handler makes it when m_reads turns to Read. m_status
 * counts only while m_computed is set; print() and exportSheet() test that flag before they use
 * it. A change of the period runs refresh(), which loads both lists again.
 */
#include "reports/ui/raporgirrcik.h"

#include "core/db/connection.h"
#include "core/ui/readstate.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "reports/ui/reportrows.h"

#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>

#include <utility>

namespace stockflow = reports::stockflow;

namespace {

// Days taken off today for the first date: on 31 March the range opens at 1 March.
constexpr int kDaysBack = 30;

grid::ui::ListGrid *list(const QString &name, grid::Columns columns, QWidget *parent)
{
    return reports::ui::plainList(QStringLiteral("raporgirrcik"), name, std::move(columns), parent);
}

}  // namespace

raporgirrcik::raporgirrcik(QWidget *parent)
    : ReportWindow(QStringLiteral("raporgirrcik"), QStringLiteral("STOK GİRİŞ ÇIKIŞ RAPORU"), parent)
    , period(reports::ui::dayPeriod(this))
    , sayine(reports::ui::label(QString(), this))
    , TDBGrid1(list(QStringLiteral("TDBGrid1"), stockflow::salesColumns(), this))
    , TDBGrid2(list(QStringLiteral("TDBGrid2"), stockflow::purchaseColumns(), this))
    , satisekrani1(list(QStringLiteral("satisekrani1"), stockflow::statusColumns(), this))
{
    period->tarih1->setObjectName(QStringLiteral("ilktarih1"));
    period->Tarih2->setObjectName(QStringLiteral("ilktarih2"));
    sayine->setObjectName(QStringLiteral("sayine"));
    satisekrani1->setFooterVisible(false);
    satisekrani1->setTitle(windowTitle());
    // Every quantity and amount stays in sight; the names take what is left.
    satisekrani1->setFillColumn(stockflow::StatusNameColumn);
    TDBGrid1->setFillColumn(stockflow::LineNameColumn);
    TDBGrid2->setFillColumn(stockflow::LineNameColumn);

    QHBoxLayout *header = reports::ui::layOutFramed(
        this, QStringLiteral("STOK GİRİŞ ÇIKIŞ RAPORU"),
        {{QStringLiteral("satilanlar"), QStringLiteral("SATILAN ÜRÜNLER"), TDBGrid1, 1},
         {QStringLiteral("alinanlar"), QStringLiteral("ALINAN ÜRÜNLER"), TDBGrid2, 1},
         {QStringLiteral("durum"), QStringLiteral("ÜRÜN ALIŞ SATIŞ DURUMU"), satisekrani1, 1, true}});
    header->addWidget(period);
    header->addWidget(sayine);
    header->addStretch(1);
    const reports::ui::KeyRow keys(header, this, 10, 130);
    // What is made of both lists waits for both: the lists say why they
    // could not be read.
    m_reads = new readstate::ReadState(satisekrani1, core::kFiguresUnread, readstate::ReadState::Notice::None);
    m_reads->follow(TDBGrid1->model());
    m_reads->follow(TDBGrid2->model());
    m_reads->addFigures({sayine});
    // Not among the outputs of m_reads: a press before the lists are read is kept by compute() as
    // a request.
    keys.add(QStringLiteral("vkCommand1"), QStringLiteral("HESAPLA"), [this] { compute(); });
    m_reads->addOutputs({keys.add(QStringLiteral("vkCommand2"), QStringLiteral("YAZDIR"), [this] { print(); }),
                         keys.add(QStringLiteral("vkCommand3"), QStringLiteral("EXCELL AKTAR"), [this] { exportSheet(); })});
    // A status made of lists not read goes; it comes back once they are.
    connect(m_reads, &readstate::ReadState::stageChanged, this, [this](core::ReadStage stage) {
        if (stage == core::ReadStage::Read) {
            // The request is taken back before compute() runs, so it is answered once.
            if (std::exchange(m_recompute, false))
                compute();
        } else if (m_computed) {
            // The rows shown go, but the wish for them stays. Say the sales fail after a status
            // was made: m_computed turns false, m_recompute true, and the status is made anew when
            // both lists are read. With no status made this branch is passed over, so a request
            // already waiting is kept.
            m_computed = false;
            m_recompute = true;
            satisekrani1->model()->setRows({});
        }
    });
    keys.add(QStringLiteral("kapat"), QStringLiteral("KAPAT"), [this] { close(); });
    resize(1366, 768);

    const QDate today = QDate::currentDate();
    // Set before the connect below, so the first dates start no read from the constructor.
    period->setDates(today.addDays(-kDaysBack), today);
    connect(period, &PeriodSelector::changed, this, &raporgirrcik::refresh);
}

raporgirrcik *raporgirrcik::open(QWidget *from)
{
    return reports::ui::openPermitted<raporgirrcik>(from);
}

void raporgirrcik::refresh()
{
    connection::EnsureOpen();
    const QSqlDatabase database = connection::Db();
    // One list of values serves both statements, so salesSql() and purchasesSql() have to take the
    // same values in the same order.
    const QVariantList days = stockflow::values(db::DayRange(period->firstDate(), period->lastDate()));
    TDBGrid1->model()->load(database, stockflow::salesSql(), days);
    TDBGrid2->model()->load(database, stockflow::purchasesSql(), days);
}

void raporgirrcik::compute()
{
    // Asked for while the lists are not read: made once they are.
    if (!m_reads->isRead()) {
        m_recompute = true;
        return;
    }
    // Purchases first, sales second. Both arguments are of one type, so the compiler would not
    // notice them swapped.
    m_status = stockflow::status(stockflow::linesOf(*TDBGrid2->model()), stockflow::linesOf(*TDBGrid1->model()));
    m_computed = true;
    satisekrani1->model()->setRows(stockflow::statusRows(m_status));
    sayine->setText(QString::number(m_status.size()));
}

void raporgirrcik::print()
{
    // compute() returns without a status while the lists are unread, hence the second test. The
    // request then stays in m_recompute: the status appears later, but the printing has to be
    // asked for again.
    if (!m_computed)
        compute();
    if (!m_computed)
        return;
    reports::ui::printText(this, stockflow::printout(period->firstDate(), period->lastDate(), m_status),
                           windowTitle());
}

void raporgirrcik::exportSheet()
{
    // The same two tests as in print(), as the sheet is made of m_status too.
    if (!m_computed)
        compute();
    if (!m_computed)
        return;
    reports::ui::openWritten(this,
                             spreadsheet::writeTable(QDir(platform::desktopFolder()).filePath(stockflow::kSheetName),
                                                     stockflow::sheet(period->firstDate(), period->lastDate(), m_status)));
}
