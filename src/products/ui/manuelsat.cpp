#include "products/ui/manuelsat.h"

#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/settingsstore.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/touchpicker.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/userchange.h"
#include "core/ui/warning.h"
#include "core/ui/readstate.h"
#include "products/picktargets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using products::ProductListModel;
using products::ProductSearchField;

const QString kPointAtTheBox = QStringLiteral("Fare imlecini programda bilgi girişi yapacağınız yere getirin");

QLineEdit *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}


}  // namespace

manuelsat::manuelsat(QWidget *parent)
    : QWidget(parent)
    , nereye(makeBox(QStringLiteral("nereye"), this))
    , txtSearch(makeBox(QStringLiteral("txtSearch"), this))
    , txtSearch2(makeBox(QStringLiteral("txtSearch2"), this))
    , Text1(makeBox(QStringLiteral("Text1"), this))
    , Text2(makeBox(QStringLiteral("Text2"), this))
    , DGCustomer(new QTableView(this))
    , kapa(namedwidgets::touchButton(QStringLiteral("kapa"), QStringLiteral("KAPAT"), this,
                                     {.points = 14, .least = {140, 56}, .scaled = true}))
    , m_model(new ProductListModel(this))
    , yer(txtSearch)
{
    setObjectName(QStringLiteral("manuelsat"));
    setWindowTitle(QStringLiteral("MANUEL SATIŞ"));
    // Built ahead once and kept for every user: each opening starts afresh.
    userchange::keepLoaded(this);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("picker"));

    nereye->setText(products::pickmode::Sale);
    nereye->hide();

    touchpicker::setUpList(DGCustomer);
    // A list that grows or shrinks at every key keeps its width: no scroll
    // bar coming and going, no columns laid out again.
    DGCustomer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DGCustomer->setModel(m_model);
    m_columns = new grid::ui::ColumnFitter(DGCustomer, [this](int column) { return columnGiven(column); });
    m_columns->keepFitted();
    DGCustomer->installEventFilter(this);

    auto *top = new QHBoxLayout;
    top->addWidget(buildSearchBoxes(), 1);
    top->addWidget(kapa, 0, Qt::AlignTop);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->setSpacing(8);
    root->addLayout(top);
    root->addWidget(DGCustomer, 1);
    root->addWidget(buildKeypad());

    const QList<QPair<QLineEdit *, ProductSearchField>> searches{{txtSearch, ProductSearchField::Name},
                                                                {txtSearch2, ProductSearchField::Barcode},
                                                                {Text1, ProductSearchField::Group},
                                                                {Text2, ProductSearchField::Description}};
    for (const auto &[box, field] : searches)
        connect(box, &QLineEdit::textChanged, this, [this, field = field](const QString &text) { search(field, text); });
    txtSearch->installEventFilter(this);
    txtSearch2->installEventFilter(this);
    connect(DGCustomer, &QTableView::doubleClicked, this, &manuelsat::pick);
    connect(kapa, &QAbstractButton::clicked, this, &QWidget::close);

    // A list made anew (the index read again, products found gone) keeps
    // the product the cashier was on; a search lists from its top.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (!m_searching)
            m_currentProduct = m_model->productNumber(DGCustomer->currentIndex().row());
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!m_searching)
            DGCustomer->setCurrentIndex(m_model->index(std::max(0, m_model->rowOf(m_currentProduct)), 0));
    });

    // The captions are in place before the first layout, and set again at
    // every activation.
    onActivated();
}

manuelsat &manuelsat::open(const QString &mode)
{
    manuelsat &picker = screens::get<manuelsat>();
    if (!picker.isVisible())
        picker.startAfresh();
    // Over the whole screen: the list shows as many rows as fit beside the
    // letter keys.
    screenfit::fillScreen(&picker);
    picker.nereye->setText(mode);
    return picker;
}

void manuelsat::prepare()
{
    if (screens::built<manuelsat>())
        return;
    manuelsat &picker = screens::get<manuelsat>();
    picker.startAfresh();
    screenfit::drawAhead(&picker);
}

void manuelsat::startAfresh()
{
    nereye->setText(products::pickmode::Sale);
    for (QLineEdit *box : {txtSearch, txtSearch2, Text1, Text2}) {
        const QSignalBlocker quiet(box);
        box->clear();
    }
    yer = txtSearch;
    txtSearch->setFocus();
    m_callerWidths.clear();
    applyColumnWidths();
    // Every product listed, from the index kept since the last opening,
    // brought up to the table without waiting for a count of it.
    connection::EnsureOpen();
    listProducts();
}

// Products that could not be read are not listed as none: the list says why.
void manuelsat::listProducts()
{
    if (!m_reads) {
        m_reads = new readstate::ReadState(DGCustomer, core::kListUnread);
        m_reads->setReadAgain([this] { listProducts(); });
    }
    QString error;
    if (m_model->load(connection::Db(), &error))
        m_reads->read();
    else
        m_reads->failed(error);
    DGCustomer->setCurrentIndex(m_model->index(0, 0));
}

QWidget *manuelsat::buildSearchBoxes()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    const auto caption = [panel](const QString &text) { return touchpicker::caption(text, panel); };
    m_nameLabel = caption({});
    m_groupLabel = caption({});
    m_descriptionLabel = caption({});
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(txtSearch, 0, 1);
    grid->addWidget(caption(QStringLiteral("BARKODDAN ARA")), 0, 2);
    grid->addWidget(txtSearch2, 0, 3);
    grid->addWidget(m_groupLabel, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(m_descriptionLabel, 1, 2);
    grid->addWidget(Text2, 1, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    return panel;
}

QWidget *manuelsat::buildKeypad()
{
    return touchpicker::letterPad(this, true, [this](const QString &caption) { pressKey(caption); });
}

void manuelsat::pressKey(const QString &caption)
{
    if (caption == touchpicker::kEnter) {
        DGCustomer->setFocus();
        pick();
        return;
    }
    yer->setFocus();
    if (caption == touchpicker::kBackspace && yer->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), kPointAtTheBox);
        return;
    }
    yer->setText(touchpicker::typed(yer->text(), caption));
    yer->end(false);
}

void manuelsat::search(products::ProductSearchField field, const QString &text)
{
    {
        const QScopedValueRollback searching(m_searching, true);
        m_model->search(field, text);
    }
    DGCustomer->setCurrentIndex(m_model->index(0, 0));
}

void manuelsat::pick()
{
    txtSearch->setFocus();
    const int row = DGCustomer->currentIndex().isValid() ? DGCustomer->currentIndex().row() : 0;
    const products::ProductRow *product = m_model->product(row);
    // An empty list hands over an empty row: the target still runs.
    if (!products::handOverPick(nereye->text(), product ? *product : products::ProductRow{}))
        return;
    hide();
    close();
}

void manuelsat::setListColumnWidth(int column, int width)
{
    m_callerWidths.insert(column, width);
    applyColumnWidths();
}

bool manuelsat::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        onActivated();
    return QWidget::event(event);
}

void manuelsat::onActivated()
{
    const products::PickerCaptions captions = products::pickerCaptions(settings::tradeCode());
    m_nameLabel->setText(captions.name);
    m_groupLabel->setText(captions.group);
    m_descriptionLabel->setText(captions.description);
    m_model->setCaptions(captions.columns);
    applyColumnWidths();
}

// The list's columns: the design's share of its width, a caller's own
// width over it (0 hides one), laid out by the one list rule: the names end
// with "…", every figure whole and in view, the description taking what the
// others leave.
grid::ui::ColumnFitter::Given manuelsat::columnGiven(int column) const
{
    using Column = ProductListModel::Column;
    const int width = DGCustomer->viewport()->width();
    const QHash<int, int> design{{ProductListModel::Name, width / 2}, {ProductListModel::Price, width / 8},
                                 {ProductListModel::Stock, width / 11}, {ProductListModel::Group, width / 8},
                                 {ProductListModel::Description, width / 8}};
    const bool name = column == Column::Name || column == Column::Group || column == Column::Description;
    return {.chosen = m_callerWidths.value(column, design.value(column)),
            .name = name,
            .fills = column == Column::Description};
}

void manuelsat::applyColumnWidths()
{
    for (int column = 0; column < ProductListModel::ColumnCount; ++column)
        DGCustomer->setColumnHidden(column, m_callerWidths.value(column, column == ProductListModel::Cost ? 0 : -1) == 0);
    m_columns->fit();
}

bool manuelsat::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a row of the list picks it.
    if (watched == DGCustomer) {
        const auto *key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
        if (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            pick();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        yer = static_cast<QLineEdit *>(watched);
    } else if (event->type() == QEvent::KeyPress
               && touchpicker::routeSearchKey(static_cast<QKeyEvent *>(event), DGCustomer, this)) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
