#include "core/screenrights.h"

#include "core/currentuser.h"

#include <QHash>

namespace screenrights {

namespace {

struct Guard {
    int permission;
    QString caption;  // as the refusal names the screen
};

// The permission flags as the user screens caption them: 1 "KASA ÖZET",
// 2 "RAPORLAR", 3 "AYLIK YILLIK ANALİZ", 4 "NAKİT-POS-BANKA", 8 "STOK
// LİSTELERİ", 9 "KLLANICI İŞLEMLERİ", 10 "SON SATIŞLARA GİRME". The staff
// screen shows salaries and books payroll: it asks for the money flag, as
// the other money screens do, of managers too. The purchase invoice, goods-in
// and the stock values change products: the products flag.
const QHash<QString, Guard> &table()
{
    const QString reports = QStringLiteral("RAPORLAR");
    static const QHash<QString, Guard> guards{
        {kChartCashSummary, {1, QStringLiteral("KASA ÖZET")}},
        {QStringLiteral("raporlar"), {2, reports}},
        {QStringLiteral("raporlaryeni"), {2, reports}},
        {QStringLiteral("raporlarrestarant"), {2, reports}},
        {QStringLiteral("genelrapor"), {2, reports}},
        {QStringLiteral("supheliraporlar"), {2, reports}},
        {QStringLiteral("raporgirrcik"), {2, reports}},
        {QStringLiteral("raporozel"), {2, reports}},
        {QStringLiteral("raporgrafik"), {2, reports}},
        {kChartAnalysis, {3, QStringLiteral("AYLIK YILLIK ANALİZ")}},
        {QStringLiteral("garsonperfonmansi"), {3, QStringLiteral("PERSONEL PERFONMANSI")}},
        {QStringLiteral("kasa2021"), {4, QStringLiteral("KASA DURUMUM")}},
        {QStringLiteral("kasanakit"), {4, QStringLiteral("NAKİT")}},
        {QStringLiteral("kasapos"), {4, QStringLiteral("POS")}},
        {QStringLiteral("kasabanka"), {4, QStringLiteral("BANKA  KARTI")}},
        {QStringLiteral("kasaekleyeni"), {4, QStringLiteral("KASA EKLE / KASA ÇIKAR")}},
        {QStringLiteral("kasateslimal"), {4, QStringLiteral("KASA TESLİM")}},
        // Every cashier's till movements; the profit and the purchases.
        {QStringLiteral("kasaraporuyeni"), {4, QStringLiteral("KASA RAPORU")}},
        {QStringLiteral("zparogu"), {4, QStringLiteral("RAPORLAR TOPLAMI")}},
        {QStringLiteral("personelistesi"), {4, QStringLiteral("PERSONEL İŞLEMLERİ")}},
        {QStringLiteral("alisyeni"), {8, QStringLiteral("ALIŞ FATURASI")}},
        {QStringLiteral("urunlistesiyeni"), {8, QStringLiteral("ÜRÜN TANITIM")}},
        {QStringLiteral("urunislemleri"), {8, QStringLiteral("ÜRÜN İŞLEMLERİ")}},
        {QStringLiteral("stokeklemenu"), {8, QStringLiteral("STOK EKLE")}},
        {QStringLiteral("stokhesaplar"), {8, QStringLiteral("STOK RAPORLARI")}},
        {QStringLiteral("kullaniciislemleri"), {9, QStringLiteral("KULLANICI İŞLEMLERİ")}},
        {QStringLiteral("satisduzenleme"), {10, QStringLiteral("SON SATIŞLAR")}},
        // Its load repairs receipts: nobody signed in, nothing is written.
        {QStringLiteral("kasaraporuyeni2"), {kSignedIn, QStringLiteral("GÜN SONU KASA RAPORU")}}};
    return guards;
}

}  // namespace

int permissionOf(const QString &screen)
{
    const auto found = table().constFind(screen);
    return found == table().constEnd() ? kNotGuarded : found->permission;
}

bool mayOpen(const QString &screen)
{
    const int permission = permissionOf(screen);
    if (permission == kNotGuarded)
        return true;
    const signin::CurrentUser &user = signin::currentUser();
    return user.isSignedIn() && (permission == kSignedIn || user.Yetki(permission));
}

QString refusal(const QString &screen)
{
    return table().value(screen).caption + QStringLiteral(" için yetkiniz yok.");
}

QStringList guardedScreens()
{
    QStringList names = table().keys();
    names.sort();
    return names;
}

}  // namespace screenrights
