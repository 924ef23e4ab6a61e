#pragma once

#include "core/grid/gridrows.h"

#include <QSqlDatabase>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace db {
class RowReader;
}

// The products held in memory once, for every screen that lists them: the
// product list shows them without a copy of its own, and the picker
// searches them. Held as the product list's columns
// (productlist::columns()), the rows in the order of their numbers, in
// segments of ranges of numbers, each segment's columns shared: a table
// read again keeps every column of a range that did not change, so that
// reading it again costs little more memory than the ranges that did.
namespace products {

enum class ProductSearchField { Name, Barcode, Group, Description };

class ProductTable {
public:
    // Every product, read on this thread; nothing, with the reason, when
    // it could not be read.
    static std::shared_ptr<const ProductTable> read(QSqlDatabase database, QString *error = nullptr);
    // The first products by number, at most `count`.
    static std::shared_ptr<const ProductTable> readFirst(QSqlDatabase database, int count, QString *error = nullptr);
    // The first products by code, at most `count`, as rows for a list
    // grid of the product list's columns: a list opened before the table
    // is in shows them meanwhile. Nothing, with the reason, when they
    // could not be read.
    static std::optional<grid::SharedRows> readFirstByCode(QSqlDatabase database, int count,
                                                           QString *error = nullptr);
    // Every product, read in ranges of numbers side by side, each on a
    // connection and thread of its own like the one named, all seeing the
    // table at one moment, a moment after `mark` was taken on the database
    // (none: where it keeps no write stamps); what did not change since
    // `before` (a table of the same database, or none) is kept from it.
    // Nothing when stopped or failed (with the reason in `error`).
    static std::shared_ptr<const ProductTable> readInParts(const QString &connectionName,
                                                           const std::shared_ptr<const ProductTable> &before,
                                                           std::optional<qint64> mark,
                                                           const std::function<bool()> &stop,
                                                           QString *error = nullptr);
    // The table brought up to the database: the products written and
    // removed since its mark (db::stamp) read and put in their places, a
    // column of a range none of whose products changed in it kept as it
    // is; the table itself when none were. Nothing, with `error` left
    // empty, when more than `most` were written or the table has no mark
    // (the database keeps no stamps): only a whole read brings it up then.
    // Nothing, with the reason, when they could not be read.
    static std::shared_ptr<const ProductTable> withChanges(const std::shared_ptr<const ProductTable> &table,
                                                           QSqlDatabase database, std::optional<int> most = {},
                                                           QString *error = nullptr);

    // The write stamp taken before the table was read: a product written
    // or removed from it on may stand otherwise in the database.
    std::optional<qint64> mark() const { return m_mark; }
    int size() const { return m_count; }
    qint64 number(int row) const;
    qint64 largestNumber() const;
    // How many of its products have a number up to the given one.
    int countUpTo(qint64 number) const;
    // A product's text of the field as stored, in UTF-8.
    std::string_view text(int row, ProductSearchField field) const;

    // The rows for a list grid of the product list's columns, listed by
    // code (in the order of its characters' codes), then by number.
    grid::SharedRows rows() const;
    // Whether the other table holds the same products in the same places,
    // whatever their values.
    bool sameProductsAs(const ProductTable &other) const;

    // The rows of the products whose field holds the text, ignoring case
    // the Turkish way ("şeker" finds "ŞEKER", "i" goes with "İ", "ı" with
    // "I"), in order; every row for an empty text.
    std::vector<int> search(ProductSearchField field, const QString &text) const;
    // The same among the given rows (in ascending order).
    std::vector<int> searchAmong(ProductSearchField field, const QString &text, const std::vector<int> &among) const;

private:
    // The products of one range of numbers: from `from` up to the next
    // segment's `from`.
    struct Segment {
        qint64 from = 0;
        int rows = 0;
        std::vector<grid::SharedValues> columns;
        // Per searched field and row, the letters of its folded text, a
        // bit a letter (a to z, ç ğ ı ö ş ü): a one-letter search, a first
        // keystroke that matches very many products, reads these and not
        // the texts, and a longer one passes over the products without
        // every letter of it unread.
        std::array<std::shared_ptr<const std::vector<quint32>>, 4> letters;
    };
    class Reader;

    // Every row `rows` gives (about `expectedRows`), as one table.
    static std::shared_ptr<const ProductTable> readRows(db::RowReader &rows, qint64 expectedRows, QString *error);
    // This table with the products `written` (each column's values of
    // `count` rows) in their places and the numbers `gone` left out, at
    // the mark.
    std::shared_ptr<const ProductTable> changedBy(const std::vector<grid::ColumnValues> &written, int count,
                                                  const std::vector<qint64> &gone, qint64 mark) const;
    // Whether every row written (`count` of them) is held as it is.
    bool holdsAlready(const std::vector<grid::ColumnValues> &written, int count) const;
    // The row holding the product, or -1.
    int rowOf(qint64 number) const;

    // The segment holding the row, and the row within it.
    size_t segmentOf(int row, int *within) const;
    // A segment read again, up to `end`, takes the columns of this table's
    // segment of the same range that hold the same values.
    void keepUnchanged(Segment &segment, qint64 end) const;
    // What is worked out over the segments as they are; the order by code
    // (`ordered`) kept from the table before while its segments hold the
    // same products and codes.
    void finish(const ProductTable *before, bool ordered = true);
    void orderByCode();
    // The hits `find` gives for each segment, joined in order; the segments
    // are searched side by side when there are many `products` to look
    // through.
    std::vector<int> hitsOfSegments(size_t products,
                                    const std::function<void(size_t segment, std::vector<int> &hits)> &find) const;

    std::vector<Segment> m_segments;
    std::vector<int> m_firstRows;
    int m_count = 0;
    std::shared_ptr<const std::vector<int>> m_byCode;
    std::optional<qint64> m_mark;
};

}  // namespace products
