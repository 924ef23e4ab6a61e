/*
 * Spells an amount of money in Turkish by cutting its digits into groups of three. amountInWords
 * rounds the amount to two decimals as text, gives the whole part to Yaziyla and adds the kuruş
 * from two tables of their own. Yaziyla pads the number with zeros and walks the groups from
 * trillions down to units; groupWords spells each one and its scale word follows. The word tables
 * are indexed by digit, so the order of their entries must not change.
 */
#include "checkout/amountwords.h"

#include <array>
#include <cmath>

namespace rakamiyaziyacevirme {

namespace {

// Five groups of three digits. This has to agree with the entries of kGroups, the loop in Yaziyla
// and its 1e15 limit.
constexpr int kDigits = 15;
const QString kError = QStringLiteral("Hata");

// The entry for zero is empty here and in kTens, so a zero digit adds no word.
const std::array<QString, 10> kOnes{QString(),          QStringLiteral("Bir"),   QStringLiteral("İki"),
                                    QStringLiteral("Üç"),   QStringLiteral("Dört"),  QStringLiteral("Beş"),
                                    QStringLiteral("Altı"), QStringLiteral("Yedi"),  QStringLiteral("Sekiz"),
                                    QStringLiteral("Dokuz")};
const std::array<QString, 10> kTens{QString(),            QStringLiteral("On"),     QStringLiteral("Yirmi"),
                                    QStringLiteral("Otuz"),   QStringLiteral("Kırk"),   QStringLiteral("Elli"),
                                    QStringLiteral("Altmış"), QStringLiteral("Yetmiş"), QStringLiteral("Seksen"),
                                    QStringLiteral("Doksan")};
// Group 0 is the highest, group 4 the units.
const std::array<QString, 5> kGroups{QStringLiteral("Trilyon"), QStringLiteral("Milyar"), QStringLiteral("Milyon"),
                                     QStringLiteral("Bin"), QString()};
const QString kHundred = QStringLiteral("Yüz");
const std::array<QString, 10> kKurusTens{QString(),            QStringLiteral("on"),     QStringLiteral("yirmi"),
                                         QStringLiteral("otuz"),   QStringLiteral("kırk"),   QStringLiteral("elli"),
                                         QStringLiteral("altmış"), QStringLiteral("yetmiş"), QStringLiteral("seksen"),
                                         QStringLiteral("doksan")};
// The entry for zero still says "kuruş", because the unit must follow round tens: 50 gives "elli"
// and "kuruş".
const std::array<QString, 10> kKurusOnes{
    QStringLiteral("kuruş"),      QStringLiteral("birkuruş"),  QStringLiteral("ikikuruş"),
    QStringLiteral("üçkuruş"),    QStringLiteral("dörtkuruş"), QStringLiteral("beşkuruş"),
    QStringLiteral("altıkuruş"),  QStringLiteral("yedikuruş"), QStringLiteral("sekizkuruş"),
    QStringLiteral("dokuzkuruş")};

// Takes 0 to 999 and returns empty text for 0. A single hundred is "Yüz" without "Bir": 105 gives
// "YüzBeş", 234 gives "İkiYüzOtuzDört".
QString groupWords(int value)
{
    const int hundreds = value / 100;
    QString words = hundreds == 0 ? QString() : hundreds == 1 ? kHundred : kOnes[hundreds] + kHundred;
    return words + kTens[value / 10 % 10] + kOnes[value % 10];
}

}  // namespace

QString Yaziyla(double amount)
{
    // Below this limit a double holds every whole number exactly, the cast to qint64 cannot
    // overflow and fifteen digits are enough.
    if (!std::isfinite(amount) || amount != std::trunc(amount) || std::abs(amount) >= 1e15)
        return kError;
    const bool negative = amount < 0;
    // The sign is taken off first so that it cannot end up among the padding. 1234 becomes the
    // groups 000, 000, 000, 001 and 234.
    const QString digits = QString::number(static_cast<qint64>(std::abs(amount))).rightJustified(kDigits, u'0');
    QString result;
    for (int group = 0; group < 5; ++group) {
        QString words = groupWords(QStringView(digits).mid(group * 3, 3).toInt());
        // Skipped before the scale word is added, or 1000000 would read "BirMilyonBin".
        if (words.isEmpty())
            continue;
        words += kGroups[size_t(group)];
        // One thousand is plain "Bin". The whole group is compared, so 21000 keeps its
        // "YirmiBirBin", and a million stays "BirMilyon".
        if (group == 3 && words == QLatin1String("BirBin"))
            words = kGroups[3];
        result += words;
    }
    if (result.isEmpty())
        return QStringLiteral("Sıfır");
    return negative ? QStringLiteral("Eksi") + result : result;
}

QString amountInWords(double amount)
{
    // NaN and infinity have no digits to split, so they are written as zero: "Sıfırlira".
    if (!std::isfinite(amount))
        amount = 0;
    // Split as written with two decimals, so that large amounts keep every
    // digit: "-1234.56" is the whole part −1234 and 56 kuruş.
    const QString text = QString::number(amount, 'f', 2);
    // QString::number writes a dot whatever the locale, and two decimals mean that it is there to
    // be found.
    const qsizetype point = text.indexOf(u'.');
    const double whole = QStringView(text).left(point).toDouble();
    const QStringView kurus = QStringView(text).right(2);
    QString words = Yaziyla(whole == 0 ? 0.0 : whole) + QStringLiteral("lira");
    // Both characters are digits, so they can index the tables directly: 7.05 gives
    // "Yedilirabeşkuruş".
    if (kurus != u"00")
        words += kKurusTens[size_t(kurus[0].digitValue())] + kKurusOnes[size_t(kurus[1].digitValue())];
    return words;
}

}  // namespace rakamiyaziyacevirme
