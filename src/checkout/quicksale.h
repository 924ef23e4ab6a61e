#pragma once

#include "checkout/saleline.h"
#include "core/result.h"
#include "devices/scalepanel.h"
#include "products/pricechange.h"
#include "products/productrecord.h"
#include "products/quickkeys.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSize>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The quick-sale keys of the sales screen, their editor and the store of
// their pictures, without widgets. The layout tables belong to the product
// master's quick-key layout; every change here is written through it at once.
namespace checkout::quicksale {

// The sales screen shows 32 keys of a page, the second key screen 36.
inline constexpr int kSalesScreenKeys = 32;
inline constexpr int kSecondScreenKeys = 36;
// A key assigned on the sales screen keeps this much of the product's name.
inline constexpr int kKeyCaptionLength = 20;

using Key = products::quickkeys::KeyView;

// The first `count` keys of a page, read with one query.
QList<Key> pageKeys(const QSqlDatabase &database, int page, int count);

// What a press of an assigned key does.
enum class Action {
    Sell,       // piece goods: a line at once, as if the code had been scanned
    Weigh,      // "KİLOGRAM" or "Sayim": the product waits on the scale panel
    NoProduct,  // the code is no longer in the product master: no line
};

struct Press {
    Action action = Action::NoProduct;
    QString code;     // the key's code
    QString caption;  // the key's caption, for the scale panel
    std::optional<products::Product> product;
    // For weighing: the unit price display (the piece weight for "Sayim"),
    // the product's picture file and the customer screen's description.
    ::devices::UnitFigure unitPrice;
    bool countMode = false;
    QString picturePath;  // empty when the product has none
    QString description;  // name, a blank and the product's description
    // Whether the focus goes back to the code box 700 ms after: only for a
    // unit price that reads as a number above 0 and at most 9999,99 in at
    // most 7 characters.
    bool returnsFocus = false;
};

// A weighed product ("KİLOGRAM" or "Sayim") as the scale panel shows it,
// under `name`: its price for the tab (the third price while that switch is
// on) or, counted by weight, the weight of one piece, on every road that
// puts it on the panel.
::devices::WeighedProduct forWeighing(const products::Product &product, const QString &name,
                                      const checkout::SaleHeader &header, bool thirdPriceSwitch);

// The press of the key on page `page` (0-based) and number `key` (1-based);
// empty for a key without row or caption, which is never sold. The price of
// a weighed product follows the payment tab, or price 3 while the scale
// panel's price-3 switch is on.
std::optional<Press> pressKey(const QSqlDatabase &database, int page, int key, const checkout::SaleHeader &header,
                              bool thirdPriceSwitch);

// The focus rule of a unit price display.
bool returnsFocus(const ::devices::UnitFigure &unitPrice);

// ---- the key editor

struct EditorView {
    QString code;   // empty on a free key
    QString name;
    QString picture = products::kNoPicture;
    bool pictureKey = false;
    QString salePrice;      // the product's satis, a plain number; empty without a product
    QString purchasePrice;  // its gelis
    // Those prices as read, with their stamps; the sale price stands for
    // the three sale prices, as its box sets them.
    products::pricechange::Shown prices;
};
EditorView loadEditor(const QSqlDatabase &database, int page, int key);

// The shared layout changes as the layout editor changes it (the key editor
// empties a key and names a page with quickkeys::clear and renamePage):
// refused for a user who may not change products. Refused (kProductNotFound, titled) for a code the product master does not
// know; done with kNoPictureYet when a picture key became a name key.
struct SaveAnswer {
    core::Result result = core::Result::done();
    QString picture;  // the picture file the key shows; empty on a name key
};
inline const QString kProductNotFound = QStringLiteral("Ürün Bulunamadı!.Önce ürünü kaydedin");
inline const QString kProductNotFoundTitle = QStringLiteral("Ürün bulunamadı");
inline const QString kNoPictureYet = QStringLiteral("Önce ürün listesinden ürüne resim ekleyin");
inline const QString kPriceNotANumber = QStringLiteral("Yeni fiyat sayı olmalıdır");

// Puts the product with the code on the key: the first 20 characters of its
// name, its picture; a picture key for a product without a picture becomes
// a name key.
SaveAnswer saveKey(QSqlDatabase database, int page, int key, const QString &code, bool pictureKey);

// One sale price for prices 1, 2 and 3, and the purchase price when it is a
// number; refused when the sale price is not a number. A code the product
// master does not know writes nothing. A box still holding the price the
// editor `shown` for that code leaves what is stored (and says so where it
// was changed elsewhere meanwhile), so a price another till wrote is not put back.
products::pricechange::Answer savePrices(QSqlDatabase database, const QString &code, const QString &salePrice,
                                         const QString &purchasePrice, const EditorView &shown = {});

// ---- the picture store

// The pictures of every picture key of all 12 pages, scaled to the size a
// key leaves for its picture when loaded, so that a page switch reads no
// file. Loaded on first use,
// dropped after a product is saved (the next use reads the folder again).
class PictureCache {
public:
    bool isLoaded() const { return m_loaded; }
    // Reads the picture keys of the layout; a missing or unreadable file
    // leaves its slot empty.
    void load(const QSqlDatabase &database, const QSize &keySize);
    // Loads first when not loaded.
    QImage picture(const QSqlDatabase &database, const QSize &keySize, int page, int key);
    // The editor's save: the file as read, without scaling.
    void put(const QSqlDatabase &database, const QSize &keySize, int page, int key, const QString &picture);
    void unload();
    // Picture files read since the program started, for the checks.
    int filesRead() const { return m_filesRead; }

private:
    QImage read(const QString &picture);

    QHash<QString, QImage> m_slots;  // by slot key, "c7"
    bool m_loaded = false;
    int m_filesRead = 0;
};

// The program's one store, behind the sales screen.
PictureCache &pictureCache();

}  // namespace checkout::quicksale
