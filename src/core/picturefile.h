#pragma once

#include "platform/shopfiles.h"

#include <QImage>

// The pictures the program shows from files (product pictures, photos,
// slides, the logo): read through the gate and decoded in memory.
namespace picturefile {

// The largest picture file read.
inline constexpr qint64 kLargestPicture = 64 * 1024 * 1024;

// A null image when the gate refused the file, or it cannot be read or is
// no picture.
QImage read(const platform::shopfiles::Checked &file);

// The shop's logo, "logo.jpg" of the program folder; null when there is none.
QImage logo();

}  // namespace picturefile
