/*
 * A sales report that lists receipts between two moments, with a totals line and an export to a
 * spreadsheet. Dates and times decide what is read from the database, so changing them leads to
 * refresh, which loads the grid in the background. The payment kind and receipt number instead
 * filter the rows already loaded. Times are picked on two key panels: togglePanel notes which end
 * and part is meant, pick stores the value, and showTimes writes it into the boxes that refresh
 * reads. The totals and the export follow the rows and columns shown in the grid.
 */
#include "products/ui/frm_stok_hareket2.h"

#include "core/ui/elidedbox.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/grid/ui/listgrid.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screens.h"
#include "platform/programfolder.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "products/receiptlist.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>
#include <QTimer>
#include <QVBoxLayout>

namespace receiptlist = products::receiptlist;

namespace {

// The wait between picking an hour or minute and reading the receipts again.
constexpr int kPickRefreshMs = 600;
constexpr int kPanelColumns = 10;
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kSheetFile = QStringLiteral("GENEL SATIŞ RAPORU.xls");

// Positions of the columns in listColumns, used for filtering, reading cells and fetching the sum.
// A change of order there must be made here as well.
enum ListColumn { When, Number, Payment, Customer, Total };

// The receipt number is matched by its ending, so typing 45 keeps 1045 but not 4510. The sum
// declared on the total column is what showTotals reads.
grid::Columns listColumns()
{
    using grid::Column;
    using grid::ValueKind;
    return {Column(QStringLiteral("Tarih2"), QStringLiteral("TARİH"), ValueKind::DateTime, 190),
            Column(QStringLiteral("fisno"), QStringLiteral("FİŞ NO"), ValueKind::Number, 90).matching(grid::Match::EndsWith),
            Column(QStringLiteral("odemesi"), QStringLiteral("ÖDEMESİ"), ValueKind::Text, 160),
            Column(QStringLiteral("musteriadi"), QStringLiteral("MÜŞTERİ ADI"), ValueKind::Text, 220),
            Column(QStringLiteral("toplam"), QStringLiteral("TOPLAM"), ValueKind::Money, 110).totalled(grid::Footer::Sum)};
}

}  // namespace

// Builds the filters, time panels, grid and commands into one frame. The period starts as today on
// both dates; the rows are not read here but when the window is shown.
frm_stok_hareket2::frm_stok_hareket2(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ListView1(new grid::ui::ListGrid(QStringLiteral("frm_stok_hareket2.ListView1"), listColumns(), this))
    , Tarih1(new QDateEdit(QDate::currentDate(), this))
    , Tarih2(new QDateEdit(QDate::currentDate(), this))
    , saat1(new ElidedBox(this))
    , saat2(new ElidedBox(this))
    , odemesi(new QComboBox(this))
    , fisno(new QLineEdit(this))
    , toplamstok(new QLabel(this))
{
    setObjectName(QStringLiteral("frm_stok_hareket2"));
    setWindowTitle(QStringLiteral("GENEL SATIŞ RAPORU"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    resize(1000, 700);
    ListView1->setTitle(QStringLiteral("ListView1"));
    ListView1->setFilterRowVisible(false);
    // The grid's own footer stays hidden because the totals appear in toplamstok; the column's sum
    // is still read from the grid's rows.
    ListView1->setFooterVisible(false);
    QGridLayout *filters = buildFilters();
    QHBoxLayout *commands = buildCommands();
    // The panels sit between the filters and the grid and start hidden. The counts give the keys 0
    // to 23 and 0 to 59.
    saatpaneli = timePanel(QStringLiteral("saatpaneli"), QStringLiteral("SAAT SEÇİN"), 24);
    dakikapaneli = timePanel(QStringLiteral("dakikapaneli"), QStringLiteral("DAKİKA SEÇİN"), 60);

    auto *frame = new QGroupBox(QStringLiteral("GENEL SATIŞ RAPORU"), this);
    frame->setObjectName(QStringLiteral("genelsatis"));
    auto *inFrame = new QVBoxLayout(frame);
    inFrame->addLayout(filters);
    inFrame->addWidget(saatpaneli);
    inFrame->addWidget(dakikapaneli);
    inFrame->addWidget(ListView1, 1);
    inFrame->addLayout(commands);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(10, 8, 10, 10);
    root->addWidget(frame);
    // Hands the grid the totals label together with the function that fills it.
    ListView1->addSummary({toplamstok}, [this] { showTotals(); });

    // Fills the time boxes from the initial parts. This must happen before the first refresh,
    // which takes the times from the boxes.
    showTimes();
}

// The period with its times, the kind of sale and the receipt number.
QGridLayout *frm_stok_hareket2::buildFilters()
{
    Tarih1->setObjectName(QStringLiteral("Tarih1"));
    Tarih2->setObjectName(QStringLiteral("Tarih2"));
    for (QDateEdit *picker : {Tarih1, Tarih2}) {
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(kDateFormat);
    }
    saat1->setObjectName(QStringLiteral("saat1"));
    saat2->setObjectName(QStringLiteral("saat2"));
    for (QLineEdit *time : {saat1, saat2}) {
        // The time pickers set the times.
        time->setReadOnly(true);
        time->setMaximumWidth(110);
    }
    odemesi->setObjectName(QStringLiteral("odemesi"));
    // The box can be typed in as well as chosen from, and either way its text becomes the payment
    // filter. The blank first entry gives an empty filter text.
    odemesi->setEditable(true);
    odemesi->addItems({QString(), QStringLiteral("PEŞİN"), QStringLiteral("İADE"), QStringLiteral("POS"),
                       QStringLiteral("VERESİYE"), QStringLiteral("İNDİRİMLİ")});
    odemesi->lineEdit()->setMaxLength(30);
    odemesi->setMinimumWidth(150);
    fisno->setObjectName(QStringLiteral("fisno"));
    fisno->setMaxLength(12);
    fisno->setMaximumWidth(120);

    auto *filters = new QGridLayout;
    const namedwidgets::KeyLook timeKey{.least = {70, 40}};
    // The keys in row 0 set the start of the period and those in row 1 its end; each row has one
    // key for the hour and one for the minute.
    namedwidgets::placeKeys(this, filters, timeKey,
                            {{nullptr, QStringLiteral("Button_XP12"), QStringLiteral("SAAT"), 0, 3, 1, 1,
                              [this] { togglePanel(End::Start, Part::Hour); }},
                             {nullptr, QStringLiteral("Button_XP13"), QStringLiteral("DAK."), 0, 4, 1, 1,
                              [this] { togglePanel(End::Start, Part::Minute); }},
                             {nullptr, QStringLiteral("Button_XP14"), QStringLiteral("SAAT"), 1, 3, 1, 1,
                              [this] { togglePanel(End::Finish, Part::Hour); }},
                             {nullptr, QStringLiteral("Button_XP15"), QStringLiteral("DAK."), 1, 4, 1, 1,
                              [this] { togglePanel(End::Finish, Part::Minute); }}});
    filters->addWidget(new QLabel(QStringLiteral("İlk satış"), this), 0, 0);
    filters->addWidget(Tarih1, 0, 1);
    filters->addWidget(saat1, 0, 2);
    filters->addWidget(new QLabel(QStringLiteral("İşlem"), this), 0, 5);
    filters->addWidget(odemesi, 0, 6);
    filters->addWidget(namedwidgets::clearButton(QStringLiteral("odemesitemizle"), odemesi->lineEdit(), this), 0, 7);
    filters->addWidget(new QLabel(QStringLiteral("Son satış"), this), 1, 0);
    filters->addWidget(Tarih2, 1, 1);
    filters->addWidget(saat2, 1, 2);
    filters->addWidget(new QLabel(QStringLiteral("Fiş no"), this), 1, 5);
    filters->addWidget(fisno, 1, 6);
    filters->addWidget(namedwidgets::clearButton(QStringLiteral("fisnotemizle"), fisno, this), 1, 7);
    filters->setColumnStretch(8, 1);
    // A changed date needs a new query. The two handlers below just narrow the rows already in the
    // grid and do not go to the database.
    connect(Tarih1, &QDateEdit::dateChanged, this, &frm_stok_hareket2::refresh);
    connect(Tarih2, &QDateEdit::dateChanged, this, &frm_stok_hareket2::refresh);
    connect(odemesi, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { ListView1->setFilterText(Payment, text); });
    connect(fisno, &QLineEdit::textChanged, this, [this](const QString &text) { ListView1->setFilterText(Number, text); });
    return filters;
}

// The total, the export and the way back.
QHBoxLayout *frm_stok_hareket2::buildCommands()
{
    // Gives the command buttons a common height of 40 and a width of their own.
    const auto button = [this](const QString &name, const QString &caption, int width) {
        CandyButton *made = namedwidgets::touchButton(name, caption, this);
        made->setMinimumSize(width, 40);
        return made;
    };
    CandyButton *excel = button(QStringLiteral("excelaktar"), QStringLiteral("EXCEL AKTAR"), 150);
    CandyButton *back = button(QStringLiteral("geri"), QStringLiteral("GERİ"), 120);
    connect(excel, &CandyButton::clicked, this, &frm_stok_hareket2::exportSheet);
    ListView1->enableWithEveryRow(excel);
    connect(back, &CandyButton::clicked, this, &QWidget::close);
    toplamstok->setObjectName(QStringLiteral("toplamstok"));
    auto *commands = new QHBoxLayout;
    commands->addWidget(toplamstok, 1);
    commands->addWidget(excel);
    commands->addWidget(back);
    return commands;
}

frm_stok_hareket2 &frm_stok_hareket2::open()
{
    return *screens::show<frm_stok_hareket2>();
}

// Reading here instead of in the constructor means that each showing of the window loads the
// receipts afresh.
void frm_stok_hareket2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

// Builds a hidden panel with one key per value, ten to a row, and a closing key. Both panels send
// their clicks to pick.
QFrame *frm_stok_hareket2::timePanel(const QString &name, const QString &title, int values)
{
    auto *panel = new QFrame(this);
    panel->setObjectName(name);
    auto *grid = new QGridLayout(panel);
    grid->setSpacing(2);
    grid->addWidget(new QLabel(title, panel), 0, 0, 1, kPanelColumns);
    for (int value = 0; value < values; ++value) {
        // Zero is written "00" while the others have no leading zero, such as "7"; pick puts them
        // through twoDigits before storing them.
        const QString caption = value == 0 ? QStringLiteral("00") : QString::number(value);
        CandyButton *label = namedwidgets::touchButton(name + caption, caption, panel);
        label->setMinimumSize(40, 30);
        // Row 0 holds the title, so the values start in row 1: 23 goes to row 3, column 3, and 59
        // to row 6, column 9.
        grid->addWidget(label, 1 + value / kPanelColumns, value % kPanelColumns);
        connect(label, &CandyButton::clicked, this, [this, caption] { pick(caption); });
    }
    CandyButton *closePanel = namedwidgets::touchButton(name + QStringLiteral("kapat"), QStringLiteral("KAPAT"), panel);
    // The closing key takes the last two columns of the row where the next value would go. For 24
    // values that is row 3, where the keys end at column 3; for 60 it is row 7, which is otherwise
    // empty. A count leaving nine keys in its last row would collide with it.
    grid->addWidget(closePanel, 1 + values / kPanelColumns, kPanelColumns - 2, 1, 2);
    connect(closePanel, &CandyButton::clicked, panel, &QWidget::hide);
    panel->hide();
    return panel;
}

// Notes the end and the part for pick, which receives nothing but the key's caption. Start and end
// share the same two panels, and a second press on the same key hides the panel again.
void frm_stok_hareket2::togglePanel(End end, Part part)
{
    m_pickedEnd = end;
    m_pickedPart = part;
    QFrame *panel = part == Part::Hour ? saatpaneli : dakikapaneli;
    panel->setVisible(!panel->isVisible());
}

void frm_stok_hareket2::pick(const QString &value)
{
    // Each end keeps its time as separate parts: index 0 is the hour and index 1 the minute. The
    // third part, which showTimes also uses, is not changed by picking.
    QString *parts = m_pickedEnd == End::Start ? m_startParts : m_endParts;
    parts[m_pickedPart == Part::Hour ? 0 : 1] = receiptlist::twoDigits(value);
    (m_pickedPart == Part::Hour ? saatpaneli : dakikapaneli)->hide();
    showTimes();
    // The new time shows at once and the query follows after the wait. Each pick starts its own
    // timer without cancelling an earlier one, so picking an hour and a minute reads twice. A
    // timer still waiting when the window is destroyed does nothing, as the window is its context.
    QTimer::singleShot(kPickRefreshMs, this, &frm_stok_hareket2::refresh);
}

// Must follow any change to the parts, since refresh takes the times from these boxes and not from
// the parts.
void frm_stok_hareket2::showTimes()
{
    saat1->setText(receiptlist::timeText(m_startParts[0], m_startParts[1], m_startParts[2]));
    saat2->setText(receiptlist::timeText(m_endParts[0], m_endParts[1], m_endParts[2]));
}

void frm_stok_hareket2::refresh()
{
    QVariantList values;
    // Builds the query and also fills values with what it binds, so the two must be passed on
    // together from the same call.
    const QString sql = receiptlist::sql(receiptlist::moment(Tarih1->date(), saat1->text()),
                                         receiptlist::moment(Tarih2->date(), saat2->text()), &values);
    connection::EnsureOpen();
    // Returns before the rows have arrived, so code placed after this call cannot count on the new
    // receipts being in the grid.
    ListView1->model()->loadInBackground(connection::Db(), sql, values);
}

// Collects the payment kind of each shown row and the sum of the total column, and makes one line
// of text from them. Rows hidden by a filter are left out of the kinds.
void frm_stok_hareket2::showTotals()
{
    const grid::GridProxy *rows = ListView1->rows();
    QStringList paymentKinds;
    for (const int row : rows->shownRows())
        paymentKinds << ListView1->model()->text(row, Payment);
    toplamstok->setText(receiptlist::totalsLine(paymentKinds, rows->footerValue(Total).value<Money>()));
}

// Exports what the user sees, with the filters and shown columns applied, to a fixed file name on
// the desktop and then opens it.
void frm_stok_hareket2::exportSheet()
{
    spreadsheet::Table table = grid::shownTable(*ListView1->rows(), ListView1->shownColumns(), ListView1->title());
    // An empty row separates the receipts from the totals line, which is taken as it stands on the
    // screen.
    table.rows.append(spreadsheet::Row{});
    table.footer = {toplamstok->text()};
    const spreadsheet::WriteResult written =
        spreadsheet::writeTable(QDir(platform::desktopFolder()).filePath(kSheetFile), table);
    // A failed write shows its reason and stops here, so no file is opened.
    if (!written.ok) {
        msgbox::show(this, QMessageBox::Warning, QStringLiteral("Dikkat"), written.error);
        return;
    }
    // Opens the path reported by the write rather than the one asked for, so the file opened is
    // the one the writer names.
    QDesktopServices::openUrl(QUrl::fromLocalFile(written.path));
}
