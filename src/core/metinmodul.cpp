#include "core/metinmodul.h"

#include <QList>
#include <QPair>

namespace metinmodul {

QString FoldToAscii(const QString &text)
{
    // The order matters: "Ş" becomes "S" before "##S##" is looked for, and a
    // plain capital I becomes a small i.
    static const QList<QPair<QString, QString>> steps = {
        {QStringLiteral("Ğ"), QStringLiteral("G")},
        {QStringLiteral("ğ"), QStringLiteral("g")},
        {QStringLiteral("I"), QStringLiteral("i")},
        {QStringLiteral("ı"), QStringLiteral("i")},
        {QStringLiteral("İ"), QStringLiteral("i")},
        {QStringLiteral("Ü"), QStringLiteral("U")},
        {QStringLiteral("ü"), QStringLiteral("u")},
        {QStringLiteral("Ö"), QStringLiteral("O")},
        {QStringLiteral("ö"), QStringLiteral("o")},
        {QStringLiteral("Ş"), QStringLiteral("S")},
        {QStringLiteral("ş"), QStringLiteral("s")},
        {QStringLiteral("Ç"), QStringLiteral("C")},
        {QStringLiteral("ç"), QStringLiteral("c")},
        {QStringLiteral("é"), QStringLiteral("e")},
        {QStringLiteral("`"), QStringLiteral(" ")},
        {QStringLiteral("^"), QStringLiteral(" ")},
        {QStringLiteral("…"), QStringLiteral(" ")},
        {QStringLiteral("ˆ"), QStringLiteral(" ")},
        {QStringLiteral("‘"), QStringLiteral(" ")},
        {QStringLiteral("’"), QStringLiteral(" ")},
        {QStringLiteral("\\r"), QString()},
        {QStringLiteral("\\n"), QString()},
        {QStringLiteral("?"), QStringLiteral(" ")},
        {QStringLiteral("##S##"), QStringLiteral(" ")},
        {QStringLiteral("&"), QStringLiteral(" ")},
        {QStringLiteral("<"), QStringLiteral(" ")},
        {QStringLiteral(">"), QStringLiteral(" ")},
        {QStringLiteral("*"), QStringLiteral(" ")},
        {QStringLiteral("-"), QStringLiteral(" ")},
        {QStringLiteral("/"), QStringLiteral(" ")},
        {QStringLiteral("."), QStringLiteral(" ")},
    };
    QString folded = text;
    for (const auto &[from, to] : steps)
        folded.replace(from, to);
    return folded;
}

}  // namespace metinmodul
