/*
 * Joins a tickable grid to a set of filter boxes and hands out the rows that are both ticked and
 * shown. A filter change goes through applyFilters(), which sets the column filters again, unticks
 * the rows and emits filtersChanged(). When a load resets the model, the codes of the ticked rows
 * are saved in m_keptTicks, ticked again as rows come in and dropped once loading ends. The code
 * resets the select-all box with its signals blocked, so that tickShown() does not run then.
 */
#include "products/ui/productticklist.h"

#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/figurebox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Positions in listColumns(); the two must keep the same order, as filters, texts and prices are
// reached by these numbers.
enum Column { CodeColumn, NameColumn, GroupColumn, PriceColumn };

grid::Columns listColumns()
{
    using grid::ValueKind;
    return {
        grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 130),
        grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 220),
        grid::Column(QStringLiteral("grub"), QStringLiteral("GRUBU"), ValueKind::Text, 100),
        grid::Column(QStringLiteral("fiyat"), QStringLiteral("SATIŞ FİYATI"), ValueKind::Money, 115)
            .formatted(QStringLiteral("#,##0.00")),
    };
}

QLineEdit *filterBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(50);
    return box;
}

}  // namespace

ProductTickList::ProductTickList(const QString &gridName, bool priceFilter, QWidget *parent)
    : QWidget(parent)
    , kodu_txt(filterBox(QStringLiteral("kodu_txt"), this))
    , marka_txt(filterBox(QStringLiteral("marka_txt"), this))
    , model_txt(new QComboBox(this))
    , fiyati(new FigureBox(FigureBox::Kind::Money, QStringLiteral("fiyati"), this))
    , chkSelectAllItems(new QCheckBox(QStringLiteral("Tümünü seç"), this))
    , ListView1(new grid::ui::ListGrid(gridName, listColumns(), this))
{
    setObjectName(QStringLiteral("urunsecmeframesi"));
    model_txt->setObjectName(QStringLiteral("model_txt"));
    model_txt->setEditable(true);
    model_txt->lineEdit()->setMaxLength(50);
    chkSelectAllItems->setObjectName(QStringLiteral("chkSelectAllItems"));
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFilterRowVisible(false);
    ListView1->setFooterVisible(false);
    ListView1->model()->setTickable(true);
    // The codes, groups and prices whole; the names take what is left.
    ListView1->setFillColumn(NameColumn);

    auto *filters = new QGridLayout;
    filters->setContentsMargins(0, 0, 0, 0);
    filters->setHorizontalSpacing(4);
    // Two filters a row: the list keeps its width on a narrow screen.
    const auto add = [&](int index, const QString &caption, QLineEdit *box, const QString &clearName) {
        // Each filter takes three grid columns: caption, box, clear button. Index 3 gives row 1
        // and column 3, so its box lands in column 4 and its clear button in column 5.
        const int row = index / 2;
        const int column = (index % 2) * 3;
        filters->addWidget(new QLabel(caption, this), row, column);
        // The group's line edit lives inside the combo box, so the combo goes into the layout
        // while the clear button works on the line edit.
        filters->addWidget(box == model_txt->lineEdit() ? static_cast<QWidget *>(model_txt) : box, row, column + 1);
        filters->addWidget(namedwidgets::clearButton(clearName, box, this), row, column + 2);
        filters->setColumnStretch(column + 1, 1);
    };
    add(0, QStringLiteral("Barkodu"), kodu_txt, QStringLiteral("hizlisil"));
    add(1, QStringLiteral("Ürün adı"), marka_txt, QStringLiteral("Image1"));
    add(2, QStringLiteral("Grubu"), model_txt->lineEdit(), QStringLiteral("Image2"));
    if (priceFilter)
        add(3, QStringLiteral("Eski fiyatı"), fiyati, QStringLiteral("Image3"));
    else
        fiyati->hide();

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(4);
    root->addLayout(filters);
    root->addWidget(ListView1, 1);
    root->addWidget(chkSelectAllItems);

    for (QLineEdit *box : std::initializer_list<QLineEdit *>{kodu_txt, marka_txt, fiyati})
        connect(box, &QLineEdit::textChanged, this, &ProductTickList::applyFilters);
    connect(model_txt, &QComboBox::currentTextChanged, this, &ProductTickList::applyFilters);
    connect(chkSelectAllItems, &QCheckBox::toggled, this, &ProductTickList::tickShown);

    grid::GridModel *model = ListView1->model();
    // Rows may come back with the reset or in later inserts, so both are listened to. For an empty
    // model the range is 0 to -1 and tickKept() does nothing.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ProductTickList::keepTicks);
    connect(model, &QAbstractItemModel::modelReset, this, [this, model] { tickKept(0, model->rowCount() - 1); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { tickKept(first, last); });
    // Once loading is over the saved codes go, so that rows inserted later do not get ticks from
    // an old list.
    connect(model, &grid::GridModel::loaded, this, [this] { m_keptTicks.clear(); });
}

void ProductTickList::load(const QSqlDatabase &database, const QString &statement)
{
    ListView1->model()->loadInBackground(database, statement);
    // Unblocked, unchecking the box would run tickShown(false) and untick the shown rows, losing
    // ticks meant to survive the reload.
    chkSelectAllItems->blockSignals(true);
    chkSelectAllItems->setChecked(false);
    chkSelectAllItems->blockSignals(false);
}

void ProductTickList::setPriceHeading(const QString &heading)
{
    ListView1->model()->setCaption(PriceColumn, heading);
}

void ProductTickList::setGroups(const QStringList &groups)
{
    const bool filtered = !model_txt->currentText().isEmpty();
    // Filling an empty combo box selects its first item, which would filter by that group. The
    // signals stay blocked until the choice is none and the text empty.
    model_txt->blockSignals(true);
    model_txt->clear();
    screenfit::keepChoiceWithinRoom(model_txt);
    model_txt->addItems(groups);
    model_txt->setCurrentIndex(-1);
    model_txt->setCurrentText(QString());
    model_txt->blockSignals(false);
    // Only a group filter given up changes the rows shown (and their ticks).
    if (filtered)
        applyFilters();
}

void ProductTickList::clearFilters()
{
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{kodu_txt, marka_txt, fiyati, model_txt->lineEdit()}) {
        // Blocked so that emptying the boxes leads to one applyFilters() and one filtersChanged(),
        // not one for each box.
        box->blockSignals(true);
        box->clear();
        box->blockSignals(false);
    }
    applyFilters();
}

// Saved by code rather than row, as a product may come back on another row. Codes are added to
// those already saved, so a second reset before loading ends does not lose the ones still waiting.
void ProductTickList::keepTicks()
{
    const grid::GridModel *model = ListView1->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->isTicked(row))
            m_keptTicks.insert(model->text(row, CodeColumn));
}

void ProductTickList::tickKept(int first, int last)
{
    if (m_keptTicks.isEmpty())
        return;
    grid::GridModel *model = ListView1->model();
    for (int row = first; row <= last; ++row)
        if (m_keptTicks.contains(model->text(row, CodeColumn)))
            model->setTicked(row, true);
}

void ProductTickList::applyFilters()
{
    // Without this, rows still arriving from a load would get back ticks made under the old
    // filters.
    m_keptTicks.clear();
    ListView1->setFilterText(CodeColumn, kodu_txt->text());
    ListView1->setFilterText(NameColumn, marka_txt->text());
    ListView1->setFilterText(GroupColumn, model_txt->currentText());
    ListView1->setFilterText(PriceColumn, fiyati->text());
    ListView1->model()->setAllTicked(false);
    chkSelectAllItems->blockSignals(true);
    chkSelectAllItems->setChecked(false);
    chkSelectAllItems->blockSignals(false);
    emit filtersChanged();
}

void ProductTickList::tickShown(bool ticked)
{
    grid::GridModel *model = ListView1->model();
    // These are model row numbers. With all of 200 rows shown, the model is ticked in one call;
    // with 3 of 200 shown, just those 3 change and hidden rows keep their state.
    const std::vector<int> &shown = ListView1->rows()->shownRows();
    if (int(shown.size()) == model->rowCount()) {
        model->setAllTicked(ticked);
        return;
    }
    for (const int row : shown)
        model->setTicked(row, ticked);
}

QList<ProductTickList::Item> ProductTickList::tickedItems() const
{
    const grid::GridModel *model = ListView1->model();
    QList<Item> items;
    // Walking the shown rows gives the order on screen and leaves out a ticked row that a filter
    // hides.
    for (const int row : ListView1->rows()->shownRows()) {
        if (model->isTicked(row))
            items.append({model->text(row, CodeColumn).trimmed(), model->text(row, NameColumn).trimmed(),
                          model->text(row, GroupColumn).trimmed(), model->money(row, PriceColumn)});
    }
    return items;
}

bool ProductTickList::showsRows() const
{
    return !ListView1->rows()->shownRows().empty();
}
