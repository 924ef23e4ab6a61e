#pragma once

#include "core/backgroundrunner.h"
#include "core/db/rowreader.h"
#include "core/settingschoices.h"
#include "platform/money.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// The product search of the picker. Searches ignore Turkish letter case
// ("şeker" finds "ŞEKER", "i" goes with "İ" and "ı" with "I") on every
// engine alike: every keystroke filters an index of the folded texts in
// memory (trtext::fold), so the typed text never reaches SQL. The index is
// kept between opens of the picker and brought up to date at each; the
// rows on screen are read fresh from the table as they come into sight.
namespace products {

enum class ProductSearchField { Name, Barcode, Group, Description };

// One product row as the picker lists it and hands it over.
struct ProductRow {
    qint64 no = 0;
    QString barkod;
    QString urun;
    QString grub;
    QString aciklama;
    Money gelis;
    Money satis;
    Quantity stok;
    double kdv = 0;
};

// The searched texts of the products, folded, in the order they were added,
// with each product's number.
class ProductIndex {
public:
    int size() const { return static_cast<int>(m_numbers.size()); }
    qint64 number(int index) const { return m_numbers[size_t(index)]; }
    qint64 largestNumber() const { return m_numbers.empty() ? 0 : m_numbers.back(); }
    // How many of its products have a number up to the given one.
    int countUpTo(qint64 number) const;

    // Texts by field: name, barcode, group, description.
    void add(qint64 number, const std::array<QString, 4> &texts);
    // The same from a row read straight from the engine.
    void add(qint64 number, const std::array<db::Cell, 4> &texts);
    // Indexes one after the other, each of larger numbers than the one before.
    static ProductIndex joined(std::vector<ProductIndex> &&parts);

    // Indexes of the products whose field contains the text, ignoring
    // case; every product for an empty text.
    std::vector<int> search(ProductSearchField field, const QString &text) const;
    // The same among the given indexes (in ascending order).
    std::vector<int> searchAmong(ProductSearchField field, const QString &text, const std::vector<int> &among) const;

private:
    // The last piece of a field's texts, where products are added.
    QByteArray &tail(size_t field);
    // The hits `find` gives for each piece, joined in order; the pieces are
    // searched side by side when there are many `products` to look through.
    std::vector<int> hitsOfPieces(size_t products,
                                  const std::function<void(size_t piece, std::vector<int> &hits)> &find) const;

    std::vector<qint64> m_numbers;
    // Per field, the folded texts one after the other in UTF-8 (a shop's
    // texts are mostly ASCII: one byte a character), each followed by a
    // separator, and where each product's text starts counted over them all.
    // The texts are kept in the pieces they were read in (joining them would
    // copy them all once more): each piece's first product, and per field
    // where its texts start counted over them all. 32 bits count far more
    // than any shop's texts.
    std::array<std::vector<QByteArray>, 4> m_folded;
    std::array<std::vector<quint32>, 4> m_starts;
    std::vector<int> m_pieceFirst;
    std::array<std::vector<quint32>, 4> m_pieceStart;
    // Per field and product, the letters of its folded text, a bit a letter
    // (a to z, ç ğ ı ö ş ü): a search for one letter, a first keystroke that
    // matches very many products, reads these and not the texts.
    std::array<std::vector<quint32>, 4> m_letters;
};

// The index the picker keeps between its opens. It is read whole in the
// background as soon as it will be needed (after sign-in, after a product
// import), so that the first open mostly finds it ready, and an open before
// it is in does not wait for it; each open then only appends the products
// added since, and counts the table on a thread of its own. When products
// went away the index in hand goes on serving (the rows on screen are read
// fresh, and products gone are left out) while a new one is read in the
// background; so it does when it was read a while ago, for texts changed
// in place.
class ProductCatalogue : public QObject {
    Q_OBJECT
public:
    ProductCatalogue() = default;

    static ProductCatalogue &shared();

    // Reads the whole table anew on threads of their own (ranges of product
    // numbers side by side) and takes it when done: reindexed() then.
    // Nothing when such a read of this database is already running.
    void reloadInBackground(const QSqlDatabase &database);
    bool isReloading() const;
    // Waits for such a read and takes what it read; first for a count an
    // open started, and for the read that count may start.
    void finishReload();

    // Brings the index up to the table: waits for a read in the background
    // of this database; reads whole only when there is no index of it at
    // all; appends the products added since; counts the table and starts a
    // read in the background when products went away. False with the
    // reason when a read failed; the index then stays as it was.
    bool refresh(QSqlDatabase database, QString *error = nullptr);

    // The same for an open, which never waits for a whole read nor a count
    // of the table: Reading when there is no index of this database in hand
    // yet (it is then being read in the background, and reindexed() tells
    // when it is in); a read of it under way leaves the index in hand
    // serving; the count runs on a thread of its own (or, the index read a
    // while ago, a whole read), and reindexed() tells what it changed.
    enum class Standing { Ready, Reading, Failed };
    Standing prepare(QSqlDatabase database, QString *error = nullptr);
    // Whether the index in hand is of this database.
    bool holds(const QSqlDatabase &database) const;

    const ProductIndex &index() const { return *m_index; }
    // The same, kept by whoever lists from it while a newer one comes in.
    std::shared_ptr<const ProductIndex> indexInHand() const { return m_index; }
    // Lets go of the index (and of a read under way), as at start-up.
    void forget();

signals:
    void reindexed();

private:
    struct TableExtent {
        qint64 count = 0;
        qint64 largest = 0;
    };

    Standing bringUp(QSqlDatabase database, bool wait, QString *error);
    bool readWhole(QSqlDatabase database, QString *error);
    // Reads anew when the table holds other products up to its largest
    // number than the index does.
    void compare(const TableExtent &extent, const QSqlDatabase &database);
    void checkInBackground(const QSqlDatabase &database);

    std::shared_ptr<ProductIndex> m_index = std::make_shared<ProductIndex>();
    QString m_source;         // which database the index is of
    QString m_readingSource;  // which one the reader reads
    qint64 m_readAt = 0;      // when the index in hand began to be read (ms since the epoch)
    // Last: they wait for their threads before the rest goes.
    background::Runner m_reads;
    background::Runner m_counts;  // of the table after an open
};

// The rows of the given products as the table holds them now, by number;
// products no longer there are left out.
std::unordered_map<qint64, ProductRow> readProducts(QSqlDatabase database, const std::vector<qint64> &numbers);

// The picker's list: columns by position 0 name, 1 cost, 2 sale price,
// 3 stock, 4 group, 5 description, 6 barcode, 7 VAT rate.
class ProductListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Cost, Price, Stock, Group, Description, Barcode, Vat, ColumnCount };

    explicit ProductListModel(QObject *parent = nullptr);

    // Brings the shared index up to the database and lists every product;
    // while the index is still being read, the first products at once, and
    // every product when it is in.
    bool load(QSqlDatabase database, QString *error = nullptr);
    // Lists the products that match; only the latest search filters. Typed
    // while the index is still being read, it lists at once the hits among
    // the first products (the top of the whole list, in its order), and
    // every hit when the index is in.
    void search(ProductSearchField field, const QString &text);
    void setCaptions(const QStringList &captions);

    // The product on that row, read fresh; null past the end or when the
    // product is gone from the table.
    const ProductRow *product(int row) const;
    qint64 productNumber(int row) const;
    // Where that product stands in the list now; -1 when it does not.
    int rowOf(qint64 number) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // The index the rows listed were found in: until the shared one is in
    // after a first open, the first products of the table, those the empty
    // search lists first.
    const ProductIndex &searched() const;
    void takeIndex();
    // Lists anew from `first` or, without it, from the shared index in hand.
    void relist(std::unique_ptr<ProductIndex> first);
    // Takes the products found gone out of the list.
    void leaveOutGone();

    ProductCatalogue &m_catalogue;
    std::unique_ptr<ProductIndex> m_first;
    std::shared_ptr<const ProductIndex> m_whole;
    QString m_connection;
    ProductSearchField m_field = ProductSearchField::Name;
    QString m_text;
    // The rows listed, shared with the trail below: a long list is not
    // copied at each keystroke.
    using Rows = std::shared_ptr<const std::vector<int>>;
    Rows m_rows = std::make_shared<const std::vector<int>>();
    // The lists of the texts typed in this run, each text holding the one
    // before it.
    struct Typed {
        QString folded;
        Rows rows;
    };
    std::vector<Typed> m_trail;
    // Rows read for the screen since the list was last made.
    mutable std::unordered_map<qint64, ProductRow> m_read;
    mutable bool m_goneFound = false;
    QStringList m_captions;
};

// Captions that follow the shop type (settings key `WEB`): a bookshop, a
// clothes shop, or for any other code a plain shop.
struct PickerCaptions {
    QString name;         // label of the name search
    QString group;        // label of the group search
    QString description;  // label of the description search
    QStringList columns;  // of the list, by position
};
PickerCaptions pickerCaptions(settings::TradeCode tradeCode);

}  // namespace products
