/*
 * Shows the product list as a grid fed from the program-wide product catalogue, with the editor
 * and the price frame laid over the whole window when wanted. reload() asks the catalogue for its
 * table and shows what is in hand; when a background read ends, takeProducts() brings the fresher
 * table in, and each filter change goes through followWrites() to pick up later writes. The flags
 * m_unread, m_quickEdit, m_productsAsked and m_tablePending decide together whether a table that
 * arrives is shown, held back or passed over. Quick edit writes cells straight to the database and
 * must be stopped before the screen can close. Closing throws the list's widgets away and builds
 * new ones in the same window, so the next showing reads the rows again.
 */
#include "products/ui/urunlistesiyeni.h"

#include "core/ayarmodul.h"
#include "core/db/connection.h"
#include "core/controls/keyboardtargets.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/settingskeys.h"
#include "core/ui/anamenu.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenfit.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "core/ui/userchange.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "products/ports.h"
#include "products/producteditor.h"
#include "products/productgroups.h"
#include "products/productlist.h"
#include "products/productsearch.h"
#include "products/producttable.h"
#include "products/ui/fiyatdegistirmeframe.h"
#include "products/ui/grub.h"
#include "products/ui/kisiekle2.h"
#include "products/ui/quickkeylayout.h"
#include "products/ui/topligrubdegistirme.h"
#include "products/ui/touchkeys.h"
#include "platform/turkishtext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace {

namespace productlist = products::productlist;

// The caption of the switch doubles as its state: searchKeyboardOn() compares it with this text,
// so the two captions must differ and the button must carry no other.
const QString kKeyboardOn = QStringLiteral("KLAVYE PASİF");
const QString kKeyboardOff = QStringLiteral("KLAVYE AKTİF");
const QString kChooseProduct = QStringLiteral("Listeden bir ürün seçin");
const QString kChooseLabelProduct = QStringLiteral("Önce bir ürün seçin!");
// The on-screen keyboard's target code for the name column's filter.
const QString kNameFilterTarget = QStringLiteral("25");

void showMessage(QWidget *parent, const QString &text)
{
    msgbox::show(parent, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), text);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Qt style sheets can select widgets by the dynamic property `class`, so the look of all
    // captions can be set in one place.
    label->setProperty("class", QStringLiteral("caption"));
    return label;
}

QLineEdit *searchBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(100);
    return box;
}

}  // namespace

// The connections made here join signals to the window itself, not to the list's widgets, so they
// outlive the rebuilding in unload() and must be made only once.
urunlistesiyeni::urunlistesiyeni(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("urunlistesiyeni"));
    setWindowTitle(QStringLiteral("Ürün listesi"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    // Must exist before buildList(), which adds the list's frame to it.
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(6, 4, 6, 6);
    // The editor and the price frame forward their own signals to this one and deleteProduct()
    // emits it, so every change made over the list ends in the same reload().
    connect(this, &urunlistesiyeni::productsChanged, this, &urunlistesiyeni::reload);
    products::ProductCatalogue &catalogue = products::ProductCatalogue::shared();
    connect(&catalogue, &products::ProductCatalogue::reindexed, this, &urunlistesiyeni::takeProducts);
    connect(&catalogue, &products::ProductCatalogue::readFailed, this, &urunlistesiyeni::productsNotRead);
    buildList();

    // The on-screen keyboard can type into the name column's filter.
    klavye::TargetRegistry::shared().add(kNameFilterTarget, this, [this](const QString &text) {
        // The grid is looked up through the member at each call, so the text reaches the grid of
        // the latest buildList() and not one that unload() has thrown away.
        TDBGrid1->setFilterText(productlist::Name, text);
    });
}

// Runs in the constructor and again in unload(). It assigns the list's widget pointers anew, so
// nothing may keep a copy of one across a closing of the screen.
void urunlistesiyeni::buildList()
{
    auto *frame = new QGroupBox(QStringLiteral("ÜRÜN LİSTESİ"), this);
    frame->setObjectName(QStringLiteral("vkFs"));
    // Set before the search row and the keys are built: both take it as their parent, and both
    // also use the grid made on the next lines.
    vkFs = frame;
    TDBGrid1 = new grid::ui::ListGrid(QStringLiteral("urunlistesiyeni.TDBGrid1"), productlist::columns(), frame);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setTitle(QStringLiteral("ÜRÜN LİSTESİ"));
    // The rows are the program's product table, read again whole.
    TDBGrid1->setReadAgain([this] { reload(); });
    grubu = TDBGrid1->setFilterChoices(productlist::Group, products::groups::names(connection::Db()));
    grubu->setObjectName(QStringLiteral("grubu"));
    birim = TDBGrid1->setFilterChoices(productlist::Unit, productlist::unitChoices());
    birim->setObjectName(QStringLiteral("birim"));
    for (int column = 0; column < productlist::ColumnCount; ++column)
        connect(TDBGrid1->filterBox(column), &QLineEdit::textChanged, this, &urunlistesiyeni::applyGridFilter);
    // During quick edit an activated row does not bring the price frame over the cells being
    // edited.
    connect(TDBGrid1, &grid::ui::ListGrid::activated, this, [this](int row) {
        if (!m_quickEdit)
            changePrices(qint64(TDBGrid1->model()->number(row, productlist::No)));
    });
    QTableView *view = TDBGrid1->view();
    // A single click may also bring up the search keyboard; the double click below only notes the
    // column that the `arama` box searches.
    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) { onGridClicked(index.column()); });
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { m_searchColumn = index.column(); });

    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(6, 6, 6, 6);
    inner->setSpacing(5);
    inner->addWidget(buildSearchRow());
    inner->addWidget(TDBGrid1, 1);
    inner->addWidget(buildButtons());
    m_root->addWidget(frame);
}

// Puts the screen back to its state after construction. The order matters: the old widgets leave
// the window first, then their pointers are cleared, and only then is the new list built.
void urunlistesiyeni::unload()
{
    // What was made and typed goes, the rows too; the window stays, so that
    // the next opening does not build it and its picture anew.
    for (QWidget *made : {static_cast<QWidget *>(vkFs), static_cast<QWidget *>(m_editor),
                          static_cast<QWidget *>(m_priceFrame), klavyemfrmae}) {
        // The editor, the price frame and the keyboard are built on demand, so any of them may be
        // null here.
        if (!made)
            continue;
        // Out of the window at once; gone later, since a key of it may be
        // the one that closed the screen.
        made->setParent(nullptr);
        made->deleteLater();
    }
    m_editor = nullptr;
    m_priceFrame = nullptr;
    klavyemfrmae = nullptr;
    // A caller still waiting is forgotten, so that a later save in a new editor does not raise a
    // screen that had sent an older code.
    m_caller = nullptr;
    m_shownBeforeCaller = false;
    m_searchColumn = 1;
    // A Qt layout drops a widget that leaves its parent, so m_root is empty by now and takes the
    // new frame alone.
    buildList();
    // Makes the next showEvent() read the rows; until then takeProducts(), followWrites() and
    // productsNotRead() pass over whatever the catalogue reports.
    m_unread = true;
    m_shownTable.reset();
    m_tablePending = false;
    m_productsAsked = false;
}

// Builds the editor at the first call and gives the same one until unload() clears it. It is
// hidden at first: callers fill it, then show and raise it.
kisiekle2 *urunlistesiyeni::editor()
{
    if (m_editor)
        return m_editor;
    m_editor = new kisiekle2(this);
    m_editor->hide();
    // No layout places the editor. It covers the window by this geometry, which resizeEvent() sets
    // again after each change of size.
    m_editor->setGeometry(rect());
    // What an activation of the screen gives an editor that is there.
    m_editor->refreshGroups();
    m_editor->applyTradeCaptions();
    // The editor lies outside the layout, so its own minimum size would not hold the window open;
    // the window takes it over here.
    setMinimumSize(m_editor->minimumSizeHint());
    connect(m_editor, &kisiekle2::productsChanged, this, &urunlistesiyeni::productsChanged);
    connect(m_editor, &kisiekle2::editorClosed, this, &urunlistesiyeni::backToList);
    // Qt runs slots in the order they were connected. The list is therefore reloaded, and the
    // cursor put back by backToList(), before handBack() may hide this screen and raise the
    // caller.
    connect(m_editor, &kisiekle2::productsChanged, this, &urunlistesiyeni::handBack);
    connect(m_editor, &kisiekle2::editorClosed, this, &urunlistesiyeni::handBack);
    connect(m_editor, &kisiekle2::groupEditorRequested, this, [] { grub::openModal(); });
    connect(m_editor, &kisiekle2::bulkRegroupRequested, this, [] { topligrubdegistirme::open(); });
    return m_editor;
}

// Built on demand like the editor, but its signals do not lead to handBack(): only saving or
// closing the editor brings a waiting caller back.
fiyatdegistirmeframe *urunlistesiyeni::priceFrame()
{
    if (m_priceFrame)
        return m_priceFrame;
    m_priceFrame = new fiyatdegistirmeframe(this);
    m_priceFrame->setGeometry(rect());
    connect(m_priceFrame, &fiyatdegistirmeframe::productsChanged, this, &urunlistesiyeni::productsChanged);
    connect(m_priceFrame, &fiyatdegistirmeframe::frameClosed, this, &urunlistesiyeni::backToList);
    return m_priceFrame;
}

QWidget *urunlistesiyeni::buildSearchRow()
{
    auto *row = new QWidget(vkFs);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    arabarkod = searchBox(QStringLiteral("arabarkod"), row);
    ara = searchBox(QStringLiteral("ara"), row);
    arama = searchBox(QStringLiteral("arama"), row);
    arama->setPlaceholderText(QStringLiteral("Son tıklanan sütunda ara"));
    // The switch starts from the stored setting each time the list is built; any value but "ON", a
    // missing one included, counts as off.
    htmlkaydet = namedwidgets::touchButton(QStringLiteral("htmlkaydet"), ayarmodul::ReadProgramSetting(settings::key::ProductFormKeyboard)
                                                == QLatin1String("ON")
                                            ? kKeyboardOn
                                            : kKeyboardOff, row, {.points = 10});
    htmlkaydet->setMinimumSize(130, 40);
    line->addWidget(caption(QStringLiteral("BARKOD OKUT"), row));
    line->addWidget(arabarkod, 2);
    line->addWidget(caption(QStringLiteral("ÜRÜN ADI"), row));
    line->addWidget(ara, 3);
    line->addWidget(caption(QStringLiteral("ARA"), row));
    line->addWidget(arama, 2);
    line->addWidget(htmlkaydet);

    // A scanner narrows the list to the code and the cursor stays for the next one.
    connect(arabarkod, &QLineEdit::textChanged, this,
            [this](const QString &text) { TDBGrid1->setFilterText(productlist::Barcode, text); });
    connect(arabarkod, &QLineEdit::returnPressed, this, [this] { arabarkod->setFocus(); });
    connect(ara, &QLineEdit::textChanged, this,
            [this](const QString &text) { TDBGrid1->setFilterText(productlist::Name, text); });
    connect(arama, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The column is read at each change of the text, so a click on another column takes effect
        // with the next letter typed and does not move a search already made.
        TDBGrid1->setFilterText(productlist::searchedColumn(m_searchColumn), text);
    });
    connect(htmlkaydet, &QAbstractButton::clicked, this, &urunlistesiyeni::toggleSearchKeyboard);
    return row;
}

QWidget *urunlistesiyeni::buildButtons()
{
    auto *panel = new QWidget(vkFs);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    int placed = 0;
    constexpr int kPerRow = 8;  // three rows: every caption fits on a 1024-wide screen
    // Puts the next key in reading order. With eight to a row, the ninth (placed = 8) goes to row
    // 1, column 0, and the last of the 23, KAPAT (placed = 22), to row 2, column 6. A key added in
    // between moves all that follow it, and a 25th would open a fourth row.
    const auto add = [&](const QString &name, const QString &text, auto handler) {
        CandyButton *button = namedwidgets::touchButton(name, text, panel, {.points = 9});
        button->setMinimumHeight(46);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(button, placed / kPerRow, placed % kPerRow);
        ++placed;
        connect(button, &QAbstractButton::clicked, this, handler);
        return button;
    };
    add(QStringLiteral("urunekleme"), QStringLiteral("EKLE"), [this] { addProduct(); });
    add(QStringLiteral("duzenle"), QStringLiteral("DÜZENLE"), [this] { editProduct(currentNo()); });
    add(QStringLiteral("urunsil"), QStringLiteral("SİL"), [this] { deleteProduct(currentNo()); });
    add(QStringLiteral("hizlikayitlar"), QStringLiteral("HIZLI\nKAYITLAR"),
        [this] { TDBGrid1->setFilterText(productlist::Group, productlist::quickAddGroup()); });
    add(QStringLiteral("toplugrub"), QStringLiteral("TOPLU GRUP\nDEĞİŞTİRME"), [] { topligrubdegistirme::open(); });
    add(QStringLiteral("tumliste"), QStringLiteral("TÜM LİSTE"), [this] {
        TDBGrid1->clearFilters();
        // Called by hand because the filter boxes signal only a change of text: with no filter
        // set, the press would otherwise leave totals standing in the footers and take in no new
        // writes.
        applyGridFilter();
    });
    // What works on the whole list waits until the whole list is read.
    const QList<CandyButton *> wholeList{
        add(QStringLiteral("toplamlarigoster"), QStringLiteral("TOPLAMLARI\nGÖSTER"), [this] { showTotals(); }),
        add(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), [this] { TDBGrid1->showPrintPreview(); }),
        add(QStringLiteral("excelekaydet"), QStringLiteral("EXCEL'E\nKAYDET"), [this] { exportToExcel(); }),
        add(QStringLiteral("vkrt5r5"), QStringLiteral("WORD 'A\nKAYDET"), [this] { exportToWord(); }),
        add(QStringLiteral("vkCommand8"), QStringLiteral("HIZLI DÜZENLEME\nAÇ"), [this] { startQuickEdit(); })};
    // The braces above evaluate their add() calls from left to right, so these keys take their
    // places in the order written, as the others do.
    for (CandyButton *button : wholeList)
        TDBGrid1->enableWithEveryRow(button);
    // Not among the keys that wait for every row: while quick edit is on the screen refuses to
    // close, so the way out of it has to stay open.
    add(QStringLiteral("vkCommand9"), QStringLiteral("HIZLI DUZENLEME\nKAPAT"), [this] { stopQuickEdit(); });

    using products::ListLabel;
    add(QStringLiteral("vkCommand4"), QStringLiteral("BARKOD\nYAZDIR"), [this] { printLabel(ListLabel::Barcode); });
    add(QStringLiteral("barkodyazicidan"), QStringLiteral("BARKOD RAF\nETİKET"),
        [this] { printLabel(ListLabel::ShelfOnLabelPrinter); });
    add(QStringLiteral("fiayazidanrafetiketi"), QStringLiteral("FİŞ  RAF\nETİKET"),
        [this] { printLabel(ListLabel::ShelfOnReceiptPrinter); });
    add(QStringLiteral("vkCommand2"), QStringLiteral("MİNİ AFİŞ"), [this] { printLabel(ListLabel::MiniPoster); });
    add(QStringLiteral("terazibarkodu"), QStringLiteral("ÖZEL\nBARKOD"), [this] { printLabel(ListLabel::WeighedBarcode); });
    add(QStringLiteral("vkCommand16"), QStringLiteral("TERAZİ\nLİSTESİ"), [this] {
        if (products::labels().printsLabels())
            products::labels().showScaleList();
        else
            mainmenu::showNotReady(this);
    });
    // Wraps a write in the question whether scale files can be written, asked at each press and
    // not when the keys are built. `write` is captured by value because the returned handler
    // outlives this call.
    const auto scaleFile = [this](auto write) {
        return [this, write] {
            if (products::devices().writesScaleFiles())
                write();
            else
                mainmenu::showNotReady(this);
        };
    };
    const auto writeAll = [] { products::devices().writeScaleFiles(); };
    add(QStringLiteral("vkCommand14"), QStringLiteral("TERAZİ\nAKTAR"), scaleFile(writeAll));
    add(QStringLiteral("teraziywaktar"), QStringLiteral("TERAZİYE\nAKTAR"), scaleFile(writeAll));
    add(QStringLiteral("vkCommand11"), QStringLiteral("RLS 1000"),
        scaleFile([] { products::devices().writeScaleFile(products::ScaleFile::Rls1000); }));
    add(QStringLiteral("vkCommand13"), QStringLiteral("CAS LP 1,6"),
        scaleFile([] { products::devices().writeScaleFile(products::ScaleFile::CasLp16); }));
    // Kept in a member because quick edit disables this key and stopQuickEdit() enables it again.
    vkCommand3 = add(QStringLiteral("vkCommand3"), QStringLiteral("KAPAT"), [this] { close(); });
    return panel;
}

urunlistesiyeni &urunlistesiyeni::screen()
{
    return screens::get<urunlistesiyeni>();
}

// The result lets the other ways in stop before they touch the editor of a screen the user may not
// see.
bool urunlistesiyeni::showScreen(QWidget *from)
{
    if (!screens::permitted<urunlistesiyeni>(from))
        return false;
    screenfit::fillScreen(&screen());
    return true;
}

void urunlistesiyeni::prepare()
{
    // A screen already built may be in use and is left as it is.
    if (!screens::built<urunlistesiyeni>())
        screenfit::drawAhead(&screen());
}

// Leaves the editor's fields alone: addProduct() clears them first, while openForMissingCode() has
// already put its code in and needs it kept.
void urunlistesiyeni::showEditorForAdding()
{
    kisiekle2 *adding = editor();
    adding->setMode(products::editor::kModeAdd);
    adding->show();
    adding->raise();
    adding->focusCodeSoon();
    adding->refreshGroups();
    // Comes after refreshGroups(), so that the choice is made from the groups as they are now.
    adding->selectFirstGroup();
}

void urunlistesiyeni::openFromMainMenu()
{
    if (!showScreen())
        return;
    urunlistesiyeni &shown = screen();
    shown.showEditorForAdding();
    shown.editor()->focusCode();
}

void urunlistesiyeni::openForMissingCode(const QString &code, QWidget *caller)
{
    // Asked here as well as in showScreen(), so that a refusal returns before the caller is noted
    // and leaves nothing for handBack() to act on later.
    if (!screens::permitted<urunlistesiyeni>(caller))
        return;
    urunlistesiyeni &shown = screen();
    // Must be noted before showScreen(), after which the screen is visible in either case and
    // handBack() could not tell whether to hide it.
    shown.m_shownBeforeCaller = shown.isVisible();
    shown.m_caller = caller;
    showScreen(caller);
    shown.editor()->setCode(code);
    shown.showEditorForAdding();
    shown.editor()->focusName();
}

void urunlistesiyeni::handBack()
{
    // Taking the caller out of the member makes this run once per code sent: when a save reports a
    // change and the editor then closes, the second signal finds nothing. A caller destroyed
    // meanwhile reads as null through QPointer and ends here too.
    const QPointer<QWidget> caller = std::exchange(m_caller, nullptr);
    if (!caller)
        return;
    // hide() sends no close event, so unload() does not run and the list keeps its rows and
    // filters.
    if (!m_shownBeforeCaller)
        hide();
    caller->show();
    caller->raise();
    caller->activateWindow();
}

void urunlistesiyeni::showWithCode(const QString &code)
{
    if (!showScreen())
        return;
    urunlistesiyeni &shown = screen();
    kisiekle2 *editing = shown.editor();
    editing->show();
    editing->raise();
    editing->setCode(code);
}

void urunlistesiyeni::addProduct()
{
    editor()->clearEditor();
    showEditorForAdding();
}

void urunlistesiyeni::editProduct(qint64 no)
{
    // The product is read from the database by its number, not taken from the grid's row, so the
    // editor starts from the stored values. A product that is gone by now, such as one deleted at
    // another till, ends in the message.
    const std::optional<products::Product> product = products::findByNo(connection::Db(), no);
    if (!product) {
        showMessage(this, kChooseProduct);
        return;
    }
    kisiekle2 *editing = editor();
    editing->loadProduct(*product);
    editing->show();
    editing->raise();
    editing->focusPrice();
}

void urunlistesiyeni::changePrices(qint64 no)
{
    // Without a current product, or with one no longer stored, nothing opens and nothing is said,
    // unlike in editProduct().
    if (const std::optional<products::Product> product = products::findByNo(connection::Db(), no))
        priceFrame()->openFor(*product);
}

void urunlistesiyeni::deleteProduct(qint64 no)
{
    const std::optional<products::Product> product = products::findByNo(connection::Db(), no);
    if (!product) {
        showMessage(this, kChooseProduct);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Question, QStringLiteral("ÜRÜN SİLME ONAYI"),
                     // A direction mark of the name turns none of the question's words.
                     trtext::isolated(product->urun) + QStringLiteral(" ÜRÜNÜ  SİLİNSİN Mİ?")))
        return;
    // There are three endings: `gone` returns without a word, a failed result is shown as an
    // error, and only a success goes on to refresh the quick keys and announce the change.
    const products::editor::DeleteAnswer answer = products::editor::remove(connection::Db(), no);
    if (answer.gone)
        return;
    if (!answer.result.ok()) {
        msgbox::show(this, QMessageBox::Critical, modulegeneral::ProgramTitle(), answer.result.message());
        return;
    }
    showMessage(this, answer.result.message());
    // Only an editor already built has keys on show to refresh; none is built for this.
    if (m_editor)
        m_editor->quickKeys()->showPageKeys();
    emit productsChanged();
}

// Ends in one of three ways: the catalogue's table is shown, an error ends the loading, or the
// first rows stand in until a table arrives through takeProducts().
void urunlistesiyeni::reload()
{
    products::ProductCatalogue &catalogue = products::ProductCatalogue::shared();
    const QSqlDatabase database = connection::Db();
    // What was written since the table in hand was read is put in now;
    // a read in the background that this asks for (none held yet, or many
    // written) is shown when it is in, a cell being typed in or not.
    QString error;
    const products::ProductCatalogue::Standing standing = catalogue.prepare(database, &error);
    // Asked after prepare(), since that call may itself have started the background read.
    const bool fresh = !catalogue.isReloading();
    // Marks the coming table as one this screen waits for, so that takeProducts() shows it even
    // during quick edit.
    m_productsAsked = !fresh;
    if (standing == products::ProductCatalogue::Standing::Ready) {
        showProducts(catalogue.tableInHand(), fresh);
        return;
    }
    // What the grid gets from here on is not the catalogue's table, so the next showProducts()
    // must not compare with the old one and treat the rows as unchanged.
    m_shownTable.reset();
    // The changes since could not be read: the table in hand is no list of
    // the products now.
    if (standing == products::ProductCatalogue::Standing::Failed) {
        TDBGrid1->model()->endLoading(error);
        return;
    }
    // None held yet (at once after sign-in): a screen and more of the
    // first ones, until the table is in.
    constexpr int kFirstProducts = 200;
    const std::optional<grid::SharedRows> first = products::ProductTable::readFirstByCode(database, kFirstProducts, &error);
    if (first)
        TDBGrid1->model()->showShared(*first, grid::GridModel::Shown::WhileFresherRead);
    else
        TDBGrid1->model()->endLoading(error);
}

void urunlistesiyeni::showProducts(const std::shared_ptr<const products::ProductTable> &table, bool fresh)
{
    grid::GridModel *rows = TDBGrid1->model();
    const auto shown = fresh ? grid::GridModel::Shown::Fresh : grid::GridModel::Shown::WhileFresherRead;
    // The same products in the same places: only values change, and the
    // list keeps its place.
    if (m_shownTable && (m_shownTable == table || table->sameProductsAs(*m_shownTable))) {
        // The new table is kept even when the rows stay in place, since later comparisons must be
        // made with the one whose values are shown.
        m_shownTable = table;
        rows->showShared(table->rows(), shown, grid::GridModel::Rows::Same);
        return;
    }
    // Read before the rows are replaced: currentNo() looks the number up by row in the model, and
    // the same row may hold another product afterwards.
    const qint64 current = currentNo();
    m_shownTable = table;
    rows->showShared(table->rows(), shown);
    if (current == 0)
        return;
    // The count of products up to the current number, less one, is the row where it should stand.
    // With products 3, 5 and 9 and 5 current, the count is 2 and row 1 holds 5. Had 5 been
    // deleted, the count would be 1 and row 0 would hold 3, so the check below fails and no row is
    // chosen.
    const int at = table->countUpTo(current) - 1;
    if (at >= 0 && table->number(at) == current)
        TDBGrid1->setCurrentRow(at);
}

void urunlistesiyeni::takeProducts()
{
    // Shown only while the list shows the products; one read for another
    // screen is kept from a cell being typed in.
    if (m_unread)
        return;
    if (m_quickEdit && !m_productsAsked) {
        // Only the fact is noted, not the table: stopQuickEdit() calls reload(), which takes
        // whatever the catalogue holds by then.
        m_tablePending = true;
        return;
    }
    const products::ProductCatalogue &catalogue = products::ProductCatalogue::shared();
    if (!catalogue.holds(connection::Db()))
        return;
    // Another read may already be under way when this one ends. The table is then shown as not yet
    // fresh, and m_productsAsked stays set so that the next one is shown too.
    const bool fresh = !catalogue.isReloading();
    if (fresh)
        m_productsAsked = false;
    showProducts(catalogue.tableInHand(), fresh);
}

void urunlistesiyeni::followWrites()
{
    // Not while the list is not read yet, nor over a cell being typed in.
    products::ProductCatalogue &catalogue = products::ProductCatalogue::shared();
    const QSqlDatabase database = connection::Db();
    // The first rows that reload() shows while no table is held leave m_shownTable null, so a
    // filter typed over them starts nothing here.
    if (m_unread || m_quickEdit || !m_shownTable || !catalogue.holds(database))
        return;
    QString error;
    if (catalogue.prepare(database, &error) == products::ProductCatalogue::Standing::Failed) {
        m_shownTable.reset();
        TDBGrid1->model()->endLoading(error);
        return;
    }
    // prepare() may have begun a background read; it counts as asked for by this screen, as in
    // reload().
    if (catalogue.isReloading())
        m_productsAsked = true;
    // The same table as before means there is nothing new to put in, and the grid is left alone.
    // That matters because this runs at every letter typed into a filter.
    if (catalogue.tableInHand() != m_shownTable)
        showProducts(catalogue.tableInHand(), !catalogue.isReloading());
}

// The row written shows every column as stored, with what other tills
// wrote since the list read it; not while another cell is being typed in.
void urunlistesiyeni::followOwnWrite()
{
    // Qt's item views place a cell's editor inside the viewport, so a focused widget in there
    // means that another cell is already being typed in, and replacing the rows would disturb it.
    const QWidget *typedIn = QApplication::focusWidget();
    if (!m_quickEdit || (typedIn && TDBGrid1->view()->viewport()->isAncestorOf(typedIn)))
        return;
    // followWrites() turns back while quick edit is on, so the flag is lowered for this one call
    // and raised again right after it.
    m_quickEdit = false;
    followWrites();
    m_quickEdit = true;
}

void urunlistesiyeni::productsNotRead(const QString &reason)
{
    // With another read already under way, its outcome decides what the list shows, and this
    // failure is passed over.
    if (m_unread || products::ProductCatalogue::shared().isReloading())
        return;
    m_productsAsked = false;
    TDBGrid1->model()->endLoading(reason);
}

qint64 urunlistesiyeni::currentNo() const
{
    const int row = TDBGrid1->currentRow();
    return row < 0 ? 0 : qint64(TDBGrid1->model()->number(row, productlist::No));
}

// After every change of a filter: the products other tills wrote since the
// list was read are taken in, so that a search never finds a product as it
// no longer stands; the footers say what a filtered list says until its
// totals are asked for.
void urunlistesiyeni::applyGridFilter()
{
    followWrites();
    TDBGrid1->setFooterVisible(true);
    for (const productlist::Footer &footer : productlist::filteredFooters())
        TDBGrid1->rows()->setFooterText(footer.column, footer.text);
}

void urunlistesiyeni::showTotals()
{
    // Sums the rows that pass the filters, not the whole table. The next change of a filter
    // replaces the figures through applyGridFilter().
    const productlist::Totals totals =
        productlist::totals(*TDBGrid1->model(), TDBGrid1->rows()->shownRows());
    TDBGrid1->setFooterVisible(true);
    for (const productlist::Footer &footer : productlist::totalsFooters(totals))
        TDBGrid1->rows()->setFooterText(footer.column, footer.text);
}

void urunlistesiyeni::exportToExcel()
{
    // Run first, so that the footers hold sums and not the text of a filtered list when the export
    // starts.
    showTotals();
    const spreadsheet::WriteResult written =
        TDBGrid1->exportTo(QDir(platform::desktopFolder()).filePath(QStringLiteral(" Stok LİSTESİ.xls")));
    if (written.ok)
        msgbox::show(this, QMessageBox::Information, QStringLiteral("  "),
                     platform::exportMessage(QStringLiteral(" Stok  raporu  MASAÜSTÜNE başarıyla aktarılmıştır."),
                                             written.path));
    else
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), written.error);
}

void urunlistesiyeni::exportToWord()
{
    showTotals();
    // The root of drive C: is the program folder here.
    const spreadsheet::WriteResult written =
        TDBGrid1->exportToProgramFolder(QStringLiteral("Kritik stok.doc"));
    if (written.ok)
        msgbox::show(this, QMessageBox::Information, QStringLiteral("ZELTO YAZILIM"),
                     QStringLiteral("Kritik stok c:\\ sürücüsüne başarıyla aktarılmıştır."));
    else
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), written.error);
}

void urunlistesiyeni::startQuickEdit()
{
    // Quick edit has a permission of its own, asked in addition to the one that opens the screen.
    if (!productlist::mayQuickEdit()) {
        showMessage(this, productlist::kNoQuickEditPermission);
        return;
    }
    m_quickEdit = true;
    grid::GridModel *rows = TDBGrid1->model();
    // The grid calls this for each cell typed in. The product's number and the old value come from
    // the model's row, and the write goes to the database at once, so there is no separate saving
    // step.
    rows->setCellWriter([this, rows](int row, int column, const QString &typed) -> std::optional<QVariant> {
        const productlist::CellWrite written =
            productlist::writeCell(connection::Db(), qint64(rows->number(row, productlist::No)), column, typed,
                                   rows->value(row, column));
        // The editor is still closing: the message waits until it is gone.
        if (!written.result.message().isEmpty())
            QTimer::singleShot(0, this, [this, message = written.result.message()] { showMessage(this, message); });
        // Delayed because the cell's editor may still hold the focus while the writer runs, and
        // followOwnWrite() would then turn back.
        QTimer::singleShot(0, this, &urunlistesiyeni::followOwnWrite);
        return written.stored;
    });
    QTableView *view = TDBGrid1->view();
    const int width = view->columnWidth(productlist::Price);
    view->setColumnWidth(productlist::SecondPrice, width);
    view->setColumnWidth(productlist::Stock2, width);
    showMessage(this, QStringLiteral("Ekran üzerinden Dikaktlice Alış ,Satış ve Stokları Düzneleyin.Sayı yerine harf "
                                     "girmeyin "));
    // Disabling KAPAT stops only that key; closeEvent() refuses every other way of closing while
    // quick edit is on.
    vkCommand3->setEnabled(false);
}

// The flag is cleared first, so that the reload at the end meets a screen no longer in quick edit.
// There the exchange stands to the left of `||`, so m_tablePending is cleared whichever half
// decides. The reload is skipped only when no table is pending and the rows have not been read
// yet.
void urunlistesiyeni::stopQuickEdit(bool told)
{
    m_quickEdit = false;
    TDBGrid1->model()->setCellWriter({});
    if (told)
        showMessage(this, QStringLiteral("Hızlı düznleme Kapatıldı"));
    vkCommand3->setEnabled(true);
    // Stock and prices may have changed cell by cell, so the scale files are written once for all
    // of them here and not after each cell.
    products::devices().writeScaleFiles();
    // What was typed is read with the rest; what came meanwhile is shown.
    if (std::exchange(m_tablePending, false) || !m_unread)
        reload();
}

bool urunlistesiyeni::searchKeyboardOn() const
{
    return htmlkaydet->Caption() == kKeyboardOn;
}

void urunlistesiyeni::toggleSearchKeyboard()
{
    const bool on = !searchKeyboardOn();
    // Stored at once, because buildSearchRow() reads the setting again whenever the list is
    // rebuilt after a closing.
    ayarmodul::WriteSetting(QStringLiteral("ayar"), settings::key::ProductFormKeyboard,
                            on ? QStringLiteral("ON") : QStringLiteral("OFF"), ayarmodul::SettingsFile());
    htmlkaydet->setCaption(on ? kKeyboardOn : kKeyboardOff);
}

void urunlistesiyeni::onGridClicked(int column)
{
    // Noted before the switch is looked at, so that `arama` follows the clicked column with the
    // keyboard off as well.
    m_searchColumn = column;
    if (!searchKeyboardOn())
        return;
    QWidget *keyboard = searchKeyboard();
    keyboard->adjustSize();
    // Centres the keyboard 8 pixels above the lower edge, which needs the size adjustSize() has
    // just set. In a window of 1024 by 768, a keyboard of 600 by 250 goes to x = (1024 - 600) / 2
    // = 212 and y = 768 - 250 - 8 = 510.
    keyboard->move((width() - keyboard->width()) / 2, height() - keyboard->height() - 8);
    keyboard->show();
    keyboard->raise();
}

QWidget *urunlistesiyeni::searchKeyboard()
{
    if (!klavyemfrmae) {
        klavyemfrmae = products::ui::letterKeyboard(
            QStringLiteral("klavyemfrmae"), QStringLiteral("klavyem"), QStringLiteral("KAPAT"), this,
            [this](int index, const QString &caption) { typeSearchKey(index, caption); });
        klavyemfrmae->hide();
    }
    return klavyemfrmae;
}

void urunlistesiyeni::typeSearchKey(int index, const QString &caption)
{
    // The last key closes the keyboard and types nothing. The others type into `arama`, whose
    // change of text then filters the column last clicked.
    if (index == products::ui::kLastLetterKey)
        klavyemfrmae->hide();
    else
        products::ui::typeLetter(arama, index, caption);
}

void urunlistesiyeni::printLabel(products::ListLabel kind)
{
    if (!products::labels().printsLabels()) {
        mainmenu::showNotReady(this);
        return;
    }
    // Read from the database and not from the grid, so the label gets the product as stored even
    // when the list is behind.
    const std::optional<products::Product> product = products::findByNo(connection::Db(), currentNo());
    if (!product) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral("Dikkat"), kChooseLabelProduct);
        return;
    }
    products::labels().printListLabel(kind, *product);
}

void urunlistesiyeni::refreshGroupChoices()
{
    TDBGrid1->setFilterChoices(productlist::Group, products::groups::names(connection::Db()));
}

// Every activation reads the groups again, so a group added meanwhile is
// offered at once.
bool urunlistesiyeni::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        // A missing editor is not built for this; editor() makes the same two calls when it builds
        // one.
        if (m_editor) {
            m_editor->refreshGroups();
            m_editor->applyTradeCaptions();
        }
        refreshGroupChoices();
    }
    return QWidget::event(event);
}

// The rows are read while the rest of the screen is shown: not before it
// is, when it was built ahead, nor after it was closed.
void urunlistesiyeni::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag is cleared as it is read, so only the first showing after building or unloading
    // reads the rows; a screen hidden and shown again keeps those it has.
    if (std::exchange(m_unread, false))
        reload();
}

void urunlistesiyeni::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QWidget *over : {static_cast<QWidget *>(m_editor), static_cast<QWidget *>(m_priceFrame)}) {
        if (over)
            over->setGeometry(rect());
    }
}

// Quick edit must be switched off first: that rewrites the scale files. At
// a change of user it is switched off for the user who leaves, unasked.
void urunlistesiyeni::closeEvent(QCloseEvent *event)
{
    // Must come before the check below: stopQuickEdit(false) clears m_quickEdit without opening a
    // message, so the close goes through during a change of user.
    if (m_quickEdit && userchange::underway())
        stopQuickEdit(false);
    if (m_quickEdit) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    // Reached only with quick edit off, which unload() relies on, as it does not reset m_quickEdit
    // or the key that goes with it.
    unload();
}

// Escape over the editor, the price frame or the search keyboard does what
// their own KAPAT does; over the list alone it closes the screen.
void urunlistesiyeni::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // One layer goes with each press. With the editor open and the search keyboard showing,
        // the first Escape closes the editor and the second hides the keyboard.
        if (m_editor && m_editor->isVisible()) {
            m_editor->closeEditor();
            return;
        }
        if (m_priceFrame && m_priceFrame->isVisible()) {
            m_priceFrame->closeFrame();
            return;
        }
        if (klavyemfrmae && klavyemfrmae->isVisible()) {
            klavyemfrmae->hide();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void urunlistesiyeni::backToList()
{
    // Puts the cursor in the barcode box, so that the next scan narrows the list without a touch
    // on the screen.
    arabarkod->setFocus();
}
