#include "core/grid/ui/listgrid.h"

#include "core/grid/columnwidths.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/ui/msgbox.h"

#include <QComboBox>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace grid::ui {

namespace {

// Tall enough for a finger.
constexpr int kRowHeight = 34;
constexpr int kStripHeight = 32;
constexpr int kLongestFilter = 100;
constexpr int kWidthsSaveDelayMs = 600;

const char *const kStyle = R"(
QTableView { font-size: 11pt; background: white; alternate-background-color: #f2f5f9;
             gridline-color: #c9d3e0; selection-background-color: #ffe08a; selection-color: black; }
QHeaderView::section { background: #1d3557; color: white; font-weight: bold; font-size: 10pt;
                       padding: 2px 4px; border: none; border-right: 1px solid #41597a; }
QLineEdit[gridFilter="true"] { font-size: 11pt; border: 1px solid #9aa8ba; background: #fffbe6; }
QLabel[gridFooter="true"] { font-size: 10pt; font-weight: bold; background: #e6ebf2;
                            border-right: 1px solid #c9d3e0; padding: 0 4px; }
QLabel#listedurumu { font-size: 14pt; font-weight: bold; color: #1d3557; background: #fffbe6;
                     border: 1px solid #9aa8ba; padding: 12px 24px; }
)";

// Edits a cell as the text it shows; numbers without their thousands dots.
class CellEditor : public QStyledItemDelegate {
public:
    CellEditor(const GridModel *model, QObject *parent) : QStyledItemDelegate(parent), m_model(model) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("hucreduzenleme"));
        box->setMaxLength(kLongestFilter);
        return box;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        QString text = index.data(Qt::DisplayRole).toString();
        if (isNumeric(m_model->column(index.column()).kind))
            text.remove(QLatin1Char('.'));
        auto *box = static_cast<QLineEdit *>(editor);
        box->setText(text);
        box->selectAll();
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }

private:
    const GridModel *m_model;
};

}  // namespace

// A row of widgets kept over (or under) the columns of a table view: each
// widget as wide as its column and moved with it when columns are resized,
// moved, hidden or scrolled sideways.
class SectionStrip : public QWidget {
public:
    SectionStrip(QTableView *view, QWidget *parent)
        : QWidget(parent), m_view(view)
    {
        setFixedHeight(kStripHeight);
        QHeaderView *header = view->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, &SectionStrip::relayout);
        connect(header, &QHeaderView::sectionMoved, this, &SectionStrip::relayout);
        connect(header, &QHeaderView::geometriesChanged, this, &SectionStrip::relayout);
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, &SectionStrip::relayout);
    }

    void setCells(const QList<QWidget *> &cells)
    {
        m_cells = cells;
        relayout();
    }

    // Each cell over its column: a column scrolled partly out of the view
    // takes its cell along, cut where the view ends; one wholly out of the
    // view has none.
    void relayout()
    {
        const QHeaderView *header = m_view->horizontalHeader();
        const QRect viewport = m_view->viewport()->geometry();
        const QRect inView(viewport.x(), 0, viewport.width(), height());
        for (int column = 0; column < m_cells.size(); ++column) {
            QWidget *cell = m_cells.at(column);
            const QRect at = QRect(viewport.x() + header->sectionViewportPosition(column), 0,
                                   header->sectionSize(column), height())
                                 .intersected(inView);
            if (header->isSectionHidden(column) || at.isEmpty()) {
                cell->hide();
                continue;
            }
            // Cut by the view's edge: the rest shows when the list scrolls.
            cell->setProperty("cutByView", at.width() < header->sectionSize(column));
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
    QTableView *m_view;
    QList<QWidget *> m_cells;
};

ListGrid::ListGrid(const QString &name, Columns columns, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_model(new GridModel(std::move(columns), this))
    , m_rows(new GridProxy(m_model, this))
    , m_view(new QTableView(this))
    , m_notice(new QLabel(m_view->viewport()))
    , m_widthsTimer(new QTimer(this))
{
    setStyleSheet(QString::fromLatin1(kStyle));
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

    m_filterStrip = new SectionStrip(m_view, this);
    m_filterStrip->setObjectName(QStringLiteral("suzgecler"));
    m_footerStrip = new SectionStrip(m_view, this);
    m_footerStrip->setObjectName(QStringLiteral("altbilgiler"));
    buildFilterBoxes();
    buildFooterLabels();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_filterStrip);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footerStrip);

    m_notice->setObjectName(QStringLiteral("listedurumu"));
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->hide();
    auto *noticeLayout = new QVBoxLayout(m_view->viewport());
    noticeLayout->addWidget(m_notice, 0, Qt::AlignCenter);
    connect(m_model, &GridModel::loadingStarted, this, [this, noticeLayout] {
        noticeLayout->setAlignment(m_notice, Qt::AlignCenter);
        m_notice->setText(QStringLiteral("Liste yükleniyor…"));
        m_notice->show();
    });
    // The first rows are shown while the rest are read: the notice moves
    // below them.
    connect(m_model, &GridModel::firstRowsShown, this, [this, noticeLayout] {
        noticeLayout->setAlignment(m_notice, Qt::AlignBottom | Qt::AlignHCenter);
    });
    connect(m_model, &GridModel::loaded, this, [this, noticeLayout](bool ok, const QString &error) {
        noticeLayout->setAlignment(m_notice, Qt::AlignCenter);
        m_notice->setText(error);
        m_notice->setVisible(!ok);
        refreshFooters();
    });

    restoreWidths();
    m_widthsTimer->setSingleShot(true);
    m_widthsTimer->setInterval(kWidthsSaveDelayMs);
    connect(m_widthsTimer, &QTimer::timeout, this, &ListGrid::storePendingWidths);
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
    refreshFooters();

    bool anyFooter = false;
    for (const Column &column : m_model->columns())
        anyFooter = anyFooter || column.footer != Footer::None;
    m_footerStrip->setVisible(anyFooter);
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
        auto *box = new QLineEdit(m_filterStrip);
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
        auto *label = new QLabel(m_footerStrip);
        label->setObjectName(QStringLiteral("altbilgi%1").arg(column));
        label->setProperty("gridFooter", true);
        label->setAlignment(Qt::AlignVCenter
                            | (isNumeric(m_model->column(column).kind) ? Qt::AlignRight : Qt::AlignLeft));
        m_footerLabels.append(label);
        cells.append(label);
    }
    m_footerStrip->setCells(cells);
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

QComboBox *ListGrid::setFilterChoices(int column, const QStringList &choices)
{
    QLineEdit *box = filterBox(column);
    if (!box)
        return nullptr;
    auto *choice = qobject_cast<QComboBox *>(box->parentWidget());
    if (!choice) {
        choice = new QComboBox(m_filterStrip);
        choice->setObjectName(QStringLiteral("secim%1").arg(column));
        choice->setEditable(true);
        choice->setInsertPolicy(QComboBox::NoInsert);
        // The box keeps filtering: the choice box only shows it.
        choice->setLineEdit(box);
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
    fitFooters();
}

void ListGrid::setFilterRowVisible(bool visible)
{
    m_filterStrip->setVisible(visible);
}

void ListGrid::setColumnHidden(int column, bool hidden)
{
    m_view->setColumnHidden(column, hidden);
    m_filterStrip->relayout();
    m_footerStrip->relayout();
}

void ListGrid::enableWithEveryRow(QWidget *control)
{
    control->setEnabled(!m_model->isLoading());
    connect(m_model, &GridModel::loadingStarted, control, [control] { control->setEnabled(false); });
    connect(m_model, &GridModel::loaded, control, [control] { control->setEnabled(true); });
}

void ListGrid::refreshFooters()
{
    // While the rest of the rows are still being read, a sum or count of
    // the first ones would be wrong: the footers wait for all of them.
    const bool partial = m_model->isLoading();
    for (int column = 0; column < m_footerLabels.size(); ++column)
        m_footerLabels.at(column)->setText(
            partial && m_model->column(column).footer != Footer::None ? QStringLiteral("…") : m_rows->footerText(column));
    fitFooters();
}

// A footer is never cut: a column too narrow for its footer's figure is
// widened while the list is shown; the width the user chose stays stored.
void ListGrid::fitFooters()
{
    if (m_footerStrip->isHidden())
        return;
    QHeaderView *header = m_view->horizontalHeader();
    m_fittingFooters = true;
    for (int column = 0; column < m_footerLabels.size(); ++column) {
        QLabel *label = m_footerLabels.at(column);
        if (label->text().isEmpty() || header->isSectionHidden(column))
            continue;
        label->ensurePolished();
        const int needed = label->sizeHint().width();
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
    m_fittingFooters = false;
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

// A date column shows a whole date ("14.12.20…" reads as another day) in
// the list's type, known once its style sheet is applied; the width stored
// stays the one chosen.
void ListGrid::widenDates()
{
    const QDateTime widest(QDate(2028, 12, 28), QTime(20, 58, 58));
    const int margin = m_view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_view) + 1;
    constexpr int kGridLine = 1;
    QHeaderView *header = m_view->horizontalHeader();
    m_restoringWidths = true;
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const ValueKind kind = m_model->column(column).kind;
        if ((kind != ValueKind::Date && kind != ValueKind::DateTime) || header->isSectionHidden(column))
            continue;
        const QVariant sample = kind == ValueKind::Date ? QVariant(widest.date()) : QVariant(widest);
        const int needed =
            m_view->fontMetrics().horizontalAdvance(m_model->shownText(column, sample)) + 2 * margin + kGridLine;
        if (header->sectionSize(column) < needed)
            header->resizeSection(column, needed);
    }
    m_restoringWidths = false;
}

void ListGrid::restoreWidths()
{
    const QList<int> stored = storedWidths(m_name, m_model->columnCount());
    m_restoringWidths = true;
    m_widths.clear();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int width = stored.isEmpty() ? m_model->column(column).width : stored.at(column);
        m_widths.append(width);
        m_view->setColumnWidth(column, width);
    }
    m_restoringWidths = false;
    widenDates();
}

void ListGrid::onSectionResized(int column, int, int newSize)
{
    // Hiding a column reports it as 0 wide; it keeps its width for later.
    if (m_restoringWidths || m_fittingFooters || newSize <= 0 || column < 0 || column >= m_widths.size()
        || m_widths.at(column) == newSize)
        return;
    m_widths[column] = newSize;
    m_widthsTimer->start();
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
    if (watched == m_view && (event->type() == QEvent::FontChange || event->type() == QEvent::Polish))
        widenDates();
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
    dialog.exec();
}

spreadsheet::WriteResult ListGrid::exportTo(const QString &path) const
{
    return exportShown(*m_rows, shownColumns(), m_title, path);
}

}  // namespace grid::ui
