/*
 * Brings a sale from the sales screen to the posting and tells the cashier how it ended.
 * postSale() and postSplit() each fill in the options and meet in post(), which adds the cashier
 * and the feed, posts, lets the caller settle, and only then reports and asks for the focus. The
 * register hand-off wraps this path: the sale goes to the register first, and its settle callback
 * reports there whether the posting succeeded. postSale() reads the change frame at the moment of
 * posting, so the money given must still stand in it.
 */
#include "checkout/ui/postingentry.h"

#include "checkout/accountsale.h"
#include "checkout/payment.h"
#include "checkout/ports.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "checkout/ui/changeframe.h"
#include "checkout/ui/orderframes.h"
#include "core/db/connection.h"
#include "core/ui/figurequestion.h"
#include "core/ui/msgbox.h"
#include "core/ui/warning.h"

#include <QLineEdit>

namespace checkout::ui {

namespace {

const QString kNotHandedOver =
    QStringLiteral("SATIŞ YAZARKASAYA AKTARILAMADI. Satış kaydedilmedi, ekranda duruyor.\n\n");

}  // namespace

// The cashierName and orderFrames functions and the changeFrame pointer are used without a check,
// so the screen must set them. Only the result of orderFrames() may be null.
PostingEntry::PostingEntry(SaleSession &sale, Till till, QWidget *screen)
    : QObject(screen)
    , m_sale(sale)
    , m_till(std::move(till))
    , m_screen(screen)
{
}

PostingAnswer PostingEntry::post(PostingOptions options, QWidget *teller, const Settle &settle)
{
    options.userName = m_till.cashierName();
    options.feed = m_till.feed;
    // Db() is asked inside the lambda, so a repeat fetches the connection anew instead of keeping
    // a reference to the one that proved dead. The failed answer itself can refuse the repeat.
    const PostingAnswer result = connection::RepeatIfDead(
        [&] { return SalePosting(connection::Db()).post(m_sale, options); },
        [](const PostingAnswer &failed) { return failed.mayRepeat(); });
    // A sale that may be stored keeps its hand-off: its message says to look
    // at the last receipts first.
    if (settle)
        settle(result.result.ok() || result.mayHaveCommitted);
    OrderFrames *orderFrames = m_till.orderFrames();
    // reloadChangedOrder() tells the cashier about the change itself, so the general warning is
    // left out then. Without order frames the warning has to do it.
    if (result.changedElsewhere && orderFrames)
        orderFrames->reloadChangedOrder(teller);
    else
        modulegeneral::WarnUnlessDone(result.result, teller);
    emit barcodeFocusRequested();
    return result;
}

// The given money and the change come from the caller here; the change frame is not read.
PostingAnswer PostingEntry::postSplit(const split::Parts &parts, const split::Customer &customer, bool print,
                                      Money given, Money change, QWidget *teller)
{
    PostingOptions options;
    options.print = print;
    options.given = given;
    options.change = change;
    options.split = parts;
    options.splitCustomer = customer;
    return post(options, teller);
}

bool PostingEntry::postSale(bool print, bool fromPicker, const Settle &settle)
{
    PostingOptions options;
    if (postsToAccount(m_sale.header())) {
        // The sale is prepared before the question, because the question's default is worked out
        // from that sale.
        prepareAccountPosting(m_sale);
        options.paidNow = askPartPayment();
    }
    options.pickerChoices = fromPicker;
    options.mealCardIndex = m_till.changeFrame->MealCardIndex();
    options.print = print;
    const ChangeFigures change = m_till.changeFrame->figures();
    options.given = change.given;
    options.change = change.change;
    const PostingAnswer result = post(options, m_screen, settle);
    // With `print` set the receipt was already asked for, so the question comes only after an
    // account posting without it.
    if (result.result.ok() && result.onAccount && !print)
        askToPrint(result);
    return result.result.ok();
}

void PostingEntry::postAndPrint()
{
    if (m_sale.isEmpty())
        return;
    postSale(true);
}

// A sale that did not reach the register is not posted; one that reached it
// and could not be posted is taken back from it before the failure is told,
// so the register's program never finds a sale that was not saved.
void PostingEntry::handOffToRegister()
{
    if (m_sale.isEmpty())
        return;
    // Checked before the hand-off, so a sale this cashier may not post never reaches the register.
    if (!SaleSession::canPost()) {
        modulegeneral::ShowWarning(kNoSaleRoleRefusal, m_screen);
        return;
    }
    const core::Result outcome = devices().handOffToRegister(m_sale);
    if (!outcome.ok()) {
        // A failure is told with the note that the sale was not saved, a refusal in its own words,
        // and an outcome without a message stays silent. In each case nothing is posted.
        if (outcome.hasFailed())
            modulegeneral::ShowWarning(kNotHandedOver + outcome.message(), m_screen);
        else if (!outcome.message().isEmpty())
            modulegeneral::ShowWarning(outcome.message(), m_screen);
        emit barcodeFocusRequested();
        return;
    }
    // The callback runs inside postSale(), so the reference to this local is still valid. Its
    // message is kept and shown last, after the posting's own, so that no open message delays the
    // settling.
    core::Result finished = core::Result::done();
    postSale(false, false, [&finished](bool posted) { finished = devices().finishRegisterHandOff(posted); });
    if (!finished.message().isEmpty())
        modulegeneral::ShowWarning(finished.message(), m_screen);
}

Money PostingEntry::askPartPayment()
{
    // No default means that nothing is asked, and the part paid at once is zero.
    const std::optional<QString> answer = partPaymentDefault(m_sale);
    if (!answer)
        return Money();
    FigureQuestion question(m_screen, kPartPaymentTitle, kPartPaymentPrompt, FigureBox::Kind::Money, QString(),
                            *answer);
    question.setRefusal([](const FigureBox &box) { return readPartPayment(box.text(), false).refusal; });
    // It cannot be passed by: a cancel asks again, the text kept.
    while (question.exec() != QDialog::Accepted)
        modulegeneral::ShowWarning(kPartPaymentEmpty, m_screen);
    // The amount is read without a check: this relies on the refusal above letting through only a
    // text that gives one.
    return *readPartPayment(question.box()->text(), false).amount;
}

void PostingEntry::askToPrint(const PostingAnswer &result)
{
    if (asksToPrintAccountReceipt()
        && msgbox::ask(m_screen, QMessageBox::Warning, modulegeneral::ProgramTitle(), kPrintQuestion))
        receiptPrinter().printReceipt(result.sale);
    // Sent even when no question was asked, so the focus also returns on tills that do not ask.
    emit focusBackRequested();
}

}  // namespace checkout::ui
