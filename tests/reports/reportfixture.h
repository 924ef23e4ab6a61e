#pragma once

#include "core/db/database.h"
#include "support/testsupport.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QtTest>

// One shop's two days of trade for the report tests: the period is
// 09.03.2026 – 10.03.2026, with rows on its first and last second and on
// the seconds just outside it.
//
// Products (urunler, numbers 1 … 5): 8690001 ELMA (MEYVE, stock 50, kg),
// 8690002 SÜT (SÜT ÜRÜNLERİ, 8), 0012345 EKMEK (FIRIN, 20), 8690004 ÇAY (no
// group, 5), 8690007 VİŞNE SUYU (MEYVE SUYU, 10); 8690005 KAHVE (İÇECEK,
// number 99) was sold and then deleted. Users AYŞE, MEHMET, AYŞEGÜL.
//
// Receipts (number, moment, user, payment: lines):
//   1  09.03 00:00:00 AYŞE     PEŞİN        ELMA 2×10, SÜT 1×15               nakit 35
//   2  09.03 10:00:00 MEHMET   POS          EKMEK 3×5, VİŞNE SUYU 1×8         pos 23
//   3  09.03 12:00:00 AYŞE     VERESİYE     ÇAY 1×40 (ALİ VELİ, 2 guests)     cari 40
//   4  09.03 14:00:00 AYŞEGÜL  PEŞİN + POS  "ELMA AMASYA" 1×10, SÜT 2×15      nakit 25, pos 15, 3 guests
//   5  10.03 09:00:00 MEHMET   İNDİRİMLİ    KAHVE 1×50, 5 off                 nakit 45
//   6  10.03 11:00:00 AYŞE     MULTINET     SÜT 1×15 (meal card 1)            yemekkarti1 15
//   7  10.03 15:00:00 AYŞE     İADE         ELMA 1 returned, −10              nakit −10
//   11 10.03 23:59:59 MEHMET   PEŞİN        EKMEK 2×5                         nakit 10
//   9  08.03 23:59:59 and 10 11.03 00:00:00: outside the period.
// Over the period: 11 lines, 14 pieces sold (the return counts −1), 203,00
// sold, 57,50 profit; 8 receipts, 198,00 after the 5,00 discount.
//
// Purchases (alislar): 09.03 ELMA 20 (140), SÜT 10 (100); 10.03 EKMEK 10
// (30), ELMA 2 returned (−14), UN 5 (50), SÜT under the name "SÜT 1L" 3
// (30); 08.03 and 11.03 one each outside.
//
// Audit rows (suphelisatislar), newest last: 09.03 00:00:00 Satış iptali
// ELMA 2 (written as "ESKİ ELMA"), 13:00:00 Adisyon iptali ÇAY, 10.03
// 10:00:00 İade alma ELMA −10, 12:30:00 Fiyat değişti KAHVE (deleted),
// 18:00:00 the cash part of receipt 8 repaired from 50 to 100 (no
// product), 23:59:59 Listeden çıkarma SÜT (receipt 112); one on 08.03
// 23:59:59 and one on 11.03 00:00:00.
namespace reportfixture {

inline const QDate kFirst(2026, 3, 9);
inline const QDate kLast(2026, 3, 10);

inline QDateTime at(const QDate &day, int hour, int minute, int second = 0)
{
    return QDateTime(day, QTime(hour, minute, second));
}

struct Line {
    QString barcode;
    QString productNo;
    QString name;
    QString group;
    double quantity;
    double price;
    double total;
    double profit;
};

struct Receipt {
    int number;
    QDateTime at;
    QString user;
    QString payment;
    QList<Line> lines;
    double net;  // nettoplam
    double discount;
    double cash;
    double card;
    double account;
    double mealCard1;
    QVariant guests;
    QString saleKind;
    QString customer = {};
};

inline void append(QSqlDatabase &database, const QString &table, const db::Fields &fields)
{
    QString error;
    QVERIFY2(db::appendRow(database, table, fields, &error), qPrintable(table + QStringLiteral(": ") + error));
}

inline QList<Receipt> receipts()
{
    const QDate before = kFirst.addDays(-1);
    const QDate after = kLast.addDays(1);
    const Line apple{"8690001", "1", "ELMA", "MEYVE", 2, 10, 20, 6};
    const Line milk{"8690002", "2", "SÜT", "SÜT ÜRÜNLERİ", 1, 15, 15, 3};
    return {
        {1, at(kFirst, 0, 0), "AYŞE", "PEŞİN", {apple, milk}, 35, 0, 35, 0, 0, 0, {}, "PERAKENDE"},
        {2, at(kFirst, 10, 0), "MEHMET", "POS",
         {{"0012345", "3", "EKMEK", "FIRIN", 3, 5, 15, 4.5}, {"8690007", "5", "VİŞNE SUYU", "MEYVE SUYU", 1, 8, 8, 2}},
         23, 0, 0, 23, 0, 0, {}, "PAKET"},
        {3, at(kFirst, 12, 0), "AYŞE", "VERESİYE", {{"8690004", "4", "ÇAY", "", 1, 40, 40, 10}}, 40, 0, 0, 0, 40, 0,
         2, "MASA", "ALİ VELİ"},
        {4, at(kFirst, 14, 0), "AYŞEGÜL", "PEŞİN + POS",
         {{"8690001", "1", "ELMA AMASYA", "MEYVE", 1, 10, 10, 3}, {"8690002", "2", "SÜT", "SÜT ÜRÜNLERİ", 2, 15, 30, 6}},
         40, 0, 25, 15, 0, 0, 3, "GEL AL"},
        {5, at(kLast, 9, 0), "MEHMET", "İNDİRİMLİ", {{"8690005", "99", "KAHVE", "İÇECEK", 1, 50, 50, 20}}, 50, 5, 45, 0,
         0, 0, {}, "PERAKENDE"},
        {6, at(kLast, 11, 0), "AYŞE", "MULTINET", {milk}, 15, 0, 0, 0, 0, 15, {}, "PERAKENDE"},
        // A return: the quantity stays positive, the amounts go below zero.
        {7, at(kLast, 15, 0), "AYŞE", "İADE", {{"8690001", "1", "ELMA", "MEYVE", 1, 10, -10, -3}}, -10, 0, -10, 0, 0,
         0, {}, "PERAKENDE"},
        {11, at(kLast, 23, 59, 59), "MEHMET", "PEŞİN", {{"0012345", "3", "EKMEK", "FIRIN", 2, 5, 10, 3}}, 10, 0, 10, 0,
         0, 0, {}, "PERAKENDE"},
        {9, at(before, 23, 59, 59), "AYŞE", "PEŞİN", {{"8690001", "1", "ELMA", "MEYVE", 5, 10, 50, 15}}, 50, 0, 50, 0,
         0, 0, {}, "PERAKENDE"},
        {10, after.startOfDay(), "AYŞE", "POS", {{"8690002", "2", "SÜT", "SÜT ÜRÜNLERİ", 4, 15, 60, 12}}, 60, 0, 0, 60,
         0, 0, {}, "PERAKENDE"},
    };
}

inline void writeSales(QSqlDatabase &database)
{
    for (const Receipt &r : receipts()) {
        append(database, QStringLiteral("fisno"),
               {{"fisno", r.number}, {"tarih", db::toDb(r.at.date())}, {"Tarih2", db::toDb(r.at)},
                {"saat", r.at.time().toString(QStringLiteral("HH:mm:ss"))}, {"odemesi", r.payment},
                {"musteriadi", r.customer}, {"satisiyapan", r.user}, {"nettoplam", r.net},
                {"iskontotutari", r.discount}, {"toplam", r.net - r.discount}, {"nakit", r.cash}, {"pos", r.card},
                {"cari", r.account}, {"yemekkarti1", r.mealCard1}, {"notu", r.guests}});
        for (qsizetype i = 0; i < r.lines.size(); ++i) {
            const Line &l = r.lines[i];
            append(database, QStringLiteral("satislar"),
                   {{"musterikod", r.customer.isEmpty() ? QString() : QStringLiteral("7")},
                    {"musteriadi", r.customer},
                    {"adet", l.quantity},
                    {"odemesi", r.payment},
                    {"tarih", db::toDb(r.at.date())},
                    {"fiyat", l.price},
                    {"toplam", l.total},
                    {"kar", l.profit},
                    {"urun2", l.name},
                    {"grub2", l.group},
                    {"satisiyapan", r.user},
                    {"saat", r.at.time().toString(QStringLiteral("HH:mm:ss"))},
                    {"barkod2", l.barcode},
                    {"urunlernosu", l.productNo},
                    {"fisno", QString::number(r.number)},
                    {"durum", i == 0 ? r.net - r.discount : 0.0},
                    {"Tarih2", db::toDb(r.at)},
                    {"satisturu", r.saleKind}});
        }
    }
}

inline void writeProducts(QSqlDatabase &database)
{
    const QStringList groups{"MEYVE", "SÜT ÜRÜNLERİ", "FIRIN", "MEYVE SUYU", "İÇECEK"};
    for (const QString &group : groups)
        append(database, QStringLiteral("grub"), {{"grubu", group}});
    const QStringList users{"AYŞE", "MEHMET", "AYŞEGÜL"};
    for (const QString &user : users)
        append(database, QStringLiteral("yetki"), {{"kullanici", user.toLower()}, {"ad", user}});
    const struct {
        QString barcode, name, group, unit;
        double stock;
    } products[] = {{"8690001", "ELMA", "MEYVE", "KİLOGRAM", 50}, {"8690002", "SÜT", "SÜT ÜRÜNLERİ", "ADET", 8},
                    {"0012345", "EKMEK", "FIRIN", "ADET", 20},    {"8690004", "ÇAY", "", "ADET", 5},
                    {"8690007", "VİŞNE SUYU", "MEYVE SUYU", "ADET", 10}};
    for (const auto &p : products)
        append(database, QStringLiteral("urunler"),
               {{"barkod", p.barcode}, {"urun", p.name}, {"grub", p.group}, {"a", p.unit}, {"stok", p.stock}});
}

inline void writePurchases(QSqlDatabase &database)
{
    const struct {
        QDate day;
        QString barcode, name;
        double quantity, total;
    } purchases[] = {{kFirst, "8690001", "ELMA", 20, 140},           {kFirst, "8690002", "SÜT", 10, 100},
                     {kLast, "0012345", "EKMEK", 10, 30},            {kLast, "8690001", "ELMA", 2, -14},
                     {kLast, "8690006", "UN", 5, 50},                {kLast, "8690002", "SÜT 1L", 3, 30},
                     {kFirst.addDays(-1), "8690001", "ELMA", 100, 700}, {kLast.addDays(1), "8690002", "SÜT", 100, 1000}};
    for (const auto &p : purchases)
        append(database, QStringLiteral("alislar"),
               {{"tarih", db::toDb(p.day)}, {"barkod", p.barcode}, {"urun", p.name}, {"adet", p.quantity},
                {"toplam", p.total}, {"faturano", QStringLiteral("F1")}});
}

inline void writeAudit(QSqlDatabase &database)
{
    const struct {
        QDateTime at;
        QString reason, user, productNo, barcode, name, group;
        double quantity, price, total, profit;
        QString receipt;
    } rows[] = {
        {at(kFirst.addDays(-1), 23, 59, 59), "Adet değişti", "AYŞE", "1", "8690001", "ELMA", "MEYVE", 3, 10, 30, 9, "9"},
        {at(kFirst, 0, 0), "Satış iptali", "AYŞE", "1", "8690001", "ESKİ ELMA", "MEYVE", 2, 10, 20, 6, "1001"},
        {at(kFirst, 13, 0), "Adisyon iptali", "MEHMET", "4", "8690004", "ÇAY", "", 1, 40, 40, 10, "1002"},
        {at(kLast, 10, 0), "İade alma", "AYŞE", "1", "8690001", "ELMA", "MEYVE", 1, 10, -10, -3, "7"},
        {at(kLast, 12, 30), "Fiyat değişti", "AYŞEGÜL", "99", "8690005", "KAHVE", "İÇECEK", 1, 50, 50, 20, "5"},
        {at(kLast, 18, 0), "Ödeme düzeltme", "AYŞE", "", "", "NAKİT", "", 1, 50, 100, 0, "8"},
        {at(kLast, 23, 59, 59), "Listeden çıkarma", "MEHMET", "2", "8690002", "SÜT", "SÜT ÜRÜNLERİ", 1, 15, 15, 3, "112"},
        {kLast.addDays(1).startOfDay(), "Adet değişti", "AYŞE", "2", "8690002", "SÜT", "SÜT ÜRÜNLERİ", 1, 15, 15, 3, "10"}};
    for (const auto &r : rows)
        append(database, QStringLiteral("suphelisatislar"),
               {{"tarih", db::toDb(r.at.date())}, {"saat", r.at.time().toString(QStringLiteral("HH:mm:ss"))},
                {"odemesi", r.reason}, {"satisiyapan", r.user}, {"urunlernosu", r.productNo},
                {"barkod2", r.barcode}, {"urun2", r.name}, {"grub2", r.group}, {"adet", r.quantity},
                {"fiyat", r.price}, {"toplam", r.total}, {"kar", r.profit}, {"fisno", r.receipt}});
}

// Every row above, in one go.
inline void fill(QSqlDatabase &database)
{
    writeProducts(database);
    writeSales(database);
    writePurchases(database);
    writeAudit(database);
}

}  // namespace reportfixture
