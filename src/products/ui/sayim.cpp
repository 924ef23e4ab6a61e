/*
 * Runs two stock count screens over a shared base that holds the grid, the summary labels, the
 * export and the overwrite of the stock. One screen fills the grid by listing products and takes
 * typed quantities, the other fills it scan by scan. The count lives in the grid's model:
 * countRows reads it from there, and the actions that need all of it pass wholeCount first. A
 * successful overwrite ends in afterOverwrite, where the first screen lists anew and the second
 * empties its list.
 */
#include "products/ui/sayim.h"

#include "core/grid/ui/cellediting.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/figurebox.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/writenotices.h"
#include "platform/programfolder.h"
#include "platform/report/plaintext.h"
#include "platform/report/ui/queueprint.h"
#include "products/picktargets.h"
#include "products/ui/manuelsat.h"
#include "products/ui/touchkeys.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

namespace stockcount = products::stockcount;
using stockcount::CountRow;
using stockcount::Layout;

// The width of an A4 sheet, given to the report when printing on A4; the receipt print passes no
// width.
constexpr double kA4WidthMm = 210.0;

const namedwidgets::KeyLook kCommandKey{.points = 10, .least = {0, 44}};

// One button of the row. The name is also what enableWithEveryRow looks the button up by, so a
// change here must be made there too.
struct Command {
    QString name;
    QString caption;
    std::function<void()> action;
};

// The row of command buttons under a count grid.
QHBoxLayout *commandRow(QWidget *frame, const QList<Command> &commands)
{
    auto *row = new QHBoxLayout;
    for (const Command &command : commands) {
        CandyButton *button = namedwidgets::touchButton(command.name, command.caption, frame, kCommandKey);
        row->addWidget(button);
        // With the frame as context the connection ends when the frame goes, so an action that
        // captures the screen owning the frame is not called after it.
        QObject::connect(button, &QAbstractButton::clicked, frame, command.action);
    }
    return row;
}

// As high as its longest summary from the start: the list above keeps its
// place when HESAPLA fills it.
QLabel *summaryLabel(const QString &name, int lines, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    screenfit::keepLinesHigh(label, lines);
    return label;
}

}  // namespace

// The columns are made from the parameter, not from m_layout: members are initialised in the order
// they are declared, and m_layout comes last, so it has no value yet at that point.
CountScreen::CountScreen(const QString &name, Layout layout, QWidget *parent)
    : QWidget(parent)
    , sonuc2(summaryLabel(QStringLiteral("sonuc2"), 1, this))
    , sonuc(summaryLabel(QStringLiteral("sonuc"), 3, this))
    , satisekrani1(new grid::ui::ListGrid(name + QStringLiteral(".satisekrani1"), stockcount::countColumns(layout), this))
    , m_layout(layout)
{
    setObjectName(name);
    writenotices::tellOnOpen(this, stockcount::kindOf(findBy()));
    setAttribute(Qt::WA_StyledBackground);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setFilterRowVisible(false);
    satisekrani1->setColumnHidden(0, true);  // the product's key
    grid::GridModel *rows = satisekrani1->model();
    // Turns the text typed into a cell into its value. Text that does not read as a count gives
    // nullopt and leaves the row alone. Text that reads but holds no quantity gives an empty
    // QVariant, which is a different answer: the row then has no count. In both readable cases
    // setCounted has updated the row before the value is returned.
    rows->setCellWriter([this, rows](int row, int, const QString &typed) -> std::optional<QVariant> {
        const stockcount::TypedCount count = stockcount::typedCount(m_layout, typed);
        if (!count.reads)
            return std::nullopt;
        stockcount::setCounted(*rows, row, count.counted);
        return count.counted ? QVariant::fromValue(*count.counted) : QVariant();
    });
}

// The list count finds its products by key, the scanning count by barcode. overwrite hands this to
// writeCounts, so the choice decides how the stock rows to write are found.
stockcount::FindBy CountScreen::findBy() const
{
    return m_layout == Layout::List ? stockcount::FindBy::Key : stockcount::FindBy::Barcode;
}

// Looked up by field name, so the click handler of the scanning screen keeps working if the
// columns change places.
int CountScreen::countedColumn() const
{
    return satisekrani1->model()->columnOf(stockcount::kCountedField);
}

QList<CountRow> CountScreen::countRows() const
{
    return stockcount::countRows(*satisekrani1->model());
}

// Call this before countRows when all of the count matters: it also ends the edit of an open cell,
// whose quantity countRows could otherwise miss. The loading check comes first, so an edit is not
// ended while rows are still being read.
bool CountScreen::wholeCount() const
{
    return !satisekrani1->model()->isLoading() && grid::ui::endEditing(satisekrani1);
}

// The button is searched for among the children by object name, so this must run after commandRow
// has created it.
void CountScreen::enableWithEveryRow(const QString &button)
{
    satisekrani1->enableWithEveryRow(findChild<QWidget *>(button));
}

// Works on a copy of the rows: scanInto changes the copy and reports in `row` which one it
// touched, and the grid is then brought up to date. An unknown code returns before the grid is
// touched. A product new to the list has all rows shown again, while one already there gets just
// its counted quantity written.
bool CountScreen::countScan(const QString &code)
{
    grid::GridModel &rows = *satisekrani1->model();
    QList<CountRow> count = countRows();
    int row = -1;
    const stockcount::Scan scanned = stockcount::scanInto(count, connection::Db(), code, &row);
    if (scanned == stockcount::Scan::Unknown)
        return false;
    // Few rows: the whole list again is quick and keeps one way of filling.
    if (scanned == stockcount::Scan::Added)
        stockcount::showRows(rows, count);
    else
        stockcount::setCounted(rows, row, count.at(row).counted);
    // Moves the grid to the row just counted, whether it is new or was already in the list.
    satisekrani1->setCurrentRow(row);
    return true;
}

// A row outside the list changes nothing. Otherwise the rows are copied, shortened and shown
// again, so the rows below move up by one and row numbers taken earlier no longer fit.
void CountScreen::removeRow(int row)
{
    QList<CountRow> count = countRows();
    if (row < 0 || row >= count.size())
        return;
    count.removeAt(row);
    stockcount::showRows(*satisekrani1->model(), count);
}

void CountScreen::clearRows()
{
    stockcount::showRows(*satisekrani1->model(), {});
}

void CountScreen::showSummary(const stockcount::Summary &summary)
{
    sonuc2->setText(stockcount::productsLine(summary));
    sonuc->setText(stockcount::resultLine(summary));
}

// While wholeCount is false the summary on the screen stays as it is.
void CountScreen::calculate()
{
    if (wholeCount())
        showSummary(stockcount::summarize(countRows()));
}

// The rows are read once, so the summary on the screen and the one in the sheet come from the same
// figures. With an empty list the summary is still shown, but no file is written.
void CountScreen::exportToExcel()
{
    if (!wholeCount())
        return;
    const QList<CountRow> rows = countRows();
    const stockcount::Summary summary = stockcount::summarize(rows);
    showSummary(summary);
    if (rows.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), stockcount::kEmptyList);
        return;
    }
    const spreadsheet::WriteResult written =
        spreadsheet::writeTable(platform::desktopFolder() + QStringLiteral("/STOK SAYIMI.xls"),
                                stockcount::exportTable(rows, m_layout, summary));
    // The message names the path that writeTable reports back, not the one asked for.
    if (written.ok)
        msgbox::show(this, QMessageBox::Information, QString(),
                     platform::exportMessage(QStringLiteral("Sayım listesi masaüstüne kaydedildi:\n") + written.path,
                                             written.path));
    else
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), written.error);
}

// Returns true only when the stock was written. An unfinished count or a refused question ends it
// before writeCounts is reached. After a failed write afterOverwrite is not called, so the counts
// stay in the grid for another try.
bool CountScreen::overwrite()
{
    if (!wholeCount())
        return false;
    const QList<CountRow> rows = countRows();
    if (!figurebox::confirm(this, QString(), stockcount::kOverwriteQuestion, stockcount::overwrittenFigures(rows),
                            QMessageBox::Warning))
        return false;
    const core::Result result = stockcount::writeCounts(connection::Db(), rows, findBy()).result;
    // Shown for success and failure alike, and before afterOverwrite, so the counted list is still
    // in place behind the message.
    msgbox::show(this, result.ok() ? QMessageBox::NoIcon : QMessageBox::Warning, QString(), result.message());
    if (result.ok())
        afterOverwrite();
    return result.ok();
}

sayim::sayim(QWidget *parent)
    : CountScreen(QStringLiteral("sayim"), Layout::List, parent)
    , barkod(new QLineEdit(this))
    , grub(new QComboBox(this))
    , firma(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("STOK SAYIMI "));
    setAttribute(Qt::WA_DeleteOnClose);
    barkod->setObjectName(QStringLiteral("barkod"));
    barkod->setMaxLength(50);
    // Both boxes accept typed text; NoInsert keeps what is typed and confirmed with Enter from
    // being added to the choices.
    for (QComboBox *box : {grub, firma}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(180);
    }
    grub->setObjectName(QStringLiteral("grub"));
    firma->setObjectName(QStringLiteral("firma"));

    auto *frame = new QGroupBox(QStringLiteral("STOK SAYIMI"), this);
    auto *layout = new QVBoxLayout(frame);
    auto *choices = new QGridLayout;
    CandyButton *ddded = namedwidgets::touchButton(QStringLiteral("ddded"), QStringLiteral("BARKODDAN ARA"), frame,
                                                   kCommandKey);
    CandyButton *tumunuode = namedwidgets::touchButton(QStringLiteral("tumunuode"),
                                                       QStringLiteral("GRUB BAZINDA SAYIM"), frame, kCommandKey);
    CandyButton *vkToggleButton1 =
        namedwidgets::touchButton(QStringLiteral("vkToggleButton1"), QStringLiteral("FİRMA BAZINDA SAYIM"), frame,
                                  kCommandKey);
    CandyButton *vkToggleButton2 =
        namedwidgets::touchButton(QStringLiteral("vkToggleButton2"), QStringLiteral("GRUP VE FİRMA BAZINDA SAYIM"),
                                  frame, kCommandKey);
    choices->addWidget(new QLabel(QStringLiteral("BARKOD"), frame), 0, 0);
    choices->addWidget(barkod, 0, 1);
    choices->addWidget(ddded, 0, 2);
    choices->addWidget(new QLabel(QStringLiteral("GRUP"), frame), 1, 0);
    choices->addWidget(grub, 1, 1);
    choices->addWidget(tumunuode, 1, 2);
    choices->addWidget(new QLabel(QStringLiteral("FİRMA"), frame), 2, 0);
    choices->addWidget(firma, 2, 1);
    choices->addWidget(vkToggleButton1, 2, 2);
    // Spans rows 1 and 2, beside the group and the supplier buttons, since it uses both of their
    // boxes.
    choices->addWidget(vkToggleButton2, 1, 3, 2, 1);
    choices->setColumnStretch(1, 1);
    layout->addLayout(choices);
    layout->addWidget(satisekrani1, 1);
    layout->addWidget(sonuc2);
    layout->addWidget(sonuc);

    layout->addLayout(commandRow(
        frame, {{QStringLiteral("hesabiyap"), QStringLiteral("HESAPLA"), [this] { calculate(); }},
                {QStringLiteral("kaydet"), QStringLiteral("STOKLARI SAYIMA GÖRE GÜNCELLE"), [this] { overwrite(); }},
                {QStringLiteral("yazdir"), QStringLiteral("FİŞ YAZICIDAN YAZDIR"), [this] { print(true); }},
                {QStringLiteral("yazdira4"), QStringLiteral("A4 KAĞITTAN YAZDIR"), [this] { print(false); }},
                {QStringLiteral("exceleaktar"), QStringLiteral("EXCELE AKTAR"), [this] { exportToExcel(); }},
                {QStringLiteral("kapat"), QStringLiteral("KAPAT"), [this] { close(); }}}));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->addWidget(frame);
    // These work on the whole count and wait for the last row. The close button is left out, so
    // the screen can be left during a long listing.
    for (const QString &button : {QStringLiteral("hesabiyap"), QStringLiteral("kaydet"), QStringLiteral("yazdir"),
                                  QStringLiteral("yazdira4"), QStringLiteral("exceleaktar")})
        enableWithEveryRow(button);

    connect(ddded, &QAbstractButton::clicked, this, &sayim::listByBarcode);
    connect(barkod, &QLineEdit::returnPressed, this, &sayim::listByBarcode);
    connect(tumunuode, &QAbstractButton::clicked, this, &sayim::listByGroup);
    connect(vkToggleButton1, &QAbstractButton::clicked, this, &sayim::listBySupplier);
    connect(vkToggleButton2, &QAbstractButton::clicked, this, &sayim::listByGroupAndSupplier);

    grub->addItems(stockcount::groupChoices(connection::Db()));
    grub->setCurrentText(stockcount::kAllGroups);
    // The screen opens with a listing already under way. It is read in the background, so the
    // constructor does not wait for its rows.
    listBySupplier();
    resize(screenfit::bounded({1200, 700}));
}

sayim &sayim::open()
{
    return *screens::show<sayim>();
}

// The four listBy methods all end here, each filling only the fields of the request that its way
// of listing needs.
void sayim::list(const stockcount::ListRequest &request)
{
    // A code lists one product or a few: read at once, so that a code of
    // no product is told at once.
    if (request.by == stockcount::ListBy::Barcode)
        stockcount::list(*satisekrani1->model(), connection::Db(), request);
    else
        stockcount::listInBackground(*satisekrani1->model(), connection::Db(), request);
    // The summary belonged to the rows just replaced; left standing, it would show totals of
    // another list.
    sonuc->clear();
    sonuc2->clear();
}

void sayim::listByGroup()
{
    list({stockcount::ListBy::Group, grub->currentText()});
}

void sayim::listBySupplier()
{
    list({stockcount::ListBy::Supplier, {}, firma->currentText()});
}

// Needs a definite group: with the entry for all groups chosen it tells the user and leaves the
// grid as it is.
void sayim::listByGroupAndSupplier()
{
    if (grub->currentText().trimmed() == stockcount::kAllGroups) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), stockcount::kChooseGroup);
        return;
    }
    list({stockcount::ListBy::GroupAndSupplier, grub->currentText(), firma->currentText()});
}

void sayim::listByBarcode()
{
    if (barkod->text().trimmed().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), stockcount::kTypeBarcode);
        barkod->setFocus();
        return;
    }
    list({stockcount::ListBy::Barcode, {}, {}, barkod->text()});
    // This check holds only because list reads a barcode request at once; with a background read
    // the grid could still be empty here although the product exists.
    if (countRows().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), stockcount::kNoRows);
        barkod->setFocus();
    }
    // Emptied whether or not something was found, ready for the next code.
    barkod->clear();
}

// `receipt` chooses both the form of the text and the paper: true gives the receipt text at the
// report's default width, false the other text at 210 mm. The summary printed is the one shown on
// the screen.
void sayim::print(bool receipt)
{
    if (!wholeCount())
        return;
    const QList<CountRow> rows = countRows();
    const stockcount::Summary summary = stockcount::summarize(rows);
    showSummary(summary);
    const QString text = stockcount::printText(rows, summary, receipt);
    report::ui::printOnQueue(this, receipt ? report::plainTextReport(text) : report::plainTextReport(text, kA4WidthMm),
                             windowTitle());
}

// Lists by the group box, whichever way the overwritten list was made. The new listing takes the
// place of the counted rows.
void sayim::afterOverwrite()
{
    listByGroup();
    barkod->clear();
}

sayim2::sayim2(QWidget *parent) : CountScreen(QStringLiteral("sayim2"), Layout::Scan, parent), barkod(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("SAYIM MODÜLÜ"));
    setAttribute(Qt::WA_DeleteOnClose);
    barkod->setObjectName(QStringLiteral("barkod"));
    barkod->setMaxLength(50);
    // Enter is caught in eventFilter, not through returnPressed as on the list screen.
    barkod->installEventFilter(this);

    auto *frame = new QGroupBox(QStringLiteral("SAYIM MODÜLÜ"), this);
    auto *layout = new QVBoxLayout(frame);
    auto *scanRow = new QHBoxLayout;
    CandyButton *urunbul = namedwidgets::touchButton(QStringLiteral("urunbul"), QStringLiteral("ÜRÜN BUL"), frame,
                                                     kCommandKey);
    urunbul->setMinimumWidth(140);
    auto *caption = new QLabel(QStringLiteral("BARKOD OKUT"), frame);
    scanRow->addWidget(caption);
    scanRow->addWidget(barkod, 1);
    scanRow->addWidget(urunbul);
    layout->addLayout(scanRow);
    layout->addWidget(satisekrani1, 1);
    layout->addWidget(sonuc2);
    layout->addWidget(sonuc);
    layout->addLayout(
        commandRow(frame, {{QStringLiteral("hesabiyap"), QStringLiteral("HESAPLA"), [this] { calculate(); }},
                           {QStringLiteral("yazdir"), QStringLiteral("KAYDET"), [this] { overwrite(); }},
                           {QStringLiteral("vkCommand1"), QStringLiteral("EXCELE KAYDET"), [this] { exportToExcel(); }},
                           {QStringLiteral("temizle"), QStringLiteral("EKRANI TEMİZLE"), [this] { clearList(); }},
                           {QStringLiteral("gizle"), QStringLiteral("GİZLE"), [this] { hide(); }},
                           {QStringLiteral("kapat"), QStringLiteral("KAPAT"), [this] { close(); }}}));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->addWidget(frame);

    // The product chosen there does not come back as a result of this call but through the pick
    // target registered below.
    connect(urunbul, &QAbstractButton::clicked, this, [] { manuelsat::open(products::pickmode::StockCount); });
    // A click on the counted quantity is left for typing; a click on another column offers to take
    // the row out.
    connect(satisekrani1->view(), &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() != countedColumn())
            askRemove(satisekrani1->currentRow());
    });
    // The target captures this screen, so it must not outlive it; the destructor puts an empty one
    // in its place.
    products::registerPickTarget(products::pickmode::StockCount,
                                 [this](const products::ProductRow &picked) { takePick(picked); });
    resize(screenfit::bounded({1100, 680}));
}

sayim2::~sayim2()
{
    products::registerPickTarget(products::pickmode::StockCount, {});
}

sayim2 &sayim2::open()
{
    return *screens::show<sayim2>();
}

// An unknown code is told, but Enter in an empty box stays silent. Either way the box is emptied
// and focused, so scans can follow each other without the mouse.
void sayim2::scan()
{
    if (!countScan(barkod->text()) && !barkod->text().isEmpty())
        msgbox::show(this, QMessageBox::NoIcon, QString(), stockcount::kUnknownProduct);
    barkod->clear();
    barkod->setFocus();
}

// A picked product takes the same way as a scanned one: its barcode is put into the box and
// counted once.
void sayim2::takePick(const products::ProductRow &picked)
{
    barkod->setText(picked.barkod);
    scan();
}

void sayim2::clearList()
{
    barkod->clear();
    clearRows();
    sonuc->clear();
    sonuc2->clear();
    barkod->setFocus();
}

// The row is checked against the present count first, as -1 or a number past the end would make
// at(row) fail.
void sayim2::askRemove(int row)
{
    if (row < 0 || row >= countRows().size())
        return;
    if (!msgbox::ask(this, QMessageBox::Warning, QString(),
                     countRows().at(row).urun + QStringLiteral(" ürün listeden çıkartılsın mı  ?  ")))
        return;
    removeRow(row);
    barkod->setFocus();
}

void sayim2::afterOverwrite()
{
    clearList();
}

// Each time the window becomes active the code box gets the focus, so that a scan after a visit to
// another window lands there.
bool sayim2::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        barkod->setFocus();
    return CountScreen::event(event);
}

// Return and the keypad's Enter both count the code; true ends the key press here, so the line
// edit does not handle it as well.
bool sayim2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == barkod && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            scan();
            return true;
        }
    }
    return CountScreen::eventFilter(watched, event);
}
