/*
 * Folds text by running it through ordered tables of search and replacement pairs.
 * FoldTurkishLetters() uses the letter table alone; FoldToAscii() runs that first and then its own
 * table over the result. Characters that appear in no table pass through unchanged.
 */
#include "core/metinmodul.h"

#include <QList>
#include <QPair>

namespace metinmodul {

namespace {

using Replacements = QList<QPair<QString, QString>>;

// Each pair is applied to the whole text before the next one starts, so a later pair also sees
// what earlier ones produced. The caller's text is not altered, since the work is done on a copy.
QString replaceInOrder(const QString &text, const Replacements &steps)
{
    QString out = text;
    for (const auto &[from, to] : steps)
        out.replace(from, to);
    return out;
}

}  // namespace

QString FoldTurkishLetters(const QString &text)
{
    // A plain capital I becomes a small i, as the dotted and dotless ones do.
    static const Replacements letters = {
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
    };
    // No pair's result is another pair's search text, so the order of this table does not matter.
    // Apart from I, case is kept: "IŞIK" becomes "iSiK".
    return replaceInOrder(text, letters);
}

QString FoldToAscii(const QString &text)
{
    // The order matters: "Ş" becomes "S" before "##S##" is looked for.
    static const Replacements steps = {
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
    // Folding first turns "##Ş##" into "##S##", which then becomes a single blank. Runs of blanks
    // are not merged: "Ş. Ali" ends as "S  Ali" with two.
    return replaceInOrder(FoldTurkishLetters(text), steps);
}

}  // namespace metinmodul
