/*
 * Shows the audit log of a chosen period in a grid, with six filter boxes above it, two totals
 * below and a spreadsheet export. The constructor makes the widgets, lays them out and then
 * connects them. refresh() reads the rows from the database and hands them to the grid's model; it
 * runs when the period changes or when the grid asks for a new reading. Text typed in a filter box
 * goes to the filter of one grid column and does not call refresh(). The totals and the
 * spreadsheet both take their rows from the grid, not from a query of their own.
 */
#include "reports/ui/supheliraporlar.h"

#include "cash/dayend/dayend.h"
#include "core/db/connection.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "products/productgroups.h"
#include "reports/auditreport.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace audit = reports::audit;

namespace {

// One limit for all six filters; the combo boxes get it through their line edit.
constexpr int kFilterLength = 50;

QLineEdit *filterBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(kFilterLength);
    return box;
}

// A combo box that also takes free text, so that its line edit can filter like a plain box.
// NoInsert keeps typed text out of the list when Enter is pressed.
QComboBox *choiceBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    // Must come before lineEdit() is used below: a combo box that is not editable has no line
    // edit, and the call would return null.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->lineEdit()->setMaxLength(kFilterLength);
    // The width follows the minimum of 10 characters, not the longest entry, so a long group name
    // cannot push the other boxes in the row aside.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(10);
    return box;
}

}  // namespace

supheliraporlar::supheliraporlar(QWidget *parent)
    : ReportWindow(QStringLiteral("supheliraporlar"), QStringLiteral("ŞÜPHELİ RAPORLAR"), parent)
    , kodu_txt(filterBox(QStringLiteral("kodu_txt"), this))
    , marka_txt(filterBox(QStringLiteral("marka_txt"), this))
    , odemesi(choiceBox(QStringLiteral("odemesi"), this))
    , satisiyapan(choiceBox(QStringLiteral("satisiyapan"), this))
    , fisno(filterBox(QStringLiteral("fisno"), this))
    , model_txt(choiceBox(QStringLiteral("model_txt"), this))
    , period(new PeriodSelector(PeriodSelector::Times::Shown, this))
    , ListView1(new grid::ui::ListGrid(QStringLiteral("supheliraporlar.ListView1"), audit::columns(), this))
    , toplamstok(reports::ui::label(QString(), this))
    , toplammaliyet(reports::ui::label(QString(), this))
{
    period->setCaptions(QStringLiteral("İlk işlem"), QStringLiteral("Son işlem"), QStringLiteral("İlk saat"),
                        QStringLiteral("Son saat"));
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // The boxes above and the two labels below take the place of the grid's own filter row and
    // footer.
    ListView1->setFilterRowVisible(false);
    ListView1->setFooterVisible(false);
    ListView1->setTitle(QStringLiteral("ŞÜPHELİ İŞLEM RAPORU"));
    toplamstok->setObjectName(QStringLiteral("toplamstok"));
    toplammaliyet->setObjectName(QStringLiteral("toplammaliyet"));

    auto *frame = new QGroupBox(QStringLiteral("ŞÜPHELİ İŞLEM RAPORU"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *totals = new QHBoxLayout;
    totals->addWidget(toplamstok, 1);
    totals->addWidget(toplammaliyet, 1);
    auto *commands = new QHBoxLayout;
    commands->addStretch(1);
    CandyButton *excel = namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("EXCEL "), frame,
                                                   reports::ui::kKey.withPoints(10));
    CandyButton *back = namedwidgets::touchButton(QStringLiteral("cmdClose"), QStringLiteral("GERİ"), frame,
                                                  reports::ui::kKey.withPoints(10));
    for (CandyButton *button : {excel, back}) {
        button->setMinimumWidth(140);
        commands->addWidget(button);
    }
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(buildFilters());
    inFrame->addWidget(ListView1, 1);
    inFrame->addLayout(totals);
    inFrame->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(frame);
    resize(1300, 740);

    // The text filters narrow the rows read; the period reads them again.
    const QList<QPair<QLineEdit *, int>> boxes{{kodu_txt, audit::BarcodeColumn},
                                              {marka_txt, audit::ProductColumn},
                                              {odemesi->lineEdit(), audit::ReasonColumn},
                                              {satisiyapan->lineEdit(), audit::UserColumn},
                                              {fisno, audit::ReceiptColumn},
                                              {model_txt->lineEdit(), audit::GroupColumn}};
    // The copy `column = column` is needed because C++17 does not let a lambda capture a
    // structured binding directly.
    for (const auto &[box, column] : boxes)
        connect(box, &QLineEdit::textChanged, this, [this, column = column](const QString &text) {
            ListView1->setFilterText(column, text);
        });
    ListView1->addSummary({toplamstok, toplammaliyet}, [this] { showTotals(); });
    ListView1->setReadAgain([this] { refresh(); });
    ListView1->enableWithEveryRow(excel);
    connect(period, &PeriodSelector::changed, this, &supheliraporlar::refresh);
    connect(excel, &CandyButton::clicked, this, &supheliraporlar::exportSheet);
    connect(back, &CandyButton::clicked, this, &QWidget::close);
    // Filled after the connections are made, so that any text the first reason puts in the line
    // edit reaches the filter of the reason column.
    odemesi->addItems(audit::reasonChoices());
    odemesi->setCurrentIndex(0);
}

supheliraporlar *supheliraporlar::open(QWidget *from)
{
    return reports::ui::openPermitted<supheliraporlar>(from);
}

// Each filter takes two grid columns: the caption spans both, with the box and its clear button
// below. Filter n, counted from 0, starts at column 2n, so "Fiş no" starts at 10 and `column` ends
// at 12, the width the period spans in the last row.
QWidget *supheliraporlar::buildFilters()
{
    auto *filters = new QWidget(this);
    auto *grid = new QGridLayout(filters);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    const QList<std::tuple<QString, QWidget *, QString>> boxes{
        {QStringLiteral("Barkodu"), kodu_txt, QStringLiteral("hizlisil")},
        {QStringLiteral("Ürün adı"), marka_txt, QStringLiteral("Image1")},
        {QStringLiteral("Grubu"), model_txt, QStringLiteral("Image2")},
        {QStringLiteral("İşlem"), odemesi, QStringLiteral("Image3")},
        {QStringLiteral("Satan persnel"), satisiyapan, QStringLiteral("Image4")},
        {QStringLiteral("Fiş no"), fisno, QStringLiteral("Image5")}};
    int column = 0;
    for (const auto &[caption, box, clearName] : boxes) {
        grid->addWidget(reports::ui::label(caption, filters), 0, column, 1, 2);
        grid->addWidget(box, 1, column);
        // The first cast gives null for a combo box, whose inner line edit is then taken. A widget
        // that is neither type would make the second cast null as well, so new entries must be one
        // of the two.
        auto *line = qobject_cast<QLineEdit *>(box);
        if (!line)
            line = qobject_cast<QComboBox *>(box)->lineEdit();
        grid->addWidget(namedwidgets::clearButton(clearName, line, filters), 1, column + 1);
        grid->setColumnStretch(column, 1);
        column += 2;
    }
    grid->addWidget(period, 2, 0, 1, column);
    return filters;
}

void supheliraporlar::fillChoices()
{
    const QSqlDatabase database = connection::Db();
    // Both name lists are read before the loop body first runs, so neither box is emptied while a
    // query is still to come.
    for (const auto &[box, names] : {std::pair{satisiyapan, cash::dayend::cashiers(database)},
                                     std::pair{model_txt, products::groups::names(database)}}) {
        const QString kept = box->currentText();
        // Silences the combo box only. Its line edit is an object of its own, so the column filter
        // still follows the text and ends on the kept one.
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(QStringList{QString()} + names);
        // Comes last because clearing and refilling change the edit text. A name that is no longer
        // in the list stays as typed.
        box->setEditText(kept);
    }
}

void supheliraporlar::refresh()
{
    // Comes first because both the choices and the rows are read through connection::Db().
    connection::EnsureOpen();
    fillChoices();
    QString error;
    // A failed reading hands the error to the model instead of an empty list, which would look
    // like a period without entries.
    const auto rows = audit::rows(connection::Db(), db::MomentRange(period->from(), period->to()), &error);
    if (rows)
        ListView1->model()->setRows(*rows);
    else
        ListView1->model()->setUnread(error);
}

void supheliraporlar::showTotals()
{
    toplamstok->setText(audit::countText(*ListView1->rows()));
    toplammaliyet->setText(audit::amountText(*ListView1->rows()));
}

void supheliraporlar::exportSheet()
{
    reports::ui::openWritten(this, spreadsheet::writeTable(QDir(platform::desktopFolder()).filePath(audit::kSheetName),
                                                           audit::sheet(*ListView1->rows())));
}
