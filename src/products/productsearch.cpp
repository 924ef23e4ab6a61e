#include "products/productsearch.h"

#include "core/db/database.h"
#include "core/db/writestamp.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"

#include <QThread>

#include <algorithm>
#include <numeric>
#include <optional>

namespace products {

namespace {

// Rows read at a time as the list comes into sight: a screen and more.
constexpr int kRowsAtATime = 64;

const QString kQuantityFormat = QStringLiteral("#,##0.###");

// Which database a table is of.
QString sourceOf(const QSqlDatabase &database)
{
    return QStringList{database.connectionName(), database.driverName(), database.hostName(),
                       QString::number(database.port()), database.databaseName()}
        .join(QLatin1Char('\n'));
}

// Listed by an open before the table is in: more than a screen, read at once.
constexpr int kFirstProducts = 200;

// The products written since that an open puts in itself; more (an import
// at another till) come with a whole read in the background.
constexpr int kMostWrittenAtOpen = 2000;

}  // namespace

ProductCatalogue &ProductCatalogue::shared()
{
    static ProductCatalogue catalogue;
    return catalogue;
}

bool ProductCatalogue::refresh(QSqlDatabase database, QString *error)
{
    const QString source = sourceOf(database);
    if (m_reads.isPending() && m_readingSource == source)
        finishReload();
    if (source == m_source) {
        QString failure;
        if (bringUp(database, std::nullopt, &failure))
            return true;
        if (!failure.isEmpty()) {
            if (error)
                *error = failure;
            return false;
        }
    }
    return readWhole(database, error);
}

ProductCatalogue::Standing ProductCatalogue::prepare(QSqlDatabase database, QString *error)
{
    const QString source = sourceOf(database);
    // A read that is done is taken: it is not thrown away for a new one.
    if (m_reads.isPending() && m_readingSource == source && !m_reads.isWorking())
        finishReload();
    if (source != m_source) {
        reloadInBackground(database);
        return Standing::Reading;
    }
    QString failure;
    if (bringUp(database, kMostWrittenAtOpen, &failure))
        return Standing::Ready;
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return Standing::Failed;
    }
    reloadInBackground(database);
    return Standing::Ready;
}

bool ProductCatalogue::holds(const QSqlDatabase &database) const
{
    return sourceOf(database) == m_source;
}

bool ProductCatalogue::bringUp(QSqlDatabase database, std::optional<int> most, QString *error)
{
    std::shared_ptr<const ProductTable> current = ProductTable::withChanges(m_table, database, most, error);
    if (!current)
        return false;
    m_table = std::move(current);
    return true;
}

bool ProductCatalogue::readWhole(QSqlDatabase database, QString *error)
{
    m_reads.overtake();
    std::shared_ptr<const ProductTable> whole = ProductTable::read(database, error);
    if (!whole)
        return false;
    m_table = std::move(whole);
    m_source = sourceOf(database);
    return true;
}

void ProductCatalogue::reloadInBackground(const QSqlDatabase &database)
{
    const QString source = sourceOf(database);
    // The read under way is brought up to what is written meanwhile when
    // it is in.
    if (isReloading() && m_readingSource == source)
        return;
    const QString connectionName = database.connectionName();
    // What did not change is kept from the table in hand, when it is of
    // the same database.
    const std::shared_ptr<const ProductTable> before = source == m_source ? m_table : nullptr;
    // Taken before the read begins: what it may not see is written after.
    const std::optional<qint64> mark = db::stamp::mark(database);
    auto read = std::make_shared<std::shared_ptr<const ProductTable>>();
    auto failure = std::make_shared<QString>();
    // A read under way is overtaken: its result, if any, is not taken, and
    // it ends at its next look.
    m_reads.start(
        [connectionName, before, mark, read, failure](background::Runner::Run) {
            *read = ProductTable::readInParts(connectionName, before, mark, background::Runner::stopTest(),
                                              failure.get());
        },
        [this, source, connectionName, read, failure] {
            // A read that failed changes nothing: the table in hand serves.
            if (!*read) {
                emit readFailed(*failure);
                return;
            }
            m_table = std::move(*read);
            m_source = source;
            // What was written while it was read; many: read again.
            const QSqlDatabase database = QSqlDatabase::database(connectionName, false);
            if (m_table->mark() && !bringUp(database, kMostWrittenAtOpen, nullptr))
                reloadInBackground(database);
            emit reindexed();
        },
        QThread::LowPriority);
    m_readingSource = source;
}

void ProductCatalogue::forget()
{
    m_reads.overtake();
    m_reads.finish();
    m_table = std::make_shared<const ProductTable>();
    m_source.clear();
}

bool ProductCatalogue::isReloading() const
{
    return m_reads.isWorking();
}

void ProductCatalogue::finishReload()
{
    // A read that ended may start another.
    while (m_reads.isPending())
        m_reads.finish();
}

std::unordered_map<qint64, ProductRow> readProducts(QSqlDatabase database, const std::vector<qint64> &numbers)
{
    std::unordered_map<qint64, ProductRow> rows;
    if (numbers.empty())
        return rows;
    QStringList marks;
    QVariantList values;
    for (qint64 number : numbers) {
        marks << QStringLiteral("?");
        values << number;
    }
    // Straight from the engine: one round trip to a server for the rows in
    // sight, read anew at every keystroke.
    db::RowReader read(database,
                       QStringLiteral("SELECT no, barkod, urun, grub, aciklama, gelis, satis, stok, kdv FROM urunler "
                                      "WHERE no IN (%1)")
                           .arg(marks.join(QLatin1Char(','))),
                       values);
    while (read.next()) {
        ProductRow row;
        row.no = read.cell(0).toVariant().toLongLong();
        row.barkod = read.cell(1).toVariant().toString();
        row.urun = read.cell(2).toVariant().toString();
        row.grub = read.cell(3).toVariant().toString();
        row.aciklama = read.cell(4).toVariant().toString();
        row.gelis = Money::fromStored(read.cell(5).toVariant().toDouble());
        row.satis = Money::fromStored(read.cell(6).toVariant().toDouble());
        row.stok = Quantity::fromStored(read.cell(7).toVariant().toDouble());
        row.kdv = read.cell(8).toVariant().toDouble();
        rows.emplace(row.no, std::move(row));
    }
    return rows;
}

ProductListModel::ProductListModel(QObject *parent)
    : QAbstractTableModel(parent)
    , m_catalogue(ProductCatalogue::shared())
    , m_whole(m_catalogue.tableInHand())
    , m_captions(pickerCaptions(settings::TradeCode::Plain).columns)
{
    connect(&m_catalogue, &ProductCatalogue::reindexed, this, &ProductListModel::takeTable);
}

bool ProductListModel::load(QSqlDatabase database, QString *error)
{
    m_connection = database.connectionName();
    const ProductCatalogue::Standing standing = m_catalogue.prepare(database, error);
    bool loaded = standing != ProductCatalogue::Standing::Failed;
    std::shared_ptr<const ProductTable> first;
    if (standing == ProductCatalogue::Standing::Reading) {
        first = ProductTable::readFirst(database, kFirstProducts, error);
        loaded = first != nullptr;
    }
    // Products that could not be read are none of the list: none listed.
    if (!loaded)
        first = std::make_shared<const ProductTable>();
    m_field = ProductSearchField::Name;
    m_text.clear();
    relist(std::move(first));
    return loaded;
}

const ProductTable &ProductListModel::searched() const
{
    return m_first ? *m_first : *m_whole;
}

void ProductListModel::takeTable()
{
    if (m_first && !m_catalogue.holds(QSqlDatabase::database(m_connection, false)))
        return;
    relist(nullptr);
}

void ProductListModel::search(ProductSearchField field, const QString &text)
{
    bool firstStays = m_first != nullptr;
    if (firstStays && !m_catalogue.isReloading()) {
        // The read in the background ended without bringing the table (it
        // failed): the search reads it now; the products not read are
        // listed by none of it.
        firstStays = !m_catalogue.refresh(QSqlDatabase::database(m_connection, false));
    }
    const std::shared_ptr<const ProductTable> whole = m_catalogue.tableInHand();
    const ProductTable &table = firstStays ? *m_first : *whole;
    const QString folded = trtext::fold(text);
    // The lists kept were found in another table.
    if (field != m_field || &table != &searched())
        m_trail.clear();
    m_field = field;
    m_text = text;
    // Typing on narrows the list: what holds the longer text is among what
    // held the shorter one. Taking a letter back finds the list of the
    // shorter text kept from before.
    while (!m_trail.empty() && !folded.contains(m_trail.back().folded))
        m_trail.pop_back();
    Rows rows;
    if (folded.isEmpty())
        rows = nullptr;
    else if (!m_trail.empty() && m_trail.back().folded == folded)
        rows = m_trail.back().rows;
    else if (!m_trail.empty())
        rows = std::make_shared<const std::vector<int>>(table.searchAmong(m_field, m_text, *m_trail.back().rows));
    else
        rows = std::make_shared<const std::vector<int>>(table.search(m_field, m_text));
    if (!folded.isEmpty() && (m_trail.empty() || m_trail.back().folded != folded))
        m_trail.push_back({folded, rows});
    beginResetModel();
    if (!firstStays)
        m_first.reset();
    m_whole = whole;
    m_rows = std::move(rows);
    m_read.clear();
    endResetModel();
}

void ProductListModel::relist(std::shared_ptr<const ProductTable> first)
{
    std::shared_ptr<const ProductTable> whole = m_catalogue.tableInHand();
    // Every product needs no list of its own: the table's order is the list.
    Rows rows;
    if (!trtext::fold(m_text).isEmpty())
        rows = std::make_shared<const std::vector<int>>((first ? *first : *whole).search(m_field, m_text));
    // The rows shown and the table they were found in change together:
    // until the reset the list still reads as it was.
    beginResetModel();
    m_first = std::move(first);
    m_whole = std::move(whole);
    m_trail.clear();
    m_rows = std::move(rows);
    m_read.clear();
    endResetModel();
}

void ProductListModel::leaveOutGone()
{
    m_goneFound = false;
    const ProductTable &table = searched();
    const auto gone = [&](int each) {
        const auto found = m_read.find(table.number(each));
        return found != m_read.end() && found->second.no == 0;
    };
    std::vector<int> listed;
    if (m_rows) {
        listed = *m_rows;
    } else {
        listed.resize(size_t(table.size()));
        std::iota(listed.begin(), listed.end(), 0);
    }
    if (std::none_of(listed.begin(), listed.end(), gone))
        return;
    // A list of its own: the trail keeps the one it held.
    std::erase_if(listed, gone);
    beginResetModel();
    m_rows = std::make_shared<const std::vector<int>>(std::move(listed));
    endResetModel();
}

void ProductListModel::setCaptions(const QStringList &captions)
{
    m_captions = captions;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

qint64 ProductListModel::productNumber(int row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    return searched().number(tableRow(row));
}

int ProductListModel::rowOf(qint64 number) const
{
    const ProductTable &table = searched();
    if (!m_rows) {
        // Every product, in the order of their numbers.
        const int at = table.countUpTo(number) - 1;
        return at >= 0 && table.number(at) == number ? at : -1;
    }
    const auto found =
        std::find_if(m_rows->begin(), m_rows->end(), [&](int each) { return table.number(each) == number; });
    return found == m_rows->end() ? -1 : static_cast<int>(found - m_rows->begin());
}

const ProductRow *ProductListModel::product(int row) const
{
    const qint64 number = productNumber(row);
    if (number == 0)
        return nullptr;
    if (!m_read.count(number)) {
        // This row and those after it that were not read yet, in one go.
        std::vector<qint64> wanted;
        for (int next = row; next < rowCount() && int(wanted.size()) < kRowsAtATime; ++next) {
            const qint64 each = productNumber(next);
            if (!m_read.count(each))
                wanted.push_back(each);
        }
        m_read.merge(readProducts(QSqlDatabase::database(m_connection, false), wanted));
        // A product gone from the table is not asked for again, and is
        // left out of the list once the view is done with it.
        for (qint64 each : wanted) {
            if (m_read.try_emplace(each, ProductRow{}).second && !m_goneFound) {
                m_goneFound = true;
                QMetaObject::invokeMethod(const_cast<ProductListModel *>(this), &ProductListModel::leaveOutGone,
                                          Qt::QueuedConnection);
            }
        }
    }
    const ProductRow &found = m_read.at(number);
    return found.no == 0 ? nullptr : &found;
}

int ProductListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_rows ? static_cast<int>(m_rows->size()) : searched().size();
}

int ProductListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProductListModel::data(const QModelIndex &index, int role) const
{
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
    const ProductRow *row = product(index.row());
    if (!row)
        return {};
    switch (index.column()) {
    case Name: return row->urun;
    case Cost: return row->gelis.text();
    case Price: return row->satis.text();
    case Stock: return shownQuantity(row->stok);
    case Group: return row->grub;
    case Description: return row->aciklama;
    case Barcode: return row->barkod;
    case Vat: return trtext::formatNumber(row->kdv, kQuantityFormat);
    default: return {};
    }
}
QVariant ProductListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
    captions.columns << QStringLiteral("ALIŞ") << QStringLiteral("SATIŞ") << QStringLiteral("STOK") << captions.group
                     << captions.description << QStringLiteral("BARKOD") << QStringLiteral("KDV");
    return captions;
}

}  // namespace products
