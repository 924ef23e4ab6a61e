/*
 * Lets the user gather products from a tick list on the left into a grid on the right, for price
 * changes or for labels. m_rows holds the collected products and the grid is only their picture:
 * whatever changes m_rows calls showRows(), which fills the grid again and places the "X" button.
 * "AKTAR" merely raises transferRequested; rows come in through add(). After a print, the job
 * number given to emptyWhenPrinted() decides which finished job empties the grid.
 */
#include "pricing/ui/productcollector.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "platform/figurechanges.h"
#include "pricing/productrows.h"
#include "pricing/ui/screenparts.h"
#include "printing/printjob.h"
#include "products/productgroups.h"
#include "products/ui/productticklist.h"

#include <QEvent>
#include <QHash>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace pricing::ui {

namespace {

// Positions in the Prices shape of gridColumns(). The Labels shape has only three columns, and its
// price stands at 2, where the Prices shape has the old price.
enum PriceColumn { CodeColumn, NameColumn, OldColumn, NewColumn, GroupColumn };
// The fixed column before the first that holds the current row's "X".
constexpr int kRowKeyWidth = 30;
enum LabelColumn { LabelPriceColumn = 2 };
// A filter typed letter by letter reads the list once, when the typing pauses.
constexpr int kRefreshPauseMs = 300;

// showRows() fills the cells by position, so a column added or moved here must be added or moved
// there for the same shape.
grid::Columns gridColumns(ProductCollector::Shape shape)
{
    using grid::ValueKind;
    grid::Columns columns{grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 125),
                          grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 200)};
    if (shape == ProductCollector::Shape::Labels) {
        columns.append(grid::Column(QStringLiteral("fiyat"), QStringLiteral("FİYAT"), ValueKind::Money, 85)
                           .formatted(QStringLiteral("#,##0.00")));
        return columns;
    }
    columns.append(grid::Column(QStringLiteral("eski"), QStringLiteral("ESKİ FİYAT"), ValueKind::Money, 100)
                       .formatted(QStringLiteral("#,##0.00")));
    columns.append(grid::Column(QStringLiteral("yeni"), QStringLiteral("YENİ FİYAT"), ValueKind::Money, 100)
                       .formatted(QStringLiteral("#,##0.00")));
    columns.append(grid::Column(QStringLiteral("grup"), QStringLiteral("grup"), ValueKind::Text, 80));
    return columns;
}

const QString kClearQuestion = QStringLiteral(" LİSTE TEMİZLENSİNMİ  ?  ");

}  // namespace

ProductCollector::ProductCollector(const QString &screen, Shape shape, QWidget *parent)
    : QWidget(parent)
    , Button_XP4(namedwidgets::touchButton(QStringLiteral("Button_XP4"), QStringLiteral("AKTAR"), this,
                                           pricing::ui::kKey.withPoints(12)))
    , m_shape(shape)
    , m_list(new ProductTickList(screen + QStringLiteral(".ListView1"), shape == Shape::Prices, this))
    , satisekrani1(new grid::ui::ListGrid(screen + QStringLiteral(".satisekrani1"), gridColumns(shape), this))
    , m_transferRow(new QHBoxLayout)
    , listedensil(new QToolButton(satisekrani1->showRowKeyColumn(kRowKeyWidth)))
    , m_refresh(new QTimer(this))
{
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setFilterRowVisible(false);
    satisekrani1->setFooterVisible(false);
    // The group is filled in for each row but not shown. The Labels shape has no such column to
    // hide.
    if (shape == Shape::Prices)
        satisekrani1->setColumnHidden(GroupColumn, true);
    // The codes and prices whole; the names take what is left.
    satisekrani1->setFillColumn(NameColumn);
    // The current row stands out as the box over it once did.
    look::mark(satisekrani1->view(), "class", QStringLiteral("collected"));
    listedensil->setObjectName(QStringLiteral("listedensil"));
    listedensil->setText(QStringLiteral("X"));
    // Without a focus of its own, a click on the "X" leaves the keyboard where it was. It stays
    // hidden until placeRemoveButton() finds a current row in view.
    listedensil->setFocusPolicy(Qt::NoFocus);
    listedensil->hide();

    Button_XP4->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_transferRow->setContentsMargins(0, 0, 0, 0);
    m_transferRow->addStretch(1);
    m_transferRow->addWidget(Button_XP4);
    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addLayout(m_transferRow);

    CandyButton *satirsil = namedwidgets::touchButton(QStringLiteral("satirsil"), QStringLiteral("SATIR SİL  (F2)"),
                                                      this, pricing::ui::kKey.withPoints(10));
    CandyButton *satisiptalet =
        namedwidgets::touchButton(QStringLiteral("satisiptalet"), QStringLiteral("LİSTEYİ TEMİZLE  (F5)"), this,
                                  pricing::ui::kKey.withPoints(10));
    auto *rowKeys = new QHBoxLayout;
    for (CandyButton *button : {satirsil, satisiptalet})
        rowKeys->addWidget(button);
    auto *right = new QVBoxLayout;
    right->addWidget(satisekrani1, 1);
    right->addLayout(rowKeys);

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addLayout(left, 5);
    root->addLayout(right, 4);

    connect(Button_XP4, &QAbstractButton::clicked, this, &ProductCollector::transferRequested);
    connect(satirsil, &QAbstractButton::clicked, this, &ProductCollector::removeCurrentRow);
    connect(listedensil, &QAbstractButton::clicked, this, &ProductCollector::removeCurrentRow);
    connect(satisiptalet, &QAbstractButton::clicked, this, &ProductCollector::askToClearGrid);
    for (const auto &[key, action] : {std::pair{Qt::Key_F2, &ProductCollector::removeCurrentRow},
                                      std::pair{Qt::Key_F5, &ProductCollector::askToClearGrid}}) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        // F2 and F5 work only while the focus is in this widget or one of its children, which
        // leaves both keys free for the rest of the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }
    // The "X" is placed by pixels and does not move with the cells. It has to be placed again when
    // the current row changes, when the grid scrolls and, through the event filter below, when the
    // viewport changes size.
    connect(satisekrani1, &grid::ui::ListGrid::currentRowChanged, this, &ProductCollector::placeRemoveButton);
    connect(satisekrani1->view()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ProductCollector::placeRemoveButton);
    satisekrani1->view()->viewport()->installEventFilter(this);
    connect(&printing::labelQueue(), &printing::LabelQueue::finished, this,
            [this](int job, report::PrintOutcome outcome, const QString &) {
                // The queue is shared, so jobs of other screens arrive here as well. With 7
                // awaited, the end of job 6 is passed over and that of job 7 goes on. 0 stands for
                // no job and never matches.
                if (job == 0 || job != m_emptyAfter)
                    return;
                // The number is forgotten whatever the outcome, but only a printed job empties the
                // grid. After any other outcome the rows stay and can be printed again.
                m_emptyAfter = 0;
                if (outcome == report::PrintOutcome::Printed) {
                    clearGrid();
                    reloadList();
                }
            });

    // Nothing is moved from a list still being read.
    m_list->ListView1->enableWithEveryRow(Button_XP4);
    // Starting a running timer begins its interval anew. Filter changes at 0, 200 and 400 ms
    // therefore cause one read, at about 700 ms.
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(kRefreshPauseMs);
    connect(m_refresh, &QTimer::timeout, this, &ProductCollector::refreshList);
    connect(m_list, &ProductTickList::filtersChanged, m_refresh, qOverload<>(&QTimer::start));

    refreshGroups();
    reloadList();
}

void ProductCollector::setMode(PriceMode mode)
{
    // Labels carry the sale price, so that shape ignores the mode asked for. The list is read
    // again because its statement and its price heading both depend on the mode.
    m_mode = m_shape == Shape::Labels ? PriceMode::Sale : mode;
    m_list->setPriceHeading(priceHeading(m_mode));
    reloadList();
}

void ProductCollector::reloadList()
{
    m_list->clearFilters();
    refreshList();
}

void ProductCollector::refreshList()
{
    // This read covers the filter changes that started the timer, so the pending one is dropped.
    // That includes a change signalled while reloadList() clears the filters; the list would
    // otherwise be read twice.
    m_refresh->stop();
    connection::EnsureOpen();
    m_list->load(connection::Db(), productListStatement(m_mode));
}

void ProductCollector::refreshGroups()
{
    connection::EnsureOpen();
    m_list->setGroups(products::groups::names(connection::Db()));
}

// Returns how many additions were taken, or -1 with `error` set. Codes without a product are left
// out of the count and stop nothing. The codes are looked up together in one call before any row
// is built.
int ProductCollector::add(const QList<Addition> &additions, QString *error)
{
    QStringList codes;
    for (const Addition &addition : additions)
        codes.append(addition.barcode);
    QHash<QString, ProductPrices> found;
    connection::EnsureOpen();
    if (!findFirstProducts(connection::Db(), codes, &found, error))
        return -1;
    // Works on a copy: if a later addition is refused, the rows already built are thrown away and
    // the grid stays as it was.
    QList<Row> rows = m_rows;
    // A price grid holds a product once: moved again, its row takes the
    // newer price where it stands. A label grid may print one twice.
    QHash<qint64, qsizetype> placeOf;
    // For labels `placeOf` stays empty, so the search below finds nothing and each addition
    // becomes a row of its own.
    if (m_shape == Shape::Prices)
        for (qsizetype place = 0; place < rows.size(); ++place)
            placeOf.insert(rows[place].no, place);
    int added = 0;
    qsizetype last = -1;
    for (const Addition &addition : additions) {
        const auto product = found.constFind(addition.barcode.trimmed());
        if (product == found.cend())
            continue;
        const Money price = product->price(m_mode);
        // Without a change the new price equals the current one. A change that gives no price
        // refuses the whole call, not just this product.
        const std::optional<Money> newPrice = addition.change ? addition.change->of(price) : price;
        if (!newPrice) {
            *error = kNegativePrice;
            return -1;
        }
        const Row row{product->no,   product->barcode, product->name, product->group,
                      price,         *newPrice,        addition.change, product->stamp(m_mode)};
        // A replaced row counts as well. In an empty price grid, the same product twice in one
        // call is first appended at 0 and noted in `placeOf`, then overwritten at 0: the result is
        // 2, with one row holding the later price.
        ++added;
        const auto held = placeOf.constFind(row.no);
        if (held != placeOf.cend()) {
            last = held.value();
            rows[last] = row;
            continue;
        }
        rows.append(row);
        last = rows.size() - 1;
        if (m_shape == Shape::Prices)
            placeOf.insert(row.no, last);
    }
    m_rows = std::move(rows);
    // `last` is the row touched last, appended or replaced, and becomes the current one. It is
    // still -1 when no code was found; the rows are then unchanged and need no redraw.
    if (last >= 0)
        showRows(int(last));
    return added;
}

QString ProductCollector::priceChanges() const
{
    QList<FigureChange> changes;
    // Each collected row gives an entry, labelled with code and name, from its old price to its
    // new one.
    for (const Row &row : m_rows)
        changes.append({QStringLiteral("%1 %2").arg(row.barcode, row.name), row.oldPrice.text(), row.newPrice.text()});
    return figureChangeLines(changes);
}

void ProductCollector::clearGrid()
{
    m_rows.clear();
    showRows(-1);
}

void ProductCollector::askToClearGrid()
{
    // An empty grid is not asked about.
    if (m_rows.isEmpty() || !msgbox::ask(this, QMessageBox::Warning, QStringLiteral(" "), kClearQuestion))
        return;
    clearGrid();
}

void ProductCollector::removeCurrentRow()
{
    // Serves the key, the button and the "X" alike. The check covers having no current row, so F2
    // on an empty grid does nothing.
    const int row = satisekrani1->currentRow();
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows.removeAt(row);
    // The row that moved up becomes current, so repeated presses remove one after another. Of
    // three rows, removing index 2 gives min(2, 1) = 1, the new last one; removing the only row
    // gives min(0, -1) = -1, which selects none.
    showRows(std::min(row, int(m_rows.size()) - 1));
}

// Holds one number at a time: a later call replaces the job awaited before.
void ProductCollector::emptyWhenPrinted(int job)
{
    m_emptyAfter = job;
}

// Fills the whole grid from m_rows, in the same order, so that a grid row number is also an index
// into m_rows. `current` is the row to select, or -1 to select none. Labels show the new price
// alone.
void ProductCollector::showRows(int current)
{
    QList<QVariantList> values;
    values.reserve(m_rows.size());
    for (const Row &row : m_rows) {
        if (m_shape == Shape::Labels)
            values.append({row.barcode, row.name, QVariant::fromValue(row.newPrice)});
        else
            values.append({row.barcode, row.name, QVariant::fromValue(row.oldPrice), QVariant::fromValue(row.newPrice),
                           row.group});
    }
    satisekrani1->model()->setRows(values);
    if (current >= 0)
        satisekrani1->setCurrentRow(current);
    // Called directly because the cells were replaced even where the current row's number is the
    // same, in which case currentRowChanged need not come.
    placeRemoveButton();
}

// "X" in the fixed column at the left of the current row.
void ProductCollector::placeRemoveButton()
{
    const int row = satisekrani1->currentRow();
    // currentRow() counts the model's rows; rowOf() gives the place where that row is shown in the
    // view. Below 0 there is no place for the button.
    const int shown = row < 0 ? -1 : satisekrani1->rows()->rowOf(row);
    if (shown < 0) {
        listedensil->hide();
        return;
    }
    const QRect cell = satisekrani1->view()->visualRect(satisekrani1->rows()->index(shown, 0));
    // Hidden when the row is scrolled out of view: its bottom above the viewport's top edge, or
    // its top below the lower one.
    if (!cell.isValid() || cell.bottom() < 0 || cell.top() > satisekrani1->view()->viewport()->height()) {
        listedensil->hide();
        return;
    }
    // Leaves a pixel around the button: 28 wide in the column of 30, and 22 high for a row of 24.
    // A very low row still gets 16, enough to hit.
    listedensil->setGeometry(1, cell.top() + 1, kRowKeyWidth - 2, std::max(16, cell.height() - 2));
    listedensil->show();
    listedensil->raise();
}

bool ProductCollector::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the grid's viewport. The event is only observed here and goes on to its
    // normal handling.
    if (event->type() == QEvent::Resize)
        placeRemoveButton();
    return QWidget::eventFilter(watched, event);
}

}  // namespace pricing::ui
