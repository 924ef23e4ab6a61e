#pragma once

#include "checkout/splitpayment.h"
#include "platform/money.h"

#include <QObject>

#include <functional>

class QWidget;

namespace checkout {
class SaleSession;
struct PostingOptions;
struct PostingAnswer;
}  // namespace checkout

namespace devices {
class SalesFeed;
}

namespace checkout::ui {

class ChangeFrame;
class OrderFrames;

// The one route from the sales screen into checkout's posting: "KAY DET",
// "KAYDET YAZDIR", the change frame, the register hand-off, the account
// posting and the split-payment screen all post through it.
class PostingEntry : public QObject {
    Q_OBJECT
public:
    // What the posting takes from the screen.
    struct Till {
        std::function<QString()> cashierName;       // kullanici
        devices::SalesFeed *feed = nullptr;         // alici
        ChangeFrame *changeFrame = nullptr;         // paraustuframesi: the money given
        std::function<OrderFrames *()> orderFrames;  // a table changed elsewhere is loaded afresh there
    };

    PostingEntry(SaleSession &sale, Till till, QWidget *screen);

    // What must be settled once the posting is known and before anything
    // about it is told: a user reads a message while outside programs go on.
    using Settle = std::function<void(bool posted)>;

    // On the shared connection, repeated once when the connection proves
    // dead; `settle` runs; then a table changed on another till is loaded
    // afresh and what went wrong is told on `teller`.
    PostingAnswer post(PostingOptions options, QWidget *teller, const Settle &settle = {});
    // The split-payment screen's parts (one of them the whole amount, or several).
    PostingAnswer postSplit(const split::Parts &parts, const split::Customer &customer, bool print, Money given,
                            Money change, QWidget *teller);
    // "KAY DET", F3 and the change frame's "KAYDET"; `fromPicker`: the
    // customer picker started it, so its choices count. True when posted;
    // a refused or failed posting leaves the sale on the screen as it was.
    bool postSale(bool print, bool fromPicker = false, const Settle &settle = {});
    // "KAYDET YAZDIR" and F5: nothing on an empty sale.
    void postAndPrint();
    // "YAZARKASA": the sale to the register, terminal or e-archive program
    // of the settings, then posted; not posted when it could not be handed over.
    void handOffToRegister();

signals:
    void barcodeFocusRequested();
    // After the question whether to print an account receipt.
    void focusBackRequested();

private:
    // The part paid at once of an account sale, asked when the settings say.
    Money askPartPayment();
    // "FİŞ YAZDIRILSINMI" after an account posting.
    void askToPrint(const PostingAnswer &result);

    SaleSession &m_sale;
    Till m_till;
    QWidget *const m_screen;
};

}  // namespace checkout::ui
