// The sales screen's posting keys: "KAY DET" (F3), "KAYDET YAZDIR" (F5)
// and the change frame's "KAYDET".

#include "checkout/accountsale.h"
#include "checkout/payment.h"
#include "checkout/saleposting.h"
#include "checkout/salesession.h"
#include "checkout/tablerows.h"
#include "checkout/ui/changeframe.h"
#include "checkout/ui/orderframes.h"
#include "checkout/ui/satis.h"
#include "core/connection.h"
#include "core/glossy/candybutton.h"
#include "core/ui/warning.h"

#include <QLineEdit>

void satis::connectPosting()
{
    connect(kaydet, &CandyButton::clicked, this, &satis::postFromSaveButton);
    // The managers' "KAYDET" posts as "KAY DET" does.
    connect(vkCommand8, &CandyButton::clicked, this, &satis::postFromSaveButton);
    // nakit is the one key here that turns away an empty sale itself, in postAndPrint; the two
    // saving keys pass it on to the posting.
    connect(nakit, &CandyButton::clicked, this, &satis::postAndPrint);
}

QString satis::cashierName() const
{
    return kullanici->text();
}

// Builds its options from scratch, so the picker choices, the meal card and the part payment keep
// their defaults, and it never offers to print as postSaleWith does.
checkout::PostingResult satis::postSplit(const checkout::split::Parts &parts,
                                         const checkout::split::Customer &customer, bool print, Money given,
                                         Money change, QWidget *screen)
{
    checkout::PostingOptions options;
    options.print = print;
    options.given = given;
    options.change = change;
    options.split = parts;
    options.splitCustomer = customer;
    return post(options, screen);
}

// The postings of this file all end here. The options are a copy, because the user name and the
// feed are overwritten whatever the caller put in them.
checkout::PostingResult satis::post(checkout::PostingOptions options, QWidget *teller)
{
    options.userName = kullanici->text();
    options.feed = alici;
    // Db() is called inside the first lambda, so a repeated run asks for the connection again. The
    // second lambda lets a failed posting be repeated only when its result allows it.
    const checkout::PostingResult result = connection::RepeatIfDead(
        [&] { return checkout::SalePosting(connection::Db()).post(m_session, options); },
        [](const checkout::PostingResult &failed) { return failed.mayRepeat(); });
    // A table changed elsewhere is loaded again in place of a warning; without order frames the
    // message takes the ordinary warning path.
    if (result.message == checkout::tablerows::kChangedElsewhere && m_orderFrames)
        m_orderFrames->reloadChangedTable(teller);
    else if (!result.succeeded())
        modulegeneral::ShowWarning(result.message, teller);
    focusBarcode();
    return result;
}

void satis::postFromSaveButton()
{
    postSale(false);
}

void satis::postAndPrint()
{
    if (m_session.isEmpty())
        return;
    postSale(true);
}

bool satis::postSale(bool print)
{
    return postSaleWith(print, false);
}

// A refused or failed posting leaves the sale on the screen as it was.
bool satis::postSaleWith(bool print, bool fromPicker)
{
    checkout::PostingOptions options;
    // This runs before post, since the preparation changes the session that is posted. Other sales
    // leave paidNow at its default.
    if (checkout::postsToAccount(m_session.header())) {
        checkout::prepareAccountPosting(m_session);
        options.paidNow = askPartPayment();
    }
    options.pickerChoices = fromPicker;
    options.mealCardIndex = paraustuframesi->MealCardIndex();
    options.print = print;
    const checkout::ChangeFigures change = paraustuframesi->figures();
    options.given = change.given;
    options.change = change.change;
    const checkout::PostingResult result = post(options, this);
    if (result.succeeded() && result.onAccount && !print)
        askToPrint(result);
    return result.succeeded();
}
