#pragma once

#include "core/backgroundrunner.h"
#include "core/grid/gridcolumn.h"
#include "platform/money.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QSqlDatabase>
#include <QStringView>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class RowReader;
struct Cell;
}  // namespace db

namespace grid {

// The rows of a list grid, typed by column: texts, exact amounts and
// quantities, numbers and dates, read once from a query or handed over by
// the screen. GridProxy filters and sorts them for the view.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(Columns columns, QObject *parent = nullptr);
    ~GridModel() override;

    const Columns &columns() const { return m_columns; }
    const Column &column(int column) const { return m_columns.at(column); }
    // The column read from that field (matched without regard to case); -1.
    int columnOf(const QString &field) const;
    // A new heading for a column (one that shows another price, say).
    void setCaption(int column, const QString &caption);

    // Replaces the rows with those of the statement, run with bound values.
    // The values are read by the columns' field names. False with a Turkish
    // reason when the statement fails or lacks a column; the rows are then
    // empty.
    bool load(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {},
              QString *error = nullptr);
    // The same, read in a thread of its own on a connection of its own to the
    // same database (a file or a server; not an in-memory database): the
    // screen stays usable while a long list is read. The first kFirstRows
    // rows replace the rows shown as soon as they are read (firstRowsShown),
    // all of them when loaded() reports them; a later load of any kind
    // overtakes this one. A long list is read in parts on several threads
    // at once (db::PartedRead): the first part replaces the rows shown, the
    // others are added below it in order as they come.
    void loadInBackground(const QSqlDatabase &database, const QString &sql, const QVariantList &values = {});
    static constexpr int kFirstRows = 100;  // more than a screen holds
    // From this many rows on a list is read in parts; the first part is
    // short, so that the top of the list shows at once.
    static constexpr int kPartedFrom = 20000;
    static constexpr int kFirstPartRows = 1024;
    bool isLoading() const { return m_loading; }
    // Replaces the rows with rows the screen made, values in column order
    // (a multiplied column's value is worked out, whatever is given).
    void setRows(const QList<QVariantList> &rows);
    // Changes one value, after the screen stored it.
    void setValue(int row, int column, const QVariant &value);

    // In-place editing: the writer stores what was typed into a cell of an
    // editable column (Column::editedInPlace) and gives back the value now
    // stored, which the cell then shows; nothing when it refused the text,
    // which leaves the cell as it was (the writer tells the user why). No
    // writer, the default: no cell can be edited.
    using CellWriter = std::function<std::optional<QVariant>(int row, int column, const QString &typed)>;
    void setCellWriter(CellWriter writer);
    bool isEditable(int column) const;

    // The value held: QString, Money, Quantity, double, QDate or QDateTime;
    // an empty QVariant when the number or date is missing.
    QVariant value(int row, int column) const;
    // The value as shown in the cell.
    QString text(int row, int column) const;
    // A value of the column's kind (a sum, say) as the column shows it.
    QString shownText(int column, const QVariant &value) const;
    Money money(int row, int column) const;        // Money columns
    Quantity quantity(int row, int column) const;  // Quantity columns
    double number(int row, int column) const;      // any number column
    bool isMissing(int row, int column) const;

    // The cell as filters see it: the shown text folded by trtext::fold,
    // numbers without their thousands dots. Built for a column on first use.
    QStringView filterKey(int row, int column) const;
    // Sorts the given rows by a column: numbers as numbers (missing ones
    // first), dates by time, texts in Turkish alphabetical order; rows with
    // equal values keep their ascending row order either way.
    void sortRows(std::vector<int> &rows, int column, Qt::SortOrder order) const;

    // A tick box in the first column of every row, for lists the user picks
    // many rows from. Every new set of rows comes unticked.
    void setTickable(bool tickable);
    bool isTickable() const { return m_tickable; }
    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    void setAllTicked(bool ticked);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // A tick was set or taken away.
    void ticksChanged();
    void loadingStarted();
    // A load in the background shows its first rows; more are coming.
    void firstRowsShown();
    // Every load ends with it; `error` is the Turkish reason when it failed.
    void loaded(bool ok, const QString &error);

private:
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

    private:
        enum class Width : quint8 { Same, Narrow, Full };
        static bool fits(Wide value);
        // Exactly alike, to the last bit.
        static bool alike(Wide a, Wide b);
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
    // A column's values.
    struct Values {
        PackedTexts texts;        // Text
        Numbers<qint64> whole;    // kuruş, thousandths, Julian day, wall-clock ms
        Numbers<double> reals;    // Number
        std::vector<bool> missing;  // all but Text
        Values head(int rows) const;
        Values tail(int from) const;
        // Gives back the room the texts grew beyond their bytes.
        void squeeze();
    };
    // Folded texts in UTF-16, as filters compare them.
    struct Keys {
        QString text;
        Spans spans;
        QStringView at(int row) const
        {
            return QStringView(text).mid(spans.start(size_t(row)), spans.length(size_t(row)));
        }
    };
    using FirstRows = std::function<void(const std::vector<Values> &data, int count)>;
    struct FilterKeys {
        bool built = false;
        Keys keys;
    };
    // Text columns: trtext::alphabeticalKey of the filter keys, two bytes a
    // character, high byte first, so that memcmp orders them.
    struct SortKeys {
        bool built = false;
        QByteArray bytes;
        Spans spans;  // in bytes
    };

    // `expectedRows`: room made for that many rows where the engine does not
    // tell how many come.
    static QString readRows(db::RowReader &reader, const Columns &columns, std::vector<Values> *data, int *count,
                            const std::function<bool()> &stopped, const FirstRows &firstRows = {},
                            qint64 expectedRows = 0);
    static void reserveRows(const Columns &columns, std::vector<Values> &data, int rows);
    // Room for the texts of `expectedRows` rows, judged by the first `rows`.
    static void reserveTexts(const Columns &columns, std::vector<Values> &data, int rows, qint64 expectedRows);
    static constexpr int kSampleRows = 1024;
    // A list long enough that letting it go gives its room back to the system.
    static constexpr int kManyRows = 20000;
    static void appendValue(Values &values, ValueKind kind, const QVariant &value);
    // A column's text of the row before, kept by the reader; and while the
    // column has few texts, each with the span it was given, so that a text
    // read again takes it (Spans then keeps a byte a row).
    struct LastText {
        bool held = false;
        std::string text;  // UTF-8
        QHash<QByteArray, std::pair<quint32, quint32>> seen;
        bool many = false;  // more than Spans numbers: none kept
    };
    static void appendCell(Values &values, ValueKind kind, const db::Cell &cell, LastText &last);
    static void appendText(PackedTexts &texts, std::string_view text, LastText &last);
    // A column worked out as the rows come in (Column::times), and the two
    // columns it multiplies.
    struct Multiplied {
        int column = -1;
        int quantity = -1;
        int price = -1;
    };
    // The Turkish reason when a column multiplies columns the list lacks.
    static QString multipliedColumns(const Columns &columns, std::vector<Multiplied> *multiplied);
    // The row's values of the multiplied columns, after its other values.
    static void appendMultiplied(std::vector<Values> &data, const std::vector<Multiplied> &multiplied, size_t row);
    static bool repeatsLastText(Values &values, ValueKind kind, const db::Cell &cell, const LastText &last);
    // A part of a list read in parts (loadInBackground).
    struct Part {
        std::vector<Values> data;
        int count = 0;
    };
    // What a read in the background reads, and for which load.
    struct Read {
        QString source;  // the connection the reader's connections copy
        QString sql;
        QVariantList values;
        Columns columns;
    };
    void receivePart(int index, const std::shared_ptr<Part> &part);
    void joinParts();
    static constexpr int kJoinEveryMs = 100;
    // The column's values that hold the row; `row` becomes the row among them.
    const Values &valuesOf(int column, int &row) const;
    void clearRows();
    void adoptRows(std::vector<Values> data, int count);
    void appendRows(std::vector<Values> data, int count);
    void finishLoad(const QString &failure, QString *error);
    void stopReaders();
    const Keys &filterKeys(int column) const;
    const SortKeys &sortKeys(int column) const;

    Columns m_columns;
    // Each column's values in segments: one for a list read whole, one per
    // part for a list read in parts; m_firstRows holds each segment's first row.
    std::vector<std::vector<Values>> m_values;
    std::vector<int> m_firstRows{0};
    int m_rows = 0;
    bool m_tickable = false;
    std::vector<bool> m_ticked;
    mutable std::vector<FilterKeys> m_keys;
    mutable std::vector<SortKeys> m_sortKeys;
    bool m_loading = false;
    int m_headRows = 0;  // the first rows shown of a list read whole in the background
    std::map<int, std::shared_ptr<Part>> m_parts;  // read, waiting for the parts before them
    int m_nextPart = 0;
    QTimer *m_joinTimer;
    CellWriter m_cellWriter;
    // Last: it waits for the readers before the rest of the model goes.
    background::Runner m_runner;
};

}  // namespace grid
