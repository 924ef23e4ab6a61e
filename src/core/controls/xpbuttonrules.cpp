/*
 * Works out a button's access key, link check and picture size from the arguments alone, keeping
 * no state between calls.
 */
#include "core/controls/xpbuttonrules.h"

#include <QUrl>

namespace xpbutton {

QChar AccessKey(const QString &caption)
{
    const QChar amp = QLatin1Char('&');
    const qsizetype first = caption.indexOf(amp);
    if (caption.size() <= 1 || first < 0 || first >= caption.size() - 1)
        return {};
    if (caption.at(first + 1) != amp)
        return caption.at(first + 1).toLower();
    // The search resumes past the first pair: "A&&B&C" finds the "&" at index 4 and gives 'c'. A
    // second "&&" ends it without a key.
    const qsizetype next = caption.indexOf(amp, first + 2);
    if (next < 0 || next + 1 >= caption.size() || caption.at(next + 1) == amp)
        return {};
    return caption.at(next + 1).toLower();
}

bool IsOpenableUrl(const QString &url)
{
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme();
    if (scheme == QLatin1String("mailto"))
        return !parsed.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !parsed.host().isEmpty();
}

std::optional<QSize> PictureSizeFor(int pictureSize, QSize nativeSize)
{
    switch (pictureSize) {
    case 0: return QSize(16, 16);
    case 1: return QSize(32, 32);
    case 2: return NativeSizeOf(nativeSize);
    default: return std::nullopt;
    }
}

QSize NativeSizeOf(QSize pictureSize)
{
    // isEmpty() holds when either side is zero or less, so 0 x 20 also becomes 32 x 32.
    return pictureSize.isEmpty() ? QSize(32, 32) : pictureSize;
}

}  // namespace xpbutton
