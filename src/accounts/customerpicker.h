#pragma once

#include "accounts/customers.h"
#include "accounts/pickerchoices.h"

#include "core/grid/gridproxy.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The customer picker: the customer list with its searches, the buy-back
// and pays-now choices, and what a choice ("SEÇ") and "KAPAT" do for the
// screen that opened the picker, told apart by the mode that screen writes
// into the picker (`nereye`).
namespace accounts::picker {

namespace mode {
inline const QString Sale = QStringLiteral("1");          // sales screen: attach, check the credit, post
inline const QString SaleCustomer = QStringLiteral("2");  // attach to the sale only
inline const QString Split = QStringLiteral("3");         // split payment, as "8"
inline const QString SplitPayment = QStringLiteral("8");  // split payment: the customer of the account part
inline const QString OrderCaller = QStringLiteral("9");   // order screen: the caller's telephone
}  // namespace mode

inline const QString kNoCustomers = QStringLiteral("Müşteri kayıtlı değil");
inline const QString kQuestionTitle = QStringLiteral("CARİ HESAPLAR");
inline const QString kAddToAccount = QStringLiteral("  MÜŞTERİNİN HESABINA EKLENSİNMİ ??");
inline const QString kTakeReturn = QStringLiteral("  MÜŞTERİDEN İADE ALINSINMI ??");
inline const QString kCreditTitle = QStringLiteral("DİKKAT");
inline const QString kOverLimit = QStringLiteral("MÜŞTERİ LİMİTİNİ AŞMIŞ .MÜŞTERİYİ UYARIN.");
inline const QString kOverExtraLimit = QStringLiteral("MÜŞTERİ LİMİTİNİ VE EK LİMİTİ AŞTI SATIŞ YAPILAMAZ");
inline const QString kBuyBackOnAccountCaption = QStringLiteral("ÜRÜN ALIMI");
inline const QString kBuyBackForCashCaption = QStringLiteral("NAKİT ÜRÜN ALIMI");

// The sale in progress, as the sales screen's modes hand the customer to it.
class SaleTarget {
public:
    virtual ~SaleTarget() = default;
    // The sale is a return refunded to the customer's account.
    virtual bool refundsToAccount() const { return false; }
    // The customer's name, number, previous balance, address and telephone
    // (the card number in its place when `cardAsPhone`), price group and the
    // picker's choices onto the sale.
    virtual void attachCustomer(const Customer &customer, const PickerChoices &choices, bool cardAsPhone) {}
    // Posts the sale on the customer's account once the picker has closed.
    virtual void startAccountPosting() {}
    // The walk-in customer back on the sale, on the cash tab, without choices.
    virtual void putBackWalkIn() {}
    // The picker closed without starting a posting: its choices no longer hold.
    virtual void dropChoices() {}
};

// The sales screen installs its sale; until then a choice in the sale modes
// reaches nothing.
SaleTarget &saleTarget();
void installSaleTarget(std::unique_ptr<SaleTarget> target);

// What a choice does for the screens of the other modes; they register it
// when they are made. A mode without a target takes nothing.
using Target = std::function<void(const Customer &customer)>;
void registerTarget(const QString &mode, Target target);

// Messages and questions the picker puts to the cashier. An empty title is
// the program's title.
enum class Icon { None, Information, Warning };
struct Message {
    Icon icon = Icon::None;
    QString title;
    QString text;
};
struct Dialogs {
    std::function<bool(const Message &question)> ask;  // true on Yes
    std::function<void(const Message &message)> tell;
};

// What becomes of the picker after a press.
enum class After {
    StayOpen,
    Close,
    Hide,  // kept with its state, for the order screen
};

class CustomerPicker {
public:
    explicit CustomerPicker(const QString &mode = mode::Sale) : m_mode(mode) {}

    QString mode() const { return m_mode; }
    void setMode(const QString &mode) { m_mode = mode; }

    // A box ticked or unticked. The two boxes exclude each other: ticking
    // one chooses it, unticking the chosen one chooses neither.
    void tickBuyBack(BuyBack box, bool ticked);
    // "HESABA EKLE" (false) or "NAKİT ALINDI" (true).
    void setPaysNow(bool paysNow) { m_choices.paysNow = paysNow; }
    const PickerChoices &choices() const { return m_choices; }
    // The caption of the ticked box, shown in `islem`; empty for none.
    QString buyBackCaption() const;

    // Every opening and every closing starts from no choice.
    void clearChoices() { m_choices = {}; }

    // "SEÇ" on the customer, nullptr when the list shows none.
    After choose(const Customer *customer, const Dialogs &dialogs);
    // "KAPAT", in every mode: the sale gets the walk-in customer back.
    After close();
    // The picker closes for a reason of its own ("YENİ MÜŞTERİ EKLE").
    void closedWithoutChoice();

private:
    After chooseForSale(const Customer &customer, const Dialogs &dialogs);

    QString m_mode;
    PickerChoices m_choices;
};

// The picker's list: columns ADI, SOYADI, BORCU, LİMİTİ, MÜŞTERİ KARTI in
// the program's list grid rows. The customers are read once; each search
// filters them in memory, letter case ignored the Turkish way, so the typed
// text never reaches SQL.
class CustomerList : public QObject {
    Q_OBJECT
public:
    enum Column { FirstName, Surname, Balance, Limit, CardNumber };

    explicit CustomerList(QObject *parent = nullptr);

    // Reads every customer afresh and lists them all; false with *error
    // when the query fails, leaving the list empty and failed (the model's
    // stage).
    bool load(const QSqlDatabase &database, QString *error = nullptr);
    // The customers whose first name, or card number, holds the text; all
    // of them for an empty text. The latest search decides.
    void searchByName(const QString &text);
    void searchByCard(const QString &text);

    // What the grid shows.
    QAbstractItemModel *rows() const;
    // The rows read, with where their read stands.
    grid::GridModel *model() const { return m_model; }
    int count() const;
    // The customer shown on a row; nullptr outside the list.
    const Customer *customer(int row) const;

private:
    void search(Column searched, Column other, const QString &text);

    QList<Customer> m_customers;
    grid::GridModel *const m_model;
    grid::GridProxy *const m_shown;
};

}  // namespace accounts::picker
