#pragma once

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The products that the label-scale and register files are written from.
namespace devices::scale {

inline const QString kUnitKilogram = QStringLiteral("KİLOGRAM");
inline const QString kUnitKiloOrPiece = QStringLiteral("Kg/Adet");

// One row of urunler as the files read it.
struct ScaleProduct {
    QString barkod;
    QString urun;
    qint64 priceMilli = 0;  // satis in thousandths of a lira
    QString a;              // unit
    QString numara;         // shelf life typed beside "RAF ÖMRÜ"
    double kdv = 0;         // VAT rate in percent
    QDate sontarih;         // invalid when not set

    // Sold by weight: the unit is exactly "KİLOGRAM", letter case included.
    bool isWeighed() const { return a == kUnitKilogram; }
};

enum class Order {
    ByCode,      // barkod ascending, compared as text character by character
    AsEntered,   // the order in which the products were added
};

// The products, all of them or those whose unit is exactly one of `units`.
// Nothing, with a Turkish reason in *error, when they cannot be read.
std::optional<QList<ScaleProduct>> readProducts(const QSqlDatabase &database, Order order,
                                                const QStringList &units = {}, QString *error = nullptr);

}  // namespace devices::scale
