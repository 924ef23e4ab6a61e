/*
 * Lists products in a grid, takes a new cost and a new sale price typed per row, writes those
 * prices and prints labels for the rows changed. Each listing method has quick:: build a statement
 * with its values and passes both to list(), which loads the grid. Typed prices live only in the
 * grid's cells, so saving, printing and holdsWork() read them back from there by the column enum.
 * Saving and printing first end an open cell edit, so that the figure still being typed counts.
 * The step that closes a save lists by group again.
 */
#include "pricing/ui/hizlifiyatdegis.h"

#include "core/grid/ui/cellediting.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "pricing/labels.h"
#include "pricing/quickprice.h"
#include "pricing/ui/labelprinting.h"
#include "pricing/ui/screenparts.h"
#include "products/ui/importrunner.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

namespace quick = pricing::quick;

// Milliseconds, passed to queueLabels() with the jobs of this screen.
constexpr int kLabelDelayMs = 2000;
// The search button's caption tells which search a press would run. It starts as kByCode because
// `sec` starts unticked.
const QString kByCode = QStringLiteral("BARKODDAN ARA");
const QString kByName = QStringLiteral("ÜRÜNDEN ARA");

// The order must stay that of the enum Column in the header, since cells are read by its numbers:
// `no` is 0 and `yenisatis` is 6. The two columns typed into are text, not money, so an empty cell
// can mean that nothing was typed.
grid::Columns gridColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("no"), QStringLiteral("no"), ValueKind::Number, 0),
            grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 130),
            grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 300),
            grid::Column(QStringLiteral("gelis"), QStringLiteral("ALIŞ FİYATI"), ValueKind::Money, 110)
                .formatted(QStringLiteral("###,###,##0.00")),
            grid::Column(QStringLiteral("yenialis"), QStringLiteral("YENİ ALIŞ"), ValueKind::Text, 110)
                .typedAs(typedfigure::Kind::Money),
            grid::Column(QStringLiteral("satis"), QStringLiteral("SATIŞ FİYATI"), ValueKind::Money, 115)
                .formatted(QStringLiteral("###,###,##0.00")),
            grid::Column(QStringLiteral("yenisatis"), QStringLiteral("YENİ SATIŞ"), ValueKind::Text, 115)
                .typedAs(typedfigure::Kind::Money)};
}

const namedwidgets::KeyLook kCommandKey = pricing::ui::kKey.withPoints(10);

}  // namespace

hizlifiyatdegis::hizlifiyatdegis(QWidget *parent)
    : PricingWindow(parent)
    , grub(new QComboBox(this))
    , firma(new QComboBox(this))
    , barkod(new QLineEdit(this))
    , sec(new QCheckBox(QStringLiteral("Check1"), this))
    , vkToggleButton1(namedwidgets::touchButton(QStringLiteral("vkToggleButton1"), kByCode, this, kCommandKey))
    , satisekrani1(new grid::ui::ListGrid(QStringLiteral("hizlifiyatdegis.satisekrani1"), gridColumns(), this))
    , kaydet(namedwidgets::touchButton(QStringLiteral("kaydet"), QStringLiteral("FİYATLARI GÜNCELLE"), this,
                                       kCommandKey))
    , yazdir(namedwidgets::touchButton(QStringLiteral("yazdir"), QStringLiteral("FİŞ YAZICIDAN RAF ETİKETİ"), this,
                                       kCommandKey))
    , vkCommand1(namedwidgets::touchButton(QStringLiteral("vkCommand1"), QStringLiteral("BARKOD YAZICIDAN RAF ETİKETİ"),
                                           this, kCommandKey))
    , yazdira4(namedwidgets::touchButton(QStringLiteral("yazdira4"), QStringLiteral("BARKOD YAZDIR"), this,
                                         kCommandKey))
    , exceleaktar(namedwidgets::touchButton(QStringLiteral("exceleaktar"), QStringLiteral("MİNİ AFİŞ"), this,
                                            kCommandKey))
{
    setObjectName(QStringLiteral("hizlifiyatdegis"));
    setWindowTitle(QStringLiteral("HIZLI FİYAT DEĞİŞTİRME ve RAF ETİKETİ"));
    for (QComboBox *list : {grub, firma})
        pricing::ui::letShrink(list);
    grub->setObjectName(QStringLiteral("grub"));
    firma->setObjectName(QStringLiteral("firma"));
    barkod->setObjectName(QStringLiteral("barkod"));
    barkod->setMaxLength(50);
    sec->setObjectName(QStringLiteral("sec"));
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setFilterRowVisible(false);
    satisekrani1->setFooterVisible(false);
    // Hidden, but still in the model: savePrices() reads the product's number from it to know
    // which product a row stands for.
    satisekrani1->setColumnHidden(No, true);
    // What is stored is the text quick::cellPrice() makes of the typed figure, so the cell can
    // later be read with text(). When it gives nothing, the writer returns no value either.
    satisekrani1->model()->setCellWriter([](int, int, const QString &typed) -> std::optional<QVariant> {
        const std::optional<QString> kept = quick::cellPrice(typed);
        return kept ? std::optional<QVariant>(*kept) : std::nullopt;
    });

    CandyButton *vkToggleButton2 =
        namedwidgets::touchButton(QStringLiteral("vkToggleButton2"), QStringLiteral("GRUP VE FİRMA BAZINDA LİSTELE"),
                                  this, kCommandKey);
    CandyButton *kapat = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), this, kCommandKey);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Ürün Grubu"), this));
    top->addWidget(grub, 2);
    top->addWidget(new QLabel(QStringLiteral("Firma"), this));
    top->addWidget(firma, 2);
    top->addWidget(vkToggleButton2, 2);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(barkod, 3);
    searchRow->addWidget(sec);
    searchRow->addWidget(vkToggleButton1, 1);
    searchRow->addStretch(1);
    searchRow->addWidget(kaydet, 1);
    auto *labels = new QHBoxLayout;
    for (CandyButton *button : {yazdir, vkCommand1, yazdira4, exceleaktar, kapat})
        labels->addWidget(button, 1);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 8);
    root->addLayout(top);
    root->addLayout(searchRow);
    root->addWidget(satisekrani1, 1);
    root->addWidget(ilerleme);
    root->addLayout(labels);

    // `activated` comes only from the user's choice, not from changes made in code, so filling the
    // combos further down starts no listing. Each combo lists by itself alone; the two together
    // count only through the button connected next.
    connect(grub, &QComboBox::activated, this, &hizlifiyatdegis::listByGroup);
    connect(firma, &QComboBox::activated, this, &hizlifiyatdegis::listBySupplier);
    connect(vkToggleButton2, &QAbstractButton::clicked, this, &hizlifiyatdegis::listByGroupAndSupplier);
    connect(vkToggleButton1, &QAbstractButton::clicked, this, &hizlifiyatdegis::search);
    connect(barkod, &QLineEdit::returnPressed, this, &hizlifiyatdegis::search);
    connect(sec, &QCheckBox::toggled, this, [this](bool byName) { vkToggleButton1->setCaption(byName ? kByName : kByCode); });
    connect(kaydet, &QAbstractButton::clicked, this, &hizlifiyatdegis::savePrices);
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::close);
    using pricing::labels::Kind;
    // One loop ties each button to its label kind. `kind = kind` copies the value into the lambda;
    // the pairs belong to a temporary list that is gone after the loop, so a reference to them
    // would dangle.
    for (const auto &[button, kind] : {std::pair{yazdir, Kind::ShelfOnReceiptPrinter}, std::pair{vkCommand1, Kind::ShelfOnLabelPrinter},
                                       std::pair{yazdira4, Kind::Barcode}, std::pair{exceleaktar, Kind::MiniPoster}}) {
        connect(button, &QAbstractButton::clicked, this, [this, kind = kind] { printLabels(kind); });
        // The labels are of the rows read, never of a list that could not be.
        satisekrani1->enableWithEveryRow(button);
    }
    // Enter after a price goes on to the row below, in the same column (the
    // new prices are the cells typed over).
    connect(satisekrani1->view()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // Qt's delegates send this hint when Enter ends the edit. Escape, Tab and a lost
                // focus carry other hints, and the cursor then stays under Qt's own handling.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    moveDownAfterEdit();
            });

    // The connection has to be open before the combos read their choices, and the combos have to
    // be filled before the first listing. Adding items to an empty combo makes the first one
    // current, and listByGroup() reads that text.
    connection::EnsureOpen();
    grub->addItems(quick::choices(connection::Db(), QStringLiteral("grub")));
    firma->addItems(quick::choices(connection::Db(), QStringLiteral("tedarikci")));
    listByGroup();
}

hizlifiyatdegis &hizlifiyatdegis::open()
{
    hizlifiyatdegis &screen = screens::get<hizlifiyatdegis>();
    screenfit::fillScreen(&screen);
    return screen;
}

// The common end of all the listings. The values travel apart from the statement, to be bound to
// it. The rows are loaded in the background, so a caller must not count on them being in the grid
// when this returns.
void hizlifiyatdegis::list(const QString &sql, const QVariantList &values)
{
    connection::EnsureOpen();
    satisekrani1->model()->loadInBackground(connection::Db(), sql, values);
}

void hizlifiyatdegis::listByGroup()
{
    const quick::Listing listing = quick::byGroup(grub->currentText());
    list(listing.sql, listing.values);
}

void hizlifiyatdegis::listBySupplier()
{
    const quick::Listing listing = quick::bySupplier(firma->currentText());
    list(listing.sql, listing.values);
}

// Needs a real choice in both combos; quick::kAll in either one stops it and leaves the grid as it
// was. The group is checked first, so with both on quick::kAll only the group's message appears,
// and the supplier's comes at the next press.
void hizlifiyatdegis::listByGroupAndSupplier()
{
    if (grub->currentText() == quick::kAll) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), quick::kChooseGroup);
        return;
    }
    if (firma->currentText() == quick::kAll) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), quick::kChooseSupplier);
        return;
    }
    const quick::Listing listing = quick::byGroupAndSupplier(grub->currentText(), firma->currentText());
    list(listing.sql, listing.values);
}

void hizlifiyatdegis::search()
{
    // Spaces alone count as empty. The grid is emptied too, so that no earlier result stands there
    // as if it were the answer to this search.
    if (barkod->text().trimmed().isEmpty()) {
        satisekrani1->model()->setRows({});
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), quick::kTypeSearch);
        barkod->setFocus();
        return;
    }
    // The statement takes the box's text before the box is emptied for the next code. `sec`
    // decides between name and code at this moment, whichever way the search was started.
    const quick::Listing listing = quick::search(barkod->text(), sec->isChecked());
    list(listing.sql, listing.values);
    barkod->clear();
}

// One typed cell in either column is enough. The test is on the text, not on its amount, so any
// figure that was kept in a cell counts as work.
bool hizlifiyatdegis::holdsWork() const
{
    const grid::GridModel *rows = satisekrani1->model();
    for (int row = 0; row < rows->rowCount(); ++row)
        if (!rows->text(row, NewCost).isEmpty() || !rows->text(row, NewPrice).isEmpty())
            return true;
    return false;
}

// Runs in four steps: collect the changed rows, ask with their figures shown, write, then report
// and list again. Refusing the question leaves the typed prices in the grid.
void hizlifiyatdegis::savePrices()
{
    // A press during a running write is ignored, so the same prices are not sent twice.
    // endEditing() comes before the rows are read, or the price in an open editor would be missed;
    // if the edit cannot be ended, nothing is saved.
    if (isWriting() || !grid::ui::endEditing(satisekrani1))
        return;
    const grid::GridModel *rows = satisekrani1->model();
    QList<pricing::PriceChange> changes;
    // Rows for which quick::changeOf() gives nothing are skipped. The others also carry the code,
    // the name and the cost and price as listed, so the change holds what the user had in view
    // when typing.
    for (int row = 0; row < rows->rowCount(); ++row)
        if (auto change = quick::changeOf(qint64(rows->number(row, No)), rows->text(row, NewCost),
                                          rows->text(row, NewPrice))) {
            change->barcode = rows->text(row, Barcode);
            change->name = rows->text(row, Name);
            change->shownCost = rows->money(row, Cost);
            change->shownSale = rows->money(row, Price);
            changes.append(*change);
        }
    if (!msgbox::ask(this, QMessageBox::Warning, QStringLiteral(" "), quick::kSaveQuestion,
                     pricing::changedFigures(changes), QMessageBox::NoButton))
        return;
    // Shared by both ways out below. It lists by the group combo, even if the rows came from a
    // supplier or a search.
    const auto finished = [this] {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), quick::kSaved);
        listByGroup();
    };
    // The question is asked even when no row changed. A yes then gives the same message and the
    // same new listing, without starting a write.
    if (changes.isEmpty()) {
        finished();
        return;
    }
    // The work gets its own copies of the changes and the user's name, and uses the database
    // handed to it. It therefore reads neither the grid nor the signed-in user while it runs.
    runWrite({this},
             [changes, user = signin::currentUser().CurrentUserName()](QSqlDatabase database,
                                                                      const pricing::Progress &progress) {
                 return pricing::writePrices(database, changes, user, progress);
             },
             finished);
}

// A label for each row whose price changed; with none, nothing prints. The
// shelf labels print on their kind's printer.
int hizlifiyatdegis::printLabels(pricing::labels::Kind kind)
{
    if (!grid::ui::endEditing(satisekrani1))
        return 0;
    // The new prices come from the grid and not from the database, so labels can be printed before
    // the prices are saved. A row for which quickPriceLabel() gives nothing gets no label.
    const grid::GridModel *rows = satisekrani1->model();
    const QString business = pricing::ui::businessName();
    QList<db::Fields> labels;
    for (int row = 0; row < rows->rowCount(); ++row)
        if (const auto label =
                pricing::labels::quickPriceLabel(rows->text(row, Barcode), rows->text(row, Name), rows->text(row, NewCost),
                                                 rows->text(row, NewPrice), rows->text(row, Price), business))
            labels.append(*label);
    if (labels.isEmpty()) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral("ETİKET"), pricing::labels::kNoChangedPrice);
        return 0;
    }
    printing::LabelJob job = pricing::labels::kindJob(kind);
    // These two kinds let the user pick the printer; the shelf kinds keep what kindJob() set.
    if (kind == pricing::labels::Kind::Barcode || kind == pricing::labels::Kind::MiniPoster)
        job.askForPrinter = true;
    return pricing::ui::queueLabels(std::move(job), labels, kLabelDelayMs);
}

void hizlifiyatdegis::moveDownAfterEdit()
{
    QTableView *view = satisekrani1->view();
    const QModelIndex current = view->currentIndex();
    // Stops at the last row shown. With 5 rows, the edit of row index 3 goes on to 4, as 4 is
    // below 5; from index 4 the sum is 5 and the cursor stays.
    if (!current.isValid() || current.row() + 1 >= satisekrani1->rows()->rowCount())
        return;
    const QModelIndex below = current.sibling(current.row() + 1, current.column());
    view->setCurrentIndex(below);
    // The editor that ended is still closing.
    QTimer::singleShot(0, view, [view, below] { view->edit(below); });
}

// Every activation: the cursor in the grid.
bool hizlifiyatdegis::event(QEvent *event)
{
    // The event is still passed to the base class afterwards, so its own handling of activation is
    // kept.
    if (event->type() == QEvent::WindowActivate)
        satisekrani1->view()->setFocus();
    return PricingWindow::event(event);
}

QString hizlifiyatdegis::workLostQuestion() const
{
    return QStringLiteral("Yazılan yeni fiyatlar kaybolacak. Ekran kapatılsın mı?");
}
