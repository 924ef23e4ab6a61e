#include "accounts/customerpicker.h"

#include "core/settingschoices.h"
#include "platform/turkishtext.h"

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
    if (found == targets().constEnd())
        return;
    // A copy: the target may register anew while it runs.
    const Target target = found.value();
    target(customer);
}

QString amountText(Money amount)
{
    return trtext::formatScaled(amount.kurus(), 2, kAmountPattern);
}

}  // namespace

SaleTarget &saleTarget()
{
    return *installedSale();
}

void installSaleTarget(std::unique_ptr<SaleTarget> target)
{
    installedSale() = target ? std::move(target) : std::make_unique<SaleTarget>();
}

void registerTarget(const QString &mode, Target target)
{
    if (target)
        targets().insert(mode, std::move(target));
    else
        targets().remove(mode);
}

// ---------------------------------------------------------------- CustomerPicker

void CustomerPicker::tickBuyBack(BuyBack box, bool ticked)
{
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
    if (settings::choice<settings::AccountBooking>() == settings::AccountBooking::Bulk) {
        const QString question =
            customer.caption() + (saleTarget().refundsToAccount() ? kTakeReturn : kAddToAccount);
        if (!dialogs.ask({Icon::Warning, kQuestionTitle, question}))
            return After::StayOpen;
    }
    saleTarget().attachCustomer(customer, m_choices, false);
    // The cached balance is tested, without the sale being posted.
    const Credit credit = creditOf(customer.balance, customer.limit, extraCreditLimit());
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

CustomerList::CustomerList(QObject *parent) : QAbstractTableModel(parent) {}

bool CustomerList::load(const QSqlDatabase &database, QString *error)
{
    beginResetModel();
    const std::optional<QList<Customer>> read = allCustomers(database, error);
    m_customers = read.value_or(QList<Customer>());
    m_foldedNames.clear();
    m_foldedCards.clear();
    for (const Customer &customer : std::as_const(m_customers)) {
        m_foldedNames.append(trtext::fold(customer.firstName));
        m_foldedCards.append(trtext::fold(customer.cardNumber));
    }
    m_rows.resize(size_t(m_customers.size()));
    for (size_t row = 0; row < m_rows.size(); ++row)
        m_rows[row] = int(row);
    endResetModel();
    return read.has_value();
}

void CustomerList::searchByName(const QString &text)
{
    filter(m_foldedNames, text);
}

void CustomerList::searchByCard(const QString &text)
{
    filter(m_foldedCards, text);
}

void CustomerList::filter(const QStringList &folded, const QString &text)
{
    const QString part = trtext::fold(text);
    beginResetModel();
    m_rows.clear();
    for (int row = 0; row < folded.size(); ++row) {
        if (part.isEmpty() || folded[row].contains(part))
            m_rows.push_back(row);
    }
    endResetModel();
}

const Customer *CustomerList::customer(int row) const
{
    if (row < 0 || size_t(row) >= m_rows.size())
        return nullptr;
    return &m_customers[m_rows[size_t(row)]];
}

int CustomerList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CustomerList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CustomerList::data(const QModelIndex &index, int role) const
{
    const Customer *shown = customer(index.row());
    if (!shown)
        return {};
    if (role == Qt::TextAlignmentRole) {
        const bool amount = index.column() == Balance || index.column() == Limit;
        return QVariant::fromValue(Qt::AlignVCenter | (amount ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case FirstName:
        return shown->firstName;
    case Surname:
        return shown->surname;
    case Balance:
        return amountText(shown->balance);
    case Limit:
        return amountText(shown->limit);
    case CardNumber:
        return shown->cardNumber;
    default:
        return {};
    }
}

QVariant CustomerList::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions{QStringLiteral("            ADI"), QStringLiteral("            SOYADI"),
                                      QStringLiteral("          BORCU"), QStringLiteral("          LİMİTİ"),
                                      QStringLiteral("MÜŞTERİ KARTI")};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= captions.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return captions[section];
}

}  // namespace accounts::picker
