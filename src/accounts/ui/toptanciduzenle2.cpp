/*
 * Runs one supplier's card as a window with three tabs: contact details, booking of payments,
 * credit purchases and returns, and an account statement whose lines can be corrected or deleted.
 * Showing or activating the window brings the balance up to date and rereads the statement, and a
 * completed booking or correction refreshes both too. m_statement keeps the last statement read,
 * and its line indexes equal the grid's row numbers, so the grid handlers look lines up there
 * instead of parsing cells. m_reads follows whether details, balance and statement could be read.
 * The supplier number has to be in `musterino` before the first statement read, which the
 * constructor ensures through loadDetails.
 */
#include "accounts/ui/toptanciduzenle2.h"

#include "core/ui/fittedcolumns.h"

#include "accounts/suppliercard.h"
#include "accounts/suppliers.h"
#include "accounts/supplierstatement.h"
#include "accounts/ui/alisraporu.h"
#include "accounts/ui/digitpad.h"
#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/controls/klavyeyeni.h"
#include "core/currentuser.h"
#include "core/grid/ui/gridprintdialog.h"
#include "core/ui/readstate.h"
#include "core/ui/figurebox.h"
#include "core/ui/fittedcolumns.h"
#include "core/ui/anamenu.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/warning.h"
#include "platform/report/report.h"
#include "platform/turkishtext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

namespace suppliers = accounts::suppliers;

constexpr int kTextLength = 100;
// Statement grid: the fixed column, the hidden number, then what is shown.
enum StatementColumn { FixedColumn, NoColumn, DateColumn, TimeColumn, KindColumn, DescriptionColumn, BoughtColumn,
                       // These positions are shared by the header labels and the cell list in
                       // FillStatement. The last entry is no column but their count, 12, which
                       // sizes the grid.
                       PaidColumn, BalanceColumn, StaffColumn, DocumentColumn, GroupColumn, kStatementColumns };
// How far back the statement starts by default, and also how far back a search by invoice number
// reaches.
constexpr int kStatementDays = 720;
const QString kStatementTemplate = QStringLiteral("toptancihareketleri.fr3");
const QString kOldestFirst = QStringLiteral("Eskiden Yeniye");
// FillStatement compares the sort box's text with this constant to pick the direction, so the
// entry and the test must keep sharing it.
const QString kNewestFirst = QStringLiteral("Yeniden Eskiye");
const QString kAmountPattern = QStringLiteral("###0.00");
const QColor kRowColour(255, 255, 128);
const QString kEnterInvoiceNumber = QStringLiteral("Lütfen fatura numarasını girin");
// printStatement parses the balance box's text back into money, so this has to remain a pattern
// that Money::parse can read.
const QString kBalancePattern = QStringLiteral("#,##0.00");
const QString kTitleTwoBlanks = QStringLiteral("  ");

// The digit pad's keys; the three commands by their index.

QLineEdit *makeBox(const QString &name, int maxLength, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(maxLength);
    return box;
}

QComboBox *descriptionBox(const QString &name, const QString &text, const QStringList &items, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->addItems(items);
    // Set after addItems, which makes the first suggestion current; the box is to start with the
    // given text instead.
    box->setCurrentText(text);
    return box;
}

// Closing goes through the card's closeEvent, so this button, Escape and the window frame all end
// in the same `closed` signal.
QPushButton *closeButton(const QString &name, QWidget *parent, QWidget *card)
{
    QPushButton *button = namedwidgets::button(name, QStringLiteral("&KAPAT"), parent);
    QObject::connect(button, &QPushButton::clicked, card, &QWidget::close);
    return button;
}

}  // namespace

// The widgets are first children of the card itself and are reparented when the tab builders put
// them into layouts. Those that no layout takes, such as `nom` and `musterino`, stay with the card
// and are hidden, serving as stores for a value.
toptanciduzenle2::toptanciduzenle2(int supplierNo, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , XTab1(new QTabWidget(this))
    , nom(makeBox(QStringLiteral("nom"), kTextLength, this))
    , musterino(makeBox(QStringLiteral("musterino"), kTextLength, this))
    , txtLName(makeBox(QStringLiteral("txtLName"), kTextLength, this))
    , txtFName(makeBox(QStringLiteral("txtFName"), kTextLength, this))
    , txtCourse(makeBox(QStringLiteral("txtCourse"), kTextLength, this))
    , fax(makeBox(QStringLiteral("fax"), kTextLength, this))
    , adres(makeBox(QStringLiteral("adres"), 250, this))
    , mail(makeBox(QStringLiteral("mail"), kTextLength, this))
    , site(makeBox(QStringLiteral("site"), kTextLength, this))
    , firmadi(new ElidedLabel(this))
    , firmadi2(new ElidedLabel(this))
    , ilkborcu(ElidedBox::shown(QStringLiteral("ilkborcu"), this))
    , ilkborcu1(ElidedBox::shown(QStringLiteral("ilkborcu1"), this))
    , islemtarihi(new QDateEdit(QDate::currentDate(), this))
    , faturanoa(makeBox(QStringLiteral("faturanoa"), 50, this))
    , odemeturu(new QComboBox(this))
    , odemeyap(new FigureBox(FigureBox::Kind::Money, QStringLiteral("odemeyap"), this))
    , borcal(new FigureBox(FigureBox::Kind::Money, QStringLiteral("borcal"), this))
    , aciklamaurunal(descriptionBox(QStringLiteral("aciklamaurunal"), suppliers::kind::CreditPurchase,
                                    {QStringLiteral("xxxx ürünü alındı"), QStringLiteral("Buraya açıklama ekleyin!")},
                                    this))
    , iadever(new FigureBox(FigureBox::Kind::Money, QStringLiteral("iadever"), this))
    , aciklamaiade(descriptionBox(QStringLiteral("aciklamaiade"), suppliers::kind::GoodsReturned,
                                  {QStringLiteral("xxx ürün iade verildi"), QStringLiteral("Buraya açıklama ekleyin!")},
                                  this))
    , Command1(namedwidgets::button(QStringLiteral("Command1"), QStringLiteral("ÖDEMEYİ ONAYLA"), this))
    , Command2(namedwidgets::button(QStringLiteral("Command2"), QStringLiteral("ÜRÜN ALMAYI ONAYLA"), this))
    , Command3(namedwidgets::button(QStringLiteral("Command3"), QStringLiteral("İADEYİ   ONAYLA"), this))
    , ilktarih1(namedwidgets::dateBox(QStringLiteral("ilktarih1"), this))
    , ilktarih2(namedwidgets::dateBox(QStringLiteral("ilktarih2"), this))
    , sir(new QComboBox(this))
    , devreden(ElidedBox::shown(QStringLiteral("devreden"), this))
    , satisekrani1(new QTableWidget(0, kStatementColumns, this))
    , id(makeBox(QStringLiteral("id"), kTextLength, this))
    , islemframe(new CorrectionFrame(QStringLiteral("İŞLEM DÜZENLE"),
                                     {QStringLiteral("Command9"), QStringLiteral("Command8"), QStringLiteral("Command6"),
                                      false},
                                     this))
    , tutar(islemframe->tutar)
    , islembilgi(islemframe->islembilgi)
    , tarhinibul(namedwidgets::dateBox(QStringLiteral("tarhinibul"), this))
    , fisnoyazmayeri(makeBox(QStringLiteral("fisnoyazmayeri"), 50, this))
    , m_no(supplierNo)
{
    setObjectName(QStringLiteral("toptancidüzenle2"));
    setWindowTitle(QStringLiteral("TEDARİKCİ BİLGİSİ"));
    // The card deletes itself after closing, so a reference from openFor must not be kept beyond
    // that. Qt defers the deletion to the event loop, which lets a handler finish its remaining
    // lines after calling close().
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("supplier"));
    resize(980, 660);
    nom->hide();
    musterino->hide();
    firmadi->setObjectName(QStringLiteral("firmadi"));
    firmadi2->setObjectName(QStringLiteral("firmadi2"));
    islemtarihi->setObjectName(QStringLiteral("islemtarihi"));
    islemtarihi->setCalendarPopup(true);
    odemeturu->setObjectName(QStringLiteral("odemeturu"));
    odemeturu->addItems(suppliers::paymentMethodTexts());

    XTab1->setObjectName(QStringLiteral("XTab1"));
    XTab1->addTab(buildDetailsTab(), QStringLiteral("TEDARiKCi BiLGiLERi"));
    XTab1->addTab(buildEntriesTab(), QStringLiteral("TEDARiKCi iSLEMLERi"));
    XTab1->addTab(buildStatementTab(), QStringLiteral("TEDARiKCi RAPORLARi"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    root->addWidget(XTab1);
    // Made after the tabs, because the builders create m_statementPrint and the `guncelle` button
    // that addOutputs needs.
    m_reads = new readstate::ReadState(XTab1);
    m_reads->addFigures({ilkborcu, ilkborcu1, devreden});
    // Details not read are not saved over the supplier's.
    m_reads->addOutputs({m_statementPrint, findChild<QPushButton *>(QStringLiteral("guncelle"))});
    // A retry repeats all three reads, whichever of them failed.
    m_reads->setReadAgain([this] {
        loadDetails();
        refreshBalance();
        FillStatement();
    });

    // The amount boxes report changes from any source, typing, digit pad or clear(), so the
    // confirm buttons always follow the text.
    for (QLineEdit *amount : {odemeyap, borcal, iadever})
        connect(amount, &QLineEdit::textChanged, this, [this, amount] { amountChanged(amount); });
    connect(Command1, &QPushButton::clicked, this, &toptanciduzenle2::confirmPayment);
    connect(Command2, &QPushButton::clicked, this, &toptanciduzenle2::confirmPurchase);
    connect(Command3, &QPushButton::clicked, this, &toptanciduzenle2::confirmReturn);
    // Connected only after the tabs were added: the first addTab changes the current tab, and
    // FillStatement would then run before m_reads exists.
    connect(XTab1, &QTabWidget::currentChanged, this, &toptanciduzenle2::FillStatement);
    // The filter gives these boxes Escape to close the card, and notes which line edit was clicked
    // last as the target for the on-screen keys.
    for (QWidget *input : std::initializer_list<QWidget *>{txtLName, txtFName, txtCourse, fax, adres, mail, site,
                                                          faturanoa, odemeyap, borcal, iadever,
                                                          aciklamaurunal, aciklamaiade})
        input->installEventFilter(this);
    // Also stores the supplier number in `musterino`, which FillStatement needs once the window is
    // shown.
    loadDetails();
}

// Keeps to one card at a time: one still open is closed before the next is made. The guarded
// pointer becomes null when a card deletes itself, so a card already gone is not touched.
toptanciduzenle2 &toptanciduzenle2::openFor(int supplierNo)
{
    static QPointer<toptanciduzenle2> open;
    if (open)
        open->close();
    open = new toptanciduzenle2(supplierNo);
    open->setWindowModality(Qt::ApplicationModal);
    // The Show event is handled inside this call, so balance and statement have been read, or have
    // failed to, before the caller gets the reference.
    open->show();
    open->raise();
    open->activateWindow();
    return *open;
}

QWidget *toptanciduzenle2::buildDetailsTab()
{
    auto *tab = new QWidget(this);
    auto *grid = new QGridLayout;
    // The captions tell what the boxes hold, not the member names: `fax` takes the mobile number,
    // `mail` the tax office and `site` the tax number.
    const QList<QPair<QString, QLineEdit *>> rows{
        {QStringLiteral("Firma adı"), txtLName}, {QStringLiteral("Yetkili"), txtFName},
        {QStringLiteral("Sabit telefon"), txtCourse}, {QStringLiteral("Cep telefonu "), fax},
        {QStringLiteral("Adres"), adres}, {QStringLiteral("Vergi Dairesi"), mail}, {QStringLiteral("Vergi No"), site}};
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(new QLabel(rows[row].first, tab), row, 0);
        grid->addWidget(rows[row].second, row, 1);
    }
    grid->setColumnStretch(1, 1);
    QPushButton *save = namedwidgets::button(QStringLiteral("guncelle"), QStringLiteral("GÜNCELLE"), tab);
    connect(save, &QPushButton::clicked, this, &toptanciduzenle2::saveDetails);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(closeButton(QStringLiteral("cmdClose"), tab, this));
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(grid);
    // The keyboard reports only a key's index; pressLetter applies it to the text box clicked
    // last.
    layout->addWidget(klavye::keyFrame(tab, false, [this](int index) { pressLetter(index); }));
    layout->addStretch(1);
    layout->addLayout(buttons);
    return tab;
}

QWidget *toptanciduzenle2::buildEntriesTab()
{
    auto *tab = new QWidget(this);
    auto *grid = new QGridLayout;
    int row = 0;
    // The row counter is captured by reference and shared with the direct addWidget calls below,
    // so the order of calls is the order on screen. The name takes row 0, the payment amount row 5
    // and its confirm button row 6.
    const auto line = [&](const QString &caption, QWidget *box, QWidget *after = nullptr) {
        grid->addWidget(new QLabel(caption, tab), row, 0);
        grid->addWidget(box, row, 1);
        if (after)
            grid->addWidget(after, row, 2);
        ++row;
    };
    // A function rather than one label, because each amount line needs a label of its own.
    const auto currency = [tab] { return new QLabel(QStringLiteral("TL."), tab); };
    grid->addWidget(firmadi2, row++, 0, 1, 3);
    line(QStringLiteral(" Borcunuz"), ilkborcu);
    line(QStringLiteral("BELGE TARİHİ"), islemtarihi);
    line(QStringLiteral("BELGE AÇIKLAMASI"), faturanoa);
    line(QStringLiteral("ÖDEME YÖNTEMİ"), odemeturu);
    line(QStringLiteral("ÖDEME YAP"), odemeyap, currency());
    grid->addWidget(Command1, row++, 1);
    line(QStringLiteral("AÇIKLAMA YAZIN"), aciklamaurunal);
    line(QStringLiteral("BORÇ ÜRÜN AL"), borcal, currency());
    grid->addWidget(Command2, row++, 1);
    line(QStringLiteral("AÇIKLAMA YAZIN"), aciklamaiade);
    line(QStringLiteral("İADE VER"), iadever, currency());
    grid->addWidget(Command3, row++, 1);
    grid->setColumnStretch(1, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(grid, 3);
    columns->addWidget(buildDigitPad(tab), 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton(QStringLiteral("Command4"), tab, this));
    auto *layout = new QVBoxLayout(tab);
    layout->addLayout(columns);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return tab;
}

QWidget *toptanciduzenle2::buildStatementTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(firmadi);
    layout->addWidget(buildStatementControls(tab));
    layout->addWidget(satisekrani1, 1);
    // The correction frame's place is kept while it is closed: the list
    // never moves as it opens.
    QSizePolicy kept = islemframe->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    islemframe->setSizePolicy(kept);
    auto *below = new QHBoxLayout;
    below->addWidget(islemframe, 1);
    below->addWidget(buildInvoiceSearch(tab), 1);
    layout->addLayout(below);
    auto *buttons = new QHBoxLayout;
    // Returns the button so that a caller can keep it, as is done for the print button that
    // m_reads is later given.
    const auto add = [&](const QString &name, const QString &caption, void (toptanciduzenle2::*handler)()) {
        QPushButton *button = namedwidgets::button(name, caption, tab);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
        return button;
    };
    add(QStringLiteral("vkCommand3"), QStringLiteral("ALIŞ FATURASINA GİT"), &toptanciduzenle2::openInvoice);
    add(QStringLiteral("vkCommand2"), QStringLiteral("BAKIM YAP"), &toptanciduzenle2::maintainBalance);
    m_statementPrint = add(QStringLiteral("yazdir"), QStringLiteral("YAZDIR"), &toptanciduzenle2::printStatement);
    buttons->addStretch(1);
    buttons->addWidget(closeButton(QStringLiteral("Command5"), tab, this));
    layout->addLayout(buttons);
    return tab;
}

// Besides the row of filters it returns, this sets up the grid and the correction frame, which
// buildStatementTab places in the layout itself.
QWidget *toptanciduzenle2::buildStatementControls(QWidget *tab)
{
    auto *row = new QWidget(tab);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    sir->setObjectName(QStringLiteral("sir"));
    sir->addItems({kOldestFirst, kNewestFirst});
    // Holds the number of the movement being corrected, written by editMovement; it is never
    // shown.
    id->hide();
    const QList<QPair<QString, QWidget *>> parts{{QStringLiteral("İlk tarih"), ilktarih1},
                                                 {QStringLiteral("Son tarih"), ilktarih2},
                                                 {QStringLiteral("Sıralama"), sir},
                                                 {QStringLiteral("Devir"), devreden},
                                                 {QStringLiteral(" Borcunuz"), ilkborcu1}};
    for (const auto &[caption, control] : parts) {
        layout->addWidget(new QLabel(caption, row));
        layout->addWidget(control);
    }
    layout->addStretch(1);
    resetStatementPeriod();
    connect(ilktarih1, &QDateEdit::dateChanged, this, &toptanciduzenle2::FillStatement);
    connect(ilktarih2, &QDateEdit::dateChanged, this, &toptanciduzenle2::FillStatement);
    // This signal comes from the user's choice alone, not from a change made in code, and also
    // when the same entry is picked again.
    connect(sir, &QComboBox::activated, this, &toptanciduzenle2::FillStatement);

    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setHorizontalHeaderLabels({QString(), QStringLiteral("ıd"), QStringLiteral("TARİH"),
                                             QStringLiteral("SAAT"), QStringLiteral("İŞLEM"),
                                             QStringLiteral("AÇIKLAMA"), QStringLiteral("ALDIKLARIM"),
                                             QStringLiteral("ÖDEMELERİM"), QStringLiteral("BORCUM"),
                                             QStringLiteral("PERSONEL"), QStringLiteral("FİŞ NO"),
                                             QStringLiteral("GRUP")});
    satisekrani1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    satisekrani1->setSelectionBehavior(QAbstractItemView::SelectRows);
    satisekrani1->setSelectionMode(QAbstractItemView::SingleSelection);
    satisekrani1->verticalHeader()->hide();
    // Hidden columns still receive their cells, so the enum's positions stay valid. KindColumn can
    // be hidden because DescriptionColumn shows the same text.
    for (const int hidden : {FixedColumn, NoColumn, KindColumn, StaffColumn, GroupColumn})
        satisekrani1->setColumnHidden(hidden, true);
    // Every figure whole, the running balance of the longest statement too;
    // the description takes the rest.
    m_statementColumns = grid::ui::keepColumnsFitted(satisekrani1, {DescriptionColumn}, DescriptionColumn);
    connect(satisekrani1, &QTableWidget::cellClicked, this, &toptanciduzenle2::chooseStatementCell);
    // An open edit frame stays with the highlighted row, wherever the
    // highlight goes.
    connect(satisekrani1, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The row is -1 when the grid loses its current cell, hence the range test. Comparing
        // movement numbers keeps the frame from being reopened for the line it already holds.
        if (islemframe->isVisible() && row >= 0 && row < m_statement.lines.size()
            && m_statement.lines[row].no != islemframe->row())
            editMovement(row);
    });

    islemframe->setObjectName(QStringLiteral("islemframe"));
    connect(islemframe, &CorrectionFrame::saveAsked, this, &toptanciduzenle2::saveMovement);
    connect(islemframe, &CorrectionFrame::deleteAsked, this, &toptanciduzenle2::deleteMovement);
    return row;
}

// Finds this supplier's purchases in the purchase report, by the invoice's
// date or by its number.
QWidget *toptanciduzenle2::buildInvoiceSearch(QWidget *tab)
{
    auto *frame = new QGroupBox(QStringLiteral("TEDARİKCİ ALIŞ FATURALARINI BUL"), tab);
    frame->setObjectName(QStringLiteral("Frame4"));
    auto *layout = new QHBoxLayout(frame);
    auto *byDate = new QGroupBox(QStringLiteral("FATURA TARİHİ"), frame);
    auto *dateRow = new QHBoxLayout(byDate);
    dateRow->addWidget(tarhinibul);
    QPushButton *findByDate = namedwidgets::button(QStringLiteral("Command10"), QStringLiteral("Fatura  bul"), byDate);
    dateRow->addWidget(findByDate);
    auto *byNumber = new QGroupBox(QStringLiteral("FATURA NUMARASI GİRİN"), frame);
    auto *numberRow = new QHBoxLayout(byNumber);
    numberRow->addWidget(fisnoyazmayeri);
    QPushButton *findByNumber =
        namedwidgets::button(QStringLiteral("Command11"), QStringLiteral("Fatura  bul"), byNumber);
    numberRow->addWidget(findByNumber);
    layout->addWidget(byDate);
    layout->addWidget(byNumber);
    // Escape in either search field closes the card, as it does in the other boxes.
    tarhinibul->installEventFilter(this);
    fisnoyazmayeri->installEventFilter(this);
    connect(findByDate, &QPushButton::clicked, this, [this] {
        const QDate day = tarhinibul->date();
        alisraporu &report = alisraporu::openList();
        // The report is given the supplier's name as it stands in the details box, not the number,
        // so a name typed there but not yet saved is what it gets.
        report.satisiyapan->setCurrentText(txtLName->text().trimmed());
        // The same day at both ends narrows the report to that single day.
        report.Tarih1->setDate(day);
        report.Tarih2->setDate(day);
        tarhinibul->setDate(QDate::currentDate());
        close();
    });
    connect(findByNumber, &QPushButton::clicked, this, [this] {
        const QString number = fisnoyazmayeri->text().trimmed();
        // An empty number, or one of blanks only, warns and leaves the card open; otherwise the
        // card closes once the report has been set up.
        if (number.isEmpty()) {
            msgbox::show(this, QMessageBox::Warning, QStringLiteral(" "), kEnterInvoiceNumber);
            return;
        }
        alisraporu &report = alisraporu::openList();
        report.satisiyapan->setCurrentText(txtLName->text().trimmed());
        // Only the start date is set here, 720 days back; the end date stays as openList leaves
        // it.
        report.Tarih1->setDate(QDate::currentDate().addDays(-kStatementDays));
        report.faturano->setText(number);
        fisnoyazmayeri->clear();
        close();
    });
    return frame;
}

// Each date change would otherwise reread the statement, and the first of the two with a half-set
// period. With signals blocked, the caller reads once afterwards. The period runs from 720 days
// before today to tomorrow.
void toptanciduzenle2::resetStatementPeriod()
{
    const QSignalBlocker first(ilktarih1);
    const QSignalBlocker last(ilktarih2);
    ilktarih1->setDate(QDate::currentDate().addDays(-kStatementDays));
    ilktarih2->setDate(QDate::currentDate().addDays(1));
}

void toptanciduzenle2::FillStatement()
{
    connection::EnsureOpen();
    m_reads->reading(satisekrani1);
    QString error;
    // The supplier is named by the text of `musterino`, while bookings and corrections use m_no;
    // loadDetails sets the first from the second.
    const std::optional<books::statement::Statement> read = books::statement::read(
        connection::Db(), books::ledger::suppliers(), musterino->text().trimmed(),
        {ilktarih1->date(), ilktarih2->date(), sir->currentText() == kNewestFirst}, &error);
    // Replaced even after a failure, so that no handler can reach a line of the previous statement
    // through a row number.
    m_statement = read.value_or(books::statement::Statement());
    if (!read) {
        satisekrani1->setRowCount(0);
        // The movement being corrected is no longer listed, so its frame closes with the list.
        islemframe->hide();
        m_reads->failed(error, satisekrani1);
        return;
    }
    devreden->setText(m_statement.carriedOver.text(kAmountPattern));
    // Rebuilding the rows moves the current cell, and the highlight handler would then open a
    // correction in the middle of filling.
    const QSignalBlocker filling(satisekrani1);
    // A zero amount becomes a blank cell: a purchase of 150 with nothing paid shows only in the
    // bought column. The running balance does not pass through here, so a zero balance is still
    // written.
    const auto amount = [](Money value) {
        return value.isZero() ? QString() : value.text(kAmountPattern);
    };
    m_statementColumns->fill([&] {
        satisekrani1->setRowCount(0);
        satisekrani1->setRowCount(m_statement.lines.size());
        for (int row = 0; row < m_statement.lines.size(); ++row) {
            const books::statement::Line &line = m_statement.lines[row];
            // One text for each StatementColumn, in that order; a column added to the enum needs
            // an entry here and a header label too.
            const QStringList cells{QString(),
                                    QString::number(line.no),
                                    trtext::formatDate(line.day),
                                    trtext::formatTime(line.time),
                                    line.kind,
                                    line.kind,
                                    amount(line.debit),
                                    amount(line.credit),
                                    line.balance.text(kAmountPattern),
                                    QString(),
                                    line.document,
                                    QString()};
            for (int column = 0; column < cells.size(); ++column) {
                auto *item = new QTableWidgetItem(cells[column]);
                // Relies on the three money columns standing next to each other in
                // StatementColumn.
                if (column >= BoughtColumn && column <= BalanceColumn)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (column > FixedColumn)
                    item->setBackground(kRowColour);
                satisekrani1->setItem(row, column, item);
            }
        }
    });
    // The newest row is highlighted, unless the edit frame is open for a row
    // still listed: that one stays highlighted.
    qsizetype highlighted = m_statement.lines.size() - 1;
    if (islemframe->isVisible()) {
        // Looked up by movement number, because another period, sort order or booking can shift
        // its row. Found at index 3, row 3 is highlighted; if it is gone, the frame closes.
        const auto edited = std::find_if(m_statement.lines.cbegin(), m_statement.lines.cend(),
                                         [this](const books::statement::Line &line) {
                                             return line.no == islemframe->row();
                                         });
        if (edited != m_statement.lines.cend())
            highlighted = edited - m_statement.lines.cbegin();
        else
            islemframe->hide();
    }
    // With no lines the index is 0 - 1 = -1 and no cell becomes current. The date column is used
    // since the two before it are hidden.
    if (highlighted >= 0)
        satisekrani1->setCurrentCell(int(highlighted), DateColumn);
    m_reads->read(satisekrani1);
}

void toptanciduzenle2::chooseStatementCell(int row, int column)
{
    if (row < 0 || row >= m_statement.lines.size())
        return;
    // The signal is blocked so that the highlight handler does not open a correction before the
    // column clicked has been looked at.
    if (satisekrani1->currentRow() != row) {
        const QSignalBlocker highlighting(satisekrani1);
        satisekrani1->setCurrentCell(row, column);
    }
    // A click on the description shows the line's text in a message, and this handler then opens
    // no correction.
    if (column == DescriptionColumn) {
        modulegeneral::ShowWarning(m_statement.lines[row].kind, this);
        return;
    }
    editMovement(row);
}

// The row is not checked here, so callers must pass one that lies within m_statement.lines.
void toptanciduzenle2::editMovement(int row)
{
    const books::statement::Line &line = m_statement.lines[row];
    // The kind of the line determines which side may be edited. `id` receives the movement's
    // number when the frame opens for it and is emptied when it does not.
    id->setText(islemframe->open(line, suppliers::editableSide(line.kind)) ? QString::number(line.no) : QString());
}

void toptanciduzenle2::saveMovement()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // The line comes from the frame, not from the grid's current row, so the change applies to the
    // movement the frame was opened for.
    const core::Result outcome =
        suppliers::editMovement(database, m_no, islemframe->line(), tutar->text(), QDateTime::currentDateTime());
    modulegeneral::WarnUnlessDone(outcome, this);
    // Only the refusal of a text that is no number keeps the frame open, with the entry still
    // there to correct. After every other outcome, a failure included, the frame closes and the
    // figures are read again.
    if (outcome.message() == suppliers::kNotANumber)
        return;
    islemframe->hide();
    refreshBalance();
    FillStatement();
}

void toptanciduzenle2::deleteMovement()
{
    // A No leaves the movement and the open frame as they are; the question shows the frame's
    // amount.
    if (!figurebox::confirm(this, modulegeneral::ProgramTitle(), suppliers::kDeleteMovementQuestion,
                            islemframe->amount(), QMessageBox::Warning))
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // The result decides only whether a warning appears. The card then rereads either way, so it
    // shows what the database holds and not what was attempted.
    modulegeneral::WarnUnlessDone(
        suppliers::deleteMovement(database, m_no, islemframe->line(), QDateTime::currentDateTime()), this);
    islemframe->hide();
    refreshBalance();
    FillStatement();
}

void toptanciduzenle2::maintainBalance()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // The same ledger call as in refreshBalance, here on request: success closes the card, while a
    // refusal or failure is shown as a warning and leaves it open.
    if (modulegeneral::WarnUnlessDone(books::ledger::maintainCache(database, books::ledger::suppliers(), m_no).result, this))
        close();
}

void toptanciduzenle2::printStatement()
{
    // Nothing is printed while m_reads reports the card as not read, since the figures would be
    // missing or stale.
    if (!m_reads->isRead())
        return;
    report::DataTable rows;
    // The template finds its data by these column names and by the data set names below, so they
    // can only change together with it.
    rows.columns = {QStringLiteral("tarih"), QStringLiteral("islem"), QStringLiteral("faturano"),
                    QStringLiteral("aldiklarin"), QStringLiteral("odemelerin"), QStringLiteral("borcun"),
                    QStringLiteral("firmadi")};
    // The supplier's name is repeated in each row, and day and time are joined in one column. The
    // amounts go over as numbers, not as formatted text.
    for (const books::statement::Line &line : m_statement.lines)
        rows.rows.append({trtext::formatDate(line.day) + QLatin1Char(' ') + trtext::formatTime(line.time), line.kind, line.document, line.debit.toDouble(),
                          line.credit.toDouble(), line.balance.toDouble(), txtLName->text()});
    report::DataTable heading;
    heading.columns = {QStringLiteral("geneltoplam"), QStringLiteral("tutar"), QStringLiteral("cariadi")};
    const QString pattern = QStringLiteral("###,###,##0.00");
    // The balance is taken from the box's text and formatted anew; a text that does not parse
    // falls back to a default Money.
    heading.rows.append({Money::parse(ilkborcu->text()).value_or(Money()).text(pattern),
                         m_statement.carriedOver.text(pattern), firmadi->text()});
    report::Report statement;
    statement.setDataSet(QStringLiteral("toptanciislemleri"), rows);
    statement.setDataSet(QStringLiteral("zgecicifisbilgileri"), heading);
    // prepare runs only if the template loaded, and the error text shown covers either step.
    if (!statement.loadFromFile(kStatementTemplate) || !statement.prepare()) {
        modulegeneral::ShowWarning(statement.errorString(), this);
        return;
    }
    grid::ui::GridPrintDialog preview(statement.prepared(), windowTitle(), this);
    // Blocks until the preview closes, so `statement`, whose prepared result the dialog was given,
    // lives long enough.
    preview.exec();
}

void toptanciduzenle2::openInvoice()
{
    const int row = satisekrani1->currentRow();
    // No highlighted row and a line without an invoice both end as nullopt and lead to the same
    // warning.
    const std::optional<suppliers::InvoiceLink> invoice =
        row >= 0 && row < m_statement.lines.size()
            ? suppliers::invoiceLink(QString::number(m_no), m_statement.lines[row])
            : std::nullopt;
    if (!invoice) {
        modulegeneral::ShowWarning(suppliers::kChooseInvoice, this);
        return;
    }
    // Copied before closing, so the call after close() works on local values and not on the card's
    // widgets.
    const QString name = txtLName->text().trimmed();
    close();
    alisraporu::openInvoice(*invoice, name);
}

QWidget *toptanciduzenle2::buildDigitPad(QWidget *parent)
{
    // The pad gets a function instead of a box, so it can ask for the target anew and follow
    // m_digitTarget as the user moves between amounts.
    return digitpad::make(parent, [this] { return m_digitTarget; });
}

void toptanciduzenle2::loadDetails()
{
    connection::EnsureOpen();
    m_reads->reading(txtLName);
    QString error;
    const std::optional<suppliers::Supplier> supplier = suppliers::findSupplier(connection::Db(), m_no, &error);
    // The number is stored before the outcome is checked, so the statement can still be read when
    // the details could not.
    nom->setText(QString::number(m_no));
    musterino->setText(QString::number(m_no));
    // After a failure the boxes keep what they held, and the failure is noted for the details
    // alone.
    if (!supplier) {
        m_reads->failed(error, txtLName);
        return;
    }
    txtLName->setText(supplier->firma);
    firmadi->setText(supplier->firma);
    firmadi2->setText(supplier->firma);
    txtFName->setText(supplier->yetkili);
    txtCourse->setText(supplier->tel1);
    fax->setText(supplier->fax);
    adres->setText(supplier->adres);
    mail->setText(supplier->mail);
    site->setText(supplier->site);
    m_reads->read(txtLName);
}

// Said over the card, not in a message: the card reads its balance each
// time it comes to the front.
void toptanciduzenle2::refreshBalance()
{
    connection::EnsureOpen();
    m_reads->reading(ilkborcu);
    QSqlDatabase database = connection::Db();
    // The balance shown comes from the sums this call returns, not from the supplier record that
    // loadDetails found.
    const books::ledger::Maintained maintained = books::ledger::maintainCache(database, books::ledger::suppliers(), m_no);
    // Done whether or not the balance could be read, as the confirm buttons depend only on the
    // typed amounts.
    enableConfirms();
    if (maintained.result.ok())
        showBalance(maintained.sums.balance());
    else
        m_reads->failed(maintained.result.hasFailed() ? maintained.result.driverText() : maintained.result.message(),
                        ilkborcu);
}

// Also used after a booking, which returns new sums itself and so needs no further ledger call.
// Both tabs show the same text.
void toptanciduzenle2::showBalance(Money balance)
{
    ilkborcu->setText(balance.text(kBalancePattern));
    ilkborcu1->setText(ilkborcu->text());
    m_reads->read(ilkborcu);
}

// Any text enables the button, even one that confirmedAmount will refuse later; the check of the
// value waits for the click.
void toptanciduzenle2::enableConfirms()
{
    // Whatever was typed stays, also after a refusal or a No: its confirm
    // button tells what cannot be booked.
    Command1->setEnabled(!odemeyap->text().isEmpty());
    Command2->setEnabled(!borcal->text().isEmpty());
    Command3->setEnabled(!iadever->text().isEmpty());
}

void toptanciduzenle2::amountChanged(QLineEdit *box)
{
    enableConfirms();
    // Typing into an amount box makes it the digit pad's target, just as clicking it does.
    m_digitTarget = box;
}

// An amount comes back only after three gates: the box is not empty, its text reads as money, and
// the user agrees to the question. Failing one of them gives nullopt and books nothing, and this
// method leaves the typed text alone.
std::optional<Money> toptanciduzenle2::confirmedAmount(FigureBox *box, const QString &missing, const QString &refusal,
                                                       const QString &title, const QString &question)
{
    if (box->text().isEmpty()) {
        msgbox::show(this, QMessageBox::NoIcon, suppliers::kMissingTitle, missing);
        return std::nullopt;
    }
    const std::optional<Money> amount = figurebox::readMoney(box, refusal, suppliers::kMissingTitle);
    // The missing amount is tested first, so the question never dereferences an empty value.
    if (!amount || !figurebox::confirm(this, title, question, *amount))
        return std::nullopt;
    return amount;
}

bool toptanciduzenle2::post(int kind, Money amount, QLineEdit *amountBox, const QString &description)
{
    suppliers::CardEntry entry;
    // The callers pass an EntryKind cast to int, and only such a value may arrive here.
    entry.kind = suppliers::EntryKind(kind);
    // The combo's index is used as the enum value, so paymentMethodTexts must list the methods in
    // the order of PaymentMethod. No selection is -1 and becomes 0, the first method; 2 stays 2.
    entry.method = suppliers::PaymentMethod(qMax(0, odemeturu->currentIndex()));
    entry.amount = amount;
    entry.description = description;
    entry.document = faturanoa->text();
    entry.documentDate = islemtarihi->date();
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    books::ledger::Sums sums;
    const core::Result result =
        suppliers::postCardEntry(database, m_no, txtLName->text().trimmed(), entry,
                                 signin::currentUser().CurrentUserName(), QDateTime::currentDateTime(), &sums);
    // After a refusal or failure the amount and document boxes keep their text, so the booking can
    // be corrected and tried again.
    if (!modulegeneral::WarnUnlessDone(result, this))
        return false;
    // Clearing also runs amountChanged, which disables the confirm button until a new amount is
    // entered. Date, payment method and description stay for the next entry.
    amountBox->clear();
    faturanoa->clear();
    showBalance(sums.balance());
    FillStatement();
    return true;
}

void toptanciduzenle2::confirmPayment()
{
    const std::optional<Money> amount =
        confirmedAmount(odemeyap, suppliers::kPaymentMissing, suppliers::kPaymentNotAmount,
                        suppliers::kPaymentQuestionTitle, suppliers::kPaymentQuestion);
    // A payment carries no description of its own. The message appears only after post has
    // refreshed balance and statement.
    if (amount && post(int(suppliers::EntryKind::Payment), *amount, odemeyap, QString()))
        msgbox::show(this, QMessageBox::Information, kTitleTwoBlanks, suppliers::kPaymentDone);
}

void toptanciduzenle2::confirmPurchase()
{
    const std::optional<Money> amount = confirmedAmount(borcal, suppliers::kPurchaseMissing,
                                                        suppliers::kPurchaseNotAmount, kTitleTwoBlanks,
                                                        suppliers::kPurchaseQuestion);
    // The combo is editable, so this is either a suggestion or whatever was typed over it.
    if (amount && post(int(suppliers::EntryKind::CreditPurchase), *amount, borcal, aciklamaurunal->currentText()))
        msgbox::show(this, QMessageBox::Information, kTitleTwoBlanks, suppliers::kEntryDone);
}

void toptanciduzenle2::confirmReturn()
{
    const std::optional<Money> amount = confirmedAmount(iadever, suppliers::kReturnMissing,
                                                        suppliers::kReturnNotAmount, kTitleTwoBlanks,
                                                        suppliers::kReturnQuestion);
    // Works as for a purchase, but with the return's own description box and entry kind.
    if (amount && post(int(suppliers::EntryKind::Return), *amount, iadever, aciklamaiade->currentText())) {
        borcal->clear();
        msgbox::show(this, QMessageBox::Information, kTitleTwoBlanks, suppliers::kEntryDone);
    }
}

void toptanciduzenle2::saveDetails()
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    // The values are positional: name, contact, landline, mobile, address, tax office, tax number.
    // They are passed as typed, without trimming.
    const core::Result outcome = suppliers::updateDetails(
        database, m_no,
        {txtLName->text(), txtFName->text(), txtCourse->text(), fax->text(), adres->text(), mail->text(), site->text()});
    // If the update is not done, the card stays open and the typed details are kept.
    if (!modulegeneral::WarnUnlessDone(outcome, this))
        return;
    msgbox::show(this, QMessageBox::Information, outcome.title(), outcome.message());
    close();
}

void toptanciduzenle2::pressLetter(int index)
{
    // Until a text box has been clicked there is no target, and the key does nothing.
    if (!m_letterTarget)
        return;
    // The on-screen key may have taken the focus, so it goes back to the box being written in.
    m_letterTarget->setFocus();
    // The whole text is replaced by the one PressKey returns for it; the cursor then goes to the
    // end with nothing selected.
    m_letterTarget->setText(klavye::PressKey(index, m_letterTarget->text()).text);
    m_letterTarget->end(false);
}

bool toptanciduzenle2::event(QEvent *event)
{
    // The details are not reread here, so names or addresses typed but not saved survive a message
    // box or a switch to another window.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        refreshBalance();
        // Only a real show resets the period, and it does so before the read that uses it. Coming
        // back from a dialog merely activates the window and keeps the dates the user picked.
        if (event->type() == QEvent::Show)
            resetStatementPeriod();
        FillStatement();
    }
    return QWidget::event(event);
}

bool toptanciduzenle2::eventFilter(QObject *watched, QEvent *event)
{
    // The key counts as handled, so the box that had the focus does not see it as well.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // The two description combos are no line edits and give null here, so a click on them
        // changes neither target. A click on `faturanoa` changes neither target as well.
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (box == odemeyap || box == borcal || box == iadever)
            m_digitTarget = box;
        else if (box && box != faturanoa)
            m_letterTarget = box;
    }
    // A mouse press is only noted, not consumed, so the box still gets its cursor and focus.
    return QWidget::eventFilter(watched, event);
}

void toptanciduzenle2::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Emitted only if the close was accepted, and before the deferred deletion, so receivers still
    // find a living card.
    if (event->isAccepted())
        emit closed();
}
