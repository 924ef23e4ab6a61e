#pragma once

#include <QChar>
#include <QSize>
#include <QString>

#include <optional>

// Rules of the XP-style button that need no window.
namespace xpbutton {

// The access key of a caption ("&Rapor" -> 'r'), or a null QChar. "&&" is a
// literal ampersand; after one, the next single "&" marks the key.
QChar AccessKey(const QString &caption);

// Only web and mail addresses are handed to the desktop's default handler.
bool IsOpenableUrl(const QString &url);

// Picture size chosen by PictureSize: 0 small, 1 large, 2 the picture's own
// size; any other value leaves the size as it is (nullopt).
std::optional<QSize> PictureSizeFor(int pictureSize, QSize nativeSize);

// Native size of a picture; a button without one counts as 32 x 32.
QSize NativeSizeOf(QSize pictureSize);

}  // namespace xpbutton
