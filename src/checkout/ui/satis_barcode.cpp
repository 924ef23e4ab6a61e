// The barcode box of the sales screen: entering codes, the queue of scale
// and count codes, its keys, the quick-sale keys' sales, and the hand-over
// of codes the product master does not know to their frame.
#include "checkout/ui/satis.h"

#include "checkout/barcodescan.h"
#include "checkout/discounts.h"
#include "checkout/payment.h"
#include "checkout/ports.h"
#include "checkout/saleentry.h"
#include "checkout/salesession.h"
#include "checkout/ui/missingproductframe.h"
#include "checkout/ui/paymentkeys.h"
#include "checkout/ui/saledevices.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/scalepanelframe.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/currentuser.h"
#include "core/glossy/candybutton.h"
#include "core/picturefile.h"
#include "core/screenrights.h"
#include "core/settingschoices.h"
#include "core/ui/elidedlabel.h"
#include "core/ui/readstate.h"
#include "core/ui/warning.h"
#include "devices/scalepanel.h"
#include "checkout/quicksale.h"
#include "platform/programfolder.h"
#include "products/productrecord.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

using checkout::PaymentTab;
using checkout::ui::kPastSalesScreen;
using checkout::ui::kPurchaseModeCaption;

// Milliseconds given to `gec` after a weighed quick-sale key that returns the focus to the barcode
// box.
constexpr int kFocusBackMs = 700;

}  // namespace

// ---------------------------------------------------------------- set-up

void satis::connectBarcodeEntry()
{
    // The second half of the Queued case in enterBarcode: a code handed to queueScan there comes
    // back through this signal and is entered by enterQueued.
    connect(m_devices, &checkout::ui::SaleDevices::scanDue, this, &satis::enterQueued);

    checkout::ui::hookEvents(barkod, {}, [this](QKeyEvent *event) { return onBarcodeKey(event); });
}

// ---------------------------------------------------------------- keys

// Letter commands run on Alt+letter only, so a product name typed for a
// search never fires one.
bool satis::onBarcodeKey(QKeyEvent *event)
{
    // Keypad *, + and − are commands, while the same characters on the main keys answer false like
    // any key not listed here. The function keys mostly click the screen's own buttons, so key and
    // button run one and the same handler.
    const bool keypad = event->modifiers().testFlag(Qt::KeypadModifier);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterBarcode();
        return true;
    case Qt::Key_Escape:
        urunbul->click();
        return true;
    // What was typed so far becomes the quantity of the next code: 3, keypad *, then a scan
    // without a quantity of its own enters 3 of that product.
    case Qt::Key_Asterisk:
        if (!keypad)
            return false;
        if (barkod->text().size() > checkout::ui::kQuantityBoxLength)
            refuseLongQuantity();
        else
            adet->setText(barkod->text());
        // Emptied in both cases, so the digits do not end up in front of the next code.
        barkod->clear();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (!keypad)
            return false;
        stepNewestQuantity(event->key() == Qt::Key_Plus ? 1 : -1);
        return true;
    case Qt::Key_F1:
        switchPaymentTab(PaymentTab::Cash);
        return true;
    case Qt::Key_F2:
        switchPaymentTab(PaymentTab::Card);
        return true;
    case Qt::Key_F3:
        kaydet->click();
        return true;
    case Qt::Key_F4:
        takeTenPercentOff();
        return true;
    case Qt::Key_F5:
        nakit->click();
        return true;
    case Qt::Key_F6:
        beklet->click();
        return true;
    case Qt::Key_F7:
        paraustu->click();
        return true;
    case Qt::Key_F8:
        satisiptal->click();
        return true;
    case Qt::Key_F9:
        switchPaymentTab(PaymentTab::Return);
        return true;
    case Qt::Key_F10:
        emit cashReportRequested();
        return true;
    case Qt::Key_S:
        if (!event->modifiers().testFlag(Qt::AltModifier))
            return false;
        // Without the permission Alt+S still answers true: the key is used up and nothing opens.
        if (screenrights::mayOpen(kPastSalesScreen))
            emit pastSalesRequested();
        return true;
    default:
        return false;
    }
}

void satis::switchPaymentTab(PaymentTab tab)
{
    // Lines already in the sale keep their prices; new ones take the tab's.
    checkout::SaleHeader header = m_session.header();
    header.paymentTab = tab;
    // The header is set as a whole. Starting from a copy of the current one keeps its other
    // fields, such as the customer and the discount toggle.
    m_session.setHeader(header);
}

// F4 takes 10 % off the amount to pay while the account button reads
// "İND.", as a general discount, so what is posted is what is shown; every
// further F4 takes 10 % of the new amount.
void satis::takeTenPercentOff()
{
    if (!m_paymentKeys->accountKeyDiscounts()) {
        switchPaymentTab(PaymentTab::Account);
        return;
    }
    // Repeated presses compound: 100.00 becomes 90.00, then 81.00, not 80.00.
    const checkout::DiscountAnswer discount = checkout::takeTenPercentOff(m_session);
    if (!modulegeneral::WarnUnlessDone(discount.result, this))
        return;
    // Reached only when the discount was taken; a refused one has been told by the warning and
    // leaves the keys as they were.
    m_paymentKeys->showDiscountTaken();
}

void satis::stepNewestQuantity(int step)
{
    barkod->clear();
    if (!m_session.isEmpty())
        stepLineQuantity(0, step);
    focusBarcode();
}

// ---------------------------------------------------------------- entry

void satis::enterBarcode()
{
    checkout::ScanRules rules;
    // Held-sale tickets are recognised only with both settings on; either one alone is not enough.
    rules.heldSaleTickets = settings::isYes(settings::key::RovingClerk) && settings::isYes(settings::key::HeldSaleTickets);
    rules.queueWeighedCodes = settings::isYes(settings::key::WeighedCodeQueue);
    const checkout::Scan scan = checkout::parseScan(barkod->text(), rules);

    // parseScan leaves the boxes alone, so each case clears what it must. A search, a ticket and a
    // queued code empty only `barkod` and keep a typed quantity; an unreadable or empty entry goes
    // through clearEntry, which drops the quantity and the fixed tare as well.
    switch (scan.kind) {
    case checkout::ScanKind::NameSearch:
        barkod->clear();
        emit productSearchRequested(scan.code);
        return;
    case checkout::ScanKind::HeldTicket:
        barkod->clear();
        focusBarcode();
        checkout::orderScreen().recallHeldSaleByTicket(scan.code);
        return;
    case checkout::ScanKind::Queued:
        barkod->clear();
        m_devices->queueScan(scan);
        focusBarcode();
        return;
    case checkout::ScanKind::Unreadable:
        clearEntry();
        modulegeneral::ShowWarning(scan.message, this);
        focusBarcode();
        return;
    case checkout::ScanKind::Nothing:
        clearEntry();
        return;
    case checkout::ScanKind::Product:
        // A quantity carried by the code wins and the quantity box is then not even read: a code
        // for 0.350 with 2 in the box enters 0.350. If the box is read and refused, nothing is
        // entered and the code stays for correction.
        if (const std::optional<Quantity> quantity = scan.quantity ? scan.quantity : typedQuantity())
            AddSaleLine(scan.code, *quantity);
        return;
    }
}

void satis::enterQueued(const checkout::Scan &scan)
{
    // A queued code without a quantity counts as 1. The quantity box is not consulted, as it may
    // by now hold a figure meant for another code.
    AddSaleLine(scan.code, scan.quantity.value_or(Quantity::units(1)));
}

bool satis::freePriceReady()
{
    // An empty text means there is nothing to refuse, so the same string serves as both the
    // message and the answer.
    const QString refused = m_scalePanel->freePriceRefusal();
    if (!refused.isEmpty())
        modulegeneral::ShowWarning(refused, this);
    return refused.isEmpty();
}

std::optional<Quantity> satis::typedQuantity()
{
    // Neither box is cleared on a refusal, so the cashier can correct the figure. Callers must
    // stop on an empty result and not put a quantity of their own in its place.
    const std::optional<Quantity> quantity = checkout::entryQuantity(adet->text());
    if (!quantity) {
        modulegeneral::ShowWarning(checkout::entryQuantityRefusal(adet->text()), this);
        focusBarcode();
    }
    return quantity;
}

checkout::EntryOptions satis::entryOptions() const
{
    // Built anew for each entry, so a changed setting applies from the next line on.
    checkout::EntryOptions options;
    options.mergeRepeated = settings::choice<settings::RepeatedCode>() == settings::RepeatedCode::Merged;
    options.askZeroPrice = settings::choice<settings::ZeroPricedProduct>() == settings::ZeroPricedProduct::AskPrice;
    // Purchase mode is read from the caption of `lkontor`. Whatever switches the mode must write
    // exactly this constant there, or lines are entered as ordinary sales.
    options.purchaseMode = lkontor->text() == kPurchaseModeCaption;
    options.freeUnitPrice = m_scalePanel->lineUnitPrice();
    options.userName = kullanici->text();
    return options;
}

void satis::takeScaleLine(const devices::ScaleSaleLine &line)
{
    // The boxes are filled although enterLine gets its values directly: if the product cannot be
    // read, code and quantity stand there for another try. A successful entry clears them.
    barkod->setText(line.code);
    adet->setText(line.quantity.text());
    checkout::EntryOptions options = entryOptions();
    // The line brings its own unit price, which replaces the one entryOptions took from the panel.
    // That is why this path calls enterLine directly, without the free-price check of AddSaleLine.
    options.freeUnitPrice = line.unitPrice;
    enterLine(line.code, line.quantity, options);
}

void satis::AddSaleLine(const QString &code, Quantity quantity)
{
    // A product scanned while a free price is typed takes that price.
    if (!freePriceReady())
        return;
    enterLine(code, quantity, entryOptions());
}

void satis::enterLine(const QString &code, Quantity quantity, const checkout::EntryOptions &options)
{
    // A code not found may have met a connection that broke meanwhile.
    const checkout::Entry entry = connection::RepeatIfDead(
        [&] { return checkout::enterCode(m_session, connection::Db(), code, quantity, options); },
        [](const checkout::Entry &tried) {
            // Only these two outcomes may be tried again. Repeating a Merged or Added entry would
            // put the product into the sale twice.
            return tried.outcome == checkout::EntryOutcome::NotFound || tried.outcome == checkout::EntryOutcome::Unread;
        });
    switch (entry.outcome) {
    case checkout::EntryOutcome::NotFound:
        showProductMissing(code.trimmed());
        return;
    // A retry calls this function with the same arguments, so quantity and price stay those of the
    // first try whatever the boxes hold by then. It can repeat until the read succeeds or the
    // cashier declines.
    case checkout::EntryOutcome::Unread:
        // Not a missing product: nothing is offered to create. The code
        // stays in its box for another try.
        if (readstate::askReadAgain(this, entry.refusal, core::kProductUnread))
            enterLine(code, quantity, options);
        else
            focusBarcode();
        return;
    case checkout::EntryOutcome::NoCode:
        clearEntry();
        return;
    case checkout::EntryOutcome::Refused:
        clearEntry();
        modulegeneral::ShowWarning(entry.refusal, this);
        focusBarcode();
        return;
    case checkout::EntryOutcome::Merged:
    case checkout::EntryOutcome::Added:
        showEnteredLine(entry);
        return;
    }
}

void satis::showEnteredLine(const checkout::Entry &entry)
{
    checkout::devices().sendFeedLine(*alici, entry.feedLine);
    // Only a new line moves the line panel and resets picture and caption; a merged one leaves all
    // three as they are.
    if (entry.outcome == checkout::EntryOutcome::Added) {
        showLinePanel(entry.index);

        satilanresim->setPixmap(m_defaultPicture);
        satilanurun->clear();
    }
    m_scalePanel->lineAdded();
    clearEntry();
    // Must follow clearEntry, which puts the focus into the barcode box and would take it away
    // from the frame asking the price.
    if (entry.asksPrice)
        emit priceRequested(entry.index);
}

// The common end of an entry that is finished or given up. It takes the focus, so a frame that
// needs it has to open afterwards.
void satis::clearEntry()
{
    barkod->clear();
    adet->clear();
    m_scalePanel->clearFixedTare();
    focusBarcode();
}

// The picker's hand-off: weighed and counted-by-weight products wait in the
// entry row for the scale panel with their unit price shown; the others
// enter the sale at once.
void satis::takePickedProduct(const QString &picked)
{
    const std::optional<products::Product> product = products::findByBarcode(connection::Db(), picked);
    // Reset first, so a product without a readable picture does not show the previous one's.
    satilanresim->setPixmap(m_defaultPicture);
    if (product) {
        const QString picture = platform::pathInside(platform::programFolder().filePath(QStringLiteral("resim")),
                                                     product->resimyolu);
        const QPixmap pixmap = QPixmap::fromImage(picturefile::read(platform::shopfiles::toRead(picture)));
        if (!pixmap.isNull())
            satilanresim->setPixmap(pixmap);
    }
    // A picked code that is not found skips this branch and goes through AddSaleLine, where it is
    // handled like any unknown scan.
    if (product && (product->a == products::kUnitKilogram || product->a == products::kUnitCountedByWeight)) {
        const checkout::SaleHeader &header = m_session.header();
        m_scalePanel->pickForWeighing(
            checkout::quicksale::forWeighing(*product, product->urun, header, header.discountToggle), false);
        m_session.setEntryCode(product->barkod);
        focusBarcode();
        return;
    }
    // Asked only for goods that enter at once; a bad figure in the quantity box does not hold up
    // weighed ones.
    if (const std::optional<Quantity> quantity = typedQuantity())
        AddSaleLine(picked, *quantity);
}

// ---------------------------------------------------------------- quick-sale keys

// Piece goods as if scanned, weighed goods onto the scale panel with the
// scale's weigh request.
void satis::SellQuickKey(int page, int key)
{
    checkout::ui::playSound(QStringLiteral("tik.wav"), this);
    connection::EnsureOpen();
    const checkout::SaleHeader &header = m_session.header();
    const std::optional<checkout::quicksale::Press> press =
        checkout::quicksale::pressKey(connection::Db(), page, key, header, header.discountToggle);
    // A key that yields no press changes nothing on the screen.
    if (!press)
        return;
    m_session.setEntryCode(barkod->text());
    // For piece goods this caption lasts only until showEnteredLine clears it for a new line;
    // after a merge it stays.
    satilanurun->setText(press->caption);
    satilanresim->setPixmap(m_defaultPicture);
    switch (press->action) {
    case checkout::quicksale::Action::NoProduct:
        // The caption and code wait on the panel without a price.
        m_scalePanel->pickForWeighing({press->caption, press->code, {}, false}, false);
        return;
    case checkout::quicksale::Action::Sell:
        // With the code in its box, a refused quantity or an unread product leaves it ready for
        // Enter.
        barkod->setText(press->code);
        focusBarcode();
        if (const std::optional<Quantity> quantity = typedQuantity())
            AddSaleLine(press->code, *quantity);
        return;
    case checkout::quicksale::Action::Weigh:
        break;
    }
    // Only Weigh gets here, the other actions having returned. The product's code replaces the box
    // text set as entry code above.
    m_session.setEntryCode(press->code);
    const QPixmap picture = QPixmap::fromImage(picturefile::read(platform::shopfiles::toRead(press->picturePath)));
    if (!picture.isNull())
        satilanresim->setPixmap(picture);
    // The panel's pick sends the scale model's weigh request.
    m_scalePanel->pickForWeighing({press->caption, press->code, press->unitPrice, press->countMode}, true);
    checkout::devices().showWeighedProduct(press->picturePath, press->description);
    if (press->returnsFocus)
        gec->start(kFocusBackMs);
}

// ---------------------------------------------------------------- missing products

void satis::showProductMissing(const QString &code)
{
    // Cleared before the frame opens, since clearEntry moves the focus to the barcode box.
    clearEntry();
    urunbulunamadiframesi->showFor(code, gridTopLeft());
}
