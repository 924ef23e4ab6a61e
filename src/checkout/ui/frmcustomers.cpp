/*
 * Shows the stored sale lines in a grid that can be sorted, filtered, stepped through and
 * searched, and lets a manager change or delete them. Sorting and filtering only alter m_query;
 * reload turns it into SQL, fills the grid's model and then sets which controls work, so each
 * change to the query or the data ends there. The grid has two row numberings, the model's and the
 * displayed one of rows(), and code that moves the selection converts between them. Editing opens
 * a separate form that writes the line itself and, once accepted, makes the list reload.
 */
#include "checkout/ui/frmcustomers.h"

#include "accounts/customers.h"
#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/grid/gridmodel.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/figurebox.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "platform/turkishtext.h"

#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace list = checkout::saleslist;

const QString kTitle = QStringLiteral("SATIŞ LİSTESİ");
// Put first among the customer choices of the edit form, ahead of the stored customers.
const QString kWalkIn = QStringLiteral("Peşin müşteri");
const QString kDanger = QStringLiteral("DİKKAT EDİN BUNUN DÖNÜŞÜ YOKTUR");

// These are the model's column numbers, so the order has to match listColumns entry by entry. A
// column added in one place alone would shift what search, currentNo and editCurrent read.
enum Column { No, Date, CustomerCode, Barcode, Product, Customer, Amount, Price, Total };

grid::Columns listColumns()
{
    using grid::Column;
    using grid::ValueKind;
    // The value kind matters beyond display: the find dialog looks for part of a text in Text
    // columns, compares days in Date columns and compares numbers in the rest.
    return {Column(QStringLiteral("no"), QStringLiteral("no"), ValueKind::Number, 60),
            Column(QStringLiteral("tarih"), QStringLiteral("tarih"), ValueKind::Date, 90),
            Column(QStringLiteral("musterikod"), QStringLiteral("musterikod"), ValueKind::Text, 100),
            Column(QStringLiteral("barkod2"), QStringLiteral("Barkodu"), ValueKind::Text, 120),
            Column(QStringLiteral("urun2"), QStringLiteral("Ürün"), ValueKind::Text, 200),
            Column(QStringLiteral("musteriadi"), QStringLiteral("Müşteri adı"), ValueKind::Text, 150),
            Column(QStringLiteral("adet"), QStringLiteral("Adet"), ValueKind::Quantity, 70),
            Column(QStringLiteral("fiyat"), QStringLiteral("Fiyatı"), ValueKind::Money, 100).formatted(QStringLiteral("#,##0.00 TL")),
            Column(QStringLiteral("toplam"), QStringLiteral("Toplam"), ValueKind::Money, 100).formatted(QStringLiteral("#,##0.00 TL"))};
}

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *made = new QPushButton(caption, parent);
    made->setObjectName(name);
    return made;
}

// The find dialog's choices: caption and grid column.
const QList<QPair<QString, int>> &searchChoices()
{
    // Each caption carries its model column, because the choices skip CustomerCode and Total and
    // so their positions differ from the column numbers: "Barkoddan ara" is choice 2 but column 3.
    static const QList<QPair<QString, int>> choices{
        {QStringLiteral("No'dan ara"), No},          {QStringLiteral("Tarih' ten ara"), Date},
        {QStringLiteral("Barkoddan ara"), Barcode},  {QStringLiteral("Üründen ara"), Product},
        {QStringLiteral("Müşteriden ara"), Customer}, {QStringLiteral("Adetten ara"), Amount},
        {QStringLiteral("Fiyattan ara"), Price}};
    return choices;
}

}  // namespace

frmcustomers::frmcustomers(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmcustomers"));
    setWindowTitle(kTitle);
    // Closing destroys the window, so the sort, the filter and the selection last only as long as
    // it is open.
    setAttribute(Qt::WA_DeleteOnClose);

    DataGrid1 = new grid::ui::ListGrid(QStringLiteral("frmcustomers"), listColumns(), this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setFilterRowVisible(false);
    connect(DataGrid1, &grid::ui::ListGrid::activated, this, &frmcustomers::editCurrent);
    QGroupBox *navigation = buildNavigation();
    QGroupBox *sorting = buildSorting();
    QGroupBox *filtering = buildFiltering();
    QGroupBox *operations = buildOperations();
    Command1 = button(QStringLiteral("Kapat"), QStringLiteral("Command1"), this);
    QPushButton *back = button(QStringLiteral("GERİ"), QStringLiteral("vkCommand1"), this);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    auto *side = new QVBoxLayout;
    side->addWidget(sorting);
    side->addWidget(filtering);
    side->addWidget(operations);
    side->addStretch(1);
    side->addWidget(Command1);
    side->addWidget(back);
    auto *main = new QVBoxLayout;
    main->addWidget(DataGrid1, 1);
    main->addWidget(navigation);
    auto *root = new QHBoxLayout(this);
    root->addLayout(main, 1);
    root->addLayout(side);

    // What a user may do is worked out in enablecontrols at each reload. Closing on both signals
    // keeps a window set up for one user from staying open for the next.
    connect(&signin::currentUser(), &signin::CurrentUser::signedOut, this, &QWidget::close);
    connect(&signin::currentUser(), &signin::CurrentUser::signedIn, this, &QWidget::close);

    resize(1000, 680);
    // The label shows the model's row count, the same figure reload uses. lblttlrec has to exist
    // by now, which is why buildNavigation runs earlier.
    DataGrid1->addSummary({lblttlrec},
                          [this] { lblttlrec->setText(QString::number(DataGrid1->model()->rowCount())); });
    DataGrid1->setReadAgain([this] { reload(); });
    // The first load comes last because it ends in enablecontrols, which touches the buttons and
    // boxes made by all four build methods.
    reload();
}

// The first, previous, next and last keys under the list, and the count.
QGroupBox *frmcustomers::buildNavigation()
{
    auto *navigation = new QGroupBox(this);
    auto *navigationRow = new QHBoxLayout(navigation);
    const QStringList captions{QStringLiteral("İlk satışınız"), QStringLiteral("Geri"), QStringLiteral("İleri"),
                               QStringLiteral("Son satışınız")};
    // The position in captions is the number navigate gets: 0 first, 1 previous, 2 next, 3 last.
    // Reordering the captions alone would give the keys the wrong moves.
    for (int i = 0; i < captions.size(); ++i) {
        QPushButton *step = button(captions[i], QStringLiteral("cmdnavigate"), navigation);
        step->setProperty("index", i);
        connect(step, &QPushButton::clicked, this, [this, i] { navigate(i); });
        cmdnavigate << step;
        navigationRow->addWidget(step);
    }
    navigationRow->addWidget(new QLabel(QStringLiteral("Toplam satış"), navigation));
    lblttlrec = new QLabel(navigation);
    lblttlrec->setObjectName(QStringLiteral("lblttlrec"));
    navigationRow->addWidget(lblttlrec);
    return navigation;
}

QGroupBox *frmcustomers::buildSorting()
{
    auto *sorting = new QGroupBox(QStringLiteral("SIRALAMA"), this);
    cbosort = new QComboBox(sorting);
    cbosort->setObjectName(QStringLiteral("cbosort"));
    cbosort->addItems(list::fieldChoices());
    ascending = new QRadioButton(QStringLiteral("A'dan Z' ya"), sorting);
    descending = new QRadioButton(QStringLiteral("Z' den A' ya"), sorting);
    ascending->setChecked(true);
    auto *sortLayout = new QFormLayout(sorting);
    sortLayout->addRow(QStringLiteral("Sıralanacak Bölümü seçin:"), cbosort);
    sortLayout->addRow(ascending, descending);

    const auto resort = [this] {
        // The combo's index is cast straight to a Field, so fieldChoices has to list its captions
        // in the order of that enum. The filter combo relies on the same rule.
        m_query.sortBy = static_cast<list::Field>(cbosort->currentIndex());
        m_query.descending = descending->isChecked();
        reload();
    };
    // The activated and clicked signals come from the user's own choice, not from setting the
    // widgets in code, so setChecked above starts no reload.
    connect(cbosort, &QComboBox::activated, this, resort);
    connect(ascending, &QRadioButton::clicked, this, resort);
    connect(descending, &QRadioButton::clicked, this, resort);
    return sorting;
}

QGroupBox *frmcustomers::buildFiltering()
{
    auto *filtering = new QGroupBox(QStringLiteral("FİLTRELEME"), this);
    cbofield = new QComboBox(filtering);
    cbofield->setObjectName(QStringLiteral("cbofield"));
    cbofield->addItems(list::fieldChoices());
    txtvalue = new QLineEdit(filtering);
    txtvalue->setObjectName(QStringLiteral("txtvalue"));
    txtvalue->setMaxLength(50);
    cmdfilter = button(QStringLiteral("Filtrele"), QStringLiteral("cmdfilter"), filtering);
    cmdremfilter = button(QStringLiteral("&İptal et"), QStringLiteral("cmdremfilter"), filtering);
    // There is no filter to take off at first; applyFilter enables this key, while removeFilter
    // and deleteAll disable it again.
    cmdremfilter->setEnabled(false);
    auto *filterLayout = new QFormLayout(filtering);
    filterLayout->addRow(QStringLiteral("Bölüm seç:"), cbofield);
    filterLayout->addRow(QStringLiteral("Filitrelenecek değeri girin:"), txtvalue);
    auto *filterButtons = new QHBoxLayout;
    filterButtons->addWidget(cmdfilter);
    filterButtons->addWidget(cmdremfilter);
    filterLayout->addRow(filterButtons);

    connect(cmdfilter, &QPushButton::clicked, this, &frmcustomers::applyFilter);
    connect(txtvalue, &QLineEdit::returnPressed, this, &frmcustomers::applyFilter);
    connect(cmdremfilter, &QPushButton::clicked, this, &frmcustomers::removeFilter);
    return filtering;
}

QGroupBox *frmcustomers::buildOperations()
{
    auto *operations = new QGroupBox(QStringLiteral("İşlemler"), this);
    // The object name differs from the member's name, so a lookup by name has to ask for
    // "cmdnewmod".
    cmdedit = button(QStringLiteral("&Düzenle"), QStringLiteral("cmdnewmod"), operations);
    cmdDelete = button(QStringLiteral("&Sil"), QStringLiteral("cmdDelete"), operations);
    cmdsearch = button(QStringLiteral("&Ara"), QStringLiteral("cmdsearch"), operations);
    cmddelall = button(QStringLiteral("Hepsini Sil"), QStringLiteral("cmddelall"), operations);
    auto *operationLayout = new QVBoxLayout(operations);
    for (QPushButton *each : {cmdedit, cmdDelete, cmdsearch, cmddelall})
        operationLayout->addWidget(each);

    connect(cmdedit, &QPushButton::clicked, this, &frmcustomers::editCurrent);
    connect(cmdDelete, &QPushButton::clicked, this, &frmcustomers::deleteCurrent);
    connect(cmddelall, &QPushButton::clicked, this, &frmcustomers::deleteAll);
    connect(cmdsearch, &QPushButton::clicked, this, &frmcustomers::search);
    return operations;
}

void frmcustomers::open()
{
    frmcustomers &screen = *screens::show<frmcustomers>();
    screen.move(0, 0);
}

void frmcustomers::reload()
{
    // The connection is made ready before Db() is used for the load below.
    connection::EnsureOpen();
    QVariantList values;
    // The query's values come back in a separate list and go to load beside the SQL, so both have
    // to come from the same listSql call.
    const QString sql = list::listSql(m_query, &values);
    // Lines that could not be read are not counted: the list says why.
    DataGrid1->model()->load(connection::Db(), sql, values);
    const int count = DataGrid1->model()->rowCount();
    enablecontrols(count > 0);
    // With no row selected, the first displayed one is taken. Row 0 is a displayed position, which
    // sourceRow turns into the model row that setCurrentRow expects; after sorting in the grid the
    // two can differ.
    if (count > 0 && DataGrid1->currentRow() < 0)
        DataGrid1->setCurrentRow(DataGrid1->rows()->sourceRow(0));
}

void frmcustomers::enablecontrols(bool enabled)
{
    // Only a manager changes the list; everyone may look through it.
    const bool manager = signin::currentUser().IsManager();
    // The filter box, its value and its key are left out on purpose of use: a filter that matches
    // nothing gives an empty list, and the user still has to be able to change it.
    for (QWidget *each : std::initializer_list<QWidget *>{cmdsearch, cbosort, ascending, descending})
        each->setEnabled(enabled);
    // A list that could not be read keeps its "TEKRAR OKU" working.
    DataGrid1->setEnabled(enabled || DataGrid1->model()->stage() == core::ReadStage::Failed);
    for (QPushButton *each : cmdnavigate)
        each->setEnabled(enabled);
    // Besides greying the button, the state of cmdedit is what editCurrent tests, so it also
    // decides whether activating a grid row opens the form.
    for (QPushButton *each : {cmdedit, cmdDelete, cmddelall})
        each->setEnabled(enabled && manager);
}

void frmcustomers::applyFilter()
{
    // The field and value are copied into m_query only here, so editing the boxes changes nothing
    // until the filter is applied, and a later re-sort keeps the filter last applied.
    m_query.filterBy = static_cast<list::Field>(cbofield->currentIndex());
    m_query.filterValue = txtvalue->text();
    reload();
    cmdremfilter->setEnabled(true);
}

void frmcustomers::removeFilter()
{
    cmdremfilter->setEnabled(false);
    // An unset filterBy means no filter. The typed text stays in txtvalue, so the same filter can
    // be applied again with one press.
    m_query.filterBy.reset();
    m_query.filterValue.clear();
    reload();
}

void frmcustomers::navigate(int buttonIndex)
{
    const int shown = DataGrid1->rows()->rowCount();
    if (shown == 0)
        return;
    // Steps are counted in displayed positions, so they follow the order on screen. A negative
    // position, when no row is current, is raised to 0.
    const int current = std::max(0, DataGrid1->rows()->rowOf(DataGrid1->currentRow()));
    // The target may fall one outside the list and is clamped afterwards. With 5 rows shown and
    // the last one current, next gives 4 + 1 = 5, clamped to 4; previous on the first row gives
    // -1, clamped to 0.
    const int target = buttonIndex == 0 ? 0 : buttonIndex == 3 ? shown - 1 : current + (buttonIndex == 1 ? -1 : 1);
    DataGrid1->setCurrentRow(DataGrid1->rows()->sourceRow(std::clamp(target, 0, shown - 1)));
}

// Gives the sale number from the current row, or -1 when there is none; deleteCurrent relies on
// the negative value to stop.
qint64 frmcustomers::currentNo() const
{
    const int row = DataGrid1->currentRow();
    return row < 0 ? -1 : static_cast<qint64>(DataGrid1->model()->number(row, No));
}

void frmcustomers::editCurrent()
{
    const int row = DataGrid1->currentRow();
    // The grid's activated signal leads here as well as the button, so the button's enabled state
    // is checked to hold both ways to the manager rule.
    if (row < 0 || !cmdedit->isEnabled())
        return;
    grid::GridModel *model = DataGrid1->model();
    // The form reads these five texts by position: barcode, product, customer, quantity, price.
    // Changing the order here means changing the values.value indexes in its constructor.
    auto *form = new frmcustomer_addmod(currentNo(),
                                        {model->text(row, Barcode), model->text(row, Product),
                                         model->text(row, Customer), model->quantity(row, Amount).text(),
                                         model->money(row, Price).plainText()},
                                        this);
    // The form's open() returns at once instead of waiting, so the reload hangs on the accepted
    // signal; a cancelled form causes none. The form deletes itself on closing.
    connect(form, &QDialog::accepted, this, &frmcustomers::reload);
    form->open();
}

void frmcustomers::deleteCurrent()
{
    const qint64 no = currentNo();
    // The number is tested first, so no question appears when there is no row to delete.
    if (no < 0 || !msgbox::ask(this, QMessageBox::Question, QStringLiteral("     "), QStringLiteral("Kayıt silinsinmi?")))
        return;
    const core::Result outcome =
        list::deleteLine(connection::Db(), no, signin::currentUser().CurrentUserName(), QDateTime::currentDateTime());
    if (!outcome.ok())
        msgbox::show(this, QMessageBox::Critical, kTitle, outcome.message());
    // The list is read again after a failure too, so it shows what the database holds rather than
    // what was attempted.
    reload();
}

void frmcustomers::deleteAll()
{
    // Two separate confirmations are needed; the second is asked only after a yes to the first.
    // The active filter is not passed to the deletion, so it does not narrow what is deleted.
    if (!msgbox::ask(this, QMessageBox::Question, kDanger, QStringLiteral("TÜM SATIŞLAR SİLİNSİNMİ?"))
        || !msgbox::ask(this, QMessageBox::Question, kDanger,
                        QStringLiteral("BUNUN DÖNÜŞÜ YOK TÜM SATIŞLAR SİLİNMESİNİ ONAYLAYIN?")))
        return;
    const core::Result outcome =
        list::deleteAll(connection::Db(), signin::currentUser().CurrentUserName(), QDateTime::currentDateTime());
    if (!outcome.ok())
        msgbox::show(this, QMessageBox::Critical, kTitle, outcome.message());
    // The filter is dropped before reloading, whatever the outcome, so the list then shows the
    // stored lines unfiltered.
    cmdremfilter->setEnabled(false);
    m_query.filterBy.reset();
    reload();
}

// The find dialog: the next row, in the order shown, whose chosen column
// holds the text (texts) or equals it (numbers, dates).
void frmcustomers::search()
{
    // The dialog lives on the stack and the handlers below capture local variables by reference.
    // That holds because exec() does not return until the dialog is closed; showing it without
    // waiting would leave those references dangling.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("ara"));
    dialog.setWindowTitle(QStringLiteral("Arama"));
    auto *cbosearch = new QComboBox(&dialog);
    cbosearch->setObjectName(QStringLiteral("cbosearch"));
    for (const auto &[caption, column] : searchChoices())
        cbosearch->addItem(caption, column);
    auto *value = new QLineEdit(&dialog);
    value->setObjectName(QStringLiteral("txtvalue"));
    QPushButton *find = button(QStringLiteral("&ARA"), QStringLiteral("cmdsearch"), &dialog);
    QPushButton *close = button(QStringLiteral("&KAPAT"), QStringLiteral("cmdcancel"), &dialog);
    auto *layout = new QFormLayout(&dialog);
    layout->addRow(QStringLiteral("Aranılacak yeri seçin:\n(ör: Üründen ara)"), cbosearch);
    layout->addRow(QStringLiteral("Aranılacak kelimeyi yazın:"), value);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(find);
    buttons->addWidget(close);
    layout->addRow(buttons);

    // Tells whether the present search has already hit a row. It decides where the next press
    // starts and which closing message appears; new text or another column resets it.
    bool found = false;
    const auto restart = [&] {
        found = false;
        find->setText(QStringLiteral("&ARA"));
    };
    connect(value, &QLineEdit::textEdited, &dialog, restart);
    connect(cbosearch, &QComboBox::activated, &dialog, restart);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    connect(find, &QPushButton::clicked, &dialog, [&] {
        const QString text = value->text().trimmed();
        if (text.isEmpty()) {
            value->setFocus();
            return;
        }
        // This is the model column stored with the caption, not the position in the combo.
        const int column = cbosearch->currentData().toInt();
        grid::GridProxy *shown = DataGrid1->rows();
        const grid::Columns &columns = DataGrid1->model()->columns();
        const bool isText = columns.at(column).kind == grid::ValueKind::Text;
        // The typed text and the cell are folded by the same function before comparison, so they
        // meet in one form.
        const QString wanted = trtext::fold(text);
        const auto matches = [&](int modelRow) {
            const QString cell = DataGrid1->model()->text(modelRow, column);
            if (isText)
                return trtext::fold(cell).contains(wanted);
            // Text that does not parse leaves the optional empty and matches no row: "abc" sought
            // in the price column ends in the not-found message.
            const std::optional<double> number = trtext::parseNumber(text);
            const std::optional<QDate> date = trtext::parseDate(text);
            if (columns.at(column).kind == grid::ValueKind::Date)
                return date && DataGrid1->model()->value(modelRow, column).toDate() == *date;
            // qFuzzyCompare works relative to the size of its arguments and is unsuited to zero,
            // so 1 is added to both sides: a search for 0 compares 1 with 1.
            return number && qFuzzyCompare(1 + DataGrid1->model()->number(modelRow, column), 1 + *number);
        };
        // A fresh search starts at the top, whatever row is selected. After a hit at displayed row
        // 3 the next press starts at 4, so the same row is not found twice.
        const int start = found ? shown->rowOf(DataGrid1->currentRow()) + 1 : 0;
        for (int row = start; row < shown->rowCount(); ++row) {
            if (matches(shown->sourceRow(row))) {
                DataGrid1->setCurrentRow(shown->sourceRow(row));
                found = true;
                find->setText(QStringLiteral("Sonraki"));
                return;
            }
        }
        // Here no further row matched. After an earlier hit the search is reported as finished and
        // found stays true, so another press looks again from below the last hit instead of
        // returning to the top.
        if (found)
            msgbox::show(&dialog, QMessageBox::Information, QStringLiteral("Arama"), QStringLiteral("Arama tamamlandı."));
        else
            msgbox::show(&dialog, QMessageBox::Warning, QStringLiteral("Arama"),
                         QStringLiteral("Aramalarda '") + text + QStringLiteral("' bulunamadı.Arandığı yer : '")
                             + cbosearch->currentText() + QStringLiteral("'."));
    });
    dialog.exec();
}

frmcustomer_addmod::frmcustomer_addmod(qint64 no, const QStringList &values, QWidget *parent)
    : QDialog(parent), m_no(no)
{
    setObjectName(QStringLiteral("frmcustomer_addmod"));
    setWindowTitle(QStringLiteral("Satışı düzenle"));
    setAttribute(Qt::WA_DeleteOnClose);
    const auto box = [this](const QString &name, const QString &text) {
        auto *made = new QLineEdit(text, this);
        made->setObjectName(name);
        made->setMaxLength(50);
        return made;
    };
    // The number is only displayed; save uses m_no, so this box does not decide which line is
    // written.
    txtc_code = ElidedBox::shown(QStringLiteral("txtc_code"), this);
    txtc_code->setText(QString::number(no));
    txtc_addr = box(QStringLiteral("txtc_addr"), values.value(0));
    txtc_name = box(QStringLiteral("txtc_name"), values.value(1));
    txtc_cont_no = new QComboBox(this);
    txtc_cont_no->setObjectName(QStringLiteral("txtc_cont_no"));
    txtc_cont_no->setEditable(true);
    screenfit::keepChoiceWithinRoom(txtc_cont_no);
    txtc_cont_no->addItem(kWalkIn);
    // If the customers cannot be read, the form still opens with the walk-in choice alone, and a
    // name can be typed because the combo is editable.
    if (const auto customers = accounts::allCustomers(connection::Db()))
        for (const accounts::Customer &customer : *customers)
            txtc_cont_no->addItem(customer.caption());
    // Set after the items are added. In an editable combo this fills the text itself, so a stored
    // name that is not among the choices is still shown and kept.
    txtc_cont_no->setCurrentText(values.value(2));
    // A returned line's quantity is below zero.
    txtfax_no = (new FigureBox(FigureBox::Kind::Quantity, QStringLiteral("txtfax_no"), this))->belowZero();
    txtfax_no->setText(values.value(3));
    txtemail_addr = new FigureBox(FigureBox::Kind::Money, QStringLiteral("txtemail_addr"), this);
    txtemail_addr->setText(values.value(4));
    Text1 = ElidedBox::shown(QStringLiteral("Text1"), this);
    QPushButton *cmdsave = button(QStringLiteral("&Kaydet"), QStringLiteral("cmdsave"), this);
    QPushButton *cmdcancel = button(QStringLiteral("&Kapat"), QStringLiteral("cmdcancel"), this);

    auto *layout = new QFormLayout(this);
    layout->addRow(new QLabel(QStringLiteral("SATIŞ DÜZENLE"), this));
    layout->addRow(QStringLiteral("Satış no:"), txtc_code);
    layout->addRow(QStringLiteral("*Barkod:"), txtc_addr);
    layout->addRow(QStringLiteral("*Ürün:"), txtc_name);
    layout->addRow(QStringLiteral("*Müşteri:"), txtc_cont_no);
    layout->addRow(QStringLiteral("Adet:"), txtfax_no);
    layout->addRow(QStringLiteral("Fiyat:"), txtemail_addr);
    layout->addRow(QStringLiteral("Toplam :"), Text1);
    layout->addRow(new QLabel(QStringLiteral("Otomatik hesaplar. Boş alan bırakmayın"), this));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdsave);
    buttons->addWidget(cmdcancel);
    layout->addRow(buttons);

    connect(txtfax_no, &QLineEdit::textChanged, this, &frmcustomer_addmod::recompute);
    connect(txtemail_addr, &QLineEdit::textChanged, this, &frmcustomer_addmod::recompute);
    connect(cmdsave, &QPushButton::clicked, this, &frmcustomer_addmod::save);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    // The quantity and price were filled before their signals were connected, so the first total
    // has to be computed explicitly.
    recompute();
}

void frmcustomer_addmod::recompute()
{
    // Either figure may be missing or half typed; the total is then left blank instead of showing
    // a stale one. With quantity 3 and price 8,45 it is 25,35.
    const std::optional<Quantity> quantity = txtfax_no->quantity();
    const std::optional<Money> price = txtemail_addr->money();
    Text1->setText(quantity && price ? (*quantity * *price).text() : QString());
}

void frmcustomer_addmod::save()
{
    // Blank boxes are refused before any figure is read, and the first one in this order gets the
    // focus. The order starts with the product, although the barcode stands above it on the form.
    for (QWidget *each : std::initializer_list<QWidget *>{txtc_name, txtc_addr, txtc_cont_no, txtfax_no, txtemail_addr}) {
        // The combo is the one widget here that is not a QLineEdit, so its text is taken
        // separately; the static_cast holds for the other four, and a widget of another type added
        // to the list would break it.
        const QString text = each == txtc_cont_no ? txtc_cont_no->currentText() : static_cast<QLineEdit *>(each)->text();
        if (text.trimmed().isEmpty()) {
            msgbox::show(this, QMessageBox::Information, windowTitle(), list::kEmptyBoxRefusal);
            each->setFocus();
            return;
        }
    }
    // An unreadable quantity ends the save before the price is looked at, so one press deals with
    // one wrong figure.
    const std::optional<Quantity> quantity =
        figurebox::readQuantity(txtfax_no, QStringLiteral("Adet miktarı rakam olmalıdır ÖRNEK : 8"), windowTitle());
    if (!quantity)
        return;
    const std::optional<Money> price =
        figurebox::readMoney(txtemail_addr, QStringLiteral("Fiyat rakam olmalıdır ÖRNEK : 8,45"), windowTitle());
    if (!price)
        return;
    // The line is identified by the number given at construction. The computed total is not passed
    // along, only the quantity and price it comes from.
    const core::Result outcome = list::updateLine(
        connection::Db(), m_no,
        {txtc_addr->text(), txtc_name->text(), txtc_cont_no->currentText(), *quantity, *price},
        signin::currentUser().CurrentUserName(), QDateTime::currentDateTime());
    // A failed write keeps the form open with everything typed, so the user can try again or
    // cancel.
    if (!outcome.ok()) {
        msgbox::show(this, QMessageBox::Critical, QStringLiteral("Hata"), outcome.message());
        return;
    }
    // Reached only after a successful write. Accepting closes the form and emits the signal on
    // which editCurrent reloads the list.
    accept();
}
