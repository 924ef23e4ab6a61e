#include "products/producttable.h"

#include "core/db/rowreader.h"
#include "core/db/writestamp.h"
#include "platform/freedmemory.h"
#include "platform/turkishtext.h"
#include "products/productlist.h"

#include <QMutex>
#include <QThread>

#include <algorithm>
#include <future>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace products {

namespace {

// Rows a segment holds at most as read; a table read again reads its
// ranges as they were, so a range that did not change is kept.
constexpr int kSegmentRows = 32768;
constexpr qint64 kLowest = std::numeric_limits<qint64>::min();
// Rows read before the room for a segment's texts is judged by them.
constexpr int kSampleRows = 1024;

const grid::Columns &tableColumns()
{
    static const grid::Columns columns = productlist::columns();
    return columns;
}

QString fieldList()
{
    QStringList fields;
    for (const grid::Column &column : tableColumns())
        fields << column.field;
    return fields.join(QStringLiteral(", "));
}

QString selectFields()
{
    return QStringLiteral("SELECT %1 FROM urunler ").arg(fieldList());
}

const QString &everyProduct()
{
    static const QString sql = selectFields() + QStringLiteral("ORDER BY no");
    return sql;
}

int columnOf(ProductSearchField field)
{
    switch (field) {
    case ProductSearchField::Name: return productlist::Name;
    case ProductSearchField::Barcode: return productlist::Barcode;
    case ProductSearchField::Group: return productlist::Group;
    case ProductSearchField::Description: return productlist::Description;
    }
    return productlist::Name;
}

constexpr std::array<ProductSearchField, 4> kFields{ProductSearchField::Name, ProductSearchField::Barcode,
                                                    ProductSearchField::Group, ProductSearchField::Description};

// The bit of a folded letter among a text's letters; 0 for any other.
quint32 letterBit(char32_t ch)
{
    if (ch >= U'a' && ch <= U'z')
        return 1u << (ch - U'a');
    switch (ch) {
    case U'ç': return 1u << 26;
    case U'ğ': return 1u << 27;
    case U'ı': return 1u << 28;
    case U'ö': return 1u << 29;
    case U'ş': return 1u << 30;
    case U'ü': return 1u << 31;
    default: return 0;
    }
}

// The letters of a folded text in UTF-8.
quint32 lettersOf(std::string_view folded)
{
    quint32 letters = 0;
    const auto *at = reinterpret_cast<const unsigned char *>(folded.data());
    const auto *const end = at + folded.size();
    while (at < end) {
        if (*at < 0x80) {
            letters |= letterBit(*at++);
        } else if ((*at & 0xE0) == 0xC0 && at + 1 < end) {
            letters |= letterBit(char32_t(((at[0] & 0x1F) << 6) | (at[1] & 0x3F)));
            at += 2;
        } else {
            ++at;
        }
    }
    return letters;
}

// The text folded, in a buffer of the thread's own that each call reuses.
std::string_view folded(std::string_view text)
{
    thread_local std::string buffer;
    buffer.clear();
    trtext::appendFoldedUtf8Bytes(buffer, text);
    return buffer;
}

std::string foldedNeedle(const QString &text)
{
    const QByteArray utf8 = trtext::fold(text).toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

// The rows whose letters hold the letter, in order: counted first, then
// written without a branch, so that a letter most products hold costs no
// more than a rare one.
void holding(const std::vector<quint32> &letters, quint32 letter, int first, std::vector<int> &hits)
{
    size_t count = 0;
    for (quint32 each : letters)
        count += (each & letter) != 0;
    const size_t start = hits.size();
    hits.resize(start + count + 1);
    size_t at = start;
    for (size_t row = 0; row < letters.size(); ++row) {
        hits[at] = first + static_cast<int>(row);
        at += (letters[row] & letter) != 0;
    }
    hits.resize(start + count);
}

qint64 numberIn(const db::Cell &cell)
{
    return cell.type == db::Cell::Type::Integer ? cell.integer : cell.toVariant().toLongLong();
}

}  // namespace

// Reads products one after the other into segments: a new one where the
// number reaches a cut, or where a segment is full.
class ProductTable::Reader {
public:
    using Finished = std::function<void(Segment &&segment, qint64 end)>;

    Reader(const db::RowReader &rows, std::vector<qint64> cuts, std::optional<qint64> from, qint64 expectedRows,
           Finished finished)
        : m_builder(tableColumns(), rows)
        , m_number(rows.fieldIndex(QStringLiteral("no")))
        , m_cuts(std::move(cuts))
        , m_from(from)
        , m_expectedRows(std::min<qint64>(expectedRows, kSegmentRows))
        , m_finished(std::move(finished))
    {
    }

    // Every row of the reader; false when stopped, or failed (the reason
    // in `error`).
    bool readAll(db::RowReader &rows, const std::function<bool()> &stop, QString *error)
    {
        if (rows.failed()) {
            *error = rows.error();
            return false;
        }
        if (!m_builder.unfit().isEmpty() || m_number < 0) {
            *error = m_builder.unfit().isEmpty() ? QStringLiteral("Listede sütun yok: no") : m_builder.unfit();
            return false;
        }
        constexpr int kStopCheck = 4096;
        for (int read = 0; rows.next(); ++read) {
            if (read % kStopCheck == 0 && stop && stop()) {
                *error = QStringLiteral("Liste okunamadı: okuma durduruldu.");
                return false;
            }
            take(numberIn(rows.cell(m_number)), rows);
        }
        if (rows.failed()) {
            *error = rows.error();
            return false;
        }
        finishSegment(std::nullopt);
        return true;
    }

private:
    void take(qint64 number, const db::RowReader &rows)
    {
        size_t crossed = m_nextCut;
        while (crossed < m_cuts.size() && number >= m_cuts[crossed])
            ++crossed;
        const bool full = m_builder.count() >= kSegmentRows;
        if (crossed != m_nextCut || full) {
            // Where the new segment's range begins: the last cut crossed,
            // or this product.
            const qint64 from = crossed != m_nextCut ? m_cuts[crossed - 1] : number;
            if (m_builder.count() > 0)
                finishSegment(from);
            m_from = from;
            m_nextCut = crossed;
        }
        if (!m_from)
            m_from = number;
        if (m_builder.count() == 0 && m_expectedRows > 0)
            m_builder.reserve(int(m_expectedRows));
        m_builder.append(rows);
        if (m_builder.count() == kSampleRows && m_expectedRows > kSampleRows)
            m_builder.reserveTexts(m_expectedRows);
    }

    // The segment read so far ends; the next begins at `next` (none: the
    // end of the read).
    void finishSegment(std::optional<qint64> next)
    {
        if (m_builder.count() == 0)
            return;
        const int count = m_builder.count();
        std::vector<grid::ColumnValues> values = m_builder.take();
        for (grid::ColumnValues &column : values)
            column.squeeze();
        Segment segment;
        segment.from = *m_from;
        segment.rows = count;
        for (grid::ColumnValues &column : values)
            segment.columns.push_back(std::make_shared<const grid::ColumnValues>(std::move(column)));
        m_finished(std::move(segment), next.value_or(m_nextCut < m_cuts.size() ? m_cuts[m_nextCut]
                                                                                : std::numeric_limits<qint64>::max()));
    }

    grid::RowsBuilder m_builder;
    int m_number;
    std::vector<qint64> m_cuts;
    size_t m_nextCut = 0;
    std::optional<qint64> m_from;
    qint64 m_expectedRows;
    Finished m_finished;
};

namespace {

// Each searched field's letters of a segment's rows, for the fields whose
// texts were not kept from a table before.
void indexLetters(std::vector<grid::SharedValues> &columns,
                  std::array<std::shared_ptr<const std::vector<quint32>>, 4> &letters, int rows)
{
    for (size_t field = 0; field < kFields.size(); ++field) {
        if (letters[field])
            continue;
        const grid::PackedTexts &texts = columns[size_t(columnOf(kFields[field]))]->texts;
        auto each = std::make_shared<std::vector<quint32>>(size_t(rows));
        for (int row = 0; row < rows; ++row)
            (*each)[size_t(row)] = lettersOf(folded(texts.at(row)));
        letters[field] = std::move(each);
    }
}

}  // namespace

std::shared_ptr<const ProductTable> ProductTable::readRows(db::RowReader &rows, qint64 expectedRows,
                                                          QString *error)
{
    auto table = std::make_shared<ProductTable>();
    QString failure;
    Reader reader(rows, {}, kLowest, expectedRows, [&](Segment &&segment, qint64) {
        indexLetters(segment.columns, segment.letters, segment.rows);
        table->m_segments.push_back(std::move(segment));
    });
    if (!reader.readAll(rows, {}, &failure)) {
        if (error)
            *error = failure;
        return nullptr;
    }
    table->finish(nullptr);
    return table;
}

std::shared_ptr<const ProductTable> ProductTable::read(QSqlDatabase database, QString *error)
{
    const std::optional<qint64> mark = db::stamp::mark(database);
    db::RowReader rows(database, everyProduct());
    std::shared_ptr<const ProductTable> table = readRows(rows, rows.size(), error);
    if (table)
        std::const_pointer_cast<ProductTable>(table)->m_mark = mark;
    return table;
}

std::shared_ptr<const ProductTable> ProductTable::readFirst(QSqlDatabase database, int count, QString *error)
{
    db::RowReader rows(database, everyProduct() + QStringLiteral(" LIMIT ?"), {count});
    return readRows(rows, count, error);
}

std::optional<grid::SharedRows> ProductTable::readFirstByCode(QSqlDatabase database, int count, QString *error)
{
    db::RowReader rows(database, selectFields() + QStringLiteral("ORDER BY barkod, no LIMIT ?"), {count});
    grid::RowsBuilder builder(tableColumns(), rows);
    QString failure = rows.failed() ? rows.error() : builder.unfit();
    while (failure.isEmpty() && rows.next())
        builder.append(rows);
    if (failure.isEmpty())
        failure = rows.error();
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return std::nullopt;
    }
    grid::SharedRows first;
    first.count = builder.count();
    for (grid::ColumnValues &column : builder.take())
        first.columns.push_back({std::make_shared<const grid::ColumnValues>(std::move(column))});
    return first;
}

std::shared_ptr<const ProductTable> ProductTable::readInParts(const QString &connectionName,
                                                              const std::shared_ptr<const ProductTable> &before,
                                                              std::optional<qint64> mark,
                                                              const std::function<bool()> &stop, QString *error)
{
    // The ranges of the table before: each read again as it was, and kept
    // when it did not change. Small ones one after the other (the products
    // opens added) are joined among themselves, never into a larger one,
    // which would then not be kept.
    std::vector<qint64> cuts;
    if (before) {
        constexpr int kSmallSegment = kSegmentRows / 8;
        int gathered = 0;
        for (const Segment &segment : before->m_segments) {
            if (gathered > 0 && (gathered >= kSmallSegment || segment.rows >= kSmallSegment)) {
                cuts.push_back(segment.from);
                gathered = 0;
            }
            gathered += segment.rows;
        }
    }
    // A read again, while the table in hand serves, takes fewer threads:
    // each holds a segment of its own besides the table until it is
    // compared with the one held.
    constexpr int kMostReaders = 4;
    constexpr int kMostReadersAgain = 2;
    db::PartedRead::Plan plan;
    plan.readers = std::min(before ? kMostReadersAgain : kMostReaders, std::max(1, QThread::idealThreadCount()));
    plan.fewestRows = 2 * kSegmentRows;
    plan.partsPerReader = 2;
    plan.key = QStringLiteral("no");
    plan.keyTable = QStringLiteral("urunler");
    if (before)
        plan.keyCuts = cuts;

    QMutex mutex;
    std::map<qint64, Segment> read;
    const auto keep = [&](Segment &&segment, qint64 end) {
        if (before)
            before->keepUnchanged(segment, end);
        indexLetters(segment.columns, segment.letters, segment.rows);
        const QMutexLocker locked(&mutex);
        read.emplace(segment.from, std::move(segment));
    };
    const QString failure = db::PartedRead::read(
        connectionName, everyProduct(), {}, plan,
        [&](db::RowReader &rows, const db::PartedRead::Part &part) {
            // A part of the ranges asked for begins at its cut; one of the
            // read's own choosing at its first product.
            std::optional<qint64> from;
            if (part.whole || part.index == 0)
                from = kLowest;
            else if (plan.keyCuts && size_t(part.index) <= cuts.size())
                from = cuts[size_t(part.index) - 1];
            Reader reader(rows, cuts, from, part.expectedRows, keep);
            QString error;
            if (!reader.readAll(rows, [&] { return part.stopped() || (stop && stop()); }, &error))
                return error.isEmpty() ? QStringLiteral("Liste okunamadı.") : error;
            return QString();
        },
        stop);
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return nullptr;
    }
    auto table = std::make_shared<ProductTable>();
    table->m_mark = mark;
    for (auto &[from, segment] : read)
        table->m_segments.push_back(std::move(segment));
    // The first range begins below every number.
    if (!table->m_segments.empty())
        table->m_segments.front().from = kLowest;
    table->finish(before.get());
    // Read by several threads, what they let go would stay in their pools.
    platform::returnFreedMemory();
    return table;
}

std::shared_ptr<const ProductTable> ProductTable::withChanges(const std::shared_ptr<const ProductTable> &table,
                                                              QSqlDatabase database, std::optional<int> most,
                                                              QString *error)
{
    // Never empty: an empty reason says a whole read is needed.
    const auto failed = [error](const QString &reason) {
        if (error)
            *error = reason.trimmed().isEmpty() ? QStringLiteral("?") : reason;
        return nullptr;
    };
    if (error)
        error->clear();
    // Taken first: what is written while the changes are read comes again
    // the next time. Asked of a table without a mark too: a database that
    // does not answer is told as such, never left to a whole read.
    QString failure;
    const std::optional<qint64> mark = db::stamp::mark(database, &failure);
    if (!mark)
        return failed(failure);
    if (!table->m_mark)
        return nullptr;
    // The removals first: a product added again afterwards is among the
    // rows read next.
    const std::optional<QList<db::stamp::Stamped>> removed = db::stamp::removed(database, *table->m_mark, &failure);
    if (!removed)
        return failed(failure);
    // In any order (the stamp's index finds them, not the key's): put in
    // order of their numbers here.
    db::Bound since = db::stamp::selectWritten(database, fieldList() + QStringLiteral(", ") + db::stamp::kRow,
                                               *table->m_mark);
    if (most) {
        since.sql += QStringLiteral(" LIMIT ?");
        since.values << *most + 1;
    }
    db::RowReader rows(database, since.sql, since.values);
    grid::RowsBuilder builder(tableColumns(), rows);
    if (rows.failed() || !builder.unfit().isEmpty())
        return failed(rows.failed() ? rows.error() : builder.unfit());
    std::unordered_set<qint64> writtenAt;
    const int numberField = rows.fieldIndex(QStringLiteral("no"));
    while (rows.next()) {
        builder.append(rows);
        writtenAt.insert(numberIn(rows.cell(numberField)));
    }
    if (rows.failed())
        return failed(rows.error());
    if (most && builder.count() > *most)
        return nullptr;
    // A number removed and found among the rows read after it was added
    // again: it stands. Stamps do not tell which came last (on the server
    // a transaction's number is not the order of the commits).
    std::vector<qint64> gone;
    for (const db::stamp::Stamped &each : *removed)
        if (!writtenAt.contains(each.no))
            gone.push_back(each.no);
    const int count = builder.count();
    const std::vector<grid::ColumnValues> written = builder.take();
    // Rows read again as held (on the server the mark is the oldest
    // transaction still open anywhere): the same table serves on.
    if (gone.empty() && table->holdsAlready(written, count))
        return table;
    return table->changedBy(written, count, gone, *mark);
}

bool ProductTable::holdsAlready(const std::vector<grid::ColumnValues> &written, int count) const
{
    for (int row = 0; row < count; ++row) {
        const int held = rowOf(qint64(written[productlist::No].reals[size_t(row)]));
        if (held < 0)
            return false;
        int within = 0;
        const Segment &segment = m_segments[segmentOf(held, &within)];
        for (size_t column = 0; column < written.size(); ++column)
            if (!segment.columns[column]->sameRow(within, written[column], row))
                return false;
    }
    return true;
}

int ProductTable::rowOf(qint64 wanted) const
{
    const int at = countUpTo(wanted) - 1;
    return at >= 0 && number(at) == wanted ? at : -1;
}

std::shared_ptr<const ProductTable> ProductTable::changedBy(const std::vector<grid::ColumnValues> &written,
                                                            int count, const std::vector<qint64> &gone,
                                                            qint64 mark) const
{
    auto changed = std::make_shared<ProductTable>(*this);
    changed->m_mark = mark;
    const grid::ColumnValues &numbers = written[productlist::No];
    // What each segment takes: products written over its rows, products
    // added into its range, rows left out.
    struct Work {
        std::vector<std::pair<int, int>> over;  // its row, the written row
        std::vector<int> added;                 // written rows, in order of their numbers
        std::vector<int> left;                  // its rows
    };
    std::vector<Work> work(m_segments.size());
    // Added above every number held: a segment of their own, or the last
    // one again where it is small.
    std::vector<int> above;
    std::vector<int> byNumber(static_cast<size_t>(count));
    std::iota(byNumber.begin(), byNumber.end(), 0);
    std::sort(byNumber.begin(), byNumber.end(),
              [&](int a, int b) { return numbers.reals[size_t(a)] < numbers.reals[size_t(b)]; });
    const qint64 largest = largestNumber();
    for (const int row : byNumber) {
        const qint64 no = qint64(numbers.reals[size_t(row)]);
        if (const int held = rowOf(no); held >= 0) {
            int within = 0;
            work[segmentOf(held, &within)].over.emplace_back(within, row);
        } else if (m_segments.empty() || no > largest) {
            above.push_back(row);
        } else {
            const auto in = std::upper_bound(m_segments.begin(), m_segments.end(), no,
                                             [](qint64 each, const Segment &segment) { return each < segment.from; });
            work[size_t(std::max<ptrdiff_t>(0, in - m_segments.begin() - 1))].added.push_back(row);
        }
    }
    for (const qint64 no : gone) {
        if (const int held = rowOf(no); held >= 0) {
            int within = 0;
            work[segmentOf(held, &within)].left.push_back(within);
        }
    }
    constexpr int kSmallSegment = kSegmentRows / 8;
    if (!above.empty() && !m_segments.empty() && m_segments.back().rows < kSmallSegment)
        work.back().added.insert(work.back().added.end(), above.begin(), above.end()), above.clear();

    const size_t columnCount = tableColumns().size();
    const int barcode = productlist::Barcode;
    // Rows in the new table, by the old row (-1: left out); and whether
    // a row of the new table takes its place by code anew.
    std::vector<int> newRowOf(size_t(m_count), -1);
    std::vector<int> placedAnew;
    bool codesMoved = false;
    std::vector<Segment> segments;
    int nextRow = 0;
    for (size_t index = 0; index < m_segments.size(); ++index) {
        const Segment &held = m_segments[index];
        Work &todo = work[index];
        const int firstOld = m_firstRows[index];
        if (todo.added.empty() && todo.left.empty()) {
            // The same rows: only the columns written other than held are new.
            Segment kept = held;
            for (size_t column = 0; column < columnCount; ++column) {
                std::shared_ptr<grid::ColumnValues> copy;
                for (const auto &[within, row] : todo.over) {
                    if (held.columns[column]->sameRow(within, written[column], row))
                        continue;
                    if (!copy)
                        copy = std::make_shared<grid::ColumnValues>(*held.columns[column]);
                    copy->setRow(within, written[column], row);
                    if (int(column) == barcode)
                        placedAnew.push_back(nextRow + within);
                }
                if (copy)
                    kept.columns[column] = std::move(copy);
            }
            for (size_t field = 0; field < kFields.size(); ++field) {
                const size_t column = size_t(columnOf(kFields[field]));
                if (kept.columns[column] == held.columns[column])
                    continue;
                auto letters = std::make_shared<std::vector<quint32>>(*held.letters[field]);
                for (const auto &[within, row] : todo.over)
                    (*letters)[size_t(within)] = lettersOf(folded(kept.columns[column]->texts.at(within)));
                kept.letters[field] = std::move(letters);
            }
            for (int within = 0; within < held.rows; ++within)
                newRowOf[size_t(firstOld + within)] = nextRow + within;
            nextRow += kept.rows;
            segments.push_back(std::move(kept));
            continue;
        }
        // Rows added or left out: the segment is made anew, row by row, in
        // order of numbers; the letters of a row kept are kept.
        codesMoved = true;
        std::sort(todo.left.begin(), todo.left.end());
        std::sort(todo.over.begin(), todo.over.end());
        std::vector<grid::ColumnValues> columns(columnCount);
        std::array<std::vector<quint32>, 4> letters;
        Segment made;
        made.from = held.from;
        const auto fromWritten = [&](int row) {
            for (size_t column = 0; column < columnCount; ++column)
                columns[column].appendRow(written[column], row);
            for (size_t field = 0; field < kFields.size(); ++field)
                letters[field].push_back(lettersOf(folded(written[size_t(columnOf(kFields[field]))].texts.at(row))));
            placedAnew.push_back(nextRow + made.rows++);
        };
        auto over = todo.over.begin();
        auto left = todo.left.begin();
        auto added = todo.added.begin();
        for (int within = 0; within < held.rows; ++within) {
            const qint64 no = qint64(held.columns[productlist::No]->reals[size_t(within)]);
            for (; added != todo.added.end() && qint64(numbers.reals[size_t(*added)]) < no; ++added)
                fromWritten(*added);
            if (left != todo.left.end() && *left == within) {
                ++left;
                continue;
            }
            newRowOf[size_t(firstOld + within)] = nextRow + made.rows;
            if (over != todo.over.end() && over->first == within) {
                fromWritten((over++)->second);
                continue;
            }
            for (size_t column = 0; column < columnCount; ++column)
                columns[column].appendRow(*held.columns[column], within);
            for (size_t field = 0; field < kFields.size(); ++field)
                letters[field].push_back((*held.letters[field])[size_t(within)]);
            ++made.rows;
        }
        for (; added != todo.added.end(); ++added)
            fromWritten(*added);
        if (made.rows == 0)
            continue;
        for (grid::ColumnValues &column : columns)
            made.columns.push_back(std::make_shared<const grid::ColumnValues>(std::move(column)));
        for (size_t field = 0; field < kFields.size(); ++field)
            made.letters[field] = std::make_shared<const std::vector<quint32>>(std::move(letters[field]));
        nextRow += made.rows;
        segments.push_back(std::move(made));
    }
    if (!above.empty()) {
        codesMoved = true;
        std::vector<grid::ColumnValues> columns(columnCount);
        Segment made;
        made.from = segments.empty() ? kLowest : qint64(numbers.reals[size_t(above.front())]);
        for (const int row : above) {
            for (size_t column = 0; column < columnCount; ++column)
                columns[column].appendRow(written[column], row);
            placedAnew.push_back(nextRow + made.rows++);
        }
        for (grid::ColumnValues &column : columns)
            made.columns.push_back(std::make_shared<const grid::ColumnValues>(std::move(column)));
        indexLetters(made.columns, made.letters, made.rows);
        segments.push_back(std::move(made));
    }
    if (!segments.empty())
        segments.front().from = kLowest;
    changed->m_segments = std::move(segments);
    changed->finish(nullptr, false);
    if (placedAnew.empty() && !codesMoved) {
        changed->m_byCode = m_byCode;
        return changed;
    }
    // The order by code: the rows held keep theirs, those placed anew (a
    // product added, or given another code) join it by code, then number.
    const auto code = [&](int row) { return changed->text(row, ProductSearchField::Barcode); };
    const auto before = [&](int a, int b) {
        const std::string_view left = code(a);
        const std::string_view right = code(b);
        return left < right || (left == right && a < b);
    };
    std::vector<bool> anew(size_t(changed->m_count), false);
    for (const int row : placedAnew)
        anew[size_t(row)] = true;
    std::vector<int> kept;
    kept.reserve(size_t(changed->m_count));
    for (const int old : *m_byCode) {
        const int row = newRowOf[size_t(old)];
        if (row >= 0 && !anew[size_t(row)])
            kept.push_back(row);
    }
    std::sort(placedAnew.begin(), placedAnew.end(), before);
    auto byCode = std::make_shared<std::vector<int>>();
    byCode->reserve(size_t(changed->m_count));
    std::merge(kept.begin(), kept.end(), placedAnew.begin(), placedAnew.end(), std::back_inserter(*byCode), before);
    changed->m_byCode = std::move(byCode);
    return changed;
}

void ProductTable::keepUnchanged(Segment &segment, qint64 end) const
{
    const auto found = std::lower_bound(m_segments.begin(), m_segments.end(), segment.from,
                                        [](const Segment &each, qint64 from) { return each.from < from; });
    if (found == m_segments.end() || found->from != segment.from || found->rows != segment.rows)
        return;
    const auto next = found + 1;
    const qint64 foundEnd = next == m_segments.end() ? std::numeric_limits<qint64>::max() : next->from;
    // The same range, the same products: each column that did not change
    // is the one held.
    if (foundEnd != end || !found->columns[productlist::No]->sameAs(*segment.columns[productlist::No]))
        return;
    for (size_t column = 0; column < segment.columns.size(); ++column) {
        if (found->columns[column]->sameAs(*segment.columns[column]))
            segment.columns[column] = found->columns[column];
    }
    for (size_t field = 0; field < kFields.size(); ++field) {
        const size_t column = size_t(columnOf(kFields[field]));
        if (segment.columns[column] == found->columns[column])
            segment.letters[field] = found->letters[field];
    }
}

void ProductTable::finish(const ProductTable *before, bool ordered)
{
    m_firstRows.clear();
    m_count = 0;
    for (const Segment &segment : m_segments) {
        m_firstRows.push_back(m_count);
        m_count += segment.rows;
    }
    // The order by code stays while every segment holds the products and
    // codes it held.
    const auto unchanged = [&] {
        if (!before || before->m_segments.size() != m_segments.size())
            return false;
        for (size_t each = 0; each < m_segments.size(); ++each) {
            const Segment &mine = m_segments[each];
            const Segment &theirs = before->m_segments[each];
            if (mine.columns[productlist::No] != theirs.columns[productlist::No]
                || mine.columns[productlist::Barcode] != theirs.columns[productlist::Barcode])
                return false;
        }
        return true;
    };
    if (unchanged())
        m_byCode = before->m_byCode;
    else if (ordered)
        orderByCode();
}

void ProductTable::orderByCode()
{
    std::vector<std::string_view> codes;
    codes.reserve(size_t(m_count));
    for (const Segment &segment : m_segments) {
        const grid::PackedTexts &texts = segment.columns[productlist::Barcode]->texts;
        for (int row = 0; row < segment.rows; ++row)
            codes.push_back(texts.at(row));
    }
    auto byCode = std::make_shared<std::vector<int>>(size_t(m_count));
    std::iota(byCode->begin(), byCode->end(), 0);
    // Rows come by number: those of one code stay so.
    std::stable_sort(byCode->begin(), byCode->end(),
                     [&codes](int left, int right) { return codes[size_t(left)] < codes[size_t(right)]; });
    m_byCode = std::move(byCode);
}

size_t ProductTable::segmentOf(int row, int *within) const
{
    const size_t segment =
        size_t(std::upper_bound(m_firstRows.begin(), m_firstRows.end(), row) - m_firstRows.begin() - 1);
    *within = row - m_firstRows[segment];
    return segment;
}

qint64 ProductTable::number(int row) const
{
    int within = 0;
    const size_t segment = segmentOf(row, &within);
    return qint64(m_segments[segment].columns[productlist::No]->reals[size_t(within)]);
}

qint64 ProductTable::largestNumber() const
{
    return m_count == 0 ? 0 : number(m_count - 1);
}

int ProductTable::countUpTo(qint64 wanted) const
{
    // Rows are in the order of their numbers.
    int low = 0;
    int high = m_count;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (number(middle) <= wanted)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

std::string_view ProductTable::text(int row, ProductSearchField field) const
{
    int within = 0;
    const size_t segment = segmentOf(row, &within);
    return m_segments[segment].columns[size_t(columnOf(field))]->texts.at(within);
}

grid::SharedRows ProductTable::rows() const
{
    grid::SharedRows rows;
    rows.columns.resize(tableColumns().size());
    for (const Segment &segment : m_segments) {
        for (size_t column = 0; column < rows.columns.size(); ++column)
            rows.columns[column].push_back(segment.columns[column]);
    }
    if (m_segments.empty()) {
        for (auto &column : rows.columns)
            column.push_back(std::make_shared<const grid::ColumnValues>());
    }
    rows.firstRows = m_firstRows.empty() ? std::vector<int>{0} : m_firstRows;
    rows.count = m_count;
    rows.order = m_byCode;
    return rows;
}

bool ProductTable::sameProductsAs(const ProductTable &other) const
{
    if (m_count != other.m_count)
        return false;
    if (m_byCode != other.m_byCode && (!m_byCode || !other.m_byCode || *m_byCode != *other.m_byCode))
        return false;
    for (int row = 0; row < m_count; ++row) {
        if (number(row) != other.number(row))
            return false;
    }
    return true;
}

std::vector<int> ProductTable::search(ProductSearchField field, const QString &text) const
{
    const QString foldedText = trtext::fold(text);
    if (foldedText.isEmpty()) {
        std::vector<int> every(static_cast<size_t>(m_count));
        std::iota(every.begin(), every.end(), 0);
        return every;
    }
    const size_t f = size_t(std::find(kFields.begin(), kFields.end(), field) - kFields.begin());
    if (foldedText.size() == 1) {
        if (const quint32 letter = letterBit(foldedText.front().unicode())) {
            return hitsOfSegments(size_t(m_count), [&](size_t segment, std::vector<int> &hits) {
                holding(*m_segments[segment].letters[f], letter, m_firstRows[segment], hits);
            });
        }
    }
    const std::string needle = foldedNeedle(text);
    const quint32 letters = lettersOf(needle);
    const int column = columnOf(field);
    return hitsOfSegments(size_t(m_count), [&](size_t segment, std::vector<int> &hits) {
        const Segment &held = m_segments[segment];
        const std::vector<quint32> &has = *held.letters[f];
        const grid::PackedTexts &texts = held.columns[size_t(column)]->texts;
        for (int row = 0; row < held.rows; ++row) {
            if ((has[size_t(row)] & letters) == letters && folded(texts.at(row)).find(needle) != std::string_view::npos)
                hits.push_back(m_firstRows[segment] + row);
        }
    });
}

std::vector<int> ProductTable::searchAmong(ProductSearchField field, const QString &text,
                                           const std::vector<int> &among) const
{
    const std::string needle = foldedNeedle(text);
    const quint32 letters = lettersOf(needle);
    const size_t f = size_t(std::find(kFields.begin(), kFields.end(), field) - kFields.begin());
    const int column = columnOf(field);
    return hitsOfSegments(among.size(), [&](size_t segment, std::vector<int> &hits) {
        const Segment &held = m_segments[segment];
        const std::vector<quint32> &has = *held.letters[f];
        const grid::PackedTexts &texts = held.columns[size_t(column)]->texts;
        const int first = m_firstRows[segment];
        // The rows come in order: those of the segment lie together.
        for (auto row = std::lower_bound(among.begin(), among.end(), first);
             row != among.end() && *row < first + held.rows; ++row) {
            const size_t within = size_t(*row - first);
            if ((has[within] & letters) == letters && folded(texts.at(int(within))).find(needle) != std::string_view::npos)
                hits.push_back(*row);
        }
    });
}

std::vector<int> ProductTable::hitsOfSegments(size_t products,
                                              const std::function<void(size_t, std::vector<int> &)> &find) const
{
    // Below this many products to look through one thread is quicker than
    // starting others.
    constexpr size_t kSideBySideFrom = 100000;
    const size_t segments = m_segments.size();
    std::vector<std::vector<int>> found(segments);
    if (segments > 1 && products >= kSideBySideFrom) {
        // A few threads, each a run of segments.
        const size_t threads = std::min<size_t>(segments, size_t(std::max(1, QThread::idealThreadCount())));
        const auto runOf = [&](size_t thread) {
            for (size_t segment = thread; segment < segments; segment += threads)
                find(segment, found[segment]);
        };
        std::vector<std::future<void>> others;
        for (size_t thread = 1; thread < threads; ++thread) {
            try {
                others.push_back(std::async(std::launch::async, runOf, thread));
            } catch (const std::system_error &) {
                // No thread to be had: its segments are searched here.
                runOf(thread);
            }
        }
        runOf(0);
        for (std::future<void> &other : others)
            other.get();
    } else {
        for (size_t segment = 0; segment < segments; ++segment)
            find(segment, found[segment]);
    }
    if (segments == 1)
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

}  // namespace products
