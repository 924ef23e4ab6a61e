/*
 * Lets the user enter, change and save one purchase invoice. m_entry holds the lines and works out
 * the totals; the table shows them through m_model, and a single box, barkodokut1, is laid over
 * the current cell to take the typing. Typed text goes into m_entry at once, Enter or a move to
 * another cell has it worked out, and showGrid() brings table, totals and box back in step.
 * m_syncing mutes the handlers while the code itself changes the cell or the box. Products can
 * also arrive from the pickers, a spreadsheet or a reversed invoice, and save() checks everything
 * before writing.
 */
#include "accounts/ui/alisyeni.h"

#include "accounts/invoicefiles.h"
#include "accounts/ports.h"
#include "accounts/purchasesave.h"
#include "accounts/suppliercard.h"
#include "accounts/ui/textprint.h"
#include "accounts/ui/invoicegridmodel.h"
#include "accounts/ui/stokbulara.h"
#include "accounts/ui/tedarikcibul.h"
#include "core/db/connection.h"
#include "core/controls/klavyeyeni.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/grid/columnfit.h"
#include "core/ui/figurebox.h"
#include "core/ui/fittedcolumns.h"
#include "core/ui/elidedbox.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/figurelabel.h"
#include "core/settingsstore.h"
#include "core/ui/filedialogs.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/readingprogress.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "platform/report/printer.h"
#include "platform/turkishtext.h"
#include "products/picktargets.h"
#include "products/productrecord.h"
#include "products/ui/urunlistesiyeni.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace purchases = accounts::purchases;
namespace col = accounts::purchases::column;

// Just long enough for enterPickedCode() to return to the event loop before the code is entered,
// since entering it may open a message or another window.
constexpr int kPickedCodeDelayMs = 10;
constexpr int kIncomingDelayMs = 500;
// Column widths are given in twips, 1440 to the inch; at 96 pixels to the inch that makes 15 to a
// pixel, so 1500 twips are 100 pixels.
constexpr int kTwipsPerPixel = 15;
// Also the height of the delete button, which has to cover exactly one row.
constexpr int kRowHeight = 30;
// Past the longest figure a paid amount holds, so a longer one stays whole to be refused.
constexpr int kPaidLength = 24;
// The longest code or figure the entry box reads.
constexpr int kEntryLength = 50;

// Written with the decimal comma, and used wherever a total is blank, so an empty figure looks
// like a computed zero.
const QString kZeroTotal = QStringLiteral("0,00");
// The supplier's balance: room for "12.345.678,90".
constexpr int kBalanceDigits = 10;
const QString kCancelQuestion = QStringLiteral(" ALIŞ FATURANIZ İPTAL EDİLSİN Mİ  ?  ");
const QString kRangeTitle = QStringLiteral("UYARI");
// These two codes name the boxes to the on-screen keyboard. registerKeyboardBoxes() registers them
// and eventFilter() opens the keyboard with them, so both must use the same constants.
const QString kInvoiceNumberCode = QStringLiteral("22");
const QString kPaidCode = QStringLiteral("23");

// Gives the 31 entries "0" to "30". They are only suggestions: the boxes using them are editable,
// so a higher percentage can be typed.
QStringList discountItems()
{
    QStringList items;
    for (int percent = 0; percent <= 30; ++percent)
        items << QString::number(percent);
    return items;
}

// An editable list is a discount percent typed in the figure box, its keys
// the digits.
QComboBox *makeCombo(const QString &name, const QStringList &items, bool editable, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    if (editable) {
        combo->setEditable(true);
        // The combo box takes ownership of this line edit. eventFilter() casts iskontosec's line
        // edit back to FigureBox to ask why a text is refused, so an editable list must go on
        // getting a FigureBox here.
        combo->setLineEdit((new FigureBox(FigureBox::Kind::Percent, QString(), combo))->listKeys(QStringLiteral("0123456789")));
        combo->setInsertPolicy(QComboBox::NoInsert);
    }
    combo->addItems(items);
    return combo;
}

QLabel *totalLabel(const QString &name, QWidget *parent)
{
    // A long total takes a smaller type, never a wider screen.
    constexpr int kTotalDigits = 12;
    auto *label = new FigureLabel(kZeroTotal, kTotalDigits, QStringLiteral("99.999.999.999,9999"), parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setProperty("class", QStringLiteral("total"));
    return label;
}

const namedwidgets::KeyLook kActionKey{.fitted = true, .least = {118, 44}, .scaled = true};

}  // namespace

// The entry box and the delete button are children of the table's viewport, so the table must be
// created before them, and the rectangles the table reports for its cells can be used as their
// positions directly. m_entry likewise has to exist before m_model, which reads its grid.
alisyeni::alisyeni(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , toptancisec(ElidedBox::shown(QStringLiteral("toptancisec"), this))
    , toptancisec2(new ElidedLabel(purchases::kNoSupplierCaption, this))
    , firmarakam(new QLineEdit(QStringLiteral("0"), this))
    , eskiborcun(new FigureLabel(kZeroTotal, kBalanceDigits, FigureLabel::kLongestBalance, this))
    , faturano(new QLineEdit(this))
    , faturatarihi(new QDateEdit(QDate::currentDate(), this))
    , faturatipi(makeCombo(QStringLiteral("faturatipi"), {QStringLiteral("KDV HARİÇ"), QStringLiteral("KDV DAHİL")},
                           false, this))
    , stokyenile(makeCombo(QStringLiteral("stokyenile"),
                           {QStringLiteral("ALIŞ FATURASI"), QStringLiteral("ALIŞ İADE FATURASI"),
                            QStringLiteral("STOKLARI DEĞİŞTİR")},
                           false, this))
    , iskontosec(makeCombo(QStringLiteral("iskontosec"), discountItems(), true, this))
    , satisekrani1(new QTableView(this))
    , barkodokut1(new FigureBox(FigureBox::Kind::Quantity, QStringLiteral("barkodokut1"), satisekrani1->viewport(),
                                kEntryLength))
    , listedensil(new QPushButton(QStringLiteral("X"), satisekrani1->viewport()))
    , aratoplam(totalLabel(QStringLiteral("aratoplam"), this))
    , iskontolartoplamii(totalLabel(QStringLiteral("iskontolartoplamii"), this))
    , faturaaltiiskonto(makeCombo(QStringLiteral("faturaaltiiskonto"), discountItems(), true, this))
    , faturaltiiskonto(totalLabel(QStringLiteral("faturaltiiskonto"), this))
    , kdvtutari(totalLabel(QStringLiteral("kdvtutari"), this))
    , geneltoplam(totalLabel(QStringLiteral("geneltoplam"), this))
    , odemeturu(makeCombo(QStringLiteral("odemeturu"),
                          {QStringLiteral("PEŞİN"), QStringLiteral("KREDİ KARTI"), QStringLiteral("POS")}, false, this))
    , odenen(new FigureBox(FigureBox::Kind::Money, QStringLiteral("odenen"), this, kPaidLength))
    , tumunuode(namedwidgets::touchButton(QStringLiteral("tumunuode"), QStringLiteral("TOPLAMDAN AL"), this,
                                          kActionKey))
    , urunbulsat(new QTimer(this))
    , alisekranaal(new QTimer(this))
    , m_entry([](const QString &code) {
        // The entry logic gets its product lookup as a function and needs no database of its own.
        // The connection is checked at each lookup, not once when the screen is built.
        connection::EnsureOpen();
        return products::findByBarcode(connection::Db(), code);
    })
    , m_model(new InvoiceGridModel(m_entry.grid(), this))
{
    setObjectName(QStringLiteral("alisyeni"));
    setWindowTitle(QStringLiteral("ALIŞ FATURASI"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    resize(1024, 740);

    toptancisec->setText(purchases::kNoSupplierCaption);
    // A touch on it chooses the supplier.
    toptancisec->setFocusPolicy(Qt::StrongFocus);
    toptancisec2->setObjectName(QStringLiteral("toptancisec2"));
    firmarakam->setObjectName(QStringLiteral("firmarakam"));
    // Never shown: it carries the chosen supplier's number as text, with "0" for none chosen. The
    // number check and save() read the supplier from here, not from the name on screen.
    firmarakam->hide();
    eskiborcun->setObjectName(QStringLiteral("eskiborcun"));
    faturano->setObjectName(QStringLiteral("faturano"));
    faturano->setMaxLength(50);
    faturatarihi->setObjectName(QStringLiteral("faturatarihi"));
    faturatarihi->setCalendarPopup(true);
    odenen->setText(kZeroTotal);
    urunbulsat->setObjectName(QStringLiteral("urunbulsat"));
    urunbulsat->setSingleShot(true);
    alisekranaal->setObjectName(QStringLiteral("alisekranaal"));
    alisekranaal->setSingleShot(true);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    root->addWidget(buildHeader());
    root->addWidget(buildLines(), 1);
    root->addWidget(buildTotals());
    // Comes after the three builders, because the handlers connected here work on labels and on a
    // table model that the builders set up.
    connectHeader();
    registerKeyboardBoxes();

    connect(urunbulsat, &QTimer::timeout, this, &alisyeni::enterEntryBox);
    connect(alisekranaal, &QTimer::timeout, this, &alisyeni::takeQueuedLines);
    // The registered function may outlive this screen. The guarded pointer turns null when the
    // screen is destroyed, and a later pick is then ignored.
    products::registerPickTarget(products::pickmode::Purchase,
                                 [screen = QPointer<alisyeni>(this)](const products::ProductRow &picked) {
                                     if (screen)
                                         screen->enterPickedCode(picked.barkod);
                                 });
    // The key "1" is what openSupplierPicker() passes when it opens the picker; it is how a choice
    // finds its way back to this screen.
    tedarikcibul::setTarget(QStringLiteral("1"), this, [this](const tedarikcibul::Picked &picked) {
        chooseSupplier(picked.no, picked.name, picked.balance);
    });
    // Gives a new screen the same starting state as one cleared after saving. It has to be last,
    // as it recalculates, redraws and fires handlers that need every part in place.
    ResetInvoice();
}

alisyeni *alisyeni::open(QWidget *from)
{
    return screens::show<alisyeni>(from);
}

QWidget *alisyeni::buildHeader()
{
    auto *frame = new QGroupBox(QStringLiteral("1-)FATURA BİLGİLERİ"), this);
    auto *grid = new QGridLayout(frame);
    grid->setVerticalSpacing(4);
    auto *pick = new QToolButton(frame);
    pick->setObjectName(QStringLiteral("Image6"));
    pick->setText(QStringLiteral("..."));
    pick->setToolTip(QStringLiteral("Tedarikçi seç"));
    // Without this a press would draw the focus away from the box being typed in. The delete
    // button is set the same way.
    pick->setFocusPolicy(Qt::NoFocus);
    connect(pick, &QToolButton::clicked, this, [this] { openSupplierPicker(true); });
    grid->addWidget(new QLabel(QStringLiteral("TEDARİKÇİ"), frame), 0, 0);
    grid->addWidget(toptancisec, 0, 1, 1, 2);
    grid->addWidget(pick, 0, 3);
    grid->addWidget(toptancisec2, 0, 4, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("BAKİYENİZ"), frame), 0, 6);
    grid->addWidget(eskiborcun, 0, 7);
    grid->addWidget(new QLabel(QStringLiteral("FATURA NO"), frame), 1, 0);
    grid->addWidget(faturano, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("FATURA TARİHİ"), frame), 1, 2);
    grid->addWidget(faturatarihi, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("FATURA TİPİ"), frame), 1, 4);
    grid->addWidget(faturatipi, 1, 5);
    grid->addWidget(stokyenile, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("İSK."), frame), 1, 7);
    grid->addWidget(iskontosec, 1, 8);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(4, 2);
    return frame;
}

// The table itself is never edited: selection and edit triggers are off, and the box over the
// current cell does the work. Columns given a width of 0 are hidden but keep their index, so the
// column constants stay valid for all of them.
QWidget *alisyeni::buildLines()
{
    auto *frame = new QGroupBox(QStringLiteral("2-) ÜRÜNLERİNİZİ GİRİN"), this);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setModel(m_model);
    satisekrani1->setSelectionMode(QAbstractItemView::NoSelection);
    satisekrani1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    satisekrani1->verticalHeader()->hide();
    satisekrani1->verticalHeader()->setDefaultSectionSize(kRowHeight);
    satisekrani1->horizontalHeader()->setHighlightSections(false);
    for (int column = 0; column < col::Count; ++column)
        satisekrani1->setColumnHidden(column, purchases::columnTwips(column) == 0);
    barkodokut1->setFrame(false);
    barkodokut1->installEventFilter(this);
    // The viewport's resize tells when the layout has given the table its real width;
    // eventFilter() then fits the columns.
    satisekrani1->viewport()->installEventFilter(this);
    listedensil->setObjectName(QStringLiteral("listedensil"));
    listedensil->setFocusPolicy(Qt::NoFocus);
    connect(listedensil, &QPushButton::clicked, this, [this] { deleteRow(false); });
    // setModel() gives the table a new selection model, so this connection must come after it.
    // currentChanged covers moves by key and by code but is not sent for a click on the cell that
    // is already current, which is why clicked is connected too.
    connect(satisekrani1->selectionModel(), &QItemSelectionModel::currentChanged, this, &alisyeni::onCellChosen);
    connect(satisekrani1, &QTableView::clicked, this, &alisyeni::onCellChosen);
    connect(barkodokut1, &QLineEdit::textChanged, this, &alisyeni::onEntryEdited);
    // The box lies over its cell without belonging to it, so it must be put back after each scroll
    // and each change of a column's width.
    for (QScrollBar *bar : {satisekrani1->horizontalScrollBar(), satisekrani1->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, &alisyeni::placeEntryBox);
    connect(satisekrani1->horizontalHeader(), &QHeaderView::sectionResized, this, &alisyeni::placeEntryBox);

    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(4, 8, 4, 4);
    layout->addWidget(satisekrani1);
    return frame;
}

QWidget *alisyeni::buildTotals()
{
    auto *frame = new QGroupBox(QStringLiteral("3-) KAYDETME SEÇENEKLERİ"), this);
    auto *totals = new QGridLayout;
    totals->setVerticalSpacing(2);
    // These labels are kept as members because they change with the invoice: onBasisChosen() greys
    // two of them and onModeChosen() hides the one beside the paid amount.
    m_bottomDiscountLabel = new QLabel(QStringLiteral("FATURA ALTI İSK"), frame);
    m_vatLabel = new QLabel(QStringLiteral("KDV"), frame);
    totals->addWidget(new QLabel(QStringLiteral("ARA TOPLAM"), frame), 0, 0);
    totals->addWidget(aratoplam, 0, 1, 1, 2);
    totals->addWidget(new QLabel(QStringLiteral("İSKONTO TOPLAMI"), frame), 1, 0);
    totals->addWidget(iskontolartoplamii, 1, 1, 1, 2);
    totals->addWidget(m_bottomDiscountLabel, 2, 0);
    totals->addWidget(faturaaltiiskonto, 2, 1);
    totals->addWidget(faturaltiiskonto, 2, 2);
    totals->addWidget(m_vatLabel, 3, 0);
    totals->addWidget(kdvtutari, 3, 1, 1, 2);
    totals->addWidget(new QLabel(QStringLiteral("TOPLAM"), frame), 4, 0);
    totals->addWidget(geneltoplam, 4, 1, 1, 2);

    auto *payment = new QGridLayout;
    m_paidLabel = new QLabel(QStringLiteral("ÖDEME YAP"), frame);
    payment->addWidget(new QLabel(QStringLiteral("ÖDEME YÖNTEMİ"), frame), 0, 0);
    payment->addWidget(odemeturu, 0, 1);
    payment->addWidget(m_paidLabel, 1, 0);
    payment->addWidget(odenen, 1, 1);
    payment->addWidget(tumunuode, 2, 1);
    payment->setRowStretch(3, 1);

    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(6, 8, 6, 6);
    layout->addLayout(totals);
    layout->addSpacing(10);
    layout->addLayout(payment);
    layout->addSpacing(10);
    layout->addWidget(buildButtons(), 1);
    return frame;
}

QWidget *alisyeni::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    // The order matters twice: it gives the place in rows of four, and the connections below pick
    // the buttons by index. The sixth button has index 5 and so goes to row 1, column 1. An entry
    // put in between shifts every index after it.
    const QList<QPair<QString, QString>> buttons{
        {QStringLiteral("urunbulma"), QStringLiteral("ÜRÜN BUL (F8)")},
        {QStringLiteral("satirsil"), QStringLiteral("SATIR SİL  (F2)")},
        {QStringLiteral("vkCommand2"), QStringLiteral("TOPLU ÜRÜN AKTAR")},
        {QStringLiteral("vkCommand1"), QStringLiteral("EXCELL AL")},
        {QStringLiteral("yazdirkaydet"), QStringLiteral("YAZDIR (F11)")},
        {QStringLiteral("iptalet"), QStringLiteral("İPTAL ET")},
        {QStringLiteral("kaydet"), QStringLiteral("KAYDET")},
        {QStringLiteral("kapat"), QStringLiteral("GERİ")}};
    QList<CandyButton *> made;
    for (int i = 0; i < buttons.size(); ++i) {
        made << namedwidgets::touchButton(buttons[i].first, buttons[i].second, panel, kActionKey);
        grid->addWidget(made.last(), i / 4, i % 4);
    }
    made[6]->setColorScheme(3);
    connect(made[0], &CandyButton::clicked, this, &alisyeni::openProductPicker);
    // Passes true, so the button behaves just like F2: it deletes only a row that holds a product.
    // The small X in the table passes false and has no such condition.
    connect(made[1], &CandyButton::clicked, this, [this] { deleteRow(true); });
    connect(made[2], &CandyButton::clicked, this, &alisyeni::openBulkPicker);
    connect(made[3], &CandyButton::clicked, this, &alisyeni::importSheet);
    connect(made[4], &CandyButton::clicked, this, &alisyeni::printInvoice);
    connect(made[5], &CandyButton::clicked, this, &alisyeni::cancelInvoice);
    connect(made[6], &CandyButton::clicked, this, &alisyeni::save);
    connect(made[7], &CandyButton::clicked, this, &alisyeni::leave);
    return panel;
}

void alisyeni::connectHeader()
{
    // Touches on these boxes open a picker or the on-screen keyboard, and Enter in the discount
    // box is checked before it counts; both happen in eventFilter().
    toptancisec->installEventFilter(this);
    faturano->installEventFilter(this);
    odenen->installEventFilter(this);
    iskontosec->lineEdit()->installEventFilter(this);
    connect(faturano, &QLineEdit::returnPressed, barkodokut1, qOverload<>(&QWidget::setFocus));
    connect(faturatipi, &QComboBox::currentIndexChanged, this, &alisyeni::onBasisChosen);
    connect(stokyenile, &QComboBox::currentIndexChanged, this, &alisyeni::onModeChosen);
    connect(faturaaltiiskonto, &QComboBox::currentTextChanged, this, &alisyeni::onBottomDiscountChanged);
    connect(iskontosec, &QComboBox::currentTextChanged, this, &alisyeni::onLineDiscountChanged);
    connect(tumunuode, &CandyButton::clicked, this, [this] {
        // The amount paid is booked to the kuruş, and shown as booked.
        odenen->setText(m_entry.totals().grand.toMoney().text());
    });
}

void alisyeni::registerKeyboardBoxes()
{
    // The number is looked up for the chosen supplier before it goes in.
    const klavye::Check numberCheck = [this](const QString &text) {
        // The supplier is read when the check runs, not when it is registered, so it is the one
        // chosen at that moment. The text is trimmed just as it is when stored, and what was
        // checked is what goes into the box.
        connection::EnsureOpen();
        return purchases::invoiceNumberRefusal(connection::Db(), firmarakam->text(), text.trimmed());
    };
    klavye::TargetRegistry::shared().add(
        kInvoiceNumberCode, this,
        [this](const QString &text) {
            faturano->setText(text.trimmed());
            faturano->setFocus();
        },
        numberCheck);
    // The paid amount needs no lookup, so it is registered by the box's name alone; save() checks
    // the figure later.
    klavyeyeni::RegisterBoxes(this, {{kPaidCode, QStringLiteral("odenen"), QStringLiteral("odenen")}});
}

// ---------------------------------------------------------------- the grid

void alisyeni::showGrid()
{
    // The common last step after any change to the lines. The model is refreshed first, since the
    // column widths are measured from its texts, and the box is placed last, when the widths and
    // the current cell are settled.
    m_model->refresh();
    fitColumns();
    const purchases::Cell current = m_entry.grid().current();
    // Setting the index would otherwise call onCellChosen(), which recalculates and comes back
    // here, round and round.
    m_syncing = true;
    satisekrani1->setCurrentIndex(m_model->index(current.row, current.column));
    m_syncing = false;
    satisekrani1->scrollTo(m_model->index(current.row, current.column));
    showTotals();
    placeEntryBox();
}

bool alisyeni::cellTakesTyping(int column) const
{
    switch (column) {
    case col::Barcode:
    case col::Quantity:
    case col::Price:
    case col::SalePrice:
    case col::Discount:
    case col::Discount2:
    case col::Total:
        return true;
    case col::StockNow:
        // The stock figure can be typed over only when the invoice is not a plain purchase. The
        // answer depends on the mode, so onModeChosen() has to place the box anew.
        return stokyenile->currentIndex() != int(purchases::Mode::Purchase);
    default:
        return false;
    }
}

void alisyeni::onCellChosen(const QModelIndex &index)
{
    // Moves made by showGrid() are not choices of the user, and an invalid index comes when the
    // table has no current cell.
    if (m_syncing || !index.isValid())
        return;
    int column = index.column();
    // The second discount takes no typing: the cursor goes on to the discount.
    if (column == col::RowHeader)
        column = col::Barcode;
    else if (column == col::Discount2)
        column = col::Discount;
    else if (column == col::DiscountAmount)
        column = col::Discount;
    // Set before recalculating, because showGrid() moves the table to the cell stored here. A
    // click on the discount amount thus ends on the discount, in the entry as well as in the
    // table.
    m_entry.grid().setCurrent({index.row(), column});
    Recalculate();
    if (cellTakesTyping(column)) {
        // Loading the cell's text is not typing; without the flag it would be written straight
        // back into the cell.
        m_syncing = true;
        barkodokut1->setText(m_entry.grid().cell(index.row(), column));
        m_syncing = false;
        barkodokut1->setFocus();
        // With everything selected, the first key replaces the old figure instead of adding to it.
        barkodokut1->selectAll();
    } else {
        satisekrani1->setFocus();
    }
}

void alisyeni::placeEntryBox()
{
    // The rectangle is invalid for a cell that is not displayed, such as one in a hidden column;
    // the box is then hidden even if the column takes typing. Kind, keys and alignment are set
    // before the box appears, so it never shows with the rules of the previous cell.
    const purchases::Cell current = m_entry.grid().current();
    const QRect cell = satisekrani1->visualRect(m_model->index(current.row, current.column));
    const bool typing = cellTakesTyping(current.column) && cell.isValid();
    if (typing) {
        barkodokut1->setGeometry(cell);
        takeTypingOfCurrentCell();
    }
    barkodokut1->setVisible(typing);
    placeDeleteButton();
}

// The entry box reads the figure of the cell it is over: its keys on MİK.,
// ALIŞ and SATIŞ are the digits and the comma; a product's code is not typed
// over.
void alisyeni::takeTypingOfCurrentCell()
{
    const purchases::InvoiceEntry::Typing typing = m_entry.currentCellTakes();
    const std::optional<typedfigure::Kind> figure = purchases::InvoiceEntry::figureOf(m_entry.grid().current().column);
    barkodokut1->setKind(figure);
    barkodokut1->setAlignment(figure ? Qt::AlignRight : Qt::AlignLeft);
    barkodokut1->listKeys(typing == purchases::InvoiceEntry::Typing::Figures ? figurebox::kDigitsAndComma : QString());
    barkodokut1->setReadOnly(typing == purchases::InvoiceEntry::Typing::Nothing);
}

void alisyeni::placeDeleteButton()
{
    const purchases::Cell current = m_entry.grid().current();
    // Only the top of the barcode cell is used, to find the current row. The button stands at the
    // left edge of the table, however far it is scrolled sideways, and is at least 28 pixels wide
    // so a finger can hit it: a row header of 20 pixels still gets a button of 28. Raising it
    // keeps it above the entry box.
    const QRect cell = satisekrani1->visualRect(m_model->index(current.row, col::Barcode));
    const int width = qMax(satisekrani1->columnWidth(col::RowHeader), 28);
    listedensil->setGeometry(0, cell.isValid() ? cell.top() : 0, width, kRowHeight);
    listedensil->raise();
}

void alisyeni::moveCell(int rows, int columns)
{
    // Both targets are kept inside the table: a step down from row 4 of five rows stays on row 4,
    // and a step left from the barcode stays there, so the row header is never reached by key.
    const purchases::Cell current = m_entry.grid().current();
    const int row = qBound(0, current.row + rows, m_entry.grid().rowCount() - 1);
    int column = qBound(int(col::Barcode), current.column + columns, col::Count - 1);
    // Hidden columns are passed over in the direction of the move.
    while (columns != 0 && purchases::columnTwips(column) == 0 && column > col::Barcode && column < col::Count - 1)
        column += columns > 0 ? 1 : -1;
    // The search ended at the edge on a column that is hidden too, so there is nothing further
    // that way and the cursor keeps its column.
    if (purchases::columnTwips(column) == 0)
        column = current.column;
    satisekrani1->setFocus();
    // This only moves the table's current cell; the change signal leads to onCellChosen(), which
    // stores the position, recalculates and loads the box.
    satisekrani1->setCurrentIndex(m_model->index(row, column));
}

void alisyeni::Recalculate()
{
    // Works out lines and totals before anything is drawn, so the table and the totals below it
    // show the same state.
    m_entry.recalculate();
    showGrid();
}

void alisyeni::showTotals()
{
    const purchases::Totals &totals = m_entry.totals();
    aratoplam->setText(totals.subtotal.text());
    iskontolartoplamii->setText(totals.discounts.text());
    kdvtutari->setText(totals.vat.text());
    geneltoplam->setText(totals.grand.text());
    showBottomDiscount();
}

void alisyeni::showBottomDiscount()
{
    // Read from the box at each call, since the percentage is not kept in the totals. If no figure
    // comes back, zero is shown rather than the last amount.
    const std::optional<purchases::Figure> discount = m_entry.bottomDiscount(faturaaltiiskonto->currentText());
    faturaltiiskonto->setText(discount ? discount->text() : kZeroTotal);
}

// ---------------------------------------------------------------- entry box

bool alisyeni::onEntryKey(QKeyEvent *event)
{
    // True means the key is used up and never reaches the box; false lets it be typed. The arrows
    // therefore move between cells and not within the text, and Esc is left alone so that the
    // window can take it.
    const purchases::Cell current = m_entry.grid().current();
    switch (event->key()) {
    case Qt::Key_Up:
        moveCell(-1, 0);
        return true;
    case Qt::Key_Down:
        moveCell(1, 0);
        return true;
    case Qt::Key_Left:
        moveCell(0, -1);
        return true;
    case Qt::Key_Right:
        moveCell(0, 1);
        return true;
    case Qt::Key_F8:
        openProductPicker();
        return true;
    case Qt::Key_F2:
        deleteRow(true);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // The code of a line with a product stays as it is.
        if (current.column != col::Barcode || !m_entry.grid().hasName(current.row))
            barkodokut1->clear();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterEntryBox();
        return true;
    default:
        break;
    }
    return false;
}

void alisyeni::onEntryEdited(const QString &text)
{
    // Only the user's own typing in a visible box belongs in the cell. Texts set under m_syncing,
    // or while the box is hidden, are left out.
    if (m_syncing || !barkodokut1->isVisible())
        return;
    // The cell follows every keystroke, but nothing is worked out yet: the totals on screen change
    // on Enter or on a move to another cell.
    m_entry.typeIntoCurrentCell(text);
    m_model->refresh();
}

void alisyeni::enterEntryBox()
{
    // A figure that does not read stays in its cell to be mended.
    if (!barkodokut1->text().trimmed().isEmpty()) {
        // The check comes before enter(), so a refused figure changes no line. An empty box skips
        // it, as there is nothing to read.
        if (const QString why = barkodokut1->refusal(); !why.isEmpty()) {
            msgbox::show(this, QMessageBox::NoIcon, QString(), why);
            barkodokut1->setFocus();
            return;
        }
        // A line's discount lies within 0 to 100, as the discount box's does.
        const int column = m_entry.grid().current().column;
        if ((column == col::Discount || column == col::Discount2)
            && purchases::discountOutOfRange(barkodokut1->text())) {
            msgbox::show(this, QMessageBox::NoIcon, kRangeTitle, purchases::kRangeRefusal);
            barkodokut1->setFocus();
            return;
        }
    }
    // enter() decides what the text means for the current cell and may move the cursor. The table
    // is redrawn before the outcome is dealt with, so any message or product screen comes up over
    // the new state.
    const purchases::EntryOutcome outcome = m_entry.enter(barkodokut1->text());
    showGrid();
    barkodokut1->clear();
    switch (outcome.kind) {
    case purchases::EntryOutcome::Kind::ScaleFlag:
        msgbox::show(this, QMessageBox::NoIcon, QString(), purchases::kScaleFlagRefusal);
        break;
    case purchases::EntryOutcome::Kind::UnknownCode:
        handleUnknownCode(outcome.code);
        break;
    case purchases::EntryOutcome::Kind::Done:
        break;
    }
    // The cursor may now be on a cell without typing, where the box is hidden and could not take
    // the focus.
    if (barkodokut1->isVisible())
        barkodokut1->setFocus();
}

void alisyeni::handleUnknownCode(const QString &code)
{
    // Only a manager adds products from here; anyone else's code is dropped.
    if (signin::currentUser().IsManager())
        urunlistesiyeni::openForMissingCode(code, this);
}

void alisyeni::deleteRow(bool fromKey)
{
    const purchases::Cell current = m_entry.grid().current();
    // By key or by the large button, the row without a product is left alone, so pressing F2 once
    // too often does no harm.
    if (fromKey && !m_entry.grid().hasName(current.row)) {
        barkodokut1->setFocus();
        return;
    }
    // The entry reports when the deletion calls for a fresh invoice. The reset then clears the
    // header too, supplier and number included, and has already redrawn everything, so the rest is
    // skipped.
    if (m_entry.deleteCurrentRow() == purchases::InvoiceEntry::Deletion::ResetInvoice) {
        ResetInvoice();
        return;
    }
    showGrid();
    if (fromKey)
        barkodokut1->clear();
    barkodokut1->setFocus();
}

// ---------------------------------------------------------------- header

void alisyeni::onBasisChosen(int index)
{
    const bool excludesVat = index == int(purchases::PriceBasis::ExcludesVat);
    // The discount below the invoice is offered only for prices without VAT. It is set to 0 before
    // the box is greyed, so no percentage stays in force that the user can no longer change.
    if (!excludesVat)
        faturaaltiiskonto->setCurrentText(QStringLiteral("0"));
    for (QWidget *widget : std::initializer_list<QWidget *>{faturaaltiiskonto, m_bottomDiscountLabel, m_vatLabel,
                                                           kdvtutari})
        widget->setEnabled(excludesVat);
    // A combo box with nothing selected reports -1, which is no basis; it counts as the first
    // entry. The basis must be set before the recalculation that depends on it.
    m_entry.setBasis(purchases::PriceBasis(qMax(0, index)));
    Recalculate();
}

void alisyeni::onModeChosen(int index)
{
    const bool purchase = index == int(purchases::Mode::Purchase);
    // Money is paid only with a purchase, so a return and a stock change hide the paid amount
    // along with its label and its button.
    odenen->setVisible(purchase);
    tumunuode->setVisible(purchase);
    m_paidLabel->setVisible(purchase);
    // The stock column opens or closes with the mode, so the box may have to appear or vanish over
    // the current cell.
    placeEntryBox();
}

void alisyeni::onBottomDiscountChanged(const QString &text)
{
    if (purchases::discountOutOfRange(text)) {
        msgbox::show(this, QMessageBox::NoIcon, kRangeTitle, purchases::kRangeRefusal);
        // Setting "0" calls this handler again, and that inner call refreshes the amount, so the
        // outer one just returns. Typing 150 shows the amounts for 1 and 15 on the way, and the
        // last digit brings the refusal and the 0.
        faturaaltiiskonto->setCurrentText(QStringLiteral("0"));
        faturaaltiiskonto->setFocus();
        return;
    }
    showBottomDiscount();
}

void alisyeni::onLineDiscountChanged(const QString &text)
{
    if (!purchases::discountPercent(text))
        return;  // refused on Enter
    m_entry.typeIntoCurrentCell(text);
    if (barkodokut1->isVisible()) {
        // The entry box mirrors the discount just written. Under the flag the new text is not
        // taken as typing and written a second time.
        m_syncing = true;
        barkodokut1->setText(text);
        m_syncing = false;
    }
    m_model->refresh();
}

void alisyeni::chooseSupplier(int no, const QString &name, const QString &balance)
{
    firmarakam->setText(QStringLiteral("0"));
    firmarakam->setText(QString::number(no));
    toptancisec->setText(name);
    toptancisec2->setText(name);
    eskiborcun->setText(balance);
    // The mark gives the name box another look once a supplier is chosen; ResetInvoice() takes it
    // off again.
    look::mark(toptancisec, "chosen", true);
    faturatipi->setFocus();
}

void alisyeni::openSupplierPicker(bool modal)
{
    // The same key as in the constructor, so the choice comes back to chooseSupplier().
    tedarikcibul::open(QStringLiteral("1"), modal, modal);
}

void alisyeni::openProductPicker()
{
    // The screen makes room for the product list and comes back in enterPickedCode(). The lines
    // are untouched meanwhile, as hiding clears nothing. A purchase report waiting for this screen
    // to be put away sees this Hide too and closes.
    hide();
    accounts::productPicker().openForPurchase();
}

void alisyeni::enterPickedCode(const QString &code)
{
    // The picked code goes into the entry row whatever cell was current.
    show();
    raise();
    activateWindow();
    // Moved before the redraw, so the box is placed over the entry row and a product line that
    // happened to be current is not overwritten.
    m_entry.grid().moveToEntryRow();
    showGrid();
    m_syncing = true;
    barkodokut1->setText(code);
    m_syncing = false;
    // The flag kept the text from reaching the cell by the usual way, so it is written there
    // directly. The timer then runs enterEntryBox(), exactly as if the code had been typed and
    // Enter pressed.
    m_entry.typeIntoCurrentCell(code);
    barkodokut1->setFocus();
    urunbulsat->start(kPickedCodeDelayMs);
}

// ---------------------------------------------------------------- invoice

void alisyeni::ResetInvoice()
{
    // Each box changed below fires its own handler, but only if its value really changes. The
    // reset therefore does not rely on them and calls Recalculate() itself after the lines are
    // gone.
    odemeturu->setCurrentIndex(int(purchases::Payment::Cash));
    for (QLabel *total : {aratoplam, faturaltiiskonto, kdvtutari, geneltoplam, eskiborcun})
        total->setText(kZeroTotal);
    odenen->setText(kZeroTotal);
    faturaaltiiskonto->setCurrentText(QStringLiteral("0"));
    stokyenile->setCurrentIndex(int(purchases::Mode::Purchase));
    firmarakam->setText(QStringLiteral("0"));
    faturano->clear();
    faturatarihi->setDate(QDate::currentDate());
    toptancisec->setText(purchases::kNoSupplierCaption);
    // A touch on it chooses the supplier.
    toptancisec->setFocusPolicy(Qt::StrongFocus);
    toptancisec2->setText(purchases::kNoSupplierCaption);
    look::mark(toptancisec, "chosen", false);
    faturatipi->setCurrentIndex(int(purchases::PriceBasis::ExcludesVat));
    m_entry.grid().clear();
    Recalculate();
    // The box is emptied silently, as the grid has just been cleared and there is nothing to type
    // into.
    m_syncing = true;
    barkodokut1->clear();
    m_syncing = false;
    toptancisec->setFocus();
}

void alisyeni::cancelInvoice()
{
    look::mark(barkodokut1, "class", QStringLiteral("cancelling"));
    if (!msgbox::ask(this, QMessageBox::Warning, QString(), kCancelQuestion))
        return;
    ResetInvoice();
}

void alisyeni::leave()
{
    // Lines still waiting in the queue count as unsaved too: in the first 500 ms after a reversed
    // invoice is handed over the grid is empty, yet leaving would lose its lines.
    const bool unsaved = m_entry.grid().lineCount() > 0 || !m_incoming.isEmpty();
    if (unsaved && !msgbox::ask(this, QMessageBox::Warning, QString(), kCancelQuestion))
        return;
    // The timer is stopped before the reset; otherwise the queued lines could turn up in the
    // cleared invoice.
    alisekranaal->stop();
    m_incoming.clear();
    ResetInvoice();
    // Hidden and not closed, so the same screen can be shown again. The purchase report that
    // handed over an invoice waits for this Hide event to close itself.
    hide();
}

void alisyeni::save()
{
    // Nothing typed is nothing paid; a figure the amount cannot hold is
    // refused as typed, never booked as another.
    if (odenen->text().trimmed().isEmpty())
        odenen->setText(QStringLiteral("0"));
    else if (!figurebox::readMoney(odenen, accounts::suppliers::kPaymentNotAmount, accounts::suppliers::kMissingTitle))
        return;
    // Everything is read from the boxes at once, and the check works on this copy. Mode and
    // payment are taken from the list positions, so the entries must stay in the order of the
    // enums; a box with no selection, index -1, counts as the first.
    const purchases::InvoiceHeader header{purchases::Mode(qMax(0, stokyenile->currentIndex())),
                                          purchases::Payment(qMax(0, odemeturu->currentIndex())),
                                          firmarakam->text(),
                                          toptancisec->text(),
                                          faturano->text(),
                                          faturatarihi->date(),
                                          odenen->text()};
    // One moment serves both the check and the save, so midnight passing while the question is
    // open cannot put them on different days.
    const QDateTime now = QDateTime::currentDateTime();
    const purchases::Check check = purchases::checkInvoice(m_entry, header, now);
    // The check may have recalculated the lines or moved the cursor to a figure it refuses, so the
    // table is brought up to date before any message appears.
    showGrid();
    switch (check.result) {
    case purchases::Check::Result::NoLines:
        msgbox::show(this, QMessageBox::NoIcon, QString(), check.message);
        return;
    case purchases::Check::Result::NoSupplier:
        msgbox::show(this, QMessageBox::NoIcon, QString(), check.message);
        openSupplierPicker(false);
        return;
    case purchases::Check::Result::EmptyField:
        msgbox::show(this, QMessageBox::NoIcon, purchases::kEmptyFieldTitle, check.message);
        return;
    case purchases::Check::Result::Unreadable: {
        // The entry box over the refused figure, holding it as typed.
        const purchases::Cell refused = m_entry.grid().current();
        m_syncing = true;
        barkodokut1->setText(m_entry.grid().cell(refused.row, refused.column));
        m_syncing = false;
        msgbox::show(this, QMessageBox::NoIcon, purchases::kEmptyFieldTitle, check.message);
        barkodokut1->setFocus();
        return;
    }
    case purchases::Check::Result::Ready:
        break;
    }
    // The box shows the number as the check accepted it, so the user confirms the one that is
    // stored.
    faturano->setText(check.invoice.number);
    // The question shows what the invoice books.
    QString figures = QStringLiteral("TOPLAM: ") + figurebox::shown(check.invoice.total());
    // The paid amount is listed only when it will be booked: for a purchase, and only if it is not
    // zero.
    if (check.invoice.mode == purchases::Mode::Purchase && !check.invoice.paidNow.isZero())
        figures += QStringLiteral("\nÖDENEN: ") + figurebox::shown(check.invoice.paidNow.toMoney());
    if (!msgbox::ask(this, QMessageBox::Question, purchases::kSaveQuestionTitle, purchases::kSaveQuestion, figures,
                     QMessageBox::No))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString moved;
    // Only a completed save clears the screen. After a refusal or a failure, header and lines stay
    // as they are, so the user can correct and try again without typing the invoice anew. The text
    // in moved is a further notice from the save and is shown after the success message.
    const core::Result outcome =
        purchases::saveInvoice(database, check.invoice, signin::currentUser().CurrentUserName(), now, &moved);
    switch (outcome.status()) {
    case core::Result::Status::Done:
        msgbox::show(this, QMessageBox::Information, purchases::kSavedTitle, outcome.message());
        if (!moved.isEmpty())
            msgbox::show(this, QMessageBox::Warning, QStringLiteral("UYARI"), moved);
        ResetInvoice();
        barkodokut1->setFocus();
        return;
    case core::Result::Status::Refused:
        msgbox::show(this, QMessageBox::Warning, QString(), outcome.message());
        faturano->setFocus();
        return;
    case core::Result::Status::Failed:
        modulegeneral::ShowWarning(outcome.message(), this);
        return;
    }
}

void alisyeni::takeIncomingLines(const QList<purchases::IncomingLine> &lines)
{
    // Replaces any lines still waiting and starts the wait again, so two calls in quick succession
    // take in only the later list. The delay lets the caller finish showing this screen first.
    m_incoming = lines;
    alisekranaal->start(kIncomingDelayMs);
}

void alisyeni::takeQueuedLines()
{
    m_entry.takeIncoming(m_incoming);
    // Emptied once the lines are in the grid, so leave() does not count them as still waiting.
    m_incoming.clear();
    showGrid();
    barkodokut1->clear();
    barkodokut1->setFocus();
}

void alisyeni::openBulkPicker()
{
    stokbulara picker(m_entry, this);
    picker.exec();
    // The picker works on m_entry itself, so its changes are there however the dialog ends, and
    // the table is redrawn in every case.
    showGrid();
    barkodokut1->setFocus();
}

void alisyeni::importSheet()
{
    msgbox::show(this, QMessageBox::NoIcon, QString(), purchases::kImportNotice);
    const auto chosen = filedialogs::openFileToRead(this, QStringLiteral("Excel dosyası seçin"),
                                                    platform::desktopFolder(), QStringLiteral("Excel dosyaları (*.xls *.xlsx)"));
    // Without a chosen file nothing happens. Reading starts from a path in a method of its own,
    // which does not depend on the file dialog.
    if (chosen)
        importSheetFile(chosen->path());
}

void alisyeni::importSheetFile(const QString &path)
{
    // The result arrives through the callback: either a sheet, or none and the reason in error.
    // The lines are touched only in the first case, so an unreadable file leaves the invoice as it
    // was.
    readingprogress::readFirstSheet(this, path, [this](const std::optional<spreadsheet::Sheet> &sheet,
                                                       const QString &error) {
        if (sheet)
            takeSheetLines(*sheet);
        else
            modulegeneral::ShowWarning(error, this);
    });
}

void alisyeni::takeSheetLines(const spreadsheet::Sheet &sheet)
{
    for (const purchases::SheetLine &line : purchases::sheetLines(sheet)) {
        // A code that is not registered is reported and passed over, and the lines after it are
        // still read. With one unknown code among five lines, there is one message and the other
        // four are taken.
        if (!m_entry.appendImported(line.code, line.quantity))
            msgbox::show(this, QMessageBox::NoIcon, QString(), line.code + purchases::kNotRegistered);
    }
    m_syncing = true;
    barkodokut1->clear();
    m_syncing = false;
    // Done once after the last line instead of after each, so a long sheet is worked out and drawn
    // a single time.
    Recalculate();
    barkodokut1->setFocus();
}

QString alisyeni::printoutText() const
{
    const purchases::LineGrid &grid = m_entry.grid();
    // Prints the invoice as it stands on screen, saved or not, with the totals of the last
    // calculation.
    return purchases::printout(settings::value(settings::key::BusinessName), QDateTime::currentDateTime(),
                               faturano->text(), grid, grid.current().row, m_entry.totals());
}

void alisyeni::printInvoice()
{
    textprint::printText(printoutText(), windowTitle(), this);
}

// ---------------------------------------------------------------- events

bool alisyeni::event(QEvent *event)
{
    // Coming back from another window, the user can type on at once in the cell that was current.
    if (event->type() == QEvent::WindowActivate && barkodokut1->isVisible())
        barkodokut1->setFocus();
    return QWidget::event(event);
}

void alisyeni::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc goes the same way as the back button, including the question about unsaved lines.
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool alisyeni::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's width is known once the window's layout has placed it.
    if (watched == satisekrani1->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    if (watched == barkodokut1 && event->type() == QEvent::KeyPress) {
        const bool taken = onEntryKey(static_cast<QKeyEvent *>(event));
        // The key may have moved the cursor to another row, and the button has to follow it.
        placeDeleteButton();
        return taken;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == toptancisec) {
            QTimer::singleShot(0, this, [this] { openSupplierPicker(false); });
        } else if (watched == faturano || watched == odenen) {
            // After the press is handled, so the keyboard's own loop does
            // not run inside it.
            const QString code = watched == faturano ? kInvoiceNumberCode : kPaidCode;
            QTimer::singleShot(0, this, [this, code] { klavyeyeni::ShowFor(code, this); });
        }
    }
    if (watched == iskontosec->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QString typed = iskontosec->currentText();
        // Only Enter is checked, so a half-typed percentage is not complained about. Returning
        // true below keeps the combo box from acting on a refused text: 120 is set back to 0,
        // while a text that is no number stays to be corrected.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !purchases::discountPercent(typed)) {
            // Out of range falls back to 0; what does not read stays, told why.
            const bool outOfRange = purchases::discountOutOfRange(typed);
            msgbox::show(this, QMessageBox::NoIcon, kRangeTitle,
                         outOfRange ? purchases::kRangeRefusal
                                    : static_cast<FigureBox *>(iskontosec->lineEdit())->refusal(purchases::kRangeRefusal));
            if (outOfRange)
                iskontosec->setCurrentText(QStringLiteral("0"));
            iskontosec->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void alisyeni::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}

// The columns keep their proportions and fill the grid's width, each never
// narrower than its heading in the heading's bold type nor than a figure of
// its lines; where the figures need more, the product's name gives up the
// room and ends with "…" (the list grid's one rule).
void alisyeni::fitColumns()
{
    // The sum of the set widths, against which each column's share is measured; hidden columns add
    // 0 to it.
    int twips = 0;
    for (int column = 0; column < col::Count; ++column)
        twips += purchases::columnTwips(column);
    const int width = satisekrani1->viewport()->width();
    const QHeaderView *header = satisekrani1->horizontalHeader();
    QFont headingFont = header->font();
    headingFont.setBold(true);
    const QFontMetrics heading(headingFont);
    constexpr int kSectionPadding = 2 * 3;  // the style sheet's padding of a heading
    // The header's own margin on both sides, the border and the padding. Without them a heading
    // would be cut although its text alone fits.
    const int headerMargins =
        2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2 + kSectionPadding;
    constexpr int kGridLine = 1;
    QList<int> shown;
    QList<grid::ColumnRoom> rooms;
    for (int column = 0; column < col::Count; ++column) {
        const int wanted = purchases::columnTwips(column);
        if (wanted <= 0)
            continue;
        grid::ColumnRoom room;
        // The column's share of the table, but never under half its set width. With 1500 of 15000
        // twips and a table of 900 pixels the share is 90, above the half of 50; at 300 pixels the
        // share would be 30, so 50 is used.
        room.chosen = std::max(wanted / kTwipsPerPixel / 2, wanted * width / twips);
        room.least = heading.horizontalAdvance(m_model->headerData(column, Qt::Horizontal).toString()) + headerMargins;
        room.name = column == col::Name;
        for (int row = 0; row < m_model->rowCount(); ++row) {
            // Every row is measured, so the width fits the longest figure. The extra pixel is for
            // the grid line, which takes its room from the cell.
            const int needed = satisekrani1->sizeHintForIndex(m_model->index(row, column)).width() + kGridLine;
            room.wanted = std::max(room.wanted, needed);
            if (!room.name)
                room.least = std::max(room.least, needed);
        }
        // The name may become narrower than its longest text, so its full width does not go into
        // its least width. It gets a readable width instead, or its longest text if that is
        // shorter.
        if (room.name)
            room.readable = std::min(room.wanted, grid::ui::readableNameWidth(satisekrani1));
        shown << column;
        rooms << room;
    }
    const QList<int> widths = grid::fittedWidths(rooms, width);
    // shown and rooms were filled side by side, so the same position means the same column in
    // both; hidden columns appear in neither.
    for (int at = 0; at < shown.size(); ++at)
        satisekrani1->setColumnWidth(shown.at(at), widths.at(at));
    // The current cell may have moved or changed its width, so the box is laid over it again.
    placeEntryBox();
}
