/*
 * Swaps each character that could act as a command or separator for one blank, so the text keeps
 * its length.
 */
#include "devices/devicetext.h"

namespace devices {

QString deviceText(const QString &text)
{
    QString out = text;
    for (QChar &ch : out) {
        if (ch.category() == QChar::Other_Control || ch == QLatin1Char('=') || ch == QChar::LineSeparator
            || ch == QChar::ParagraphSeparator)
            ch = QLatin1Char(' ');
    }
    return out;
}

}  // namespace devices
