#pragma once

#include "core/backgroundrunner.h"
#include "core/readfailure.h"
#include "core/grid/gridcolumn.h"
#include "core/grid/gridrows.h"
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
    // Where the rows stand: being read, read (a list never loaded is read
    // empty), or their last read failed (the rows are then empty).
    core::ReadStage stage() const { return m_stage; }
    // The reader's text of the last read's failure; empty unless it failed.
    const QString &failure() const { return m_failure; }
    // Whether readAgain() can repeat the last load: it was a statement.
    bool canReadAgain() const { return !m_lastLoad.sql.isEmpty(); }
    // The last load (load or loadInBackground) run again as it was.
    void readAgain();
    // Replaces the rows with rows the screen made, values in column order
    // (a multiplied column's value is worked out, whatever is given).
    void setRows(const QList<QVariantList> &rows);
    // The rows the screen makes could not be read: none are shown, and the
    // list says why (`driverText`, the reader's words).
    void setUnread(const QString &driverText);

    // Rows held elsewhere (a table the program keeps in memory), shown
    // without being copied; a value changed here later (setValue) changes
    // the model's own copy of that segment's column. Shown while fresher
    // rows are read elsewhere: the model is loading (loadingStarted, then
    // firstRowsShown at once) until they are shown, or until endLoading
    // says why they are not. Shown as the same rows in the same places
    // with values that may be new: the view keeps its place, its current
    // row and its filters' rows; otherwise the rows are replaced.
    enum class Shown { WhileFresherRead, Fresh };
    enum class Rows { Other, Same };
    void showShared(const SharedRows &rows, Shown shown, Rows replacing = Rows::Other);
    // The shared rows' load ends without fresher rows; `failure` is the
    // Turkish reason, or empty when the rows shown are as fresh as any.
    void endLoading(const QString &failure);
    // The rows held, to be shown elsewhere or kept.
    SharedRows sharedRows() const;
    // The order the rows are listed in until sorted: that of the shared
    // rows shown, or none (as held).
    const std::shared_ptr<const std::vector<int>> &rowOrder() const { return m_order; }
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

    // A number column's smallest and largest values as shown, over every
    // row held: the widest figures it shows are among them. None for a
    // column of texts or dates, or with no rows. Kept until the rows change.
    const QStringList &extremeTexts(int column) const;

    // The cell as filters see it: the shown text folded by trtext::fold,
    // numbers without their thousands dots. Built for a column on first use.
    QStringView filterKey(int row, int column) const;
    // Sorts the given rows by a column: numbers as numbers (missing ones
    // first), dates by time, texts in Turkish alphabetical order; rows with
    // equal values keep the order they were given in, either way.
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
    // stage() changed, or a failure of a new read took the last one's place.
    void stageChanged();

private:
    using Values = ColumnValues;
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
    static constexpr int kSampleRows = 1024;
    // A list long enough that letting it go gives its room back to the system.
    static constexpr int kManyRows = 20000;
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
    // The same, the model's own to change: copied first when shared.
    Values &ownValuesOf(int column, int &row);
    void clearRows();
    void adoptRows(std::vector<Values> data, int count);
    void appendRows(std::vector<Values> data, int count);
    void finishLoad(const QString &failure, QString *error);
    void setStage(core::ReadStage stage, const QString &failure = {});
    void stopReaders();
    const Keys &filterKeys(int column) const;
    const SortKeys &sortKeys(int column) const;

    Columns m_columns;
    // Each column's values in segments: one for a list read whole, one per
    // part for a list read in parts, or those of the shared rows shown;
    // m_firstRows holds each segment's first row.
    std::vector<std::vector<SharedValues>> m_values;
    std::shared_ptr<const std::vector<int>> m_order;
    std::vector<int> m_firstRows{0};
    int m_rows = 0;
    bool m_tickable = false;
    std::vector<bool> m_ticked;
    mutable std::vector<FilterKeys> m_keys;
    mutable std::vector<SortKeys> m_sortKeys;
    mutable std::vector<std::optional<QStringList>> m_extremes;
    bool m_loading = false;
    core::ReadStage m_stage = core::ReadStage::Read;
    QString m_failure;
    // The statement of the last load, for readAgain().
    struct LastLoad {
        QString source;
        QString sql;
        QVariantList values;
        bool inBackground = false;
    } m_lastLoad;
    int m_headRows = 0;  // the first rows shown of a list read whole in the background
    std::map<int, std::shared_ptr<Part>> m_parts;  // read, waiting for the parts before them
    int m_nextPart = 0;
    QTimer *m_joinTimer;
    CellWriter m_cellWriter;
    // Last: it waits for the readers before the rest of the model goes.
    background::Runner m_runner;
};

}  // namespace grid
