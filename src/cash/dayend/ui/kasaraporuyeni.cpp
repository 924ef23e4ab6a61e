/*
 * Builds the cash journal report screen in code and fills it when the user asks for it. The
 * constructor creates the widgets, lays them out and registers the figures and the print key with
 * m_reads; the journal is not read there. A press on Button_XP1 runs compute(), which reads the
 * journal rows, derives the figures from them, keeps both in m_journal and m_figures and copies
 * them to the list, labels and boxes. print() then formats those two members, not the boxes, and
 * does so only while m_reads says the last reading succeeded.
 */
#include "cash/dayend/ui/kasaraporuyeni.h"

#include "cash/dayend/reporttexts.h"
#include "cash/dayend/ui/reportscreen.h"
#include "cash/ui/cashui.h"
#include "core/db/connection.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readstate.h"
#include "core/ui/screenfit.h"
#include "platform/turkishtext.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace dayend = cash::dayend;

namespace {

// First entry of the cashier box. cashier() recognises it by its position, so it has to stay at
// index 0.
const QString kAll = QStringLiteral("TÜMÜ");
const QString kJournalFilter = QStringLiteral("KASA");

// The order is a contract with compute(), which builds each row as a plain list of seven cells in
// this order, and with the constructor, which hides a column by its index.
grid::Columns journalColumns()
{
    using grid::ValueKind;
    return {grid::Column("tarih", "TARİH", ValueKind::DateTime, 130), grid::Column("saat", "SAAT", ValueKind::Text, 70),
            grid::Column("satisiyapan", "SATAN PERSONEL", ValueKind::Text, 120),
            grid::Column("islem", "AÇIKLAMA", ValueKind::Text, 200),
            grid::Column("gelen", "GİREN", ValueKind::Money, 90).formatted("#,##0.00"),
            grid::Column("cikan", "ÇIKAN", ValueKind::Money, 90).formatted("#,##0.00"),
            grid::Column("farkbakiye", "FARK", ValueKind::Money, 90).formatted("#,##0.00")};
}

}  // namespace

kasaraporuyeni::kasaraporuyeni(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("kasaraporuyeni"));
    setWindowTitle(QStringLiteral("Kasaraporu"));
    // close() also deletes the screen, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("cash"));
    resize(1000, 700);

    auto *title = new QLabel(QStringLiteral("KASA RAPORU"), this);
    title->setObjectName(QStringLiteral("baslik"));
    period = new PeriodSelector(PeriodSelector::Times::Shown, this);
    period->setCaptions(QStringLiteral("İLK TARİH"), QStringLiteral("SON TARİH"), QStringLiteral("İlk satış"),
                        QStringLiteral("Son satış"));
    satisiyapan = new QComboBox(this);
    satisiyapan->setObjectName(QStringLiteral("satisiyapan"));
    screenfit::keepChoiceWithinRoom(satisiyapan);
    satisiyapan->addItem(kAll);
    satisiyapan->addItems(dayend::cashiers(connection::Db()));
    kodu_txt = cash::ui::box(QStringLiteral("kodu_txt"), this);
    kodu_txt->setMaxLength(50);
    kodu_txt->setText(kJournalFilter);
    Button_XP1 = namedwidgets::touchButton(QStringLiteral("Button_XP1"), QStringLiteral("RAPOR AL"), this,
                                           cash::ui::kKey.withPoints(10));
    Command1 = namedwidgets::touchButton(QStringLiteral("Command1"), QStringLiteral("RAPOR YAZDIR"), this,
                                         cash::ui::kKey.withPoints(10));
    auto *cmdClose = namedwidgets::touchButton(QStringLiteral("cmdClose"), QStringLiteral("KAPAT"), this,
                                               cash::ui::kKey.withPoints(10));

    ListView1 = new grid::ui::ListGrid(QStringLiteral("kasaraporuyeni.ListView1"), journalColumns(), this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFooterVisible(false);
    // Index 6 is farkbakiye: compute() still fills the cell, it is just not seen. Moving columns
    // in journalColumns() means changing this number.
    ListView1->setColumnHidden(6, true);

    QGroupBox *results = cash::ui::panel(QStringLiteral("sonuclar"), QStringLiteral("KASA BİLGİLERİ"), this);
    auto *resultGrid = new QGridLayout(results);
    // These names are the keys of m_results. compute() looks up a label for every name
    // cashierResultLines() returns and writes to it at once, so a name added there needs an entry
    // here.
    const QStringList labels{QStringLiteral("toplammaliyet"), QStringLiteral("toplampos"), QStringLiteral("toplamsatis"),
                             QStringLiteral("toplamstok"), QStringLiteral("toplam"), QStringLiteral("postaolan")};
    // The result lines beside the figure boxes, under the list: wide enough
    // that each long line wraps into a few rows of its own.
    for (int row = 0; row < labels.size(); ++row) {
        auto *line = new QLabel(results);
        line->setObjectName(labels[row]);
        line->setWordWrap(true);
        m_results.insert(labels[row], line);
        resultGrid->addWidget(line, row, 0);
    }
    resultGrid->setColumnStretch(0, 1);
    const QList<QPair<QString, QString>> boxes{{QStringLiteral("nakdim"), QStringLiteral("NAKİT SATIŞ")},
                                               {QStringLiteral("posum"), QStringLiteral("POS SATIŞ")},
                                               {QStringLiteral("veresiyem"), QStringLiteral("VERESİYE")},
                                               {QStringLiteral("iadetoplami"), QStringLiteral("TÜM İADELER")},
                                               {QStringLiteral("kasamdaolan"), QStringLiteral("KASADA OLAN")}};
    QList<QLineEdit *> created;
    for (int i = 0; i < boxes.size(); ++i) {
        QLineEdit *value = cash::ui::figureBox(boxes[i].first, results);
        created << value;
        resultGrid->addWidget(cash::ui::label(boxes[i].second, results), i, 1);
        resultGrid->addWidget(value, i, 2);
    }
    // The returns are already taken off the cash and card sales above:
    // shown to be read, never to be taken off again.
    auto *returnsNote = new QLabel(QStringLiteral("TÜM İADELER: nakit, POS, cari ve indirimli iadelerin toplamı. "
                                                  "Nakit ve POS iadeleri NAKİT SATIŞ ve POS SATIŞ'tan zaten "
                                                  "düşülmüştür."),
                                   results);
    returnsNote->setObjectName(QStringLiteral("iadenotu"));
    returnsNote->setWordWrap(true);
    // The note fills what is left below the boxes: six labels less five boxes gives row 5 with a
    // span of one row, over the caption and box columns. The label list has to stay the longer
    // one, or no row is left for the note.
    resultGrid->addWidget(returnsNote, boxes.size(), 1, labels.size() - boxes.size(), 2);
    nakdim = created[0];
    posum = created[1];
    veresiyem = created[2];
    iadetoplami = created[3];
    kasamdaolan = created[4];

    auto *top = new QHBoxLayout;
    top->addWidget(title);
    top->addSpacing(20);
    top->addWidget(period);
    top->addStretch(1);
    auto *side = new QVBoxLayout;
    side->addWidget(cash::ui::label(QStringLiteral("PERSONEL SEÇİN"), this));
    side->addWidget(satisiyapan);
    side->addWidget(cash::ui::label(QStringLiteral("Açıklama"), this));
    side->addWidget(kodu_txt);
    for (CandyButton *command : {Button_XP1, Command1, cmdClose})
        side->addWidget(command);
    side->addStretch(1);
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(ListView1, 1);
    listColumn->addWidget(results);
    auto *body = new QHBoxLayout;
    body->addLayout(side, 0);
    body->addLayout(listColumn, 1);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    root->addLayout(top);
    root->addLayout(body, 1);

    // Nothing is shown before "RAPOR AL".
    m_reads = new readstate::ReadState(results);
    QList<QWidget *> figures{nakdim, posum, veresiyem, iadetoplami, kasamdaolan};
    for (QLabel *line : std::as_const(m_results))
        figures << line;
    m_reads->addFigures(figures);
    m_reads->addOutputs({Command1});
    m_reads->setReadAgain([this] { compute(); });
    connect(Button_XP1, &CandyButton::clicked, this, &kasaraporuyeni::compute);
    connect(Command1, &CandyButton::clicked, this, &kasaraporuyeni::print);
    connect(cmdClose, &CandyButton::clicked, this, &QWidget::close);
}

// Gives the chosen name, or a null string for index 0 and for no selection (-1); compute() passes
// that on for all cashiers.
QString kasaraporuyeni::cashier() const
{
    return satisiyapan->currentIndex() > 0 ? satisiyapan->currentText() : QString();
}

void kasaraporuyeni::compute()
{
    m_reads->reading();
    // Taken once so that the rows and the figures cover the same period.
    const dayend::Period shownPeriod = dayend::ui::periodOf(period);
    const QSqlDatabase database = connection::Db();
    QString error;
    // The figures are derived from the rows, so the second reading is skipped when the first
    // fails. Both share error, which then still holds the text of the first failure.
    const auto journal = dayend::journalRows(database, shownPeriod, kodu_txt->text(), cashier(), &error);
    const auto figures = journal ? dayend::cashierFigures(database, shownPeriod, cashier(), *journal, &error)
                                 : std::nullopt;
    // One test covers both failures, as figures is empty whenever journal is. The stored rows and
    // figures go as well as the list, so shown() does not return those of an earlier period.
    if (!figures) {
        m_journal.clear();
        m_figures = dayend::CashierFigures{};
        ListView1->model()->setRows({});
        m_reads->failed(error);
        return;
    }
    m_journal = *journal;
    m_figures = *figures;
    QList<QVariantList> rows;
    // Cells in the order of journalColumns(); the amounts travel as QVariant values of their own
    // type, not as text, which leaves the formatting to the column.
    for (const dayend::JournalRow &row : std::as_const(m_journal))
        rows.append({row.tarih, row.saat, row.satisiyapan, row.islem, QVariant::fromValue(row.gelen),
                     QVariant::fromValue(row.cikan), QVariant::fromValue(row.farkbakiye)});
    ListView1->model()->setRows(rows);

    for (const auto &[name, text] : dayend::cashierResultLines(m_figures))
        m_results.value(name)->setText(text);
    nakdim->setText(dayend::groupedAmount(m_figures.cashSales));
    posum->setText(dayend::groupedAmount(m_figures.cardSales));
    veresiyem->setText(dayend::groupedAmount(m_figures.credit));
    iadetoplami->setText(dayend::groupedAmount(m_figures.returns));
    kasamdaolan->setText(dayend::groupedAmount(m_figures.inTill()));
    // Comes last: from here on print() accepts the report, so members and widgets have to be
    // filled by now.
    m_reads->read();
}

QString kasaraporuyeni::printedText() const
{
    // The text of the box is passed, not cashier(), so for all cashiers the report gets the word
    // TÜMÜ.
    return dayend::cashierPrintedText(m_figures, m_journal, dayend::ui::periodOf(period), satisiyapan->currentText());
}

void kasaraporuyeni::print()
{
    // print() is public and can be called without the key, so a disabled key alone does not stop
    // it.
    if (!m_reads->isRead())
        return;
    dayend::ui::printPlainText(this, printedText(), windowTitle());
}

bool kasaraporuyeni::event(QEvent *event)
{
    // A text typed into the box lasts until the window is next activated; compute() is not run
    // here, so the rows shown stay as they are.
    if (event->type() == QEvent::WindowActivate)
        kodu_txt->setText(kJournalFilter);
    return QWidget::event(event);
}
