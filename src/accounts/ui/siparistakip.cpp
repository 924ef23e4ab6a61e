/*
 * Runs the window for supplier orders: one tab lists the saved orders, one shows the lines of a
 * chosen order and one takes a new order. The hidden boxes sutun1 and sutun2 carry the number of
 * the chosen order and line from the grids to the handlers that edit, cancel or remove them. In
 * the entry tab a single edit box, barkodokut1, floats over the current cell of satisekrani1 and
 * copies what is typed into that cell. The totals, the printout and saveOrder() read the cells
 * through enteredLines(). The last row of that grid is kept as the place for the next product and
 * is left out of the lines.
 */
#include "accounts/ui/siparistakip.h"

#include "accounts/ui/textprint.h"
#include "accounts/ui/siparisurunbul.h"
#include "accounts/ui/tedarikcibul.h"
#include "accounts/suppliers.h"
#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/grid/gridproxy.h"
#include "core/grid/ui/listgrid.h"
#include "core/settingsstore.h"
#include "core/ui/figurebox.h"
#include "core/ui/figurelabel.h"
#include "core/ui/fittedcolumns.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/turkishtext.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include <tuple>

namespace {

namespace orders = accounts::orders;

// The values are positions in orderColumns() and serve as column numbers for text() and
// setFilterText(), so the enum and the list of columns have to change together.
enum OrderColumn { OrderNo, OrderDate, OrderSupplier, OrderTotal, OrderQuantity, OrderState, OrderChanged, OrderNote };
enum LineColumn { LineNo, LineOrder, LineBarcode, LineName, LineQuantity, LineBuyPrice, LineSalePrice, LineStock,
                  LineCritical, LineNote };

// Shared by setTarget() in the constructor and by both places that open the supplier picker, so
// that a pick is matched with this window's callback.
const QString kPickerTarget = QStringLiteral("2");
const QString kMoneyZero = QStringLiteral("0,00");
// buildPeriodRow() dereferences the parsed result directly, so this text and the next must stay
// dates that trtext::parseDate() can read.
const QString kFarPast = QStringLiteral("01.01.2010");
const QString kFarFuture = QStringLiteral("31.12.2099");
// Sets the period the window opens with. The AYLIK key has a 30 of its own and does not follow
// this constant.
constexpr int kListDays = 30;

grid::Columns orderColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("no"), QStringLiteral("NO"), ValueKind::Number, 60),
            grid::Column(QStringLiteral("siparistarihi"), QStringLiteral("TARİH"), ValueKind::Date, 90),
            grid::Column(QStringLiteral("musteriadi"), QStringLiteral("FİRMA"), ValueKind::Text, 180),
            grid::Column(QStringLiteral("toplammiktar"), QStringLiteral("SİPARİŞ TUTARI"), ValueKind::Money, 130)
                .formatted(QStringLiteral("0.00")),
            grid::Column(QStringLiteral("toplamkoli"), QStringLiteral("TOPLAM ADET"), ValueKind::Quantity, 110),
            grid::Column(QStringLiteral("durumu"), QStringLiteral("DURUMU"), ValueKind::Text, 90),
            grid::Column(QStringLiteral("sondegisiklik"), QStringLiteral("SON DEĞİŞİKLİK"), ValueKind::Date, 130),
            grid::Column(QStringLiteral("siparisnotu"), QStringLiteral("NOT"), ValueKind::Text, 180)};
}

// siparisgenelno has no width here and is hidden in buildDetailTab(), but it still takes its place
// in the list; without it the LineColumn values after LineOrder would point one column too far.
grid::Columns lineColumns()
{
    using grid::ValueKind;
    return {grid::Column(QStringLiteral("no"), QStringLiteral("NO"), ValueKind::Number, 60),
            grid::Column(QStringLiteral("siparisgenelno"), QStringLiteral("siparisgenelno"), ValueKind::Number, 0),
            grid::Column(QStringLiteral("barkod"), QStringLiteral("BARKOD"), ValueKind::Text, 120),
            grid::Column(QStringLiteral("urunadi"), QStringLiteral("ÜRÜN ADI"), ValueKind::Text, 220),
            grid::Column(QStringLiteral("miktar"), QStringLiteral("MİKTAR"), ValueKind::Quantity, 80),
            grid::Column(QStringLiteral("alisfiyati"), QStringLiteral("ALIŞ FİYATI"), ValueKind::Money, 100)
                .formatted(QStringLiteral("0.00")),
            grid::Column(QStringLiteral("satisfiyati"), QStringLiteral("SATIŞ FİYATI"), ValueKind::Money, 105)
                .formatted(QStringLiteral("0.00")),
            grid::Column(QStringLiteral("mevcutstok"), QStringLiteral("MEVCUT STOK"), ValueKind::Quantity, 110),
            grid::Column(QStringLiteral("kritikmiktari"), QStringLiteral("KRİTİK STOK"), ValueKind::Quantity, 105),
            grid::Column(QStringLiteral("urunnotu"), QStringLiteral("ÜRÜN NOTU"), ValueKind::Text, 200)};
}

QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumWidth(120);
    return label;
}

// A total of the order: its room kept whatever it shows, a longer figure in
// a smaller type, so that the label beside it never moves.
QLabel *totalLabel(const QString &name, QWidget *parent)
{
    constexpr int kTotalDigits = 14;
    auto *label = new FigureLabel(QString(), kTotalDigits, FigureLabel::kLongestTotal, parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Serves both the filter above the list and the editor of an order, so the two offer the same
// states.
QComboBox *stateBox(const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(orders::stateChoices());
    return box;
}

QTextEdit *noteBox(const QString &name, QWidget *parent)
{
    auto *box = new QTextEdit(parent);
    box->setObjectName(name);
    // Pasted text loses its formatting on the way in, which fits the handlers: they read the notes
    // with toPlainText().
    box->setAcceptRichText(false);
    box->setMaximumHeight(70);
    return box;
}

// The longest code or figure the entry box reads, and the quantity box.
constexpr int kEntryLength = 50;
constexpr int kQuantityLength = 15;

}  // namespace

// Creates the widgets first and leaves their placing to the three build functions. Members are
// initialized in the order the class declares them, whatever the order written here, so
// satisekrani1 has to be declared before barkodokut1, which is built on its viewport. The first
// load of the list and the first placing of the entry box come at the end, once the tabs and their
// connections exist.
siparistakip::siparistakip(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , XTab1(new QTabWidget(this))
    , toptancisec(ElidedBox::shown(QStringLiteral("toptancisec"), this))
    , firmarakam(new QLineEdit(QStringLiteral("0"), this))
    , faturatarihi(namedwidgets::dateBox(QStringLiteral("faturatarihi"), this))
    , satisekrani1(new QTableWidget(1, kEntryColumns, this))
    , barkodokut1(new FigureBox(FigureBox::Kind::Quantity, QStringLiteral("barkodokut1"), satisekrani1->viewport(),
                                kEntryLength))
    , listedensil(namedwidgets::button(QStringLiteral("listedensil"), QStringLiteral("X"), this))
    , aciklama(noteBox(QStringLiteral("aciklama"), this))
    , toplamagirlik(totalLabel(QStringLiteral("toplamagirlik"), this))
    , toplamkoli(totalLabel(QStringLiteral("toplamkoli"), this))
    , TDBGrid1(new grid::ui::ListGrid(QStringLiteral("siparistakip.TDBGrid1"), orderColumns(), this))
    , ilktarih1(namedwidgets::dateBox(QStringLiteral("ilktarih1"), this))
    , ilktarih2(namedwidgets::dateBox(QStringLiteral("ilktarih2"), this))
    , durum(stateBox(QStringLiteral("durum"), this))
    , satan(new QComboBox(this))
    , satislarim(new QFrame(this))
    , kisiekle(new QGroupBox(QStringLiteral("SİPARİŞ BİLGİSİ DÜZENLE"), this))
    , durumu2(stateBox(QStringLiteral("durumu2"), this))
    , siparisnotu(noteBox(QStringLiteral("siparisnotu"), this))
    , sutun1(new QLineEdit(this))
    , siparistarihi(valueLabel(QStringLiteral("siparistarihi"), this))
    , musteriadi(valueLabel(QStringLiteral("musteriadi"), this))
    , durumu(valueLabel(QStringLiteral("durumu"), this))
    , sondegisiklik(valueLabel(QStringLiteral("sondegisiklik"), this))
    , genelnot(valueLabel(QStringLiteral("genelnot"), this))
    , toplamtutar(totalLabel(QStringLiteral("toplamtutar"), this))
    , toplammiktar(totalLabel(QStringLiteral("toplammiktar"), this))
    , TDBGrid2(new grid::ui::ListGrid(QStringLiteral("siparistakip.TDBGrid2"), lineColumns(), this))
    , kisiekle2(new QGroupBox(QStringLiteral("SİPARİŞ BİLGİSİ DÜZENLE"), this))
    , siparismiktar(valueLabel(QStringLiteral("siparismiktar"), this))
    , gidenmiktar((new FigureBox(FigureBox::Kind::Quantity, QStringLiteral("gidenmiktar"), this, kQuantityLength))
                      ->listKeys(figurebox::kDigitsAndComma))
    , urunnotu(noteBox(QStringLiteral("urunnotu"), this))
    , sutun2(new QLineEdit(this))
{
    setObjectName(QStringLiteral("siparistakip"));
    setWindowTitle(QStringLiteral("SİPARİŞ TAKİP"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    resize(screenfit::bounded({1180, 720}));
    XTab1->setObjectName(QStringLiteral("XTab1"));
    // ListTab, DetailTab and EntryTab are used as tab indexes elsewhere, so the order of these
    // three calls has to match their values.
    XTab1->addTab(buildListTab(), QStringLiteral("SİPARİŞLER"));
    XTab1->addTab(buildDetailTab(), QStringLiteral("SİPARİŞ AYRINTISI"));
    XTab1->addTab(buildEntryTab(), QStringLiteral("SİPARİŞ EKLE"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(XTab1);
    // On arrival in the entry tab the focus goes to the entry box, so that typing reaches the
    // current cell without a click first.
    connect(XTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == EntryTab)
            barkodokut1->setFocus();
    });

    // The number of the picked supplier goes into the hidden firmarakam and the name into
    // toptancisec; saveOrder() passes both on. ResetEntry() takes the chosen mark off again.
    tedarikcibul::setTarget(kPickerTarget, this, [this](const tedarikcibul::Picked &picked) {
        firmarakam->setText(QStringLiteral("0"));
        firmarakam->setText(QString::number(picked.no));
        toptancisec->setText(picked.name);
        look::mark(toptancisec, "chosen", true);
    });

    connection::EnsureOpen();
    screenfit::keepChoiceWithinRoom(satan);
    // The blank entry has to come first, because the TÜMÜ key returns to index 0 to drop the firm
    // filter.
    satan->addItem(QString());
    // When the suppliers cannot be read the box is left with the blank entry, and as it is
    // editable a firm can still be typed.
    if (const auto suppliers = accounts::suppliers::allSuppliers(connection::Db()))
        for (const accounts::suppliers::Supplier &supplier : *suppliers)
            satan->addItem(supplier.firma);
    // This is also the first load of the list, since setRange() ends in ReloadOrderList(). Opened
    // on 31 March, it asks for 1 March to 31 March.
    setRange(QDate::currentDate().addDays(-kListDays), QDate::currentDate());
    faturatarihi->setDate(QDate::currentDate());
    ClearEntryGrid();
    XTab1->setCurrentIndex(ListTab);
    if (QScreen *shownOn = screen())
        move(shownOn->availableGeometry().topLeft());
}

siparistakip &siparistakip::open()
{
    return *screens::show<siparistakip>();
}

// Read when something is printed and not kept in the window.
QString siparistakip::businessName() const
{
    return settings::value(settings::key::BusinessName);
}

// ---------------------------------------------------------------- list tab

QWidget *siparistakip::buildListTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(buildPeriodRow(tab));
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setTitle(QStringLiteral("SİPARİŞLER"));
    // Keeps sutun1 in step with the list. A negative row means that no row is current, and sutun1
    // then keeps the number it had.
    connect(TDBGrid1, &grid::ui::ListGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            sutun1->setText(TDBGrid1->model()->text(row, OrderNo));
    });
    connect(TDBGrid1, &grid::ui::ListGrid::activated, this, &siparistakip::LoadOrderLines);
    layout->addWidget(TDBGrid1, 1);
    layout->addWidget(new QLabel(QStringLiteral("SİPARİŞİ ÇİFT TIKLAYARAK  AYRINTISNI GÖREBİLİRSİNİZ"), tab));

    buildHeaderFrame();
    layout->addWidget(kisiekle);
    layout->addLayout(buildListCommands(tab));
    sutun1->hide();
    return tab;
}

// The period of the orders listed, its quick ranges, and the state and firm filters.
QHBoxLayout *siparistakip::buildPeriodRow(QWidget *tab)
{
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("İki tarih arası siparişler"), tab));
    period->addWidget(ilktarih1);
    period->addWidget(ilktarih2);
    satislarim->setObjectName(QStringLiteral("satislarim"));
    auto *quickRow = new QHBoxLayout(satislarim);
    quickRow->setContentsMargins(0, 0, 0, 0);
    // Counted from 15 May, DÜN gives 14 May for both ends, HAFTALIK 8 May to 15 May and AYLIK 15
    // April to 15 May.
    const QDate today = QDate::currentDate();
    const QList<std::tuple<QString, QDate, QDate>> ranges{{QStringLiteral("BUGÜN"), today, today},
                                                          {QStringLiteral("DÜN"), today.addDays(-1), today.addDays(-1)},
                                                          {QStringLiteral("HAFTALIK"), today.addDays(-7), today},
                                                          {QStringLiteral(" AYLIK"), today.addDays(-30), today}};
    QPushButton *firstQuick = nullptr;
    for (const auto &range : ranges) {
        const QDate first = std::get<1>(range);
        const QDate last = std::get<2>(range);
        QPushButton *button = namedwidgets::button(QStringLiteral("aralik"), std::get<0>(range), satislarim);
        if (!firstQuick)
            firstQuick = button;
        // The two dates are captured by value, because they are locals of this turn of the loop
        // and are gone by the time the key is clicked.
        connect(button, &QPushButton::clicked, this, [this, first, last] {
            setRange(first, last);
            satislarim->hide();
        });
        quickRow->addWidget(button);
    }
    QPushButton *quick = namedwidgets::partKey(QStringLiteral("tarihlerarasi"), QStringLiteral("..."), satislarim, tab);
    period->addWidget(quick);
    // The focus moves to the first quick key if the row of ranges is showing at that moment; when
    // the row is hidden, it stays where it is.
    connect(quick, &QPushButton::clicked, this, [this, firstQuick] {
        if (satislarim->isVisible())
            firstQuick->setFocus();
    });
    QPushButton *all = namedwidgets::button(QStringLiteral("tumu"), QStringLiteral("TÜMÜ"), tab);
    period->addWidget(all);
    // The column filters and the firm are dropped before the wide period is loaded.
    // ReloadOrderList(), reached through setRange(), then puts the state filter back to
    // orders::kActive, so the list shows the active orders of the whole span until another state
    // is chosen in durum.
    connect(all, &QPushButton::clicked, this, [this] {
        TDBGrid1->clearFilters();
        satan->setCurrentIndex(0);
        setRange(*trtext::parseDate(kFarPast), *trtext::parseDate(kFarFuture));
    });
    period->addStretch(1);
    period->addWidget(new QLabel(QStringLiteral("DURUMU"), tab));
    period->addWidget(durum);
    period->addWidget(new QLabel(QStringLiteral("FİRMA"), tab));
    satan->setObjectName(QStringLiteral("satan"));
    satan->setEditable(true);
    // Text typed here is a filter; NoInsert keeps Enter from adding it to the list of firms.
    satan->setInsertPolicy(QComboBox::NoInsert);
    satan->setMinimumWidth(160);
    period->addWidget(satan);
    // editingFinished comes on Enter or when the box loses the focus, so the list is not read
    // again for each digit of a half typed date.
    for (QDateEdit *date : {ilktarih1, ilktarih2})
        connect(date, &QDateEdit::editingFinished, this, &siparistakip::ReloadOrderList);
    // The state and the firm go straight to the grid's column filters. They must not go through
    // ReloadOrderList(), which would set the state back to orders::kActive and undo the choice
    // just made.
    connect(durum, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { TDBGrid1->setFilterText(OrderState, text); });
    connect(satan, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { TDBGrid1->setFilterText(OrderSupplier, text); });
    return period;
}

// The frame that edits the chosen order's state and note.
void siparistakip::buildHeaderFrame()
{
    kisiekle->setObjectName(QStringLiteral("kisiekle"));
    auto *frame = new QGridLayout(kisiekle);
    frame->addWidget(new QLabel(QStringLiteral("DURUMU"), kisiekle), 0, 0);
    frame->addWidget(durumu2, 0, 1);
    frame->addWidget(new QLabel(QStringLiteral("GENEL NOT"), kisiekle), 1, 0);
    frame->addWidget(siparisnotu, 1, 1);
    QPushButton *save = namedwidgets::button(QStringLiteral("kaydet1"), QStringLiteral("KAYDET"), kisiekle);
    QPushButton *back = namedwidgets::button(QStringLiteral("vazgec1"), QStringLiteral("VAZGEÇ"), kisiekle);
    frame->addWidget(save, 2, 0);
    frame->addWidget(back, 2, 1);
    connect(save, &QPushButton::clicked, this, &siparistakip::saveOrderHeader);
    connect(back, &QPushButton::clicked, this, &siparistakip::hideHeaderFrame);
    // Stays out of sight until editOrderHeader() has filled it from the current row.
    kisiekle->hide();
}

QHBoxLayout *siparistakip::buildListCommands(QWidget *tab)
{
    auto *buttons = new QHBoxLayout;
    // Takes a member function without arguments, so a key added here needs a handler of that form.
    // The captures are by reference, which holds because the lambda is not kept beyond this
    // function; the connections store the handler and not the lambda.
    const auto add = [&](const QString &name, const QString &caption, void (siparistakip::*handler)()) {
        QPushButton *button = namedwidgets::button(name, caption, tab);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    add(QStringLiteral("ayrinti"), QStringLiteral("SİPARİŞ AYRINTISI"), &siparistakip::LoadOrderLines);
    add(QStringLiteral("duzenle"), QStringLiteral("SİPARİŞ  DÜZENLE"), &siparistakip::editOrderHeader);
    add(QStringLiteral("iptal"), QStringLiteral("SİPARİŞİ İPTAL ET"), &siparistakip::cancelOrder);
    buttons->addStretch(1);
    QPushButton *close = namedwidgets::button(QStringLiteral("kapat0"), QStringLiteral("KAPAT"), tab);
    // Closing also deletes the window, because the constructor sets WA_DeleteOnClose.
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    return buttons;
}

// The blockers silence both date boxes until the function returns, so the list is read once, by
// the explicit call, and not before both dates are in place.
void siparistakip::setRange(const QDate &first, const QDate &last)
{
    const QSignalBlocker from(ilktarih1);
    const QSignalBlocker to(ilktarih2);
    ilktarih1->setDate(first);
    ilktarih2->setDate(last);
    ReloadOrderList();
}

// Reads the orders of the period between the two dates and goes back to showing the active ones.
// It is the common last step of a new period, an edit, a cancellation and a saved entry, so a
// state chosen in durum does not outlast any of these.
void siparistakip::ReloadOrderList()
{
    durum->setCurrentText(orders::kActive);
    // Setting the box is not enough: currentTextChanged is not emitted when the box already shows
    // this state, as can happen after the TÜMÜ key has cleared the grid's filters. The filter is
    // therefore set directly as well.
    TDBGrid1->setFilterText(OrderState, orders::kActive);
    connection::EnsureOpen();
    QString error;
    if (!TDBGrid1->model()->load(connection::Db(), orders::orderListSql(),
                                 orders::orderListValues(ilktarih1->date(), ilktarih2->date()), &error))
        modulegeneral::ShowWarning(error, this);
}

// A failure warns with its message, another result shows its message if it has one, and the rest
// pass in silence. The returned ok() tells the caller whether the change was made;
// removeOrderLine() reads the lines again by it.
bool siparistakip::tellChange(const core::Result &result)
{
    // A row another till removed meanwhile is refused with nothing to say.
    if (result.hasFailed())
        modulegeneral::ShowWarning(result.message(), this);
    else if (!result.message().isEmpty())
        msgbox::show(this, QMessageBox::NoIcon, QString(), result.message());
    return result.ok();
}

// The shared way out of the frame after saving, cancelling the order or backing out. Nothing is
// written here, so VAZGEÇ simply drops what was edited.
void siparistakip::hideHeaderFrame()
{
    durumu2->setCurrentIndex(0);
    siparisnotu->clear();
    kisiekle->hide();
}

void siparistakip::editOrderHeader()
{
    if (sutun1->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kChooseOrder);
        return;
    }
    // sutun1 can still hold a number from an earlier choice while the list is empty or has no
    // current row. The row is therefore checked separately before its cells are read into the
    // frame.
    const int row = TDBGrid1->currentRow();
    if (TDBGrid1->rows()->rowCount() == 0 || row < 0) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kNoOrders);
        return;
    }
    durumu2->setCurrentText(TDBGrid1->model()->text(row, OrderState));
    siparisnotu->setPlainText(TDBGrid1->model()->text(row, OrderNote));
    kisiekle->show();
    siparisnotu->setFocus();
}

// The order is found by the number in sutun1 and not by the current row. Whatever the result, the
// frame is closed and the list read again, so after a refused change it shows what the database
// holds.
void siparistakip::saveOrderHeader()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    tellChange(orders::editHeader(database, sutun1->text().toInt(), durumu2->currentText(), siparisnotu->toPlainText()));
    hideHeaderFrame();
    ReloadOrderList();
}

void siparistakip::cancelOrder()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // With no order chosen nothing is changed, but the frame is still closed and the list read
    // again.
    if (!sutun1->text().isEmpty())
        tellChange(orders::cancelOrder(database, sutun1->text().toInt()));
    hideHeaderFrame();
    ReloadOrderList();
}

// ---------------------------------------------------------------- detail tab

QWidget *siparistakip::buildDetailTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *header = new QGridLayout;
    const QList<QPair<QString, QLabel *>> labels{
        {QStringLiteral("SİPARİŞ TARİHİ"), siparistarihi}, {QStringLiteral("FİRMA ADI"), musteriadi},
        {QStringLiteral("DURUMU"), durumu},                {QStringLiteral("SON DEĞİŞİKLİK"), sondegisiklik},
        {QStringLiteral("GENEL NOT"), genelnot},           {QStringLiteral("TOPLAM TUTAR"), toplamtutar},
        {QStringLiteral("TOPLAM MİKTAR"), toplammiktar}};
    // Fills the header downwards, four pairs to a block, with the caption left of its value. For i
    // = 2 that is row 2, columns 0 and 1; for i = 5 it is row 5 % 4 = 1, columns 2 and 3. The
    // values thus stand in columns 1 and 3, which get the spare width below.
    for (int i = 0; i < labels.size(); ++i) {
        header->addWidget(new QLabel(labels[i].first, tab), i % 4, (i / 4) * 2);
        header->addWidget(labels[i].second, i % 4, (i / 4) * 2 + 1);
    }
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    layout->addLayout(header);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    TDBGrid2->setTitle(QStringLiteral("SİPARİŞ AYRINTISI"));
    TDBGrid2->setColumnHidden(LineOrder, true);
    // sutun2 is to the line what sutun1 is to the order: it keeps the last number chosen when no
    // row is current.
    connect(TDBGrid2, &grid::ui::ListGrid::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            sutun2->setText(TDBGrid2->model()->text(row, LineNo));
    });
    layout->addWidget(TDBGrid2, 1);

    kisiekle2->setObjectName(QStringLiteral("kisiekle2"));
    auto *frame = new QGridLayout(kisiekle2);
    frame->addWidget(new QLabel(QStringLiteral("SİPARİŞ MİKTAR"), kisiekle2), 0, 0);
    frame->addWidget(siparismiktar, 0, 1);
    frame->addWidget(new QLabel(QStringLiteral("MİKTARI DÜZENLE"), kisiekle2), 1, 0);
    frame->addWidget(gidenmiktar, 1, 1);
    frame->addWidget(new QLabel(QStringLiteral("ÜRÜN NOTU"), kisiekle2), 2, 0);
    frame->addWidget(urunnotu, 2, 1);
    QPushButton *save = namedwidgets::button(QStringLiteral("kaydet2"), QStringLiteral("KAYDET"), kisiekle2);
    QPushButton *back = namedwidgets::button(QStringLiteral("vazgec2"), QStringLiteral("VAZGEÇ"), kisiekle2);
    frame->addWidget(save, 3, 0);
    frame->addWidget(back, 3, 1);
    connect(save, &QPushButton::clicked, this, &siparistakip::saveOrderLine);
    connect(back, &QPushButton::clicked, this, &siparistakip::hideLineFrame);
    kisiekle2->hide();
    layout->addWidget(kisiekle2);

    auto *buttons = new QHBoxLayout;
    const auto add = [&](const QString &name, const QString &caption, void (siparistakip::*handler)()) {
        QPushButton *button = namedwidgets::button(name, caption, tab);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    add(QStringLiteral("urunduzenle"), QStringLiteral("SİPARİŞ ÜRÜN DÜZENLE"), &siparistakip::editOrderLine);
    add(QStringLiteral("urunusil"), QStringLiteral("ÜRÜNÜ SİL"), &siparistakip::removeOrderLine);
    add(QStringLiteral("yazdir1"), QStringLiteral("YAZDIR"), &siparistakip::printOrder);
    buttons->addStretch(1);
    QPushButton *close = namedwidgets::button(QStringLiteral("kapat1"), QStringLiteral("KAPAT"), tab);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    sutun2->hide();
    return tab;
}

// Fills the detail tab for the current order of the first tab. The header labels are copied from
// the row already in the list, and the lines are read from the database. Without a current order
// it returns before touching anything, so the tab keeps what it showed.
void siparistakip::LoadOrderLines()
{
    const int row = TDBGrid1->currentRow();
    if (TDBGrid1->rows()->rowCount() == 0 || row < 0)
        return;
    const grid::GridModel &model = *TDBGrid1->model();
    // Has to come before the load below, which takes the order number from sutun1.
    sutun1->setText(model.text(row, OrderNo));
    siparistarihi->setText(model.text(row, OrderDate));
    musteriadi->setText(model.text(row, OrderSupplier));
    toplamtutar->setText(model.text(row, OrderTotal));
    toplammiktar->setText(model.text(row, OrderQuantity));
    durumu->setText(model.text(row, OrderState));
    sondegisiklik->setText(model.text(row, OrderChanged));
    genelnot->setText(model.text(row, OrderNote));
    connection::EnsureOpen();
    QString error;
    if (!TDBGrid2->model()->load(connection::Db(), orders::orderLinesSql(), {sutun1->text().toInt()}, &error))
        modulegeneral::ShowWarning(error, this);
    XTab1->setCurrentIndex(DetailTab);
}

void siparistakip::hideLineFrame()
{
    gidenmiktar->clear();
    urunnotu->clear();
    kisiekle2->hide();
}

void siparistakip::editOrderLine()
{
    if (sutun2->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kChooseLine);
        return;
    }
    const int row = TDBGrid2->currentRow();
    if (TDBGrid2->rows()->rowCount() == 0 || row < 0) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kNoLinesListed);
        return;
    }
    // The saved quantity goes to a label for comparison, while the box for the new one starts
    // empty, so no figure from an earlier edit is left in it.
    siparismiktar->setText(TDBGrid2->model()->text(row, LineQuantity));
    gidenmiktar->clear();
    urunnotu->setPlainText(TDBGrid2->model()->text(row, LineNote));
    kisiekle2->show();
    urunnotu->setFocus();
}

void siparistakip::saveOrderLine()
{
    const std::optional<Quantity> quantity = figurebox::readQuantity(gidenmiktar, orders::kEnterNewQuantity, QString());
    // Without a readable quantity nothing is written and the frame stays open with its note, so
    // the figure can be mended and saved again.
    if (!quantity)
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    tellChange(orders::editLine(database, sutun2->text().toInt(), *quantity, urunnotu->toPlainText()));
    hideLineFrame();
    // Goes by the current row of the first tab's grid and not by the line just saved; if that grid
    // has no current row, the lines are not read again.
    LoadOrderLines();
}

void siparistakip::removeOrderLine()
{
    if (sutun2->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kChooseLineToRemove);
        return;
    }
    if (!msgbox::ask(this, QMessageBox::Warning, orders::kRemoveQuestionTitle, orders::kRemoveQuestion))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    if (tellChange(orders::removeLine(database, sutun2->text().toInt())))
        LoadOrderLines();
    // Comes after the reading, which may make a row current and so write its number here. Emptying
    // the box last means that the next removal needs a fresh choice of line, after a refused
    // removal too.
    sutun2->clear();
}

void siparistakip::printOrder()
{
    const grid::GridModel &model = *TDBGrid2->model();
    if (model.rowCount() == 0) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kListEmpty);
        return;
    }
    // The lines are taken from the grid and not read again, so the paper matches what the tab
    // shows.
    QList<orders::SavedOrderLine> lines;
    for (int row = 0; row < model.rowCount(); ++row)
        lines.append({model.quantity(row, LineQuantity), model.text(row, LineName), model.money(row, LineBuyPrice)});
    // The total is read back from the text of the label; a text that does not parse gives a
    // default Money() instead of stopping the print.
    const Money total = Money::parse(toplamtutar->text()).value_or(Money());
    textprint::printText(orders::orderPrintout(businessName(), siparistarihi->text(), musteriadi->text(), lines,
                                                    total, toplammiktar->text(), genelnot->text()),
                              windowTitle(), this);
}

// ---------------------------------------------------------------- entry tab

QWidget *siparistakip::buildEntryTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *header = new QHBoxLayout;
    toptancisec->setText(orders::kNoSupplierChosen);
    // A touch on it chooses the supplier.
    toptancisec->setFocusPolicy(Qt::StrongFocus);
    toptancisec->installEventFilter(this);
    firmarakam->setObjectName(QStringLiteral("firmarakam"));
    firmarakam->hide();
    QPushButton *pick = namedwidgets::button(QStringLiteral("Image6"), QStringLiteral("..."), tab);
    // Nothing is awaited here: the choice comes back through the callback set in the constructor.
    connect(pick, &QPushButton::clicked, this, [] { tedarikcibul::open(kPickerTarget, false, true); });
    header->addWidget(new QLabel(QStringLiteral("TEDARİKCİ"), tab));
    header->addWidget(toptancisec, 2);
    header->addWidget(pick);
    header->addSpacing(20);
    header->addWidget(new QLabel(QStringLiteral("SİPARİŞ TARİHİ"), tab));
    header->addWidget(faturatarihi);
    header->addStretch(1);
    layout->addLayout(header);

    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setHorizontalHeaderLabels({QString(), QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"),
                                             QStringLiteral("MİKTAR"), QStringLiteral("AL.FİYATI"),
                                             QStringLiteral("SAT.FİYATI"), QStringLiteral("STOK"),
                                             QStringLiteral("KRİ.STOK"), QStringLiteral("TEDARİKCİ"),
                                             QStringLiteral("TEDARİKCİ NO")});
    // The cells have no editors of their own. Typing goes through barkodokut1, whose kind and keys
    // are set to suit the current column.
    satisekrani1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    satisekrani1->setSelectionMode(QAbstractItemView::SingleSelection);
    satisekrani1->verticalHeader()->hide();
    // One width for each column in the order of the headings above; a new column needs a heading,
    // a width and a larger kEntryColumns. The last one is 0, as the supplier's number is hidden
    // and kept just for saving.
    const QList<int> widths{30, 110, 230, 90, 90, 90, 80, 80, 130, 0};
    for (int column = 0; column < widths.size(); ++column)
        satisekrani1->setColumnWidth(column, widths[column]);
    satisekrani1->setColumnHidden(SupplierNoColumn, true);
    // Codes, prices and stock whole on every row; the product's name takes
    // what they leave.
    m_lineColumns = grid::ui::keepColumnsFitted(satisekrani1, {NameColumn, SupplierColumn}, NameColumn);
    // The filter sees a key before the box does, which is how the arrow keys come to move between
    // cells instead of moving the cursor in the text.
    barkodokut1->installEventFilter(this);
    // textEdited is emitted for typing but not for setText(), so filling the box from a cell does
    // not write back into the grid. Code that puts in a text on the user's behalf has to call
    // onEntryEdited() itself.
    connect(barkodokut1, &QLineEdit::textEdited, this, &siparistakip::onEntryEdited);
    connect(satisekrani1, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { onCurrentCellChanged(row, column); });
    // A click on the cell that is already current sends no currentCellChanged, and for the sale
    // price onCurrentCellChanged() does not place the box. Both cases are covered by placing and
    // focusing it here.
    connect(satisekrani1, &QTableWidget::cellClicked, this, [this] {
        placeEntryBox();
        barkodokut1->setFocus();
    });
    auto *lines = new QHBoxLayout;
    listedensil->setFixedWidth(36);
    listedensil->setFocusPolicy(Qt::NoFocus);
    connect(listedensil, &QPushButton::clicked, this, &siparistakip::removeCurrentLine);
    lines->addWidget(listedensil, 0, Qt::AlignTop);
    lines->addWidget(satisekrani1, 1);
    layout->addLayout(lines, 1);

    aciklama->hide();
    layout->addWidget(aciklama);
    auto *totals = new QHBoxLayout;
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("TOPLAM TUTAR"), tab));
    totals->addWidget(toplamagirlik);
    totals->addWidget(new QLabel(QStringLiteral("TOPLAM MİKTAR"), tab));
    totals->addWidget(toplamkoli);
    layout->addLayout(totals);

    auto *buttons = new QHBoxLayout;
    const auto add = [&](const QString &name, const QString &caption, auto handler) {
        QPushButton *button = namedwidgets::button(name, caption, tab);
        // The keys of this row do not take the focus when clicked, so the entry box can keep it
        // and the next code can be typed straight away.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    add(QStringLiteral("notekle"), QStringLiteral("NOT EKLE "), [this] {
        aciklama->setVisible(!aciklama->isVisible());
        if (aciklama->isVisible())
            aciklama->setFocus();
    });
    add(QStringLiteral("kaydet"), QStringLiteral("KAYDET"), [this] { saveOrder(); });
    add(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), [this] { printEntry(); });
    add(QStringLiteral("satirsil"), QStringLiteral("SATIR SİL  (F2)"), [this] {
        // On the free row there is nothing to remove, so the key just gives the focus back to the
        // entry box.
        if (holdsProduct(satisekrani1->currentRow())) {
            removeCurrentLine();
            barkodokut1->clear();
        } else {
            barkodokut1->setFocus();
        }
        RecalcTotals();
    });
    add(QStringLiteral("urunbul"), QStringLiteral("ÜRÜN BUL (F8)"), [this] {
        // The free row's barcode becomes current before the search opens, so that a code handed to
        // typePickedCode() lands in a new line and not in the one last worked on.
        setCurrentCell(entryRow(), BarcodeColumn);
        barkodokut1->clear();
        siparisurunbul::open();
    });
    add(QStringLiteral("iptalet"), QStringLiteral("İPTAL ET"), [this] { cancelEntry(); });
    buttons->addStretch(1);
    add(QStringLiteral("kapat2"), QStringLiteral("KAPAT"), [this] { close(); });
    layout->addLayout(buttons);
    return tab;
}

// The free row is the last one. With three products entered there are four rows and this gives 3,
// which is also the number of lines that enteredLines() returns. At least one row has to exist:
// ClearEntryGrid() leaves one, and removeCurrentLine() does not remove a row while this is 0.
int siparistakip::entryRow() const
{
    return satisekrani1->rowCount() - 1;
}

// Goes by the name and not by the barcode, since a code still being typed is already in its cell
// before the lookup has found a product. For a row of -1 item() gives null, so the call ahead of
// the row check does no harm.
bool siparistakip::holdsProduct(int row) const
{
    const QTableWidgetItem *name = satisekrani1->item(row, NameColumn);
    return row >= 0 && name && !name->text().isEmpty();
}

// clearContents() removes the items but keeps the headings, and one row is left because the entry
// needs a free row to type in.
void siparistakip::ClearEntryGrid()
{
    satisekrani1->clearContents();
    satisekrani1->setRowCount(1);
    setCurrentCell(0, BarcodeColumn);
}

// Readies the tab for the next order. The note is not touched here; saveOrder() clears it itself.
// The focus is set last because ClearEntryGrid() moves the current cell, and
// onCurrentCellChanged() may then draw the focus to the entry box.
void siparistakip::ResetEntry()
{
    barkodokut1->clear();
    firmarakam->setText(QStringLiteral("0"));
    faturatarihi->setDate(QDate::currentDate());
    toptancisec->setText(orders::kNoSupplierAfterReset);
    look::mark(toptancisec, "chosen", false);
    toplamagirlik->setText(kMoneyZero);
    toplamkoli->setText(QStringLiteral("0"));
    ClearEntryGrid();
    toptancisec->setFocus();
}

QList<orders::OrderLine> siparistakip::enteredLines() const
{
    QList<orders::OrderLine> lines;
    // A cell that was never written has no item and reads as an empty text.
    const auto cell = [this](int row, int column) {
        const QTableWidgetItem *item = satisekrani1->item(row, column);
        return item ? item->text() : QString();
    };
    // Stops before the free row, so a code still being typed there is not counted, saved or
    // printed. The cells are passed by position and must follow the order of OrderLine's fields.
    for (int row = 0; row < entryRow(); ++row)
        lines.append({cell(row, BarcodeColumn), cell(row, NameColumn), cell(row, QuantityColumn),
                      cell(row, BuyPriceColumn), cell(row, SalePriceColumn), cell(row, StockColumn),
                      cell(row, CriticalColumn), cell(row, SupplierColumn), cell(row, SupplierNoColumn)});
    return lines;
}

// Works the sums out anew from the cells and keeps no running total, so a removed or rewritten
// line needs no correction. toplamagirlik shows the money and toplamkoli the quantity.
void siparistakip::RecalcTotals()
{
    const orders::OrderTotals totals = orders::totalsOf(enteredLines());
    toplamagirlik->setText(orders::moneyTotalText(totals.money));
    toplamkoli->setText(orders::quantityTotalText(totals.quantity));
}

// The first cell stays blank and the others follow the column order, so that enteredLines() reads
// the same fields back. setItem() takes ownership of the new item and deletes the one it replaces,
// which lets a row be written twice.
void siparistakip::writeLine(int row, const orders::OrderLine &line)
{
    const QStringList cells{QString(),        line.barcode, line.name,     line.quantity, line.buyPrice,
                            line.salePrice,   line.stock,   line.critical, line.supplier, line.supplierNo};
    for (int column = 0; column < cells.size(); ++column)
        satisekrani1->setItem(row, column, new QTableWidgetItem(cells[column]));
}

// Holds the row between 0 and the free row and the column between the barcode and the supplier, so
// the arrow keys can pass row - 1 or column + 1 unchecked: Up on row 0 asks for -1 and stays on 0.
// The box is placed even if the cell is the same, because the grid then sends no signal although
// its text may have changed.
void siparistakip::setCurrentCell(int row, int column)
{
    satisekrani1->setCurrentCell(qBound(0, row, entryRow()), qBound(int(BarcodeColumn), column, int(SupplierColumn)));
    placeEntryBox();
}

// Fits the entry box to the current cell: what it accepts, its alignment, whether it can be typed
// in, its text and its place. On a column that takes no typing the box is left as it was.
void siparistakip::placeEntryBox()
{
    const int row = satisekrani1->currentRow();
    const int column = satisekrani1->currentColumn();
    if (column == BarcodeColumn || column == QuantityColumn || column == BuyPriceColumn
        || column == SalePriceColumn) {
        const QTableWidgetItem *item = satisekrani1->item(row, column);
        // A product's code is not typed over; the quantity's keys are the
        // digits and the comma; the prices are figures of their own.
        const bool code = column == BarcodeColumn;
        barkodokut1->setKind(code ? std::nullopt
                                  : std::optional(column == QuantityColumn ? FigureBox::Kind::Quantity
                                                                           : FigureBox::Kind::Money));
        barkodokut1->listKeys(column == QuantityColumn ? figurebox::kDigitsAndComma : QString());
        barkodokut1->setAlignment(code ? Qt::AlignLeft : Qt::AlignRight);
        barkodokut1->setReadOnly(code && holdsProduct(row));
        // While this is set onEntryEdited() returns at once, so a text put in by the code is not
        // taken for typing.
        m_placing = true;
        barkodokut1->setText(item ? item->text() : QString());
        m_placing = false;
        // visualRect() answers in the viewport's coordinates, which fit because the box is a child
        // of the viewport.
        barkodokut1->setGeometry(satisekrani1->visualRect(satisekrani1->model()->index(row, column)));
        barkodokut1->show();
        barkodokut1->raise();
    }
}

void siparistakip::onCurrentCellChanged(int row, int column)
{
    if (row < 0)
        return;
    // The buy price does not stay current: the cell goes back to the quantity of the same row.
    // That move calls this handler again, and the inner call places the box, so the outer one has
    // nothing left to do.
    if (column == BuyPriceColumn) {
        satisekrani1->setCurrentCell(row, QuantityColumn);
        return;
    }
    if (column == BarcodeColumn || column == QuantityColumn) {
        placeEntryBox();
        barkodokut1->setFocus();
        barkodokut1->selectAll();
    }
}

// Copies the text into the current cell at each edit, so the cells hold what was typed even if
// Enter is not pressed. The totals are not worked out here; they wait for a step that calls
// RecalcTotals(), such as Enter on a quantity.
void siparistakip::onEntryEdited(const QString &text)
{
    if (m_placing)
        return;
    const int row = satisekrani1->currentRow();
    const int column = satisekrani1->currentColumn();
    if (row < 0 || column < BarcodeColumn)
        return;
    QTableWidgetItem *item = satisekrani1->item(row, column);
    // The cells of a fresh row have no item yet, so one is made at the first key; the table owns
    // it from then on.
    if (!item)
        satisekrani1->setItem(row, column, item = new QTableWidgetItem);
    item->setText(text);
}

// Turns the code in the box into a whole line of the order. A product found fills the current row,
// and the quantity becomes the next cell to type in. On another column than the barcode it does
// nothing.
void siparistakip::LookUpBarcode()
{
    if (satisekrani1->currentColumn() != BarcodeColumn)
        return;
    const QString code = barkodokut1->text();
    connection::EnsureOpen();
    const std::optional<orders::OrderLine> line = orders::lookUpProduct(connection::Db(), code);
    if (!line) {
        // An empty code that finds nothing passes without a message. An unknown one is reported
        // and then taken out of both the box and the cell, since onEntryEdited() had already
        // copied it there.
        if (!code.isEmpty())
            msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kUnknownProduct);
        barkodokut1->clear();
        if (QTableWidgetItem *item = satisekrani1->item(satisekrani1->currentRow(), BarcodeColumn))
            item->setText(QString());
        return;
    }
    const int row = satisekrani1->currentRow();
    writeLine(row, *line);
    // Filling the free row calls for a new one: with three rows and row 2 filled, the count
    // becomes 4 and entryRow() 3. Enter on the code of an earlier row writes that row again and
    // must not add a second free row.
    if (row == entryRow())
        satisekrani1->setRowCount(satisekrani1->rowCount() + 1);
    barkodokut1->clear();
    setCurrentCell(row, QuantityColumn);
    barkodokut1->setFocus();
}

// Works as if the code had been typed and Enter pressed. The barcode cell has to be current
// beforehand, as the F8 key arranges, because the copy and the lookup both act on the current
// cell.
void siparistakip::typePickedCode(const QString &code)
{
    barkodokut1->setFocus();
    barkodokut1->setText(code);
    onEntryEdited(code);
    LookUpBarcode();
}

void siparistakip::appendLines(const QList<orders::OrderLine> &lines)
{
    // Taken before the table grows. With two products in place it is 2; three more lines raise the
    // count from 3 to 6, land in rows 2, 3 and 4, and leave row 5 free.
    int row = entryRow();
    m_lineColumns->fill([&] {
        satisekrani1->setRowCount(satisekrani1->rowCount() + lines.size());
        for (const orders::OrderLine &line : lines)
            writeLine(row++, line);
    });
    setCurrentCell(entryRow(), BarcodeColumn);
}

// With no products entered it resets the whole tab; on a product it removes the row and works out
// the totals; on the free row it just returns the focus. In all three cases the barcode of the
// free row ends up as the current cell.
void siparistakip::removeCurrentLine()
{
    if (entryRow() == 0) {
        ResetEntry();
        barkodokut1->setFocus();
    } else if (holdsProduct(satisekrani1->currentRow())) {
        satisekrani1->removeRow(satisekrani1->currentRow());
        RecalcTotals();
    } else {
        barkodokut1->setFocus();
    }
    setCurrentCell(entryRow(), BarcodeColumn);
}

void siparistakip::cancelEntry()
{
    look::mark(barkodokut1, "class", QStringLiteral("cancelling"));
    if (!msgbox::ask(this, QMessageBox::Warning, QString(), orders::kCancelQuestion))
        return;
    // Emptying the grid first leaves one row, so removeCurrentLine() finds entryRow() at 0 and
    // resets the supplier, the date and the totals too. Called before the clearing, it would take
    // out just one line of an order that has several.
    ClearEntryGrid();
    removeCurrentLine();
    aciklama->hide();
    RecalcTotals();
}

// Checks the lines, asks with the totals, writes the order and then clears the tab. Each refusal
// on the way returns before anything is cleared, so the entry stays as typed and can be mended.
void siparistakip::saveOrder()
{
    const QList<orders::OrderLine> lines = enteredLines();
    if (lines.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kNoLines);
        return;
    }
    // The lines are already copied, so moving the current cell does not change what is checked and
    // saved.
    setCurrentCell(entryRow(), BarcodeColumn);
    // Checked ahead of the question, so nobody is asked to confirm an order that is then turned
    // down.
    if (const std::optional<QString> refused = orders::refusal(lines)) {
        msgbox::show(this, QMessageBox::NoIcon, orders::kEmptyFieldTitle, *refused);
        return;
    }
    // Worked out from the very lines to be saved and not read from the labels, which can lag
    // behind, since typing alone does not refresh them.
    const orders::OrderTotals totals = orders::totalsOf(lines);
    if (!msgbox::ask(this, QMessageBox::Question, QStringLiteral("   "), orders::kSaveQuestion,
                     QStringLiteral("TOPLAM: %1\nMİKTAR: %2")
                         .arg(figurebox::shown(totals.money), orders::quantityTotalText(totals.quantity)),
                     QMessageBox::No))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    const core::Result saved = orders::saveOrder(
        database, {faturatarihi->date(), toptancisec->text(), firmarakam->text(), aciklama->toPlainText()}, lines);
    // A failed save keeps the lines, the supplier and the note in place for another try.
    if (!modulegeneral::WarnUnlessDone(saved, this))
        return;
    aciklama->hide();
    // ResetEntry() leaves the note alone, so without this it would be saved with the next order as
    // well.
    aciklama->clear();
    msgbox::show(this, QMessageBox::Information, QStringLiteral("  "), saved.message());
    ResetEntry();
    XTab1->setCurrentIndex(ListTab);
    ReloadOrderList();
}

// Prints the order as it stands and then goes on to saveOrder(), with its own checks and question.
// The paper comes first and does not depend on the save: answering no there leaves a printed order
// that is not stored.
void siparistakip::printEntry()
{
    const QList<orders::OrderLine> lines = enteredLines();
    if (lines.isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, QString(), orders::kPrintNoLines);
        return;
    }
    textprint::printText(orders::entryPrintout(businessName(), QDateTime::currentDateTime(), toptancisec->text(),
                                                    lines, orders::totalsOf(lines), aciklama->toPlainText()),
                              windowTitle(), this);
    saveOrder();
}

// Returns true for a key it has dealt with, which keeps the event from the box, and false for the
// rest, which are then typed as usual. Enter leads from the code to the quantity and on to the
// next row's code; on another column it is taken without effect.
bool siparistakip::onEntryKey(QKeyEvent *event)
{
    const int row = satisekrani1->currentRow();
    const int column = satisekrani1->currentColumn();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (column == BarcodeColumn) {
            LookUpBarcode();
        } else if (column == QuantityColumn) {
            // A quantity that does not read stays in its cell to be mended.
            if (const QString why = barkodokut1->refusal(); !barkodokut1->text().trimmed().isEmpty() && !why.isEmpty()) {
                msgbox::show(this, QMessageBox::NoIcon, QString(), why);
                return true;
            }
            // Going past the end is held back by setCurrentCell(). With products in rows 0 and 1,
            // Enter on the quantity of row 1 leads to the free row 2.
            setCurrentCell(row + 1, BarcodeColumn);
            RecalcTotals();
        }
        return true;
    case Qt::Key_Up:
        setCurrentCell(row - 1, column);
        return true;
    case Qt::Key_Down:
        setCurrentCell(row + 1, column);
        return true;
    case Qt::Key_Left:
        setCurrentCell(row, column - 1);
        return true;
    // On the quantity this asks for the buy price, and onCurrentCellChanged() sends it back, so
    // the quantity stays current.
    case Qt::Key_Right:
        setCurrentCell(row, column + 1);
        return true;
    case Qt::Key_F2:
        if (holdsProduct(row)) {
            removeCurrentLine();
            barkodokut1->clear();
        }
        RecalcTotals();
        return true;
    case Qt::Key_F8:
        setCurrentCell(entryRow(), BarcodeColumn);
        barkodokut1->clear();
        siparisurunbul::open();
        return true;
    default:
        break;
    }
    return false;
}

bool siparistakip::eventFilter(QObject *watched, QEvent *event)
{
    // The cast is sound because the type was checked first: a KeyPress event is a QKeyEvent.
    if (watched == barkodokut1 && event->type() == QEvent::KeyPress)
        return onEntryKey(static_cast<QKeyEvent *>(event));
    // The press opens the picker and is swallowed, so the box does not act on it as well. Events
    // not handled here go on to the base class.
    if (watched == toptancisec && event->type() == QEvent::MouseButtonPress) {
        tedarikcibul::open(kPickerTarget, false, false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
