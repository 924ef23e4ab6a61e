/*
 * Decides what choosing a customer, or closing the picker, does for the screen that opened it, and
 * holds the searchable list behind it. CustomerPicker branches on its mode: the sale modes act on
 * the one installed SaleTarget, the others call the function registered for that mode. The targets
 * live in function-local statics shared by the whole program, so a screen must install or register
 * before a choice can reach it. CustomerList reads the customers once and maps a shown row back to
 * its customer.
 */
#include "accounts/customerpicker.h"

#include "core/settingschoices.h"

#include <QHash>

namespace accounts::picker {

namespace {

const QString kAmountPattern = QStringLiteral("#,##0.00 TL");

std::unique_ptr<SaleTarget> &installedSale()
{
    static std::unique_ptr<SaleTarget> target = std::make_unique<SaleTarget>();
    return target;
}

QHash<QString, Target> &targets()
{
    static QHash<QString, Target> registered;
    return registered;
}

bool servesTheSale(const QString &mode)
{
    return mode == mode::Sale || mode == mode::SaleCustomer;
}

// Hands the customer to the mode's screen, when it registered.
void handOver(const QString &mode, const Customer &customer)
{
    const auto found = targets().constFind(mode);
    // A mode without a target is no error: choose still clears the choices and closes or hides the
    // picker.
    if (found == targets().constEnd())
        return;
    // A copy: the target may register anew while it runs.
    const Target target = found.value();
    target(customer);
}

}  // namespace

SaleTarget &saleTarget()
{
    return *installedSale();
}

void installSaleTarget(std::unique_ptr<SaleTarget> target)
{
    // Null puts the do-nothing base back, so saleTarget() has an object to return. The previous
    // target is destroyed here, which ends every reference taken from saleTarget() earlier.
    installedSale() = target ? std::move(target) : std::make_unique<SaleTarget>();
}

void registerTarget(const QString &mode, Target target)
{
    // An empty function takes the mode's registration away, so handOver never calls an empty
    // target.
    if (target)
        targets().insert(mode, std::move(target));
    else
        targets().remove(mode);
}

// ---------------------------------------------------------------- CustomerPicker

void CustomerPicker::tickBuyBack(BuyBack box, bool ticked)
{
    // Unticking counts only for the box still chosen. If OnAccount is ticked while ForCash is
    // chosen, a late untick of ForCash finds OnAccount stored and leaves it alone.
    if (ticked)
        m_choices.buyBack = box;
    else if (m_choices.buyBack == box)
        m_choices.buyBack = BuyBack::None;
}

QString CustomerPicker::buyBackCaption() const
{
    switch (m_choices.buyBack) {
    case BuyBack::ForCash:
        return kBuyBackForCashCaption;
    case BuyBack::OnAccount:
        return kBuyBackOnAccountCaption;
    case BuyBack::None:
        break;
    }
    return QString();
}

After CustomerPicker::choose(const Customer *customer, const Dialogs &dialogs)
{
    if (m_mode == mode::Sale) {
        if (!customer) {
            dialogs.tell({Icon::None, QString(), kNoCustomers});
            return After::StayOpen;
        }
        return chooseForSale(*customer, dialogs);
    }
    if (!customer)
        return After::StayOpen;
    if (m_mode == mode::SaleCustomer) {
        // This mode neither checks the credit nor starts a posting. The choices go by reference
        // and are cleared on the next line, so the target must copy what it keeps.
        saleTarget().attachCustomer(*customer, m_choices, true);
        clearChoices();
        return After::Close;
    }
    if (m_mode == mode::Split || m_mode == mode::SplitPayment || m_mode == mode::OrderCaller) {
        handOver(m_mode, *customer);
        clearChoices();
        return m_mode == mode::OrderCaller ? After::Hide : After::Close;
    }
    return After::StayOpen;
}

After CustomerPicker::chooseForSale(const Customer &customer, const Dialogs &dialogs)
{
    // Only bulk booking asks first; a No leaves before the sale has been touched.
    if (settings::choice<settings::AccountBooking>() == settings::AccountBooking::Bulk) {
        const QString question =
            customer.caption() + (saleTarget().refundsToAccount() ? kTakeReturn : kAddToAccount);
        if (!dialogs.ask({Icon::Warning, kQuestionTitle, question}))
            return After::StayOpen;
    }
    // Attached before the credit check, so a refused customer is already on the sale while the
    // picker stays open; close() asks for the walk-in customer back.
    saleTarget().attachCustomer(customer, m_choices, false);
    // The cached balance is tested, without the sale being posted.
    const Credit credit = creditOf(customer.balance, customer.limit, extraCreditLimit());
    // A customer over the limit but not refused gets this one warning and the posting goes on; a
    // refused one gets this message and then the next.
    if (credit != Credit::Within)
        dialogs.tell({Icon::None, kCreditTitle, kOverLimit});
    if (credit == Credit::Refused) {
        dialogs.tell({Icon::None, kCreditTitle, kOverExtraLimit});
        return After::StayOpen;
    }
    clearChoices();
    saleTarget().startAccountPosting();
    return After::Close;
}

After CustomerPicker::close()
{
    // The sale is reset whatever the mode, unlike in closedWithoutChoice, which leaves the sale
    // alone outside the two sale modes.
    clearChoices();
    saleTarget().putBackWalkIn();
    return After::Close;
}

void CustomerPicker::closedWithoutChoice()
{
    clearChoices();
    if (servesTheSale(m_mode))
        saleTarget().dropChoices();
}

// ---------------------------------------------------------------- CustomerList

CustomerList::CustomerList(QObject *parent)
    : QObject(parent)
    , m_model(new grid::GridModel(
          {grid::Column(QStringLiteral("ad"), QStringLiteral("            ADI")),
           grid::Column(QStringLiteral("soyad"), QStringLiteral("            SOYADI")),
           grid::Column(QStringLiteral("toplamborcu"), QStringLiteral("          BORCU"), grid::ValueKind::Money)
               .formatted(kAmountPattern),
           grid::Column(QStringLiteral("limit"), QStringLiteral("          LİMİTİ"), grid::ValueKind::Money)
               .formatted(kAmountPattern),
           grid::Column(QStringLiteral("kartno"), QStringLiteral("MÜŞTERİ KARTI"))},
          this))
    , m_shown(new grid::GridProxy(m_model, this))
{
}

bool CustomerList::load(const QSqlDatabase &database, QString *error)
{
    QString failure;
    const std::optional<QList<Customer>> read = allCustomers(database, &failure);
    if (error)
        *error = failure;
    // Replaced on failure too, by an empty list, so pointers handed out by customer() do not
    // outlive a load.
    m_customers = read.value_or(QList<Customer>());
    if (!read) {
        m_model->setUnread(failure);
        return false;
    }
    QList<QVariantList> rows;
    rows.reserve(m_customers.size());
    for (const Customer &customer : std::as_const(m_customers))
        rows.append({customer.firstName, customer.surname, QVariant::fromValue(customer.balance),
                     QVariant::fromValue(customer.limit), customer.cardNumber});
    // The rows keep the order of m_customers; customer() relies on that to use a source row as an
    // index.
    m_model->setRows(rows);
    return true;
}

void CustomerList::searchByName(const QString &text)
{
    search(FirstName, CardNumber, text);
}

void CustomerList::searchByCard(const QString &text)
{
    search(CardNumber, FirstName, text);
}

void CustomerList::search(Column searched, Column other, const QString &text)
{
    // The other column's filter is emptied first, since both would otherwise apply together: a
    // name search for "ali" followed by a card search for "12" filters by "12" alone.
    m_shown->setFilterText(other, QString());
    m_shown->setFilterText(searched, text);
}

QAbstractItemModel *CustomerList::rows() const
{
    return m_shown;
}

int CustomerList::count() const
{
    return m_shown->rowCount();
}

const Customer *CustomerList::customer(int row) const
{
    if (row < 0 || row >= m_shown->rowCount())
        return nullptr;
    // The shown row is translated before indexing: when a search leaves only the fourth customer,
    // row 0 stands for index 3.
    return &m_customers[m_shown->sourceRow(row)];
}

}  // namespace accounts::picker
