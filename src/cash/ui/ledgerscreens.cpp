/*
 * Serves two ledgers with one screen class: expense() decides the captions, the columns, the extra
 * boxes and the commands. Rows are read in the background through load(), for the whole ledger or
 * a period, and m_periodShown remembers which. The chosen row is copied into m_chosen, and save()
 * and remove() hand that copy to cash::ledgers together with the user's wish. The outcome then
 * decides what follows: a fresh list, a panel left open for correction, or a new reading by
 * showStored() when the list was out of date.
 */
#include "cash/ui/ledgerscreens.h"

#include "books/ledger.h"
#include "cash/ui/cashui.h"
#include "cash/ui/gidergrub.h"
#include "core/db/connection.h"
#include "core/ui/figurebox.h"
#include "core/controls/klavyeyeni.h"
#include "core/controls/periodselector.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readstate.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "platform/report/plaintext.h"
#include "platform/report/ui/queueprint.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

namespace ledgers = cash::ledgers;
using grid::Match;
using grid::ValueKind;

// More than a caption: save() and showStored() compare the panel's title with it to tell an edit
// from a new entry. Setting the title anywhere changes what KAYDET does.
const QString kEditCaption = QStringLiteral("DÜZENLE");
// addExpenseEntry() registers the boxes under these keys and eventFilter() shows the keyboards by
// them, so the two must use the same constants.
const QString kNoteKeyboard = QStringLiteral("55");
const QString kAmountKeyboard = QStringLiteral("56");

// Columns: tarih, eskibakiye, gelen, sonbakiye, aciklama, [grub], no, kasa, [musno, musadi].
grid::Columns columns(bool expense)
{
    const QString amount = QStringLiteral("#,##0.00 ");
    grid::Columns all{
        // An expense of a transfer carries its time of day; an income never does.
        expense ? grid::Column("tarih", "TARİH", ValueKind::DateTime, 170).matching(Match::BeginsWith)
                : grid::Column("tarih", "TARİH", ValueKind::Date, 110).matching(Match::BeginsWith),
        // Wide enough for the total's caption in its footer.
        grid::Column("eskibakiye", "DEVREDEN", ValueKind::Money, 130).formatted(amount).matching(Match::BeginsWith),
        grid::Column("gelen", expense ? "GİDER" : "EK GELİR", ValueKind::Money, 100)
            .formatted(amount)
            .matching(Match::BeginsWith)
            .totalled(grid::Footer::Sum),
        grid::Column("sonbakiye", "TOPLAM", ValueKind::Money, 100).formatted(amount).matching(Match::BeginsWith),
        grid::Column("aciklama", "AÇIKLAMA", ValueKind::Text, expense ? 210 : 350),
    };
    // The group sits before the number, so the positions after it differ: "no" is column 6 for
    // expenses and column 5 for incomes. Code serving both ledgers therefore asks columnOf() for a
    // position.
    if (expense)
        all << grid::Column("grub", "GİDER GRUBU", ValueKind::Text, 150).matching(Match::Equals);
    all << grid::Column("no", "no", ValueKind::Number, 50).matching(Match::Equals)
        << grid::Column("kasa", "kasa", ValueKind::Number, 40);
    if (expense)
        all << grid::Column("musno", "musno", ValueKind::Text, 40) << grid::Column("musadi", "musadi", ValueKind::Text, 40);
    return all;
}

}  // namespace

LedgerScreen::LedgerScreen(ledgers::Ledger ledger, QWidget *parent) : QWidget(parent), m_ledger(ledger)
{
    const bool isExpense = expense();
    // Has to be set before buildList(), which forms the grid's name from it: "gider.TDBGrid1" or
    // "gelir.TDBGrid1". The two ledgers thus have grids of different names.
    setObjectName(isExpense ? QStringLiteral("gider") : QStringLiteral("gelir"));
    const QString caption = isExpense ? QStringLiteral("GİDER HESABI") : QStringLiteral("EK GELİR HESABI");
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("cash"));
    resize(1000, 680);

    auto *title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("baslik"));
    period = new PeriodSelector(PeriodSelector::Times::Hidden, this);
    period->tarih1->setObjectName(QStringLiteral("ilktarih1"));
    period->Tarih2->setObjectName(QStringLiteral("ilktarih2"));
    period->setCaptions(QStringLiteral("İki tarih arası sorgulama"), QString());
    connect(period, &PeriodSelector::changed, this, &LedgerScreen::applyPeriod);
    QHBoxLayout *periods = buildPeriodKeys();
    buildList(caption);
    buildEntryPanel();
    // Needs the grid and the total box from buildList(), since it ties buttons to the grid's rows
    // and places the total under them.
    QVBoxLayout *commands = buildCommands();

    auto *header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(period);
    auto *body = new QHBoxLayout;
    // buildListColumn() also creates the group filter, so it must run before reloadGroups() fills
    // that combo.
    body->addLayout(buildListColumn(periods), 1);
    body->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 10);
    root->addLayout(header);
    root->addLayout(body, 1);
    root->addWidget(kisiekle);

    // The total is the list's: none while it is read or could not be. The
    // income's shows with its rows; the expenses' is the last one worked
    // out ("TOPLA", a save's running total).
    TDBGrid1->reads()->addFigures({borcu});
    TDBGrid1->reads()->setFill([this] {
        if (expense())
            borcu->setText(m_totalShown);
        else
            total();
    });
    // Both group combos exist by now. The first reading starts last, when the handlers and the
    // fill function that react to it are in place.
    reloadGroups();
    activation();
}

QHBoxLayout *LedgerScreen::buildPeriodKeys()
{
    const QString word = expense() ? QStringLiteral("GİDER") : QStringLiteral("EK GELİR");
    auto *periods = new QHBoxLayout;
    const QList<std::tuple<QString, QString, int>> periodButtons{
        {QStringLiteral("bugunkusatis"), QStringLiteral("BUGÜNKÜ ") + word, 0},
        {QStringLiteral("haftaliksatis"), QStringLiteral("HAFTALIK ") + word, 7},
        {QStringLiteral("ayliksatis"), QStringLiteral("AYLIK ") + word, 30},
        {QStringLiteral("vkToggleButton1"), QStringLiteral("YILLIK ") + word, 365}};
    for (const auto &[name, text, days] : periodButtons) {
        CandyButton *button = namedwidgets::touchButton(name, text, this, cash::ui::kKey.withPoints(9));
        // The capture is written as `days = days` because a name from a structured binding cannot
        // be captured plainly before C++20.
        connect(button, &CandyButton::clicked, this, [this, days = days] { lastDays(days); });
        periods->addWidget(button);
    }
    return periods;
}

// The list, the number of its chosen row and the total.
void LedgerScreen::buildList(const QString &caption)
{
    const bool isExpense = expense();
    const grid::Columns gridColumns = columns(isExpense);
    TDBGrid1 = new grid::ui::ListGrid(objectName() + QStringLiteral(".TDBGrid1"), gridColumns, this);
    TDBGrid1->setTitle(caption);
    m_noColumn = TDBGrid1->model()->columnOf(QStringLiteral("no"));
    // These columns are hidden but must stay in the model, because listedAt() reads the book and
    // the customer from them. The income list has no customer columns; columnOf() is then negative
    // and the column is skipped.
    for (const char *hidden : {"kasa", "musno", "musadi"}) {
        const int column = TDBGrid1->model()->columnOf(QLatin1String(hidden));
        if (column >= 0)
            TDBGrid1->setColumnHidden(column, true);
    }
    // Not meant for the eye: it holds the number of the chosen entry, and remove() takes an empty
    // text in it as "nothing chosen".
    rehbersutun1 = cash::ui::box(QStringLiteral("rehbersutun1"), this);
    rehbersutun1->hide();
    // A negative row means that no row is current. The chosen entry is then emptied along with its
    // number, so SİL asks for a choice instead of using an earlier one.
    connect(TDBGrid1, &grid::ui::ListGrid::currentRowChanged, this, [this](int row) {
        m_chosen = row < 0 ? ledgers::Listed{} : listedAt(row);
        rehbersutun1->setText(m_chosen.no);
    });
    connect(TDBGrid1, &grid::ui::ListGrid::activated, this, &LedgerScreen::viewEntry);

    borcu = cash::ui::figureBox(QStringLiteral("borcu"), this);
}

// The entry panel, hidden until an entry is added or edited.
void LedgerScreen::buildEntryPanel()
{
    const bool isExpense = expense();
    kisiekle = cash::ui::panel(QStringLiteral("kisiekle"), addCaption(), this);
    tutar = new FigureBox(FigureBox::Kind::Money, QStringLiteral("tutar"), kisiekle);
    notum = cash::ui::box(QStringLiteral("notum"), kisiekle);
    notum->setMaxLength(250);
    notum->setMinimumWidth(240);
    v1 = new QComboBox(kisiekle);
    v1->setObjectName(QStringLiteral("v1"));
    // The position is the stored value: save() sends currentIndex() as the book and
    // fillFromCurrentRow() sets the stored number back as the index. An entry with book 1 opens as
    // POS, so reordering the items would change the meaning of stored entries.
    v1->addItems({QStringLiteral("NAKİT"), QStringLiteral("POS"), QStringLiteral("KREDİ KARTI")});
    sonborcu = cash::ui::figureBox(QStringLiteral("sonborcu"), kisiekle);
    sonborcu->setText(QStringLiteral("0"));
    kaydet = namedwidgets::touchButton(QStringLiteral("kaydet"), QStringLiteral("KAYDET"), kisiekle, cash::ui::kKey);
    auto *vazgec = namedwidgets::touchButton(QStringLiteral("vazgec"), QStringLiteral("VAZGEÇ"), kisiekle,
                                             cash::ui::kKey);
    auto *entry = new QGridLayout(kisiekle);
    entry->addWidget(cash::ui::label(isExpense ? QStringLiteral("Gider Tutarı") : QStringLiteral("Ek gelir Tutarı"),
                                     kisiekle), 0, 0);
    entry->addWidget(tutar, 1, 0);
    entry->addWidget(cash::ui::label(QStringLiteral("Açıklama"), kisiekle), 0, 1);
    entry->addWidget(notum, 1, 1);
    entry->addWidget(cash::ui::label(isExpense ? QStringLiteral("GİDER KASASI") : QStringLiteral("GELİR KASASI"), kisiekle),
                     0, 2);
    entry->addWidget(v1, 1, 2);
    entry->addWidget(cash::ui::label(isExpense ? QStringLiteral("Toplam gider") : QStringLiteral("Toplam gelir"), kisiekle),
                     0, 3);
    entry->addWidget(sonborcu, 1, 3);
    entry->addWidget(kaydet, 1, 5);
    entry->addWidget(vazgec, 1, 6);
    entry->setColumnStretch(1, 1);
    if (isExpense)
        addExpenseEntry(entry);
    // Its place is kept while it is closed: the list and the keys beside it
    // never move as it opens.
    QSizePolicy kept = kisiekle->sizePolicy();
    // Without this a hidden widget gives up its place in the layout, and the list would grow and
    // shrink with the panel.
    kept.setRetainSizeWhenHidden(true);
    kisiekle->setSizePolicy(kept);
    kisiekle->hide();
    connect(kaydet, &CandyButton::clicked, this, &LedgerScreen::save);
    connect(vazgec, &CandyButton::clicked, this, &LedgerScreen::cancelEntry);
}

// An expense's group, and the customer who paid it, if one did.
void LedgerScreen::addExpenseEntry(QGridLayout *entry)
{
    grub = new QComboBox(kisiekle);
    grub->setObjectName(QStringLiteral("grub"));
    // An editable combo accepts text that is not among its items. An entry whose group has since
    // been renamed or removed can therefore still be shown with the group it was stored under.
    grub->setEditable(true);
    grub->setMinimumWidth(150);
    auto *addGroup = namedwidgets::touchButton(QStringLiteral("vkCommand3"), QStringLiteral("YOKSA EKLE"), kisiekle,
                                               cash::ui::kKey.withPoints(9));
    connect(addGroup, &CandyButton::clicked, this, [] { screens::show<gidergrub>(); });
    musterisec = cash::ui::box(QStringLiteral("musterisec"), kisiekle);
    musno = cash::ui::box(QStringLiteral("musno"), kisiekle);
    musno->setMaxLength(12);
    musterisec->setPlaceholderText(QStringLiteral("Müşteri adı"));
    musno->setPlaceholderText(QStringLiteral("Müşteri no"));
    auto *findCustomer = namedwidgets::touchButton(QStringLiteral("vkCommand12"), QStringLiteral("CARİ BUL"),
                                                   kisiekle, cash::ui::kKey.withPoints(9));
    connect(findCustomer, &CandyButton::clicked, this, &LedgerScreen::findPayingCustomer);
    entry->addWidget(cash::ui::label(QStringLiteral("Gider grubu ekleyin"), kisiekle), 2, 0);
    entry->addWidget(grub, 3, 0);
    entry->addWidget(addGroup, 3, 1, Qt::AlignLeft);
    entry->addWidget(cash::ui::label(QStringLiteral("Gideri  cari müşteriniz karşılamışsa seçin"), kisiekle), 2, 2,
                     1, 3);
    entry->addWidget(musterisec, 3, 2, 1, 2);
    entry->addWidget(musno, 3, 4);
    entry->addWidget(findCustomer, 3, 5);
    // The amount goes into its box as typed, as from a hardware keyboard:
    // KAYDET refuses what is no amount and the box keeps it to be mended.
    klavyeyeni::RegisterBoxes(this, {{kNoteKeyboard, QStringLiteral("notum"), {}},
                                     {kAmountKeyboard, QStringLiteral("tutar"), {}}});
    // The filters are installed only for expenses, so on the income screen a press on these boxes
    // does not reach eventFilter() and brings up no keyboard from here.
    notum->installEventFilter(this);
    tutar->installEventFilter(this);
}

// Commands beside the list.
QVBoxLayout *LedgerScreen::buildCommands()
{
    const bool isExpense = expense();
    auto *commands = new QVBoxLayout;
    // Adds each button at the end of the column, so the order of the calls is the order on the
    // screen. The button is returned so that the caller can tie it to the grid's rows. The lambda
    // captures by reference and must not outlive this method.
    const auto command = [&](const QString &name, const QString &text, auto slot) {
        CandyButton *button = namedwidgets::touchButton(name, text, this, cash::ui::kKey.withPoints(9));
        connect(button, &CandyButton::clicked, this, slot);
        commands->addWidget(button);
        return button;
    };
    command(QStringLiteral("duzenle"), (isExpense ? QStringLiteral("GİDER  EKLE") : QStringLiteral("EK GELİR EKLE")),
            [this] { newEntry(); });
    // Object names are reused between the ledgers for different jobs: vkCommand2 edits an entry on
    // the income screen but opens the groups on the expense screen, and vkCommand1 is TOPLA there
    // and the Word export here. Check the ledger before relying on a name.
    command(isExpense ? QStringLiteral("vkCommand4") : QStringLiteral("vkCommand2"), kEditCaption,
            [this] { editEntry(); });
    command(QStringLiteral("rehbersil"), QStringLiteral("SİL"), [this] { remove(); });
    if (isExpense) {
        // The total waits for the rows being read.
        CandyButton *sum = command(QStringLiteral("vkCommand1"), QStringLiteral("TOPLA"), [this] { total(); });
        TDBGrid1->enableWithEveryRow(sum);
        command(QStringLiteral("vkCommand2"), QStringLiteral("GRUP  EKLE"), [] { screens::show<gidergrub>(); });
        TDBGrid1->enableWithEveryRow(command(QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"), [this] {
            tellExported(TDBGrid1->exportTo(platform::desktopFolder() + QStringLiteral("/Gider.xls")),
                         QStringLiteral(" Gider MASAÜSTÜNE başarıyla aktarılmıştır."), false);
        }));
        TDBGrid1->enableWithEveryRow(
            command(QStringLiteral("yazdir"), QStringLiteral("FİŞ YAZICI YAZDIR"), [this] { print(); }));
    } else {
        const QString folder = platform::programFolder().absolutePath();
        const QString saved = QStringLiteral("EK GELİR hesabı   %1 klasörüne başarıyla aktarılmıştır.").arg(folder);
        // The elements of a braced list are evaluated from left to right, so the buttons are
        // created, and placed in the column, in the order written.
        for (CandyButton *output :
             {command(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), [this] { print(); }),
              command(QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E KAYDET"), [this, saved] {
                  tellExported(TDBGrid1->exportToProgramFolder(QStringLiteral("EK GELİR hesabı.xls")), saved, false);
              }),
              command(QStringLiteral("htmlkaydet"), QStringLiteral("HTML  KAYDET"), [this] {
                  // The page is opened once written, and no message is shown on success, which is
                  // why the text is empty.
                  tellExported(TDBGrid1->exportToProgramFolder(QStringLiteral("EK GELİR hesabı.html")), QString(), true);
              }),
              command(QStringLiteral("vkCommand1"), QStringLiteral("WORD 'A KAYDET"), [this, saved] {
                  tellExported(TDBGrid1->exportToProgramFolder(QStringLiteral("EK GELİR hesabı.doc")), saved, false);
              })})
            TDBGrid1->enableWithEveryRow(output);
    }
    commands->addStretch(1);
    commands->addWidget(cash::ui::label(isExpense ? QStringLiteral("TOPLAM GİDER") : QStringLiteral("TOPLAM EK GELİR"),
                                        this));
    commands->addWidget(borcu);
    command(QStringLiteral("vkToggleButton2"), QStringLiteral("KAPAT"), [this] { close(); });
    return commands;
}

QVBoxLayout *LedgerScreen::buildListColumn(QHBoxLayout *periods)
{
    auto *listColumn = new QVBoxLayout;
    // The period buttons over the list, beside the group filter: the screen
    // stays within a 1024-pixel display.
    auto *overList = new QHBoxLayout;
    listColumn->addLayout(overList);
    if (expense()) {
        grubu = new QComboBox(this);
        grubu->setObjectName(QStringLiteral("grubu"));
        grubu->setMinimumWidth(180);
        overList->addWidget(cash::ui::label(QStringLiteral("GİDER GRUBU"), this));
        overList->addWidget(grubu);
        // Looked up once and copied into the handler, as the columns do not change after the grid
        // is built.
        const int groupColumn = TDBGrid1->model()->columnOf(QStringLiteral("grub"));
        connect(grubu, &QComboBox::currentTextChanged, this,
                [this, groupColumn](const QString &text) { TDBGrid1->setFilterText(groupColumn, text); });
    }
    overList->addStretch(1);
    overList->addLayout(periods);
    listColumn->addWidget(TDBGrid1, 1);
    return listColumn;
}

QString LedgerScreen::addCaption() const
{
    return expense() ? QStringLiteral("GİDER EKLE") : QStringLiteral("EK GELİR EKLE");
}

// Back from the group screen, the group lists offer what it changed.
bool LedgerScreen::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        reloadGroups();
    return QWidget::event(event);
}

bool LedgerScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == notum || watched == tutar))
        klavyeyeni::ShowFor(watched == notum ? kNoteKeyboard : kAmountKeyboard, this);
    return QWidget::eventFilter(watched, event);
}

// Fills the group choice of the entry panel and the filter over the list from one reading. The
// income screen has neither combo and must leave before the loop.
void LedgerScreen::reloadGroups()
{
    if (!expense())
        return;
    const std::optional<QList<cash::expensegroups::Group>> groups =
        cash::expensegroups::list(connection::Db(), QString());
    for (QComboBox *combo : {grub, grubu}) {
        screenfit::keepChoiceWithinRoom(combo);
        // clear() also drops the current text, so it is remembered here and put back at the end.
        const QString kept = combo->currentText();
        // Emptying and refilling the combo would emit currentTextChanged, and the handler on the
        // filter combo would refilter the list in the middle of it.
        const QSignalBlocker blocker(combo);
        combo->clear();
        // A failed reading and an empty set of groups are treated alike: the combo has no items.
        // Otherwise a blank item comes first, so that the user can choose no group.
        if (groups && !groups->isEmpty()) {
            combo->addItem(QString());
            for (const cash::expensegroups::Group &group : *groups)
                combo->addItem(group.name);
        }
        // In the editable grub this also restores a name that is not in the list, so a group typed
        // by hand survives a switch to another window and back.
        combo->setCurrentText(kept);
    }
}

// Starts a reading and returns before the rows are there. The statement and its values must follow
// the same flag: without a period there are no dates to bind. The flag is kept so that
// showStored() can repeat the same kind of list.
void LedgerScreen::load(bool withPeriod)
{
    m_periodShown = withPeriod;
    const QVariantList values =
        withPeriod ? ledgers::listValues(m_ledger, period->firstDate(), period->lastDate()) : QVariantList();
    TDBGrid1->model()->loadInBackground(connection::Db(), ledgers::listSql(m_ledger, withPeriod), values);
    TDBGrid1->view()->setFocus();
}

// Goes back to the whole ledger, also after a successful save or deletion made while a period was
// listed. The selector then gets a starting range of thirty days back to tomorrow: on 31 March, 1
// March to 1 April.
void LedgerScreen::activation()
{
    load(false);
    const QDate today = QDate::currentDate();
    period->setDates(today.addDays(-30), today.addDays(1));
}

void LedgerScreen::applyPeriod()
{
    load(true);
}

// The entries as stored now, listed as the user has the list (the whole
// ledger or the period chosen) and added up anew once read. An edit another
// till overtook stays in the panel as typed, on the entry as now stored, to
// be saved again; one of an entry gone is dropped.
void LedgerScreen::showStored()
{
    // Taken before the reading starts, because new rows can move the current row and with it
    // m_chosen. It stays empty when the panel is closed or holds a new entry, and the handler then
    // leaves the panel alone.
    const QString edited = !kisiekle->isHidden() && kisiekle->title() == kEditCaption ? m_chosen.no : QString();
    // Connected before load() so that the signal cannot be missed, and for one shot only: a
    // lasting connection would add a handler at each call and later run with an old entry number.
    connect(
        TDBGrid1->model(), &grid::GridModel::loaded, this,
        [this, edited](bool ok) {
            if (ok)
                total();
            if (edited.isEmpty())
                return;
            const grid::GridModel *model = TDBGrid1->model();
            for (int row = 0; ok && row < model->rowCount(); ++row) {
                if (model->text(row, m_noColumn) == edited) {
                    // Only the stored side is renewed; the boxes keep what the user typed. The
                    // next save thus sends the row as it is now stored, together with the user's
                    // text, and is no longer measured against the overtaken version.
                    m_chosen = listedAt(row);
                    rehbersutun1->setText(m_chosen.no);
                    return;
                }
            }
            cancelEntry();
        },
        Qt::SingleShotConnection);
    load(m_periodShown);
}

// Counts back from today, which is included. On 15 March, 7 gives 8 March to 15 March, and 0 gives
// today as both ends.
void LedgerScreen::lastDays(int days)
{
    const QDate today = QDate::currentDate();
    period->setDates(today.addDays(-days), today);
    applyPeriod();
}

// Does nothing until the rows have been read in full, so a partial sum is not shown. The sum is
// the one the footer keeps for the amount column; it is not added up here a second time.
void LedgerScreen::total()
{
    if (!TDBGrid1->reads()->isRead())
        return;
    const int amountColumn = TDBGrid1->model()->columnOf(QStringLiteral("gelen"));
    const Money sum = TDBGrid1->rows()->footerValue(amountColumn).value<Money>();
    // Two copies with different uses: m_total is the amount print() puts on the expense slip, and
    // m_totalShown is the text that the fill function puts back into the box after a reading.
    m_total = sum;
    m_totalShown = sum.text();
    borcu->setText(m_totalShown);
    TDBGrid1->rows()->setFooterText(TDBGrid1->model()->columnOf(QStringLiteral("eskibakiye")),
                                    expense() ? QStringLiteral("TOPLAM GİDER") : QStringLiteral("TOPLAM GELİR"));
}

// For an expense, the total now shown becomes the amount carried in, which save() reads back from
// the same box; an empty or unreadable total counts as zero. The book in v1 is left as it was last
// chosen.
void LedgerScreen::newEntry()
{
    sonborcu->setText(expense() ? (Money::parse(borcu->text()).value_or(Money())).plainText() : sonborcu->text());
    // viewEntry() may have hidden the button, so it is shown again.
    kaydet->show();
    notum->clear();
    tutar->clear();
    if (expense()) {
        grub->setCurrentText(QString());
        musno->clear();
        musterisec->clear();
    }
    // Any title other than the edit caption makes save() add an entry, so this also ends an edit
    // that was still open.
    kisiekle->setTitle(addCaption());
    kisiekle->show();
    tutar->setFocus();
}

// Copies a row as the list holds it, which is the version that edit and remove pass on as the one
// the user saw. `row` counts in the model, not in the filtered view. The group, the customer and
// the amount carried in are filled for expenses only.
ledgers::Listed LedgerScreen::listedAt(int row) const
{
    const grid::GridModel *model = TDBGrid1->model();
    const auto column = [&](const char *field) { return model->columnOf(QLatin1String(field)); };
    ledgers::Listed listed;
    listed.no = model->text(row, m_noColumn);
    listed.amount = model->money(row, column("gelen"));
    listed.note = model->text(row, column("aciklama"));
    // An entry without a book number keeps the default of Listed instead of being converted from
    // an empty value.
    if (const QVariant book = model->value(row, column("kasa")); book.isValid())
        listed.book = qRound(book.toDouble());
    if (expense()) {
        listed.carriedIn = model->money(row, column("eskibakiye"));
        listed.group = model->text(row, column("grub"));
        listed.customerNo = model->text(row, column("musno"));
        listed.customerName = model->text(row, column("musadi"));
    }
    return listed;
}

// Without a current row it returns at once and leaves the boxes and m_chosen as they are. Amounts
// are written with plainText(), since the boxes are read back as input when the entry is saved.
void LedgerScreen::fillFromCurrentRow()
{
    const int row = TDBGrid1->currentRow();
    if (row < 0)
        return;
    const grid::GridModel *model = TDBGrid1->model();
    const auto text = [&](const char *field) { return model->text(row, model->columnOf(QLatin1String(field))); };
    m_chosen = listedAt(row);
    rehbersutun1->setText(m_chosen.no);
    notum->setText(text("aciklama"));
    tutar->setText(model->money(row, model->columnOf(QStringLiteral("gelen"))).plainText());
    const QString book = text("kasa");
    // An entry with no stored book leaves the combo at its present choice.
    if (!book.isEmpty())
        v1->setCurrentIndex(book.toInt());
    if (expense()) {
        sonborcu->setText(model->money(row, model->columnOf(QStringLiteral("eskibakiye"))).plainText());
        grub->setCurrentText(text("grub"));
        // A transfer's expense names no customer ("0").
        const QString customer = text("musno");
        musno->setText(customer == QLatin1String("0") ? QString() : customer);
        musterisec->setText(text("musadi"));
    }
}

// The customer of the number typed, named in the name box.
void LedgerScreen::findPayingCustomer()
{
    QString error;
    const std::optional<books::ledger::Account> customer =
        books::ledger::findAccount(connection::Db(), books::ledger::customers(), musno->text(), &error);
    // No account comes back both when the number is unknown and when the reading failed; the error
    // text tells the two apart and is shown where there is one. The name box keeps its text in
    // both cases.
    if (!customer) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral("Dikkat"),
                     error.isEmpty() ? QStringLiteral("Bu numarada müşteri bulunamadı.") : error);
        musno->setFocus();
        return;
    }
    musterisec->setText(customer->name);
}

// Shows KAYDET again in case the entry was only being viewed. The title set at the end is what
// turns the next save into an edit of m_chosen.
void LedgerScreen::editEntry()
{
    kisiekle->show();
    kaydet->show();
    fillFromCurrentRow();
    kisiekle->setTitle(kEditCaption);
}

// Uses the same panel and boxes as an edit, but hides KAYDET, so what is typed here cannot be
// saved until newEntry() or editEntry() shows the button again.
void LedgerScreen::viewEntry()
{
    kisiekle->show();
    fillFromCurrentRow();
    kaydet->hide();
}

// Also closes the panel after a save. The title, the book and m_chosen are left alone; newEntry()
// and editEntry() set the title anew.
void LedgerScreen::cancelEntry()
{
    if (expense()) {
        sonborcu->setText(QStringLiteral("0"));
        grub->setCurrentText(QString());
        musno->clear();
        musterisec->clear();
    }
    notum->clear();
    tutar->clear();
    kisiekle->hide();
}

// Sends the amount as typed and lets cash::ledgers judge it. A stale list is read again with an
// edit kept open, a refusal with a message or a failure leaves the panel as typed, and success
// closes it and lists the whole ledger.
void LedgerScreen::save()
{
    ledgers::Input input;
    input.amountText = tutar->text();
    input.note = notum->text();
    input.bookPosition = v1->currentIndex();
    input.user = cash::ui::userName();
    input.at = QDateTime::currentDateTime();
    if (expense()) {
        input.group = grub->currentText();
        input.carriedIn = Money::parse(sonborcu->text()).value_or(Money());
        input.customerNo = musno->text().trimmed();
        input.customerName = musterisec->text();
    }
    // The panel's title is the only record of the mode. An edit also passes m_chosen, the entry as
    // it was last listed.
    const bool adding = kisiekle->title() != kEditCaption;
    kaydet->setEnabled(false);
    QSqlDatabase database = connection::Db();
    const core::Result outcome = adding ? ledgers::add(database, m_ledger, input)
                                         : ledgers::edit(database, m_ledger, m_chosen, input);
    kaydet->setEnabled(true);
    // Tested before the ordinary refusal, because an overtaken entry needs more than a message:
    // without the new reading, m_chosen would stay at the old version and a second try would meet
    // the same conflict.
    if (ledgers::listIsStale(outcome)) {
        cash::ui::tell(this, outcome);
        showStored();
        return;
    }
    // The focus goes to the note if that is empty and otherwise to the amount, so the user lands
    // in the box most likely to need mending.
    if (outcome.wasRefused() && !outcome.message().isEmpty()) {
        cash::ui::tell(this, outcome);
        (input.note.isEmpty() ? notum : tutar)->setFocus();
        return;
    }
    // After a failure the panel stays open with everything typed, so KAYDET can be pressed again.
    if (!cash::ui::tell(this, outcome) && outcome.hasFailed())
        return;
    if (outcome.ok() && expense()) {
        // The running total is worked out without waiting for the list: 150 carried in and an
        // expense of 20 show 170. Reading the amount unchecked relies on cash::ledgers refusing
        // text that is no amount, so an ok outcome must go on meaning that it parses.
        m_totalShown = (input.carriedIn + *Money::parse(input.amountText)).text();
        borcu->setText(m_totalShown);
    }
    cancelEntry();
    activation();
}

// Needs a chosen row and the user's consent. The whole listed entry is passed on, not just its
// number, so that a change made elsewhere in the meantime can be noticed and refused.
void LedgerScreen::remove()
{
    if (rehbersutun1->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), QStringLiteral("Silmek istediğiniz BİLGİYİ seçin"));
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral("Silme onayı"), QStringLiteral("  Silinsinmi  ?  ")))
        return;
    QSqlDatabase database = connection::Db();
    const core::Result outcome =
        ledgers::remove(database, m_ledger, m_chosen, cash::ui::userName(), QDateTime::currentDateTime());
    // Refused when another till changed or deleted it first: the list shows that too.
    if (cash::ui::tell(this, outcome))
        activation();
    else if (outcome.wasRefused())
        showStored();
    // Done whatever the outcome, so a further SİL needs a new choice and cannot act on an entry
    // that may already be gone.
    rehbersutun1->clear();
    m_chosen = {};
}

// Incomes go to the grid's own print preview. Expenses are turned into plain text, row by row as
// the list shows them, and sent through the print queue under the window's title.
void LedgerScreen::print()
{
    if (!expense()) {
        TDBGrid1->showPrintPreview();
        return;
    }
    const grid::GridModel *model = TDBGrid1->model();
    const grid::GridProxy *shown = TDBGrid1->rows();
    QList<ledgers::PrintedRow> rows;
    for (int i = 0; i < shown->rowCount(); ++i) {
        // The i-th row shown need not be the i-th row of the model once the list is filtered, so
        // the position is translated before the model is read.
        const int row = shown->sourceRow(i);
        // Fixed positions in the expense layout of columns(): 0 is the date, 4 the note, 5 the
        // group and 2 the amount. Moving a column there means changing these numbers too.
        rows.append({model->text(row, 0), model->text(row, 4), model->text(row, 5), model->money(row, 2)});
    }
    // Until total() has run there is no amount, and the slip then gets an empty text for it.
    const QString text = ledgers::expensePrintText(rows, m_total ? m_total->text() : QString());
    report::ui::printOnQueue(this, report::plainTextReport(text), windowTitle());
}

// A failed export shows the writer's own error and ends there. On success the file is either
// opened, in which case `message` is not used, or reported with a text made from `message` and the
// path written.
void LedgerScreen::tellExported(const spreadsheet::WriteResult &written, const QString &message, bool open)
{
    if (!written.ok) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"), written.error);
        return;
    }
    if (open)
        QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
    else
        msgbox::show(this, QMessageBox::Information, QStringLiteral("  "),
                     platform::exportMessage(message, written.path));
}
