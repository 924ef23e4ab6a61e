/*
 * Writes the rows a day-end test starts from, one table per helper, through db::appendRow(). The
 * caller passes an open database that has the tables, and amounts go in as plain doubles. A failed
 * write marks the test failed with the database's message, but QVERIFY2 returns from the helper
 * alone, so the test runs on.
 */
#pragma once

#include "cashfixture.h"

// Receipt headers, sale lines and ledger rows of the day-end tests.
namespace dayendfixture {

// Nothing checks that cash, card, account and meal cards add up to the total; the figures are
// stored as the test gives them.
struct Receipt {
    int number;
    QDateTime at;
    QString cashier;
    double net;  // nettoplam
    double discount;
    double cash;
    double card;
    double account = 0;
    QList<double> mealCards = {};
    QDate day = {};  // tarih; the day of `at` when not set
};

inline void receipt(QSqlDatabase &database, const Receipt &r)
{
    // net is the sum before the discount: net 100 with discount 10 stores nettoplam 100 and toplam
    // 90. Setting day apart from at can put a receipt made after midnight on the day before, while
    // Tarih2 keeps the real moment.
    db::Fields fields{{QStringLiteral("fisno"), r.number},
                      {QStringLiteral("tarih"), db::toDb(r.day.isValid() ? r.day : r.at.date())},
                      {QStringLiteral("Tarih2"), db::toDb(r.at)},
                      {QStringLiteral("satisiyapan"), r.cashier},
                      {QStringLiteral("nettoplam"), r.net},
                      {QStringLiteral("iskontotutari"), r.discount},
                      {QStringLiteral("toplam"), r.net - r.discount},
                      {QStringLiteral("nakit"), r.cash},
                      {QStringLiteral("pos"), r.card},
                      {QStringLiteral("cari"), r.account}};
    // Columns count from 1 while the list counts from 0: two meal cards fill yemekkarti1 and
    // yemekkarti2, and an empty list adds no field.
    for (int card = 0; card < r.mealCards.size(); ++card)
        fields.append({QStringLiteral("yemekkarti%1").arg(card + 1), r.mealCards[card]});
    QString error;
    QVERIFY2(db::appendRow(database, QStringLiteral("fisno"), fields, &error), qPrintable(error));
}

// tarih takes the date alone and Tarih2 the full moment; both come from the one argument, so they
// cannot disagree.
inline void saleLine(QSqlDatabase &database, const QDateTime &at, const QString &product, double quantity,
                     double total, double profit, const QString &payment = QStringLiteral("PEŞİN"),
                     const QString &cashier = QStringLiteral("AYŞE"), double durum = 0)
{
    QString error;
    QVERIFY2(db::appendRow(database, QStringLiteral("satislar"),
                           {{QStringLiteral("tarih"), db::toDb(at.date())},
                            {QStringLiteral("Tarih2"), db::toDb(at)},
                            {QStringLiteral("urun2"), product},
                            {QStringLiteral("adet"), quantity},
                            {QStringLiteral("toplam"), total},
                            {QStringLiteral("kar"), profit},
                            {QStringLiteral("odemesi"), payment},
                            {QStringLiteral("satisiyapan"), cashier},
                            {QStringLiteral("durum"), durum}},
                           &error),
             qPrintable(error));
}

// Unlike a sale line, an expense keeps date and time together in tarih, and its amount goes into
// gelen.
inline void expense(QSqlDatabase &database, const QDateTime &at, const QString &note, double amount)
{
    QString error;
    QVERIFY2(db::appendRow(database, QStringLiteral("gider"),
                           {{QStringLiteral("tarih"), db::toDb(at)},
                            {QStringLiteral("aciklama"), note},
                            {QStringLiteral("gelen"), amount}},
                           &error),
             qPrintable(error));
}

// code fills fisno, a text here where a receipt's is a number; odemesi holds the amount paid,
// while in satislar it names the kind of payment.
inline void customerRow(QSqlDatabase &database, const QDateTime &at, const QString &name, const QString &code,
                        double paid)
{
    QString error;
    QVERIFY2(db::appendRow(database, QStringLiteral("musteriislemler"),
                           {{QStringLiteral("tarih"), db::toDb(at)},
                            {QStringLiteral("musteriadi"), name},
                            {QStringLiteral("fisno"), code},
                            {QStringLiteral("odemesi"), paid}},
                           &error),
             qPrintable(error));
}

inline void supplierRow(QSqlDatabase &database, const QDateTime &at, const QString &name, const QString &kind,
                        double paid)
{
    QString error;
    QVERIFY2(db::appendRow(database, QStringLiteral("toptanciislemleri"),
                           {{QStringLiteral("tarih"), db::toDb(at)},
                            {QStringLiteral("firmadi"), name},
                            {QStringLiteral("islem"), kind},
                            {QStringLiteral("odemelerin"), paid}},
                           &error),
             qPrintable(error));
}

}  // namespace dayendfixture
