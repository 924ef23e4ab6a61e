#include "devices/scalefields.h"

#include "platform/codepage1254.h"
#include "platform/money.h"
#include "platform/shopfiles.h"
#include "platform/turkishtext.h"

#include <QDir>
#include <QFileInfo>

namespace devices::scalefields {

QString kurusText(qint64 priceMilli)
{
    return trtext::formatScaled(priceMilli, 1, QStringLiteral("0.#"));
}

QString roundedKurus(qint64 priceMilli)
{
    return QString::number(roundedQuotient(priceMilli, 10));
}

QString wholeKurus(qint64 priceMilli)
{
    return QString::number(priceMilli / 10);
}

QString cleaned(const QString &text, QStringView separators)
{
    QString out = cp1254::decode(cp1254::encode(text));
    for (QChar &ch : out) {
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator
            || separators.contains(ch))
            ch = QLatin1Char(' ');
    }
    return out;
}

QString fitted(const QString &text, int width)
{
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

QString firstOf(const QString &text, int count)
{
    return text.left(count);
}

QString codeNumber(const QString &barkod)
{
    const QString text = barkod.trimmed();
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128)
        ++end;
    QString digits = text.left(end);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QString zeroPadded(const QString &digits, int atLeast, int cutAfter)
{
    return digits.rightJustified(atLeast, QLatin1Char('0')).left(cutAfter);
}

QString codeField(const QString &barkod)
{
    return fitted(codeNumber(barkod), 4);
}

QString nameField(const QString &urun, int width)
{
    return fitted(cleaned(urun), width);
}

QString plainNumber(double value)
{
    return trtext::formatNumber(value, QStringLiteral("0.##########"));
}

QByteArray fileBytes(const QString &text)
{
    return cp1254::encode(text);
}

namespace {

// Why a file cannot be made in the folder: the nearest part of its path
// that is there tells.
QString folderProblem(const QString &folder)
{
    QFileInfo part(folder);
    while (!part.exists() && part.absoluteFilePath() != part.absolutePath())
        part = QFileInfo(part.absolutePath());
    const QString shown = QDir::toNativeSeparators(part.absoluteFilePath());
    if (!part.isDir())
        return QStringLiteral("%1 bir klasör değil: aynı adda bir dosya var.").arg(shown);
    if (!part.isWritable())
        return QStringLiteral("%1 klasörüne yazma izni yok.").arg(shown);
    return QStringLiteral("%1 klasörü oluşturulamadı.").arg(QDir::toNativeSeparators(folder));
}

}  // namespace

bool writeFileText(const platform::shopfiles::CheckedPath &target, const QString &text, QString *reason)
{
    if (!platform::shopfiles::makeFolderFor(target).isEmpty()) {
        *reason = folderProblem(QFileInfo(target.path()).absolutePath());
        return false;
    }
    *reason = platform::shopfiles::writeFile(target, fileBytes(text), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return reason->isEmpty();
}

}  // namespace devices::scalefields
