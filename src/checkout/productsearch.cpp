/*
 * Keeps the whole product list in memory and filters it by substring for the picker's table.
 * Loading reads the rows once and joins the folded values of each searchable field into one long
 * string, with a parallel list of row starts. A search scans that string and maps each match
 * position back to a row number. The table model holds just those row numbers, so list positions
 * and catalogue positions differ once a filter applies, and every change of the list runs inside a
 * model reset.
 */
#include "checkout/productsearch.h"

#include "core/database.h"
#include "platform/turkishtext.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringMatcher>

#include <algorithm>
#include <numeric>

namespace checkout {

namespace {

// Ends each folded value, so that a search never runs from one row into the next.
constexpr QChar kSeparator(0x0001);

const QString kQuantityFormat = QStringLiteral("#,##0.###");

// The enum order must match the order of the values array in load: name, barcode, group,
// description.
int fieldIndex(ProductSearchField field)
{
    return static_cast<int>(field);
}

// Stored values and typed text both pass through here, so they compare in the same form. Replacing
// the separator with a blank keeps a stray one in the data from looking like the end of a value.
QString foldedValue(const QString &value)
{
    QString folded = trtext::fold(value);
    folded.replace(kSeparator, QLatin1Char(' '));
    return folded;
}

}  // namespace

bool ProductCatalogue::load(QSqlDatabase database, QString *error)
{
    // Old rows go before the query runs, so after a failure a search finds nothing rather than
    // stale products.
    m_rows.clear();
    for (int i = 0; i < 4; ++i) {
        m_folded[i].clear();
        m_starts[i].clear();
    }

    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, QStringLiteral("SELECT barkod, urun, grub, aciklama, gelis, satis, stok, kdv "
                                        "FROM urunler ORDER BY no"))) {
        if (error)
            *error = query.lastError().text();
        return false;
    }
    while (query.next()) {
        ProductRow row;
        row.barkod = query.value(0).toString();
        row.urun = query.value(1).toString();
        row.grub = query.value(2).toString();
        row.aciklama = query.value(3).toString();
        row.gelis = Money::fromStored(query.value(4).toDouble());
        row.satis = Money::fromStored(query.value(5).toDouble());
        row.stok = Quantity::fromStored(query.value(6).toDouble());
        row.kdv = query.value(7).toDouble();
        m_rows.push_back(std::move(row));
    }

    for (const ProductRow &row : m_rows) {
        const std::array<const QString *, 4> values{&row.urun, &row.barkod, &row.grub, &row.aciklama};
        for (int i = 0; i < 4; ++i) {
            // The start is recorded before the value is appended. An empty value still adds its
            // separator, so starts rise strictly and the binary search in search can rely on them.
            m_starts[i].push_back(m_folded[i].size());
            m_folded[i] += foldedValue(*values[i]);
            m_folded[i] += kSeparator;
        }
    }
    // One closing entry, the total length, gives the last row an end too. With values "ab" and
    // "cab" the starts are 0, 3 and 7.
    for (int i = 0; i < 4; ++i)
        m_starts[i].push_back(m_folded[i].size());
    return true;
}

std::vector<int> ProductCatalogue::search(ProductSearchField field, const QString &text) const
{
    std::vector<int> hits;
    const QString needle = foldedValue(text);
    if (needle.isEmpty()) {
        hits.resize(m_rows.size());
        std::iota(hits.begin(), hits.end(), 0);
        return hits;
    }
    const QString &haystack = m_folded[fieldIndex(field)];
    const std::vector<qsizetype> &starts = m_starts[fieldIndex(field)];
    const QStringMatcher matcher(needle);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = matcher.indexIn(haystack, from);
        if (at < 0)
            break;
        // The first start beyond the match belongs to the following row, so the hit is the one
        // before it. For "ab" in the rows "ab" and "cab", the match at 4 finds start 7 at index 2
        // and yields row 1. The closing entry means this never reaches the end of the list.
        const auto next = std::upper_bound(starts.begin(), starts.end(), at);
        hits.push_back(static_cast<int>(next - starts.begin() - 1));
        // Jumping to the next row's start lists a row once however often it contains the text, and
        // keeps the hits in catalogue order.
        from = *next;
    }
    return hits;
}

ProductListModel::ProductListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_captions(pickerCaptions(settings::TradeCode::Plain).columns)
{
}

bool ProductListModel::load(QSqlDatabase database, QString *error)
{
    beginResetModel();
    const bool loaded = m_catalogue.load(database, error);
    // An empty text selects every row; after a failed load that is an empty list.
    m_rows = m_catalogue.search(ProductSearchField::Name, {});
    endResetModel();
    return loaded;
}

void ProductListModel::search(ProductSearchField field, const QString &text)
{
    beginResetModel();
    m_rows = m_catalogue.search(field, text);
    endResetModel();
}

void ProductListModel::setCaptions(const QStringList &captions)
{
    m_captions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

// Translates a list position into a catalogue row, or null when out of range. The pointer survives
// a new search, which changes only the row numbers, but not another load, which rebuilds the rows.
const ProductRow *ProductListModel::product(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    return &m_catalogue.row(m_rows[row]);
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int ProductListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
    const ProductRow *row = product(index.row());
    if (!row)
        return {};
    if (role == Qt::TextAlignmentRole) {
        switch (index.column()) {
        case Cost: case Price: case Stock: case Vat:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Name: return row->urun;
    case Cost: return row->gelis.text();
    case Price: return row->satis.text();
    // Stock is passed as whole thousandths with three implied decimals: 2500 stands for 2.5.
    case Stock: return trtext::formatScaled(row->stok.thousandths(), 3, kQuantityFormat);
    case Group: return row->grub;
    case Description: return row->aciklama;
    case Barcode: return row->barkod;
    case Vat: return trtext::formatNumber(row->kdv, kQuantityFormat);
    default: return {};
    }
}

QVariant ProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // A section without a caption gives an empty string, as QStringList::value does not fail out
    // of range.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

PickerCaptions pickerCaptions(settings::TradeCode tradeCode)
{
    PickerCaptions captions;
    if (tradeCode == settings::TradeCode::Bookshop) {
        captions = {QStringLiteral("KİTAP VE YAZARI"), QStringLiteral("RAF"), QStringLiteral("YAYIN EVİ"), {}};
        captions.columns << captions.name;
    } else if (tradeCode == settings::TradeCode::Clothing) {
        captions = {QStringLiteral("MODEL"), QStringLiteral("RENK"), QStringLiteral("BEDEN"), {}};
        captions.columns << captions.name;
    } else {
        captions = {QStringLiteral("ÜRÜNDEN ARA"), QStringLiteral("GRUP"), QStringLiteral("AÇIKLAMA"), {}};
        captions.columns << QStringLiteral("ÜRÜN ADI");
    }
    // These follow the name caption added above, and their order must match the Column enum,
    // because headerData looks captions up by column number.
    captions.columns << QStringLiteral("ALIŞ") << QStringLiteral("SATIŞ") << QStringLiteral("STOK") << captions.group
                     << captions.description << QStringLiteral("BARKOD") << QStringLiteral("KDV");
    return captions;
}

}  // namespace checkout
