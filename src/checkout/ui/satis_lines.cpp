// The sales screen's line side: the keypad's steps on a line, the quantity
// box and the cancellation of the sale. The frames of payment and line
// edits are classes of their own.
#include "checkout/ui/satis.h"

#include "checkout/lineedits.h"
#include "checkout/ports.h"
#include "checkout/returns.h"
#include "checkout/salepole.h"
#include "checkout/salesession.h"
#include "checkout/ui/satis_constants.h"
#include "checkout/ui/touchparts.h"
#include "core/db/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"
#include "devices/poledisplay.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

using checkout::ui::kPurchaseModeCaption;

}  // namespace

// ---------------------------------------------------------------- set-up

void satis::connectLines()
{
    connect(satisiptal, &CandyButton::clicked, this, &satis::cancelSale);
    // The empty second argument leaves clicks on the box without an action; only its keys are
    // hooked.
    checkout::ui::hookEvents(adet, {}, [this](QKeyEvent *event) { return onQuantityKey(event); });
}

// ---------------------------------------------------------------- lines

void satis::stepLineQuantity(int line, int step)
{
    QString feedLine;
    const core::Result result = checkout::stepQuantity(m_session, editor(), line, step, &feedLine);
    // A refusal without a message passes silently.
    if (!result.ok() && !result.message().isEmpty())
        modulegeneral::ShowWarning(result.message(), this);
    // Only a removal has a feed line.
    if (!feedLine.isEmpty()) {
        sendFeed(feedLine);
        // The total is read after the step, so the pole shows the sale without the removed line.
        checkout::pole::showLineRemoved(m_session.totals().net, ::devices::pole::kLineChangeDelayMs);
    }
}

// Returns true when the key has been dealt with here and false to let the box handle it. Enter
// keeps the typed quantity, empties the barcode box and moves there for the next code.
bool satis::onQuantityKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        barkod->clear();
        focusBarcode();
        return true;
    }
    // Arrow keys carry no text and Backspace carries 0x08, below the 0x20 limit, so a full box can
    // still be shortened.
    const bool typesCharacter = !event->text().isEmpty() && event->text().at(0).unicode() >= 0x20;
    if (typesCharacter && adet->text().size() >= checkout::ui::kQuantityBoxLength) {
        refuseLongQuantity();
        return true;
    }
    return false;
}

// Empties the whole quantity, not just the last character. The on-screen keypad in pressKeypadKey
// ends up here too.
void satis::refuseLongQuantity()
{
    modulegeneral::ShowWarning(checkout::kQuantityTooLong, this);
    adet->clear();
    focusBarcode();
}

// ---------------------------------------------------------------- cancellation

void satis::cancelSale()
{
    const QString question = lkontor->text() == kPurchaseModeCaption ? checkout::kCancelPurchaseQuestion
                                                                     : checkout::kCancelSaleQuestion;
    if (!msgbox::ask(this, QMessageBox::Warning, modulegeneral::ProgramTitle(), question)) {
        focusBarcode();
        return;
    }
    // The feed line and the pole's thanks wait until the result is known, so a failed cancellation
    // announces nothing.
    const checkout::Cancellation cancelled = checkout::cancelSale(m_session, editor());
    if (!modulegeneral::WarnUnlessDone(cancelled.result, this)) {
        focusBarcode();
        return;
    }
    sendFeed(cancelled.feedLine);
    checkout::pole::showThanks(::devices::pole::kDelayMs);
    focusBarcode();
}

// ---------------------------------------------------------------- shared

void satis::sendFeed(const QString &line)
{
    checkout::devices().sendFeedLine(*alici, line);
}

// Built anew for each edit, so after a staff switch the next edit carries the name then shown in
// kullanici. The connection is ensured before Db() is used.
checkout::Editor satis::editor() const
{
    connection::EnsureOpen();
    return {connection::Db(), kullanici->text()};
}
