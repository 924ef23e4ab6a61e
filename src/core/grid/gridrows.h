#pragma once

#include "core/grid/gridcolumn.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {
class RowReader;
struct Cell;
}  // namespace db

// The rows of a list grid held by columns, typed by each column's kind:
// texts packed in UTF-8, exact amounts and quantities, numbers and dates.
// A list is held in segments (runs of rows one after the other, a part
// read each), and each segment's column is shared: a table the program
// keeps in memory is shown by a GridModel without being copied, and a
// table read again keeps what did not change.
namespace grid {

// Where each row's text lies in its block: 32-bit starts (a block holds
// far fewer than 4 billion units) and one-byte lengths, the lengths of
// the few longer texts kept aside; five bytes a cell of a long list.
// While every row has the same span (a column left empty, or holding
// one text throughout) that span is kept once; while the rows have few
// spans among them (a group, a unit, a supplier: a text read again takes
// the span it had), each row keeps the number of its span, one byte.
class Spans {
public:
    size_t size() const { return m_rows; }
    bool empty() const { return m_rows == 0; }
    void reserve(size_t rows);
    quint32 start(size_t row) const
    {
        return m_mode == Mode::Coded ? m_table[m_codes[row]].first : m_starts[m_mode == Mode::Shared ? 0 : row];
    }
    quint32 length(size_t row) const
    {
        if (m_mode == Mode::Coded)
            return m_table[m_codes[row]].second;
        const size_t at = m_mode == Mode::Shared ? 0 : row;
        const quint8 length = m_lengths[at];
        return length < kLong ? length : longLength(at);
    }
    void push_back(quint32 start, quint32 length);
    // The row before's span once more.
    void repeatLast() { push_back(start(m_rows - 1), length(m_rows - 1)); }
    void set(size_t row, quint32 start, quint32 length);
    Spans head(size_t rows) const;
    // The rows from `from` on.
    Spans tail(size_t from) const;

private:
    enum class Mode : quint8 { Shared, Coded, Full };
    static constexpr quint8 kLong = 255;
    static constexpr size_t kMostCodes = 256;
    quint32 longLength(size_t row) const;
    // The number of the span among those kept; nothing when it is new
    // and there is no room for it.
    std::optional<quint8> codeOf(quint32 start, quint32 length);
    // From one span kept once to one a row.
    void code();
    // Gives every row a span of its own.
    void spread();
    Mode m_mode = Mode::Shared;
    size_t m_rows = 0;
    size_t m_reserved = 0;
    std::vector<quint32> m_starts;
    std::vector<quint8> m_lengths;
    std::vector<std::pair<quint32, quint32>> m_long;  // row and length, by row
    std::vector<quint8> m_codes;                       // Coded: a row's span
    std::vector<std::pair<quint32, quint32>> m_table;  // Coded: start and length, by number
    QHash<quint64, quint8> m_numbers;                  // Coded: the number of a start and length
};

// Texts of every row one after the other in one block of UTF-8, as the
// engines keep them: a shop's texts are mostly ASCII, one byte a
// character, and a long list is a few large allocations (one per
// segment), not one per cell.
struct PackedTexts {
    QByteArray bytes;
    Spans spans;  // in the bytes

    std::string_view at(int row) const
    {
        return std::string_view(bytes.constData() + spans.start(size_t(row)), spans.length(size_t(row)));
    }
    QString string(int row) const
    {
        const std::string_view text = at(row);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    void append(QStringView value);
    void appendUtf8(std::string_view value);
    // The old bytes stay unused.
    void replace(int row, std::string_view value);
    // The first `rows` rows.
    PackedTexts head(int rows) const;
    // The rows from `from` on, over the same bytes.
    PackedTexts tail(int from) const;
};

// Whole numbers or reals of a segment: kept once while every one is the
// same (a column left empty), then in 32 bits while every one is a whole
// number that fits (kuruş, thousandths, Julian days mostly do), in their
// full width from the first one that does not.
template <typename Wide>
class Numbers {
public:
    size_t size() const
    {
        return m_width == Width::Same ? m_same : m_width == Width::Narrow ? m_narrow.size() : m_wide.size();
    }
    bool empty() const { return size() == 0; }
    Wide operator[](size_t row) const
    {
        return m_width == Width::Same ? m_value : m_width == Width::Narrow ? Wide(m_narrow[row]) : m_wide[row];
    }
    Wide back() const { return (*this)[size() - 1]; }
    void reserve(size_t rows);
    void push_back(Wide value);
    void set(size_t row, Wide value);
    // Every value, in full width, after those of `out`.
    void appendTo(std::vector<Wide> &out) const;
    Numbers head(size_t rows) const;
    Numbers tail(size_t from) const;
    // Exactly alike, to the last bit.
    static bool alike(Wide a, Wide b);

private:
    enum class Width : quint8 { Same, Narrow, Full };
    static bool fits(Wide value);
    // From one value kept once to one a row.
    void spread(Wide coming);
    void widen();
    Width m_width = Width::Same;
    size_t m_same = 0;  // rows of m_value
    Wide m_value{};
    size_t m_reserved = 0;
    std::vector<qint32> m_narrow;
    std::vector<Wide> m_wide;
};

// A column's values over a segment's rows.
struct ColumnValues {
    PackedTexts texts;          // Text
    Numbers<qint64> whole;      // kuruş, thousandths, Julian day, wall-clock ms
    Numbers<double> reals;      // Number
    std::vector<bool> missing;  // all but Text
    ColumnValues head(int rows) const;
    ColumnValues tail(int from) const;
    // Gives back the room the texts grew beyond their bytes.
    void squeeze();
    // The same values row by row, however they are laid out.
    bool sameAs(const ColumnValues &other) const;
    // The value on `row` of `from`, a column of the same kind: appended,
    // put over the value on `at`, or compared with it.
    void appendRow(const ColumnValues &from, int row);
    void setRow(int at, const ColumnValues &from, int row);
    bool sameRow(int at, const ColumnValues &from, int row) const;
};

// A segment's column, shared by whoever holds the segment.
using SharedValues = std::shared_ptr<const ColumnValues>;

// Rows held elsewhere and shown by a grid without being copied: each
// column's values by segment, and the first row of each segment.
struct SharedRows {
    std::vector<std::vector<SharedValues>> columns;  // [column][segment]
    std::vector<int> firstRows{0};
    int count = 0;
    // The order a grid lists the rows in, when not in the order held.
    std::shared_ptr<const std::vector<int>> order;
};

constexpr qint64 kMsPerDay = 24 * 60 * 60 * 1000;

// A value of the column's kind as a column's values hold it.
void appendValue(ColumnValues &values, ValueKind kind, const QVariant &value);

// A column worked out as the rows come in (Column::times), and the two
// columns it multiplies.
struct MultipliedColumn {
    int column = -1;
    int quantity = -1;
    int price = -1;
};
// The Turkish reason when a column multiplies columns the list lacks.
QString multipliedColumns(const Columns &columns, std::vector<MultipliedColumn> *multiplied);
// The row's values of the multiplied columns, after its other values.
void appendMultiplied(std::vector<ColumnValues> &data, const std::vector<MultipliedColumn> &multiplied, size_t row);

// Builds the columns' values from rows read one after the other, straight
// from the engine's cells: a text like the row before's (a day, a cashier,
// a payment kind) is that row's value again, read once and kept once.
class RowsBuilder {
public:
    RowsBuilder(const Columns &columns, const db::RowReader &reader);
    // The Turkish reason when the reader lacks a column the list reads, or
    // the list multiplies columns it lacks; empty when the rows can be read.
    const QString &unfit() const { return m_unfit; }
    // Room for that many rows.
    void reserve(int rows);
    // Room for the texts of `expectedRows` rows, judged by those so far.
    void reserveTexts(qint64 expectedRows);
    // The reader's row, at the end.
    void append(const db::RowReader &reader);
    int count() const { return m_count; }
    const std::vector<ColumnValues> &values() const { return m_values; }
    // The values built so far; the next row starts a new set.
    std::vector<ColumnValues> take();

private:
    // A column's text of the row before, kept by the reader; and while the
    // column has few texts, each with the span it was given, so that a text
    // read again takes it (Spans then keeps a byte a row).
    struct LastText {
        bool held = false;
        std::string text;  // UTF-8
        QHash<QByteArray, std::pair<quint32, quint32>> seen;
        bool many = false;  // more than Spans numbers: none kept
    };
    void appendCell(size_t column, const db::Cell &cell);
    static bool repeatsLastText(ColumnValues &values, ValueKind kind, const db::Cell &cell, const LastText &last);
    static void appendText(PackedTexts &texts, std::string_view text, LastText &last);

    const Columns &m_columns;
    std::vector<int> m_fields;  // the reader's field of each column; -1 for one worked out
    std::vector<MultipliedColumn> m_multiplied;
    std::vector<ColumnValues> m_values;
    std::vector<LastText> m_lastTexts;
    int m_count = 0;
    QString m_unfit;
};

// Room for that many rows in each column's values.
void reserveRows(const Columns &columns, std::vector<ColumnValues> &data, int rows);

}  // namespace grid
