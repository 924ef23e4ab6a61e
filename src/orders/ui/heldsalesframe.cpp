/*
 * Puts the sale on the screen aside and brings such sales back, covering the sales screen
 * meanwhile. open() picks one of two modes by whether the sale is empty: holding shows the sale
 * itself as the preview, listing fills one button per held sale. In the list, choose() only reads
 * a sale and remembers its key, and recallToScreen() takes it out by that key. Another till may
 * take the same sale at any time, so both steps handle a sale that is gone by telling it and
 * listing again. closed() tells the screen that the frame has ended, and is emitted again after
 * the notice and after a slip.
 */
#include "orders/ui/heldsalesframe.h"

#include "checkout/salesession.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/ui/fittedcolumns.h"
#include "core/ui/elidedlabel.h"
#include "core/result.h"
#include "core/ui/look.h"
#include "core/ui/namedwidgets.h"
#include "core/ui/screenfit.h"
#include "core/ui/warning.h"
#include "orders/heldsales.h"
#include "orders/orderprints.h"
#include "platform/money.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"
#include "printing/printjob.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace orders::ui {

using namespace checkout;
using namespace checkout::ui;

namespace {

namespace held = orders::held;

// showPreview() fills its cells in this order and aligns the columns from index 2 on to the right,
// and the grid's fitting names columns 0 and 1. A column added or moved here has to be changed in
// those places too.
const QStringList kPreviewHeaders{QStringLiteral("BARKOD"), QStringLiteral("ÜRÜN ADI"), QStringLiteral("ADET"),
                                  QStringLiteral("FİYAT"), QStringLiteral("TUTAR")};
const QString kHeldNotice = QStringLiteral(" SATIŞ BEKLETMEYE ALINDI ");
const QString kRecallFailed = QStringLiteral("Bekleyen satış ekrana alınamadı; yeniden deneyin.");
const QString kStillHeld = QStringLiteral("Satış bekletildi.");
const QString kAlreadyRecalled =
    QStringLiteral("Bu bekleyen satış artık yok: başka bir kasada ekrana alınmış. Liste yenilendi.");
constexpr int kNoticeMs = 1000;
constexpr int kSlipDelayMs = 999;
constexpr int kListButtonHeight = 66;

}  // namespace

// Builds both modes' widgets once; openHoldMode() and openListMode() later only show and hide
// them. The frame and its notice are both children of the sales screen, so the notice can show
// while the frame is hidden.
HeldSalesFrame::HeldSalesFrame(SaleSession &sale, QWidget *salesScreen)
    : QFrame(salesScreen)
    , slips(new orders::prints::SlipPrinter(QStringLiteral("bekletmeyazidr"), kSlipDelayMs, this))
    , m_sale(sale)
{
    setObjectName(QStringLiteral("bekletmeframe"));
    setAttribute(Qt::WA_StyledBackground);
    look::use(this, QStringLiteral("page"));
    hide();

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(12, 12, 12, 12);
    root->setSpacing(12);
    // Each column in a holder of no width of its own: the stretches alone
    // share the frame, whether the keys of a column show or not.
    const auto addColumn = [this, root](QBoxLayout *column, int stretch) {
        auto *holder = new QWidget(this);
        holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->setContentsMargins(0, 0, 0, 0);
        holder->setLayout(column);
        root->addWidget(holder, stretch);
    };

    // The three columns share the frame as their stretches say, whatever
    // their keys, lines and labels show: a long name ends with "…". The
    // lines take the most, so that a whole barcode and three whole figures
    // fit beside the product's name even on a small screen.
    auto *list = new QVBoxLayout;
    // A button's index is also the index into m_listedKeys that choose() looks up, so the buttons
    // must be filled from 0 without gaps.
    for (int i = 0; i < held::kListed; ++i) {
        CandyButton *button = namedwidgets::touchButton(QStringLiteral("bekleyen"), {}, this, kFrameKey, i);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        button->setMinimumHeight(kListButtonHeight);
        screenfit::showsData(button);
        QFont font = button->font();
        font.setPointSize(11);
        button->setFont(font);
        connect(button, &QAbstractButton::clicked, this, [this, i] { choose(i); });
        bekleyen << button;
        list->addWidget(button);
    }
    // Takes the room left below, so that a short list stays at the top of its column.
    list->addStretch(1);
    addColumn(list, 4);

    auto *middle = new QVBoxLayout;
    bekletmegridi = new QTableWidget(this);
    bekletmegridi->setObjectName(QStringLiteral("bekletmegridi"));
    bekletmegridi->setColumnCount(kPreviewHeaders.size());
    bekletmegridi->setHorizontalHeaderLabels(kPreviewHeaders);
    bekletmegridi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bekletmegridi->setSelectionMode(QAbstractItemView::NoSelection);
    bekletmegridi->setFocusPolicy(Qt::NoFocus);
    bekletmegridi->verticalHeader()->hide();
    bekletmegridi->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    grid::ui::keepColumnsFitted(bekletmegridi, {0, 1}, 1);
    middle->addWidget(bekletmegridi, 1);

    auto *figures = new QGridLayout;
    const auto addFigure = [&](int row, const QString &caption, const QString &name) {
        auto *value = dataLabel({}, name, this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addWidget(new QLabel(caption, this), row, 0);
        figures->addWidget(value, row, 1);
        return value;
    };
    bekleyenmusteriadi = addFigure(0, QStringLiteral("Personel"), QStringLiteral("bekleyenmusteriadi"));
    bekletaratoplam = addFigure(1, QStringLiteral("Ara Toplam"), QStringLiteral("bekletaratoplam"));
    bekletindirim = addFigure(2, QStringLiteral("İndirim"), QStringLiteral("bekletindirim"));
    beklettoplam = addFigure(3, QStringLiteral("Toplam"), QStringLiteral("beklettoplam"));
    middle->addLayout(figures);
    addColumn(middle, 7);

    auto *commands = new QVBoxLayout;
    bekletmeyap = namedwidgets::touchButton(QStringLiteral("bekletmeyap"), QStringLiteral("SATIŞI BEKLET"), this,
                                            kFrameKey);
    bekletmeyapyaz = namedwidgets::touchButton(QStringLiteral("bekletmeyapyaz"),
                                               QStringLiteral("SATIŞI BEKLET\nVE YAZDIR"), this, kFrameKey);
    bekletmeekranaal = namedwidgets::touchButton(QStringLiteral("bekletmeekranaal"), QStringLiteral("EKRANA AL"), this,
                                                 kFrameKey);
    bekletmekapat = namedwidgets::touchButton(QStringLiteral("bekletmekapat"), QStringLiteral("KAPAT"), this,
                                              kFrameKey);
    for (CandyButton *button : {bekletmeyap, bekletmeyapyaz, bekletmeekranaal, bekletmekapat}) {
        // The buttons that show share the height of the column: three of them when holding, two
        // when listing.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        QFont font = button->font();
        font.setPointSize(12);
        button->setFont(font);
        commands->addWidget(button);
    }
    addColumn(commands, 2);

    connect(bekletmeyap, &QAbstractButton::clicked, this, [this] { hold(false); });
    connect(bekletmeyapyaz, &QAbstractButton::clicked, this, [this] { hold(true); });
    connect(bekletmeekranaal, &QAbstractButton::clicked, this, &HeldSalesFrame::recallToScreen);
    connect(bekletmekapat, &QAbstractButton::clicked, this, &HeldSalesFrame::close);
    connect(slips, &orders::prints::SlipPrinter::printed, this, [this](report::PrintOutcome outcome) {
        // By the time a slip is printed the sale is long held, so a failure is only told, and
        // closed() is emitted in either case.
        if (outcome != report::PrintOutcome::Printed)
            tellSlipNotPrinted(slips->errorString());
        emit closed();
    });

    // The confirmation covers the screen for a second after a hold.
    uyariyazissi = new QLabel(kHeldNotice, salesScreen);
    uyariyazissi->setObjectName(QStringLiteral("uyariyazissi"));
    uyariyazissi->setAlignment(Qt::AlignCenter);
    uyariyazissi->hide();
    urarikapat = new QTimer(this);
    // Fires once for each start(), so closed() is not repeated every second after the notice has
    // gone.
    urarikapat->setSingleShot(true);
    urarikapat->setInterval(kNoticeMs);
    connect(urarikapat, &QTimer::timeout, this, [this] {
        uyariyazissi->hide();
        emit closed();
    });

    // The frame is in no layout of the screen, so it must watch the screen's resizes to keep
    // covering it.
    salesScreen->installEventFilter(this);
}

bool HeldSalesFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        coverScreen();
    // The event is passed on and not swallowed, so the screen still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

void HeldSalesFrame::coverScreen()
{
    // rect() is in the screen's own coordinates, which is what setGeometry() expects of its
    // children.
    setGeometry(parentWidget()->rect());
    uyariyazissi->setGeometry(parentWidget()->rect());
}

// Three cases can refuse. An empty sale is asked whether something still stands in the way of a
// recall, a sale with an order is refused outright, and for any other sale its lines decide. An
// empty refusal text means the frame may open.
void HeldSalesFrame::open()
{
    // A table or an order held would come back as a plain sale, and one
    // recalled over it would take its place.
    const QString refusal = m_sale.isEmpty() ? saleInTheWay(m_sale)
                          : m_sale.header().order.holdsOrder() ? kOrderOnScreen
                                                               : held::holdRefusal(m_sale.lines());
    if (!refusal.isEmpty()) {
        // The frame is not shown yet, so the warning belongs to the screen. closed() is emitted
        // although nothing opened, so that the focus still goes back.
        modulegeneral::ShowWarning(refusal, parentWidget());
        emit closed();
        return;
    }
    if (m_sale.isEmpty())
        openListMode();
    else
        openHoldMode();
    coverScreen();
    show();
    raise();
}

// Shows the current sale as a HeldSale that has lines only. Its figures go to showFigures()
// separately, because they come from the session's totals.
void HeldSalesFrame::openHoldMode()
{
    bekletmeyap->show();
    bekletmeyapyaz->show();
    bekletmeekranaal->hide();
    for (CandyButton *button : bekleyen)
        button->hide();
    m_chosenKey = 0;
    held::HeldSale preview;
    preview.lines = m_sale.lines();
    showPreview(preview);
    const SaleTotals &totals = m_sale.totals();
    // The subtotal is worked back from the net: with a net of 90 and a general discount of 10, the
    // figures read 100, 10 and 90.
    showFigures(signin::currentUser().CurrentUserName(), totals.net + totals.generalDiscount, totals.generalDiscount,
                totals.net);
}

// Lists from the database each time, and so serves as the refresh when choose() or
// recallToScreen() finds its sale gone. The old keys and the choice are dropped first, so that no
// button can point at a sale from the earlier list.
void HeldSalesFrame::openListMode()
{
    bekletmeyap->hide();
    bekletmeyapyaz->hide();
    bekletmeekranaal->show();
    m_listedKeys.clear();
    m_chosenKey = 0;
    clearPreview();
    connection::EnsureOpen();
    QString error;
    const std::optional<QList<held::HeldSale>> listed = held::newest(connection::Db(), held::kListed, &error);
    for (int i = 0; i < bekleyen.size(); ++i) {
        CandyButton *button = bekleyen[i];
        // With three sales listed, buttons 0 to 2 are filled and the rest are emptied and hidden.
        // A failed read hides them all.
        if (!listed || i >= listed->size()) {
            button->setText({});
            button->hide();
            continue;
        }
        // The four texts below go in through one arg() call, which replaces them in a single pass:
        // a "%1" inside a staff name would stay as it is.
        const held::HeldSale &sale = listed->at(i);
        // One held sale a button, in three lines so that it fits.
        button->setText(QStringLiteral("%1 Tarih :%2\n--> %3\nToplam : %4")
                            .arg(QString::number(sale.key), trtext::formatDateTime(sale.at), trtext::isolated(sale.staff),
                                 sale.total.text()));
        button->setToolTip(QString::number(sale.key));
        button->show();
        m_listedKeys << sale.key;
    }
    // Told after the loop, so that no old sale shows behind the message.
    if (!listed)
        modulegeneral::WarnUnlessDone(core::Result::failed(error, kRecallFailed), this);
}

// Reads the sale again by its key, since the list may be out of date. Nothing is taken out yet, so
// another till can still recall the sale while it is previewed here.
void HeldSalesFrame::choose(int index)
{
    clearPreview();
    if (index >= m_listedKeys.size())
        return;
    QString error;
    const std::optional<held::HeldSale> chosen = held::read(connection::Db(), m_listedKeys[index], &error);
    // No sale and an empty error means that it is gone; a text in `error` means that the read
    // failed. The list is loaded again in both cases.
    if (!chosen) {
        modulegeneral::WarnUnlessDone(error.isEmpty() ? core::Result::refused(kAlreadyRecalled)
                                                      : core::Result::failed(error, kRecallFailed),
                                      this);
        openListMode();
        return;
    }
    // Set only after a successful read. recallToScreen() uses this key and not the button's
    // position.
    m_chosenKey = chosen->key;
    showPreview(*chosen);
    showFigures(chosen->staff, chosen->subtotal, chosen->discount, chosen->total);
}

// Stores the sale, closes the frame, shows the notice and clears the screen, in that order. The
// lines and the total are copied into `sale` first, because the slip is filled after the session
// has been reset.
void HeldSalesFrame::hold(bool printSlip)
{
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    held::HeldSale sale;
    sale.staff = signin::currentUser().CurrentUserName();
    sale.lines = m_sale.lines();
    sale.total = m_sale.totals().net;
    const core::Result kept = held::hold(database, sale.lines, m_sale.totals(), sale.staff, QDateTime::currentDateTime());
    // When the sale could not be stored, the frame stays open and the sale stays on the screen.
    if (!modulegeneral::WarnUnlessDone(kept, this))
        return;
    // The key is known only once the sale is stored, and the slip is filled from `sale`.
    sale.key = kept.key();
    // Hides the frame before the notice is raised, and emits closed() now; the notice's timer
    // emits it again when the notice goes.
    close();
    uyariyazissi->setGeometry(parentWidget()->rect());
    uyariyazissi->show();
    uyariyazissi->raise();
    urarikapat->start();
    m_sale.ResetSaleScreen();
    if (!printSlip)
        return;
    // The sale is held whatever becomes of its slip.
    printing::PrintDatabase print;
    QString error;
    // Each failing step tells its own reason. The slip is scheduled only when its tables were
    // filled, so a failure cannot print what an earlier slip left there.
    if (!print.isOpen())
        tellSlipNotPrinted(print.error());
    else if (!orders::prints::fillHeldSaleSlip(print.database(), sale, printing::receiptFooter(), &error))
        tellSlipNotPrinted(error);
    else
        slips->schedule(orders::prints::kHeldSaleSlip);
}

// The warning belongs to the sales screen because the frame is already hidden when a slip fails.
// It ends by saying that the sale is held, so that nobody holds it a second time.
void HeldSalesFrame::tellSlipNotPrinted(const QString &reason)
{
    modulegeneral::ShowWarning(report::notPrinted(orders::prints::slipName(orders::prints::kHeldSaleSlip), reason) + QLatin1Char('\n') + kStillHeld, parentWidget());
}

void HeldSalesFrame::recallToScreen()
{
    // Key 0 means that nothing is chosen, and the button then does nothing.
    if (m_chosenKey == 0)
        return;
    connection::EnsureOpen();
    QSqlDatabase database = connection::Db();
    QString error;
    // Taken out first and put on the screen only if that succeeded, so a sale that another till
    // got in the meantime does not appear on both.
    const std::optional<held::HeldSale> taken = held::take(database, m_chosenKey, &error);
    if (!taken) {
        modulegeneral::WarnUnlessDone(error.isEmpty() ? core::Result::refused(kAlreadyRecalled)
                                                      : core::Result::failed(error, kRecallFailed),
                                      this);
        openListMode();
        return;
    }
    held::putOnScreen(m_sale, *taken, database);
    close();
}

void HeldSalesFrame::close()
{
    // Forgets the choice, so that the next opening starts without one.
    m_chosenKey = 0;
    hide();
    emit closed();
}

// Serves a held sale and the current one alike, since it reads the lines only. The grid owns the
// items given to it and deletes those that are replaced or whose row goes.
void HeldSalesFrame::showPreview(const held::HeldSale &held)
{
    bekletmegridi->setRowCount(static_cast<int>(held.lines.size()));
    for (int row = 0; row < held.lines.size(); ++row) {
        const SaleLine &line = held.lines[row];
        const QStringList cells{line.barcode.trimmed(), line.name.trimmed(), shownQuantity(line.quantity),
                                line.unitPrice.text(), line.lineTotal.text()};
        for (int column = 0; column < cells.size(); ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            if (column >= 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            bekletmegridi->setItem(row, column, item);
        }
    }
}

// The figures are set to Money() and not to empty texts; the staff name becomes empty.
void HeldSalesFrame::clearPreview()
{
    bekletmegridi->setRowCount(0);
    showFigures({}, Money(), Money(), Money());
}

// Only writes the texts. The caller has to pass a subtotal, discount and total that agree.
void HeldSalesFrame::showFigures(const QString &staff, Money subtotal, Money discount, Money total)
{
    bekleyenmusteriadi->setText(staff);
    bekletaratoplam->setText(subtotal.text());
    bekletindirim->setText(discount.text());
    beklettoplam->setText(total.text());
}

}  // namespace orders::ui
