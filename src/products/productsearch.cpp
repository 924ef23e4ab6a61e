#include "products/productsearch.h"

#include "core/db/database.h"
#include "platform/turkishtext.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QByteArrayMatcher>
#include <QThread>

#include <algorithm>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <numeric>
#include <optional>
#include <system_error>

namespace products {

namespace {

// Ends each folded text, so that a search never runs from one product into the next.
constexpr char kSeparator = 0x01;

// Rows read at a time as the list comes into sight: a screen and more.
constexpr int kRowsAtATime = 64;

const QString kQuantityFormat = QStringLiteral("#,##0.###");

const QString kIndexColumns = QStringLiteral("SELECT no, urun, barkod, grub, aciklama FROM urunler ");
const QString kExtent = QStringLiteral("SELECT COUNT(*), MAX(no) FROM urunler");

int fieldIndex(ProductSearchField field)
{
    return static_cast<int>(field);
}

// Appends a folded text in UTF-8, the separator turned into a blank. Room
// grows by halves: a piece is not copied at every product.
void appendUtf8(QByteArray &out, QStringView text)
{
    const qsizetype wanted = out.size() + text.size() * 3;
    if (wanted > out.capacity())
        out.reserve(std::max(wanted, out.capacity() + out.capacity() / 2));
    const qsizetype start = out.size();
    out.resize(wanted);
    auto *to = reinterpret_cast<unsigned char *>(out.data()) + start;
    for (qsizetype at = 0; at < text.size(); ++at) {
        char32_t ch = text[at].unicode();
        if (ch < 0x80) {
            *to++ = ch == char32_t(kSeparator) ? ' ' : static_cast<unsigned char>(ch);
            continue;
        }
        if (QChar::isHighSurrogate(ch) && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ch = QChar::surrogateToUcs4(char16_t(ch), text[++at].unicode());
        else if (QChar::isSurrogate(ch))
            ch = QChar::ReplacementCharacter;
        if (ch < 0x800) {
            *to++ = static_cast<unsigned char>(0xC0 | (ch >> 6));
        } else if (ch < 0x10000) {
            *to++ = static_cast<unsigned char>(0xE0 | (ch >> 12));
            *to++ = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
        } else {
            // Four bytes, no more than the surrogate pair's two units took.
            *to++ = static_cast<unsigned char>(0xF0 | (ch >> 18));
            *to++ = static_cast<unsigned char>(0x80 | ((ch >> 12) & 0x3F));
            *to++ = static_cast<unsigned char>(0x80 | ((ch >> 6) & 0x3F));
        }
        *to++ = static_cast<unsigned char>(0x80 | (ch & 0x3F));
    }
    out.resize(to - reinterpret_cast<unsigned char *>(out.data()));
}

QByteArray utf8Of(QStringView folded)
{
    QByteArray bytes;
    appendUtf8(bytes, folded);
    return bytes;
}

// The bit of a folded letter among a product's letters; 0 for any other
// character.
quint32 letterBit(char16_t ch)
{
    if (ch >= u'a' && ch <= u'z')
        return 1u << (ch - u'a');
    switch (ch) {
    case u'ç': return 1u << 26;
    case u'ğ': return 1u << 27;
    case u'ı': return 1u << 28;
    case u'ö': return 1u << 29;
    case u'ş': return 1u << 30;
    case u'ü': return 1u << 31;
    default: return 0;
    }
}

quint32 lettersOf(QStringView folded)
{
    quint32 letters = 0;
    for (QChar ch : folded)
        letters |= letterBit(ch.unicode());
    return letters;
}

// The products whose letters hold the letter, in order: counted first, then
// written without a branch, so that a letter most products hold costs no
// more than a rare one.
std::vector<int> holding(const std::vector<quint32> &letters, quint32 letter)
{
    size_t count = 0;
    for (quint32 each : letters)
        count += (each & letter) != 0;
    std::vector<int> hits(count + 1);
    size_t at = 0;
    for (size_t product = 0; product < letters.size(); ++product) {
        hits[at] = static_cast<int>(product);
        at += (letters[product] & letter) != 0;
    }
    hits.resize(count);
    return hits;
}

// Which database an index is of.
QString sourceOf(const QSqlDatabase &database)
{
    return QStringList{database.connectionName(), database.driverName(), database.hostName(),
                       QString::number(database.port()), database.databaseName()}
        .join(QLatin1Char('\n'));
}

QString failure(const QSqlQuery &query)
{
    return query.lastError().text();
}

// Adds the rows of a query over kIndexColumns; false when stopped.
bool addRows(QSqlQuery &query, ProductIndex &index)
{
    while (query.next())
        index.add(query.value(0).toLongLong(), {query.value(1).toString(), query.value(2).toString(),
                                                query.value(3).toString(), query.value(4).toString()});
    return true;
}

// The same straight from the engine; false when stopped or failed.
bool addRows(db::RowReader &rows, ProductIndex &index, const std::function<bool()> &stop)
{
    constexpr int kStopCheck = 4096;
    for (int read = 0; rows.next(); ++read) {
        if (read % kStopCheck == 0 && stop && stop())
            return false;
        const db::Cell number = rows.cell(0);
        index.add(number.type == db::Cell::Type::Integer ? number.integer : number.toVariant().toLongLong(),
                  {rows.cell(1), rows.cell(2), rows.cell(3), rows.cell(4)});
    }
    return !rows.failed();
}

// Listed by an open before the index is in: more than a screen, read at once.
constexpr int kFirstProducts = 200;

// The products added since the index was read that an open appends at once.
constexpr int kMostAddedAtOpen = 1000;

// The first products of the table, as the whole index lists them first.
bool readFirstProducts(QSqlDatabase database, ProductIndex &first, QString *error)
{
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, kIndexColumns + QStringLiteral("ORDER BY no LIMIT ?"), {kFirstProducts})) {
        if (error)
            *error = failure(query);
        return false;
    }
    return addRows(query, first);
}

// The whole index on threads of their own, each over a range of product
// numbers on a connection of its own to the database of `connectionName`,
// all seeing the table at one moment, joined in order; false when stopped
// or failed.
bool readWholeInParts(const QString &connectionName, ProductIndex &whole, const std::function<bool()> &stop)
{
    // Fewer rows than this a part are not worth more connections.
    constexpr qint64 kRowsPerPart = 25000;
    constexpr int kMostParts = 4;
    db::PartedRead::Plan plan;
    plan.readers = std::min(kMostParts, std::max(1, QThread::idealThreadCount()));
    plan.fewestRows = 2 * kRowsPerPart;
    plan.partsPerReader = 1;
    plan.key = QStringLiteral("no");
    plan.keyTable = QStringLiteral("urunler");
    QMutex mutex;
    std::map<int, ProductIndex> parts;
    const QString failure = db::PartedRead::read(
        connectionName, kIndexColumns + QStringLiteral("ORDER BY no"), {}, plan,
        [&](db::RowReader &rows, const db::PartedRead::Part &part) {
            ProductIndex index;
            if (!addRows(rows, index, [&] { return part.stopped(); }))
                return rows.failed() ? rows.error() : QStringLiteral("Liste okunamadı: okuma durduruldu.");
            const QMutexLocker locked(&mutex);
            parts.emplace(part.index, std::move(index));
            return QString();
        },
        stop);
    if (!failure.isEmpty())
        return false;
    std::vector<ProductIndex> indexes;
    for (auto &part : parts)
        indexes.push_back(std::move(part.second));
    whole = ProductIndex::joined(std::move(indexes));
    return true;
}

// An index read whole this recently is taken as current after an open: the
// open that follows a sign-in does not read everything a second time.
constexpr qint64 kFreshMs = 60 * 1000;

}  // namespace

QByteArray &ProductIndex::tail(size_t field)
{
    if (m_pieceFirst.empty()) {
        m_pieceFirst.push_back(0);
        for (size_t i = 0; i < m_folded.size(); ++i) {
            m_folded[i].emplace_back();
            m_pieceStart[i].push_back(0);
        }
    }
    return m_folded[field].back();
}

void ProductIndex::add(qint64 number, const std::array<QString, 4> &texts)
{
    m_numbers.push_back(number);
    for (size_t i = 0; i < texts.size(); ++i) {
        QByteArray &folded = tail(i);
        m_starts[i].push_back(m_pieceStart[i].back() + quint32(folded.size()));
        const QString text = trtext::fold(texts[i]);
        m_letters[i].push_back(lettersOf(text));
        appendUtf8(folded, text);
        folded += kSeparator;
    }
}

void ProductIndex::add(qint64 number, const std::array<db::Cell, 4> &texts)
{
    m_numbers.push_back(number);
    // Folded in UTF-16 first, in a text kept for every row read here.
    thread_local QString scratch;
    for (size_t i = 0; i < texts.size(); ++i) {
        QByteArray &folded = tail(i);
        m_starts[i].push_back(m_pieceStart[i].back() + quint32(folded.size()));
        scratch.resize(0);
        if (texts[i].type == db::Cell::Type::Text)
            trtext::appendFoldedUtf8(scratch, texts[i].text);
        else if (texts[i].type != db::Cell::Type::Null)
            trtext::appendFolded(scratch, texts[i].toVariant().toString());
        m_letters[i].push_back(lettersOf(scratch));
        appendUtf8(folded, scratch);
        folded += kSeparator;
    }
}

int ProductIndex::countUpTo(qint64 number) const
{
    // Numbers are added in ascending order.
    return static_cast<int>(std::upper_bound(m_numbers.begin(), m_numbers.end(), number) - m_numbers.begin());
}

ProductIndex ProductIndex::joined(std::vector<ProductIndex> &&parts)
{
    // Room for the products that opens append until the next whole read:
    // a few appended do not move the whole index on the screen's thread.
    constexpr size_t kRoomForAdded = 4096;
    constexpr qsizetype kRoomForAddedText = 64 * 1024;
    ProductIndex whole;
    size_t numbers = kRoomForAdded;
    for (const ProductIndex &part : parts)
        numbers += part.m_numbers.size();
    whole.m_numbers.reserve(numbers);
    for (auto &starts : whole.m_starts)
        starts.reserve(numbers);
    for (auto &letters : whole.m_letters)
        letters.reserve(numbers);
    for (ProductIndex &part : parts) {
        const int first = whole.size();
        whole.m_numbers.insert(whole.m_numbers.end(), part.m_numbers.begin(), part.m_numbers.end());
        for (size_t piece = 0; piece < part.m_pieceFirst.size(); ++piece)
            whole.m_pieceFirst.push_back(first + part.m_pieceFirst[piece]);
        for (size_t i = 0; i < whole.m_folded.size(); ++i) {
            const quint32 offset = whole.m_folded[i].empty()
                ? 0
                : whole.m_pieceStart[i].back() + quint32(whole.m_folded[i].back().size());
            for (quint32 start : part.m_starts[i])
                whole.m_starts[i].push_back(start + offset);
            whole.m_letters[i].insert(whole.m_letters[i].end(), part.m_letters[i].begin(), part.m_letters[i].end());
            for (size_t piece = 0; piece < part.m_folded[i].size(); ++piece) {
                whole.m_pieceStart[i].push_back(part.m_pieceStart[i][piece] + offset);
                whole.m_folded[i].push_back(std::move(part.m_folded[i][piece]));
                // Grown by halves while read: what is not used goes back.
                whole.m_folded[i].back().squeeze();
            }
        }
        part = ProductIndex();
    }
    for (std::vector<QByteArray> &texts : whole.m_folded) {
        if (!texts.empty())
            texts.back().reserve(texts.back().size() + kRoomForAddedText);
    }
    return whole;
}

std::vector<int> ProductIndex::search(ProductSearchField field, const QString &text) const
{
    const QString folded = trtext::fold(text);
    if (folded.isEmpty()) {
        std::vector<int> every(m_numbers.size());
        std::iota(every.begin(), every.end(), 0);
        return every;
    }
    const size_t f = size_t(fieldIndex(field));
    if (folded.size() == 1) {
        if (const quint32 letter = letterBit(folded.front().unicode()))
            return holding(m_letters[f], letter);
    }
    const QByteArray needle = utf8Of(folded);
    const std::vector<quint32> &starts = m_starts[f];
    // UTF-8 found byte by byte is found whole: no character's bytes start
    // inside another's.
    const QByteArrayMatcher matcher(needle);
    return hitsOfPieces(m_numbers.size(), [&](size_t piece, std::vector<int> &hits) {
        const QByteArray &haystack = m_folded[f][piece];
        const qsizetype base = m_pieceStart[f][piece];
        // One ASCII letter is found fastest by the plain byte scan.
        const auto find = [&](qsizetype from) {
            return needle.size() == 1 ? haystack.indexOf(needle.front(), from) : matcher.indexIn(haystack, from);
        };
        auto row = starts.begin() + m_pieceFirst[piece];
        for (qsizetype at = find(0); at >= 0;) {
            // Hits come in order: the product's start is looked for after
            // the last one, a few steps on foot (hits are often close), then
            // by halves.
            const auto overAll = quint32(base + at);
            constexpr int kSteps = 8;
            int step = 0;
            while (step < kSteps && row != starts.end() && *row <= overAll) {
                ++row;
                ++step;
            }
            if (step == kSteps)
                row = std::upper_bound(row, starts.end(), overAll);
            hits.push_back(static_cast<int>(row - starts.begin() - 1));
            if (row == starts.end() || qsizetype(*row) - base >= haystack.size())
                break;
            at = find(qsizetype(*row) - base);
        }
    });
}

std::vector<int> ProductIndex::searchAmong(ProductSearchField field, const QString &text,
                                           const std::vector<int> &among) const
{
    const QString foldedText = trtext::fold(text);
    const QByteArray folded = utf8Of(foldedText);
    const std::string_view needle(folded.constData(), size_t(folded.size()));
    const size_t f = size_t(fieldIndex(field));
    const std::vector<quint32> &starts = m_starts[f];
    // A product without every letter of the text is passed over unread.
    const quint32 letters = lettersOf(foldedText);
    const std::vector<quint32> &held = m_letters[f];
    return hitsOfPieces(among.size(), [&](size_t piece, std::vector<int> &hits) {
        const QByteArray &haystack = m_folded[f][piece];
        const qsizetype base = m_pieceStart[f][piece];
        const int first = m_pieceFirst[piece];
        const int next = piece + 1 < m_pieceFirst.size() ? m_pieceFirst[piece + 1] : size();
        // The indexes come in order: those of the piece lie together.
        for (auto index = std::lower_bound(among.begin(), among.end(), first);
             index != among.end() && *index < next; ++index) {
            if ((held[size_t(*index)] & letters) != letters)
                continue;
            const qsizetype start = qsizetype(starts[size_t(*index)]) - base;
            const qsizetype end =
                size_t(*index) + 1 < starts.size() ? qsizetype(starts[size_t(*index) + 1]) - base : haystack.size();
            const std::string_view text(haystack.constData() + start, size_t(std::min(end, haystack.size()) - start));
            if (text.find(needle) != std::string_view::npos)
                hits.push_back(*index);
        }
    });
}

std::vector<int> ProductIndex::hitsOfPieces(size_t products,
                                            const std::function<void(size_t, std::vector<int> &)> &find) const
{
    // Below this many products to look through one thread is quicker than
    // starting others.
    constexpr size_t kSideBySideFrom = 100000;
    const size_t pieces = m_pieceFirst.size();
    std::vector<std::vector<int>> found(pieces);
    if (pieces > 1 && products >= kSideBySideFrom) {
        std::vector<std::future<void>> others;
        for (size_t piece = 1; piece < pieces; ++piece) {
            try {
                others.push_back(std::async(std::launch::async, [&find, &found, piece] { find(piece, found[piece]); }));
            } catch (const std::system_error &) {
                // No thread to be had: this piece is searched here.
                find(piece, found[piece]);
            }
        }
        find(0, found[0]);
        for (std::future<void> &other : others)
            other.get();
    } else {
        for (size_t piece = 0; piece < pieces; ++piece)
            find(piece, found[piece]);
    }
    if (pieces == 1)
        return std::move(found[0]);
    std::vector<int> hits;
    size_t total = 0;
    for (const std::vector<int> &part : found)
        total += part.size();
    hits.reserve(total);
    for (const std::vector<int> &part : found)
        hits.insert(hits.end(), part.begin(), part.end());
    return hits;
}

ProductCatalogue &ProductCatalogue::shared()
{
    static ProductCatalogue catalogue;
    return catalogue;
}

bool ProductCatalogue::refresh(QSqlDatabase database, QString *error)
{
    return bringUp(database, true, error) == Standing::Ready;
}

ProductCatalogue::Standing ProductCatalogue::prepare(QSqlDatabase database, QString *error)
{
    return bringUp(database, false, error);
}

bool ProductCatalogue::holds(const QSqlDatabase &database) const
{
    return sourceOf(database) == m_source;
}

ProductCatalogue::Standing ProductCatalogue::bringUp(QSqlDatabase database, bool wait, QString *error)
{
    const QString source = sourceOf(database);
    // A read that is done is taken even when not waiting: it is not thrown
    // away for a new one.
    if (m_reads.isPending() && m_readingSource == source && (wait || !m_reads.isWorking()))
        finishReload();
    if (source != m_source) {
        if (wait)
            return readWhole(database, error) ? Standing::Ready : Standing::Failed;
        reloadInBackground(database);
        return Standing::Reading;
    }

    // Products added since are appended to the index in hand: a short
    // look along the table's key. An open takes a few, no more: many added
    // at another till (an import) come with the whole read its count sets
    // off.
    const QString addedSince = kIndexColumns + QStringLiteral("WHERE no > ? ORDER BY no");
    db::RowReader added(database, wait ? addedSince : addedSince + QStringLiteral(" LIMIT ?"),
                        wait ? QVariantList{m_index->largestNumber()}
                             : QVariantList{m_index->largestNumber(), kMostAddedAtOpen});
    if (!addRows(added, *m_index, {})) {
        if (error)
            *error = added.error();
        return Standing::Failed;
    }
    // Whether some went away takes a count of the whole table: an open
    // leaves it to a thread of its own, the index in hand serving meanwhile.
    if (!wait) {
        checkInBackground(database);
        return Standing::Ready;
    }
    QSqlQuery query(database);
    query.setForwardOnly(true);
    if (!db::exec(query, kExtent) || !query.next()) {
        if (error)
            *error = failure(query);
        return Standing::Failed;
    }
    compare({query.value(0).toLongLong(), query.value(1).toLongLong()}, database);
    return Standing::Ready;
}

void ProductCatalogue::compare(const TableExtent &extent, const QSqlDatabase &database)
{
    // Products gone, or written below the largest number by a till whose
    // transaction ended late: the index in hand serves until the new one
    // is read.
    if (extent.count != m_index->countUpTo(extent.largest))
        reloadInBackground(database);
}

void ProductCatalogue::checkInBackground(const QSqlDatabase &database)
{
    if (isReloading() || m_counts.isWorking())
        return;
    // Texts changed in place are taken in by a read of the whole table.
    if (QDateTime::currentMSecsSinceEpoch() - m_readAt >= kFreshMs) {
        reloadInBackground(database);
        return;
    }
    auto extent = std::make_shared<std::optional<TableExtent>>();
    const QString connectionName = database.connectionName();
    m_counts.start(
        [connectionName, extent](background::Runner::Run) {
            // One reader: the count is read on a connection of the thread's own.
            db::PartedRead::Plan whole;
            whole.readers = 1;
            db::PartedRead::read(
                connectionName, kExtent, {}, whole,
                [&extent](db::RowReader &rows, const db::PartedRead::Part &) {
                    if (!rows.next())
                        return rows.failed() ? rows.error() : QStringLiteral("Ürün sayısı okunamadı.");
                    *extent =
                        TableExtent{rows.cell(0).toVariant().toLongLong(), rows.cell(1).toVariant().toLongLong()};
                    return QString();
                },
                {});
        },
        // A read begun meanwhile makes the count of no use; a count that
        // failed leaves the index in hand serving.
        [this, connectionName, extent, read = m_reads.newest()] {
            if (*extent && m_reads.isNewest(read))
                compare(**extent, QSqlDatabase::database(connectionName, false));
        },
        QThread::LowPriority);
}

bool ProductCatalogue::readWhole(QSqlDatabase database, QString *error)
{
    m_reads.overtake();
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
    auto whole = std::make_shared<ProductIndex>();
    db::RowReader rows(database, kIndexColumns + QStringLiteral("ORDER BY no"));
    if (!addRows(rows, *whole, {})) {
        if (error)
            *error = rows.error();
        return false;
    }
    m_index = std::move(whole);
    m_source = sourceOf(database);
    m_readAt = startedAt;
    return true;
}

void ProductCatalogue::reloadInBackground(const QSqlDatabase &database)
{
    const QString source = sourceOf(database);
    if (isReloading() && m_readingSource == source)
        return;
    const QString connectionName = database.connectionName();
    auto read = std::make_shared<ProductIndex>();
    auto done = std::make_shared<bool>(false);
    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch();
    // A read under way is overtaken: its result, if any, is not taken, and
    // it ends at its next look.
    m_reads.start(
        [connectionName, read, done](background::Runner::Run) {
            *done = readWholeInParts(connectionName, *read, background::Runner::stopTest());
        },
        [this, source, read, done, startedAt] {
            // A read stopped or failed changes nothing.
            if (!*done)
                return;
            m_index = read;
            m_source = source;
            m_readAt = startedAt;
            emit reindexed();
        },
        QThread::LowPriority);
    m_readingSource = source;
}

void ProductCatalogue::forget()
{
    m_reads.overtake();
    m_reads.finish();
    m_counts.finish();
    m_index = std::make_shared<ProductIndex>();
    m_source.clear();
    m_readAt = 0;
}

bool ProductCatalogue::isReloading() const
{
    return m_reads.isWorking();
}

void ProductCatalogue::finishReload()
{
    // A count under way may start a read.
    m_counts.finish();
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
    , m_whole(m_catalogue.indexInHand())
    , m_captions(pickerCaptions(settings::TradeCode::Plain).columns)
{
    connect(&m_catalogue, &ProductCatalogue::reindexed, this, &ProductListModel::takeIndex);
}

bool ProductListModel::load(QSqlDatabase database, QString *error)
{
    m_connection = database.connectionName();
    const ProductCatalogue::Standing standing = m_catalogue.prepare(database, error);
    bool loaded = standing != ProductCatalogue::Standing::Failed;
    std::unique_ptr<ProductIndex> first;
    if (standing == ProductCatalogue::Standing::Reading) {
        first = std::make_unique<ProductIndex>();
        loaded = readFirstProducts(database, *first, error);
    }
    m_field = ProductSearchField::Name;
    m_text.clear();
    relist(std::move(first));
    return loaded;
}

const ProductIndex &ProductListModel::searched() const
{
    return m_first ? *m_first : *m_whole;
}

void ProductListModel::takeIndex()
{
    if (m_first && !m_catalogue.holds(QSqlDatabase::database(m_connection, false)))
        return;
    relist(nullptr);
}

void ProductListModel::search(ProductSearchField field, const QString &text)
{
    bool firstStays = m_first != nullptr;
    if (firstStays && !m_catalogue.isReloading()) {
        // The read in the background ended without bringing the index (it
        // failed): the search reads it now, or says why it cannot.
        m_catalogue.refresh(QSqlDatabase::database(m_connection, false));
        firstStays = false;
    }
    const std::shared_ptr<const ProductIndex> whole = m_catalogue.indexInHand();
    const ProductIndex &index = firstStays ? *m_first : *whole;
    const QString folded = trtext::fold(text);
    // The lists kept were found in another index.
    if (field != m_field || &index != &searched())
        m_trail.clear();
    m_field = field;
    m_text = text;
    // Typing on narrows the list: what holds the longer text is among what
    // held the shorter one. Taking a letter back finds the list of the
    // shorter text kept from before.
    while (!m_trail.empty() && !folded.contains(m_trail.back().folded))
        m_trail.pop_back();
    Rows rows;
    if (!m_trail.empty() && m_trail.back().folded == folded)
        rows = m_trail.back().rows;
    else if (!m_trail.empty())
        rows = std::make_shared<const std::vector<int>>(index.searchAmong(m_field, m_text, *m_trail.back().rows));
    else
        rows = std::make_shared<const std::vector<int>>(index.search(m_field, m_text));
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

void ProductListModel::relist(std::unique_ptr<ProductIndex> first)
{
    std::shared_ptr<const ProductIndex> whole = m_catalogue.indexInHand();
    auto rows = std::make_shared<const std::vector<int>>((first ? *first : *whole).search(m_field, m_text));
    // The rows shown and the index they were found in change together:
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
    const ProductIndex &index = searched();
    const auto gone = [&](int each) {
        const auto found = m_read.find(index.number(each));
        return found != m_read.end() && found->second.no == 0;
    };
    if (std::none_of(m_rows->begin(), m_rows->end(), gone))
        return;
    // A list of its own: the trail keeps the one it held.
    auto kept = std::make_shared<std::vector<int>>();
    std::remove_copy_if(m_rows->begin(), m_rows->end(), std::back_inserter(*kept), gone);
    beginResetModel();
    m_rows = std::move(kept);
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
    return searched().number((*m_rows)[size_t(row)]);
}

int ProductListModel::rowOf(qint64 number) const
{
    const ProductIndex &index = searched();
    const auto found =
        std::find_if(m_rows->begin(), m_rows->end(), [&](int each) { return index.number(each) == number; });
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
    return parent.isValid() ? 0 : static_cast<int>(m_rows->size());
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
