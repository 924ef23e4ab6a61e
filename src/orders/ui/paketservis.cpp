/*
 * Runs the order screen: switching and reloading its pages, and a small state machine for the
 * tables on the map. A press on a box sets m_pressedTable; a left press then goes on to
 * onTableClicked, where m_mode decides between loading, moving, merging and billing. The command
 * keys choose the mode through startMode, m_source and m_target hold the picks of a move or merge
 * with -1 for none, and a finished action returns to Normal. RefreshTableMap redraws the boxes
 * from the stored orders and marks m_source again, so these fields have to be right before it is
 * called.
 */
#include "orders/ui/paketservis.h"

#include "checkout/salesession.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/olecolor.h"
#include "core/result.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/screenfit.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/userchange.h"
#include "core/ui/warning.h"
#include "core/settingschoices.h"
#include "orders/orderprints.h"
#include "orders/tableorders.h"
#include "orders/ui/calllogpage.h"
#include "orders/ui/leftsends.h"
#include "orders/ui/waitingorders.h"
#include "printing/printjob.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace tablemap = orders::tablemap;

namespace {

// The order has to match the Page enum and the order in which the constructor fills m_pages,
// because a tab's index is used directly as the page number. showPage also takes its upper bound
// from this list.
const QStringList kPageCaptions{QStringLiteral("PAKET SERVİS"), QStringLiteral("GEL AL SERVİS"),
                                QStringLiteral("MASA TAKİBİ"), QStringLiteral("ARAYANLAR")};
const QString kTableCaption = QStringLiteral("MASA ADI GİRİNİZ");
const QString kRegionCaption = QStringLiteral("BÖLGE ADINI GİRİN");
// This caption and the next are also what typeKey compares with to tell a command from a
// character, so key and click handler have to share the constant.
const QString kBlankKey = QStringLiteral("BOŞLUK ");
const QString kClearKey = QStringLiteral("SİL");
// One string for each keyboard row, one key for each part between blanks. The longest rows have 12
// keys, which sets the width of the key grid.
const QStringList kKeyRows{QStringLiteral("1 2 3 4 5 6 7 8 9 0 * "), QStringLiteral("Q W E R T Y U I O P Ğ Ü"),
                           QStringLiteral("A S D F G H J K L Ş İ ,"), QStringLiteral("Z X C V B N M Ö Ç .")};
constexpr int kMapColumns = 7;
constexpr int kBillDelayMs = 500;
constexpr int kLongestName = 254;
// A glossy style: the light one draws no colours of its own.
constexpr int kColouredStyle = 2;

// Box states, drawn by the screen's style sheet.
const char *const kFree = "bos";
const char *const kOpen = "dolu";
const char *const kBilled = "hesap";
const char *const kChosen = "secili";

void setState(QWidget *box, const char *state)
{
    look::mark(box, "durum", QLatin1String(state));
}

}  // namespace

namespace orders::ui {

TableBox::TableBox(int table, QWidget *parent)
    : ElidedLabel(parent)
    , m_table(table)
{
    setObjectName(QStringLiteral("masa"));
    setProperty("index", table);
    setProperty("class", QStringLiteral("masa"));
    setAlignment(Qt::AlignCenter);
    setMinimumSize(60, 40);
    // Ignored across, so a long order summary cannot widen its column; the minimum size above
    // still holds.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
}

// Keeps the text unchanged for boxText and shows a copy without carriage returns, as `remove`
// edits the string in place. "A\r\nB" is kept as it is and shown as "A\nB".
void TableBox::setBoxText(const QString &text)
{
    m_text = text;
    QString shown = text;
    setText(shown.remove(QLatin1Char('\r')));
}

void TableBox::mousePressEvent(QMouseEvent *event)
{
    emit pressed(m_table, event->button());
    ElidedLabel::mousePressEvent(event);
}

}  // namespace orders::ui

// The slip printer is created in the initialiser list because both waiting-order pages, built in
// the body, take a reference to it and share it.
paketservis::paketservis(checkout::SaleSession &sale, QWidget *parent)
    : QWidget(parent)
    , bills(new orders::prints::SlipPrinter(QStringLiteral("yazdirzamanalam"), kBillDelayMs, this))
    , m_sale(sale)
    , verici(new orders::phone::Listener(this))
{
    setObjectName(QStringLiteral("paketservis"));
    setWindowTitle(QStringLiteral("PAKER SERVİS"));
    // Its phone feeds take calls whoever is signed in.
    userchange::keepLoaded(this);
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    auto *top = new QHBoxLayout;
    siparistibi = new QTabBar(this);
    siparistibi->setObjectName(QStringLiteral("siparistibi"));
    for (const QString &caption : kPageCaptions)
        siparistibi->addTab(caption);
    kapat = namedwidgets::touchButton(QStringLiteral("kapat"), QStringLiteral("GERİ"), this, checkout::ui::kFrameKey);
    kapat->setFixedWidth(120);
    top->addWidget(siparistibi, 1);
    top->addWidget(kapat);
    root->addLayout(top);
    root->addWidget(buildStatusBar());

    m_pages = new QStackedWidget(this);
    paketler = new orders::ui::WaitingOrdersPage(orders::OrderKind::Delivery, sale, *bills, m_pages);
    gelaller = new orders::ui::WaitingOrdersPage(orders::OrderKind::Takeaway, sale, *bills, m_pages);
    arayanlar = new orders::ui::CallLogPage(sale, m_pages);
    m_pages->addWidget(paketler);
    m_pages->addWidget(gelaller);
    m_pages->addWidget(buildMapPage());
    m_pages->addWidget(arayanlar);
    root->addWidget(m_pages, 1);
    // Belongs to no layout: it is a child laid over the whole screen, so resizeEvent and
    // openKeyboard have to give it its size.
    klavyeframe = buildKeyboard();

    // Follows clicks rather than index changes, so a tap on the tab already selected reloads its
    // page, and the setCurrentIndex call in showPage does not lead back here.
    connect(siparistibi, &QTabBar::tabBarClicked, this, &paketservis::showPage);
    connect(kapat, &QAbstractButton::clicked, this, &QWidget::hide);
    for (orders::ui::WaitingOrdersPage *page : {paketler, gelaller})
        connect(page, &orders::ui::WaitingOrdersPage::orderLoaded, this, &QWidget::hide);
    connect(arayanlar, &orders::ui::CallLogPage::orderPrepared, this, &QWidget::hide);
    // A call logged while the call log is open shows on it at once.
    connect(this, &paketservis::callLogged, arayanlar, [this] {
        if (arayanlar->isVisible())
            arayanlar->RefreshCallLog();
    });
    connect(bills, &orders::prints::SlipPrinter::printed, this, [this](report::PrintOutcome outcome) {
        if (outcome != report::PrintOutcome::Printed)
            modulegeneral::ShowWarning(bills->failure(), this);
    });
    connectFeeds();
    // Set directly instead of through showPage, which would also load the page; loading waits for
    // activate. When the settings name no start page, this is the page of the first showing.
    siparistibi->setCurrentIndex(TablePage);
    m_pages->setCurrentIndex(TablePage);
}

paketservis::paketservis()
    : paketservis(checkout::currentSale())
{
}

paketservis::~paketservis() = default;

void paketservis::showOnTop()
{
    screenfit::fillScreen(this);
}

QWidget *paketservis::buildMapPage()
{
    auto *page = new QWidget(this);
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);

    auto *map = new QVBoxLayout;
    masaframe = new QTabBar(page);
    masaframe->setObjectName(QStringLiteral("masaframe"));
    // Every region in sight, a long name ending with "…".
    masaframe->setElideMode(Qt::ElideRight);
    masaframe->setUsesScrollButtons(false);
    masaframe->setExpanding(true);
    // The captions stay empty until RefreshTableMap writes the region names.
    for (int region = 0; region < tablemap::kRegions; ++region)
        masaframe->addTab(QString());
    masaframe->installEventFilter(this);
    map->addWidget(masaframe);
    m_regions = new QStackedWidget(page);
    for (int region = 0; region < tablemap::kRegions; ++region) {
        auto *boxes = new QWidget(m_regions);
        auto *grid = new QGridLayout(boxes);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(3);
        for (int i = 0; i < tablemap::kTablesPerRegion; ++i) {
            // Table numbers run on across the regions: i = 2 in region 1 gives kTablesPerRegion +
            // 2. The boxes are appended to `masa` in the same order, so masa[n] is the box of
            // table n, and the rest of the class relies on that.
            auto *box = new orders::ui::TableBox(region * tablemap::kTablesPerRegion + i, boxes);
            connect(box, &orders::ui::TableBox::pressed, this, &paketservis::onBoxPressed);
            // Rows fill from left to right, seven boxes each: i = 9 lands in row 1, column 2.
            grid->addWidget(box, i / kMapColumns, i % kMapColumns);
            masa << box;
        }
        screenfit::shareEqually(grid);
        m_regions->addWidget(boxes);
    }
    map->addWidget(m_regions, 1);
    row->addLayout(map, 1);
    // Tab and stack page share an index because both loops add the regions in the same order.
    connect(masaframe, &QTabBar::currentChanged, m_regions, &QStackedWidget::setCurrentIndex);

    auto *commands = new QVBoxLayout;
    masahazirla = namedwidgets::touchButton(QStringLiteral("masahazirla"), QStringLiteral("SATŞ EKRANINA AL"), page,
                                            checkout::ui::kFrameKey);
    masakatar = namedwidgets::touchButton(QStringLiteral("masakatar"), QStringLiteral("MASA AKTAR"), page,
                                          checkout::ui::kFrameKey);
    masabirlstir = namedwidgets::touchButton(QStringLiteral("masabirlstir"), QStringLiteral("MASA BİRLEŞTİR"), page,
                                             checkout::ui::kFrameKey);
    yazdir = namedwidgets::touchButton(QStringLiteral("yazdir"), QStringLiteral("ADİSYON YAZ"), page,
                                       checkout::ui::kFrameKey);
    for (CandyButton *button : {masahazirla, masakatar, masabirlstir, yazdir}) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        button->setFixedWidth(170);
        QFont font = button->font();
        font.setPointSize(11);
        button->setFont(font);
        commands->addWidget(button);
    }
    row->addLayout(commands);

    // Acts at once on the table pressed last, which may have been chosen with the right button.
    // The other three keys set a mode and wait for the next left press on the map.
    connect(masahazirla, &QAbstractButton::clicked, this, &paketservis::loadPressedTable);
    connect(masakatar, &QAbstractButton::clicked, this, [this] { startMode(MapMode::Move, masakatar); });
    connect(masabirlstir, &QAbstractButton::clicked, this, [this] { startMode(MapMode::Merge, masabirlstir); });
    connect(yazdir, &QAbstractButton::clicked, this, [this] { startMode(MapMode::Bill, yazdir); });
    return page;
}

QWidget *paketservis::buildKeyboard()
{
    auto *frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("klavyeframe"));
    frame->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(24, 24, 24, 24);
    klavyebaslik = new QLabel(frame);
    klavyebaslik->setObjectName(QStringLiteral("klavyebaslik"));
    masaadi = new QComboBox(frame);
    masaadi->setObjectName(QStringLiteral("masaadi"));
    masaadi->setEditable(true);
    // Holds for the screen keys too, since typeKey inserts through this same line edit.
    masaadi->lineEdit()->setMaxLength(kLongestName);
    column->addWidget(klavyebaslik, 0);
    column->addWidget(masaadi, 0);

    auto *keys = new QGridLayout;
    keys->setSpacing(4);
    int row = 0;
    for (const QString &line : kKeyRows) {
        int position = 0;
        // Skipping empty parts matters for the first row, whose closing blank would otherwise make
        // a key without a caption.
        for (const QString &caption : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            CandyButton *key = namedwidgets::touchButton(QStringLiteral("vkCommand1"), caption, frame,
                                                         checkout::ui::kFrameKey);
            key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // The caption is captured by value, as the list it comes from is gone when the key is
            // clicked.
            connect(key, &QAbstractButton::clicked, this, [this, caption] { typeKey(caption); });
            keys->addWidget(key, row, position++);
        }
        ++row;
    }
    CandyButton *blank = namedwidgets::touchButton(QStringLiteral("vkCommand1"), kBlankKey, frame,
                                                   checkout::ui::kFrameKey);
    CandyButton *clear = namedwidgets::touchButton(QStringLiteral("vkCommand1"), kClearKey, frame,
                                                   checkout::ui::kFrameKey);
    yenimusteri = namedwidgets::touchButton(QStringLiteral("yenimusteri"), QStringLiteral("KAYDET"), frame,
                                            checkout::ui::kFrameKey);
    urunislemlerivazgec = namedwidgets::touchButton(QStringLiteral("urunislemlerivazgec"), QStringLiteral("KAPAT"),
                                                    frame, checkout::ui::kFrameKey);
    connect(blank, &QAbstractButton::clicked, this, [this] { typeKey(kBlankKey); });
    connect(clear, &QAbstractButton::clicked, this, [this] { typeKey(kClearKey); });
    connect(yenimusteri, &QAbstractButton::clicked, this, &paketservis::saveName);
    // Closing this way stores nothing; the typed name is saved by saveName alone.
    connect(urunislemlerivazgec, &QAbstractButton::clicked, frame, &QWidget::hide);
    for (CandyButton *key : {blank, clear, yenimusteri, urunislemlerivazgec})
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // `row` now stands one past the character rows. The spans 6, 2, 2 and 2 add up to 12 columns,
    // as many as the longest character rows fill.
    keys->addWidget(blank, row, 0, 1, 6);
    keys->addWidget(clear, row, 6, 1, 2);
    keys->addWidget(yenimusteri, row, 8, 1, 2);
    keys->addWidget(urunislemlerivazgec, row, 10, 1, 2);
    column->addLayout(keys, 1);
    // Hidden explicitly, or Qt would show it together with its parent.
    frame->hide();
    return frame;
}

void paketservis::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    activate();
}

// Every showing opens on the page of the settings, with the call log back
// on today.
void paketservis::activate()
{
    arayanlar->resetPeriod();
    // Without a start page in the settings the page last shown stays. The map's mode and its
    // chosen source are not reset here, so a move begun before the screen was hidden can go on
    // afterwards.
    int page = m_pages->currentIndex();
    if (const auto start = settings::choice<settings::OrderStartPage>()) {
        switch (*start) {
        case settings::OrderStartPage::AllOrders: page = DeliveryPage; break;
        case settings::OrderStartPage::Takeaway: page = TakeawayPage; break;
        case settings::OrderStartPage::Tables: page = TablePage; break;
        case settings::OrderStartPage::Calls: page = CallPage; break;
        }
    }
    showPage(page);
}

void paketservis::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Escape takes away one layer at a time: first the keyboard, then a frame of the call log if
    // closeFrame reports that it closed one, and last the screen itself.
    if (klavyeframe->isVisible())
        klavyeframe->hide();
    else if (!arayanlar->closeFrame())
        hide();
}

void paketservis::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    klavyeframe->setGeometry(rect());
}

bool paketservis::eventFilter(QObject *watched, QEvent *event)
{
    // The tab bar's own signals do not tell which mouse button was used, hence the filter. It just
    // looks on: the event passes through, so the tab bar still changes region on a left press.
    if (watched == masaframe && event->type() == QEvent::MouseButtonPress)
        onRegionPressed(static_cast<QMouseEvent *>(event)->button());
    return QWidget::eventFilter(watched, event);
}

void paketservis::showPage(int page)
{
    // A click beside the tabs arrives as -1 from tabBarClicked and changes nothing.
    if (page < 0 || page >= kPageCaptions.size())
        return;
    siparistibi->setCurrentIndex(page);
    m_pages->setCurrentIndex(page);
    switch (page) {
    case DeliveryPage:
        paketler->Refresh();
        return;
    case TakeawayPage:
        gelaller->Refresh();
        return;
    case TablePage:
        RefreshTableMap();
        // The map opens on the first region each time; the stack follows through the tab bar's
        // currentChanged.
        masaframe->setCurrentIndex(0);
        return;
    case CallPage:
        arayanlar->RefreshCallLog();
        return;
    }
}

void paketservis::RefreshTableMap()
{
    // Every box starts out free, with its plain name, and the open orders are laid over that. A
    // table closed since the last refresh thus loses its old summary and colour without being
    // looked for. If the read fails, the map keeps just the names.
    for (orders::ui::TableBox *box : masa) {
        box->setBoxText(tablemap::tableLabel(box->table()));
        setState(box, kFree);
    }
    connection::EnsureOpen();
    QString error;
    const auto open = tablemap::openTables(connection::Db(), &error);
    if (!open)
        modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Açık masalar okunamadı.")), this);
    // Read once, so that all summaries are reckoned from the same moment.
    const QTime now = QTime::currentTime();
    if (open) {
        for (auto table = open->cbegin(); table != open->cend(); ++table) {
            // The key indexes the list directly, so openTables has to deliver numbers below
            // kRegions * kTablesPerRegion.
            orders::ui::TableBox *box = masa[table.key()];
            box->setBoxText(tablemap::occupiedText(tablemap::tableLabel(table.key()), table.value(), now));
            setState(box, table.value().billPrinted ? kBilled : kOpen);
        }
    }
    // Comes after both loops because they overwrite the state of the boxes; the source of a move
    // or merge has to stay marked through a refresh.
    if (m_source >= 0)
        setState(masa[m_source], kChosen);
    for (int region = 0; region < tablemap::kRegions; ++region)
        masaframe->setTabText(region, tablemap::regionLabel(region));
}

void paketservis::onBoxPressed(int table, Qt::MouseButton button)
{
    // Set before anything else, since loadPressedTable and saveName take their table from here.
    // Any button chooses the table; the left one also acts on it, and the right one opens the
    // keyboard to rename it.
    m_pressedTable = table;
    openKeyboard(kTableCaption, button == Qt::RightButton);
    masaadi->setEditText(tablemap::tableName(table));
    if (button == Qt::LeftButton)
        onTableClicked(table);
}

void paketservis::onRegionPressed(Qt::MouseButton button)
{
    // No region number is kept: saveName renames the region whose tab is current at the time of
    // saving.
    openKeyboard(kRegionCaption, button == Qt::RightButton);
}

void paketservis::openKeyboard(const QString &caption, bool show)
{
    // Set even when the keyboard stays hidden, because saveName reads this caption to tell a table
    // from a region.
    klavyebaslik->setText(caption);
    klavyeframe->setGeometry(rect());
    masaadi->setFocus();
    if (!show)
        return;
    klavyeframe->show();
    // Brings it above the pages, which are its siblings and would otherwise be able to cover it.
    klavyeframe->raise();
}

// Inserting replaces a selection, if there is one, and otherwise writes at the cursor. The cursor
// then moves to the end without selecting, so the next key appends, and the focus returns from the
// key to the box.
void paketservis::typeKey(const QString &caption)
{
    QLineEdit *box = masaadi->lineEdit();
    if (caption == kClearKey)
        box->clear();
    else if (caption == kBlankKey)
        box->insert(QStringLiteral(" "));
    else
        box->insert(caption);
    box->end(false);
    masaadi->setFocus();
}

void paketservis::saveName()
{
    const QString name = tablemap::storedName(masaadi->currentText());
    // Shows the name in the form in which it is about to be stored, which may differ from what was
    // typed.
    masaadi->setEditText(name);
    if (klavyebaslik->text() == kTableCaption && m_pressedTable >= 0)
        tablemap::renameTable(m_pressedTable, name);
    else if (klavyebaslik->text() == kRegionCaption)
        tablemap::renameRegion(masaframe->currentIndex(), name);
    RefreshTableMap();
    klavyeframe->hide();
}

void paketservis::onTableClicked(int table)
{
    switch (m_mode) {
    case MapMode::Move:
    case MapMode::Merge:
        // The first click picks the source, the second the target and runs the action at once: in
        // Move mode, clicks on 3 and then 8 end in moveTo(8) with m_source at 3. While a target is
        // set, as after a refused move, further clicks do nothing.
        if (m_source < 0) {
            m_source = table;
            setState(masa[table], kChosen);
        } else if (m_target < 0) {
            m_target = table;
            if (m_mode == MapMode::Move)
                moveTo(table);
            else
                mergeInto(table);
        }
        return;
    case MapMode::Bill:
        printBill(table);
        return;
    case MapMode::Normal:
        // Loads the table just clicked, as onBoxPressed has already put its number into
        // m_pressedTable.
        loadPressedTable();
        return;
    }
}

void paketservis::startMode(MapMode mode, CandyButton *button)
{
    // Remembered because the redraw must come after the reset: RefreshTableMap marks m_source
    // again, so the old highlight disappears once the field is -1. Without an earlier source there
    // is no mark to remove and the read is saved.
    const int previous = m_source;
    m_mode = mode;
    m_source = -1;
    m_target = -1;
    if (previous >= 0)
        RefreshTableMap();
    // Green while the mode waits for its tables; the step that ends the mode paints the key in
    // another colour.
    paint(button, 128, 255, 128);
}

void paketservis::moveTo(int table)
{
    // A send cut off over its lines is asked about before they move.
    orders::ui::settleLeftSends(this);
    QSqlDatabase database = connection::Db();
    const core::Result moved = tablemap::moveTable(database, m_source, table);
    if (moved.wasRefused()) {
        // The mode stays with its target chosen until "MASA AKTAR" starts it again.
        msgbox::show(this, QMessageBox::NoIcon, QString(), moved.message());
        return;
    }
    // Refusals have returned above. A failure is reported but still ends the mode, and the redraw
    // then shows the tables as they are stored.
    if (moved.hasFailed())
        modulegeneral::ShowWarning(moved.message(), this);
    m_mode = MapMode::Normal;
    m_source = m_target = -1;
    RefreshTableMap();
    paint(masakatar, 255, 128, 128);
}

void paketservis::mergeInto(int table)
{
    QSqlDatabase database = connection::Db();
    // Choosing the same table twice, say 5 and then 5, is a way out: nothing is merged and the
    // mode ends.
    if (m_source != table) {
        orders::ui::settleLeftSends(this);
        const core::Result merged = tablemap::mergeTables(database, m_source, table);
        modulegeneral::WarnUnlessDone(merged, this);
    }
    // Unlike a refused move, a merge leaves its mode whatever the result, so another try starts
    // again from the "MASA BİRLEŞTİR" key.
    m_mode = MapMode::Normal;
    m_source = m_target = -1;
    paint(masabirlstir, 255, 128, 128);
    RefreshTableMap();
}

void paketservis::printBill(int table)
{
    printing::PrintDatabase print;
    // Checked before the order is touched, so that nothing is prepared for a bill that could not
    // be printed.
    if (!print.isOpen()) {
        // No bill can print from this till: the map leaves bill mode.
        endBillMode();
        modulegeneral::ShowWarning(QStringLiteral("Adisyon yazdırılamadı.\n") + print.error(), this);
        return;
    }
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    // A false result has two meanings, told apart by `error`: with a text the bill failed, without
    // one there was nothing to print. Both leave the mode on, ready for another table.
    if (!orders::prints::fillTableBill(database, print.database(), table, tablemap::tableLabel(table),
                                       printing::receiptFooter(), QTime::currentTime(), &error)) {
        // A free table prints nothing and the map stays in bill mode.
        if (!error.isEmpty())
            modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Adisyon hazırlanamadı.")), this);
        return;
    }
    RefreshTableMap();
    // The slip's data has to be filled in by now. The outcome arrives later, in the handler of
    // `printed` connected in the constructor, so bill mode ends before it is known whether the
    // paper came out.
    bills->schedule(orders::prints::kTableBill);
    endBillMode();
}

void paketservis::endBillMode()
{
    // No redraw is needed here: bill mode never chooses a source, so no box is marked.
    m_mode = MapMode::Normal;
    m_source = m_target = -1;
    paint(yazdir, 255, 255, 128);
}

void paketservis::loadPressedTable()
{
    // Nothing has been pressed since the screen was made.
    if (m_pressedTable < 0)
        return;
    // Loading a table replaces the sale on the screen, which must not be lost.
    if (const QString inTheWay = checkout::saleInTheWay(m_sale); !inTheWay.isEmpty()) {
        modulegeneral::ShowWarning(inTheWay, this);
        return;
    }
    QString error;
    // Shared by both reads below, so each can be repeated on a dead connection and reports through
    // the same `error`.
    const auto readPressed = [this, &error] {
        return connection::RepeatIfDead(
            [this, &error] { return tablemap::readTable(connection::Db(), m_pressedTable, &error); },
            [](const std::optional<tablemap::TableRead> &table) { return !table; });
    };
    std::optional<tablemap::TableRead> read = readPressed();
    // Its lines as they stand once a send cut off is settled.
    if (read && read->leftSends) {
        orders::ui::settleLeftSends(this);
        read = readPressed();
    }
    // Covers the second read as well: if that one fails, its empty result has replaced the first,
    // and lines from before the settling are not loaded.
    if (!read) {
        modulegeneral::WarnUnlessDone(core::Result::failed(error, QStringLiteral("Masa okunamadı.")), this);
        return;
    }
    tablemap::loadTable(m_sale, m_pressedTable, *read);
    // Hidden before the signal goes out, so whoever handles tableLoaded finds this screen already
    // out of the way.
    hide();
    emit tableLoaded(m_pressedTable);
}

void paketservis::paint(CandyButton *button, int red, int green, int blue)
{
    const olecolor::Colour colour = olecolor::Rgb(red, green, blue);
    button->setStyle(kColouredStyle);
    button->setColorButtonUp(colour);
    // The hover colour is the same, or the key would lose the colour of its mode under the
    // pointer.
    button->setColorButtonHover(colour);
}
