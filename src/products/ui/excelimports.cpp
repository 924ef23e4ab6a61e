/*
 * Three screens that load the first sheet of a workbook into a text grid and import it into the
 * database on a background thread. The shared base handles choosing, reading, showing and saving,
 * and each screen supplies its headings, layout, counters and import call. A chosen path goes
 * through loadFile to showSheet, which stores the sheet and then calls sheetLoaded. KAYDET hands
 * the stored sheet to startImport, which passes runImport a work function for the thread and a
 * second one that reports the result in the widgets. While an import runs the screen refuses to
 * close, since those functions still need it.
 */
#include "products/ui/excelimports.h"

#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/filedialogs.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readingprogress.h"
#include "core/ui/screens.h"
#include "core/ui/writenotices.h"
#include "products/excelimport.h"
#include "products/ports.h"
#include "products/ui/touchkeys.h"
#include "products/ui/urunlistesiyeni.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

namespace excelimport = products::excelimport;

const QString kCaption = QStringLiteral("EXCELDEN VERİ AL");
const QString kFileFilter = QStringLiteral("Excel (*.xls *.xlsx)");

// Makes one text column per heading, keyed c0, c1 and so on by position. The column at index 1 is
// 220 wide and the others 110, so the headings BARKOD and STOK give c0 at 110 and c1 at 220.
grid::Columns textColumns(const QStringList &headings)
{
    grid::Columns columns;
    for (qsizetype i = 0; i < headings.size(); ++i)
        columns << grid::Column(QStringLiteral("c%1").arg(i), headings.at(i), grid::ValueKind::Text, i == 1 ? 220 : 110);
    return columns;
}

// A counter under its caption.
QLabel *counter(const QString &name, const QString &caption, QGridLayout *grid, int column, QWidget *parent)
{
    // Both labels get their parent here because the callers fill the counter grid before adding it
    // to the frame's layout. The caption goes in row 0 and the figure below it in row 1 of the
    // same column.
    auto *title = new QLabel(caption, parent);
    title->setProperty("class", QStringLiteral("caption"));
    auto *value = new QLabel(QStringLiteral("0"), parent);
    value->setObjectName(name);
    value->setProperty("class", QStringLiteral("counter"));
    grid->addWidget(title, 0, column, Qt::AlignHCenter);
    grid->addWidget(value, 1, column, Qt::AlignHCenter);
    return value;
}

}  // namespace

// Builds the shared widgets but no layout; each derived constructor places the grid and calls
// buttonRow itself. The progress bar must exist before the runner that is given it, so keep these
// members in their declared order. The name also forms the grid's own name, as in
// "excellverial.fg".
WorkbookImportScreen::WorkbookImportScreen(const QString &name, const QString &kind, const QStringList &headings,
                                           QWidget *parent)
    : QWidget(parent)
    , fg(new grid::ui::ListGrid(name + QStringLiteral(".fg"), textColumns(headings), this))
    , progress(new QProgressBar(this))
    , m_runner(new ImportRunner(progress, this))
    , btnLoad(namedwidgets::touchButton(QStringLiteral("btnLoad"), QStringLiteral("Excel seç"), this, {.points = 12}))
    , kaydet(namedwidgets::touchButton(QStringLiteral("kaydet"), QStringLiteral("KAYDET"), this, {.points = 12}))
    , kapat(namedwidgets::touchButton(QStringLiteral("cmdClose"), QStringLiteral("GERİ"), this, {.points = 12}))
    , m_headings(headings)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Excel aktarımı"));
    setAttribute(Qt::WA_StyledBackground);
    // An accepted close destroys the screen together with its loaded sheet, so nothing may use the
    // screen after that.
    setAttribute(Qt::WA_DeleteOnClose);
    fg->setObjectName(QStringLiteral("fg"));
    fg->setFilterRowVisible(false);
    progress->setObjectName(QStringLiteral("progress"));
    connect(btnLoad, &QAbstractButton::clicked, this, &WorkbookImportScreen::chooseFile);
    connect(kaydet, &QAbstractButton::clicked, this, &WorkbookImportScreen::save);
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::close);
    writenotices::tellOnOpen(this, kind);
}

// Lays out the shared buttons in a fixed order with the progress bar taking the remaining width. A
// derived screen can put one widget of its own, such as a list chooser, in front of them; null
// leaves that place out.
QWidget *WorkbookImportScreen::buttonRow(QWidget *extra)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (extra)
        layout->addWidget(extra);
    for (CandyButton *button : {btnLoad, kaydet, kapat}) {
        button->setMinimumSize(130, 48);
        layout->addWidget(button);
    }
    layout->addWidget(progress, 1);
    return row;
}

void WorkbookImportScreen::chooseFile()
{
    const auto chosen = filedialogs::openFileToRead(this, QStringLiteral("Excel seç"), QString(), kFileFilter);
    if (chosen)
        loadFile(chosen->path());
}

void WorkbookImportScreen::loadFile(const QString &path)
{
    // The result comes through a callback, which receives either a sheet or an error text. When
    // reading fails, just the message appears: m_sheet and the grid keep what an earlier load put
    // there, and KAYDET would still import that.
    readingprogress::readFirstSheet(this, path, [this, path](const std::optional<spreadsheet::Sheet> &loaded,
                                                             const QString &error) {
        if (loaded)
            showSheet(path, *loaded);
        else
            message(QStringLiteral("Dosya okunamadı: ") + error);
    });
}

// Keeps the whole sheet for the import and fills the grid from it. The title then names the file,
// replacing a title set by a derived constructor.
void WorkbookImportScreen::showSheet(const QString &path, const spreadsheet::Sheet &loaded)
{
    m_sheet = loaded;
    QList<QVariantList> rows;
    rows.reserve(m_sheet->rowCount());
    for (int row = 0; row < m_sheet->rowCount(); ++row) {
        QVariantList cells;
        // The headings set the number of cells, not the sheet. With seven headings a row gets
        // seven cells, and further columns stay in m_sheet without being shown.
        for (int column = 0; column < m_headings.size(); ++column)
            cells << m_sheet->text(row, column);
        rows << cells;
    }
    fg->model()->setRows(rows);
    setWindowTitle(QStringLiteral("Excel aktarımı [%1]").arg(QDir::toNativeSeparators(path)));
    // Called last, because the overrides read the new sheet through sheet().
    sheetLoaded();
}

// Starts the import of the loaded sheet unless one is already running.
void WorkbookImportScreen::save()
{
    if (isImporting())
        return;
    // A sheet with no rows counts as nothing loaded. The file dialog then opens straight away, but
    // the import does not follow by itself: the user sees the sheet first and presses KAYDET
    // again.
    if (!m_sheet || m_sheet->rowCount() == 0) {
        message(excelimport::kNothingLoaded);
        chooseFile();
        return;
    }
    startImport(*m_sheet);
}

bool WorkbookImportScreen::isImporting() const
{
    return m_runner->isRunning();
}

// Gives an empty string while idle, otherwise the window title followed by the notice, so that the
// file name in the title tells which import is meant.
QString WorkbookImportScreen::workUnderWay() const
{
    return isImporting() ? windowTitle() + QStringLiteral(": aktarım sürüyor.") : QString();
}

// Covers the three shared buttons. A widget passed to buttonRow as the extra one stays enabled, so
// an import must take its value before the thread starts.
void WorkbookImportScreen::setBusy(bool busy)
{
    for (CandyButton *button : {btnLoad, kaydet, kapat})
        button->setEnabled(!busy);
}

void WorkbookImportScreen::message(const QString &text)
{
    msgbox::show(this, QMessageBox::NoIcon, QString(), text);
}

// Ignoring the event keeps the screen alive. Accepting it would delete the screen while the
// function waiting for the import's result still holds a pointer to it.
void WorkbookImportScreen::closeEvent(QCloseEvent *event)
{
    // An import under way finishes first: it is one transaction.
    if (isImporting())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

// The product sheet screen: seven named columns, four counters under the grid and a note on how
// rows are treated. The counters are created here and filled by sheetLoaded and startImport.
excellverial2::excellverial2(QWidget *parent)
    : WorkbookImportScreen(QStringLiteral("excellverial2"), excelimport::kProductSheet,
                           {QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"), QStringLiteral("ALIŞ FİYATI"),
                            QStringLiteral("SATIŞ FİYATI"), QStringLiteral("STOK"), QStringLiteral("BİRİM"),
                            QStringLiteral("GRUP")},
                           parent)
{
    auto *frame = new QGroupBox(kCaption, this);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(fg, 1);
    auto *counters = new QGridLayout;
    satirsayisi = counter(QStringLiteral("satirsayisi"), QStringLiteral("EXCEL SATIR SAYISI"), counters, 0, frame);
    kaydedilen = counter(QStringLiteral("kaydedilen"), QStringLiteral("KAYDEDİLEN"), counters, 1, frame);
    stokdegisen = counter(QStringLiteral("stokdegisen"), QStringLiteral("STOĞU DEĞİŞENLER"), counters, 2, frame);
    barkodsuz = counter(QStringLiteral("barkodsuz"), QStringLiteral("BARKODSUZ SATIR"), counters, 3, frame);
    layout->addLayout(counters);
    auto *note = new QLabel(QStringLiteral("Not: Barkod olmayanlar Kaydedilmez.kayıtlı ürünlerin stoğu artırılır.Bilgisi "
                                           "olmayan veriler 0 olarak kaydedilir"),
                            frame);
    note->setObjectName(QStringLiteral("not"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(buttonRow());
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->addWidget(frame);
    move(0, 0);
    resize(1000, 640);
}

excellverial2 &excellverial2::open()
{
    return *screens::show<excellverial2>();
}

// The row count is known as soon as the sheet is loaded. The other counters describe an import, so
// figures left from an earlier sheet go back to 0.
void excellverial2::sheetLoaded()
{
    satirsayisi->setNum(sheet()->rowCount());
    for (QLabel *label : {kaydedilen, stokdegisen, barkodsuz})
        label->setNum(0);
}

void excellverial2::startImport(const spreadsheet::Sheet &loaded)
{
    // Cleared here as well as on loading, because after a failed import the same sheet can be
    // saved again without a new load.
    for (QLabel *label : {kaydedilen, stokdegisen, barkodsuz})
        label->setNum(0);
    // The first function runs on the import thread: it works on its own copy of the sheet and
    // touches no widget. The second one fills the counters and reports the outcome.
    runImport<excelimport::ProductImport>(
        [loaded](QSqlDatabase database, const ImportRunner::Progress &report) {
            return excelimport::importProducts(database, loaded, report);
        },
        [this](excelimport::ProductImport &result) {
            kaydedilen->setNum(result.added);
            stokdegisen->setNum(result.updated);
            barkodsuz->setNum(result.withoutBarcode);
            message(result.result.message());
            // A failure leaves the screen open with its sheet still loaded, ready for another try.
            // Success announces the written products before the product list is shown, and then
            // closes this screen; that close also passes through closeEvent, which refuses it
            // while the runner reports a running import.
            if (!result.result.ok())
                return;
            products::cataloguePort().productsWritten();
            urunlistesiyeni::showScreen();
            close();
        });
}

// The store list screen: its columns carry just the letters A to H, and the chooser beside the
// buttons tells the import which kind of list the sheet is.
excellverial::excellverial(QWidget *parent)
    : WorkbookImportScreen(QStringLiteral("excellverial"), excelimport::kStoreSheet,
                           {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                            QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("H")},
                           parent)
    , excelturu(new QComboBox(this))
{
    excelturu->setObjectName(QStringLiteral("excelturu"));
    // The position in this box is cast to and from StoreList, so the names must stand in the order
    // of that enum's values.
    excelturu->addItems(excelimport::kStoreListNames);
    excelturu->setMinimumWidth(180);
    auto *frame = new QGroupBox(kCaption, this);
    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(fg, 1);
    layout->addWidget(buttonRow(excelturu));
    // Gives the shared close button this screen's own object name and caption; its click still
    // closes the window.
    kapat->setObjectName(QStringLiteral("vkCommand1"));
    kapat->setText(QStringLiteral("KAPAT"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->addWidget(frame);
    resize(1000, 640);
}

excellverial &excellverial::open()
{
    return *screens::show<excellverial>();
}

// Preselects the kind detected from the sheet. The user can choose another before saving, and
// startImport goes by the box.
void excellverial::sheetLoaded()
{
    excelturu->setCurrentIndex(int(excelimport::storeListOf(*sheet())));
}

void excellverial::startImport(const spreadsheet::Sheet &loaded)
{
    // Read once, before the thread starts, and captured by value. The box stays enabled during the
    // import, and a later change there does not affect the running one.
    const auto kind = excelimport::StoreList(excelturu->currentIndex());
    runImport<excelimport::ProductImport>(
        [loaded, kind](QSqlDatabase database, const ImportRunner::Progress &report) {
            return excelimport::importStoreList(database, loaded, kind, report);
        },
        [this](excelimport::ProductImport &result) {
            // Other screens are told about the products just when the import succeeded, while the
            // message is shown either way. This screen then stays open for another list.
            if (result.result.ok())
                products::cataloguePort().productsWritten();
            message(result.result.message());
        });
}

// The stock count screen: the grid on the left, the codes not found on the right in a 3 to 2 width
// ratio, and the counters and buttons across both columns below.
excelsayimdanal::excelsayimdanal(QWidget *parent)
    : WorkbookImportScreen(QStringLiteral("excelsayimdanal"), excelimport::kCountSheet,
                           {QStringLiteral("BARKOD"), QStringLiteral("STOK")}, parent)
    , List1(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("SAYIMLARI GÜNCELLE"));
    List1->setObjectName(QStringLiteral("List1"));
    auto *frame = new QGroupBox(QStringLiteral("EXCELDEN SAYIM AL"), this);
    auto *layout = new QGridLayout(frame);
    layout->addWidget(fg, 0, 0);
    auto *missing = new QVBoxLayout;
    auto *missingCaption = new QLabel(QStringLiteral("SAYIMDA OLAN STOKTA OLMAYAN ÜRÜNLER"), frame);
    missingCaption->setProperty("class", QStringLiteral("caption"));
    missing->addWidget(missingCaption);
    missing->addWidget(List1, 1);
    layout->addLayout(missing, 0, 1);
    auto *counters = new QGridLayout;
    satirsayisi = counter(QStringLiteral("satirsayisi"), QStringLiteral("EXCEL SATIR SAYISI"), counters, 0, frame);
    satirsayisi2 = counter(QStringLiteral("satirsayisi2"), QStringLiteral("ÇEŞİT"), counters, 1, frame);
    kaydedilen = counter(QStringLiteral("kaydedilen"), QStringLiteral("STOKTA OLMAYAN"), counters, 2, frame);
    stokdegisen = counter(QStringLiteral("stokdegisen"), QStringLiteral("STOĞU GÜNCELENELER"), counters, 3, frame);
    layout->addLayout(counters, 1, 0, 1, 2);
    layout->addWidget(buttonRow(), 2, 0, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 2);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 4, 6, 6);
    root->addWidget(frame);
    // The item's text itself is passed on as the product code, so the entries must hold the bare
    // code with nothing added.
    connect(List1, &QListWidget::itemClicked, this,
            [](QListWidgetItem *item) { urunlistesiyeni::showWithCode(item->text()); });
    move(0, 0);
    resize(900, 620);
}

excelsayimdanal &excelsayimdanal::open()
{
    return *screens::show<excelsayimdanal>();
}

void excelsayimdanal::sheetLoaded()
{
    satirsayisi->setNum(sheet()->rowCount());
    for (QLabel *label : {satirsayisi2, kaydedilen, stokdegisen})
        label->setNum(0);
}

void excelsayimdanal::startImport(const spreadsheet::Sheet &loaded)
{
    // The codes and figures of an earlier import are removed before the new one starts, so a
    // failed import does not leave them looking like its own result.
    List1->clear();
    for (QLabel *label : {kaydedilen, stokdegisen})
        label->setNum(0);
    runImport<excelimport::CountImport>(
        [loaded](QSqlDatabase database, const ImportRunner::Progress &report) {
            return excelimport::importCounts(database, loaded, report);
        },
        [this](excelimport::CountImport &result) {
            // The number of kinds is shown whatever the outcome. The two stock figures and the
            // list of unknown codes are filled just for a successful import, and otherwise stay at
            // 0 and empty.
            satirsayisi2->setNum(result.kinds);
            if (result.result.ok()) {
                kaydedilen->setNum(int(result.unknown.size()));
                stokdegisen->setNum(result.updated);
                List1->addItems(result.unknown);
            }
            message(result.result.message());
        });
}
