/*
 * Turns rows read from a query, and single QVariant values, into compact typed columns for a list
 * grid. RowsBuilder takes each cell straight into its column's store where it knows the form, and
 * hands other forms to appendValue; the products of a row are worked out last, from the values
 * just added. The stores begin in their smallest layout and move to a wider one when a value no
 * longer fits, never back in place. Rows are matched by position alone, so a value that cannot be
 * read still takes a row: a zero with its missing flag set, or an empty text.
 */
#include "core/grid/gridrows.h"

#include "core/db/database.h"
#include "core/db/rowreader.h"
#include "platform/money.h"
#include "platform/turkishtext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace grid {

namespace {

// A value handed over by a query or a screen, as whole kuruş or thousandths.
std::optional<qint64> scaledValue(const QVariant &value, ValueKind kind)
{
    // No value and an unreadable value both come back as nothing, which the caller records as
    // missing, not as a true zero.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // An amount or a quantity already holds its exact count, so it is taken by its own type and
    // never passes through a double. The column's kind decides only how text and plain numbers are
    // read.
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
    // Any other type, such as an integer or a double, counts as a number in the stored form; one
    // that does not convert is missing.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return kind == ValueKind::Money ? Money::fromStored(number).kurus() : Quantity::fromStored(number).thousandths();
}

// The counterpart of scaledValue for Number columns: the same order of checks, but the result
// stays a double and is not scaled to a whole count.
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

// A date as its Julian day; a date and time as the milliseconds of the wall
// clock from the start of the Julian calendar, as stored, with no time zone.
std::optional<qint64> timeValue(const QVariant &value, ValueKind kind)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    // The date part decides: without a valid date there is no value, whatever the time says.
    const QDate date = db::dateFromDb(value);
    if (!date.isValid())
        return std::nullopt;
    if (kind == ValueKind::Date)
        return date.toJulianDay();
    const QTime time = db::timeOfDayFromDb(value);
    // A date with no valid time counts as midnight. 2024-01-01 is Julian day 2460311, so it gives
    // 2460311 * 86400000 = 212570870400000, and one second past midnight gives 1000 more.
    return date.toJulianDay() * kMsPerDay + (time.isValid() ? time.msecsSinceStartOfDay() : 0);
}

}  // namespace

// Expects `data` to hold an element for each column already; it makes room in the members the
// column's kind uses and leaves the others without an allocation.
void reserveRows(const Columns &columns, std::vector<ColumnValues> &data, int rows)
{
    for (int column = 0; column < columns.size(); ++column) {
        ColumnValues &values = data[size_t(column)];
        switch (columns.at(column).kind) {
        case ValueKind::Text:
            // Only the spans get room here, as the number of rows says nothing about the bytes of
            // the texts; RowsBuilder::reserveTexts estimates those later.
            values.texts.spans.reserve(size_t(rows));
            break;
        case ValueKind::Number:
            values.reals.reserve(size_t(rows));
            values.missing.reserve(size_t(rows));
            break;
        // Money, Quantity, Date and DateTime are all held as whole numbers.
        default:
            values.whole.reserve(size_t(rows));
            values.missing.reserve(size_t(rows));
            break;
        }
    }
}

// Adds exactly one row. For every kind but Text the value and its missing flag must be pushed
// together, or later rows would be read with another row's flag.
void appendValue(ColumnValues &values, ValueKind kind, const QVariant &value)
{
    switch (kind) {
    case ValueKind::Text:
        // Text has no missing flag, so a null becomes an empty text and can no longer be told from
        // one.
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

// While one span serves every row, the wish is only remembered, so a column that never varies
// takes no room for its rows; code() and spread() use m_reserved when they lay the rows out.
void Spans::reserve(size_t rows)
{
    m_reserved = rows;
    if (m_mode == Mode::Coded)
        m_codes.reserve(rows);
    if (m_mode == Mode::Full) {
        m_starts.reserve(rows);
        m_lengths.reserve(rows);
    }
}

// Finds the number of a span or gives it the next one. Numbers are places in m_table and are not
// given back when set() leaves a span without rows, so the limit counts the spans ever met in this
// mode, not those in use.
std::optional<quint8> Spans::codeOf(quint32 start, quint32 length)
{
    // Start and length packed side by side in 64 bits, so two different spans cannot have the same
    // key.
    const quint64 key = quint64(start) << 32 | length;
    if (const auto found = m_numbers.constFind(key); found != m_numbers.cend())
        return *found;
    if (m_table.size() >= kMostCodes)
        return std::nullopt;
    // Fits a byte: the check above leaves the size at 255 at most here.
    const auto number = quint8(m_table.size());
    m_table.emplace_back(start, length);
    m_numbers.insert(key, number);
    return number;
}

// Spans (0,3), (0,3), (3,2) show the steps: the first is stored, the second only raises m_rows to
// 2, and the third calls code(), which makes the codes 0, 0 before 1 is added for the new span.
// The 257th different span finds no number, so spread() runs and the row is stored in full.
void Spans::push_back(quint32 start, quint32 length)
{
    // The very first row has nothing to be compared with and drops to the end of the method, where
    // it becomes the one span kept for all.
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
    // kLong in the length byte is a marker, so a length of exactly 255 goes aside as well. A
    // length of 300 is stored as 255 with (row, 300) in m_long; taking the row number before
    // m_rows grows keeps that list sorted by row.
    if (length >= kLong)
        m_long.emplace_back(quint32(m_rows), length);
    m_starts.push_back(start);
    m_lengths.push_back(quint8(std::min<quint32>(length, kLong)));
    ++m_rows;
}

void Spans::code()
{
    // Both are read before anything changes, since start() and length() look where m_mode tells
    // them, and the vectors they read are emptied below.
    const quint32 start = this->start(0);
    const quint32 length = this->length(0);
    m_mode = Mode::Coded;
    m_starts = {};
    m_lengths = {};
    m_long = {};
    // The table is still empty, so the shared span gets number 0, which is the code every row so
    // far is then given.
    codeOf(start, length);
    m_codes.reserve(std::max(m_reserved, m_rows + 1));
    m_codes.assign(m_rows, 0);
}

void Spans::spread()
{
    // Room for at least one row more, as push_back adds its row right after this.
    const size_t room = std::max(m_reserved, m_rows + 1);
    std::vector<quint32> starts;
    std::vector<quint8> lengths;
    std::vector<std::pair<quint32, quint32>> longer;
    starts.reserve(room);
    lengths.reserve(room);
    // The new vectors are built aside because start() and length() still read the codes and the
    // table; m_mode may change only once every row is copied.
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

quint32 Spans::longLength(size_t row) const
{
    // The list is sorted by row, and (row, 0) sorts before any entry of that row, so the search
    // lands on it. The result is not checked against the end: this may be called only for a row
    // whose length byte is kLong.
    const auto found = std::lower_bound(m_long.begin(), m_long.end(), std::pair<quint32, quint32>(quint32(row), 0));
    return found->second;
}

// Follows the same steps as push_back, but for a row that must already exist; m_rows stays as it
// is.
void Spans::set(size_t row, quint32 start, quint32 length)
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
    // The row's entry in m_long must agree with its length byte: it is changed, inserted or erased
    // as the old and new lengths ask. Inserting at the place found keeps the list sorted for
    // longLength.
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

// Built again row by row, so the copy settles in the smallest layout its own rows allow, even when
// this one is spread. Asking for more rows than there are gives them all.
Spans Spans::head(size_t rows) const
{
    Spans first;
    first.reserve(std::min(rows, m_rows));
    for (size_t row = 0; row < std::min(rows, m_rows); ++row)
        first.push_back(start(row), length(row));
    return first;
}

// A `from` at or past the end gives no rows.
Spans Spans::tail(size_t from) const
{
    Spans rest;
    rest.reserve(m_rows > from ? m_rows - from : 0);
    for (size_t row = from; row < m_rows; ++row)
        rest.push_back(start(row), length(row));
    return rest;
}

template <>
bool Numbers<qint64>::fits(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// A real is narrowed only when it comes back the same to the last bit: a
// whole number, and not the zero with a sign.
template <>
bool Numbers<double>::fits(double value)
{
    // The range is tested first because converting a double outside it to qint32 is undefined; NaN
    // fails these comparisons too. 2.5 is within range but comes back as 2, so it stays wide.
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()
           && double(qint32(value)) == value && !(value == 0 && std::signbit(value));
}

template <>
bool Numbers<qint64>::alike(qint64 a, qint64 b)
{
    return a == b;
}

template <>
bool Numbers<double>::alike(double a, double b)
{
    // Comparing bytes tells 0.0 from -0.0 and finds a NaN alike to one with the same bits, where
    // == would say the opposite in both cases.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

template <typename Wide>
void Numbers<Wide>::reserve(size_t rows)
{
    m_reserved = rows;
    if (m_width == Width::Narrow)
        m_narrow.reserve(rows);
    else if (m_width == Width::Full)
        m_wide.reserve(rows);
}

template <typename Wide>
void Numbers<Wide>::push_back(Wide value)
{
    if (m_width == Width::Same) {
        // With no rows yet m_value means nothing, so the first value simply takes its place.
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
void Numbers<Wide>::set(size_t row, Wide value)
{
    if (m_width == Width::Same) {
        if (alike(value, m_value))
            return;
        spread(value);
    }
    // One value that does not fit moves the whole column to full width. Right after spread() this
    // does not happen, as the new value was weighed there.
    if (m_width == Width::Narrow && !fits(value))
        widen();
    if (m_width == Width::Narrow)
        m_narrow[row] = qint32(value);
    else
        m_wide[row] = value;
}

// Lays out the rows of the one repeated value, without adding the coming one. Weighing both values
// at once avoids a narrow copy that would have to be widened straight away: 0, 0 followed by
// 5000000000 goes directly to full width.
template <typename Wide>
void Numbers<Wide>::spread(Wide coming)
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
    // From here size() counts the vector in use, and m_same no longer says anything.
    m_same = 0;
}

template <typename Wide>
void Numbers<Wide>::widen()
{
    // The room asked for earlier is kept, with space for at least the value about to be pushed.
    m_wide.reserve(std::max(m_narrow.capacity(), m_narrow.size() + 1));
    m_wide.assign(m_narrow.begin(), m_narrow.end());
    m_narrow = {};
    m_width = Width::Full;
}

template <typename Wide>
void Numbers<Wide>::appendTo(std::vector<Wide> &out) const
{
    if (m_width == Width::Same)
        out.insert(out.end(), m_same, m_value);
    else if (m_width == Width::Narrow)
        out.insert(out.end(), m_narrow.begin(), m_narrow.end());
    else
        out.insert(out.end(), m_wide.begin(), m_wide.end());
}

// Copies the layout as it stands, unlike tail(), which pushes the values again and may end up in a
// smaller one. The vectors not in use are empty, so cutting them does nothing.
template <typename Wide>
Numbers<Wide> Numbers<Wide>::head(size_t rows) const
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
Numbers<Wide> Numbers<Wide>::tail(size_t from) const
{
    Numbers rest;
    rest.reserve(size() > from ? size() - from : 0);
    for (size_t row = from; row < size(); ++row)
        rest.push_back((*this)[row]);
    return rest;
}

// The members are defined in this source file and not in the header, so both forms used must be
// instantiated here for other sources to link. This has to come after the specialisations of
// fits() and alike().
template class Numbers<qint64>;
template class Numbers<double>;

void PackedTexts::append(QStringView value)
{
    const QByteArray utf8 = value.toUtf8();
    appendUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void PackedTexts::appendUtf8(std::string_view value)
{
    // The start is taken before the bytes are added, as it is where this text will begin.
    const qsizetype start = bytes.size();
    // Room grows by halves: the block is not copied at every row.
    const qsizetype wanted = start + qsizetype(value.size());
    // A full block of 1000 bytes that needs 1001 grows to 1500; a text longer than that half gets
    // just the room it needs.
    if (wanted > bytes.capacity())
        bytes.reserve(std::max(wanted, bytes.capacity() + bytes.capacity() / 2));
    bytes.append(value.data(), qsizetype(value.size()));
    spans.push_back(quint32(start), quint32(value.size()));
}

void PackedTexts::replace(int row, std::string_view value)
{
    // The span is set first, while the size of the block is still the place where the new text
    // will begin.
    spans.set(size_t(row), quint32(bytes.size()), quint32(value.size()));
    bytes.append(value.data(), qsizetype(value.size()));
}

PackedTexts PackedTexts::head(int rows) const
{
    PackedTexts first;
    first.spans = spans.head(size_t(rows));
    qsizetype end = 0;
    // The furthest end has to be looked for, since the last row need not lie last: a repeated text
    // points back, and a replaced one points to the end. If row 0 of two three-byte texts is
    // replaced by four bytes, its span is (6,4), and head(1) must keep 10 bytes.
    for (size_t row = 0; row < first.spans.size(); ++row)
        end = std::max<qsizetype>(end, qsizetype(first.spans.start(row)) + first.spans.length(row));
    first.bytes = bytes.left(end);
    return first;
}

PackedTexts PackedTexts::tail(int from) const
{
    // The bytes are shared, not copied.
    return {bytes, spans.tail(size_t(from))};
}

ColumnValues ColumnValues::tail(int from) const
{
    // The members a kind does not use are empty, so the place to cut is held within `missing`,
    // which has no entries in a Text column.
    return {texts.tail(from), whole.tail(size_t(from)), reals.tail(size_t(from)),
            std::vector<bool>(missing.begin() + std::min<size_t>(size_t(from), missing.size()), missing.end())};
}

ColumnValues ColumnValues::head(int rows) const
{
    return {texts.head(rows), whole.head(size_t(rows)), reals.head(size_t(rows)),
            std::vector<bool>(missing.begin(), missing.begin() + std::min<size_t>(size_t(rows), missing.size()))};
}

bool ColumnValues::sameAs(const ColumnValues &other) const
{
    if (texts.spans.size() != other.texts.spans.size() || missing != other.missing)
        return false;
    for (size_t row = 0; row < texts.spans.size(); ++row) {
        // Texts are compared by their bytes, not their spans: the same text may lie elsewhere in
        // the other block.
        if (texts.at(int(row)) != other.texts.at(int(row)))
            return false;
    }
    const auto same = [](const auto &mine, const auto &theirs) {
        if (mine.size() != theirs.size())
            return false;
        for (size_t row = 0; row < mine.size(); ++row) {
            if (!std::decay_t<decltype(mine)>::alike(mine[row], theirs[row]))
                return false;
        }
        return true;
    };
    return same(whole, other.whole) && same(reals, other.reals);
}

// No kind is passed in: the members of `from` that hold the row show which ones to extend. That
// works only if both columns are of the same kind.
void ColumnValues::appendRow(const ColumnValues &from, int row)
{
    const size_t at = size_t(row);
    if (at < from.texts.spans.size())
        texts.appendUtf8(from.texts.at(row));
    if (at < from.whole.size())
        whole.push_back(from.whole[at]);
    if (at < from.reals.size())
        reals.push_back(from.reals[at]);
    if (at < from.missing.size())
        missing.push_back(from.missing[at]);
}

// `at` must be a row already held. A replaced text is added at the end of the block, so replacing
// many makes the bytes grow while the number of rows stays the same.
void ColumnValues::setRow(int at, const ColumnValues &from, int row)
{
    const size_t to = size_t(at);
    const size_t of = size_t(row);
    if (of < from.texts.spans.size())
        texts.replace(at, from.texts.at(row));
    if (of < from.whole.size())
        whole.set(to, from.whole[of]);
    if (of < from.reals.size())
        reals.set(to, from.reals[of]);
    if (of < from.missing.size())
        missing[to] = from.missing[of];
}

bool ColumnValues::sameRow(int at, const ColumnValues &from, int row) const
{
    const size_t to = size_t(at);
    const size_t of = size_t(row);
    // A member that `from` does not fill passes as equal, so only what the kind uses is compared;
    // the size test must come first, as it guards the reads to its right.
    return (of >= from.texts.spans.size() || texts.at(at) == from.texts.at(row))
        && (of >= from.whole.size() || Numbers<qint64>::alike(whole[to], from.whole[of]))
        && (of >= from.reals.size() || Numbers<double>::alike(reals[to], from.reals[of]))
        && (of >= from.missing.size() || missing[to] == from.missing[of]);
}

void ColumnValues::squeeze()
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

// Takes plain digits only, so a sign or a space gives -1. The caller makes sure the text reaches
// from + count.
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
    // The length is tested before any character is looked at, so the fixed places below all exist;
    // those from 10 on are read only when the text has 19.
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
    // A Date column takes the day from the longer form too, without looking at its time part.
    if (kind == ValueKind::Date)
        return date.toJulianDay();
    if (text.size() == 10)
        return date.toJulianDay() * kMsPerDay;
    if ((text[10] != ' ' && text[10] != 'T') || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    // A part that is not digits arrives as -1, which makes the time invalid, so it needs no test
    // of its own.
    const QTime time(digitsOf(text, 11, 2), digitsOf(text, 14, 2), digitsOf(text, 17, 2));
    if (!time.isValid())
        return std::nullopt;
    return date.toJulianDay() * kMsPerDay + time.msecsSinceStartOfDay();
}

}  // namespace

// True means the row has been added and the caller must add nothing more. For dates the missing
// flag is repeated with the value, so an unreadable text stays missing when it comes again.
bool RowsBuilder::repeatsLastText(ColumnValues &values, ValueKind kind, const db::Cell &cell, const LastText &last)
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
    // Money, Quantity and Number cells are read anew even when their text repeats.
    default:
        return false;
    }
}

void RowsBuilder::appendText(PackedTexts &texts, std::string_view text, LastText &last)
{
    if (last.many) {
        texts.appendUtf8(text);
        return;
    }
    // The lookup wraps the cell's bytes without copying them; only a text that is new gets a key
    // with bytes of its own, as the cell's may not last.
    const auto seen = last.seen.constFind(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    if (seen != last.seen.cend()) {
        texts.spans.push_back(seen->first, seen->second);
        return;
    }
    const auto start = quint32(texts.bytes.size());
    texts.appendUtf8(text);
    // Past the spans Spans numbers, a column keeps a span a row anyway.
    constexpr qsizetype kMostSeen = 256;
    // The 257th different text is already in the block by now. The map is dropped for good, and
    // later texts are added without a search, even those met before.
    if (last.seen.size() >= kMostSeen) {
        last.seen = {};
        last.many = true;
        return;
    }
    last.seen.insert(QByteArray(text.data(), qsizetype(text.size())), {start, quint32(text.size())});
}

RowsBuilder::RowsBuilder(const Columns &columns, const db::RowReader &reader)
    : m_columns(columns)
    , m_values(size_t(columns.size()))
    , m_lastTexts(size_t(columns.size()))
{
    m_unfit = multipliedColumns(columns, &m_multiplied);
    for (const Column &column : columns) {
        // Every column gets an entry, so m_fields can be indexed by column. A worked-out column
        // has -1 by design; any other -1 is a field the reader lacks, and the first such problem
        // is kept in m_unfit. Look at unfit() before appending, as append() passes over any column
        // with -1.
        const int at = column.factors ? -1 : reader.fieldIndex(column.field);
        if (at < 0 && !column.factors && m_unfit.isEmpty())
            m_unfit = QStringLiteral("Listede sütun yok: %1").arg(column.field);
        m_fields.push_back(at);
    }
}

void RowsBuilder::reserve(int rows)
{
    reserveRows(m_columns, m_values, rows);
}

void RowsBuilder::reserveTexts(qint64 expectedRows)
{
    // As long again as the rows so far, and a tenth more: the texts are not
    // copied again and again while they grow, and what is left over is
    // given back when the list is in (squeeze).
    if (m_count == 0)
        return;
    for (int column = 0; column < m_columns.size(); ++column) {
        if (m_columns.at(column).kind != ValueKind::Text)
            continue;
        QByteArray &text = m_values[size_t(column)].texts.bytes;
        // Multiplied before it is divided, to keep the average exact: 20000 bytes over 1000 rows,
        // with 50000 rows expected, give 1000000, and 1100000 with the tenth added.
        text.reserve(qsizetype(text.size() * expectedRows / m_count * 11 / 10));
    }
}

void RowsBuilder::append(const db::RowReader &reader)
{
    for (int column = 0; column < m_columns.size(); ++column) {
        if (m_fields[size_t(column)] < 0)
            continue;
        db::Cell cell = reader.cell(m_fields[size_t(column)]);
        // Trimmed before the cell is compared or stored, so texts that differ only in the white
        // space around them count as repeats.
        if (m_columns.at(column).trim && cell.type == db::Cell::Type::Text)
            cell.text = trimmedText(cell.text);
        appendCell(size_t(column), cell);
    }
    // Has to follow the loop, since it reads this row's quantity and price from the columns;
    // m_count is still the index of the row just added.
    appendMultiplied(m_values, m_multiplied, size_t(m_count));
    ++m_count;
}

std::vector<ColumnValues> RowsBuilder::take()
{
    std::vector<ColumnValues> taken = std::exchange(m_values, std::vector<ColumnValues>(size_t(m_columns.size())));
    // The remembered spans point into the blocks just handed over; kept, they would give rows of
    // the new set places in bytes it does not have. The count starts again as well, because it
    // serves as the row index in the new columns.
    m_lastTexts.assign(size_t(m_columns.size()), LastText());
    m_count = 0;
    return taken;
}

void RowsBuilder::appendCell(size_t column, const db::Cell &cell)
{
    using Type = db::Cell::Type;
    ColumnValues &values = m_values[column];
    const ValueKind kind = m_columns.at(qsizetype(column)).kind;
    LastText &last = m_lastTexts[column];
    // A text like the row before's (a day, a cashier, a payment kind) is
    // that row's value again: read once, kept once.
    if (repeatsLastText(values, kind, cell, last))
        return;
    // Cleared by any cell that is not text. Repeating copies the value of the row directly before,
    // so a text, a null and the same text again must not count as a repeat.
    last.held = cell.type == Type::Text;
    if (last.held)
        last.text.assign(cell.text);
    // The common cases straight from the engine's own value: texts turned
    // into UTF-16 once, stored numbers into whole kuruş or thousandths
    // without a text in between.
    if (cell.type == Type::Null && kind != ValueKind::Text) {
        // The zero only holds the row's place; the flag below is what makes it missing.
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
    // What is left takes the slower general way: text in an amount or number column, a date in
    // another form, or a cell type not handled above.
    appendValue(values, kind, cell.toVariant());
}

QString multipliedColumns(const Columns &columns, std::vector<MultipliedColumn> *multiplied)
{
    // Takes the first column with that field and kind, whatever the case of its letters.
    // Worked-out columns are passed over, so a product cannot be a factor of another, and the
    // order in which products are computed does not matter.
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
        const MultipliedColumn product{column, columnOf(each.factors->first, ValueKind::Quantity),
                                 columnOf(each.factors->second, ValueKind::Money)};
        // Stops at the first product that cannot be worked out; those before it have already been
        // added to `multiplied`.
        if (each.kind != ValueKind::Money || product.quantity < 0 || product.price < 0)
            return QStringLiteral("Listede sütun yok: %1").arg(each.field);
        multiplied->push_back(product);
    }
    return {};
}

void appendMultiplied(std::vector<ColumnValues> &data, const std::vector<MultipliedColumn> &multiplied, size_t row)
{
    for (const MultipliedColumn &product : multiplied) {
        // These references stay valid while values are pushed, because `data` itself does not grow
        // and the product's column is never one of its factors.
        const ColumnValues &quantity = data[size_t(product.quantity)];
        const ColumnValues &price = data[size_t(product.price)];
        ColumnValues &values = data[size_t(product.column)];
        // A product is missing when either factor is, and its zero is then only a placeholder.
        // `row` must already be filled in both factor columns.
        const bool missing = quantity.missing[row] || price.missing[row];
        values.whole.push_back(
            missing ? 0 : (Quantity::fromThousandths(quantity.whole[row]) * Money::fromKurus(price.whole[row])).kurus());
        values.missing.push_back(missing);
    }
}

}  // namespace grid
