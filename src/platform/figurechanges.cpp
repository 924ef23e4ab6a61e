/*
 * Renders figure changes as display text: ten changes give eight lines and then "… ve 2 ürün
 * daha".
 */
#include "platform/figurechanges.h"

#include <QStringList>

QString figureChangeLines(const QList<FigureChange> &changes)
{
    constexpr int kShown = 8;
    QStringList lines;
    // The three-argument arg() fills the places in one pass, so a "%2" inside a label stays as it
    // is.
    for (const FigureChange &change : changes.mid(0, kShown))
        lines << QStringLiteral("%1: %2 → %3").arg(change.label, change.before, change.after);
    if (changes.size() > kShown)
        lines << QStringLiteral("… ve %1 ürün daha").arg(changes.size() - kShown);
    return lines.join(QLatin1Char('\n'));
}
