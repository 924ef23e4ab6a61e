#include "core/grid/gridmodel.h"

#include "core/db/database.h"
#include "core/db/rowreader.h"
#include "platform/freedmemory.h"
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

// A value handed over by a query or a screen, as whole kuruş or thousandths.
std::optional<qint64> scaledValue(const QVariant &value, ValueKind kind)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().kurus();
    if (value.metaType() == QMetaType::fromType<Quantity>())
        return value.value<Quantity>().thousandths();
    if (value.metaType().id() == QMetaType::QString) {
        // Text typed by a person: the Turkish form.
        if (kind == ValueKind::Money) {
            const auto money = Money::parse(value.toString());
            return money ? std::optional<qint64>(money->kurus()) : std::nullopt;
        }
        const auto quantity = Quantity::parse(value.toString());
        return quantity ? std::optional<qint64>(quantity->thousandths()) : std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return kind == ValueKind::Money ? Money::fromStored(number).kurus() : Quantity::fromStored(number).thousandths();
}

std::optional<double> realValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDouble();
    if (value.metaType() == QMetaType::fromType<Quantity>())
        return value.value<Quantity>().toDouble();
    if (value.metaType().id() == QMetaType::QString)
        return trtext::parseNumber(value.toString());
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;

// A date as its Julian day; a date and time as the milliseconds of the wall
// clock from the start of the Julian calendar, as stored, with no time zone.
std::optional<qint64> timeValue(const QVariant &value, ValueKind kind)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QDate date = db::dateFromDb(value);
    if (!date.isValid())
        return std::nullopt;
    if (kind == ValueKind::Date)
        return date.toJulianDay();
    const QTime time = db::timeOfDayFromDb(value);
    return date.toJulianDay() * kMsPerDay + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

QDateTime wallClock(qint64 value)
{
    return QDateTime(QDate::fromJulianDay(value / kMsPerDay), QTime::fromMSecsSinceStartOfDay(int(value % kMsPerDay)));
}

template <typename T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

GridModel::GridModel(Columns columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_columns(std::move(columns))
    , m_values(m_columns.size(), std::vector<Values>(1))
    , m_keys(m_columns.size())
    , m_sortKeys(m_columns.size())
    , m_joinTimer(new QTimer(this))
{
    m_joinTimer->setSingleShot(true);
    m_joinTimer->setInterval(kJoinEveryMs);
    connect(m_joinTimer, &QTimer::timeout, this, &GridModel::joinParts);
}

int GridModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void GridModel::clearRows()
{
    const bool many = m_rows >= kManyRows;
    for (std::vector<Values> &segments : m_values)
        segments.assign(1, Values());
    m_firstRows.assign(1, 0);
    for (FilterKeys &keys : m_keys)
        keys = FilterKeys();
    for (SortKeys &keys : m_sortKeys)
        keys = SortKeys();
    m_rows = 0;
    // Read by several threads, a long list's room would stay in their pools
    // beside the next one's.
    if (many)
        platform::returnFreedMemory();
}

void GridModel::reserveRows(const Columns &columns, std::vector<Values> &data, int rows)
{
    for (int column = 0; column < columns.size(); ++column) {
        Values &values = data[size_t(column)];
        switch (columns.at(column).kind) {
        case ValueKind::Text:
            values.texts.spans.reserve(size_t(rows));
            break;
        case ValueKind::Number:
            values.reals.reserve(size_t(rows));
            values.missing.reserve(size_t(rows));
            break;
        default:
            values.whole.reserve(size_t(rows));
            values.missing.reserve(size_t(rows));
            break;
        }
    }
}

void GridModel::reserveTexts(const Columns &columns, std::vector<Values> &data, int rows, qint64 expectedRows)
{
    // As long again as the rows so far, and a tenth more: the texts are not
    // copied again and again while they grow, and what is left over is
    // given back when the list is in (squeeze).
    for (int column = 0; column < columns.size(); ++column) {
        if (columns.at(column).kind != ValueKind::Text)
            continue;
        QByteArray &text = data[size_t(column)].texts.bytes;
        text.reserve(qsizetype(text.size() * expectedRows / rows * 11 / 10));
    }
}

void GridModel::appendValue(Values &values, ValueKind kind, const QVariant &value)
{
    switch (kind) {
    case ValueKind::Text:
        if (value.isNull())
            values.texts.appendUtf8({});
        else if (value.metaType().id() == QMetaType::QString)
            values.texts.append(*static_cast<const QString *>(value.constData()));
        else
            values.texts.append(value.toString());
        return;
    case ValueKind::Number: {
        const auto number = realValue(value);
        values.reals.push_back(number.value_or(0));
        values.missing.push_back(!number);
        return;
    }
    case ValueKind::Money:
    case ValueKind::Quantity: {
        const auto scaled = scaledValue(value, kind);
        values.whole.push_back(scaled.value_or(0));
        values.missing.push_back(!scaled);
        return;
    }
    case ValueKind::Date:
    case ValueKind::DateTime: {
        const auto time = timeValue(value, kind);
        values.whole.push_back(time.value_or(0));
        values.missing.push_back(!time);
        return;
    }
    }
}

void GridModel::Spans::reserve(size_t rows)
{
    m_reserved = rows;
    if (m_mode == Mode::Coded)
        m_codes.reserve(rows);
    if (m_mode == Mode::Full) {
        m_starts.reserve(rows);
        m_lengths.reserve(rows);
    }
}

std::optional<quint8> GridModel::Spans::codeOf(quint32 start, quint32 length)
{
    const quint64 key = quint64(start) << 32 | length;
    if (const auto found = m_numbers.constFind(key); found != m_numbers.cend())
        return *found;
    if (m_table.size() >= kMostCodes)
        return std::nullopt;
    const auto number = quint8(m_table.size());
    m_table.emplace_back(start, length);
    m_numbers.insert(key, number);
    return number;
}

void GridModel::Spans::push_back(quint32 start, quint32 length)
{
    if (m_mode == Mode::Shared && m_rows > 0) {
        if (start == this->start(0) && length == this->length(0)) {
            ++m_rows;
            return;
        }
        code();
    }
    if (m_mode == Mode::Coded) {
        if (const std::optional<quint8> number = codeOf(start, length)) {
            m_codes.push_back(*number);
            ++m_rows;
            return;
        }
        spread();
    }
    if (length >= kLong)
        m_long.emplace_back(quint32(m_rows), length);
    m_starts.push_back(start);
    m_lengths.push_back(quint8(std::min<quint32>(length, kLong)));
    ++m_rows;
}

void GridModel::Spans::code()
{
    const quint32 start = this->start(0);
    const quint32 length = this->length(0);
    m_mode = Mode::Coded;
    m_starts = {};
    m_lengths = {};
    m_long = {};
    codeOf(start, length);
    m_codes.reserve(std::max(m_reserved, m_rows + 1));
    m_codes.assign(m_rows, 0);
}

void GridModel::Spans::spread()
{
    const size_t room = std::max(m_reserved, m_rows + 1);
    std::vector<quint32> starts;
    std::vector<quint8> lengths;
    std::vector<std::pair<quint32, quint32>> longer;
    starts.reserve(room);
    lengths.reserve(room);
    for (size_t row = 0; row < m_rows; ++row) {
        const quint32 length = this->length(row);
        starts.push_back(start(row));
        lengths.push_back(quint8(std::min<quint32>(length, kLong)));
        if (length >= kLong)
            longer.emplace_back(quint32(row), length);
    }
    m_mode = Mode::Full;
    m_starts = std::move(starts);
    m_lengths = std::move(lengths);
    m_long = std::move(longer);
    m_codes = {};
    m_table = {};
    m_numbers = {};
}

quint32 GridModel::Spans::longLength(size_t row) const
{
    const auto found = std::lower_bound(m_long.begin(), m_long.end(), std::pair<quint32, quint32>(quint32(row), 0));
    return found->second;
}

void GridModel::Spans::set(size_t row, quint32 start, quint32 length)
{
    if (m_mode == Mode::Shared) {
        if (start == this->start(0) && length == this->length(0))
            return;
        code();
    }
    if (m_mode == Mode::Coded) {
        if (const std::optional<quint8> number = codeOf(start, length)) {
            m_codes[row] = *number;
            return;
        }
        spread();
    }
    const std::pair<quint32, quint32> kept(quint32(row), length);
    const auto found = std::lower_bound(m_long.begin(), m_long.end(), std::pair<quint32, quint32>(quint32(row), 0));
    const bool held = found != m_long.end() && found->first == row;
    if (length >= kLong && held)
        *found = kept;
    else if (length >= kLong)
        m_long.insert(found, kept);
    else if (held)
        m_long.erase(found);
    m_starts[row] = start;
    m_lengths[row] = quint8(std::min<quint32>(length, kLong));
}

GridModel::Spans GridModel::Spans::head(size_t rows) const
{
    Spans first;
    first.reserve(std::min(rows, m_rows));
    for (size_t row = 0; row < std::min(rows, m_rows); ++row)
        first.push_back(start(row), length(row));
    return first;
}

GridModel::Spans GridModel::Spans::tail(size_t from) const
{
    Spans rest;
    rest.reserve(m_rows > from ? m_rows - from : 0);
    for (size_t row = from; row < m_rows; ++row)
        rest.push_back(start(row), length(row));
    return rest;
}

template <>
bool GridModel::Numbers<qint64>::fits(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// A real is narrowed only when it comes back the same to the last bit: a
// whole number, and not the zero with a sign.
template <>
bool GridModel::Numbers<double>::fits(double value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()
           && double(qint32(value)) == value && !(value == 0 && std::signbit(value));
}

template <>
bool GridModel::Numbers<qint64>::alike(qint64 a, qint64 b)
{
    return a == b;
}

template <>
bool GridModel::Numbers<double>::alike(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename Wide>
void GridModel::Numbers<Wide>::reserve(size_t rows)
{
    m_reserved = rows;
    if (m_width == Width::Narrow)
        m_narrow.reserve(rows);
    else if (m_width == Width::Full)
        m_wide.reserve(rows);
}

template <typename Wide>
void GridModel::Numbers<Wide>::push_back(Wide value)
{
    if (m_width == Width::Same) {
        if (m_same == 0 || alike(value, m_value)) {
            m_value = value;
            ++m_same;
            return;
        }
        spread(value);
    }
    if (m_width == Width::Narrow && !fits(value))
        widen();
    if (m_width == Width::Narrow)
        m_narrow.push_back(qint32(value));
    else
        m_wide.push_back(value);
}

template <typename Wide>
void GridModel::Numbers<Wide>::set(size_t row, Wide value)
{
    if (m_width == Width::Same) {
        if (alike(value, m_value))
            return;
        spread(value);
    }
    if (m_width == Width::Narrow && !fits(value))
        widen();
    if (m_width == Width::Narrow)
        m_narrow[row] = qint32(value);
    else
        m_wide[row] = value;
}

template <typename Wide>
void GridModel::Numbers<Wide>::spread(Wide coming)
{
    const size_t room = std::max(m_reserved, m_same + 1);
    if (fits(m_value) && fits(coming)) {
        m_width = Width::Narrow;
        m_narrow.reserve(room);
        m_narrow.assign(m_same, qint32(m_value));
    } else {
        m_width = Width::Full;
        m_wide.reserve(room);
        m_wide.assign(m_same, m_value);
    }
    m_same = 0;
}

template <typename Wide>
void GridModel::Numbers<Wide>::widen()
{
    m_wide.reserve(std::max(m_narrow.capacity(), m_narrow.size() + 1));
    m_wide.assign(m_narrow.begin(), m_narrow.end());
    m_narrow = {};
    m_width = Width::Full;
}

template <typename Wide>
void GridModel::Numbers<Wide>::appendTo(std::vector<Wide> &out) const
{
    if (m_width == Width::Same)
        out.insert(out.end(), m_same, m_value);
    else if (m_width == Width::Narrow)
        out.insert(out.end(), m_narrow.begin(), m_narrow.end());
    else
        out.insert(out.end(), m_wide.begin(), m_wide.end());
}

template <typename Wide>
GridModel::Numbers<Wide> GridModel::Numbers<Wide>::head(size_t rows) const
{
    Numbers first;
    first.m_width = m_width;
    first.m_value = m_value;
    first.m_same = std::min(rows, m_same);
    const auto front = [rows](const auto &all) {
        return std::decay_t<decltype(all)>(all.begin(), all.begin() + qsizetype(std::min(rows, all.size())));
    };
    first.m_narrow = front(m_narrow);
    first.m_wide = front(m_wide);
    return first;
}

template <typename Wide>
GridModel::Numbers<Wide> GridModel::Numbers<Wide>::tail(size_t from) const
{
    Numbers rest;
    rest.reserve(size() > from ? size() - from : 0);
    for (size_t row = from; row < size(); ++row)
        rest.push_back((*this)[row]);
    return rest;
}

template class GridModel::Numbers<qint64>;
template class GridModel::Numbers<double>;

void GridModel::PackedTexts::append(QStringView value)
{
    const QByteArray utf8 = value.toUtf8();
    appendUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void GridModel::PackedTexts::appendUtf8(std::string_view value)
{
    const qsizetype start = bytes.size();
    // Room grows by halves: the block is not copied at every row.
    const qsizetype wanted = start + qsizetype(value.size());
    if (wanted > bytes.capacity())
        bytes.reserve(std::max(wanted, bytes.capacity() + bytes.capacity() / 2));
    bytes.append(value.data(), qsizetype(value.size()));
    spans.push_back(quint32(start), quint32(value.size()));
}

void GridModel::PackedTexts::replace(int row, std::string_view value)
{
    spans.set(size_t(row), quint32(bytes.size()), quint32(value.size()));
    bytes.append(value.data(), qsizetype(value.size()));
}

GridModel::PackedTexts GridModel::PackedTexts::head(int rows) const
{
    PackedTexts first;
    first.spans = spans.head(size_t(rows));
    qsizetype end = 0;
    for (size_t row = 0; row < first.spans.size(); ++row)
        end = std::max<qsizetype>(end, qsizetype(first.spans.start(row)) + first.spans.length(row));
    first.bytes = bytes.left(end);
    return first;
}

GridModel::PackedTexts GridModel::PackedTexts::tail(int from) const
{
    // The bytes are shared, not copied.
    return {bytes, spans.tail(size_t(from))};
}

GridModel::Values GridModel::Values::tail(int from) const
{
    return {texts.tail(from), whole.tail(size_t(from)), reals.tail(size_t(from)),
            std::vector<bool>(missing.begin() + std::min<size_t>(size_t(from), missing.size()), missing.end())};
}

GridModel::Values GridModel::Values::head(int rows) const
{
    return {texts.head(rows), whole.head(size_t(rows)), reals.head(size_t(rows)),
            std::vector<bool>(missing.begin(), missing.begin() + std::min<size_t>(size_t(rows), missing.size()))};
}

void GridModel::Values::squeeze()
{
    // In place: the bytes are not copied.
    texts.bytes.squeeze();
}

namespace {

// The text without the white space around it, as QString::trimmed takes
// it away from the ASCII.
std::string_view trimmedText(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

int digitsOf(std::string_view text, size_t from, size_t count)
{
    int value = 0;
    for (size_t i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A date or a date and time in the stored form ("yyyy-MM-dd", "yyyy-MM-dd
// HH:mm:ss") read from its bytes, as timeValue reads it; nothing for any
// other text, which takes the general way.
std::optional<qint64> storedTimeValue(std::string_view text, ValueKind kind)
{
    if ((text.size() != 10 && text.size() != 19) || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const int year = digitsOf(text, 0, 4);
    const int month = digitsOf(text, 5, 2);
    const int day = digitsOf(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (kind == ValueKind::Date)
        return date.toJulianDay();
    if (text.size() == 10)
        return date.toJulianDay() * kMsPerDay;
    if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const QTime time(digitsOf(text, 11, 2), digitsOf(text, 14, 2), digitsOf(text, 17, 2));
    if (!time.isValid())
        return std::nullopt;
    return date.toJulianDay() * kMsPerDay + time.msecsSinceStartOfDay();
}

}  // namespace

bool GridModel::repeatsLastText(Values &values, ValueKind kind, const db::Cell &cell, const LastText &last)
{
    if (!last.held || cell.type != db::Cell::Type::Text || cell.text != last.text)
        return false;
    switch (kind) {
    case ValueKind::Text:
        if (values.texts.spans.empty())
            return false;
        values.texts.spans.repeatLast();
        return true;
    case ValueKind::Date:
    case ValueKind::DateTime:
        if (values.whole.empty())
            return false;
        values.whole.push_back(values.whole.back());
        values.missing.push_back(values.missing.back());
        return true;
    default:
        return false;
    }
}

void GridModel::appendText(PackedTexts &texts, std::string_view text, LastText &last)
{
    if (last.many) {
        texts.appendUtf8(text);
        return;
    }
    const auto seen = last.seen.constFind(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    if (seen != last.seen.cend()) {
        texts.spans.push_back(seen->first, seen->second);
        return;
    }
    const auto start = quint32(texts.bytes.size());
    texts.appendUtf8(text);
    // Past the spans Spans numbers, a column keeps a span a row anyway.
    constexpr qsizetype kMostSeen = 256;
    if (last.seen.size() >= kMostSeen) {
        last.seen = {};
        last.many = true;
        return;
    }
    last.seen.insert(QByteArray(text.data(), qsizetype(text.size())), {start, quint32(text.size())});
}

void GridModel::appendCell(Values &values, ValueKind kind, const db::Cell &cell, LastText &last)
{
    using Type = db::Cell::Type;
    // A text like the row before's (a day, a cashier, a payment kind) is
    // that row's value again: read once, kept once.
    if (repeatsLastText(values, kind, cell, last))
        return;
    last.held = cell.type == Type::Text;
    if (last.held)
        last.text.assign(cell.text);
    // The common cases straight from the engine's own value: texts turned
    // into UTF-16 once, stored numbers into whole kuruş or thousandths
    // without a text in between.
    if (cell.type == Type::Null && kind != ValueKind::Text) {
        if (kind == ValueKind::Number)
            values.reals.push_back(0);
        else
            values.whole.push_back(0);
        values.missing.push_back(true);
        return;
    }
    switch (kind) {
    case ValueKind::Text:
        if (cell.type == Type::Text) {
            appendText(values.texts, cell.text, last);
            return;
        }
        if (cell.type == Type::Null) {
            // Every empty cell shares one span, as a repeated text does.
            appendText(values.texts, {}, last);
            return;
        }
        break;
    case ValueKind::Money:
    case ValueKind::Quantity:
        if (cell.type == Type::Real || cell.type == Type::Integer) {
            const double stored = cell.type == Type::Real ? cell.real : double(cell.integer);
            values.whole.push_back(kind == ValueKind::Money ? Money::fromStored(stored).kurus()
                                                            : Quantity::fromStored(stored).thousandths());
            values.missing.push_back(false);
            return;
        }
        break;
    case ValueKind::Number:
        if (cell.type == Type::Real || cell.type == Type::Integer) {
            values.reals.push_back(cell.type == Type::Real ? cell.real : double(cell.integer));
            values.missing.push_back(false);
            return;
        }
        break;
    case ValueKind::Date:
    case ValueKind::DateTime:
        if (cell.type == Type::Text) {
            if (const auto time = storedTimeValue(cell.text, kind)) {
                values.whole.push_back(*time);
                values.missing.push_back(false);
                return;
            }
        }
        break;
    }
    appendValue(values, kind, cell.toVariant());
}

QString GridModel::readRows(db::RowReader &reader, const Columns &columns, std::vector<Values> *data, int *count,
                            const std::function<bool()> &stopped, const FirstRows &firstRows, qint64 expectedRows)
{
    data->assign(size_t(columns.size()), Values());
    *count = 0;
    if (reader.failed())
        return reader.error();
    std::vector<Multiplied> multiplied;
    const QString unfit = multipliedColumns(columns, &multiplied);
    if (!unfit.isEmpty())
        return unfit;
    std::vector<int> fields;
    for (const Column &column : columns) {
        const int at = column.factors ? 0 : reader.fieldIndex(column.field);
        if (at < 0)
            return QStringLiteral("Listede sütun yok: %1").arg(column.field);
        fields.push_back(column.factors ? -1 : at);
    }
    if (reader.size() > 0 || expectedRows > 0)
        reserveRows(columns, *data, reader.size() > 0 ? reader.size() : int(expectedRows));
    std::vector<LastText> lastTexts(size_t(columns.size()));
    while (reader.next()) {
        for (int column = 0; column < columns.size(); ++column) {
            if (fields[size_t(column)] < 0)
                continue;
            db::Cell cell = reader.cell(fields[size_t(column)]);
            if (columns.at(column).trim && cell.type == db::Cell::Type::Text)
                cell.text = trimmedText(cell.text);
            appendCell((*data)[size_t(column)], columns.at(column).kind, cell, lastTexts[size_t(column)]);
        }
        appendMultiplied(*data, multiplied, size_t(*count));
        ++*count;
        if (firstRows && *count == kFirstRows)
            firstRows(*data, *count);
        if (*count == kSampleRows && expectedRows > kSampleRows)
            reserveTexts(columns, *data, *count, expectedRows);
        if (stopped && *count % 1024 == 0 && stopped())
            return QStringLiteral("Liste okunamadı: okuma durduruldu.");
    }
    return reader.error();
}

QString GridModel::multipliedColumns(const Columns &columns, std::vector<Multiplied> *multiplied)
{
    const auto columnOf = [&columns](const QString &field, ValueKind kind) {
        for (int column = 0; column < columns.size(); ++column) {
            const Column &each = columns.at(column);
            if (!each.factors && each.kind == kind && each.field.compare(field, Qt::CaseInsensitive) == 0)
                return column;
        }
        return -1;
    };
    for (int column = 0; column < columns.size(); ++column) {
        const Column &each = columns.at(column);
        if (!each.factors)
            continue;
        const Multiplied product{column, columnOf(each.factors->first, ValueKind::Quantity),
                                 columnOf(each.factors->second, ValueKind::Money)};
        if (each.kind != ValueKind::Money || product.quantity < 0 || product.price < 0)
            return QStringLiteral("Listede sütun yok: %1").arg(each.field);
        multiplied->push_back(product);
    }
    return {};
}

void GridModel::appendMultiplied(std::vector<Values> &data, const std::vector<Multiplied> &multiplied, size_t row)
{
    for (const Multiplied &product : multiplied) {
        const Values &quantity = data[size_t(product.quantity)];
        const Values &price = data[size_t(product.price)];
        Values &values = data[size_t(product.column)];
        const bool missing = quantity.missing[row] || price.missing[row];
        values.whole.push_back(
            missing ? 0 : (Quantity::fromThousandths(quantity.whole[row]) * Money::fromKurus(price.whole[row])).kurus());
        values.missing.push_back(missing);
    }
}

void GridModel::appendRows(std::vector<Values> data, int count)
{
    if (count <= 0)
        return;
    beginInsertRows({}, m_rows, m_rows + count - 1);
    // Kept as read: a long list is not copied again part by part.
    for (size_t column = 0; column < m_values.size(); ++column)
        m_values[column].push_back(std::move(data[column]));
    m_firstRows.push_back(m_rows);
    m_rows += count;
    m_ticked.resize(size_t(m_rows), false);
    for (FilterKeys &keys : m_keys)
        keys = FilterKeys();
    for (SortKeys &keys : m_sortKeys)
        keys = SortKeys();
    endInsertRows();
}

void GridModel::adoptRows(std::vector<Values> data, int count)
{
    beginResetModel();
    clearRows();
    for (size_t column = 0; column < m_values.size(); ++column)
        m_values[column].front() = std::move(data[column]);
    m_rows = count;
    m_ticked.assign(size_t(count), false);
    endResetModel();
}

bool GridModel::load(const QSqlDatabase &database, const QString &sql, const QVariantList &values, QString *error)
{
    std::vector<Values> data;
    int count = 0;
    QString failure;
    {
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

void GridModel::finishLoad(const QString &failure, QString *error)
{
    // A load in the background that was still running is overtaken.
    stopReaders();
    if (m_loading) {
        m_loading = false;
        emit loaded(failure.isEmpty(), failure);
    }
    if (error)
        *error = failure;
}

void GridModel::loadInBackground(const QSqlDatabase &database, const QString &sql, const QVariantList &values)
{
    stopReaders();
    m_loading = true;
    m_headRows = 0;
    emit loadingStarted();
    const Read read{database.connectionName(), sql, values, m_columns};
    // One thread of the machine's stays with the screen.
    db::PartedRead::Plan plan;
    plan.readers = std::clamp(QThread::idealThreadCount() - 1, 1, 4);
    plan.fewestRows = kPartedFrom;
    plan.firstPartRows = kFirstPartRows;
    m_runner.start([this, read, plan](background::Runner::Run run) {
        // The first rows go to the screen while the rest are read.
        const FirstRows showFirstRows = [this, run](const std::vector<Values> &data, int count) {
            auto first = std::make_shared<std::vector<Values>>();
            first->reserve(data.size());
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
        std::atomic<bool> parted{false};
        const std::function<bool()> stopped = background::Runner::stopTest();
        const QString failure = db::PartedRead::read(
            read.source, read.sql, read.values, plan,
            [&](db::RowReader &rows, const db::PartedRead::Part &part) {
                if (part.whole)
                    return readRows(rows, read.columns, &whole->data, &whole->count, stopped, showFirstRows);
                parted = true;
                auto own = std::make_shared<Part>();
                const QString result = readRows(rows, read.columns, &own->data, &own->count,
                                                [&part, &stopped] { return part.stopped() || stopped(); }, {},
                                                part.expectedRows);
                if (result.isEmpty())
                    m_runner.handBack(run, [this, index = part.index, own] { receivePart(index, own); });
                return result;
            },
            stopped);
        m_runner.handBack(run, [this, whole, parted = parted.load(), failure] {
            m_loading = false;
            if (!failure.isEmpty()) {
                adoptRows(std::vector<Values>(size_t(m_columns.size())), 0);
            } else if (parted) {
                joinParts();
            } else if (m_headRows > 0 && whole->count >= m_headRows) {
                // The first rows stay as shown, with whatever was done
                // on them meanwhile (a row chosen, a cell typed): the
                // rest come below them.
                std::vector<Values> rest;
                rest.reserve(whole->data.size());
                for (const Values &column : whole->data)
                    rest.push_back(column.tail(m_headRows));
                appendRows(std::move(rest), whole->count - m_headRows);
            } else {
                adoptRows(std::move(whole->data), whole->count);
            }
            // Room reserved for rows still coming is given back.
            for (std::vector<Values> &segments : m_values) {
                for (Values &values : segments)
                    values.squeeze();
            }
            emit loaded(failure.isEmpty(), failure);
        });
    });
}

void GridModel::receivePart(int index, const std::shared_ptr<Part> &part)
{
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

void GridModel::joinParts()
{
    // In order, each when the ones above it are in.
    for (auto ready = m_parts.find(m_nextPart); ready != m_parts.end(); ready = m_parts.find(m_nextPart)) {
        Part &joined = *ready->second;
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
    std::vector<Multiplied> multiplied;
    multipliedColumns(m_columns, &multiplied);
    size_t at = 0;
    for (const QVariantList &row : rows) {
        for (int column = 0; column < m_columns.size(); ++column) {
            const Column &each = m_columns.at(column);
            const QVariant value = column < row.size() ? row.at(column) : QVariant();
            if (!each.factors)
                appendValue(data[size_t(column)], each.kind, each.trim ? QVariant(value.toString().trimmed()) : value);
        }
        appendMultiplied(data, multiplied, at++);
    }
    adoptRows(std::move(data), int(rows.size()));
    finishLoad({}, nullptr);
}

void GridModel::setValue(int row, int column, const QVariant &value)
{
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns.size())
        return;
    // The new value is converted on its own, then put into its row.
    Values converted;
    appendValue(converted, m_columns.at(column).kind, value);
    int at = row;
    Values &values = const_cast<Values &>(valuesOf(column, at));
    if (!converted.texts.spans.empty())
        values.texts.replace(at, converted.texts.at(0));
    if (!converted.whole.empty())
        values.whole.set(size_t(at), converted.whole[0]);
    if (!converted.reals.empty())
        values.reals.set(size_t(at), converted.reals[0]);
    if (!converted.missing.empty())
        values.missing[size_t(at)] = converted.missing.front();
    m_keys[column] = FilterKeys();
    m_sortKeys[column] = SortKeys();
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed);
}

const GridModel::Values &GridModel::valuesOf(int column, int &row) const
{
    const std::vector<Values> &segments = m_values[size_t(column)];
    if (segments.size() == 1)
        return segments.front();
    const size_t segment = size_t(std::upper_bound(m_firstRows.begin(), m_firstRows.end(), row) - m_firstRows.begin() - 1);
    row -= m_firstRows[segment];
    return segments[segment];
}

bool GridModel::isMissing(int row, int column) const
{
    const Values &values = valuesOf(column, row);
    return m_columns.at(column).kind != ValueKind::Text && values.missing[size_t(row)];
}

QVariant GridModel::value(int row, int column) const
{
    const Values &values = valuesOf(column, row);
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
    if (m_columns.at(column).kind == ValueKind::Text)
        return valuesOf(column, row).texts.string(row);
    return shownText(column, value(row, column));
}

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
                                           : trtext::formatScaled(value.value<Money>().kurus(), 2, definition.format);
    case ValueKind::Quantity:
        return definition.format.isEmpty()
                   ? value.value<Quantity>().text()
                   : trtext::formatScaled(value.value<Quantity>().thousandths(), 3, definition.format);
    case ValueKind::Number:
        return trtext::formatNumber(value.toDouble(), definition.format.isEmpty() ? kGeneralNumber : definition.format);
    case ValueKind::Date:
        return trtext::formatDate(value.toDate());
    case ValueKind::DateTime:
        return trtext::formatDateTime(value.toDateTime());
    }
    return {};
}

Money GridModel::money(int row, int column) const
{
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
        return trtext::parseNumber(text(row, column)).value_or(0);
    }
}

const GridModel::Keys &GridModel::filterKeys(int column) const
{
    FilterKeys &cache = m_keys[column];
    if (cache.built)
        return cache.keys;
    // Every row's text as shown, numbers without their thousands dots,
    // folded into one string.
    const ValueKind kind = m_columns.at(column).kind;
    Keys &keys = cache.keys;
    keys.spans.reserve(size_t(m_rows));
    if (kind == ValueKind::Text) {
        for (const Values &segment : m_values[size_t(column)]) {
            const PackedTexts &texts = segment.texts;
            for (size_t row = 0; row < texts.spans.size(); ++row) {
                // A text kept once for rows one after the other is folded once.
                if (row > 0 && texts.spans.start(row) == texts.spans.start(row - 1)
                    && texts.spans.length(row) == texts.spans.length(row - 1)) {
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
            trtext::appendFolded(keys.text, isNumeric(kind) ? QString(shown).remove(QLatin1Char('.')) : shown);
            keys.spans.push_back(start, quint32(keys.text.size()) - start);
        }
    }
    keys.text.squeeze();
    cache.built = true;
    return keys;
}

QStringView GridModel::filterKey(int row, int column) const
{
    return filterKeys(column).at(row);
}

const GridModel::SortKeys &GridModel::sortKeys(int column) const
{
    SortKeys &keys = m_sortKeys[column];
    if (!keys.built) {
        const Keys &folded = filterKeys(column);
        const QString key = trtext::alphabeticalKey(folded.text);
        keys.bytes.resize(key.size() * 2);
        qsizetype at = 0;
        for (QChar ch : key) {
            keys.bytes[at++] = char(ch.unicode() >> 8);
            keys.bytes[at++] = char(ch.unicode() & 0xFF);
        }
        keys.spans.reserve(folded.spans.size());
        for (size_t i = 0; i < folded.spans.size(); ++i)
            keys.spans.push_back(folded.spans.start(i) * 2, folded.spans.length(i) * 2);
        keys.built = true;
    }
    return keys;
}

namespace {

// Sorts rows by a value per row; equal values by row, so the result does not
// depend on the order the rows came in.
template <typename Compare>
void sortByValue(std::vector<int> &rows, Qt::SortOrder order, Compare compare)
{
    const bool descending = order == Qt::DescendingOrder;
    std::sort(rows.begin(), rows.end(), [&](int left, int right) {
        const int compared = compare(left, right);
        if (compared != 0)
            return descending ? compared > 0 : compared < 0;
        return left < right;
    });
}

}  // namespace

void GridModel::sortRows(std::vector<int> &rows, int column, Qt::SortOrder order) const
{
    // The numbers of every segment in one piece and in full width, for
    // quick comparing.
    const std::vector<Values> &segments = m_values[size_t(column)];
    struct {
        std::vector<qint64> whole;
        std::vector<double> reals;
        std::vector<bool> missing;
    } values;
    if (m_columns.at(column).kind != ValueKind::Text) {
        for (const Values &segment : segments) {
            segment.whole.appendTo(values.whole);
            segment.reals.appendTo(values.reals);
            values.missing.insert(values.missing.end(), segment.missing.begin(), segment.missing.end());
        }
    }
    switch (m_columns.at(column).kind) {
    case ValueKind::Text: {
        const SortKeys &keys = sortKeys(column);
        std::vector<std::string_view> views(static_cast<size_t>(m_rows));
        for (size_t row = 0; row < views.size(); ++row)
            views[row] = std::string_view(keys.bytes.constData() + keys.spans.start(row), keys.spans.length(row));
        sortByValue(rows, order, [&](int left, int right) { return views[size_t(left)].compare(views[size_t(right)]); });
        return;
    }
    case ValueKind::Number:
        sortByValue(rows, order, [&](int left, int right) {
            if (values.missing[left] || values.missing[right])
                return threeWay(!values.missing[left], !values.missing[right]);
            return threeWay(values.reals[left], values.reals[right]);
        });
        return;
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
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column());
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
    const std::optional<QVariant> stored = writer(index.row(), index.column(), value.toString());
    if (!stored)
        return false;
    setValue(index.row(), index.column(), *stored);
    return true;
}

void GridModel::setTickable(bool tickable)
{
    m_tickable = tickable;
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::CheckStateRole});
}

bool GridModel::isTicked(int row) const
{
    return row >= 0 && size_t(row) < m_ticked.size() && m_ticked[size_t(row)];
}

void GridModel::setTicked(int row, bool ticked)
{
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
    m_ticked.assign(size_t(m_rows), ticked);
    emit dataChanged(index(0, 0), index(m_rows - 1, 0), {Qt::CheckStateRole});
    emit ticksChanged();
}

void GridModel::setCaption(int column, const QString &caption)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns.at(section).caption;
    // A row has no caption of its own.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return {};
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace grid
