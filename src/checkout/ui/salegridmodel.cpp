/*
 * Presents the running sale to a table view without copying it: counts, cell texts and the extra
 * last row are read from the session at each call. The constructor turns the session's paired
 * signals, one before and one after a change, into Qt's begin and end calls, and the view stays in
 * step only while those pairs are complete and in order. Columns count from 1, so column 0 exists
 * but is blank.
 */
#include "checkout/ui/salegridmodel.h"

#include "checkout/salesession.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"

namespace checkout::ui {

SaleGridModel::SaleGridModel(SaleSession &session, QObject *parent)
    : QAbstractTableModel(parent)
    , m_session(session)
{
    // A view may ask for rowCount() inside these calls, so the session has to signal before its
    // line count changes and again after. Adding to a sale of 3 lines announces row 3; the entry
    // row moves from 3 to 4.
    connect(&session, &SaleSession::lineAboutToBeAdded, this,
            [this](int index) { beginInsertRows({}, index, index); });
    connect(&session, &SaleSession::lineAdded, this, [this] { endInsertRows(); });
    connect(&session, &SaleSession::lineAboutToBeRemoved, this,
            [this](int index) { beginRemoveRows({}, index, index); });
    connect(&session, &SaleSession::lineRemoved, this, [this] { endRemoveRows(); });
    connect(&session, &SaleSession::lineChanged, this, [this](int index) {
        emit dataChanged(this->index(index, 0), this->index(index, ColumnCount - 1));
    });
    connect(&session, &SaleSession::entryCodeChanged, this, [this] {
        emit dataChanged(index(entryRow(), Barcode), index(entryRow(), Barcode));
    });
    connect(&session, &SaleSession::saleAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&session, &SaleSession::saleReset, this, [this] { endResetModel(); });
}

int SaleGridModel::rowCount(const QModelIndex &parent) const
{
    // The extra row is the entry row, so an empty sale still has one row. A valid parent is a
    // cell, and cells of a table have no children.
    return parent.isValid() ? 0 : m_session.lineCount() + 1;
}

int SaleGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

int SaleGridModel::entryRow() const
{
    return m_session.lineCount();
}

QVariant SaleGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const int column = index.column();
        // Only these three figures stand at the right; the others, such as the cost, are aligned
        // left like text.
        if (column == Quantity || column == UnitPrice || column == LineTotal)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

QString SaleGridModel::cellText(int row, int column) const
{
    // Has to come before the line is fetched: the entry row's number equals the line count, one
    // past the last valid line index.
    if (row == entryRow())
        return column == Barcode ? m_session.entryCode() : QString();
    const SaleLine &line = m_session.line(row);
    switch (column) {
    case Barcode: return line.barcode;
    case Name: return line.name;
    case Quantity: return shownQuantity(line.quantity);
    case UnitPrice: return line.unitPrice.text();
    case LineTotal: return line.lineTotal.text();
    case Cost: return line.cost.text();
    case ProductNo: return line.productNo;
    case VatRate: return line.vatRate;
    case Group: return line.group;
    case Stock: return line.stockOnHand;
    case Note: return line.kitchenNote;
    case Points: return trtext::formatAmount(line.points);
    case Unit: return line.unit;
    case Number: return line.number;
    case Description: return line.description;
    case ListPrice: return line.listPrice.text();
    case Price1: return line.price1.text();
    case Price2: return line.price2.text();
    case Price3: return line.price3.text();
    case Preparation: return line.preparation;
    case KitchenState: return line.kitchenState;
    case Variants: return line.variants;
    default: return {};
    }
}

QVariant SaleGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Columns without a caption here, such as Stock or Price1, get an empty text instead of the
    // section number that the base class would give.
    switch (section) {
    case Barcode: return QStringLiteral("BARKOD");
    case Name: return QStringLiteral("ÜRÜN ADI");
    case Quantity: return QStringLiteral("MiK.");
    case UnitPrice: return QStringLiteral("FiYAT");
    case LineTotal: return QStringLiteral("TOP.");
    case Cost: return QStringLiteral("GELİŞ");
    case ProductNo: return QStringLiteral("urunnosu");
    case VatRate: return QStringLiteral("KDV");
    case Group: return QStringLiteral("GRUP");
    case Points: return QStringLiteral("PUAN");
    case Unit: return QStringLiteral("birimi");
    case Variants: return QStringLiteral("çeşit");
    default: return QString();
    }
}

}  // namespace checkout::ui
