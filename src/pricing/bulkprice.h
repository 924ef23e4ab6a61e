#pragma once

#include "core/result.h"
#include "platform/money.h"
#include "pricing/priceentry.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>

// Price writes over many products: the four operations of the bulk price
// screen, recorded under an operation number with one history row per
// product, and the plain writes of the simple price editor and the quick
// price change screen, which keep no history. Each is all or nothing: it is
// written in short steps (a sale is never kept waiting long) and taken back
// whole when a step fails. One cut off by the end of its program is taken
// back by a running till (core/longwrite.h): a bulk operation then leaves a
// history row of kind kTakenBack under its number, and the user who started
// the write is told at the next open of the price screens.
namespace pricing {

// Called now and then with the rows done and the rows in all.
using Progress = std::function<void(int done, int total)>;

// The lead of a failed write, above the database's reason.
inline const QString kNotWritten = QStringLiteral("Fiyatlar değiştirilemedi, hiçbir değişiklik yapılmadı.");
// A failed write whose take-back failed too: how many products keep the
// new price until a running till takes the write back.
inline const QString kPartlyWritten = QStringLiteral(
    "Fiyatlar değiştirilemedi ve yazılanlar geri alınamadı: %1 ürünün yeni fiyatı şimdilik duruyor. "
    "Açık bir kasa birkaç saniye içinde bunları eski fiyatlarına döndürecek.");

// Which product a screen read for a row, and the write stamp its price
// then had (db::stamp::of). A write that finds the price's stamp raised
// since, or another product under the code, tells the row as moved: any
// write counts, one that left the same price too.
struct ReadStamp {
    qint64 no = 0;
    qint64 stamp = 0;
};

// A product whose price was changed elsewhere after its screen read it:
// the write changed the price stored, not the one shown.
struct MovedPrice {
    QString barcode;
    QString name;
    Money shown;
    Money stored;
};
// What the user is told of them: the first few, and how many more.
QString movedNotice(const QList<MovedPrice> &moved);
// A price the write would make below zero (from a price below zero stored).
inline const QString kNegativeFor = QStringLiteral("%1 ürününün yeni fiyatı eksi çıkıyor; fiyatlar değiştirilmedi.");

// What a price write tells its screen; failed until the write says.
struct WriteAnswer {
    core::Result result = core::Result::failedAs(kNotWritten);
    QString number{};  // the operation number (bulk operations)
    int rows = 0;      // rows processed
    QList<MovedPrice> moved{};  // each product once
};
inline const QString kNoRows = QStringLiteral("Lütfen önce ürün seçiniz ");

namespace bulk {

enum class Operation { FixedChange, CampaignStart, CampaignEnd, SaveList };

// The kinds of operation stored in `toplufiyatgenel.islem`.
inline const QString kFixedSale = QStringLiteral("SABİT FİYAT DEĞİŞİKLİĞİ YAPILDI");
inline const QString kFixedPurchase = QStringLiteral("SABİT ALIŞ FİYAT DEĞİŞİKLİĞİ YAPILDI");
inline const QString kCampaignStart = QStringLiteral("KAMPANYA BAŞLANGICI YAPILDI");
inline const QString kCampaignEnd = QStringLiteral("KAMPANYA BİTİŞİ YAPILDI");
inline const QString kSavedList = QStringLiteral("BEKLEMEDEKİ KAMPANYA");
// An operation cut off by the end of its program and taken back whole.
inline const QString kTakenBack = QStringLiteral("GERİ ALINDI");
QString kindOf(Operation operation, PriceMode mode);

// The confirmation each operation asks, and its title.
QString question(Operation operation);
QString questionTitle(Operation operation);

// One product row of the screen's grid.
struct Row {
    QString barcode;                  // column 1
    QString name;                     // column 2
    QString group;                    // column 5
    std::optional<Money> shownPrice;  // column 3; recorded as the old price when the product is gone
    Repricing change;                 // how column 4 was made from it
    std::optional<ReadStamp> read{};  // none: the screen read no product for it
};

struct Request {
    Operation operation = Operation::FixedChange;
    PriceMode mode = PriceMode::Sale;
    QList<Row> rows;
    QString note;  // aciklama, into `Not`
    QString user;  // degistiren
    QDateTime at;
};

// Writes the operation: the header under the next operation number, taken
// from the stored operations, the new prices (the operation's product column
// of the first product with each code, each made from the price stored; none
// for a saved list) and a history row per grid row with the price it
// replaced and the price it made. A code twice in the grid is changed again
// from its first new price. A row whose code no product has changes no
// price and is recorded from the price shown. Products written elsewhere
// since their rows were read (`read`) are in the answer's `moved`.
WriteAnswer run(QSqlDatabase database, const Request &request, const Progress &progress = {});

// The number the next operation will most likely get (another till may
// take it first), for the screen to show; empty, never a guess, where it
// could not be read.
QString nextNumber(const QSqlDatabase &database);

}  // namespace bulk

// A product's new prices: the sale price, made from `satis`, into `satis`,
// `satis2` and `satis3`; the cost, made from `gelis`, into `gelis`; what is
// not given stays. The code, name and prices the screen showed, with the
// stamps the prices had when it read them, tell the user of prices written
// elsewhere meanwhile.
struct PriceChange {
    qint64 no = 0;
    std::optional<Repricing> sale;
    std::optional<Repricing> cost;
    QString barcode{};
    QString name{};
    std::optional<Money> shownSale{};
    std::optional<Money> shownCost{};
    std::optional<qint64> saleStamp{};  // of `satis` when read; none: not read
    std::optional<qint64> costStamp{};  // of `gelis`
};

// The prices the changes set, as the question before them shows them.
QString changedFigures(const QList<PriceChange> &changes);

// Writes the prices without any history, each made from the price stored;
// products removed meanwhile are passed over. `user` started it.
WriteAnswer writePrices(QSqlDatabase database, const QList<PriceChange> &changes, const QString &user,
                         const Progress &progress = {});

}  // namespace pricing
