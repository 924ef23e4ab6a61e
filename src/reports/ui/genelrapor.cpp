/*
 * Lists the products sold between two days in TDBGrid4 and makes totals, a printout and two files
 * from that list. load() starts a background read for the period's dates; the commands made of the
 * rows, and the group choice, wait until the list has them all. chooseGroup() sets a filter on the
 * list and asks for no new read. print(), exportSheet() and exportWord() each begin with
 * showTotals(), so the footer matches the rows shown when they run.
 */
#include "reports/ui/genelrapor.h"

#include "core/db/connection.h"
#include "core/readfailure.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/settingskeys.h"
#include "core/settingsstore.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "products/productgroups.h"
#include "reports/ui/reportrows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace summary = reports::productsummary;

genelrapor::genelrapor(QWidget *parent)
    : ReportWindow(QStringLiteral("genelrapor"), QStringLiteral("Satış raporları"), parent)
    , XTab1(new QTabWidget(this))
    , period(new PeriodSelector(PeriodSelector::Times::Hidden, this))
    , grubu(new QComboBox(this))
    , TDBGrid4(new grid::ui::ListGrid(QStringLiteral("genelrapor.TDBGrid4"), summary::columns(), this))
{
    XTab1->setObjectName(QStringLiteral("XTab1"));
    period->tarih1->setObjectName(QStringLiteral("tarih7"));
    period->Tarih2->setObjectName(QStringLiteral("tarih8"));
    grubu->setObjectName(QStringLiteral("grubu"));
    grubu->setMinimumWidth(180);
    TDBGrid4->setObjectName(QStringLiteral("TDBGrid4"));
    TDBGrid4->setFilterRowVisible(false);
    TDBGrid4->setFooterVisible(true);  // "TOPLAMLARI GÖSTER" writes it
    TDBGrid4->setTitle(QStringLiteral("SATIŞ RAPORU"));

    auto *tab = new QWidget(XTab1);
    auto *choices = new QHBoxLayout;
    auto *days = new QVBoxLayout;
    days->addWidget(reports::ui::label(QStringLiteral("Rapor alacağınız günü seçin"), tab));
    days->addWidget(period);
    choices->addLayout(days);
    choices->addSpacing(20);
    auto *groups = new QVBoxLayout;
    groups->addWidget(reports::ui::label(QStringLiteral("GRUP"), tab));
    groups->addWidget(grubu);
    choices->addLayout(groups);
    choices->addStretch(1);
    auto *inTab = new QVBoxLayout(tab);
    inTab->addLayout(choices);
    inTab->addWidget(TDBGrid4, 1);
    XTab1->addTab(tab, QStringLiteral("ADET BAZINDA RAPOR"));

    auto *commands = new QHBoxLayout;
    const reports::ui::KeyRow keys(commands, this);
    // These and the group's totals take the list's rows: they wait for all of them.
    for (QWidget *wholeList :
         std::initializer_list<QWidget *>{
             keys.add(QStringLiteral("vkCommand1"), QStringLiteral("WORD 'A KAYDET"), [this] { exportWord(); }),
             keys.add(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), [this] { print(); }),
             keys.add(QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"), [this] { exportSheet(); }),
             keys.add(QStringLiteral("toplamlarigoster"), QStringLiteral("TOPLAMLARI GÖSTER"), [this] { showTotals(); }),
             grubu})
        TDBGrid4->enableWithEveryRow(wholeList);
    // Left out of the loop above, so the screen can be closed while the list is still being read.
    keys.add(QStringLiteral("vkToggleButton2"), QStringLiteral("KAPAT"), [this] { close(); });
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(XTab1, 1);
    root->addLayout(commands);
    resize(1000, 700);

    // The group names below come from the database, so the connection has to be open first.
    connection::EnsureOpen();
    grubu->addItem(QStringLiteral(" "));
    screenfit::keepChoiceWithinRoom(grubu);
    grubu->addItems(products::groups::names(connection::Db()));
    connect(grubu, &QComboBox::activated, this, [this] { chooseGroup(grubu->currentText()); });
    // Joined to load() and not to refresh(), which would set the dates just chosen back to today.
    connect(period, &PeriodSelector::changed, this, &genelrapor::load);
}

genelrapor *genelrapor::open(QWidget *from)
{
    return reports::ui::openPermitted<genelrapor>(from);
}

void genelrapor::refresh()
{
    XTab1->setCurrentIndex(0);
    period->resetToToday();
    load();
}

// sql() and values() have to get the same days, as the values are bound to that statement. The
// rows come in the background, so code after this call can't count on them being there.
void genelrapor::load()
{
    connection::EnsureOpen();
    const db::DayRange days(period->firstDate(), period->lastDate());
    TDBGrid4->model()->loadInBackground(connection::Db(), summary::sql(connection::Db(), days), summary::values(days));
}

// Adds up the rows the list shows at present, taken through rows() and not from the model, so a
// group filter narrows the sums too. The texts come keyed by column and go to the footer of that
// column; the sums are returned for exportSheet().
summary::Totals genelrapor::showTotals()
{
    const summary::Totals totals = summary::totalsOf(summary::shownRows(*TDBGrid4->rows()));
    const QHash<int, QString> texts = summary::footerTexts(totals);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        TDBGrid4->rows()->setFooterText(it.key(), it.value());
    return totals;
}

// The filter goes in first: the other way round the footer would keep the sums of the group
// before.
void genelrapor::chooseGroup(const QString &group)
{
    TDBGrid4->setFilterText(summary::GroupColumn, group);
    showTotals();
}

// Stops at an empty list with a message, then needs a second read for the units; if that fails the
// reason is shown and nothing is printed. The printout is made of the rows shown, so a chosen
// group narrows it as well.
void genelrapor::print()
{
    showTotals();
    const QList<summary::Row> rows = summary::shownRows(*TDBGrid4->rows());
    if (rows.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), summary::kEmptyList);
        return;
    }
    connection::EnsureOpen();
    QString error;
    const auto units = summary::unitsOf(connection::Db(), rows, &error);
    if (!units) {
        modulegeneral::ShowWarning(core::ReadFailure::of(error).sentence(), this);
        return;
    }
    reports::ui::printText(this,
                           summary::printout(settings::value(settings::key::BusinessName), period->firstDate(),
                                             period->lastDate(), rows, *units),
                           windowTitle());
}

// The sums and the rows are taken from the list one right after the other, with no read between,
// so the totals in the sheet belong to its rows. The file goes to the desktop under one fixed
// name, and openWritten() gets the outcome of the writing.
void genelrapor::exportSheet()
{
    const summary::Totals totals = showTotals();
    const QList<summary::Row> rows = summary::shownRows(*TDBGrid4->rows());
    if (rows.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), summary::kEmptyList);
        return;
    }
    reports::ui::openWritten(this, spreadsheet::writeTable(QDir(platform::desktopFolder()).filePath(summary::kSheetName),
                                                           summary::sheet(rows, totals)));
}

// The root of drive C: is the program folder here.
void genelrapor::exportWord()
{
    // Brings the footer up to date before the list is written out.
    showTotals();
    const auto written = TDBGrid4->exportToProgramFolder(summary::kWordName);
    reports::ui::tellWritten(this, written, summary::kWordTitle, summary::kWordExported);
}
