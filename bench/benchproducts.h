#pragma once

#include "core/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

// The rows the list benchmarks read: products (100,000 unless told) with
// every column of the product list filled and names of Turkish words, a
// year of purchase lines, a year of money-book rows. The tables must exist.
namespace benchrows {

constexpr int kProducts = 100000;

inline const QStringList kWords{"EKMEK", "ŞEKER", "ÇAY", "SÜT", "PEYNİR", "ZEYTİN", "MAKARNA", "PİRİNÇ",
                                "DETERJAN", "SABUN", "ŞAMPUAN", "KALEM", "DEFTER", "IŞIK", "ÜZÜM", "GÖZLÜK"};

// The values of product i, in the order of kProductColumns.
inline QVariantList productValues(int i)
{
    const QString name = QStringLiteral("%1 %2 %3 GR")
                             .arg(kWords[i % kWords.size()], kWords[(i / 16) % kWords.size()])
                             .arg(i % 997);
    return {QStringLiteral("869%1").arg(i, 10, 10, QLatin1Char('0')),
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
}

inline const QString kProductColumns = QStringLiteral(
    "barkod, urun, grub, gelis, satis, stok, a, satis2, satis3, STOK2, kdv, kayittarih, sontarih, resimyolu,"
    " kritikstok, kalankar, aciklama, tedarikcino, tedarikci, hazirlanisi, numara");

// Writes the products into `urunler`, which must exist; false when a write
// failed. Many rows a statement, in one transaction: a server shop is
// written in a few hundred round trips, not one a product.
inline bool writeProducts(QSqlDatabase database, int count = kProducts)
{
    constexpr int kRowsPerInsert = 200;
    const auto insertOf = [](int rows) {
        const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        QStringList all;
        for (int i = 0; i < rows; ++i)
            all << row;
        return QStringLiteral("INSERT INTO urunler (%1) VALUES %2").arg(kProductColumns, all.join(QLatin1Char(',')));
    };
    db::Transaction transaction(database);
    QSqlQuery full(database);
    full.prepare(insertOf(kRowsPerInsert));
    for (int first = 0; first < count; first += kRowsPerInsert) {
        const int rows = std::min(kRowsPerInsert, count - first);
        QSqlQuery last(database);
        QSqlQuery &insert = rows == kRowsPerInsert ? full : last;
        if (rows != kRowsPerInsert)
            insert.prepare(insertOf(rows));
        for (int i = first; i < first + rows; ++i) {
            for (const QVariant &value : productValues(i))
                insert.addBindValue(value);
        }
        if (!insert.exec())
            return false;
    }
    return transaction.commit();
}

// A year of purchase lines of 40 suppliers, from `first` on.
inline bool writePurchases(QSqlDatabase database, int count, const QDate &first)
{
    constexpr int kSuppliers = 40;
    QSqlQuery insert(database);
    insert.prepare(QStringLiteral("INSERT INTO alislar (tarih, barkod, urun, adet, fiyat, toplam, alisfiyati, gelenstok,"
                                  " grub, toptanciadi, toptancikodu, faturano) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        const QDate day = first.addDays(qint64(i) * 366 / count);
        const int supplier = i % kSuppliers + 1;
        const double quantity = i % 24 + 1;
        const double price = (i % 900) / 10.0 + 1;
        for (const QVariant &value :
             QVariantList{db::toDb(day), QString::number(8690000000000LL + i % 5000), QStringLiteral("ÜRÜN %1").arg(i % 5000),
                          quantity, price, quantity * price, price, quantity, QStringLiteral("GIDA"),
                          QStringLiteral("TEDARİKÇİ %1").arg(supplier), QString::number(supplier),
                          QStringLiteral("F-%1").arg(i / 12)})
            insert.addBindValue(value);
        if (!insert.exec())
            return false;
    }
    return true;
}

// A year of rows in one money book (`kasa`, `pos`, `kredikarti`), every 315 s from `first` on.
inline bool writeBookRows(QSqlDatabase database, const QString &table, int count, const QDate &first)
{
    static const QStringList kinds{"Satış", "Satış", "Satış", "Vriman", "Masraf", "Gelir", "Müşteri Nakit", "Alış"};
    QSqlQuery insert(database);
    insert.prepare(QStringLiteral("INSERT INTO %1 (tarih, islem, gelen, cıkan, farkbakiye, satisiyapan, fisno,"
                                  " aciklama) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                       .arg(table));
    for (int i = 0; i < count; ++i) {
        const QDateTime at = first.startOfDay().addSecs(qint64(i) * 315);
        const QString kind = kinds[i % kinds.size()];
        const bool out = kind == QLatin1String("Masraf") || kind == QLatin1String("Alış");
        const double amount = (i % 5000) / 10.0 + 1;
        for (const QVariant &value : QVariantList{db::toDb(at), kind, out ? 0.0 : amount, out ? amount : 0.0,
                                                  out ? -amount : amount, QStringLiteral("KASİYER"),
                                                  QString::number(i), QStringLiteral("Nakit Satış")})
            insert.addBindValue(value);
        if (!insert.exec())
            return false;
    }
    return true;
}

}  // namespace benchrows
