#include "core/grid/ui/listgrid.h"

#include "core/grid/ui/cellediting.h"
#include "core/ui/readstate.h"

#include "core/grid/columnwidths.h"
#include "core/ui/fittedcolumns.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/ui/figurebox.h"
#include "core/ui/msgbox.h"
#include "platform/programfolder.h"
#include "core/ui/screenfit.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace grid::ui {

namespace {

// Tall enough for a finger.
constexpr int kRowHeight = 34;
constexpr int kStripHeight = 32;
constexpr int kLongestFilter = 100;
// The type a footer had before it took the figures' smaller one.
const char *const kFooterBaseFont = "fitBaseFont";
constexpr int kWidthsSaveDelayMs = 600;

// Edits a cell as the text it shows; numbers without their thousands dots.
// A figure is typed in the figure box: a text that does not read is never
// written; Enter leaves it in the cell to be mended, told why. A cell left
// otherwise, or whose text its writer refused, opens again with the text
// as typed, to be mended or dropped with Escape: nothing typed is lost.
class CellEditor : public QStyledItemDelegate {
public:
    CellEditor(const GridModel *model, QAbstractItemView *view)
        : QStyledItemDelegate(view), m_model(model), m_view(view)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const Column &column = m_model->column(index.column());
        const QString name = QStringLiteral("hucreduzenleme");
        if (const std::optional<typedfigure::Kind> figure = column.figureTyped()) {
            auto *box = new FigureBox(*figure, name, parent);
            if (column.typedSign == typedfigure::Sign::MayBeBelowZero)
                box->belowZero();
            m_open = box;
            return box;
        }
        auto *box = new QLineEdit(parent);
        box->setObjectName(name);
        box->setMaxLength(kLongestFilter);
        m_open = box;
        return box;
    }

    // The open cell written now, as leaving it would; false when it stays
    // open to be mended.
    bool finish()
    {
        QWidget *editor = m_open;
        if (!editor || !editor->isVisible())
            return true;
        if (const QString why = refusalIn(editor); !why.isEmpty()) {
            tell(editor, why);
            return false;
        }
        emit commitData(editor);
        const bool kept = m_kept.has_value();
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        return !kept;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QLineEdit *>(editor);
        if (m_kept && m_keptAt == index) {
            box->setText(*std::exchange(m_kept, std::nullopt));
            return;
        }
        // A text as it is held, with every mark it holds: what is shown may
        // leave one out.
        const bool held = m_model->column(index.column()).kind == ValueKind::Text;
        QString text = index.data(held ? Qt::EditRole : Qt::DisplayRole).toString();
        if (isNumeric(m_model->column(index.column()).kind))
            text.remove(QLatin1Char('.'));
        box->setText(text);
        box->selectAll();
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const QString typed = static_cast<QLineEdit *>(editor)->text();
        const QString why = refusalIn(editor);
        if (why.isEmpty() && model->setData(index, typed, Qt::EditRole))
            return;
        // The editor is closing: the cell opens again once it is gone, and
        // the word (a refused figure's; a writer tells its own) comes then.
        m_keptAt = index;
        m_kept = typed;
        QTimer::singleShot(0, m_view, [this, at = m_keptAt, why] {
            if (at.isValid())
                m_view->edit(at);
            // Taken by the editor, or left by a cell opened meanwhile.
            m_kept.reset();
            if (!why.isEmpty())
                msgbox::show(m_view->window(), QMessageBox::NoIcon, QStringLiteral(" "),
                             why + QStringLiteral("\nYazılmadı."));
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(watched);
        // The editor's focus goes to the word, not away from the cell.
        if (m_telling && event->type() == QEvent::FocusOut)
            return false;
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            const bool leaves = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab
                                || key == Qt::Key_Backtab;
            if (const QString why = refusalIn(editor); leaves && !why.isEmpty()) {
                tell(editor, why);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    void tell(QWidget *editor, const QString &why)
    {
        m_telling = true;
        msgbox::show(editor->window(), QMessageBox::NoIcon, QStringLiteral(" "), why);
        m_telling = false;
        editor->setFocus();
    }

    // Why a figure typed in the editor does not read; an empty cell is the
    // writer's to judge.
    static QString refusalIn(QWidget *editor)
    {
        const auto *box = qobject_cast<const FigureBox *>(editor);
        if (!box || box->text().trimmed().isEmpty())
            return {};
        return box->refusal();
    }

    const GridModel *m_model;
    QAbstractItemView *m_view;
    bool m_telling = false;
    mutable QPointer<QWidget> m_open;
    // The text of the cell that was not written, for the editor opened again.
    mutable QPersistentModelIndex m_keptAt;
    mutable std::optional<QString> m_kept;
};

// A footer in words, left in its column (a count and a sum in a code
// column), runs on over the empty footers after it, so that no column
// widens for it when the totals show.
bool spansEmptyFooters(const QLabel *footer)
{
    return footer && !footer->text().isEmpty() && (footer->alignment() & Qt::AlignLeft)
           && !screenfit::isFigure(footer->text());
}

// The room such a footer takes after its column: the given widths of the
// visible columns after it, up to the first footer that shows something.
int emptyFootersRoom(const QHeaderView *header, const QList<QLabel *> &footers, const QList<int> &widths, int column)
{
    if (!spansEmptyFooters(footers.value(column)))
        return 0;
    int room = 0;
    for (int next = header->visualIndex(column) + 1; next < header->count(); ++next) {
        const int after = header->logicalIndex(next);
        if (header->isSectionHidden(after))
            continue;
        if (!footers.value(after) || !footers.at(after)->text().isEmpty())
            break;
        room += widths.value(after);
    }
    return room;
}

}  // namespace

// A row of widgets kept over (or under) the columns of a table view: each
// widget as wide as its column and moved with it when columns are resized,
// moved, hidden or scrolled sideways.
class SectionStrip : public QWidget {
public:
    SectionStrip(QTableView *view, QWidget *parent)
        : QWidget(parent), m_view(view), m_inView(new QWidget(this))
    {
        setFixedHeight(kStripHeight);
        QHeaderView *header = view->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, &SectionStrip::relayout);
        connect(header, &QHeaderView::sectionMoved, this, &SectionStrip::relayout);
        connect(header, &QHeaderView::geometriesChanged, this, &SectionStrip::relayout);
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &SectionStrip::relayout);
    }

    // The cells' parent: what lies past the view's edges is cut there.
    QWidget *cellParent() const { return m_inView; }

    // A cell that may also take the room of the columns after it whose
    // cells show nothing (a footer's words beside empty footers).
    void letSpan(std::function<bool(int column)> spans) { m_spans = std::move(spans); }

    void setCells(const QList<QWidget *> &cells)
    {
        m_cells = cells;
        relayout();
    }

    // Each cell over its column, as wide as the column: a column scrolled
    // partly out of the view shows the same part of its cell as of its
    // rows, the rest shows when the list scrolls; a column wholly out of
    // the view has none. A cell is never narrowed to the part in view,
    // where a right-aligned figure would show its last digits as if whole.
    void relayout()
    {
        const QHeaderView *header = m_view->horizontalHeader();
        const QRect viewport = m_view->viewport()->geometry();
        m_inView->setGeometry(viewport.x(), 0, viewport.width(), height());
        // The room each cell runs on over, and the empty cells it covers.
        QList<int> extra(m_cells.size(), 0);
        QList<bool> covered(m_cells.size(), false);
        for (int column = 0; m_spans && column < m_cells.size(); ++column) {
            if (covered.at(column) || header->isSectionHidden(column) || !m_spans(column))
                continue;
            for (int next = header->visualIndex(column) + 1; next < header->count(); ++next) {
                const int after = header->logicalIndex(next);
                if (header->isSectionHidden(after))
                    continue;
                if (after >= m_cells.size() || !isEmpty(m_cells.at(after)))
                    break;
                covered[after] = true;
                extra[column] += header->sectionSize(after);
            }
        }
        for (int column = 0; column < m_cells.size(); ++column) {
            QWidget *cell = m_cells.at(column);
            const QRect at(header->sectionViewportPosition(column), 0, header->sectionSize(column) + extra.at(column),
                           height());
            if (covered.at(column) || header->isSectionHidden(column) || !at.intersects(m_inView->rect())) {
                cell->hide();
                continue;
            }
            // Cut by the view's edge: the rest shows when the list scrolls.
            cell->setProperty("cutByView", !m_inView->rect().contains(at));
            cell->setGeometry(at);
            cell->show();
        }
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        relayout();
    }

private:
    static bool isEmpty(const QWidget *cell)
    {
        const auto *label = qobject_cast<const QLabel *>(cell);
        return label && label->text().isEmpty();
    }

    QTableView *m_view;
    QWidget *m_inView;
    QList<QWidget *> m_cells;
    std::function<bool(int column)> m_spans;
};

ListGrid::ListGrid(const QString &name, Columns columns, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_model(new GridModel(std::move(columns), this))
    , m_rows(new GridProxy(m_model, this))
    , m_view(new QTableView(this))
    , m_fitter(new ColumnFitter(m_view,
                                [this](int column) {
                                    return ColumnFitter::Given{
                                        .chosen = m_widths.value(column),
                                        .least = std::max(footerWidth(column)
                                                              - emptyFootersRoom(m_view->horizontalHeader(),
                                                                                 m_footerLabels, m_widths, column),
                                                          widestFigureWidth(column)),
                                        .name = m_model->column(column).kind == ValueKind::Text,
                                        .fills = column == m_fillColumn};
                                }))
    , m_header(m_fitter->header())
    , m_reads(new readstate::ReadState(m_view->viewport(), core::kListUnread))
    , m_widthsTimer(new QTimer(this))
{
    setUpView();

    m_filterStrip = new SectionStrip(m_view, this);
    m_filterStrip->setObjectName(QStringLiteral("suzgecler"));
    m_footerStrip = new SectionStrip(m_view, this);
    m_footerStrip->setObjectName(QStringLiteral("altbilgiler"));
    m_footerStrip->letSpan([this](int column) { return spansEmptyFooters(m_footerLabels.value(column)); });
    buildFilterBoxes();
    buildFooterLabels();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_filterStrip);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footerStrip);

    setUpReads();
    connect(m_fitter, &ColumnFitter::figureScaleChanged, this, &ListGrid::followFigureScale);

    restoreWidths();
    m_widthsTimer->setSingleShot(true);
    m_widthsTimer->setInterval(kWidthsSaveDelayMs);
    connect(m_widthsTimer, &QTimer::timeout, this, &ListGrid::storePendingWidths);
    followViewAndRows();
    m_view->viewport()->installEventFilter(this);
    refreshFooters();

    bool anyFooter = false;
    for (const Column &column : m_model->columns())
        anyFooter = anyFooter || column.footer != Footer::None;
    m_footerStrip->setVisible(anyFooter);
}

void ListGrid::setUpView()
{
    m_view->setObjectName(QStringLiteral("liste"));
    m_view->setModel(m_rows);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only cells the model lets be edited open an editor.
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed);
    m_view->setItemDelegate(new CellEditor(m_model, m_view));
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(false);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setMinimumHeight(kStripHeight);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->horizontalHeader()->setSectionsMovable(false);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    m_view->installEventFilter(this);
    // A finger drags the list up and down.
    QScroller::grabGesture(m_view->viewport(), QScroller::TouchGesture);

}

// "Liste yükleniyor…" over the list while it is read, the reason in its
// place when the read failed, with "TEKRAR OKU".
void ListGrid::setUpReads()
{
    m_reads->noticeText()->setObjectName(QStringLiteral("listedurumu"));
    m_reads->setReadingText(QStringLiteral("Liste yükleniyor…"));
    // The key reads what the list read last, known once it is loaded.
    connect(m_model, &GridModel::stageChanged, this, &ListGrid::offerReadAgain);
    m_reads->follow(m_model);
    connect(m_model, &GridModel::loadingStarted, this, [this] { m_reads->setReadingAtFoot(false); });
    // The first rows are shown while the rest are read: the notice moves
    // below them.
    connect(m_model, &GridModel::firstRowsShown, this, [this] { m_reads->setReadingAtFoot(true); });
    connect(m_reads, &readstate::ReadState::stageChanged, this, &ListGrid::refreshFooters);
}

QLabel *ListGrid::notice() const
{
    return m_reads->noticeText();
}

void ListGrid::setReadAgain(std::function<void()> readAgain)
{
    m_readAgain = std::move(readAgain);
    offerReadAgain();
}

void ListGrid::addSummary(const QList<QWidget *> &figures, std::function<void()> write)
{
    m_reads->addFigures(figures);
    m_reads->setFill(std::move(write));
    connect(m_rows, &GridProxy::footersChanged, m_reads, &readstate::ReadState::refill);
}

void ListGrid::offerReadAgain()
{
    if (m_readAgain)
        m_reads->setReadAgain(m_readAgain);
    else if (m_model->canReadAgain())
        m_reads->setReadAgain([model = m_model] { model->readAgain(); });
    else
        m_reads->setReadAgain({});
}

void ListGrid::followViewAndRows()
{
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, &ListGrid::onSectionResized);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &ListGrid::onHeaderClicked);
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // A double click on a cell that can be edited edits it.
        if (index.isValid() && !(index.flags() & Qt::ItemIsEditable))
            emit activated(m_rows->sourceRow(index.row()));
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                emit currentRowChanged(current.isValid() ? m_rows->sourceRow(current.row()) : -1);
            });
    // A filter keeps the current row when it stays in the list.
    connect(m_rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_keptRow = currentRow(); });
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        const int kept = std::exchange(m_keptRow, -1);
        if (kept < 0)
            return;
        setCurrentRow(kept);
        // A row the filter now hides is current no more: the screen is told.
        if (currentRow() < 0)
            emit currentRowChanged(-1);
    });
    connect(m_rows, &GridProxy::footersChanged, this, &ListGrid::refreshFooters);
    // Other rows come in sight: a load, a filter, a sort.
    connect(m_model, &GridModel::firstRowsShown, this, &ListGrid::fitColumns);
    connect(m_model, &GridModel::loaded, this, &ListGrid::fitColumns);
    connect(m_rows, &QAbstractItemModel::modelReset, this, &ListGrid::fitColumns);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &ListGrid::fitColumns);
    // A value typed into a cell shows whole as soon as it is kept.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &, const QModelIndex &, const QList<int> &roles) {
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    fitColumns();
            });
}

ListGrid::~ListGrid()
{
    if (m_widthsTimer->isActive())
        storePendingWidths();
}

void ListGrid::buildFilterBoxes()
{
    QList<QWidget *> cells;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        auto *box = new QLineEdit(m_filterStrip->cellParent());
        box->setObjectName(QStringLiteral("suzgec%1").arg(column));
        box->setProperty("gridFilter", true);
        box->setMaxLength(kLongestFilter);
        box->setAlignment(isNumeric(m_model->column(column).kind) ? Qt::AlignRight : Qt::AlignLeft);
        connect(box, &QLineEdit::textChanged, this, [this, column](const QString &text) {
            m_rows->setFilterText(column, text);
        });
        box->installEventFilter(this);
        m_filterBoxes.append(box);
        cells.append(box);
    }
    m_filterStrip->setCells(cells);
}

void ListGrid::buildFooterLabels()
{
    QList<QWidget *> cells;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        auto *label = new QLabel(m_footerStrip->cellParent());
        label->setObjectName(QStringLiteral("altbilgi%1").arg(column));
        label->setProperty("gridFooter", true);
        // A cell of the list: sized by the list's one rule, its figure whole.
        screenfit::showsData(label);
        label->setAlignment(Qt::AlignVCenter
                            | (isNumeric(m_model->column(column).kind) ? Qt::AlignRight : Qt::AlignLeft));
        m_footerLabels.append(label);
        cells.append(label);
    }
    m_footerStrip->setCells(cells);
}

bool endEditing(ListGrid *list)
{
    auto *cells = dynamic_cast<CellEditor *>(list->view()->itemDelegate());
    return !cells || cells->finish();
}

QLineEdit *ListGrid::filterBox(int column) const
{
    return m_filterBoxes.value(column);
}

QLabel *ListGrid::footerLabel(int column) const
{
    return m_footerLabels.value(column);
}

void ListGrid::setFilterText(int column, const QString &text)
{
    if (QLineEdit *box = filterBox(column))
        box->setText(text);
}

void ListGrid::setChosenFilter(int column, const QString &text)
{
    if (QLineEdit *box = filterBox(column)) {
        const QSignalBlocker quiet(box);
        box->setText(text);
    }
    m_rows->setFilterText(column, text, Match::Equals);
}

void ListGrid::bringIntoView(int column)
{
    const QHeaderView *header = m_view->horizontalHeader();
    if (column < 0 || column >= header->count() || header->isSectionHidden(column))
        return;
    QScrollBar *bar = m_view->horizontalScrollBar();
    const int left = header->sectionPosition(column);
    const int right = left + header->sectionSize(column);
    const int shown = m_view->viewport()->width();
    if (left < bar->value())
        bar->setValue(left);
    else if (right > bar->value() + shown)
        bar->setValue(std::min(left, right - shown));
}

QComboBox *ListGrid::setFilterChoices(int column, const QStringList &choices)
{
    QLineEdit *box = filterBox(column);
    if (!box)
        return nullptr;
    auto *choice = qobject_cast<QComboBox *>(box->parentWidget());
    if (!choice) {
        choice = new QComboBox(m_filterStrip->cellParent());
        choice->setObjectName(QStringLiteral("secim%1").arg(column));
        choice->setEditable(true);
        choice->setInsertPolicy(QComboBox::NoInsert);
        // The box keeps filtering: the choice box only shows it, and shows
        // it whatever the strip did with it while its column was out of view.
        choice->setLineEdit(box);
        box->show();
        QList<QWidget *> cells;
        for (QLineEdit *each : std::as_const(m_filterBoxes)) {
            QWidget *holder = qobject_cast<QComboBox *>(each->parentWidget());
            cells.append(holder ? holder : each);
        }
        m_filterStrip->setCells(cells);
    }
    const QString kept = box->text();
    {
        const QSignalBlocker quiet(box);
        choice->clear();
        choice->addItems(choices);
        choice->setEditText(kept);
    }
    return choice;
}

void ListGrid::clearFilters()
{
    for (QLineEdit *box : std::as_const(m_filterBoxes)) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
    m_rows->clearFilters();
}

void ListGrid::setFooterVisible(bool visible)
{
    m_footerStrip->setVisible(visible);
    fitColumns();
}

void ListGrid::setFilterRowVisible(bool visible)
{
    m_filterStrip->setVisible(visible);
}

void ListGrid::setColumnHidden(int column, bool hidden)
{
    m_view->setColumnHidden(column, hidden);
    fitColumns();
    if (m_fillColumn >= 0)
        askForColumnsWidth();
    m_filterStrip->relayout();
    m_footerStrip->relayout();
}

void ListGrid::setFillColumn(int column)
{
    m_fillColumn = column;
    askForColumnsWidth();
    fitColumns();
}

// The other columns at the widths they were given (never wider for what
// the rows hold: a long list never widens its window), the filling one as
// wide as its caption and its footer, the frame, the row key column and the
// vertical scroll bar.
void ListGrid::askForColumnsWidth()
{
    const QHeaderView *header = m_view->horizontalHeader();
    const QHeaderView *rowKeys = m_view->verticalHeader();
    int width = 2 * m_view->frameWidth() + m_view->verticalScrollBar()->sizeHint().width()
                + (rowKeys->isHidden() ? 0 : rowKeys->width());
    for (int column = 0; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        width += column == m_fillColumn ? std::max(m_header->neededWidth(column), footerWidth(column))
                                        : std::max(m_widths.value(column), m_header->neededWidth(column));
    }
    setMinimumWidth(width);
}

int ListGrid::footerWidth(int column) const
{
    QLabel *label = m_footerLabels.value(column);
    if (!label || m_footerStrip->isHidden() || label->text().isEmpty())
        return 0;
    label->ensurePolished();
    if (!isFigure(column))
        return label->sizeHint().width();
    // In the type the figures are measured in now.
    const int chrome = label->sizeHint().width() - label->fontMetrics().horizontalAdvance(label->text());
    return chrome + QFontMetrics(footerFont(column, m_fitter->figureScale())).horizontalAdvance(label->text());
}

bool ListGrid::isFigure(int column) const
{
    return m_model->column(column).kind != ValueKind::Text && column != m_fillColumn;
}

QFont ListGrid::footerFont(int column, qreal scale) const
{
    const QLabel *label = m_footerLabels.at(column);
    const QVariant base = label->property(kFooterBaseFont);
    QFont font = base.isValid() ? base.value<QFont>() : label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

// The figures' footers in the figures' type: the smaller type in the
// label's own style sheet, which comes before the list's.
void ListGrid::followFigureScale()
{
    const qreal scale = m_fitter->figureScale();
    for (int column = 0; column < m_footerLabels.size(); ++column) {
        QLabel *label = m_footerLabels.at(column);
        if (!isFigure(column))
            continue;
        if (scale >= 1.0) {
            label->setStyleSheet(QString());
            continue;
        }
        if (!label->property(kFooterBaseFont).isValid()) {
            label->ensurePolished();
            label->setProperty(kFooterBaseFont, label->font());
        }
        label->setStyleSheet(QStringLiteral("font-size: %1pt;").arg(footerFont(column, scale).pointSizeF()));
    }
}

QWidget *ListGrid::showRowKeyColumn(int width)
{
    QHeaderView *rowHeader = m_view->verticalHeader();
    if (m_rowKeyWidth == 0) {
        connect(m_rows, &QAbstractItemModel::modelReset, this, &ListGrid::fitRowKeys);
        connect(m_rows, &QAbstractItemModel::layoutChanged, this, &ListGrid::fitRowKeys);
        connect(m_rows, &QAbstractItemModel::rowsInserted, this, &ListGrid::fitRowKeys);
        connect(m_rows, &QAbstractItemModel::rowsRemoved, this, &ListGrid::fitRowKeys);
    }
    m_rowKeyWidth = width;
    rowHeader->show();
    fitRowKeys();
    return rowHeader->viewport();
}

// The row numbers whole: as wide as the header asks for the last one,
// however many rows. Room for the numbers of a long list is kept from the
// start, so that the list does not widen, and nothing beside it move, as
// its rows come.
void ListGrid::fitRowKeys()
{
    QHeaderView *rowHeader = m_view->verticalHeader();
    constexpr int kKeptDigits = 5;
    QStyleOptionHeader longest;
    longest.initFrom(rowHeader);
    longest.orientation = Qt::Vertical;
    longest.text = QString(kKeptDigits, QLatin1Char('9'));
    const int kept =
        rowHeader->style()->sizeFromContents(QStyle::CT_HeaderSection, &longest, QSize(), rowHeader).width();
    const int width = std::max({m_rowKeyWidth, kept, rowHeader->sizeHint().width()});
    if (rowHeader->width() == width && rowHeader->minimumWidth() == width)
        return;
    rowHeader->setFixedWidth(width);
    if (m_fillColumn >= 0)
        askForColumnsWidth();
}

void ListGrid::enableWithEveryRow(QWidget *control)
{
    m_reads->addOutputs({control});
}

void ListGrid::refreshFooters()
{
    // While the rest of the rows are still being read, a sum or count of
    // the first ones would be wrong: the footers wait for all of them. Of
    // rows whose read failed there is no sum at all.
    const bool unread = !m_reads->isRead();
    for (int column = 0; column < m_footerLabels.size(); ++column) {
        const QString text = m_rows->footerText(column);
        const bool figure = m_model->column(column).footer != Footer::None || !text.isEmpty();
        m_footerLabels.at(column)->setText(unread && figure ? QStringLiteral("…") : text);
    }
    fitColumns();
    m_footerStrip->relayout();
}

// A list wider than its view shows no column in part at the view's right
// edge while it stands at its start ("1.250,5" reads as another figure):
// the widest figure column before that one takes the room up to the edge (a
// name keeps its readable share, the room goes to no name while columns are
// out of view), the widest text column where no figure stands before it; the
// column shows whole once the list scrolls to it.
void ListGrid::padToEdge()
{
    QHeaderView *header = m_view->horizontalHeader();
    const int edge = m_view->viewport()->width();
    m_edgeColumn = -1;
    m_edgePadding = 0;
    int widestFigure = -1;
    int widestText = -1;
    const auto wider = [header](int column, int than) {
        return than < 0 || header->sectionSize(column) > header->sectionSize(than);
    };
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const int left = header->sectionPosition(column);
        if (left >= edge)
            break;
        if (left + header->sectionSize(column) > edge) {
            const int padded = widestFigure >= 0 ? widestFigure : widestText;
            if (padded >= 0) {
                m_edgeColumn = padded;
                m_edgePadding = edge - left;
                header->resizeSection(padded, header->sectionSize(padded) + m_edgePadding);
            }
            break;
        }
        int &widest = isFigure(column) ? widestFigure : widestText;
        if (wider(column, widest))
            widest = column;
    }
}

// A figure or a code is shown whole ("14.12.20…" reads as another day, "214000000…"
// as another balance) in the list's type, known once its style sheet is
// applied: on whichever row it stands, in sight or scrolled to later.
int ListGrid::widestFigureWidth(int column) const
{
    const ValueKind kind = m_model->column(column).kind;
    QStringList widest = m_model->extremeTexts(column);
    if (kind == ValueKind::Date || kind == ValueKind::DateTime) {
        const QDateTime latest(QDate(2028, 12, 28), QTime(20, 58, 58));
        widest << m_model->shownText(column, kind == ValueKind::Date ? QVariant(latest.date()) : QVariant(latest));
    }
    constexpr int kGridLine = 1;
    // As a cell of it is drawn, in the type the figures are measured in now.
    QStyleOptionViewItem cell;
    cell.initFrom(m_view);
    cell.font = m_view->font();
    if (isFigure(column))
        cell.font.setPointSizeF(cell.font.pointSizeF() * m_fitter->figureScale());
    cell.fontMetrics = QFontMetrics(cell.font);
    cell.features = QStyleOptionViewItem::HasDisplay;
    cell.displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    cell.textElideMode = m_view->textElideMode();
    int width = 0;
    for (const QString &text : std::as_const(widest)) {
        cell.text = text;
        width = std::max(width, m_view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &cell, {}, m_view).width()
                                    + kGridLine);
    }
    return width;
}

// Every column's width afresh from what it shows (its caption in the bold
// type of the list's header, on two lines where the room is short, its
// footer, a whole date, the cells of the rows in sight) and the room of the
// view, by the one rule of fittedWidths: the figures whole and in view, a
// long name ending with "…". The widths the user chose stay the ones stored.
void ListGrid::fitColumns()
{
    m_fitting = true;
    m_fitter->fit();
    padToEdge();
    m_fitting = false;
}

int ListGrid::currentRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? m_rows->sourceRow(current.row()) : -1;
}

void ListGrid::setCurrentRow(int modelRow)
{
    const int row = m_rows->rowOf(modelRow);
    if (row < 0)
        return;
    const int column = std::max(m_view->currentIndex().column(), 0);
    m_view->setCurrentIndex(m_rows->index(row, column));
    m_view->scrollTo(m_rows->index(row, column));
}

void ListGrid::restoreWidths()
{
    const QList<int> stored = storedWidths(m_name, m_model->columnCount());
    m_restoringWidths = true;
    m_edgeColumn = -1;
    m_edgePadding = 0;
    m_widths.clear();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int width = stored.isEmpty() ? m_model->column(column).width : stored.at(column);
        m_widths.append(width);
        m_view->setColumnWidth(column, width);
    }
    m_restoringWidths = false;
    fitColumns();
}

void ListGrid::onSectionResized(int column, int, int newSize)
{
    // Hiding a column reports it as 0 wide; it keeps its width for later.
    if (m_restoringWidths || m_fitting || column == m_fillColumn || newSize <= 0 || column < 0
        || column >= m_widths.size()
        || m_widths.at(column) == newSize)
        return;
    // The user's width is the one shown now, room up to the edge and all.
    if (column == m_edgeColumn) {
        m_edgeColumn = -1;
        m_edgePadding = 0;
    }
    m_widths[column] = newSize;
    m_widthsTimer->start();
    // A figure column set narrower than its widest figure (by a drag, by a
    // screen's mode) is fitted again at once: no figure is cut by it.
    if (isFigure(column) && newSize < widestFigureWidth(column))
        fitColumns();
}

void ListGrid::storePendingWidths()
{
    m_widthsTimer->stop();
    storeWidths(m_name, m_widths);
}

void ListGrid::onHeaderClicked(int column)
{
    const Qt::SortOrder order = m_rows->toggleSort(column);
    QHeaderView *header = m_view->horizontalHeader();
    header->setSortIndicator(column, order);
    header->setSortIndicatorShown(true);
    m_view->setFocus();
}

bool ListGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && (event->type() == QEvent::FontChange || event->type() == QEvent::Polish)) {
        fitColumns();
        if (m_fillColumn >= 0)
            askForColumnsWidth();
    }
    if (watched == m_view->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitColumns();
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QWidget::eventFilter(watched, event);
    // Enter is the grid's own: it must not reach a default button of the
    // screen. On a row it activates the row; in a filter box it goes to the
    // rows.
    if (watched == m_view) {
        const QModelIndex current = m_view->currentIndex();
        if (current.flags() & Qt::ItemIsEditable)
            m_view->edit(current);
        else if (current.isValid())
            emit activated(m_rows->sourceRow(current.row()));
        return true;
    }
    if (m_filterBoxes.contains(qobject_cast<QLineEdit *>(watched))) {
        m_view->setFocus();
        if (!m_view->currentIndex().isValid() && m_rows->rowCount() > 0)
            m_view->setCurrentIndex(m_rows->index(0, 0));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

ShownColumns ListGrid::shownColumns() const
{
    ShownColumns shown;
    const QHeaderView *header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        shown.columns.append(column);
        shown.widths.append(header->sectionSize(column));
    }
    return shown;
}

std::optional<report::PreparedReport> ListGrid::printedList(QString *error) const
{
    return grid::printedList(*m_rows, shownColumns(), m_title, QDateTime::currentDateTime(), error);
}

void ListGrid::showPrintPreview()
{
    QString error;
    const auto prepared = printedList(&error);
    if (!prepared) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), error);
        return;
    }
    GridPrintDialog dialog(*prepared, m_title, this);
    // The list read again while the preview is open and not read: its
    // rows are no list's any more, and are not printed.
    m_reads->addOutputs({dialog.printKey()});
    dialog.exec();
}

spreadsheet::WriteResult ListGrid::exportTo(const QString &path, const platform::shopfiles::Place &place) const
{
    return exportShown(*m_rows, shownColumns(), m_title, path, place);
}

spreadsheet::WriteResult ListGrid::exportToProgramFolder(const QString &name) const
{
    return exportTo(platform::programFolder().filePath(name),
                    platform::shopfiles::Place::ownFile(spreadsheet::writtenPath(name)));
}

}  // namespace grid::ui
