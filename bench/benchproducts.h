#pragma once

#include "core/database.h"

#include <QSqlQuery>
#include <QStringList>

// The products (100,000 unless told) the list benchmarks read: every column of the
// product list filled, names of Turkish words.
namespace benchrows {

constexpr int kProducts = 100000;

inline const QStringList kWords{"EKMEK", "ŞEKER", "ÇAY", "SÜT", "PEYNİR", "ZEYTİN", "MAKARNA", "PİRİNÇ",
                                "DETERJAN", "SABUN", "ŞAMPUAN", "KALEM", "DEFTER", "IŞIK", "ÜZÜM", "GÖZLÜK"};

// Writes the products into `urunler`, which must exist; false when a write failed.
inline bool writeProducts(QSqlDatabase database, int count = kProducts)
{
    db::Transaction transaction(database);
    QSqlQuery insert(database);
    insert.prepare(QStringLiteral(
        "INSERT INTO urunler (barkod, urun, grub, gelis, satis, stok, a, satis2, satis3, STOK2, kdv, kayittarih, "
        "sontarih, resimyolu, kritikstok, kalankar, aciklama, tedarikcino, tedarikci, hazirlanisi, numara) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("%1 %2 %3 GR")
                                 .arg(kWords[i % kWords.size()], kWords[(i / 16) % kWords.size()])
                                 .arg(i % 997);
        const QVariantList values{QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')),
                                  name,
                                  kWords[(i / 7) % kWords.size()],
                                  i % 100 + 0.5,
                                  i % 100 + 1.25,
                                  i % 50,
                                  i % 3 ? QStringLiteral("ADET") : QStringLiteral("KİLOGRAM"),
                                  i % 100 + 1.3,
                                  i % 100 + 1.4,
                                  i % 50,
                                  8.0,
                                  QStringLiteral("2024-01-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("2024-06-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')),
                                  QString(),
                                  5,
                                  0,
                                  QStringLiteral("açıklama %1").arg(i),
                                  QString::number(i % 40),
                                  QStringLiteral("TOPTANCI %1").arg(i % 40),
                                  QStringLiteral("HAZIR ÜRÜN"),
                                  QString::number(i)};
        for (const QVariant &value : values)
            insert.addBindValue(value);
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

}  // namespace benchrows
