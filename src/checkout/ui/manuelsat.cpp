/*
 * Shows a searchable product list with an on-screen letter keypad and hands the picked product to
 * a target named by a mode string. A text change in a search box, typed or tapped, reaches
 * search(), which updates the model and selects the first row. pick() passes the current row and
 * the text of the hidden box nereye to handOverPick(), whose answer decides whether the window
 * closes. yer is the box the keypad writes to, and eventFilter() updates it as the focus moves.
 * Captions are set each time the window is activated.
 */
#include "checkout/ui/manuelsat.h"

#include "checkout/picktargets.h"
#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/settingsstore.h"
#include "core/ui/msgbox.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {

using checkout::ProductListModel;
using checkout::ProductSearchField;

const QString kEnter = QStringLiteral("ENTER");
const QString kSpace = QStringLiteral("BOŞLUK");
const QString kClear = QStringLiteral("SİL");
const QString kBackspace = QStringLiteral("<-----");
const QString kPointAtTheBox = QStringLiteral("Fare imlecini programda bilgi girişi yapacağınız yere getirin");

// One key of the on-screen keypad. The caption is the label and also what pressKey() goes by: it
// either names a command or is the text to type. span counts grid columns.
struct Key {
    int index;
    QString caption;
    int row;
    int column;
    int span = 1;
};

// The letter keypad by key index, laid out as a Turkish Q keyboard.
const QList<Key> &keypad()
{
    static const QList<Key> keys = [] {
        QList<Key> all;
        // Each pair is a key's index and its caption, and its place in the lists gives the row and
        // column. "W" is second in the second list, so it stands at row 1, column 1 with index 72.
        const QList<QList<QPair<int, QString>>> rows{
            {{8, "1"}, {10, "2"}, {13, "3"}, {2, "4"}, {7, "5"}, {12, "6"}, {1, "7"}, {3, "8"}, {4, "9"},
             {11, "0"}, {6, "*"}, {5, "/"}},
            {{73, "Q"}, {72, "W"}, {71, "E"}, {70, "R"}, {69, "T"}, {68, "Y"}, {67, "U"}, {66, "I"}, {65, "O"},
             {64, "P"}, {43, "Ğ"}, {40, "Ü"}},
            {{63, "A"}, {45, "S"}, {46, "D"}, {47, "F"}, {48, "G"}, {49, "H"}, {50, "J"}, {59, "K"}, {60, "L"},
             {42, "Ş"}, {41, "İ"}, {14, ","}},
            {{51, "Z"}, {52, "X"}, {53, "C"}, {54, "V"}, {55, "B"}, {56, "N"}, {57, "M"}, {58, "Ö"}, {61, "Ç"},
             {62, "."}, {0, "@"}, {19, kBackspace}}};
        for (int row = 0; row < rows.size(); ++row) {
            for (int column = 0; column < rows[row].size(); ++column)
                all.append({rows[row][column].first, rows[row][column].second, row, column});
        }
        // The last row fills the same twelve columns as the rows above: 2 for clearing, 7 for the
        // space and 3 for ENTER. pressKey() compares with these same constants, so a caption can
        // be changed in one place.
        all.append({18, kClear, 4, 0, 2});
        all.append({44, kSpace, 4, 2, 7});
        all.append({39, kEnter, 4, 9, 3});
        return all;
    }();
    return keys;
}

// The object name is what a style rule such as QLineEdit#txtSearch matches, so a box renamed here
// loses its own colours.
QLineEdit *makeBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

const char *const kStyle = R"(
manuelsat { background: #e7edf5; }
QLabel.caption { color: #1d3557; font-weight: bold; font-size: 12pt; }
QLineEdit { font-size: 16pt; padding: 4px; border: 2px solid #1d3557; border-radius: 4px; background: white; }
QLineEdit#txtSearch { background: #d62828; color: white; }
QTableView#DGCustomer { font-size: 13pt; background: white; gridline-color: #c9d3e0;
                        selection-background-color: #ffe08a; selection-color: black; }
QTableView#DGCustomer QHeaderView::section { background: #1d3557; color: white; font-weight: bold;
                                             font-size: 11pt; padding: 4px; border: none; }
)";

}  // namespace

manuelsat::manuelsat(QWidget *parent)
    : QWidget(parent)
    , nereye(makeBox(QStringLiteral("nereye"), this))
    , txtSearch(makeBox(QStringLiteral("txtSearch"), this))
    , txtSearch2(makeBox(QStringLiteral("txtSearch2"), this))
    , Text1(makeBox(QStringLiteral("Text1"), this))
    , Text2(makeBox(QStringLiteral("Text2"), this))
    , DGCustomer(new QTableView(this))
    , kapa(new CandyButton(QStringLiteral("KAPAT"), this))
    , m_model(new ProductListModel(this))
    , yer(txtSearch)
{
    setObjectName(QStringLiteral("manuelsat"));
    setWindowTitle(QStringLiteral("MANUEL SATIŞ"));
    // The window deletes itself after closing, so the reference that open() returns must not be
    // used beyond that point.
    setAttribute(Qt::WA_DeleteOnClose);
    // A QWidget subclass needs this attribute to paint a background from a style sheet; without it
    // the manuelsat rule in kStyle would not show.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1String(kStyle));

    // The sale is the target unless open() puts the caller's mode here.
    nereye->setText(checkout::pickmode::Sale);
    nereye->hide();

    DGCustomer->setObjectName(QStringLiteral("DGCustomer"));
    DGCustomer->setModel(m_model);
    DGCustomer->setSelectionBehavior(QAbstractItemView::SelectRows);
    DGCustomer->setSelectionMode(QAbstractItemView::SingleSelection);
    DGCustomer->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGCustomer->setAlternatingRowColors(true);
    DGCustomer->verticalHeader()->hide();
    DGCustomer->verticalHeader()->setDefaultSectionSize(36);
    DGCustomer->horizontalHeader()->setHighlightSections(false);
    // The viewport is watched for resizes, which change the column widths, and the table itself
    // for Enter.
    DGCustomer->viewport()->installEventFilter(this);
    DGCustomer->installEventFilter(this);

    kapa->setObjectName(QStringLiteral("kapa"));
    kapa->setFocusPolicy(Qt::NoFocus);
    kapa->setMinimumSize(140, 56);
    QFont closeFont = kapa->font();
    closeFont.setBold(true);
    closeFont.setPointSize(14);
    kapa->setFont(closeFont);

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
    // The field is copied into the lambda. A reference to the loop's binding would point into
    // searches, which is gone once the constructor returns.
    for (const auto &[box, field] : searches)
        connect(box, &QLineEdit::textChanged, this, [this, field = field](const QString &text) { search(field, text); });
    // When one of these two boxes gets the focus, the filter makes it the keypad's target. yer
    // starts as txtSearch, so there is a target before the first focus event.
    txtSearch->installEventFilter(this);
    txtSearch2->installEventFilter(this);
    connect(DGCustomer, &QTableView::doubleClicked, this, &manuelsat::pick);
    connect(kapa, &QAbstractButton::clicked, this, &QWidget::close);

    connection::EnsureOpen();
    m_model->load(connection::Db());
    // With the first row current, ENTER has a product to pick before any search was made.
    DGCustomer->setCurrentIndex(m_model->index(0, 0));
}

// The mode can be set after the window is shown because it is read only in pick(), at the moment
// of the hand-over.
manuelsat &manuelsat::open(const QString &mode)
{
    manuelsat &picker = screens::show<manuelsat>();
    picker.nereye->setText(mode);
    return picker;
}

QWidget *manuelsat::buildSearchBoxes()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    const auto caption = [panel](const QString &text) {
        auto *label = new QLabel(text, panel);
        // The "class" property is what the QLabel.caption rule in kStyle matches.
        label->setProperty("class", QStringLiteral("caption"));
        return label;
    };
    // These three stay empty here, since their texts depend on the trade code and are filled in by
    // onActivated().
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
    auto *pad = new QWidget(this);
    auto *grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    for (const Key &key : keypad()) {
        auto *button = new CandyButton(key.caption, pad);
        button->setObjectName(QStringLiteral("vkCommand1"));
        button->setProperty("index", key.index);
        // Without this a tap would pull the focus out of the box that is being typed in.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(56, 52);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont font = button->font();
        font.setBold(true);
        font.setPointSize(14);
        button->setFont(font);
        grid->addWidget(button, key.row, key.column, 1, key.span);
        connect(button, &QAbstractButton::clicked, this,
                [this, index = key.index, caption = key.caption] { pressKey(index, caption); });
    }
    return pad;
}

void manuelsat::pressKey(int index, const QString &caption)
{
    // ENTER on the keypad picks at once, while Enter on a real keyboard first moves from a search
    // box to the list.
    if (caption == kEnter) {
        DGCustomer->setFocus();
        pick();
        return;
    }
    yer->setFocus();
    if (caption == kClear) {
        yer->clear();
        return;
    }
    if (caption == kBackspace) {
        // chopped(1) must not be called on an empty string, so an empty box ends here with a hint.
        if (yer->text().isEmpty()) {
            msgbox::show(this, QMessageBox::NoIcon, modulegeneral::ProgramTitle(), kPointAtTheBox);
            return;
        }
        yer->setText(yer->text().chopped(1));
    } else {
        // The character goes to the end of the text wherever the cursor stands. setText() emits
        // textChanged, so each tap searches again: "EL" and a tap on "M" search for "ELM".
        yer->setText(yer->text() + (caption == kSpace ? QStringLiteral(" ") : caption));
    }
    yer->end(false);
}

void manuelsat::search(checkout::ProductSearchField field, const QString &text)
{
    m_model->search(field, text);
    // The current row is set anew because the old one belonged to the previous result. Without
    // hits index(0, 0) is invalid, and pick() copes with that.
    DGCustomer->setCurrentIndex(m_model->index(0, 0));
}

void manuelsat::pick()
{
    // The focus goes back to the name box first, so the cashier can search again if the hand-over
    // is refused and the window stays open.
    txtSearch->setFocus();
    // Having no current row counts as row 0; product() may still find nothing there, which the
    // null test below covers.
    const int row = DGCustomer->currentIndex().isValid() ? DGCustomer->currentIndex().row() : 0;
    const checkout::ProductRow *product = m_model->product(row);
    // An empty list hands over an empty row: the target still runs.
    if (!checkout::handOverPick(nereye->text(), product ? *product : checkout::ProductRow{}))
        return;
    hide();
    close();
}

// The width is stored as well as applied, because each resize and activation works out all widths
// again. It replaces the default of that column, and 0 hides the column.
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

// The trade code is read at each activation, so a changed setting shows in the captions when the
// user returns to the window.
void manuelsat::onActivated()
{
    const checkout::PickerCaptions captions = checkout::pickerCaptions(settings::tradeCode());
    m_nameLabel->setText(captions.name);
    m_groupLabel->setText(captions.group);
    m_descriptionLabel->setText(captions.description);
    m_model->setCaptions(captions.columns);
    applyColumnWidths();
}

void manuelsat::applyColumnWidths()
{
    const int width = DGCustomer->viewport()->width();
    // Default widths are shares of the visible width. At 880 pixels the name gets 440, price,
    // group and description 110 each and the stock 80; the cost column has 0 and stays hidden
    // unless a caller gives it a width.
    QHash<int, int> widths{{ProductListModel::Name, width / 2},      {ProductListModel::Cost, 0},
                           {ProductListModel::Price, width / 8},     {ProductListModel::Stock, width / 11},
                           {ProductListModel::Group, width / 8},     {ProductListModel::Description, width / 8}};
    // Inserting the caller's widths after the defaults lets them win, since an existing key takes
    // the new value.
    widths.insert(m_callerWidths);
    for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
        // This also brings a column back when its width is no longer 0.
        DGCustomer->setColumnHidden(it.key(), it.value() == 0);
        if (it.value() > 0)
            DGCustomer->horizontalHeader()->resizeSection(it.key(), it.value());
    }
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
    if (watched == DGCustomer->viewport()) {
        if (event->type() == QEvent::Resize)
            applyColumnWidths();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::FocusIn) {
        // The table and its viewport have returned above, so watched can only be one of the two
        // filtered line edits and the cast holds. A filter on another kind of widget needs its own
        // branch before this one.
        yer = static_cast<QLineEdit *>(watched);
    } else if (event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        // These keys only move the focus to the list, where a second Enter picks the row. Right is
        // among them, so it does not move the cursor within the text.
        case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Up: case Qt::Key_Right: case Qt::Key_Down:
            DGCustomer->setFocus();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
