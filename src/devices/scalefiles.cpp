#include "devices/scalefiles.h"

#include "devices/scalefields.h"
#include "platform/shopfiles.h"
#include "devices/scalenumbers.h"
#include "platform/programfolder.h"
#include "platform/turkishtext.h"

#include <QDir>

namespace devices::scale {

namespace {

using namespace scalefields;

const QString kLineEnd = QStringLiteral("\r\n");
const QChar kTab = QLatin1Char('\t');

// The running number of the CAS files: digits, two blanks, and one more
// while it has one digit.
QString casPluField(int number)
{
    return QString::number(number) + QStringLiteral("  ") + (number <= 9 ? QStringLiteral(" ") : QString());
}

QString casPriceField(const ScaleProduct &product)
{
    return fitted(kurusText(product.priceMilli), 8);
}

QString casLp1Line(int number, const ScaleProduct &product, const QString &weighedFlag)
{
    const QString name = nameField(product.urun, 28);
    return QStringList{casPluField(number),
                       name,
                       name,
                       casPriceField(product),
                       QStringLiteral("0   0   "),
                       zeroPadded(codeNumber(product.barkod), 6, 8),
                       cleaned(weighedFlag),
                       QStringLiteral("0   ")}
        .join(kTab);
}

QString casLp16Line(int number, const ScaleProduct &product)
{
    return QStringList{casPluField(number),
                       nameField(product.urun, 28),
                       QString(28, QLatin1Char(' ')),
                       casPriceField(product),
                       QString(),
                       QStringLiteral("000000"),
                       zeroPadded(codeNumber(product.barkod), 3, 4),
                       QStringLiteral("0   ")}
        .join(kTab);
}

// The Aclas line: the prefix the sales screen reads as a weighed (27) or
// count (24) barcode, the code where those barcodes carry it, the name,
// the code again, the price in kuruş and the scale's trailer.
QString aclasLine(const QString &prefix, const ScaleProduct &product, const QString &trailer)
{
    const QString code = codeField(product.barkod);
    return prefix + QStringLiteral("0") + code + QStringLiteral("    ") + nameField(product.urun, 21) + code
           + zeroPadded(roundedKurus(product.priceMilli), 8, 8) + trailer;
}

QString aclasScreenLine(const ScaleProduct &product)
{
    if (product.urun.startsWith(QLatin1Char('*')))
        return aclasLine(QStringLiteral("24"), product, QStringLiteral("010000100010"));
    return aclasLine(QStringLiteral("27"), product, QStringLiteral("010000100004"));
}

QString aclasProductLine(const ScaleProduct &product)
{
    if (product.a == kUnitKiloOrPiece)
        return aclasLine(QStringLiteral("24"), product, QStringLiteral("0100001000102"));
    return aclasLine(QStringLiteral("27"), product, QStringLiteral("0100001000041"));
}

// Days of shelf life: the number the text starts with when the text is a
// number the Turkish way, otherwise 14.
QString shelfLife(const QString &numara)
{
    if (!scalenumbers::regionalNumber(numara))
        return QStringLiteral("14");
    return plainNumber(scalenumbers::leadingNumber(numara));
}

QString rlsLine(int number, const ScaleProduct &product, bool rlse1000)
{
    const QString plu = QString::number(number);
    const QString rounded = roundedKurus(product.priceMilli);
    const bool byPiece = !rlse1000 && product.a == kUnitKiloOrPiece;
    QStringList fields{plu,
                       firstOf(cleaned(product.urun), 25),
                       plu,
                       codeField(product.barkod),
                       QStringLiteral("7"),
                       rounded == QLatin1String("0") ? QString() : firstOf(rounded, 9),
                       byPiece ? QStringLiteral("9") : QStringLiteral("4"),
                       QStringLiteral("27"),
                       QStringLiteral(" 0.000"),
                       rlse1000 ? QStringLiteral("5") : shelfLife(product.numara),
                       QStringLiteral("0"),
                       QStringLiteral(" 0.000"),
                       QStringLiteral("5")};
    for (int i = 14; i <= 19; ++i)
        fields << QStringLiteral("0");
    fields << QString() << QStringLiteral("0");
    return fields.join(kTab);
}

// The price in ten characters; a price the scale cannot take (one kuruş
// digit, more than five, or a fraction of a kuruş) leaves the line empty.
QString mettlerLine(const ScaleProduct &product)
{
    QString price = kurusText(product.priceMilli);
    if (price.contains(QLatin1Char(',')) || price.size() < 2 || price.size() > 5)
        return {};
    if (price.size() == 2)
        price.prepend(QLatin1Char('0'));
    return QStringLiteral("00") + codeField(product.barkod) + QStringLiteral(" ") + nameField(product.urun, 28)
           + price.rightJustified(10, QLatin1Char(' '));
}

// A record pair: the price and the scale barcode's layout, then the name.
QString digiPair(const ScaleProduct &product)
{
    const QString head = QStringLiteral("WHHA00001");
    const QString first = QStringList{head,
                                      QStringLiteral("B") + firstOf(kurusText(product.priceMilli), 5),
                                      QStringLiteral("C17"),
                                      QStringLiteral("E5"),
                                      QStringLiteral("F270") + codeField(product.barkod) + QStringLiteral("0000001"),
                                      QStringLiteral("G997"),
                                      QStringLiteral("H000"),
                                      QStringLiteral("K000"),
                                      QStringLiteral("Q7400")}
                              .join(kTab)
                          + kTab + kLineEnd;
    const QString second =
        QStringList{head, QStringLiteral("B1"), QStringLiteral("C7"), nameField(product.urun, 21)}.join(kTab);
    return first + second;
}

QString ndpLine(int number, const ScaleProduct &product)
{
    const QString code = codeField(product.barkod);
    return QStringLiteral("27") + code + nameField(product.urun, 25) + code
           + zeroPadded(roundedKurus(product.priceMilli), 8, 9) + QStringLiteral("0100001000") + QStringLiteral("--")
           + zeroPadded(QString::number(number), 2, 3);
}

}  // namespace

Order orderOf(Format format)
{
    return format == Format::Mettler || format == Format::Digi ? Order::AsEntered : Order::ByCode;
}

bool takes(Format format, const ScaleProduct &product)
{
    switch (format) {
    case Format::CasLp16:
        return trtext::equalsFolded(product.a, kUnitKilogram);
    case Format::AclasProducts:
    case Format::Rls1000:
        return product.isWeighed() || product.a == kUnitKiloOrPiece;
    default:
        return product.isWeighed();
    }
}

QString fileText(Format format, const QList<ScaleProduct> &products, const QString &weighedFlag)
{
    QStringList lines;
    int number = 0;
    for (const ScaleProduct &product : products) {
        if (!takes(format, product))
            continue;
        ++number;
        switch (format) {
        case Format::CasLp1:
            lines << casLp1Line(number, product, weighedFlag);
            break;
        case Format::CasLp16:
            lines << casLp16Line(number, product);
            break;
        case Format::Aclas:
            lines << aclasScreenLine(product);
            break;
        case Format::AclasProducts:
            lines << aclasProductLine(product);
            break;
        case Format::Rls1000:
        case Format::Rlse1000:
            lines << rlsLine(number, product, format == Format::Rlse1000);
            break;
        case Format::Mettler:
            lines << mettlerLine(product);
            break;
        case Format::Digi:
            lines << digiPair(product);
            break;
        case Format::Ndp:
            lines << ndpLine(number, product);
            break;
        }
    }
    // Every line ends in CR LF and one more follows; the DIGI pairs are
    // parted by one CR LF, so a single pair is written as the scale expects it.
    if (format == Format::Digi)
        return lines.join(kLineEnd) + kLineEnd;
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + kLineEnd;
    return text + kLineEnd;
}

QString folderOf(const QString &typed)
{
    return platform::driveCFolder(typed, platform::programFolder().filePath(kScaleFolder));
}

QString filePath(const QString &folder, const QString &name)
{
    const QString plain = name.trimmed();
    if (plain.isEmpty() || platform::fileNameFrom(plain) != plain)
        return {};
    return platform::pathInside(folderOf(folder), plain);
}

bool writeFile(const QString &path, const QString &text, QString *error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("Dosya adı geçersiz: Plu adı yalnız bir dosya adı olabilir, klasör içeremez.");
        return false;
    }
    const platform::shopfiles::Checked target =
        platform::shopfiles::toWrite(path, platform::shopfiles::Place::ownFolder(kScaleFolder));
    if (!target) {
        *error = target.refusal();
        return false;
    }
    return scalefields::writeFileText(target.path(), text, error);
}

Prepared prepare(const QSqlDatabase &database, Format format, const QString &folder, const QString &name,
                 const QString &weighedFlag, const QString &failureLead)
{
    Prepared prepared;
    QString error;
    std::optional<QList<ScaleProduct>> products = readProducts(database, orderOf(format), {}, &error);
    if (!products) {
        prepared.result = core::Result::failed(error, failureLead);
        return prepared;
    }
    prepared.products = *products;
    // The CAS LP-1.6 screen reads only the weighed products.
    if (format == Format::CasLp16)
        prepared.products.removeIf([](const ScaleProduct &product) { return !takes(Format::CasLp16, product); });
    if (prepared.products.isEmpty()) {
        prepared.result = core::Result::refused(kNoRows);
        return prepared;
    }
    prepared.text = fileText(format, prepared.products, weighedFlag);
    prepared.path = filePath(folder, name);
    if (prepared.path.isEmpty()) {
        prepared.result = core::Result::failedAs(
            failureLead + QLatin1Char('\n')
            + QStringLiteral("Dosya adı geçersiz: %1\nPlu adı yalnız bir dosya adı olabilir: klasör içeremez, nokta "
                             "ile başlayamaz.")
                  .arg(QDir::toNativeSeparators(QDir::cleanPath(QDir(folderOf(folder)).filePath(name.trimmed())))));
        return prepared;
    }
    if (!writeFile(prepared.path, prepared.text, &error)) {
        prepared.result = core::Result::failedAs(failureLead + QLatin1Char('\n') + error);
        return prepared;
    }
    prepared.result = core::Result::done(preparedMessage(prepared.path));
    return prepared;
}

Prepared writeProductScreenFiles(const QSqlDatabase &database)
{
    Prepared prepared;
    QString error;
    // The database's words go to the log; a file's are the user's to read.
    const auto notRead = [&] {
        prepared.result = core::Result::failed(error, kScaleFileNotWritten);
        return prepared;
    };
    const auto failed = [&] {
        prepared.result = core::Result::failedAs(kScaleFileNotWritten + QLatin1Char('\n') + error);
        return prepared;
    };
    std::optional<QList<ScaleProduct>> products =
        readProducts(database, Order::ByCode, {kUnitKilogram, kUnitKiloOrPiece}, &error);
    if (!products)
        return notRead();
    prepared.products = *products;
    if (prepared.products.isEmpty()) {
        prepared.result = core::Result::refused(kNoRows);
        return prepared;
    }
    prepared.text = fileText(Format::AclasProducts, prepared.products);
    prepared.path = filePath(kProductScreenFolder, kAclasFileName);
    if (!writeFile(prepared.path, prepared.text, &error))
        return failed();
    // The same products, which are all the RLS 1000 file takes.
    const QString rlsPath = filePath(kProductScreenFolder, kRlsFileName);
    if (!writeFile(rlsPath, fileText(Format::Rls1000, prepared.products), &error))
        return failed();
    prepared.result = core::Result::done(preparedMessage(prepared.path));
    return prepared;
}

QString preparedMessage(const QString &path)
{
    return QStringLiteral("Ürün listeniz ") + QDir::toNativeSeparators(path) + QStringLiteral(" konumunda hazırlandı");
}

}  // namespace devices::scale
