/*
 * Builds the till's main window and ties its widgets, device objects and pop-up frames to one sale
 * session. Input goes to the session or to a helper object, and the session's signals come back to
 * repaint the totals, the header, the receipt number and the line panel, so figures are shown here
 * but worked out elsewhere. Construction has a fixed order: the widgets are built, then connected,
 * and load() fills them last from the settings and the database. Many paths end by giving the
 * keyboard back to the barcode box, where the next code is expected.
 */
#include "checkout/ui/satis.h"

#include "checkout/ports.h"
#include "checkout/saleentry.h"
#include "checkout/salepole.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "checkout/salesscreenrules.h"
#include "checkout/ui/changeframe.h"
#include "checkout/ui/discountframe.h"
#include "checkout/ui/lineeditframe.h"
#include "checkout/ui/missingproductframe.h"
#include "checkout/ui/orderframes.h"
#include "checkout/ui/paymentkeys.h"
#include "checkout/ui/postingentry.h"
#include "checkout/ui/quickkeypages.h"
#include "checkout/ui/returnframe.h"
#include "checkout/ui/saledevices.h"
#include "checkout/ui/salegridmodel.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/satisodeme2.h"
#include "checkout/ui/scalepanelframe.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/readfailure.h"
#include "core/glossy/candybutton.h"
#include "core/picturefile.h"
#include "core/settingschoices.h"
#include "core/settingsstore.h"
#include "core/ui/elidedbox.h"
#include "core/ui/figurelabel.h"
#include "core/ui/fittedcolumns.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/escapeclose.h"
#include "core/ui/look.h"
#include "core/ui/msgbox.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/screens.h"
#include "core/ui/userchange.h"
#include "core/ui/warning.h"
#include "devices/poledisplay.h"
#include "devices/salesfeed.h"
#include "devices/scalepanel.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"
#include "printing/printjob.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Column = checkout::ui::SaleGridModel::Column;

using checkout::ui::kLabelCaption;
using checkout::ui::namedLabel;
using checkout::ui::kScreenKey;
using checkout::ui::setBoldPointSize;

const QString kUnfinishedSale = QStringLiteral("SATIŞTA BİTMEMİŞ İŞLEMİNİZ BULUNMAKTADIR.ÖNCE SATIŞI KAYDEDİN");

// Milliseconds that the timer gec waits before it calls returnFocusToBarcode(), after a payment
// key or when posting asks for it.
constexpr int kFocusBackMs = 700;

// A read-only box shows data: a long name ends with "…", a long figure is
// smaller.
QLineEdit *makeBox(const QString &name, QWidget *parent, bool readOnly = true)
{
    if (readOnly)
        return ElidedBox::shown(name, parent);
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

const QString kAddWeighedLine = QStringLiteral("EKLE");

// The picture of free unit-price entry: a key that says what its press
// does, the weighing at the typed price added to the sale.
QPixmap freePricePicture(QSize size)
{
    QPixmap picture(size);
    // A new pixmap holds undefined pixels; without this fill the corners outside the rounded
    // rectangle would show them.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 2));
    painter.setBrush(QColor(0x2e, 0x7d, 0x32));
    painter.drawRoundedRect(QRectF(picture.rect()).adjusted(1, 1, -1, -1), 6, 6);
    QFont font = painter.font();
    font.setBold(true);
    // The type starts at a third of the height, but not below 8 pixels, and shrinks by one pixel
    // until the word leaves 4 pixels of the width free. A picture 60 high starts at 20. The loop
    // ends at 6 even if the word is still too wide, so it cannot run on for a very small size.
    font.setPixelSize(qMax(8, size.height() / 3));
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(kAddWeighedLine) > size.width() - 4)
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, kAddWeighedLine);
    return picture;
}

}  // namespace

// The timers and device objects are children of the screen and are deleted with it. The session is
// held by reference only and must outlive the screen.
satis::satis(checkout::SaleSession &session, QWidget *parent)
    : QWidget(parent)
    , sonagec(new QTimer(this))
    , gec(new QTimer(this))
    , m_session(session)
    , alici(new devices::SalesFeed(this))
    , m_scalePanel(new devices::ScalePanel(this))
{
    setObjectName(QStringLiteral("satis"));
    escapeclose::keepOpen(this);  // Escape in the barcode box opens the product picker
    alici->setObjectName(QStringLiteral("alici"));
    setWindowTitle(modulegeneral::ProgramTitle());
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    buildUi();
    // Needs the quantity box, so it can only be made after buildUi(), and connectDevices() below
    // needs it in turn.
    m_devices = new checkout::ui::SaleDevices(m_session, *m_scalePanel, adet, this);
    // The frames' connections mention m_posting, which connectPosting() makes only later. That
    // works because the lambdas read the member when the signal arrives, not when they are
    // connected.
    connectFrames();
    connectBarcodeEntry();
    connectCommands();
    connectPrinting();
    connectPurchaseMode();
    connectPosting();
    connectPayment();
    connectLines();
    connectOrders();
    connectAccount();
    connectDevices();
    connectQuickKeys();

    // A single shot of 10 ms lets whatever started the timer return to the event loop before
    // moveEntryToGrid() empties the barcode box.
    sonagec->setSingleShot(true);
    sonagec->setInterval(10);
    connect(sonagec, &QTimer::timeout, this, &satis::moveEntryToGrid);
    gec->setSingleShot(true);
    connect(gec, &QTimer::timeout, this, &satis::returnFocusToBarcode);

    zaman = new QTimer(this);
    // Ten ticks a second keep the shown time within about a tenth of a second of the clock. A tick
    // of one full second could drift and now and then skip a second.
    zaman->setInterval(100);
    connect(zaman, &QTimer::timeout, this, [this] {
        const QDateTime now = QDateTime::currentDateTime();
        vakit->setText(trtext::formatDate(now.date()) + QLatin1Char(' ')
                       + QLocale(QLocale::Turkish).dayName(now.date().dayOfWeek()) + QLatin1Char(' ')
                       + trtext::formatTime(now.time()));
    });
    zaman->start();

    // These connections are made before load(), so that whatever the session announces during the
    // reset there already reaches the screen.
    connect(&m_session, &checkout::SaleSession::totalsChanged, this, &satis::showTotals);
    connect(&m_session, &checkout::SaleSession::headerChanged, this, &satis::showHeader);
    connect(&m_session, &checkout::SaleSession::saleReset, this, &satis::resetControls);
    connect(&m_session, &checkout::SaleSession::receiptNumberChanged, this, &satis::showReceiptNumber);
    connect(&m_session, &checkout::SaleSession::todaysReceiptCountChanged, this, &satis::showTodaysCount);
    connect(&m_session, &checkout::SaleSession::todaysReceiptCountUnread, this, &satis::showTodaysCountUnread);
    // A count made before this screen existed was announced to nobody here, so one the session
    // already holds is shown by hand.
    if (m_session.hasTodaysReceiptCount())
        showTodaysCount(m_session.todaysReceiptCount());
    // Both signals come before the change, so the index they carry and m_panelLine are still in
    // the same numbering when they are compared.
    connect(&m_session, &checkout::SaleSession::lineAboutToBeAdded, this, [this](int line) { followPanelLine(line, 1); });
    connect(&m_session, &checkout::SaleSession::lineAboutToBeRemoved, this,
            [this](int line) { followPanelLine(line, -1); });
    // A new quantity or price of the panel's line shows there at once.
    connect(&m_session, &checkout::SaleSession::lineChanged, this, [this](int line) {
        if (line == m_panelLine)
            showLinePanel(line);
    });

    // The till outlives its users: whoever signs in, by any way, gets their
    // own name and role on it; signed out, it keeps nothing of theirs.
    userchange::keepAcrossUsers(this);
    // Sign-in and sign-out share one slot, which looks up the current user itself. Slots run in
    // the order they were connected, so on sign-out the name and the role's buttons are withdrawn
    // before the purchase draft is dropped.
    connect(&signin::currentUser(), &signin::CurrentUser::signedIn, this, &satis::applySignedInUser);
    connect(&signin::currentUser(), &signin::CurrentUser::signedOut, this, &satis::applySignedInUser);
    connect(&signin::currentUser(), &signin::CurrentUser::signedOut, this, &satis::dropPurchaseDraft);

    // Has to stay last: it hides, moves and fills widgets that the build steps made, and it resets
    // the session whose signals were connected above.
    load();
}

// Lets the screen be made without arguments, on the sale that the program has as its current one.
satis::satis()
    : satis(checkout::currentSale())
{
}

satis::~satis() = default;

// ---------------------------------------------------------------- layout

void satis::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 6);
    root->setSpacing(6);
    root->addWidget(buildTopBar());

    auto *body = new QHBoxLayout;
    body->setContentsMargins(6, 0, 6, 0);
    body->setSpacing(8);
    // The stretches 62 and 38 divide the width: of 1000 pixels to share, the sale side gets about
    // 620 and the payment side about 380.
    body->addWidget(buildSalePanel(), 62);

    auto *right = new QVBoxLayout;
    right->setSpacing(6);
    toplamtutarframesi = new checkout::ui::ScalePanelFrame(*m_scalePanel, this);
    // The grand total and the scale's figures take a smaller type for a
    // long amount: their captions never widen the screen nor move a key.
    for (const char *figure : {"toplam", "birimfiyat", "net", "sabitdara", "terazitoplam"})
        screenfit::keepCaptionWithinRoom(toplamtutarframesi->findChild<QAbstractButton *>(QLatin1String(figure)));
    right->addWidget(toplamtutarframesi);
    // Takes the quantity box that buildSalePanel() made, so the left side has to be built before
    // the right one.
    m_paymentKeys = new checkout::ui::PaymentKeys(m_session, adet, this);
    right->addWidget(m_paymentKeys->build());
    right->addWidget(buildKeypadAndActions(), 1);
    body->addLayout(right, 38);
    root->addLayout(body, 1);

    // Comes after everything else because the frames are given the payment keys, the hold key and
    // the staff buttons. Child widgets made later also lie above earlier ones, so an opened frame
    // covers the screen's body.
    buildFrames();
}

QFrame *satis::buildTopBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ustbar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);

    kullanici = makeBox(QStringLiteral("kullanici"), bar);
    kullanici->setMinimumWidth(screenfit::scaled(150));
    musteriadi2 = checkout::ui::dataLabel(checkout::kWalkInCustomerName, QStringLiteral("musteriadi2"), bar);
    // Room for the walk-in customer whole at least; a longer name ends with "…".
    musteriadi2->ensurePolished();
    musteriadi2->setMinimumWidth(musteriadi2->fontMetrics().horizontalAdvance(checkout::kWalkInCustomerName)
                                 + screenfit::scaled(8));
    fisnumarasi = new QComboBox(bar);
    fisnumarasi->setObjectName(QStringLiteral("fisnumarasi"));
    // Being editable lets showReceiptNumber() set any number as the text; a fixed list would
    // accept only entries it already holds. Without a focus policy the box cannot draw the
    // keyboard away from the barcode box by a touch.
    fisnumarasi->setEditable(true);
    fisnumarasi->setFocusPolicy(Qt::NoFocus);
    fisnumarasi->setMinimumWidth(screenfit::scaled(100));
    fisnogunluk = makeBox(QStringLiteral("fisnogunluk"), bar);
    fisnogunluk->setMinimumWidth(screenfit::scaled(150));
    vakit = makeBox(QStringLiteral("vakit"), bar);
    // As wide as the longest day's text in the bar's type.
    vakit->ensurePolished();
    vakit->setMinimumWidth(vakit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 Cumartesi 00:00:00"))
                           + screenfit::scaled(8));
    vakit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    menu = namedwidgets::touchButton(QStringLiteral("menu"), QStringLiteral("MENÜ"), bar, kScreenKey);
    kullanicidegis = namedwidgets::touchButton(QStringLiteral("kullanicidegis"), QStringLiteral("ÇIKIŞ"), bar,
                                               kScreenKey);
    ufalt = namedwidgets::touchButton(QStringLiteral("ufalt"), QStringLiteral("UFALT"), bar, kScreenKey);
    cikma = namedwidgets::touchButton(QStringLiteral("cikma"), QStringLiteral("X"), bar, kScreenKey);
    for (CandyButton *button : {menu, kullanicidegis, ufalt, cikma}) {
        button->setMinimumHeight(screenfit::scaled(44));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // With a scale factor of 1 the "X" is 40 wide and the other three keys are 80, all 44
        // high.
        button->setFixedSize(screenfit::scaled(button == cikma ? 40 : 80), screenfit::scaled(44));
    }

    row->addWidget(kullanici);
    row->addWidget(namedLabel(QStringLiteral("FİŞ NO"), {}, bar));
    row->addWidget(fisnumarasi);
    row->addWidget(fisnogunluk);
    row->addWidget(musteriadi2, 1);
    row->addWidget(vakit);
    row->addWidget(menu);
    row->addWidget(kullanicidegis);
    row->addWidget(ufalt);
    row->addWidget(cikma);
    return bar;
}

QWidget *satis::buildSalePanel()
{
    auto *panel = new QWidget(this);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *entry = new QHBoxLayout;
    auto *barcodeCaption = namedLabel(QStringLiteral("BARKOD"), {}, panel);
    barcodeCaption->setProperty("class", QStringLiteral("caption"));
    // The last argument makes this an ordinary editable box; the other boxes from makeBox() on
    // this screen only show data.
    barkod = makeBox(QStringLiteral("barkod"), panel, false);
    auto *quantityCaption = namedLabel(QStringLiteral("ADET"), {}, panel);
    quantityCaption->setProperty("class", QStringLiteral("caption"));
    // A negative quantity (a return scanned) comes in too, from the barcode
    // box's "*".
    adet = (new FigureBox(FigureBox::Kind::Quantity, QStringLiteral("adet"), panel, checkout::ui::kQuantityBoxLength))
               ->belowZero()
               ->listKeys(figurebox::kDigitsAndComma + QLatin1Char('-'));
    screenfit::keepRoomForDigits(adet, checkout::ui::kQuantityBoxLength, screenfit::Room::Exactly);
    adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    urunbul = namedwidgets::touchButton(QStringLiteral("urunbul"), QStringLiteral("ÜRÜN BUL"), panel, kScreenKey);
    urunbul->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    urunbul->setFixedWidth(screenfit::scaled(130));
    entry->addWidget(barcodeCaption);
    entry->addWidget(barkod, 1);
    entry->addWidget(quantityCaption);
    entry->addWidget(adet);
    entry->addWidget(urunbul);
    column->addLayout(entry);

    m_gridModel = new checkout::ui::SaleGridModel(m_session, this);
    satisekrani1 = new QTableView(panel);
    satisekrani1->setObjectName(QStringLiteral("satisekrani1"));
    satisekrani1->setModel(m_gridModel);
    // The keyboard stays in the barcode box: the grid never takes the focus.
    satisekrani1->setFocusPolicy(Qt::NoFocus);
    satisekrani1->setSelectionBehavior(QAbstractItemView::SelectRows);
    satisekrani1->setSelectionMode(QAbstractItemView::SingleSelection);
    satisekrani1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    satisekrani1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    satisekrani1->verticalHeader()->hide();
    satisekrani1->verticalHeader()->setDefaultSectionSize(screenfit::scaled(38));
    // Has to follow setModel(): before that the header has no sections that could be hidden or
    // sized.
    fitColumns();
    satisekrani1->horizontalHeader()->setHighlightSections(false);
    satisekrani1->setAlternatingRowColors(true);
    connect(satisekrani1, &QTableView::clicked, this, &satis::onGridClicked);
    column->addWidget(satisekrani1, 1);

    column->addWidget(buildLinePanel());
    column->addWidget(buildTotalsStrip());
    // The position is passed as a function, not as a point, because the layout has not placed the
    // grid yet and a later resize can move it.
    m_quickKeys = new checkout::ui::QuickKeyPages(this, [this] { return gridTopLeft(); });
    column->addWidget(m_quickKeys->build());
    column->addWidget(buildStaffRow());
    return panel;
}

QWidget *satis::buildLinePanel()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("urunpaneli"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(6, 4, 6, 4);
    satilanresim = namedLabel({}, QStringLiteral("satilanresim"), frame);
    satilanresim->setFixedSize(screenfit::scaled(40), screenfit::scaled(40));
    // The picture is stretched to the fixed square whatever its own size, so a large product
    // picture cannot push the panel apart.
    satilanresim->setScaledContents(true);
    satilanurun = checkout::ui::dataLabel({}, QStringLiteral("satilanurun"), frame);
    satilanurun2 = checkout::ui::dataLabel({}, QStringLiteral("satilanurun2"), frame);
    urunbarkodu = makeBox(QStringLiteral("urunbarkodu"), frame);
    urunadi = makeBox(QStringLiteral("urunadi"), frame);
    urunagiirligi = makeBox(QStringLiteral("urunagiirligi"), frame);
    urunfiyati = makeBox(QStringLiteral("urunfiyati"), frame);
    aciklama = makeBox(QStringLiteral("aciklama"), frame);
    kayanyazitext = makeBox(QStringLiteral("kayanyazitext"), frame);
    kayanyazitext->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    kayanyazitext->setMinimumWidth(screenfit::scaled(220));
    // The line's figures whole and no wider: a 13-digit code, "1.250,50",
    // smaller where they are longer; its name takes the rest, from its
    // first letter, ending with "…" where it is too long.
    constexpr int kCodeDigits = 13;
    constexpr int kQuantityDigits = 7;
    constexpr int kPriceDigits = 9;
    screenfit::keepRoomForDigits(urunbarkodu, kCodeDigits, screenfit::Room::Exactly);
    screenfit::keepRoomForDigits(urunagiirligi, kQuantityDigits, screenfit::Room::Exactly);
    screenfit::keepRoomForDigits(urunfiyati, kPriceDigits, screenfit::Room::Exactly);
    grid->addWidget(satilanresim, 0, 0, 2, 1);
    grid->addWidget(satilanurun2, 0, 1, 1, 3);
    grid->addWidget(satilanurun, 0, 4, 1, 2);
    grid->addWidget(kayanyazitext, 0, 6);
    grid->addWidget(urunbarkodu, 1, 1);
    grid->addWidget(urunadi, 1, 2, 1, 2);
    grid->addWidget(urunagiirligi, 1, 4);
    grid->addWidget(urunfiyati, 1, 5);
    grid->addWidget(aciklama, 1, 6);
    // The name begins in column 2, and the description and the footer text stand in column 6.
    // These two share the spare width equally, while the boxes with a fixed number of digits keep
    // theirs.
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(6, 2);
    return frame;
}

QWidget *satis::buildTotalsStrip()
{
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("toplamlar"));
    auto *grid = new QGridLayout(frame);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setVerticalSpacing(0);
    // One row on a wide screen, two on a narrow one.
    const int perRow = screenfit::factor() < 1 ? 2 : 4;
    int placed = 0;
    QList<FigureLabel *> strip;
    const auto addFigure = [&](const QString &caption, const QString &name) {
        // Each figure uses three grid columns: caption, figure and a gap. With four to a row the
        // fourth has placed = 3, giving row 0 and column 9; with two to a row it gets row 1 and
        // column 3.
        const int row = placed / perRow;
        const int column = placed % perRow * 3;
        ++placed;
        grid->addWidget(new QLabel(caption, frame), row, column);
        // Room for "12.345,67"; a longer total takes a smaller type, read at
        // a glance up to eleven digits, and smaller still past that, never
        // cut.
        constexpr int kFigureDigits = 8;
        auto *figure = new FigureLabel(QStringLiteral("0"), kFigureDigits, FigureLabel::kLongestTotal, frame);
        figure->setObjectName(name);
        figure->setProperty("class", QStringLiteral("figure"));
        grid->addWidget(figure, row, column + 1);
        grid->setColumnMinimumWidth(column + 2, screenfit::scaled(12));
        strip << figure;
        return figure;
    };
    toplamnedir = addFigure(QStringLiteral("ÜRÜN TOPLAMI"), QStringLiteral("toplamnedir"));
    uruniskontotoplami = addFigure(QStringLiteral("ÜRÜN BAZLI İNDİRİM"), QStringLiteral("uruniskontotoplami"));
    geneliskoto = addFigure(QStringLiteral("GENEL İSKONTO"), QStringLiteral("geneliskoto"));
    netim = addFigure(QStringLiteral("NET TOPLAM"), QStringLiteral("netim"));
    FigureLabel::shareType(strip);
    // This is the first column after the last gap. It takes the spare width, so the captions and
    // figures stay together at the left.
    grid->setColumnStretch(perRow * 3, 1);
    return frame;
}

QWidget *satis::buildStaffRow()
{
    using namespace checkout::ui;
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    // The captions of a table's or a delivery's order stand in a place kept
    // for them whether or not an order shows: no key moves when one does.
    m_orderCaptions = new QWidget(panel);
    m_orderCaptions->setObjectName(QStringLiteral("siparisbilgisi"));
    m_orderCaptions->setFixedWidth(screenfit::scaled(kOrderCaptionRoom));
    auto *captions = new QVBoxLayout(m_orderCaptions);
    captions->setContentsMargins(0, 0, 0, 0);
    captions->setSpacing(0);
    row->addWidget(m_orderCaptions);
    auto *staff = new QHBoxLayout;
    // Buttons are made for the full number of places, still without text. fillStaffButtons() names
    // them later and hides those left over.
    for (int i = 0; i < checkout::kStaffButtons; ++i) {
        motorcu << namedwidgets::touchButton(QStringLiteral("motorcu"), {}, panel, kScreenKey, i);
        staff->addWidget(motorcu.last());
    }
    for (int i = 0; i < checkout::kStaffButtons; ++i) {
        garson << namedwidgets::touchButton(QStringLiteral("garson"), {}, panel, kScreenKey, i);
        staff->addWidget(garson.last());
    }
    for (CandyButton *button : motorcu + garson)
        screenfit::showsData(button);
    screenfit::shareEqually(staff);
    row->addLayout(staff, 1);
    // Without staff the captions stay at the left.
    row->addStretch();
    // As tall as a staff button, or as the order's caption lines.
    QFont caption = font();
    caption.setBold(true);
    caption.setPointSize(screenfit::scaled(kOrderCaptionPoints));
    panel->setFixedHeight(std::max(screenfit::scaled(48), kOrderCaptionLines * QFontMetrics(caption).height()));
    return panel;
}

QWidget *satis::buildKeypadAndActions()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);

    // The keys by their index: 0..6 are "1".."7", 13 "8", 14 "9", 11 "0",
    // 10 "," and 12 "C"; laid out as a calculator's.
    const checkout::ui::KeypadKeys keys{
        {6, QStringLiteral("7")}, {13, QStringLiteral("8")}, {14, QStringLiteral("9")},
        {3, QStringLiteral("4")}, {4, QStringLiteral("5")},  {5, QStringLiteral("6")},
        {0, QStringLiteral("1")}, {1, QStringLiteral("2")},  {2, QStringLiteral("3")},
        {10, QStringLiteral(",")}, {11, QStringLiteral("0")}, {12, QStringLiteral("C")}};
    // The caption of a key, not its index, is what gets sent on, so changing a caption changes the
    // input. The function reads m_devices only at a press, which matters because this runs in
    // buildUi(), before that object is made.
    QGridLayout *keypad = checkout::ui::buildKeypad(keys, QStringLiteral("tus"), panel, tus,
                                                    [this](CandyButton *key) { m_devices->pressKeypadKey(key->text()); });
    keypad->setSpacing(4);
    for (CandyButton *key : std::as_const(tus)) {
        // A minimum width of 1 lets the layout narrow the keys as far as it must; only the height
        // has a real lower limit.
        key->setMinimumSize(1, screenfit::scaled(50));
        key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setBoldPointSize(key, 18);
    }

    m_actionGrid = new QGridLayout;
    m_actionGrid->setSpacing(4);
    kaydet = namedwidgets::touchButton(QStringLiteral("kaydet"), QStringLiteral("KAY DET"), panel, kScreenKey);
    nakit = namedwidgets::touchButton(QStringLiteral("nakit"), QStringLiteral("KAYDET YAZDIR"), panel, kScreenKey);
    paraustu = namedwidgets::touchButton(QStringLiteral("paraustu"), QStringLiteral("PARA ÜSTÜ"), panel, kScreenKey);
    kaydetveyazarkasa = namedwidgets::touchButton(QStringLiteral("kaydetveyazarkasa"), QStringLiteral("YAZARKASA"),
                                                  panel, kScreenKey);
    satisiptal = namedwidgets::touchButton(QStringLiteral("satisiptal"), QStringLiteral("SATIŞ İPTAL"), panel,
                                           kScreenKey);
    vkCommand8 = namedwidgets::touchButton(QStringLiteral("vkCommand8"), QStringLiteral("KAYDET"), panel, kScreenKey);
    beklet = namedwidgets::touchButton(QStringLiteral("beklet"), QStringLiteral("BEK LEYEN"), panel, kScreenKey);
    servis = namedwidgets::touchButton(QStringLiteral("servis"), QStringLiteral("SİPARİŞ"), panel, kScreenKey);
    fiyatgor = namedwidgets::touchButton(QStringLiteral("fiyatgor"), QStringLiteral("FİYAT GÖR"), panel, kScreenKey);
    kasaac = namedwidgets::touchButton(QStringLiteral("kasaac"), QStringLiteral("KASA AÇ"), panel, kScreenKey);
    lkontor = namedwidgets::touchButton(QStringLiteral("lkontor"), kLabelCaption, panel, kScreenKey);
    for (CandyButton *button : {nakit, paraustu, kaydetveyazarkasa, satisiptal, vkCommand8, beklet, servis,
                                fiyatgor, kasaac, lkontor})
        setBoldPointSize(button, 11);
    setBoldPointSize(kaydet, 16);
    m_actionGrid->addWidget(kaydet, 0, 0);
    m_actionGrid->addWidget(nakit, 0, 1);
    m_actionGrid->addWidget(paraustu, 1, 0);
    m_actionGrid->addWidget(kaydetveyazarkasa, 1, 1);
    m_actionGrid->addWidget(satisiptal, 2, 0);
    m_actionGrid->addWidget(vkCommand8, 2, 1);
    m_actionGrid->addWidget(beklet, 3, 0);
    m_actionGrid->addWidget(servis, 3, 1);
    m_actionGrid->addWidget(fiyatgor, 4, 0);
    m_actionGrid->addWidget(kasaac, 4, 1);
    // The last key spans both columns. load() rearranges the right column's top two rows when no
    // cash register is set up.
    m_actionGrid->addWidget(lkontor, 5, 0, 1, 2);

    row->addLayout(keypad, 40);
    row->addLayout(m_actionGrid, 60);
    return panel;
}

void satis::buildFrames()
{
    paraustuframesi = new checkout::ui::ChangeFrame(m_session, this);
    // The editor is passed as a function and so is fetched when the frame needs it, not while the
    // screen is still being built.
    urunislemleri = new checkout::ui::LineEditFrame(m_session, [this] { return editor(); }, this);
    iskontoframesi = new checkout::ui::DiscountFrame(m_session, this);
    iadesecenekleri = new checkout::ui::ReturnFrame(m_session, this);
    urunbulunamadiframesi = new checkout::ui::MissingProductFrame(this);

    uyari = new QFrame(this);
    uyari->setObjectName(QStringLiteral("uyari"));
    uyari->hide();

    // Stands in no layout, since it has to cover the whole screen. load() and resizeEvent()
    // therefore set its geometry by hand.
    perde = namedLabel(QStringLiteral("YAZILIM HAZIRLANIYOR"), QStringLiteral("perde"), this);
    perde->setAlignment(Qt::AlignCenter);
    perde->hide();

    checkout::ui::OrderFrameParts orderParts;
    orderParts.screen = this;
    orderParts.paymentKeys = m_paymentKeys->keyRow();
    orderParts.captionPlace = m_orderCaptions;
    orderParts.holdKey = beklet;
    orderParts.waiters = garson;
    orderParts.couriers = motorcu;
    orderParts.paymentButtons = m_paymentKeys->orderKeys();
    // The counts and the user's name are passed as functions because they are not known yet:
    // load() fills the counts later, and the name changes with each sign-in. Plain values would
    // freeze the state of this moment.
    orderParts.waiterCount = [this] { return m_waiterCount; };
    orderParts.courierCount = [this] { return m_courierCount; };
    orderParts.userName = [this] { return kullanici->text(); };
    orderParts.finished = [this] { focusBarcode(); };
    m_orderFrames = checkout::ui::orderFrames().make(m_session, orderParts);
    m_quickKeys->buildEditors();
}

void satis::connectPosting()
{
    // The user's name and the order frames are looked up at the time of posting, so a change of
    // user between two sales is followed without connecting anything again.
    m_posting = new checkout::ui::PostingEntry(
        m_session, {[this] { return kullanici->text(); }, alici, paraustuframesi, [this] { return m_orderFrames.get(); }},
        this);
    connect(m_posting, &checkout::ui::PostingEntry::barcodeFocusRequested, this, &satis::focusBarcode);
    // The focus comes back after a delay here, and returnFocusToBarcode() leaves it alone if the
    // change frame is open by then.
    connect(m_posting, &checkout::ui::PostingEntry::focusBackRequested, this, [this] { gec->start(kFocusBackMs); });
    connect(kaydet, &CandyButton::clicked, this, [this] { m_posting->postSale(false); });
    // The managers' "KAYDET" posts as "KAY DET" does.
    connect(vkCommand8, &CandyButton::clicked, this, [this] { m_posting->postSale(false); });
    connect(nakit, &CandyButton::clicked, m_posting, &checkout::ui::PostingEntry::postAndPrint);
    connect(kaydetveyazarkasa, &CandyButton::clicked, m_posting, &checkout::ui::PostingEntry::handOffToRegister);
    // The change frame has checked the money given and closed.
    connect(paraustuframesi, &checkout::ui::ChangeFrame::registerRequested, m_posting,
            &checkout::ui::PostingEntry::handOffToRegister);
}

QString satis::cashierName() const
{
    // The name box itself is the source of the cashier's name for posting, for the order frames
    // and for the split payment. Its text must therefore stay exactly the user's name, as
    // applySignedInUser() writes it.
    return kullanici->text();
}

checkout::PostingAnswer satis::postSplit(const checkout::split::Parts &parts,
                                         const checkout::split::Customer &customer, bool print, Money given,
                                         Money change, QWidget *screen)
{
    // Split payments go through the same posting object as the keys of this screen, with the parts
    // and the money already settled by the caller.
    return m_posting->postSplit(parts, customer, print, given, change, screen);
}

void satis::connectDevices()
{
    using checkout::ui::SaleDevices;
    // Hands over widgets that buildUi() made. The product picture is among them, so it has two
    // writers: the device object and showWeighedProduct().
    m_devices->connectToScreen(toplamtutarframesi, satilanresim, kasaac);
    connect(m_devices, &SaleDevices::lineRequested, this, &satis::takeScaleLine);
    connect(m_devices, &SaleDevices::weighedProductChanged, this, &satis::showWeighedProduct);
    connect(m_devices, &SaleDevices::quantityTooLong, this, &satis::refuseLongQuantity);
    connect(m_devices, &SaleDevices::barcodeFocusRequested, this, &satis::focusBarcode);
}

void satis::connectPayment()
{
    using checkout::ui::PaymentKeys;
    m_paymentKeys->connectToSale();
    connect(m_paymentKeys, &PaymentKeys::customerPickerRequested, this, [this] { openCustomerPicker(true); });
    connect(m_paymentKeys, &PaymentKeys::returnOptionsRequested, this, [this] { iadesecenekleri->open(gridTopLeft()); });
    connect(m_paymentKeys, &PaymentKeys::barcodeFocusRequested, this, &satis::focusBarcode);
    // The focus is set at once, so that a scan can follow directly, and once more after 700 ms in
    // case something took it in between.
    connect(m_paymentKeys, &PaymentKeys::chosen, this, [this] {
        focusBarcode();
        gec->start(kFocusBackMs);
    });
}

void satis::connectQuickKeys()
{
    m_quickKeys->connectKeys();
    connect(m_quickKeys, &checkout::ui::QuickKeyPages::keyPressed, this, &satis::SellQuickKey);
    connect(m_quickKeys, &checkout::ui::QuickKeyPages::barcodeFocusRequested, this, &satis::focusBarcode);
}

void satis::connectOrders()
{
    // The order screen is looked up at each press; no pointer to it is kept here that could go
    // stale.
    connect(servis, &QAbstractButton::clicked, this, [] { checkout::orderScreen().showOrderScreen(); });
}

// What the frames ask of the screen.
void satis::connectFrames()
{
    using namespace checkout::ui;
    connect(toplamtutarframesi, &ScalePanelFrame::totalClicked, this,
            [this] { iskontoframesi->open(gridTopLeft()); });

    // A focus-back still pending from a payment key would take the amount
    // typed into the change frame.
    connect(paraustu, &CandyButton::clicked, gec, &QTimer::stop);
    connect(paraustu, &CandyButton::clicked, paraustuframesi, &ChangeFrame::toggle);
    connect(paraustuframesi, &ChangeFrame::postRequested, this, [this] { m_posting->postSale(false); });
    // A disabled button ignores click(), so printing from the change frame obeys the same posting
    // permission as the key itself.
    connect(paraustuframesi, &ChangeFrame::printRequested, nakit, &CandyButton::click);
    connect(paraustuframesi, &ChangeFrame::closed, this, &satis::focusBarcode);
    connect(paraustuframesi, &ChangeFrame::splitRequested, this, [this] { satisodeme2::open(*this); });

    connect(this, &satis::priceRequested, this, [this](int line) { urunislemleri->open(line, true, gridTopLeft()); });
    // The barcode box is emptied whenever the line editor closes. The quantity box is emptied only
    // when the frame asks for it, so that a quantity typed for the next product can survive.
    connect(urunislemleri, &LineEditFrame::closed, this, [this](bool clearQuantityBox) {
        if (clearQuantityBox)
            adet->clear();
        barkod->clear();
        focusBarcode();
    });
    connect(urunislemleri, &LineEditFrame::barcodeFocusRequested, this, &satis::focusBarcode);
    connect(urunislemleri, &LineEditFrame::feedLine, this, &satis::sendFeed);
    connect(urunislemleri, &LineEditFrame::quickLabelRequested, this, &satis::quickLabelRequested);
    // The frame can ask at any time whether somebody listens for quick labels. The question is
    // wrapped in a function of this class because isSignalConnected() is protected.
    urunislemleri->setLabelScreen(
        [this] { return isSignalConnected(QMetaMethod::fromSignal(&satis::quickLabelRequested)); });

    connect(iskontoframesi, &DiscountFrame::barcodeFocusRequested, this, &satis::focusBarcode);
    connect(iadesecenekleri, &ReturnFrame::barcodeFocusRequested, this, &satis::focusBarcode);
    connect(iadesecenekleri, &ReturnFrame::customerPickerRequested, this, [this] { openCustomerPicker(false); });

    // The code of the new product goes back into the box and is entered as if it had been scanned,
    // so the cashier need not scan it again.
    connect(urunbulunamadiframesi, &MissingProductFrame::productAdded, this, [this](const QString &code) {
        barkod->setText(code);
        focusBarcode();
        enterBarcode();
    });
    connect(urunbulunamadiframesi, &MissingProductFrame::codeDropped, this, [this] {
        barkod->clear();
        focusBarcode();
    });
    connect(urunbulunamadiframesi, &MissingProductFrame::closed, this, &satis::focusBarcode);
}

QPoint satis::gridTopLeft() const
{
    // Gives the grid's corner in this screen's coordinates, which are the ones its child frames
    // are placed by. The value holds only for the present layout, so callers ask again each time
    // they open a frame.
    return satisekrani1->mapTo(this, QPoint(0, 0));
}

void satis::fitColumns()
{
    // Only the name, quantity, price and total are shown, beside the narrow
    // row-header column. The figures take their share of the width, more
    // where a figure needs it (whole, by the one rule of the lists); the
    // name takes what they leave.
    for (int column = Column::Barcode; column < Column::ColumnCount; ++column) {
        // The loop starts at column 1, so column 0 is never hidden; it is the narrow one at the
        // left and takes its width from the default case below.
        const bool shown = column == Column::Name || column == Column::Quantity || column == Column::UnitPrice
                           || column == Column::LineTotal;
        satisekrani1->setColumnHidden(column, !shown);
    }
    auto *fitter = new grid::ui::ColumnFitter(satisekrani1, [this](int column) {
        // Read inside the function so that each fitting uses the width of that moment. At 900
        // pixels the quantity gets 129, the price and the total 180 each and column 0 gets 50; if
        // no figure needs more, 361 remain for the name.
        const int width = satisekrani1->viewport()->width();
        switch (column) {
        case Column::Name: return grid::ui::ColumnFitter::Given{.name = true, .fills = true};
        case Column::Quantity: return grid::ui::ColumnFitter::Given{.chosen = qRound(width / 7.0)};
        case Column::UnitPrice:
        case Column::LineTotal: return grid::ui::ColumnFitter::Given{.chosen = qRound(width / 5.0)};
        default: return grid::ui::ColumnFitter::Given{.chosen = qRound(width / 18.0)};
        }
    });
    fitter->keepFitted();
}

// ---------------------------------------------------------------- start-up

void satis::load()
{
    // Comes first because the steps below read from the database, among them the staff names.
    connection::EnsureOpen();

    // The curtain covers the screen while it is filled. Its timer can fire only once the event
    // loop runs again, so the curtain stays up for the whole of load(), however long that takes,
    // and goes at the first chance after 700 ms.
    perde->setGeometry(rect());
    perde->show();
    perde->raise();
    uyarikapat = new QTimer(this);
    uyarikapat->setSingleShot(true);
    connect(uyarikapat, &QTimer::timeout, this, [this] {
        perde->hide();
        returnFocusToBarcode();
    });
    uyarikapat->start(700);

    // Read before the session is reset, because resetControls() puts this picture on the line
    // panel.
    m_defaultPicture = QPixmap::fromImage(
        picturefile::read(platform::shopfiles::programFileToRead(QStringLiteral("slayt/0.jpg"))));

    // Without a register port its key disappears here and in the change frame. Adding nakit to the
    // grid again takes it out of its old cell and lets it span rows 0 and 1, which fills the gap.
    if (settings::port(settings::key::CashRegisterPort).isClosed()) {
        kaydetveyazarkasa->hide();
        paraustuframesi->hideRegisterKey();
        m_actionGrid->addWidget(nakit, 0, 1, 2, 1);
    }
    if (settings::module() == settings::Module::Market)
        toplamtutarframesi->useMarketLayout();
    if (settings::tradeCode() == settings::TradeCode::Cafe)
        m_paymentKeys->useDiscountCaption();

    // The session's reset brings the grid, the payment type and the order
    // to a walk-in sale and counts today's receipts.
    m_session.ResetSaleScreen();

    m_quickKeys->LoadQuickKeyPages();

    m_session.RefreshReceiptNumber();
    // Shown directly as well, so the box has its number even if the refresh finds nothing changed
    // and sends no signal.
    showReceiptNumber(m_session.receiptNumber());

    kayanyazitext->setText(printing::receiptFooter());

    m_quickKeys->ResetQuickPageColours();

    m_devices->zeroScale();
    urarikapat = new QTimer(this);
    urarikapat->setSingleShot(true);
    connect(urarikapat, &QTimer::timeout, this, [this] {
        uyari->hide();
        returnFocusToBarcode();
    });
    urarikapat->start(1000);

    // Fills the counts that the order frames read through their functions, and the first name of
    // each group.
    fillStaffButtons(motorcu, checkout::kCourierRole, &m_courierCount, &m_firstCourier);
    fillStaffButtons(garson, checkout::kWaiterRole, &m_waiterCount, &m_firstWaiter);

    m_quickKeys->LoadQuickKeys();

    toplamtutarframesi->applyScaleModel(settings::position(settings::key::ScaleModel));
    // The feed runs from here until closeEvent() closes it. A refused close leaves it running.
    alici->start(settings::value(settings::key::FeedHost), settings::value(settings::key::FeedPort));
}

void satis::fillStaffButtons(const QList<CandyButton *> &buttons, const QString &roleText, int *count,
                             QString *first)
{
    // The count is the number of names found and can be larger than the number of buttons.
    const QStringList names = checkout::staffNames(connection::Db(), roleText);
    *count = static_cast<int>(names.size());
    for (int i = 0; i < buttons.size(); ++i) {
        // value() gives an empty text past the end of the list. With 2 names and 4 buttons the
        // last two become blank and are hidden, and resetControls() later uses the same blank text
        // to keep them hidden.
        buttons[i]->setText(names.value(i));
        buttons[i]->setVisible(!names.value(i).isEmpty());
    }
    *first = buttons.first()->text();
}

bool satis::event(QEvent *event)
{
    // The event is still passed on to the base class, so Qt's own handling of the activation takes
    // place too.
    if (event->type() == QEvent::WindowActivate)
        onActivated();
    return QWidget::event(event);
}

void satis::onActivated()
{
    // Kitchen sends that a program which ended left unsettled are asked
    // about once the screen is up, whatever the shop's mode.
    if (!m_kitchenSendsChecked) {
        // The flag is set before the call is queued, so a second activation cannot queue it again.
        // The zero timer lets the activation finish first, since a question opened in the middle
        // of it would run inside the event.
        m_kitchenSendsChecked = true;
        QTimer::singleShot(0, this, [] { checkout::orderScreen().settleKitchenSends(); });
    }
    // In this mode activations are not counted, so the order screen is not preloaded here.
    if (settings::choice<settings::ShopMode>() == settings::ShopMode::Closed) {
        servis->setEnabled(false);
        return;
    }
    // The first counted activation does nothing more, the second enables the order key and
    // preloads the order screen, and the third and later ones pass by. The counter keeps growing,
    // so the preload is started from here once in the life of the screen.
    ++m_activations;
    if (m_activations == 2) {
        servis->setEnabled(true);
        checkout::orderScreen().preloadOrderScreen();
    }
}

void satis::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    perde->setGeometry(rect());
}

void satis::closeEvent(QCloseEvent *event)
{
    // The net total decides, and a negative one, as a return leaves, holds the window open just as
    // a positive one does.
    if (!m_session.totals().net.isZero()) {
        modulegeneral::ShowWarning(kUnfinishedSale, this);
        event->ignore();
        return;
    }
    alici->close();
    event->accept();
}

// ---------------------------------------------------------------- sign-in

// The sales screen is built before the sign-in, which greets on the pole
// display: the screen's own text goes out once it is shown.
void satis::showSignedIn(const signin::User &)
{
    // The user passed in is not used: the name and role come from the program-wide current user,
    // who has to be set before this call. Doing this first means the screen is never brought to
    // the front with the last user's buttons.
    applySignedInUser();
    screenfit::fillScreen(this);
    checkout::pole::showThanks(::devices::pole::kDelayMs);
    m_quickKeys->LoadQuickKeys();
    raise();
    // Activating the window brings the event that leads to onActivated(), so a sign-in also counts
    // as an activation.
    activateWindow();
    m_devices->startScale();
    checkout::devices().placeCustomerScreen();
}

void satis::applySignedInUser()
{
    const signin::CurrentUser &current = signin::currentUser();
    kullanici->setText(current.user().ad);
    // With nobody signed in the buttons follow the role Other, whatever role the stored user still
    // carries.
    applyRole(checkout::roleButtonsFor(current.isSignedIn() ? current.user().role : signin::Role::Other));
}

void satis::hideForUserChange()
{
    // Only hides the screen. The sale, the connections and the loaded settings stay for the next
    // user.
    hide();
}

QString satis::workUnderWay() const
{
    return checkout::saleInTheWay(m_session);
}

void satis::applyRole(const checkout::RoleButtons &buttons)
{
    vkCommand8->setVisible(buttons.saveCommandVisible);
    menu->setVisible(buttons.menuVisible);
    kullanicidegis->setVisible(buttons.userChangeVisible);
    satisiptal->setVisible(buttons.cancelVisible);
    // The sign-in has set the program-wide role values; posting follows them.
    applyPostingPermission();
}

void satis::applyPostingPermission()
{
    // The permission belongs to the program, not to one sale, which is why no session object is
    // asked. It is applied again after each change of role and after each reset of the controls.
    const bool allowed = checkout::SaleSession::canPost();
    for (CandyButton *button : {kaydet, vkCommand8, paraustu, nakit, kaydetveyazarkasa})
        button->setEnabled(allowed);
    // The change frame has keys of its own that can post, so it is told separately.
    paraustuframesi->setPostingAllowed(allowed);
}

// ---------------------------------------------------------------- the sale

void satis::showTotals()
{
    const checkout::SaleTotals &totals = m_session.totals();
    toplamtutarframesi->showTotal(totals.net);
    toplamnedir->setText(totals.listPriceTotal.text());
    uruniskontotoplami->setText(totals.lineDiscount.text());
    geneliskoto->setText(totals.generalDiscount.text());
    netim->setText(totals.net.text());
    // One key with two captions: with an empty sale it offers the waiting ones, and with lines in
    // the sale it puts this one on hold.
    beklet->setText(m_session.isEmpty() ? QStringLiteral("BEK LEYEN") : QStringLiteral("BEK LET"));
    // Each change of the totals also returns the keyboard to the barcode box, so a line added by
    // touch can be followed by a scan.
    focusBarcode();
}

void satis::showHeader()
{
    m_paymentKeys->showHeader();
    musteriadi2->setText(m_session.header().customerName);
}

void satis::showReceiptNumber(int number)
{
    fisnumarasi->setCurrentText(QString::number(number));
}

void satis::showTodaysCount(int count)
{
    // The empty text is also the sign that the count could be read; countTodayAgain() does nothing
    // while it is empty.
    m_todaysCountUnread.clear();
    fisnogunluk->setToolTip(QString());
    fisnogunluk->setText(QStringLiteral("Bugün %1 İşlem").arg(count));
}

// No count instead of a wrong one; a touch on it counts again, and says
// why where it still cannot.
void satis::showTodaysCountUnread(const QString &driverText)
{
    m_todaysCountUnread = core::ReadFailure::of(driverText, QStringLiteral("Bugünkü işlem sayısı okunamadı")).sentence();
    fisnogunluk->setToolTip(m_todaysCountUnread);
    fisnogunluk->setText(QStringLiteral("Bugün … İşlem"));
}

void satis::countTodayAgain()
{
    // A count that is shown properly is not read again, so touching it costs no query.
    if (m_todaysCountUnread.isEmpty())
        return;
    // A connection the server dropped is opened again first.
    connection::EnsureOpen();
    m_session.CountTodaysReceipts();
    // The session answers through its signals during the call above: success clears the text and
    // another failure fills it anew. Testing it here tells which one happened, and the message
    // shows the latest reason.
    if (!m_todaysCountUnread.isEmpty())
        msgbox::show(this, QMessageBox::Warning, modulegeneral::ProgramTitle(), m_todaysCountUnread);
}

void satis::resetControls()
{
    // Runs whenever the session announces a reset, so everything here must bear being done
    // repeatedly, and also during start-up.
    m_scalePanel->resetForNewSale();
    // Only the buttons that have a courier or a waiter come back.
    for (CandyButton *button : motorcu + garson)
        button->setVisible(!button->text().isEmpty());
    m_paymentKeys->restore();
    for (CandyButton *button : {menu, beklet, fiyatgor, kasaac})
        button->setEnabled(true);
    // Has to be repeated here so that the posting keys of a fresh sale match the present user's
    // permission.
    applyPostingPermission();
    satisiptal->setText(QStringLiteral("SATIŞ İPTAL"));
    lkontor->setText(kLabelCaption);
    satilanresim->setPixmap(m_defaultPicture);
    satilanurun->clear();
    clearLinePanel();
    barkod->clear();
    adet->clear();
    showHeader();
    // Comes last because it also sets the focus, which leaves the emptied barcode box ready for
    // the first code of the new sale.
    showTotals();
}

void satis::showLinePanel(int line)
{
    const checkout::SaleLine &shown = m_session.line(line);
    // Remembered so that a later change of this line repaints the panel and followPanelLine() can
    // keep track of it. The index must be that of a real line, never the entry row.
    m_panelLine = line;
    // A long name ends with "…"; the stock after it stays whole.
    satilanurun2->setNameAndEnd(shown.name, checkout::stockCaption(shown, signin::currentUser().IsManager()));
    urunbarkodu->setText(shown.barcode.trimmed());
    urunadi->setText(shown.name);
    urunagiirligi->setText(shownQuantity(shown.quantity));
    aciklama->setText(shown.description);
    urunfiyati->setText(shown.unitPrice.text());
    // A text longer than its box reads from its start.
    for (QLineEdit *box : {urunadi, aciklama})
        box->setCursorPosition(0);
}

void satis::clearLinePanel()
{
    // Minus one stands for no line. It matches no line index, so changes in the sale leave the
    // empty panel alone.
    m_panelLine = -1;
    satilanurun2->clear();
    for (QLineEdit *box : {urunbarkodu, urunadi, urunagiirligi, urunfiyati, aciklama})
        box->clear();
}

// Lines added above the panel's line move it down; removing it empties the panel.
void satis::followPanelLine(int changedLine, int step)
{
    if (m_panelLine < 0 || changedLine > m_panelLine)
        return;
    if (step < 0 && changedLine == m_panelLine)
        clearLinePanel();
    else
        m_panelLine += step;
}

void satis::onGridClicked(const QModelIndex &index)
{
    // The entry row comes after the last line and has no line behind it to show.
    if (index.row() >= m_session.lineCount())
        return;
    showLinePanel(index.row());
    // With this setting a click does nothing beyond filling the panel: no editor opens and the
    // focus is left as it is.
    if (settings::number(settings::key::WeighedBarcodeFlag) == 16)
        return;
    // A click on the quantity or the price opens the editor for that line. A click on the name
    // leaves it at the panel, and one on another column, such as the total, gives the focus back.
    if (index.column() == Column::Quantity || index.column() == Column::UnitPrice)
        urunislemleri->open(index.row(), false, gridTopLeft());
    else if (index.column() != Column::Name)
        focusBarcode();
}

// The product being weighed: its name, and the empty picture once nothing is.
void satis::showWeighedProduct()
{
    satilanurun->setText(m_scalePanel->productName());
    // For a product's own picture nothing is set here, so the one already on the label stays. The
    // two other states replace it, which keeps the last product's picture from standing beside the
    // wrong weighing.
    switch (m_scalePanel->picture()) {
    case devices::PanelPicture::Product:
        break;
    case devices::PanelPicture::Empty:
        satilanresim->setPixmap(m_defaultPicture);
        break;
    case devices::PanelPicture::FreePrice:
        // Drawn at exactly the label's size, so the label's scaling does not blur the word on it.
        satilanresim->setPixmap(freePricePicture(satilanresim->size()));
        break;
    }
}

void satis::moveEntryToGrid()
{
    // The typed code is handed to the session before the box is emptied. The session's signal then
    // shows it in the grid's last row, which is not yet a line of the sale.
    m_session.setEntryCode(barkod->text());
    barkod->clear();
    m_session.RecalculateTotals();
    focusBarcode();
}

void satis::focusBarcode()
{
    // Takes the focus without any condition. Calls that come from a timer go through
    // returnFocusToBarcode() instead.
    barkod->setFocus();
}

void satis::returnFocusToBarcode()
{
    // While the change frame is open the cashier may be typing the money given, and moving the
    // focus would send the remaining digits into the barcode box.
    if (!paraustuframesi->isVisible())
        focusBarcode();
}

// ---------------------------------------------------------------- the port

namespace checkout::ui {

signin::SalesScreenPort &salesScreenPort()
{
    // Callers receive only the interface that the sign-in knows, so they need not depend on this
    // class or its widgets.
    return screens::get<satis>();
}

}  // namespace checkout::ui
