/*
 * Runs a window that lists accounts, where the derived screen supplies the query, the card and the
 * deletion. Activating the window triggers reload, which loads the model, sorts it, restores the
 * current account and then lets the derived screen read its totals. Two row numberings are in use:
 * model rows, which setCurrentRow and the cell readers take, and displayed positions, which follow
 * the sort; rows() translates between them. Searching, stepping and deleting go by displayed
 * order, so they follow what the user sees.
 */
#include "accounts/ui/accountlist.h"

#include "core/ui/figurelabel.h"
#include "core/db/connection.h"
#include "core/grid/gridmodel.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readstate.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These positions rest on withNumber, which puts the account number in front, and on the setup
// naming the account's name as its first column.
constexpr int kKeyColumn = 0;
constexpr int kNameColumn = 1;
constexpr int kNameLength = 50;
// Room for the count of accounts listed.
constexpr int kCountDigits = 5;
const QString kByName = QStringLiteral("ADINA GÖRE ARA");
const QString kNotFound = QStringLiteral("KAYIT BULUNAMADI!");

}  // namespace

// The initialisers read the parameter `setup`, not m_setup: members are initialised in the order
// of their declaration and m_setup comes last. The list is not read here, because listSql is pure
// virtual and the derived part does not exist yet.
AccountListScreen::AccountListScreen(const Setup &setup, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , DataGrid1(new grid::ui::ListGrid(setup.widthsKey, withNumber(setup), this))
    , lblNo(new FigureLabel({}, kCountDigits, QStringLiteral("9999999"), this))
    , txtName(new QLineEdit(this))
    , cmbSelect(new QComboBox(this))
    , Option1(new QRadioButton(QStringLiteral("Tüm müşteri hesapları"), this))
    , Option2(new QRadioButton(QStringLiteral("Borcu olanların hesapları"), this))
    , m_setup(setup)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    resize(1000, 680);

    lblNo->setObjectName(QStringLiteral("lblNo"));
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(kNameLength);
    cmbSelect->setObjectName(QStringLiteral("cmbSelect"));
    cmbSelect->addItem(kByName);
    cmbSelect->addItems(setup.otherSearchKinds);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2->setObjectName(QStringLiteral("Option2"));
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setTitle(setup.gridTitle);
    connect(DataGrid1, &grid::ui::ListGrid::activated, this, &AccountListScreen::openAccount);
    // Accounts that could not be read are not counted: the list says why.
    DataGrid1->setReadAgain([this] { reload(); });
    DataGrid1->reads()->addFigures({lblNo});
}

grid::Columns AccountListScreen::withNumber(const Setup &setup)
{
    grid::Columns columns{grid::Column(QStringLiteral("no"), QStringLiteral("No"), grid::ValueKind::Number, 60)};
    // Each column is copied, so the setup stays unchanged when an amount column is moved from. The
    // number in front shifts the rest by one: the setup's first column is model column 1, and
    // balanceColumn and sortColumn must count that way.
    for (grid::Column column : setup.columns)
        columns.append(column.kind == grid::ValueKind::Money ? std::move(column).formatted(setup.amountFormat)
                                                              : column);
    return columns;
}

void AccountListScreen::build(QWidget *searchRow, QWidget *footer, QWidget *buttons)
{
    auto *frame = new QGroupBox(m_setup.frameTitle, this);
    auto *inner = new QVBoxLayout(frame);
    inner->addWidget(searchRow);
    // The stretch of 1 gives the list the spare height when the window grows.
    inner->addWidget(DataGrid1, 1);
    inner->addWidget(footer);
    inner->addWidget(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(frame);
}

// A list that could not be read says so over its rows, as long as it
// stays unread: no message comes back with every return to it.
void AccountListScreen::reload()
{
    // Taken before the load replaces the rows. The account number is kept instead of the row,
    // since rows may shift between two readings.
    const int kept = currentAccount();
    connection::EnsureOpen();
    readstate::ReadState *reads = DataGrid1->reads();
    reads->reading();
    grid::GridModel *model = DataGrid1->model();
    model->load(connection::Db(), listSql(), {});
    // Sorted before keepCurrent, whose fallback is the first row as displayed.
    if (m_setup.sortColumn >= 0)
        DataGrid1->rows()->sortBy(m_setup.sortColumn, Qt::AscendingOrder);
    keepCurrent(kept);
    // After a failed reading neither the count nor the derived screen's totals are refreshed;
    // loaded runs only on rows that were read.
    if (model->stage() != core::ReadStage::Read) {
        reads->clear();
        return;
    }
    lblNo->setText(QString::number(model->rowCount()));
    QString error;
    if (loaded(&error))
        reads->read();
    else
        reads->failed(error);
}

int AccountListScreen::currentAccount() const
{
    const int row = DataGrid1->currentRow();
    // 0 stands for no current row, and openAccount relies on that to open nothing.
    return row < 0 ? 0 : int(DataGrid1->model()->number(row, kKeyColumn));
}

void AccountListScreen::openAccount()
{
    if (const int no = currentAccount())
        openCard(no);
}

void AccountListScreen::deleteAccount()
{
    const int row = DataGrid1->currentRow();
    if (row < 0)
        return;
    // This tests the balance as last read into the list, and one below zero blocks the deletion
    // too. deleteRecord may still refuse, and its answer is shown either way.
    if (!DataGrid1->model()->money(row, m_setup.balanceColumn).isZero()) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral(" "), m_setup.hasBalance);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Question, m_setup.deleteQuestionTitle, m_setup.deleteQuestion))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result outcome = deleteRecord(database, currentAccount());
    if (outcome.hasFailed())
        modulegeneral::ShowWarning(outcome.message(), this);
    else
        msgbox::show(this, QMessageBox::Information, outcome.title(), outcome.message());
    // The next account becomes the current one.
    const int shown = DataGrid1->rows()->rowOf(row);
    reload();
    goToPosition(shown);
}

void AccountListScreen::searchFrom(QLineEdit *box, int column)
{
    const QString text = box->text();
    if (text.isEmpty())
        return;
    // With another search kind selected no row is looked for here, but the box is still emptied.
    if (cmbSelect->currentText() == kByName) {
        const QString folded = trtext::fold(text);
        const grid::GridModel *model = DataGrid1->model();
        bool found = false;
        // shownRows yields model rows in displayed order, so the match taken is the topmost one.
        // Both sides are folded before comparing, and only the start counts: "AK" finds "AKIN" but
        // not "BAK".
        for (const int row : DataGrid1->rows()->shownRows()) {
            if (trtext::fold(model->text(row, column)).startsWith(folded)) {
                DataGrid1->setCurrentRow(row);
                found = true;
                break;
            }
        }
        if (!found) {
            msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), kNotFound);
            reload();
        }
    }
    box->clear();
}

void AccountListScreen::searchByName()
{
    searchFrom(txtName, kNameColumn);
}

QHBoxLayout *AccountListScreen::nameSearch(QWidget *row, const QString &caption, int nameStretch)
{
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QPushButton *search = button(QStringLiteral("Command6"), caption, row);
    // The layout moves the combo box and the name box into `row`. Each exists once per screen, so
    // a second call would take them out of the first row.
    layout->addWidget(cmbSelect);
    layout->addWidget(txtName, nameStretch);
    layout->addWidget(search);
    layout->addSpacing(12);
    connect(search, &QPushButton::clicked, this, &AccountListScreen::searchByName);
    connect(txtName, &QLineEdit::returnPressed, this, &AccountListScreen::searchByName);
    return layout;
}

QWidget *AccountListScreen::moveButtons(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The large steps rely on the clamping in step: they reach the first or last row as long as
    // the list is shorter than a million rows.
    const QList<std::tuple<QString, QStyle::StandardPixmap, int>> moves{
        {QStringLiteral("Command1"), QStyle::SP_MediaSkipBackward, -1000000},
        {QStringLiteral("Command2"), QStyle::SP_MediaSeekBackward, -1},
        {QStringLiteral("Command3"), QStyle::SP_MediaSeekForward, 1},
        {QStringLiteral("Command4"), QStyle::SP_MediaSkipForward, 1000000}};
    for (const auto &[name, icon, rows] : moves) {
        auto *move = new QToolButton(row);
        move->setObjectName(name);
        move->setIcon(row->style()->standardIcon(icon));
        move->setIconSize(QSize(28, 28));
        layout->addWidget(move);
        // The init-capture copies the step into the lambda, as C++17 does not allow a structured
        // binding to be captured by its plain name.
        connect(move, &QToolButton::clicked, this, [this, rows = rows] { step(rows); });
    }
    return row;
}

QPushButton *AccountListScreen::button(const QString &name, const QString &caption, QWidget *parent)
{
    return namedwidgets::button(name, caption, parent);
}

void AccountListScreen::step(int rows)
{
    const int count = int(DataGrid1->rows()->shownRows().size());
    if (count == 0)
        return;
    // Without a current row the view reports -1, which is treated as position 0. With 20 rows and
    // position 5, a step of 1 gives 6, a step of 1000000 is clamped to 19 and one of -1000000 to
    // 0.
    const int current = qMax(0, DataGrid1->view()->currentIndex().row());
    DataGrid1->setCurrentRow(DataGrid1->rows()->sourceRow(qBound(0, current + rows, count - 1)));
}

void AccountListScreen::keepCurrent(int key)
{
    const grid::GridModel *model = DataGrid1->model();
    // Searches by account number over the model's rows. If the account is gone, or the key is 0
    // because nothing was current, the first displayed row is chosen; an empty list is left
    // without one.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (int(model->number(row, kKeyColumn)) == key) {
            DataGrid1->setCurrentRow(row);
            return;
        }
    }
    if (!DataGrid1->rows()->shownRows().empty())
        DataGrid1->setCurrentRow(DataGrid1->rows()->sourceRow(0));
}

void AccountListScreen::goToPosition(int position)
{
    // When the last of five rows, position 4, has been deleted, four remain and the position
    // becomes 3. An empty list gives -1 and nothing is selected.
    const int next = qMin(position, int(DataGrid1->rows()->shownRows().size()) - 1);
    if (next >= 0)
        DataGrid1->setCurrentRow(DataGrid1->rows()->sourceRow(next));
}

bool AccountListScreen::event(QEvent *event)
{
    // Changes made on the account card show as soon as the list is in use
    // again.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        reload();
        txtName->setFocus();
    }
    return QWidget::event(event);
}
