#pragma once

#include "core/backgroundrunner.h"
#include "core/db/rowreader.h"
#include "core/settingschoices.h"
#include "platform/money.h"
#include "products/producttable.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

// The product search of the picker. Searches ignore Turkish letter case
// ("şeker" finds "ŞEKER", "i" goes with "İ" and "ı" with "I") on every
// engine alike: every keystroke filters the products held in memory
// (ProductTable), so the typed text never reaches SQL. The table is kept
// between opens of the picker and brought up to date at each; the rows on
// screen are read fresh from the table as they come into sight.
namespace products {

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

// The products the program keeps in memory, for the picker and the product
// list alike. They are read whole in the background as soon as they will
// be needed (after sign-in, after a product import), so that the first
// open mostly finds them ready, and an open before they are in does not
// wait for them; a read again keeps what did not change. Each open then
// reads only the products written and removed since the table's mark (the
// products' write stamps) and puts them in their places: a product saved a
// moment ago is in at once. Many written since (an import at another till)
// are left to a whole read in the background, the table in hand serving
// meanwhile.
class ProductCatalogue : public QObject {
    Q_OBJECT
public:
    ProductCatalogue() = default;

    static ProductCatalogue &shared();

    // Reads the whole table anew on threads of their own (ranges of product
    // numbers side by side) and takes it when done, brought up to what was
    // written while it was read: reindexed() then.
    void reloadInBackground(const QSqlDatabase &database);
    bool isReloading() const;
    // Waits for such reads and takes what they read.
    void finishReload();

    // Brings the table up to date: waits for a read in the background of
    // this database; reads whole only when there is no table of it at all,
    // or the changes since cannot be read on their own; otherwise reads
    // what was written and removed since. False with the reason when a
    // read failed; the table then stays as it was.
    bool refresh(QSqlDatabase database, QString *error = nullptr);

    // The same for an open, which never waits for a whole read: Reading
    // when there is no table of this database in hand yet (it is then
    // being read in the background, and reindexed() tells when it is in);
    // otherwise Ready with the changes since put in, or, too many to read
    // at an open, with the table in hand serving while a whole read runs
    // in the background; Failed, with the reason, when the changes could
    // not be read: the table in hand is then no list of the products.
    enum class Standing { Ready, Reading, Failed };
    Standing prepare(QSqlDatabase database, QString *error = nullptr);
    // Whether the table in hand is of this database.
    bool holds(const QSqlDatabase &database) const;

    const ProductTable &table() const { return *m_table; }
    // The same, kept by whoever lists from it while a newer one comes in.
    std::shared_ptr<const ProductTable> tableInHand() const { return m_table; }
    // Lets go of the table (and of a read under way), as at start-up.
    void forget();

signals:
    // A table read in the background is in hand.
    void reindexed();
    // A read in the background failed, for the Turkish reason given; the
    // table in hand serves on.
    void readFailed(const QString &reason);

private:
    bool readWhole(QSqlDatabase database, QString *error);
    // Puts in the changes since the table's mark, `most` at most; false
    // (the table as it was) when they could not be, with the reason when a
    // read failed and none when only a whole read brings the table up.
    bool bringUp(QSqlDatabase database, std::optional<int> most, QString *error);

    std::shared_ptr<const ProductTable> m_table = std::make_shared<const ProductTable>();
    QString m_source;         // which database the table is of
    QString m_readingSource;  // which one the reader reads
    // Last: it waits for its threads before the rest goes.
    background::Runner m_reads;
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

    // Brings the shared table up to the database and lists every product;
    // while the table is still being read, the first products at once, and
    // every product when it is in.
    bool load(QSqlDatabase database, QString *error = nullptr);
    // Lists the products that match; only the latest search filters. Typed
    // while the table is still being read, it lists at once the hits among
    // the first products (the top of the whole list, in its order), and
    // every hit when the table is in.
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
    // The rows listed, shared with the trail below: a long list is not
    // copied at each keystroke. None: every product of the table, in its
    // order, with no list made of them.
    using Rows = std::shared_ptr<const std::vector<int>>;

    // The table the rows listed were found in: until the shared one is in
    // after a first open, the first products of the table, those the empty
    // search lists first.
    const ProductTable &searched() const;
    void takeTable();
    // Lists anew from `first` or, without it, from the shared table in hand.
    void relist(std::shared_ptr<const ProductTable> first);
    // The table's row on that row of the list.
    int tableRow(int row) const { return m_rows ? (*m_rows)[size_t(row)] : row; }
    // Takes the products found gone out of the list.
    void leaveOutGone();

    ProductCatalogue &m_catalogue;
    std::shared_ptr<const ProductTable> m_first;
    std::shared_ptr<const ProductTable> m_whole;
    QString m_connection;
    ProductSearchField m_field = ProductSearchField::Name;
    QString m_text;
    Rows m_rows;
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
