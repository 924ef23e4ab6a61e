/*
 * Lists the bulk price operations of a period, shows the product rows of one of them and hands
 * that operation to the bulk price screen. The two dates and the kind text feed
 * refreshOperations(), which fills m_operations and the upper grid. The number in fisno selects
 * the operation: a change of it runs refreshDetails(), which fills m_details, the lower grid and
 * the count and kind boxes. A click in the upper grid ends in the same place, since
 * chooseOperation() sets fisno. pushBack() reads the operation again by that number before it
 * passes it on.
 */
#include "pricing/ui/toplufiyatraporu.h"

#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "pricing/ui/screenparts.h"
#include "pricing/ui/toplufiyat.h"

#include <QTableView>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum OperationColumn { NumberColumn, DateColumn, TimeColumn, KindColumn, CountColumn, NoteColumn };
constexpr int kDefaultDays = 60;

// refreshOperations() fills these columns by position: number, date, time, kind, product count,
// note. A column moved here has to move there too.
grid::Columns operationColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("sirano"), QStringLiteral("SIRA NO"), ValueKind::Text, 70),
            grid::Column(QStringLiteral("tarih"), QStringLiteral("TARİH"), ValueKind::Date, 90),
            grid::Column(QStringLiteral("saat"), QStringLiteral("SAAT"), ValueKind::Text, 70),
            grid::Column(QStringLiteral("islem"), QStringLiteral("İŞLEM"), ValueKind::Text, 260),
            grid::Column(QStringLiteral("urunmiktari"), QStringLiteral("ÜRÜN SAYISI"), ValueKind::Number, 115),
            grid::Column(QStringLiteral("Not"), QStringLiteral("NOT"), ValueKind::Text, 200)};
}

// refreshDetails() fills these by position as well. The constructor hides the group column by its
// index, 4, so a column inserted before it would make the wrong one disappear.
grid::Columns detailColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("barkod"), QStringLiteral("ÜRÜN KODU"), ValueKind::Text, 130),
            grid::Column(QStringLiteral("urun"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 260),
            grid::Column(QStringLiteral("eskifiyati"), QStringLiteral("ESKİ FİYAT"), ValueKind::Text, 100),
            grid::Column(QStringLiteral("yenifiyati"), QStringLiteral("YENİ FİYATI"), ValueKind::Text, 110),
            grid::Column(QStringLiteral("grup"), QStringLiteral("grup"), ValueKind::Text, 80)};
}

// Read-only stops the user's typing but not setText(), which refreshDetails(), chooseOperation()
// and pushBack() use to change the text.
QLineEdit *shownBox(const QString &name, const QString &text, QWidget *parent)
{
    auto *box = new ElidedBox(parent);
    box->setText(text);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

}  // namespace

// The boxes get their starting values before any signal is connected, so setting them reads
// nothing. The two calls at the end do the first reading, once everything they touch exists.
toplufiyatraporu::toplufiyatraporu(QWidget *parent)
    : PricingWindow(parent)
    , tarih1(namedwidgets::dateBox(QStringLiteral("tarih1"), this))
    , Tarih2(namedwidgets::dateBox(QStringLiteral("Tarih2"), this))
    , cariadi(new QComboBox(this))
    , ListView1(new grid::ui::ListGrid(QStringLiteral("toplufiyatraporu.ListView1"), operationColumns(), this))
    , ListView2(new grid::ui::ListGrid(QStringLiteral("toplufiyatraporu.ListView2"), detailColumns(), this))
    , fisno(new QLineEdit(QStringLiteral("0"), this))
    , sayisi(shownBox(QStringLiteral("sayisi"), QStringLiteral("0"), this))
    , secenek(shownBox(QStringLiteral("secenek"), pricing::bulk::kFixedSale, this))
    , cmdAdd(namedwidgets::touchButton(QStringLiteral("cmdAdd"), QStringLiteral("BİTİR"), this,
                                       pricing::ui::kKey.withPoints(12)))
    , vkToggleButton1(namedwidgets::touchButton(QStringLiteral("vkToggleButton1"), QStringLiteral("YENİLE"), this,
                                                pricing::ui::kKey.withPoints(12)))
{
    setObjectName(QStringLiteral("toplufiyatraporu"));
    setWindowTitle(QStringLiteral("TOPLU FİYAT RAPORU"));
    resize(1000, 680);
    ListView1->setReadAgain([this] { refreshOperations(); });
    ListView2->setReadAgain([this] { refreshDetails(); });
    cariadi->setObjectName(QStringLiteral("cariadi"));
    cariadi->setEditable(true);
    cariadi->lineEdit()->setMaxLength(60);
    // Adding items to an empty combo box makes the first one current, so a new window starts
    // filtered by the first kind until openFor() empties the text.
    cariadi->addItems(pricing::history::kindChoices());
    fisno->setObjectName(QStringLiteral("fisno"));
    fisno->setMaxLength(20);
    for (grid::ui::ListGrid *list : {ListView1, ListView2}) {
        list->setFilterRowVisible(false);
        list->setFooterVisible(false);
    }
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setColumnHidden(4, true);
    // This wider period holds only until openFor() runs, which sets yesterday to today.
    tarih1->setDate(QDate::currentDate().addDays(-kDefaultDays));

    auto *frame = new QGroupBox(QStringLiteral("FİYAT DEĞİŞİKLİĞİ RAPORU"), this);
    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Başlangıç"), frame));
    filters->addWidget(tarih1);
    filters->addWidget(new QLabel(QStringLiteral("Bitiş"), frame));
    filters->addWidget(Tarih2);
    filters->addWidget(new QLabel(QStringLiteral("İşlem"), frame));
    filters->addWidget(cariadi, 1);
    filters->addWidget(namedwidgets::clearButton(QStringLiteral("Image1"), cariadi->lineEdit(), frame));

    auto *chosen = new QGridLayout;
    chosen->addWidget(new QLabel(QStringLiteral("FİŞ AYRINTISI"), frame), 0, 0);
    chosen->addWidget(fisno, 0, 1);
    chosen->addWidget(sayisi, 0, 2);
    chosen->addWidget(new QLabel(QStringLiteral("FİYAT DEĞİŞTİRME İŞLEMİ"), frame), 1, 0);
    chosen->addWidget(secenek, 1, 1, 1, 2);
    chosen->setColumnStretch(1, 1);

    CandyButton *kapat = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("KAPAT"), this,
                                                   pricing::ui::kKey.withPoints(12));
    auto *buttons = new QHBoxLayout;
    buttons->addLayout(chosen, 1);
    for (CandyButton *button : {cmdAdd, vkToggleButton1, kapat})
        buttons->addWidget(button);

    // Widgets created with this window as parent move under the frame here, because a Qt layout
    // reparents the widgets it manages to the widget it belongs to.
    auto *inner = new QVBoxLayout(frame);
    inner->addLayout(filters);
    inner->addWidget(ListView1, 3);
    inner->addWidget(ListView2, 2);
    inner->addLayout(buttons);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(frame);

    connect(tarih1, &QDateEdit::dateChanged, this, &toplufiyatraporu::refreshOperations);
    connect(Tarih2, &QDateEdit::dateChanged, this, &toplufiyatraporu::refreshOperations);
    connect(cariadi, &QComboBox::currentTextChanged, this, &toplufiyatraporu::refreshOperations);
    // textChanged fires for setText() as well as for typing, so a chosen row and a typed number
    // take the same path. A typed number is looked up again at every character.
    connect(fisno, &QLineEdit::textChanged, this, &toplufiyatraporu::refreshDetails);
    // The index of the view is ignored: chooseOperation() wants a model row, which it uses as an
    // index into m_operations.
    connect(ListView1->view(), &QAbstractItemView::clicked, this, [this](const QModelIndex &) {
        chooseOperation(ListView1->currentRow());
    });
    connect(ListView1, &grid::ui::ListGrid::activated, this, &toplufiyatraporu::chooseOperation);
    connect(cmdAdd, &QAbstractButton::clicked, this, [this] { pushBack(pricing::history::Button::Finish); });
    connect(vkToggleButton1, &QAbstractButton::clicked, this, [this] { pushBack(pricing::history::Button::Renew); });
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::close);

    refreshOperations();
    refreshDetails();
}

toplufiyatraporu &toplufiyatraporu::openFor(Toplufiyat *bulkScreen)
{
    toplufiyatraporu &screen = screens::get<toplufiyatraporu>();
    // Held as a QPointer, so it turns null if the bulk screen is destroyed first; pushBack() then
    // opens one itself.
    screen.m_bulkScreen = bulkScreen;
    screen.Tarih2->setDate(QDate::currentDate());
    screen.tarih1->setDate(QDate::currentDate().addDays(-1));
    screen.cariadi->setCurrentText(QString());
    // The setters above cause a read only when they change a value. On a second opening the same
    // day with no filter they may change nothing, so the list is read here in any case.
    screen.refreshOperations();
    screen.show();
    screen.raise();
    screen.activateWindow();
    return screen;
}

void toplufiyatraporu::refreshOperations()
{
    QString error;
    connection::EnsureOpen();
    if (!pricing::history::operations(connection::Db(), cariadi->currentText(), tarih1->date(), Tarih2->date(),
                                      &m_operations, &error)) {
        // None shown, and the list says why.
        m_operations.clear();
        // With m_operations empty as well, chooseOperation() finds no row from an earlier read and
        // pushBack() refuses.
        ListView1->model()->setUnread(error);
        return;
    }
    QList<QVariantList> rows;
    for (const pricing::history::Operation &operation : m_operations)
        rows.append({operation.number, operation.date, operation.time, operation.kind, operation.products,
                     operation.note});
    // Rows keep the order of m_operations, which lets chooseOperation() use a row number as its
    // index.
    ListView1->model()->setRows(rows);
}

// Works from the text of fisno alone, not from the selected row, so it also serves a number
// outside the listed period. A failed read clears the count and kind too, lest they describe an
// operation whose rows are not shown.
void toplufiyatraporu::refreshDetails()
{
    QString error;
    connection::EnsureOpen();
    if (!pricing::history::details(connection::Db(), fisno->text(), &m_details, &error)) {
        m_details.clear();
        sayisi->clear();
        secenek->clear();
        ListView2->model()->setUnread(error);
        return;
    }
    QList<QVariantList> rows;
    for (const pricing::history::Detail &detail : m_details)
        rows.append({detail.barcode, detail.name, detail.oldPrice, detail.newPrice, detail.group});
    ListView2->model()->setRows(rows);
    // A number typed names its operation: its kind and count go with it.
    connection::EnsureOpen();
    const std::optional<pricing::history::Operation> typed = pricing::history::operation(connection::Db(), fisno->text());
    // A number that names no finished operation shows no kind of another.
    sayisi->setText(typed ? QString::number(typed->products) : QString());
    secenek->setText(typed ? typed->kind : QString());
}

void toplufiyatraporu::chooseOperation(int row)
{
    // Covers a grid without a current row as well as a row number left from a longer list.
    if (row < 0 || row >= m_operations.size())
        return;
    const pricing::history::Operation &operation = m_operations.at(row);
    // Count and kind are set first because fisno->setText() runs refreshDetails() at once, and
    // that replaces both with what the database says. If the same number is chosen again,
    // textChanged stays silent and the values set here remain. The reference stays valid
    // throughout, as refreshDetails() leaves m_operations alone.
    sayisi->setText(QString::number(operation.products));
    secenek->setText(operation.kind);
    fisno->setText(operation.number);
}

void toplufiyatraporu::pushBack(pricing::history::Button button)
{
    // The test is on the list, not on fisno: a typed number is refused too while the period and
    // kind match no operation.
    if (m_operations.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QStringLiteral(" "), pricing::history::kChooseOperation);
        return;
    }
    // Catches an operation recorded with a count of 0. A number that names no operation leaves
    // this box empty, not "0", so it passes here and is stopped by the test after the second read.
    if (sayisi->text().trimmed() == QLatin1String("0")) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral("Dikkat"), pricing::history::kNothingToUse);
        return;
    }
    // Read again as it is pushed: the rows shown may have been read while
    // another till was still writing them.
    QString refusal;
    connection::EnsureOpen();
    if (!pricing::history::details(connection::Db(), fisno->text(), &m_details, &refusal)) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"), refusal);
        return;
    }
    // Its kind read with its rows: the one shown may be of the operation
    // chosen before, while this one was still being written.
    const std::optional<pricing::history::Operation> operation =
        pricing::history::operation(connection::Db(), fisno->text());
    // Both parts are needed: rows may exist for a number that operation() does not return, and an
    // operation may have no rows.
    if (m_details.isEmpty() || !operation) {
        msgbox::show(this, QMessageBox::Information, QStringLiteral("Dikkat"), pricing::history::kNothingToUse);
        return;
    }
    secenek->setText(operation->kind);
    // The kind comes from the operation just read, not from the text of secenek, so it belongs to
    // the same number as m_details.
    const pricing::history::PushBack pushed = pricing::history::pushBack(operation->kind, button, m_details);
    Toplufiyat &bulk = m_bulkScreen ? *m_bulkScreen : Toplufiyat::open();
    bulk.receiveOperation(operation->kind, pushed);
    bulk.show();
    bulk.raise();
    bulk.activateWindow();
    // Hidden last, when the bulk screen has already been raised. If the deactivation arrives after
    // this, event() finds the window invisible and skips its reads.
    hide();
}

// Leaving the screen: the end day is today again and both lists are fresh.
bool toplufiyatraporu::event(QEvent *event)
{
    // Changing the end date already reads the operations through dateChanged, but an end date that
    // was today emits nothing, so the explicit call is still needed. The start date and the kind
    // filter stay as the user left them.
    if (event->type() == QEvent::WindowDeactivate && isVisible()) {
        Tarih2->setDate(QDate::currentDate());
        refreshOperations();
        refreshDetails();
    }
    return PricingWindow::event(event);
}
