/*
 * Holds a list's rows column by column and serves them to Qt views. A column is a chain of shared
 * segments, one per block of rows read, and m_firstRows holds the model row at which each segment
 * starts. Rows come from a query, from several background readers, from a caller's lists or from
 * another model's segments; adoptRows replaces what is there and appendRows adds a segment below
 * it. Filter keys, sort keys and widest texts are built on first use and dropped when the values
 * under them change. Sorting reorders a caller's row numbers and leaves the values in place.
 */
#include "core/grid/gridmodel.h"

#include "core/db/database.h"
#include "core/db/rowreader.h"
#include "platform/freedmemory.h"
#include "platform/shownquantity.h"
#include "platform/turkishtext.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace grid {

namespace {

const QString kGeneralNumber = QStringLiteral("0.##########");
// A quantity as the screens show it: grouped, decimals only where needed.

QDateTime wallClock(qint64 value)
{
    // A date and time is held as one number: the Julian day times the milliseconds of a day, plus
    // the milliseconds since midnight. Division gives back the day, the remainder the time.
    return QDateTime(QDate::fromJulianDay(value / kMsPerDay), QTime::fromMSecsSinceStartOfDay(int(value % kMsPerDay)));
}

template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}


// An amount's or a quantity's pattern with its thousands grouped, whatever
// the column was declared with ("###0.00" shows as "#,##0.00"): a long
// figure without its points reads as another figure.
QString withThousands(const QString &pattern)
{
    const auto digit = [](QChar c) { return c == u'#' || c == u'0' || c == u','; };
    // The first unbroken run of these characters is the whole-number part of the pattern. In
    // "###0.00" it is "###0", which becomes "#,##0", and ".00" is put back behind it.
    const qsizetype start = std::find_if(pattern.cbegin(), pattern.cend(), digit) - pattern.cbegin();
    qsizetype end = start;
    while (end < pattern.size() && digit(pattern.at(end)))
        ++end;
    // A pattern without a digit place, or one already grouped, is returned as it came.
    if (start == end || pattern.mid(start, end - start).contains(u','))
        return pattern;
    return pattern.left(start) + QStringLiteral("#,##0") + pattern.mid(end);
}

}  // namespace

GridModel::GridModel(Columns columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
    , m_values(m_columns.size())
    , m_keys(m_columns.size())
    , m_sortKeys(m_columns.size())
    , m_extremes(m_columns.size())
    , m_joinTimer(new QTimer(this))
{
    // A column has at least one segment from here on, if only an empty one; valuesOf and adoptRows
    // take front() without asking. clearRows keeps the same rule.
    for (std::vector<SharedValues> &segments : m_values)
        segments.push_back(std::make_shared<Values>());
    // Single shot: receivePart starts it again when a later part comes in, so it does not tick
    // while nothing is being read.
    m_joinTimer->setSingleShot(true);
    m_joinTimer->setInterval(kJoinEveryMs);
    connect(m_joinTimer, &QTimer::timeout, this, &GridModel::joinParts);
}

int GridModel::columnOf(const QString &field) const
{
    // The first match wins where two columns read the same field.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Sends no model signals and leaves the ticks alone: adoptRows and showShared call it between
// beginResetModel and endResetModel and then size m_ticked for the new rows.
void GridModel::clearRows()
{
    // Asked before m_rows goes to 0 below.
    const bool many = m_rows >= kManyRows;
    // New segments take the place of the old ones instead of the old being emptied, because
    // another model may still be showing those.
    for (std::vector<SharedValues> &segments : m_values)
        segments.assign(1, std::make_shared<Values>());
    m_firstRows.assign(1, 0);
    m_order.reset();
    for (FilterKeys &keys : m_keys)
        keys = FilterKeys();
    for (SortKeys &keys : m_sortKeys)
        keys = SortKeys();
    m_extremes.assign(m_columns.size(), std::nullopt);
    m_rows = 0;
    // Read by several threads, a long list's room would stay in their pools
    // beside the next one's.
    if (many)
        platform::returnFreedMemory();
}


// Reads a query into one Values per column and returns the error text, empty on success. It is
// static and touches only its arguments, so several threads can run it at once, each with its own
// reader and output.
QString GridModel::readRows(db::RowReader &reader, const Columns &columns, std::vector<Values> *data, int *count,
                            const std::function<bool()> &stopped, const FirstRows &firstRows, qint64 expectedRows)
{
    // Set up before the first return, so a caller finds one empty Values per column even after a
    // failure.
    data->assign(size_t(columns.size()), Values());
    *count = 0;
    if (reader.failed())
        return reader.error();
    RowsBuilder rows(columns, reader);
    if (!rows.unfit().isEmpty())
        return rows.unfit();
    // The reader's own row count is preferred; the caller's estimate serves where the reader has
    // none.
    if (reader.size() > 0 || expectedRows > 0)
        rows.reserve(reader.size() > 0 ? reader.size() : int(expectedRows));
    QString outcome;
    while (reader.next()) {
        rows.append(reader);
        // Equality makes this fire once, at exactly kFirstRows rows; a shorter list never calls it
        // and is shown only when it is complete.
        if (firstRows && rows.count() == kFirstRows)
            firstRows(rows.values(), rows.count());
        if (rows.count() == kSampleRows && expectedRows > kSampleRows)
            rows.reserveTexts(expectedRows);
        // Asked once in 1024 rows, to keep the test out of the cost of each row. After a stop, the
        // rows read so far are still handed over, but with an error text.
        if (stopped && rows.count() % 1024 == 0 && stopped()) {
            outcome = QStringLiteral("Liste okunamadı: okuma durduruldu.");
            break;
        }
    }
    *count = rows.count();
    *data = rows.take();
    return outcome.isEmpty() ? reader.error() : outcome;
}

void GridModel::appendRows(std::vector<Values> data, int count)
{
    // Qt wants the last inserted row not to lie before the first, so an empty block must not reach
    // beginInsertRows.
    if (count <= 0)
        return;
    // Both ends are inclusive: 200 rows added to 500 are announced as 500 to 699.
    beginInsertRows({}, m_rows, m_rows + count - 1);
    // Kept as read: a long list is not copied again part by part.
    for (size_t column = 0; column < m_values.size(); ++column)
        m_values[column].push_back(std::make_shared<Values>(std::move(data[column])));
    // Taken before m_rows grows, so it is the first row of the new segment.
    m_firstRows.push_back(m_rows);
    m_rows += count;
    // Ticks set on the rows above stay; the new rows start unticked.
    m_ticked.resize(size_t(m_rows), false);
    // Keys and widest texts cover the whole column, so added rows make them stale too.
    for (FilterKeys &keys : m_keys)
        keys = FilterKeys();
    for (SortKeys &keys : m_sortKeys)
        keys = SortKeys();
    m_extremes.assign(m_columns.size(), std::nullopt);
    endInsertRows();
}

// Replaces all rows in a model reset. The data must hold one Values per column, also when count is
// 0; callers that want an empty list pass that many empty ones.
void GridModel::adoptRows(std::vector<Values> data, int count)
{
    beginResetModel();
    clearRows();
    // clearRows has just left one fresh segment per column, and the new values take its place.
    for (size_t column = 0; column < m_values.size(); ++column)
        m_values[column].front() = std::make_shared<Values>(std::move(data[column]));
    m_rows = count;
    m_ticked.assign(size_t(count), false);
    endResetModel();
}

bool GridModel::load(const QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error)
{
    // Noted before the read, so that a query that fails can still be repeated by readAgain.
    m_lastLoad = {database.connectionName(), sql, values, false};
    std::vector<Values> data;
    int count = 0;
    QString failure;
    {
        // The inner scope ends the reader before the model resets and sends its signals.
        db::RowReader reader(database, sql, values);
        failure = readRows(reader, m_columns, &data, &count, {});
    }
    if (failure.isEmpty())
        adoptRows(std::move(data), count);
    else
        adoptRows(std::vector<Values>(size_t(m_columns.size())), 0);
    finishLoad(failure, error);
    return failure.isEmpty();
}

void GridModel::readAgain()
{
    if (!canReadAgain())
        return;
    // A copy, because both calls below assign m_lastLoad while their arguments are still in use.
    const LastLoad last = m_lastLoad;
    // The false keeps Qt from opening the connection as a side effect of looking it up.
    const QSqlDatabase database = QSqlDatabase::database(last.source, false);
    if (last.inBackground)
        loadInBackground(database, last.sql, last.values);
    else
        load(database, last.sql, last.values);
}

void GridModel::finishLoad(const QString &failure, QString *error)
{
    // A load in the background that was still running is overtaken.
    stopReaders();
    // Cleared before any signal goes out. The old value decides whether loaded is emitted: a plain
    // load() with nothing in the background reports through stageChanged alone.
    const bool wasLoading = std::exchange(m_loading, false);
    // Rows a failed read leaves (those shown while it ran) are no rows of
    // the list any more.
    if (!failure.isEmpty() && m_rows > 0)
        adoptRows(std::vector<Values>(size_t(m_columns.size())), 0);
    // The stage is set before loaded is emitted, so a slot on loaded already sees the final one.
    setStage(failure.isEmpty() ? core::ReadStage::Read : core::ReadStage::Failed, failure);
    if (wasLoading)
        emit loaded(failure.isEmpty(), failure);
    if (error)
        *error = failure;
}

void GridModel::setStage(core::ReadStage stage, const QString &failure)
{
    // A second failure with another text still counts as a change; a repeated one is not
    // announced.
    if (stage == m_stage && failure == m_failure)
        return;
    m_stage = stage;
    m_failure = failure;
    emit stageChanged();
}

// Starts the read and returns. The reading threads fill vectors of their own, and changes to the
// model's rows are made only inside functions passed to handBack.
void GridModel::loadInBackground(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    // Comes first, so that parts of an earlier read cannot be joined to this one's rows.
    stopReaders();
    m_lastLoad = {database.connectionName(), sql, values, true};
    m_loading = true;
    m_headRows = 0;
    // The rows of the last read are not shown as this one's while it runs.
    if (m_rows > 0)
        adoptRows(std::vector<Values>(size_t(m_columns.size())), 0);
    emit loadingStarted();
    setStage(core::ReadStage::Reading);
    // Copies for the threads: a Qt database connection may be used only by the thread that made
    // it, so its name travels instead, and m_columns can change here meanwhile through setCaption.
    const Read read{database.connectionName(), sql, values, m_columns};
    // One thread of the machine's stays with the screen.
    db::PartedRead::Plan plan;
    // Eight threads give 4 readers, four give 3, and a single one still gives 1.
    plan.readers = std::clamp(QThread::idealThreadCount() - 1, 1, 4);
    plan.fewestRows = kPartedFrom;
    plan.firstPartRows = kFirstPartRows;
    m_runner.start([this, read, plan](background::Runner::Run run) {
        // The first rows go to the screen while the rest are read.
        const FirstRows showFirstRows = [this, run](const std::vector<Values> &data, int count) {
            auto first = std::make_shared<std::vector<Values>>();
            first->reserve(data.size());
            // Copied, not moved, since the reader goes on filling its own columns while these rows
            // are shown.
            for (const Values &column : data)
                first->push_back(column.head(count));
            m_runner.handBack(run, [this, first, count] {
                adoptRows(std::move(*first), count);
                m_headRows = count;
                emit firstRowsShown();
            });
        };
        // Read whole, the list goes to the screen when it is all in; in
        // parts, each part as soon as the ones above it are in.
        auto whole = std::make_shared<Part>();
        // Atomic because the readers of several parts may set it at the same time.
        std::atomic<bool> parted{false};
        const std::function<bool()> stopped = background::Runner::stopTest();
        const QString failure = db::PartedRead::read(
            read.source, read.sql, read.values, plan,
            [&](db::RowReader &rows, const db::PartedRead::Part &part) {
                if (part.whole)
                    return readRows(rows, read.columns, &whole->data, &whole->count, stopped, showFirstRows);
                parted = true;
                // Each part fills its own buffer, shared only with the function that hands it
                // over.
                auto own = std::make_shared<Part>();
                const QString result = readRows(rows, read.columns, &own->data, &own->count,
                                                [&part, &stopped] { return part.stopped() || stopped(); }, {},
                                                part.expectedRows);
                // A part that failed is not handed over; its error text goes back through the
                // return value instead.
                if (result.isEmpty())
                    m_runner.handBack(run, [this, index = part.index, own] { receivePart(index, own); });
                return result;
            },
            stopped);
        // The flag is copied by value, since the atomic itself is gone once the run ends.
        m_runner.handBack(run, [this, whole, parted = parted.load(), failure] {
            m_loading = false;
            // A failure empties the list, including first rows or parts already on the screen.
            if (!failure.isEmpty()) {
                adoptRows(std::vector<Values>(size_t(m_columns.size())), 0);
            } else if (parted) {
                // Joins what is waiting at once, without the timer's delay, so that the list is
                // complete before loaded is emitted.
                joinParts();
            } else if (m_headRows > 0 && whole->count >= m_headRows) {
                // The first rows stay as shown, with whatever was done
                // on them meanwhile (a row chosen, a cell typed): the
                // rest come below them.
                std::vector<Values> rest;
                rest.reserve(whole->data.size());
                // With 100 rows on screen and 1,000 read, the tail holds the rows from 100 on and
                // 900 are appended. Where the head was the whole list, appendRows gets 0 and does
                // nothing.
                for (const Values &column : whole->data)
                    rest.push_back(column.tail(m_headRows));
                appendRows(std::move(rest), whole->count - m_headRows);
            } else {
                // No first rows were shown, as with a list shorter than kFirstRows, so the whole
                // result comes in as one reset.
                adoptRows(std::move(whole->data), whole->count);
            }
            // Room reserved for rows still coming is given back.
            for (std::vector<SharedValues> &segments : m_values) {
                for (SharedValues &values : segments) {
                    // Read here: the model's own.
                    if (values.use_count() == 1)
                        const_cast<Values &>(*values).squeeze();
                }
            }
            setStage(failure.isEmpty() ? core::ReadStage::Read : core::ReadStage::Failed, failure);
            emit loaded(failure.isEmpty(), failure);
        });
    });
}

void GridModel::receivePart(int index, const std::shared_ptr<Part> &part)
{
    // Parts may arrive in any order; the index keeps each until its turn.
    m_parts[index] = part;
    // What its reader freed as its texts grew goes now, not after the last
    // part: the list's peak is its rows, not its rows and that room.
    if (part->count >= kManyRows / 4)
        platform::returnFreedMemory();
    // The first part shows at once; the others join a few at a time, so
    // that the list is not laid out and painted again for every part.
    if (index == 0)
        joinParts();
    else if (!m_joinTimer->isActive())
        m_joinTimer->start();
}

// Moves waiting parts into the model in row order. If part 2 arrives before part 1 it stays in
// m_parts; once part 1 is in, one call joins both.
void GridModel::joinParts()
{
    // In order, each when the ones above it are in.
    for (auto ready = m_parts.find(m_nextPart); ready != m_parts.end(); ready = m_parts.find(m_nextPart)) {
        Part &joined = *ready->second;
        // Only the first part resets the model. The later ones are inserted below it, so ticks set
        // meanwhile survive.
        if (m_nextPart == 0) {
            adoptRows(std::move(joined.data), joined.count);
            emit firstRowsShown();
        } else {
            appendRows(std::move(joined.data), joined.count);
        }
        m_parts.erase(ready);
        ++m_nextPart;
    }
}

void GridModel::stopReaders()
{
    m_joinTimer->stop();
    m_parts.clear();
    // The next read must begin at part 0 again, because that part is the one that replaces the old
    // rows.
    m_nextPart = 0;
    m_runner.overtake();
}

// A reader hands its rows to this model: the runner, its last member, waits
// for it first. The rows go before it, and their room with them.
GridModel::~GridModel()
{
    stopReaders();
    clearRows();
}

void GridModel::setRows(const QList<QVariantList> &rows)
{
    std::vector<Values> data(size_t(m_columns.size()));
    reserveRows(m_columns, data, int(rows.size()));
    std::vector<MultipliedColumn> multiplied;
    // Columns with factors are collected once here; their values are worked out per row below.
    multipliedColumns(m_columns, &multiplied);
    size_t at = 0;
    for (const QVariantList &row : rows) {
        for (int column = 0; column < m_columns.size(); ++column) {
            const Column &each = m_columns.at(column);
            // A row shorter than the column list is filled up with invalid values; values beyond
            // the last column are ignored.
            const QVariant value = column < row.size() ? row.at(column) : QVariant();
            if (!each.factors)
                appendValue(data[size_t(column)], each.kind, each.trim ? QVariant(value.toString().trimmed()) : value);
        }
        // Comes after the inner loop, as both factors of the row must be in place before they are
        // multiplied.
        appendMultiplied(data, multiplied, at++);
    }
    // These rows come from no query, so an earlier one is forgotten and readAgain does not bring
    // it back over them.
    m_lastLoad = {};
    adoptRows(std::move(data), int(rows.size()));
    finishLoad({}, nullptr);
}

void GridModel::setUnread(const QString &driverText)
{
    m_lastLoad = {};
    adoptRows(std::vector<Values>(size_t(m_columns.size())), 0);
    // finishLoad takes an empty text for success, so a blank driver message is replaced by "?" to
    // stay a failure.
    finishLoad(driverText.trimmed().isEmpty() ? QStringLiteral("?") : driverText, nullptr);
}

// Shows rows held by another model without copying values. With Rows::Same and an equal row count
// it sends dataChanged instead of a reset, which keeps the ticks and lets views keep their
// selection.
void GridModel::showShared(const SharedRows &rows, Shown shown, Rows replacing)
{
    // A load of the model's own under way is overtaken.
    stopReaders();
    const bool same = replacing == Rows::Same && rows.count == m_rows;
    if (same) {
        // Each column's keys stay while its values are the ones they were
        // made from.
        for (size_t column = 0; column < m_values.size(); ++column) {
            // Compares the segment pointers, not the values, so it is cheap. It has to run before
            // m_values is replaced below.
            if (m_values[column] != rows.columns[column]) {
                m_keys[column] = FilterKeys();
                m_sortKeys[column] = SortKeys();
                m_extremes[column].reset();
            }
        }
        m_values = rows.columns;
        m_firstRows = rows.firstRows;
        m_order = rows.order;
    } else {
        beginResetModel();
        clearRows();
        m_values = rows.columns;
        m_firstRows = rows.firstRows;
        m_rows = rows.count;
        // Assigned after clearRows, which drops the order.
        m_order = rows.order;
        m_ticked.assign(size_t(m_rows), false);
        endResetModel();
    }
    if (same && m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_columns.size()) - 1));
    m_lastLoad = {};
    if (shown == Shown::WhileFresherRead) {
        // stopReaders leaves m_loading as it was, so a model already loading does not announce a
        // second start.
        if (!m_loading) {
            m_loading = true;
            emit loadingStarted();
        }
        setStage(core::ReadStage::Reading);
        emit firstRowsShown();
    } else {
        // The rows are final: this sets the stage to Read and emits loaded if a load was under
        // way.
        finishLoad({}, nullptr);
    }
}

void GridModel::endLoading(const QString &failure)
{
    finishLoad(failure, nullptr);
}

// Copies pointers, not values. A later setValue on either model gets its own copy of the segment
// first, so the other keeps what it shows.
SharedRows GridModel::sharedRows() const
{
    return {m_values, m_firstRows, m_rows, m_order};
}

void GridModel::setValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns.size())
        return;
    // The new value is converted on its own, then put into its row.
    Values converted;
    // Goes through the same conversion as values read from a query, so the cell ends up in the
    // column's storage form.
    appendValue(converted, m_columns.at(column).kind, value);
    // ownValuesOf turns this into a row within the segment, while row stays the model row for the
    // signal.
    int at = row;
    Values &values = ownValuesOf(column, at);
    values.setRow(at, converted, 0);
    m_keys[column] = FilterKeys();
    m_sortKeys[column] = SortKeys();
    m_extremes[column].reset();
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

// Finds the segment that holds a model row and changes row into the row within it; callers that
// need the model row afterwards pass a copy.
const GridModel::Values &GridModel::valuesOf(int column, int &row) const
{
    const std::vector<SharedValues> &segments = m_values[size_t(column)];
    if (segments.size() == 1)
        return *segments.front();
    // upper_bound finds the first segment starting after the row, so the one before it holds the
    // row. With starts 0, 500 and 700, row 650 gives segment 1 and row 150, and row 500 gives
    // segment 1 and row 0.
    const size_t segment = size_t(std::upper_bound(m_firstRows.begin(), m_firstRows.end(), row) - m_firstRows.begin() - 1);
    row -= m_firstRows[segment];
    return *segments[segment];
}

// The writing counterpart of valuesOf, with the same change to row. Only the segment concerned is
// copied, not the whole column.
GridModel::Values &GridModel::ownValuesOf(int column, int &row)
{
    std::vector<SharedValues> &segments = m_values[size_t(column)];
    const size_t segment =
        segments.size() == 1
            ? 0
            : size_t(std::upper_bound(m_firstRows.begin(), m_firstRows.end(), row) - m_firstRows.begin() - 1);
    row -= m_firstRows[segment];
    SharedValues &held = segments[segment];
    // Held elsewhere too: this model changes a copy of its own.
    if (held.use_count() > 1)
        held = std::make_shared<Values>(*held);
    // Segments are created as plain Values and only held as const, so casting the const away is
    // allowed once this model is the sole holder.
    return const_cast<Values &>(*held);
}

bool GridModel::isMissing(int row, int column) const
{
    const Values &values = valuesOf(column, row);
    // The kind is tested first, so the missing marks are not consulted for a text column. The row
    // is already the one within the segment.
    return m_columns.at(column).kind != ValueKind::Text && values.missing[size_t(row)];
}

QVariant GridModel::value(int row, int column) const
{
    const Values &values = valuesOf(column, row);
    // An invalid QVariant stands for a missing value; shownText turns it into an empty text.
    if (m_columns.at(column).kind != ValueKind::Text && values.missing[size_t(row)])
        return {};
    switch (m_columns.at(column).kind) {
    case ValueKind::Text:
        return values.texts.string(row);
    case ValueKind::Money:
        return QVariant::fromValue(Money::fromKurus(values.whole[row]));
    case ValueKind::Quantity:
        return QVariant::fromValue(Quantity::fromThousandths(values.whole[row]));
    case ValueKind::Number:
        return values.reals[row];
    case ValueKind::Date:
        return QDate::fromJulianDay(values.whole[row]);
    case ValueKind::DateTime:
        return wallClock(values.whole[row]);
    }
    return {};
}

QString GridModel::text(int row, int column) const
{
    // Texts are taken straight from the segment, without the detour through a QVariant.
    if (m_columns.at(column).kind == ValueKind::Text)
        return valuesOf(column, row).texts.string(row);
    return shownText(column, value(row, column));
}

// Takes a value instead of a row, so that extremeTexts can also format a figure no row holds.
QString GridModel::shownText(int column, const QVariant &value) const
{
    const Column &definition = m_columns.at(column);
    if (!value.isValid())
        return {};
    switch (definition.kind) {
    case ValueKind::Text:
        return value.toString();
    case ValueKind::Money:
        return definition.format.isEmpty() ? value.value<Money>().text()
                                           : value.value<Money>().text(withThousands(definition.format));
    case ValueKind::Quantity:
        return definition.format.isEmpty()
                   ? shownQuantity(value.value<Quantity>())
                   : value.value<Quantity>().text(withThousands(definition.format));
    case ValueKind::Number:
        return trtext::formatNumber(value.toDouble(), definition.format.isEmpty() ? kGeneralNumber : definition.format);
    case ValueKind::Date:
        return trtext::formatDate(value.toDate());
    case ValueKind::DateTime:
        return trtext::formatDateTime(value.toDateTime());
    }
    return {};
}

// Does not tell a missing cell apart; ask isMissing where that matters. The same goes for quantity
// and number.
Money GridModel::money(int row, int column) const
{
    // An amount held in kurus is returned exactly; other kinds pass through a double.
    if (m_columns.at(column).kind == ValueKind::Money) {
        int at = row;
        return Money::fromKurus(valuesOf(column, at).whole[size_t(at)]);
    }
    return Money::fromStored(number(row, column));
}

Quantity GridModel::quantity(int row, int column) const
{
    if (m_columns.at(column).kind == ValueKind::Quantity) {
        int at = row;
        return Quantity::fromThousandths(valuesOf(column, at).whole[size_t(at)]);
    }
    return Quantity::fromStored(number(row, column));
}

double GridModel::number(int row, int column) const
{
    int at = row;
    const Values &values = valuesOf(column, at);
    switch (m_columns.at(column).kind) {
    case ValueKind::Money:
        return Money::fromKurus(values.whole[size_t(at)]).toDouble();
    case ValueKind::Quantity:
        return Quantity::fromThousandths(values.whole[size_t(at)]).toDouble();
    case ValueKind::Number:
        return values.reals[size_t(at)];
    default:
        // Other kinds are read back from their shown text, and one that is no number counts as 0.
        return trtext::parseNumber(text(row, column)).value_or(0);
    }
}

const GridModel::Keys &GridModel::filterKeys(int column) const
{
    // A const method that fills a cache, so two threads must not call it on one model at the same
    // time. The same holds for sortKeys and extremeTexts.
    FilterKeys &cache = m_keys[column];
    if (cache.built)
        return cache.keys;
    // Every row's text as shown, numbers without their thousands dots,
    // folded into one string.
    const ValueKind kind = m_columns.at(column).kind;
    Keys &keys = cache.keys;
    keys.spans.reserve(size_t(m_rows));
    if (kind == ValueKind::Text) {
        // Segments are walked in order, so the n-th span belongs to model row n.
        for (const SharedValues &segment : m_values[size_t(column)]) {
            const PackedTexts &texts = segment->texts;
            for (size_t row = 0; row < texts.spans.size(); ++row) {
                // A text kept once for rows one after the other is folded once.
                if (row > 0 && texts.spans.start(row) == texts.spans.start(row - 1)
                    && texts.spans.length(row) == texts.spans.length(row - 1)) {
                    // Only neighbours within one segment are compared, because positions in two
                    // segments refer to different buffers; the first row of each segment is folded
                    // afresh.
                    keys.spans.repeatLast();
                    continue;
                }
                const auto start = quint32(keys.text.size());
                trtext::appendFoldedUtf8(keys.text, texts.at(int(row)));
                keys.spans.push_back(start, quint32(keys.text.size()) - start);
            }
        }
    } else {
        for (int row = 0; row < m_rows; ++row) {
            const auto start = quint32(keys.text.size());
            const QString shown = text(row, column);
            // "1.234,50" is searched as "1234,50", so a figure typed without its dots is found.
            // Dates keep theirs.
            trtext::appendFolded(keys.text, isNumeric(kind) ? QString(shown).remove(QLatin1Char('.')) : shown);
            keys.spans.push_back(start, quint32(keys.text.size()) - start);
        }
    }
    keys.text.squeeze();
    cache.built = true;
    return keys;
}

const QStringList &GridModel::extremeTexts(int column) const
{
    // The optional tells "not worked out yet" from "worked out, nothing to show", so a column
    // without codes is not scanned again.
    std::optional<QStringList> &kept = m_extremes[size_t(column)];
    if (kept)
        return *kept;
    kept.emplace();
    const ValueKind kind = m_columns.at(column).kind;
    if (kind == ValueKind::Text) {
        // A code (a barcode, a number written as text) cut reads as another
        // one: the longest of a column's codes, on whichever row it stands.
        std::string_view longest;
        for (const SharedValues &segment : m_values[size_t(column)]) {
            const PackedTexts &texts = segment->texts;
            for (size_t row = 0; row < texts.spans.size(); ++row) {
                const std::string_view text = texts.at(int(row));
                // Only a longer text is worth checking for digits. That also rules out the empty
                // text, and of equally long codes the first is kept.
                if (text.size() > longest.size()
                    && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
                    longest = text;
            }
        }
        // Latin-1 will do, as the text holds only the digits 0 to 9.
        if (!longest.empty())
            kept->append(QString::fromLatin1(longest.data(), qsizetype(longest.size())));
        return *kept;
    }
    if (!isNumeric(kind))
        return *kept;
    // Found among the stored numbers, each row's figure never made into text.
    std::optional<std::pair<int, int>> least;  // segment, row
    std::optional<std::pair<int, int>> most;
    double leastValue = 0;
    double mostValue = 0;
    // A quantity shows only the decimals it has: "9.999,999" is wider than
    // "10.000", so the widest figure takes the most decimals of any row.
    qint64 fractionDigits = 0;
    const std::vector<SharedValues> &segments = m_values[size_t(column)];
    for (int segment = 0; segment < int(segments.size()); ++segment) {
        const Values &values = *segments[size_t(segment)];
        const bool reals = kind == ValueKind::Number;
        for (int row = 0; row < int(values.missing.size()); ++row) {
            if (values.missing[size_t(row)])
                continue;
            // Money and quantities are compared by their stored whole numbers, Number columns by
            // their doubles.
            const double at = reals ? values.reals[size_t(row)] : double(values.whole[size_t(row)]);
            if (!least || at < leastValue) {
                least = {segment, row};
                leastValue = at;
            }
            if (!most || at > mostValue) {
                most = {segment, row};
                mostValue = at;
            }
            if (kind == ValueKind::Quantity && fractionDigits < 3) {
                // For 1,250 the stored 1250 leaves 250: it divides by 10 but not by 100, so two
                // decimals show. 1200 leaves 200 and one decimal. The test for under 3 ends the
                // work once the maximum is reached.
                const qint64 fraction = values.whole[size_t(row)] % 1000;
                fractionDigits = std::max<qint64>(fractionDigits, fraction == 0 ? 0 : fraction % 10 ? 3 : fraction % 100 ? 2 : 1);
            }
        }
    }
    // The widest fraction in thousandths for 0 to 3 decimals: with two, 990 shows as ",99".
    constexpr qint64 kNines[] = {0, 900, 990, 999};
    for (const auto &found : {least, most}) {
        if (!found)
            continue;
        // The segment's first row plus the row within it gives back the model row.
        const QVariant shown = value(m_firstRows[size_t(found->first)] + found->second, column);
        kept->append(shownText(column, shown));
        if (kind == ValueKind::Quantity && fractionDigits > 0) {
            const qint64 thousandths = shown.value<Quantity>().thousandths();
            // Division cuts towards zero, so the whole part keeps its sign and the nines are added
            // away from zero: -5500 becomes -5000, then -5900 with one decimal.
            const qint64 whole = thousandths / 1000 * 1000;
            kept->append(shownText(column, QVariant::fromValue(Quantity::fromThousandths(
                                               whole + (thousandths < 0 ? -1 : 1) * kNines[fractionDigits]))));
        }
    }
    return *kept;
}

QStringView GridModel::filterKey(int row, int column) const
{
    // The first call for a column folds all its rows; later calls only look up a span.
    return filterKeys(column).at(row);
}

const GridModel::SortKeys &GridModel::sortKeys(int column) const
{
    SortKeys &keys = m_sortKeys[column];
    if (!keys.built) {
        const Keys &folded = filterKeys(column);
        // The whole column is turned into keys in one call. The spans are used again below, so the
        // key must keep each character at its place.
        const QString key = trtext::alphabeticalKey(folded.text);
        keys.bytes.resize(key.size() * 2);
        qsizetype at = 0;
        for (QChar ch : key) {
            // High byte first, so that comparing bytes orders the texts as comparing 16-bit
            // characters would: 0x0131 gives 01 31 and comes after 0x007A, 00 7A.
            keys.bytes[at++] = char(ch.unicode() >> 8);
            keys.bytes[at++] = char(ch.unicode() & 0xFF);
        }
        keys.spans.reserve(folded.spans.size());
        // Two bytes per character: a span at 5 of length 3 becomes one at 10 of length 6.
        for (size_t i = 0; i < folded.spans.size(); ++i)
            keys.spans.push_back(folded.spans.start(i) * 2, folded.spans.length(i) * 2);
        keys.built = true;
    }
    return keys;
}

namespace {

// Sorts rows by a value per row; rows of equal values stay in the order
// they came in.
template <typename Compare>
void sortByValue(std::vector<int> &rows, Qt::SortOrder order, Compare compare)
{
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(rows.begin(), rows.end(), [&](int left, int right) {
        const int compared = compare(left, right);
        // The test is turned round, not the sorted list, so rows of equal value keep their order
        // in both directions. Equal values give false either way, as stable_sort requires.
        return descending ? compared > 0 : compared < 0;
    });
}

}  // namespace

// Sorts the given model row numbers, which may be only some of the rows. The compared values are
// laid out for the whole model, so that a row number is a direct index into them.
void GridModel::sortRows(std::vector<int> &rows, int column, Qt::SortOrder order) const
{
    // The numbers of every segment in one piece and in full width, for
    // quick comparing.
    const std::vector<SharedValues> &segments = m_values[size_t(column)];
    struct {
        std::vector<qint64> whole;
        std::vector<double> reals;
        std::vector<bool> missing;
    } values;
    if (m_columns.at(column).kind != ValueKind::Text) {
        for (const SharedValues &segment : segments) {
            segment->whole.appendTo(values.whole);
            segment->reals.appendTo(values.reals);
            values.missing.insert(values.missing.end(), segment->missing.begin(), segment->missing.end());
        }
    }
    switch (m_columns.at(column).kind) {
    case ValueKind::Text: {
        const SortKeys &keys = sortKeys(column);
        std::vector<std::string_view> views(static_cast<size_t>(m_rows));
        // The views point into the cached key bytes, so no text is copied for the sort.
        for (size_t row = 0; row < views.size(); ++row)
            views[row] = std::string_view(keys.bytes.constData() + keys.spans.start(row), keys.spans.length(row));
        sortByValue(rows, order, [&](int left, int right) { return views[size_t(left)].compare(views[size_t(right)]); });
        return;
    }
    case ValueKind::Number:
        sortByValue(rows, order, [&](int left, int right) {
            // A missing value counts as less than one that is there: it comes first ascending and
            // last descending, and two missing ones are equal.
            if (values.missing[left] || values.missing[right])
                return threeWay(!values.missing[left], !values.missing[right]);
            return threeWay(values.reals[left], values.reals[right]);
        });
        return;
    // Money, quantities, dates and times are all whole numbers here and compare exactly.
    default:
        sortByValue(rows, order, [&](int left, int right) {
            if (values.missing[left] || values.missing[right])
                return threeWay(!values.missing[left], !values.missing[right]);
            return threeWay(values.whole[left], values.whole[right]);
        });
        return;
    }
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    // Turns away indexes that are out of range or belong to another model before a row is looked
    // up.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // Each cell is its own line: a mark a name leaves open is dropped
        // so that its "…" stands at its end.
        return trtext::withoutOpenDirections(text(index.row(), index.column()));
    case Qt::EditRole:
        return value(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter
                   | (isNumeric(m_columns.at(index.column()).kind) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::CheckStateRole:
        if (m_tickable && index.column() == 0)
            return isTicked(index.row()) ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole: {
        const Column &definition = m_columns.at(index.column());
        if (!definition.shade)
            return {};
        // The rule gets the text as text() gives it, before open direction marks are dropped for
        // display.
        const std::optional<QColor> colour = definition.shade(text(index.row(), index.column()));
        return colour ? QVariant(*colour) : QVariant();
    }
    default:
        return {};
    }
}

void GridModel::setCellWriter(CellWriter writer)
{
    m_cellWriter = std::move(writer);
}

bool GridModel::isEditable(int column) const
{
    // Needs both a writer and a column declared editable. The range check also covers the -1 an
    // invalid index passes in from flags().
    return m_cellWriter && column >= 0 && column < m_columns.size() && m_columns.at(column).editable;
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_tickable && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    if (isEditable(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // Ticks are settled here and do not reach the cell writer.
    if (role == Qt::CheckStateRole) {
        if (!m_tickable || index.column() != 0)
            return false;
        setTicked(index.row(), value.value<Qt::CheckState>() == Qt::Checked);
        return true;
    }
    if (role != Qt::EditRole || !isEditable(index.column()))
        return false;
    // A copy: the writer may set another writer while it runs.
    const CellWriter writer = m_cellWriter;
    // The writer gets the typed text and answers with the value to keep, or with nothing to refuse
    // it. The model stores that answer, not what was typed.
    const std::optional<QVariant> stored = writer(index.row(), index.column(), value.toString());
    if (!stored)
        return false;
    // setValue checks the range again, which matters if the writer left the model with fewer rows.
    setValue(index.row(), index.column(), *stored);
    return true;
}

void GridModel::setTickable(bool tickable)
{
    // The ticks themselves are kept, so turning this off and on again shows them as they were.
    m_tickable = tickable;
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::CheckStateRole});
}

bool GridModel::isTicked(int row) const
{
    // A row outside the list counts as not ticked.
    return row >= 0 && size_t(row) < m_ticked.size() && m_ticked[size_t(row)];
}

void GridModel::setTicked(int row, bool ticked)
{
    // A tick that would not change sends no signals, so a slot that sets the same tick again does
    // not go round in a loop.
    if (row < 0 || size_t(row) >= m_ticked.size() || m_ticked[size_t(row)] == ticked)
        return;
    m_ticked[size_t(row)] = ticked;
    emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole});
    emit ticksChanged();
}

void GridModel::setAllTicked(bool ticked)
{
    if (m_rows == 0)
        return;
    // Covers all rows of the model without asking for a filter, and reports them with one signal
    // instead of one per row.
    m_ticked.assign(size_t(m_rows), ticked);
    emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::CheckStateRole});
    emit ticksChanged();
}

void GridModel::setCaption(int column, const QString &caption)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // Changes this model's own heading only; a read under way works on its own copy of the
    // columns.
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Other roles and sections fall through to Qt's own answer at the end.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).caption;
    // A row has no caption of its own.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return {};
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace grid
