#pragma once

#include "pricing/bulkprice.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The quick price change screen: products listed by group, supplier or
// code, a new cost and a new sale price typed per row, written at once.
namespace pricing::quick {

inline const QString kAll = QStringLiteral("TÜMÜ");
inline const QString kChooseGroup = QStringLiteral("Grub seçmelisiniz");
inline const QString kChooseSupplier = QStringLiteral("Firma seçmelisiniz");
inline const QString kTypeSearch = QStringLiteral("Kırmızı alana barkod yada ürün adı giriniz");
inline const QString kSaveQuestion = QStringLiteral("SATIŞ FİYATLARI GÜNCELENSİNMİ?  ");
inline const QString kSaved = QStringLiteral("  FİYATLARINIZ GÜNCELLENDİ");

// "TÜMÜ" followed by the distinct values of the product column (`grub` or
// `tedarikci`), trimmed, in the order first met.
QStringList choices(const QSqlDatabase &database, const QString &column);

// A listing: the statement and its bound values. Its fields are those of the
// screen's grid: no, barkod, urun, gelis, yenialis, satis, yenisatis (the
// two new prices empty).
struct Listing {
    QString sql;
    QVariantList values;
};
// By one combo: every product on "TÜMÜ", else those of the group (or supplier).
Listing byGroup(const QString &group);
Listing bySupplier(const QString &supplier);
Listing byGroupAndSupplier(const QString &group, const QString &supplier);
// The code, or the name, equal to the text.
Listing search(const QString &text, bool byName);

// A typed new price as the cell keeps it: "12,50", "0,50" for ",5"; empty
// for an empty text, nothing for a text that is no price.
std::optional<QString> cellPrice(const QString &typed);

// The change a row asks for; nothing when both new prices are empty.
std::optional<PriceChange> changeOf(qint64 no, const QString &newCost, const QString &newSale);

}  // namespace pricing::quick
